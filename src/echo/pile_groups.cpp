// Table D: arrangement of the pile groups, the per-group working arrays and
// the pile cap as the extra member NPILE+1.
#include <cmath>

#include "echo/echo_stages.h"
#include "model/files.h"
#include "model/input.h"
#include "model/options.h"
#include "model/prepared.h"
#include "model/runstate.h"
#include "model/storage.h"
#include "model/units.h"
#include "runctl/fieldwriters.h"
#include "runctl/format_items.h"
#include "runctl/unitconv.h"

namespace karvo {

namespace {

constexpr double HALF_PI = 1.5707963267948966;
constexpr double DEG_HALF_CIRCLE = 180.0;

// Axial curve number and its letter: the generated curve "G" when the group's
// L-S CURVE is 0, else the user curve "U".
void curve_field(int user, int gen, std::string& line) {
  if (user == 0) line += fmt_i(5, gen) + fmt_x(1) + "G";
  else line += fmt_i(5, user) + fmt_x(1) + "U";
}

// Cap member m = NPILE+1 and the cap scalars: a vertical member whose top lies
// one cap thickness above the highest pile head (xmin: smallest head
// coordinate, 0 without groups).
void cap_member(int m, double xmin, bool three_d) {
  work_storage& w = WORK;
  w.XCOOR(m) = xmin - INPUT.CAPTHK;
  w.XHEAD(m) = w.XCOOR(m);
  w.YCOOR(m) = 0.0;
  w.ALPHA(m) = 0.0;
  w.NOPILE(m) = 1.0;
  // Its own property (the cap thickness in NPASIN increments, the cap width)
  // and no reduction for close spacing: the cap is one member.
  w.IPROP(m) = INPUT.NPPROP + 1;
  w.PFACY(m) = w.PFACY0(m) = w.PFACZ(m) = 1.0;
  w.YFACY(m) = w.YFACY0(m) = w.YFACZ(m) = 1.0;
  if (three_d) {
    w.ZCOOR(m) = 0.0;
    w.THETA(m) = 0.0;
    w.ANG4(m) = 0.0;
    w.BETA(m) = HALF_PI;
  }
  PREP.PCTOP = w.XCOOR(m);
  PREP.PCHGT = INPUT.CAPTHK;
  PREP.PCWID = INPUT.CAPWID;
  RUN.PI = PREP_PI;
}

// Three-dimensional model: one pile per group.
void groups_3d() {
  work_storage& w = WORK;
  const int n = INPUT.NTBD3;
  std::string head = fmt_x(3) + "  GROUP  CONN.Z-Z   CONN.Y-Y   PILE PROP " +
                     " P-Y CURVE  L-S CURVE  T-R CURVE  R-F-L SET ";
  if (OPT.KFAXLD != 0) head += " FACT.AX.LD";
  echo_blank(1);
  echo_line(head);
  // Copy the rows; keep the highest head (smallest coordinate).
  OPT.NPILE = n;
  double xmin = 0.0;
  for (int g = 1; g <= n; ++g) {
    w.ICONZ(g) = w.TBDI3(g, 1);
    w.ICONY(g) = w.TBDI3(g, 2);
    w.IPROP(g) = w.TBDI3(g, 3);
    w.IPYCRV(g) = w.TBDI3(g, 4);
    w.ILSCRV(g) = w.TBDI3(g, 5);
    w.ITRCRV(g) = w.TBDI3(g, 6);
    w.IRFLSET(g) = w.TBDI3(g, 7);
    w.ILSGEN(g) = w.TBDI3(g, 9);
    w.ITRGEN(g) = w.TBDI3(g, 10);
    w.NOPILE(g) = 1.0;
    w.SPZ(g) = w.TBDR3(g, 1);
    w.SPY(g) = w.TBDR3(g, 2);
    w.PFACY(g) = w.PFACY0(g) = w.TBDR3(g, 3);
    w.YFACY(g) = w.YFACY0(g) = w.TBDR3(g, 4);
    w.PFACZ(g) = w.TBDR3(g, 5);
    w.YFACZ(g) = w.TBDR3(g, 6);
    w.FAXLD(g) = w.TBDR3(g, 7);
    w.XCOOR(g) = w.TBDR3(g, 8);
    w.XHEAD(g) = w.XCOOR(g);
    w.YCOOR(g) = w.TBDR3(g, 9);
    w.ZCOOR(g) = w.TBDR3(g, 10);
    w.ALPHA(g) = w.TBDR3(g, 11);
    w.BETA(g) = w.TBDR3(g, 12);
    w.THETA(g) = w.TBDR3(g, 13);
    w.ANG4(g) = 0.0;
    w.GROUND(g) = w.TBDR3(g, 14);
    if (g == 1 || w.XCOOR(g) < xmin) xmin = w.XCOOR(g);
  }
  cap_member(n + 1, xmin, true);
  // First listing: connections, property and curve numbers.
  for (int g = 1; g <= n; ++g) {
    std::string s = fmt_x(3) + fmt_i(5, g) + fmt_x(7) + connection_word(w.ICONZ(g)) + fmt_x(8) +
                    connection_word(w.ICONY(g)) + fmt_x(5) + fmt_i(5, w.IPROP(g)) + fmt_x(6) +
                    fmt_i(5, w.IPYCRV(g)) + fmt_x(6);
    curve_field(w.ILSCRV(g), w.ILSGEN(g), s);
    s += fmt_x(4);
    curve_field(w.ITRCRV(g), w.ITRGEN(g), s);
    s += fmt_x(4) + fmt_i(5, w.IRFLSET(g));
    if (OPT.KFAXLD != 0) s += fmt_x(6) + fmt_f(10, 4, w.FAXLD(g));
    echo_line(s);
  }
  // Second listing: coordinates, angles (degrees), ground and head springs.
  const std::string ll = label(UNITS.UNLNL2), dg = label(UNITS.UNDEG);
  echo_blank(1);
  echo_line(fmt_x(5) + "GROUP" + fmt_x(3) + "CorX," + ll + fmt_x(4) + "CorY," + ll + fmt_x(4) +
            "CorZ," + ll + fmt_x(1) + " ALPHA," + dg + fmt_x(1) + "  BETA," + dg + fmt_x(1) +
            " THETA," + dg + fmt_x(2) + "GROUND," + ll + fmt_x(1) + "SPz," + label(UNITS.UNFRK3) +
            label(UNITS.UNDASH) + label(UNITS.UNLEN2) + fmt_x(1) + "SPy," + label(UNITS.UNFRK3) +
            label(UNITS.UNDASH) + label(UNITS.UNLEN2));
  for (int g = 1; g <= n; ++g) {
    WRBLNK(LUECHO, 4);
    WRINT(LUECHO, 4, g);
    WRBLNK(LUECHO, 2);
    const double v[9] = {CVIN2FT(w.XCOOR(g)), CVIN2FT(w.YCOOR(g)), CVIN2FT(w.ZCOOR(g)),
                         w.ALPHA(g),          w.BETA(g),           w.THETA(g),
                         CVIN2FT(w.GROUND(g)), CVLB2K(w.SPZ(g)),   CVLB2K(w.SPY(g))};
    for (int i = 0; i < 9; ++i) {
      if (i > 0) WRBLNK(LUECHO, 1);
      WRREAL(LUECHO, 10, 3, v[i]);
    }
    WREOL(LUECHO);
  }
  // Angles to radians; the inclination from the vertical.
  for (int g = 1; g <= n; ++g) {
    w.ALPHA(g) = w.ALPHA(g) * PREP_PI / DEG_HALF_CIRCLE;
    w.BETA(g) = w.BETA(g) * PREP_PI / DEG_HALF_CIRCLE;
    w.THETA(g) = w.THETA(g) * PREP_PI / DEG_HALF_CIRCLE;
    w.PANGLE(g) = HALF_PI - w.BETA(g);
    w.ANG4(g) = 0.0;
  }
  RUN.PI = PREP_PI;
}

// Two-dimensional model: a group stands for NOPILE piles in a row.
void groups_2d() {
  work_storage& w = WORK;
  const int n = INPUT.NTBD2;
  echo_blank(1);
  if (OPT.KFAXLD == 0)
    echo_line(fmt_x(7) + "GROUP   CONNECT   NO OF PILE   PILE PROP " +
              "   P-Y CURVE    L-S CURVE    R-F-L SET");
  else
    echo_line(fmt_x(7) + "GROUP   CONNECT   NO OF PILE   PILE PROP " +
              "   P-Y CURVE    L-S CURVE    R-F-L SET   " + "FACT. AXIAL LOAD");
  OPT.NPILE = n;
  double xmin = 0.0;
  for (int g = 1; g <= n; ++g) {
    w.ICONZ(g) = w.TBDI2(g, 1);
    w.NOPILE(g) = w.TBDI2(g, 2);
    w.IPROP(g) = w.TBDI2(g, 3);
    w.IPYCRV(g) = w.TBDI2(g, 4);
    w.ILSCRV(g) = w.TBDI2(g, 5);
    w.IRFLSET(g) = w.TBDI2(g, 6);
    w.ILSGEN(g) = w.TBDI2(g, 7);
    w.SPZ(g) = w.TBDR2(g, 1);
    w.SPACING(g) = w.TBDR2(g, 2);
    w.PFACY(g) = w.TBDR2(g, 3);
    w.YFACY(g) = w.TBDR2(g, 4);
    w.FAXLD(g) = w.TBDR2(g, 5);
    w.XCOOR(g) = w.TBDR2(g, 6);
    w.XHEAD(g) = w.XCOOR(g);
    w.YCOOR(g) = w.TBDR2(g, 7);
    w.ALPHA(g) = w.TBDR2(g, 8);
    w.GROUND(g) = w.TBDR2(g, 9);
    if (g == 1 || w.XCOOR(g) < xmin) xmin = w.XCOOR(g);
  }
  cap_member(n + 1, xmin, false);
  for (int g = 1; g <= n; ++g) {
    std::string s = fmt_x(5) + fmt_i(5, g) + fmt_x(7) + connection_word(w.ICONZ(g)) + fmt_x(5) +
                    fmt_i(5, static_cast<int>(w.NOPILE(g))) + fmt_x(8) + fmt_i(5, w.IPROP(g)) +
                    fmt_x(7) + fmt_i(5, w.IPYCRV(g)) + fmt_x(7);
    curve_field(w.ILSCRV(g), w.ILSGEN(g), s);
    s += fmt_x(7) + fmt_i(5, w.IRFLSET(g));
    if (OPT.KFAXLD != 0) s += fmt_x(6) + fmt_f(10, 4, w.FAXLD(g));
    echo_line(s);
  }
  const std::string ll = label(UNITS.UNLNL2), l2 = label(UNITS.UNLEN2);
  echo_blank(1);
  echo_line(fmt_x(7) + "GROUP" + fmt_x(5) + "VERT," + ll + fmt_x(7) + "HOR," + ll + fmt_x(4) +
            "SLOPE," + l2 + label(UNITS.UNSLSH) + l2 + fmt_x(3) + "GROUND," + ll + fmt_x(2) +
            "SPRING," + label(UNITS.UNFRK3) + label(UNITS.UNDASH) + l2 + fmt_x(2) + "SPACING," +
            ll);
  for (int g = 1; g <= n; ++g) {
    w.XHEAD(g) = w.XCOOR(g);
    w.YHEAD(g) = w.YCOOR(g);
  }
  for (int g = 1; g <= n; ++g) {
    w.ALPHA(g) = w.ALPHA(g) * PREP_PI / DEG_HALF_CIRCLE;
    RUN.PI = PREP_PI;
    w.PANGLE(g) = w.ALPHA(g);
    WRBLNK(LUECHO, 5);
    WRINT(LUECHO, 5, g);
    WRBLNK(LUECHO, 3);
    const double v[6] = {CVIN2FT(w.XHEAD(g)),  CVIN2FT(w.YHEAD(g)), std::tan(w.ALPHA(g)),
                         CVIN2FT(w.GROUND(g)), CVLB2K(w.SPZ(g)),    CVIN2FT(w.SPACING(g))};
    for (double x : v) WRREAL(LUECHO, 13, 5, x);
    WREOL(LUECHO);
  }
}

}  // namespace

// Table D: fixes NPILE, spreads each pile-group row into the per-group
// working arrays (angles converted from degrees to radians after the
// listing), adds the pile cap as member NPILE+1 with PCTOP, PCHGT, PCWID, and
// writes the two listings of the model's dimension.
// Reads the pile-group rows TBDI2/TBDR2 or TBDI3/TBDR3, NDIM, KFAXLD, CAPTHK
// and the effective CAPWID; writes the per-group arrays of WORK, OPT.NPILE,
// PREP.PCTOP/PCHGT/PCWID and PI. Main thread. NPILE has been checked against
// the 2500 groups that leave room for the cap entry.
void echo_pile_groups() {
  echo_blank(3);
  echo_line(fmt_x(5) + "* TABLE D *   ARRANGEMENT OF PILE GROUPS");
  if (OPT.NDIM == 2) groups_2d();
  else groups_3d();
}

}  // namespace karvo
