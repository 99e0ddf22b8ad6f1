// The plate analysis from its file list to its status: pseudo-time stepping
// with halving and landing, the step output, refused time lines and failed
// pile solutions with their status-file lines, and the plate-cap branch.
#include <cmath>
#include <filesystem>
#include <functional>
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

// A 2 x 2 plate of unit 4-node elements over [0, 2] x [0, 2], nodes row by
// row, on w-supports at its four corners (node 1 also u and v, node 3 also
// v), with a load of -10 along z at the centre node 5; optionally one pile
// point at the centre node (where the pile tangent is exact).
std::string corner_plate(const std::string& time_line, bool pile = false) {
  std::ostringstream f;
  f << "CORNER SUPPORTED PLATE\n";
  f << "9 4 1 4 2 4 1 0 0 0 0 0 0 0 " << (pile ? "1 1" : "0 0") << "\n";
  f << time_line << "\n";
  for (int iy = 0, e = 0; iy < 2; ++iy)
    for (int ix = 0; ix < 2; ++ix) {
      const int n1 = 3 * iy + ix + 1;
      ++e;
      f << e << " " << e << " 1 " << n1 << " " << n1 + 1 << " " << n1 + 4 << " " << n1 + 3 << "\n";
    }
  for (int n = 1; n <= 9; ++n) f << n << " " << n << " " << (n - 1) % 3 << " " << (n - 1) / 3 << "\n";
  f << "1 1 1 1 0 0 0 0 0 0 0 0 0\n";
  f << "3 0 1 1 0 0 0 0 0 0 0 0 0\n";
  f << "7 0 0 1 0 0 0 0 0 0 0 0 0\n";
  f << "9 0 0 1 0 0 0 0 0 0 0 0 0\n";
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
    for (auto [lu, name] : {std::pair{LUPLST, "p.pls"}, {LUSTEP, "p.pst"}, {LUPLOG, "p.ppg"}, {LUPTRC, "p.ptr"}})
      ASSERT_TRUE(chan_open(lu, name, open_kind::emptied));
    for (auto [lu, name] : {std::pair{LUFRNT, "fort2"}, {LUSTRS, "fort3"}, {LURESL, "fort4"}})
      ASSERT_TRUE(chan_open(lu, name, open_kind::unformatted));
    PLATE.TOL = 1.0E-4;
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
                                         "STEP     4   TCUR   =    1.0000  DT =     0.3000"};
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
  for (auto [lu, name] : {std::pair{LUPLST, "p.pls"}, {LUSTEP, "p.pst"}, {LUPLOG, "p.ppg"}, {LUPTRC, "p.ptr"}})
    ASSERT_TRUE(chan_open(lu, name, open_kind::emptied));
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
              "STEP     4   TCUR   =    1.0000  DT =     0.3000"}},
      {0.6, {s1, "STEP     2   TCUR   =    0.6000  DT =     0.3000", "STEP     2   TCUR   =    0.4500  DT =     0.1500",
             "STEP     3   TCUR   =    0.6000  DT =     0.1500", "STEP     4   TCUR   =    0.7500  DT =     0.1500",
             "STEP     5   TCUR   =    0.9000  DT =     0.1500", "STEP     6   TCUR   =    1.0000  DT =     0.1500"}},
      {1.0, {s1, "STEP     2   TCUR   =    0.6000  DT =     0.3000", "STEP     3   TCUR   =    0.9000  DT =     0.3000",
             "STEP     4   TCUR   =    1.0000  DT =     0.3000", "STEP     4   TCUR   =    0.9500  DT =     0.1500",
             "STEP     5   TCUR   =    1.0000  DT =     0.1500"}},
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

// Halving below the minimum increment ends the stepping with its message;
// the analysis still counts as completed, with the final pile pass and the
// closing line of the step data file.
TEST_F(plate_run, MinimumIncrementEndsTheSteppingNotTheAnalysis) {
  OPT.NPILE = 1;
  linear_piles piles;
  piles.no_closure = [] { return PLATE.TCUR > 0.5; };
  PLATE.PILES = &piles;
  ASSERT_EQ(analyse(corner_plate("0.3 0.0 1.0 0.1 5 0.0", true)), ST_OK);
  const std::vector<std::string> prog = file("deck.ppg");
  EXPECT_EQ(prog.back(), "error, REQUIRED INCREMENT LESS THAN MINIMUM SPECIFIED");
  // 0.3 accepted; 0.6 fails, 0.45 accepted; 0.6 fails, 0.525 fails, 0.0375 < 0.1.
  EXPECT_EQ(starting("deck.pst", "STEP ").size(), 2u);
  EXPECT_EQ(file("deck.pst").back(), "END_STEP_DATA");
  // The final pile pass: one count (the failed attempt made no iteration).
  EXPECT_EQ(starting("deck.ptr", " ITER = ").back(), " ITER = 0");
  EXPECT_EQ(file("deck.sta"), std::vector<std::string>{"    1 ANALYSIS COMPLETED"});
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

}  // namespace
}  // namespace karvo
