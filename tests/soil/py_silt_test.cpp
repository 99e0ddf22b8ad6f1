// Silt (c-phi soil) p-y curves, computed by hand from the criterion: the
// frictional resistance ps of the sand criterion, pu = A ps, the cohesive
// part pc = min(3 + g z/c + 0.5 z/b, 9) c b in pm = 1.5 ps + pc, ym = b/60,
// yu = 3b/80, and the curve in one of three shapes under the line k z v.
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
constexpr double B = 24.0, GAM = 0.04, PHI = 30.0 * PI / 180.0;

struct silt_hand {
  double ps, pc, a, pu, pm, yu, ym, kx, m, n, cp, yk, yi, yp;
  int shape;
  silt_hand(double z, double c, double k, bool stat) {
    const double al = PHI / 2, be = PI / 4 + PHI / 2, k0 = double(0.4f);
    const double ka = std::pow(std::tan(PI / 4 - al), 2);
    const double tp = std::tan(PHI), tb = std::tan(be), ta = std::tan(al), sb = std::sin(be);
    const double tbp = std::tan(be - PHI);
    const double pst = GAM * z *
                       (k0 * z * tp * sb / (tbp * std::cos(al)) + tb * (B + z * tb * ta) / tbp +
                        k0 * z * tb * (tp * sb - ta) - ka * B);
    const double psd = GAM * z * B * (ka * (std::pow(tb, 8) - 1) + k0 * tp * std::pow(tb, 4));
    ps = std::min(pst, psd);
    pc = c > 0 ? std::min(3 + GAM * z / c + 0.5 * z / B, 9.0) * c * B : 0.0;
    // z/b = 2.5 for the nodes used here: A = 1.23 static, 0.98 cyclic
    a = stat ? double(1.23f) : double(0.98f);
    yu = 3 * B / 80;
    ym = B / 60;
    pu = a * ps;
    pm = 1.5 * ps + pc;
    kx = k * z;
    m = (pu - pm) / (yu - ym);
    n = pm / (std::fabs(m) * ym);
    cp = pm / std::pow(ym, 1 / n);
    yk = std::pow(cp / kx, n / (n - 1));
    yi = (pm - ym * m) / (kx - m);
    yp = pu / kx;
    if (yk >= 0 && yk < ym) shape = 1;
    else if (ym <= yi && yi < yu) shape = 2;
    else shape = yu <= yp ? 3 : 1;
  }
  double p(double v) const {
    double q;
    if (shape == 1) {
      if (v <= yk) q = kx * v;
      else if (v <= ym) q = cp * std::pow(v, 1 / n);
      else if (v <= yu) q = pm + m * (v - ym);
      else q = pu;
    } else if (shape == 2) {
      if (v <= yi) q = kx * v;
      else if (v <= yu) q = kx * yi + m * (v - yi);
      else q = pu;
    } else {
      q = pu;
    }
    return std::min(q, kx * v);
  }
};

class Silt : public ::testing::Test {
 protected:
  void SetUp() override { test::soil_setup(); }
  void TearDown() override { test::soil_teardown(); }
  void profile(double c, double k, double gam = GAM) {
    const test::layer_spec L[] = {{0, 1200, 7, c, c, gam, gam, PHI, PHI, 0, 0, k, k, 0, 0}};
    test::set_profile(L, 1);
    test::set_pile(1, 1, 0.0, 0.0, 21, 60.0, B);  // nodes at z = 0, 60, ..., 1200
  }
};

TEST_F(Silt, ThreeShapesStaticAndCyclic) {
  struct row {
    double c, k;
    int kload, shape;
  };
  const row rows[] = {{5, 100, 1, 1}, {5, 20, 1, 2}, {5, 5, 1, 3}, {0, 100, 1, 1},
                      {5, 100, 0, 1}, {5, 20, 0, 2}, {5, 5, 0, 3}, {20, 100, 1, 2}};
  for (const row& w : rows) {
    profile(w.c, w.k);
    PYST.KLOAD = w.kload;
    const silt_hand h(60.0, w.c, w.k, w.kload == 1);
    ASSERT_EQ(h.shape, w.shape) << w.c << " " << w.k;
    for (double f : {0.02, 0.3, 0.8, 1.0, 1.2, 1.6, 2.0, 3.0}) {
      const double v = f * h.ym;
      const test::node_result r = test::eval_node(21, 2, v);
      ASSERT_EQ(r.status, 0);
      EXPECT_NEAR(r.p, h.p(v), 1e-9 * h.pm) << w.c << " " << w.k << " " << w.kload << " " << f;
    }
    EXPECT_NEAR(test::eval_node(21, 2, 0.0).es, h.kx, 1e-9 * h.kx);
  }
}

// The layer integral is the trapezoid of pu = A ps over consecutive nodes.
TEST_F(Silt, ResistanceIntegralIsATrapezoid) {
  profile(5, 100);
  PYST.KLOAD = 1;
  test::eval_node(21, 2, 0.1);
  const silt_hand h(60.0, 5, 100, true);
  // node 2 is the first evaluated (node 1 lies at the ground): 0.5 (0 + pu) 60
  const double first = 0.5 * h.pu * 60.0;
  EXPECT_GT(WORK.PUINT(1, 1), first);
  // a pile reaching only node 2 into the soil
  test::set_pile(1, 1, 0.0, 0.0, 2, 60.0, B);
  PREP.XLBOT(1) = 60.0;
  test::eval_node(2, 2, 0.1);
  EXPECT_NEAR(WORK.PUINT(1, 1), first, 1e-9 * first);
}

// A zero friction angle at the second node of a layer: status 28, the
// warning first in the echo file; at the first node the ground-slope test
// stops with status 29, the warning first in the runtime log.
TEST_F(Silt, ZeroFrictionAngle) {
  const char* w28 = "       THE FRICTION ANGLE IS 0 FOR SILT ACCORING TO THE INPUT";
  const char* w29 = "       WARNING-------The Angle of the slope can not";
  for (int first_only : {0, 1}) {
    test::soil_teardown();
    test::soil_setup();
    // layer 2 from 630: its first node (660) has phi 0; it rises below when first_only
    const test::layer_spec L[] = {
        {0, 630, 7, 5, 5, GAM, GAM, PHI, PHI, 0, 0, 100, 100, 0, 0},
        {630, 1200, 7, 5, 5, GAM, GAM, 0, first_only ? PHI : 0, 0, 0, 100, 100, 0, 0}};
    test::set_profile(L, 2);
    test::set_pile(1, 1, 0.0, 0.0, 21, 60.0, B);
    PREP.SPHIA(3) = 0.0;
    PREP.XSOIL(3) = 660.0;  // phi is 0 at the layer's first node
    const int st = test::eval_node(21, 12, 0.1).status;
    EXPECT_EQ(st, ST_SILT_SLOPE);
    EXPECT_NE(test::file_text(LURUN).find(w29), std::string::npos);
    EXPECT_NE(test::file_text(LUECHO).find(w29), std::string::npos);
  }
  // the first node carries a friction angle, the second none
  test::soil_teardown();
  test::soil_setup();
  const test::layer_spec L[] = {{0, 630, 7, 5, 5, GAM, GAM, PHI, PHI, 0, 0, 100, 100, 0, 0},
                                {630, 1200, 7, 5, 5, GAM, GAM, PHI, 0, 0, 0, 100, 100, 0, 0}};
  test::set_profile(L, 2);
  test::set_pile(1, 1, 0.0, 0.0, 21, 60.0, B);
  PREP.XSOIL(4) = 720.0;  // phi falls to 0 at the second node of the layer
  PREP.XSOIL(3) = 660.0;
  EXPECT_EQ(test::eval_node(21, 12, 0.1).status, ST_SILT_NO_PHI);
  EXPECT_NE(test::file_text(LURUN).find(w28), std::string::npos);
  EXPECT_NE(test::file_text(LUECHO).find(w28), std::string::npos);
}

// Zero unit weight: no frictional resistance, so no reaction and no modulus.
TEST_F(Silt, ZeroUnitWeightGivesNoResistance) {
  profile(5, 100, 0.0);
  PYST.KLOAD = 1;
  for (double v : {0.0, 0.1, 1.0}) {
    const test::node_result r = test::eval_node(21, 2, v);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.p, 0.0);
    EXPECT_EQ(r.es, 0.0);
  }
}

// Shape 2 default points: yi twice (points 8 and 9), then six steps to yu.
TEST_F(Silt, ShapeTwoDefaultPoints) {
  profile(5, 20);
  PYST.KLOAD = 1;
  PYST.KPYOUT = 1;
  PYST.KPYKEEP = 1;
  OPT.KPYOP = 1;
  WORK.NDLAY1(1, 1) = WORK.NDLAY2(1, 1) = 2;
  test::pile_arrays a(21);
  ASSERT_EQ(a.run(1, 1), 0);
  const silt_hand h(60.0, 5, 20, true);
  ASSERT_EQ(h.shape, 2);
  const double f[7] = {0.125, 0.25, 0.375, 0.5, 0.625, 0.875, 1.0};
  for (int k = 2; k <= 8; ++k) EXPECT_NEAR(PYST.PYKY[k], f[k - 2] * h.yi, 1e-12) << k;
  EXPECT_EQ(PYST.PYKY[9], PYST.PYKY[8]);
  EXPECT_NEAR(PYST.PYKY[12], h.yi + 3 * (h.yu - h.yi) / 6, 1e-12);
  EXPECT_NEAR(PYST.PYKY[15], h.yu, 1e-12);
  EXPECT_NEAR(PYST.PYKY[16], double(1.1f) * h.yu, 1e-12);
  EXPECT_NEAR(PYST.PYKP[15], h.p(h.yu), 1e-9 * h.pm);
  EXPECT_EQ(PYST.KPYCODE, 7);
}

// KSILT: the clay k of the cohesion class (upper class at the bound) plus
// the frictional part (lower class at 30 and 36 degrees).
TEST_F(Silt, DefaultModulus) {
  const double t = double(6.9444447f);
  struct row {
    double gam, cu, phi_deg;
    int iu, kload;
    double k;
  };
  const row rows[] = {
      {0.04, t, 30.0, 1, 1, 500 + 20},         {0.04, t, 30.0, 1, 0, 200 + 20},
      {0.05, 1000.0 / 144.0, 36.0, 1, 1, 250 + 90},
      {0.05, 30.0, 40.0, 1, 0, 800 + 225},     {0.04, 30.0, 31.0, 1, 1, 2000 + 60},
      {13.0, 100.0, 37.0, 2, 1, 271447.12 + 61075.6},
      {12.0, 10.0, 20.0, 2, 0, 27144.71 + 5428.94},
  };
  for (const row& w : rows) {
    double k = -3.0;
    KSILT(w.gam, w.cu, w.phi_deg * PI / 180.0, k, w.iu, w.kload);
    EXPECT_NEAR(k, w.k, 1e-6 * w.k) << w.cu << " " << w.phi_deg;
  }
  double k = 42.0;
  KSILT(0.04, 10.0, 0.5, k, 3, 1);
  EXPECT_EQ(k, 42.0);
}

// The default points that the point sets name as yk (shape 1 with yk above
// 0.75 ym, point 7), yu (shape 2, point 15) and yp (shape 3, point 13) are
// those deflections exactly, so that the points after them (yk + (ym - yk)/6,
// 1.1 yu, 1.05 yp) follow from them to the last digit; yu is 3 b / 80.
TEST_F(Silt, NamedDefaultPointsAreExact) {
  int seen[4] = {0, 0, 0, 0};
  for (int i = 0; i < 60; ++i) {
    const double k = 3.0 + 2.37 * i;
    profile(5, k);
    PYST.KLOAD = 1;
    PYST.KPYOUT = 1;
    PYST.KPYKEEP = 1;
    OPT.KPYOP = 1;
    WORK.NDLAY1(1, 1) = WORK.NDLAY2(1, 1) = 2;
    test::pile_arrays a(21);
    ASSERT_EQ(a.run(1, 1), 0);
    const silt_hand h(60.0, 5, k, true);
    const double* y = PYST.PYKY;
    if (h.shape == 1 && h.yk > 0.75 * h.ym) {
      ++seen[1];
      EXPECT_EQ(y[8], y[7] + (B / 60.0 - y[7]) / 6.0) << k;
      EXPECT_NEAR(y[7], h.yk, 1e-9 * h.yk) << k;
    } else if (h.shape == 2) {
      ++seen[2];
      EXPECT_EQ(y[15], 3.0 * B / 80.0) << k;
      EXPECT_EQ(y[16], double(1.1f) * y[15]) << k;
    } else if (h.shape == 3) {
      ++seen[3];
      EXPECT_EQ(y[14], double(1.05f) * y[13]) << k;
      EXPECT_NEAR(y[13], h.yp, 1e-9 * h.yp) << k;
    }
  }
  EXPECT_GT(seen[1], 0);
  EXPECT_GT(seen[2], 0);
  EXPECT_GT(seen[3], 0);
}

}  // namespace
}  // namespace karvo
