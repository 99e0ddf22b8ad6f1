// The lateral solution against the theory of a beam-column on an elastic
// foundation, EI y'''' + Q y'' + Es y = w: linear springs (elastic subgrade
// without a limit), 200 increments. The difference scheme is second order,
// so every comparison allows a relative error of (beta h)^2, beta =
// (Es / 4 EI)^(1/4), and the error must fall by about four when the
// increments double.
#include <complex>

#include "pile/beam_column.h"
#include "pile/pile_fixture.h"

namespace karvo::test {
namespace {

using cd = std::complex<double>;

// Continuous solution on 0 <= x <= L with y(0) = y0 and at the head zero
// moment (pinned, code 1), the slope -t (fixed, code 2) or a rotational
// restraint Kr, EI y''(0) - Kr y'(0) = Kr t (code 3); free tip: y''(L) = 0 and
// EI y'''(L) + Q y'(L) = 0. y = sum c_j exp(r_j (x - x_j)), with x_j = L for
// the growing roots so that the basis stays bounded.
struct foundation_beam {
  double EI, Q, Es, L;
  cd r[4], c[4];
  double x0[4];
  foundation_beam(double ei, double q, double es, double len, double y0, int code, double t,
                  double Kr = 0.0)
      : EI(ei), Q(q), Es(es), L(len) {
    const cd disc = std::sqrt(cd(Q * Q - 4.0 * EI * Es));
    const cd s1 = std::sqrt((-Q + disc) / (2.0 * EI)), s2 = std::sqrt((-Q - disc) / (2.0 * EI));
    const cd rr[4] = {s1, -s1, s2, -s2};
    for (int j = 0; j < 4; ++j) {
      r[j] = rr[j];
      x0[j] = rr[j].real() > 0.0 ? L : 0.0;
    }
    // Rows: y(0), y''(0) or y'(0), y''(L), EI y'''(L) + Q y'(L).
    cd A[4][5];
    for (int j = 0; j < 4; ++j) {
      const cd e0 = std::exp(r[j] * (0.0 - x0[j])), eL = std::exp(r[j] * (L - x0[j]));
      A[0][j] = e0;
      A[1][j] = code == 2 ? r[j] * e0 : (code == 3 ? EI * r[j] * r[j] - Kr * r[j] : r[j] * r[j]) * e0;
      A[2][j] = r[j] * r[j] * eL;
      A[3][j] = (EI * r[j] * r[j] * r[j] + Q * r[j]) * eL;
    }
    A[0][4] = y0;
    A[1][4] = code == 2 ? -t : (code == 3 ? Kr * t : 0.0);
    A[2][4] = A[3][4] = 0.0;
    for (int i = 0; i < 4; ++i) {  // Gauss with partial pivoting
      int pv = i;
      for (int k = i + 1; k < 4; ++k)
        if (std::abs(A[k][i]) > std::abs(A[pv][i])) pv = k;
      for (int j = 0; j < 5; ++j) std::swap(A[i][j], A[pv][j]);
      for (int k = i + 1; k < 4; ++k) {
        const cd f = A[k][i] / A[i][i];
        for (int j = i; j < 5; ++j) A[k][j] -= f * A[i][j];
      }
    }
    for (int i = 3; i >= 0; --i) {
      cd s = A[i][4];
      for (int j = i + 1; j < 4; ++j) s -= A[i][j] * c[j];
      c[i] = s / A[i][i];
    }
  }
  double d(int n, double x) const {  // n-th derivative of y at x
    cd s = 0.0;
    for (int j = 0; j < 4; ++j) s += c[j] * std::pow(r[j], n) * std::exp(r[j] * (x - x0[j]));
    return s.real();
  }
  double rmax() const {  // largest wavenumber of the solution
    double m = 0.0;
    for (const cd& x : r) m = std::max(m, std::abs(x));
    return m;
  }
  // Total magnitude of the soil reaction, the integral of Es |y| (Simpson):
  // the scale of the head shear, which may be a small difference of it.
  double reaction() const {
    const int n = 4000;
    double s = 0.0;
    for (int i = 0; i <= n; ++i)
      s += (i == 0 || i == n ? 1.0 : (i % 2 ? 4.0 : 2.0)) * std::fabs(d(0, L * i / n));
    return Es * s * L / n / 3.0;
  }
  double shear() const { return EI * d(3, 0.0) + Q * d(1, 0.0); }  // = integral of Es y
  double moment() const { return -EI * d(2, 0.0); }               // the solver's sign
};

class beam_column : public pile_test {
 protected:
  static constexpr double EI = 1.0e5, B = 1.0, K = 4.0e4;  // kN m2, m, kN/m3
  double beta() const { return std::pow(B * K / (4.0 * EI), 0.25); }

  // Elastic subgrade (code 12, no limit) with the modulus k1 at the top and
  // k2 at 60 m; the ground a millimetre above the head so that the head has
  // its spring.
  void subgrade(double k1, double k2) {
    profile({{0.0, 60.0, 12, 0, 0, 9, 9, 0, 0, k1, k2}});
  }
};

TEST_F(beam_column, MatchesTheFoundationBeam) {
  struct row {
    const char* what;
    double L, Q;
    int con;
  };
  // Long piles (beta L = 17) pinned and fixed, short piles (beta L = 1.7)
  // with a free tip, axial compression and tension at a quarter of the
  // buckling load of the infinite beam on its foundation, 2 sqrt(EI Es).
  const double qc = 0.5 * std::sqrt(EI * B * K);
  const row rows[] = {{"long pinned", 30.0, 0.0, 1},  {"long fixed", 30.0, 0.0, 2},
                      {"long restrained", 30.0, 0.0, 3}, {"short restrained", 3.0, 0.0, 3},
                      {"short pinned", 3.0, 0.0, 1},  {"short fixed", 3.0, 0.0, 2},
                      {"compression", 30.0, qc, 2},   {"tension", 30.0, -qc, 2},
                      {"short compressed", 3.0, qc, 1}};
  subgrade(K, K);
  const double y0 = 0.01, t = 0.002;
  for (const row& r : rows) {
    const bool fixed = r.con != 1;
    const double Kr = EI * beta();  // a restraint of the order of the pile's own
    const foundation_beam th(EI, r.Q, B * K, r.L, y0, r.con, t, Kr);
    double err[2] = {};
    for (int pass = 0; pass < 2; ++pass) {
      const int n = pass == 0 ? 100 : 200;
      pile(1, 1, 0.0, r.L, n, B, EI, r.con, -1.0e-3);
      WORK.SPZ(1) = WORK.SPY(1) = Kr;
      const head h = solve(1, y0, t, -y0, -t, r.Q);
      ASSERT_EQ(h.status, 0);
      const double tol = std::pow(th.rmax() * r.L / n, 2);
      EXPECT_NEAR(h.Vy, th.shear(), tol * th.reaction()) << r.what << " n " << n;
      EXPECT_DOUBLE_EQ(h.Vz, -h.Vy) << r.what;  // the same beam, mirrored
      if (fixed) {
        EXPECT_NEAR(h.Mz, th.moment(), tol * std::fabs(th.moment())) << r.what << " n " << n;
        EXPECT_DOUBLE_EQ(h.My, -h.Mz) << r.what;
      } else {
        EXPECT_NEAR(h.Mz, 0.0, 1e-9 * std::fabs(th.shear())) << r.what;
      }
      err[pass] = std::fabs(h.Vy - th.shear());
    }
    if (err[1] > 1e-9 * std::fabs(th.shear())) {  // second order: the error falls by about 4
      EXPECT_GT(err[0] / err[1], 3.0) << r.what;
      EXPECT_LT(err[0] / err[1], 5.0) << r.what;
    }
  }
}

TEST_F(beam_column, LongPileClosedForms) {
  // Semi-infinite beam under a head deflection: pinned V = 2 EI b^3 y0 with
  // the largest moment 2 EI b^2 y0 exp(-pi/4) sin(pi/4) at b x = pi/4; fixed
  // V = 4 EI b^3 y0 and M = 2 EI b^2 y0 at the head.
  subgrade(K, K);
  const double y0 = 0.01, b = beta(), L = 30.0;
  const int n = 200;
  const double h = L / n, tol = std::pow(b * h, 2);
  RUN.IPHASE = 1;
  CASEST.NENVS = 1;
  pile(1, 1, 0.0, L, n, B, EI, 1, -1.0e-3);
  head r = solve(1, y0, 0.0, 0.0, 0.0);
  EXPECT_NEAR(r.Vy, 2 * EI * b * b * b * y0, tol * 2 * EI * b * b * b * y0);
  int smax = 4;
  for (int s = 4; s <= n + 4; ++s)
    if (std::fabs(WORK.PRES(1, s, 9)) > std::fabs(WORK.PRES(1, smax, 9))) smax = s;
  const double pi = 4.0 * std::atan(1.0);
  const double mmax = 2 * EI * b * b * y0 * std::exp(-pi / 4) * std::sin(pi / 4);
  EXPECT_NEAR(std::fabs(WORK.PRES(1, smax, 9)), mmax, tol * mmax);
  EXPECT_NEAR((smax - 4) * h, pi / (4 * b), h);

  pile(1, 1, 0.0, L, n, B, EI, 2, -1.0e-3);
  r = solve(1, y0, 0.0, 0.0, 0.0);
  EXPECT_NEAR(r.Vy, 4 * EI * b * b * b * y0, tol * 4 * EI * b * b * b * y0);
  EXPECT_NEAR(r.Mz, 2 * EI * b * b * y0, tol * 2 * EI * b * b * y0);
}

TEST_F(beam_column, HeadBelowTheSoilTopKeepsItsSprings) {
  // The head 5 m below the soil top and the ground: imaginary nodes above it
  // take no part in the springs, every real node has its own.
  subgrade(K, K);
  const double y0 = 0.01, b = beta(), L = 30.0;
  pile(1, 1, 5.0, L, 200, B, EI, 1, -5.0);
  const head r = solve(1, y0, 0.0, 0.0, 0.0);
  EXPECT_LT(WORK.NDLAY1(1, 1), 0);
  const double v = 2 * EI * b * b * b * y0;
  EXPECT_NEAR(r.Vy, v, std::pow(b * L / 200, 2) * v);
}

TEST_F(beam_column, ModulusGrowingWithDepth) {
  // Es = nh x: the long pinned pile under a head deflection carries
  // V = y0 EI / (2.435 T^3), T = (EI / nh)^(1/5) (Matlock and Reese 1960,
  // A_y = 2.435 at the surface for a long pile).
  const double nh = 1.0e4, L = 30.0;
  subgrade(0.0, nh * 60.0);
  const double T5 = std::pow(EI / nh, 0.2), y0 = 0.01;
  const double v = y0 * EI / (2.435 * T5 * T5 * T5);
  pile(1, 1, 0.0, L, 200, B, EI, 1);
  const head r = solve(1, y0, 0.0, 0.0, 0.0);
  const double tol = std::pow(L / 200 / T5, 2) + 5e-4;  // scheme and the table's 4 digits
  EXPECT_NEAR(r.Vy, v, tol * v);
}

TEST_F(beam_column, UniformMovementAndLoadAreReproducedExactly) {
  subgrade(K, K);
  const double L = 20.0;
  pile(1, 1, 0.0, L, 200, B, EI, 2, -1.0e-3);
  // The soil moves by s everywhere: the pile follows without any reaction.
  const double s = 0.02, s2 = -0.005;
  WORK.NSMNOD(1) = 2;
  WORK.SMDEP(1, 1) = 0.0;
  WORK.SMDEP(1, 2) = L;
  WORK.SMNODY(1, 1) = WORK.SMNODY(1, 2) = s;
  WORK.SMNODZ(1, 1) = WORK.SMNODZ(1, 2) = s2;
  RUN.IPHASE = 1;
  CASEST.NENVS = 1;
  head r = solve(1, s, 0.0, s2, 0.0);
  ASSERT_EQ(r.status, 0);
  double emax = 0.0;
  for (int m = 4; m <= 204; ++m) {
    emax = std::max(emax, std::fabs(WORK.PRES(1, m, 2) - s) / s);
    emax = std::max(emax, std::fabs(WORK.PRES(1, m, 3) - s2) / std::fabs(s2));
  }
  EXPECT_LT(emax, 1e-9);
  EXPECT_NEAR(r.Vy, 0.0, 1e-9 * B * K * s * L);
  EXPECT_NEAR(r.Mz, 0.0, 1e-9 * B * K * s * L * L);

  // A uniform load w on a pile held at w / Es: a straight line, no net reaction.
  WORK.NSMNOD(1) = 0;
  const double w = 30.0;
  WORK.NDLNOD(1) = 2;
  WORK.DLDEP(1, 1) = 0.0;
  WORK.DLDEP(1, 2) = L;
  WORK.DLNODY(1, 1) = WORK.DLNODY(1, 2) = w;
  r = solve(1, w / (B * K), 0.0, 0.0, 0.0);
  emax = 0.0;
  for (int m = 4; m <= 204; ++m) {
    emax = std::max(emax, std::fabs(WORK.PRES(1, m, 2) - w / (B * K)) / (w / (B * K)));
    EXPECT_DOUBLE_EQ(WORK.PRES(1, m, 22), w) << m;
  }
  EXPECT_LT(emax, 1e-9);
  EXPECT_NEAR(r.Vy, 0.0, 1e-9 * w * L);
}

TEST_F(beam_column, HeadAtTheGroundHasNoSpring) {
  // Kept as designed: a head node exactly at the ground surface gets no soil
  // spring, and the head shear is the trapezoidal sum of the reactions.
  subgrade(K, K);
  RUN.IPHASE = 1;
  CASEST.NENVS = 1;
  const double L = 30.0, y0 = 0.01, h = L / 200;
  pile(1, 1, 0.0, L, 200, B, EI, 1, 0.0);
  const head r = solve(1, y0, 0.0, 0.0, 0.0);
  EXPECT_EQ(WORK.PRES(1, 4, 15), 0.0);
  double sum = 0.0;
  for (int m = 4; m <= 204; ++m) sum += (m == 4 || m == 204 ? 0.5 : 1.0) * h * WORK.PRES(1, m, 15);
  EXPECT_NEAR(r.Vy, sum, 1e-12 * sum);
  EXPECT_NEAR(WORK.PRES(1, 5, 15), B * K * WORK.PRES(1, 5, 2), 1e-9 * B * K * y0);
  // Against the pile whose head has its spring: short by about h/2 Es y0.
  pile(1, 1, 0.0, L, 200, B, EI, 1, -1.0e-3);
  const head q = solve(1, y0, 0.0, 0.0, 0.0);
  EXPECT_NEAR(q.Vy - r.Vy, 0.5 * h * B * K * y0, 0.05 * 0.5 * h * B * K * y0);
}

}  // namespace
}  // namespace karvo::test


namespace karvo {
namespace {

// The negative pivots of the recursion, the elimination of the pile's
// system with its head held: a beam-column on an elastic foundation buckles
// at Q = 2 sqrt(k EI) (Hetenyi), where the difference operator of a wave of
// number w, EI s^2 - Q s + k with s = (2 - 2 cos wh) / h^2, first turns
// negative. Below that load no pivot is negative; above it the waves whose s
// lies between the roots of EI s^2 - Q s + k each turn one, and a pile whose
// axial force acts over 15 of its 20 holds about (w2 - w1) 15 / pi of them
// (w = 2 asin(h sqrt(s) / 2) / h). The axial force stops short of the free
// tip, whose own mode turns at half that load (the test below).
TEST(beam_column_kernel, NegativePivotsCountTheBucklingModesWithTheHeadHeld) {
  const double EI = 1.0, k = 1.0, h = 0.1;
  const int N = 200, T = N + 4, loaded = 3 * N / 4;
  const double Qcr = 2.0 * std::sqrt(k * EI);
  for (const double f : {0.0, 0.5, 0.95, 1.3, 1.6}) {
    SCOPED_TRACE(f);
    const double Q = f * Qcr;
    slot_array q{}, ks{}, R{}, w{}, y{};
    for (int s = 0; s <= NSLOT; ++s) {
      q[s] = s <= HEAD + loaded ? Q : 0.0;
      R[s] = EI;
      ks[s] = s >= HEAD && s <= T ? k : 0.0;
    }
    bc_rows c{};
    bc_head_rows(c, HEAD_FIXED, 0.0, 0.0, h, EI, 0.0);
    const bc_frame fr{T, h, q, ks};
    bc_line line{y, R, w, &c};
    const int neg = bc_forward(fr, line, T + 1);
    if (f < 1.0) {
      EXPECT_EQ(neg, 0);
      continue;
    }
    // The band of unstable waves and the modes a pile of length N h holds.
    const double disc = std::sqrt(Q * Q - 4.0 * EI * k);
    const double s1 = (Q - disc) / (2.0 * EI), s2 = (Q + disc) / (2.0 * EI);
    auto wave = [h](double s) { return 2.0 * std::asin(h * std::sqrt(s) / 2.0) / h; };
    const double modes = (wave(s2) - wave(s1)) * loaded * h / M_PI;
    EXPECT_GE(neg, 1);
    EXPECT_NEAR(neg, modes, 2.0) << modes;
  }
}


// The count of a uniform pile of N increments over length L with the head
// held (slot 4 at rest, the slope or the moment by the code) and the tip
// free, from the recursion as the three-dimensional solver runs it (to
// T + 1) and as the plane one does (to T).
struct held_pile {
  int code, N;
  double L, k, EI;
  double loaded = 1.0;  // the share of the length, from the head, the axial force acts over
  int count(double Q, int last_past_tip) const {
    const int T = N + 4;
    slot_array q{}, ks{}, R{}, w{}, y{};
    for (int s = 0; s <= NSLOT; ++s) {
      q[s] = s - HEAD <= loaded * N ? Q : 0.0;
      R[s] = EI;
      ks[s] = s >= HEAD && s <= T ? k : 0.0;
    }
    bc_rows c{};
    bc_head_rows(c, code, 0.0, 0.0, L / N, EI, 0.0);
    const bc_frame fr{T, L / N, q, ks};
    bc_line line{y, R, w, &c};
    return bc_forward(fr, line, T + last_past_tip);
  }
  // The least axial force that counts a mode, by bisection on [0, hi].
  double turn(double hi) const {
    double lo = 0.0;
    for (int i = 0; i < 60; ++i) {
      const double mid = 0.5 * (lo + hi);
      (count(mid, 1) > 0 ? hi : lo) = mid;
    }
    return hi;
  }
};

// With the free tip in the count, a free-standing column held at its head
// turns at Euler's load of a cantilever from the cap, pi^2 EI / 4 L^2 (a
// tip clamped beyond the pile would hold it to four times that or more). A
// long pile in uniform soil, its axial force carried off halfway down, turns
// at Hetenyi's 2 sqrt(k EI) (a cubic finite-element model of the same pile
// turns at 1.02 and 1.04 of it, pinned and fixed, the head's own share);
// with the force down to its free tip, at the edge mode of Hetenyi's
// semi-infinite beam, sqrt(k EI), which the element model also gives. So at
// either mesh; the solvers of both models count the same rows.
TEST(beam_column_kernel, HeadHeldCountTurnsAtEulerAndHetenyiWithTheTipFree) {
  struct row {
    const char* what;
    held_pile p;
    double theory, below, above;
  };
  const double euler = M_PI * M_PI / (4.0 * 10.0 * 10.0);
  const row rows[] = {
      {"free-standing fixed head, 20 increments", {HEAD_FIXED, 20, 10.0, 0.0, 1.0}, euler, 0.01, 0.01},
      {"free-standing fixed head, 200 increments", {HEAD_FIXED, 200, 10.0, 0.0, 1.0}, euler, 0.01, 0.01},
      {"half loaded fixed head, 100 increments", {HEAD_FIXED, 100, 40.0, 1.0, 1.0, 0.5}, 2.0, 0.0, 0.06},
      {"half loaded fixed head, 200 increments", {HEAD_FIXED, 200, 40.0, 1.0, 1.0, 0.5}, 2.0, 0.0, 0.06},
      {"half loaded pinned head, 100 increments", {HEAD_PINNED, 100, 40.0, 1.0, 1.0, 0.5}, 2.0, 0.0, 0.04},
      {"half loaded pinned head, 200 increments", {HEAD_PINNED, 200, 40.0, 1.0, 1.0, 0.5}, 2.0, 0.0, 0.04},
      {"loaded to the tip fixed head, 50 increments", {HEAD_FIXED, 50, 20.0, 1.0, 1.0}, 1.0, 0.0, 0.03},
      {"loaded to the tip pinned head, 200 increments", {HEAD_PINNED, 200, 20.0, 1.0, 1.0}, 1.0, 0.0, 0.03},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    const double Qt = r.p.turn(10.0 * r.theory);
    EXPECT_GE(Qt, r.theory * (1.0 - r.below - 1e-9));
    EXPECT_LE(Qt, r.theory * (1.0 + r.above));
    for (const double f : {0.0, 0.9, 1.1, 1.5}) {
      const double Q = f * Qt;
      EXPECT_EQ(r.p.count(Q, 0), r.p.count(Q, 1)) << f;
      if (f < 1.0) {
        EXPECT_EQ(r.p.count(Q, 1), 0) << f;
      } else {
        EXPECT_GE(r.p.count(Q, 1), 1) << f;
      }
    }
  }
}

// A pinned head with nothing beyond it but a short embedment: the pile
// turns as a rigid bar about its head once the axial force passes what the
// soil's springs give against that turn, Q = sum k h x^2 / L (x from the
// head) to the mesh's accuracy; a stiff bar in soil of modulus k over the
// lower half of its length L turns at 7 k L^2 / 24.
TEST(beam_column_kernel, PinnedShortBarTurnsAboutItsHead) {
  const int N = 200, T = N + 4;
  const double L = 2.0, h = L / N, k = 1.0, EI = 1.0e6;
  auto count = [&](double Q) {
    slot_array q{}, ks{}, R{}, w{}, y{};
    for (int s = 0; s <= NSLOT; ++s) {
      q[s] = Q;
      R[s] = EI;
      ks[s] = s >= HEAD + N / 2 && s <= T ? k : 0.0;
    }
    bc_rows c{};
    bc_head_rows(c, HEAD_PINNED, 0.0, 0.0, h, EI, 0.0);
    const bc_frame fr{T, h, q, ks};
    bc_line line{y, R, w, &c};
    return bc_forward(fr, line, T);
  };
  const double Qt = 7.0 * k * L * L / 24.0;
  EXPECT_EQ(count(0.97 * Qt), 0);
  EXPECT_GE(count(1.03 * Qt), 1);
}

}  // namespace
}  // namespace karvo
