// Equivalent depth of a layer top in layered soil (Georgiadis 1983): the
// depth at which the soil of the current layer, reaching up to the ground
// surface, would accumulate the same integral of ultimate lateral resistance
// as the layers above actually accumulate along the pile. The integral of
// the current model is inverted in closed form (clays) or by a numerical
// integration in fixed steps with linear interpolation inside the step where
// the sum passes the target (stiff clay below free water, the sands, silt).
//
// Runs on the worker thread of its pile, inside the generator of the layer's
// first node; writes XEQ(IG, LAY) of its own pile only.
#include <algorithm>
#include <cmath>
#include <limits>

#include "model/prepared.h"
#include "model/pystate.h"
#include "model/storage.h"
#include "soil/pyframe.h"

namespace karvo {

namespace {

// Soft clay: xr = 6 c b / (J c + g b), slope 9 c b, integrand 3 c b + (g b + J c) z.
constexpr double J_MATLOCK = double(0.5f);
constexpr double XR_FACTOR = double(6.0f);
constexpr double NP_SURFACE = double(3.0f);
constexpr double NP_MAX = double(9.0f);
constexpr double CYCLIC_FACTOR = double(0.72f);  // cyclic plateau 0.72 pu
constexpr double HALF = double(0.5f);
constexpr double QUARTER = double(0.25f);
// Stiff clay without free water: xr = (9 c - 3 ca) b / (0.5 c + g b).
constexpr double STIFF_CA = double(3.0f);
// Stiff clay below free water: xr = (11 c - 2 ca) b / (g b + 2.83 ca).
constexpr int WATER_STEPS = 40;
constexpr double WATER_NC = double(11.0f);
constexpr double WATER_CA_B = double(2.0f);
constexpr double WATER_CA_Z = double(2.83f);
constexpr double R_STATIC_SQRT = double(1.225f), R_STATIC_AS = double(0.75f),
                 R_STATIC_0 = double(0.411f);
constexpr double R_CYCLIC_AC = double(0.936f), R_CYCLIC_AS = double(0.418f);
// Sands and silt: 50 steps down to the wedge / flow transition.
constexpr int SAND_STEPS = 50;
constexpr double A_DEEP = double(0.88f);         // A below x/b = 6
constexpr double SILT_NC_B = double(3.0f), SILT_NC_Z = double(0.5f), SILT_NC_MAX = double(9.0f);
constexpr double API_A_SURFACE = double(3.0f), API_A_SLOPE = double(0.8f),
                 API_A_MIN = double(0.9f);

// A value that the inversion may divide by: not zero and finite. Where one
// is missing the inversion has no value (NaN) and the caller takes the true
// depth of the layer top.
bool divisor(double d) { return d != 0.0 && std::isfinite(d); }
constexpr double NO_VALUE = std::numeric_limits<double>::quiet_NaN();

// Closed-form inversion of F(x) = f (A x^2 + B x) up to xr, then the slope S.
double invert_quadratic(double ft, double f, double a, double bq, double xr, double s) {
  if (!std::isfinite(xr)) return NO_VALUE;
  const double fxr = f * (a * xr + bq) * xr;
  if (ft > fxr) return divisor(s) ? xr + (ft - fxr) / s : NO_VALUE;
  if (!divisor(a)) return NO_VALUE;
  return (std::sqrt(bq * bq + 4.0 * a * ft / f) - bq) / (2.0 * a);
}

// Stiff clay below free water: the residual resistance R pu integrated in 40
// steps down to xr, then the slope 11 c b R.
double stiff_water_depth(int ig, int ityp, const eqdepth_args& e, double ft) {
  const double b = e.b, ca = e.ca;
  const double den = e.gam * b + WATER_CA_Z * ca;
  if (!divisor(den)) return NO_VALUE;
  const double xr = (WATER_NC * e.c - WATER_CA_B * ca) * b / den;
  const double s = xr / WATER_STEPS;
  double f_prev = 0.0, r = 0.0;
  for (int j = 1; j <= WATER_STEPS; ++j) {
    const double z = j * s;
    const double xq = WORK.XGSURF(ig) + z;
    const double as = ASTIFF(ig, ityp, xq);
    r = PYST.KLOAD == 1 ? R_STATIC_SQRT * std::sqrt(as) - R_STATIC_AS * as - R_STATIC_0
                        : R_CYCLIC_AC * ACSTIFF(ig, ityp, xq) - R_CYCLIC_AS * as;
    const double fj = f_prev + s * r * (den * z + WATER_CA_B * ca * b);
    if (fj > ft) return z - s * (fj - ft) / (fj - f_prev);
    f_prev = fj;
  }
  const double slope = WATER_NC * e.c * b * r;
  return divisor(slope) ? xr + (ft - f_prev) / slope : NO_VALUE;
}

// Sands and silt: the wedge resistance integrated in 50 steps down to the
// transition depth xt, then the slope S.
double sand_depth(int ig, int ityp, int code, const eqdepth_args& e, double ft) {
  const double b = e.b, g = e.gam, phi = e.phi;
  const double tp = std::tan(phi), tb = std::tan(e.beta), ta = std::tan(e.alpha);
  const double sb = std::sin(e.beta), tbp = std::tan(e.beta - phi), t = e.t;
  const double c = tb * (t * ta + e.k0 * (tp * sb * (1.0 + 1.0 / std::cos(e.alpha)) - ta));
  const double d = t - e.ka;
  const double p = t * t * (t + e.k0 * tp) - e.ka;
  if (!divisor(c) || !divisor(b)) return NO_VALUE;
  const double xt = (p - d) * b / c;
  double slope = A_DEEP * e.zn * p * g * b;
  if (code == 7) slope += SILT_NC_MAX * e.c * b;
  const double* atab = PYST.KLOAD == 1 ? SANDAS : SANDAC;
  const double* xb = e.xb != nullptr ? e.xb : SANDXB;
  const double s = xt / SAND_STEPS;
  double f_prev = 0.0;
  for (int j = 1; j <= SAND_STEPS; ++j) {
    const double z = j * s;
    double q;
    if (code == 8) {
      const double a = PYST.KLOAD == 1 ? std::max(API_A_SURFACE - API_A_SLOPE * z / b, API_A_MIN)
                                       : API_A_MIN;
      q = a * g * b * b * (c * (z / b) * (z / b) + d * z / b);
    } else {
      const double a = ABTAB(ig, ityp, WORK.XGSURF(ig) + z, atab, xb);
      if (code == 7) {
        q = e.c * (SILT_NC_B * b + SILT_NC_Z * z) + g * b * z +
            a * g * b * b * (c * (z / b) * (z / b) + d * z / b);
      } else {
        q = a * g * z *
            (e.k0 * z * tp * sb / (tbp * std::cos(e.alpha)) + tb * (b + z * tb * ta) / tbp +
             e.k0 * z * tb * (tp * sb - ta) - e.ka * b);
      }
    }
    const double fj = f_prev + s * q;
    if (fj > ft) return z - s * (fj - ft) / (fj - f_prev);
    f_prev = fj;
  }
  return divisor(slope) ? xt + (ft - f_prev) / slope : NO_VALUE;
}

}  // namespace

// Equivalent depth of the top of layer LAY (> 1) for group IG (property set
// ITYP) into XEQ(IG, LAY), from the resistance integrals PUINT(IG, 1..LAY-1)
// of the layers above and the values a of the layer's first node (width,
// cohesions, unit weight, angles and earth-pressure coefficients, node depth,
// x/b abscissae, as the layer's model sets them), for the model ISOIL(LAY)
// and the loading KLOAD. Where the inversion has no value (a zero slope,
// integral or coefficient to divide by, or a result that is not finite) the
// true depth of the layer top below the ground is stored. XGSURF(IG) must hold
// the absolute ground level (inside PYSOIL). Writes XEQ(IG, LAY) only.
void EQDEPTH(int IG, int LAY, int ITYP, const eqdepth_args& a) {
  const double top = PREP.XLTOP(LAY) - WORK.GROUND(IG) - WORK.XHEAD(IG);
  double ft = 0.0;
  for (int l = 1; l < LAY; ++l) ft += WORK.PUINT(IG, l);
  const int code = PREP.ISOIL(LAY);
  const double f = PYST.KLOAD == 0 ? CYCLIC_FACTOR : 1.0;
  const double b = a.b, c = a.c, g = a.gam;
  double xeq;
  switch (code) {
    case 2:
      xeq = stiff_water_depth(IG, ITYP, a, ft);
      break;
    case 3:
    case 10: {
      const double den = HALF * c + g * b;
      const double xr = divisor(den) ? (NP_MAX * c - STIFF_CA * a.ca) * b / den : NO_VALUE;
      xeq = invert_quadratic(ft, 1.0, QUARTER * c + HALF * g * b, NP_SURFACE * c * b, xr,
                             NP_MAX * c * b);
      break;
    }
    case 4:
    case 7:
    case 8:
      xeq = sand_depth(IG, ITYP, code, a, ft);
      break;
    default: {  // soft clays, with the layer's J for codes 13 and 14
      const double j = code == 13 || code == 14 ? a.j : J_MATLOCK;
      const double den = j * c + g * b;
      const double xr = divisor(den) ? XR_FACTOR * c * b / den : NO_VALUE;
      xeq = invert_quadratic(ft, f, HALF * g * b + HALF * j * c, NP_SURFACE * c * b, xr,
                             NP_MAX * c * b * f);
      break;
    }
  }
  WORK.XEQ(IG, LAY) = std::isfinite(xeq) ? xeq : top;
}

}  // namespace karvo
