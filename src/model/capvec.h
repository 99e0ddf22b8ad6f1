// Cap vectors: the six values of the cap degrees of freedom at the cap origin
// (forces along X, Y, Z, then moments about X, Y, Z; or the displacements and
// rotations in the same order), indexed 1 to 6. Checked in the test build.
#pragma once

#include <cstdio>
#include <cstdlib>

namespace karvo {

template <class T>
struct cap_vector {
  T v[6] = {};
  T& operator()(int i) { return v[index(i)]; }
  const T& operator()(int i) const { return v[index(i)]; }
  void zero() {
    for (T& x : v) x = T();
  }

 private:
  static int index(int i) {
#ifdef KARVO_BOUNDS_CHECK
    if (i < 1 || i > 6) {
      std::fprintf(stderr, "cap vector: index %d outside 1..6\n", i);
      std::abort();
    }
#endif
    return i - 1;
  }
};

using cap_loads = cap_vector<double>;  // loads, displacements, coordinates
using cap_flags = cap_vector<int>;     // per degree of freedom choices

}  // namespace karvo
