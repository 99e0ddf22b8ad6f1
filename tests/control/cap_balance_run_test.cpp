// Whole runs whose loads the pile groups cannot carry, or carry only in part,
// checked by hand against the equilibrium of the cap; small plane loads
// against the linearity and reciprocity of the model below the minimum
// deflection; caps without rotational stiffness and collapsed caps.
//
// The plane example (two groups of four piles at Y = -1.25 and +1.25 m,
// heads at X = 0) and the embedded three-dimensional example (four single
// piles at Y, Z = +-3 ft, the cap face resisting in Y) are run with loads
// changed. A reported state must balance its load: the pile-top reactions of
// Table M (global axes, per pile) times the piles per group, plus the passive
// force of an embedded cap, add up to the load of Table L. A case in which no
// load step converged reports no tables and stays out of the envelopes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "deck_run.h"

namespace karvo {
namespace {

using test::example;
using test::lines_t;
using test::numbers;
using test::read_file;
using test::replaced;

class cap_balance_run : public test::deck_run {
 protected:
  // Runs the plane example under the load (vertical, horizontal, moment),
  // expects a completed analysis, and returns the cap displacements.
  std::vector<double> plane_cap_u(const char* load);
};

int find(const lines_t& v, const std::string& s, int from = 0) {
  for (std::size_t i = std::size_t(std::max(from, 0)); i < v.size(); ++i)
    if (v[i].rfind(s, 0) == 0) return int(i);
  return -1;
}

// The status file says that load case 1 completed.
void expect_case_completed(const lines_t& sta) {
  const int k = find(sta, "LOAD CASE :     1");
  ASSERT_GE(k, 0);
  ASSERT_LT(std::size_t(k) + 2, sta.size());
  EXPECT_EQ(sta[std::size_t(k) + 2], "    1 ANALYSIS COMPLETED");
}

// The first line after line i made only of n numbers.
std::vector<double> row_after(const lines_t& v, int i, std::size_t n) {
  for (std::size_t k = std::size_t(i) + 1; i >= 0 && k < v.size(); ++k) {
    const auto x = numbers(v[k]);
    if (x.size() == n) return x;
  }
  return {};
}

// The rows of the groups 1..ng (group number first) after line i.
std::vector<std::vector<double>> group_rows(const lines_t& v, int i, int ng, std::size_t nval) {
  std::vector<std::vector<double>> rows;
  for (std::size_t k = std::size_t(i) + 1; i >= 0 && k < v.size() && int(rows.size()) < ng; ++k) {
    const auto x = numbers(v[k]);
    if (x.size() == nval + 1 && x[0] == double(rows.size() + 1)) rows.push_back(x);
  }
  return rows;
}

// Table L and the global pile-top reactions of Table M of the case at line c
// of the summary file, checked for balance by hand: the plane example, four
// piles per group at Y = -1.25 and +1.25 m, heads at X = 0 (moment about Z at
// the origin: sum of n (x FY - y FX + MZ)). Five printed digits.
void expect_plane_balance(const lines_t& sum, int c) {
  const auto load = row_after(sum, find(sum, "     * EQUIVALENT CONCENTRATED LOAD AT ORIGIN *", c), 3);
  ASSERT_EQ(load.size(), 3u);
  const int m = find(sum, "       * PILE TOP REACTIONS *", c);
  const auto g = group_rows(sum, m, 2, 4);
  ASSERT_EQ(g.size(), 2u);
  const double y[2] = {-1.25, 1.25}, n = 4.0;
  double s[3] = {};
  for (int k = 0; k < 2; ++k) {
    s[0] += n * g[std::size_t(k)][1];
    s[1] += n * g[std::size_t(k)][2];
    s[2] += n * (-y[k] * g[std::size_t(k)][1] + g[std::size_t(k)][3]);
  }
  const double scale = std::fabs(load[0]) + std::fabs(load[1]) + std::fabs(load[2]);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(s[i], load[std::size_t(i)], 2e-4 * scale) << i;
  // No run-away cap: its displacements stay within the size of the model.
  const auto u = row_after(sum, find(sum, "     * DISPLACEMENT OF GROUPED PILE FOUNDATION AT ORIGIN *", c), 3);
  ASSERT_EQ(u.size(), 3u);
  for (double x : u) EXPECT_LT(std::fabs(x), 200.0);
}

// The block of Table M of the summary file from line a (a heading) to line b,
// its blank lines and trailing blanks dropped.
lines_t block(const lines_t& v, int a, int b) {
  lines_t r;
  for (int i = a; i >= 0 && i < b && i < int(v.size()); ++i) {
    std::string s = v[std::size_t(i)];
    while (!s.empty() && s.back() == ' ') s.pop_back();
    if (!s.empty()) r.push_back(s);
  }
  return r;
}

// A plane case whose first load step never converges (a vertical load far
// beyond the axial capacity) after the example's case: no converged step,
// so status 3, no tables of its own, and the envelopes are the example
// case's own tables (the minimum axial force stays 337.07 kN, not 0).
TEST_F(cap_balance_run, PlaneCaseWithoutAConvergedStepHasNoTablesAndNoEnvelopeEntry) {
  const std::string ex = example("group2d_si.inp");
  const std::string head = "LOAD CASES\n1 0 0 0 0\n";
  const std::size_t a = ex.find(head) + head.size(), b = ex.find("LOAD COMBINATIONS");
  ASSERT_LT(a, b);
  const std::string one = ex.substr(a, b - a);
  const std::string two =
      replaced(replaced(one, "Abutment service load: 3000 kN vertical, 450 kN horizontal, -300 kN-m moment",
                        "Far beyond the axial capacity: 1.0E7 kN vertical"),
               "3000.0 450.0 -300.0", "1.0E7 0.0 0.0");
  run(ex.substr(0, ex.find(head)) + "LOAD CASES\n2 1 0 0 0\n25*1\n" + one + two + ex.substr(b));

  const lines_t sta = out(".sta");
  const int c2 = find(sta, "LOAD CASE :     2");
  ASSERT_GE(c2, 0);
  EXPECT_EQ(sta[std::size_t(c2) + 2], "    3 NO CONVERGENCE ON PILE CAP");
  EXPECT_EQ(sta[std::size_t(find(sta, "LOAD CASE :     1")) + 2], "    1 ANALYSIS COMPLETED");
  // Every halving made the first step again under its own number.
  const lines_t run_log = out(".run");
  int steps = 0;
  for (const std::string& s : run_log) steps += s.rfind("     STEP     2,", 0) == 0;
  EXPECT_EQ(steps, 0);

  for (const char* ext : {".res", ".sum"}) {
    SCOPED_TRACE(ext);
    const lines_t v = out(ext);
    const int k2 = find(v, "     LOAD CASE :     2"), env = find(v, "     LOAD CASE ENV : 1");
    ASSERT_GE(k2, 0);
    ASSERT_GT(env, k2);
    for (int i = k2; i < env; ++i) {
      EXPECT_EQ(v[std::size_t(i)].find("* TABLE L *"), std::string::npos) << i;
      EXPECT_EQ(v[std::size_t(i)].find("* TABLE M *"), std::string::npos) << i;
    }
  }

  // The envelopes of the summary file: each equals the solved case's Table
  // M, and their Table L its load and displacement.
  const lines_t sum = out(".sum");
  const int c1 = find(sum, "     LOAD CASE :     1"), k2 = find(sum, "     LOAD CASE :     2");
  const int e1 = find(sum, "     LOAD CASE ENV : 1"), e2 = find(sum, "     LOAD CASE ENV : 2");
  const int end = find(sum, "                 *****     SUMMARY FOR LOAD CASES", e2);
  ASSERT_TRUE(c1 >= 0 && k2 > c1 && e1 > k2 && e2 > e1 && end > e2);
  expect_plane_balance(sum, c1);
  const lines_t own = block(sum, find(sum, "     * TABLE M *", c1), k2);
  ASSERT_GT(own.size(), 20u);
  EXPECT_EQ(block(sum, find(sum, "     * TABLE M *", e1), e2), own);
  EXPECT_EQ(block(sum, find(sum, "     * TABLE M *", e2), end), own);
  const int l1 = find(sum, "     * EQUIVALENT CONCENTRATED LOAD AT ORIGIN *", c1);
  const int d1 = find(sum, "     * DISPLACEMENT OF GROUPED PILE FOUNDATION AT ORIGIN *", c1);
  for (int e : {e1, e2}) {
    EXPECT_EQ(row_after(sum, find(sum, "     * EQUIVALENT CONCENTRATED LOAD AT ORIGIN *", e), 3),
              row_after(sum, l1, 3));
    EXPECT_EQ(row_after(sum, find(sum, "     * DISPLACEMENT OF GROUPED PILE FOUNDATION AT ORIGIN *", e), 3),
              row_after(sum, d1, 3));
  }
  // The smallest axial force of the minimum envelope is group 1's 337.07 kN.
  const auto g = group_rows(sum, find(sum, "       * PILE TOP REACTIONS *", e1), 2, 4);
  ASSERT_EQ(g.size(), 2u);
  EXPECT_DOUBLE_EQ(g[0][1], 337.07);
}

// A collapse load on the plane example: the lateral load far beyond what the
// piles can carry. Whatever fraction is reported balances its load by hand,
// at a cap displacement within the size of the model.
TEST_F(cap_balance_run, PlaneCollapseLoadReportsOnlyABalancedState) {
  run(replaced(example("group2d_si.inp"), "3000.0 450.0 -300.0", "3000.0 60000.0 -300.0"));
  const lines_t sta = out(".sta"), sum = out(".sum");
  const int c = find(sta, "LOAD CASE :     1");
  ASSERT_GE(c, 0);
  const std::string st = sta[std::size_t(c) + 2];
  if (st.rfind("    1 ", 0) == 0 || st.rfind("    2 ", 0) == 0)
    expect_plane_balance(sum, find(sum, "     LOAD CASE :     1"));
  else
    EXPECT_EQ(find(sum, "     * TABLE L *"), -1) << st;
}

// A legal plane pushover deck whose piles have one increment each: the cap
// ran away to 3.7e8 m at a pushover point and was reported as converged.
// Now no point reports a cap beyond the size of the model, and the analysis
// of the total load balances by hand.
TEST_F(cap_balance_run, PlanePushoverWithOneIncrementPerPileReportsNoRunAwayState) {
  run(replaced(example("group2d_pushover.inp"), "\n80 20.0 1\n", "\n1 20.0 1\n"));
  const lines_t sum = out(".sum");
  int points = 0;
  for (int i = find(sum, "       N:"); i >= 0; i = find(sum, "       N:", i + 1)) {
    ++points;
    const auto u = row_after(sum, find(sum, "      * DISPLACEMENT OF PILE CAP AT ORIGIN *", i), 3);
    ASSERT_EQ(u.size(), 3u);
    for (double x : u) EXPECT_LT(std::fabs(x), 200.0) << sum[std::size_t(i)];
  }
  EXPECT_GE(points, 2);
  const lines_t sta = out(".sta");
  const int t = find(sta, "      ANALYSIS DUE TO TOTAL LOAD");
  ASSERT_GE(t, 0);
  if (sta[std::size_t(t) + 1].rfind("    1 ", 0) == 0 || sta[std::size_t(t) + 1].rfind("    2 ", 0) == 0)
    expect_plane_balance(sum, find(sum, "     * TABLE L *"));
}

// The embedded three-dimensional example with a cohesion of 1e30 in the
// clay: the piles reported 1e26 lb under a 400-kip load. No state that does
// not balance its load is reported.
TEST_F(cap_balance_run, HugeCohesionReportsNoUnbalancedState) {
  std::string deck = example("group3d_embedded_cap.inp");
  deck = replaced(deck, "\n47.6 400.0 ", "\n47.6 1.0E30 ");
  deck = replaced(deck, "\n47.6 600.0 ", "\n47.6 1.0E30 ");
  run(deck);
  const lines_t sta = out(".sta"), sum = out(".sum");
  const int c = find(sta, "LOAD CASE :     1");
  ASSERT_GE(c, 0);
  const std::string st = sta[std::size_t(c) + 2];
  if (st.rfind("    1 ", 0) != 0 && st.rfind("    2 ", 0) != 0) {
    EXPECT_EQ(find(sum, "     * TABLE L *"), -1) << st;
    return;
  }
  // Reported: the piles and the cap face carry the load.
  const auto load = row_after(sum, find(sum, "     * EQUIVALENT CONCENTRATED LOAD AT ORIGIN *"), 3);
  const auto pas = row_after(sum, find(sum, "     * PASSIVE RESISTANCE IN PILE CAP *"), 4);
  const auto g = group_rows(sum, find(sum, "       * PILE TOP REACTIONS *"), 4, 6);
  ASSERT_EQ(load.size(), 3u);
  ASSERT_EQ(pas.size(), 4u);
  ASSERT_EQ(g.size(), 4u);
  double fx = 0.0, fy = pas[0];
  for (const auto& r : g) {
    fx += r[1];
    fy += r[2];
  }
  EXPECT_NEAR(fx, load[0], 2e-4 * std::fabs(load[0]));
  EXPECT_NEAR(fy, load[1], 2e-4 * std::fabs(load[0]));
}

// The embedded example under a lateral load the piles and the cap face carry
// only in part (40 times the example's): the partial solution's pile forces
// plus its passive force equal the reported fraction of the load (the
// passive force was that of the failed attempt beyond, the sum 120 % of the
// load). (At 20 times, once partial because overshoots onto singular tangents
// were taken for collapse, the whole load is carried.)
TEST_F(cap_balance_run, EmbeddedCapPartialSolutionBalancesWithItsOwnPassiveForce) {
  run(replaced(example("group3d_embedded_cap.inp"), "\n400000.0 80000.0 ", "\n400000.0 3200000.0 "));
  const lines_t sta = out(".sta"), sum = out(".sum");
  const int c = find(sta, "LOAD CASE :     1");
  ASSERT_GE(c, 0);
  const std::string st = sta[std::size_t(c) + 2];
  ASSERT_EQ(st.rfind("    2 SOLUTION AT ", 0), 0u) << st;
  const double pct = std::stod(st.substr(18, 8));
  const auto load = row_after(sum, find(sum, "     * EQUIVALENT CONCENTRATED LOAD AT ORIGIN *"), 3);
  const auto pas = row_after(sum, find(sum, "     * PASSIVE RESISTANCE IN PILE CAP *"), 4);
  const auto g = group_rows(sum, find(sum, "       * PILE TOP REACTIONS *"), 4, 6);
  ASSERT_EQ(load.size(), 3u);
  ASSERT_EQ(pas.size(), 4u);
  ASSERT_EQ(g.size(), 4u);
  // The reported load is the fraction of the case's load.
  EXPECT_NEAR(load[0], pct / 100.0 * 400000.0, 1.0);
  EXPECT_NEAR(load[1], pct / 100.0 * 3200000.0, 1.0);
  EXPECT_GT(pas[0], 0.0);
  double fx = 0.0, fy = pas[0];
  for (const auto& r : g) {
    fx += r[1];
    fy += r[2];
  }
  EXPECT_NEAR(fx, load[0], 2e-4 * load[1]);
  EXPECT_NEAR(fy, load[1], 2e-4 * load[1]);
}

// The plane example at 4.5 and 5 times its load: every pile passes the end
// of its axial curve, and the cap came to rest 121 to 149 m down, turned
// 0.26 rad, reported as a full solution. A state beyond a pile's length or a
// radian is a collapse: the case is not completed, and what it reports
// balances its load by hand within the pile length (20 m) and a radian.
TEST_F(cap_balance_run, PlaneCollapseIsNotACompletedAnalysis) {
  for (const char* load : {"13500.0 2025.0 -1350.0", "15000.0 2250.0 -1500.0"}) {
    SCOPED_TRACE(load);
    run(replaced(example("group2d_si.inp"), "3000.0 450.0 -300.0", load));
    const lines_t sta = out(".sta"), sum = out(".sum");
    const int c = find(sta, "LOAD CASE :     1");
    ASSERT_GE(c, 0);
    const std::string st = sta[std::size_t(c) + 2];
    EXPECT_NE(st.rfind("    1 ", 0), 0u) << st;
    if (st.rfind("    2 ", 0) != 0) continue;
    const int k = find(sum, "     LOAD CASE :     1");
    expect_plane_balance(sum, k);
    const auto u = row_after(sum, find(sum, "     * DISPLACEMENT OF GROUPED PILE FOUNDATION AT ORIGIN *", k), 3);
    ASSERT_EQ(u.size(), 3u);
    EXPECT_LE(std::hypot(u[0], u[1]), 20.0);
    EXPECT_LE(std::fabs(u[2]), 1.0);
  }
}

std::vector<double> cap_balance_run::plane_cap_u(const char* load) {
  run(replaced(example("group2d_si.inp"), "3000.0 450.0 -300.0", load));
  const lines_t sta = out(".sta");
  const int k = find(sta, "LOAD CASE :     1");
  EXPECT_GE(k, 0);
  if (k >= 0) {
    EXPECT_EQ(sta[std::size_t(k) + 2], "    1 ANALYSIS COMPLETED") << load;
  }
  const lines_t sum = out(".sum");
  return row_after(sum, find(sum, "     * DISPLACEMENT OF GROUPED PILE FOUNDATION AT ORIGIN *"), 3);
}

// The plane example (clay over sand) under a small load in one component at
// a time: 0.3 kN down to 1e-9 kN ended without convergence, the increments
// swinging about the answer. Each is now a completed analysis whose pile-top
// reactions balance the load by hand.
TEST_F(cap_balance_run, PlaneSmallLoadsConverge) {
  const char* comps[3] = {"%s 0.0 0.0", "0.0 %s 0.0", "0.0 0.0 %s"};
  for (const char* c : comps)
    for (const char* m : {"0.3", "1.0E-3", "1.0E-9"}) {
      char load[64];
      std::snprintf(load, sizeof load, c, m);
      SCOPED_TRACE(load);
      run(replaced(example("group2d_si.inp"), "3000.0 450.0 -300.0", load));
      expect_case_completed(out(".sta"));
      const lines_t sum = out(".sum");
      expect_plane_balance(sum, find(sum, "     LOAD CASE :     1"));
    }
}

// Loads so small that every pile deflects less than the minimum deflection
// (1e-14 m): the p-y curves act there as linear springs (their secant at the
// minimum deflection) and the axial curves are straight from the origin on
// either side (stiffer pushed than pulled: the tip bears next to nothing
// when pulled), so the model is linear while no pile changes its direction.
// The displacements are proportional to the load (1e-9 kN gives 1/1000 of
// 1e-6 kN), and by reciprocity (Maxwell-Betti) the horizontal movement under
// a vertical load equals the vertical movement under the same horizontal
// load. Six printed digits.
TEST_F(cap_balance_run, PlaneTinyLoadsAreLinearAndReciprocal) {
  auto cap_u = [this](const char* load) { return plane_cap_u(load); };
  const char* loads[3][2] = {{"1.0E-6 0.0 0.0", "1.0E-9 0.0 0.0"},
                             {"0.0 1.0E-6 0.0", "0.0 1.0E-9 0.0"},
                             {"0.0 0.0 1.0E-6", "0.0 0.0 1.0E-9"}};
  std::vector<double> big[3];
  for (int c = 0; c < 3; ++c) {
    SCOPED_TRACE(loads[c][0]);
    big[c] = cap_u(loads[c][0]);
    const auto small = cap_u(loads[c][1]);
    ASSERT_EQ(big[c].size(), 3u);
    ASSERT_EQ(small.size(), 3u);
    const double scale = std::fmax(std::fabs(big[c][0]), std::fmax(std::fabs(big[c][1]), std::fabs(big[c][2])));
    ASSERT_GT(scale, 0.0);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(1000.0 * small[std::size_t(i)], big[c][std::size_t(i)], 2e-5 * scale) << i;
  }
  EXPECT_NEAR(big[0][1], big[1][0], 2e-5 * std::fabs(big[0][1]));
}

// The text between the line starting with from and the line starting with
// to (from's line included) replaced by with.
std::string section(const std::string& s, const std::string& from, const std::string& to,
                    const std::string& with) {
  const std::size_t a = s.find(from), b = s.find(to);
  EXPECT_TRUE(a != std::string::npos && b != std::string::npos && a < b) << from;
  if (a == std::string::npos || b == std::string::npos || b < a) return s;
  return s.substr(0, a) + with + s.substr(b);
}

// One pinned vertical pile at the cap origin, in the plane and in space (the
// torque of a pinned head dropped): nothing resists a rotation of the cap,
// the tangent's rotation terms are round-off. The case ends with the
// singular-tangent status and its warning, not with a run-away cap and the
// warning of too many iterations.
TEST_F(cap_balance_run, PinnedPileAtTheOriginIsASingularTangent) {
  struct c {
    const char* what;
    std::string deck;
  };
  std::string d2 = section(example("group2d_si.inp"), "PILE GROUPS\n", "PILE PROPERTIES",
                           "PILE GROUPS\n1\n1 1 1 0 0 0 1\n0.0 2.4 1.0 1.0 1.0\n0.0 0.0 0.0 0.0\n");
  d2 = replaced(d2, "GROUPS WITH GENERATED AXIAL CURVES\n2\n1\n2\n", "GROUPS WITH GENERATED AXIAL CURVES\n1\n1\n");
  d2 = replaced(d2, "3000.0 450.0 -300.0", "300.0 45.0 0.0");
  std::string d3 = section(example("group3d_soft_clay_sand.inp"), "PILE GROUPS\n", "PILE PROPERTIES",
                           "PILE GROUPS\n1\n1 1 1 0 0 0 0 0 1 1\n0.0 0.0 1.0 1.0 1.0 1.0 1.0\n"
                           "0.0 0.0 0.0 0.0 90.0 0.0 0.0\n");
  for (const char* list : {"AXIAL", "TORQUE-ROTATION"})
    d3 = replaced(d3, std::string("GROUPS WITH GENERATED ") + list + " CURVES\n4\n1\n2\n3\n4\n",
                  std::string("GROUPS WITH GENERATED ") + list + " CURVES\n1\n1\n");
  d3 = replaced(d3, "400000.0 40000.0 0.0", "100000.0 10000.0 0.0");
  for (const c& k : {c{"plane", d2}, c{"space", d3}}) {
    SCOPED_TRACE(k.what);
    run(k.deck);
    const lines_t sta = out(".sta");
    const int i = find(sta, "LOAD CASE :     1");
    ASSERT_GE(i, 0);
    EXPECT_EQ(sta[std::size_t(i) + 2], "    7 SINGULAR STIFFNESS MATRIX ");
    const lines_t res = out(".res");
    EXPECT_GE(find(res, "     ** WARNING **  DETERMINANT OF STIFFNESS MATRIX IS ZERO"), 0);
    EXPECT_EQ(find(res, "     ** WARNING **  PILE CAP DISPL DOES NOT CONVERGE"), -1);
    EXPECT_EQ(find(res, "     * TABLE L *"), -1);
  }
}


// Reciprocity of the plane model with its battered front row. Under a pure
// moment one row is pulled, and the axial curves are not the same in
// tension as in compression, so a pure vertical load and a pure moment see
// different stiffnesses and need not be reciprocal. About one state (1e-9 kN
// down, every pile pushed) the increments of +-1e-10 kN horizontally and
// +-1e-10 kN m of moment keep every pile in its regime: there the model is
// linear, and the flexibility by central differences is symmetric
// (Maxwell-Betti), battered piles and all. The vertical movement under the
// moment equals the rotation under the vertical load, the horizontal one
// under the moment the rotation under the horizontal load.
TEST_F(cap_balance_run, PlaneBatteredGroupIsReciprocalAboutOneState) {
  auto cap_u = [this](const char* load) {
    auto u = plane_cap_u(load);
    if (u.size() != 3) {
      ADD_FAILURE() << load;
      u.assign(3, 0.0);
    }
    return u;
  };
  // Columns of the flexibility per 1e-10 of load: vertical, horizontal, moment.
  const auto v0 = cap_u("1.0E-9 0.0 0.0");
  const auto hp = cap_u("1.0E-9 1.0E-10 0.0"), hm = cap_u("1.0E-9 -1.0E-10 0.0");
  const auto mp = cap_u("1.0E-9 0.0 1.0E-10"), mm = cap_u("1.0E-9 0.0 -1.0E-10");
  double fv[3], fh[3], fm[3];
  for (std::size_t i = 0; i < 3; ++i) {
    fv[i] = 0.1 * v0[i];  // linear in the vertical load from zero: every pile pushed
    fh[i] = 0.5 * (hp[i] - hm[i]);
    fm[i] = 0.5 * (mp[i] - mm[i]);
  }
  ASSERT_NE(fm[0], 0.0);
  ASSERT_NE(fh[2], 0.0);
  EXPECT_NEAR(fm[0], fv[2], 1e-3 * std::fabs(fv[2]));
  EXPECT_NEAR(fm[1], fh[2], 1e-3 * std::fabs(fh[2]));
  EXPECT_NEAR(fh[0], fv[1], 1e-3 * std::fabs(fv[1]));
}

// The cap displacements at the origin of a summary file: X, Y, rotation in
// the plane; X, Y, Z, then the three rotations in space. Empty when the case
// did not complete.
std::vector<double> cap_displacements(const lines_t& sta, const lines_t& sum, bool plane) {
  const int i = find(sta, "LOAD CASE :     1");
  if (i < 0 || sta[std::size_t(i) + 2] != "    1 ANALYSIS COMPLETED") return {};
  const int d = find(sum, "     * DISPLACEMENT OF GROUPED PILE FOUNDATION AT ORIGIN *");
  std::vector<double> u = row_after(sum, d, 3);
  if (!plane) {
    const std::vector<double> r = row_after(sum, find(sum, "          ANGLE ROT.", d), 3);
    u.insert(u.end(), r.begin(), r.end());
  }
  return u;
}

// u equals first within 1e-4 of the largest translation (the first nt
// values) and of the largest rotation.
void expect_same_movement(const std::vector<double>& u, const std::vector<double>& first, std::size_t nt) {
  ASSERT_EQ(u.size(), first.size());
  double st = 0.0, sr = 0.0;
  for (std::size_t j = 0; j < u.size(); ++j) (j < nt ? st : sr) = std::fmax(j < nt ? st : sr, std::fabs(first[j]));
  ASSERT_GT(st, 0.0);
  ASSERT_GT(sr, 0.0);
  for (std::size_t j = 0; j < u.size(); ++j) EXPECT_NEAR(u[j], first[j], 1e-4 * (j < nt ? st : sr)) << j;
}

// One fixed-head vertical pipe under the plane cap, at the origin.
std::string plane_one_pile(const char* load) {
  std::string d = section(example("group2d_si.inp"), "PILE GROUPS\n", "PILE PROPERTIES",
                          "PILE GROUPS\n1\n2 1 1 0 0 0 1\n0.0 2.4 1.0 1.0 1.0\n0.0 0.0 0.0 0.0\n");
  d = replaced(d, "GROUPS WITH GENERATED AXIAL CURVES\n2\n1\n2\n", "GROUPS WITH GENERATED AXIAL CURVES\n1\n1\n");
  return replaced(d, "3000.0 450.0 -300.0", load);
}

// Load steps far smaller than the load needs, every stepping at the same cap
// displacements as the whole load in one step: translations within 1e-4 of
// the largest translation, rotations within 1e-4 of the largest rotation
// (the cap tolerance is 1e-5, the report prints six digits).
// - Steps of 1 % used to fail at 17 % of the soft clay example, 22 % of the
//   embedded cap, and steps of 2 % and 7 % at 8 % and 96 % of the plane
//   example: there the Newton increments swung about the answer, a pile's
//   deflected shape crossing zero at a node in the soft clay.
// - Steps of 1 % and 0.1 % ended partway (12 %, 1.3 % of the plane example,
//   45 % of one pile, 0.4 % of the spatial example under 120 kips): within a
//   small step the Newton increments stood at the resolution of the pile
//   forces, which the test against the step's own movement could never pass.
// - Steps of 0.01 % stalled at 1.52 % of one pile: its pile solutions closed
//   to a length, a few hundredths of the deflections of such a step, and the
//   forces jumped by more than the cap could converge on.
struct increments_case {
  const char* what;
  std::string (*deck)();
  bool plane;
  std::vector<const char*> increments;  // first and smallest
};
std::string one_pile_deck() { return plane_one_pile("300.0 20.0 0.0"); }
std::string plane_example_deck() { return example("group2d_si.inp"); }
std::string spatial_lateral_deck() {
  return replaced(example("group3d_soft_clay_sand.inp"), "400000.0 40000.0 0.0", "400000.0 120000.0 0.0");
}
std::string soft_clay_sand_deck() { return example("group3d_soft_clay_sand.inp"); }
// One fixed 610-mm concrete pile, 3 m, in soft clay over sand, 20 kN down
// and a moment of 20 kN-m. By steps of 1 % the Newton increments swung
// between two states that both passed the displacement test and neither
// balanced; the swing was verified, rejected and restarted, never bisected,
// and the case stopped at 21.9 %.
std::string lone_short_pile_deck() {
  return "lone short pile\nsoft clay over sand\nOPTIONS\n2 2 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 1 0 0 0 0 0 0\n"
         "PILE CAP\n5.0 5.0 1.2 0.0 0.0 0\nLOAD CASES\n1 0 0 0 0\n0 0 0 1 1 100 100\n1.0E-5 1.0E-5 1.0 0.05\n"
         "Case 1\n0 0 0 0 0 0 0 0\n2 5 1.0 0 0.0 0.0 0 0 0 0 0\n0\n25*1\n1\n20.0 0.1 20.0 0 0 0 0 0 0\n"
         "0\n0\n0\n0\nLOAD COMBINATIONS\n0 0 0 0 0\nDISTRIBUTED-LOAD SETS\n0\nSOIL-MOVEMENT SETS\n0\n"
         "PILE GROUPS\n1\n2 1 1 0 0 0 1\n0.0 2.4 1.0 1.0 1.0\n0.0 0.0 0.0 0.0\nPILE PROPERTIES\n1\n1 1\n"
         "100 3.0 1\n0.0 3.0 1\nPILE CROSS SECTIONS\n1\n1 1 1 0\n'S1'\n610.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0\n"
         "11538461.538461538 292247 6.79656e+09 6.79656e+09 0.0 156844 0.0 0.0 30000000.0 0.0 1916.37 0 0.0 0.0 0\n"
         "12 0 0 0 0 0\nNONE\nSOIL LAYERS\n2\n1 1\n0.0 4.0\n1 9\n6.0 10.0 0.0 0.0 0.0 0.02 0.5 0.0 0.0\n"
         "1 4\n4.0 30.0\n1 9\n10.0 0.0 36.0 0.0 0.0 0.0 0.0 0.0 0.0\nGROUPS WITH GENERATED AXIAL CURVES\n1\n1\n"
         "MOMENT-CURVATURE SETS\n0\nMOMENT-CURVATURE CURVES OF THE CROSS SECTIONS\n0\n"
         "MOMENT-CURVATURE CURVES WITH BRANCH POINTS\n0\n";
}
std::string embedded_cap_deck() { return example("group3d_embedded_cap.inp"); }
// Two rows of four 610-mm pipe piles under a plane cap, the front row
// battered 14 degrees, 20 m in soft clay, under 13 times the abutment's
// lateral load. The cap sways 1.8 m and turns 0.18 rad while both rows carry
// little axial force: their axial stiffness holds the cap to a mechanism.
// By steps of 10 % and 2 % the cases stopped at 65 % and 73 %: the first
// iteration of every step took the symmetric part of the tangent, whose
// mean of the unsymmetric coupling (2.2e5 against 1.2e5 kN/m) turned the
// mechanism; the first increment pressed the piles 4.5 mm along their axes
// and Newton went off.
std::string plane_soft_clay_deck() {
  return R"(Two rows of pipe piles under a plane cap, front row battered
Soft clay, 13 times the lateral load of the abutment
OPTIONS
2 2 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 1 0 0 0 0 0 0
PILE CAP
4.0 10.0 1.5 0.0 0.0 0
LOAD CASES
1 0 0 0 0
0 0 0 1 1 100 100
1.0E-5 1.0E-5 1.0 0.05
Lateral 13 x service
0 0 0 0 0 0 0 0
2 5 1.0 0 0.0 0.0 0 0 0 0 0
0
25*1
1
3000.0 5824.0 -2080.0 0.0 0.0 0.0 0.0 0.0 0.0
0
0
0
0
LOAD COMBINATIONS
0 0 0 0 0
DISTRIBUTED-LOAD SETS
0
SOIL-MOVEMENT SETS
0
PILE GROUPS
2
1 4 1 0 0 0 1
0.0 2.4 1.0 1.0 1.0
0.0 -1.25 14.0 0.0
1 4 1 0 0 0 2
0.0 2.4 1.0 1.0 1.0
0.0 1.25 0.0 0.0
PILE PROPERTIES
1
1 1
80 20.0 1
0.0 20.0 1
PILE CROSS SECTIONS
1
1 1 1 0
'PIPE 610 x 12.7'
610.0 584.6 0.0 0.0 0.0 0.0 0.0 0.0
7.7E7 2.3831E+04 1.0633E+09 1.0633E+09 0.0 1.6374E+05 0.0 0.0 2.0E8 0.0 1916.37 0 0.0 0.0 0
12 0 12.7 0 0 0
NONE
SOIL LAYERS
1
1 1
0.0 40.0
2 9
6.0 15.0 0 0 0 0.02 0.5 0 0
6.0 60.0 0 0 0 0.01 0.5 0 0
GROUPS WITH GENERATED AXIAL CURVES
2
1
2
MOMENT-CURVATURE SETS
0
MOMENT-CURVATURE CURVES OF THE CROSS SECTIONS
0
MOMENT-CURVATURE CURVES WITH BRANCH POINTS
0
)";
}
const increments_case INCREMENT_CASES[] = {
    {"soft_clay_sand_example", soft_clay_sand_deck, false, {"1.0 0.001", "0.01 0.001", "0.02 0.001", "0.17 0.001"}},
    {"embedded_cap_example", embedded_cap_deck, false, {"1.0 0.001", "0.01 0.001", "0.02 0.001"}},
    {"plane_example", plane_example_deck, true, {"1.0 0.001", "0.02 0.001", "0.07 0.001"}},
    {"plane_example_small_steps", plane_example_deck, true, {"1.0 0.05", "0.01 0.01", "0.001 1.0E-4"}},
    {"one_pile", one_pile_deck, true, {"1.0 0.05", "0.01 0.01", "0.001 1.0E-4", "1.0E-4 1.0E-5"}},
    {"spatial_example_120_kips_lateral", spatial_lateral_deck, false, {"1.0 0.05", "0.01 0.001"}},
    {"lone_short_pile", lone_short_pile_deck, true, {"1.0 0.05", "0.01 0.001"}},
    {"plane_soft_clay_mechanism", plane_soft_clay_deck, true, {"1.0 0.05", "0.1 0.01", "0.02 0.002"}},
};

void PrintTo(const increments_case& c, std::ostream* os) { *os << c.what; }

class small_increments : public cap_balance_run, public ::testing::WithParamInterface<increments_case> {};

TEST_P(small_increments, ReachTheOneStepAnswer) {
  const increments_case& k = GetParam();
  const std::string deck = k.deck();
  std::vector<double> first;
  for (const char* inc : k.increments) {
    SCOPED_TRACE(inc);
#ifdef KARVO_SANITIZED
    // A thousand steps and more: in the plain builds only.
    if (std::strtod(inc, nullptr) < 0.01) continue;
#endif
    run(replaced(deck, "1.0E-5 1.0E-5 1.0 0.05", std::string("1.0E-5 1.0E-5 ") + inc));
    const auto u = cap_displacements(out(".sta"), out(".sum"), k.plane);
    ASSERT_FALSE(u.empty()) << "not completed";
    // A path that reaches the one-step answer at every increment passes no
    // limit or bifurcation point: no warning that the state may depend on
    // the increments.
    for (const auto& l : out(".run"))
      EXPECT_EQ(l.find("TANGENT STIFFNESS CHANGED THE SIGN"), std::string::npos) << l;
    if (first.empty()) first = u;
    else expect_same_movement(u, first, k.plane ? 2 : 3);
  }
}

INSTANTIATE_TEST_SUITE_P(cap_balance_run, small_increments, ::testing::ValuesIn(INCREMENT_CASES),
                         [](const ::testing::TestParamInfo<increments_case>& i) { return std::string(i.param.what); });

// Twenty-five times the spatial example's lateral load. On the way the
// Newton iterates overshoot onto the flat end of the axial curves (every pile
// failing in bearing, no vertical stiffness): that is cut back along the
// increment, not taken for collapse. The path itself has a limit near 54 %
// of the load, where two piles pass the end of their bearing curves and the
// cap jumps by inches (it once completed beyond it, 43 in across with those
// piles at zero axial force). The case ends at that limit, on the intact
// branch, at the example's tolerance and at 5 % alike, without running away.
TEST_F(cap_balance_run, OvershootNearCapacityIsNotCollapse) {
  const std::string deck =
      replaced(example("group3d_soft_clay_sand.inp"), "400000.0 40000.0 0.0", "400000.0 1000000.0 0.0");
  double at[2] = {};
  int n = 0;
  for (const char* controls : {"1.0E-5 1.0E-5 1.0 0.05", "5.0E-2 1.0E-5 1.0 0.05"}) {
    SCOPED_TRACE(controls);
    run(replaced(deck, "1.0E-5 1.0E-5 1.0 0.05", controls));
    const auto sta = out(".sta");
    for (const auto& l : sta)
      if (l.find(" 2 SOLUTION AT ") != std::string::npos)
        at[n] = std::strtod(l.substr(l.find(" AT ") + 4).c_str(), nullptr);
    EXPECT_GT(at[n], 40.0);
    EXPECT_LT(at[n], 56.0);
    const auto dat = out(".dat");
    const int d = find(dat, "* DISPLACEMENT OF PILE CAP AT ORIGIN *");
    ASSERT_GE(d, 0);
    const std::vector<double> u = row_after(dat, d, 6);
    ASSERT_EQ(u.size(), 6u);
    EXPECT_GT(u[1], 0.0);   // with the load ...
    EXPECT_LT(u[1], 10.0);  // ... on the intact branch
    for (const auto& l : out(".run")) EXPECT_EQ(l.find("RUNS AWAY"), std::string::npos) << l;
    ++n;
  }
  EXPECT_NEAR(at[0], at[1], 6.25);
}

// A thousand times the spatial example's lateral load: far beyond what the
// group carries. Each attempt meets singular tangents and cuts back a
// bounded number of times, so the case ends, unsolved, within a bounded
// number of iterations.
TEST_F(cap_balance_run, FarBeyondCapacityEndsInBoundedIterations) {
  run(replaced(example("group3d_soft_clay_sand.inp"), "400000.0 40000.0 0.0", "400000.0 40000000.0 0.0"));
  int iterations = 0;
  for (const auto& l : out(".run")) iterations += l.rfind("     ITERATION ", 0) == 0;
  EXPECT_GT(iterations, 0);
  EXPECT_LE(iterations, 200);
  EXPECT_EQ(find(out(".sta"), "    1 ANALYSIS COMPLETED"), -1);
}

// The pile-top reactions of the summary file, one row per pile group.
std::vector<std::vector<double>> pile_top_reactions(const lines_t& sum, int ng, std::size_t nval) {
  return group_rows(sum, find(sum, "       * PILE TOP REACTIONS *"), ng, nval);
}

// The same foundation with its piles and load point moved far from the
// origin of the model, as site and grid coordinates put them. At 10 km the
// plane example reported a completed analysis with a third of the true
// movement, and the four piles of the spatial cap ended with a singular
// tangent at 200 km: the iteration measured and solved at the origin, where
// a rotation of 1e-4 rad is metres of movement. Solved at the piles, every
// pile carries the same forces as at the origin, to the printed digits.
TEST_F(cap_balance_run, FoundationFarFromTheOriginCarriesTheSamePileForces) {
  // The plane example: two groups of four piles at Y = -1.25 and +1.25 m.
  auto plane_at = [](double y) {
    std::string d = example("group2d_si.inp");
    char a[64], b[64], l[96];
    std::snprintf(a, sizeof a, "0.0 %.2f 14.0 0.0", y - 1.25);
    std::snprintf(b, sizeof b, "0.0 %.2f 0.0 0.0", y + 1.25);
    std::snprintf(l, sizeof l, "3000.0 450.0 -300.0 0.0 0.0 0.0 0.0 %.2f 0.0", y);
    d = replaced(d, "0.0 -1.25 14.0 0.0", a);
    d = replaced(d, "0.0 1.25 0.0 0.0", b);
    return replaced(d, "3000.0 450.0 -300.0 0.0 0.0 0.0 0.0 0.0 0.0", l);
  };
  // The plate example's four piles under a rigid cap, 3.6 x 2.4 m apart.
  auto space_at = [](double y, double z) {
    std::string d = example("plate_cap_analyse.inp");
    d = replaced(d, "2 3 0 1 0 0", "2 3 0 0 0 0");
    d = replaced(d, "0.0 0.0 5 4 3.0E7 0.2\n", "");
    const char* heads[4] = {"0.0 -1.8 -1.2 0.0", "0.0 1.8 -1.2 0.0", "0.0 -1.8 1.2 0.0", "0.0 1.8 1.2 0.0"};
    const double dy[4] = {-1.8, 1.8, -1.8, 1.8}, dz[4] = {-1.2, -1.2, 1.2, 1.2};
    for (int k = 0; k < 4; ++k) {
      char h[96];
      std::snprintf(h, sizeof h, "0.0 %.2f %.2f 0.0", y + dy[k], z + dz[k]);
      d = replaced(d, heads[k], h);
    }
    char l[128];
    std::snprintf(l, sizeof l, "3000.0 200.0 400.0 120.0 -250.0 90.0 0.0 %.2f %.2f", y, z);
    return replaced(d, "3000.0 200.0 400.0 120.0 -250.0 90.0 0.0 0.0 0.0", l);
  };
  struct c {
    const char* what;
    std::vector<std::string> decks;  // at the origin first
    int ng;
    std::size_t nval;
  };
  const c cases[] = {{"plane", {plane_at(0.0), plane_at(1000.0), plane_at(10000.0)}, 2, 4},
                     {"space", {space_at(0.0, 0.0), space_at(100000.0, 0.0), space_at(200000.0, 100000.0)}, 4, 6}};
  for (const c& k : cases) {
    std::vector<std::vector<double>> first;
    for (std::size_t i = 0; i < k.decks.size(); ++i) {
      SCOPED_TRACE(std::string(k.what) + " " + std::to_string(i));
      run(k.decks[i]);
      expect_case_completed(out(".sta"));
      const auto g = pile_top_reactions(out(".sum"), k.ng, k.nval);
      ASSERT_EQ(g.size(), std::size_t(k.ng));
      if (i == 0) {
        first = g;
        continue;
      }
      // The printed reactions, each within a unit of its fifth digit of the
      // largest force (moment) of the table.
      double fmax = 0.0;
      for (const auto& r : first)
        for (std::size_t j = 1; j < r.size(); ++j) fmax = std::fmax(fmax, std::fabs(r[j]));
      for (std::size_t p = 0; p < g.size(); ++p)
        for (std::size_t j = 1; j < g[p].size(); ++j) EXPECT_NEAR(g[p][j], first[p][j], 1e-4 * fmax) << p << " " << j;
    }
  }
}

// The plane abutment on one soft-clay layer, 850 kN horizontally: the
// Newton increments turn back once where a pile solution closes a pass
// sooner or later. The rule for a steady swing took that for one, and the
// iteration stopped on its own halvings (the increment halving by
// construction) at a state 1.4 % of the horizontal load out of balance. The
// case now converges on a full Newton increment, in few iterations, and its
// pile-top reactions balance the load by hand.
TEST_F(cap_balance_run, SoftClayAbutmentBalancesItsLoad) {
  run(test::soft_clay_abutment("3000.0 850.0 0.0"));
  expect_case_completed(out(".sta"));
  const lines_t sum = out(".sum");
  expect_plane_balance(sum, find(sum, "     LOAD CASE :     1"));
  int iterations = 0;
  for (const auto& l : out(".run")) iterations += l.rfind("     ITERATION ", 0) == 0;
  EXPECT_LE(iterations, 12);
}

}  // namespace
}  // namespace karvo
