// PYSOIL over the node arrays of one test pile.
#include "soil/soil.h"
#include "soil/soil_fixture.h"

namespace karvo::test {

int pile_arrays::run(int p, int g, int gm) {
  int st = 0;
  auto v = [&](double* a) { return node_view{a, n}; };
  PYSOIL(p, st, g, gm ? gm : g, v(y), v(es), v(ys1), v(ys2), v(pm), v(pn));
  return st;
}

}  // namespace karvo::test
