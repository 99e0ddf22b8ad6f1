// Estimated ultimate unit side friction and tip resistance of the soil table.
#include <cmath>

#include "loadtransfer/axial_rules.h"
#include "loadtransfer/loadtransfer.h"
#include "model/prepared.h"
#include "soil/soil.h"

namespace karvo {

namespace {

constexpr double GIVEN = 1.0e-10;             // a given value from this on
constexpr double Z_MIN_IN = 1.0e-10;          // depth taken as Z_SURFACE_IN below this (in)
constexpr double Z_SURFACE_IN = 1.0;          // that depth, inches (converted in SI)
constexpr double CU_CLAY = double(0.1f);
constexpr double PHI_CLAY = 1.0e-4;

}  // namespace

// ESTFRIC: the default unit side friction and tip resistance of the axial
// curves, applied to the soil alone (depth from the top of the soil, no batter
// term, tip values per unit area), at the coordinate XD with soil code KSOIL.
//   KFEST (out) 1 when FSDRV (driven) and FSDRL (drilled) are estimates, 0
//     when the soil table gives a side friction at XD (both then 0);
//   KQEST (out) likewise for the tip values QTDRV and QTDRL;
//   ISTAT (in/out) run status: 22 to 27 from a lookup beyond its table, with
//     its warning; the routine then returns at once.
// Driven: API RP 2A alpha and K tan(delta) methods, Nq sv at the tip; drilled:
// O'Neill and Reese (1999). The generic unit system takes the English rules.
// Reads the soil table (lookups) and XLTOP(1). Main thread (echo).
void ESTFRIC(int KSOIL, double XD, int& KFEST, double& FSDRV, double& FSDRL, int& KQEST,
             double& QTDRV, double& QTDRL, int& ISTAT) {
  double z = XD - PREP.XLTOP(1);
  KFEST = KQEST = 0;
  FSDRV = FSDRL = QTDRV = QTDRL = 0.0;

  // Side friction.
  const double fs = SFSMAX(XD, ISTAT);
  if (ISTAT != 0) return;
  if (fs < GIVEN) {
    KFEST = 1;
    const double gam = GAMAVG(XD, ISTAT);
    if (ISTAT != 0) return;
    const double phi = SPHI(XD, ISTAT);
    if (ISTAT != 0) return;
    const double cu = SCOHES(XD, ISTAT);
    if (ISTAT != 0) return;
    if (z < axial::inches(Z_MIN_IN)) z = axial::inches(Z_SURFACE_IN);
    const double sv = gam * z;
    const axial::cap_class c = axial::side_class(KSOIL);
    FSDRV = axial::driven_side(c, cu, sv, phi, false, 0.0, fs);
    FSDRL = axial::drilled_side(c, cu, sv, z, fs);
  }

  // Tip resistance.
  const double qt = SQTMAX(XD, ISTAT);
  if (ISTAT != 0) return;
  if (qt >= GIVEN) return;
  const double cu = SCOHES(XD, ISTAT);
  const double phi = SPHI(XD, ISTAT);
  if (ISTAT != 0) return;
  int code = KSOIL;
  if (cu > CU_CLAY && phi < PHI_CLAY) code = 3;
  if (code < 4 || code == 10 || code == 13 || code == 14 || code == 5 || code == 6 ||
      code == 9 || code == 11) {
    QTDRV = QTDRL = axial::clay_tip(cu);
  } else if (code == 4 || code == 7 || code == 8) {
    const double gam = GAMAVG(XD, ISTAT);
    if (ISTAT != 0) return;
    QTDRV = axial::bearing_nq(phi) * gam * z;
    QTDRL = axial::drilled_tip_unit(phi);
    if (code == 7) {
      QTDRV += axial::clay_tip(cu);
      QTDRL += axial::clay_tip(cu);
    }
  }
  KQEST = 1;
}

}  // namespace karvo
