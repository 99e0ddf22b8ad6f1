// The five t-z curve shapes of side friction and the choice among them.
//
// Each shape fills rows 1 to 10 of column I of the movement table Z and the
// unit side friction table T: point 1 is (0, 0), t_k = factor_k x t_max. The
// grids and factors are single-precision constants of the design.
#include <cmath>

#include "loadtransfer/axial_rules.h"
#include "loadtransfer/loadtransfer.h"

namespace karvo {

namespace {

// Drilled shafts (O'Neill and Reese, 1999): movement as a fraction of D.
constexpr double DS_GRID[NTZPT] = {0.0, double(0.001f), double(0.002f), double(0.003f),
                                   double(0.005f), double(0.006f), double(0.008f),
                                   double(0.012f), double(0.016f), double(0.1f)};
constexpr double DSCL_T[NTZPT] = {0.0, double(0.51f), double(0.72f), double(0.9f),
                                  double(0.925f), double(0.945f), double(0.955f),
                                  double(0.925f), double(0.9f), double(0.835f)};
constexpr double DSSD_T[NTZPT] = {0.0, double(0.335f), double(0.58f), double(0.72f),
                                  double(0.86f), double(0.91f), double(0.95f),
                                  double(0.965f), double(0.96f), double(0.95f)};
// API RP 2A t-z curve: movement as a fraction of D.
constexpr double API_GRID[NTZPT] = {0.0, double(0.0016f), double(0.0031f), double(0.0057f),
                                    double(0.008f), double(0.01f), double(0.02f),
                                    double(0.03f), double(0.05f), double(0.1f)};
constexpr double API_T[NTZPT] = {0.0, double(0.3f), double(0.5f), double(0.75f), double(0.9f),
                                 double(1.0f), double(0.8f), double(0.8f), double(0.8f),
                                 double(0.8f)};
// Driven piles in clay (Coyle and Reese, 1966): movements in inches and metres.
constexpr double DRCL_GRID_IN[NTZPT] = {0.0, double(0.01f), double(0.02f), double(0.04f),
                                        double(0.06f), double(0.08f), double(0.12f),
                                        double(0.16f), double(0.5f), double(10.0f)};
constexpr double DRCL_GRID_M[NTZPT] = {0.0, double(0.000254f), double(0.000508f),
                                       double(0.001016f), double(0.001524f),
                                       double(0.002032f), double(0.003048f),
                                       double(0.004064f), double(0.0127f), double(0.254f)};
constexpr double DRCL_T[NTZPT] = {0.0, double(0.18f), double(0.38f), double(0.79f),
                                  double(0.97f), double(1.0f), double(0.97f), double(0.93f),
                                  double(0.93f), double(0.93f)};
// Driven piles in sand (Coyle and Sulaiman, 1967): movements in inches and metres.
constexpr double DRSD_GRID_IN[NTZPT] = {0.0, double(0.01f), double(0.02f), double(0.04f),
                                        double(0.06f), double(0.08f), double(0.12f),
                                        double(0.16f), double(0.5f), double(2.5f)};
constexpr double DRSD_GRID_M[NTZPT] = {0.0, double(0.000254f), double(0.000508f),
                                       double(0.001016f), double(0.001524f),
                                       double(0.002032f), double(0.003048f),
                                       double(0.004064f), double(0.0127f), double(0.0635f)};
constexpr double TMAX_MIN = 1.0e-15;          // smallest t_max of the sand hyperbola
constexpr double TMAX_SUBST = double(0.001f); // t_max taken in its place
constexpr double PSF_PSI = double(144.0f);    // psf per psi
constexpr double PSF_KPA = double(20.88f);    // psf per kPa
// Initial stiffness Ki (psf per inch) of the sand hyperbola by phi in degrees.
constexpr double KI_LOW = double(6000.0f), KI_31 = double(10000.0f);
constexpr double KI_34 = double(14000.0f), KI_HIGH = double(18000.0f);
constexpr double KI_SLOPE = double(1333.3f);
constexpr double PHI_28 = double(28.0f), PHI_31 = double(31.0f), PHI_32 = double(32.0f);
constexpr double PHI_34 = double(34.0f), PHI_35 = double(35.0f), PHI_38 = double(38.0f);
constexpr double PHI_API = double(1.0f);  // code 5 drilled: sand shape above this angle

void fill_scaled(int I, double scale, const double* grid, const double* factor,
                 const tz_table& T, const tz_table& Z, double tmax) {
  for (int k = 1; k <= NTZPT; ++k) {
    Z(k, I) = grid[k - 1] * scale;
    T(k, I) = factor[k - 1] * tmax;
  }
}

// Ki of the sand hyperbola (psf per inch of movement) by phi in degrees.
double sand_ki(double phi) {
  if (phi <= PHI_28) return KI_LOW;
  if (phi <= PHI_31) return KI_LOW + KI_SLOPE * (phi - PHI_28);
  if (phi <= PHI_32) return KI_31;
  if (phi <= PHI_34) return KI_31 + (KI_34 - KI_31) * (phi - PHI_32) / (PHI_34 - PHI_32);
  if (phi <= PHI_35) return KI_34;
  if (phi <= PHI_38) return KI_34 + KI_SLOPE * (phi - PHI_35);
  return KI_HIGH;
}

}  // namespace

// Drilled shaft in clay-like soil. I curve column, D diameter.
void TZDSCL(int I, double D, const tz_table& T, const tz_table& Z, const tz_values& TMAX) {
  fill_scaled(I, D, DS_GRID, DSCL_T, T, Z, TMAX(I));
}

// Drilled shaft in sand-like soil.
void TZDSSD(int I, double D, const tz_table& T, const tz_table& Z, const tz_values& TMAX) {
  fill_scaled(I, D, DS_GRID, DSSD_T, T, Z, TMAX(I));
}

// Driven pile in user-curve and elastic-subgrade soil (API RP 2A).
void TZAPI(int I, double D, const tz_table& T, const tz_table& Z, const tz_values& TMAX) {
  fill_scaled(I, D, API_GRID, API_T, T, Z, TMAX(I));
}

// Driven pile in clay-like soil and rock: fixed movements, inches in the
// English and generic systems, metres in SI.
void TZDRCL(int I, const tz_table& T, const tz_table& Z, const tz_values& TMAX) {
  fill_scaled(I, 1.0, axial::si_units() ? DRCL_GRID_M : DRCL_GRID_IN, DRCL_T, T, Z, TMAX(I));
}

// Driven pile in sand-like soil: hyperbola t = z / (z / t_max + 1 / Ki) with
// Ki from phi (degrees); t_max not above 1.0E-15 is replaced by 0.001 and
// written back into TMAX(I).
void TZDRSD(int I, const tz_table& T, const tz_table& Z, const tz_values& TMAX,
            const tz_values& PHI) {
  if (TMAX(I) <= TMAX_MIN) TMAX(I) = TMAX_SUBST;
  const double tmax = TMAX(I);
  const double ki = sand_ki(PHI(I));
  const bool si = axial::si_units();
  // Ki is in psf per inch: the hyperbola's second term converts the stress unit.
  const double flex = (si ? PSF_KPA : PSF_PSI) / ki;
  Z(1, I) = 0.0;
  T(1, I) = 0.0;
  for (int k = 2; k <= NTZPT; ++k) {
    const double zin = DRSD_GRID_IN[k - 1];
    T(k, I) = zin / (zin / tmax + flex);
    Z(k, I) = si ? DRSD_GRID_M[k - 1] : zin;
  }
}

// Shape of curve I by pile type (1 driven, other drilled) and soil code;
// phi = PHI(I) in degrees. Codes outside 1 to 14 evaluate as soft clay.
void TZSHAPE(int iptype, int isoil, double D, int I, const tz_table& T, const tz_table& Z,
             const tz_values& TMAX, const tz_values& PHI) {
  const bool driven = iptype == 1;
  const bool sand = isoil == 4 || isoil == 7 || isoil == 8;
  if (isoil == 5) {
    if (driven) TZAPI(I, D, T, Z, TMAX);
    else if (PHI(I) > PHI_API) TZDSSD(I, D, T, Z, TMAX);
    else TZDSCL(I, D, T, Z, TMAX);  // phi of exactly 1 degree counts as clay
  } else if (isoil == 12) {
    if (driven) TZAPI(I, D, T, Z, TMAX);
    else TZDSCL(I, D, T, Z, TMAX);
  } else if (sand) {
    if (driven) TZDRSD(I, T, Z, TMAX, PHI);
    else TZDSSD(I, D, T, Z, TMAX);
  } else {
    if (driven) TZDRCL(I, T, Z, TMAX);
    else TZDSCL(I, D, T, Z, TMAX);
  }
}

}  // namespace karvo
