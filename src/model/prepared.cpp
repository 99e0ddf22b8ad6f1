// The prepared model tables.
#include "model/prepared.h"

#include <cfloat>
#include <cmath>

#include "model/options.h"
#include "model/storage.h"

namespace karvo {

prepared_model PREP;

namespace {
using P = std::pair<int, int>;
// PREP is defined above these bounds, yet its constructor uses them. That works because they are
// constant-initialised, before any dynamic initialisation, so their initialisers must stay
// constant expressions.
const P lay{1, 40}, pts{1, MXSOILP}, prp{1, MXPRP}, sec{1, MXSECS};
}  // namespace

// The section tables take 21 slots so that a set with 20 sections still has room for its sentinel.
// The last index of PYUY and PYUP runs from 0 to 50, slot 0 of PYUY being the curve depth.
prepared_model::prepared_model()
    : XLTOP("XLTOP", lay), XLBOT("XLBOT", lay), ISOIL("ISOIL", lay),
      XSOIL("XSOIL", pts), SCOH("SCOH", pts), SPHIA("SPHIA", pts), SE50A("SE50A", pts),
      SQTIP("SQTIP", pts), SJKRM("SJKRM", pts), SFSKIN("SFSKIN", pts), SKMOD("SKMOD", pts),
      SCOLR("SCOLR", pts), XGAM("XGAM", pts), GAMEFF("GAMEFF", pts),
      PLEN("PLEN", prp), NINC("NINC", prp), NSECP("NSECP", prp),
      IPTYPE("IPTYPE", prp), HINC("HINC", prp),
      SECTOP("SECTOP", prp, sec), SECBOT("SECBOT", prp, sec),
      DIATOP("DIATOP", prp, sec), DIABOT("DIABOT", prp, sec),
      ARTOP("ARTOP", prp, sec), ARBOT("ARBOT", prp, sec),
      PERTOP("PERTOP", prp, sec), PERBOT("PERBOT", prp, sec),
      GJTOP("GJTOP", prp, sec), GJBOT("GJBOT", prp, sec),
      PIZTOP("PIZTOP", prp, sec), PIZBOT("PIZBOT", prp, sec),
      PIYTOP("PIYTOP", prp, sec), PIYBOT("PIYBOT", prp, sec),
      EIZTOP("EIZTOP", prp, sec), EIZBOT("EIZBOT", prp, sec),
      EIYTOP("EIYTOP", prp, sec), EIYBOT("EIYBOT", prp, sec),
      MNZTOP("MNZTOP", prp, sec), MNZBOT("MNZBOT", prp, sec),
      MNYTOP("MNYTOP", prp, sec), MNYBOT("MNYBOT", prp, sec),
      MNTOP("MNTOP", prp, sec), MNBOT("MNBOT", prp, sec),
      VNTOP("VNTOP", prp, sec), VNBOT("VNBOT", prp, sec),
      PHZTOP("PHZTOP", prp, sec), PHZBOT("PHZBOT", prp, sec),
      PHYTOP("PHYTOP", prp, sec), PHYBOT("PHYBOT", prp, sec),
      PP10TOP("PP10TOP", prp, sec), PP10BOT("PP10BOT", prp, sec),
      PP12TOP("PP12TOP", prp, sec), PP12BOT("PP12BOT", prp, sec),
      ESTOP("ESTOP", prp, sec), ESBOT("ESBOT", prp, sec),
      ISECNO("ISECNO", prp, sec), FIBZ("FIBZ", prp, sec), FIBY("FIBY", prp, sec),
      ISHAPE("ISHAPE", prp, sec), ISNONL("ISNONL", prp, sec),
      IMPHZ("IMPHZ", prp, sec), IMPHY("IMPHY", prp, sec), IMNDAT("IMNDAT", prp, sec),
      NPYUCV("NPYUCV", P{1, MXPYS}), NPYUPT("NPYUPT", P{1, MXPYS}, P{1, MXPYC}),
      PYUY("PYUY", P{1, MXPYS}, P{1, MXPYC}, P{0, MXPYP + 1}),
      PYUP("PYUP", P{1, MXPYS}, P{1, MXPYC}, P{0, MXPYP + 1}) {}

// Needs NSECP, PLEN and the stiffness tops already written. A set of 3 sections and length 100
// gets SECTOP(p, 4) of about 120, below the pile toe, so no point on the pile reaches it.
void prepared_model::set_section_sentinels() {
  for (int p = 1; p <= MXPRP; ++p) {
    const int n = NSECP(p);
    // Skips unused sets, and counts that leave no slot n + 1 in the table; n = 20 still passes and
    // writes slot 21.
    if (n < 1 || n >= MXSECS) continue;
    SECTOP(p, n + 1) = SECTION_SENTINEL_FACTOR * PLEN(p);
    EIZTOP(p, n + 1) = EIZTOP(p, n);
    EIYTOP(p, n + 1) = EIYTOP(p, n);
  }
}

// A length of 60 in 120 increments gives 0.5. Sets without increments keep their old HINC, which
// avoids a division by zero. Run it again whenever PLEN or NINC changes.
void prepared_model::set_increment_lengths() {
  for (int p = 1; p <= MXPRP; ++p)
    if (NINC(p) > 0) HINC(p) = PLEN(p) / NINC(p);
}

// With the adjustment on, h = 10 at an angle of pi/3 gives 5.
double vertical_node_spacing(int ig, double h) {
  return OPT.KBATTER == 1 ? h * std::cos(WORK.PANGLE(ig)) : h;
}

// For a horizontal pile the computed cosine is about 6E-17, so hv stays below h times 2.2E-16 and
// the answer is false. Zero and negative spacings fail too; isfinite is needed to turn away
// infinity, which would pass the comparison.
bool node_spacing_advances(double h, double hv) {
  return std::isfinite(hv) && hv > std::fabs(h) * DBL_EPSILON;
}

// This also wipes HINC and the sentinel slots, so after the tables are refilled
// set_increment_lengths and set_section_sentinels must run again. A table added to the struct has
// to be added here too.
void prepared_model::reset() {
  NLAYER = 0;
  NSOILP = 0;
  NGAMP = 0;
  PCTOP = PCHGT = PCWID = 0.0;
  for (auto* t : {&XLTOP, &XLBOT, &XSOIL, &SCOH, &SPHIA, &SE50A, &SQTIP, &SJKRM, &SFSKIN, &SKMOD,
                  &SCOLR, &XGAM, &GAMEFF, &PLEN, &HINC})
    t->zero();
  for (auto* t : {&ISOIL, &NINC, &NSECP, &IPTYPE, &NPYUCV}) t->zero();
  for (auto* t : {&SECTOP, &SECBOT, &DIATOP, &DIABOT, &ARTOP, &ARBOT, &PERTOP, &PERBOT, &GJTOP, &GJBOT, &PIZTOP,
                  &PIZBOT, &PIYTOP, &PIYBOT, &EIZTOP, &EIZBOT, &EIYTOP, &EIYBOT, &MNZTOP, &MNZBOT,
                  &MNYTOP, &MNYBOT, &MNTOP, &MNBOT, &VNTOP, &VNBOT, &PHZTOP, &PHZBOT, &PHYTOP,
                  &PHYBOT, &PP10TOP, &PP10BOT, &PP12TOP, &PP12BOT, &ESTOP, &ESBOT, &FIBZ, &FIBY})
    t->zero();
  for (auto* t : {&ISHAPE, &ISNONL, &IMPHZ, &IMPHY, &IMNDAT, &ISECNO, &NPYUPT}) t->zero();
  PYUY.zero();
  PYUP.zero();
}

}  // namespace karvo
