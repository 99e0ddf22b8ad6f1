// Unit side friction capacity t_max of the t-z curves at a depth.
#include "loadtransfer/axial_rules.h"
#include "loadtransfer/loadtransfer.h"
#include "soil/soil.h"

namespace karvo {

namespace {

constexpr double FS_GIVEN = 1.0e-10;  // a given unit side friction from this value on
constexpr double ZB_MIN_IN = 1.0e-10;  // depth below ground taken as ZB_SURFACE_IN below this (in)
constexpr double ZB_SURFACE_IN = 1.0;  // that depth, inches (converted in SI)

}  // namespace

// Unit side friction capacity t_max at the vertical coordinate z: the given
// value of the soil table, else the default of the pile type (driven: API
// RP 2A; drilled: O'Neill and Reese, 1999). 0 above the pile's ground or
// without soil. Soil codes 5 and 12 (and codes above 14) have no default.
//   z, zground: coordinate of the point and of the pile's ground (length);
//   isoil: soil code at z; iptype: 1 driven, other drilled; pangle: inclination
//   (radians); kbatter: 1 = batter term in sand; istat: run status (in/out),
//   22 to 27 from a lookup beyond its table (the result is then 0).
// Reads the soil table through the lookups. Any thread.
double TZFMAX(double z, double zground, int isoil, int iptype, double pangle, int kbatter,
              int& istat) {
  const double zb = z - zground;
  if (zb < 0.0 || isoil == 0) return 0.0;
  return axial::side_capacity(z, zb, zb, isoil, iptype, pangle, kbatter, istat);
}

}  // namespace karvo

namespace karvo::axial {

// The given value at z, else the default of the pile type (see axial_rules.h).
double side_capacity(double z, double zb, double zbeta, int isoil, int iptype, double pangle,
                     int kbatter, int& istat) {
  const double fs = SFSMAX(z, istat);
  if (istat != 0) return 0.0;
  if (fs >= FS_GIVEN) return fs;
  const cap_class c = side_class(isoil);
  if (iptype == 1) {
    // Driven pile: the three lookups for every soil code; at the ground
    // surface the effective stress is taken one inch down (its metre value in
    // SI), so that the surface curve is the same in every unit system.
    const double gam = GAMAVG(z, istat);
    if (istat != 0) return 0.0;
    const double phi = SPHI(z, istat);
    if (istat != 0) return 0.0;
    const double cu = SCOHES(z, istat);
    if (istat != 0) return 0.0;
    const double sv = gam * (zb < inches(ZB_MIN_IN) ? inches(ZB_SURFACE_IN) : zb);
    return driven_side(c, cu, sv, phi, kbatter == 1, pangle, fs);
  }
  // Drilled shaft: unit weight and friction angle for sand and silt (the
  // angle only for its depth check), cohesion for the others.
  if (c == cap_class::other) return fs;
  double sv = 0.0, cu = 0.0;
  if (c == cap_class::sand || c == cap_class::silt) {
    sv = GAMAVG(z, istat) * zb;
    if (istat != 0) return 0.0;
    (void)SPHI(z, istat);
    if (istat != 0) return 0.0;
  }
  if (c != cap_class::sand) {
    cu = SCOHES(z, istat);
    if (istat != 0) return 0.0;
  }
  return drilled_side(c, cu, sv, zbeta, fs);
}

}  // namespace karvo::axial
