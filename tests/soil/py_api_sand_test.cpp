// API sand p-y curves, computed by hand from the recommended practice:
// pus = g z (C1 z + C2 b), pud = g z C3 b, pu the smaller (switch at the
// transition depth), A = max(3 - 0.8 z/b, 0.9) static or 0.9 cyclic, and
// p = A pu tanh(k z y / (A pu)).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "model/files.h"
#include "model/options.h"
#include "model/prepared.h"
#include "model/pystate.h"
#include "model/runstate.h"
#include "model/status.h"
#include "model/storage.h"
#include "soil/py_eval.h"
#include "soil/soil.h"
#include "soil/soil_fixture.h"

namespace karvo {
namespace {

constexpr double PI = 3.141592653589793;
constexpr double B = 24.0, GAM = 0.04, PHI = 35.0 * PI / 180.0, K = 100.0;

struct api_hand {
  double c1, c2, c3, zt, pus, pud, pu, a, yr;
  api_hand(double z, bool stat) {
    const double al = PHI / 2, be = PI / 4 + PHI / 2, k0 = double(0.4f);
    const double ka = std::pow(std::tan(PI / 4 - PHI / 2), 2);
    const double tb = std::tan(be), tp = std::tan(PHI), ta = std::tan(al);
    c1 = tb * (k0 * (tp * std::sin(be) * (1 / std::cos(al) + 1) - ta) + tb * tb * ta);
    c2 = tb * tb - ka;
    c3 = std::pow(tb, 4) * (k0 * tp + tb * tb) - ka;
    zt = (c3 - c2) * B / c1;
    pus = GAM * z * (c1 * z + c2 * B);
    pud = GAM * z * c3 * B;
    pu = std::min(pus, pud);
    a = stat ? std::max(3 - double(0.8f) * z / B, double(0.9f)) : double(0.9f);
    yr = a * pu / (K * z);
  }
  double p(double v) const { return a * pu * std::tanh(v / yr); }
};

class ApiSand : public ::testing::Test {
 protected:
  void SetUp() override {
    test::soil_setup();
    const test::layer_spec L[] = {{0, 1200, 8, 0, 0, GAM, GAM, PHI, PHI, 0, 0, K, K, 0, 0}};
    test::set_profile(L, 1);
    test::set_pile(1, 1, 0.0, 0.0, 21, 60.0, B);  // nodes at z = 0, 60, ..., 1200
  }
  void TearDown() override { test::soil_teardown(); }
};

TEST_F(ApiSand, StaticAndCyclicCurve) {
  struct row {
    int kload, node;
    bool shallow;  // above the transition depth
  };
  const row rows[] = {{1, 2, true}, {0, 2, true}, {1, 20, false}, {0, 20, false}, {1, 4, true}};
  for (const row& w : rows) {
    PYST.KLOAD = w.kload;
    const double z = 60.0 * (w.node - 1);
    const api_hand h(z, w.kload == 1);
    EXPECT_EQ(z < h.zt, w.shallow);
    for (double v : {h.yr / 2, h.yr, 3 * h.yr}) {
      const test::node_result r = test::eval_node(21, w.node, v);
      ASSERT_EQ(r.status, 0);
      EXPECT_NEAR(r.p, h.p(v), 1e-9 * h.a * h.pu) << w.kload << " " << w.node;
    }
    EXPECT_NEAR(test::eval_node(21, w.node, 0.0).es, K * z, 1e-9 * K * z);
  }
  EXPECT_EQ(double(RUN.PI), PI);  // the generator stores its own pi
  // static A: 1.0 at z/b = 2.5, 0.9 from z/b = 2.625 on
  EXPECT_NEAR(api_hand(60.0, true).a, 3 - double(0.8f) * 2.5, 1e-12);
  EXPECT_EQ(api_hand(63.0, true).a, double(0.9f));
}

// The points reach about 0.95, 0.99 and 0.9999 of A pu at points 11, 13, 16.
TEST_F(ApiSand, DefaultPointsKept) {
  PYST.KLOAD = 1;
  PYST.KPYOUT = 1;
  PYST.KPYKEEP = 1;
  OPT.KPYOP = 1;
  WORK.NDLAY1(1, 1) = WORK.NDLAY2(1, 1) = 3;
  test::pile_arrays a(21);
  ASSERT_EQ(a.run(1, 1), 0);
  const api_hand h(120.0, true);
  const double apu = h.a * h.pu;
  EXPECT_NEAR(PYST.PYKY[11], double(1.8317807f) * h.yr, 1e-9 * h.yr);
  EXPECT_NEAR(PYST.PYKP[11] / apu, 0.95, 1e-6);
  EXPECT_NEAR(PYST.PYKP[13] / apu, 0.99, 1e-6);
  EXPECT_NEAR(PYST.PYKP[16] / apu, 0.9999, 1e-6);
  EXPECT_NEAR(PYST.PYKY[6], double(1.8317807f) * h.yr * 0.5, 1e-9 * h.yr);
  EXPECT_NEAR(PYST.PYKY[17], double(1.2f) * double(4.9516358f) * h.yr, 1e-9 * h.yr);
  EXPECT_EQ(PYST.KPYCODE, 8);
}

// A zero friction angle below the layer's first node stops the run with
// status 30 and the warning in the runtime log and the echo file.
TEST_F(ApiSand, ZeroFrictionAngleStopsAtSecondNode) {
  PYST.KLOAD = 1;
  const test::layer_spec L[] = {{0, 600, 8, 0, 0, GAM, GAM, PHI, PHI, 0, 0, K, K, 0, 0},
                                {600, 1200, 8, 0, 0, GAM, GAM, 0, 0, 0, 0, K, K, 0, 0}};
  test::set_profile(L, 2);
  test::set_pile(1, 1, 0.0, 0.0, 21, 60.0, B);
  const test::node_result r = test::eval_node(21, 12, 0.1);
  EXPECT_EQ(r.status, ST_SAND_NO_PHI);
  const char* line = "       THE FRICTION ANGLE IS 0 FOR SAND ACCORING TO THE INPUT";
  EXPECT_NE(test::file_text(LURUN).find(line), std::string::npos);
  EXPECT_NE(test::file_text(LUECHO).find(line), std::string::npos);
}

// At the layer's first node a zero friction angle gives no reaction and no
// modulus, never NaN.
TEST_F(ApiSand, ZeroFrictionAngleAtFirstNodeGivesNoResistance) {
  const test::layer_spec L[] = {{0, 600, 8, 0, 0, GAM, GAM, PHI, PHI, 0, 0, 0, 0, 0, 0},
                                {600, 1200, 8, 0, 0, GAM, GAM, 0, 0, 0, 0, 0, 0, 0, 0}};
  test::set_profile(L, 2);
  test::set_pile(1, 1, 0.0, 0.0, 12, 60.0, B);  // node 12 alone in layer 2
  for (int kload : {1, 0}) {
    PYST.KLOAD = kload;
    PREP.SKMOD(3) = PREP.SKMOD(4) = kload == 1 ? 0.0 : 100.0;  // default k is 0 at phi 0
    for (double v : {0.0, 0.5}) {
      const test::node_result r = test::eval_node(12, 12, v);
      EXPECT_EQ(r.status, 0);
      EXPECT_EQ(r.p, 0.0);
      EXPECT_EQ(r.es, 0.0);
    }
  }
}

// The generator stores its own pi on entry, also for a layer that the
// analysis calls without a first node (only its last node marked), so that a
// sand layer evaluated after it takes the same pi.
TEST_F(ApiSand, StoresPiOnEntry) {
  RUN.PI = double(3.14159f);
  WORK.NDLAY1(1, 1) = 0;
  WORK.NDLAY2(1, 1) = 3;
  OPT.KPYOP = 0;
  test::pile_arrays a(21);
  EXPECT_EQ(a.run(1, 1), 0);
  EXPECT_EQ(double(RUN.PI), PI);
}

}  // namespace
}  // namespace karvo
