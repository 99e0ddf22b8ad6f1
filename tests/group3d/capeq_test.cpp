// Cap equilibrium on piles of known linear head stiffness: the pile response
// is replaced by springs at the pile head (axial ka, lateral kl, torsion kt,
// head rotation kr), so that the cap state is known by hand: equal shares,
// the rigid-cap formula, pure torsion on a circle, and the paths of halving,
// final failure, a singular tangent and a cancel.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "cap_vector_support.h"
#include "group3d/capeq_parts.h"
#include "loads/loads.h"
#include "model/capresults.h"
#include "model/casestate.h"
#include "model/files.h"
#include "model/input.h"
#include "model/pilestate.h"
#include "model/pystate.h"
#include "model/runstate.h"
#include "model/status.h"
#include "model/storage.h"
#include "model/units.h"
#include "pile/pile.h"
#include "prep_fixture.h"
#include "spring_cap_fixture.h"
#include "runctl/channels.h"

namespace karvo {
namespace {

// Head springs of every pile in pile axes = global axes (vertical piles):
// along X (axial), Y, Z (lateral), about X (torsion), about Y, Z (rotation).
struct springs {
  double k[6] = {1.0e3, 1.0e2, 1.0e2, 0.0, 0.0, 0.0};
  double stiff_factor = 1.0;    // tangent = factor x true tangent beyond the limit
  double limit = 1.0e30;        // axial head displacement beyond which the piles misbehave
  bool plastic = false;         // beyond the limit the axial force stays at its limit value
  bool no_closure = false;      // beyond the limit: a lateral solution that does not close
  int cancel_after = 0;         // write 1 into the cancel file after this many force calls
  bool redo = false;            // group g's head stiffness reports g redone columns
};
springs SPR;
int FORCE_CALLS = 0;
std::vector<std::vector<double>> HEADS;  // (g) head displacement of the last force call
// (g) the p- and y-multipliers of group g's p-y curves at the last force
// call of an iteration (outside the result passes)
std::vector<std::pair<double, double>> FACTORS_USED;

void spring_pilesol(int g, double* F, const double* uh, int&, axial_work&) {
  for (int i = 0; i < 6; ++i) F[i] = -SPR.k[i] * uh[i];
  if (SPR.plastic && uh[0] > SPR.limit) F[0] = -SPR.k[0] * SPR.limit;
  if (g == 1) ++FORCE_CALLS;
  if (SPR.cancel_after > 0 && g == 1 && FORCE_CALLS == SPR.cancel_after) {
    std::ofstream(FILES.FNSTOP) << "1\n";
  }
  if (SPR.no_closure && uh[0] > SPR.limit) ierrg_raise(IERRG_NO_CLOSURE);
  HEADS[std::size_t(g)].assign(uh, uh + 6);
  if (RUN.IPHASE == 0 && std::size_t(g) < FACTORS_USED.size()) FACTORS_USED[std::size_t(g)] = {WORK.PFACY(g), WORK.YFACY(g)};
}

void spring_phstif(int g, double* K, const double* uh, const double*, int, int, int&, axial_work&) {
  if (SPR.redo) PILEST.NSTREDO.add(g);
  const double f = uh[0] > SPR.limit ? SPR.stiff_factor : 1.0;
  for (int i = 0; i < 36; ++i) K[i] = 0.0;
  for (int i = 0; i < 6; ++i) K[i * 7] = -f * SPR.k[i];
}

class capeq_test : public test::spring_cap_test {
 protected:
  void SetUp() override {
    spring_setup(1, 1.0e-6, {spring_pilesol, spring_phstif});
    SPR = springs();
    FORCE_CALLS = 0;
  }

  // One pile at the origin, fixed head.
  void one_pile() {
    vertical_pile(1, 0.0, 0.0);
    SPR.k[3] = SPR.k[4] = SPR.k[5] = 10.0;
  }

  // One pile that carries at most `share` of a vertical load PLASTIC_LOAD,
  // at most 3 cap iterations a step, solved: the loads it returns.
  static constexpr double PLASTIC_LOAD = 1000.0;
  cap_loads plastic_pile(double share, int& istat) {
    one_pile();
    SPR.limit = share * PLASTIC_LOAD / SPR.k[0];
    SPR.plastic = true;
    CASEST.MAXCAP = 3;
    cap_loads P;
    P(1) = PLASTIC_LOAD;
    return solve(P, istat);
  }
  cap_loads solve(cap_loads P, int& istat) {
    HEADS.assign(std::size_t(OPT.NPILE) + 1, {});
    FACTORS_USED.assign(std::size_t(OPT.NPILE) + 1, {-1.0, -1.0});
    istat = cap_analysis(P);
    return P;
  }
  std::vector<std::string> file(const std::string& name) {
    for (int lu : {LUSTAT, LURUN, LURES}) chan_flush(lu);
    std::ifstream in(dir_ / name);
    std::vector<std::string> v;
    for (std::string s; std::getline(in, s);) v.push_back(s);
    return v;
  }
  std::vector<std::string> log() { return lines(LURUN); }
  std::vector<std::string> results() { return lines(LURES); }
  int count(const std::vector<std::string>& v, const std::string& s) {
    int n = 0;
    for (const auto& l : v) n += l == s;
    return n;
  }
};

// Head force of group g on the cap (global axes) at the last force call.
void head_force(int g, double* F) {
  for (int i = 0; i < 6; ++i) F[i] = -SPR.k[i] * HEADS[std::size_t(g)][std::size_t(i)];
}

// Sum of the pile-head forces and moments about the cap origin.
void resultant(int n, double* S) {
  for (int i = 0; i < 6; ++i) S[i] = 0.0;
  for (int g = 1; g <= n; ++g) {
    double F[6];
    head_force(g, F);
    const double r[3] = {WORK.XCOOR(g), WORK.YCOOR(g), WORK.ZCOOR(g)};
    for (int i = 0; i < 3; ++i) S[i] += F[i];
    S[3] += r[1] * F[2] - r[2] * F[1] + F[3];
    S[4] += r[2] * F[0] - r[0] * F[2] + F[4];
    S[5] += r[0] * F[1] - r[1] * F[0] + F[5];
  }
}

TEST_F(capeq_test, EqualSharesUnderACentralVerticalLoadAndTheRigidCapFormulaUnderAnEccentricOne) {
  // Pinned heads (no rotational springs), a 2 x 3 grid at +-1.5 in Y, -2, 0, 2 in Z.
  int g = 0;
  for (double y : {-1.5, 1.5})
    for (double z : {-2.0, 0.0, 2.0}) vertical_pile(++g, y, z);
  const double V = 600.0;
  int st = 0;
  cap_loads P;
  P(1) = V;
  solve(P, st);
  ASSERT_EQ(st, 0);
  for (int i = 1; i <= 6; ++i) EXPECT_NEAR(-SPR.k[0] * HEADS[std::size_t(i)][0], -V / 6, 1e-9);
  EXPECT_EQ(file("sta").back(), "    1 ANALYSIS COMPLETED");

  // V at y = e: Q_i = V/n + V e y_i / sum y^2 (sum y^2 = 6 x 2.25).
  const double e = 0.9;
  P = cap_loads();
  P(1) = V;
  P(6) = -e * V;  // the moment about Z of a vertical load at y = e
  const cap_loads reported = solve(P, st);
  ASSERT_EQ(st, 0);
  for (int i = 1; i <= 6; ++i) {
    const double Q = V / 6 + V * e * WORK.YCOOR(i) / (6 * 2.25);
    EXPECT_NEAR(SPR.k[0] * HEADS[std::size_t(i)][0], Q, 1e-9) << i;
  }
  // Cap equilibrium: the pile-head forces and moments balance the cap load.
  double S[6];
  resultant(6, S);
  for (int i = 1; i <= 6; ++i) EXPECT_NEAR(S[i - 1] + reported(i), 0.0, 1e-9) << i;
  EXPECT_EQ(reported(1), V);
}

TEST_F(capeq_test, EveryPileHeadMovesWithTheRigidCapAndAGeneralLoadIsBalanced) {
  // Fixed heads: rotational springs too; piles off both axes.
  SPR.k[3] = 50.0;
  SPR.k[4] = SPR.k[5] = 80.0;
  const double pos[4][2] = {{1.0, 0.5}, {-2.0, 1.0}, {0.5, -1.5}, {-1.0, -2.5}};
  for (int g = 1; g <= 4; ++g) vertical_pile(g, pos[g - 1][0], pos[g - 1][1]);
  WORK.XCOOR(3) = 0.4;  // one head below the others
  cap_loads P;
  const double load[6] = {900.0, 40.0, -70.0, 120.0, -60.0, 35.0};
  for (int i = 1; i <= 6; ++i) P(i) = load[i - 1];
  int st = 0;
  const cap_loads R = solve(P, st);
  ASSERT_EQ(st, 0);
  const cap_loads U = CAPEQ_LAST.U;
  for (int g = 1; g <= 4; ++g) {
    const double r[3] = {WORK.XCOOR(g), WORK.YCOOR(g), WORK.ZCOOR(g)};
    const double t[3] = {U(4), U(5), U(6)};
    const double tr[3] = {t[1] * r[2] - t[2] * r[1], t[2] * r[0] - t[0] * r[2], t[0] * r[1] - t[1] * r[0]};
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(HEADS[std::size_t(g)][std::size_t(i)], U(i + 1) + tr[i], 1e-12);
    for (int i = 3; i < 6; ++i) EXPECT_NEAR(HEADS[std::size_t(g)][std::size_t(i)], U(i + 1), 1e-15);
  }
  double S[6];
  resultant(4, S);
  for (int i = 1; i <= 6; ++i) EXPECT_NEAR(S[i - 1] + R(i), 0.0, 1e-8) << i;
}

TEST_F(capeq_test, PureTorsionOnACircleOfPilesAndASymmetricGridStaysSymmetric) {
  SPR.k[3] = 30.0;
  const int n = 8;
  const double r = 2.5, T = 1000.0;
  for (int g = 1; g <= n; ++g) {
    const double a = 2.0 * std::acos(-1.0) * (g - 1) / n;
    vertical_pile(g, r * std::cos(a), r * std::sin(a));
  }
  cap_loads P;
  P(4) = T;
  int st = 0;
  solve(P, st);
  ASSERT_EQ(st, 0);
  // Twist = T / (n (kt + kl r^2)); no translation, no other rotation.
  const double theta = T / (n * (SPR.k[3] + SPR.k[1] * r * r));
  EXPECT_NEAR(CAPEQ_LAST.U(4), theta, 1e-12);
  for (int i : {1, 2, 3, 5, 6}) EXPECT_NEAR(CAPEQ_LAST.U(i), 0.0, 1e-12) << i;

  // A 3 x 3 grid under vertical load and lateral load along Y: no movement
  // along Z, no rotation about X or Y, mirror piles move alike.
  OPT.NPILE = 0;
  int g = 0;
  for (double y : {-2.0, 0.0, 2.0})
    for (double z : {-2.0, 0.0, 2.0}) vertical_pile(++g, y, z);
  P = cap_loads();
  P(1) = 900.0;
  P(2) = 50.0;
  solve(P, st);
  ASSERT_EQ(st, 0);
  for (int i : {3, 4, 5}) EXPECT_EQ(CAPEQ_LAST.U(i), 0.0) << i;
  for (int gz = 0; gz < 3; ++gz)
    for (int i = 0; i < 6; ++i)
      EXPECT_EQ(HEADS[std::size_t(gz * 3 + 1)][std::size_t(i)], HEADS[std::size_t(gz * 3 + 3)][std::size_t(i)]);
}

// The reduction-factor table of a case, before its cap table: two piles of
// 24-in diameter in line along Y, three diameters apart, with equal lateral
// springs, under a lateral load (3, 4) in Y and Z, so that the cap moves in
// the direction (3, 4) and the two directions weigh 0.6 and 0.8.
//  - KREDF 1: the factors are estimated for the sense of the movement. Along
//    +Y pile 2 leads, 0.70 3^0.26, pile 1 trails, 0.48 3^0.38; along Z they
//    stand side by side, 0.64 3^0.34 each; the y-multipliers are 1. Heading
//    of the cap movement.
//  - KREDF 4: the given factors, weighed by a predefined movement (1, 1).
//    Heading of the predefined movement.
// Each table holds the factors that the last iteration's pile solutions
// used, and those equal the hand values.
TEST_F(capeq_test, ReductionFactorTableHoldsTheFactorsOfTheLastIteration) {
  const double B = 24.0;
  SPR.k[3] = SPR.k[4] = SPR.k[5] = 10.0;
  vertical_pile(1, -1.5 * B, 0.0);
  vertical_pile(2, 1.5 * B, 0.0);
  PREP.DIATOP(1, 1) = B;
  for (int g = 1; g <= 2; ++g) WORK.IPROP(g) = 1;
  const double lead = double(0.70f) * std::pow(3.0, double(0.26f));
  const double trail = double(0.48f) * std::pow(3.0, double(0.38f));
  const double side = double(0.64f) * std::pow(3.0, double(0.34f));
  const double w = std::sqrt(0.5);
  const std::string title =
      "       REDUCTION FACTORS FOR CLOSELY-SPACED PILE GROUPS, COMBINED Y AND Z DIRECTIONS";
  const std::string columns = "            GROUP NO     P-FACTOR     Y-FACTOR        ";
  struct table_case {
    int kredf;
    std::vector<std::string> heading;  // the lines between the title and the column line
    double p[2], y[2];                 // hand values of groups 1 and 2
  } cases[] = {
      {1,
       {"       ESTIMATED USING MOVEMENT IN THE DIRECTION OF PILE CAP DISPLACEMENTS", std::string(40, ' ')},
       {std::hypot(0.6 * trail, 0.8 * side), std::hypot(0.6 * lead, 0.8 * side)},
       {1.0, 1.0}},
      {4,
       {"       USING A PREDEFINED MOVEMENT" + std::string(40, ' ')},
       {w * std::hypot(0.8, 0.6), w * std::hypot(0.7, 0.9)},
       {w * std::hypot(1.0, 1.5), w * std::hypot(1.2, 1.1)}},
  };
  for (const table_case& c : cases) {
    SCOPED_TRACE(c.kredf);
    OPT.KREDF = c.kredf;
    OPT.SMPREY = OPT.SMPREZ = 1.0;
    // The factors given for the groups (kept with KREDF 2 and 4).
    const double given[2][4] = {{0.8, 1.0, 0.6, 1.5}, {0.7, 1.2, 0.9, 1.1}};
    for (int g = 1; g <= 2; ++g) {
      WORK.PFACY0(g) = given[g - 1][0];
      WORK.YFACY0(g) = given[g - 1][1];
      WORK.PFACZ(g) = given[g - 1][2];
      WORK.YFACZ(g) = given[g - 1][3];
    }
    chan_close(LURES);
    chan_close(LUSUM);
    ASSERT_TRUE(open_empty(LURES));
    ASSERT_TRUE(chan_open(LUSUM, (dir_ / "sum").string(), open_kind::emptied));
    ASSERT_TRUE(open_empty(LUDATA));
    cap_loads P;
    P(1) = 100.0;
    P(2) = 3.0;
    P(3) = 4.0;
    int st = 0;
    solve(P, st);
    ASSERT_EQ(st, 0);
    ASSERT_EQ(file("sta").back(), "    1 ANALYSIS COMPLETED");
    const auto dat = lines(LUDATA);
    chan_close(LUDATA);
    // The iteration's factors are the hand values.
    for (int g = 1; g <= 2; ++g) {
      EXPECT_NEAR(FACTORS_USED[std::size_t(g)].first, c.p[g - 1], 1e-9) << g;
      EXPECT_NEAR(FACTORS_USED[std::size_t(g)].second, c.y[g - 1], 1e-12) << g;
    }

    // Results and summary files: an empty line, the title, the heading, the
    // column line, an empty line, then per group 12 blanks, the group (I5),
    // 5 blanks, the p-multiplier (12 columns, 4 digits), 1 blank, the
    // y-multiplier (12, 4), the closing blank: before the cap table.
    for (const auto& v : {results(), file("sum")}) {
      std::size_t t = 0;
      while (t < v.size() && v[t] != title) ++t;
      ASSERT_LT(t, v.size());
      ASSERT_GE(t, 1u);
      EXPECT_EQ(v[t - 1], "");
      std::size_t i = t + 1;
      for (const std::string& h : c.heading) EXPECT_EQ(v.at(i++), h);
      EXPECT_EQ(v.at(i++), columns);
      EXPECT_EQ(v.at(i++), "");
      for (int g = 1; g <= 2; ++g, ++i) {
        const std::string& r = v.at(i);
        ASSERT_EQ(r.size(), 12u + 5u + 5u + 12u + 1u + 12u + 1u) << r;
        EXPECT_EQ(r.substr(0, 12), std::string(12, ' '));
        EXPECT_EQ(r.substr(12, 5), "    " + std::to_string(g));
        EXPECT_EQ(r.substr(17, 5), std::string(5, ' '));
        EXPECT_EQ(r[22], ' ');  // a factor below 10 leaves the field's first column
        EXPECT_NEAR(std::stod(r.substr(22, 12)), FACTORS_USED[std::size_t(g)].first, 5e-5) << r;
        EXPECT_EQ(r[34], ' ');
        EXPECT_NEAR(std::stod(r.substr(35, 12)), FACTORS_USED[std::size_t(g)].second, 5e-5) << r;
        EXPECT_EQ(r.substr(47), " ");
      }
      std::size_t l = 0;
      while (l < v.size() && v[l] != "     * TABLE L *   COMPUTATION ON PILE CAP") ++l;
      EXPECT_LT(l, v.size());
      EXPECT_GT(l, i - 1);
    }
    // Results data file: its title, then per group the group (I10), 4
    // blanks, the factors in 18 columns with 8 digits, 4 blanks between, the
    // closing blank; before the cap table.
    std::size_t d = 0;
    while (d < dat.size() && dat[d] != "       *REDUCTION FACTORS FOR CLOSELY-SPACED PILE*") ++d;
    ASSERT_LT(d + 2, dat.size());
    for (int g = 1; g <= 2; ++g) {
      const std::string& r = dat[d + std::size_t(g)];
      ASSERT_EQ(r.size(), 10u + 4u + 18u + 4u + 18u + 1u) << r;
      EXPECT_EQ(r.substr(0, 10), std::string(9, ' ') + std::to_string(g));
      EXPECT_EQ(r.substr(10, 4), std::string(4, ' '));
      EXPECT_NEAR(std::stod(r.substr(14, 18)), FACTORS_USED[std::size_t(g)].first, 5e-9) << r;
      EXPECT_EQ(r.substr(32, 4), std::string(4, ' '));
      EXPECT_NEAR(std::stod(r.substr(36, 18)), FACTORS_USED[std::size_t(g)].second, 5e-9) << r;
      EXPECT_EQ(r.substr(54), " ");
    }
    std::size_t l = 0;
    while (l < dat.size() && dat[l] != "     * TABLE L *   COMPUTATION ON PILE CAP") ++l;
    EXPECT_LT(l, dat.size());
    EXPECT_GT(l, d + 2);
  }
  OPT.KREDF = 0;
}

TEST_F(capeq_test, LoadStepsLandOnTheFullLoad) {
  one_pile();
  CASEST.DTINI = 0.3;
  cap_loads P;
  P(1) = 100.0;
  int st = 0;
  solve(P, st);
  ASSERT_EQ(st, 0);
  EXPECT_EQ(CAPEQ_LAST.ISTEP, 4);  // 0.3, 0.6, 0.9, 1.0
  EXPECT_EQ(CAPEQ_LAST.TCONV, 1.0);
  EXPECT_EQ(CAPEQ_LAST.ITER, 2);   // every step takes two iterations
  const auto prg = file("prg");
  ASSERT_GE(prg.size(), 2u);
  EXPECT_EQ(prg[0], "- ANALYSIS FOR LOAD CASE   1/  1 ( 1/ 8 proc.)");
  EXPECT_EQ(prg[1], " STEP:    4 COMPLETED");
  const auto run = log();
  // The last step is cut to land on the full load: its increment is 0.1.
  EXPECT_EQ(count(run, "     STEP     4, TCUR     1.0000, DTCUR     0.1000"), 1);
}

// Ten thousand steps of 1.0E-4 add up to 1 within round-off only: the
// ten-thousandth lands on the full load, and no step of round-off size
// follows it.
TEST_F(capeq_test, SmallStepsLandOnTheFullLoadWithinRoundOff) {
  one_pile();
  CASEST.DTINI = 1.0E-4;
  CASEST.DTMINC = 1.0E-5;
  cap_loads P;
  P(1) = 100.0;
  int st = 0;
  solve(P, st);
  ASSERT_EQ(st, 0);
  EXPECT_EQ(CAPEQ_LAST.ISTEP, 10000);
  EXPECT_EQ(CAPEQ_LAST.TCONV, 1.0);
  EXPECT_EQ(count(log(), "     STEP 10001, TCUR     1.0000, DTCUR     0.0000"), 0);
}

// The step cut to land on the full load (0.9 to 1.0) fails: it is made
// again forward from 0.9 by half its own length, never behind 0.9 (the
// halved nominal increment 0.15 would have gone back to 0.85, a step with
// the load falling). The pile carries at most 97 % of the load.
TEST_F(capeq_test, AStepMadeAgainAfterTheLandingStepGoesOnFromTheStateKept) {
  CASEST.DTINI = 0.3;
  int st = 0;
  plastic_pile(0.97, st);
  ASSERT_EQ(st, 0);
  EXPECT_NEAR(CAPEQ_LAST.TCONV, 0.95, 1.0E-12);
  const auto run = log();
  EXPECT_EQ(count(run, "     STEP     4, TCUR     1.0000, DTCUR     0.1000"), 1);
  EXPECT_EQ(count(run, "     STEP     4, TCUR     0.9500, DTCUR     0.0500"), 1);
  for (const std::string& l : run) EXPECT_EQ(l.find("DTCUR    -"), std::string::npos) << l;
}

TEST_F(capeq_test, HalvingThenPartialLoadWithItsWarningAndStatusLine) {
  // The pile carries at most 60 % of the load: no step beyond converges.
  // Steps: 1.0 fails, 0.5 converges, 1.0, 0.75, 0.625 fail, the next
  // increment is below the minimum.
  const double V = PLASTIC_LOAD;
  int st = 0;
  const cap_loads R = plastic_pile(0.6, st);
  ASSERT_EQ(st, 0);
  EXPECT_EQ(CAPEQ_LAST.TCONV, 0.5);
  EXPECT_EQ(R(1), 0.5 * V);
  EXPECT_NEAR(CAPEQ_LAST.U(1), 0.5 * V / SPR.k[0], 1e-12);
  EXPECT_EQ(file("sta").back(), "    2 SOLUTION AT    50.00 % OF THE TOTAL LOAD");
  const auto run = log();
  EXPECT_EQ(count(run, "     ** WARNING **  PILE CAP DISPL DOES NOT CONVERGE AFTER,    3  ITERATIONS"), 1);
  EXPECT_EQ(count(run, "     STEP     2, TCUR     0.6250, DTCUR     0.1250"), 1);
  const auto res = results();
  EXPECT_EQ(count(res, "                      RESULTS ARE FOR    50.00% OF THE TOTAL LOAD"), 1);
}

TEST_F(capeq_test, AStateThatStopsMovingButDoesNotBalanceItsLoadIsNoSolution) {
  // The pile carries at most 60 % of the load, and beyond that its tangent
  // is 1e9 times too stiff: at the full load the cap stops moving (increment
  // 4e-10 of the step's movement) while the pile carries 600 of the 1000. That
  // state is not a solution; the step halves, and the 50 % state, which the
  // pile carries exactly, is reported.
  one_pile();
  const double V = 1000.0;
  SPR.limit = 0.6 * V / SPR.k[0];
  SPR.plastic = true;
  SPR.stiff_factor = 1.0e9;
  CASEST.MAXCAP = 5;
  cap_loads P;
  P(1) = V;
  int st = 0;
  const cap_loads R = solve(P, st);
  ASSERT_EQ(st, 0);
  EXPECT_EQ(file("sta").back(), "    2 SOLUTION AT    50.00 % OF THE TOTAL LOAD");
  EXPECT_EQ(CAPEQ_LAST.TCONV, 0.5);
  // The reported load balances the pile of the result pass.
  double F[6];
  head_force(1, F);
  EXPECT_NEAR(F[0] + R(1), 0.0, 1e-9 * V);
  EXPECT_NEAR(CAPEQ_LAST.U(1), 0.5 * V / SPR.k[0], 1e-12);
}

TEST_F(capeq_test, ACapThatRunsAwayFailsTheStep) {
  // Beyond 60 % the pile's tangent is 1e-12 of the truth and its force stays
  // at the limit: the first increment beyond throws the cap 1e11 times its
  // size. Such an iterate is cut back to the run-away bound; a step whose
  // iteration keeps pressing against the bound fails after a few iterations
  // (not MAXCAP), says that the cap ran away, and the steps that the pile
  // carries are reported.
  one_pile();
  const double V = 1000.0;
  SPR.limit = 0.6 * V / SPR.k[0];
  SPR.plastic = true;
  SPR.stiff_factor = 1.0e-12;
  CASEST.MAXCAP = 30;
  cap_loads P;
  P(1) = V;
  int st = 0;
  const cap_loads R = solve(P, st);
  ASSERT_EQ(st, 0);
  EXPECT_EQ(file("sta").back(), "    2 SOLUTION AT    50.00 % OF THE TOTAL LOAD");
  EXPECT_EQ(R(1), 0.5 * V);
  for (int i = 1; i <= 6; ++i) EXPECT_TRUE(std::isfinite(CAPEQ_LAST.U(i))) << i;
  // Far fewer iterations than MAXCAP + 1 per step.
  int iterations = 0, steps = 0;
  const auto run = log();
  for (const auto& l : run) {
    iterations += l.rfind("     ITERATION ", 0) == 0;
    steps += l.rfind("     STEP ", 0) == 0;
  }
  EXPECT_LE(iterations, steps * (CAP_RUNAWAY_DAMPED + 2));
  EXPECT_LT(iterations, CASEST.MAXCAP + 1);
  int runaway = 0;
  for (const auto& l : run) runaway += l.rfind("     ** WARNING **  PILE CAP RUNS AWAY: AN ITERATE OF THE STEP PASSED THE BOUND OF ITS ", 0) == 0;
  EXPECT_EQ(runaway, 1);
}

TEST_F(capeq_test, FinalFailureInTheFirstStepAndNoClosure) {
  one_pile();
  SPR.limit = -1.0;  // every state misbehaves
  SPR.stiff_factor = 10.0;
  CASEST.MAXCAP = 1;
  cap_loads P;
  P(1) = 100.0;
  int st = 0;
  solve(P, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(CAPEQ_LAST.ISTEP, 1);
  EXPECT_EQ(CAPEQ_LAST.KLAST, -1);
  EXPECT_EQ(file("sta").back(), "    3 NO CONVERGENCE ON PILE CAP");

  // A lateral solution that does not close beyond 40 %: 1.0 and 0.5 fail,
  // 0.25 converges, 0.5 and 0.375 fail; the warning names the closure, and
  // the state of 25 % is reported (status line 2), its warning naming the
  // failure that stopped the next step.
  SPR = springs();
  SPR.k[3] = SPR.k[4] = SPR.k[5] = 10.0;
  SPR.limit = 0.4 * 100.0 / SPR.k[0];
  SPR.no_closure = true;
  CASEST.DTMINC = 0.2;
  solve(P, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(CAPEQ_LAST.TCONV, 0.25);
  EXPECT_EQ(file("sta").back(), "    2 SOLUTION AT    25.00 % OF THE TOTAL LOAD");
  const auto run = log();
  EXPECT_EQ(count(run, "     ** WARNING **  NO CLOSURE ON LATERAL PILE ANALYSIS    "), 1);
  const std::string named = "                      THE NEXT LOAD STEP FAILED: NO CONVERGENCE ON PILES";
  EXPECT_EQ(count(run, named), 1);
  EXPECT_EQ(count(results(), named), 1);
  EXPECT_EQ(count(results(), "                      RESULTS ARE FOR    25.00% OF THE TOTAL LOAD"), 1);

  // Beyond 10 %: 1.0, 0.5 and 0.25 fail, no step is reached: status line 6.
  SPR.limit = 0.1 * 100.0 / SPR.k[0];
  solve(P, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(CAPEQ_LAST.ISTEP, 1);
  EXPECT_EQ(file("sta").back(), "    6 NO CONVERGENCE ON PILES   ");
}

TEST_F(capeq_test, ASingularTangentWarnsAtEveryOccurrenceAndEndsWithStatusSeven) {
  one_pile();
  SPR.k[2] = 0.0;  // no lateral stiffness along Z: the tangent is singular
  CASEST.DTMINC = 0.3;
  cap_loads P;
  P(1) = 100.0;
  int st = 0;
  solve(P, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(file("sta").back(), "    7 SINGULAR STIFFNESS MATRIX ");
  const auto res = results();
  // Steps 1.0 and 0.5 each meet it once; 0.25 < 0.3 ends without another warning.
  EXPECT_EQ(count(res, "     ** WARNING **  DETERMINANT OF STIFFNESS MATRIX IS ZERO"), 2);
}

TEST_F(capeq_test, TheCancelPollStopsTheAnalysisInTheMiddle) {
  one_pile();
  SPR.cancel_after = 1;  // the host asks for a stop during the first force evaluation
  cap_loads P;
  P(1) = 100.0;
  int st = 0;
  solve(P, st);
  EXPECT_EQ(st, ST_STOPPED);
  EXPECT_EQ(FORCE_CALLS, 1);
  EXPECT_TRUE(file("sta").empty());  // no closing pass
  const auto prg = file("prg");
  ASSERT_GE(prg.size(), 2u);
  EXPECT_EQ(prg[1], " STEP:    1 TCUR:    1.0000 ITERATION:    2");
}

TEST_F(capeq_test, TheTraceCountsTheRedoneHeadStiffnessColumnsOfEachTangent) {
  // Three piles reporting 1, 2 and 3 redone columns at every tangent: each
  // iteration's trace shows the 6 of its own tangent, after the six rows of
  // the tangent, never a sum over the iterations.
  for (int g = 1; g <= 3; ++g) vertical_pile(g, 0.0, 2.0 * g);
  SPR.k[3] = SPR.k[4] = SPR.k[5] = 10.0;
  SPR.redo = true;
  PILEST.NSTREDO = 40;  // left over from an earlier pass: not this analysis's count
  cap_loads P;
  P(1) = 300.0;
  int st = 0;
  solve(P, st);
  ASSERT_EQ(st, 0);
  ASSERT_EQ(CAPEQ_LAST.ITER, 2);
  const auto trc = file("trc");
  std::vector<std::size_t> at;
  for (std::size_t i = 0; i < trc.size(); ++i)
    if (trc[i].rfind("REDO ", 0) == 0) at.push_back(i);
  ASSERT_EQ(at.size(), 2u);
  for (std::size_t i : at) {
    EXPECT_EQ(trc[i], "REDO             6");
    EXPECT_EQ(trc[i - 1].substr(0, 5), "SS  6");
  }
}

TEST_F(capeq_test, ConvergenceRulesOfTheIterations) {
  CASEST.TOLCAP = 1.0e-6;
  // Relative change; tiny increments or movement; small ones from the 41st
  // iteration; the absolute tolerance only with KALTOL = 1.
  EXPECT_TRUE(capeq_passes(1.0e-6, 1.0, 1.0e6, 1.0, 0.0, 2));
  EXPECT_FALSE(capeq_passes(2.0e-6, 1.0, 0.5e6, 1.0, 0.0, 2));
  EXPECT_TRUE(capeq_passes(0.0, 0.0, 0.0, 0.0, 0.0, 2));
  EXPECT_FALSE(capeq_passes(1.0, 5.0e-9, 1.0e-3, 1.0, 0.0, 40));
  EXPECT_TRUE(capeq_passes(1.0, 5.0e-9, 1.0e-3, 1.0, 0.0, 41));
  EXPECT_FALSE(capeq_passes(1.0, 1.0, 1.0, 0.01, 0.02, 2));
  CASEST.KALTOL = 1;
  EXPECT_TRUE(capeq_passes(1.0, 1.0, 1.0, 0.01, 0.02, 2));
}

// ---------------------------------------------------------------------------
// A load case given at a point of the cap: loads or displacements per degree
// of freedom at the point, solved with the bordered Newton step.
using test::rigid_at;
using test::six;
using test::six_flags;

class capeq_point_test : public capeq_test {
 protected:
  // Solves load case 1 given at the point XP under the cap loads P at the
  // origin (by default the given loads carried there). Returns the reported
  // loads.
  cap_loads solve_at(const cap_loads& PL, cap_loads& PD, const cap_loads& XP, const cap_flags& IDOF,
                     int& istat) {
    return solve_at(moved(PL, XP, IDOF), PL, PD, XP, IDOF, istat);
  }
  cap_loads solve_at(cap_loads P, const cap_loads& PL, cap_loads& PD, const cap_loads& XP,
                     const cap_flags& IDOF, int& istat) {
    INPUT.LCSPEC(1) = 1;
    HEADS.assign(std::size_t(OPT.NPILE) + 1, {});
    FACTORS_USED.assign(std::size_t(OPT.NPILE) + 1, {-1.0, -1.0});
    cap_loads FC, UC, pl = PL, xp = XP;
    cap_flags idof = IDOF;
    int kind = 0, last = 0;
    istat = 0;
    CAPEQ(kind, last, istat, FC, UC, P, pl, PD, xp, idof);
    return P;
  }
  // The given loads at XP as loads at the origin.
  static cap_loads moved(const cap_loads& PL, const cap_loads& r, const cap_flags& IDOF) {
    cap_loads f, P;
    for (int i = 1; i <= 6; ++i) f(i) = IDOF(i) == 0 ? 0.0 : PL(i);
    P = f;
    P(4) += r(2) * f(3) - r(3) * f(2);
    P(5) += r(3) * f(1) - r(1) * f(3);
    P(6) += r(1) * f(2) - r(2) * f(1);
    return P;
  }
  // Four fixed-head piles off both axes, one head lower.
  void four_piles() {
    SPR.k[3] = 50.0;
    SPR.k[4] = SPR.k[5] = 80.0;
    const double pos[4][2] = {{1.0, 0.5}, {-2.0, 1.0}, {0.5, -1.5}, {-1.0, -2.5}};
    for (int g = 1; g <= 4; ++g) vertical_pile(g, pos[g - 1][0], pos[g - 1][1]);
    WORK.XCOOR(3) = 0.4;
  }
};

TEST_F(capeq_point_test, GivenDisplacementsAreReproducedByTheRigidCap) {
  four_piles();
  const cap_loads XP = six({0.5, 2.0, -1.0});
  const cap_loads PD0 = six({0.01, 0.002, -0.003, 0.0005, -0.0004, 0.0008});
  cap_loads PD = PD0;
  int st = 0;
  const cap_loads R = solve_at(cap_loads(), PD, XP, six_flags({0, 0, 0, 0, 0, 0}), st);
  ASSERT_EQ(st, 0);
  EXPECT_EQ(file("sta").back(), "    1 ANALYSIS COMPLETED");
  const cap_loads U = CAPEQ_LAST.U, up = rigid_at(U, XP);
  for (int i = 1; i <= 6; ++i) {
    EXPECT_NEAR(up(i), PD0(i), 1e-15) << i;
    EXPECT_NEAR(CAPRES.UP(i), PD0(i), 1e-15) << i;
    EXPECT_EQ(PD(i), PD0(i));  // reported at the full load
  }
  EXPECT_EQ(CAPRES.IPT, 1);
  EXPECT_EQ(std::string(CAPRES.MKD.c, 6), "******");
  // Every pile head follows the cap; the cap load reported is what the piles
  // carry.
  for (int g = 1; g <= 4; ++g) {
    const cap_loads h = rigid_at(U, six({WORK.XCOOR(g), WORK.YCOOR(g), WORK.ZCOOR(g)}));
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(HEADS[std::size_t(g)][std::size_t(i)], h(i + 1), 1e-15);
  }
  double S[6];
  resultant(4, S);
  for (int i = 1; i <= 6; ++i) EXPECT_NEAR(S[i - 1] + R(i), 0.0, 1e-9) << i;
}

TEST_F(capeq_point_test, AGivenDisplacementOffTheOriginAgainstTheSpringsByHand) {
  // One pile at the origin; X displacement d given at (0, 2, 0), all else a
  // zero load. The cap settles u and twists theta about Z with u - 2 theta =
  // d; the point carries the force mu = k1 u, and the moment about the point
  // vanishes: k6 theta = -2 mu.
  one_pile();
  const double d = 0.01, k1 = SPR.k[0], k6 = SPR.k[5];
  const double mu = d / (1.0 / k1 + 4.0 / k6);
  cap_loads PD = six({d});
  int st = 0;
  const cap_loads R = solve_at(cap_loads(), PD, six({0.0, 2.0, 0.0}), six_flags({0, 1, 1, 1, 1, 1}), st);
  ASSERT_EQ(st, 0);
  EXPECT_NEAR(CAPEQ_LAST.U(1), mu / k1, 1e-15);
  EXPECT_NEAR(CAPEQ_LAST.U(6), -2.0 * mu / k6, 1e-14);
  EXPECT_NEAR(R(1), mu, 1e-10);
  EXPECT_NEAR(R(6) + 2.0 * R(1), 0.0, 1e-10);
  EXPECT_NEAR(CAPRES.FP(1), mu, 1e-10);
  EXPECT_NEAR(CAPRES.UP(1), d, 1e-15);
  EXPECT_EQ(std::string(CAPRES.MKL.c, 6), " *****");
  // The trace holds the twelve rows of the system and twelve-term vectors.
  int rows = 0, vectors = 0;
  for (const std::string& l : file("trc")) {
    rows += l.rfind("SE ", 0) == 0 && l.size() == 5 + 12 * 13;
    vectors += l.rfind("DDUV ", 0) == 0 && l.size() == 5 + 12 * 13;
  }
  EXPECT_EQ(rows, 12 * CAPEQ_LAST.ITER);
  EXPECT_EQ(vectors, CAPEQ_LAST.ITER);
}

TEST_F(capeq_point_test, APushoverPointReportsTheLoadThePilesCarry) {
  // The settlement of the hand case as a pushover point: the cap load handed
  // back is the reaction the given settlement needs, not the zero load.
  one_pile();
  CASEST.IPUSH = 1;
  CASEST.NPOINT = 2;
  const double d = 0.01, mu = d / (1.0 / SPR.k[0] + 4.0 / SPR.k[5]);
  cap_loads PD = six({d}), P, FC, UC, PL, XP = six({0.0, 2.0, 0.0});
  cap_flags IDOF = six_flags({0, 1, 1, 1, 1, 1});
  INPUT.LCSPEC(1) = 1;
  HEADS.assign(2, {});
  int kind = 0, last = 0, st = 0;
  CAPEQ(kind, last, st, FC, UC, P, PL, PD, XP, IDOF);
  ASSERT_EQ(st, 0);
  EXPECT_EQ(file("sta").back(), "    1 ANALYSIS COMPLETED");
  EXPECT_NEAR(FC(1), mu, 1e-10);
  EXPECT_NEAR(FC(6), -2.0 * mu, 1e-10);
  EXPECT_NEAR(UC(1), mu / SPR.k[0], 1e-15);
}

TEST_F(capeq_point_test, PointTablesStarTheGivenValuesInTheResultsFile) {
  // Settlement given at (0, 2, 0), every other degree of freedom a load.
  one_pile();
  cap_loads PD = six({0.01});
  int st = 0;
  solve_at(six({0.0, 5.0}), PD, six({0.0, 2.0, 0.0}), six_flags({0, 1, 1, 1, 1, 1}), st);
  ASSERT_EQ(st, 0);
  const std::string F(UNITS.UNFRCK.c, 4);
  const std::string marked = "           VERT. LOAD," + F + "    HOR. LOAD Y," + F + "*  HOR. LOAD Z," + F + "*";
  const std::string plain = "           VERT. LOAD," + F + "    HOR. LOAD Y," + F + "   HOR. LOAD Z," + F;
  const std::string L(UNITS.UNLEN2.c, 2);
  const std::string disp = "            VERTICAL ," + L + "*     HORIZONTAL Y," + L;
  // Results file: Table L heading, the point tables with markers, then the
  // tables at the origin.
  const auto res = results();
  auto at = [](const std::vector<std::string>& v, const std::string& l) {
    for (std::size_t i = 0; i < v.size(); ++i)
      if (v[i] == l) return int(i);
    return -1;
  };
  const int heading = at(res, "     * TABLE L *   COMPUTATION ON PILE CAP");
  const int point = at(res, "     * POINT OF DEFINITION DISPLACEMENT/LOADS *");
  const int loads = at(res, "     * CONCENTRATED LOAD AT SPECIFIED POINT *");
  const int origin = at(res, "     * EQUIVALENT CONCENTRATED LOAD AT ORIGIN *");
  ASSERT_GE(heading, 0);
  EXPECT_LT(heading, point);
  EXPECT_LT(point, loads);
  EXPECT_LT(loads, origin);
  EXPECT_EQ(at(res, marked), loads + 3);
  EXPECT_EQ(at(res, plain), origin + 3);
  EXPECT_EQ(res[std::size_t(at(res, "     * DISPLACEMENT OF GROUPED PILE FOUNDATION AT SPECIFIED POINT *") + 3)]
                .rfind(disp, 0),
            0u);
  // Summary file: the same tables without markers.
  const auto sum = file("sum");
  EXPECT_GE(at(sum, "     * CONCENTRATED LOAD AT SPECIFIED POINT *"), 0);
  EXPECT_EQ(at(sum, marked), -1);
  EXPECT_EQ(count(sum, plain), 2);
}

TEST_F(capeq_point_test, MixedConditionsBalanceTheGivenLoadsAndTheReactions) {
  four_piles();
  CASEST.DTINI = 0.4;  // three steps: the given values follow the load fraction
  const cap_loads XP = six({0.3, 1.2, -0.8});
  const cap_flags IDOF = six_flags({1, 0, 1, 0, 1, 1});
  const cap_loads PL = six({800.0, 0.0, -50.0, 0.0, 30.0, -20.0});
  const cap_loads PD0 = six({0.0, 0.004, 0.0, 0.0005, 0.0, 0.0});
  cap_loads PD = PD0;
  int st = 0;
  const cap_loads R = solve_at(PL, PD, XP, IDOF, st);
  ASSERT_EQ(st, 0);
  EXPECT_EQ(CAPEQ_LAST.ISTEP, 3);
  const cap_loads up = rigid_at(CAPEQ_LAST.U, XP);
  EXPECT_NEAR(up(2), PD0(2), 1e-12);
  EXPECT_NEAR(up(4), PD0(4), 1e-12);
  // The load on the cap is what the piles carry (-S); carried to the point
  // it equals the given loads, the other two components being the reactions
  // of the given displacements.
  double S[6];
  resultant(4, S);
  cap_loads ext;
  for (int i = 1; i <= 6; ++i) ext(i) = -S[i - 1];
  cap_loads at_pt = ext;
  at_pt(4) -= XP(2) * ext(3) - XP(3) * ext(2);
  at_pt(5) -= XP(3) * ext(1) - XP(1) * ext(3);
  at_pt(6) -= XP(1) * ext(2) - XP(2) * ext(1);
  for (int i : {1, 3, 5, 6}) EXPECT_NEAR(at_pt(i), PL(i), 1e-7) << i;
  for (int i = 1; i <= 6; ++i) {
    EXPECT_NEAR(R(i), ext(i), 1e-7) << i;
    EXPECT_NEAR(CAPRES.FP(i), at_pt(i), 1e-7) << i;
  }
  EXPECT_GT(std::fabs(at_pt(2)), 1.0);  // the point does carry a reaction
}

TEST_F(capeq_point_test, LoadsGivenAtAPointEqualTheSameLoadsAtTheOrigin) {
  four_piles();
  const cap_loads XP = six({0.2, -1.4, 0.9});
  const cap_loads PL = six({900.0, 40.0, -70.0, 120.0, -60.0, 35.0});
  int st = 0;
  const cap_loads plain = solve(moved(PL, XP, six_flags({1, 1, 1, 1, 1, 1})), st);
  ASSERT_EQ(st, 0);
  const cap_loads U0 = CAPEQ_LAST.U;
  // The case as the input gives it: value pairs in the order X, Y, moment Z,
  // Z, moment Y, moment X, every load chosen; the case loads built from it.
  const int dof[6] = {1, 2, 6, 3, 5, 4};
  INPUT.LCSPEC(1) = 1;
  INPUT.LCSCALE(1) = 1.0;
  for (int j = 1; j <= 6; ++j) {
    INPUT.ISPEC(1, j) = 1;
    INPUT.SPECV(1, 2 * j - 1) = 0.5;  // a displacement that is not chosen
    INPUT.SPECV(1, 2 * j) = PL(dof[j - 1]);
  }
  for (int k = 1; k <= 3; ++k) INPUT.SPECV(1, 12 + k) = XP(k);
  cap_loads P, pl, PD, xp;
  cap_flags IDOF;
  SPECDOF(1, P, pl, PD, xp, IDOF);
  const cap_loads R = solve_at(P, pl, PD, xp, IDOF, st);
  ASSERT_EQ(st, 0);
  for (int i = 1; i <= 6; ++i) {
    EXPECT_NEAR(CAPEQ_LAST.U(i), U0(i), 1e-9 * std::fabs(U0(i)) + 1e-15) << i;
    EXPECT_NEAR(R(i), plain(i), 1e-7) << i;
    EXPECT_NEAR(CAPRES.FP(i), PL(i), 1e-7) << i;
  }
  EXPECT_EQ(std::string(CAPRES.MKL.c, 6), "******");
}

TEST_F(capeq_point_test, ASingularSystemEndsWithItsStatusAndAGivenRotationCuresIt) {
  // No torsional stiffness: a twist about X is free unless it is given.
  one_pile();
  SPR.k[3] = 0.0;
  CASEST.DTMINC = 0.3;
  cap_loads PD;
  int st = 0;
  solve_at(six({100.0}), PD, six({0.0, 1.0, 0.0}), six_flags({1, 1, 1, 1, 1, 1}), st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(file("sta").back(), "    7 SINGULAR STIFFNESS MATRIX ");
  EXPECT_EQ(count(results(), "     ** WARNING **  DETERMINANT OF STIFFNESS MATRIX IS ZERO"), 2);

  // The twist given, at the origin itself: solved, no point tables.
  PD = six({0.0, 0.0, 0.0, 0.002});
  solve_at(six({100.0}), PD, cap_loads(), six_flags({1, 1, 1, 0, 1, 1}), st);
  ASSERT_EQ(st, 0);
  EXPECT_EQ(file("sta").back(), "    1 ANALYSIS COMPLETED");
  EXPECT_NEAR(CAPEQ_LAST.U(4), 0.002, 1e-15);
  EXPECT_NEAR(CAPEQ_LAST.U(1), 100.0 / SPR.k[0], 1e-12);
  EXPECT_EQ(CAPRES.IPT, 0);
}

TEST_F(capeq_point_test, APartialSolutionReportsTheLoadOfTheStateReached) {
  // A vertical load at y = 0.5 on one pile whose axial force stops at 60 %:
  // the analysis ends at half the load; the moment reported is the one the
  // pile carries there, not that of the failed steps beyond.
  one_pile();
  // Stiff enough in rotation that the state reached turns by 0.025 rad,
  // inside the run-away bound of a radian.
  SPR.k[5] = 1.0e4;
  const double V = 1000.0;
  SPR.limit = 0.6 * V / SPR.k[0];
  SPR.plastic = true;
  CASEST.MAXCAP = 3;
  cap_loads PD;
  int st = 0;
  const cap_loads R = solve_at(six({V}), PD, six({0.0, 0.5, 0.0}), six_flags({1, 1, 1, 1, 1, 1}), st);
  ASSERT_EQ(st, 0);
  EXPECT_EQ(CAPEQ_LAST.TCONV, 0.5);
  EXPECT_EQ(file("sta").back(), "    2 SOLUTION AT    50.00 % OF THE TOTAL LOAD");
  EXPECT_EQ(R(1), 0.5 * V);
  EXPECT_NEAR(R(6), -0.5 * 0.5 * V, 1e-9);
  EXPECT_NEAR(CAPEQ_LAST.U(6), -0.25 * V / SPR.k[5], 1e-12);
  EXPECT_NEAR(CAPRES.FP(6), 0.0, 1e-9);
}

}  // namespace
}  // namespace karvo
