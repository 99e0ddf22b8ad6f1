// Stiff clay above the water table (Welch and Reese), computed by hand:
// pu = min((g b + 0.5 ca) z + 3 ca b, 9 c b), y50 = 2.5 e50 b,
// static p = 0.5 pu (v/y50)^0.25 up to 16 y50, then pu; cyclic the same curve
// with deflections times 1 + 0.6 log10 N, capped at pu; code 10 under k z v.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "model/options.h"
#include "model/prepared.h"
#include "model/pystate.h"
#include "model/runstate.h"
#include "model/storage.h"
#include "soil/py_eval.h"
#include "soil/soil.h"
#include "soil/soil_fixture.h"

namespace karvo {
namespace {

constexpr double C = 10.0, GAM = 0.04, E50 = 0.005, B = 24.0;
constexpr double Y50 = 2.5 * E50 * B;  // 0.3

double pu_at(double z, double ca = C, double cu = C) {
  return std::min((GAM * B + 0.5 * ca) * z + 3 * ca * B, 9 * cu * B);
}

class StiffClay : public ::testing::Test {
 protected:
  void SetUp() override {
    test::soil_setup();
    const test::layer_spec L[] = {{0, 600, 3, C, C, GAM, GAM, 0, 0, E50, E50, 50.0, 50.0, 0, 0}};
    test::set_profile(L, 1);
    test::set_pile(1, 1, 0.0, 0.0, 11, 60.0, B);  // nodes at z = 0, 60, ..., 600
  }
  void TearDown() override { test::soil_teardown(); }
};

struct curve_case {
  int code, kload;
  double cycles;
  int node;
  double v_y50;   // deflection in y50
  double p_pu;    // expected p / pu (before the k z v bound of code 10)
};

TEST_F(StiffClay, StaticAndCyclicCurve) {
  const double s10 = 1 + double(0.6f);     // 1 + 0.6 log10(10), single precision
  const double yu10 = 16 + double(9.6f);   // yu / y50 at N = 10
  const curve_case cases[] = {
      {3, 1, 5.0, 2, 1.0, 0.5},
      {3, 1, 5.0, 2, 4.0, 0.5 * std::pow(4.0, 0.25)},
      {3, 1, 5.0, 2, 16.0, 1.0},
      {3, 1, 5.0, 2, 19.2, 1.0},
      {3, 1, 5.0, 10, 2.0, 0.5 * std::pow(2.0, 0.25)},  // deep: the flow value
      {3, 0, 10.0, 2, s10, 0.5},
      {3, 0, 10.0, 2, 1.0, 0.5 * std::pow(1.0 / s10, 0.25)},
      {3, 0, 10.0, 2, yu10, 1.0},
      {3, 0, 10.0, 2, 1.2 * yu10, 1.0},
      {3, 0, 1.0, 2, 4.0, 0.5 * std::pow(4.0, 0.25)},  // N = 1: the static curve
      {3, 0, 0.0, 2, 4.0, 0.5 * std::pow(4.0, 0.25)},  // N = 0: taken as one cycle
      {10, 1, 1.0, 2, 1.0, 0.5},
      {10, 1, 1.0, 2, 0.01, 0.5 * std::pow(0.01, 0.25)},
      {10, 0, 10.0, 2, 0.02, 0.5 * std::pow(0.02 / s10, 0.25)},
  };
  for (const curve_case& c : cases) {
    PREP.ISOIL(1) = c.code;
    PYST.KLOAD = c.kload;
    PYST.CYCLES = c.cycles;
    const double z = 60.0 * (c.node - 1);
    const double v = c.v_y50 * Y50;
    double expect = c.p_pu * pu_at(z);
    if (c.code == 10) expect = std::min(expect, 50.0 * z * v);
    const test::node_result r = test::eval_node(11, c.node, v);
    ASSERT_EQ(r.status, 0);
    EXPECT_NEAR(r.p, expect, 1e-9 * pu_at(z)) << c.code << " " << c.kload << " " << c.v_y50;
    EXPECT_NEAR(r.es, expect / v, 1e-9 * expect / v);
    if (c.kload == 1) {
      EXPECT_EQ(double(PYST.CYCLES), 1.0);  // a static case stores one cycle
    }
  }
  EXPECT_GT(pu_at(540.0), 9 * C * B - 1e-9);  // node 10 is on the flow branch
}

// Code 10 with a small k is the line k z v; code 3 is not bounded.
TEST_F(StiffClay, InitialLineOfCode10) {
  PYST.KLOAD = 1;
  PREP.SKMOD(1) = PREP.SKMOD(2) = 0.1;
  for (int code : {3, 10}) {
    PREP.ISOIL(1) = code;
    const test::node_result r = test::eval_node(11, 3, Y50);
    const double expect = code == 10 ? 0.1 * 120.0 * Y50 : 0.5 * pu_at(120.0);
    EXPECT_NEAR(r.p, expect, 1e-9 * pu_at(120.0)) << code;
  }
}

// Zero deflection: no reaction; the modulus is the static secant at YMIN
// (code 3) or k z (code 10).
TEST_F(StiffClay, ZeroDeflection) {
  PYST.KLOAD = 0;
  PYST.CYCLES = 10.0;
  PREP.ISOIL(1) = 3;
  const double pu = pu_at(60.0);
  test::node_result r = test::eval_node(11, 2, 0.0);
  EXPECT_EQ(r.p, 0.0);
  EXPECT_NEAR(r.es, 0.5 * pu * std::pow(1e-14 / Y50, 0.25) / 1e-14, 1e-9 * r.es);
  PREP.ISOIL(1) = 10;
  r = test::eval_node(11, 2, 0.0);
  EXPECT_EQ(r.p, 0.0);
  EXPECT_NEAR(r.es, 50.0 * 60.0, 1e-9);
}

// e50 and k left at zero take the stiff-clay defaults of the cohesion at the
// node: 10 psi (1.44 ksf) gives e50 = 0.007 and k = 500 pci static.
TEST_F(StiffClay, Defaults) {
  PYST.KLOAD = 1;
  PREP.ISOIL(1) = 10;
  PREP.SE50A(1) = PREP.SE50A(2) = 0.0;
  PREP.SKMOD(1) = PREP.SKMOD(2) = 0.0;
  const double y50 = 2.5 * double(0.007f) * B;
  const test::node_result r = test::eval_node(11, 2, y50);
  EXPECT_NEAR(r.p, std::min(0.5 * pu_at(60.0), 500.0 * 60.0 * y50), 1e-9 * pu_at(60.0));
  const test::node_result r0 = test::eval_node(11, 2, 0.0);
  EXPECT_NEAR(r0.es, 500.0 * 60.0, 1e-9);
}

// In the generic unit system no default replaces a missing e50 or k: the
// stiff clays then have no resistance (never NaN).
TEST_F(StiffClay, GenericUnitsWithoutStrainOrModulus) {
  OPT.IUNITS = 3;
  PREP.SE50A(1) = PREP.SE50A(2) = 0.0;
  PREP.SKMOD(1) = PREP.SKMOD(2) = 0.0;
  for (int code : {2, 3, 10}) {
    PREP.ISOIL(1) = code;
    for (int kload : {1, 0}) {
      PYST.KLOAD = kload;
      PYST.CYCLES = 5.0;
      for (double v : {0.0, 0.1, 10.0}) {
        const test::node_result r = test::eval_node(11, 3, v);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.p, 0.0) << code << " " << kload << " " << v;
        EXPECT_EQ(r.es, 0.0) << code << " " << kload << " " << v;
      }
    }
  }
}

// Default points of cyclic loading with N = 10: fractions of yu = 25.6 y50,
// the largest 1.2 yu = 30.72 y50; the export code of PYSTCLK is 10.
TEST_F(StiffClay, CyclicDefaultPoints) {
  PREP.ISOIL(1) = 10;
  PYST.KLOAD = 0;
  PYST.CYCLES = 10.0;
  PYST.KPYOUT = 1;
  PYST.KPYKEEP = 1;
  OPT.KPYOP = 1;
  WORK.NDLAY1(1, 1) = WORK.NDLAY2(1, 1) = 2;
  test::pile_arrays a(11);
  ASSERT_EQ(a.run(1, 1), 0);
  const double yu = (16 + double(9.6f)) * Y50;
  const double f[17] = {0,    0.00025, 0.0025, 0.0075, 0.02, 0.04, 0.06, 0.1, 0.15,
                        0.225, 0.3,    0.4,    0.5,    0.65, 0.8,  1.0,  1.2};
  for (int k = 1; k <= 17; ++k) EXPECT_NEAR(PYST.PYKY[k], f[k - 1] * yu, 1e-7 * yu) << k;
  EXPECT_NEAR(PYST.PYKY[17], 30.72 * Y50, 1e-5);
  EXPECT_NEAR(PYST.PYKP[16], std::min(pu_at(60.0), 50.0 * 60.0 * yu), 1e-9 * pu_at(60.0));
  EXPECT_EQ(PYST.KPYCODE, 10);
}

// Below the first layer the average cohesion is the trapezoidal average of
// the layer down to the node (analysis) or the mean of the node and the
// layer top (curve mode).
TEST_F(StiffClay, AverageCohesionOfALowerLayer) {
  const test::layer_spec L[] = {{0, 120, 3, C, C, GAM, GAM, 0, 0, E50, E50, 0, 0, 0, 0},
                                {120, 600, 3, C, 30.0, GAM, GAM, 0, 0, E50, E50, 0, 0, 0, 0}};
  test::set_profile(L, 2);
  test::set_pile(1, 1, 0.0, 0.0, 11, 60.0, B);
  PYST.KLOAD = 1;
  const double cu300 = 10.0 + 20.0 * 180.0 / 480.0;  // 17.5
  const double cu180 = 12.5;
  // trapezoids over the nodes at 180, 240, 300: linear cohesion, so the mean
  const double ca = (cu180 + cu300) / 2;
  const double pu = pu_at(300.0, ca, cu300);
  EXPECT_LT(pu, 9 * cu300 * B);  // the wedge governs, so ca shows
  const test::node_result r = test::eval_node(11, 6, 16 * Y50);
  EXPECT_NEAR(r.p, pu, 1e-9 * pu);
  // curve mode: ca = (cu + cu_top) / 2 with cu_top = 10
  PYST.KPYOUT = 1;
  PYST.KPYKEEP = 1;
  OPT.KPYOP = 1;
  WORK.NDLAY1(1, 1) = WORK.NDLAY2(1, 1) = 0;
  WORK.NDLAY1(1, 2) = WORK.NDLAY2(1, 2) = 6;
  test::pile_arrays a(11);
  ASSERT_EQ(a.run(1, 1), 0);
  const double pu_curve = pu_at(300.0, (cu300 + 10.0) / 2, cu300);
  EXPECT_NEAR(PYST.PYKP[16], pu_curve, 1e-9 * pu_curve);  // point 16 is yu
  EXPECT_NEAR(PYST.PYKY[17], 1.2 * 16 * Y50, 1e-6);
  EXPECT_EQ(PYST.KPYCODE, 3);
}

}  // namespace
}  // namespace karvo
