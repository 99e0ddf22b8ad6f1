// Working soil profile: the working layer table, the soil depth table with
// two points per layer, the unit-weight curve, and the ground distance of the
// cap member.
#include "echo/echo_stages.h"
#include "model/input.h"
#include "model/options.h"
#include "model/prepared.h"
#include "model/storage.h"

namespace karvo {

namespace {

// Strain at 50 % stored for vuggy limestone whatever was entered.
constexpr double E50_VUGGY = 0.0005;
constexpr double DEG_HALF_CIRCLE = 180.0;

// Columns of input values 2 to 7 that a soil code keeps (k = kept, 0 = zeroed).
struct kept_cols {
  bool coh, phi, kmod, colr, e50, jkrm;
};
kept_cols kept_by_code(int code) {
  switch (code) {
    case 1: case 3: return {true, false, false, false, true, false};
    case 2: case 10: return {true, false, true, false, true, false};
    case 4: case 8: return {false, true, true, false, false, false};
    case 5: case 11: return {false, false, false, false, false, false};
    case 6: return {true, false, false, false, true, false};  // e50 replaced below
    case 7: return {true, true, true, false, true, false};
    case 9: return {true, false, false, true, true, true};
    case 13: return {true, false, false, false, true, true};
    case 14: return {true, false, true, false, true, true};
    default: return {true, true, true, true, true, true};  // 12 and codes outside 1..14
  }
}

}  // namespace

// Builds the working layer table (NLAYER, ISOIL, XLTOP, XLBOT) from the input
// layers, the soil depth table (XSOIL and the value columns, friction angle
// in radians, the columns that the layer's soil model does not use set to
// zero) and the unit-weight curve, and sets GROUND of the cap member to the
// distance from the top of the cap down to the top of the soil. Depths are
// not tested for order; values are stored as read. Reads INPUT layers, NPILE,
// PCTOP; writes PREP soil tables and WORK.GROUND(NPILE+1). Main thread; the
// layer count has been checked against the 20 input layers.
void build_soil_profile() {
  const input_tables& t = INPUT;
  prepared_model& pp = PREP;
  // Step 1: working layer table.
  const int n = t.NLAYIN > 0 ? t.NLAYIN : 0;
  pp.NLAYER = n;
  for (int i = 1; i <= n; ++i) {
    pp.ISOIL(i) = t.LYSOIL(i);
    pp.XLTOP(i) = t.LYTOP(i);
    pp.XLBOT(i) = t.LYBOT(i);
  }
  pp.NSOILP = pp.NGAMP = 2 * n;
  // Step 2: ground of the cap member (the top of the soil counts as 0 without layers).
  WORK.GROUND(OPT.NPILE + 1) = (n > 0 ? pp.XLTOP(1) : 0.0) - pp.PCTOP;
  // Step 3: two points per layer.
  for (int i = 1; i <= n; ++i) {
    const kept_cols kc = kept_by_code(t.LYSOIL(i));
    for (int k = 1; k <= 2; ++k) {
      const int p = 2 * (i - 1) + k;
      pp.XSOIL(p) = pp.XGAM(p) = k == 1 ? t.LYTOP(i) : t.LYBOT(i);
      pp.GAMEFF(p) = t.LYPROP(i, k, 1);
      pp.SFSKIN(p) = t.LYPROP(i, k, 8);
      pp.SQTIP(p) = t.LYPROP(i, k, 9);
      pp.SCOH(p) = kc.coh ? t.LYPROP(i, k, 2) : 0.0;
      pp.SPHIA(p) = kc.phi ? t.LYPROP(i, k, 3) * PREP_PI / DEG_HALF_CIRCLE : 0.0;
      pp.SKMOD(p) = kc.kmod ? t.LYPROP(i, k, 4) : 0.0;
      pp.SCOLR(p) = kc.colr ? t.LYPROP(i, k, 5) : 0.0;
      pp.SE50A(p) = kc.e50 ? t.LYPROP(i, k, 6) : 0.0;
      pp.SJKRM(p) = kc.jkrm ? t.LYPROP(i, k, 7) : 0.0;
      if (t.LYSOIL(i) == 6) pp.SE50A(p) = E50_VUGGY;
    }
  }
}

}  // namespace karvo
