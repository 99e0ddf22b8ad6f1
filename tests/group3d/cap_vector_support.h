// Small helpers of the cap tests: cap vectors from lists, and the rigid-cap
// displacement at a point.
#pragma once

#include <initializer_list>

#include "model/capvec.h"

namespace karvo::test {

// Cap vector with the listed leading entries, the rest 0.
template <class T>
cap_vector<T> cap_of(std::initializer_list<T> v) {
  cap_vector<T> c;
  int i = 0;
  for (T x : v) c(++i) = x;
  return c;
}
inline cap_loads six(std::initializer_list<double> v) { return cap_of<double>(v); }
inline cap_flags six_flags(std::initializer_list<int> v) { return cap_of<int>(v); }

// Displacement at the point r (X, Y, Z in 1..3) of a rigid cap displaced by U
// at its origin: translation u + theta x r, rotations unchanged.
inline cap_loads rigid_at(const cap_loads& U, const cap_loads& r) {
  cap_loads p = U;
  p(1) += U(5) * r(3) - U(6) * r(2);
  p(2) += U(6) * r(1) - U(4) * r(3);
  p(3) += U(4) * r(2) - U(5) * r(1);
  return p;
}

}  // namespace karvo::test
