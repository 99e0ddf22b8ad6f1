// Liquefied sand: the power law evaluated by hand in SI and English units,
// the diameter factor at exactly 0.3 m, the depth parameter of lower layers,
// the y-multiplier, the zero deflection, the trapezoid integral and the curve
// modes with their empty lines on standard output.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "model/files.h"
#include "model/options.h"
#include "model/prepared.h"
#include "model/pystate.h"
#include "model/storage.h"
#include "runctl/channels.h"
#include "soil/py_test_pile.h"
#include "soil/soil_fixture.h"

namespace karvo {
namespace {

constexpr double GAM = 8.0;  // effective unit weight, kN/m3

// The power law by hand (SI): depth parameter zd in m, diameter bm in m.
struct liq_curve {
  double a, b, c, pd, p150, pu, ylim;
  liq_curve(double zd, double bm) {
    const double s = zd + 1.0;
    a = double(3e-7f) * std::pow(s, double(6.05f));
    b = double(2.80f) * std::pow(s, double(0.11f));
    c = double(2.85f) * std::pow(s, double(-0.41f));
    pd = bm < double(0.3f) ? bm / double(0.3f) : 3.81 * std::log(bm) + 5.6;
    p150 = pb(150.0);
    pu = std::min({p150, 15.0, pb(500.0 * bm)}) * pd;
    ylim = std::min(150.0, std::pow(15.0 / a, 1.0 / c) / b) / 1000.0;
  }
  double pb(double ymm) const { return a * std::pow(b * ymm, c); }
  double p(double v) const { return std::min(pu, std::min({p150, 15.0, pb(1000.0 * v)}) * pd); }
};

class LiquefiedSand : public ::testing::Test {
 protected:
  void SetUp() override {
    test::soil_setup();
    OPT.IUNITS = 2;
    profile(1.0);
    pile(0.6);
    PYST.CYCLES = 2.0;
  }
  void TearDown() override { test::soil_teardown(); }
  // Two layers 0..10 and 10..20 (length unit u: 1 m or 39.37 in).
  static void profile(double u, double gam = GAM) {
    const test::layer_spec L[2] = {{0, 10 * u, 11, 0, 0, gam, gam, 0, 0, 0, 0, 0, 0, 0, 0},
                                   {10 * u, 20 * u, 11, 0, 0, gam, gam, 0, 0, 0, 0, 0, 0, 0, 0}};
    test::set_profile(L, 2);
  }
  static void pile(double d, double u = 1.0) { test::set_pile(1, 1, 0.0, 0.0, 41, 0.5 * u, d); }
  int st = 0;
};

// Layer 1, z = 1 m: A = 3e-7 2^6.05, B = 2.80 2^0.11, C = 2.85 2^-0.41. The
// diameter factor is 3.81 ln 0.6 + 5.6 = 3.6538 for 0.6 m, 3.81 ln 0.31 +
// 5.6 = 1.1378 for 0.31 m, and for exactly 0.3 m the first branch,
// 0.3 / 0.30000001 (the other branch would give 1.0129).
TEST_F(LiquefiedSand, UltimateResistanceAndDiameterFactor) {
  struct row {
    double b, pd, pu;
  };
  const row rows[] = {
      {0.6, 3.6537543, 36.218260},   // 9.9126 (at 150 mm) times Pd
      {0.31, 1.1377928, 11.278502},  // 9.9126 times Pd
      {0.3, 0.99999996, 9.9126147},  // half the diameter is 150 mm
  };
  for (const row& r : rows) {
    pile(r.b);
    const liq_curve c(1.0, r.b);
    EXPECT_NEAR(c.pd, r.pd, 1e-7) << r.b;
    EXPECT_NEAR(c.pu, r.pu, 1e-5) << r.b;
    test::gen_arrays a(41);
    a.fill_y(0.2);  // beyond 150 mm: the resistance is pu
    a.call(PYLIQSD, 1, 1, st, 1, 1);
    ASSERT_EQ(st, 0);
    EXPECT_NEAR(-a.P(3), r.pu, 1e-5) << r.b;
    EXPECT_NEAR(a.ES(3), r.pu / 0.2, 1e-4) << r.b;
  }
  EXPECT_NE(liq_curve(1.0, 0.3).pd, 3.81 * std::log(0.3) + 5.6);
}

// The rising branch at 10 mm and the y-multiplier: with YFACY = 2 the curve
// is evaluated at half the node's deflection; the modulus is the reaction
// over the node's deflection.
TEST_F(LiquefiedSand, RisingBranchAndYMultiplier) {
  const liq_curve c(1.0, 0.6);
  EXPECT_NEAR(c.p(0.01), 0.10870247, 1e-8);
  test::gen_arrays a(41);
  a.fill_y(0.01);
  a.call(PYLIQSD, 1, 1, st, 1, 1);
  EXPECT_NEAR(-a.P(3), 0.10870247, 1e-7);
  WORK.YFACY(1) = 2.0;
  WORK.PFACY(1) = 0.5;
  test::gen_arrays b(41);
  b.fill_y(0.02);
  b.call(PYLIQSD, 1, 1, st, 1, 1);
  EXPECT_NEAR(-b.P(3), 0.5 * 0.10870247, 1e-7);
  EXPECT_NEAR(b.ES(3), 0.5 * 0.10870247 / 0.01 / 2.0, 1e-5);
}

// A zero deflection takes the first default point, 1e-4 ylim.
TEST_F(LiquefiedSand, ZeroDeflection) {
  test::gen_arrays a(41);
  a.es[0] = 9.0;  // node 1 lies at the ground surface: cleared, not evaluated
  a.call(PYLIQSD, 1, 1, st, 1, 1);
  const liq_curve c(1.0, 0.6);
  const double v1 = c.ylim * double(0.0001f);
  EXPECT_NEAR(a.ES(3), c.p(v1) / v1, 1e-6 * c.p(v1) / v1);
  EXPECT_GT(a.ES(3), 0.0);
  EXPECT_NEAR(a.P(3), c.p(v1), 1e-6 * c.p(v1));  // the reaction at that point, positive
  EXPECT_EQ(a.ES(1), 0.0);
}

// Below the first layer the depth parameter is the overburden over 10 kN/m3.
TEST_F(LiquefiedSand, LowerLayerUsesOverburden) {
  test::gen_arrays a(41);
  a.fill_y(0.002);
  a.call(PYLIQSD, 1, 2, st, 1, 1);
  ASSERT_EQ(st, 0);
  const liq_curve c(GAM * 12.0 / 10.0, 0.6);  // node 25 at 12 m
  EXPECT_NEAR(-a.P(25), c.p(0.002), 1e-6 * c.p(0.002));
  EXPECT_GT(std::fabs(c.p(0.002) - liq_curve(12.0, 0.6).p(0.002)), 1e-3 * c.p(0.002));
}

// The same node in English units gives nearly the same curve in lb/in.
TEST_F(LiquefiedSand, EnglishUnits) {
  const double in = 1.0 / 0.0254;  // inches per metre
  OPT.IUNITS = 1;
  profile(in, GAM / 271.4471);  // kN/m3 to pci (0.0036839 per kN/m3)
  pile(0.6 * in, in);
  test::gen_arrays a(41);
  a.fill_y(0.2 * in);
  a.call(PYLIQSD, 1, 1, st, 1, 1);
  ASSERT_EQ(st, 0);
  EXPECT_NEAR(-a.P(3), liq_curve(1.0, 0.6).pu * 5.7143, 1e-5 * 206.96);
  test::gen_arrays b(41);
  b.fill_y(0.01 * in);
  b.call(PYLIQSD, 1, 1, st, 1, 1);
  EXPECT_NEAR(-b.P(3), 0.10870247 * 5.7143, 1e-5);
  // Lower layer: 0.6894 gamma z with gamma in pci and z in inches.
  test::gen_arrays d(41);
  d.fill_y(0.5 * in);
  d.call(PYLIQSD, 1, 2, st, 1, 1);
  const double zd = 0.6894 * (GAM / 271.4471) * 12.0 * in;  // 9.599 against 9.6 in SI
  EXPECT_NEAR(-d.P(25), liq_curve(zd, 0.6).p(0.5) * 5.7143, 1e-6 * 320.0);
}

// Trapezoid integral over the nodes: the first evaluated node (node 2; node 1
// lies at the surface) adds h pu/2, the others h (pprev + pu)/2; a layer of
// one node adds nothing.
TEST_F(LiquefiedSand, LayerIntegral) {
  test::gen_arrays a(41);
  a.call(PYLIQSD, 1, 1, st, 1, 1);
  double sum = 0.0, prev = 0.0;
  for (int n = 2; n <= 21; ++n) {
    const double pu = liq_curve(0.5 * (n - 1), 0.6).pu;
    sum += 0.5 * (prev + pu) / 2.0;
    prev = pu;
  }
  EXPECT_NEAR(WORK.PUINT(1, 1), sum, 1e-6 * sum);
  WORK.NDLAY1(1, 2) = WORK.NDLAY2(1, 2) = 22;
  test::gen_arrays b(41);
  b.call(PYLIQSD, 1, 2, st, 1, 1);
  EXPECT_EQ(WORK.PUINT(1, 2), 0.0);
}

TEST_F(LiquefiedSand, CyclesSetToOneWhenNotPositive) {
  for (double cyc : {0.0, -1.0, 5.0}) {
    PYST.CYCLES = cyc;
    test::gen_arrays a(41);
    a.call(PYLIQSD, 1, 1, st, 1, 1);
    EXPECT_EQ(PYST.CYCLES, cyc > 0.0 ? cyc : 1.0) << cyc;
  }
}

// Keep mode: the default points in metres with the multipliers, and two empty
// lines on standard output after the curve.
TEST_F(LiquefiedSand, CurveModesAndStandardOutput) {
  testing::internal::CaptureStdout();
  OPT.KPYOP = 1;
  PYST.KPYOUT = 1;
  PYST.KPYKEEP = 1;
  WORK.PFACY(1) = 0.5;
  WORK.YFACY(1) = 2.0;
  WORK.NDLAY1(1, 1) = WORK.NDLAY2(1, 1) = 3;  // the station at 1 m
  test::gen_arrays a(41);
  a.call(PYLIQSD, 1, 1, st, 1, 1);
  ASSERT_EQ(st, 0);
  const double f[17] = {0.0001, 0.02, 0.04, 0.08, 0.10, 0.15, 0.20, 0.25, 0.30,
                        0.40,   0.50, 0.60, 0.70, 0.80, 0.90, 1.0,  1.1};
  const liq_curve c(1.0, 0.6);
  for (int k = 1; k <= 17; ++k) {
    EXPECT_NEAR(PYST.PYKY[k], c.ylim * f[k - 1] * 2.0, 1e-6 * c.ylim * f[k - 1]) << k;
    EXPECT_NEAR(PYST.PYKP[k], c.p(c.ylim * f[k - 1]) * 0.5, 1e-6 * c.pu) << k;
  }
  EXPECT_EQ(PYST.KPYCODE, 11);
  // Print mode: the heading lines and the points.
  PYST.KPYKEEP = 0;
  test::gen_arrays b(41);
  b.call(PYLIQSD, 1, 1, st, 1, 1);
  chan_flush(LUSTDOUT);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "\n\n\n\n");  // two curves, two empty lines each
  const std::string echo = test::file_text(LUECHO);
  EXPECT_NE(echo.find("\n         Depth below ground surface       =        1.000 "), std::string::npos)
      << echo;
  EXPECT_NE(echo.find("\n         Pu                               =       36.218 "), std::string::npos)
      << echo;
  EXPECT_NE(echo.find("\n" + std::string(30, ' ') + "------------       -------------\n"),
            std::string::npos);
}

// Under soil movement the curve is evaluated at |y - ys|, not divided by the
// y-multiplier, and the movement force is the modulus times ys.
TEST_F(LiquefiedSand, SoilMovement) {
  WORK.NSMNOD(1) = 1;
  WORK.YFACY(1) = 2.0;
  test::gen_arrays a(41);
  for (int n = 1; n <= 41; ++n) {
    a.Y(n) = 0.016;
    a.YS1(n) = 0.006;  // ys = 0.006: v = 0.01
  }
  a.call(PYLIQSD, 1, 1, st, 1, 1);
  EXPECT_NEAR(-a.P(3), 0.10870247, 1e-7);
  EXPECT_NEAR(a.ES(3), 0.10870247 / 0.01 / 2.0, 1e-5);
  EXPECT_NEAR(a.PM(3), a.ES(3) * 0.006, 1e-12);
}

}  // namespace
}  // namespace karvo
