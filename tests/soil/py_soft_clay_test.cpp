// Soft clay p-y curves (Matlock), computed by hand from the criterion:
// Np = 3 + gamma z/c + J z/b capped at 9, pu = Np c b, y50 = 2.5 e50 b,
// p = 0.5 pu (y/y50)^(1/3); static: pu from 8 y50 on; cyclic: 0.72 pu from
// 3 y50 on, and above xr = 6 c b / (gamma b + J c) a straight drop to
// 0.72 pu z/xr at 15 y50.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "model/options.h"
#include "model/prepared.h"
#include "model/pystate.h"
#include "model/storage.h"
#include "soil/soil.h"
#include "soil/soil_fixture.h"

namespace karvo {
namespace {

constexpr double C = 5.0, GAM = 0.03, E50 = 0.01, B = 24.0, J = 0.5;
constexpr double Y50 = 2.5 * E50 * B;  // 0.6

double pu_at(double z, double j = J) { return std::min(3.0 + GAM * z / C + j * z / B, 9.0) * C * B; }

class SoftClay : public ::testing::Test {
 protected:
  void SetUp() override {
    test::soil_setup();
    const test::layer_spec L[] = {{0, 600, 1, C, C, GAM, GAM, 0, 0, E50, E50, 0, 0, J, J}};
    test::set_profile(L, 1);
    test::set_pile(1, 1, 0.0, 0.0, 11, 60.0, B);  // nodes at z = 0, 60, ..., 600
  }
  void TearDown() override { test::soil_teardown(); }

  // -p and the secant modulus at node n for deflection y.
  void eval(int n, double y, double& p, double& es, int code = 1) {
    PREP.ISOIL(1) = code;
    test::pile_arrays a(11);
    for (int i = 1; i <= 11; ++i) a.Y(i) = y;
    ASSERT_EQ(a.run(1, 1), 0);
    p = -a.PN(n);
    es = a.ES(n);
  }
};

struct curve_case {
  int kload;
  int node;       // z = 60 (node - 1)
  double y_y50;   // deflection in y50
  double p_pu;    // expected p / pu
};

TEST_F(SoftClay, StaticAndCyclicCurve) {
  const double xr = 6 * C * B / (GAM * B + J * C);  // 223.6 in
  const double shallow_residual = 0.72 * 60.0 / xr;  // pr / pu at z = 60
  const curve_case cases[] = {
      {1, 2, 1.0, 0.5},
      {1, 2, 2.0, 0.5 * std::cbrt(2.0)},
      {1, 2, 3.0, 0.5 * std::cbrt(3.0)},
      {1, 2, 8.0, 1.0},  // reaches pu exactly
      {1, 2, 10.0, 1.0},
      {1, 6, 5.0, 0.5 * std::cbrt(5.0)},
      {0, 6, 3.0, 0.5 * std::cbrt(3.0)},  // 0.721 pu, still on the cube root
      {0, 6, 4.0, 0.72},                  // deeper than xr: plateau
      {0, 6, 30.0, 0.72},
      {0, 2, 1.0, 0.5},
      {0, 2, 9.0, 0.72 + 0.5 * (shallow_residual - 0.72)},  // midway down the drop
      {0, 2, 15.0, shallow_residual},
      {0, 2, 40.0, shallow_residual},
  };
  for (const curve_case& c : cases) {
    PYST.KLOAD = c.kload;
    double p = 0, es = 0;
    const double y = c.y_y50 * Y50;
    eval(c.node, y, p, es);
    const double pu = pu_at(60.0 * (c.node - 1));
    EXPECT_NEAR(p / pu, c.p_pu, 1e-6) << c.kload << " " << c.node << " " << c.y_y50;
    EXPECT_NEAR(es, p / y, 1e-9 * es);
  }
}

TEST_F(SoftClay, NpCapAndStaticPlateauAreExact) {
  PYST.KLOAD = 1;
  double p = 0, es = 0;
  eval(11, 8.0 * Y50, p, es);  // z = 600: Np capped at 9
  EXPECT_DOUBLE_EQ(p, 9.0 * C * B);
}

TEST_F(SoftClay, ZeroDeflectionUsesTheMinimumModulus) {
  PYST.KLOAD = 1;
  double p = 1, es = 0;
  eval(3, 0.0, p, es);
  const double pu = pu_at(120.0);
  EXPECT_EQ(p, 0.0);
  EXPECT_NEAR(es, 0.5 * pu / Y50 * std::pow(Y50 / 1.0e-14, 2.0 / 3.0), 1e-9 * es);
}

TEST_F(SoftClay, CodesOutsideTheTableAndUserJ) {
  PYST.KLOAD = 1;
  double p1, e1, p0, e0, p15, e15, p13, e13;
  eval(4, 1.0, p1, e1, 1);
  eval(4, 1.0, p0, e0, 0);
  eval(4, 1.0, p15, e15, 15);
  eval(4, 1.0, p13, e13, 13);  // J = 0.5 from the table
  EXPECT_EQ(p0, p1);
  EXPECT_EQ(p15, p1);
  EXPECT_EQ(p13, p1);
  PREP.SJKRM(1) = PREP.SJKRM(2) = 0.25;
  double pj, ej;
  eval(4, 8.0 * Y50, pj, ej, 13);
  EXPECT_NEAR(pj, pu_at(180.0, 0.25), 1e-9);
}

TEST_F(SoftClay, ModifiedCriterionWithInitialModulus) {
  PYST.KLOAD = 1;
  PREP.SJKRM(1) = PREP.SJKRM(2) = 0.5;
  PREP.SKMOD(1) = PREP.SKMOD(2) = 1.0e9;  // very stiff initial line: the criterion rules
  double pj, ej, pk, ek;
  eval(4, 1.0, pj, ej, 13);
  eval(4, 1.0, pk, ek, 14);
  EXPECT_EQ(pk, pj);
  PREP.SKMOD(1) = PREP.SKMOD(2) = 0.01;  // soft initial line: p = k z v
  eval(4, 1.0, pk, ek, 14);
  EXPECT_NEAR(pk, 0.01 * 180.0 * 1.0, 1e-12);
  eval(4, 0.0, pk, ek, 14);
  EXPECT_NEAR(ek, 0.01 * 180.0, 1e-12);  // ESMIN = k z
}

TEST_F(SoftClay, DefaultStrainInGenericUnits) {
  OPT.IUNITS = 3;
  PYST.KLOAD = 1;
  PREP.SE50A(1) = PREP.SE50A(2) = 0.0;
  double p, es;
  const double y50 = 2.5 * 0.001 * B;
  eval(3, y50, p, es);
  EXPECT_NEAR(p, 0.5 * pu_at(120.0), 1e-5);
}

TEST_F(SoftClay, ResistanceIntegralStaticAndCyclic) {
  // Each node carries the 60 in above it; node 1 (at the ground) is skipped.
  double sum = 0;
  for (int n = 2; n <= 11; ++n) sum += 60.0 * pu_at(60.0 * (n - 1));
  double p, es;
  PYST.KLOAD = 1;
  eval(2, 1.0, p, es);
  EXPECT_NEAR(WORK.PUINT(1, 1), sum, 1e-9 * sum);
  PYST.KLOAD = 0;
  eval(2, 1.0, p, es);
  EXPECT_NEAR(WORK.PUINT(1, 1), 0.72 * sum, 1e-6 * sum);
  PYST.KLOAD = 2;  // neither static nor cyclic: nothing is added
  eval(2, 1.0, p, es);
  EXPECT_EQ(WORK.PUINT(1, 1), 0.0);
}

// With no unit weight and J = 0 the resistance never grows with depth
// (Np = 3): xr = 6 c b / (gamma b + J c) has no finite value, so no node lies
// below it, and the cyclic residual pc z'/xr is 0. At 9 y50 the curve is
// halfway down from pc to 0; from 15 y50 on it is 0.
TEST_F(SoftClay, CyclicCurveWithoutTransitionDepth) {
  PYST.KLOAD = 0;
  PREP.GAMEFF(1) = PREP.GAMEFF(2) = 0.0;
  PREP.SJKRM(1) = PREP.SJKRM(2) = 0.0;
  const double pc = double(0.72f) * 3.0 * C * B;  // 0.72 is single precision
  double p, es;
  eval(6, 9.0 * Y50, p, es, 13);  // z = 300, deeper than any finite xr of b
  EXPECT_NEAR(p, 0.5 * pc, 1e-9 * pc);
  eval(6, 20.0 * Y50, p, es, 13);
  EXPECT_EQ(p, 0.0);
  eval(6, 2.0 * Y50, p, es, 13);  // the cube root is unchanged
  EXPECT_NEAR(p, 0.5 * 3.0 * C * B * std::cbrt(2.0), 1e-9);
}

TEST_F(SoftClay, DepthBelowTheSoilTableStopsThePile) {
  PREP.XSOIL(2) = PREP.XGAM(2) = 500.0;  // the table ends above the last nodes
  test::pile_arrays a(11);
  for (int i = 1; i <= 11; ++i) a.Y(i) = 1.0;
  EXPECT_EQ(a.run(1, 1), 23);
  EXPECT_GT(a.ES(9), 0.0);  // nodes before the failure keep their values
  EXPECT_EQ(a.ES(10), 0.0);
}

}  // namespace
}  // namespace karvo
