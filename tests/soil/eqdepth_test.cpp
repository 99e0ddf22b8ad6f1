// Equivalent depth of layered soil: the layer-1 resistance integral summed by
// hand over the node weights, then inverted for the model of layer 2 by a
// hand integration (closed form for the clays, 50 or 40 steps with linear
// interpolation for the sands and the stiff clay below water).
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

constexpr double B = 24.0, GAM = 0.04, C1 = 5.0, TOP2 = 250.0;

// Layer 1: soft clay from 0 to 250; the nodes at 60, 120 and 180 carry the
// 60 above them, the last one (240) also the 10 down to the layer bottom.
double node_weight(double z) { return z == 240.0 ? 70.0 : 60.0; }
double layer1_integral(double f = 1.0) {
  double ft = 0.0;
  for (double z : {60.0, 120.0, 180.0, 240.0})
    ft += node_weight(z) * f * std::min(3 + GAM * z / C1 + 0.5 * z / B, 9.0) * C1 * B;
  return ft;
}

// Static (or cyclic) sand A over z/b (single-precision table values).
double a_static(double r, bool stat = true) {
  const float xb[] = {0.f, 0.5f, 1.f, 1.5f, 2.f, 2.5f, 3.f, 4.f, 5.f, 6.f};
  const float st[] = {2.83f, 2.48f, 2.11f, 1.76f, 1.48f, 1.23f, 1.06f, 0.90f, 0.88f, 0.88f};
  const float cy[] = {0.75f, 0.93f, 1.07f, 1.11f, 1.03f, 0.98f, 0.94f, 0.90f, 0.88f, 0.88f};
  const float* as = stat ? st : cy;
  int i = 1;
  while (i < 9 && xb[i] <= r) ++i;
  return as[i - 1] + (r - xb[i - 1]) * (double(as[i]) - as[i - 1]) / (double(xb[i]) - xb[i - 1]);
}

class EqDepth : public ::testing::Test {
 protected:
  void SetUp() override {
    test::soil_setup();
    OPT.KEQDEP = 1;
    PYST.KLOAD = 1;
  }
  void TearDown() override { test::soil_teardown(); }
  void profile(int code2, double c2, double phi2, double g2 = GAM) {
    const test::layer_spec L[] = {
        {0, TOP2, 1, C1, C1, GAM, GAM, 0, 0, 0.01, 0.01, 0, 0, 0.5, 0.5},
        {TOP2, 1200, code2, c2, c2, g2, g2, phi2, phi2, 0.005, 0.005, 100, 100, 0.5, 0.5}};
    test::set_profile(L, 2);
    test::set_pile(1, 1, 0.0, 0.0, 21, 60.0, B);
  }
};

// Hand integration of the sand family (code 4 sand, 7 silt, 8 API sand) with
// the values of the layer's first node (z = 300): 50 steps to the transition
// depth, interpolated in the step where the sum passes ft, else the slope.
double sand_family_depth(int code, double phi, double c2, double ft, bool stat = true) {
  const double pi = code == 4 ? double(RUN.PI) : 3.141592653589793;
  const double al = phi / 2, be = pi / 4 + phi / 2, k0 = double(0.4f);
  const double ka = std::pow(std::tan(pi / 4 - phi / 2), 2), t = std::pow(std::tan(be), 2);
  const double tp = std::tan(phi), tb = std::tan(be), ta = std::tan(al), sb = std::sin(be);
  const double c = tb * (t * ta + k0 * (tp * sb * (1 + 1 / std::cos(al)) - ta));
  const double d = t - ka, p = t * t * (t + k0 * tp) - ka;
  const double xt = (p - d) * B / c, s = xt / 50;
  double f = 0.0;
  for (int j = 1; j <= 50; ++j) {
    const double z = j * s;
    double q;
    if (code == 4) {
      q = a_static(z / B, stat) * GAM * z *
          (k0 * z * tp * sb / (std::tan(be - phi) * std::cos(al)) +
           tb * (B + z * tb * ta) / std::tan(be - phi) + k0 * z * tb * (tp * sb - ta) - ka * B);
    } else if (code == 7) {
      q = c2 * (3 * B + 0.5 * z) + GAM * B * z +
          a_static(z / B, stat) * GAM * B * B * (c * (z / B) * (z / B) + d * z / B);
    } else {
      const double a = stat ? std::max(3 - double(0.8f) * z / B, double(0.9f)) : double(0.9f);
      q = a * GAM * B * B * (c * (z / B) * (z / B) + d * z / B);
    }
    const double fj = f + s * q;
    if (fj > ft) return z - s * (fj - ft) / (fj - f);
    f = fj;
  }
  double slope = double(0.88f) * 300.0 * p * GAM * B;
  if (code == 7) slope += 9 * c2 * B;
  return xt + (ft - f) / slope;
}

// Sand, silt and API sand below soft clay.
TEST_F(EqDepth, SandFamilyBelowSoftClay) {
  const double phi = 35.0 * 3.141592653589793 / 180.0;
  for (int code : {4, 7, 8}) {
    profile(code, 2.0, phi);
    WORK.XEQ.zero();
    PYST.KLOAD = 1;
    test::eval_node(21, 2, 0.1);
    const double ft = layer1_integral();
    EXPECT_NEAR(WORK.PUINT(1, 1), ft, 1e-9 * ft);
    const double expect = sand_family_depth(code, phi, 2.0, ft);
    EXPECT_NEAR(WORK.XEQ(1, 2), expect, 1e-9 * expect) << code;
    EXPECT_GT(std::fabs(WORK.XEQ(1, 2) - TOP2), 1.0) << code;
    // a later case with other loading keeps the value
    const double first = WORK.XEQ(1, 2);
    PYST.KLOAD = 0;
    test::eval_node(21, 2, 0.1);
    EXPECT_EQ(WORK.XEQ(1, 2), first) << code;
  }
}

// Soft clay below soft clay: the closed-form root, beyond xr the slope 9 c b.
TEST_F(EqDepth, SoftClayBelowSoftClay) {
  for (double c2 : {20.0, 1.0}) {
    for (int kload : {1, 0}) {
      profile(1, c2, 0.0);
      PYST.KLOAD = kload;
      test::eval_node(21, 2, 0.1);
      const double f = kload == 1 ? 1.0 : double(0.72f);
      const double ft = layer1_integral(f);
      const double a = 0.25 * c2 + 0.5 * GAM * B, bq = 3 * c2 * B;
      const double xr = 6 * c2 * B / (0.5 * c2 + GAM * B);
      const double fxr = f * (a * xr + bq) * xr;
      const double expect = ft > fxr ? xr + (ft - fxr) / (9 * c2 * B * f)
                                     : (std::sqrt(bq * bq + 4 * a * ft / f) - bq) / (2 * a);
      EXPECT_NEAR(WORK.XEQ(1, 2), expect, 1e-6 * expect) << c2 << " " << kload;
      WORK.XEQ.zero();
    }
  }
}

// Stiff clay below free water: 40 steps of R ((g b + 2.83 ca) z + 2 ca b).
TEST_F(EqDepth, StiffClayWithFreeWater) {
  for (double c2 : {15.0, 400.0}) {  // beyond xr, and inside the 40 steps
    WORK.XEQ.zero();
    profile(2, c2, 0.0);
    test::eval_node(21, 2, 0.1);
    const double ft = layer1_integral();
    const double xr = (11 * c2 - 2 * c2) * B / (GAM * B + 2.83 * c2), s = xr / 40;
    double f = 0.0, expect = -1.0, r = 0.0;
    for (int j = 1; j <= 40 && expect < 0; ++j) {
      const double z = j * s, rr = std::min(z / B, 5.0);
      const double as = rr < 1 ? 0.223 + rr * 0.237
                        : rr < 2 ? 0.46 + (rr - 1) * 0.09
                        : rr < 3 ? 0.55 + (rr - 2) * 0.04
                        : rr < 4 ? 0.59 + (rr - 3) * 0.01
                                 : 0.6;
      r = 1.225 * std::sqrt(as) - 0.75 * as - 0.411;
      const double fj = f + s * r * ((GAM * B + 2.83 * c2) * z + 2 * c2 * B);
      if (fj > ft) expect = z - s * (fj - ft) / (fj - f);
      f = fj;
    }
    if (expect < 0) expect = xr + (ft - f) / (11 * c2 * B * r);
    EXPECT_NEAR(WORK.XEQ(1, 2), expect, 1e-5 * expect) << c2;
    if (c2 > 100.0) {
      EXPECT_LT(expect, xr);
    }
  }
}

// Options off, the same model excused, or a degenerate layer: the true depth.
TEST_F(EqDepth, TrueDepthOfTheLayerTop) {
  profile(1, 0.0, 0.0, 0.0);  // zero cohesion and unit weight: nothing to invert
  test::eval_node(21, 2, 0.1);
  EXPECT_EQ(WORK.XEQ(1, 2), TOP2);
  WORK.XEQ.zero();
  profile(4, 0.0, 0.0);  // sand with no friction angle: C = 0
  test::eval_node(21, 2, 0.1);
  EXPECT_EQ(WORK.XEQ(1, 2), TOP2);
  WORK.XEQ.zero();
  profile(1, 20.0, 0.0);
  OPT.KEQSAM = 1;  // the layer above is soft clay as well
  test::eval_node(21, 2, 0.1);
  EXPECT_EQ(WORK.XEQ(1, 2), TOP2);
  WORK.XEQ.zero();
  OPT.KEQSAM = 0;
  OPT.KEQDEP = 0;
  test::eval_node(21, 2, 0.1);
  EXPECT_EQ(WORK.XEQ(1, 2), TOP2);
}

// Stiff clay above the water table below soft clay: the closed-form root of
// (0.25 c + 0.5 g b) x^2 + 3 c b x up to xr = (9 c - 3 ca) b / (0.5 c + g b),
// then the slope 9 c b, with no loading factor (only the soft-clay integral
// above carries 0.72 under cyclic loading).
TEST_F(EqDepth, StiffClayWithoutFreeWater) {
  for (int code : {3, 10}) {
    for (double c2 : {20.0, 1.0}) {
      for (int kload : {1, 0}) {
        WORK.XEQ.zero();
        profile(code, c2, 0.0);
        PYST.KLOAD = kload;
        test::eval_node(21, 2, 0.1);
        const double ft = layer1_integral(kload == 1 ? 1.0 : double(0.72f));
        const double a = 0.25 * c2 + 0.5 * GAM * B, bq = 3 * c2 * B;
        const double xr = (9 * c2 - 3 * c2) * B / (0.5 * c2 + GAM * B);
        const double fxr = (a * xr + bq) * xr;
        const double expect = ft > fxr ? xr + (ft - fxr) / (9 * c2 * B)
                                       : (std::sqrt(bq * bq + 4 * a * ft) - bq) / (2 * a);
        EXPECT_NEAR(WORK.XEQ(1, 2), expect, 1e-9 * expect) << code << " " << c2 << " " << kload;
        if (c2 < 10.0) EXPECT_GT(expect, xr);  // the slope branch
        else EXPECT_LT(expect, xr);            // the root branch
      }
    }
  }
}

// The same under cyclic loading: the cyclic A table (0.9 for API sand) and
// the cyclic soft-clay integral (0.72 pu) above.
TEST_F(EqDepth, SandFamilyBelowSoftClayCyclic) {
  const double phi = 35.0 * 3.141592653589793 / 180.0;
  for (int code : {4, 7, 8}) {
    profile(code, 2.0, phi);
    WORK.XEQ.zero();
    PYST.KLOAD = 0;
    test::eval_node(21, 2, 0.1);
    const double ft = layer1_integral(double(0.72f));
    const double expect = sand_family_depth(code, phi, 2.0, ft, false);
    EXPECT_NEAR(WORK.XEQ(1, 2), expect, 1e-9 * expect) << code;
    EXPECT_NE(expect, sand_family_depth(code, phi, 2.0, ft, true)) << code;
  }
}

}  // namespace
}  // namespace karvo
