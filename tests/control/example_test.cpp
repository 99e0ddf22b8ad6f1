// The examples run through the host runner: the printed p-y curves of the
// three-dimensional example in the echo report, soft clay above 20 ft and
// sand below, and the generated axial and torque curves of both examples.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "runctl/rundir.h"
#include "runner_env.h"

namespace karvo {
namespace {

using test::read_file;
using test::read_lines;

class example_run : public test::run_dir {};

// The numbers of the point lines (21 blanks, two 20-column fields) after the
// heading of curve r.
std::vector<std::pair<double, double>> points_of(const std::vector<std::string>& echo, int r) {
  const std::string head = "         CURVE NUMBER              =    " + std::to_string(r);
  std::vector<std::pair<double, double>> v;
  bool in = false;
  for (const std::string& s : echo) {
    if (s.rfind("         CURVE NUMBER", 0) == 0) in = s == head;
    if (!in || s.size() < 61 || s.substr(0, 21) != std::string(21, ' ')) continue;
    try {
      std::size_t a = 0, b = 0;
      const double y = std::stod(s.substr(21, 20), &a), p = std::stod(s.substr(41, 20), &b);
      v.emplace_back(y, p);
    } catch (...) {
    }
  }
  return v;
}

TEST_F(example_run, ThreeDimensionalExamplePrintsSoftClayAndSand) {
  test::write_file(dir_ / "ex.inp", read_file(std::string(KARVO_SOURCE_DIR) + "/examples/group3d_soft_clay_sand.inp"));
  ASSERT_EQ(std::system((test::runner_env() + KARVO_RUNNER + " ex.inp > runner.out 2>&1").c_str()), 0);
  const auto echo = read_lines(dir_ / "ex.ech");
  const std::string I = "         ";
  auto at = [&](const std::string& s) {
    for (std::size_t i = 0; i < echo.size(); ++i)
      if (echo[i] == s) return static_cast<int>(i);
    return -1;
  };
  const int table = at("     * TABLE N *   PRINTED P-Y CURVES");
  ASSERT_GE(table, 0) << read_file(dir_ / "ex.run");
  EXPECT_GT(at("     NUMBER OF CURVES  :    3"), table);
  // Curves 1 and 2 at 5 and 15 ft lie in the soft clay, curve 3 at 30 ft in the sand.
  int clay = 0, sand = 0;
  for (const std::string& s : echo) {
    clay += s == I + "P-Y CURVE COMPUTED USING SOFT CLAY CRITERIA";
    sand += s == I + "P-Y CURVE COMPUTED USING SAND CRITERIA";
  }
  EXPECT_EQ(clay, 2);
  EXPECT_EQ(sand, 1);

  // Soft clay at 5 ft: c = 450 psf, gamma' = 47.6 pcf, e50 = 0.0175, b = 24
  // in: pu = (3 + gamma' z / c + z / (2 b)) c b = 358.417 lb/in, reached at
  // 8 y50 = 8.4 in.
  const auto c1 = points_of(echo, 1);
  ASSERT_EQ(c1.size(), 17u);
  const double c = 450.0 / 144.0, gam = 47.6 / 1728.0, z = 60.0, b = 24.0;
  const double pu = (3.0 + gam * z / c + 0.5 * z / b) * c * b;
  EXPECT_NEAR(c1[15].first, 8.4, 1e-4);
  EXPECT_NEAR(c1[15].second, pu, 1e-3);
  EXPECT_NEAR(c1[16].second, pu, 1e-3);
  // User deflections of curve 2.
  const auto c2 = points_of(echo, 2);
  ASSERT_EQ(c2.size(), 4u);
  EXPECT_NEAR(c2[3].first, 2.0, 1e-9);
  // Sand at 30 ft (x/b = 15): pm = B ps at ym = b/60 and pu = A ps at
  // um = 3 b/80, A / B = 0.88 / 0.50 in static loading.
  const auto c3 = points_of(echo, 3);
  ASSERT_EQ(c3.size(), 17u);
  EXPECT_NEAR(c3[12].first, 0.4, 1e-5);
  EXPECT_NEAR(c3[15].first, 0.9, 1e-5);
  EXPECT_NEAR(c3[15].second / c3[12].second, 0.88 / 0.50, 1e-4);
}

// The examples generate their axial curves (and in 3-D the torque curves):
// Table H (and I) list them with 19 points through the origin, and the
// load-transfer report holds each curve's t-z list, q-w curve and summaries.
TEST_F(example_run, ExamplesShowTheirGeneratedCurves) {
  struct ex {
    const char* name;
    int axial, torque;
  };
  for (const ex& e : {ex{"group2d_si", 2, 0}, ex{"group3d_soft_clay_sand", 4, 4}}) {
    SCOPED_TRACE(e.name);
    test::write_file(dir_ / "ex.inp",
                     read_file(std::string(KARVO_SOURCE_DIR) + "/examples/" + e.name + ".inp"));
    ASSERT_EQ(std::system((test::runner_env() + KARVO_RUNNER + " ex.inp > runner.out 2>&1").c_str()), 0);
    const auto echo = read_lines(dir_ / "ex.ech");
    const auto ltr = read_lines(dir_ / "ex.ltr");
    auto count = [](const std::vector<std::string>& v, const std::string& s) {
      int n = 0;
      for (const std::string& l : v) n += l == s;
      return n;
    };
    EXPECT_EQ(count(echo, "     AXIAL LOAD-DISPLACEMENT CURVES GENERATED INTERNALLY "), 1);
    EXPECT_EQ(count(echo, "     TORQUE-ROTATION CURVES GENERATED INTERNALLY "), e.torque > 0 ? 1 : 0);
    EXPECT_EQ(count(echo, "        CURVE  1          NUM OF POINTS 19"), e.torque > 0 ? 2 : 1);
    // The origin at point 10 of every generated curve.
    EXPECT_EQ(count(echo, std::string(15, ' ') + "0.00000" + std::string(14, ' ') + "0.00000 "),
              e.axial + e.torque);
    EXPECT_EQ(count(ltr, "     Q-W CURVE, PILE PROPERTY:  1"), 1);
    EXPECT_EQ(count(ltr, "        TOP  LOAD     TOP MOVEMENT     TIP MOVEMENT     TIP  LOAD"),
              2 * e.axial);
    EXPECT_EQ(count(ltr, "        TOP  MOM.     TOP MOVEMENT     TIP MOVEMENT     TIP  MOM."),
              2 * e.torque);
  }
}

}  // namespace
}  // namespace karvo

namespace karvo {
namespace {

// The plane example reaches equilibrium of its cap under the full load: the
// iterations converge and the status file closes the case as completed.
TEST_F(example_run, PlaneExampleReachesCapEquilibrium) {
  test::write_file(dir_ / "ex.inp",
                   read_file(std::string(KARVO_SOURCE_DIR) + "/examples/group2d_si.inp"));
  ASSERT_EQ(std::system((test::runner_env() + KARVO_RUNNER + " ex.inp > runner.out 2>&1").c_str()), 0);
  const auto sta = read_lines(dir_ / "ex.sta");
  const auto run = read_lines(dir_ / "ex.run");
  auto has = [](const std::vector<std::string>& v, const std::string& s) {
    for (const std::string& l : v)
      if (l.rfind(s, 0) == 0) return true;
    return false;
  };
  EXPECT_TRUE(has(sta, "    1 ANALYSIS COMPLETED"));
  EXPECT_TRUE(has(run, "     GLOBAL ITERATIONS"));
  EXPECT_TRUE(has(run, "     STEP     1, TCUR     1.0000, DTCUR     1.0000"));
  EXPECT_FALSE(has(run, "     ** WARNING **"));
}

}  // namespace
}  // namespace karvo

namespace karvo {
namespace {

// The embedded-cap example: the cap member takes part of the horizontal
// load. Its passive force is reported, acts within the embedded 3 ft of the
// cap, opposes the movement, and the cap moves less than the same cap with
// the passive resistance switched off (method 2 adds none).
TEST_F(example_run, EmbeddedCapExampleResistsWithItsMember) {
  const std::string deck = read_file(std::string(KARVO_SOURCE_DIR) + "/examples/group3d_embedded_cap.inp");
  auto run_deck = [&](const std::string& text, double& uy) {
    test::write_file(dir_ / "ex.inp", text);
    EXPECT_EQ(std::system((test::runner_env() + KARVO_RUNNER + " ex.inp > runner.out 2>&1").c_str()), 0);
    const auto sta = read_lines(dir_ / "ex.sta");
    EXPECT_FALSE(sta.empty());
    if (!sta.empty()) {
      EXPECT_EQ(sta.back(), "    1 ANALYSIS COMPLETED");
    }
    EXPECT_EQ(read_file(dir_ / "ex.res").find("DO NOT EXTEND"), std::string::npos);
    // The cap displacement of the last iteration in the trace file.
    uy = 0.0;
    for (const std::string& l : read_lines(dir_ / "ex.trc"))
      if (l.rfind("DV   ", 0) == 0) uy = std::stod(l.substr(18, 13));
    return read_lines(dir_ / "ex.res");
  };
  double uy_member = 0.0, uy_none = 0.0;
  const auto res = run_deck(deck, uy_member);
  std::size_t h = 0;
  while (h < res.size() && res[h] != "     * PASSIVE RESISTANCE IN PILE CAP *") ++h;
  ASSERT_LT(h + 3, res.size());
  EXPECT_EQ(res[h + 2],
            "             HOR. LOAD Y,LBS    HOR. LOAD Z,LBS      POSITION, FT      EQ. DIAM, FT");
  const double fy = std::stod(res[h + 3].substr(5, 19)), pos = std::stod(res[h + 3].substr(43, 19));
  EXPECT_GT(fy, 0.0);
  EXPECT_LT(fy, 80000.0);
  EXPECT_GE(pos, -3.0);
  EXPECT_LE(pos, 0.0);
  std::string off = deck;
  off.replace(off.find("\n1 4\n"), 5, "\n2 4\n");
  run_deck(off, uy_none);
  EXPECT_GT(uy_member, 0.0);
  EXPECT_LT(uy_member, uy_none);
}

}  // namespace
}  // namespace karvo
