// Calling one p-y generator directly on the node arrays of a test pile.
#pragma once

#include "soil/pyframe.h"
#include "soil/soil_fixture.h"

namespace karvo::test {

struct gen_arrays : pile_arrays {
  using pile_arrays::pile_arrays;
  // Calls generator gen for layer lay of group g (property prop, multiplier
  // group gm) with the status st.
  template <class G>
  void call(G gen, int prop, int lay, int& st, int g, int gm) {
    auto v = [&](double* a) { return node_view{a, n}; };
    py_call c{prop, lay, st, g, gm, v(y), v(es), v(ys1), v(ys2), v(pm), v(pn)};
    gen(c);
  }
  void fill_y(double d) {
    for (int i = 0; i < n; ++i) y[i] = d;
  }
  double P(int i) const { return pn[i - 1]; }
};

}  // namespace karvo::test
