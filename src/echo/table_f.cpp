// Table F: soil data of every layer, with the values that the program will
// estimate for zero input marked and listed in closing notes.
#include <cmath>
#include <string>

#include "echo/echo_stages.h"
#include "loadtransfer/loadtransfer.h"
#include "model/files.h"
#include "model/input.h"
#include "model/options.h"
#include "model/prepared.h"
#include "model/storage.h"
#include "model/units.h"
#include "runctl/channels.h"
#include "runctl/fieldwriters.h"
#include "runctl/format_items.h"
#include "runctl/unitconv.h"
#include "soil/soil.h"

namespace karvo {

namespace {

constexpr int VALUE_W = 14, VALUE_D = 5;  // value fields
constexpr int VALUE_COL = 51;             // columns before the first value
constexpr int GAP = 4;                    // gap or mark after the top value
constexpr double DEG_HALF_CIRCLE = 180.0;

// Notes requested by the marks, in the order of the closing list.
enum note { N_E, N_K, N_C, N_P, N_S, N_R, N_T, N_COUNT };

struct table_f_state {
  bool notes[N_COUNT] = {};
  bool any_driven = false, any_drilled = false, any_generated = false;
};

// Unit fields (12 characters).
std::string unit_len() { return fmt_x(7) + "(" + label(UNITS.UNLNL2) + ") "; }
std::string unit_frc(bool large, char exponent) {
  return "(" + label(UNITS.UNFRK3) + label(UNITS.UNSLSH) +
         (large ? label(UNITS.UNLNL2) : label(UNITS.UNLEN2)) + label(UNITS.UNPOW) +
         std::string(1, exponent) + ") ";
}
std::string unit_none() { return fmt_x(8) + fmt_x(4); }
std::string unit_deg() { return fmt_x(2) + "(DEGREES) "; }
std::string unit_pct() { return fmt_x(8) + "(%) "; }

// Starts a value line: 8 blanks, the label padded to 31, the unit field.
void line_start(const char* text, const std::string& unit) {
  chan_put(LUECHO, fmt_x(8) + fmt_a(text, 31) + unit);
}
void value(double x) { WRREAL(LUECHO, VALUE_W, VALUE_D, x); }
void mark(const char* m) { chan_put(LUECHO, m); }
// A value line without estimates.
void plain(const char* text, const std::string& unit, double top, double bot) {
  line_start(text, unit);
  value(top);
  WRBLNK(LUECHO, GAP);
  value(bot);
  WREOL(LUECHO);
}
// Continuation line of a second estimate: blanks up to the top value (bottom
// = false) or up to the bottom value.
void continuation(bool bottom) { WRBLNK(LUECHO, VALUE_COL + (bottom ? VALUE_W + GAP : 0)); }

// Displayed stresses: psi to psf, then kips where chosen.
double stress(double x) { return CVLB2K(CVPSI2PSF(x)); }

// P-y subgrade modulus line(s) with the static (K) and cyclic (C) estimates.
void modulus_lines(int code, int pt, int pb, table_f_state& st) {
  const prepared_model& pp = PREP;
  double ks[2], kc[2];
  int fl[2], two[2];
  const int pts[2] = {pt, pb};
  for (int e = 0; e < 2; ++e) {
    const int p = pts[e];
    KECHO(pp.SCOH(p), pp.SPHIA(p), pp.GAMEFF(p), pp.SKMOD(p), ks[e], kc[e], OPT.IUNITS, code,
          fl[e], two[e]);
  }
  line_start(" P-Y SUBGRADE MODULUS", unit_frc(false, '3'));
  value(CVLB2K(ks[0]));
  if (fl[0]) mark(" (K)");
  else WRBLNK(LUECHO, GAP);
  value(CVLB2K(ks[1]));
  if (fl[1]) mark(" (K)");
  WREOL(LUECHO);
  if (fl[0] || fl[1]) st.notes[N_K] = true;
  const bool sand = code == 4 || code == 8;
  if (sand || !(fl[0] || fl[1])) return;
  // Cyclic estimates of the clays and the silt on a continuation line.
  continuation(!fl[0]);
  if (fl[0]) {
    value(CVLB2K(kc[0]));
    mark(" (C)");
  }
  if (fl[1]) {
    value(CVLB2K(kc[1]));
    mark(" (C)");
  }
  WREOL(LUECHO);
  st.notes[N_C] = true;
}

// Strain at 50 % with the estimates (E).
void strain_line(int code, int pt, int pb, table_f_state& st) {
  const prepared_model& pp = PREP;
  double e[2];
  int fl[2];
  const int pts[2] = {pt, pb};
  for (int i = 0; i < 2; ++i) E50EST(pp.SCOH(pts[i]), pp.SE50A(pts[i]), e[i], OPT.IUNITS, code, fl[i]);
  line_start(" STRAIN AT 50% STRESS", unit_none());
  value(e[0]);
  if (fl[0]) mark(" (E)");
  else WRBLNK(LUECHO, GAP);
  value(e[1]);
  if (fl[1]) mark(" (E)");
  WREOL(LUECHO);
  if (fl[0] || fl[1]) st.notes[N_E] = true;
}

// Side friction or tip resistance line: given values, or the estimates for
// driven piles (mark md) and drilled shafts (mark ml) where flagged.
struct estimate_pair {
  int flag[2];
  double drv[2], drl[2];
};
void estimate_line(const char* text, const double given[2], const estimate_pair& ep,
                   const char* md, const char* ml, note nd, note nl, table_f_state& st) {
  const bool ft = ep.flag[0] != 0, fb = ep.flag[1] != 0;
  line_start(text, unit_frc(true, '2'));
  if (!ft && !fb) {
    value(stress(given[0]));
    WRBLNK(LUECHO, GAP);
    value(stress(given[1]));
    WREOL(LUECHO);
    return;
  }
  const bool drv = st.any_driven;
  const bool both = st.any_driven && st.any_drilled;
  // First line: driven estimates when driven piles occur, else drilled ones.
  const double* first = drv ? ep.drv : ep.drl;
  const char* fm = drv ? md : ml;
  value(ft ? stress(first[0]) : stress(given[0]));
  if (ft) mark(fm);
  else WRBLNK(LUECHO, GAP);
  value(fb ? stress(first[1]) : stress(given[1]));
  if (fb) mark(fm);
  WREOL(LUECHO);
  st.notes[drv ? nd : nl] = true;
  if (!both) return;
  // Continuation line with the drilled-shaft estimates.
  continuation(!ft);
  if (ft) {
    value(stress(ep.drl[0]));
    mark(ml);
  }
  if (fb) {
    value(stress(ep.drl[1]));
    mark(ml);
  }
  WREOL(LUECHO);
  st.notes[nl] = true;
}

// Model text of a soil code (none for a code outside 1 to 14).
const char* model_text(int code, bool transfer) {
  switch (code) {
    case 1: return "THE SOIL IS A SOFT CLAY";
    case 2: return "THE SOIL IS A STIFF CLAY WITH FREE WATER";
    case 3: return "THE SOIL IS A STIFF CLAY WITHOUT FREE WATER";
    case 4: return "THE SOIL IS A SAND";
    case 5: return "THE SOIL-RESISTANCE CURVES SPECIFIED BY THE USER";
    case 6: return "THE LAYER IS A VUGGY LIMESTONE";
    case 7: return "THE SOIL IS A SILT";
    case 8: return "THE SOIL IS A SAND USING API CRITERIA";
    case 9: return "THE LAYER IS A WEAK ROCK";
    case 10: return "THE SOIL IS A STIFF CLAY WITHOUT FREE WATER, USING INITIAL K VALUE";
    case 11: return "THE SOIL IS A LIQUEFIED SAND";
    case 12:
      return transfer ? "THE SOIL IS AN ELASTIC SUBGRADE WITH MAXIMUM STRESS TRANSFER"
                      : "THE SOIL IS AN ELASTIC SUBGRADE";
    case 13: return "THE SOIL IS A SOFT CLAY WITH USER DEFINED J";
    case 14: return "THE SOIL IS A MOD. SOFT CLAY WITH INITIAL K VALUE";
    default: return nullptr;
  }
}

bool code_in(int code, std::initializer_list<int> set) {
  for (int c : set)
    if (c == code) return true;
  return false;
}

// True when the tip of some pile group (head coordinate plus pile length)
// lies in layer i.
bool tip_in_layer(int i) {
  const prepared_model& pp = PREP;
  for (int g = 1; g <= OPT.NPILE; ++g) {
    const double tip = WORK.XCOOR(g) + pp.PLEN(WORK.IPROP(g));
    if (pp.XLTOP(i) <= tip && tip <= pp.XLBOT(i)) return true;
  }
  return false;
}

// All lines of layer i. Returns with istat set when an estimate failed.
void layer_lines(int i, table_f_state& st, int& istat) {
  const prepared_model& pp = PREP;
  const int code = pp.ISOIL(i), pt = 2 * i - 1, pb = 2 * i;
  const bool tip_here = tip_in_layer(i);
  const bool transfer = code == 12 && (pp.SCOH(pt) > 0.0 || pp.SCOH(pb) > 0.0);
  echo_blank(1);
  echo_line(fmt_x(9) + "LAYER" + fmt_i(3, i));
  if (const char* text = model_text(code, transfer)) echo_line(fmt_x(9) + text);
  echo_line(fmt_x(9 + 30 + 15) + " TOP OF LAYER    BOTTOM OF LAYER ");
  plain(" X COORDINATE", unit_len(), CVIN2FT(pp.XLTOP(i)), CVIN2FT(pp.XLBOT(i)));
  plain(" EFFECTIVE UNIT WEIGHT", unit_frc(true, '3'), CVLB2K(CVPCI2PCF(pp.GAMEFF(pt))),
        CVLB2K(CVPCI2PCF(pp.GAMEFF(pb))));
  if (code_in(code, {1, 2, 3, 7, 10, 13, 14}))
    plain(" UNDRAINED COHESION, C", unit_frc(true, '2'), stress(pp.SCOH(pt)), stress(pp.SCOH(pb)));
  if (code_in(code, {6, 9}))
    plain(" UNIAXIAL COMPRESSIVE STRENGTH", unit_frc(false, '2'), CVLB2K(pp.SCOH(pt)),
          CVLB2K(pp.SCOH(pb)));
  if (code_in(code, {4, 7, 8}))
    plain(" FRICTION ANGLE", unit_deg(), pp.SPHIA(pt) * DEG_HALF_CIRCLE / PREP_PI,
          pp.SPHIA(pb) * DEG_HALF_CIRCLE / PREP_PI);
  if (code_in(code, {2, 4, 7, 8, 10, 14})) modulus_lines(code, pt, pb, st);
  if (code_in(code, {1, 2, 3, 7, 10, 13, 14})) strain_line(code, pt, pb, st);
  if (code == 9) {
    plain(" YOUNG MODULUS,ER", unit_frc(false, '2'), CVLB2K(pp.SCOLR(pt)), CVLB2K(pp.SCOLR(pb)));
    plain(" KRM", unit_none(), pp.SE50A(pt), pp.SE50A(pb));
    plain(" RQD", unit_pct(), pp.SJKRM(pt), pp.SJKRM(pb));
  }
  if (transfer)
    plain(" MAXIMUM STRESS TRANSFER", unit_frc(true, '2'), stress(pp.SCOH(pt)), stress(pp.SCOH(pb)));
  if (code == 12)
    plain(" ELASTIC SUBGRADE MODULUS", unit_frc(false, '3'), CVLB2K(pp.SKMOD(pt)),
          CVLB2K(pp.SKMOD(pb)));
  if (code_in(code, {13, 14})) plain(" J FACTOR", unit_none(), pp.SJKRM(pt), pp.SJKRM(pb));
  // Estimated side friction and tip resistance (only shown, never stored).
  estimate_pair side{}, tip{};
  if (st.any_generated) {
    const double depth[2] = {pp.XLTOP(i), pp.XLBOT(i)};
    for (int e = 0; e < 2; ++e) {
      ESTFRIC(code, depth[e], side.flag[e], side.drv[e], side.drl[e], tip.flag[e], tip.drv[e],
              tip.drl[e], istat);
      if (istat != 0) return;
    }
  }
  const double fs[2] = {pp.SFSKIN(pt), pp.SFSKIN(pb)};
  estimate_line(" ULTIMATE UNIT SIDE FRICTION", fs, side, " (P)", " (S)", N_P, N_S, st);
  const double qt[2] = {pp.SQTIP(pt), pp.SQTIP(pb)};
  if (!tip_here) tip = estimate_pair{};
  estimate_line(" ULTIMATE UNIT TIP RESISTANCE", qt, tip, " (R)", " (T)", N_R, N_T, st);
}

void closing_notes(const table_f_state& st) {
  bool any = false;
  for (bool b : st.notes) any = any || b;
  if (!any) return;
  static constexpr const char* lines[N_COUNT] = {
      "           (E) STRAIN AT 50% STRESS",
      "           (K) P-Y SUBGRADE MODULUS for Static Loading",
      "           (C) P-Y SUBGRADE MODULUS for Cyclic Loading",
      "           (P) ULTIMATE UNIT SIDE FRICTION for Driven Piles",
      "           (S) ULTIMATE UNIT SIDE FRICTION for Drilled Shafts",
      "           (R) ULTIMATE UNIT TIP RESISTANCE for Driven Piles",
      "           (T) ULTIMATE UNIT TIP RESISTANCE for Drilled Shafts"};
  echo_blank(1);
  echo_line(fmt_x(5) + "  Notes :  Program estimated values for listed parameters");
  echo_line(fmt_x(5) + "           if zero input values were entered:");
  for (int n = 0; n < N_COUNT; ++n)
    if (st.notes[n]) echo_line(fmt_x(5) + lines[n]);
}

}  // namespace

// Table F: the soil data of every layer of the working profile as the
// analysis will use them, with the estimated p-y modulus (static K, cyclic C),
// strain at 50 % (E), unit side friction (P driven, S drilled) and unit tip
// resistance (R driven, T drilled, only for layers that hold a pile tip)
// beside zero input, and the closing notes of the marks used.
//   istat (in/out): a lookup beyond its table in the estimated side friction
//   and tip resistance sets 22 to 27 and ends the table at once.
// Reads the working soil profile, the per-group arrays and the property
// table; writes only the echo file. Main thread.
void echo_soil_data(int& istat) {
  const prepared_model& pp = PREP;
  echo_blank(3);
  echo_line(fmt_x(5) + "* TABLE F *   SOIL DATA");
  if (pp.NLAYER == 0) {
    echo_blank(1);
    echo_line(fmt_x(5) + "  NO SOIL LAYERS DEFINED");
    return;
  }
  echo_blank(2);
  echo_line(fmt_x(5) + "SOILS INFORMATION");
  echo_blank(1);
  chan_put(LUECHO, fmt_x(8) + " GROUND SURFACE          =");
  WRREAL(LUECHO, 13, 5, CVIN2FT(pp.XLTOP(1)));
  chan_put(LUECHO, " " + label(UNITS.UNLENL));
  chan_endl(LUECHO);
  echo_blank(1);
  echo_line(fmt_x(9) + fmt_i(1, pp.NLAYER) + " LAYER(S) OF SOIL");
  table_f_state st;
  for (int g = 1; g <= OPT.NPILE; ++g) {
    const int t = pp.IPTYPE(WORK.IPROP(g));
    if (t == 1) st.any_driven = true;
    if (t == 2) st.any_drilled = true;
    if (WORK.ILSCRV(g) == 0) st.any_generated = true;
  }
  for (int i = 1; i <= pp.NLAYER; ++i) {
    layer_lines(i, st, istat);
    if (istat != 0) return;
  }
  closing_notes(st);
}

}  // namespace karvo
