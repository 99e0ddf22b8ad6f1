// Reading the t-z and q-w curves at a movement, and between the t-z curves of
// two depths.
#include "loadtransfer/loadtransfer.h"

namespace karvo {

// Unit side friction on t-z curve I at the movement w: linear between the
// points, t_10 beyond the last point (the curve stays flat), t_1 = 0 at or
// before the first. Any thread.
double tz_at(const tz_table& T, const tz_table& Z, int I, double w) {
  for (int k = 1; k <= NTZPT; ++k) {
    const double zk = Z(k, I);
    if (zk < w) continue;
    if (zk == w || k == 1) return T(k, I);
    const double za = Z(k - 1, I), ta = T(k - 1, I);
    return ta + (T(k, I) - ta) * (w - za) / (zk - za);
  }
  return T(NTZPT, I);
}

namespace {

// Linear in depth between curves a and b, each read at w.
double between_pair(const tz_table& T, const tz_table& Z, const tz_values& zc, int a, int b,
                    double z, double w) {
  const double za = zc(a), zb = zc(b);
  const double ta = tz_at(T, Z, a, w), tb = tz_at(T, Z, b, w);
  return ta + (tb - ta) * (z - za) / (zb - za);
}

}  // namespace

// Unit side friction at the coordinate z and movement w between the curves
// 1..ncurv at the ascending coordinates zc: 0 above the first curve, the
// deepest curve at or below it, else linear in depth between the two curves
// around z, each read at w. Any thread.
double tz_between(const tz_table& T, const tz_table& Z, const tz_values& zc, int ncurv, double z,
                  double w) {
  if (ncurv < 1 || z < zc(1)) return 0.0;
  if (z >= zc(ncurv)) return tz_at(T, Z, ncurv, w);
  for (int i = 1; i < ncurv; ++i) {
    const double za = zc(i), zb = zc(i + 1);
    if (z < za || z >= zb) continue;
    return between_pair(T, Z, zc, i, i + 1, z, w);
  }
  return 0.0;
}

// tz_between for coordinates that never decrease: the first i with
// zc(i) <= z < zc(i + 1) is the one before the first coordinate above z, and
// the only one; a guess that is it spares the search. Any thread.
double tz_between_ascending(const tz_table& T, const tz_table& Z, const tz_values& zc, int ncurv,
                            double z, double w, int guess) {
  int lo = guess, hi = guess + 1;
  if (guess >= 1 && guess < ncurv && zc(lo) <= z && z < zc(hi))
    return between_pair(T, Z, zc, lo, hi, z, w);
  if (ncurv < 1 || z < zc(1)) return 0.0;
  if (z >= zc(ncurv)) return tz_at(T, Z, ncurv, w);
  // With one curve only a z that is not a number gets here, where tz_between
  // finds no pair (0); with more, such a z reads a pair (not a number) in both.
  if (ncurv < 2) return 0.0;
  lo = 1;
  hi = ncurv;  // zc(lo) <= z < zc(hi)
  while (hi - lo > 1) {
    const int mid = (lo + hi) / 2;
    if (zc(mid) > z) hi = mid;
    else lo = mid;
  }
  return between_pair(T, Z, zc, lo, hi, z, w);
}

// Whether v(1..n) never decreases (no entry that is not a number). Any thread.
bool never_decreasing(const tz_values& v, int n) {
  for (int i = 1; i < n; ++i)
    if (!(v(i) <= v(i + 1))) return false;
  return true;
}

// Tip load at the tip movement w: the first point k with w_k not below w
// (k = 10 when none), linear from point k - 1; beyond w_10 the last segment
// is extended, at or before the origin the first segment. Any thread.
double qw_at(const qw_curve& c, double w) {
  int k = NTZPT;
  for (int i = 1; i <= NTZPT; ++i)
    if (c.w(i) >= w) {
      k = i;
      break;
    }
  if (k < 2) k = 2;
  const double wa = c.w(k - 1), wb = c.w(k);
  if (wb == wa) return c.q(k);  // a curve without movements (no diameter)
  return c.q(k - 1) + (c.q(k) - c.q(k - 1)) * (w - wa) / (wb - wa);
}

}  // namespace karvo
