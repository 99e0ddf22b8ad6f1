// The cap member of an embedded cap on one elastic-subgrade layer (p = k b y,
// a secant modulus e = k b at every node), set up as the preparation leaves
// it: group NPILE + 1 and property NPPROP + 1 (= 2) hanging from the cap top
// through the thickness T in n increments, width b. Header-only so that the
// three- and two-dimensional tests share it. Call after NPILE is set.
#pragma once

#include <cmath>

#include "model/input.h"
#include "model/options.h"
#include "model/prepared.h"
#include "model/storage.h"

namespace karvo::test {

struct cap_member_case {
  double top = -48.0;      // X of the cap top (the member's head)
  double T = 48.0;         // cap thickness
  int n = 4;               // increments
  double b = 120.0;        // cap width
  double k = 2.0;          // subgrade modulus (force / length^3)
  double soil_top = -60.0; // top of the layer (above the cap top: every node in soil)
  double soil_bot = 600.0; // bottom of the layer
  int code = 12;           // soil code of the layer
  double e() const { return k * b; }
};

inline void set_cap_member(const cap_member_case& c) {
  const int g = OPT.NPILE + 1, q = 2;
  INPUT.NPPROP = 1;
  INPUT.NPASIN = c.n;
  INPUT.CAPTHK = c.T;
  INPUT.CAPWID = c.b;
  PREP.PCHGT = c.T;
  WORK.XCOOR(g) = WORK.XHEAD(g) = c.top;
  WORK.YCOOR(g) = WORK.ZCOOR(g) = WORK.YHEAD(g) = 0.0;
  WORK.ALPHA(g) = WORK.THETA(g) = WORK.ANG4(g) = WORK.PANGLE(g) = 0.0;
  WORK.BETA(g) = 2.0 * std::atan(1.0);
  WORK.NOPILE(g) = 1.0;
  WORK.IPROP(g) = q;
  WORK.IPYCRV(g) = 0;
  WORK.PFACY(g) = WORK.YFACY(g) = 1.0;
  WORK.GROUND(g) = c.soil_top - c.top;
  PREP.NINC(q) = c.n;
  PREP.PLEN(q) = c.T;
  PREP.NSECP(q) = 1;
  PREP.SECTOP(q, 1) = 0.0;
  PREP.SECBOT(q, 1) = c.T;
  PREP.DIATOP(q, 1) = PREP.DIABOT(q, 1) = c.b;
  PREP.set_section_sentinels();
  PREP.set_increment_lengths();
  // One layer of constant values.
  PREP.NLAYER = 1;
  PREP.NSOILP = PREP.NGAMP = 2;
  PREP.XLTOP(1) = c.soil_top;
  PREP.XLBOT(1) = c.soil_bot;
  PREP.ISOIL(1) = c.code;
  for (int j = 1; j <= 2; ++j) {
    PREP.XSOIL(j) = PREP.XGAM(j) = j == 1 ? c.soil_top : c.soil_bot;
    PREP.SCOH(j) = 0.0;
    PREP.GAMEFF(j) = 0.03;
    PREP.SKMOD(j) = c.k;
  }
}

}  // namespace karvo::test
