// Results of a solved pile: the quantities along the pile, the pile-head
// rows, envelopes over a series, equivalent stiffnesses, demand over
// capacity, a pile without closure, a nonlinear soil and a softening section.
#include <string>

#include "pile/pile_fixture.h"
#include "pile/pile_warnings.h"
#include "soil/soil.h"

namespace karvo::test {
namespace {

class results : public pile_test {
 protected:
  static constexpr double EI = 1.0e5, B = 1.0, K = 4.0e4, L = 20.0;
  static constexpr int N = 100, T = N + 4;
  void SetUp() override {
    pile_test::SetUp();
    profile({{0.0, 60.0, 12, 0, 0, 9, 9, 0, 0, K, K}});
    pile(1, 1, 0.0, L, N, B, EI, 2, -1.0e-3);
    RUN.IPHASE = 1;
  }
};

TEST_F(results, TwoCasesAndTheirEnvelopes) {
  for (int q = 1; q <= 29; ++q) WORK.PRES(1, 3, q) = WORK.PRES(1, T + 1, q) = WORK.PRES(2, 4, q) = 99.0;
  CASEST.NENVS = 1;
  const head a = solve(1, 0.01, 0.001, 0.004, 0.0, 50.0, 3.0);
  double first[T + 1][30];
  for (int s = 4; s <= T; ++s)
    for (int q = 1; q <= 29; ++q) first[s][q] = WORK.PRES(1, s, q);
  EXPECT_EQ(WORK.PTOPL(1, 2), 0.01);
  EXPECT_EQ(WORK.PTOPL(1, 6), -0.001);
  EXPECT_EQ(WORK.PTOPL(1, 7), 50.0);
  EXPECT_EQ(WORK.PTOPL(1, 8), a.Vy);
  EXPECT_EQ(WORK.PTOPL(1, 9), a.Vz);
  EXPECT_EQ(WORK.PTOPL(1, 10), 3.0);
  EXPECT_EQ(WORK.PTOPL(1, 11), -a.My);
  EXPECT_EQ(WORK.PTOPL(1, 12), a.Mz);
  EXPECT_EQ(WORK.PTOPL(1, 13), WORK.PRES(1, 4, 19));
  // Total stress: axial over the area 1, plus the bending stress M D / 2I.
  const double sz = a.Mz * B / (2 * INERTIA), sy = a.My * B / (2 * INERTIA);
  EXPECT_DOUBLE_EQ(WORK.PRES(1, 4, 19), 50.0 + std::sqrt(sz * sz + sy * sy));
  // Along the pile: resultants, the reversed moment and the soil reaction.
  for (int s : {4, 30, T}) {
    EXPECT_DOUBLE_EQ(WORK.PRES(1, s, 4), std::hypot(WORK.PRES(1, s, 2), WORK.PRES(1, s, 3)));
    EXPECT_DOUBLE_EQ(WORK.PRES(1, s, 15), B * K * WORK.PRES(1, s, 2));
    EXPECT_DOUBLE_EQ(WORK.PRES(1, s, 18), 50.0);
    EXPECT_DOUBLE_EQ(WORK.PRES(1, s, 20), EI);
  }
  EXPECT_DOUBLE_EQ(WORK.PRES(1, 4, 9), -a.Mz);
  EXPECT_NEAR(WORK.PRES(1, 4, 26), -0.001, 1e-12);  // fixed head: dy/dx = -ty

  CASEST.NENVS = 2;
  solve(1, -0.005, 0.0, 0.006, 0.0, -20.0, 0.0);
  for (int s = 4; s <= T; ++s)
    for (int q = 1; q <= 29; ++q) {
      const double v = WORK.PRES(1, s, q);
      EXPECT_EQ(WORK.PRESMX(1, s, q), std::max(first[s][q], v)) << s << " " << q;
      EXPECT_EQ(WORK.PRESMN(1, s, q), std::min(first[s][q], v)) << s << " " << q;
    }
  EXPECT_EQ(WORK.PTOPLX(1, 2), 0.01);
  EXPECT_EQ(WORK.PTOPLN(1, 2), -0.005);
  EXPECT_EQ(WORK.PTOPGX(1, 7), 50.0);
  EXPECT_EQ(WORK.PTOPGN(1, 7), -20.0);
  EXPECT_EQ(WORK.PTOPG(1, 7), -20.0);
  for (int q = 1; q <= 29; ++q) {  // only slots 4..T of pile 1 are written
    EXPECT_EQ(WORK.PRES(1, 3, q), 99.0);
    EXPECT_EQ(WORK.PRES(1, T + 1, q), 99.0);
    EXPECT_EQ(WORK.PRES(2, 4, q), 99.0);
  }
}

// A pushover point stores its results but leaves the envelopes of the
// series as the load cases made them.
TEST_F(results, APushoverPointStaysOutOfTheEnvelopes) {
  CASEST.NENVS = 1;
  solve(1, 0.01, 0.001, 0.004, 0.0, 50.0, 3.0);
  CASEST.NENVS = 2;
  CASEST.IPUSH = 1;
  solve(1, 0.05, 0.0, 0.02, 0.0, 500.0, 0.0);
  CASEST.IPUSH = 0;
  EXPECT_EQ(WORK.PTOPL(1, 2), 0.05);
  EXPECT_EQ(WORK.PTOPL(1, 7), 500.0);
  EXPECT_EQ(WORK.PTOPLX(1, 2), 0.01);
  EXPECT_EQ(WORK.PTOPGX(1, 7), 50.0);
  EXPECT_EQ(WORK.PTOPLN(1, 7), 50.0);
  EXPECT_EQ(WORK.PRES(1, 4, 2), 0.05);
  EXPECT_EQ(WORK.PRESMX(1, 4, 2), 0.01);
  EXPECT_EQ(WORK.PRESMN(1, 4, 18), 50.0);
}

TEST_F(results, NoClosureLeavesZeroedRowsAndTheWarning) {
  CASEST.NENVS = 1;
  for (int s = 4; s <= T; ++s)
    for (int q = 1; q <= 29; ++q) WORK.PRES(1, s, q) = 5.0;
  for (int j = 1; j <= 13; ++j) WORK.PTOPL(1, j) = WORK.PTOPG(1, j) = 5.0;
  CASEST.MAXLLP = 1;  // the first pass is never accepted
  const head r = solve(1, 0.01, 0.0, 0.0, 0.0);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.Vy, 0.0);
  EXPECT_EQ(r.Mz, 0.0);
  EXPECT_TRUE(ierrg_has(IERRG_NO_CLOSURE));
  for (int s = 4; s <= T; ++s)
    for (int q = 1; q <= 29; ++q) ASSERT_EQ(WORK.PRES(1, s, q), 0.0);
  for (int j = 1; j <= 13; ++j) EXPECT_EQ(WORK.PTOPL(1, j) + WORK.PTOPG(1, j), 0.0);
  const std::string w =
      "\n\n     ** WARNING **  NO CLOSURE OF A LLP AFTER     1  ITERATIONS          PILE GROUP    1\n";
  EXPECT_NE(text(LURES).find(w), std::string::npos) << text(LURES);
  EXPECT_NE(text(LURUN).find(w), std::string::npos);
  // During an estimation the warning goes to the runtime log only; an earlier
  // problem code of the evaluation stays raised.
  ierrg_raise(IERRG_SHORT_CURVES);
  CASEST.KEST = 1;
  solve(1, 0.01, 0.0, 0.0, 0.0);
  EXPECT_TRUE(ierrg_has(IERRG_SHORT_CURVES));
  EXPECT_EQ(text(LURES).find(w), text(LURES).rfind(w));
  EXPECT_NE(text(LURUN).find(w), text(LURUN).rfind(w));
}

TEST_F(results, ValuesThatAreNotFiniteCountAsNoClosure) {
  // A pile without bending stiffness: the tip rows divide by zero.
  CASEST.NENVS = 1;
  pile(1, 1, 0.0, L, N, B, 0.0, 2, -1.0e-3);
  for (int q = 1; q <= 29; ++q) WORK.PRES(1, 4, q) = 5.0;
  const head r = solve(1, 0.01, 0.0, 0.0, 0.0);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.Vy, 0.0);
  EXPECT_EQ(r.Mz, 0.0);
  EXPECT_TRUE(ierrg_has(IERRG_NO_CLOSURE));
  for (int q = 1; q <= 29; ++q) EXPECT_EQ(WORK.PRES(1, 4, q), 0.0);
  EXPECT_NE(text(LURES).find("NO CLOSURE OF A LLP"), std::string::npos);
}

TEST_F(results, EquivalentStiffnesses) {
  RUN.IPHASE = 2;
  WORK.ILSCRV(1) = -1;  // generated axial curve through the origin
  WORK.NLSPT(1) = 3;
  const double d[] = {-0.01, 0.0, 0.01}, l[] = {-100.0, 0.0, 150.0};
  for (int k = 1; k <= 3; ++k) {
    WORK.LSDISP(1, k) = d[k - 1];
    WORK.LSLOAD(1, k) = l[k - 1];
  }
  solve(1, 0.01, 0.0, 0.0, 0.0, 80.0, 0.0);
  EXPECT_EQ(WORK.EQSTFT(1, 1), 80.0);
  EXPECT_DOUBLE_EQ(WORK.EQSTFT(1, 2), 1.0e4);  // no axial displacement: the slope before the origin
  EXPECT_EQ(WORK.EQSTFT(1, 3), 0.0);          // no torque curve
  EXPECT_DOUBLE_EQ(WORK.EQSTFT(1, 4), L / N);
  for (int s : {4, 40, T}) {
    EXPECT_DOUBLE_EQ(WORK.EQSTFN(1, s, 1), (s - 4) * L / N);
    EXPECT_DOUBLE_EQ(WORK.EQSTFN(1, s, 2), B * K);
    EXPECT_EQ(WORK.EQSTFN(1, s, 3), 0.0);  // no deflection in z
  }
}

TEST_F(results, DemandOverCapacityInCombinations) {
  CASEST.NENVS = 1;
  PREP.MNZTOP(1, 1) = PREP.MNZBOT(1, 1) = PREP.MNYTOP(1, 1) = PREP.MNYBOT(1, 1) = 1000.0;
  PREP.VNTOP(1, 1) = PREP.VNBOT(1, 1) = 500.0;  // no directional shear capacities
  solve(1, 0.01, 0.0, 0.005, 0.0);
  EXPECT_EQ(WORK.PRES(1, 4, 24), 0.0);  // a load case: no ratios
  EXPECT_EQ(WORK.PRES(1, 4, 25), 0.0);
  CASEST.ICOMB = 1;
  CASEST.RFBEND = 0.9;
  CASEST.RFSHEAR = 0.75;
  solve(1, 0.01, 0.0, 0.005, 0.0);
  for (int s : {4, 10, 50}) {
    const double m = (std::fabs(WORK.PRES(1, s, 9)) + std::fabs(WORK.PRES(1, s, 10))) / 1000.0 / 0.9;
    const double v = (std::fabs(WORK.PRES(1, s, 12)) + std::fabs(WORK.PRES(1, s, 13))) / 500.0 / 0.75;
    EXPECT_NEAR(WORK.PRES(1, s, 24), m, 1e-12 * m);
    EXPECT_NEAR(WORK.PRES(1, s, 25), v, 1e-12 * v);
  }
  EXPECT_EQ(PILEST.KWDIVR, 0);
  CASEST.RFBEND = 0.0;  // a zero factor: ratio 0 and one warning per run
  solve(1, 0.01, 0.0, 0.005, 0.0);
  EXPECT_EQ(WORK.PRES(1, 4, 24), 0.0);
  EXPECT_GT(WORK.PRES(1, 4, 25), 0.0);
  pile_run_warnings();
  pile_run_warnings();
  const std::string t = text(LURES), w = "A SECTION WITHOUT CAPACITY";
  EXPECT_NE(t.find(w), std::string::npos);
  EXPECT_EQ(t.find(w), t.rfind(w));
}

TEST_F(results, SoftClayClosesInEquilibrium) {
  // Soft clay (Matlock): c = 20 kPa, gamma' = 8 kN/m3, e50 = 0.02; a pinned
  // 0.6 m pile pushed 30 mm at the head. The nonlinear solution closes, the
  // head shear is the sum of the soil reactions, and the reactions are in
  // moment equilibrium about the pinned head (to the scheme's order).
  profile({{0.0, 60.0, 1, 20, 20, 8, 8, 0.02, 0.02, 0, 0}});
  PREP.SJKRM(1) = PREP.SJKRM(2) = 0.5;
  pile(1, 1, 0.0, L, 200, 0.6, 2.0e5, 1, -1.0e-3);
  CASEST.NENVS = 1;
  CASEST.TOLLLP = 1.0e-9;
  PYST.KLOAD = 1;  // static loading
  const head r = solve(1, 0.03, 0.0, 0.0, 0.0);
  ASSERT_EQ(r.status, 0);
  ASSERT_FALSE(ierrg_has(IERRG_NO_CLOSURE));
  const double h = L / 200;
  double sum = 0.0, mom = 0.0, mag = 0.0;
  for (int s = 4; s <= 204; ++s) {
    const double e = (s == 4 || s == 204 ? 0.5 : 1.0) * h, p = WORK.PRES(1, s, 15);
    sum += e * p;
    mom += e * p * (s - 4) * h;
    mag += e * std::fabs(p) * (s - 4) * h;
  }
  EXPECT_GT(r.Vy, 0.0);
  EXPECT_NEAR(r.Vy, sum, 1e-12 * std::fabs(sum));
  EXPECT_LT(std::fabs(mom), 1e-3 * mag);
  // The reactions lie on Matlock's static curve at the final deflections:
  // p = 0.5 pu (y / y50)^(1/3), pu = (3 + gamma z / c + J z / b) c b with
  // J = 0.5, y50 = 2.5 e50 b (closure 1.0E-9 on the deflections).
  for (int s : {6, 34, 44}) {
    const double z = (s - 4) * h + 1.0e-3, y = WORK.PRES(1, s, 2);
    const double pu = std::min(3.0 + 8.0 * z / 20.0 + 0.5 * z / 0.6, 9.0) * 20.0 * 0.6;
    const double p = 0.5 * pu * std::cbrt(std::fabs(y) / (2.5 * 0.02 * 0.6));
    EXPECT_NEAR(std::fabs(WORK.PRES(1, s, 15)), p, 1e-6 * p) << s;
  }
}

TEST_F(results, BendingStiffnessSoftensToTheLastSecant) {
  // A point set whose last point is reached at the head of a fixed pile
  // pushed hard: the head slot ends on the secant of the last point, the
  // deep slots on the first secant.
  OPT.KNLEI = 1;
  PREP.IMPHZ(1, 1) = PREP.IMPHY(1, 1) = 1;
  MCW.NMPSET = 1;
  MCW.NMPRNG(1) = 1;
  MCW.NMPPT(1, 1) = 3;
  const double c[] = {1e-4, 3e-4, 1e-3}, m[] = {10.0, 20.0, 22.0};
  for (int k = 0; k < 3; ++k) {
    MCW.MPCUR(1, 1, k + 2) = c[k];
    MCW.MPMOM(1, 1, k + 2) = m[k];
  }
  CASEST.NENVS = 1;
  CASEST.TOLLLP = 1.0e-8;
  const head r = solve(1, 0.05, 0.0, 0.0, 0.0);
  ASSERT_FALSE(ierrg_has(IERRG_NO_CLOSURE));
  const double h = L / N;
  const double curv = std::fabs(WORK.PRES(1, 4, 9)) / WORK.PRES(1, 4, 20);
  EXPECT_GT(curv, 1e-3);
  EXPECT_DOUBLE_EQ(WORK.PRES(1, 4, 20), 22.0 / 1e-3);
  EXPECT_DOUBLE_EQ(WORK.PRES(1, T, 20), 10.0 / 1e-4);
  EXPECT_NEAR(r.Mz, WORK.PRES(1, 4, 20) * curv, 1e-9 * r.Mz);
  (void)h;
}

}  // namespace
}  // namespace karvo::test

namespace karvo::test {
namespace {

TEST_F(results, TwoDirectionsShareTheModulusOfTheResultant) {
  // Soft clay is isotropic: a head pushed along the diagonal (a, a) gives
  // the solution of a push sqrt(2) a along y, turned by 45 degrees.
  profile({{0.0, 60.0, 1, 20, 20, 8, 8, 0.02, 0.02, 0, 0}});
  pile(1, 1, 0.0, L, 200, 0.6, 2.0e5, 2, -1.0e-3);
  PYST.KLOAD = 1;
  CASEST.TOLLLP = 1.0e-10;
  RUN.IPHASE = 0;
  const double a = 0.02;
  const head d = solve(1, a, 0.0, a, 0.0);
  const head s = solve(1, std::sqrt(2.0) * a, 0.0, 0.0, 0.0);
  ASSERT_FALSE(ierrg_has(IERRG_NO_CLOSURE));
  EXPECT_NEAR(d.Vy, s.Vy / std::sqrt(2.0), 1e-7 * s.Vy);
  EXPECT_NEAR(d.Vz, s.Vy / std::sqrt(2.0), 1e-7 * s.Vy);
  EXPECT_NEAR(d.Mz, s.Mz / std::sqrt(2.0), 1e-7 * std::fabs(s.Mz));
  EXPECT_NEAR(d.My, s.Mz / std::sqrt(2.0), 1e-7 * std::fabs(s.Mz));
  EXPECT_EQ(s.Vz, 0.0);
}

}  // namespace
}  // namespace karvo::test

namespace karvo::test {
namespace {

TEST_F(results, PilesSolvedInParallelWriteOnlyTheirOwnRows) {
  // Twelve piles of different head displacements in soft clay, solved in a
  // parallel loop and serially: the rows of every pile are the same to the
  // bit.
  profile({{0.0, 60.0, 1, 20, 20, 8, 8, 0.02, 0.02, 0, 0}});
  const int ng = 12;
  for (int g = 1; g <= ng; ++g) pile(g, 1, 0.0, L, 200, 0.6, 2.0e5, 1 + g % 2, -1.0e-3);
  PYST.KLOAD = 1;
  CASEST.TOLLLP = 1.0e-8;
  CASEST.NENVS = 1;
  WORK.SPZ(3) = WORK.SPY(3) = 1.0e4;
  WORK.ICONZ(3) = WORK.ICONY(3) = 3;
  auto run = [&](bool parallel, std::vector<double>& out) {
    worker_begin(ng);
#pragma omp parallel for schedule(static) num_threads(4) if (parallel)
    for (int g = 1; g <= ng; ++g) {
      worker_scope scope(g);
      solve(g, 0.005 * g, 1e-4 * g, -0.002 * g, 0.0, 100.0 * g);
    }
    EXPECT_EQ(worker_merge_status(), 0);
    worker_flush();
    out.clear();
    for (int g = 1; g <= ng; ++g)
      for (int s = 4; s <= 204; ++s)
        for (int q = 1; q <= 29; ++q) out.push_back(WORK.PRES(g, s, q));
  };
  std::vector<double> ser, par;
  run(false, ser);
  for (int g = 1; g <= ng; ++g)
    for (int s = 4; s <= 204; ++s)
      for (int q = 1; q <= 29; ++q) WORK.PRES(g, s, q) = -1.0;
  run(true, par);
  ASSERT_EQ(ser.size(), par.size());
  for (std::size_t k = 0; k < ser.size(); ++k) ASSERT_EQ(ser[k], par[k]) << k;
}

}  // namespace
}  // namespace karvo::test
