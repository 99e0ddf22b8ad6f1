// Table D: per-group working arrays, angles, the cap member and the listings,
// for three- and two-dimensional models; Table B and the effective cap width.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "echo/echo_stages.h"
#include "model/units.h"
#include "prep_fixture.h"

namespace karvo {
namespace {

constexpr double PI = 3.141592653589793;

// Numbers of a listing line.
std::vector<double> numbers(const std::string& s) {
  std::istringstream in(s);
  std::vector<double> v;
  double x;
  while (in >> x) v.push_back(x);
  return v;
}

class PileGroups : public test::prep_test {
 protected:
  // A 3-D pile: connections, property, curve numbers and the real row.
  void pile3(int g, std::initializer_list<int> ints, std::initializer_list<double> reals) {
    int c = 1;
    for (int i : ints) WORK.TBDI3(g, c++) = i;
    c = 1;
    for (double r : reals) WORK.TBDR3(g, c++) = r;
    INPUT.NTBD3 = std::max(INPUT.NTBD3, g);
  }
};

TEST_F(PileGroups, ThreeDimensionalArraysCapMemberAndAngles) {
  INPUT.CAPTHK = 1.0;
  INPUT.CAPWID = 7.0;
  //        CONN  PROP PY LS TR RFL - LSGEN TRGEN
  pile3(1, {1, 2, 1, 0, 0, 2, 0, 0, 4, 5}, {10, 20, .9, .8, .7, .6, 1.5, 2.0, 3, 4, 30, 90, 15, 6});
  pile3(2, {2, 2, 1, 3, 2, 0, 1, 0, 0, 7}, {0, 0, 1, 1, 1, 1, 1, 1.5, -3, -4, 0, 60, 0, 0});
  pile3(3, {3, 1, 1, 0, 0, 0, 0, 0, 6, 8}, {0, 0, 1, 1, 1, 1, 1, 3.0, 0, 0, 0, 90, 0, 0});
  echo_pile_groups();
  const work_storage& w = WORK;
  EXPECT_EQ(OPT.NPILE, 3);
  // Group 1 as given, angles in radians, a vertical pile has no inclination.
  EXPECT_EQ(w.ICONZ(1), 1);
  EXPECT_EQ(w.ICONY(1), 2);
  EXPECT_EQ(w.ITRCRV(1), 2);
  EXPECT_EQ(w.ILSGEN(1), 4);
  EXPECT_EQ(w.ITRGEN(1), 5);
  EXPECT_EQ(w.SPZ(1), 10.0);
  EXPECT_EQ(w.SPY(1), 20.0);
  EXPECT_EQ(w.PFACY(1), 0.9);
  EXPECT_EQ(w.PFACY0(1), 0.9);
  EXPECT_EQ(w.YFACY0(1), 0.8);
  EXPECT_EQ(w.PFACZ(1), 0.7);
  EXPECT_EQ(w.YFACZ(1), 0.6);
  EXPECT_EQ(w.FAXLD(1), 1.5);  // copied although KFAXLD = 0
  EXPECT_EQ(w.XHEAD(1), 2.0);
  EXPECT_EQ(w.GROUND(1), 6.0);
  EXPECT_EQ(w.NOPILE(1), 1.0);
  EXPECT_DOUBLE_EQ(w.ALPHA(1), PI / 6);
  EXPECT_DOUBLE_EQ(w.THETA(1), PI / 12);
  EXPECT_DOUBLE_EQ(w.PANGLE(1), 0.0);
  EXPECT_DOUBLE_EQ(w.PANGLE(2), PI / 6);  // BETA 60
  // Cap member: one cap thickness above the highest head (1.5).
  EXPECT_EQ(w.XCOOR(4), 0.5);
  EXPECT_EQ(w.XHEAD(4), 0.5);
  EXPECT_EQ(PREP.PCTOP, 0.5);
  EXPECT_EQ(PREP.PCHGT, 1.0);
  EXPECT_EQ(PREP.PCWID, 7.0);
  EXPECT_DOUBLE_EQ(w.BETA(4), PI / 2);
  EXPECT_EQ(w.NOPILE(4), 1.0);
  EXPECT_EQ(w.YCOOR(4), 0.0);
  EXPECT_EQ(double(RUN.PI), PI);
  // Listings: curve numbers with G (generated) or U (user); no axial-factor column.
  const auto v = lines(LUECHO);
  const int h = find(v, "     * TABLE D *   ARRANGEMENT OF PILE GROUPS");
  ASSERT_EQ(h, 3);
  EXPECT_EQ(v[h + 2], "     GROUP  CONN.Z-Z   CONN.Y-Y   PILE PROP  P-Y CURVE  L-S CURVE  T-R CURVE  R-F-L SET ");
  EXPECT_EQ(v[h + 3], "       1       PIN        FIX         1          0          4 G        2 U        0");
  EXPECT_EQ(v[h + 4], "       2       FIX        FIX         1          3          2 U        7 G        1");
  EXPECT_EQ(v[h + 5].substr(0, 26), "       3       RES        ");
  // Second listing in display units (feet) and degrees.
  EXPECT_EQ(v[h + 7], "     GROUP   CorX,FT    CorY,FT    CorZ,FT  ALPHA,DEG   BETA,DEG  THETA,DEG  GROUND,FT SPz,LBS-IN SPy,LBS-IN");
  const std::vector<double> n = numbers(v[h + 8]);
  const std::vector<double> want = {1, 2.0 / 12, 3.0 / 12, 4.0 / 12, 30, 90, 15, 0.5, 10, 20};
  ASSERT_EQ(n.size(), want.size());
  for (std::size_t i = 0; i < n.size(); ++i) EXPECT_NEAR(n[i], want[i], 2e-3 * std::fabs(want[i]) + 1e-9) << i;
  EXPECT_EQ(v[h + 8].size(), 4u + 4 + 2 + 9 * 10 + 8 + 1);  // WREOL's trailing blank
}

TEST_F(PileGroups, AxialFactorColumnAndGroupsWithoutPiles) {
  OPT.KFAXLD = 1;
  pile3(1, {2, 2, 1, 0, 2, 0, 0, 0, 0, 0}, {0, 0, 1, 1, 1, 1, 0.75, 2.0, 0, 0, 0, 90, 0, 0});
  echo_pile_groups();
  const auto v = lines(LUECHO);
  EXPECT_EQ(v[5].substr(v[5].size() - 11), " FACT.AX.LD");
  EXPECT_EQ(v[6].substr(v[6].size() - 16), "          0.7500");
  // A model without groups still has the cap member, at -CAPTHK.
  setup(1, 3);
  INPUT.CAPTHK = 2.5;
  echo_pile_groups();
  EXPECT_EQ(OPT.NPILE, 0);
  EXPECT_EQ(WORK.XCOOR(1), -2.5);
  EXPECT_EQ(PREP.PCTOP, -2.5);
}

TEST_F(PileGroups, TwoDimensionalGroupsSlopeAndPileCount) {
  setup(2, 2);
  INPUT.CAPTHK = 1.0;
  INPUT.NTBD2 = 2;
  const int i1[7] = {2, 3, 1, 0, 0, 0, 4}, i2[7] = {1, 1, 1, 0, 2, 0, 0};
  const double r1[9] = {5, 2.4, .9, 1, 1, 0.5, -1.25, 45, 0.3}, r2[9] = {0, 2.4, 1, 1, 1, 1.5, 1.25, 0, 0};
  for (int c = 1; c <= 7; ++c) WORK.TBDI2(1, c) = i1[c - 1], WORK.TBDI2(2, c) = i2[c - 1];
  for (int c = 1; c <= 9; ++c) WORK.TBDR2(1, c) = r1[c - 1], WORK.TBDR2(2, c) = r2[c - 1];
  echo_pile_groups();
  const work_storage& w = WORK;
  EXPECT_EQ(OPT.NPILE, 2);
  EXPECT_EQ(w.NOPILE(1), 3.0);
  EXPECT_EQ(w.SPACING(1), 2.4);
  EXPECT_EQ(w.YHEAD(1), -1.25);
  EXPECT_DOUBLE_EQ(w.ALPHA(1), PI / 4);
  EXPECT_DOUBLE_EQ(w.PANGLE(1), PI / 4);
  EXPECT_EQ(w.XCOOR(3), -0.5);  // cap member
  EXPECT_EQ(w.NOPILE(3), 1.0);
  const auto v = lines(LUECHO);
  const int h = find(v, "       GROUP   CONNECT");
  ASSERT_GT(h, 0);
  EXPECT_EQ(v[h + 1], "         1       FIX         3            1           0           4 G           0");
  EXPECT_EQ(v[h + 2], "         2       PIN         1            1           0           2 U           0");
  EXPECT_EQ(v[h + 4], "       GROUP     VERT, M       HOR, M    SLOPE, M/ M   GROUND, M  SPRING, KN- M  SPACING, M");
  const std::vector<double> n = numbers(v[h + 5]);
  const std::vector<double> want = {1, 0.5, -1.25, 1.0, 0.3, 5, 2.4};  // SLOPE 45 shown as 1
  ASSERT_EQ(n.size(), want.size());
  for (std::size_t i = 0; i < n.size(); ++i) EXPECT_NEAR(n[i], want[i], 1e-5) << i;
}

TEST_F(PileGroups, CapOptionsAndEffectiveWidth) {
  // 3-D, 3 by 4 cap (SI, no conversion): Table B shows 4, the width becomes the diagonal 5.
  setup(2, 3);
  INPUT.CAPLEN = 3.0;
  INPUT.CAPWID = 4.0;
  echo_cap_options();
  effective_cap_width();
  EXPECT_EQ(INPUT.CAPWID, 5.0);
  auto v = lines(LUECHO);
  ASSERT_EQ(v.size(), 12u);
  EXPECT_EQ(v[11], "");
  EXPECT_EQ(v[3], "     * TABLE B *  PILE CAP OPTIONS");
  EXPECT_EQ(v[5], "     LENGTH,YY    (  M ) =    3.000       ");
  EXPECT_EQ(v[6], "     WIDTH, ZZ    (  M ) =    4.000       ");
  EXPECT_EQ(v[8], "");
  EXPECT_EQ(v[9], "     * PILE CAP DIMENSIONS ARE NOT CONSIDERED");
  // Embedded with an equivalent diameter of 6: the width is 6.
  setup(2, 3);
  OPT.KCAPEMB = 2;
  INPUT.CAPLEN = 3.0;
  INPUT.CAPWID = 4.0;
  INPUT.CAPDEQ = 6.0;
  INPUT.IPASM = 1;
  INPUT.NPASIN = 5;
  echo_cap_options();
  effective_cap_width();
  EXPECT_EQ(INPUT.CAPWID, 6.0);
  EXPECT_EQ(INPUT.CAPWRD, 4.0);  // the width as read, for the plate model of the cap
  v = lines(LUECHO);
  EXPECT_EQ(v[8], "     EQ. DIAMETER (  M ) =    6.000    ");
  EXPECT_EQ(v[10], "     * PILE CAP IS EMBEDDED AND PASSIVE EARTH");
  EXPECT_EQ(v[11], "       RESISTANCE IN FRONT OF PILE CAP WILL BE CONSIDERED");
  EXPECT_EQ(v[13], "     - USING EQUIVALENT LATERAL SPRINGS");
  EXPECT_EQ(v[14], "       INCREMENTS =     5");
  // 2-D keeps the input width unless embedded with a diameter.
  setup(2, 2);
  INPUT.CAPLEN = 3.0;
  INPUT.CAPWID = 4.0;
  INPUT.CAPDEQ = 6.0;
  effective_cap_width();
  EXPECT_EQ(INPUT.CAPWID, 4.0);
  // No cap dimensions and no embedment: no Table B at all.
  setup(1, 3);
  echo_cap_options();
  EXPECT_TRUE(lines(LUECHO).empty());
}

TEST_F(PileGroups, HeaderLines) {
  INPUT.TITLE.set("TITLE OF THE RUN");
  OPT.IGENLD = 1;
  OPT.KBATTER = 1;
  echo_header();
  const auto v = lines(LUECHO);
  EXPECT_EQ(v[6], "                *****     INPUT INFORMATION     *****");
  EXPECT_EQ(v[9].substr(0, 21), "     TITLE OF THE RUN");
  EXPECT_EQ(v[11], "     ANALYSIS TYPE = 3D ANALYSIS     ");
  EXPECT_EQ(v[13], "     ADJUST DEPTH FOR BATTER PILES");
  EXPECT_EQ(v[15], "     GENERATE LOAD-DISP (AND T-R) CURVES BASED ON SOIL PROFILE");
  EXPECT_EQ(v[16], "     EXTEND INTERPOLATION FOR L-DP (AND T-R) CURVES");
  EXPECT_EQ(v[18], "     UNITS SYSTEM  = ENGL");
}

}  // namespace
}  // namespace karvo
