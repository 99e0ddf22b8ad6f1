// Run-time axial model: the head stiffness of a shaft on linear springs
// against the closed form of an elastic bar, pull-out, the ends of the
// 19-point table, non-convergence that keeps the other problem codes, node
// curves near the head and above the ground, and the tip defaults that differ
// from those of the load-settlement curves.
#include <gtest/gtest.h>

#include <cmath>

#include "axial_fixture.h"
#include "loadtransfer/axial_rules.h"

namespace karvo {
namespace {

using test::shaft;

class AxialModel : public test::axial_test {
 protected:
  // The three operations for group 1 at the head displacement uaxh.
  void run(double uaxh) {
    for (double& v : dax) v = 0.0;
    for (double& v : pax) v = 0.0;
    TZPILE(1, 1, st, *work_);
    ASSERT_EQ(st, 0);
    QWPILE(1, 1, uaxh, st, *work_);
    ASSERT_EQ(st, 0);
    AXDIST(1, 1, uaxh, dax, pax, *work_);
  }
  static constexpr int TIP = shaft::N + 4;
  double dax[MXNOD + 1], pax[MXNOD + 1];
};

// Linear springs: the head stiffness is the closed form of the bar with the
// two head nodes' curves nearly free (first segment none, second half the
// friction), within the march's first-order error: each segment reads its
// friction at the movement of its lower node when the middle movement
// settles within the first repetition, which errs by about lambda H / 2.
TEST_F(AxialModel, HeadStiffnessOfLinearSpringsMatchesTheElasticBar) {
  const double h = shaft::L / shaft::N;
  const double lam = std::sqrt(shaft::c() / shaft::ea());
  double uh_zoned = 0.0, uh_full = 0.0;
  const double kt = shaft::kt(shaft::area());
  const double k_zoned = test::bar_head_force(zoned(), shaft::ea(), kt, uh_zoned) / uh_zoned;
  const double k_full =
      test::bar_head_force({{shaft::L, shaft::c()}}, shaft::ea(), kt, uh_full) / uh_full;
  ASSERT_LT(k_zoned, k_full);

  const double uaxh = 0.01;  // below 0.024 in: every spring on its first segment
  run(uaxh);
  EXPECT_NEAR(dax[4], uaxh, 1.0e-4 * uaxh);
  const double k = pax[4] / dax[4];
  EXPECT_NEAR(k, k_zoned, 0.5 * lam * h * k_zoned);
  EXPECT_LT(k, k_full);  // the known lower value of the two forced head nodes
  // The tip: movement and load on the tip spring.
  EXPECT_NEAR(dax[TIP], uaxh / uh_zoned, lam * h * dax[TIP]);
  EXPECT_NEAR(pax[TIP], kt * dax[TIP], 1e-9 * pax[TIP]);
  // Force grows and movement shrinks from the tip up only through friction.
  for (int s = 5; s <= TIP; ++s) {
    EXPECT_GT(pax[s - 1], pax[s]) << s;
    EXPECT_GT(dax[s - 1], dax[s]) << s;
  }
  EXPECT_EQ(dax[3], 0.0);
  EXPECT_EQ(dax[TIP + 1], 0.0);
  EXPECT_FALSE(ierrg_has(IERRG_AXIAL));
}

// Pull-out: a tip of area 1.0E-4 carries practically nothing, every stored
// value is negative, and the stiffness is the bar's with a free tip.
TEST_F(AxialModel, PullOutHasNegativeValuesAndAFreeTip) {
  const double h = shaft::L / shaft::N;
  const double lam = std::sqrt(shaft::c() / shaft::ea());
  double uh = 0.0;
  const double kt = shaft::kt(double(1.0e-4f));
  const double k_free = test::bar_head_force(zoned(), shaft::ea(), kt, uh) / uh;
  const double uaxh = -0.01;
  run(uaxh);
  EXPECT_NEAR(dax[4], uaxh, 1.0e-4 * std::fabs(uaxh));
  EXPECT_NEAR(pax[4] / dax[4], k_free, 0.5 * lam * h * k_free);
  for (int s = 4; s <= TIP; ++s) {
    EXPECT_LT(dax[s], 0.0) << s;
    EXPECT_LE(pax[s], 0.0) << s;
  }
  EXPECT_LT(std::fabs(pax[TIP]), 1e-3);
}

// Beyond either end of the 19-point table: one iteration at the end's tip
// movement; the head movement is that tip movement's, not the displacement asked.
TEST_F(AxialModel, BeyondTheTableOneIterationAtItsEnd) {
  run(-50.0);
  EXPECT_EQ(dax[TIP], WORK.LSTIPW(1, 1));
  EXPECT_GT(dax[4], -50.0);
  run(50.0);
  EXPECT_EQ(dax[TIP], WORK.LSTIPW(1, 19));
  EXPECT_LT(dax[4], 50.0);
  EXPECT_FALSE(ierrg_has(IERRG_AXIAL));
}

// A table whose head movements are ten times too large brackets the tip
// movement away from the answer: after 25 updates IERRG gets code 4, kept
// beside the codes 1 and 5 that the same evaluation raised before, and the
// message buffer gets one record while KWBUF = 1.
TEST_F(AxialModel, NonConvergenceKeepsOtherCodesAndLeavesARecord) {
  linear_table(10.0);
  PYST.IERRG = 0;
  ierrg_raise(IERRG_NO_CLOSURE);
  ierrg_raise(IERRG_SHORT_CURVES);
  PILEST.KWBUF = 1;
  run(0.01);
  EXPECT_TRUE(ierrg_has(IERRG_AXIAL));
  EXPECT_TRUE(ierrg_has(IERRG_NO_CLOSURE));
  EXPECT_TRUE(ierrg_has(IERRG_SHORT_CURVES));
  EXPECT_GT(std::fabs(dax[4] - 0.01), 1.0e-3 * 0.01);  // the last iteration, not converged
  const std::string m = msg_text();
  const std::string head =
      "\n     ** WARNING **  AXIAL LOAD TRANSFER NOT CONVERGED  PILE GROUP    1\n";
  EXPECT_EQ(m.find(head), 0u) << m;
  EXPECT_NE(m.find("                    AX. DISP.=  0.1000E-01     HEAD MVT.="), std::string::npos);
  // Outside the collected evaluation: the code, no record.
  PILEST.KWBUF = 0;
  PYST.IERRG = 0;
  run(0.01);
  EXPECT_TRUE(ierrg_has(IERRG_AXIAL));
  EXPECT_EQ(msg_text(), m);
}

// The cap iteration's tightening (CASEST.TOLLLT) brings the head movement
// closer to the displacement asked: on the shaft's nonlinear curves the
// user's tolerance leaves a few parts in 1e6, a part of 1e-4 of it no more
// than 1e-8.
TEST_F(AxialModel, ATightenedToleranceClosesCloser) {
  PYST.IERRG = 0;
  const double uaxh = 0.05;  // beyond the first segments of the curves
  run(uaxh);
  const double loose = std::fabs(dax[4] - uaxh);
  EXPECT_LE(loose, 1.0e-4 * uaxh);
  EXPECT_GT(loose, 1.0e-8 * uaxh);
  CASEST.TOLLLT = 1.0e-4;
  run(uaxh);
  EXPECT_LE(std::fabs(dax[4] - uaxh), 1.0e-8 * uaxh);
  EXPECT_FALSE(ierrg_has(IERRG_AXIAL));
  CASEST.TOLLLT = 1.0;
}

// The tolerances and the update limit: a residual within the user's
// tolerance but not the tightened one goes on updating, and at the limit is
// no failure; one beyond the user's fails.
TEST(AxialHeadTolerance, TightenedUserAndFloor) {
  using namespace axial;
  const head_tolerance t = head_movement_tolerance(0.01, 1.0e-3);
  EXPECT_DOUBLE_EQ(t.user, 1.0e-6);
  EXPECT_DOUBLE_EQ(t.user_relaxed, 1.0e-5);
  EXPECT_DOUBLE_EQ(t.tight, 1.0e-9);
  EXPECT_DOUBLE_EQ(t.tight_relaxed, 1.0e-8);
  EXPECT_FALSE(head_settled(t, 5.0e-7, 3));  // the user's met, the tightened not
  EXPECT_TRUE(head_within_user(t, 5.0e-7));
  EXPECT_TRUE(head_settled(t, 5.0e-9, 11));  // relaxed after ten updates
  EXPECT_FALSE(head_settled(t, 5.0e-9, 10));
  EXPECT_FALSE(head_within_user(t, 2.0e-5));
  // Untightened (a part outside (0, 1) is 1): the user's tolerances.
  const head_tolerance u = head_movement_tolerance(-0.01, 0.0);
  EXPECT_DOUBLE_EQ(u.tight, u.user);
  EXPECT_DOUBLE_EQ(u.tight_relaxed, u.user_relaxed);
  // A tightening below round-off stops at 1e-12 of the head movement; a
  // zero displacement keeps its absolute tolerance, tightened.
  EXPECT_DOUBLE_EQ(head_movement_tolerance(0.01, 1.0e-20).tight, 1.0e-14);
  EXPECT_DOUBLE_EQ(head_movement_tolerance(0.0, 1.0e-2).tight, 1.0e-6);
  EXPECT_DOUBLE_EQ(head_movement_tolerance(0.0, 1.0e-2).user, 1.0e-4);
}

// The numerical lengths of the marches are inches, converted in SI by the
// exact 0.0254 m per inch: the generic system keeps the English values, and
// the tolerance of a zero head displacement is the same physical length.
TEST(AxialUnitFreeLengths, InchesAreConvertedOnlyInSI) {
  using namespace axial;
  const int iu0 = OPT.IUNITS;
  for (int iu : {1, 3}) {
    OPT.IUNITS = iu;
    EXPECT_EQ(inches(MID_MOVE_TOL_IN), MID_MOVE_TOL_IN) << iu;
    EXPECT_EQ(square_inches(PULL_TIP_AREA_IN2), PULL_TIP_AREA_IN2) << iu;
    EXPECT_DOUBLE_EQ(head_movement_tolerance(0.0, 1.0).user, HEAD_TOL_ABS_IN) << iu;
  }
  OPT.IUNITS = 2;
  EXPECT_DOUBLE_EQ(inches(MID_MOVE_TOL_IN), 2.54e-6);
  EXPECT_DOUBLE_EQ(square_inches(PULL_TIP_AREA_IN2), PULL_TIP_AREA_IN2 * 6.4516e-4);
  EXPECT_DOUBLE_EQ(head_movement_tolerance(0.0, 1.0).user, 2.54e-6);
  // A displacement of a millionth of an inch is no zero displacement in SI.
  EXPECT_DOUBLE_EQ(head_movement_tolerance(2.54e-8, 1.0).user, 2.54e-12);
  OPT.IUNITS = iu0;
}

// Node curves: the two head nodes in the soil carry 1.0E-6; with the ground
// 30 in below the head the nodes above it carry nothing and have no angle.
TEST_F(AxialModel, NodeCapacitiesAtTheHeadAndAboveTheGround) {
  TZPILE(1, 1, st, *work_);
  ASSERT_EQ(st, 0);
  EXPECT_EQ(work_->TZMAX[0], double(1.0e-6f));
  EXPECT_EQ(work_->TZMAX[1], double(1.0e-6f));
  EXPECT_EQ(work_->TZMAX[2], shaft::FS);
  EXPECT_EQ(work_->XTZ[shaft::N], shaft::L);
  EXPECT_EQ(work_->SPEA[1], shaft::ea());
  WORK.GROUND(1) = 30.0;
  TZPILE(1, 1, st, *work_);
  for (int k = 1; k <= 3; ++k) {  // at 0, 12 and 24 in
    EXPECT_EQ(work_->TZMAX[k - 1], 0.0) << k;
    EXPECT_EQ(work_->TZT[(k - 1) * MXTZROW + 9], 0.0) << k;
  }
  EXPECT_EQ(work_->TZMAX[3], shaft::FS);  // 36 in: below the ground, node 4
  // Its curve at 0.001 D reads 0.51 t_max.
  EXPECT_DOUBLE_EQ(work_->TZT[3 * MXTZROW + 1], double(0.51f) * shaft::FS);
}

// Tip capacities without a given tip resistance: the clay group takes 9 cu A,
// silt and elastic-subgrade tips the sand default (no cohesion term on silt,
// a default at all on code 12), rock 9 cu A after it. Read back through the
// last point of the drilled tip curve (0.99 Q_t clay-like, 1.46 Q_t sand-like).
TEST_F(AxialModel, TipDefaultsOfTheRunTimeModel) {
  struct Case { int code; double cu, phi_deg, q_expected_per_area, last_factor; };
  const double cu = 3.0;
  const Case cases[] = {
      {1, cu, 0.0, 9.0 * cu, double(0.99f)},
      {7, cu, 33.0, double(222.2f), double(1.46f)},
      {12, 0.0, 33.0, double(222.2f), double(1.46f)},
      // Weak rock without a friction angle: 0.1 A by the drilled-shaft table,
      // then 9 cu A for the rock codes.
      {9, 0.1, 0.0, 9.0 * 0.1, double(1.46f)},
  };
  for (const Case& c : cases) {
    layer(1, c.code, 0.0, 1000.0, {0.05, c.cu, c.phi_deg, 100, 0, 0.01, 0, shaft::FS, 0.0},
          {0.05, c.cu, c.phi_deg, 100, 0, 0.01, 0, shaft::FS, 0.0});
    build_soil_profile();
    TZPILE(1, 1, st, *work_);
    QWPILE(1, 1, 0.01, st, *work_);
    ASSERT_EQ(st, 0) << c.code;
    EXPECT_NEAR(work_->QW.q(10), c.last_factor * c.q_expected_per_area * shaft::area(),
                1e-6 * work_->QW.q(10))
        << c.code;
  }
}

// A driven tip in clay-like soil without eps50 ends the sequence with status
// 32 and its warning lines.
TEST_F(AxialModel, DrivenClayTipWithoutStrainStops) {
  PREP.IPTYPE(1) = 1;
  layer(1, 6, 0.0, 1000.0, {0.05, 3.0, 0.0, 0, 0, 0.0, 0, shaft::FS, shaft::QT},
        {0.05, 3.0, 0.0, 0, 0, 0.0, 0, shaft::FS, shaft::QT});
  build_soil_profile();
  for (int p = 1; p <= PREP.NSOILP; ++p) PREP.SE50A(p) = 0.0;
  TZPILE(1, 1, st, *work_);
  QWPILE(1, 1, 0.01, st, *work_);
  EXPECT_EQ(st, 32);
  const std::vector<std::string> want = {
      "", "                             **** WARNING ****",
      "     THE VALUE OF E50 AT TIP OF PILE IS EQUAL TO ZERO, LS CURVE"};
  EXPECT_EQ(lines(LURES), want);
  EXPECT_EQ(lines(LURUN), want);
}

}  // namespace
}  // namespace karvo
