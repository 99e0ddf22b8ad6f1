// The single pile seen from the cap: the forces of a pile group on the cap
// (pile axes to global axes, the piles of the group, a pinned head's torque,
// a failing status) and the head stiffness by central differences against
// the foundation beam, with the step rule and the same results and warning
// records on 1 and 8 threads.
#include <gtest/gtest.h>
#include <omp.h>

#include <array>
#include <fstream>
#include <limits>
#include <memory>
#include <sstream>

#include "pile/pile_fixture.h"
#include "pile/pilesol.h"
#include "model/curvetab.h"
#include "runctl/channels.h"
#include "model/input.h"
#include "soil/soil.h"

namespace karvo::test {
namespace {

class pilesol : public pile_test {
 protected:
  static constexpr double EI = 1.0e5, B = 1.0, KS = 4.0e4;  // kN m2, m, kN/m3
  static constexpr double KA = 1.0e6, KT = 5.0e3;           // axial kN/m, torsional kN m/rad
  static constexpr double L = 30.0;
  static constexpr int NI = 200;

  void SetUp() override {
    pile_test::SetUp();
    work_ = std::make_unique<axial_work>();
    // Elastic subgrade without a limit (modulus KS), straight curves (KA, KT).
    linear_soil_and_curves(KS, KA, KT);
    // The long pile, fixed head.
    for (int g = 1; g <= 8; ++g) linear_group(g, L, NI, B, EI, 2);
  }

  double beta() const { return std::pow(B * KS / (4.0 * EI), 0.25); }

  std::array<double, 6> forces(int g, const std::array<double, 6>& uh, int& st) {
    std::array<double, 6> F{};
    PILESOL(g, F.data(), uh.data(), st, *work_);
    return F;
  }

  std::unique_ptr<axial_work> work_;
};

double at(const double* K, int i, int j) { return K[cm_at(i, j, 6)]; }

// The linear pile: axial and torsional curve slopes, and the semi-infinite
// foundation beam's head stiffness 4 EI b^3, 2 EI b^2, 2 EI b in both
// lateral planes (the force on the cap is the negative of the pile's
// resistance). The difference scheme errs by about 2 (b h)^2.
TEST_F(pilesol, HeadStiffnessOfALinearPile) {
  const double b = beta(), h = L / NI, tol = 2.0 * std::pow(b * h, 2);
  const double kyy = 4 * EI * b * b * b, kyr = 2 * EI * b * b, krr = 2 * EI * b;
  const double d[6] = {};
  for (int kf : {1, 0}) {  // base steps, and the steps of a first iteration
    double K[36];
    const double uh[6] = {};
    int st = 0;
    PHSTIF(1, K, uh, d, 1, kf, st, *work_);
    ASSERT_EQ(st, 0);
    // The curves are read between points a unit apart: a step h loses about
    // eps / h of the slope to rounding (4.4E-4 at the 2.54E-13 m of a first
    // iteration, a property of the small steps).
    double hu = 0.0, hr = 0.0;
    phstif_steps(d, 1, kf, hu, hr);
    const double eps = std::numeric_limits<double>::epsilon();
    EXPECT_NEAR(at(K, 1, 1), -KA, (1e-9 + 2.0 * eps / hu) * KA);
    EXPECT_NEAR(at(K, 4, 4), -KT, (1e-9 + 2.0 * eps / hr) * KT);
    EXPECT_NEAR(at(K, 2, 2), -kyy, tol * kyy);
    EXPECT_NEAR(at(K, 3, 3), -kyy, tol * kyy);
    EXPECT_NEAR(at(K, 6, 6), -krr, tol * krr);
    EXPECT_NEAR(at(K, 5, 5), -krr, tol * krr);
    // Coupling of deflection and rotation: the same in both planes up to the
    // sign of the rotation about y, and symmetric.
    EXPECT_NEAR(at(K, 6, 2), -kyr, tol * kyr);
    EXPECT_NEAR(at(K, 2, 6), -kyr, tol * kyr);
    EXPECT_NEAR(at(K, 5, 3), kyr, tol * kyr);
    EXPECT_NEAR(at(K, 3, 5), kyr, tol * kyr);
    // Nothing else couples.
    const std::pair<int, int> nz[] = {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6},
                                      {2, 6}, {6, 2}, {3, 5}, {5, 3}};
    for (int i = 1; i <= 6; ++i)
      for (int j = 1; j <= 6; ++j) {
        bool coupled = false;
        for (auto [a, c] : nz) coupled = coupled || (a == i && c == j);
        if (!coupled) {
          EXPECT_NEAR(at(K, i, j), 0.0, 1e-6 * kyy) << i << "," << j;
        }
      }
  }
}

// Reciprocity: the head stiffness of a pile in a linear soil is symmetric,
// whatever carries the soil (the elastic subgrade, or a straight user p-y
// curve p = KS B y) and however the pile stands (vertical, or battered 60
// degrees from the horizontal, whose matrix in the global axes is M3 K M3'
// of its pile-axis matrix). Every pair K(i, j), K(j, i) agrees to 1E-6 of
// sqrt(K(i, i) K(j, j)), and the pile-axis matrix is the semi-infinite
// foundation beam's (4 EI b^3, 2 EI b^2, 2 EI b with b = (KS B / 4 EI)^1/4)
// to the discretisation error 2 (b h)^2 (1.4 %).
TEST_F(pilesol, HeadStiffnessOfLinearPilesIsSymmetric) {
  const double b = beta(), h = L / NI, tol = 2.0 * std::pow(b * h, 2);
  const double kyy = 4 * EI * b * b * b, kyr = 2 * EI * b * b, krr = 2 * EI * b;
  // A one-curve user set, straight to a deflection of 1 m.
  PREP.NPYUCV(1) = 1;
  PREP.PYUY(1, 1, 0) = 30.0;
  PREP.NPYUPT(1, 1) = 2;
  PREP.PYUY(1, 1, 1) = 0.0, PREP.PYUP(1, 1, 1) = 0.0;
  PREP.PYUY(1, 1, 2) = 1.0, PREP.PYUP(1, 1, 2) = KS * B;
  struct pile_case {
    const char* what;
    bool user;
    double batter;  // degrees from the horizontal
  };
  const pile_case cases[] = {
      {"elastic subgrade, vertical", false, 90.0},
      {"straight user curve, vertical", true, 90.0},
      {"elastic subgrade, battered", false, 60.0},
  };
  for (const pile_case& c : cases) {
    SCOPED_TRACE(c.what);
    OPT.KPYUSR = c.user ? 1 : 0;
    WORK.IPYCRV(1) = c.user ? 1 : 0;
    WORK.BETA(1) = c.batter * std::atan(1.0) / 45.0;
    double K[36];
    const double uh[6] = {}, d[6] = {};
    int st = 0;
    PHSTIF(1, K, uh, d, 1, 1, st, *work_);
    ASSERT_EQ(st, 0);
    for (int i = 1; i <= 6; ++i)
      for (int j = i + 1; j <= 6; ++j)
        EXPECT_NEAR(at(K, i, j), at(K, j, i), 1e-6 * std::sqrt(std::fabs(at(K, i, i) * at(K, j, j))))
            << i << "," << j;
    // Back to the pile axes: Kl = M3' K M3.
    double M1[36], M2[36], M3[36], M4[36];
    PTRAN3(1, M1, M2, M3, M4);
    double Kl[6][6] = {};
    for (int i = 1; i <= 6; ++i)
      for (int j = 1; j <= 6; ++j)
        for (int k = 1; k <= 6; ++k)
          for (int l = 1; l <= 6; ++l) Kl[i - 1][j - 1] += at(M3, k, i) * at(K, k, l) * at(M3, l, j);
    EXPECT_NEAR(Kl[0][0], -KA, 1e-6 * KA);
    EXPECT_NEAR(Kl[1][1], -kyy, tol * kyy);
    EXPECT_NEAR(Kl[2][2], -kyy, tol * kyy);
    EXPECT_NEAR(Kl[4][4], -krr, tol * krr);
    EXPECT_NEAR(Kl[5][5], -krr, tol * krr);
    EXPECT_NEAR(Kl[5][1], -kyr, tol * kyr);
    EXPECT_NEAR(Kl[1][5], -kyr, tol * kyr);
    EXPECT_NEAR(Kl[4][2], kyr, tol * kyr);
    EXPECT_NEAR(Kl[2][4], kyr, tol * kyr);
  }
  OPT.KPYUSR = 0;
  WORK.IPYCRV(1) = 0;
}

// Step rule: the rows of the cases that catch a wrong comparison or factor.
TEST_F(pilesol, StepRule) {
  struct row {
    int iu, n, kf;
    double dt, dr;  // norms of the last translation and rotation increments
    double hu, hr;
  };
  const row rows[] = {
      {1, 1, 0, 0.0, 0.0, 1.0e-11, 1.0e-11},     {1, 2, 0, 1.0, 1.0, 1.0e-11, 1.0e-11},
      {1, 3, 0, 1.0e-3, 1.0e-10, 1.0e-7, 1.0e-13}, {1, 3, 0, 1.0e-6, 1.0, 1.0e-11, 1.0e-11},
      {1, 7, 1, 0.0, 0.0, 1.0e-7, 1.0e-11},      {2, 9, 1, 0.0, 0.0, 2.54e-9, 1.0e-11},
      {2, 1, 0, 0.0, 0.0, 2.54e-13, 1.0e-11},    {2, 3, 0, 1.0e-6, 1.0e-8, 2.54e-9, 1.0e-11},
      {3, 1, 0, 0.0, 0.0, 1.0e-11, 1.0e-11}};
  for (const row& r : rows) {
    OPT.IUNITS = r.iu;
    // The norms split over two components: 3-4-5.
    const double d[6] = {0.6 * r.dt, 0.0, 0.8 * r.dt, 0.8 * r.dr, 0.6 * r.dr, 0.0};
    double hu = 0.0, hr = 0.0;
    phstif_steps(d, r.n, r.kf, hu, hr);
    EXPECT_DOUBLE_EQ(hu, r.hu) << r.iu << " n " << r.n << " kf " << r.kf << " d " << r.dt;
    EXPECT_DOUBLE_EQ(hr, r.hr) << r.iu << " n " << r.n << " kf " << r.kf << " d " << r.dr;
  }
  // STPSCL works on the steps it is given; n = 2 changes only hu.
  const double d[6] = {};
  double hu = 3.0, hr = 5.0;
  STPSCL(d, hu, hr, 0, 2);
  EXPECT_DOUBLE_EQ(hu, 3.0e-4);
  EXPECT_EQ(hr, 5.0);
}

// A loaded vertical pile at the first iteration of a load step: a vertical
// translation changes its axial force and, through the axial-force term of
// the beam, its lateral head forces only by the P-delta effect. The lateral
// rows of the vertical column agree with a difference over a step a
// thousand times longer (where the round-off of the lateral solution is
// nothing), to 1e-4 of the lateral stiffness; the lateral columns keep the
// short step of the first iteration and its linear stiffness.
TEST_F(pilesol, VerticalColumnOfALoadedPileAtTheFirstIteration) {
  const double b = beta(), h = L / NI, tol = 2.0 * std::pow(b * h, 2);
  const double kyy = 4 * EI * b * b * b;
  const double d[6] = {};
  for (int n : {1, 2}) {
    SCOPED_TRACE(n);
    double uh[6] = {2.0e-3, 1.5e-2, -0.8e-2, 0.0, 1.0e-3, -2.0e-3};
    double K[36];
    int st = 0;
    PHSTIF(1, K, uh, d, n, 0, st, *work_);
    ASSERT_EQ(st, 0);
    const double H = 1.0e-4;
    double Fp[6], Fm[6];
    uh[0] += H;
    PILESOL(1, Fp, uh, st, *work_);
    uh[0] -= 2.0 * H;
    PILESOL(1, Fm, uh, st, *work_);
    ASSERT_EQ(st, 0);
    for (int i : {2, 3, 5, 6}) {
      const double ref = 0.5 * (Fp[i - 1] - Fm[i - 1]) / H;
      EXPECT_NEAR(at(K, i, 1), ref, 1e-4 * kyy) << i;
    }
    EXPECT_NEAR(at(K, 2, 2), -kyy, tol * kyy);
    EXPECT_NEAR(at(K, 3, 3), -kyy, tol * kyy);
  }
}

// A battered pile's forces are the vertical pile's (same pile-axis
// displacement) turned by its direction cosines; twice the piles, twice
// every force, with the same axial force along the pile; a pinned head
// drops the torque; a failing status gives no forces.
TEST_F(pilesol, BatterPilesPinnedHeadAndStatus) {
  const double b = 60.0 * std::atan(1.0) / 45.0;  // 60 degrees from the horizontal
  const double sb = std::sin(b), cb = std::cos(b);
  WORK.BETA(1) = b;
  const std::array<double, 6> uh = {0.002, 0.01, -0.004, 0.003, 0.001, -0.002};
  // Pile-axis displacement by hand: columns of the rotation are the pile axes
  // x = (sin b, cos b, 0), y = (-cos b, sin b, 0), z = (0, 0, 1).
  const std::array<double, 6> ul = {sb * uh[0] + cb * uh[1], -cb * uh[0] + sb * uh[1], uh[2],
                                    sb * uh[3] + cb * uh[4], -cb * uh[3] + sb * uh[4], uh[5]};
  int st = 0;
  const auto Fb = forces(1, uh, st);
  const auto Fl = forces(2, ul, st);  // group 2 stands vertical: pile axes are global
  ASSERT_EQ(st, 0);
  EXPECT_NEAR(Fl[0], -KA * ul[0], 1e-9 * KA * std::fabs(ul[0]));
  EXPECT_NEAR(Fl[3], -KT * ul[3], 1e-9 * KT * std::fabs(ul[3]));
  const double s = std::fabs(Fl[0]) + std::fabs(Fl[1]) + std::fabs(Fl[2]);
  const double m = std::fabs(Fl[3]) + std::fabs(Fl[4]) + std::fabs(Fl[5]);
  const std::array<double, 6> Fh = {sb * Fl[0] - cb * Fl[1], cb * Fl[0] + sb * Fl[1], Fl[2],
                                    sb * Fl[3] - cb * Fl[4], cb * Fl[3] + sb * Fl[4], Fl[5]};
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(Fb[i], Fh[i], 1e-9 * (i < 3 ? s : m)) << i;

  // Two piles (with an axial force that the lateral solution feels).
  WORK.NOPILE(2) = 2.0;
  const auto F2 = forces(2, ul, st);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(F2[i], 2.0 * Fl[i]) << i;

  // Pinned about y only: no torque on the cap.
  WORK.ICONY(2) = 1;
  WORK.ICONZ(2) = 2;
  WORK.NOPILE(2) = 1.0;
  EXPECT_EQ(forces(2, ul, st)[3], 0.0);

  // A status on entry: no forces.
  st = 7;
  for (double f : forces(2, ul, st)) EXPECT_EQ(f, 0.0);
  EXPECT_EQ(st, 7);
}

// Eight groups in stiff clay, some past the torque curve's end, stiffness on
// 1 and on 8 threads: the same matrices to the bit and the same warning
// records in group order.
TEST_F(pilesol, SameStiffnessAndRecordsOnOneAndEightThreads) {
  profile({{-1.0, 60.0, 1, 20.0, 40.0, 8, 8, 0.01, 0.01, 0, 0}});
  const std::string msg = (dir_ / "msg").string();
  PILEST.KWBUF = 1;
  CASEST.TOLLLP = 1.0e-9;
  const int ng = 8;
  auto run = [&](int nth, std::vector<double>& K) {
    chan_open(LUMSG, msg, open_kind::emptied);
    PILEST.NWTORS = 0;
    PILEST.NSTREDO = 0;
    PYST.IERRG = 0;
    worker_begin(ng);
#pragma omp parallel num_threads(nth)
    {
      auto w = std::make_unique<axial_work>();
#pragma omp for schedule(dynamic, 1)
      for (int g = ng; g >= 1; --g) {
        worker_scope scope(g);
        const double y = 0.002 * g, th = g % 3 == 0 ? 2.0 : 0.001 * g;
        const double uh[6] = {0.001, y, -0.5 * y, th, 0.0002 * g, -0.0003 * g};
        const double d[6] = {1e-3, 0, 0, 1e-9, 0, 0};
        PHSTIF(g, K.data() + 36 * (g - 1), uh, d, 3, 0, worker_status(g), *w);
      }
    }
    EXPECT_EQ(worker_merge_status(), 0);
    worker_flush();
    chan_close(LUMSG);
    std::ifstream in(msg);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  };
  CASEST.MAXLLP = 100;
  std::vector<double> K1(36 * ng), K8(36 * ng);
  const std::string t1 = run(1, K1);
  const std::string log1 = text(LURUN);
  const int redo1 = PILEST.NSTREDO;
  const std::string t8 = run(8, K8);
  EXPECT_EQ(t8, t1);
  EXPECT_EQ(text(LURUN), log1 + log1);  // the run log grows by the same lines
  EXPECT_EQ(int(PILEST.NSTREDO), redo1);
  for (std::size_t k = 0; k < K1.size(); ++k) ASSERT_EQ(K1[k], K8[k]) << k;
  EXPECT_NE(t1.find("PILE GROUP    3"), std::string::npos);
  EXPECT_LT(t1.find("PILE GROUP    3"), t1.find("PILE GROUP    6"));
  // A nonlinear pile: the lateral stiffness is softer than the first row of
  // its own elastic start, and finite.
  for (double v : K1) ASSERT_TRUE(std::isfinite(v));
  EXPECT_LT(K1[cm_at(2, 2, 6)], 0.0);
}

// The predefined soil-movement profile is projected onto the pile by the
// lateral solution itself: a uniform movement in global Y with the head
// moved as much and held straight moves the pile rigidly with the soil, no
// force; the same head deflection without the profile takes 4 EI b^3 y0.
TEST_F(pilesol, SoilMovementProfileReachesThePile) {
  const double y0 = 0.01, b = beta(), kyy = 4 * EI * b * b * b;
  const std::array<double, 6> uh = {0, y0, 0, 0, 0, 0};
  int st = 0;
  const auto F0 = forces(1, uh, st);
  EXPECT_NEAR(F0[1], -kyy * y0, 2.0 * std::pow(b * L / NI, 2) * kyy * y0);
  INPUT.NSMPT = 2;
  INPUT.SMPDEP(1) = -10.0;
  INPUT.SMPDEP(2) = 100.0;
  INPUT.SMPY(1) = INPUT.SMPY(2) = y0;
  INPUT.SMPZ(1) = INPUT.SMPZ(2) = 0.0;
  const auto F = forces(1, uh, st);
  ASSERT_EQ(st, 0);
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(F[i], 0.0, 1e-9 * kyy * y0) << i;
  EXPECT_EQ(WORK.SMGMVY(1, 2), y0);
}

// Nonlinear clay where the + and - solutions of the lateral column close
// after different numbers of passes at some head deflections: the column is
// the difference of the two solutions forced to the larger count, which lies
// near the difference of two well-closed solutions, and the redo is counted.
TEST_F(pilesol, ColumnsAreDifferencedAtOnePassCount) {
  profile({{-1.0, 60.0, 1, 20.0, 40.0, 8, 8, 0.01, 0.01, 0, 0}});
  CASEST.TOLLLP = 1.0e-6;
  const double d[6] = {};
  double hu = 0.0, hr = 0.0;
  phstif_steps(d, 1, 1, hu, hr);
  int seen = 0;
  for (int i = 80; i <= 170 && seen == 0; ++i) {
    double uh[6] = {0, 0.0005 * i, 0, 0, 0, 0};
    double K[36];
    int st = 0;
    const int before = PILEST.NSTREDO;
    PHSTIF(1, K, uh, d, 1, 1, st, *work_);
    ASSERT_EQ(st, 0);
    if (PILEST.NSTREDO == before) continue;
    // Find the column and redo it by hand.
    for (int j = 0; j < 6; ++j) {
      const double hj = j < 3 ? hu : hr, u0 = uh[j];
      double Fp[6], Fm[6];
      int np = 0, nm = 0;
      uh[j] = u0 + hj;
      pilesol_passes(1, Fp, uh, st, *work_, 0, np);
      uh[j] = u0 - hj;
      pilesol_passes(1, Fm, uh, st, *work_, 0, nm);
      if (np == nm) {
        uh[j] = u0;
        continue;
      }
      ++seen;
      const int m = np > nm ? np : nm;
      double Gp[6], Gm[6], Hp[6], Hm[6];
      int got = 0;
      pilesol_passes(1, Gm, uh, st, *work_, m, got);
      EXPECT_EQ(got, m);
      pilesol_passes(1, Hm, uh, st, *work_, m + 6, got);
      uh[j] = u0 + hj;
      pilesol_passes(1, Gp, uh, st, *work_, m, got);
      pilesol_passes(1, Hp, uh, st, *work_, m + 6, got);
      uh[j] = u0;
      for (int r = 0; r < 6; ++r) {
        EXPECT_EQ(at(K, r + 1, j + 1), ((Gp[r] - Gm[r]) / hj) * 0.5) << r << " " << j;
        // Closer to the difference of two further-closed solutions than the
        // difference across two pass counts, which measures the closure.
        const double settled = ((Hp[r] - Hm[r]) / hj) * 0.5;
        const double mixed = ((Fp[r] - Fm[r]) / hj) * 0.5;
        EXPECT_LE(std::fabs(at(K, r + 1, j + 1) - settled), std::fabs(mixed - settled))
            << r << " " << j;
      }
    }
  }
  EXPECT_GT(seen, 0);
}

}  // namespace
}  // namespace karvo::test
