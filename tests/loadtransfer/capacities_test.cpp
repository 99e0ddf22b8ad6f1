// Default unit side friction and tip capacities of the axial curves and the
// estimated values of the soil table, hand-computed from the API RP 2A and
// O'Neill and Reese (1999) rules on simple soil profiles.
#include <gtest/gtest.h>

#include <cmath>

#include "echo/echo_stages.h"
#include "loadtransfer/axial_rules.h"
#include "loadtransfer/loadtransfer.h"
#include "prep_fixture.h"

namespace karvo {
namespace {

constexpr double DEG = 3.141592653589793 / 180.0;
constexpr double GAM = 0.05;  // unit weight of every test layer (pci / kN/m3)
// Nq at 30 degrees by the rules' own degrees per radian (57.296): just above 20.
const double NQ30 = 20.0 + 4.0 * (double(57.296f) * 30.0 * DEG - 30.0);

class Capacities : public test::prep_test {
 protected:
  // One layer 0..400 of the code with cohesion cu, friction angle phi (deg),
  // unit side friction fs and tip resistance qt, the same at top and bottom.
  void profile(int code, double cu, double phi, double fs = 0.0, double qt = 0.0,
               double e50 = 0.0) {
    layer(1, code, 0.0, 400.0, {GAM, cu, phi, 0, 0, e50, 0, fs, qt},
          {GAM, cu, phi, 0, 0, e50, 0, fs, qt});
    build_soil_profile();
  }
  int st = 0;
};

TEST_F(Capacities, DrivenClayAdhesionFactor) {
  profile(1, 3.0, 0.0);
  // z = 100: sv = 5 psi, psi = 0.6, alpha = 0.5 / sqrt(0.6).
  EXPECT_NEAR(TZFMAX(100.0, 0.0, 1, 1, 0.0, 0, st), 0.5 / std::sqrt(0.6) * 3.0, 1e-6);
  // z = 40: psi = 1.5, alpha = 0.5 / 1.5^0.25 = 0.452 < 0.5 with cu < 3.47 psi: alpha = 1.
  EXPECT_NEAR(TZFMAX(40.0, 0.0, 1, 1, 0.0, 0, st), 3.0, 1e-9);
  // The generic system holds psi as well: the same step.
  OPT.IUNITS = 3;
  EXPECT_NEAR(TZFMAX(40.0, 0.0, 1, 1, 0.0, 0, st), 3.0, 1e-9);
  // Drilled shaft: 0.55 cu whatever the depth.
  EXPECT_NEAR(TZFMAX(40.0, 0.0, 1, 2, 0.0, 0, st), 0.55 * 3.0, 1e-6);
  // Rock: 0.1 of the strength.
  EXPECT_NEAR(TZFMAX(40.0, 0.0, 9, 1, 0.0, 0, st), 0.1 * 3.0, 1e-6);
  EXPECT_EQ(st, 0);
}

// A cohesion between 23.925 kPa (3.47 psi) and 24 kPa is below the very soft
// step in SI only: where cu is above the effective stress (psi > 1), SI takes
// alpha = 1 and English 0.5 / psi^0.25, so the SI side friction is 2 psi^0.25
// times the English one: twice at psi = 1, 2.7 times at psi = 3.3.
TEST_F(Capacities, InTheVerySoftBandSIFrictionIsTwicePsiToTheQuarter) {
  const double cu_kpa = 23.95, kpa_per_psi = 6.894757293168361;
  const struct {
    double psi, ratio;
  } cases[] = {{1.0001, 2.0}, {3.3, 2.7}, {16.0, 4.0}};
  for (const auto& c : cases) {
    OPT.IUNITS = 2;
    const double si = axial::adhesion_alpha(cu_kpa, cu_kpa / c.psi);
    OPT.IUNITS = 1;
    const double en = axial::adhesion_alpha(cu_kpa / kpa_per_psi, cu_kpa / kpa_per_psi / c.psi);
    EXPECT_EQ(si, 1.0) << c.psi;
    EXPECT_NEAR(en, 0.5 / std::pow(c.psi, 0.25), 1e-12) << c.psi;
    EXPECT_NEAR(si / en, c.ratio, 0.005) << c.psi;
  }
  // Below the band both systems take alpha = 1; above it neither does.
  for (double cu : {23.9, 24.1}) {
    OPT.IUNITS = 2;
    const double si = axial::adhesion_alpha(cu, cu / 3.3);
    OPT.IUNITS = 1;
    EXPECT_NEAR(axial::adhesion_alpha(cu / kpa_per_psi, cu / kpa_per_psi / 3.3), si, 1e-12) << cu;
  }
}

TEST_F(Capacities, StiffClayKeepsTheReducedFactorAboveTheStep) {
  profile(3, 30.0, 0.0);
  // z = 40: sv = 2, psi = 15, alpha = 0.5 / 15^0.25; cu = 30 is above 3.47 psi and 24 kPa.
  const double a = 0.5 / std::pow(15.0, 0.25);
  for (int iu : {1, 2}) {
    OPT.IUNITS = iu;
    EXPECT_NEAR(TZFMAX(40.0, 0.0, 3, 1, 0.0, 0, st), a * 30.0, 1e-5) << iu;
  }
  profile(3, 20.0, 0.0);  // 20 kPa is below the SI step of 24 kPa
  OPT.IUNITS = 2;
  EXPECT_NEAR(TZFMAX(40.0, 0.0, 3, 1, 0.0, 0, st), 20.0, 1e-9);
}

TEST_F(Capacities, NoFrictionAboveGroundOrWithoutSoilAndGivenValuesStand) {
  profile(1, 3.0, 0.0, 2.2);
  EXPECT_EQ(TZFMAX(40.0, 50.0, 1, 1, 0.0, 0, st), 0.0);  // above the pile's ground
  EXPECT_EQ(TZFMAX(100.0, 0.0, 0, 1, 0.0, 0, st), 0.0);  // no soil
  EXPECT_NEAR(TZFMAX(100.0, 0.0, 1, 1, 0.0, 0, st), 2.2, 1e-12);
  profile(12, 3.0, 0.0);  // elastic subgrade: no default, the (zero) input stays
  EXPECT_EQ(TZFMAX(100.0, 0.0, 12, 1, 0.0, 0, st), 0.0);
  EXPECT_EQ(TZFMAX(100.0, 0.0, 12, 2, 0.0, 0, st), 0.0);
}

TEST_F(Capacities, DrivenAndDrilledSand) {
  profile(4, 0.0, 30.0);
  const double tand = std::tan(30.0 * DEG - 0.087);
  // At the ground line zb = 1 length unit: sv = gamma.
  EXPECT_NEAR(TZFMAX(0.0, 0.0, 4, 1, 0.0, 0, st), 0.8 * GAM * tand, 1e-8);
  EXPECT_NEAR(TZFMAX(100.0, 0.0, 4, 1, 0.0, 0, st), 0.8 * GAM * 100.0 * tand, 1e-6);
  // Batter term: sv tan(delta) (0.8 cos(theta) + sin(theta)).
  EXPECT_NEAR(TZFMAX(100.0, 0.0, 4, 1, 0.2, 1, st),
              GAM * 100.0 * tand * (0.8 * std::cos(0.2) + std::sin(0.2)), 1e-6);
  // Drilled: beta = 1.5 - 0.135 sqrt(10 ft) at 120 in; capped at 1.2 near the top.
  const double beta10 = 1.5 - 0.135 * std::sqrt(10.0);
  EXPECT_NEAR(TZFMAX(120.0, 0.0, 4, 2, 0.0, 0, st), beta10 * GAM * 120.0, 1e-5);
  EXPECT_NEAR(TZFMAX(12.0, 0.0, 4, 2, 0.0, 0, st), 1.2 * GAM * 12.0, 1e-6);
  OPT.IUNITS = 3;  // generic: depth in feet as English
  EXPECT_NEAR(TZFMAX(120.0, 0.0, 4, 2, 0.0, 0, st), beta10 * GAM * 120.0, 1e-5);
  OPT.IUNITS = 2;  // SI: 10 ft = 3.048 m
  EXPECT_NEAR(TZFMAX(3.048, 0.0, 4, 2, 0.0, 0, st), beta10 * GAM * 3.048, 1e-6);
  EXPECT_EQ(st, 0);
}

// At the ground line a driven pile's effective stress is taken one inch
// down in every unit system: the same sand in SI (unit weight in kN/m3)
// gives the English capacity in kPa, and the step below which the depth is
// replaced is the same physical length.
TEST_F(Capacities, SurfaceStressIsOneInchDownInEveryUnitSystem) {
  constexpr double M_PER_IN = 0.0254, KN_PER_LB = 4.4482216152605e-3;
  constexpr double KPA_PER_PSI = KN_PER_LB / (M_PER_IN * M_PER_IN);
  constexpr double KNM3_PER_PCI = KPA_PER_PSI / M_PER_IN;
  profile(4, 0.0, 30.0);
  const double en = TZFMAX(0.0, 0.0, 4, 1, 0.0, 0, st);
  const double tand = std::tan(30.0 * DEG - 0.087);
  EXPECT_NEAR(en, 0.8 * GAM * tand, 1e-8);
  OPT.IUNITS = 2;
  const double g = GAM * KNM3_PER_PCI;
  layer(1, 4, 0.0, 400.0 * M_PER_IN, {g, 0, 30.0, 0, 0, 0, 0, 0, 0}, {g, 0, 30.0, 0, 0, 0, 0, 0, 0});
  build_soil_profile();
  EXPECT_NEAR(TZFMAX(0.0, 0.0, 4, 1, 0.0, 0, st) / KPA_PER_PSI, en, 1e-12 * en);
  // Half an inch down is a real depth in both systems.
  EXPECT_NEAR(TZFMAX(0.5 * M_PER_IN, 0.0, 4, 1, 0.0, 0, st) / KPA_PER_PSI, 0.5 * en, 1e-12 * en);
  EXPECT_EQ(st, 0);
}

TEST_F(Capacities, SiltTakesBothParts) {
  profile(7, 30.0, 30.0);
  // z = 40: sv = 2, psi = 15, alpha = 0.5 / 15^0.25 (cu above the step).
  const double sv = GAM * 40.0, a = 0.5 / std::pow(15.0, 0.25);
  const double tand = std::tan(30.0 * DEG - 0.087);
  EXPECT_NEAR(TZFMAX(40.0, 0.0, 7, 1, 0.0, 0, st), a * 30.0 + 0.8 * sv * tand, 1e-5);
  const double beta = std::min(1.2, 1.5 - 0.135 * std::sqrt(40.0 / 12.0));
  EXPECT_NEAR(TZFMAX(40.0, 0.0, 7, 2, 0.0, 0, st), 0.55 * 30.0 + beta * sv, 1e-5);
  // The batter term belongs to sand alone.
  EXPECT_EQ(TZFMAX(40.0, 0.0, 7, 1, 0.3, 1, st), TZFMAX(40.0, 0.0, 7, 1, 0.0, 0, st));
  EXPECT_EQ(st, 0);
}

TEST_F(Capacities, TipCapacityDefaults) {
  double qt = 0, e50 = 0;
  int code = 4;
  // Driven tip in sand, phi 30: Le gamma Nq A with Nq = 20.
  profile(4, 0.0, 30.0);
  QWCAP(300.0, code, 2.0, 300.0, 1, qt, e50, st);
  EXPECT_NEAR(qt, 300.0 * GAM * NQ30 * 2.0, 1e-6);
  // Drilled tips in sand: 0.1 A below 30 degrees, 222.2 A (English and generic)
  // or 1530 A (SI) from 30 to 36 degrees.
  profile(4, 0.0, 25.0);
  QWCAP(300.0, code, 2.0, 300.0, 2, qt, e50, st);
  EXPECT_NEAR(qt, 0.1 * 2.0, 1e-6);
  profile(4, 0.0, 33.0);
  const double unit[4] = {0, 222.2, 1530.0, 222.2};
  for (int iu : {1, 2, 3}) {
    OPT.IUNITS = iu;
    QWCAP(300.0, code, 2.0, 300.0, 2, qt, e50, st);
    EXPECT_NEAR(qt, unit[iu] * 2.0, 1e-3) << iu;
  }
  OPT.IUNITS = 1;
  // A silt tip with cohesion and no friction angle counts as clay: 9 cu A.
  profile(7, 0.5, 0.0, 0.0, 0.0, 0.007);
  code = 7;
  QWCAP(300.0, code, 2.0, 300.0, 1, qt, e50, st);
  EXPECT_EQ(code, 3);
  EXPECT_NEAR(qt, 9.0 * 0.5 * 2.0, 1e-6);
  EXPECT_NEAR(e50, 0.007, 1e-12);
  // A given tip resistance stands; elastic subgrade has no default.
  profile(1, 3.0, 0.0, 0.0, 40.0);
  code = 1;
  QWCAP(300.0, code, 2.0, 300.0, 1, qt, e50, st);
  EXPECT_NEAR(qt, 80.0, 1e-9);
  profile(12, 3.0, 10.0);
  code = 12;
  QWCAP(300.0, code, 2.0, 300.0, 1, qt, e50, st);
  EXPECT_EQ(qt, 0.0);
  // ... unless its cohesion without friction angle makes the tip clay.
  profile(12, 3.0, 0.0);
  QWCAP(300.0, code, 2.0, 300.0, 1, qt, e50, st);
  EXPECT_EQ(code, 3);
  EXPECT_NEAR(qt, 9.0 * 3.0 * 2.0, 1e-9);
  EXPECT_EQ(st, 0);
}

TEST_F(Capacities, TipSoilIsTheFirstLayerEndingBelowTheTip) {
  layer(1, 1, 0.0, 100.0, {GAM, 3}, {GAM, 3});
  layer(2, 4, 100.0, 200.0, {GAM, 0, 30}, {GAM, 0, 30});
  build_soil_profile();
  EXPECT_EQ(TIPSOIL(99.0), 1);
  EXPECT_EQ(TIPSOIL(100.0), 4);  // on the boundary: the layer below
  EXPECT_EQ(TIPSOIL(500.0), 4);  // below the profile: the last layer
  PREP.NLAYER = 0;
  EXPECT_EQ(TIPSOIL(50.0), 0);
}

TEST_F(Capacities, EstimatedValuesOfTheSoilTable) {
  int kf = 0, kq = 0;
  double fv = 0, fl = 0, qv = 0, ql = 0;
  // Soft clay at the top of the soil: z is taken as 1, alpha = 1 (cu < 3.47).
  profile(1, 3.0, 0.0);
  ESTFRIC(1, 0.0, kf, fv, fl, kq, qv, ql, st);
  EXPECT_EQ(kf, 1);
  EXPECT_EQ(kq, 1);
  EXPECT_NEAR(fv, 3.0, 1e-9);
  EXPECT_NEAR(fl, 0.55 * 3.0, 1e-6);
  EXPECT_NEAR(qv, 27.0, 1e-6);
  EXPECT_NEAR(ql, 27.0, 1e-6);
  // Sand at 400 with phi 30: driven K sv tan(delta), drilled beta sv, tip Nq sv.
  profile(4, 0.0, 30.0);
  ESTFRIC(4, 400.0, kf, fv, fl, kq, qv, ql, st);
  const double sv = GAM * 400.0;
  EXPECT_NEAR(fv, 0.8 * sv * std::tan(30.0 * DEG - 0.087), 1e-5);
  EXPECT_NEAR(fl, std::max(0.25, 1.5 - 0.135 * std::sqrt(400.0 / 12.0)) * sv, 1e-5);
  EXPECT_NEAR(qv, NQ30 * sv, 1e-6);
  // A given side friction at the top of a sand: no side estimate and z stays 0,
  // so the driven tip estimate is 0; the drilled one is 222.2 at 33 degrees.
  profile(4, 0.0, 33.0, 2.0);
  ESTFRIC(4, 0.0, kf, fv, fl, kq, qv, ql, st);
  EXPECT_EQ(kf, 0);
  EXPECT_EQ(fv, 0.0);
  EXPECT_EQ(kq, 1);
  EXPECT_EQ(qv, 0.0);
  EXPECT_NEAR(ql, 222.2, 1e-3);
  // Elastic subgrade: marked as estimates, side values the given ones, tips 0.
  profile(12, 0.0, 0.0);
  ESTFRIC(12, 200.0, kf, fv, fl, kq, qv, ql, st);
  EXPECT_EQ(kf, 1);
  EXPECT_EQ(kq, 1);
  EXPECT_EQ(fv, 0.0);
  EXPECT_EQ(qv, 0.0);
  // A given tip resistance: no tip estimate.
  profile(1, 3.0, 0.0, 0.0, 50.0);
  ESTFRIC(1, 200.0, kf, fv, fl, kq, qv, ql, st);
  EXPECT_EQ(kq, 0);
  EXPECT_EQ(qv, 0.0);
  EXPECT_EQ(st, 0);
}

TEST_F(Capacities, GenericUnitsTakeTheEnglishRulesInTheEstimates) {
  int kf = 0, kq = 0;
  double fv = 0, fl = 0, qv = 0, ql = 0, gv = 0, gl = 0, gq = 0, gql = 0;
  profile(4, 0.0, 33.0);
  ESTFRIC(4, 120.0, kf, fv, fl, kq, qv, ql, st);
  OPT.IUNITS = 3;
  ESTFRIC(4, 120.0, kf, gv, gl, kq, gq, gql, st);
  EXPECT_EQ(gl, fl);   // beta with the depth in feet
  EXPECT_EQ(gql, ql);  // 222.2 at 33 degrees
  EXPECT_NEAR(gl, (1.5 - 0.135 * std::sqrt(10.0)) * GAM * 120.0, 1e-5);
}

}  // namespace
}  // namespace karvo

namespace karvo {
namespace {

TEST_F(Capacities, TipStrainOfModifiedSoftClayIsTheSoftClayClass) {
  // Code 14 takes the soft-clay classes: cu = 2 psi (below 0.5 ksf) gives
  // 0.02, not the stiff-clay 0.011.
  profile(14, 2.0, 0.0);
  int code = 14;
  double qt = 0, e50 = 0;
  QWCAP(300.0, code, 2.0, 300.0, 1, qt, e50, st);
  EXPECT_NEAR(e50, 0.02, 1e-8);
  profile(3, 2.0, 0.0);
  code = 3;
  QWCAP(300.0, code, 2.0, 300.0, 1, qt, e50, st);
  EXPECT_NEAR(e50, 0.011, 1e-8);
}

}  // namespace
}  // namespace karvo
