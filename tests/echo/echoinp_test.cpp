// The whole preparation stage: a valid small model, the model checks that end
// the run with a fatal message, and the echo reports of the example inputs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "echo/echo.h"
#include "model/status.h"
#include "prep_fixture.h"
#include "runner_env.h"

namespace karvo {
namespace {

class Echoinp : public test::prep_test {
 protected:
  // One pile (property 1, one elastic section, driven), one soft clay layer,
  // the axial and torque curves generated (curve 1 of each list).
  void SetUp() override {
    prep_test::SetUp();
    input_tables& t = INPUT;
    t.NTBD3 = 1;
    const int ints[10] = {2, 2, 1, 0, 0, 0, 0, 0, 1, 1};
    for (int c = 1; c <= 10; ++c) WORK.TBDI3(1, c) = ints[c - 1];
    WORK.TBDR3(1, 12) = 90.0;
    t.NGENAX = t.NGENTR = 1;
    WORK.LSLIST(1) = WORK.TRLIST(1) = 1;
    t.NPPROP = 1;
    t.NPSEG(1) = 1;
    t.NPINC(1) = 40;
    t.PPLEN(1) = t.PSTO(1, 1) = 480.0;
    t.PPTYPE(1) = 1;
    t.IPSECT(1, 1) = 1;
    t.NSECT = 1;
    for (int c : {1, 19}) t.SECA(1, c) = 24.0;
    for (int c : {10, 28}) t.SECA(1, c) = 36.9;
    for (int c : {11, 12, 29, 30}) t.SECA(1, c) = 2549.3;
    for (int c : {14, 32}) t.SECA(1, c) = 5.7e10;
    for (int c : {17, 35}) t.SECA(1, c) = 29.0e6;
    layer(1, 1, 0.0, 600.0, {0.03, 3.0, 0, 0, 0, 0.01}, {0.03, 4.0, 0, 0, 0, 0.01});
  }
  int run() {
    int st = 0;
    ECHOINP(st);
    return st;
  }
  bool fatal_says(const std::string& s) {
    const std::string r = text(LURUN);
    return r.find("**** FATAL ERROR ****") != std::string::npos && r.find(s) != std::string::npos;
  }
};

TEST_F(Echoinp, ValidModelIsPreparedWithItsTables) {
  EXPECT_EQ(run(), 0);
  const std::string e = text(LUECHO);
  for (const char* t : {"INPUT INFORMATION", "* TABLE D *", "* TABLE E *", "* TABLE F *"})
    EXPECT_NE(e.find(t), std::string::npos) << t;
  EXPECT_EQ(e.find("* TABLE B *"), std::string::npos);  // no cap dimensions
  EXPECT_EQ(OPT.NPILE, 1);
  EXPECT_EQ(PREP.NLAYER, 1);
  EXPECT_EQ(std::string(RUN.ENDWRD.c, 4), "END ");
  EXPECT_EQ(text(LURUN), "");
}

TEST_F(Echoinp, PileTypeOtherThanDrivenOrDrilledIsFatal) {
  INPUT.PPTYPE(1) = 3;
  EXPECT_EQ(run(), ST_PREP_PILE_TYPE);
  EXPECT_TRUE(fatal_says("PILE PROPERTY 1 HAS PILE TYPE 3;"));
  EXPECT_EQ(text(LUECHO).find("* TABLE F *"), std::string::npos);  // before the soil and curves
}

TEST_F(Echoinp, ZeroStiffnessOfAUsedSectionIsFatal) {
  struct c {
    int col_top, col_bot;
    const char* what;
  };
  // Young's modulus (bending and axial), area (axial), torsional stiffness.
  const c cases[] = {{17, 35, "BENDING STIFFNESS E*IZ"}, {10, 28, "AXIAL STIFFNESS E*A"},
                     {14, 32, "TORSIONAL STIFFNESS GJ"}};
  for (const c& x : cases) {
    TearDown();
    SetUp();
    INPUT.SECA(1, x.col_bot) = 0.0;  // the bottom end alone
    EXPECT_EQ(run(), ST_PREP_STIFFNESS) << x.what;
    EXPECT_TRUE(fatal_says(std::string("THE ") + x.what + " IS ZERO OR NEGATIVE.")) << x.what;
  }
  TearDown();
  SetUp();
  // A zero inertia is not a fault: it is taken from the diameter.
  INPUT.SECA(1, 11) = INPUT.SECA(1, 29) = 0.0;
  EXPECT_EQ(run(), 0);
}

// Only the properties that a group uses are checked: a second property that
// no group names may carry any pile type (it is listed in Table E as read),
// while the same type on the property in use stops the run.
TEST_F(Echoinp, PileTypeIsCheckedOnlyOnPropertiesInUse) {
  struct c {
    int type;
    int used_property;  // the property group 1 uses
    int status;
  };
  const c cases[] = {{3, 2, ST_PREP_PILE_TYPE}, {3, 1, 0}, {0, 1, 0}, {-1, 1, 0},
                     {0, 2, ST_PREP_PILE_TYPE}};
  for (const c& x : cases) {
    TearDown();
    SetUp();
    INPUT.NPPROP = 2;
    INPUT.NPSEG(2) = 0;  // an unused property may have no sections
    INPUT.NPINC(2) = 0;
    INPUT.PPLEN(2) = 120.0;
    INPUT.PPTYPE(2) = x.type;
    if (x.used_property == 2) {  // the same property, in use with sections
      INPUT.NPSEG(2) = INPUT.NPSEG(1);
      INPUT.NPINC(2) = INPUT.NPINC(1);
      INPUT.PPLEN(2) = INPUT.PSTO(2, 1) = INPUT.PPLEN(1);
      INPUT.IPSECT(2, 1) = 1;
      WORK.TBDI3(1, 3) = 2;
    }
    EXPECT_EQ(run(), x.status) << x.type << " " << x.used_property;
    if (x.status != 0) {
      EXPECT_TRUE(fatal_says("PILE PROPERTY 2 HAS PILE TYPE " + std::to_string(x.type) + ";"));
    } else {
      EXPECT_EQ(text(LURUN), "") << x.type;
    }
  }
}

// A property that no group uses may have no sections (Table E lists it with
// no section line); a property in use must have sections and increments.
TEST_F(Echoinp, PropertyWithoutSectionsIsFatalOnlyWhenUsed) {
  INPUT.NPPROP = 2;
  INPUT.NPSEG(2) = 0;
  INPUT.NPINC(2) = 0;
  INPUT.PPLEN(2) = 120.0;
  INPUT.PPTYPE(2) = 1;
  EXPECT_EQ(run(), 0);
  const auto v = lines(LUECHO);
  EXPECT_GE(find(v, "         2      0       0          1             10.000 "), 0);
  TearDown();
  SetUp();
  INPUT.NPSEG(1) = 0;
  EXPECT_EQ(run(), ST_PREP_LIMITS);
  EXPECT_TRUE(fatal_says("PILE PROPERTY 1 HAS 0 SECTIONS AND 40 INCREMENTS:"));
}

// The user's moment-curvature sets and those of the nonlinear sections (two
// per section in a space model) must fit the 150 working sets.
TEST_F(Echoinp, TooManyMomentCurvatureSetsAreFatal) {
  INPUT.NMCSET = 149;
  INPUT.SECI(1, 4) = 1;
  INPUT.ISEC(1, 1) = 2;
  EXPECT_EQ(run(), ST_PREP_LIMITS);
  EXPECT_TRUE(fatal_says("CROSS SECTIONS MAKE 151 SETS, AT MOST 150 ALLOWED."));
}

TEST_F(Echoinp, MissingSoilOrCurvesAreFatal) {
  INPUT.NLAYIN = 0;
  EXPECT_EQ(run(), ST_PREP_NO_SOIL);
  EXPECT_TRUE(fatal_says("NO SOIL LAYERS ARE DEFINED, BUT PILE GROUP 1 NEEDS THEM"));
  EXPECT_NE(text(LUECHO).find("  NO SOIL LAYERS DEFINED"), std::string::npos);
  TearDown();
  SetUp();
  WORK.TBDI3(1, 9) = 0;  // generated axial curve, but no curve number
  EXPECT_EQ(run(), ST_PREP_NO_CURVE);
  EXPECT_TRUE(fatal_says("PILE GROUP 1 USES A GENERATED AXIAL CURVE,"));
  TearDown();
  SetUp();
  WORK.TBDI3(1, 6) = 3;  // user torque curve 3, none given
  EXPECT_EQ(run(), ST_PREP_NO_CURVE);
  EXPECT_TRUE(fatal_says("PILE GROUP 1 NAMES USER TORQUE CURVE 3,"));
  TearDown();
  SetUp();
  WORK.TBDI3(1, 3) = 2;  // a property that does not exist
  EXPECT_EQ(run(), ST_PREP_LIMITS);
  EXPECT_TRUE(fatal_says("PILE GROUP 1 NAMES PILE PROPERTY 2,"));
}

// The example inputs run through the host runner: their echo reports show
// Tables B, D, E and F with values checked by hand.
class EchoExamples : public ::testing::Test {
 protected:
  // Runs the example (with the first occurrence of from replaced by to) and
  // returns the lines of its report with extension ext.
  std::vector<std::string> run_example(const std::string& name, const std::string& ext = ".ech",
                                       const std::string& from = "", const std::string& to = "") {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("karvo_echo_ex_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ifstream src(fs::path(KARVO_SOURCE_DIR) / "examples" / (name + ".inp"));
    std::stringstream ss;
    ss << src.rdbuf();
    std::string input = ss.str();
    if (!from.empty()) {
      const std::size_t at = input.find(from);
      EXPECT_NE(at, std::string::npos);
      if (at != std::string::npos) input.replace(at, from.size(), to);
    }
    std::ofstream(dir / (name + ".inp")) << input;
    const std::string cmd = test::runner_env() + "cd '" + dir.string() + "' && " + KARVO_RUNNER + " " + name + ".inp > /dev/null 2>&1";
    (void)std::system(cmd.c_str());
    std::ifstream in(dir / (name + ext));
    std::vector<std::string> v;
    std::string s;
    while (std::getline(in, s)) v.push_back(s);
    std::error_code ec;
    fs::remove_all(dir, ec);
    return v;
  }
  static int find(const std::vector<std::string>& v, const std::string& p) {
    for (std::size_t i = 0; i < v.size(); ++i)
      if (v[i].rfind(p, 0) == 0) return static_cast<int>(i);
    return -1;
  }
};

TEST_F(EchoExamples, ThreeDimensionalExampleShowsTablesBDEF) {
  const auto v = run_example("group3d_soft_clay_sand");
  const int b = find(v, "     * TABLE B *  PILE CAP OPTIONS");
  ASSERT_GT(b, 0);
  EXPECT_EQ(v[b + 2], "     LENGTH,YY    ( FT ) =    12.00       ");
  EXPECT_EQ(v[b + 4], "     THICKNESS,XX ( FT ) =    4.000    ");
  const int d = find(v, "     * TABLE D *   ARRANGEMENT OF PILE GROUPS");
  ASSERT_GT(d, b);
  EXPECT_EQ(v[d + 4], "       2       FIX        FIX         1          0          2 G        2 G        0");
  EXPECT_EQ(v[d + 10], "       2       0.000      3.000     -3.000      0.000      90.00      0.000      0.000      0.000      0.000 ");
  const int e = find(v, "     * TABLE E *   PILE GEOMETRY AND PROPERTIES ");
  ASSERT_GT(e, d);
  EXPECT_EQ(v[e + 7], "         1      1      60          1             60.000 ");
  const int f = find(v, "     * TABLE F *   SOIL DATA");
  ASSERT_GT(f, e);
  // Soft clay at the top of the soil: alpha = 1 (cu = 400 psf is below 500
  // psf), so the driven estimate equals the cohesion, 400 psf.
  const int s = find(v, "         ULTIMATE UNIT SIDE FRICTION   (LBS/FT**2)        400.000 (P)");
  EXPECT_GT(s, f);
  EXPECT_GE(find(v, "         FRICTION ANGLE                  (DEGREES)        34.0000           34.0000 "), f);
}

TEST_F(EchoExamples, BadPileTypeEndsTheRunWithItsClosingMessage) {
  // Pile property 1 (60 increments, 60 ft) given as pile type 3.
  const auto v = run_example("group3d_soft_clay_sand", ".run", "\n60 60.0 1\n", "\n60 60.0 3\n");
  EXPECT_GE(find(v, "     **** FATAL ERROR ****"), 0);
  EXPECT_GE(find(v, "     PILE PROPERTY 1 HAS PILE TYPE 3;"), 0);
  const int e = find(v, "     * ERROR IN ANALYSIS *");
  ASSERT_GE(e, 0);
  EXPECT_EQ(v[e + 1], "     PILE TYPE IS NEITHER 1 (DRIVEN PILE) NOR 2 (DRILLED SHAFT)");
}

TEST_F(EchoExamples, TwoDimensionalSiExampleShowsTablesBDEF) {
  const auto v = run_example("group2d_si");
  for (const char* t : {"     * TABLE B *", "     * TABLE D *", "     * TABLE E *", "     * TABLE F *"})
    EXPECT_GT(find(v, t), 0) << t;
  const int d = find(v, "     * TABLE D *");
  // Front row battered at 14 degrees: slope tan(14) = 0.24933.
  EXPECT_EQ(v[d + 7].substr(0, 52), "         1         0.00000     -1.25000      0.24933");
  // SI clay at the top of the soil: cu = 20 kPa is below 24 kPa, alpha = 1.
  EXPECT_GE(find(v, "         ULTIMATE UNIT SIDE FRICTION   ( KN/ M**2)        20.0000 (P)"), d);
}

// The examples carry Tables C and K; the nonlinear one Table J and the
// section sets. Its load of 600 kips at Y = 1 ft with 30 kips along Z gives
// at the origin MX = 12 in x 30 kips = 360 kip-in and MZ = -12 in x 600 kips
// = -7200 kip-in (in lb-in here).
TEST_F(EchoExamples, ExamplesShowLoadCasesMomentCurvatureAndReductions) {
  for (const char* name : {"group3d_soft_clay_sand", "group2d_si"}) {
    const auto v = run_example(name);
    const int c = find(v, "     * TABLE C *  LOAD AND CONTROL PARAMETERS");
    EXPECT_GT(c, 0) << name;
    EXPECT_GT(find(v, "     * TABLE K *   REDUCTION FACTORS"), c) << name;
  }
  const auto v2 = run_example("group2d_si");
  const int eq = find(v2, "              VER.LOAD X, KN    HOR.LOAD Y, KN    MOMENT, KN- M");
  ASSERT_GT(eq, 0);
  EXPECT_EQ(v2[eq + 1], "                   3000.00           450.000          -300.000 ");
  const auto v = run_example("group3d_nonlinear_shaft");
  const int m = find(v, "            MOMENT X,LBS-IN    MOMENT Y,LBS-IN    MOMENT Z,LBS-IN");
  ASSERT_GT(m, 0);
  EXPECT_EQ(v[m + 1], "               3.60000E+05           0.00000      -7.20000E+06 ");
  const int j = find(v, "     * TABLE J *   MOMENT CURVATURE SETS");
  EXPECT_GT(j, m);
  EXPECT_GT(find(v, "       INTERNALLY GENERATED MOMENT CURVATURE"), j);
  EXPECT_GT(find(v, "       ESTIMATED ASSUMING MOVEMENT IN THE DIRECTION OF Z-FORCE (+)"), j);
}

}  // namespace
}  // namespace karvo
