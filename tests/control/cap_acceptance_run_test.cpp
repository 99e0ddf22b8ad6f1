// Every state that a cap analysis reports, completed or partial, balances
// its load: checked by hand from the results data file (nine digits), the
// load of Table L against the sum over the groups of n x (F, r x F + M) of
// the global pile-top reactions, each component against its own force flow
// (the magnitudes of the load and of every term of the sum). The gate is ten
// times the cap tolerance, within 1e-6 and 1 %.
//
// The decks are the examples with their loads or controls changed: each
// used to be reported completed, or partial, with a part of its load out of
// balance, because the balance was tested on one state and another was
// kept, or an increment that had stopped shrinking was taken for converged.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "deck_run.h"

namespace karvo {
namespace {

using test::example;
using test::lines_t;
using test::numbers;
using test::read_file;
using test::replaced;
using test::soft_clay_abutment;

std::vector<double> cap_displacement(const lines_t& dat);

// The percentage of the load of the last partial solution in the status
// file (0 without one).
double partial_percent(const lines_t& sta) {
  double fraction = 0.0;
  for (const auto& l : sta)
    if (l.find(" 2 SOLUTION AT ") != std::string::npos)
      fraction = std::strtod(l.substr(l.find(" AT ") + 4).c_str(), nullptr);
  return fraction;
}

class cap_acceptance_run : public test::deck_run {
 protected:
  // Deck d (its real controls "1.0E-5 1.0E-5 1.0 0.001") run by one step,
  // by tenths and by fiftieths settles the cap by x, by hand, to 1e-6 of
  // it, and moves it across by at most across.
  void settles_at_every_step_size(const std::string& d, double x, double across) {
    for (const char* steps : {"1.0 0.001", "0.1 0.001", "0.02 0.001"}) {
      SCOPED_TRACE(steps);
      run(replaced(d, "1.0E-5 1.0E-5 1.0 0.001", std::string("1.0E-5 1.0E-5 ") + steps));
      const std::vector<double> u = cap_displacement(out(".dat"));
      ASSERT_GE(u.size(), 3u) << read_file(dir_ / "ex.sta");
      EXPECT_NEAR(u[0], x, 1e-6 * x);
      EXPECT_LE(std::fabs(u[1]), across);
      EXPECT_LE(std::fabs(u[2]), across);
    }
  }
  // The run just made ended partial within [lo, hi] % of the load and tells
  // its end in the results and the summary with every text of says and
  // none of not_says.
  void ends_told(double lo, double hi, std::initializer_list<const char*> says,
                 std::initializer_list<const char*> not_says) {
    const double at = partial_percent(out(".sta"));
    EXPECT_GE(at, lo) << read_file(dir_ / "ex.sta");
    EXPECT_LE(at, hi);
    for (const char* ext : {".res", ".sum"}) {
      const std::string t = read_file(dir_ / (std::string("ex") + ext));
      for (const char* yes : says) EXPECT_NE(t.find(yes), std::string::npos) << ext << " " << yes << "\n" << t;
      for (const char* no : not_says) EXPECT_EQ(t.find(no), std::string::npos) << ext << " " << no;
    }
  }
};

// A pile group: head X, Y, Z (Z 0 in the plane) and its number of piles.
struct group {
  double x, y, z;
  int n;
};

// The largest ratio, over the reported states of the results data file and
// their components, of the hand out-of-balance to the gate times the
// component's flow (at least 1e-3 of the largest force flow, times the lever
// arm of the heads for a moment, as the engine holds it, at least
// least_arm). n = 3 (plane) or 6. states: out, the number of states checked.
double worst_balance(const lines_t& dat, const std::vector<group>& g, int n, double gate, int& states,
                     double least_arm = 0.0) {
  states = 0;
  double worst = 0.0;
  const int nf = n == 3 ? 2 : 3;
  double arm = least_arm;
  for (const group& h : g) arm = std::fmax(arm, std::sqrt(h.x * h.x + h.y * h.y + h.z * h.z));
  for (std::size_t i = 0; i < dat.size(); ++i) {
    if (dat[i].find("* EQUIVALENT CONCENTRATED LOAD AT ORIGIN *") == std::string::npos) continue;
    const auto P = numbers(dat[i + 1]);
    if (P.size() != std::size_t(n)) continue;
    std::vector<double> sum(std::size_t(n), 0.0), flow(std::size_t(n), 0.0);
    for (int k = 0; k < n; ++k) flow[std::size_t(k)] = std::fabs(P[std::size_t(k)]);
    std::size_t j = i + 1;
    for (const group& h : g) {
      while (j < dat.size() && dat[j].find("* PILE TOP DISP. AND REACT. GLOBAL") == std::string::npos) ++j;
      if (j + 1 >= dat.size()) return 1e30;
      const auto v = numbers(dat[j + 1]);
      if (v.size() < std::size_t(2 * n)) return 1e30;
      const double* F = v.data() + n;
      double t[6];
      if (n == 3) {
        t[0] = F[0];
        t[1] = F[1];
        t[2] = F[2] + h.x * F[1] - h.y * F[0];
      } else {
        t[0] = F[0];
        t[1] = F[1];
        t[2] = F[2];
        t[3] = F[3] + h.y * F[2] - h.z * F[1];
        t[4] = F[4] + h.z * F[0] - h.x * F[2];
        t[5] = F[5] + h.x * F[1] - h.y * F[0];
      }
      for (int k = 0; k < n; ++k) {
        sum[std::size_t(k)] += h.n * t[k];
        flow[std::size_t(k)] += std::fabs(h.n * t[k]);
      }
      ++j;
    }
    double fmax = 0.0;
    for (int k = 0; k < nf; ++k) fmax = std::fmax(fmax, flow[std::size_t(k)]);
    for (int k = 0; k < n; ++k) {
      const double scale = std::fmax(flow[std::size_t(k)], 1e-3 * fmax * (k < nf ? 1.0 : arm));
      const double r = std::fabs(sum[std::size_t(k)] - P[std::size_t(k)]);
      // Nine printed digits of the largest term: the resolution of the file.
      if (r <= 1e-8 * scale) continue;
      worst = std::fmax(worst, r / (gate * scale));
    }
    ++states;
  }
  return worst;
}

// The plane example: two groups of four piles at Y = -1.25 and 1.25 m.
const std::vector<group> PLANE = {{0.0, -1.25, 0.0, 4}, {0.0, 1.25, 0.0, 4}};
// The spatial example: four piles at Y, Z = +-3 ft (in inches).
const std::vector<group> SPACE = {{0.0, -36.0, -36.0, 1}, {0.0, 36.0, -36.0, 1}, {0.0, -36.0, 36.0, 1},
                                  {0.0, 36.0, 36.0, 1}};
// The plate example's four piles under a rigid cap, 3.6 x 2.4 m apart.
const std::vector<group> FOUR = {{0.0, -1.8, -1.2, 1}, {0.0, 1.8, -1.2, 1}, {0.0, -1.8, 1.2, 1},
                                 {0.0, 1.8, 1.2, 1}};

// The text with whole lines changed, as a stream editor would: lines are
// numbered 1.. in the original text; a line in `with` is replaced, a line in
// [cut_from, cut_to] dropped.
std::string lines_edited(const std::string& text, const std::vector<std::pair<int, std::string>>& with,
                         int cut_from = 0, int cut_to = -1) {
  std::istringstream in(text);
  std::string out, line;
  for (int i = 1; std::getline(in, line); ++i) {
    if (i >= cut_from && i <= cut_to) continue;
    for (const auto& w : with)
      if (w.first == i) line = w.second;
    out += line + "\n";
  }
  return out;
}

const char* SECTION_610 = "7.7E7 2.3831E+04 1.0633E+09 1.0633E+09 0.0 1.6374E+05 0.0 0.0 2.0E8 0.0 1916.37 0 0.0 0.0 0";

// The plane abutment with pinned heads on one soft-clay layer 0-40 m, c 15
// to 60 kPa, under 3000 kN, 4480 kN and -1600 kN-m.
std::string pinned_soft_clay_abutment() {
  return lines_edited(example("group2d_si.inp"),
                      {{17, "3000.0 4480.0 -1600.0 0.0 0.0 0.0 0.0 0.0 0.0"},
                       {30, "1 4 1 0 0 0 1"},
                       {33, "1 4 1 0 0 0 2"},
                       {46, SECTION_610},
                       {50, "1"},
                       {52, "0.0 40.0"},
                       {59, "6.0 15.0 0.0 0.0 0.0 0.02 0.5 0.0 0.0"},
                       {60, "6.0 60.0 0.0 0.0 0.0 0.01 0.5 0.0 0.0"}},
                      53, 57);
}

struct deck_case {
  const char* what;
  std::string (*deck)();
  int n;
  const std::vector<group>* groups;
  double tolcap;
};

const deck_case DECKS[] = {
    // 2 % of the plane example by steps of a quarter, down to 1 %: 7 % of
    // its horizontal load out of balance, reported completed.
    {"plane_example_at_2_percent",
     [] {
       return replaced(replaced(example("group2d_si.inp"), "2 5 1.0 0", "2 5 0.02 0"), "1.0E-5 1.0E-5 1.0 0.05",
                       "1.0E-5 1.0E-5 0.25 0.01");
     },
     3, &PLANE, 1e-5},
    // Pinned piles on soft clay: accepted on an increment that had grown
    // six times, 4e-4 of the load out of balance.
    {"pinned_soft_clay_abutment", pinned_soft_clay_abutment, 3, &PLANE, 1e-5},
    // Forty times the service lateral load on soft clay over sand,
    // tolerance 5 %: a partial state 2.3 % out of balance.
    {"soft_clay_abutment_near_collapse",
     [] {
       return lines_edited(example("group2d_si.inp"), {{10, "0.05 0.05 1.0 0.05"},
                                                       {17, "3000.0 17920.0 -6400.0 0.0 0.0 0.0 0.0 0.0 0.0"},
                                                       {46, SECTION_610},
                                                       {56, "1 4"},
                                                       {57, "6.0 40.0"}});
     },
     3, &PLANE, 0.05},
    // 5 % of the spatial example with a coarse pile closure (1e-4 in): a
    // sixth of its lateral load out of balance, reported completed.
    {"spatial_example_at_5_percent_coarse_piles",
     [] {
       return replaced(replaced(example("group3d_soft_clay_sand.inp"), "400000.0 40000.0 0.0", "20000.0 2000.0 0.0"),
                       "1.0E-5 1.0E-5 1.0 0.05", "1.0E-5 1.0E-4 1.0 0.05");
     },
     6, &SPACE, 1e-5},
    // 25 times the spatial example's lateral load, tolerance 5 %: piles
    // pulled past their axial curves, the state carrying none of the
    // vertical load.
    {"spatial_example_near_collapse",
     [] {
       return replaced(replaced(example("group3d_soft_clay_sand.inp"), "400000.0 40000.0 0.0",
                                "400000.0 1000000.0 0.0"),
                       "1.0E-5 1.0E-5 1.0 0.05", "0.05 1.0E-5 1.0 0.05");
     },
     6, &SPACE, 0.05},
    // The plate example's piles under a rigid cap at 2 % of its loads.
    {"four_piles_at_2_percent",
     [] {
       std::string d = example("plate_cap_analyse.inp");
       d = replaced(d, "2 3 0 1 0 0", "2 3 0 0 0 0");
       d = replaced(d, "0.0 0.0 5 4 3.0E7 0.2\n", "");
       return replaced(d, "3000.0 200.0 400.0 120.0 -250.0 90.0", "60.0 4.0 8.0 2.4 -5.0 1.8");
     },
     6, &FOUR, 1e-5},
};

void PrintTo(const deck_case& c, std::ostream* os) { *os << c.what; }

class every_reported_state : public cap_acceptance_run, public ::testing::WithParamInterface<deck_case> {};

TEST_P(every_reported_state, BalancesItsLoadWithinTheGate) {
  const deck_case& k = GetParam();
  run(k.deck());
  const double gate = std::fmin(std::fmax(10.0 * k.tolcap, 1e-6), 1e-2);
  int states = 0;
  const double worst = worst_balance(out(".dat"), *k.groups, k.n, gate, states);
  EXPECT_GE(states, 1) << "no state reported";
  EXPECT_LE(worst, 1.0) << "out of balance, in gates";
}

INSTANTIATE_TEST_SUITE_P(cap_acceptance_run, every_reported_state, ::testing::ValuesIn(DECKS),
                         [](const ::testing::TestParamInfo<deck_case>& i) { return std::string(i.param.what); });

// A step that fails for good after accepted steps: the state reported is the
// last one accepted, with the data it was accepted with, and it balances its
// load by hand; the case names what stopped the next step. A case that
// accepted nothing has no result.
struct stopped_case {
  const char* what;
  std::string (*deck)();
  int n;
  const std::vector<group>* groups;
  double tolcap;
  const char* status;   // the status line begins with it
  const char* stopped;  // the failure named in the results and the log ("" none; nullptr not checked)
};

// Steps of a quarter, at most 10 passes of a lateral pile solution: four
// steps reach 93.75 % of the spatial example's load, and the lateral pile
// solutions of the next step do not close.
std::string spatial_ten_pile_passes() {
  return lines_edited(example("group3d_soft_clay_sand.inp"), {{9, "0 0 0 1 1 100 10"}});
}

const stopped_case STOPPED[] = {
    // Layout reduction factors (option 8 = 1) at 75 times the spatial
    // example's lateral load by quarters (at thirty times the group now
    // carries the whole load): the state kept was reported with the factors
    // of the failed attempt's last iterate, many gates out of balance.
    {"layout_factors_of_the_state_kept",
     [] {
       return lines_edited(example("group3d_soft_clay_sand.inp"),
                           {{4, "1 3 0 0 0 0 0 1 0 0 0 1 0 0 0 0 0 1 0 0 0 0 0 0"},
                            {10, "1.0E-5 1.0E-5 0.25 0.01"},
                            {17, "400000.0 3000000.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0"}});
     },
     6, &SPACE, 1e-5, "    2 SOLUTION AT ", nullptr},
    {"spatial_pile_pass_limit", spatial_ten_pile_passes, 6, &SPACE, 1e-5,
     "    2 SOLUTION AT    93.75 % OF THE TOTAL LOAD", "NO CONVERGENCE ON PILES"},
    // The plane example at twice its lateral load by quarters, at most 5
    // passes of a lateral pile solution.
    {"plane_pile_pass_limit",
     [] {
       return lines_edited(example("group2d_si.inp"), {{9, "0 0 0 1 1 100 5"},
                                                       {10, "1.0E-5 1.0E-5 0.25 0.01"},
                                                       {17, "3000.0 900.0 -300.0 0.0 0.0 0.0 0.0 0.0 0.0"}});
     },
     3, &PLANE, 1e-5, "    2 SOLUTION AT ", "NO CONVERGENCE ON PILES"},
    // The same in one step: halving down to the smallest step accepts none.
    {"plane_pile_pass_limit_nothing_accepted",
     [] {
       return lines_edited(example("group2d_si.inp"), {{9, "0 0 0 1 1 100 3"},
                                                       {17, "3000.0 900.0 -300.0 0.0 0.0 0.0 0.0 0.0 0.0"}});
     },
     3, &PLANE, 1e-5, "    6 NO CONVERGENCE ON PILES", ""},
};

void PrintTo(const stopped_case& c, std::ostream* os) { *os << c.what; }

class step_stopped : public cap_acceptance_run, public ::testing::WithParamInterface<stopped_case> {};

TEST_P(step_stopped, ReportsTheLastAcceptedStateBalanced) {
  const stopped_case& k = GetParam();
  run(k.deck());
  const lines_t sta = out(".sta");
  ASSERT_FALSE(sta.empty());
  EXPECT_EQ(sta.back().rfind(k.status, 0), 0u) << sta.back();
  int states = 0;
  const double gate = std::fmin(std::fmax(10.0 * k.tolcap, 1e-6), 1e-2);
  const double worst = worst_balance(out(".dat"), *k.groups, k.n, gate, states);
  const bool partial = std::string(k.status).find(" 2 SOLUTION AT ") != std::string::npos;
  EXPECT_EQ(states, partial ? 1 : 0);
  EXPECT_LE(worst, 1.0) << "out of balance, in gates";
  // The failure that stopped the next step, under the partial-load warning.
  if (k.stopped == nullptr) return;
  for (const char* ext : {".res", ".run"}) {
    const lines_t l = out(ext);
    int named = 0;
    for (std::size_t i = 0; i < l.size(); ++i) {
      if (l[i].find("  THE NEXT LOAD STEP FAILED: ") == std::string::npos) continue;
      ++named;
      ASSERT_GE(i, 1u);
      EXPECT_NE(l[i - 1].find("  RESULTS ARE FOR "), std::string::npos) << ext;
      EXPECT_NE(l[i].find(k.stopped), std::string::npos) << ext << ": " << l[i];
    }
    EXPECT_EQ(named, *k.stopped != '\0' ? 1 : 0) << ext;
  }
}

INSTANTIATE_TEST_SUITE_P(cap_acceptance_run, step_stopped, ::testing::ValuesIn(STOPPED),
                         [](const ::testing::TestParamInfo<stopped_case>& i) { return std::string(i.param.what); });

// The soft-clay abutment in service (3000 kN, 672 kN): the pile solutions
// close as tightly as the cap needs, and the state reported balances to the
// resolution of the results data file.
TEST_F(cap_acceptance_run, SoftClayServiceCaseBalancesToRoundOff) {
  run(soft_clay_abutment("3000.0 672.0 0.0"));
  int states = 0;
  const double worst = worst_balance(out(".dat"), PLANE, 3, 1e-8, states);
  EXPECT_EQ(states, 1);
  EXPECT_LE(worst, 1.0);
}

// Thirty times the spatial example's lateral load, in one step: two piles
// are pushed past their bearing curves on the way, and overshoots onto
// singular tangents are cut back along their lines. The case ends within a
// bounded number of iterations and cut-backs (it once spent the iteration
// limit at every halving; now 164, the steps whose iterates press against
// their reach going on past it to be judged), and the state it reports,
// complete or partial, balances.
TEST_F(cap_acceptance_run, ThirtyTimesTheLateralLoadEndsBoundedAndBalanced) {
  run(replaced(example("group3d_soft_clay_sand.inp"), "400000.0 40000.0 0.0", "400000.0 1200000.0 0.0"));
  int iterations = 0, backs = 0;
  for (const auto& l : out(".run")) {
    iterations += l.rfind("     ITERATION ", 0) == 0;
    backs += l.find("SINGULAR TANGENT, HALF OF THE INCREMENT BACK") != std::string::npos;
  }
  // A refusal at the smallest increment is probed by half, a jump by
  // halves down to a 64th of it from whatever state the path stands on,
  // and the step after the probe's state tried again: more attempts than
  // the plain halving takes (452 iterations, where probes from a probe's
  // state once stopped at 230 and 0.09 % of the load short), still
  // bounded.
  EXPECT_LE(iterations, 500);
  EXPECT_LE(backs, 60);
  int states = 0;
  EXPECT_LE(worst_balance(out(".dat"), SPACE, 6, 1e-4, states), 1.0);
}

// The cap displacement at the origin of the first state of the results data
// file (empty when it has none).
std::vector<double> cap_displacement(const lines_t& dat) {
  for (std::size_t j = 0; j + 1 < dat.size(); ++j)
    if (dat[j].find("* DISPLACEMENT OF PILE CAP AT ORIGIN *") != std::string::npos) return numbers(dat[j + 1]);
  return {};
}

// The partial fraction of the run's status file (0 when it has none).
double partial_fraction(const lines_t& sta) {
  for (const auto& l : sta)
    if (l.find(" 2 SOLUTION AT ") != std::string::npos)
      return std::strtod(l.substr(l.find(" AT ") + 4).c_str(), nullptr);
  return 0.0;
}

// Twenty-five times the spatial example's lateral load. Its path has a
// limit near 54 % of the load: there a step of 1 % moves the cap several
// inches and two piles pass the end of their bearing curves, where their
// axial force falls to zero. One step once completed on the far side of the
// jump (the cap 5 in up or 7 in down under 400 kips down, by tolerance);
// now a step in which piles pass the end of their axial curves is not
// accepted, and is cut until the limit lies within the smallest increment
// (0.01). One step and steps of 0.05 end as partial solutions within that
// increment of each other, every pile carrying, the cap moving with the
// load, balanced.
TEST_F(cap_acceptance_run, APathWithALimitEndsThereAtOneStepAndAtSmallSteps) {
  const std::string x25 = replaced(example("group3d_soft_clay_sand.inp"), "400000.0 40000.0 0.0",
                                   "400000.0 1000000.0 0.0");
  double at[2] = {};
  int k = 0;
  for (const char* steps : {"1.0E-5 1.0E-5 1.0 0.01", "1.0E-5 1.0E-5 0.05 0.01"}) {
    run(replaced(x25, "1.0E-5 1.0E-5 1.0 0.05", steps));
    at[k] = partial_fraction(out(".sta"));
    EXPECT_GT(at[k], 40.0) << steps << read_file(dir_ / "ex.sta");
    EXPECT_LT(at[k], 60.0) << steps;
    const auto dat = out(".dat");
    const std::vector<double> u = cap_displacement(dat);
    ASSERT_GE(u.size(), 2u);
    EXPECT_GT(u[1], 0.0) << steps;
    EXPECT_GT(u[0], 0.0) << steps;  // settles under the vertical load
    // Every pile carries: none reported at zero axial force.
    for (std::size_t j = 0; j + 1 < dat.size(); ++j)
      if (dat[j].find("* PILE TOP DISP. AND REACT. LOCAL") != std::string::npos) {
        const auto v = numbers(dat[j + 1]);
        ASSERT_GE(v.size(), 7u);
        EXPECT_GT(std::fabs(v[6]), 1.0) << steps << " " << dat[j + 1];
      }
    int states = 0;
    EXPECT_LE(worst_balance(dat, SPACE, 6, 1e-4, states), 1.0);
    EXPECT_EQ(states, 1);
    // The warning the README quotes: the piles that pass the end of their
    // curves between two load fractions.
    int told = 0;
    for (const auto& l : out(".run"))
      told += l.find("THE LOAD PATH REACHES A LIMIT: BETWEEN LOAD FRACTIONS") != std::string::npos &&
              l.find("2 PILE(S) PASS THE END OF THEIR") != std::string::npos;
    EXPECT_EQ(told, 1) << steps;
    ++k;
  }
  EXPECT_NEAR(at[0], at[1], 1.5);
}

// No definiteness warning where nothing on the path can change it: four
// piles under a purely vertical load at the centre (the same state at every
// increment; the rotations, left at rest, have a tangent differenced about
// rest whose sign swings with round-off) and a plane group on linear springs
// (one tangent, whose free rotation has a nil pivot). Both complete.
TEST_F(cap_acceptance_run, NoDefinitenessWarningWhereTheLoadLeavesAFreedomAtRestOrTheModelIsLinear) {
  for (const char* name : {"square_group_central_vertical_load.inp", "linear_plane_pinned_lateral.inp"}) {
    run(read_file(std::string(KARVO_SOURCE_DIR) + "/tests/decks/" + name));
    bool completed = false;
    for (const auto& l : out(".sta")) completed = completed || l == "    1 ANALYSIS COMPLETED";
    EXPECT_TRUE(completed) << name << read_file(dir_ / "ex.sta");
    for (const char* ext : {".res", ".run"})
      for (const auto& l : out(ext)) EXPECT_EQ(l.find("TANGENT STIFFNESS CHANGED THE SIGN"), std::string::npos) << name;
  }
}

// A millionth of the embedded-cap example's load: 0.4 lb down, 0.08 lb
// across. The heads of its piles lie 3 ft deep in soft clay, whose p-y
// curves have no finite slope at rest; the cap settles 4e-8 in and the
// lateral answer lies some 1e-16 in from rest, where the tangent, differenced
// over 1e-11 in, is a chord far softer than the soil. The iterates swing
// about it over 1e-12 in, with the lateral forces out of balance by most of
// their flow whichever way the swing goes (it spent 505 iterations, the
// limit at five halvings of the load, before ending with no message of
// why). The case now ends in its first step, says why in the results and
// the runtime log, and reports no state. The other spatial example, whose
// heads stand at the ground surface, under the same factor still completes,
// balanced.
TEST_F(cap_acceptance_run, TinyLoadOnSoftClayAtRestEndsEarlyAndSaysWhy) {
  run(replaced(example("group3d_embedded_cap.inp"), "2 5 1.0 0 0.0", "2 5 1.0E-6 0 0.0"));
  bool status3 = false;
  for (const auto& l : out(".sta")) status3 = status3 || l == "    3 NO CONVERGENCE ON PILE CAP";
  EXPECT_TRUE(status3) << read_file(dir_ / "ex.sta");
  const char* said = "PILE CAP EQUILIBRIUM NOT RESOLVED: STATES WITHIN";
  for (const char* ext : {".res", ".run"}) {
    int told = 0, clay = 0;
    for (const auto& l : out(ext)) {
      told += l.find(said) != std::string::npos;
      // The heads stand in soft clay (the layer from 3 ft above them).
      clay += l.find("THE SOIL ALONG THE PILES (SOFT CLAY, STIFF CLAY WITHOUT FREE WATER) HAS NO FINITE STIFFNESS AT REST") != std::string::npos;
    }
    EXPECT_EQ(told, 1) << ext;
    EXPECT_EQ(clay, 1) << ext;
  }
  int iterations = 0, attempts = 0;
  for (const auto& l : out(".run")) {
    iterations += l.rfind("     ITERATION ", 0) == 0;
    attempts += l.rfind("     STEP     1, TCUR", 0) == 0;
  }
  EXPECT_EQ(attempts, 1);
  EXPECT_LE(iterations, 2 * 20);
  for (const auto& l : out(".dat")) EXPECT_EQ(l.find("* TABLE L *"), std::string::npos);

  run(replaced(example("group3d_soft_clay_sand.inp"), "2 5 1.0 0 0.0", "2 5 1.0E-6 0 0.0"));
  bool completed = false;
  for (const auto& l : out(".sta")) completed = completed || l == "    1 ANALYSIS COMPLETED";
  EXPECT_TRUE(completed) << read_file(dir_ / "ex.sta");
  int states = 0;
  EXPECT_LE(worst_balance(out(".dat"), SPACE, 6, 1e-4, states), 1.0);
  EXPECT_EQ(states, 1);
}

// One 610-mm pipe pile, 2 m, in sand under a rigid cap, pushed along +Y by
// 2 kN and 20 kN-m, by steps of 0.1. Its path is smooth: one step reaches the
// full load. The steps once stopped at 70 % with a message that the soil had
// no stiffness at rest (the cap had moved 2 mm): a swing that closed out of
// balance far from rest ended the path. Now the steps reach the one-step
// state.
TEST_F(cap_acceptance_run, LonePileInSandByTenthsReachesTheOneStepState) {
  const std::string d = read_file(std::string(KARVO_SOURCE_DIR) + "/tests/decks/lone_pile_sand_moment_steps_0.1.inp");
  run(replaced(d, "1.0E-5 1.0E-5 0.1 0.01", "1.0E-5 1.0E-5 1.0 0.05"));
  bool completed = false;
  for (const auto& l : out(".sta")) completed = completed || l == "    1 ANALYSIS COMPLETED";
  ASSERT_TRUE(completed) << read_file(dir_ / "ex.sta");
  const std::vector<double> one = cap_displacement(out(".dat"));
  ASSERT_GE(one.size(), 2u);

  run(d);
  completed = false;
  for (const auto& l : out(".sta")) completed = completed || l == "    1 ANALYSIS COMPLETED";
  EXPECT_TRUE(completed) << read_file(dir_ / "ex.sta");
  for (const auto& l : out(".run")) EXPECT_EQ(l.find("NOT RESOLVED"), std::string::npos) << l;
  const std::vector<double> steps = cap_displacement(out(".dat"));
  ASSERT_EQ(steps.size(), one.size());
  double big = 0.0;
  for (double x : one) big = std::fmax(big, std::fabs(x));
  for (std::size_t i = 0; i < one.size(); ++i) EXPECT_NEAR(steps[i], one[i], 1e-3 * big) << i;
}

// One fixed pile under a plane cap (300 kN, 20 kN) at 2 % of its load by
// steps of 2 %: its heads have no spread, and a moment that carries no load
// was once held to its own out-of-balance (the pile's head moment), so that
// every step iterated to round-off. From the second step on each one starts
// from a balanced state a fiftieth of the load away and settles as Newton
// does, in a few iterations; every state balances by hand, its moment held
// with a lever arm of a twentieth of the 20-m pile.
TEST_F(cap_acceptance_run, LonePileSmallStepsSettleAsNewtonDoes) {
  std::string d = lines_edited(example("group2d_si.inp"),
                               {{10, "1.0E-5 1.0E-5 0.02 0.002"},
                                {13, "2 5 0.02 0 0.0 0.0 0 0 0 0 0"},
                                {17, "300.0 20.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0"},
                                {29, "1"},
                                {30, "2 1 1 0 0 0 1"},
                                {32, "0.0 0.0 0.0 0.0"}},
                               33, 35);
  run(replaced(d, "GROUPS WITH GENERATED AXIAL CURVES\n2\n1\n2\n", "GROUPS WITH GENERATED AXIAL CURVES\n1\n1\n"));
  int steps = 0, slow = 0;
  for (const auto& l : out(".run")) {
    if (l.find(" ACCEPTED AT ITERATION ") == std::string::npos) continue;
    ++steps;
    const int it = std::atoi(l.substr(l.find(" ACCEPTED AT ITERATION ") + 23).c_str());
    if (steps > 1 && it > 6) ++slow;
  }
  EXPECT_EQ(steps, 50);
  EXPECT_EQ(slow, 0);
  int states = 0;
  EXPECT_LE(worst_balance(out(".dat"), {{0.0, 0.0, 0.0, 1}}, 3, 1e-4, states, 1.0), 1.0);
  EXPECT_EQ(states, 1);
}

// The spatial example in service with five cap iterations allowed, the
// pile sections given, generated axial curves, soft clay over sand. From
// rest the piles stand where the soft clay's curve has no finite slope; the
// first tangent must not be so stiff that Newton creeps up the curve for
// longer than the deck allows. It completes (by halving the step if need
// be), and its state balances and is the one a hundred iterations reach.
// At tolerance 1e-5 and a sixteenth of the load the cap moves 3e-3 in and
// turns 6e-6 rad; the last increment of its turn, 1e-10 rad, moves the heads
// (51 in from the origin) by 5e-9 in, far within the tolerance of the cap's
// movement: settled. Weighed by the piles' length (60 ft) instead of the
// heads' arm, such an increment counted fourteen times what it moves the
// heads, and the path stopped at its first step, told as the iteration
// limit.
TEST_F(cap_acceptance_run, ServiceDeckCompletesWithFiveIterationsAllowed) {
  const std::string section =
      "11.2E6 36.9137 2549.353 2549.353 0.0 5.7106E+10 0.0 0.0 29.0E6 0.0 75.398 0 0.0 0.0 0";
  for (const char* tol : {"1.0E-4", "1.0E-5"}) {
    SCOPED_TRACE(tol);
    std::vector<double> at[2];
    const char* const iterations[2] = {"0 0 0 1 1 5 20", "0 0 0 1 1 100 100"};
    for (int j = 0; j < 2; ++j) {
      run(lines_edited(example("group3d_soft_clay_sand.inp"),
                       {{4, "1 3 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 1 0 0 0 0 0 0"},
                        {9, iterations[j]},
                        {10, std::string(tol) + " " + tol + " 1.0 0.05"},
                        {52, section},
                        {62, "1 4"},
                        {63, "20.0 110.0"}},
                       67, 75));
      bool completed = false;
      for (const auto& l : out(".sta")) completed = completed || l.find(" 1 ANALYSIS COMPLETED") != std::string::npos;
      EXPECT_TRUE(completed) << iterations[j] << "\n" << read_file(dir_ / "ex.sta");
      for (const auto& l : out(".run"))
        EXPECT_EQ(l.find("DOES NOT CONVERGE"), std::string::npos) << l;
      int states = 0;
      EXPECT_LE(worst_balance(out(".dat"), SPACE, 6, 10 * std::atof(tol), states), 1.0);
      EXPECT_EQ(states, 1);
      at[j] = cap_displacement(out(".dat"));
    }
    // The vertical and lateral movements and the turn about Z, to the
    // tolerance of the cap.
    ASSERT_EQ(at[0].size(), 6u);
    ASSERT_EQ(at[1].size(), 6u);
    for (const int k : {0, 1, 5}) EXPECT_NEAR(at[0][k], at[1][k], 20 * std::atof(tol) * std::fabs(at[1][k])) << k;
  }
}

// Three fixed 610-mm pipe piles in a line across a lateral load beyond the
// group's capacity (it carries about 72 % of it), 5 m long in soft clay,
// with linear axial curves, stepped by quarters.
std::string limit_point_deck() {
  return R"(Three 610 mm steel pipe piles in a line across the load, 5 m long
Soft clay, linear user axial curves; lateral load in Y near the capacity
OPTIONS
2 3 0 0 0 1 0 0 0 0 0 0 0 0 0 0 0 1 0 0 0 0 0 0
PILE CAP
5.0 3.6 1.2 0.0 0.0 0
LOAD CASES
1 0 0 0 0
0 0 0 1 1 30 100
1.0E-5 1.0E-5 0.25 0.001
Lateral in Y, no Z
0 0 0 0 0 0 0 0
2 5 1.0 0 0.0 0.0 0 0 0 0 0
0
25*1
1
1500.0 300.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0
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
3
2 2 1 0 1 0 0 0 0 1
0.0 0.0 1.0 1.0 1.0 1.0 1.0
0.0 0.0 -1.8 0.0 90.0 0.0 0.0
2 2 1 0 1 0 0 0 0 2
0.0 0.0 1.0 1.0 1.0 1.0 1.0
0.0 0.0 0.0 0.0 90.0 0.0 0.0
2 2 1 0 1 0 0 0 0 3
0.0 0.0 1.0 1.0 1.0 1.0 1.0
0.0 0.0 1.8 0.0 90.0 0.0 0.0
PILE PROPERTIES
1
1 1
50 5.0 1
0.0 5.0 1
PILE CROSS SECTIONS
1
1 1 1 0
'PIPE 610 x 12.7'
610.0 584.6 0.0 0.0 0.0 0.0 0.0 0.0
7.7E7 2.383E4 1.060E9 1.060E9 0.0 1.637E5 0.0 0.0 2.0E8 0.0 1916.4 0 0.0 0.0 0
12 0 12.7 0 0 0
NONE
SOIL LAYERS
1
1 1
0.0 10.0
2 9
6.0 20.0 0.0 0.0 0.0 0.02 0.5 0.0 0.0
6.0 30.0 0.0 0.0 0.0 0.01 0.5 0.0 0.0
GROUPS WITH GENERATED AXIAL CURVES
0
GROUPS WITH GENERATED TORQUE-ROTATION CURVES
3
1
2
3
USER AXIAL LOAD-SETTLEMENT CURVES
1
1 2
-20000.0 -0.1
20000.0 0.1
MOMENT-CURVATURE SETS
0
MOMENT-CURVATURE CURVES OF THE CROSS SECTIONS
0
MOMENT-CURVATURE CURVES WITH BRANCH POINTS
0
)";
}

// The spatial example's group pushed 12 in across at a point with 400 kips
// down: two piles reach the ends of their axial curves near 64 % of the
// push, and the case ends there. The cap load reported at the origin (the
// reaction of the given displacement) is what the piles carry at the state
// reported: the hand sum of the pile-head forces balances it within the
// gate. It was once the sum of the iterate before that state, out by the
// last increment (1.01 of the gate here).
TEST_F(cap_acceptance_run, ReactionOfAGivenDisplacementIsThatOfTheStateReported) {
  run(read_file(std::string(KARVO_SOURCE_DIR) + "/tests/decks/given_displacement_3d_push.inp"));
  const double at = partial_percent(out(".sta"));
  EXPECT_GT(at, 60.0) << read_file(dir_ / "ex.sta");
  EXPECT_LT(at, 70.0);
  int states = 0;
  EXPECT_LE(worst_balance(out(".dat"), SPACE, 6, 1e-4, states), 0.1);
  EXPECT_GE(states, 1);
}

// Three fixed piles in a line across a lateral load, 5 m long in soft clay
// (cyclic), on linear axial curves, stepped towards more than the group can
// carry. Near its capacity (71.6 % of the load) the soil past its peak
// softens the group and the path reaches a limit. Steps of a quarter and of
// 2 % end there alike, each on a partial state that balances. (The
// symmetric part of that unsymmetric tangent turned indefinite from 50 % on,
// and every run warned that the state may depend on the increments; the
// tangent's own pivots turn only at the fold, where a last step of a
// thousandth can pass it.)
TEST_F(cap_acceptance_run, LimitPointEndsThePathAtEveryIncrement) {
  for (const char* inc : {"0.25 0.001", "0.02 0.001"}) {
    SCOPED_TRACE(inc);
    run(replaced(limit_point_deck(), "1.0E-5 1.0E-5 0.25 0.001", std::string("1.0E-5 1.0E-5 ") + inc));
    const double fraction = partial_percent(out(".sta"));
    EXPECT_GT(fraction, 71.0) << read_file(dir_ / "ex.sta");
    EXPECT_LT(fraction, 72.0);
    const std::vector<group> line = {{0.0, 0.0, -1.8, 1}, {0.0, 0.0, 0.0, 1}, {0.0, 0.0, 1.8, 1}};
    int states = 0;
    EXPECT_LE(worst_balance(out(".dat"), line, 6, 1e-4, states), 1.0);
    EXPECT_EQ(states, 1);
  }
}

// The same group in one step. Past its capacity the step still balances on
// another branch of the equilibrium: the piles toppled under their axial
// load, the cap 0.77 m against the lateral load and turned 0.3 rad. That
// state is not taken (the load added does negative work on the movement):
// the step is halved, and the case ends where the small steps end, on the
// path, balanced.
TEST_F(cap_acceptance_run, OneStepPastTheCapacityStaysOnThePath) {
  run(replaced(limit_point_deck(), "1.0E-5 1.0E-5 0.25 0.001", "1.0E-5 1.0E-5 1.0 0.001"));
  const double fraction = partial_percent(out(".sta"));
  EXPECT_GT(fraction, 70.0) << read_file(dir_ / "ex.sta");
  EXPECT_LT(fraction, 73.0);
  // A refused step is told once, as refused: the line before it is not its
  // acceptance.
  int refused = 0;
  const auto run_log = out(".run");
  for (std::size_t j = 0; j < run_log.size(); ++j) {
    const std::string& l = run_log[j];
    if (l.find("NOT ACCEPTED: ITS BALANCED STATE MOVES THE PILE CAP AGAINST THE LOAD ADDED") == std::string::npos)
      continue;
    ++refused;
    const std::string step = l.substr(0, l.find(" NOT ACCEPTED"));
    ASSERT_GT(j, 0u);
    EXPECT_NE(run_log[j - 1].rfind(step + " ACCEPTED AT ITERATION", 0), 0u) << run_log[j - 1];
  }
  EXPECT_GE(refused, 1);
  const std::vector<group> line = {{0.0, 0.0, -1.8, 1}, {0.0, 0.0, 0.0, 1}, {0.0, 0.0, 1.8, 1}};
  int states = 0;
  EXPECT_LE(worst_balance(out(".dat"), line, 6, 1e-4, states), 1.0);
  EXPECT_EQ(states, 1);
  // On the path: the cap moves with the lateral load.
  const auto dat = out(".dat");
  for (std::size_t j = 0; j + 1 < dat.size(); ++j)
    if (dat[j].find("* PILE TOP DISP. AND REACT. GLOBAL") != std::string::npos) {
      const auto v = numbers(dat[j + 1]);
      ASSERT_GE(v.size(), 2u);
      EXPECT_GT(v[1], 0.0) << dat[j + 1];
    }
}

// Path outcomes against the one-step curve. Each deck, run in one step at
// load scales s, gives the states of its path without the iteration's help:
// where they form a smooth curve to s = 1, every step size must reach the
// one-step state at the full load; where the curve ends, every step size
// must end partial near its end. Rows: the step size, and either the
// one-step state to reach (complete) or the range of the partial fraction.
struct path_case {
  const char* what;
  const char* deck;  // tests/decks/paths/
  const char* steps;  // first and smallest increment
  bool complete;      // reaches the one-step state at the full load ...
  double lo, hi;      // ... or ends partial within [lo, hi] % of the load
  // The increments of the state to reach: the one-step state without
  // halving, or (where the one-step curve jumps to another branch) small
  // steps.
  const char* reference = "1.0 1.0";
  // The end is told as a limit of the path (else the step past the end
  // found no state: the iteration's own message).
  bool limit = true;
};

const path_case PATHS[] = {
    // A lone pipe fixed to a spatial cap, 8 m free above soft clay, 1000 kN
    // down: the cap sways and turns together, a mode no single freedom of
    // the cap shows on its own diagonal. A cantilever held at the ground
    // buckles at pi^2 EI / 4L^2, 77 % of the load; the soft clay below lets
    // the column go a little sooner. Every step size once completed the
    // load past the buckling.
    {"lone_column_soft_clay_one_step", "lone_column_soft_clay.inp", "1.0 0.001", false, 71.0, 77.0},
    {"lone_column_soft_clay_fiftieths", "lone_column_soft_clay.inp", "0.02 0.001", false, 71.0, 77.0},
    // The same column on a plane cap.
    {"plane_lone_column_soft_clay_one_step", "plane_lone_column_soft_clay.inp", "1.0 0.001", false, 69.5, 77.0},
    // Two such piles in one row: the sway across the row turns the cap
    // about it (a cantilever held at the ground: 51 %).
    {"row_of_two_soft_clay_twentieths", "row_of_two_soft_clay.inp", "0.05 0.001", false, 47.0, 51.0},
    // The plane column with a lateral load of 1e-7 of the vertical: the
    // imperfect column ends at its sway limit near 64.4 %, where a load
    // taken for none once ended it at 10.9 % on the iteration limit.
    {"plane_lone_column_tiny_lateral_tenths", "plane_lone_column_tiny_lateral.inp", "0.1 0.001", false, 63.5, 66.0},
    // A spatial pair, one pile battered, in stiff clay without free water,
    // with 1e-6 of the vertical load across: its one-step curve is smooth,
    // and fiftieths once stopped at 47 % with Newton's increments at 1e-15 m.
    {"battered_pair_tiny_lateral_fiftieths", "battered_pair_tiny_lateral.inp", "0.02 0.001", true, 0, 0},
    // A soil movement of 1 nm at one pile of a group in soft clay: once no
    // state at any step size.
    {"nanometre_soil_movement_tenths", "soft_clay_group_nanometre_soil_movement.inp", "0.1 0.001", true, 0, 0},
    // A plane pinned pair in sand 100 m from the origin: the round-off of
    // the origin's lever, differenced as a rotation of its own, once made the
    // tangent singular at 14 %.
    {"pinned_pair_100_m_from_origin_fiftieths", "pinned_pair_sand_100_m_from_origin.inp", "0.02 0.001", true, 0, 0},
    // One pile whose moment opposes the rotation of its lateral load: the
    // rotation turns back as the near-surface soil yields while the sway
    // grows (u 0.1235 m, rotation -0.0286). Steps of a quarter and of an
    // eighth once stopped at 25 and 12.5 %.
    {"opposing_moment_quarters", "lone_pile_opposing_moment.inp", "0.25 0.001", true, 0, 0},
    {"opposing_moment_eighths", "lone_pile_opposing_moment.inp", "0.125 0.001", true, 0, 0},
    // A bilinear axial curve (5e5 kN/m, a hundredth of it past 5000 kN):
    // the movement per unit of load grows a hundredfold at the kink, and
    // halving a step there halves its movement. Steps of a tenth once ended
    // at 62.5 %.
    {"axial_kink_tenths", "axial_kink_lone_pile.inp", "0.1 0.001", true, 0, 0},
    // Four 1-m piles in very soft clay: one step reaches 0.904 m across, the
    // one-step states smooth from s 0.4 (0.058 m). Steps of a tenth once
    // stopped near 46 %: the first tangent of a step from a kept state,
    // differenced over a ten-thousandth of the base step, turned the cap the
    // wrong way.
    {"short_piles_soft_clay_tenths", "short_piles_soft_clay.inp", "0.1 0.01", true, 0, 0},
    // Two piles on axial curves softening past a peak (3000 kN at 0.01 m):
    // one step once balanced 5500 kN with one pile past its peak (a
    // negative determinant), 12.5 mm down and turned 3.2e-3; small steps keep
    // both before it, 9.17 mm down.
    {"softening_pair_one_step", "softening_axial_pair.inp", "1.0 0.001", true, 0, 0, "0.02 0.001"},
    // Two slender piles pinned to a plane cap, 8 m free above sand, 3000 kN
    // straight down: the lateral stiffness of the pair, 18.5 kN/m at 30 % and
    // -19 kN/m at 40 %, passes zero near 35 %, and the straight state beyond
    // is no equilibrium a loading reaches. One step and steps of a tenth once
    // reported the full load completed.
    {"symmetric_pair_one_step", "symmetric_pair_vertical_load.inp", "1.0 0.001", false, 33.0, 37.0},
    {"symmetric_pair_tenths", "symmetric_pair_vertical_load.inp", "0.1 0.001", false, 33.0, 37.0},
    // Four such piles fixed to a spatial cap, 24000 kN down: by symmetry the
    // group buckles sideways in both directions at one load (4 times the
    // pinned pair's per pile), and the two stiffnesses that turn negative
    // together leave the determinant positive. One step once reported the
    // full load completed, swaying -2074 kN/m both ways.
    {"square_group_one_step", "square_group_fixed_heads_vertical_load.inp", "1.0 0.001", false, 33.0, 37.0},
    // Four piles under 3200 kN-m of torsion on torque curves that end at
    // 0.02 rad (KLSEND 0): the one-step states twist 0.0193 and 0.0198 rad
    // at s 0.95 and 0.96, and none balances from 0.965 on. One step once
    // completed at 0.10 rad with every torque at zero.
    {"torque_ends_one_step", "torque_curves_end_square_group.inp", "1.0 0.001", false, 95.5, 96.5},
    {"torque_ends_tenths", "torque_curves_end_square_group.inp", "0.1 0.001", false, 95.5, 96.5},
    // A plane abutment pushed 0.45 m across at the origin, 3000 kN held:
    // steps of 2 % end at 92 % (0.414 m) with every pile carrying, where
    // piles reach the end of their bearing curves. From rest the first
    // tangent's coupling drove the vertical and the rotation by the given
    // displacement (0.014 rad at 1/16 of it), and every halving of the first
    // step swung past the curve ends: the case ended with no state.
    {"given_displacement_one_step", "given_displacement_past_curve_ends.inp", "1.0 0.05", false, 85.0, 93.0},
    // Two fixed-head pipes at +-1 m in soft clay under 50 kN straight down:
    // the cap goes down 8.33e-5 m (25 kN per pile on 3e5 kN/m), sway and
    // rotation at rest. The cap's tangent there, differenced about rest on
    // cube-root curves, has an indefinite sway-rotation block: read as a
    // stiffness it once refused every step (no result at any size).
    {"soft_clay_pair_one_step", "soft_clay_pair_vertical.inp", "1.0 0.001", true, 0, 0},
    {"soft_clay_pair_tenths", "soft_clay_pair_vertical.inp", "0.1 0.001", true, 0, 0},
    {"soft_clay_pair_fiftieths", "soft_clay_pair_vertical.inp", "0.02 0.001", true, 0, 0},
    // Four rows of fixed-head pipes in soft clay, 265.9 kN straight up: the
    // cap moves along a straight line, X = s x (-0.2216 mm), sway and
    // rotation at rest. Newton's increments of the rotation, on a tangent
    // differenced about rest on cube-root curves, grew from round-off to the
    // difference step and swung there: steps of a quarter, a tenth and a
    // fiftieth ended at 50, 20 and 4 % as "not resolved at rest".
    {"soft_clay_rows_uplift_quarters", "soft_clay_rows_uplift.inp", "0.25 0.001", true, 0, 0},
    {"soft_clay_rows_uplift_tenths", "soft_clay_rows_uplift.inp", "0.1 0.001", true, 0, 0},
    {"soft_clay_rows_uplift_fiftieths", "soft_clay_rows_uplift.inp", "0.02 0.001", true, 0, 0},
    // The same with a distributed-load entry of 0 kN/m: a load of zero size
    // moves nothing, and once switched the hold at rest off (50, 20 and 4 %
    // again).
    {"soft_clay_rows_uplift_zero_distributed_load_quarters", "soft_clay_rows_uplift_zero_distributed_load.inp",
     "0.25 0.001", true, 0, 0},
    {"soft_clay_rows_uplift_zero_distributed_load_fiftieths", "soft_clay_rows_uplift_zero_distributed_load.inp",
     "0.02 0.001", true, 0, 0},
    // The square group at three times its load: the one-step curve has
    // states to s 0.115, none from 0.12 to 0.9, and an island at s = 1 where
    // every pile has buckled with its head held (the cap's own tangent
    // positive definite again). One step once completed on the island.
    {"square_group_x3_one_step", "square_group_x3.inp", "1.0 0.001", false, 11.0, 12.0},
    {"square_group_x3_tenths", "square_group_x3.inp", "0.1 0.001", false, 11.0, 12.0},
    // The same group at its own load with a distributed load of 0 kN/m on
    // one group: nothing moves the cap but its load, and the sway limit is
    // the same (near 35 %). With any entry of distributed load the verdicts
    // were once switched off, and the case completed past the buckling.
    {"square_group_zero_distributed_load_tenths", "square_group_zero_distributed_load.inp", "0.1 0.001", false,
     33.0, 37.0},
    // A lone pile on an axial curve that rises to 3000 kN at 10 mm, falls to
    // 2900 kN at 12 mm and rises again, under 3200 kN: the path ends at the
    // peak, s 0.9375. One step and small steps once jumped the fall and
    // completed at 16 mm on the far branch.
    // Where the step from the peak finds no state near it, Newton's
    // iterates crossing the peak, the path ends on the crossing (a lone
    // pile never holds on its fall), once on the iteration limit; where they
    // land on the far branch, the snap names the pile and its peak.
    {"falling_rising_one_step", "falling_rising_axial_lone_pile.inp", "1.0 0.001", false, 93.0, 94.0},
    {"falling_rising_quarters", "falling_rising_axial_lone_pile.inp", "0.25 0.001", false, 93.0, 94.0},
    {"falling_rising_tenths", "falling_rising_axial_lone_pile.inp", "0.1 0.001", false, 93.0, 94.0},
    // One pile of a 2 x 2 group on a softening curve (3000 kN at 10 mm, 2000
    // from 30 mm): small steps reach 8.333 mm with every pile before its
    // peak; one step once balanced 18.57 mm with that pile past its peak and
    // its fall.
    {"one_softening_pile_one_step", "one_softening_pile_of_four.inp", "1.0 0.001", true, 0, 0, "0.02 0.001"},
    {"one_softening_pile_tenths", "one_softening_pile_of_four.inp", "0.1 0.001", true, 0, 0, "0.02 0.001"},
    // The corpus' given vertical displacement at a point, 1.5 times: steps of
    // 0.1 and of 0.02 reach 85 % with every pile carrying. At its own
    // smallest increment (0.05) a step refused where a pile passes the end
    // of its curve was not probed by half, and the case ended at 75 %.
    {"given_displacement_one_and_a_half_one_step", "given_displacement_x1.5.inp", "1.0 0.05", false, 84.0, 86.0},
    // Four pipe piles in soft clay, 240000 lb down held, pushed across at
    // eight times their lateral load: steps of 0.01 reach 98.6 %, passing
    // near 88.5 % a soft stretch (a pile past its axial peak) narrower than
    // the deck's smallest increment, 0.05, where Newton from the state
    // before it lands on a far branch with piles past their curve ends. The
    // case once ended at 87.5 %; probed by halves, it reaches the path's
    // state beyond the stretch and ends within 0.05 of the path's end (its
    // next step runs away).
    {"push_soft_clay_eight_times", "push_soft_clay_eight_times.inp", "1.0 0.05", false, 93.6, 98.7, "1.0 1.0",
     false},
    // The same by tenths and twentieths with a smallest increment of 0.01:
    // the state before the stretch is reached by a probe, and the next
    // step's jump is compared at the smallest increment. Probed from there
    // only once, the case ended at 88.1 %; probed by halves wherever the
    // comparison was made, it crosses the stretch and ends within 0.01 of
    // where small steps end.
    {"push_soft_clay_eight_times_tenths", "push_soft_clay_eight_times.inp", "0.1 0.01", false, 97.6, 98.7,
     "1.0 1.0", false},
    {"push_soft_clay_eight_times_twentieths", "push_soft_clay_eight_times.inp", "0.05 0.01", false, 97.6, 98.7,
     "1.0 1.0", false},
    // A lone pile on an axial curve whose peak, 5000 kN, lies at 0.01 mm,
    // under 8000 kN: the path ends at the peak, 62.5 % of the load. The
    // movements stand within a hundred difference lengths, where the reach
    // sets no bound; the pile's event ends it at every step size.
    {"small_snap_one_step", "snap_lone_pile_small.inp", "1.0 0.001", false, 62.4, 62.6},
    {"small_snap_tenths", "snap_lone_pile_small.inp", "0.1 0.001", false, 62.4, 62.6},
    // By fiftieths the step from the peak finds no state near it: its
    // iterates cross the peak.
    {"small_snap_fiftieths", "snap_lone_pile_small.inp", "0.02 0.001", false, 62.4, 62.6},
    // Four fixed-head pipes (EI 2e4 kN m2) standing 8 m free above soft
    // clay, 24000 kN straight down: held rigidly at the ground they would
    // sway at 4 pi^2 EI / L^2 = 12337 kN, 51.4 % of the load, and the clay
    // below the ground lets them go a little before (47.7 %). The sway never
    // leaves rest until then, where the cube-root curves' tangent is a chord
    // of the difference step; read without its couplings it still turns.
    // The freedoms at rest were once left out of the count, and the case
    // completed past the buckling.
    {"sway_soft_clay_square_group_one_step", "sway_soft_clay_square_group.inp", "1.0 0.001", false, 46.0, 51.4},
    {"sway_soft_clay_square_group_tenths", "sway_soft_clay_square_group.inp", "0.1 0.001", false, 46.0, 51.4},
    // The pinned pair in the same clay, 3000 kN: two cantilevers of 8 m sway
    // at 2 pi^2 EI / (2 L)^2 = 1542 kN, 51.4 % of it, held rigidly.
    {"sway_soft_clay_pinned_pair_one_step", "sway_soft_clay_pinned_pair.inp", "1.0 0.001", false, 46.0, 51.4},
    {"sway_soft_clay_pinned_pair_tenths", "sway_soft_clay_pinned_pair.inp", "0.1 0.001", false, 46.0, 51.4},
    // The pinned pair in sand with 6 mm of settlement given at the origin and
    // the sway free: it sways at 1.05 mm, 17.5 % of the settlement. With a
    // displacement given, the cap's count was once not read at all, and the
    // case completed with a negative sway pivot at its state; it is read
    // over the freedoms left free.
    {"given_settlement_past_sway_one_step", "given_settlement_past_sway_buckling.inp", "1.0 0.001", false, 16.5,
     18.0},
    {"given_settlement_past_sway_tenths", "given_settlement_past_sway_buckling.inp", "0.1 0.001", false, 16.5, 18.0},
    // Four piles whose axial curves dip 0.01 kN after their 3000 kN peak,
    // 12800 kN and 400 kN-m: the moment takes one row past the peak first,
    // and the cap, held by the other row, passes the dip in order. The dip
    // once ended every step size at 91.6 % as a snap of the crossing pile.
    // The state is that of the curves with no dip moved by the dip's own
    // 0.1 mm along the far branch.
    {"group_tiny_dip_one_step", "group_tiny_dip_after_peak.inp", "1.0 0.001", true, 0, 0},
    {"group_tiny_dip_tenths", "group_tiny_dip_after_peak.inp", "0.1 0.001", true, 0, 0},
    {"group_tiny_dip_fiftieths", "group_tiny_dip_after_peak.inp", "0.02 0.001", true, 0, 0},
    // The same piles whose curves dip 0.01 kN over 10 nm and are back at
    // their peak 20 nm past it: the cap's jump across the dips, taken up by
    // its tangent near the capacity, would be millimetres, but the piles
    // regain their load once their heads have crossed 20 nm, and the cap
    // moves no farther; the one-step curve passes the dips smoothly. Every
    // step size once ended at 91.99 % as a snap.
    {"group_dip_10_nm_one_step", "group_dip_10_nm_wide.inp", "1.0 0.001", true, 0, 0},
    {"group_dip_10_nm_tenths", "group_dip_10_nm_wide.inp", "0.1 0.001", true, 0, 0},
    {"group_dip_10_nm_fiftieths", "group_dip_10_nm_wide.inp", "0.02 0.001", true, 0, 0},
    // Mirrors. The softening group pulled up, its curves odd: it ends where
    // its compression twin ends (95.2 to 95.5 %), once at 90.3 % on a snap
    // named at the compression peak, which a pile pulled out never meets.
    // Past it Newton finds no state near the last (the iteration limit).
    {"softening_group_uplift_one_step", "softening_group_uplift.inp", "1.0 0.001", false, 95.2, 95.6, "1.0 1.0",
     false},
    {"softening_group_uplift_tenths", "softening_group_uplift.inp", "0.1 0.001", false, 95.2, 95.6, "1.0 1.0",
     false},
    // One pile of four on a torque curve that falls past its peak, twisted
    // the negative way: the others hold the cap, and it completes as the
    // positive twist does (it once ended at 30.5 %).
    {"torque_peak_negative_twist_tenths", "torque_peak_negative_twist.inp", "0.1 0.001", true, 0, 0},
    {"torque_peak_negative_twist_fiftieths", "torque_peak_negative_twist.inp", "0.02 0.001", true, 0, 0},
    // Fixed-head pipes (EI 2e4 kN m2) embedded in an elastic subgrade of
    // k D = 300 kN/m2, on head curves that carry the axial force down to the
    // free tip: each pile buckles at its tip, at Hetenyi's load of a
    // semi-infinite beam with a free end, sqrt(k D EI) = 2449 kN, 40.82 % of
    // the load in both models (four piles under 24000 kN, two under 12000).
    // The count of the piles with their heads held once left out the tip's
    // rows, holding the tip as if clamped beyond it, and the cases ran on to
    // 86 % (3-D) and 83 % (plane).
    {"embedded_square_group_tip_buckling_one_step", "embedded_square_group_tip_buckling.inp", "1.0 0.001", false,
     40.6, 40.83},
    {"embedded_square_group_tip_buckling_fiftieths", "embedded_square_group_tip_buckling.inp", "0.02 0.001",
     false, 40.6, 40.83},
    {"embedded_pair_tip_buckling_one_step", "embedded_pair_tip_buckling.inp", "1.0 0.001", false, 40.6, 40.83},
    {"embedded_pair_tip_buckling_tenths", "embedded_pair_tip_buckling.inp", "0.1 0.001", false, 40.6, 40.83},
    // Four piles in soft clay settled 1 mm at the cap's origin, the other
    // freedoms free: a straight path, the cap never leaving rest across.
    // Steps of a tenth once stopped at 30 % on the iteration limit, and of a
    // fiftieth at 8 %: the round-off across grew some 400 times a step, the
    // head stiffnesses differenced over their base step on the cube-root
    // curves at rest.
    {"given_settlement_soft_clay_group_tenths", "given_settlement_soft_clay_group.inp", "0.1 0.001", true, 0, 0},
    {"given_settlement_soft_clay_group_fiftieths", "given_settlement_soft_clay_group.inp", "0.02 0.001", true, 0, 0},
    // Two pipes pinned to a plane cap in sand, built at a hundredth of full
    // size (pipes 3 mm across, 1 mm4): they sway at 34.09 % of the load by
    // theory, where the full-size pair in English units ends at 33.98 %.
    // Their inertia, below a floor of 1e-10 in model units, was once taken
    // for a missing one and replaced by the solid bar's (four times as
    // stiff), and the model completed past its sway.
    {"small_pinned_pair_sand_one_step", "small_pinned_pair_sand.inp", "1.0 0.001", false, 33.5, 34.1},
    {"small_pinned_pair_sand_tenths", "small_pinned_pair_sand.inp", "0.1 0.001", false, 33.5, 34.1},
};

// The four fixed-head pipes of the sway table above, built at a hundredth, a
// tenth, ten and a hundred times their size: every length times s, the
// section's area times s^2 and its second moments times s^4, the load and
// the axial forces times s^2, the torques times s^3, the clay's strength
// kept and its unit weight over s (so that its curves, p over s against y
// over s, are the same). The column loads, pi^2 EI / L^2, go with s^2 as the
// load does, and the sway comes at the same fraction of it. With absolute lengths in the count's rule (the
// freedoms within a fixed length of rest left out of it), the same
// foundation at a tenth of its size once completed past the buckling; at a
// hundredth its pipes' 1 mm4, taken for a missing inertia, did.
TEST_F(cap_acceptance_run, TheSquareGroupSwaysAtOneFractionFromAHundredthToAHundredTimesItsSize) {
  const std::string d = read_file(std::string(KARVO_SOURCE_DIR) + "/tests/decks/paths/sway_soft_clay_square_group.inp");
  auto g = [](double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.6g", v);
    return std::string(b);
  };
  for (const double s : {0.01, 0.1, 10.0, 100.0}) {
    SCOPED_TRACE(s);
    std::string t = d;
    t = replaced(t, "4.0 4.0 1.0 0.0 0.0 0", g(4 * s) + " " + g(4 * s) + " " + g(s) + " 0.0 0.0 0");
    t = replaced(t, "24000.0 0.0 0.0", g(24000 * s * s) + " 0.0 0.0");
    t = replaced(t, "1.0E-5 1.0E-5 1.0 0.001", "1.0E-5 " + g(1e-5 * s) + " 1.0 0.001");
    t = replaced(t, "100 20.0 1\n0.0 20.0 1", "100 " + g(20 * s) + " 1\n0.0 " + g(20 * s) + " 1");
    t = replaced(t, "300.0 280.0 0.0", g(300 * s) + " " + g(280 * s) + " 0.0");
    t = replaced(t, "7.7E7 9110.0 1.0E8 1.0E8 0.0 1.5E4 0.0 0.0 2.0E8 0.0 942.0",
                 "7.7E7 " + g(9110 * s * s) + " " + g(1e8 * std::pow(s, 4)) + " " + g(1e8 * std::pow(s, 4)) +
                     " 0.0 " + g(1.5e4 * std::pow(s, 4)) + " 0.0 0.0 2.0E8 0.0 " + g(942 * s));
    t = replaced(t, "8.0 40.0\n", g(8 * s) + " " + g(40 * s) + "\n");
    t = replaced(t, "6.0 20.0 0.0 0.0 0.0 0.5 0.5", g(6.0 / s) + " 20.0 0.0 0.0 0.0 0.5 0.5");
    t = replaced(t, "-100000.0 -1.0\n-50000.0 -0.01\n0.0 0.0\n50000.0 0.01\n100000.0 1.0",
                 g(-1e5 * s * s) + " " + g(-s) + "\n" + g(-5e4 * s * s) + " " + g(-0.01 * s) + "\n0.0 0.0\n" +
                     g(5e4 * s * s) + " " + g(0.01 * s) + "\n" + g(1e5 * s * s) + " " + g(s));
    t = replaced(t, "-100000.0 -0.01\n0.0 0.0\n100000.0 0.01",
                 g(-1e5 * s * s * s) + " -0.01\n0.0 0.0\n" + g(1e5 * s * s * s) + " 0.01");
    for (const char* yz : {"-1.5 -1.5", "1.5 -1.5", "-1.5 1.5", "1.5 1.5"}) {
      const std::string from = std::string("0.0 ") + yz + " 0.0 90.0 0.0 8.0";
      double y = 0.0, z = 0.0;
      std::sscanf(yz, "%lf %lf", &y, &z);
      t = replaced(t, from, "0.0 " + g(y * s) + " " + g(z * s) + " 0.0 90.0 0.0 " + g(8 * s));
    }
    run(t);
    const double at = partial_percent(out(".sta"));
    // Where the full-size group sways (47.66 %), within one smallest
    // increment.
    EXPECT_NEAR(at, 47.66, 0.1) << read_file(dir_ / "ex.sta");
    int limit = 0;
    for (const auto& l : out(".run"))
      limit += l.find("THE LOAD PATH REACHES A LIMIT: BETWEEN LOAD FRACTIONS") != std::string::npos;
    EXPECT_EQ(limit, 1);
  }
}

// A lone pipe (EI 2e4 kN m2) fixed to a spatial cap, standing 8 m free and
// 12 m in the ground on user p-y curves along its whole length (linear,
// 3e4 kN/m2), 1000 kN straight down: the cap sways and turns with the head,
// and the column buckles as a cantilever on a Winkler subgrade, at 572.8 kN
// (with the subgrade from the ground; 582.6 kN with it from half a node
// spacing above, as the nodal springs take it; 771 kN on a rigid base). The
// soil layers are named soft clay, stiff clay without free water or an
// elastic subgrade, but the curves are the user's, with a finite slope at
// rest, and the cap's count reads the sway and the turn at rest coupled.
// Read by the layers' soil codes, the soft clays' rule once took each alone
// (the sway with the head held turns only at four times the load) and the
// case completed past the buckling.
TEST_F(cap_acceptance_run, AColumnOnUserCurvesBucklesWhateverTheLayersAreNamed) {
  const std::string d =
      read_file(std::string(KARVO_SOURCE_DIR) + "/tests/decks/paths/lone_column_user_curves_in_soft_clay.inp");
  for (const char* code : {"1", "3", "12"}) {
    for (const char* steps : {"1.0 0.001", "0.1 0.001"}) {
      SCOPED_TRACE(std::string("soil code ") + code + ", steps " + steps);
      run(replaced(replaced(d, "SOIL LAYERS\n1\n1 1\n", std::string("SOIL LAYERS\n1\n1 ") + code + "\n"),
                   "1.0E-5 1.0E-5 1.0 0.001", std::string("1.0E-5 1.0E-5 ") + steps));
      const double at = partial_percent(out(".sta"));
      EXPECT_GE(at, 57.0) << read_file(dir_ / "ex.sta");
      EXPECT_LE(at, 59.0);
      int limit = 0;
      for (const auto& l : out(".run"))
        limit += l.find("THE LOAD PATH REACHES A LIMIT: BETWEEN LOAD FRACTIONS") != std::string::npos;
      EXPECT_EQ(limit, 1);
    }
  }
}

// Two fixed-head pipes at +-1 m in soft clay under 50 kN straight down, by
// hand: each pile carries 25 kN on its axial curve of 3000 kN per 0.01 m, so
// the cap goes down 25 / 3e5 = 8.333e-5 m, neither swaying nor turning (the
// pair is symmetric). Every step size reaches it.
TEST_F(cap_acceptance_run, SoftClayPairUnderAVerticalLoadMatchesTheHandAnswer) {
  const std::string d = read_file(std::string(KARVO_SOURCE_DIR) + "/tests/decks/paths/soft_clay_pair_vertical.inp");
  // The same pair 1000 m from the origin, loaded at its centre.
  const std::string far = replaced(replaced(replaced(d, "0.0 -1.0 0.0 0.0", "0.0 999.0 0.0 0.0"), "0.0 1.0 0.0 0.0",
                                            "0.0 1001.0 0.0 0.0"),
                                   "50.0 0 0 0 0 0 0 0 0", "50.0 0 0 0 0 0 0 1000.0 0");
  for (const std::string* deck : {&d, &far}) {
    for (const char* steps : {"1.0 0.001", "0.1 0.001", "0.02 0.001"}) {
      SCOPED_TRACE(std::string(steps) + (deck == &far ? ", far" : ""));
      run(replaced(*deck, "1.0E-5 1.0E-5 1.0 0.001", std::string("1.0E-5 1.0E-5 ") + steps));
      const std::vector<double> u = cap_displacement(out(".dat"));
      ASSERT_EQ(u.size(), 3u) << read_file(dir_ / "ex.sta");
      // The settlement at the pair's centre (the origin's vertical less its
      // rotation times the 1000 m to it).
      const double centre = deck == &far ? u[0] - 1000.0 * u[2] : u[0];
      EXPECT_NEAR(centre, 25.0 / 3.0e5, 1e-6 * 25.0 / 3.0e5);
      // At the origin 1000 m away the cap turns by round-off of the moment
      // arm: 1e-9 rad moves the pile heads 1e-6 m.
      EXPECT_LE(std::fabs(u[1]), deck == &far ? 1e-6 : 1e-9);
      EXPECT_LE(std::fabs(u[2]), 1e-9);
    }
  }
  // A lateral load of 5 N with it is not held at rest: the cap sways with
  // it (2.4e-10 m) at every step size as in one step.
  const std::string lateral = replaced(d, "50.0 0 0 0 0 0 0 0 0", "50.0 0.005 0 0 0 0 0 0 0");
  std::vector<double> one;
  for (const char* steps : {"1.0 0.001", "0.1 0.001"}) {
    SCOPED_TRACE(std::string(steps) + ", lateral");
    run(replaced(lateral, "1.0E-5 1.0E-5 1.0 0.001", std::string("1.0E-5 1.0E-5 ") + steps));
    const std::vector<double> u = cap_displacement(out(".dat"));
    ASSERT_EQ(u.size(), 3u) << read_file(dir_ / "ex.sta");
    EXPECT_GT(u[1], 1e-10);
    if (one.empty()) one = u;
    else EXPECT_NEAR(u[1], one[1], 1e-3 * one[1]);
  }
}

// Four piles 2 x 2 under 11600 kN, 40 kN across and moments: three on
// curves flat at 3000 kN past 10 mm, one rising to 3000 kN at 10 mm and on
// to 3500 kN at 30 mm, with a wiggle just past its peak, the kind a
// digitised load test has. Near 91 % of the load the three are flat and
// the fourth passes its peak: over the wiggle it snaps, and the cap jumps
// by what the wiggle sheds over the stiffness of the group, that pile's
// rise alone, 25 000 kN/m. A wiggle of 2 N over 10 nm makes a jump of 9e-8
// m, below the cap's tolerance of its movement (1e-5 of 0.022 m): every
// step size passes it to the state of the curve without it, moved by the
// wiggle's width. One of 10 N makes a jump of 4.5e-7 m, which the
// tolerance sees: a snap, at every step size, where the pile reaches its
// peak. The 2 N wiggle once ended there too.
TEST_F(cap_acceptance_run, AWiggleWhoseJumpTheToleranceCannotSeeIsPassed) {
  const std::string d =
      read_file(std::string(KARVO_SOURCE_DIR) + "/tests/decks/paths/one_softening_pile_of_four.inp");
  const std::string curve = "1 6\n-1000.0 -1.0\n-1000.0 -0.01\n0.0 0.0\n3000.0 0.01\n2000.0 0.03\n2000.0 1.0\n";
  const std::string load = "\n10000.0 40 1000.0 0 -1000.0 0 0 0 0\n";
  ASSERT_NE(d.find(curve), std::string::npos);
  ASSERT_NE(d.find(load), std::string::npos);
  const std::string base = replaced(d, load, "\n11600.0 40 1000.0 0 -1000.0 0 0 0 0\n");
  auto with = [&](const std::string& dip) {
    return replaced(base, curve,
                    std::string(dip.empty() ? "1 6" : "1 7") +
                        "\n-1000.0 -1.0\n-1000.0 -0.01\n0.0 0.0\n3000.0 0.01\n" + dip + "3500.0 0.03\n3500.0 1.0\n");
  };
  const std::string control = "1.0E-5 1.0E-5 1.0 0.001";
  run(with(""));
  const std::vector<double> smooth = cap_displacement(out(".dat"));
  ASSERT_EQ(smooth.size(), 6u) << read_file(dir_ / "ex.sta");
  for (const char* steps : {"1.0 0.001", "0.1 0.001", "0.02 0.001"}) {
    SCOPED_TRACE(steps);
    run(replaced(with("2999.998 0.01000001\n"), control, std::string("1.0E-5 1.0E-5 ") + steps));
    const std::vector<double> u = cap_displacement(out(".dat"));
    ASSERT_EQ(u.size(), 6u) << read_file(dir_ / "ex.sta");
    // The settlement, 11.39 mm, moved by at most a few widths of the wiggle.
    EXPECT_NEAR(u[0], smooth[0], 5e-8);
    run(replaced(with("2999.99 0.01000001\n"), control, std::string("1.0E-5 1.0E-5 ") + steps));
    const double at = partial_percent(out(".sta"));
    EXPECT_GT(at, 90.0) << read_file(dir_ / "ex.sta");
    EXPECT_LT(at, 92.0);
    int snap = 0;
    for (const auto& l : out(".res")) snap += l.find("A SNAP") != std::string::npos;
    EXPECT_EQ(snap, 1);
  }
}

// The 2 x 2 group under 12800 kN and 400 kN-m on axial curves that dip
// 10 kN over 0.1 mm after their 3000 kN peak (also 5 and 50 kN): with one
// row on the dip the cap's tangent has a negative pivot (the rows'
// stiffnesses -2e5 and 6e5 kN/m), and the row snaps over the dip. At the
// smallest increment Newton finds no state and its iterates swing across
// the peak: the path ends on that crossing, between the loads at which the
// heavy row reaches its peak with all the moment on the piles' axial forces
// and with none of it (3000 / 3300 and 3000 / 3200 of the load), not on the
// iteration limit, whose advice of more iterations did not mend it. By
// tenths and fiftieths the iterates swing between a state before the peak
// and one on the dip, and each is judged with the tangent of the other:
// judged with the slopes the rows landed on, the dip's own, the foundation
// seemed to hold them, and those step sizes ended on the iteration limit.
TEST_F(cap_acceptance_run, IteratesAcrossAPeakTheGroupCannotHoldEndTheStepAsASnap) {
  const std::string d =
      read_file(std::string(KARVO_SOURCE_DIR) + "/tests/decks/paths/group_tiny_dip_after_peak.inp");
  ASSERT_NE(d.find("\n2999.99 0.0101\n"), std::string::npos);
  for (const char* dip : {"\n2995.0 0.0101\n", "\n2990.0 0.0101\n", "\n2950.0 0.0101\n"}) {
    for (const char* steps : {"1.0 0.001", "0.1 0.001", "0.02 0.001"}) {
      SCOPED_TRACE(std::string(dip).substr(1, 6) + ", steps " + steps);
      run(replaced(replaced(d, "\n2999.99 0.0101\n", dip), "1.0E-5 1.0E-5 1.0 0.001",
                   std::string("1.0E-5 1.0E-5 ") + steps));
      const double at = partial_percent(out(".sta"));
      EXPECT_GE(at, 100.0 * 3000.0 / 3300.0) << read_file(dir_ / "ex.sta");
      EXPECT_LE(at, 100.0 * 3000.0 / 3200.0);
      for (const char* ext : {".res", ".run"}) {
        int snap = 0, limit = 0;
        for (const auto& l : out(ext)) {
          snap += l.find("WHERE THE FOUNDATION CANNOT HOLD IT ON THE FALL") != std::string::npos &&
                  l.find("A SNAP;") != std::string::npos;
          limit += l.find("THE ITERATION LIMIT STOPPED THE STEP") != std::string::npos;
        }
        EXPECT_EQ(snap, 1) << ext;
        EXPECT_EQ(limit, 0) << ext;
      }
      int advice = 0;
      for (const auto& l : out(".sum"))
        advice += l.find("SMALLER STEPS WILL NOT CARRY THE LOAD PAST IT") != std::string::npos;
      EXPECT_EQ(advice, 1);
    }
  }
}

// Two fixed-head pipes at +-1 m in stiff clay without free water
// (quarter-power p-y curves, no finite slope at rest) under 500 kN down with
// a millionth of it across, by hand: each pile carries 250 kN on its axial
// curve of 3000 kN per 0.01 m, X = 500 / (2 x 3e5) m, and the sway that
// balances 0.5 N on quarter-power curves is far below a nanometre. That
// balance lies deep inside the length the tangent is differenced over, where
// Newton swings about it; the swing is halved until the state balances
// rather than given up at the cap tolerance. Steps of a tenth and of a
// fiftieth once ended at 91.72 % and 40.62 %, twice the load at 43 % and
// 30 %.
TEST_F(cap_acceptance_run, TinyLateralLoadOnStiffClayWithoutWaterMatchesTheHandAnswer) {
  const std::string d =
      read_file(std::string(KARVO_SOURCE_DIR) + "/tests/decks/paths/stiff_clay_dry_pair_tiny_lateral.inp");
  const std::string load = "500 0.0005 0.00035 0 0 0 0 0 0";
  ASSERT_NE(d.find(load), std::string::npos);
  const std::pair<const char*, double> loads[] = {
      {"500 0.0005 0.00035", 1.0}, {"1000 0.001 0.0007", 2.0}, {"-500 -0.0005 -0.00035", -1.0}};
  for (const auto& [given, f] : loads) {
    const std::string scaled = std::string(given) + " 0 0 0 0 0 0";
    for (const char* steps : {"0.1 0.001", "0.02 0.001"}) {
      SCOPED_TRACE(std::to_string(f) + " times, steps " + steps);
      run(replaced(replaced(d, load, scaled), "1.0E-5 1.0E-5 1.0 0.001", std::string("1.0E-5 1.0E-5 ") + steps));
      const std::vector<double> u = cap_displacement(out(".dat"));
      ASSERT_EQ(u.size(), 3u) << read_file(dir_ / "ex.sta");
      EXPECT_NEAR(u[0], f * 500.0 / 6.0e5, 1e-6 * 500.0 / 6.0e5);
      EXPECT_LE(std::fabs(u[1]), 1e-9);
      EXPECT_LE(std::fabs(u[2]), 1e-9);
    }
  }
}

// The same pair in soft clay (cube-root p-y curves) under 500 kN down with a
// millionth of it across and a moment, alone and together, reversed, in one
// step, by tenths and by fiftieths. Near rest the soil holds the piles just
// below their heads and the cap's response to such loads is that of an
// elastic frame: the vertical by hand, X = 500 / (2 x 3e5) m; sway and
// rotation by theory, a flexibility that is positive definite and
// symmetric (the sway per unit moment equals the rotation per unit
// lateral load, Maxwell), loads that superpose and a mirror for reversed
// loads. The sway lies 2e-11 m from rest, 2e-8 of the settlement; the plane
// cap once differenced it over a step spanning rest and reached no state at
// any step size, with a crust of sand over the clay too.
TEST_F(cap_acceptance_run, TinyLateralLoadOnSoftClayIsAnElasticFramesResponse) {
  const std::string d = read_file(std::string(KARVO_SOURCE_DIR) + "/tests/decks/paths/soft_clay_pair_tiny_lateral.inp");
  const std::string load = "500 0.0005 0.00035 0 0 0 0 0 0", control = "1.0E-5 1.0E-5 1.0 0.001";
  ASSERT_NE(d.find(load), std::string::npos);
  const double H = 0.0005, M = 0.00035, X = 500.0 / 6.0e5;
  for (const char* steps : {"1.0 0.001", "0.1 0.001", "0.02 0.001"}) {
    SCOPED_TRACE(steps);
    auto state = [&](const std::string& given) {
      run(replaced(replaced(d, load, given + " 0 0 0 0 0 0"), control, std::string("1.0E-5 1.0E-5 ") + steps));
      const std::vector<double> u = cap_displacement(out(".dat"));
      EXPECT_EQ(u.size(), 3u) << given << "\n" << read_file(dir_ / "ex.sta");
      return u.size() == 3u ? u : std::vector<double>(3, 0.0);
    };
    const std::vector<double> h = state("500 0.0005 0"), m = state("500 0 0.00035"), both = state("500 0.0005 0.00035"),
                              back = state("-500 -0.0005 -0.00035");
    for (const auto* u : {&h, &m, &both}) {
      EXPECT_NEAR((*u)[0], X, 1e-6 * X);
      EXPECT_LE(std::fabs((*u)[1]), 1e-9);
      EXPECT_LE(std::fabs((*u)[2]), 1e-9);
    }
    // Flexibility: sway and rotation per unit lateral load and per unit moment.
    const double fyh = h[1] / H, fth = h[2] / H, fym = m[1] / M, ftm = m[2] / M;
    EXPECT_GT(fyh, 0.0);
    EXPECT_GT(ftm, 0.0);
    EXPECT_GT(fyh * ftm - fym * fth, 0.0);
    EXPECT_NEAR(fym, fth, 0.05 * std::fabs(fth));
    for (int i = 1; i < 3; ++i) {
      EXPECT_NEAR(both[i], h[i] + m[i], 0.05 * std::fabs(both[i])) << i;
      EXPECT_NEAR(back[i], -both[i], 0.01 * std::fabs(both[i])) << i;
    }
    EXPECT_NEAR(back[0], -X, 1e-6 * X);
  }
  // Under a crust of sand 0.1 and 0.5 m deep, and four rows pulled up with
  // 1 N across and 1 N-m: a state at every step size, X by hand.
  const std::string soft = "1\n1 1\n0.0 40.0\n1 9\n6.0 10.0 0 0 0 0.02 0.5 0 0";
  ASSERT_NE(d.find(soft), std::string::npos);
  for (const char* top : {"0.1", "0.5"}) {
    const std::string crust = std::string("2\n1 4\n0.0 ") + top + "\n1 9\n10 0 34 0 0 0 0 0 0\n1 1\n" + top +
                              " 40.0\n1 9\n6.0 10.0 0 0 0 0.02 0.5 0 0";
    for (const char* steps : {"1.0 0.001", "0.1 0.001", "0.02 0.001"}) {
      SCOPED_TRACE(std::string("crust ") + top + ", steps " + steps);
      run(replaced(replaced(d, soft, crust), control, std::string("1.0E-5 1.0E-5 ") + steps));
      const std::vector<double> u = cap_displacement(out(".dat"));
      ASSERT_EQ(u.size(), 3u) << read_file(dir_ / "ex.sta");
      EXPECT_NEAR(u[0], X, 1e-6 * X);
      EXPECT_LE(std::fabs(u[1]), 1e-9);
      EXPECT_LE(std::fabs(u[2]), 1e-9);
    }
  }
  const std::string rows = read_file(std::string(KARVO_SOURCE_DIR) + "/tests/decks/paths/soft_clay_rows_uplift.inp");
  const std::string up = "\n-265.94 0 0 0 0 0 0 0 0\n";
  ASSERT_NE(rows.find(up), std::string::npos);
  run(replaced(rows, control, "1.0E-5 1.0E-5 1.0 1.0"));
  const std::vector<double> alone = cap_displacement(out(".dat"));
  ASSERT_EQ(alone.size(), 3u) << read_file(dir_ / "ex.sta");
  for (const char* steps : {"1.0 0.001", "0.1 0.001", "0.02 0.001"}) {
    SCOPED_TRACE(std::string("rows pulled up, steps ") + steps);
    run(replaced(replaced(rows, up, "\n-265.94 0.001 0.001 0 0 0 0 0 0\n"), control,
                 std::string("1.0E-5 1.0E-5 ") + steps));
    const std::vector<double> u = cap_displacement(out(".dat"));
    ASSERT_EQ(u.size(), 3u) << read_file(dir_ / "ex.sta");
    EXPECT_NEAR(u[0], alone[0], 1e-6 * std::fabs(alone[0]));
    EXPECT_LE(std::fabs(u[1]), 1e-9);
    EXPECT_LE(std::fabs(u[2]), 1e-9);
  }
}

// The soft-clay pair under 500 kN with a crust of 0.1 m on top: sand, stiff
// clay with free water, stiff clay without it (quarter-power curves, which
// have no finite slope at rest either). By hand, as without the crust: each
// pile carries 250 kN on its axial curve of 3000 kN per 0.01 m, X = 500 /
// (2 x 3e5) m, no sway, no rotation. The rules for curves without a finite
// slope at rest once looked only at the soil at the heads, and every crust
// ended with no state at every step size.
TEST_F(cap_acceptance_run, VerticalLoadOnACrustOverSoftClayMatchesTheHandAnswer) {
  const std::string d =
      read_file(std::string(KARVO_SOURCE_DIR) + "/tests/decks/paths/crust_over_soft_clay_pair_vertical.inp");
  const std::string sand = "1 4\n0.0 0.1\n1 9\n10 0 34 0 0 0 0 0 0";
  ASSERT_NE(d.find(sand), std::string::npos);
  for (const char* crust : {"1 4\n0.0 0.1\n1 9\n10 0 34 0 0 0 0 0 0", "1 2\n0.0 0.1\n1 9\n9.0 100.0 0 0 0 0.005 0 0 0",
                            "1 3\n0.0 0.1\n1 9\n9.0 100.0 0 0 0 0.005 0 0 0"}) {
    SCOPED_TRACE(std::string(crust).substr(0, 3));
    settles_at_every_step_size(replaced(d, sand, crust), 500.0 / 6.0e5, 1e-9);
  }
}

// Four piles on user p-y curves whose first point lies at 1 mm, under
// 1000 kN down: below that point a curve runs straight from rest to it, so
// the soil at rest holds nothing and the piles stand on it as on any
// curve. By hand each carries 250 kN on its axial curve of 3000 kN per
// 0.01 m, X = 1000 / (4 x 3e5) m, with no sway. Carried back along its
// first segment, the curve held 6.9 kN/m at rest, an infinite secant there,
// and no step size reached a state.
TEST_F(cap_acceptance_run, UserCurvesThatStartOffRestRunFromRest) {
  const std::string d =
      read_file(std::string(KARVO_SOURCE_DIR) + "/tests/decks/paths/user_curves_from_1_mm_vertical.inp");
  settles_at_every_step_size(d, 1000.0 / 1.2e6, 1e-12);
}

// Six pipes pushed across to their lateral limit: the one-step path has
// states to 0.775 of the load and none from 0.78. The failed step's
// iterates wander without closing on a state, with 100 cap iterations as
// with 1000, on a path gone soft while the axial curves have room: the
// group's capacity across the piles, where the warning once advised more
// cap iterations, which ended at the same state.
TEST_F(cap_acceptance_run, APathThatWandersAtItsLateralLimitIsTheGroupsCapacity) {
  run(read_file(std::string(KARVO_SOURCE_DIR) + "/tests/decks/paths/six_pipes_at_lateral_limit.inp"));
  const double at = partial_percent(out(".sta"));
  EXPECT_GE(at, 77.0) << read_file(dir_ / "ex.sta");
  EXPECT_LE(at, 78.0);
  for (const char* ext : {".res", ".sum"}) {
    const std::string t = read_file(dir_ / (std::string("ex") + ext));
    EXPECT_NE(t.find("THE GROUP'S CAPACITY: BETWEEN LOAD FRACTIONS"), std::string::npos) << ext << t;
    EXPECT_NE(t.find("CHECK IT AGAINST THE LATERAL CAPACITY OF THE"), std::string::npos) << ext;
    EXPECT_EQ(t.find("MORE CAP ITERATIONS (VALUE 6"), std::string::npos) << ext;
  }
}

// The pinned pair of the sway table with 1e-3 of its load across: an
// imperfect column, it sways without bound before the perfect pair's 47.7 %
// (the one-step curve has states to 0.234, the head 50 mm across, and none
// from 0.236). The vertical load does little work in the sway, so the
// path's stiffness in work stays near 0.6; the end is told as a sway of the
// cap across the load in the results and the summary, with the advice of
// stiffer piles, where it was told as the iteration limit (more iterations
// ended it at the same place). The fixed-head square group with 1e-3 of its
// load across and small moments (the one-step curve has states to 0.208 and
// none from 0.21) ends on a lateral pile solution that did not close at an
// iterate beyond its sway: told as the sway too, where it advised more
// iterations of the pile solution (1000 ended it at the same place).
TEST_F(cap_acceptance_run, AnImperfectPairThatSwaysWithoutBoundIsALimitOfThePath) {
  const struct {
    const char* deck;
    const char* load;  // the load line in place of the deck's own ("": as it is)
    const char* steps;
    double lo, hi;
  } rows[] = {
      {"sway_soft_clay_pinned_pair_imperfect.inp", "", "1.0 0.001", 23.3, 23.6},
      {"sway_soft_clay_pinned_pair_imperfect.inp", "", "0.1 0.001", 23.3, 23.6},
      {"sway_soft_clay_square_group.inp", "24000.0 24.0 12.0 16.8 7.2 4.8 0.0 0.0 0.0", "0.02 0.001", 20.5, 21.0},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(std::string(r.deck) + " " + r.steps);
    std::string d = read_file(std::string(KARVO_SOURCE_DIR) + "/tests/decks/paths/" + r.deck);
    if (*r.load) d = replaced(d, "24000.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0", r.load);
    run(replaced(d, "1.0E-5 1.0E-5 1.0 0.001", std::string("1.0E-5 1.0E-5 ") + r.steps));
    ends_told(r.lo, r.hi,
              {"THE LOAD PATH REACHES A LIMIT: BETWEEN LOAD FRACTIONS", "THE PILE CAP SWAYS ACROSS THE LOAD",
               "STIFFER, SHORTER, BATTERED OR MORE PILES RAISE THE LIMIT"},
              {"THE ITERATION LIMIT STOPPED", "MORE CAP ITERATIONS (VALUE 6", "MAY CLOSE IT"});
  }
}

// Four piles on odd axial curves that dip past their 3000 kN peaks and rise
// again to 3500 kN, under 12800 kN: all four reach their peaks together at
// 12000 / 12800 = 93.75 % by hand, and the path ends there, within the
// smallest increment, as a limit at the peaks (a snap: the curves rise
// again beyond the dip) whatever the dip's depth, the step size or the
// sign of the load. It was told as a buckling, the iteration limit or a
// snap by depth and step.
TEST_F(cap_acceptance_run, FourPilesReachingTheirPeaksTogetherEndThereAsTheGroupsPeak) {
  const std::string d =
      read_file(std::string(KARVO_SOURCE_DIR) + "/tests/decks/paths/four_piles_at_their_peaks.inp");
  const struct {
    const char* dip;  // the valley's value past the peak
    const char* steps;
    bool reversed;
  } rows[] = {
      {"2999.99", "1.0 0.001", false}, {"2999.99", "0.1 0.001", true}, {"2990", "1.0 0.001", false},
      {"2500", "1.0 0.001", true},     {"2500", "0.25 0.001", false},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(std::string(r.dip) + " " + r.steps + (r.reversed ? " reversed" : ""));
    std::string t = replaced(d, "1.0E-5 1.0E-5 1.0 0.001", std::string("1.0E-5 1.0E-5 ") + r.steps);
    t = replaced(replaced(t, "2999.99 0.0101", std::string(r.dip) + " 0.0101"), "-2999.99 -0.0101",
                 std::string("-") + r.dip + " -0.0101");
    if (r.reversed) t = replaced(t, "\n12800 0 0 0 0", "\n-12800 0 0 0 0");
    run(t);
    ends_told(93.75 - 0.1 - 1e-9, 93.75 + 1e-9,
              {"THE LOAD PATH REACHES A LIMIT: BETWEEN LOAD FRACTIONS", "OF THE PEAKS NEXT AHEAD ON THEIR AXIAL CURVES",
               "BEYOND THEIR PEAKS, OR ADD PILES"},
              {"A BUCKLING", "THE ITERATION LIMIT STOPPED", "MORE CAP ITERATIONS (VALUE 6"});
  }
}

// Ends at the piles' axial capacity, told as the group's capacity in the
// results and the summary, with the advice of the axial capacity: a plane
// pier under four times D + L + W whose outer row passes the end of its
// axial curves while the other rows have room (once "PILE CAP EQUILIBRIUM
// NOT FOUND" with the advice of a smaller increment, which ended it at the
// same place), and four piles in a crust over soft clay that reach 99.7 %
// of the peaks of their axial curves (once "A BUCKLING", with the advice
// of stiffer or more piles).
TEST_F(cap_acceptance_run, ARowDoneOrPilesAtTheirPeaksAreTheGroupsCapacity) {
  const struct {
    const char* deck;
    double lo, hi;
    const char* says;
  } rows[] = {
      {"pier_row_at_axial_capacity.inp", 57.5, 59.0, "WHERE THE AXIAL CURVE OF PILE GROUP    3"},
      {"crust_group_at_axial_capacity.inp", 43.0, 44.5, "OF THE HIGHEST FORCES AHEAD ON THEIR AXIAL"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.deck);
    run(read_file(std::string(KARVO_SOURCE_DIR) + "/tests/decks/paths/" + r.deck));
    const double at = partial_percent(out(".sta"));
    EXPECT_GE(at, r.lo) << read_file(dir_ / "ex.sta");
    EXPECT_LE(at, r.hi);
    for (const char* ext : {".res", ".sum"}) {
      const std::string t = read_file(dir_ / (std::string("ex") + ext));
      EXPECT_NE(t.find("THE GROUP'S CAPACITY: BETWEEN LOAD FRACTIONS"), std::string::npos) << ext << t;
      EXPECT_NE(t.find("CHECK IT AGAINST THE AXIAL CAPACITY OF THE PILES"), std::string::npos) << ext;
      EXPECT_EQ(t.find("A SMALLER SMALLEST INCREMENT"), std::string::npos) << ext;
      EXPECT_EQ(t.find("(A BUCKLING)"), std::string::npos) << ext;
    }
    EXPECT_NE(read_file(dir_ / "ex.res").find(r.says), std::string::npos);
  }
}

// A lone pile whose axial curve creeps from 1000 to 1040 kN over 300 mm and
// then rises to 1500 kN, under 1450 kN: by hand it settles 0.3 + 0.01 x
// 410 / 460 = 0.308913 m, at every step size. From the creep, Newton's
// tangent (133 kN/m) overshoots the rise onto the flat top of the curve;
// cut back onto the rise, the out-of-balance is larger than in the creep
// but Newton from there turns back onto the answer. Larger steps once
// stopped in the creep at 71.7 %, told first as the group's capacity, then
// as a singular tangent.
TEST_F(cap_acceptance_run, ACreepingCurveIsCrossedAtEveryStepSize) {
  const std::string d = read_file(std::string(KARVO_SOURCE_DIR) + "/tests/decks/paths/creeping_axial_curve.inp");
  for (const char* steps : {"1.0 1.0", "1.0 0.001", "0.25 0.001", "0.1 0.001", "0.02 0.001"}) {
    SCOPED_TRACE(steps);
    run(replaced(d, "1.0E-5 1.0E-5 1.0 0.001", std::string("1.0E-5 1.0E-5 ") + steps));
    const std::vector<double> u = cap_displacement(out(".dat"));
    ASSERT_GE(u.size(), 1u) << read_file(dir_ / "ex.sta");
    EXPECT_NEAR(u[0], 0.3 + 0.01 * 410.0 / 460.0, 1e-5);
    for (const char* ext : {".res", ".run", ".sum"})
      for (const auto& l : out(ext)) EXPECT_EQ(l.find("THE GROUP'S CAPACITY"), std::string::npos) << ext << ": " << l;
  }
  // Four times the load, 5800 kN, is past the curve's 1500 kN: every step
  // size ends within its smallest increment below 1500 / 5800, on the rise,
  // where larger steps once stopped in the creep at 17.8 %.
  const std::string x4 = replaced(d, "\n1450 1 0 0 0 0 0 0 0\n", "\n5800 4 0 0 0 0 0 0 0\n");
  for (const char* steps : {"1.0 0.001", "0.25 0.001", "0.1 0.001", "0.02 0.001"}) {
    SCOPED_TRACE(std::string("x4 ") + steps);
    run(replaced(x4, "1.0E-5 1.0E-5 1.0 0.001", std::string("1.0E-5 1.0E-5 ") + steps));
    const double at = partial_percent(out(".sta"));
    EXPECT_LE(at, 100.0 * 1500.0 / 5800.0) << read_file(dir_ / "ex.sta");
    EXPECT_GE(at, 100.0 * 1500.0 / 5800.0 - 0.2);
  }
}

// One pile of four on a torque curve that peaks at 50 kN-m at 0.01 rad and
// falls to 30 kN-m at 0.03 rad, the cap twisted the negative way: the other
// three piles' torque and the lateral resistance of all four hold the cap
// while that pile sheds torque, so its crossing of the peak needs no cut.
// One step and tenths reach the state of fiftieths with that pile past its
// peak, and no step is cut at the crossing (one step once took 66
// iterations, cut nine times down to the smallest increment).
TEST_F(cap_acceptance_run, ACrossingTheFoundationHoldsIsKeptUncut) {
  const std::string d = read_file(std::string(KARVO_SOURCE_DIR) + "/tests/decks/paths/torque_peak_negative_twist.inp");
  run(replaced(d, "1.0E-5 1.0E-5 1.0 0.001", "1.0E-5 1.0E-5 0.02 0.001"));
  const std::vector<double> small = cap_displacement(out(".dat"));
  ASSERT_EQ(small.size(), 6u) << read_file(dir_ / "ex.sta");
  // the twist of the piles, the cap's rotation about the vertical
  EXPECT_LT(small[3], -0.01);
  for (const char* steps : {"1.0 0.001", "0.1 0.001"}) {
    SCOPED_TRACE(steps);
    run(replaced(d, "1.0E-5 1.0E-5 1.0 0.001", std::string("1.0E-5 1.0E-5 ") + steps));
    const std::vector<double> u = cap_displacement(out(".dat"));
    ASSERT_EQ(u.size(), 6u) << read_file(dir_ / "ex.sta");
    for (std::size_t i = 0; i < 6; ++i) EXPECT_NEAR(u[i], small[i], 1e-3 * std::fabs(small[3]) + 1e-9) << i;
    for (const auto& l : out(".run")) EXPECT_EQ(l.find("THE STEP IS CUT"), std::string::npos) << l;
  }
}

// Stiffness by target deflection of four piles in soft clay at three and six
// times the loads: each trial of a level runs the case at a factor, and a
// trial that ends part of the way still measures the deflection of the
// state it reached. The warnings of the failed next step of such a trial
// (piles past their curve ends in an attempt that was not kept) once
// stopped the search as if the state measured had piles past their ends:
// level 2 lost its 0.05-in target and its matrix. Every level prints its
// matrix, and level 2 ends within its 1 % of the target.
TEST_F(cap_acceptance_run, StiffnessLevelsFindTheirTargetsPastATrialReachedInPart) {
  const std::string d = read_file(std::string(KARVO_SOURCE_DIR) + "/tests/decks/stiffness_target_soft_clay.inp");
  for (const char* factor : {"0 5 3 0 0.0 0.0 0 0 0 0 0", "0 5 6 0 0.0 0.0 0 0 0 0 0"}) {
    SCOPED_TRACE(factor);
    run(replaced(d, "0 5 3 0 0.0 0.0 0 0 0 0 0", factor));
    int matrices = 0;
    for (const auto& l : out(".res")) matrices += l.find("EQUIVALENT STIFFNESS MATRIX") != std::string::npos;
    EXPECT_EQ(matrices, 2);
    double last = 0.0;
    for (const auto& l : out(".run"))
      if (l.find("COMPUTED DEF.:") != std::string::npos && l.find("TARGET DEF.:      0.0500") != std::string::npos)
        last = std::strtod(l.substr(l.find("COMPUTED DEF.:") + 14).c_str(), nullptr);
    EXPECT_NEAR(last, 0.05, 0.01 * 0.05);
  }
}

// The same deck's status file tells each trial and level as it ended: the
// trial of level 2 at factor 1 stops where the whole load of the case stops
// (50 %), and says so as the total load does, where it once said "10
// ANALYSIS COMPLETED"; level 1 runs out of target iterations 20 % off its
// 0.025-in target (tolerance 1 %) and says so in the status file (935) and
// in the results and summary reports beside its matrix, where it once said
// "1 ANALYSIS COMPLETED" with no warning.
TEST_F(cap_acceptance_run, TargetTrialsAndLevelsSayHowTheyEnded) {
  run(read_file(std::string(KARVO_SOURCE_DIR) + "/tests/decks/stiffness_target_soft_clay.inp"));
  const std::vector<std::string> sta = out(".sta");
  std::string total, trial_at_one, level1_end;
  for (std::size_t i = 0; i + 1 < sta.size(); ++i) {
    if (sta[i].find("ANALYSIS DUE TO TOTAL LOAD") != std::string::npos) total = sta[i + 1];
    if (sta[i].find("POINT :    2/") != std::string::npos && i + 2 < sta.size() &&
        sta[i + 1].find("ITER :     1 FACTOR :      1.00000") != std::string::npos)
      trial_at_one = sta[i + 2];
    if (sta[i].find("POINT :    2/") != std::string::npos && i > 0) level1_end = sta[i - 1];
  }
  ASSERT_NE(total.find("2 SOLUTION AT"), std::string::npos) << read_file(dir_ / "ex.sta");
  EXPECT_EQ(trial_at_one, total) << read_file(dir_ / "ex.sta");
  // Level 1: the last target line of the log against its tolerance.
  double computed = 0.0, error = 0.0;
  for (const auto& l : out(".run"))
    if (l.find("TARGET DEF.:      0.0250") != std::string::npos) {
      computed = std::strtod(l.substr(l.find("COMPUTED DEF.:") + 14).c_str(), nullptr);
      error = std::strtod(l.substr(l.find("ERROR(%):") + 9).c_str(), nullptr);
    }
  // (the log prints the deflection to four decimals)
  EXPECT_NEAR(error, 100.0 * std::fabs(computed - 0.025) / 0.025, 100.0 * 0.00005 / 0.025);
  ASSERT_GT(error, 1.0);
  EXPECT_EQ(level1_end.rfind("  935 TARGET NOT REACHED, ERROR(%):", 0), 0u) << level1_end;
  EXPECT_NEAR(std::strtod(level1_end.substr(level1_end.find(':') + 1).c_str(), nullptr), error, 1e-3);
  for (const char* ext : {".res", ".sum"}) {
    const std::string t = read_file(dir_ / (std::string("ex") + ext));
    const std::size_t at = t.find("STIFFNESS ESTIMATION: THE TARGET WAS NOT REACHED");
    ASSERT_NE(at, std::string::npos) << ext;
    EXPECT_EQ(t.find("STIFFNESS ESTIMATION: THE TARGET WAS NOT REACHED", at + 1), std::string::npos) << ext;
    EXPECT_NE(t.rfind("STIFFNESS ESTIMATION, POINT :    1 FACTOR :", at), std::string::npos) << ext;
  }
}

// The small snap by tenths: the step across the peak, at the smallest
// increment, lands on the far branch; its probe by half meets a singular
// tangent at the peak and fails in its iteration. The path ends on the snap
// the larger step measured, and the results report says so alone: the
// probe's singular tangent is no word of it.
TEST_F(cap_acceptance_run, APathEndedOnAProbesRefusalIsToldByThatRefusalAlone) {
  const std::string d = read_file(std::string(KARVO_SOURCE_DIR) + "/tests/decks/paths/snap_lone_pile_small.inp");
  run(replaced(d, "1.0E-5 1.0E-5 1.0 0.001", "1.0E-5 1.0E-5 0.1 0.001"));
  EXPECT_NEAR(partial_percent(out(".sta")), 62.5, 0.05) << read_file(dir_ / "ex.sta");
  int snap = 0, singular = 0;
  for (const auto& l : out(".res")) {
    snap += l.find("AND LANDS ABOVE IT ON A FAR BRANCH: A SNAP") != std::string::npos;
    singular += l.find("SINGULAR STIFFNESS MATRIX") != std::string::npos ||
                l.find("DETERMINANT OF STIFFNESS MATRIX IS ZERO") != std::string::npos;
  }
  EXPECT_EQ(snap, 1);
  EXPECT_EQ(singular, 0);
}

class path_outcome : public test::deck_run, public ::testing::WithParamInterface<path_case> {
 protected:
  std::string deck() const {
    return read_file(std::string(KARVO_SOURCE_DIR) + "/tests/decks/paths/" + GetParam().deck);
  }
  bool completed() {
    for (const auto& l : out(".sta"))
      if (l == "    1 ANALYSIS COMPLETED") return true;
    return false;
  }
};

TEST_P(path_outcome, EndsWhereTheOneStepCurveEnds) {
  const path_case& c = GetParam();
  const std::string d = deck();
  if (c.complete) {
    // The one-step state at the full load (a smallest increment of 1.0:
    // no halving, the path without the iteration's help), or the small-step
    // state where the one-step curve leaves the path.
    run(replaced(d, "1.0E-5 1.0E-5 1.0 0.001", std::string("1.0E-5 1.0E-5 ") + c.reference));
    ASSERT_TRUE(completed()) << read_file(dir_ / "ex.sta");
    const std::vector<double> one = cap_displacement(out(".dat"));
    ASSERT_GE(one.size(), 3u);
    run(replaced(d, "1.0E-5 1.0E-5 1.0 0.001", std::string("1.0E-5 1.0E-5 ") + c.steps));
    ASSERT_TRUE(completed()) << read_file(dir_ / "ex.sta");
    const std::vector<double> steps = cap_displacement(out(".dat"));
    ASSERT_EQ(steps.size(), one.size());
    double big = 0.0;
    for (double x : one) big = std::fmax(big, std::fabs(x));
    for (std::size_t i = 0; i < one.size(); ++i) EXPECT_NEAR(steps[i], one[i], 1e-3 * big) << i;
    return;
  }
  run(replaced(d, "1.0E-5 1.0E-5 1.0 0.001", std::string("1.0E-5 1.0E-5 ") + c.steps));
  const double at = partial_percent(out(".sta"));
  EXPECT_GE(at, c.lo) << read_file(dir_ / "ex.sta");
  EXPECT_LE(at, c.hi);
  // The warning says what was measured.
  int limit = 0;
  for (const auto& l : out(".run")) limit += l.find("THE LOAD PATH REACHES A LIMIT: BETWEEN LOAD FRACTIONS") != std::string::npos;
  EXPECT_EQ(limit, c.limit ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(cap_acceptance_run, path_outcome, ::testing::ValuesIn(PATHS),
                         [](const ::testing::TestParamInfo<path_case>& i) { return std::string(i.param.what); });

// Two slender pipe piles pinned to a plane cap, standing 8 m free above
// sand, under 3000 kN down and 10 kN across. Their axial load takes the
// lateral stiffness of the pair to zero near 28 % of it: the path ends in
// a sway limit. One step used to balance the whole load with the cap 4 cm
// against the lateral load, on a lateral tangent of -258 kN/m, and report it
// completed: a state that no loading reaches. Now that state is refused (its
// tangent has a negative determinant), and so is a later one that moves the
// cap against the lateral load: one step ends where steps of a tenth end,
// at the sway limit, swaying with the load, balanced.
TEST_F(cap_acceptance_run, OneStepPastTheSwayLimitEndsAtIt) {
  const std::string deck = read_file(std::string(KARVO_SOURCE_DIR) + "/tests/decks/two_piles_past_sway_limit.inp");
  for (const char* inc : {"1.0 0.001", "0.1 0.001"}) {
    SCOPED_TRACE(inc);
    run(replaced(deck, "1.0E-5 1.0E-5 0.1 0.001", std::string("1.0E-5 1.0E-5 ") + inc));
    const double fraction = partial_percent(out(".sta"));
    EXPECT_GT(fraction, 27.0) << read_file(dir_ / "ex.sta");
    EXPECT_LT(fraction, 29.0);
    const std::vector<group> pair = {{0.0, -1.5, 0.0, 1}, {0.0, 1.5, 0.0, 1}};
    int states = 0;
    EXPECT_LE(worst_balance(out(".dat"), pair, 3, 1e-4, states), 1.0);
    EXPECT_EQ(states, 1);
    const auto dat = out(".dat");
    for (std::size_t j = 0; j + 1 < dat.size(); ++j)
      if (dat[j].find("* DISPLACEMENT OF PILE CAP AT ORIGIN *") != std::string::npos) {
        const auto v = numbers(dat[j + 1]);
        ASSERT_EQ(v.size(), 3u);
        EXPECT_GT(v[1], 0.1) << dat[j + 1];
      }
  }
}

// The reactions (global, n values) of the first ng pile groups of the first
// state of the results data file.
std::vector<std::vector<double>> first_reactions(const lines_t& dat, int ng, int n) {
  std::vector<std::vector<double>> r;
  for (std::size_t j = 0; j + 1 < dat.size() && int(r.size()) < ng; ++j) {
    if (dat[j].find("* PILE TOP DISP. AND REACT. GLOBAL") == std::string::npos) continue;
    const auto v = numbers(dat[j + 1]);
    if (v.size() >= std::size_t(2 * n)) r.emplace_back(v.begin() + n, v.begin() + 2 * n);
  }
  return r;
}

// The spatial example given at a point: its loads there, or a displacement
// there (0.05 in along Y, the other degrees loaded), the whole foundation
// and the point moved by dy, dz ft. The bordered system of the point is
// solved in the frame at the piles, so the pile answers do not depend on
// where the origin lies (it ended with a singular tangent 500 km away).
std::string spatial_at_point(double dy, double dz, bool displacement) {
  std::istringstream in(example("group3d_soft_clay_sand.inp"));
  std::vector<std::string> l;
  for (std::string s; std::getline(in, s);) l.push_back(s);
  l[11] = "0 0 0 0 0 0 0 1";
  char xp[64];
  std::snprintf(xp, sizeof xp, "0.0 %.1f %.1f", dy, dz);
  const std::vector<std::string> point =
      displacement ? std::vector<std::string>{"1 0 1 1 1 1", "0.0 400000.0 0.05 0.0 0.0 0.0",
                                              "0.0 0.0 0.0 0.0 0.0 0.0", xp}
                   : std::vector<std::string>{"1 1 1 1 1 1", "0.0 400000.0 0.0 40000.0 0.0 0.0",
                                              "0.0 0.0 0.0 0.0 0.0 0.0", xp};
  l.insert(l.begin() + 19, point.begin(), point.end());
  std::string d;
  for (const std::string& s : l) d += s + "\n";
  const double y[4] = {-3.0, 3.0, -3.0, 3.0}, z[4] = {-3.0, -3.0, 3.0, 3.0};
  for (int k = 0; k < 4; ++k) {
    char from[64], to[64];
    std::snprintf(from, sizeof from, "0.0 %.1f %.1f 0.0 90.0", y[k], z[k]);
    std::snprintf(to, sizeof to, "0.0 %.1f %.1f 0.0 90.0", dy + y[k], dz + z[k]);
    d = replaced(d, from, to);
  }
  return d;
}

TEST_F(cap_acceptance_run, ConditionsAtAPointFarFromTheOriginCarryTheSamePileForces) {
  for (bool displacement : {false, true}) {
    std::vector<std::vector<double>> first;
    // At the origin, 500 km along Y, and 1000 km along Y and 500 along Z.
    for (const auto& at : {std::pair{0.0, 0.0}, std::pair{1640420.0, 0.0}, std::pair{3280840.0, 1640420.0}}) {
      SCOPED_TRACE(std::to_string(displacement) + " " + std::to_string(at.first));
      run(spatial_at_point(at.first, at.second, displacement));
      const auto sta = out(".sta");
      ASSERT_GE(sta.size(), 3u);
      EXPECT_NE(std::string::npos, read_file(dir_ / "ex.sta").find("    1 ANALYSIS COMPLETED"));
      const auto r = first_reactions(out(".dat"), 4, 6);
      ASSERT_EQ(r.size(), 4u);
      if (first.empty()) {
        first = r;
        continue;
      }
      double fmax = 0.0;
      for (const auto& g : first)
        for (double x : g) fmax = std::fmax(fmax, std::fabs(x));
      for (std::size_t g = 0; g < 4; ++g)
        for (std::size_t j = 0; j < 6; ++j) EXPECT_NEAR(r[g][j], first[g][j], 1e-6 * fmax) << g << " " << j;
    }
  }
}

// A displacement given at a point follows its path like a load: the plane
// abutment with 0.05 m given along Y at the origin and the service vertical
// load held reaches the same state in one step and by steps of 0.1 and 0.01
// (every step gives the fraction of the displacement that it gives of the
// load). The cap stays near rest vertically (a few millimetres, not metres
// down on plunged piles), the reaction at the origin has the sign of the
// displacement given, and by hand the pile-top forces balance the load and
// that reaction.
TEST_F(cap_acceptance_run, GivenDisplacementFollowsItsPathWithTheReactionOfItsSign) {
  const std::string deck =
      read_file(std::string(KARVO_SOURCE_DIR) + "/tests/decks/plane_abutment_given_lateral_displacement.inp");
  std::vector<std::vector<double>> load, disp;
  for (const char* steps : {"1.000000E-05 1.000000E-05 1.0 0.001", "1.000000E-05 1.000000E-05 0.1 0.001",
                            "1.000000E-05 1.000000E-05 0.01 0.001"}) {
    SCOPED_TRACE(steps);
    run(replaced(deck, "1.000000E-05 1.000000E-05 0.01 0.001", steps));
    ASSERT_NE(std::string::npos, read_file(dir_ / "ex.sta").find("    1 ANALYSIS COMPLETED"))
        << read_file(dir_ / "ex.sta");
    const auto dat = out(".dat");
    const std::vector<double> u = cap_displacement(dat);
    ASSERT_EQ(u.size(), 3u);
    EXPECT_NEAR(u[1], 0.05, 1e-9);         // the displacement given
    EXPECT_LT(std::fabs(u[0]), 0.02);      // intact: no plunge
    std::vector<double> P;
    for (std::size_t j = 0; j + 1 < dat.size(); ++j)
      if (dat[j].find("* EQUIVALENT CONCENTRATED LOAD AT ORIGIN *") != std::string::npos) P = numbers(dat[j + 1]);
    ASSERT_EQ(P.size(), 3u);
    EXPECT_NEAR(P[0], 3000.0, 1e-6);       // the vertical load held
    EXPECT_GT(P[1], 0.0);                  // the reaction pushes as the displacement goes
    int states = 0;
    EXPECT_LE(worst_balance(dat, PLANE, 3, 1e-4, states), 1.0);
    EXPECT_EQ(states, 1);
    load.push_back(P);
    disp.push_back(u);
  }
  for (std::size_t k = 1; k < load.size(); ++k) {
    EXPECT_NEAR(load[k][1], load[0][1], 1e-4 * std::fabs(load[0][1])) << k;
    for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(disp[k][i], disp[0][i], 1e-6) << k << " " << i;
  }
}

}  // namespace
}  // namespace karvo
