// Unit side friction capacity t_max of the t-z curves at a depth.
#include <cmath>

#include "loadtransfer/axial_rules.h"
#include "loadtransfer/loadtransfer.h"
#include "soil/soil.h"

namespace karvo {

namespace {

constexpr double FS_GIVEN = 1.0e-10;      // a given unit side friction from this value on
constexpr double ZB_MIN = 1.0e-10;        // depth below ground taken as one length unit below this
constexpr double ZB_SURFACE = 1.0;        // that depth (one internal length unit)
constexpr double K_SAND = double(0.8f);   // K tan(delta) factor of driven piles in sand
constexpr double DELTA_OFF = double(0.087f);  // delta = phi - 5 degrees (radians)
constexpr double F_ROCK = double(0.1f);   // fraction of the rock strength
constexpr double F_DRILLED_CLAY = double(0.55f);  // alpha of drilled shafts in clay

// Default t_max of a driven pile (API RP 2A: alpha method in clay, K sv tan(delta) in sand).
// The three lookups are made for every soil code; codes without a default
// (5, 12, above 14) keep the given value fs.
double driven_default(double z, double zb, int isoil, double pangle, int kbatter, double fs,
                      int& istat) {
  const double gam = GAMAVG(z, istat);
  if (istat != 0) return 0.0;
  const double phi = SPHI(z, istat);
  if (istat != 0) return 0.0;
  const double cu = SCOHES(z, istat);
  if (istat != 0) return 0.0;
  const double sv = gam * (zb < ZB_MIN ? ZB_SURFACE : zb);
  const double alpha = axial::adhesion_alpha(cu, sv);
  const double tand = std::tan(phi - DELTA_OFF);
  switch (axial::side_class(isoil)) {
    case axial::cap_class::clay: return alpha * cu;
    case axial::cap_class::rock: return F_ROCK * cu;
    case axial::cap_class::sand:
      if (kbatter == 1) return sv * tand * (K_SAND * std::cos(pangle) + std::sin(pangle));
      return K_SAND * sv * tand;
    case axial::cap_class::silt: return alpha * cu + K_SAND * sv * tand;
    case axial::cap_class::other: break;
  }
  return fs;
}

// Default t_max of a drilled shaft (O'Neill and Reese, 1999: 0.55 cu in clay,
// beta sv in sand).
double drilled_default(double z, double zb, int isoil, int& istat) {
  const axial::cap_class c = axial::side_class(isoil);
  double sv = 0.0, cu = 0.0;
  if (c == axial::cap_class::sand || c == axial::cap_class::silt) {
    sv = GAMAVG(z, istat) * zb;
    if (istat != 0) return 0.0;
    (void)SPHI(z, istat);  // its value is not used; a depth beyond the table still ends
    if (istat != 0) return 0.0;
  }
  if (c != axial::cap_class::sand) {
    cu = SCOHES(z, istat);
    if (istat != 0) return 0.0;
  }
  switch (c) {
    case axial::cap_class::clay: return F_DRILLED_CLAY * cu;
    case axial::cap_class::rock: return F_ROCK * cu;
    case axial::cap_class::sand: return axial::drilled_beta(zb) * sv;
    case axial::cap_class::silt: return F_DRILLED_CLAY * cu + axial::drilled_beta(zb) * sv;
    case axial::cap_class::other: break;
  }
  return 0.0;
}

}  // namespace

// Unit side friction capacity t_max at the vertical coordinate z: the given
// value of the soil table, else the default of the pile type (driven: API
// RP 2A; drilled: O'Neill and Reese, 1999). 0 above the pile's ground or
// without soil. Soil codes 5 and 12 (and codes above 14) have no default.
//   z, zground: coordinate of the point and of the pile's ground (length);
//   isoil: soil code at z; iptype: 1 driven, other drilled; pangle: inclination
//   (radians); kbatter: 1 = batter term in sand; istat: run status (in/out).
// Reads the soil table through the lookups. Any thread.
double TZFMAX(double z, double zground, int isoil, int iptype, double pangle, int kbatter,
              int& istat) {
  const double zb = z - zground;
  if (zb < 0.0 || isoil == 0) return 0.0;
  const double fs = SFSMAX(z, istat);
  if (istat != 0) return 0.0;
  if (fs >= FS_GIVEN) return fs;
  if (iptype != 1 && axial::side_class(isoil) == axial::cap_class::other) return fs;
  const double t = iptype == 1 ? driven_default(z, zb, isoil, pangle, kbatter, fs, istat)
                               : drilled_default(z, zb, isoil, istat);
  return istat != 0 ? 0.0 : t;
}

}  // namespace karvo
