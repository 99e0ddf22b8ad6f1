// Table E, first part: the working pile-property table with the cap member,
// the section tables, the moment-curvature set numbers of the nonlinear cross
// sections, and the property and section lists of the echo.
#include <cmath>

#include "echo/echo_stages.h"
#include "model/files.h"
#include "model/input.h"
#include "model/options.h"
#include "model/prepared.h"
#include "model/units.h"
#include "runctl/fieldwriters.h"
#include "runctl/format_items.h"
#include "runctl/unitconv.h"

namespace karvo {

namespace {

constexpr int ISEC_USER_EI = 10;           // nonlinear type with user-given bending stiffness
// Inertia of a solid circle, I = 0.0491 D^4 (pi / 64 to three figures, the
// decimal coefficient itself).
constexpr double SOLID_CIRCLE = 0.0491;

// Property copy and the cap member (steps 1 and 2).
void copy_properties() {
  const input_tables& t = INPUT;
  prepared_model& pp = PREP;
  for (int p = 1; p <= t.NPPROP; ++p) {
    pp.NSECP(p) = t.NPSEG(p);
    pp.NINC(p) = t.NPINC(p);
    pp.PLEN(p) = t.PPLEN(p);
    pp.IPTYPE(p) = t.PPTYPE(p);
    for (int j = 1; j <= pp.NSECP(p); ++j) {
      pp.ISECNO(p, j) = t.IPSECT(p, j);
      pp.SECTOP(p, j) = t.PSFROM(p, j);
      pp.SECBOT(p, j) = t.PSTO(p, j);
      pp.ESTOP(p, j) = pp.ESBOT(p, j) = 0.0;
      pp.IMPHZ(p, j) = pp.IMPHY(p, j) = 0;
    }
  }
  // The cap as one more property of one section: the extra pile with which
  // the group analyses solve an embedded cap.
  const int q = t.NPPROP + 1;
  pp.NSECP(q) = 1;
  pp.NINC(q) = t.NPASIN;
  pp.PLEN(q) = t.CAPTHK;
  pp.IPTYPE(q) = 0;
  pp.SECTOP(q, 1) = 0.0;
  pp.SECBOT(q, 1) = t.CAPTHK;
  pp.ISECNO(q, 1) = 0;
  pp.ESTOP(q, 1) = pp.ESBOT(q, 1) = 0.0;
  pp.DIATOP(q, 1) = pp.DIABOT(q, 1) = t.CAPWID;
  pp.IMPHZ(q, 1) = pp.IMPHY(q, 1) = 0;
}

// Property and section lists (step 3).
void list_properties() {
  const prepared_model& pp = PREP;
  const int n = INPUT.NPPROP;
  echo_blank(3);
  echo_line(fmt_x(5) + "* TABLE E *   PILE GEOMETRY AND PROPERTIES ");
  echo_line(fmt_x(5) + "              PILE TYPE = 1 - DRIVEN PILE");
  echo_line(fmt_x(5) + "                        = 2 - DRILLED SHAFT");
  echo_blank(1);
  echo_blank(1);
  echo_line(fmt_x(7) + "PROP  " + " SECTS " + "  INC  " + "   PILE TYPE" + fmt_x(6) + "LENGTH," +
            label(UNITS.UNLENL) + fmt_x(4));
  echo_blank(1);
  for (int p = 1; p <= n; ++p) {
    WRBLNK(LUECHO, 5);
    WRINT(LUECHO, 5, p);
    WRINT(LUECHO, 7, pp.NSECP(p));
    WRINT(LUECHO, 8, pp.NINC(p));
    WRINT(LUECHO, 11, pp.IPTYPE(p));
    WRBLNK(LUECHO, 3);
    WRREAL(LUECHO, 16, 4, CVIN2FT(pp.PLEN(p)));
    WREOL(LUECHO);
  }
  echo_blank(1);
  echo_line(fmt_x(5) + "* PILE SECTIONS *");
  echo_blank(1);
  echo_blank(1);
  const std::string ll = label(UNITS.UNLNL2);
  echo_line(fmt_x(7) + "PROP    " + "SECT" + fmt_x(6) + "FROM," + ll + fmt_x(9) + "TO," + ll +
            fmt_x(4) + "CROSS SECT" + fmt_x(2));
  echo_blank(1);
  for (int p = 1; p <= n; ++p)
    for (int j = 1; j <= pp.NSECP(p); ++j) {
      WRBLNK(LUECHO, 5);
      WRINT(LUECHO, 5, p);
      WRINT(LUECHO, 8, j);
      WRBLNK(LUECHO, 1);
      WRREAL(LUECHO, 14, 5, CVIN2FT(pp.SECTOP(p, j)));
      WRREAL(LUECHO, 15, 5, CVIN2FT(pp.SECBOT(p, j)));
      WRINT(LUECHO, 8, pp.ISECNO(p, j));
      WREOL(LUECHO);
    }
}

// Moment-curvature set numbers of the nonlinear cross sections after the
// user's sets: one per section (about z), two in the three-dimensional model
// (z first), and the kind and modulus of every section (steps 4 and 5).
void number_sets_and_moduli() {
  input_tables& t = INPUT;
  prepared_model& pp = PREP;
  int k = t.NMCSET;
  for (int s = 1; s <= t.NSECT; ++s) {
    if (t.SECI(s, 4) != 1 || t.ISEC(s, 1) == ISEC_USER_EI) continue;
    t.ISEC(s, 28) = ++k;
    if (OPT.NDIM == 3) t.ISEC(s, 29) = ++k;
  }
  for (int p = 1; p <= t.NPPROP; ++p)
    for (int j = 1; j <= pp.NSECP(p); ++j) {
      const int s = pp.ISECNO(p, j);
      if (t.SECI(s, 4) != 0) {
        pp.IMPHZ(p, j) = t.ISEC(s, 28);
        pp.IMPHY(p, j) = t.ISEC(s, 29);
      }
      pp.ESTOP(p, j) = t.SECA(s, 17);
      pp.ESBOT(p, j) = t.SECA(s, 35);
    }
}

// Second moment of area, with the solid circle of diameter d in place of a
// value not given (zero, or not above it). Any positive value stands as
// written: a fixed floor in model units took a small section for a missing
// one (a pipe 9 mm across in a 1:33 model, 8.1e-11 m4, became a solid bar
// of 7 times its inertia, and the model's pair no longer swayed where the
// full-size pair does).
double inertia(double given, double d) {
  return given > 0.0 ? given : SOLID_CIRCLE * d * d * d * d;
}

// Section row of one end of section (p, j) from cross section s: c0 is 0 for
// the top columns and 18 for the bottom ones (the perimeter, y-moment and
// second shear columns are 38/40/42 at the top, 39/41/43 at the bottom).
struct end_cols {
  double dia, ar, per, gj, mnz, mny, vn, vn2, iz, iy;
};
end_cols end_values(int s, bool top) {
  const input_tables& t = INPUT;
  const int c0 = top ? 0 : 18, e = top ? 0 : 1;
  return {t.SECA(s, 1 + c0),  t.SECA(s, 10 + c0), t.SECA(s, 38 + e), t.SECA(s, 14 + c0),
          t.SECA(s, 15 + c0), t.SECA(s, 40 + e), t.SECA(s, 16 + c0), t.SECA(s, 42 + e),
          t.SECA(s, 11 + c0), t.SECA(s, 12 + c0)};
}

}  // namespace

// Table E, first part (steps 1 to 5 of the property stage): copies the pile
// properties and their sections into the working tables, adds the cap member
// NPPROP+1 (length the cap thickness, diameter the effective cap width),
// writes the property and section lists, numbers the moment-curvature sets of
// the nonlinear cross sections (ISEC columns 28, 29) and sets the kind and
// modulus of every section. Reads INPUT (properties, cross sections, NMCSET,
// CAPTHK, NPASIN, effective CAPWID) and NDIM; writes PREP and ISEC 28/29.
// Main thread; counts and cross-section numbers checked beforehand.
void echo_pile_properties() {
  copy_properties();
  list_properties();
  number_sets_and_moduli();
}

// Section rows (steps 7 and 8): diameters, areas, perimeters, GJ, moment and
// shear capacities, inertias (0.0491 D^4 for a value not above zero), bending
// stiffnesses and the curvatures at the nominal moment of every section of
// the input properties; then the cap member's four inertias, all equal to the
// effective cap width; then the sentinel section top 1.2 PLEN after the last
// section and the increment lengths HINC of every property. Main thread.
void build_section_rows() {
  const input_tables& t = INPUT;
  prepared_model& pp = PREP;
  const bool three_d = OPT.NDIM == 3;
  for (int p = 1; p <= t.NPPROP; ++p)
    for (int j = 1; j <= pp.NSECP(p); ++j) {
      const int s = pp.ISECNO(p, j);
      pp.ISHAPE(p, j) = t.SECI(s, 3);
      pp.ISNONL(p, j) = t.SECI(s, 4);
      pp.IMNDAT(p, j) = t.SECI(s, 10);
      for (int end = 0; end < 2; ++end) {
        const bool top = end == 0;
        const end_cols v = end_values(s, top);
        const double e = top ? pp.ESTOP(p, j) : pp.ESBOT(p, j);
        const double iz = inertia(v.iz, v.dia), iy = inertia(v.iy, v.dia);
        const double mn = three_d ? std::sqrt(v.mnz * v.mnz + v.mny * v.mny) : v.mnz;
        const double vn = three_d ? std::sqrt(v.vn * v.vn + v.vn2 * v.vn2) : v.vn;
        (top ? pp.GJTOP : pp.GJBOT)(p, j) = v.gj;
        (top ? pp.ARTOP : pp.ARBOT)(p, j) = v.ar;
        (top ? pp.PERTOP : pp.PERBOT)(p, j) = v.per;
        (top ? pp.DIATOP : pp.DIABOT)(p, j) = v.dia;
        (top ? pp.MNZTOP : pp.MNZBOT)(p, j) = v.mnz;
        if (three_d) (top ? pp.MNYTOP : pp.MNYBOT)(p, j) = v.mny;
        (top ? pp.MNTOP : pp.MNBOT)(p, j) = mn;
        (top ? pp.VNTOP : pp.VNBOT)(p, j) = vn;
        (top ? pp.PIZTOP : pp.PIZBOT)(p, j) = iz;
        (top ? pp.PIYTOP : pp.PIYBOT)(p, j) = iy;
        const double eiz = iz * e, eiy = iy * e;
        (top ? pp.EIZTOP : pp.EIZBOT)(p, j) = eiz;
        (top ? pp.EIYTOP : pp.EIYBOT)(p, j) = eiy;
        // A zero stiffness (rejected later for the properties in use) gives
        // no curvature rather than an infinite one.
        if (pp.IMNDAT(p, j) > 0) {
          (top ? pp.PHZTOP : pp.PHZBOT)(p, j) = eiz != 0.0 ? v.mnz / eiz : 0.0;
          if (three_d) (top ? pp.PHYTOP : pp.PHYBOT)(p, j) = eiy != 0.0 ? v.mny / eiy : 0.0;
        }
      }
    }
  const int q = t.NPPROP + 1;
  pp.PIZTOP(q, 1) = pp.PIYTOP(q, 1) = pp.PIZBOT(q, 1) = pp.PIYBOT(q, 1) = t.CAPWID;
  // The tables are complete: the sentinel section after the last one of every
  // property and the increment lengths, once, before any parallel loop reads them.
  pp.set_section_sentinels();
  pp.set_increment_lengths();
}

}  // namespace karvo
