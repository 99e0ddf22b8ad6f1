// Sand p-y curves (Reese, Cox and Koop), computed by hand from the
// criterion: wedge resistance pst at z', flow resistance psd at z, ps the
// smaller, pu = A ps, pm = B ps, ym = b/60, um = 3b/80, and the curve of four
// pieces under the initial line k z' v. Also the coefficient tables and the
// default modulus fit.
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

constexpr double DEG = 3.141592653589793 / 180.0;
constexpr double B = 24.0, GAM = 0.04, PHI = 35.0 * DEG, K = 100.0;

// Hand values of one node (depths z and z', loading).
struct sand_hand {
  double pst, psd, ps, a, bc, pu, pm, ym, um, m, n, c, yk, kz;
  sand_hand(double z, double zeq, bool stat, double k = K, double gam = GAM, double b = B) {
    const double pi = RUN.PI;
    const double al = PHI / 2, be = pi / 4 + PHI / 2, k0 = double(0.4f);
    const double ka = std::pow(std::tan(pi / 4 - PHI / 2), 2);
    const double tp = std::tan(PHI), tb = std::tan(be), ta = std::tan(al);
    pst = gam * zeq *
          (k0 * zeq * tp * std::sin(be) / (std::tan(be - PHI) * std::cos(al)) +
           tb / std::tan(be - PHI) * (b + zeq * tb * ta) + k0 * zeq * tb * (tp * std::sin(be) - ta) -
           ka * b);
    psd = ka * b * gam * z * (std::pow(tb, 8) - 1) + k0 * b * gam * z * tp * std::pow(tb, 4);
    ps = std::min(pst, psd);
    // tables at x/b = z'/b by linear interpolation (single-precision values)
    const float xb[] = {0.f, 0.5f, 1.f, 1.5f, 2.f, 2.5f, 3.f, 4.f, 5.f, 6.f};
    const float as[] = {2.83f, 2.48f, 2.11f, 1.76f, 1.48f, 1.23f, 1.06f, 0.90f, 0.88f, 0.88f};
    const float bs[] = {2.14f, 1.83f, 1.54f, 1.27f, 1.05f, 0.86f, 0.71f, 0.53f, 0.50f, 0.50f};
    const float ac[] = {0.75f, 0.93f, 1.07f, 1.11f, 1.03f, 0.98f, 0.94f, 0.90f, 0.88f, 0.88f};
    const float bcy[] = {0.53f, 0.72f, 0.83f, 0.86f, 0.82f, 0.77f, 0.70f, 0.55f, 0.55f, 0.55f};
    const double r = zeq / b;
    int i = 1;
    while (i < 9 && xb[i] <= r) ++i;
    const double t = (r - double(xb[i - 1])) / (double(xb[i]) - double(xb[i - 1]));
    auto lin = [&](const float* v) { return double(v[i - 1]) + t * (double(v[i]) - double(v[i - 1])); };
    a = stat ? lin(as) : lin(ac);
    bc = stat ? lin(bs) : lin(bcy);
    pu = a * ps;
    pm = bc * ps;
    ym = b / 60;
    um = 3 * b / 80;
    kz = k * zeq;
    m = (pu - pm) / (um - ym);
    n = pm / (m * ym);
    c = pm / std::pow(ym, 1 / n);
    yk = std::pow(c / kz, n / (n - 1));
  }
  double p(double v) const {
    double q;
    if (v <= yk && v < ym) q = kz * v;
    else if (v < ym) q = c * std::pow(v, 1 / n);
    else if (v < um) q = pm + m * (v - ym);
    else q = pu;
    return std::min(q, kz * v);
  }
};

class Sand : public ::testing::Test {
 protected:
  void SetUp() override {
    test::soil_setup();
    const test::layer_spec L[] = {{0, 1200, 4, 0, 0, GAM, GAM, PHI, PHI, 0, 0, K, K, 0, 0}};
    test::set_profile(L, 1);
    test::set_pile(1, 1, 0.0, 0.0, 21, 60.0, B);  // nodes at z = 0, 60, ..., 1200
  }
  void TearDown() override { test::soil_teardown(); }
};

TEST_F(Sand, CoefficientTables) {
  WORK.XGSURF(1) = 100.0;
  struct row {
    double r;
    const double* v;
    double expect;
  };
  const row rows[] = {
      {0.0, SANDAS, 2.83},   {0.0, SANDBS, 2.14},  {0.75, SANDAS, 2.295}, {6.0, SANDAS, 0.88},
      {9.0, SANDBS, 0.50},   {9.0, SANDBC, 0.55},  {0.0, SANDAC, 0.75},   {3.5, SANDAC, 0.92},
      {-0.25, SANDAS, 3.005},  // a ratio below 0 extends the first segment
  };
  for (const row& w : rows) {
    EXPECT_NEAR(ABTAB2(1, 1, 100.0 + w.r * 10.0, 10.0, w.v, SANDXB), w.expect, 1e-6) << w.r;
    // ABTAB takes the diameter of the section (24) at the coordinate
    EXPECT_NEAR(ABTAB(1, 1, 100.0 + w.r * B, w.v, SANDXB), w.expect, 1e-6) << w.r;
  }
}

TEST_F(Sand, DefaultModulusFit) {
  struct row {
    double phi_deg, gam;
    int iu;
    double k;
  };
  const row rows[] = {
      {45.5, 0.06, 1, 394.71298},
      {45.5, 0.03, 1, 228.76556},
      {20.0, 0.03, 1, 10.206726 * 20.0 / 27.6423},
      {20.0, 0.06, 1, 10.206787 * 20.0 / 27.6423},
      {35.0, 0.03, 1, ((0.0166 * 35 - 1.55262) * 35 + 58.42955) * 35 - 769.18355},
      {35.0, 0.06, 1, (0.4168 * 35 - 8.1254) * 35 - 83.664},
      {35.0, 0.045, 1, ((0.0166 * 35 - 1.55262) * 35 + 58.42955) * 35 - 769.18355},  // 0.045 light
      {35.0, 13.0, 2, ((0.4168 * 35 - 8.1254) * 35 - 83.664) * 271.44714},
      {46.0, 13.0, 2, 107143.71},
      {46.0, 12.0, 2, 62097.758},
  };
  for (const row& w : rows) {
    double k = -1.0;
    KAPISD(w.phi_deg * DEG, w.gam, k, w.iu);
    EXPECT_NEAR(k, w.k, 1e-4 * std::max(1.0, w.k)) << w.phi_deg << " " << w.gam;
  }
  double k = 7.0;
  KAPISD(35 * DEG, 0.03, k, 3);
  EXPECT_EQ(k, 7.0);  // generic units: no default
}

// Wedge (shallow) and flow (deep) branches, static and cyclic, at deflections
// on each piece of the curve.
TEST_F(Sand, StaticAndCyclicCurve) {
  struct row {
    int kload, node;
    bool wedge;  // the wedge value governs
  };
  const row rows[] = {{1, 2, true}, {0, 2, true}, {1, 19, false}, {0, 19, false}};
  for (const row& w : rows) {
    PYST.KLOAD = w.kload;
    const double z = 60.0 * (w.node - 1);
    const sand_hand h(z, z, w.kload == 1);
    EXPECT_EQ(h.pst < h.psd, w.wedge) << w.node;
    ASSERT_LT(h.yk, h.ym) << "the case must reach the parabola";
    const double vs[] = {h.yk / 2, h.yk, (h.yk + h.ym) / 2, h.ym, (h.ym + h.um) / 2, h.um, 3 * h.um};
    for (double v : vs) {
      const test::node_result r = test::eval_node(21, w.node, v);
      ASSERT_EQ(r.status, 0);
      EXPECT_NEAR(r.p, h.p(v), 1e-9 * h.pu) << w.kload << " " << w.node << " v=" << v;
      EXPECT_NEAR(r.es, h.p(v) / v, 1e-9 * h.kz);
    }
    // pieces: pm at ym and pu at um
    EXPECT_NEAR(h.p(h.ym), h.pm, 1e-9 * h.pu);
    EXPECT_NEAR(h.p(h.um), h.pu, 1e-9 * h.pu);
  }
}

// A soft initial line (yk > ym): no parabola, the curve is the smaller of
// the line and the straight line or pu; below YMIN the modulus is k z'.
TEST_F(Sand, SoftInitialLineAndSmallDeflection) {
  PYST.KLOAD = 1;
  PREP.SKMOD(1) = PREP.SKMOD(2) = 2.0;
  const sand_hand h(60.0, 60.0, true, 2.0);
  ASSERT_GT(h.yk, h.ym);
  for (double v : {h.ym / 20, h.ym, 0.6, h.um, 40.0}) {
    const test::node_result r = test::eval_node(21, 2, v);
    EXPECT_NEAR(r.p, std::min(h.kz * v, v < h.ym ? 1e300 : (v < h.um ? h.pm + h.m * (v - h.ym) : h.pu)),
                1e-9 * h.pu);
  }
  const test::node_result r0 = test::eval_node(21, 2, 0.0);
  EXPECT_EQ(r0.p, 0.0);
  EXPECT_NEAR(r0.es, h.kz, 1e-9 * h.kz);
}

// k = 0 takes the friction-angle fit; generic units keep k = 0: no resistance.
TEST_F(Sand, DefaultModulusInCurveAndGenericUnits) {
  PYST.KLOAD = 1;
  PREP.SKMOD(1) = PREP.SKMOD(2) = 0.0;
  double kdef = 0.0;
  KAPISD(PHI, GAM, kdef, 1);
  const sand_hand h(120.0, 120.0, true, kdef);
  const double v = h.um * 0.5;
  EXPECT_NEAR(test::eval_node(21, 3, v).p, h.p(v), 1e-9 * h.pu);
  OPT.IUNITS = 3;
  const test::node_result r = test::eval_node(21, 3, v);
  EXPECT_EQ(r.p, 0.0);
  EXPECT_EQ(r.es, 0.0);
}

// Degenerate sand: zero unit weight, or a zero friction angle with a given k,
// gives no reaction and no modulus, never NaN.
TEST_F(Sand, ZeroUnitWeightOrFrictionGivesNoResistance) {
  PYST.KLOAD = 1;
  for (int which : {0, 1}) {
    PREP.GAMEFF(1) = PREP.GAMEFF(2) = which == 0 ? 0.0 : GAM;
    PREP.SPHIA(1) = PREP.SPHIA(2) = which == 0 ? PHI : 0.0;
    for (double v : {0.0, 1e-16, 0.1, 1.0}) {
      const test::node_result r = test::eval_node(21, 5, v);
      EXPECT_EQ(r.status, 0);
      EXPECT_EQ(r.p, 0.0) << which << " " << v;
      EXPECT_EQ(r.es, 0.0) << which << " " << v;
    }
  }
}

// Under the equivalent-depth option a sand layer below a clay layer takes
// the wedge resistance and A at z', the flow resistance at the true depth z.
TEST_F(Sand, EquivalentDepthBelowClay) {
  const test::layer_spec L[] = {{0, 250, 1, 5, 5, GAM, GAM, 0, 0, 0.01, 0.01, 0, 0, 0.5, 0.5},
                                {250, 1200, 4, 0, 0, GAM, GAM, PHI, PHI, 0, 0, K, K, 0, 0}};
  test::set_profile(L, 2);
  test::set_pile(1, 1, 0.0, 0.0, 21, 60.0, B);
  OPT.KEQDEP = 1;
  PYST.KLOAD = 1;
  test::eval_node(21, 2, 0.1);
  const double xeq = WORK.XEQ(1, 2);
  ASSERT_GT(std::fabs(xeq - 250.0), 1.0);  // differs from the true depth
  for (int node : {6, 12, 20}) {
    const double z = 60.0 * (node - 1), zeq = xeq - 250.0 + z;
    const sand_hand h(z, zeq, true);
    for (double v : {0.5 * h.ym, 2 * h.um}) {
      const test::node_result r = test::eval_node(21, node, v);
      EXPECT_NEAR(r.p, h.p(v), 1e-9 * h.pu) << node << " " << v;
    }
  }
}

// Default point set: 0, ya/2, ya, ten steps to ym, then between ym and um, um, 1.2 um.
TEST_F(Sand, DefaultPointsKept) {
  PYST.KLOAD = 0;
  PYST.KPYOUT = 1;
  PYST.KPYKEEP = 1;
  OPT.KPYOP = 1;
  PREP.NLAYER = 1;
  test::pile_arrays a(21);
  // only node 2 in the layer (a curve station)
  WORK.NDLAY1(1, 1) = WORK.NDLAY2(1, 1) = 2;
  ASSERT_EQ(a.run(1, 1), 0);
  const sand_hand h(60.0, 60.0, false);
  const double ya = h.yk <= h.ym ? h.yk : h.ym / 10;
  const double ys[17] = {0,
                         ya / 2,
                         ya,
                         ya + (h.ym - ya) * 0.1,
                         ya + (h.ym - ya) * 0.2,
                         ya + (h.ym - ya) * 0.3,
                         ya + (h.ym - ya) * 0.4,
                         ya + (h.ym - ya) * 0.5,
                         ya + (h.ym - ya) * 0.6,
                         ya + (h.ym - ya) * 0.7,
                         ya + (h.ym - ya) * 0.8,
                         ya + (h.ym - ya) * 0.9,
                         h.ym,
                         (h.um + 2 * h.ym) / 3,
                         (2 * h.um + h.ym) / 3,
                         h.um,
                         1.2 * h.um};
  for (int k = 1; k <= 17; ++k) {
    EXPECT_NEAR(PYST.PYKY[k], ys[k - 1], 1e-7 * h.um) << k;
    EXPECT_NEAR(PYST.PYKP[k], h.p(ys[k - 1]), 1e-9 * h.pu) << k;
  }
  EXPECT_EQ(PYST.KPYCODE, 4);
}

}  // namespace
}  // namespace karvo
