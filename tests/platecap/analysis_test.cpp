// The plate analysis from its file list to its status: pseudo-time stepping
// with halving and landing, the step output, refused time lines and failed
// pile solutions with their status-file lines, and the plate-cap branch.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/casestate.h"
#include "model/files.h"
#include "model/options.h"
#include "model/status.h"
#include "platecap/plate_support.h"
#include "platecap/platecap.h"
#include "runctl/channels.h"

namespace karvo {
namespace {

using test::read_lines;

// A linear pile: the head forces on the cap are -k u (no coupling), and a
// test may make it report no closure or a status.
struct linear_piles : plate_pile_service {
  double k[6] = {1.0E5, 2.0E4, 3.0E4, 1.0E7, 2.0E7, 3.0E7};
  std::function<bool()> no_closure = [] { return false; };
  int status = 0;
  void forces(int, const double (&u)[6], double (&F)[6], int& st, bool& nc) override {
    for (int i = 0; i < 6; ++i) F[i] = -k[i] * u[i];
    st = status;
    nc = no_closure();
  }
  void tangent(int, const double (&)[6], double (&K)[6][6], int& st, bool& nc) override {
    for (int i = 0; i < 6; ++i)
      for (int j = 0; j < 6; ++j) K[i][j] = i == j ? -k[i] : 0.0;
    st = status;
    nc = no_closure();
  }
};

// A linear pile that writes a stop into the cancel file "deck.stp" as it
// forms its head forces, whenever when() holds.
struct stopping_piles : linear_piles {
  std::function<bool()> when = [] { return true; };
  void forces(int g, const double (&u)[6], double (&F)[6], int& st, bool& nc) override {
    linear_piles::forces(g, u, F, st, nc);
    if (when()) test::write_file("deck.stp", "1\n");
  }
};

// Piles of a limited vertical capacity: the vertical head force (component
// 1, along X) is the elastic one up to fmax and fmax beyond, while the
// tangent stays elastic; a load beyond the capacity of the piles never
// converges. From the pseudo-time soft_after on the tangent is scaled by
// tangent_scale (a tangent far too soft sends the iteration away).
struct capacity_piles : linear_piles {
  double fmax = 1.0E30;
  double tangent_scale = 1.0;
  double soft_after = -1.0;
  void forces(int g, const double (&u)[6], double (&F)[6], int& st, bool& nc) override {
    linear_piles::forces(g, u, F, st, nc);
    if (std::fabs(F[0]) > fmax) F[0] = std::copysign(fmax, F[0]);
  }
  void tangent(int g, const double (&u)[6], double (&K)[6][6], int& st, bool& nc) override {
    linear_piles::tangent(g, u, K, st, nc);
    if (PLATE.TCUR <= soft_after) return;
    for (auto& row : K)
      for (double& x : row) x *= tangent_scale;
  }
};

// A 2 x 2 plate of unit 4-node elements over [0, 2] x [0, 2] carried only by
// four piles at its corners (no restraint), with a load of -10 along z at
// the centre node 5: each pile carries a quarter of the load.
std::string plate_on_piles(const std::string& time_line) {
  std::ostringstream f;
  f << "PLATE ON FOUR CORNER PILES\n";
  f << "9 4 1 4 2 0 1 0 0 0 0 0 0 0 4 1\n";
  f << time_line << "\n";
  f << test::unit_mesh_2x2();
  f << "1 3.0E6 0.2 0.5\n";
  f << "5 0 0 -10 0 0 0\n";
  f << "0.0 0.0\n2.0 0.0\n0.0 2.0\n2.0 2.0\n";
  return f.str();
}

// A 2 x 2 plate of unit 4-node elements over [0, 2] x [0, 2], nodes row by
// row, on w-supports at its four corners (node 1 also u and v, node 3 also
// v), with a load of -10 along z at the centre node 5; optionally one pile
// point at the centre node (where the pile tangent is exact).
std::string corner_plate(const std::string& time_line, bool pile = false) {
  std::ostringstream f;
  f << "CORNER SUPPORTED PLATE\n";
  f << "9 4 1 4 2 4 1 0 0 0 0 0 0 0 " << (pile ? "1 1" : "0 0") << "\n";
  f << time_line << "\n";
  f << test::unit_mesh_2x2();
  f << test::corner_supports_2x2();
  f << "1 3.0E6 0.2 0.5\n";
  f << "5 0 0 -10 0 0 0\n";
  if (pile) f << "1.0 1.0\n";
  return f.str();
}

class plate_run : public test::plate_dir {
 protected:
  void SetUp() override {
    plate_dir::SetUp();
    OPT.reset();
    CASEST.reset();
    FILES.FNINP = "deck.inp";
    const std::pair<int, const char*> run_files[] = {
        {LURUN, "deck.run"}, {LURES, "deck.res"}, {LUSUM, "deck.sum"}, {LUPLOT, "deck.plt"}, {LUSTAT, "deck.sta"}};
    for (const auto& [lu, name] : run_files) ASSERT_TRUE(chan_open(lu, name, open_kind::emptied));
  }
  void TearDown() override {
    OPT.reset();
    CASEST.reset();
    FILES.FNSTOP.clear();
    plate_dir::TearDown();
  }
  // The plate analysis of the plate data file text.
  int analyse(const std::string& text) {
    test::write_file(dir_ / "deck.pdt", text);
    std::string d, k;
    EXPECT_EQ(SLABNAM(d, k), ST_OK);
    return PLATEFE();
  }
  std::vector<std::string> file(const char* name) {
    chan_close_all();
    return read_lines(dir_ / name);
  }
  // Lines of a file that begin with the prefix.
  std::vector<std::string> starting(const char* name, const std::string& prefix) {
    std::vector<std::string> v;
    for (const std::string& s : file(name))
      if (s.rfind(prefix, 0) == 0) v.push_back(s);
    return v;
  }
  // Reads the plate data file text straight into PLATE and opens the plate
  // files for a stepping run in this process.
  void prepare(const std::string& text) {
    ASSERT_EQ(read_plate(text), ST_OK);
    open_step_files(true);
    PLATE.TOL = 1.0E-4;
  }
  // Opens the plate listing, step data, progress and trace files and, with
  // solver, the scratch files of the frontal solver.
  void open_step_files(bool solver) {
    for (auto [lu, name] : {std::pair{LUPLST, "p.pls"}, {LUSTEP, "p.pst"}, {LUPLOG, "p.ppg"}, {LUPTRC, "p.ptr"}})
      ASSERT_TRUE(chan_open(lu, name, open_kind::emptied));
    if (!solver) return;
    for (auto [lu, name] : {std::pair{LUFRNT, "fort2"}, {LUSTRS, "fort3"}, {LURESL, "fort4"}})
      ASSERT_TRUE(chan_open(lu, name, open_kind::unformatted));
  }
};

// The corner reactions of the symmetric plate are a quarter of the load
// each and balance it; a linear plate reaches the same state in one step
// and in the steps 0.3, 0.6, 0.9 and 1.0 (the last one landing on TEND).
TEST_F(plate_run, LinearPlateOneStepOrSeveralAndReactionsBalance) {
  std::vector<double> state[2];
  for (int r = 0; r < 2; ++r) {
    SCOPED_TRACE(r);
    prepare(corner_plate(r == 0 ? "1.0 0.0 1.0 0.01 5 0.0" : "0.3 0.0 1.0 0.01 5 0.0"));
    ASSERT_EQ(plate_stepping(), ST_OK);
    const plate_data& p = PLATE;
    EXPECT_EQ(p.ISTEP, r == 0 ? 2 : 5);
    EXPECT_EQ(p.TCUR, r == 0 ? 2.0 : 1.3);
    double sum = 0.0;
    for (int n : {1, 3, 7, 9}) {
      EXPECT_NEAR(p.RNODE(6 * (n - 1) + 3), 2.5, 1.0E-9) << n;
      sum += p.RNODE(6 * (n - 1) + 3);
    }
    EXPECT_NEAR(sum - 10.0, 0.0, 1.0E-9);
    EXPECT_LT(p.ASDIS(6 * 4 + 3), 0.0);  // the centre goes down with the load
    for (std::size_t i = 1; i <= p.ASDIS.size(); ++i) state[r].push_back(p.ASDIS(static_cast<int>(i)));
    close_plate_files();
    release_plate_arrays();
  }
  for (std::size_t i = 0; i < state[0].size(); ++i)
    EXPECT_NEAR(state[1][i], state[0][i], 1.0E-10 * std::fabs(state[0][6 * 4 + 2])) << i;
  const std::vector<std::string> steps = starting("p.ppg", "STEP ");
  const std::vector<std::string> want = {"STEP     1   TCUR   =    0.3000  DT =     0.3000",
                                         "STEP     2   TCUR   =    0.6000  DT =     0.3000",
                                         "STEP     3   TCUR   =    0.9000  DT =     0.3000",
                                         "STEP     4   TCUR   =    1.0000  DT =     0.1000"};  // cut to land on 1
  EXPECT_EQ(steps, want);
}

// Uniform tension q per unit length on the edge x = 2 of a plate on an
// elastic foundation out of its plane: sigma_xx = q / t at every Gauss point
// and in the nodal averages, sigma_yy = 0, and the free edge moves q a / (E t).
TEST_F(plate_run, StressResultantsOfUniformTension) {
  test::rect_plate m;
  m.nx = 2;
  m.a = 2.0;
  m.E = 2.0E6;
  m.nu = 0.25;
  m.t = 0.5;
  m.nvfix = 2;
  m.ndsti = 2;
  m.nelod = 1;
  m.build();
  plate_data& p = PLATE;
  const double q = 100.0;
  p.IVFIX(1) = m.node(0, 0);
  p.IVFIX(2) = m.node(0, 1);
  p.KVFIX(1) = p.KVFIX(2) = p.KVFIX(7) = 1;
  for (int e = 1; e <= 2; ++e) {
    p.IDSTI(e) = e;
    for (int f = 3; f <= 5; ++f) p.VDSTI(6 * (e - 1) + f) = 1.0E3;
    p.ELMLAB(e) = 10 + e;
  }
  for (int n = 1; n <= p.NPOIN; ++n) p.NODLAB(n) = 100 + n;
  p.IELOD(1) = 2;  // element 2, side 2 (x = 2), freedom u
  p.IELOD(2) = 2;
  p.IELOD(3) = 1;
  p.VELOD(1) = p.VELOD(2) = q;
  p.DT = 1.0;
  p.TEND = 1.0;
  p.DTMIN = 0.1;
  p.MAXITER = 3;
  p.TOL = 1.0E-4;
  open_step_files(false);
  ASSERT_EQ(plate_stepping(), ST_OK);
  const double sxx = q / m.t;
  EXPECT_NEAR(p.ASDIS(6 * (m.node(2, 1) - 1) + 1), q * 2.0 / (m.E * m.t), 1.0E-12);
  const std::vector<std::string> lst = file("p.pls");
  ASSERT_EQ(lst[0], "   STEP =    1   TIME =    1.0000");
  EXPECT_EQ(lst[4], "      NODE     X-DISP        Y-DISP       Z-DISP        XZ-ROT.       YZ-ROT.       Z-ROT");
  // Gauss-point lines: int(5), two fix(10,4), eight exp(13,5).
  int points = 0;
  for (const std::string& s : lst) {
    if (s.size() != 5 + 20 + 8 * 13 || s[4] < '1' || s[4] > '4') continue;
    ++points;
    EXPECT_NEAR(std::stod(s.substr(25, 13)), sxx, 1.0E-4 * sxx) << s;
    EXPECT_NEAR(std::stod(s.substr(38, 13)), 0.0, 1.0E-6 * sxx) << s;
  }
  EXPECT_EQ(points, 8);
  const std::vector<std::string> st = file("p.pst");
  ASSERT_EQ(st.size(), 4u + 6u);
  EXPECT_EQ(st[0], "STEP_DATA");
  EXPECT_EQ(st[1], "14");
  EXPECT_EQ(st[2], "UX UY UZ ROTX ROTY ROTZ SXX SYY SXY MOM_X MOM_Y MOM_XY SH_XZ SH_YZ");
  EXPECT_EQ(st[3], "STEP       1");
  for (int n = 1; n <= 6; ++n) {
    const std::string& s = st[static_cast<std::size_t>(3 + n)];
    EXPECT_EQ(std::stoi(s.substr(0, 5)), 100 + n);
    EXPECT_NEAR(std::stod(s.substr(5 + 6 * 12, 12)), sxx, 1.0E-3 * sxx) << s;
  }
}

// Times of 1.0E+05 and more (a time line from 100000 to 100001) are shown
// whole in the listing, where the fields of ten columns would hold only
// asterisks: the echo of the time line and the step line grow by the
// columns they need; the values that fit keep their fields.
TEST_F(plate_run, LargeTimesAreShownWhole) {
  ASSERT_EQ(analyse(corner_plate("1.0 100000.0 100001.0 0.5 5 0.0")), ST_OK);
  const std::vector<std::string> lst = file("deck.pls");
  const auto has = [&lst](const std::string& s) { return std::find(lst.begin(), lst.end(), s) != lst.end(); };
  EXPECT_TRUE(has("    DT =    1.0000      TINI =100000.0000     TEND  =100001.0000     DTMIN =    0.5000"
                  "     MAXITER =    5"));
  EXPECT_TRUE(has("   STEP =    1   TIME =100001.0000"));
  for (const std::string& s : lst) EXPECT_EQ(s.find("**********"), std::string::npos) << s;
}

// A failed iteration (a pile solution that did not close) halves the step
// and makes it again forward from the last accepted time, also when the
// failed step was the one landing on the end time; the step numbers of the
// step data file run without gaps, and the result is the linear one.
TEST_F(plate_run, HalvingAndLandingOnTheEndTime) {
  OPT.NPILE = 1;
  linear_piles piles;
  const std::string text = corner_plate("0.3 0.0 1.0 0.01 5 0.0", true);
  struct scenario {
    double fail_at;  // the step to this time fails with the increment 0.3
    std::vector<std::string> steps;
  };
  const std::string s1 = "STEP     1   TCUR   =    0.3000  DT =     0.3000";
  const scenario cases[] = {
      {-1.0, {s1, "STEP     2   TCUR   =    0.6000  DT =     0.3000", "STEP     3   TCUR   =    0.9000  DT =     0.3000",
              "STEP     4   TCUR   =    1.0000  DT =     0.1000"}},
      {0.6, {s1, "STEP     2   TCUR   =    0.6000  DT =     0.3000", "STEP     2   TCUR   =    0.4500  DT =     0.1500",
             "STEP     3   TCUR   =    0.6000  DT =     0.1500", "STEP     4   TCUR   =    0.7500  DT =     0.1500",
             "STEP     5   TCUR   =    0.9000  DT =     0.1500", "STEP     6   TCUR   =    1.0000  DT =     0.1000"}},
      {1.0, {s1, "STEP     2   TCUR   =    0.6000  DT =     0.3000", "STEP     3   TCUR   =    0.9000  DT =     0.3000",
             "STEP     4   TCUR   =    1.0000  DT =     0.1000", "STEP     4   TCUR   =    0.9500  DT =     0.0500",
             "STEP     5   TCUR   =    1.0000  DT =     0.0500"}},
  };
  std::vector<double> ref;
  for (const scenario& c : cases) {
    SCOPED_TRACE(c.fail_at);
    const double at = c.fail_at;
    piles.no_closure = [at] { return PLATE.DTCUR == 0.3 && PLATE.TCUR == at; };
    PLATE.PILES = &piles;
    prepare(text);
    ASSERT_EQ(plate_stepping(), ST_OK);
    EXPECT_EQ(PLATE.TCUR, 1.0 + PLATE.DTCUR);
    std::vector<double> u;
    for (std::size_t i = 1; i <= PLATE.ASDIS.size(); ++i) u.push_back(PLATE.ASDIS(static_cast<int>(i)));
    if (ref.empty()) ref = u;
    for (std::size_t i = 0; i < u.size(); ++i) EXPECT_NEAR(u[i], ref[i], 1.0E-9 * std::fabs(ref[6 * 4 + 2])) << i;
    close_plate_files();
    release_plate_arrays();
    EXPECT_EQ(starting("p.ppg", "STEP "), c.steps);
    const std::vector<std::string> blocks = starting("p.pst", "STEP ");
    const int accepted = c.fail_at < 0.0 ? 4 : c.fail_at == 0.6 ? 6 : 5;
    ASSERT_EQ(blocks.size(), static_cast<std::size_t>(accepted));
    for (int i = 0; i < accepted; ++i)
      EXPECT_EQ(blocks[static_cast<std::size_t>(i)], "STEP" + std::string(7, ' ') + std::to_string(i + 1));
  }
  // The pile carries part of the load: the corner reactions are less.
  EXPECT_LT(ref[6 * 4 + 2], 0.0);
}

// The iteration tolerance is fixed at 1.0E-4: the sixth value of the time
// line is read and changes nothing. A pile whose tangent is half its true
// stiffness makes the iteration converge step by step, so that a tolerance
// of 0.5 would end it at the second iteration and one of 1.0E-12 would run
// on; both give the iterations of 1.0E-4, line for line.
TEST_F(plate_run, TimeLineToleranceChangesNothing) {
  OPT.NPILE = 1;
  std::vector<std::string> progress[3];
  const char* tol[3] = {"1.0E-4", "0.5", "1.0E-12"};
  for (int r = 0; r < 3; ++r) {
    SCOPED_TRACE(tol[r]);
    capacity_piles piles;
    piles.tangent_scale = 0.5;
    PLATE.PILES = &piles;
    ASSERT_EQ(analyse(corner_plate(std::string("1.0 0.0 1.0 0.01 60 ") + tol[r], true)), ST_OK);
    EXPECT_EQ(PLATE.TOL, 1.0E-4);
    PLATE.PILES = nullptr;
    progress[r] = starting("deck.ppg", "ITER =");
  }
  // One step that took more than two iterations, and ended at the first
  // whose relative correction ERR1 came to 1.0E-4 or below; one more pass
  // then verified the balance of the state that correction led to.
  const std::vector<std::string>& p = progress[0];
  ASSERT_GT(p.size(), 3u);
  auto err1 = [](const std::string& s) { return std::stod(s.substr(s.find("ERR1 =") + 6, 11)); };
  EXPECT_LE(err1(p[p.size() - 2]), 1.0E-4);
  for (std::size_t i = 0; i + 2 < p.size(); ++i) EXPECT_GT(err1(p[i]), 1.0E-4) << p[i];
  EXPECT_EQ(progress[1], progress[0]);
  EXPECT_EQ(progress[2], progress[0]);
}

// Ten steps of 0.1 sum to 1 - 1.1E-16: the tenth lands on the end of the
// time line itself, and no eleventh step of round-off follows.
TEST_F(plate_run, StepsOfATenthMakeTenSteps) {
  OPT.NPILE = 1;
  linear_piles piles;
  PLATE.PILES = &piles;
  prepare(corner_plate("0.1 0.0 1.0 0.01 5 0.0", true));
  ASSERT_EQ(plate_stepping(), ST_OK);
  EXPECT_EQ(PLATE.TCONV, 1.0);
  EXPECT_EQ(PLATE.ISTEP, 11);
  PLATE.PILES = nullptr;
  close_plate_files();
  release_plate_arrays();
  const std::vector<std::string> steps = starting("p.ppg", "STEP ");
  ASSERT_EQ(steps.size(), 10u);
  EXPECT_EQ(steps.back(), "STEP    10   TCUR   =    1.0000  DT =     0.1000");
  EXPECT_EQ(starting("p.pst", "STEP ").size(), 10u);
}

// A pile tangent 1.0E8 times too stiff after the first step: the
// corrections are negligible against the plate's movement and pass, while
// no state they reach balances the load, so every verification fails. Each
// attempt still ends at its iteration limit (MAXITER 5: at most 7 passes,
// one of them a verification past the limit) and is halved; the stepping
// ends with the first step's partial solution.
TEST_F(plate_run, VerificationsEndAtTheIterationLimit) {
  OPT.NPILE = 1;
  capacity_piles piles;
  piles.tangent_scale = 1.0E8;
  piles.soft_after = 0.5;
  PLATE.PILES = &piles;
  prepare(corner_plate("0.5 0.0 1.0 0.2 5 0.0", true));
  EXPECT_EQ(plate_stepping(), ST_PLATE_PARTIAL);
  EXPECT_EQ(PLATE.TCONV, 0.5);
  PLATE.PILES = nullptr;
  close_plate_files();
  release_plate_arrays();
  // 0.5 accepted; 1.0 and 0.75 fail; the next halving is below DTMIN.
  int attempts = 0, passes = 0, most = 0;
  for (const std::string& l : file("p.ppg")) {
    if (l.rfind("STEP ", 0) == 0) {
      ++attempts;
      passes = 0;
    } else if (l.rfind("ITER =", 0) == 0) {
      most = std::max(most, ++passes);
    }
  }
  EXPECT_EQ(attempts, 3);
  EXPECT_EQ(most, 7);
}

// Halving below the minimum increment after accepted steps ends the
// stepping with its message and the partial solution of the last accepted
// step: its status-file line with the fraction of the time line reached, the
// warning in the results, the final pile pass and the closing line of the
// step data file. Never "ANALYSIS COMPLETED".
TEST_F(plate_run, MinimumIncrementAfterAcceptedStepsGivesAPartialSolution) {
  OPT.NPILE = 1;
  linear_piles piles;
  piles.no_closure = [] { return PLATE.TCUR > 0.5; };
  PLATE.PILES = &piles;
  ASSERT_EQ(analyse(corner_plate("0.3 0.0 1.0 0.1 5 0.0", true)), ST_PLATE_PARTIAL);
  const std::vector<std::string> prog = file("deck.ppg");
  EXPECT_EQ(prog.back(), "error, REQUIRED INCREMENT LESS THAN MINIMUM SPECIFIED");
  // 0.3 accepted; 0.6 fails, 0.45 accepted; 0.6 fails, 0.525 fails, 0.0375 < 0.1.
  EXPECT_EQ(starting("deck.pst", "STEP ").size(), 2u);
  EXPECT_EQ(file("deck.pst").back(), "END_STEP_DATA");
  // The final pile pass: one count (the failed attempt made no iteration).
  EXPECT_EQ(starting("deck.ptr", " ITER = ").back(), " ITER = 0");
  EXPECT_EQ(file("deck.sta"), std::vector<std::string>{"    2 SOLUTION AT    45.00 % OF THE TOTAL LOAD"});
  const std::vector<std::string> res = file("deck.res");
  const std::vector<std::string> warning = {"",
                                            "     ** WARNING **    KARVO COULD NOT GET SOLUTION FOR 100% OF THE LOAD",
                                            "                      RESULTS ARE FOR    45.00% OF THE TOTAL LOAD",
                                            "                    SEE THE PLATE LISTING FILE deck.pls",
                                            ""};
  EXPECT_EQ(res, warning);
  const std::vector<std::string> lst = file("deck.pls");
  ASSERT_GE(lst.size(), 2u);
  EXPECT_EQ(lst.back(), "     THE RESULTS ARE THOSE OF STEP 2 AT TIME    0.4500,    45.00 % OF THE TOTAL LOAD");
}

// Plate analyses that do not reach the end of their time line, each with
// the status-file line it must give and never "ANALYSIS COMPLETED": a load
// beyond the capacity of the piles with the minimum increment as the first
// step (no step converges), a first step that ends after TEND, a tangent so
// soft that the first correction sends the plate a thousand times its size
// away (every step fails, none runs on), and runs that accept the step to
// half the load and then stall (the load there beyond the capacity, or a
// tangent far too soft from there on). A partial solution keeps its accepted step
// in the listing, and its pile forces carry the load reached.
TEST_F(plate_run, AnalysesThatDoNotReachTheEndOfTheTimeLine) {
  struct short_run {
    const char* what;
    const char* time_line;
    double fmax, tangent_scale, soft_after;
    int status;
    int accepted;            // step blocks in the step data file
    const char* progress;    // a line the progress file must hold
  };
  // At the full load each pile carries 2.5; a capacity of 1.5 holds the
  // load to 60 % of it.
  const short_run cases[] = {
      {"load beyond capacity, minimum step first", "1.0 0.0 1.0 1.0 5 0.0", 1.5, 1.0, -1.0, ST_PLATE_NO_STEP, 0,
       "error, REQUIRED INCREMENT LESS THAN MINIMUM SPECIFIED"},
      {"first step after the end", "2.0 0.0 1.0 0.1 5 0.0", 1.0E30, 1.0, -1.0, ST_PLATE_NO_STEP, 0,
       "error, THE FIRST STEP ENDS AFTER TEND: NO STEP WAS RUN"},
      {"run-away iteration", "0.5 0.0 1.0 0.25 5 0.0", 1.0E30, 1.0E-9, -1.0, ST_PLATE_NO_STEP, 0,
       " DISPLACEMENTS NOT FINITE OR RUN AWAY, ITERATION FAILED"},
      {"one step, then beyond capacity", "0.5 0.0 1.0 0.25 5 0.0", 1.5, 1.0, -1.0, ST_PLATE_PARTIAL, 1,
       "error, REQUIRED INCREMENT LESS THAN MINIMUM SPECIFIED"},
      {"one step, then a tangent far too soft", "0.5 0.0 1.0 0.25 5 0.0", 1.0E30, 1.0E-9, 0.6, ST_PLATE_PARTIAL, 1,
       " DISPLACEMENTS NOT FINITE OR RUN AWAY, ITERATION FAILED"},
  };
  for (const short_run& c : cases) {
    SCOPED_TRACE(c.what);
    OPT.NPILE = 4;
    capacity_piles piles;
    piles.fmax = c.fmax;
    piles.tangent_scale = c.tangent_scale;
    piles.soft_after = c.soft_after;
    PLATE.PILES = &piles;
    for (auto [lu, name] : {std::pair{LURES, "deck.res"}, {LUSTAT, "deck.sta"}, {LURUN, "deck.run"}})
      ASSERT_TRUE(chan_open(lu, name, open_kind::emptied));
    EXPECT_EQ(analyse(plate_on_piles(c.time_line)), c.status);
    const std::vector<std::string> sta = file("deck.sta");
    const std::vector<std::string> res = file("deck.res");
    const std::vector<std::string> pst = file("deck.pst");
    const std::vector<std::string> lst = file("deck.pls");
    const std::vector<std::string> prog = file("deck.ppg");
    EXPECT_NE(std::find(prog.begin(), prog.end(), c.progress), prog.end());
    EXPECT_EQ(starting("deck.pst", "STEP ").size(), static_cast<std::size_t>(c.accepted));
    // No iteration ever reached a run-away size: every iteration line's U
    // stays below a metre.
    for (const std::string& l : prog) {
      if (l.rfind("ITER =", 0) != 0) continue;
      EXPECT_LT(std::stod(l.substr(l.find(" U =") + 4, 11)), 1.0) << l;
    }
    if (c.status == ST_PLATE_NO_STEP) {
      const std::string code = std::to_string(ST_PLATE_NO_STEP);
      EXPECT_EQ(sta, std::vector<std::string>{"  " + code + " PLATE ANALYSIS FAILED"});
      ASSERT_EQ(res.size(), 4u);
      EXPECT_EQ(res[1], "     ** WARNING **  THE PLATE ANALYSIS OF THE CAP FAILED WITH STATUS  " + code);
      EXPECT_EQ(res[2], "                    SEE THE PLATE LISTING FILE deck.pls");
      EXPECT_TRUE(std::find(pst.begin(), pst.end(), "END_STEP_DATA") == pst.end());
      ASSERT_FALSE(lst.empty());
      EXPECT_EQ(lst.back(), "     NO STEP OF THE PLATE ANALYSIS CONVERGED: THERE ARE NO RESULTS");
      continue;
    }
    EXPECT_EQ(sta, std::vector<std::string>{"    2 SOLUTION AT    50.00 % OF THE TOTAL LOAD"});
    ASSERT_EQ(res.size(), 5u);
    EXPECT_EQ(res[2], "                      RESULTS ARE FOR    50.00% OF THE TOTAL LOAD");
    EXPECT_EQ(pst.back(), "END_STEP_DATA");
    // The accepted step in the listing: its pile forces balance half the
    // load, a quarter of it on each pile.
    std::size_t at = 0;
    for (std::size_t i = 0; i < lst.size(); ++i)
      if (lst[i].find("PILE-HEAD FORCES ON THE CAP") != std::string::npos) at = i;
    ASSERT_GT(at, 0u);
    double sum = 0.0;
    for (std::size_t g = 1; g <= 4; ++g) {
      std::istringstream in(lst[at + 2 + g]);
      double point = 0, group = 0, fx = 0;
      in >> point >> group >> fx;
      EXPECT_NEAR(std::fabs(fx), 1.25, 1.0E-6) << lst[at + 2 + g];
      sum += fx;
    }
    EXPECT_NEAR(std::fabs(sum), 5.0, 1.0E-6);
    EXPECT_EQ(lst.back(), "     THE RESULTS ARE THOSE OF STEP 1 AT TIME    0.5000,    50.00 % OF THE TOTAL LOAD");
  }
}

// Piles whose solution is exact only to an absolute length c, as a pile
// solution that closes to a fixed deflection: the vertical head force is
// -k c round(u / c), a staircase about the elastic force, with the elastic
// tangent. Newton's corrections then never shrink below about c: they stall
// at the floor of the evaluation. Stepped by 0.01, each step moves the piles
// by 2.5E-7, so a floor of c = 1.7E-9 (no divisor of the movements) is
// several 1.0E-3 of a step's movement, far above the tolerance 1.0E-4, at
// every step: accepted at the floor while the total movement is small,
// against the total movement once that is 1.0E4 c. Every step converges at its first attempt (a halving would fall
// below the minimum 0.01), and the answer is the one-step answer: each pile
// carries a quarter of the load within the evaluation's own error (k c / 2
// from the staircase plus k c from the last correction).
TEST_F(plate_run, StepsConvergeAtTheFloorOfThePileSolution) {
  struct staircase_piles : linear_piles {
    double c = 1.7E-9;
    void forces(int g, const double (&u)[6], double (&F)[6], int& st, bool& nc) override {
      linear_piles::forces(g, u, F, st, nc);
      F[0] = -k[0] * c * std::round(u[0] / c);
    }
  };
  double centre[2] = {};
  const char* time_lines[2] = {"1.0 0.0 1.0 1.0 20 0.0", "0.01 0.0 1.0 0.01 20 0.0"};
  for (int r = 0; r < 2; ++r) {
    SCOPED_TRACE(time_lines[r]);
    OPT.NPILE = 4;
    staircase_piles piles;
    prepare(plate_on_piles(time_lines[r]));
    PLATE.PILES = &piles;
    ASSERT_EQ(plate_stepping(), ST_OK);
    const plate_data& p = PLATE;
    EXPECT_EQ(p.ISTEP, r == 0 ? 2 : 101);
    EXPECT_EQ(p.DTCUR, p.DT);  // never halved
    centre[r] = p.ASDIS(6 * 4 + 3);
    const double floor = 1.5 * piles.k[0] * piles.c;
    double sum = 0.0;
    for (int n : {1, 3, 7, 9}) {
      double F[6] = {};
      int st = 0;
      bool nc = false;
      const double u[6] = {-p.ASDIS(6 * (n - 1) + 3), 0, 0, 0, 0, 0};
      piles.forces(n, u, F, st, nc);
      EXPECT_NEAR(F[0], -2.5, floor) << n;
      sum += F[0];
    }
    EXPECT_NEAR(sum, -10.0, 4.0 * floor);
    close_plate_files();
    release_plate_arrays();
  }
  EXPECT_NEAR(centre[1], centre[0], 2.0 * 1.7E-9);
  // The steps of 0.01, one attempt each, were accepted at the floor or
  // against the total movement: the accepted iteration of most steps was
  // above the tolerance 1.0E-4 of the step's own increment.
  int steps = 0, above = 0;
  double err1 = 0.0;
  for (const std::string& l : file("p.ppg")) {
    if (l.rfind("STEP ", 0) == 0) {
      if (steps++ > 0 && err1 > 1.0E-4) ++above;
    } else if (l.rfind("ITER =", 0) == 0) {
      err1 = std::stod(l.substr(l.find(" ERR1 =") + 7, 11));
    }
  }
  EXPECT_EQ(steps, 100);
  EXPECT_GT(above, 50);
}

// The floor is judged on every component of the cap load, not on a norm
// that the vertical load dominates. Four piles carry a vertical load of 10
// and a horizontal one of 0.1 (along the plate's x, the piles' Z); their
// lateral head force is exact only to a step of k c (c = 1.0E-7, the noise
// of a pile solution that does not close tighter): the nearest levels carry
// 0.096 and 0.108 of the 0.1, so no state balances the horizontal load to
// better than 4 % of it, while the residual is a few 1.0E-4 of the load's
// norm. The corrections stall and swing there, and the closure cannot be
// tightened past its bound; no such state is accepted at the floor. The
// single step cannot be halved (DTMIN 1.0): no step converges. With the
// horizontal staircase made fine (c = 1.0E-10, levels 1.2E-5 of the 0.1
// apart) the same plate converges in that one step, and its pile forces
// balance both loads.
TEST_F(plate_run, FloorIsNotAcceptedOnAnUnbalancedLateralLoad) {
  struct lateral_staircase : linear_piles {
    double c = 1.0E-7;
    void forces(int g, const double (&u)[6], double (&F)[6], int& st, bool& nc) override {
      linear_piles::forces(g, u, F, st, nc);
      F[2] = -k[2] * c * std::round(u[2] / c);
    }
  };
  for (const double c : {1.0E-7, 1.0E-10}) {
    SCOPED_TRACE(c);
    OPT.NPILE = 4;
    lateral_staircase piles;
    piles.c = c;
    std::string deck = plate_on_piles("1.0 0.0 1.0 1.0 20 0.0");
    const std::string vertical = "5 0 0 -10 0 0 0\n";
    ASSERT_NE(deck.find(vertical), std::string::npos);
    deck.replace(deck.find(vertical), vertical.size(), "5 0.1 0 -10 0 0 0\n");
    prepare(deck);
    PLATE.PILES = &piles;
    const int st = plate_stepping();
    const plate_data& p = PLATE;
    std::vector<double> H;
    if (st == ST_OK)
      for (int n : {1, 3, 7, 9}) {
        double F[6] = {};
        int pst = 0;
        bool nc = false;
        const double u[6] = {-p.ASDIS(6 * (n - 1) + 3), p.ASDIS(6 * (n - 1) + 2), p.ASDIS(6 * (n - 1) + 1), 0, 0, 0};
        piles.forces(n, u, F, pst, nc);
        H.push_back(F[2]);
      }
    close_plate_files();
    release_plate_arrays();
    const std::vector<std::string> prog = file("p.ppg");
    const bool floor = std::any_of(prog.begin(), prog.end(), [](const std::string& l) {
      return l.find("ACCEPTED AT THE FLOOR") != std::string::npos;
    });
    EXPECT_FALSE(floor);
    if (c > 1.0E-9) {
      EXPECT_EQ(st, ST_PLATE_NO_STEP);
      continue;
    }
    ASSERT_EQ(st, ST_OK);
    ASSERT_EQ(H.size(), 4u);
    EXPECT_NEAR(H[0] + H[1] + H[2] + H[3], -0.1, 1.0E-4);
  }
}

// Piles that yield: past its capacity fmax (vertical head force) a pile
// holds fmax and has no stiffness left at all, so the plate on four such
// piles and nothing else is left without support: a zero pivot. That is a
// failed iteration, never the end of the analysis while a smaller step may
// converge: with a step accepted before, the analysis ends with its partial
// solution; with none, the plate is not supported under any load the steps
// reach, and the analysis fails on the zero pivot. The unloaded plate on
// its elastic piles is solved, so its first solution is no mechanism.
TEST_F(plate_run, ZeroPivotOfYieldedPilesHalvesTheStep) {
  struct yielding_piles : linear_piles {
    double fmax = 1.0E30;
    void forces(int g, const double (&u)[6], double (&F)[6], int& st, bool& nc) override {
      linear_piles::forces(g, u, F, st, nc);
      if (std::fabs(F[0]) > fmax) F[0] = std::copysign(fmax, F[0]);
    }
    void tangent(int g, const double (&u)[6], double (&K)[6][6], int& st, bool& nc) override {
      linear_piles::tangent(g, u, K, st, nc);
      if (k[0] * std::fabs(u[0]) > fmax)
        for (auto& row : K)
          for (double& x : row) x = 0.0;
    }
  };
  const struct {
    const char* what;
    const char* time_line;
    double fmax;
    int status, accepted;
    const char* sta;
  } cases[] = {
      // Each pile carries 2.5 at the full load: a capacity of 1.5 holds 60 %.
      {"step to half the load accepted", "0.5 0.0 1.0 0.25 5 0.0", 1.5, ST_PLATE_PARTIAL, 1,
       "    2 SOLUTION AT    50.00 % OF THE TOTAL LOAD"},
      // A capacity of 1.0 holds 40 %: the steps to 100 % and 50 % fail, and
      // 25 % is below the minimum increment.
      {"no step accepted", "1.0 0.0 1.0 0.5 5 0.0", 1.0, ST_PLATE_PIVOT, 0, "  951 PLATE ANALYSIS FAILED"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    OPT.NPILE = 4;
    yielding_piles piles;
    piles.fmax = c.fmax;
    PLATE.PILES = &piles;
    for (auto [lu, name] : {std::pair{LURES, "deck.res"}, {LUSTAT, "deck.sta"}, {LURUN, "deck.run"}})
      ASSERT_TRUE(chan_open(lu, name, open_kind::emptied));
    std::filesystem::remove(dir_ / "deck.pst");
    EXPECT_EQ(analyse(plate_on_piles(c.time_line)), c.status);
    EXPECT_EQ(file("deck.sta"), std::vector<std::string>{c.sta});
    const std::vector<std::string> prog = file("deck.ppg");
    EXPECT_EQ(std::count(prog.begin(), prog.end(), " ZERO PIVOT IN THE PLATE EQUATIONS, ITERATION FAILED"), 2);
    EXPECT_EQ(prog.back(), "error, REQUIRED INCREMENT LESS THAN MINIMUM SPECIFIED");
    EXPECT_EQ(starting("deck.pst", "STEP ").size(), static_cast<std::size_t>(c.accepted));
  }
}

// The plate held in w at two nodes of one line only, the rotation about
// that line free: a mechanism. Its singular equations are caught in the
// first solution as a zero pivot, never iterated on.
TEST_F(plate_run, MechanismFailsAtItsFirstSolution) {
  ASSERT_EQ(analyse(test::read_file(std::string(KARVO_SOURCE_DIR) + "/tests/decks/plate/951_plate_mechanism.pdt")),
            ST_PLATE_PIVOT);
  EXPECT_EQ(file("deck.sta"), std::vector<std::string>{"  951 PLATE ANALYSIS FAILED"});
  // The pivot of the free rotation is round-off, not 0: it is zero against
  // the diagonal of its own equation.
  bool pivot = false, relative = false;
  for (const std::string& l : file("deck.pls")) {
    pivot = pivot || l.find("ZERO PIVOT ENCOUNTERED") != std::string::npos;
    relative = relative || l.find("(NOT ABOVE  0.100E-11 TIMES THE DIAGONAL OF ITS EQUATION") != std::string::npos;
  }
  EXPECT_TRUE(pivot);
  EXPECT_TRUE(relative);
  EXPECT_TRUE(starting("deck.ppg", "ITER =").empty());
  const std::vector<std::string> res = file("deck.res");
  ASSERT_EQ(res.size(), 4u);
  EXPECT_EQ(res[1], "     ** WARNING **  THE PLATE ANALYSIS OF THE CAP FAILED WITH STATUS  951");
}

// The 2 x 2 plate of corner_plate with its four corners held in all six
// freedoms, either clamped (restraint code 1) or on penalty springs of 1.0E18
// (nodal stiffnesses): the same plate up to the springs' compliance, some
// 1.0E-12 of the plate's. The springs' diagonal dwarfs every pivot of the
// plate, and must not make them look zero.
TEST_F(plate_run, PlateOnPenaltySpringsEqualsThePlateClamped) {
  const double k = 1.0E18;
  const int corners[] = {1, 3, 7, 9};
  std::vector<double> u[2];
  for (int springs = 0; springs < 2; ++springs) {
    SCOPED_TRACE(springs);
    std::ostringstream f;
    f << "PLATE HELD AT ITS CORNERS\n";
    f << "9 4 1 4 2 " << (springs ? 0 : 4) << " 1 " << (springs ? 4 : 0) << " 0 0 0 0 0 0 0 0\n";
    f << "1.0 0.0 1.0 0.1 5 0.0\n";
    f << test::unit_mesh_2x2();
    if (!springs)
      for (int n : corners) f << n << " 1 1 1 1 1 1 0 0 0 0 0 0\n";
    f << "1 3.0E6 0.2 0.5\n";
    f << "5 0 0 -10 0 0 0\n";
    if (springs)
      for (int n : corners) f << n << " " << k << " " << k << " " << k << " " << k << " " << k << " " << k << "\n";
    prepare(f.str());
    ASSERT_EQ(plate_stepping(), ST_OK);
    const plate_data& p = PLATE;
    // The corners carry the load: reactions of the clamp, or the springs'
    // forces k w, a quarter of it each by symmetry.
    for (int n : corners) {
      const double r = springs ? -k * p.ASDIS(6 * (n - 1) + 3) : p.RNODE(6 * (n - 1) + 3);
      EXPECT_NEAR(r, 2.5, 1.0E-6) << n;
    }
    for (std::size_t i = 1; i <= p.ASDIS.size(); ++i) u[springs].push_back(p.ASDIS(static_cast<int>(i)));
    close_plate_files();
    release_plate_arrays();
  }
  const double w5 = u[0][6 * 4 + 2];
  EXPECT_LT(w5, 0.0);
  for (std::size_t i = 0; i < u[0].size(); ++i) EXPECT_NEAR(u[1][i], u[0][i], 1.0E-8 * std::fabs(w5)) << i;
}

// A linear plate on node springs: a plate of 5.0 x 3.6 m, 0.2 m thick, in
// 8-node elements (E 3.0E7, nu 0.2 in kN and m), on springs of 5.0E7 on the
// six freedoms of its four corner nodes under 3000 at its centre, or of
// every node under 1 at every node; stepped by halves of the load. Each
// step balances at its second or third iteration, whatever the mesh and
// whatever the units (the same plate in N and m: every force a thousand
// times larger, the residuals' round-off too): the moments of a load
// through the centre are met by the springs alone, and their residuals
// hold only round-off. The answer is the linear one, solved once; the
// springs carry the load: a quarter at each corner, or a uniform
// settlement of load over spring at every node.
TEST_F(plate_run, LinearPlateOnNodeSpringsBalancesInTwoOrThreeIterations) {
  struct spring_case {
    int n;
    bool corners;
    double scale;  // forces and stiffnesses times this (1: kN, 1000: N)
  };
  const spring_case cases[] = {{5, true, 1.0}, {20, true, 1.0}, {20, true, 1.0E3}, {5, false, 1.0}};
  const double k = 5.0E7, P = 3000.0, q = 1.0;
  for (const spring_case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.n << " x " << c.n << (c.corners ? " corners" : " all nodes") << " scale "
                                      << c.scale);
    test::rect_plate m;
    m.nx = m.ny = c.n;
    m.nnode = 8;
    m.a = 5.0;
    m.b = 3.6;
    m.E = 3.0E7 * c.scale;
    m.nu = 0.2;
    m.t = 0.2;
    // Nodes of the 8-node grid: (2n + 1)^2 points less the n^2 element centres.
    const int nodes = (2 * c.n + 1) * (2 * c.n + 1) - c.n * c.n;
    m.nnsti = c.corners ? 4 : nodes;
    m.nclod = c.corners ? 1 : 0;
    m.nnlod = c.corners ? 0 : nodes;
    m.build();
    plate_data& p = PLATE;
    ASSERT_EQ(p.NPOIN, nodes);
    std::vector<int> held;
    for (int j = 0; j <= m.gy(); ++j)
      for (int i = 0; i <= m.gx(); ++i)
        if (m.node(i, j) > 0 && (!c.corners || ((i == 0 || i == m.gx()) && (j == 0 || j == m.gy()))))
          held.push_back(m.node(i, j));
    ASSERT_EQ(static_cast<int>(held.size()), m.nnsti);
    for (std::size_t s = 0; s < held.size(); ++s) {
      const int i = static_cast<int>(s) + 1;
      p.INSTI(i) = held[s];
      for (int f = 1; f <= 6; ++f) p.VNSTI(6 * (i - 1) + f) = k * c.scale;
      if (!c.corners) {
        p.INLOD(i) = held[s];
        p.VNLOD(6 * (i - 1) + 3) = -q * c.scale;
      }
    }
    if (c.corners) {
      p.XCLOD(1) = 0.5 * m.a;
      p.XCLOD(2) = 0.5 * m.b;
      p.VCLOD(3) = -P * c.scale;
      LOCPNT(1, p.XCLOD, p.ICLOD);
      ASSERT_GT(p.ICLOD(1), 0);
    }
    for (int n = 1; n <= p.NPOIN; ++n) p.NODLAB(n) = n;
    for (int e = 1; e <= p.NELEM; ++e) p.ELMLAB(e) = e;
    p.DT = 0.5;
    p.DTMIN = 0.05;
    p.MAXITER = 100;
    p.TOL = 1.0E-4;
    open_step_files(true);
    // The linear answer: one solution of the whole load from rest.
    const int nvar = 6 * p.NPOIN;
    p.ASDIS.zero();
    p.TSDIS.zero();
    p.ELFOR.zero();
    p.TCUR = 1.0;
    ASSERT_EQ(SHELSTF(), ST_OK);
    ASSERT_EQ(PLOADV(1.0), ST_OK);
    ASSERT_EQ(FRSOLV(1.0), ST_OK);
    std::vector<double> lin(static_cast<std::size_t>(nvar) + 1, 0.0);
    double wmax = 0.0;
    for (int v = 1; v <= nvar; ++v) {
      lin[static_cast<std::size_t>(v)] = p.DSDIS(v);
      if ((v - 1) % 6 == 2) wmax = std::max(wmax, std::fabs(p.DSDIS(v)));
    }
    ASSERT_GT(wmax, 0.0);
    // The stepping: two steps of two or three iterations each.
    ASSERT_EQ(plate_stepping(), ST_OK);
    EXPECT_EQ(p.ISTEP, 3);
    EXPECT_EQ(p.TCONV, 1.0);
    chan_close(LUPLOG);
    int iterations = 0;
    for (const std::string& s : read_lines(dir_ / "p.ppg"))
      if (s.rfind("ITER =", 0) == 0) ++iterations;
    EXPECT_GE(iterations, 4);
    EXPECT_LE(iterations, 6);
    for (int v = 1; v <= nvar; ++v) EXPECT_NEAR(p.ASDIS(v), lin[static_cast<std::size_t>(v)], 1.0E-9 * wmax) << v;
    // The springs carry the load.
    double carried = 0.0;
    for (int n : held) {
      const double w = p.ASDIS(6 * (n - 1) + 3);
      carried -= k * c.scale * w;
      if (c.corners)
        EXPECT_NEAR(-k * c.scale * w, 0.25 * P * c.scale, 1.0E-9 * P * c.scale) << n;
      else
        EXPECT_NEAR(w, -q / k, 1.0E-9 * q / k) << n;
    }
    const double load = c.corners ? P : q * static_cast<double>(held.size());
    EXPECT_NEAR(carried, load * c.scale, 1.0E-9 * load * c.scale);
    close_plate_files();
    release_plate_arrays();
  }
}

// A stop written into the cancel file during a plate analysis is heard at
// the next iteration: here it is written while step 2 forms its first pile
// springs, so step 2 ends after that one iteration, nothing more is
// accepted, and the analysis returns the stop without a status-file line
// (the run's closing tells it) and without the closing line of the step
// data file. The plate-cap branch passes the stop on to its caller.
TEST_F(plate_run, StopAskedDuringThePlateAnalysisIsHeardWithinTheStep) {
  OPT.NPILE = 1;
  FILES.FNSTOP = "deck.stp";
  stopping_piles piles;
  piles.when = [] { return PLATE.ISTEP == 2; };
  PLATE.PILES = &piles;
  test::write_file(dir_ / "deck.pdt", corner_plate("0.25 0.0 1.0 0.1 5 0.0", true));
  const double P[6] = {};
  OPT.NPLATE = 1;
  EXPECT_EQ(CAPPLATE(P), ST_STOPPED);
  EXPECT_TRUE(file("deck.sta").empty());
  EXPECT_EQ(starting("deck.pst", "STEP ").size(), 1u);
  for (const std::string& l : file("deck.pst")) EXPECT_NE(l, "END_STEP_DATA");
  const std::vector<std::string> prog = file("deck.ppg");
  const auto step2 = std::find(prog.begin(), prog.end(), "STEP     2   TCUR   =    0.5000  DT =     0.2500");
  ASSERT_NE(step2, prog.end());
  EXPECT_EQ(std::count_if(step2, prog.end(), [](const std::string& l) { return l.rfind("ITER =", 0) == 0; }), 1);
  EXPECT_EQ(prog.back(), " ANALYSIS STOPPED BY THE USER");
}

// A stop written while the plate's first solution is being set up (here by
// the pile springs of the first iteration, after that iteration's poll) is
// heard within the elimination of the 15 x 14 plate, before the iteration
// ends: no iteration line is written, the stop is told and returned.
TEST_F(plate_run, StopIsHeardWithinTheSolution) {
  OPT.NPILE = 1;
  FILES.FNSTOP = "deck.stp";
  stopping_piles piles;
  PLATE.PILES = &piles;
  std::string text = test::grid_file(15, 14);
  const std::string control = "240 210 1 4 2 1 0 0 0 0 0 0 0 0 0 0\n";
  ASSERT_NE(text.find(control), std::string::npos);
  text.replace(text.find(control), control.size(), "240 210 1 4 2 1 0 0 0 0 0 0 0 0 1 1\n");
  text += "7.5 7.0\n";
  prepare(text);
  EXPECT_EQ(plate_stepping(), ST_STOPPED);
  close_plate_files();
  const std::vector<std::string> prog = file("p.ppg");
  EXPECT_EQ(starting("p.ppg", "STEP ").size(), 1u);
  EXPECT_TRUE(starting("p.ppg", "ITER =").empty());
  ASSERT_FALSE(prog.empty());
  EXPECT_EQ(prog.back(), " ANALYSIS STOPPED BY THE USER");
}

// A write of the element stress file "fort3" that fails (a full disk, a
// file-size limit; here a link put in its place) is told as what it is,
// the file named, never as a stop asked for by the user: the stepping
// returns the lost-write status and the status file gets no plate line (the
// run's closing tells it).
TEST_F(plate_run, LostWriteOfTheStressFileIsToldAsSuch) {
  prepare(corner_plate("0.25 0.0 1.0 0.1 5 0.0"));
  // A link to the full device put in place of the stress file after it was
  // opened: the solver's reopening refuses to follow it, and the write is lost.
  std::error_code ec;
  std::filesystem::remove(dir_ / "fort3", ec);
  std::filesystem::create_symlink("/dev/full", dir_ / "fort3", ec);
  if (ec) GTEST_SKIP() << "no link can be made in the run folder";
  const int st = plate_stepping();
  close_plate_files();
  const std::string lost = chan_first_lost();
  chan_reset_lost();
  EXPECT_EQ(st, ST_WRITE_LOST);
  EXPECT_EQ(lost, "fort3");
  const std::vector<std::string> prog = file("p.ppg");
  ASSERT_FALSE(prog.empty());
  EXPECT_EQ(prog.back(), " CANNOT WRITE FILE fort3");
  EXPECT_EQ(std::find(prog.begin(), prog.end(), " ANALYSIS STOPPED BY THE USER"), prog.end());
  const std::vector<std::string> lst = file("p.pls");
  ASSERT_FALSE(lst.empty());
  EXPECT_EQ(lst.back(), " CANNOT WRITE FILE fort3");
  plate_report_status(st);
  EXPECT_TRUE(file("deck.sta").empty());
}

// The two-element example: a cantilever plate clamped along x = 0 under a
// nodal load of -1000 at its far corner (4, 2), a pressure of -5 on element
// 1 (2 x 2) and a point load of -2000 at (3, 1). It converges, and the
// clamp's reactions (RNODE, the forces of the supports on the plate) balance
// the loads under every rigid motion of the plate, w = w0 + y phx - x phy
// with theta1 = dw/dx = -phy and theta2 = dw/dy = phx: a vertical force of
// 3020; about the clamped line the moment 1000 x 4 + 20 x 1 + 2000 x 3 =
// 10020, carried by the theta1 reactions alone (every reaction acts at
// x = 0); about the x axis 1000 x 2 + 20 x 1 + 2000 x 1 = 4020, carried by
// the w reactions at y = 1 and 2 and the theta2 reactions.
TEST_F(plate_run, TwoElementExampleConvergesAndBalancesItsLoads) {
  const std::string deck = test::read_file(std::string(KARVO_SOURCE_DIR) + "/examples/plate_two_elements.pdt");
  ASSERT_EQ(analyse(deck), ST_OK);
  EXPECT_EQ(file("deck.sta"), std::vector<std::string>{"    1 ANALYSIS COMPLETED"});
  prepare(deck);
  ASSERT_EQ(plate_stepping(), ST_OK);
  const plate_data& p = PLATE;
  double fz = 0.0, t1 = 0.0, about_x = 0.0;
  const std::pair<int, double> clamp[] = {{1, 0.0}, {6, 1.0}, {9, 2.0}};  // node, y
  for (const auto& [n, y] : clamp) {
    fz += p.RNODE(6 * (n - 1) + 3);
    t1 += p.RNODE(6 * (n - 1) + 4);
    about_x += y * p.RNODE(6 * (n - 1) + 3) + p.RNODE(6 * (n - 1) + 5);
  }
  EXPECT_NEAR(fz, 3020.0, 1.0E-6 * 3020.0);
  EXPECT_NEAR(t1, 10020.0, 1.0E-6 * 10020.0);
  EXPECT_NEAR(about_x, 4020.0, 1.0E-6 * 4020.0);
  EXPECT_LT(p.ASDIS(6 * 12 + 3), 0.0);  // the far corner goes down
  close_plate_files();
}

// A plate analysis that fails writes its status-file line with its code and
// a warning in the results file, and leaves no closing line in the step data
// file: time lines that could never end, a failed pile solution, pile points
// without a pile solution, a missing plate data file.
TEST_F(plate_run, FailingAnalysesAndTheirStatusLines) {
  struct failing {
    const char* what;
    std::string text;  // empty: no plate data file
    int pile_status;   // -1: no pile solution installed
    int status;
  };
  const std::string pile_run = corner_plate("0.5 0.0 1.0 0.1 5 0.0", true);
  const failing cases[] = {
      {"zero step", corner_plate("0.0 0.0 1.0 0.1 5 0.0"), 0, ST_PLATE_TIME},
      {"negative step", corner_plate("-0.5 0.0 1.0 0.1 5 0.0"), 0, ST_PLATE_TIME},
      {"zero minimum step", corner_plate("0.5 0.0 1.0 0.0 5 0.0"), 0, ST_PLATE_TIME},
      {"end not after start", corner_plate("0.5 1.0 1.0 0.1 5 0.0"), 0, ST_PLATE_TIME},
      {"pile status", pile_run, 3, ST_PLATE_PILE},
      {"no pile solution", pile_run, -1, ST_PLATE_NO_PILES},
      {"no data file", "", 0, ST_PLATE_FILE},
  };
  for (const failing& c : cases) {
    SCOPED_TRACE(c.what);
    OPT.NPILE = 1;
    linear_piles piles;
    piles.status = c.pile_status;
    PLATE.PILES = c.pile_status < 0 ? nullptr : &piles;
    for (auto [lu, name] : {std::pair{LURES, "deck.res"}, {LUSTAT, "deck.sta"}, {LURUN, "deck.run"}})
      ASSERT_TRUE(chan_open(lu, name, open_kind::emptied));
    std::filesystem::remove(dir_ / "deck.pdt");
    std::filesystem::remove(dir_ / "deck.pst");
    int st = 0;
    if (c.text.empty()) {
      std::string d, k;
      ASSERT_EQ(SLABNAM(d, k), ST_OK);
      st = PLATEFE();
    } else {
      st = analyse(c.text);
    }
    EXPECT_EQ(st, c.status);
    const std::string code = std::to_string(c.status);
    EXPECT_EQ(file("deck.sta"), std::vector<std::string>{"  " + code + " PLATE ANALYSIS FAILED"});
    const std::vector<std::string> res = file("deck.res");
    ASSERT_EQ(res.size(), 4u);
    EXPECT_EQ(res[1], "     ** WARNING **  THE PLATE ANALYSIS OF THE CAP FAILED WITH STATUS  " + code);
    if (!c.text.empty()) {
      for (const std::string& s : file("deck.pst")) EXPECT_NE(s, "END_STEP_DATA");
      const std::vector<std::string> lst = file("deck.pls");
      bool told = false;
      for (const std::string& s : lst)
        told = told || s.find(c.status == ST_PLATE_TIME ? "THE TIME LINE COULD NEVER END" : "PILE") != std::string::npos;
      EXPECT_TRUE(told);
    }
  }
}

// Time lines that would not end within a working day are refused with the
// time-line message: more than 1.0E5 steps of DT or of DTMIN from TINI to
// TEND, times not finite or beyond 1.0E6 in size. Exactly 1.0E5 steps, and
// the time lines of the examples, are taken.
TEST_F(plate_run, TimeLinesOfTooManyStepsAreRefused) {
  const double inf = std::numeric_limits<double>::infinity(), nan = std::nan("");
  const struct {
    const char* what;
    double dt, tini, tend, dtmin;
    bool ok;
  } cases[] = {
      {"the examples", 0.5, 0.0, 1.0, 0.05, true},
      {"1.0E5 steps of DT", 1.0E-5, 0.0, 1.0, 1.0E-5, true},
      {"1.0E5 steps of 10 over 1.0E6", 10.0, -5.0E5, 5.0E5, 10.0, true},
      {"DT 1.0E-300", 1.0E-300, 0.0, 1.0, 1.0E-300, false},
      {"DTMIN 1.0E-300", 0.5, 0.0, 1.0, 1.0E-300, false},
      {"just over 1.0E5 steps of DTMIN", 0.5, 0.0, 1.0, 0.99E-5, false},
      {"just over 1.0E5 steps of DT", 0.99E-5, 0.0, 1.0, 0.01, false},
      {"times of plus and minus 1.0E308", 1.0E303, -1.0E308, 1.0E308, 1.0E303, false},
      {"end time 1.1E6", 20.0, 0.0, 1.1E6, 20.0, false},
      {"end time infinite", 0.5, 0.0, inf, 0.05, false},
      {"start time not a number", 0.5, nan, 1.0, 0.05, false},
      {"increment infinite", inf, 0.0, 1.0, 0.05, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (auto [lu, name] : {std::pair{LUPLST, "p.pls"}, {LUPLOG, "p.ppg"}})
      ASSERT_TRUE(chan_open(lu, name, open_kind::emptied));
    plate_data& p = PLATE;
    p.DT = c.dt;
    p.TINI = c.tini;
    p.TEND = c.tend;
    p.DTMIN = c.dtmin;
    EXPECT_EQ(check_plate_time(), c.ok ? ST_OK : ST_PLATE_TIME);
    const std::vector<std::string> lst = file("p.pls");
    EXPECT_EQ(lst.empty(), c.ok);
    if (!c.ok) {
      ASSERT_GE(lst.size(), 4u);
      EXPECT_EQ(lst[2].rfind("     THE TIME LINE COULD NEVER END: DT =", 0), 0u) << lst[2];
      EXPECT_EQ(file("p.ppg").size(), 1u);
    }
  }
}

// A pile solution that returns NaN head forces or a NaN tangent entry would
// act as no force or no stiffness and the iteration could close on a wrong
// state. Such an iteration fails and its step is halved: NaN from the first
// step on ends in the failed analysis (no step accepted, never "ANALYSIS
// COMPLETED"); NaN from half the load on keeps the steps accepted before and
// ends with their partial solution; finite head forces of the iteration but
// NaN forces at the accepted state stop the analysis with the pile failure.
TEST_F(plate_run, PileForcesOrStiffnessNotFiniteFailTheIteration) {
  struct nan_piles : linear_piles {
    std::function<bool()> nan_forces = [] { return false; }, nan_tangent = [] { return false; };
    bool in_pass = false;  // the tangent of this point came just before
    bool table_only = false;
    void forces(int g, const double (&u)[6], double (&F)[6], int& st, bool& nc) override {
      linear_piles::forces(g, u, F, st, nc);
      if (nan_forces() && (!table_only || !in_pass)) F[0] = std::nan("");
      in_pass = false;
    }
    void tangent(int g, const double (&u)[6], double (&K)[6][6], int& st, bool& nc) override {
      linear_piles::tangent(g, u, K, st, nc);
      if (nan_tangent()) K[1][5] = std::nan("");  // an off-diagonal entry
      in_pass = true;
    }
  };
  const std::function<bool()> always = [] { return true; }, never = [] { return false; };
  const std::function<bool()> from_half = [] { return PLATE.TCUR > 0.5; };
  struct nan_case {
    const char* what;
    std::function<bool()> forces, tangent;
    bool table_only;
    int status;
    int accepted;  // step blocks in the step data file
    std::vector<std::string> sta;
  };
  const std::vector<std::string> failed = {"  " + std::to_string(ST_PLATE_NO_STEP) + " PLATE ANALYSIS FAILED"};
  const nan_case cases[] = {
      {"NaN forces from the first step", always, never, false, ST_PLATE_NO_STEP, 0, failed},
      {"NaN tangent from the first step", never, always, false, ST_PLATE_NO_STEP, 0, failed},
      {"NaN forces from half the load", from_half, never, false, ST_PLATE_PARTIAL, 2,
       {"    2 SOLUTION AT    45.00 % OF THE TOTAL LOAD"}},
      {"NaN forces at the accepted state only", always, never, true, ST_PLATE_PILE, 0,
       {"  " + std::to_string(ST_PLATE_PILE) + " PLATE ANALYSIS FAILED"}},
  };
  const std::string line = " PILE FORCES OR STIFFNESS NOT FINITE AT PILE POINT    1, ITERATION FAILED";
  for (const nan_case& c : cases) {
    SCOPED_TRACE(c.what);
    OPT.NPILE = 1;
    nan_piles piles;
    piles.nan_forces = c.forces;
    piles.nan_tangent = c.tangent;
    piles.table_only = c.table_only;
    PLATE.PILES = &piles;
    for (auto [lu, name] : {std::pair{LURES, "deck.res"}, {LUSTAT, "deck.sta"}, {LURUN, "deck.run"}})
      ASSERT_TRUE(chan_open(lu, name, open_kind::emptied));
    std::filesystem::remove(dir_ / "deck.pst");
    EXPECT_EQ(analyse(corner_plate("0.3 0.0 1.0 0.1 5 0.0", true)), c.status);
    EXPECT_EQ(file("deck.sta"), c.sta);
    const std::vector<std::string> prog = file("deck.ppg");
    const bool told = std::find(prog.begin(), prog.end(), line) != prog.end();
    EXPECT_EQ(told, !c.table_only);
    EXPECT_EQ(starting("deck.pst", "STEP ").size(), static_cast<std::size_t>(c.accepted));
    // No NaN reached the plate: every iteration's norms are finite.
    for (const std::string& l : prog)
      if (l.rfind("ITER =", 0) == 0) {
        std::string u = l;
        for (char& ch : u) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        EXPECT_EQ(u.find("NAN"), std::string::npos) << l;
      }
    const std::vector<std::string> lst = file("deck.pls");
    ASSERT_FALSE(lst.empty());
    if (c.table_only) {
      EXPECT_EQ(lst.back(), " *** THE HEAD FORCES OF PILE GROUP    1 ARE NOT FINITE: THE PLATE ANALYSIS IS ABANDONED");
    }
  }
}

}  // namespace
}  // namespace karvo
