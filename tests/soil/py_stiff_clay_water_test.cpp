// Stiff clay below free water (Reese, Cox and Koop), computed by hand:
// pc = min(2 ca b + g b z + 2.83 ca z, 11 c b), y50 = e50 b, the static curve
// of four pieces over ya = As y50, the cyclic curve over yp = 4.1 As y50, all
// under the initial line k z v; As and Ac from their tables over z/b.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "model/input.h"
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

constexpr double C = 10.0, GAM = 0.04, E50 = 0.005, B = 24.0, K = 500.0;
constexpr double Y50 = E50 * B;  // 0.12

// As and Ac by hand from the tables (single-precision values).
double as_of(double r) {
  const float v[] = {0.223f, 0.46f, 0.55f, 0.59f, 0.6f, 0.6f};
  const int i = r < 1 ? 1 : (r >= 5 ? 5 : int(r) + 1);
  return double(v[i - 1]) + (r - (i - 1)) * (double(v[i]) - double(v[i - 1]));
}
double ac_of(double r) {
  const float v[] = {0.2f, 0.29f, 0.3f, 0.3f};
  const int i = r < 1 ? 1 : (r >= 3 ? 3 : int(r) + 1);
  return double(v[i - 1]) + (r - (i - 1)) * (double(v[i]) - double(v[i - 1]));
}
double pc_of(double z) {
  return std::min(2 * C * B + GAM * B * z + double(2.83f) * C * z, 11 * C * B);
}

class StiffClayWater : public ::testing::Test {
 protected:
  void SetUp() override {
    test::soil_setup();
    const test::layer_spec L[] = {{0, 600, 2, C, C, GAM, GAM, 0, 0, E50, E50, K, K, 0, 0}};
    test::set_profile(L, 1);
    test::set_pile(1, 1, 0.0, 0.0, 11, 60.0, B);  // nodes at z = 0, 60, ..., 600
  }
  void TearDown() override { test::soil_teardown(); }
};

TEST_F(StiffClayWater, CoefficientTables) {
  WORK.XGSURF(1) = 50.0;
  struct row {
    double r, as, ac;
  };
  const row rows[] = {{0.0, 0.223, 0.2}, {2.5, 0.57, 0.3}, {7.0, 0.6, 0.3},
                      {0.5, (0.223 + 0.46) / 2, (0.2 + 0.29) / 2}, {-1.0, 0.223 - 0.237, 0.2 - 0.09}};
  for (const row& w : rows) {
    EXPECT_NEAR(ASTIFF2(1, 1, 50.0 + 10.0 * w.r, 10.0), w.as, 1e-6) << w.r;
    EXPECT_NEAR(ACSTIFF2(1, 1, 50.0 + 10.0 * w.r, 10.0), w.ac, 1e-6) << w.r;
    // the section diameter (24) at the coordinate
    EXPECT_NEAR(ASTIFF(1, 1, 50.0 + B * w.r), w.as, 1e-6) << w.r;
    EXPECT_NEAR(ACSTIFF(1, 1, 50.0 + B * w.r), w.ac, 1e-6) << w.r;
  }
}

struct curve_case {
  int kload;
  double v;      // deflection in ya (static) or yp (cyclic)
  double p_pc;   // expected p / pc
};

TEST_F(StiffClayWater, StaticAndCyclicCurve) {
  const double as = as_of(2.5), ac = ac_of(2.5);  // node 2: z = 60, z/b = 2.5
  const double pc = pc_of(60.0), kz = K * 60.0;
  const double ya = as * Y50, yp = double(4.1f) * as * Y50;
  const double top = 0.5 * std::sqrt(6 * as) - double(0.411f);
  auto cyc = [&](double t) { return ac * (1 - std::pow(std::fabs((t - 0.45) / 0.45), 2.5)); };
  const curve_case cases[] = {
      {1, 0.5, 0.5 * std::sqrt(0.5 * as)},
      {1, 1.0, 0.5 * std::sqrt(as)},
      {1, 3.0, 0.5 * std::sqrt(3 * as) - double(0.055f) * std::pow(2.0, 1.25)},
      {1, 6.0, 0.5 * std::sqrt(6 * as) - double(0.055f) * std::pow(5.0, 1.25)},
      {1, 10.0, top - double(0.0625f) / Y50 * 4 * ya},
      {1, 18.0, top - double(0.0625f) / Y50 * 12 * ya},
      {1, 26.0, top - double(0.75f) * as},
      {0, 0.01, cyc(0.01)},
      {0, 0.3, cyc(0.3)},
      {0, 0.45, ac},
      {0, 0.6, cyc(0.6)},
      {0, 1.0, double(0.936f) * ac - double(0.085f) * 0.4 * yp / Y50},
      {0, 1.8, double(0.936f) * ac - double(0.085f) * 1.2 * yp / Y50},
      {0, 10.0, double(0.936f) * ac - double(0.102f) * yp / Y50},
  };
  for (const curve_case& c : cases) {
    PYST.KLOAD = c.kload;
    const double v = c.v * (c.kload == 1 ? ya : yp);
    const double expect = std::min(c.p_pc * pc, kz * v);
    const test::node_result r = test::eval_node(11, 2, v);
    ASSERT_EQ(r.status, 0);
    EXPECT_NEAR(r.p, expect, 1e-6 * pc) << c.kload << " " << c.v;
  }
  // the large-deflection value is R pc
  EXPECT_NEAR(top - double(0.75f) * as,
              double(1.225f) * std::sqrt(as) - double(0.75f) * as - double(0.411f), 2e-4);
}

// A small k makes the curve the line k z v; zero deflection gives ESMIN = k z.
TEST_F(StiffClayWater, InitialLineAndZeroDeflection) {
  PYST.KLOAD = 1;
  PREP.SKMOD(1) = PREP.SKMOD(2) = 1.0;
  const double v = 2 * as_of(2.5) * Y50;
  EXPECT_NEAR(test::eval_node(11, 2, v).p, 60.0 * v, 1e-9);
  const test::node_result r0 = test::eval_node(11, 2, 0.0);
  EXPECT_EQ(r0.p, 0.0);
  EXPECT_NEAR(r0.es, 60.0, 1e-12);
}

// The layer's integral is the trapezoid of pc over the node weights times
// the residual ratio R of the loading at each node.
TEST_F(StiffClayWater, ResistanceIntegral) {
  for (int kload : {1, 0}) {
    PYST.KLOAD = kload;
    test::eval_node(11, 2, 0.1);
    double sum = 0.0, pc_prev = 0.0;
    for (int n = 2; n <= 11; ++n) {  // node 1 lies at the ground surface
      const double z = 60.0 * (n - 1), as = as_of(z / B), ac = ac_of(z / B);
      const double r = kload == 1 ? 1.225 * std::sqrt(as) - 0.411 - 0.75 * as : 0.936 * ac - 0.418 * as;
      sum += 60.0 * (pc_prev + pc_of(z)) / 2 * r;
      pc_prev = pc_of(z);
    }
    EXPECT_NEAR(WORK.PUINT(1, 1), sum, 1e-6 * sum) << kload;
  }
}

// In the cap pass of an embedded cap the ratio z/b of As and Ac takes the
// cap width, and PCAP is the reaction without the group multiplier.
TEST_F(StiffClayWater, CapPassUsesTheCapWidth) {
  const test::layer_spec L[] = {{-12, 600, 2, C, C, GAM, GAM, 0, 0, E50, E50, 1e5, 1e5, 0, 0}};
  test::set_profile(L, 1);
  test::set_pile(1, 1, 0.0, -12.0, 11, 60.0, B);  // ground 12 in above the head
  OPT.KCAPEMB = 1;
  INPUT.CAPWID = 120.0;
  WORK.PFACY(1) = 0.5;
  PYST.KLOAD = 1;
  const double v = 0.05;
  test::eval_node(11, 2, v);
  const double bc = 120.0, z = 12.0;
  const double as = as_of(z / bc);
  const double pc = std::min(2 * C * bc + GAM * bc * z + double(2.83f) * C * z, 11 * C * bc);
  const double ya = as * E50 * bc;
  ASSERT_LT(v, ya);
  EXPECT_NEAR(WORK.PCAP(1), std::min(0.5 * pc * std::sqrt(v / (E50 * bc)), 1e5 * z * v),
              1e-9 * pc);
}

// Default points: static multiples of As y50, cyclic fractions of yp.
TEST_F(StiffClayWater, DefaultPointsKept) {
  PYST.KPYOUT = 1;
  PYST.KPYKEEP = 1;
  OPT.KPYOP = 1;
  WORK.NDLAY1(1, 1) = WORK.NDLAY2(1, 1) = 2;
  const double as = as_of(2.5);
  const double s[17] = {0, 0.5, 1, 1.5, 2, 2.5, 3, 3.5, 4, 4.5, 5, 5.5, 6, 10, 14, 18, 26};
  const double t[17] = {0, .05, .1, .15, .2, .25, .3, .35, .4, .45, .5, .55, .6, 1, 1.4, 1.8, 10};
  for (int kload : {1, 0}) {
    PYST.KLOAD = kload;
    test::pile_arrays a(11);
    ASSERT_EQ(a.run(1, 1), 0);
    for (int k = 1; k <= 17; ++k) {
      const double v = kload == 1 ? s[k - 1] * as * Y50 : t[k - 1] * 4.1 * as * Y50;
      EXPECT_NEAR(PYST.PYKY[k], v, 1e-7 * (v + Y50)) << kload << " " << k;
    }
  }
  EXPECT_EQ(PYST.KPYCODE, 2);
}

}  // namespace
}  // namespace karvo
