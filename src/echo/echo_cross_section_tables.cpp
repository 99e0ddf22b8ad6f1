// Table E, cross-section property tables: the stiffness and capacity values
// of every cross section as the input gives them (a missing inertia shows 0
// here, whatever the section rows later take), one table for the elastic and
// one for the nonlinear sections, laid out for the model's dimension.
#include <string>

#include "echo/echo_stages.h"
#include "model/files.h"
#include "model/input.h"
#include "model/options.h"
#include "model/units.h"
#include "runctl/fieldwriters.h"
#include "runctl/format_items.h"
#include "runctl/unitconv.h"

namespace karvo {

namespace {

constexpr int ISEC_USER_EI = 10;  // nonlinear type with user-given bending stiffness
constexpr int BOTTOM = 18;        // a bottom value is 18 columns after its top value

// Input columns of the table values (top; bottom = column + 18).
constexpr int C_DIAM = 1, C_AREA = 10, C_IZ = 11, C_IY = 12, C_GJ = 14, C_MN = 15, C_VN = 16;
constexpr int C_PERIM = 38, C_PERIM_BOT = 39;  // the perimeter's bottom column is the next one

// Values of one row in display units: diameter, perimeter, area, Iz, Iy,
// GJ, moment and shear capacity.
struct row_values {
  double diam, perim, area, iz, iy, gj, mn, vn;
};

row_values values(int s, bool bottom) {
  const input_tables& t = INPUT;
  const int o = bottom ? BOTTOM : 0;
  auto a = [&](int c) { return t.SECA(s, c + o); };
  return {CVM2MM(a(C_DIAM)),
          CVM2MM(t.SECA(s, bottom ? C_PERIM_BOT : C_PERIM)),
          CVM2MM2(a(C_AREA)),
          CVM2MM4(a(C_IZ)),
          CVM2MM4(a(C_IY)),
          CVLB2K(a(C_GJ)),
          CVLB2K(a(C_MN)),
          CVLB2K(a(C_VN))};
}

// Label pieces of the headings.
std::string ls() { return label(UNITS.UNLNS2); }
std::string area_u() { return ls() + label(UNITS.UNPOW) + label(UNITS.UNSQ); }
std::string inertia_u() { return ls() + label(UNITS.UNPOW) + label(UNITS.UNQUAD); }
std::string moment_u() { return label(UNITS.UNFRK3) + label(UNITS.UNDASH) + label(UNITS.UNLEN2); }
std::string gj_u() { return moment_u() + label(UNITS.UNPOW) + label(UNITS.UNSQ); }
std::string force_u() { return label(UNITS.UNFRK3); }

void heading(bool nonlinear) {
  const std::string x = fmt_x(1);
  echo_blank(1);
  if (OPT.NDIM == 2) {
    if (!nonlinear)
      echo_line(fmt_x(5) + "  SECT" + fmt_x(11) + "DIAM," + ls() + fmt_x(5) + fmt_x(3) + "PERIM," +
                ls() + fmt_x(4) + "AREA," + area_u() + fmt_x(4) + "  I," + inertia_u() + fmt_x(4) +
                " Mn," + moment_u() + fmt_x(5) + " Vn," + force_u());
    else
      echo_line(fmt_x(5) + "  SECT" + fmt_x(11) + "DIAM," + ls() + fmt_x(5) + "PERIM," + ls() +
                fmt_x(4) + "AREA," + area_u() + fmt_x(4) + "  I," + inertia_u() + fmt_x(4) +
                " EI INDEX " + fmt_x(4) + " Mn," + moment_u() + fmt_x(5) + " Vn," + force_u());
    return;
  }
  if (!nonlinear)
    echo_line(fmt_x(2) + "  SECT" + fmt_x(9) + "DIAM," + ls() + fmt_x(3) + fmt_x(2) + "PERIM," +
              ls() + x + fmt_x(2) + "AREA," + area_u() + fmt_x(2) + " Iz," + inertia_u() +
              fmt_x(3) + " Iy," + inertia_u() + fmt_x(2) + " GJ," + gj_u() + fmt_x(2) + " Mn," +
              moment_u() + fmt_x(3) + " Vn," + force_u());
  else
    echo_line(fmt_x(2) + "  SECT" + fmt_x(4) + "DIAM," + ls() + fmt_x(3) + "PERIM," + ls() + x +
              "AREA," + area_u() + fmt_x(2) + " Iz," + inertia_u() + fmt_x(2) + " Iy," +
              inertia_u() + x + " GJ," + gj_u() + fmt_x(2) + " EIz IND " + " EIy IND " + x +
              " Mn," + moment_u() + fmt_x(3) + " Vn," + force_u());
}

// Elastic rows: one, or TOP and BOT for a tapered section.
void elastic_row(int s, bool tapered, bool bottom) {
  const row_values v = values(s, bottom);
  const int lu = LUECHO;
  // Leading columns: number and blanks, or the TOP / BOT label.
  if (OPT.NDIM == 2) {
    if (bottom) {
      WRBLNK(lu, 11);
      WRBLNK(lu, 1);
      WRA3(lu, "BOT");
      WRBLNK(lu, 1);
    } else {
      WRBLNK(lu, 5);
      WRINT(lu, 5, s);
      WRBLNK(lu, 1);
      if (tapered) {
        WRBLNK(lu, 1);
        WRA3(lu, "TOP");
        WRBLNK(lu, 1);
      } else {
        WRBLNK(lu, 5);
      }
    }
    for (double x : {v.diam, v.perim, v.area, v.iz, v.mn, v.vn}) WRREAL(lu, 14, 5, x);
    WREOL(lu);
    return;
  }
  if (bottom) {
    WRBLNK(lu, 8);
    WRBLNK(lu, 1);
    WRA3(lu, "BOT");
  } else {
    WRBLNK(lu, 2);
    WRINT(lu, 5, s);
    WRBLNK(lu, 1);
    if (tapered) {
      WRBLNK(lu, 1);
      WRA3(lu, "TOP");
    } else {
      WRBLNK(lu, 4);
    }
  }
  WRREAL(lu, 12, 4, v.diam);
  WRREAL(lu, 14, 5, v.perim);
  for (double x : {v.area, v.iz, v.iy}) WRREAL(lu, 12, 4, x);
  WRBLNK(lu, 1);
  for (double x : {v.gj, v.mn, v.vn}) WRREAL(lu, 12, 4, x);
  WREOL(lu);
}

// Nonlinear row: the inertia and set index show only for a section of
// user-given stiffness (the inertia when it has no set, the set otherwise).
void nonlinear_row(int s) {
  const input_tables& t = INPUT;
  const row_values v = values(s, false);
  const bool user_ei = t.ISEC(s, 1) == ISEC_USER_EI;
  const int setz = t.ISEC(s, 28), sety = t.ISEC(s, 29);
  const double iz = user_ei && setz == 0 ? v.iz : 0.0;
  const double iy = user_ei && sety == 0 ? v.iy : 0.0;
  const int kz = user_ei && setz > 0 ? setz : 0;
  const int ky = user_ei && sety > 0 ? sety : 0;
  const int lu = LUECHO;
  if (OPT.NDIM == 2) {
    WRBLNK(lu, 5);
    WRINT(lu, 5, s);
    WRBLNK(lu, 1);
    WRBLNK(lu, 5);
    for (double x : {v.diam, v.perim, v.area, iz}) WRREAL(lu, 14, 5, x);
    WRBLNK(lu, 5);
    WRINT(lu, 5, kz);
    for (double x : {v.mn, v.vn}) WRREAL(lu, 14, 5, x);
    WREOL(lu);
    return;
  }
  WRBLNK(lu, 2);
  WRINT(lu, 5, s);
  WRBLNK(lu, 1);
  for (double x : {v.diam, v.perim, v.area, iz, iy}) WRREAL(lu, 11, 4, x);
  WRBLNK(lu, 2);
  WRREAL(lu, 11, 4, v.gj);
  WRBLNK(lu, 2);
  WRINT(lu, 5, kz);
  WRBLNK(lu, 4);
  WRINT(lu, 5, ky);
  WRBLNK(lu, 4);
  for (double x : {v.mn, v.vn}) WRREAL(lu, 11, 4, x);
  WREOL(lu);
}

}  // namespace

// Property tables of Table E (after the moment-curvature set numbering of
// the section tables). Reads the cross-section input; writes the echo only.
void echo_cross_section_tables() {
  const input_tables& t = INPUT;
  echo_blank(1);
  echo_line(fmt_x(5) + "* PILE CROSS SECTIONS PROPERTIES *");
  if (t.NSECT <= 0) return;
  int nel = 0, nnl = 0;
  for (int s = 1; s <= t.NSECT; ++s) (t.SECI(s, 4) == 0 ? nel : nnl) += 1;
  if (nel > 0) {
    echo_blank(1);
    echo_line(fmt_x(5) + "         ELASTIC SECTIONS         ");
    heading(false);
    for (int s = 1; s <= t.NSECT; ++s) {
      if (t.SECI(s, 4) != 0) continue;
      const bool tapered = t.SECI(s, 3) != 0;
      elastic_row(s, tapered, false);
      if (tapered) elastic_row(s, true, true);
    }
  }
  if (nnl > 0) {
    echo_blank(1);
    echo_line(fmt_x(5) + "         NONLINEAR SECTIONS       ");
    heading(true);
    for (int s = 1; s <= t.NSECT; ++s)
      if (t.SECI(s, 4) == 1) nonlinear_row(s);
  }
}

}  // namespace karvo
