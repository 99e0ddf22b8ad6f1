// Evaluation of one node of a test pile through PYSOIL: every node of the
// pile is given the same deflection, and the reaction and secant modulus of
// the requested node are returned (p positive for a positive deflection).
#pragma once

#include "soil/soil_fixture.h"

namespace karvo::test {

struct node_result {
  double p = 0.0;   // soil reaction, sign removed
  double es = 0.0;  // secant modulus
  int status = 0;   // status of the evaluation
};

inline node_result eval_node(int nnod, int node, double y, int group = 1, int prop = 1) {
  pile_arrays a(nnod);
  for (int i = 1; i <= nnod; ++i) a.Y(i) = y;
  node_result r;
  r.status = a.run(prop, group);
  r.p = -a.PN(node);
  r.es = a.ES(node);
  return r;
}

}  // namespace karvo::test
