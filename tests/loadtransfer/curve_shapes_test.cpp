// t-z and q-w curve shapes at their breakpoints, shape choice and curve
// reading, against the published grids and hand computation.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "loadtransfer/loadtransfer.h"
#include "model/options.h"
#include "model/status.h"

namespace karvo {
namespace {

// Tables of three curves on local storage.
struct tables {
  std::vector<double> t = std::vector<double>(MXTZROW * 3), z = std::vector<double>(MXTZROW * 3);
  std::vector<double> tmax = std::vector<double>(3), phi = std::vector<double>(3);
  tz_table T{t.data(), 3}, Z{z.data(), 3};
  tz_values TM{tmax.data(), 3}, PH{phi.data(), 3};
};

class CurveShapes : public ::testing::Test {
 protected:
  void SetUp() override { OPT.reset(); OPT.IUNITS = 1; }
};

TEST_F(CurveShapes, DiameterScaledShapesAtEveryPoint) {
  struct row {
    void (*fn)(int, double, const tz_table&, const tz_table&, const tz_values&);
    double z[10], t[10];
  };
  const row rows[] = {
      {TZDSCL,
       {0, .001, .002, .003, .005, .006, .008, .012, .016, .1},
       {0, .51, .72, .9, .925, .945, .955, .925, .9, .835}},
      {TZDSSD,
       {0, .001, .002, .003, .005, .006, .008, .012, .016, .1},
       {0, .335, .58, .72, .86, .91, .95, .965, .96, .95}},
      {TZAPI,
       {0, .0016, .0031, .0057, .008, .01, .02, .03, .05, .1},
       {0, .3, .5, .75, .9, 1, .8, .8, .8, .8}},
  };
  for (const row& r : rows) {
    tables tb;
    tb.tmax[1] = 2.5;  // curve 2
    r.fn(2, 36.0, tb.T, tb.Z, tb.TM);
    for (int k = 1; k <= 10; ++k) {
      EXPECT_NEAR(tb.Z(k, 2), r.z[k - 1] * 36.0, 1e-6 * 36.0) << k;
      EXPECT_NEAR(tb.T(k, 2), r.t[k - 1] * 2.5, 1e-6 * 2.5) << k;
      EXPECT_EQ(tb.T(k, 1), 0.0);  // other columns untouched
    }
  }
}

TEST_F(CurveShapes, DrivenClayGridByUnitSystem) {
  const double in[10] = {0, .01, .02, .04, .06, .08, .12, .16, .5, 10};
  const double f[10] = {0, .18, .38, .79, .97, 1, .97, .93, .93, .93};
  for (int iu : {1, 2, 3}) {
    OPT.IUNITS = iu;
    tables tb;
    tb.tmax[0] = 4.0;
    TZDRCL(1, tb.T, tb.Z, tb.TM);
    // The generic system holds inches: it takes the inch grid, never metres.
    const double scale = iu == 2 ? 0.0254 : 1.0;
    for (int k = 1; k <= 10; ++k) {
      EXPECT_NEAR(tb.Z(k, 1), in[k - 1] * scale, 1e-6 * in[k - 1] * scale + 1e-12) << iu;
      EXPECT_NEAR(tb.T(k, 1), f[k - 1] * 4.0, 1e-6) << iu;
    }
  }
}

TEST_F(CurveShapes, DrivenSandHyperbolaAndInitialStiffness) {
  // Ki in psf per inch by phi: 28 -> 6000, 33 -> 12000, 38.5 -> 18000, 30 -> 8666.6.
  const double cases[][2] = {{28.0, 6000.0}, {33.0, 12000.0}, {38.5, 18000.0}, {30.0, 8666.6}};
  const double zin[10] = {0, .01, .02, .04, .06, .08, .12, .16, .5, 2.5};
  for (const auto& c : cases) {
    for (int iu : {1, 2, 3}) {
      OPT.IUNITS = iu;
      tables tb;
      tb.tmax[0] = 3.0;
      tb.phi[0] = c[0];
      TZDRSD(1, tb.T, tb.Z, tb.TM, tb.PH);
      const double flex = (iu == 2 ? 20.88 : 144.0) / c[1];
      for (int k = 2; k <= 10; ++k) {
        const double t = zin[k - 1] / (zin[k - 1] / 3.0 + flex);
        EXPECT_NEAR(tb.T(k, 1), t, 2e-6 * t) << c[0] << " " << iu << " " << k;
        EXPECT_NEAR(tb.Z(k, 1), iu == 2 ? zin[k - 1] * 0.0254 : zin[k - 1], 1e-7);
      }
      EXPECT_EQ(tb.T(1, 1), 0.0);
      EXPECT_EQ(tb.Z(1, 1), 0.0);
    }
  }
}

TEST_F(CurveShapes, DrivenSandWithoutCapacityTakesAThousandth) {
  tables tb;
  tb.tmax[0] = 0.0;
  tb.phi[0] = 30.0;
  TZDRSD(1, tb.T, tb.Z, tb.TM, tb.PH);
  EXPECT_NEAR(tb.tmax[0], 0.001, 1e-10);
  EXPECT_GT(tb.T(10, 1), 0.0);
  EXPECT_LT(tb.T(10, 1), 0.001);
}

TEST_F(CurveShapes, ShapeChoiceByPileTypeAndSoil) {
  // The shapes are told apart by their second point: drilled clay 0.51,
  // drilled sand 0.335, API 0.3, driven clay 0.18, driven sand hyperbola.
  struct c {
    int type, code;
    double phi, t2;
  };
  const c cases[] = {{2, 1, 0, .51},  {2, 4, 30, .335}, {2, 5, 0, .51}, {2, 5, 30, .335},
                     {2, 5, 1, .51},  {2, 12, 0, .51},  {1, 5, 0, .3},  {1, 12, 30, .3},
                     {1, 3, 0, .18},  {1, 9, 0, .18},   {1, 0, 0, .18}, {2, 14, 0, .51},
                     {1, 15, 0, .18}, {2, 7, 20, .335}};
  for (const c& x : cases) {
    tables tb;
    tb.tmax[0] = 1.0;
    tb.phi[0] = x.phi;
    TZSHAPE(x.type, x.code, 10.0, 1, tb.T, tb.Z, tb.TM, tb.PH);
    EXPECT_NEAR(tb.T(2, 1), x.t2, 1e-6) << x.type << " " << x.code << " " << x.phi;
  }
  tables tb;  // driven sand: the hyperbola at 0.01 in with Ki = 6000 (phi 20)
  tb.tmax[0] = 1.0;
  tb.phi[0] = 20.0;
  TZSHAPE(1, 8, 10.0, 1, tb.T, tb.Z, tb.TM, tb.PH);
  EXPECT_NEAR(tb.T(2, 1), 0.01 / (0.01 + 0.024), 1e-6);
}

TEST_F(CurveShapes, TipCurvesAtTheirBreakpoints) {
  qw_curve c;
  int st = 0;
  // Drilled shafts: multiples of D1 = 40, loads of Q_t = 1000.
  const double g[10] = {0, .005, .01, .015, .025, .03, .04, .05, .07, .1};
  const double sand[10] = {0, .175, .345, .485, .65, .73, .88, 1.015, 1.195, 1.46};
  const double clay[10] = {0, .395, .56, .7, .865, .9, .95, .97, .98, .99};
  QWCURVE(4, 2, 1000.0, 40.0, 30.0, 0.01, 35.0, c, 32, 33, st);
  for (int k = 1; k <= 10; ++k) {
    EXPECT_NEAR(c.w(k), g[k - 1] * 40.0, 1e-5);
    EXPECT_NEAR(c.q(k), sand[k - 1] * 1000.0, 1e-3);
  }
  QWCURVE(1, 2, 1000.0, 40.0, 30.0, 0.01, 35.0, c, 32, 33, st);
  for (int k = 1; k <= 10; ++k) EXPECT_NEAR(c.q(k), clay[k - 1] * 1000.0, 1e-3);
  // Driven tip in clay: wu = 8 Dt eps50 = 8 x 30 x 0.01 = 2.4.
  QWCURVE(3, 1, 1000.0, 40.0, 30.0, 0.01, 0.0, c, 32, 33, st);
  ASSERT_EQ(st, 0);
  EXPECT_NEAR(c.w(5), 4 * 2.4 / 8, 1e-12);
  EXPECT_NEAR(c.q(5), std::sqrt(0.5) * 1000.0, 1e-9);
  EXPECT_NEAR(c.w(9), 2.4, 1e-12);
  EXPECT_NEAR(c.w(10), 24.0, 1e-12);
  EXPECT_EQ(c.q(10), 1000.0);
  // Driven tip in sand: (w / 0.05 D1)^e, e = 0.5 up to 31 degrees, 0.333 to 38, 0.25 above.
  const double cases[][2] = {{31.0, 0.5}, {35.0, 0.333}, {40.0, 0.25}};
  for (const auto& e : cases) {
    QWCURVE(8, 1, 1000.0, 40.0, 30.0, 0.0, e[0], c, 32, 33, st);
    EXPECT_NEAR(c.w(6), 0.1, 1e-8);
    EXPECT_NEAR(c.q(6), std::pow(0.1 / 2.0, e[1]) * 1000.0, 1e-3) << e[0];
    EXPECT_NEAR(c.q(10), std::pow(5.0 / 2.0, e[1]) * 1000.0, 1e-2);  // not capped
  }
  OPT.IUNITS = 2;
  QWCURVE(8, 1, 1000.0, 1.0, 1.0, 0.0, 30.0, c, 32, 33, st);
  EXPECT_NEAR(c.w(10), 0.127, 1e-8);
  OPT.IUNITS = 3;  // generic: inches
  QWCURVE(8, 1, 1000.0, 40.0, 40.0, 0.0, 30.0, c, 32, 33, st);
  EXPECT_NEAR(c.w(10), 5.0, 1e-8);
  // User-curve soil, driven: API grid.
  QWCURVE(5, 1, 1000.0, 40.0, 30.0, 0.0, 0.0, c, 32, 33, st);
  EXPECT_NEAR(c.w(4), 0.042 * 40.0, 1e-5);
  EXPECT_NEAR(c.q(4), 750.0, 1e-3);
}

TEST_F(CurveShapes, DrivenClayTipWithoutStrainOrCapacityStops) {
  qw_curve c;
  int st = 0;
  QWCURVE(6, 1, 1000.0, 40.0, 30.0, 0.0, 0.0, c, ST_LS_NO_E50, ST_LS_NO_COHESION, st);
  EXPECT_EQ(st, ST_LS_NO_E50);
  st = 0;
  QWCURVE(1, 1, 0.0, 40.0, 30.0, 0.01, 0.0, c, ST_TORQUE_NO_E50, ST_TORQUE_NO_COHESION, st);
  EXPECT_EQ(st, ST_TORQUE_NO_COHESION);
  st = 0;
  QWCURVE(5, 1, 0.0, 40.0, 30.0, 0.0, 0.0, c, 32, 33, st);  // code 5 is not checked
  EXPECT_EQ(st, 0);
}

TEST_F(CurveShapes, ReadingCurves) {
  tables tb;
  tb.tmax[0] = 1.0;
  tb.tmax[1] = 3.0;
  TZDSCL(1, 10.0, tb.T, tb.Z, tb.TM);
  TZDSCL(2, 10.0, tb.T, tb.Z, tb.TM);
  EXPECT_NEAR(tz_at(tb.T, tb.Z, 1, 0.02), 0.72, 1e-6);              // on a point
  EXPECT_NEAR(tz_at(tb.T, tb.Z, 1, 0.015), (0.51 + 0.72) / 2, 1e-6);  // between
  EXPECT_NEAR(tz_at(tb.T, tb.Z, 1, 5.0), 0.835, 1e-6);              // flat beyond
  std::vector<double> zc = {100.0, 200.0};
  tz_values Z{zc.data(), 2};
  EXPECT_EQ(tz_between(tb.T, tb.Z, Z, 2, 50.0, 0.02), 0.0);
  EXPECT_NEAR(tz_between(tb.T, tb.Z, Z, 2, 150.0, 0.02), 0.72 * 2.0, 1e-6);
  EXPECT_NEAR(tz_between(tb.T, tb.Z, Z, 2, 250.0, 0.02), 0.72 * 3.0, 1e-6);
  qw_curve c;
  int st = 0;
  QWCURVE(1, 2, 100.0, 10.0, 10.0, 0.0, 0.0, c, 32, 33, st);
  EXPECT_NEAR(qw_at(c, 0.075), (39.5 + 56.0) / 2, 1e-4);
  // Beyond the last point the last segment goes on: 98 at 0.7, 99 at 1.0 -> 100 at 1.3.
  EXPECT_NEAR(qw_at(c, 1.3), 100.0, 1e-4);
  EXPECT_EQ(qw_at(c, 0.0), 0.0);
}

// The bisection finds the pair of curves the linear scan finds: the same bits
// on ascending coordinates, with ties (a tie reads the deeper curve), above
// the first and beyond the last curve, and for a coordinate not a number
// (0 with one curve, else not a number); a guess of the pair only saves the
// search, a wrong one changes nothing.
TEST_F(CurveShapes, BisectionReadsTheSamePairAsTheScan) {
  constexpr int NC = 6;
  std::vector<double> t(MXTZROW * NC), z(MXTZROW * NC), tmax(NC), phi(NC);
  const tz_table T{t.data(), NC}, Z{z.data(), NC};
  const tz_values TM{tmax.data(), NC};
  for (int i = 1; i <= NC; ++i) {
    tmax[std::size_t(i - 1)] = double(i);
    TZDSCL(i, 10.0, T, Z, TM);
  }
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const std::vector<std::vector<double>> sets = {
      {0.0, 10.0, 20.0, 30.0, 40.0, 50.0},     // evenly ascending
      {-5.0, 0.1, 0.3, 7.0, 7.5, 1.0e3},       // unevenly
      {10.0, 10.0, 20.0, 20.0, 20.0, 30.0},    // ties at the top and inside
      {10.0, 20.0, 30.0, 40.0, 40.0, 40.0},    // ties at the bottom
      {25.0, 25.0, 25.0, 25.0, 25.0, 25.0}};   // one coordinate
  for (const auto& set : sets) {
    std::vector<double> zc = set;
    const tz_values X{zc.data(), NC};
    ASSERT_TRUE(never_decreasing(X, NC));
    std::vector<double> probes = {-1.0e9, 1.0e9, nan};
    for (int i = 0; i < NC; ++i) {
      probes.push_back(zc[std::size_t(i)]);
      probes.push_back(std::nextafter(zc[std::size_t(i)], -1.0e9));
      probes.push_back(std::nextafter(zc[std::size_t(i)], 1.0e9));
      if (i + 1 < NC) probes.push_back((zc[std::size_t(i)] + zc[std::size_t(i + 1)]) / 3.0 * 1.5);
    }
    for (int n = 1; n <= NC; ++n)
      for (double p : probes)
        for (double w : {0.0, 0.015, 0.05, 5.0}) {
          const double lin = tz_between(T, Z, X, n, p, w);
          for (int guess = 0; guess <= n + 1; ++guess) {  // right, wrong or out of range
            const double bis = tz_between_ascending(T, Z, X, n, p, w, guess);
            EXPECT_EQ(std::bit_cast<std::uint64_t>(lin), std::bit_cast<std::uint64_t>(bis))
                << "n " << n << " z " << p << " w " << w << " guess " << guess << " first "
                << zc[0];
          }
        }
  }
  // By hand: curves 1..4 at 100, 200, 200, 300 read at 200 give curve 3 alone
  // (t at w = 0.02 is 0.72 t_max, a single-precision shape value); halfway to 300 the mean of curves 3 and 4.
  std::vector<double> zc = {100.0, 200.0, 200.0, 300.0};
  const tz_values X{zc.data(), 4};
  EXPECT_NEAR(tz_between_ascending(T, Z, X, 4, 200.0, 0.02), 0.72 * 3.0, 1e-6);
  EXPECT_NEAR(tz_between_ascending(T, Z, X, 4, 250.0, 0.02), 0.72 * 3.5, 1e-6);
  EXPECT_EQ(tz_between_ascending(T, Z, X, 4, 99.0, 0.02), 0.0);
  EXPECT_NEAR(tz_between_ascending(T, Z, X, 4, 301.0, 0.02), 0.72 * 4.0, 1e-6);
  // Coordinates that decrease or are not numbers are left to the scan.
  std::vector<double> down = {0.0, 10.0, 5.0}, holes = {0.0, nan, 10.0};
  EXPECT_FALSE(never_decreasing(tz_values{down.data(), 3}, 3));
  EXPECT_FALSE(never_decreasing(tz_values{holes.data(), 3}, 3));
  EXPECT_TRUE(never_decreasing(tz_values{down.data(), 2}, 2));
}

}  // namespace
}  // namespace karvo
