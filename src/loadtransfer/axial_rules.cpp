// Shared pieces of the default axial capacities (see axial_rules.h).
//
// The coefficients are single-precision constants of the design, used in the
// short decimal form (float literals widened to double); the small tolerances
// are exact doubles.
#include "loadtransfer/axial_rules.h"

#include <algorithm>
#include <cmath>

#include "model/options.h"

namespace karvo::axial {

namespace {

constexpr double ALPHA_TOP = double(0.5f);           // alpha = ALPHA_TOP / psi^n
constexpr double ALPHA_SOFT = double(1.0f);          // alpha of very soft clay
constexpr double CU_SOFT_PSI = double(3.47f);        // 0.5 ksf in psi
constexpr double CU_SOFT_KPA = double(24.0f);        // 0.5 ksf in kPa
constexpr double PSI_MIN = 1.0e-10;                  // lower bound of cu / sv
constexpr double RAD2DEG = double(57.296f);          // degrees per radian of the rules
// Nq points: friction angle in degrees and factor.
constexpr double NQ_PHI[5] = {double(20.0f), double(25.0f), double(30.0f), double(35.0f),
                              double(40.0f)};
constexpr double NQ_VAL[5] = {double(8.0f), double(12.0f), double(20.0f), double(40.0f),
                              double(50.0f)};
constexpr double BETA_A = double(1.5f), BETA_B = double(0.135f);
constexpr double BETA_MAX = double(1.2f), BETA_MIN = double(0.25f);
constexpr double IN_PER_FT = double(12.0f);
constexpr double M_PER_FT = double(0.3048f);
constexpr double ZF_MIN = 1.0e-7;                    // smallest depth in feet of the beta rule
constexpr double PHI_30 = double(0.5236f);           // 30 degrees in radians
constexpr double PHI_36 = double(0.628f);            // 36 degrees in radians
constexpr double QT_LOW = double(0.1f);              // unit tip value below 30 degrees
constexpr double QT_MID_PSI = double(222.2f), QT_MID_KPA = double(1530.0f);
constexpr double QT_HIGH_PSI = double(555.56f), QT_HIGH_KPA = double(3830.0f);
// Very large cu / sv where the effective stress is zero (no adhesion reduction limit).
constexpr double PSI_NO_STRESS = 1.0e30;
constexpr double K_SAND = double(0.8f);           // K of driven piles in sand
constexpr double DELTA_OFF = double(0.087f);      // delta = phi - 5 degrees (radians)
constexpr double F_ROCK = double(0.1f);           // fraction of the rock strength
constexpr double F_DRILLED_CLAY = double(0.55f);  // alpha of drilled shafts in clay
constexpr double NC_TIP = double(9.0f);           // bearing factor of clay and rock tips

}  // namespace

bool si_units() { return OPT.IUNITS == 2; }

double inches(double x) { return si_units() ? x * M_PER_INCH : x; }

double square_inches(double a) { return inches(inches(a)); }

double adhesion_alpha(double cu, double sv) {
  // A layer without unit weight has no effective stress: psi is taken as very
  // large (alpha tends to 0) so that cu / 0 never gives a NaN.
  double psi = sv > 0.0 ? cu / sv : (cu > 0.0 ? PSI_NO_STRESS : PSI_MIN);
  psi = std::max(PSI_MIN, psi);
  double alpha = psi <= 1.0 ? ALPHA_TOP / std::sqrt(psi) : ALPHA_TOP / std::pow(psi, 0.25);
  const double cu_soft = si_units() ? CU_SOFT_KPA : CU_SOFT_PSI;
  if (alpha < ALPHA_TOP && cu < cu_soft) alpha = ALPHA_SOFT;
  return alpha;
}

double bearing_nq(double phi) {
  const double deg = RAD2DEG * phi;
  if (deg <= NQ_PHI[0]) return NQ_VAL[0];
  for (int i = 1; i < 5; ++i)
    if (deg <= NQ_PHI[i])
      return NQ_VAL[i - 1] + (NQ_VAL[i] - NQ_VAL[i - 1]) * (deg - NQ_PHI[i - 1]) /
                                 (NQ_PHI[i] - NQ_PHI[i - 1]);
  return NQ_VAL[4];
}

double drilled_beta(double zb) {
  double zf = si_units() ? zb / M_PER_FT : zb / IN_PER_FT;
  zf = std::max(zf, ZF_MIN);
  const double beta = BETA_A - BETA_B * std::sqrt(zf);
  return std::max(BETA_MIN, std::min(BETA_MAX, beta));
}

double drilled_tip_unit(double phi) {
  if (phi < PHI_30) return QT_LOW;
  if (phi < PHI_36) return si_units() ? QT_MID_KPA : QT_MID_PSI;
  return si_units() ? QT_HIGH_KPA : QT_HIGH_PSI;
}

cap_class side_class(int isoil) {
  switch (isoil) {
    case 4: case 8: return cap_class::sand;
    case 7: return cap_class::silt;
    case 6: case 9: return cap_class::rock;
    case 10: case 11: case 13: case 14: return cap_class::clay;
    default: return isoil < 4 ? cap_class::clay : cap_class::other;
  }
}

double driven_side(cap_class c, double cu, double sv, double phi, bool batter, double pangle,
                   double fs) {
  const double tand = std::tan(phi - DELTA_OFF);
  switch (c) {
    case cap_class::clay: return adhesion_alpha(cu, sv) * cu;
    case cap_class::rock: return F_ROCK * cu;
    case cap_class::sand:
      if (batter) return sv * tand * (K_SAND * std::cos(pangle) + std::sin(pangle));
      return K_SAND * sv * tand;
    case cap_class::silt: return adhesion_alpha(cu, sv) * cu + K_SAND * sv * tand;
    case cap_class::other: break;
  }
  return fs;
}

double drilled_side(cap_class c, double cu, double sv, double zb, double fs) {
  switch (c) {
    case cap_class::clay: return F_DRILLED_CLAY * cu;
    case cap_class::rock: return F_ROCK * cu;
    case cap_class::sand: return drilled_beta(zb) * sv;
    case cap_class::silt: return F_DRILLED_CLAY * cu + drilled_beta(zb) * sv;
    case cap_class::other: break;
  }
  return fs;
}

double clay_tip(double cu) { return NC_TIP * cu; }

head_tolerance head_movement_tolerance(double uaxh, double part) {
  const double k = part > 0.0 && part < 1.0 ? part : 1.0;
  const double head = std::fabs(uaxh);
  head_tolerance t;
  t.user = head < inches(HEAD_ZERO_IN) ? inches(HEAD_TOL_ABS_IN) : HEAD_TOL_REL * head;
  t.user_relaxed = HEAD_TOL_RELAXED * head;
  const double floor = HEAD_TOL_ROUNDOFF * head;
  t.tight = std::fmax(t.user * k, floor);
  t.tight_relaxed = std::fmax(t.user_relaxed * k, floor);
  return t;
}

bool head_settled(const head_tolerance& t, double r, int updates) {
  const double a = std::fabs(r);
  return a <= t.tight || (updates > HEAD_RELAX_AFTER && a <= t.tight_relaxed);
}

bool head_within_user(const head_tolerance& t, double r) {
  const double a = std::fabs(r);
  return a <= t.user || a <= t.user_relaxed;
}

}  // namespace karvo::axial
