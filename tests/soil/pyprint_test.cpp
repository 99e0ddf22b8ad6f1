// Printed p-y curves: the curve points against the soft-clay criterion
// computed by hand, the headings, every refusal, the plot file records and
// the equivalent depth of a lower layer when no analysis has run.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "soil/curve_fixture.h"
#include "soil/pycurves.h"
#include "soil/pyprint_parts.h"
#include "soil/soil.h"

namespace karvo {
namespace {

using test::clay_pu;
using test::clay_static;
using test::CLAY_FRACTIONS;

using point = std::pair<double, double>;

// Number in a fixed field of a line, or NaN when the field holds no number.
double field(const std::string& s, std::size_t from, std::size_t w) {
  if (s.size() < from + w) return NAN;
  const std::string t = s.substr(from, w);
  char* end = nullptr;
  const double v = std::strtod(t.c_str(), &end);
  if (end == t.c_str()) return NAN;
  for (const char* p = end; *p; ++p)
    if (*p != ' ') return NAN;
  return v;
}

// The point lines (21 blanks, two 20-column numbers) of the block of curve r.
std::vector<point> curve_points(const std::vector<std::string>& echo, int r) {
  const std::string head = "         CURVE NUMBER              =" + std::string(r < 10 ? "    " : "   ") +
                           std::to_string(r);
  std::vector<point> pts;
  bool in = false;
  for (const std::string& s : echo) {
    if (s.rfind("         CURVE NUMBER", 0) == 0) {
      in = s == head;
      continue;
    }
    if (!in || s.size() < 61 || s.substr(0, 21) != std::string(21, ' ')) continue;
    const double y = field(s, 21, 20), p = field(s, 41, 20);
    if (!std::isnan(y) && !std::isnan(p)) pts.emplace_back(y, p);
  }
  return pts;
}

// Index of the first line equal to s at or after from, or -1.
int find_line(const std::vector<std::string>& v, const std::string& s, int from = 0) {
  for (int i = from; i < static_cast<int>(v.size()); ++i)
    if (v[i] == s) return i;
  return -1;
}

// True when the lines of block follow each other in v.
bool has_block(const std::vector<std::string>& v, const std::vector<std::string>& block) {
  for (int i = 0; i + static_cast<int>(block.size()) <= static_cast<int>(v.size()); ++i) {
    bool all = true;
    for (std::size_t k = 0; k < block.size() && all; ++k) all = v[i + k] == block[k];
    if (all) return true;
  }
  return false;
}

void expect_close(double got, double want, const char* what) {
  // Five significant digits are printed.
  EXPECT_NEAR(got, want, 1.0e-4 * std::fabs(want) + 1.0e-12) << what;
}

class pyprint : public test::curve_fixture {
 protected:
  // Soft clay from the ground (at the head, x = 0) down to 720 in; pile 1.
  void one_clay_layer() {
    set_layer(1, 0.0, 720.0, 1);
    set_pile(1, 1, 0.0, 0.0);
  }
};

TEST_F(pyprint, SoftClayDefaultPointsMatchTheCriterion) {
  one_clay_layer();
  add_request(1, 120.0);
  int st = 0;
  PYPRINT(st);
  EXPECT_EQ(st, 0);
  const auto echo = lines(LUECHO);
  EXPECT_TRUE(has_block(echo, {"", "", "     * GENERATED P-Y CURVES *", "", "     NUMBER OF CURVES  :    1"}));
  EXPECT_TRUE(has_block(echo, {"", "", "", "         CURVE NUMBER              =    1", "",
                               "         PILE GROUP NUMBER         =    1", "",
                               "         DEPTH BELOW ORIGIN        =     10.00 FT", "",
                               "         NUMBER OF POINTS ON CURVE =   17", "",
                               "         P-Y CURVE COMPUTED USING SOFT CLAY CRITERIA"}));
  // z = 120 in: Np = 3 + 1 + 2.5 = 6.5, pu = 468 lb/in, y50 = 0.6 in.
  const auto pts = curve_points(echo, 1);
  ASSERT_EQ(pts.size(), 17u);
  for (int k = 0; k < 17; ++k) {
    const double v = CLAY_FRACTIONS[k] * 4.8;
    expect_close(pts[k].first, v, "deflection");
    expect_close(pts[k].second, clay_static(v, 120.0), "p");
  }
  EXPECT_DOUBLE_EQ(clay_pu(120.0), 468.0);
  expect_close(pts[15].second, 468.0, "p at 8 y50 reaches pu");
  const auto plot = lines(LUPLOT);
  ASSERT_GE(plot.size(), 3u);
  EXPECT_EQ(plot[0], "     * GENERATED P-Y CURVES *");
  EXPECT_EQ(plot[1], "         1");
  EXPECT_EQ(plot[2], "    1    1   17");
}

TEST_F(pyprint, SoftClayUserDeflectionsStaticAndCyclic) {
  one_clay_layer();
  // z = 240: Np = 3 + 2 + 5 = 10, capped at 9: pu = 648.
  add_request(1, 240.0, {0.1, 1.0, 10.0});
  int st = 0;
  PYPRINT(st);
  auto pts = curve_points(lines(LUECHO), 1);
  ASSERT_EQ(pts.size(), 3u);
  expect_close(pts[0].second, 324.0 * std::cbrt(0.1 / 0.6), "p(0.1)");
  expect_close(pts[1].second, 324.0 * std::cbrt(1.0 / 0.6), "p(1.0)");
  expect_close(pts[2].second, 648.0, "p(10) = pu");

  // Cyclic loading at z = 120, shallower than xr = 6 c b / (gamma b + J c) =
  // 205.714 in: 0.72 pu = 336.96 at 3 y50, falling to 336.96 z/xr at 15 y50.
  TearDown();
  SetUp();
  one_clay_layer();
  PYST.KLOAD = 0;
  add_request(1, 120.0, {1.8, 5.4, 12.0});
  PYPRINT(st);
  pts = curve_points(lines(LUECHO), 1);
  ASSERT_EQ(pts.size(), 3u);
  const double pc = 0.72 * 468.0, pr = pc * 120.0 / (432.0 / 2.1);
  expect_close(pts[0].second, 234.0 * std::cbrt(3.0), "cube root at 3 y50");
  expect_close(pts[1].second, pc + (5.4 - 1.8) * (pr - pc) / 7.2, "cyclic descent");
  expect_close(pts[2].second, pr, "residual beyond 15 y50");
}

TEST_F(pyprint, EveryRefusalHasItsTextAndAnEmptyPlotRecord) {
  // Ground 2 ft below the head; soil from 4 ft to 50 ft; pile 60 ft; layer 2
  // (30 ft to 50 ft) of user-defined curves. Group 2 uses a user curve set,
  // group 3 a negative set number (not a set: its curve is generated).
  set_layer(1, 48.0, 360.0, 1);
  set_layer(2, 360.0, 600.0, 5);
  set_pile(1, 1, 0.0, 24.0);
  set_pile(2, 1, 0.0, 24.0);
  set_pile(3, 1, 0.0, 24.0);
  OPT.KPYUSR = 1;
  WORK.IPYCRV(2) = 3;
  WORK.IPYCRV(3) = -1;
  add_request(1, 12.0);    // 1: between head and ground
  add_request(1, 24.0);    // 2: exactly at the ground
  add_request(1, -12.0);   // 3: above the head (also above the ground)
  add_request(1, 800.0);   // 4: below the tip
  add_request(1, 36.0);    // 5: above the soil top
  add_request(1, 650.0);   // 6: below the soil bottom
  add_request(1, 480.0);   // 7: in the user-curve layer
  add_request(2, 120.0);   // 8: a pile with a user curve set
  add_request(3, 120.0);   // 9: generated
  int code[MXPYPR + 1] = {};
  classify_py_requests(code);
  const int want[] = {0, PY_AT_GROUND, PY_AT_GROUND, PY_ABOVE_HEAD, PY_BELOW_TIP, PY_ORDINARY,
                      PY_ORDINARY, PY_ORDINARY, PY_ORDINARY, PY_ORDINARY};
  for (int r = 1; r <= 9; ++r) EXPECT_EQ(code[r], want[r]) << "request " << r;

  int st = 0;
  PYPRINT(st);
  const auto echo = lines(LUECHO);
  const std::string I = "         ";
  const std::string D = I + "CURVE NOT GENERATED SINCE REQUIRED DEPTH,  ";
  const std::string W = I + "CURVE NOT GENERATED SINCE REQUIRED DEPTH,     ";
  struct refusal {
    int r, g;
    std::string first, second;
  } cases[] = {
      {1, 1, D + "      1.00 FT,", I + "IS ABOVE OR EQUAL TO THE SOIL GROUND FOR REQUIRED PILE,       2.00 FT"},
      {2, 1, D + "      2.00 FT,", I + "IS ABOVE OR EQUAL TO THE SOIL GROUND FOR REQUIRED PILE,       2.00 FT"},
      {3, 1, D + "     -1.00 FT,", I + "IS ABOVE TOP OF REQUIRED PILE,       0.00 FT"},
      {4, 1, D + "     66.67 FT,", I + "IS BELOW TIP OF REQUIRED PILE,      60.00 FT"},
      {5, 1, D + "      3.00 FT,", I + "IS ABOVE OR EQUAL TO THE DEFINED SOIL TOP,       4.00 FT"},
      {6, 1, W + "     54.17 FT,", I + "IS BELOW OR EQUAL TO THE DEFINED SOIL BOTTOM,      50.00 FT"},
      {7, 1, W + "     40.00 FT,", I + "IS WITHIN LAYER   2, WHICH IS SET AS USER DEFINED P-Y CURVES"},
      {8, 2, I + "CURVE NOT GENERATED SINCE A USER DEFINED P-Y CURVE", I + "IS SET FOR THIS PILE (  3)"},
  };
  for (const refusal& c : cases) {
    EXPECT_TRUE(has_block(echo, {"", "", "", I + "CURVE NUMBER              =    " + std::to_string(c.r), "",
                                 I + "PILE GROUP NUMBER         =    " + std::to_string(c.g), "", c.first,
                                 c.second}))
        << "request " << c.r;
    EXPECT_TRUE(curve_points(echo, c.r).empty()) << "request " << c.r;
  }
  EXPECT_EQ(curve_points(echo, 9).size(), 17u);
  const auto plot = lines(LUPLOT);
  for (const refusal& c : cases)
    EXPECT_GE(find_line(plot, "    " + std::to_string(c.r) + "    " + std::to_string(c.g) + "    0"), 0)
        << "request " << c.r;
  EXPECT_GE(find_line(plot, "    9    3   17"), 0);
}

TEST_F(pyprint, EmbeddedCapAllowsOneCapLevelCurve) {
  // Cap 3 ft thick, pile head at its bottom (x = 36), ground at the cap top.
  set_layer(1, 0.0, 720.0, 1);
  set_pile(1, 1, 36.0, -36.0);
  OPT.KCAPEMB = 1;
  INPUT.CAPTHK = 36.0;
  INPUT.CAPWID = 120.0;
  add_request(1, -12.0);  // above the cap
  add_request(1, 12.0);   // in the cap: the cap-level curve
  add_request(1, 24.0);   // in the cap: a second one
  int code[MXPYPR + 1] = {};
  classify_py_requests(code);
  EXPECT_EQ(code[1], PY_ABOVE_CAP);
  EXPECT_EQ(code[2], PY_AT_CAP);
  EXPECT_EQ(code[3], PY_SECOND_CAP);
  OPT.KCAPEMB = 2;
  classify_py_requests(code);
  EXPECT_EQ(code[3], PY_AT_CAP);
  OPT.KCAPEMB = 1;

  int st = 0;
  PYPRINT(st);
  const auto echo = lines(LUECHO);
  const std::string I = "         ";
  EXPECT_TRUE(has_block(echo, {I + "CURVE NOT GENERATED SINCE REQUIRED DEPTH,       -1.00 FT,",
                               I + "IS ABOVE TOP OF PILE CAP,       0.00 FT"}));
  EXPECT_TRUE(has_block(echo, {I + "CURVE NUMBER              =    2", "",
                               I + "AT PILE CAP LEVEL, DEPTH  =      1.00 FT", "",
                               I + "NUMBER OF POINTS ON CURVE =   17"}));
  EXPECT_TRUE(has_block(echo, {I + "CURVE NUMBER              =    3", "",
                               I + "AT PILE CAP LEVEL, DEPTH  =      2.00 FT", "",
                               I + "CURVE NOT GENERATED SINCE ONLY ONE CURVE ",
                               I + "AT PILE CAP LEVEL CAN BE PRINTED "}));
  // The cap-level curve is that of the cap width, 12 in below the ground:
  // Np = 3 + 0.1 + 0.05, pu = 3.15 c b; y50 = 2.5 e50 b = 3 in.
  const auto pts = curve_points(echo, 2);
  ASSERT_EQ(pts.size(), 17u);
  const double pu = (3.0 + 0.025 * 12.0 / 3.0 + 0.5 * 12.0 / 120.0) * 3.0 * 120.0;
  expect_close(pts[16].first, 1.2 * 8.0 * 3.0, "deflection of point 17");
  expect_close(pts[16].second, pu, "p at point 17");
}

// A negative count of user deflections (the reader takes no deflection for
// it) asks for the default set: the heading, the plot-file record and the
// printed points all count the 17 default points, so that a reader of the
// plot file finds as many point records as announced.
TEST_F(pyprint, NegativeDeflectionCountPrintsTheDefaultSet) {
  one_clay_layer();
  add_request(1, 120.0);
  INPUT.NPYDEF(1) = -2;
  int st = 0;
  PYPRINT(st);
  const auto echo = lines(LUECHO);
  EXPECT_GE(find_line(echo, "         NUMBER OF POINTS ON CURVE =   17"), 0);
  const auto pts = curve_points(echo, 1);
  ASSERT_EQ(pts.size(), 17u);
  for (int k = 0; k < 17; ++k) expect_close(pts[k].first, CLAY_FRACTIONS[k] * 4.8, "deflection");
  const auto plot = lines(LUPLOT);
  ASSERT_GE(plot.size(), 3u);
  EXPECT_EQ(plot[2], "    1    1   17");
  // The record of x and the 17 point records follow it.
  EXPECT_EQ(plot.size(), 3u + 1u + 17u);
}

// A cap-level request at or above the soil top is refused as at the soil
// top, with the pile group line of the ordinary refusals.
TEST_F(pyprint, CapLevelRequestAboveTheSoilTopIsRefused) {
  set_layer(1, 24.0, 720.0, 1);
  set_pile(1, 1, 36.0, -36.0);
  OPT.KCAPEMB = 1;
  INPUT.CAPTHK = 36.0;
  INPUT.CAPWID = 120.0;
  add_request(1, 12.0);
  int code[MXPYPR + 1] = {};
  classify_py_requests(code);
  EXPECT_EQ(code[1], PY_AT_CAP);
  int st = 0;
  PYPRINT(st);
  const std::string I = "         ";
  EXPECT_TRUE(has_block(lines(LUECHO),
                        {"", "", "", I + "CURVE NUMBER              =    1", "", I + "PILE GROUP NUMBER         =    1",
                         "", I + "CURVE NOT GENERATED SINCE REQUIRED DEPTH,        1.00 FT,",
                         I + "IS ABOVE OR EQUAL TO THE DEFINED SOIL TOP,       2.00 FT"}));
  EXPECT_TRUE(curve_points(lines(LUECHO), 1).empty());
  EXPECT_GE(find_line(lines(LUPLOT), "    1    1    0"), 0);
}

TEST_F(pyprint, NoRequestGivesTheHeadingsAlone) {
  one_clay_layer();
  OPT.KPYOP = -1;
  int st = 0;
  PYPRINT(st);
  EXPECT_EQ(lines(LUECHO), (std::vector<std::string>{"", "", "     * GENERATED P-Y CURVES *", "",
                                                      "     NUMBER OF CURVES  :    0"}));
  EXPECT_EQ(lines(LUPLOT), (std::vector<std::string>{"     * GENERATED P-Y CURVES *", "         0"}));
  EXPECT_EQ(PYST.KPYOUT, 1);
}

// A curve in a lower layer printed when no analysis has run: with the
// equivalent-depth option off the layer's nodes are measured from the true
// ground (not from the layer top); with it on, the equivalent depth is that
// of the layers above, as the analysis would have computed it. Both layers
// have c = 3 psi; gamma' is 0.05 pci above 120 in and 0.025 pci below.
TEST_F(pyprint, LowerLayerDepthDoesNotNeedAnAnalysis) {
  auto profile = [this] {
    set_layer(1, 0.0, 120.0, 1, 3.0, 0.05);
    set_layer(2, 120.0, 720.0, 1, 3.0, 0.025);
    set_pile(1, 1, 0.0, 0.0);
  };
  profile();
  add_request(1, 240.0, {5.0});
  OPT.KEQDEP = 0;
  int st = 0;
  PYPRINT(st);
  auto pts = curve_points(lines(LUECHO), 1);
  ASSERT_EQ(pts.size(), 1u);
  // z' = z = 240, mean gamma' 0.0375: Np = 11, capped: pu = 648 (the layer
  // top as origin would give Np = 7, pu = 504).
  expect_close(pts[0].second, 648.0, "true depth of the layer top");
  EXPECT_DOUBLE_EQ(WORK.XEQ(1, 2), 120.0);

}

// With the equivalent-depth option on, a curve printed when no case has run
// equals the curve printed after an analysis has evaluated the pile (nodes
// every 12 in from the head, the boundary node starting layer 2).
TEST_F(pyprint, EquivalentDepthIsTheSameWithOrWithoutAnAnalysis) {
  auto run = [this](bool analysed) {
    set_layer(1, 0.0, 120.0, 1, 3.0, 0.05);
    set_layer(2, 120.0, 720.0, 1, 3.0, 0.025);
    set_pile(1, 1, 0.0, 0.0);
    OPT.KEQDEP = 1;
    add_request(1, 150.0, {0.06, 1.0});
    int st = 0;
    if (analysed) {
      for (int i = 1; i <= 61; ++i) WORK.XNODV(1, i) = WORK.XNODP(1, i) = 12.0 * (i - 1);
      WORK.NDLAY1(1, 1) = 1;
      WORK.NDLAY2(1, 1) = 10;
      WORK.NDLAY1(1, 2) = 11;
      WORK.NDLAY2(1, 2) = 61;
      std::vector<double> a(6 * 61, 0.0);
      auto v = [&a](int k) { return node_view{a.data() + 61 * k, 61}; };
      OPT.KPYOP = 0;
      PYSOIL(1, st, 1, 1, v(0), v(1), v(2), v(3), v(4), v(5));
      OPT.KPYOP = 1;
      EXPECT_EQ(st, 0);
      EXPECT_GT(WORK.XEQ(1, 2), 1.0e-6);
    }
    PYPRINT(st);
    EXPECT_EQ(st, 0);
    return std::make_pair(WORK.XEQ(1, 2), curve_points(lines(LUECHO), 1));
  };
  const auto fresh = run(false);
  TearDown();
  SetUp();
  const auto analysed = run(true);
  EXPECT_GT(fresh.first, 1.0e-6);
  EXPECT_EQ(fresh.first, analysed.first);
  ASSERT_EQ(fresh.second.size(), 2u);
  EXPECT_EQ(fresh.second, analysed.second);
}

// A depth on a layer boundary belongs to the layer that generates the curve,
// the lower one: its model line names that layer's model, and a lower layer
// of user-defined curves refuses the request. A print option other than 1
// prints the same curve (the layers above keep their node marks but are not
// evaluated).
TEST_F(pyprint, BoundaryDepthBelongsToTheGeneratingLayer) {
  set_layer(1, 0.0, 120.0, 1);
  set_layer(2, 120.0, 360.0, 12, 0.0, test::CLAY_GAMMA, 0.0, 0.0, 50.0);
  set_layer(3, 360.0, 720.0, 5);
  set_pile(1, 1, 0.0, 0.0);
  add_request(1, 120.0, {0.5});
  add_request(1, 360.0);
  OPT.KPYOP = 2;
  int st = 0;
  PYPRINT(st);
  const auto echo = lines(LUECHO);
  const std::string I = "         ";
  EXPECT_TRUE(has_block(echo, {I + "NUMBER OF POINTS ON CURVE =    1", "",
                               I + "P-Y CURVE COMPUTED USING ELASTIC SUBGRADE CRITERIA"}));
  EXPECT_EQ(find_line(echo, I + "P-Y CURVE COMPUTED USING SOFT CLAY CRITERIA"), -1);
  EXPECT_EQ(curve_points(echo, 1).size(), 1u);
  EXPECT_TRUE(has_block(echo, {I + "CURVE NOT GENERATED SINCE REQUIRED DEPTH,          30.00 FT,",
                               I + "IS WITHIN LAYER   3, WHICH IS SET AS USER DEFINED P-Y CURVES"}));
}

// Sand (Reese, Cox and Koop 1974) at 20 ft, x/b = 10: A = 0.88, B = 0.50
// (static); ym = b/60, um = 3b/80; the initial line k z, the parabola, the
// straight line and the plateau, at the 17 default deflections.
TEST_F(pyprint, SandDefaultPointsMatchTheCriterion) {
  const double phi = 34.0 * 3.141592653589793 / 180.0, gam = 0.0333, k = 60.0;
  set_layer(1, 0.0, 720.0, 4, 0.0, gam, 0.0, phi, k);
  set_pile(1, 1, 0.0, 0.0);
  add_request(1, 240.0);
  int st = 0;
  PYPRINT(st);
  EXPECT_EQ(st, 0);
  const auto echo = lines(LUECHO);
  EXPECT_GE(find_line(echo, "         P-Y CURVE COMPUTED USING SAND CRITERIA"), 0);
  const auto pts = curve_points(echo, 1);
  ASSERT_EQ(pts.size(), 17u);

  const double pi = double(3.14159f), b = 24.0, z = 240.0;
  const double a = phi / 2, be = pi / 4 + phi / 2, k0 = 0.4, ka = std::pow(std::tan(pi / 4 - phi / 2), 2);
  const double tp = std::tan(phi), tb = std::tan(be), ta = std::tan(a), tbp = std::tan(be - phi);
  const double pst = gam * z *
                     (k0 * z * tp * std::sin(be) / (tbp * std::cos(a)) + tb / tbp * (b + z * tb * ta) +
                      k0 * z * tb * (tp * std::sin(be) - ta) - ka * b);
  const double psd = ka * b * gam * z * (std::pow(tb, 8) - 1) + k0 * b * gam * z * tp * std::pow(tb, 4);
  const double ps = std::fmin(pst, psd), pu = 0.88 * ps, pm = 0.50 * ps;
  const double ym = b / 60, um = 3 * b / 80, kz = k * z;
  const double m = (pu - pm) / (um - ym), n = pm / (m * ym), c = pm / std::pow(ym, 1 / n);
  const double yk = std::pow(c / kz, n / (n - 1));
  const double ya = yk <= ym ? yk : ym / 10;
  std::vector<double> v = {0.0, ya / 2, ya};
  for (int j = 1; j <= 9; ++j) v.push_back(ya + (ym - ya) * j / 10);
  for (double y : {ym, (um + 2 * ym) / 3, (2 * um + ym) / 3, um, 1.2 * um}) v.push_back(y);
  auto p_of = [&](double y) {
    double p;
    if (y <= yk && y < ym) p = kz * y;
    else if (y < ym) p = c * std::pow(y, 1 / n);
    else if (y < um) p = pm + m * (y - ym);
    else p = pu;
    return std::fmin(p, kz * y);
  };
  for (int i = 0; i < 17; ++i) {
    expect_close(pts[i].first, v[i], "deflection");
    expect_close(pts[i].second, p_of(v[i]), "p");
  }
  expect_close(pts[12].second, pm, "pm at ym");
  expect_close(pts[15].second, pu, "pu at um");
}

// The equivalent depth of the lower layer, when no case has run, against the
// soft-clay inversion computed by hand: Ft = sum of 12 pu1(x) over the
// layer-1 nodes x = 12 .. 108 (the node on the boundary starts layer 2), then
// the root of f (A x^2 + B x) = Ft with c = 3 psi and the mean gamma' down to
// 120 in, 0.05 pci. Both layers have c = 3 psi; gamma' is 0.05 pci above
// 120 in and 0.025 pci below.
TEST_F(pyprint, EquivalentDepthOfALowerLayerByHand) {
  set_layer(1, 0.0, 120.0, 1, 3.0, 0.05);
  set_layer(2, 120.0, 720.0, 1, 3.0, 0.025);
  set_pile(1, 1, 0.0, 0.0);
  add_request(1, 150.0, {0.06});
  OPT.KEQDEP = 1;
  double ft = 0.0;
  for (int i = 1; i <= 9; ++i) ft += 12.0 * clay_pu(12.0 * i, 3.0, 0.05);
  const double c = 3.0, gb = 0.05 * 24.0, b = 24.0;
  const double xr = 6 * c * b / (0.5 * c + gb), A = 0.25 * c + 0.5 * gb, B = 3 * c * b;
  const double fxr = (A * xr + B) * xr;
  const double xeq = ft > fxr ? xr + (ft - fxr) / (9 * c * b) : (std::sqrt(B * B + 4 * A * ft) - B) / (2 * A);
  int st = 0;
  PYPRINT(st);
  EXPECT_EQ(st, 0);
  EXPECT_NEAR(WORK.XEQ(1, 2), xeq, 1.0e-9 * xeq);
  const auto pts = curve_points(lines(LUECHO), 1);
  ASSERT_EQ(pts.size(), 1u);
  // At x = 150 the mean gamma' is (0.05 120 + 0.025 30) / 150 = 0.045.
  const double zeq = xeq - 120.0 + 150.0;
  expect_close(pts[0].second, 0.5 * clay_pu(zeq, 3.0, 0.045) * std::cbrt(0.06 / 0.6), "p at the equivalent depth");
}

// Every soil model but the user curves prints through the same report: its model
// line and the 17 points of its default set, in ascending deflection up to a
// positive resistance, with no status.
TEST_F(pyprint, EveryModelPrintsItsLineAndPoints) {
  const struct {
    int code;
    const char* name;
  } models[] = {{1, "SOFT CLAY CRITERIA"},
                {2, "STIFF CLAY WITH FREE WATER CRITERIA"},
                {3, "STIFF CLAY WITHOUT FREE WATER CRITERIA"},
                {4, "SAND CRITERIA"},
                {6, "VUGGY LIMESTONE CRITERIA"},
                {7, "SILT CRITERIA"},
                {8, "API SAND CRITERIA"},
                {9, "WEAK ROCK CRITERIA"},
                {10, "STIFF CLAY W/O FREE WATER, WITH INITIAL K VALUE"},
                {11, "LIQUEFIED SAND CRITERIA"},
                {12, "ELASTIC SUBGRADE CRITERIA"},
                {13, "SOFT CLAY WITH USER DEFINED J CRITERIA"},
                {14, "MOD. SOFT CLAY WITH INITIAL K VALUE CRITERIA"}};
  for (const auto& m : models) {
    SCOPED_TRACE(m.name);
    TearDown();
    SetUp();
    set_layer(1, 0.0, 720.0, m.code, 10.0, 0.03, 0.005, 30.0 * 3.141592653589793 / 180.0, 100.0);
    for (int j : {1, 2}) {
      PREP.SJKRM(j) = 0.5;     // J factor; weak rock: RQD
      PREP.SCOLR(j) = 1.0e5;   // weak rock: modulus of the rock mass
    }
    set_pile(1, 1, 0.0, 0.0);
    add_request(1, 120.0);
    int st = 0;
    PYPRINT(st);
    EXPECT_EQ(st, 0);
    const auto echo = lines(LUECHO);
    EXPECT_GE(find_line(echo, std::string("         P-Y CURVE COMPUTED USING ") + m.name), 0);
    const auto pts = curve_points(echo, 1);
    ASSERT_EQ(pts.size(), 17u);
    EXPECT_GE(pts[0].first, 0.0);
    for (int k = 1; k < 17; ++k) EXPECT_GE(pts[k].first, pts[k - 1].first) << "point " << k + 1;
    EXPECT_GT(pts[16].first, 0.0);
    EXPECT_GT(pts[16].second, 0.0);
  }
}

}  // namespace
}  // namespace karvo
