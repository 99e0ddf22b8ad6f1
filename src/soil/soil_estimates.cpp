// Estimated soil parameters: the p-y modulus k and the strain e50 of a layer
// whose input leaves them at zero, by the same rules as the p-y curves take
// their defaults (clay classes by cohesion, the sand fit over the friction
// angle, the silt default). Used by the input echo at the top and bottom of
// every layer and by the axial curves at the pile tip.
//
// Pure functions of their arguments: no model data, safe on any thread.
#include "soil/soil.h"

namespace karvo {

namespace {

// Soil-model codes with a rule of their own.
constexpr int SOFT_CLAY = 1, STIFF_CLAY_WATER = 2, STIFF_CLAY = 3, SAND = 4, SILT = 7,
              API_SAND = 8, STIFF_CLAY_K = 10, SOFT_CLAY_J = 13, SOFT_CLAY_K = 14;
constexpr int STATIC = 1, CYCLIC = 0;

bool soft_e50_code(int code) {
  return code == SOFT_CLAY || code == SILT || code == SOFT_CLAY_J || code == SOFT_CLAY_K;
}
bool stiff_e50_code(int code) {
  return code == STIFF_CLAY_WATER || code == STIFF_CLAY || code == STIFF_CLAY_K;
}

}  // namespace

// k for the echo. cu cohesion, phi friction angle (radians), gam effective
// unit weight, kin the input k; k1 (static, or the only value) and k2
// (cyclic when ktwo = 1); kest = 1 when estimated.
void KECHO(double cu, double phi, double gam, double kin, double& k1, double& k2, int iu,
           int code, int& kest, int& ktwo) {
  ktwo = 0;
  k1 = k2 = kin;
  if (kin > 0.0) {
    kest = 0;
    return;
  }
  kest = 1;
  switch (code) {
    case STIFF_CLAY_WATER:
    case STIFF_CLAY_K:
    case SOFT_CLAY_K:
      KSTCLAY(cu, k1, iu, STATIC);
      ktwo = 1;
      KSTCLAY(cu, k2, iu, CYCLIC);
      break;
    case SILT:
      KSILT(gam, cu, phi, k1, iu, STATIC);
      ktwo = 1;
      KSILT(gam, cu, phi, k2, iu, CYCLIC);
      break;
    case SAND:
      KAPISD(phi, gam, k1, iu);
      break;
    case API_SAND:
      KAPIEST(phi, gam, k1, iu);
      break;
    default:
      break;
  }
}

// e50 for the echo: the input value when positive, else the clay table of
// the code (eest = 1 in either case of estimation).
void E50EST(double cu, double e50in, double& e50, int iu, int code, int& eest) {
  e50 = e50in;
  if (e50in > 0.0) {
    eest = 0;
    return;
  }
  eest = 1;
  E50AXL(cu, e50, code, iu);
}

// e50 by the clay table of the code: soft clays and silt, stiff clays; other
// codes leave e50 unchanged.
void E50AXL(double cu, double& e50, int code, int iu) {
  if (soft_e50_code(code)) E50CLAY(cu, e50, code, iu);
  else if (stiff_e50_code(code)) E50STCL(cu, e50, iu);
}

void KAPIEST(double phi, double gam, double& k, int iu) { KAPISD(phi, gam, k, iu); }

}  // namespace karvo
