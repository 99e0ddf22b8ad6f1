// Weak rock: the curve at nodes above and below three pile widths against the
// criterion evaluated by hand, the running average of the strength in a lower
// layer, the stop on zero strength, the layer integral and the curve modes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "model/files.h"
#include "model/options.h"
#include "model/prepared.h"
#include "model/pystate.h"
#include "model/status.h"
#include "model/storage.h"
#include "soil/py_test_pile.h"
#include "soil/soil_fixture.h"

namespace karvo {
namespace {

constexpr double D = 24.0;      // pile diameter, in
constexpr double ER = 1.0e5;    // modulus of the rock mass, psi
constexpr double KRM = 0.0005;
constexpr double RQD = 30.0;    // alpha_r = 0.8

// The criterion by hand: strength s (su average), depth z below ground.
struct rock_curve {
  double pur, kir, yrm, ya;
  rock_curve(double s, double z) {
    const double a = 1.0 - RQD / 150.0, xr = z + 1e-8;
    pur = xr <= 3 * D ? a * 2 * s * (D + 1.4 * xr) : 5.2 * a * 2 * s * D;
    kir = xr <= 3 * D ? (100 + 400 * xr / (3 * D)) * ER : 500 * ER;
    yrm = KRM * D;
    ya = std::pow(pur / (2 * std::pow(yrm, 0.25) * kir), 4.0 / 3.0);
  }
  double p(double v) const { return v < ya ? kir * v : std::min(pur, 0.5 * pur * std::pow(v / yrm, 0.25)); }
  double es(double v) const { return v < ya ? kir : p(v) / v; }
};

class WeakRock : public ::testing::Test {
 protected:
  void SetUp() override {
    test::soil_setup();
    // Layer 1 0..120 in, qu 1000 psi; layer 2 120..600, qu 1000 to 2000.
    const test::layer_spec L[2] = {
        {0, 120, 9, 1000, 1000, 0.08, 0.08, 0, 0, KRM, KRM, 0, 0, RQD, RQD},
        {120, 600, 9, 1000, 2000, 0.08, 0.08, 0, 0, KRM, KRM, 0, 0, RQD, RQD}};
    test::set_profile(L, 2);
    for (int j = 1; j <= 4; ++j) PREP.SCOLR(j) = ER;
    test::set_pile(1, 1, 0.0, 0.0, 51, 12.0, D);  // nodes at 0, 12, ..., 600
    PYST.CYCLES = 3.0;
  }
  void TearDown() override { test::soil_teardown(); }
  int st = 0;
};

// First layer: the strength is half the average cohesion from the top (500).
TEST_F(WeakRock, CurveAboveAndBelowThreeWidths) {
  const double defl[] = {0.0, 1.0e-5, KRM * D, 16 * KRM * D, 0.3};
  for (double v : defl) {
    test::gen_arrays a(51);
    a.fill_y(v);
    a.call(PYWROCK, 1, 1, st, 1, 1);
    ASSERT_EQ(st, 0);
    EXPECT_EQ(a.ES(1), 0.0);  // at the ground surface: not evaluated
    for (int n = 2; n <= 11; ++n) {
      const rock_curve c(500.0, 12.0 * (n - 1));
      EXPECT_NEAR(a.ES(n), c.es(v), 1e-6 * c.es(v)) << "v " << v << " node " << n;
      EXPECT_NEAR(-a.P(n), c.p(v), 1e-6 * c.p(v) + 1e-12) << "v " << v << " node " << n;
    }
  }
  // At yrm the curve is at half its ultimate resistance, from 16 yrm at pur.
  test::gen_arrays a(51);
  a.fill_y(KRM * D);
  a.call(PYWROCK, 1, 1, st, 1, 1);
  EXPECT_NEAR(-a.P(3), 0.5 * 0.8 * 2 * 500 * (24 + 1.4 * 24), 1e-3);
  EXPECT_EQ(PYST.CYCLES, 3.0);  // a case's cycle count is kept
}

// Group multipliers apply above ya only; the reaction always carries PFACY.
TEST_F(WeakRock, Multipliers) {
  WORK.PFACY(1) = 0.8;
  WORK.YFACY(1) = 1.25;
  for (double v : {1.0e-5, 0.3}) {
    test::gen_arrays a(51);
    a.fill_y(v);
    a.call(PYWROCK, 1, 1, st, 1, 1);
    const rock_curve c(500.0, 48.0);
    const double es = v < c.ya ? c.kir : c.p(v) * 0.8 / (v * 1.25);
    EXPECT_NEAR(a.ES(5), es, 1e-6 * es) << v;
    EXPECT_NEAR(-a.P(5), c.p(v) * 0.8, 1e-6 * c.p(v)) << v;
  }
}

// The layer integral adds w pur per node (w = 12 here).
TEST_F(WeakRock, LayerIntegral) {
  test::gen_arrays a(51);
  a.call(PYWROCK, 1, 1, st, 1, 1);
  double sum = 0.0;
  for (int n = 2; n <= 11; ++n) sum += 12.0 * rock_curve(500.0, 12.0 * (n - 1)).pur;
  EXPECT_NEAR(WORK.PUINT(1, 1), sum, 1e-6 * sum);
}

// Below the first layer the strength is the running average over the layer's
// nodes: linear qu gives the strength at the midpoint.
TEST_F(WeakRock, RunningAverageInLowerLayer) {
  test::gen_arrays a(51);
  a.fill_y(0.3);  // beyond 16 yrm: p = pur
  a.call(PYWROCK, 1, 2, st, 1, 1);
  ASSERT_EQ(st, 0);
  auto su = [](double x) { return (1000.0 + 1000.0 * (x - 120.0) / 480.0) / 2.0; };
  for (int n : {12, 13, 20, 51}) {
    const double x = 12.0 * (n - 1);
    const rock_curve c(su((132.0 + x) / 2.0), x);
    EXPECT_NEAR(-a.P(n), c.pur, 1e-6 * c.pur) << n;
  }
}

// Zero strength stops the run at the layer's second node; its first node is
// not tested and gets a finite modulus at zero deflection.
TEST_F(WeakRock, ZeroStrength) {
  PREP.SCOH(3) = PREP.SCOH(4) = 0.0;
  PYST.CYCLES = 0.0;
  test::gen_arrays a(51);
  a.call(PYWROCK, 1, 2, st, 1, 1);
  EXPECT_EQ(st, ST_WEAK_ROCK_NO_STRENGTH);
  EXPECT_TRUE(std::isfinite(a.ES(12)));
  EXPECT_EQ(a.ES(12), 0.0);
  EXPECT_EQ(a.P(12), 0.0);
  const std::string warn =
      "\n       --------------------WARNING----------------------\n"
      "       THE UNIAXIAL COMPRESION STRENGTH IS 0 FOR WEAK ROCK \n"
      "       ACCORDING TO THE INPUT DATA.\n"
      "       PLEASE ENTER THE CORRECT VALUE AND RUN IT AGAIN.\n";
  EXPECT_NE(test::file_text(LUECHO).find(warn), std::string::npos) << test::file_text(LUECHO);
  EXPECT_NE(test::file_text(LURUN).find(warn), std::string::npos);
  EXPECT_EQ(PYST.CYCLES, 1.0);  // no cycles given: one
}

// Keep mode: the default points are multiples of yrm, with the multipliers.
TEST_F(WeakRock, KeepModeDefaultPoints) {
  OPT.KPYOP = 1;
  PYST.KPYOUT = 1;
  PYST.KPYKEEP = 1;
  WORK.PFACY(1) = 0.5;
  WORK.YFACY(1) = 2.0;
  WORK.NDLAY1(1, 1) = WORK.NDLAY2(1, 1) = 5;  // the station at 48 in
  test::gen_arrays a(51);
  a.call(PYWROCK, 1, 1, st, 1, 1);
  ASSERT_EQ(st, 0);
  const double f[17] = {0.0005, 0.001, 0.003, 0.006, 0.009, 0.02, 0.04, 0.06, 0.08,
                        0.1,    0.25,  0.5,   0.75,  1,     4,    8,    12};
  const rock_curve c(500.0, 48.0);
  for (int k = 1; k <= 17; ++k) {
    EXPECT_NEAR(PYST.PYKY[k], f[k - 1] * c.yrm * 2.0, 1e-6 * f[k - 1] * c.yrm) << k;
    EXPECT_NEAR(PYST.PYKP[k], c.p(f[k - 1] * c.yrm) * 0.5, 1e-6 * c.p(f[k - 1] * c.yrm)) << k;
  }
  EXPECT_EQ(PYST.KPYCODE, 9);
  EXPECT_EQ(PYST.PYKDEP, 48.0);
  EXPECT_EQ(PYST.KBGCUR, 1);
}

// Print mode: the heading's value line and the first point line.
TEST_F(WeakRock, PrintLines) {
  OPT.KPYOP = 1;
  PYST.KPYOUT = 1;
  PYST.KPYKEEP = 0;
  WORK.NDLAY1(1, 1) = WORK.NDLAY2(1, 1) = 5;
  test::gen_arrays a(51);
  a.call(PYWROCK, 1, 1, st, 1, 1);
  const std::string echo = test::file_text(LUECHO);
  EXPECT_NE(echo.find("\n              DEPTH     DIAM       C         PU    GAMMA AVG      KRM\n"),
            std::string::npos)
      << echo;
  // z 4 ft, b 24 in, su 500, pur 72960, gamma 138.24 pcf, krm.
  EXPECT_NE(echo.find("\n" + std::string(16, ' ') + "4.00    24.000  0.50E+03  0.73E+05  0.14E+03   0.500E-03\n"),
            std::string::npos)
      << echo;
  // First point 0.0005 yrm = 6e-6 on the initial line: 366.67e5 * 6e-6 = 220.
  EXPECT_NE(echo.find("\n" + std::string(32, ' ') + "0.600E-05" + std::string(11, ' ') + "0.220E+03\n"),
            std::string::npos)
      << echo;
}

// Curve mode below the first layer: the strength is the mean of the node's
// and the layer top's (each node stands alone). At x = 300: qu = 1375, the
// top of layer 2 has qu = 1000: s = (687.5 + 500) / 2 = 593.75.
TEST_F(WeakRock, CurveModeStrengthInLowerLayer) {
  OPT.KPYOP = 1;
  PYST.KPYOUT = 1;
  PYST.KPYKEEP = 1;
  WORK.NDLAY1(1, 2) = WORK.NDLAY2(1, 2) = 26;  // x = 300
  test::gen_arrays a(51);
  a.call(PYWROCK, 1, 2, st, 1, 1);
  ASSERT_EQ(st, 0);
  const rock_curve c(593.75, 300.0);
  EXPECT_NEAR(PYST.PYKP[14], c.pur / 2.0, 1e-6 * c.pur);  // point 14 at yrm
  EXPECT_NEAR(PYST.PYKP[14], 10.4 * 0.8 * 593.75 * 24.0 / 2.0, 1e-6 * c.pur);
}

// Through PYSOIL: code 9 reaches this generator.
TEST_F(WeakRock, DispatchedByPysoil) {
  test::pile_arrays a(51);
  for (int n = 1; n <= 51; ++n) a.Y(n) = 0.3;
  ASSERT_EQ(a.run(1, 1), 0);
  EXPECT_NEAR(-a.PN(5), rock_curve(500.0, 48.0).pur, 1e-6 * rock_curve(500.0, 48.0).pur);
}

}  // namespace
}  // namespace karvo
