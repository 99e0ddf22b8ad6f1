// Dense cap-vector and matrix routines: norms, products with aliasing, the
// pure-torsion test, Gauss-Jordan inversion (pivot order, singular and empty
// matrices, a random 12 x 12 checked by A * Ainv = I) and the condensation
// onto the last variables against hand-computed Schur complements.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "pile/dense.h"

namespace karvo {
namespace {

TEST(Dense, NormsAndNegation) {
  const double v[6] = {3.0, -4.0, 0.0, 1.0, -2.0, 2.0};
  double tn, rn, tm, rm;
  NORM6(v, tn, rn);
  EXPECT_DOUBLE_EQ(tn, 5.0);
  EXPECT_DOUBLE_EQ(rn, 3.0);
  MAXABS6(v, tm, rm);
  EXPECT_EQ(tm, 4.0);
  EXPECT_EQ(rm, 2.0);
  double y[6];
  NEG6(v, y);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(y[i], -v[i]);
  double w[6] = {1, 2, 3, 4, 5, 6};
  NEG6(w, w);
  EXPECT_EQ(w[5], -6.0);
}

TEST(Dense, PureTorsion) {
  struct Case { std::array<double, 6> p; int tors; };
  const Case cases[] = {
      {{0, 0, 0, 5, 0, 0}, 1},
      {{0, 1.0E-13, 0, 5, 0, 0}, 0},
      {{0, 0, 0, 0, 0, 0}, 0},
      {{1.0E-15, 0, -1.0E-15, -5, 1.0E-15, 0}, 1},
      {{0, 0, 0, 5, 0, 1.0}, 0},
      {{0, 0, 0, 1.0E-15, 0, 0}, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(ISTORS(c.p.data()), c.tors) << c.p[1] << " " << c.p[3];
}

// A full 6 x 6 and a block of three vectors: Y = A X by hand sums.
TEST(Dense, ProductsAllowYOnX) {
  double a[36], x[18];
  for (int j = 1; j <= 6; ++j)
    for (int i = 1; i <= 6; ++i) a[cm_at(i, j, 6)] = 10.0 * i + j;
  for (int k = 0; k < 18; ++k) x[k] = 0.5 * k - 3.0;
  double y[18];
  MATV6(y, a, x, 3);
  for (int c = 0; c < 3; ++c)
    for (int i = 1; i <= 6; ++i) {
      double s = 0.0;
      for (int k = 1; k <= 6; ++k) s += (10.0 * i + k) * x[6 * c + k - 1];
      EXPECT_DOUBLE_EQ(y[6 * c + i - 1], s);
    }
  double xy[18], yb[18];
  for (int k = 0; k < 18; ++k) xy[k] = x[k];
  MATV6(xy, a, xy, 3);
  MATV6B(yb, a, x, 3);
  for (int k = 0; k < 18; ++k) {
    EXPECT_EQ(xy[k], y[k]);
    EXPECT_EQ(yb[k], y[k]);
  }
  // N = 0 writes nothing.
  double untouched[6] = {7, 7, 7, 7, 7, 7};
  MATV6(untouched, a, x, 0);
  MATV3B(untouched, a, x, 0);
  for (double u : untouched) EXPECT_EQ(u, 7.0);
  // 3 x 3 rotation about X in place: (0, 1, 0) -> (0, 0, 1).
  const double r[9] = {1, 0, 0, 0, 0, 1, 0, -1, 0};
  double v3[6] = {0, 1, 0, 2, 0, 0};
  MATV3B(v3, r, v3, 2);
  const double want[6] = {0, 0, 1, 2, 0, 0};
  for (int k = 0; k < 6; ++k) EXPECT_EQ(v3[k], want[k]);
}

TEST(Dense, InverseOfIdentityAndSingular) {
  double a[36] = {};
  for (int i = 1; i <= 6; ++i) a[cm_at(i, i, 6)] = 1.0;
  int ierr = -1;
  GAUSSJ2(a, 6, 6, ierr);
  EXPECT_EQ(ierr, 0);
  for (int j = 1; j <= 6; ++j)
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(a[cm_at(i, j, 6)], i == j ? 1.0 : 0.0);

  // A zero row: singular.
  for (int j = 1; j <= 6; ++j)
    for (int i = 1; i <= 6; ++i) a[cm_at(i, j, 6)] = (i == 4) ? 0.0 : 1.0 / (i + j);
  GAUSSJ(a, 6, 6, ierr);
  EXPECT_EQ(ierr, 1);

  // N = 0 leaves A untouched.
  double b[4] = {1, 2, 3, 4};
  ierr = -1;
  GAUSSJ3(b, 0, 2, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(b[3], 4.0);
  // Orders the bookkeeping cannot hold, or a leading dimension below the order, are refused.
  GAUSSJ(b, 2, 1, ierr);
  EXPECT_EQ(ierr, 1);
  std::vector<double> big(51 * 51, 0.0);
  GAUSSJ(big.data(), 51, 51, ierr);
  EXPECT_EQ(ierr, 1);
}

// Equal magnitudes: the last candidate in row-then-column order is the pivot.
// [[1, 1], [1, 1]] pivots on (2, 2) first; the second pass finds an exact zero
// and leaves the rows (0, -1), (1, 1) (pivoting on (1, 1) first would leave
// (1, 1), (-1, 0)).
TEST(Dense, EqualMagnitudesPivotOnTheLast) {
  double a[4] = {1, 1, 1, 1};
  int ierr = 0;
  GAUSSJ(a, 2, 2, ierr);
  EXPECT_EQ(ierr, 1);
  EXPECT_EQ(a[cm_at(1, 1, 2)], 0.0);
  EXPECT_EQ(a[cm_at(1, 2, 2)], -1.0);
  EXPECT_EQ(a[cm_at(2, 1, 2)], 1.0);
  EXPECT_EQ(a[cm_at(2, 2, 2)], 1.0);

  // A Hadamard matrix ties at every pass; its inverse is H^T / 4, here inside
  // an 8-row storage (leading dimension larger than the order).
  const int h[4][4] = {{1, 1, 1, 1}, {1, -1, 1, -1}, {1, 1, -1, -1}, {1, -1, -1, 1}};
  double m[8 * 4];
  for (double& v : m) v = 99.0;
  for (int i = 1; i <= 4; ++i)
    for (int j = 1; j <= 4; ++j) m[cm_at(i, j, 8)] = h[i - 1][j - 1];
  GAUSSJ(m, 4, 8, ierr);
  EXPECT_EQ(ierr, 0);
  for (int i = 1; i <= 4; ++i)
    for (int j = 1; j <= 4; ++j) EXPECT_NEAR(m[cm_at(i, j, 8)], h[j - 1][i - 1] / 4.0, 1e-15);
  EXPECT_EQ(m[cm_at(5, 1, 8)], 99.0);  // rows below the order untouched
}

// Cap tangents in pounds and inches (translations lb/in, rotations
// lb-in/rad, couplings lb/rad) and the same tangents in kilonewtons and
// metres. The scaled test must give one verdict in both units; a tangent it
// accepts is inverted exactly as GAUSSJ inverts it.
namespace cap6 {

constexpr double IN = 0.0254, LB = 4.4482216152605e-3;  // metres per inch, kN per pound
constexpr double LPILE = 720.0;                        // a 60-ft pile, inches

double K_at(const double* K, int i, int j) { return K[cm_at(i, j, 6)]; }
void set_sym(double* K, int i, int j, double v) { K[cm_at(i, j, 6)] = K[cm_at(j, i, 6)] = v; }

// The tangent K (lb, in) in kN and m: entry (i, j) times LB and, per
// rotation index among i, j, IN; per translation index, 1 / IN.
void to_si(const double* K, double* Ks) {
  for (int j = 1; j <= 6; ++j)
    for (int i = 1; i <= 6; ++i) {
      double f = LB;
      for (int k : {i, j}) f *= k <= 3 ? 1.0 / IN : IN;
      // A translation pair is per length (one 1 / IN), a coupling per radian.
      if (i <= 3 && j <= 3) f *= IN;
      else if (i > 3 && j > 3) f /= IN;
      Ks[cm_at(i, j, 6)] = K_at(K, i, j) * f;
    }
}

void scales(double L, double* s) {
  for (int i = 0; i < 6; ++i) s[i] = i < 3 ? 1.0 : 1.0 / L;
}

// One pinned vertical pile at the cap origin, torque dropped: no stiffness
// against any rotation. The rotation rows and columns hold the round-off of
// the head-stiffness sums (1e-8 against 4e7), not zeros.
void pinned_pile(double* K) {
  for (int k = 0; k < 36; ++k) K[k] = 0.0;
  K[cm_at(1, 1, 6)] = 2.1562e6;
  K[cm_at(2, 2, 6)] = K[cm_at(3, 3, 6)] = 4.25e7;
  set_sym(K, 1, 2, 2.53e-9);
  set_sym(K, 3, 5, -2.93e-8);
  set_sym(K, 2, 6, 2.93e-8);
  set_sym(K, 3, 4, 1.8e-24);
  set_sym(K, 4, 5, 4.1e-9);
  K[cm_at(4, 4, 6)] = 1.3e-8;
  K[cm_at(5, 5, 6)] = -2.1e-8;
  K[cm_at(6, 6, 6)] = 0.7e-8;
}

// Four pinned vertical piles at Y, Z = +-36 in, axial 2e6 and lateral 4e7
// lb/in each: rotations about X resisted laterally (k r^2), about Y and Z
// axially (k z^2, k y^2).
void four_piles(double* K) {
  for (int k = 0; k < 36; ++k) K[k] = 0.0;
  const double ka = 2.0e6, kl = 4.0e7, a = 36.0;
  K[cm_at(1, 1, 6)] = 4 * ka;
  K[cm_at(2, 2, 6)] = K[cm_at(3, 3, 6)] = 4 * kl;
  K[cm_at(4, 4, 6)] = 4 * kl * 2 * a * a;
  K[cm_at(5, 5, 6)] = K[cm_at(6, 6, 6)] = 4 * ka * a * a;
}

// One pile at Z = 30.3 in, pinned about Y, with a torque curve and a fixed
// head about Z: the cap turns about Y around the pile head without
// resistance. Row 5 is row 1 times -z up to round-off: every entry is large,
// the pivot left after row 1 is not.
void pile_off_axis(double* K) {
  for (int k = 0; k < 36; ++k) K[k] = 0.0;
  const double ka = 2.1562e6, kl = 4.25e7, z = 30.3, kt = 7.7e8, kz = 3.1e9;
  K[cm_at(1, 1, 6)] = ka;
  set_sym(K, 1, 5, -ka * z);
  K[cm_at(5, 5, 6)] = ka * z * z;
  K[cm_at(2, 2, 6)] = K[cm_at(3, 3, 6)] = kl;
  set_sym(K, 2, 4, -kl * z);
  K[cm_at(4, 4, 6)] = kt + kl * z * z;
  K[cm_at(6, 6, 6)] = kz;
}

// A full tangent with every coupling: D M D with M symmetric and
// diagonally dominant, D = 1 for translations and 500 in for rotations.
void coupled(double* K) {
  std::uint64_t s = 777;
  auto rnd = [&s] {
    s = s * 6364136223846793005ULL + 1442695040888963407ULL;
    return double(s >> 11) / double(1ULL << 53) * 2.0 - 1.0;
  };
  for (int j = 1; j <= 6; ++j)
    for (int i = j; i <= 6; ++i) {
      const double m = i == j ? 8.0e6 * (1.5 + rnd()) : 1.0e6 * rnd();
      set_sym(K, i, j, m * (i > 3 ? 500.0 : 1.0) * (j > 3 ? 500.0 : 1.0));
    }
}

}  // namespace cap6

TEST(Dense, ScaledSingularTestInAnyUnits) {
  using namespace cap6;
  struct Case {
    const char* what;
    void (*make)(double*);
    bool singular;
  };
  const Case cases[] = {
      {"pinned pile at the origin", pinned_pile, true},
      {"four pinned piles", four_piles, false},
      {"pile pinned off the axis", pile_off_axis, true},
      {"coupled tangent", coupled, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    double K[36], Ksi[36];
    c.make(K);
    to_si(K, Ksi);
    for (int units = 0; units < 2; ++units) {
      const double* A0 = units == 0 ? K : Ksi;
      double s[6], A[36], G[36];
      scales(units == 0 ? LPILE : LPILE * IN, s);
      for (int k = 0; k < 36; ++k) A[k] = G[k] = A0[k];
      int ierr = -1, gerr = -1;
      gaussj_scaled(A, 6, 6, s, ierr);
      EXPECT_EQ(ierr, c.singular ? 1 : 0) << "units " << units;
      EXPECT_EQ(singular_scaled(A0, 6, s), c.singular);
      GAUSSJ(G, 6, 6, gerr);
      if (c.singular) continue;
      // Accepted: the inverse of GAUSSJ to the bit, and A * Ainv = I.
      ASSERT_EQ(gerr, 0);
      for (int k = 0; k < 36; ++k) EXPECT_EQ(A[k], G[k]) << k;
      for (int j = 1; j <= 6; ++j)
        for (int i = 1; i <= 6; ++i) {
          double r = 0.0;
          for (int k = 1; k <= 6; ++k) r += A0[cm_at(i, k, 6)] * A[cm_at(k, j, 6)];
          EXPECT_NEAR(r, i == j ? 1.0 : 0.0, 1e-12) << i << " " << j;
        }
    }
  }
  // The exact-zero rule of GAUSSJ takes the pinned pile's round-off for
  // stiffness: it inverts the tangent (rotations of 1e8 per unit moment).
  double K[36];
  pinned_pile(K);
  int gerr = -1;
  GAUSSJ(K, 6, 6, gerr);
  EXPECT_EQ(gerr, 0);
}

// The bound of the scaled test: a pivot of 1e-12 of the largest scaled entry
// is zero, one of 1e-11 is not; an all-zero matrix is singular; an order
// of 0 leaves the matrix as it is; a pivot that is not a number is judged
// as GAUSSJ judges it.
TEST(Dense, ScaledSingularBound) {
  const double s[2] = {1.0, 0.5};
  for (const auto& [piv, sing] : {std::pair{1.0e-12, true}, std::pair{1.0e-11, false}}) {
    // The second pivot, scaled: 4 piv * 0.5^2 (exact) against the largest 1.
    double a[4] = {1.0, 0.0, 0.0, 4.0 * piv};
    int ierr = -1;
    gaussj_scaled(a, 2, 2, s, ierr);
    EXPECT_EQ(ierr, sing ? 1 : 0) << piv;
  }
  double z[4] = {};
  int ierr = -1;
  gaussj_scaled(z, 2, 2, s, ierr);
  EXPECT_EQ(ierr, 1);
  // A pivot that is not a number is not taken for a negligible one: the
  // verdict is that of GAUSSJ.
  const double nan = std::nan("");
  double an[4] = {nan, 0.0, 0.0, 1.0}, gn[4] = {nan, 0.0, 0.0, 1.0};
  int gerr = -1;
  gaussj_scaled(an, 2, 2, s, ierr);
  GAUSSJ(gn, 2, 2, gerr);
  EXPECT_EQ(ierr, gerr);
  double b[1] = {5.0};
  gaussj_scaled(b, 0, 1, s, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(b[0], 5.0);
  EXPECT_FALSE(singular_scaled(b, 0, s));
}

// A random diagonally dominant 12 x 12: A * Ainv = I column by column.
TEST(Dense, RandomTwelveInverse) {
  std::uint64_t s = 12345;
  auto rnd = [&s] {
    s = s * 6364136223846793005ULL + 1442695040888963407ULL;
    return double(s >> 11) / double(1ULL << 53) * 2.0 - 1.0;
  };
  double a[144], ai[144];
  for (int j = 1; j <= 12; ++j)
    for (int i = 1; i <= 12; ++i)
      a[cm_at(i, j, 12)] = rnd() + (i == j ? 13.0 * (1 + (i % 3)) : 0.0);
  for (int k = 0; k < 144; ++k) ai[k] = a[k];
  int ierr = -1;
  GAUSSJ(ai, 12, 12, ierr);
  ASSERT_EQ(ierr, 0);
  for (int j = 1; j <= 12; ++j) {
    double col[12];
    MATV12(col, a, ai + 12 * (j - 1));
    for (int i = 1; i <= 12; ++i) EXPECT_NEAR(col[i - 1], i == j ? 1.0 : 0.0, 1e-14);
  }
}

TEST(Dense, CondensationOntoLastVariables) {
  // Block diagonal 6 x 6: the lower-right 3 x 3 comes back unchanged.
  double a[36] = {}, b[9];
  for (int j = 1; j <= 3; ++j)
    for (int i = 1; i <= 3; ++i) {
      a[cm_at(i, j, 6)] = (i == j) ? 4.0 : 1.0;
      a[cm_at(i + 3, j + 3, 6)] = 10.0 * i + j;
    }
  int ierr = -1;
  GJINV(a, b, 6, 3, ierr);
  EXPECT_EQ(ierr, 0);
  for (int j = 1; j <= 3; ++j)
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(b[cm_at(i, j, 3)], 10.0 * i + j);

  // Zero first pivot: refused, B all zero.
  a[cm_at(1, 1, 6)] = 0.0;
  for (double& v : b) v = 5.0;
  GJINV(a, b, 6, 3, ierr);
  EXPECT_EQ(ierr, 1);
  for (double v : b) EXPECT_EQ(v, 0.0);

  // Three springs k = 1 in a chain fixed at one end; condensing out the first
  // node leaves [[1.5, -1], [-1, 1]] (Schur complement by hand).
  double k3[9] = {2, -1, 0, -1, 2, -1, 0, -1, 1};
  double b2[4];
  GJINV(k3, b2, 3, 2, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_DOUBLE_EQ(b2[cm_at(1, 1, 2)], 1.5);
  EXPECT_DOUBLE_EQ(b2[cm_at(2, 1, 2)], -1.0);
  EXPECT_DOUBLE_EQ(b2[cm_at(1, 2, 2)], -1.0);
  EXPECT_DOUBLE_EQ(b2[cm_at(2, 2, 2)], 1.0);
  // Condensing onto more variables than the matrix has is refused.
  GJINV(k3, b2, 1, 2, ierr);
  EXPECT_EQ(ierr, 1);
}

TEST(Dense, CondensationPassingZeroPivots) {
  // A zero pivot with coupling terms: its row and column are cleared and it
  // takes no part in the update, so B keeps the bare trailing term.
  double a[4] = {0.0, 1.0, 1.0, 3.0}, b[1];
  int nz = -1;
  condense_passing_zero(a, b, 2, 1, nz);
  EXPECT_EQ(nz, 1);
  EXPECT_EQ(b[0], 3.0);
  // A spring chain with an empty middle variable: the others condense as if
  // it were absent (2 - 1 * 1 / 2 on the last).
  double c[9] = {2, 0, -1, 0, 0, 0, -1, 0, 2};
  condense_passing_zero(c, b, 3, 1, nz);
  EXPECT_EQ(nz, 1);
  EXPECT_DOUBLE_EQ(b[0], 1.5);
  // Without zero pivots it is GJINV.
  double k3[9] = {2, -1, 0, -1, 2, -1, 0, -1, 1}, k3b[9], b2[4], g2[4];
  for (int i = 0; i < 9; ++i) k3b[i] = k3[i];
  int ierr = -1;
  condense_passing_zero(k3, b2, 3, 2, nz);
  GJINV(k3b, g2, 3, 2, ierr);
  EXPECT_EQ(nz, 0);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(b2[i], g2[i]);
}

}  // namespace
}  // namespace karvo
