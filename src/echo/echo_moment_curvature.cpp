// Working moment-curvature sets with Table J, the reduction factors along
// depth (Table J1) and the soil-movement profile (Table J2).
//
// The working sets come from the user's sets (used when the nonlinear
// bending option is on) and from the curves given per nonlinear cross
// section, appended after the user's sets under the numbers that the section
// tables carry. A set is two-branch (its stiffness from the ends of two
// straight branches) or tabulated (secant stiffness from its points). Every
// set that could not give a secant stiffness without a division by zero is
// marked (MPDEGEN) so that the bending-stiffness update keeps the incoming
// stiffness for it.
#include <string>

#include "echo/echo_stages.h"
#include "model/files.h"
#include "model/input.h"
#include "model/mcsets.h"
#include "model/options.h"
#include "model/units.h"
#include "runctl/channels.h"
#include "runctl/fieldwriters.h"
#include "runctl/format_items.h"
#include "runctl/unitconv.h"

namespace karvo {

namespace {

constexpr int ISEC_USER_EI = 10;   // nonlinear type with user-given bending stiffness
constexpr int MPHI_LINE = 256;     // longest line copied from the moment-curvature file
// Given points of a two-branch curve: symmetric (origin, end of the branch,
// plateau) and non-symmetric (plateau, end of the negative branch, origin,
// end of the positive branch, plateau).
constexpr int SYM_POINTS = 3, NONSYM_POINTS = 5;

const std::string X7 = fmt_x(7);

// One curve of the input: axial load, point count, given moments and
// curvatures of points 1..n (index 1-based as in the input tables).
struct curve_src {
  const ftable<double, 3>& mom;
  const ftable<double, 3>& cur;
  int set, curve;
  double m(int k) const { return mom(set, curve, k); }
  double c(int k) const { return cur(set, curve, k); }
};

// Copies n given points into working points 2..n+1 of curve r of set s.
void copy_points(int s, int r, double axial, int n, const curve_src& src) {
  mc_working_sets& w = MCW;
  w.MPAXL(s, r) = axial;
  w.NMPPT(s, r) = n;
  for (int k = 1; k <= n; ++k) {
    w.MPMOM(s, r, k + 1) = src.m(k);
    w.MPCUR(s, r, k + 1) = src.c(k);
  }
}

// True when the given points of a user curve have the exact two-branch
// pattern of the symmetry option.
bool two_branch_pattern(const curve_src& c, int n) {
  if (OPT.INSYMEI == 0)
    return n == SYM_POINTS && c.m(1) == 0.0 && c.c(1) == 0.0 && c.m(2) == c.m(3);
  return n == NONSYM_POINTS && c.m(3) == 0.0 && c.c(3) == 0.0 && c.m(1) == c.m(2) &&
         c.m(4) == c.m(5);
}

// User sets: copy and classify.
void user_sets() {
  const input_tables& t = INPUT;
  mc_working_sets& w = MCW;
  for (int i = 1; i <= t.NMCSET; ++i) {
    w.NMPRNG(i) = t.NMCCRV(i, 0);
    for (int r = 1; r <= w.NMPRNG(i); ++r)
      copy_points(i, r, t.MCMOM(i, r, 0), t.NMCCRV(i, r), {t.MCMOM, t.MCCUR, i, r});
    // Two-branch when every curve has the pattern (a set without curves too).
    bool all = true;
    for (int r = 1; r <= w.NMPRNG(i) && all; ++r)
      all = two_branch_pattern({t.MCMOM, t.MCCUR, i, r}, t.NMCCRV(i, r));
    w.MPKIND(i) = all ? 1 : 0;
    if (!all) continue;
    for (int r = 1; r <= w.NMPRNG(i); ++r) {
      w.MPBM1(i, r) = t.MCMOM(i, r, 2);
      w.MPBC1(i, r) = t.MCCUR(i, r, 2);
      if (OPT.INSYMEI != 0) {
        w.MPBM2(i, r) = t.MCMOM(i, r, 4);
        w.MPBC2(i, r) = t.MCCUR(i, r, 4);
      }
    }
  }
}

void echo_user_sets() {
  const input_tables& t = INPUT;
  const mc_working_sets& w = MCW;
  const std::string fk = label(UNITS.UNFRCK), l2 = label(UNITS.UNLEN2);
  echo_blank(2);
  echo_line(fmt_x(5) + "  USER DEFINED MOMENT CURVATURE");
  echo_blank(1);
  echo_line(X7 + "NUM OF SETS :" + fmt_i(3, w.NMPUSR));
  for (int i = 1; i <= t.NMCSET; ++i) {
    echo_blank(2);
    echo_line(X7 + "CURVE SET" + fmt_i(3, i) + fmt_x(10) + "NUM OF CURVES" + fmt_i(3, w.NMPRNG(i)));
    echo_blank(1);
    for (int r = 1; r <= w.NMPRNG(i); ++r) {
      echo_blank(1);
      echo_line(fmt_x(8) + "CURVE" + fmt_i(3, r) + fmt_x(6) + "        AXIAL LOAD " + fmt_x(3) +
                fmt_e(10, 3, CVLB2K(w.MPAXL(i, r))) + fk);
      echo_blank(1);
      echo_line(fmt_x(12) + "POINT" + fmt_x(14) + "MOMENT" + fmt_x(13) + "CURVATURE");
      echo_line(fmt_x(12) + fmt_x(5) + fmt_x(13) + fk + "-" + l2 + fmt_x(13) + "RADIAN/" + l2);
      for (int k = 1; k <= w.NMPPT(i, r); ++k) {
        WRBLNK(LUECHO, 10);
        WRINT(LUECHO, 5, k);
        WRBLNK(LUECHO, 11);
        WRREAL(LUECHO, 12, 5, CVLB2K(w.MPMOM(i, r, k + 1)));
        WRBLNK(LUECHO, 9);
        WRREAL(LUECHO, 12, 5, w.MPCUR(i, r, k + 1));
        WREOL(LUECHO);
      }
    }
  }
}

// Curves of one bending axis of cross section s, and their branch points.
struct section_axis {
  const ftable<int, 2>& nc;     // (s, 0:25) curves, points
  const ftable<double, 2>& ax;  // (s, r) axial load
  const ftable<double, 3>& p1;  // moments
  const ftable<double, 3>& p2;  // curvatures
  const ftable<int, 2>& ia;     // end point of the first branch
  const ftable<int, 2>& ib;     // end point of the second branch
  const ftable<double, 3>& x1;  // branch-point moments
  const ftable<double, 3>& x2;  // branch-point curvatures
};

// Appends cross section s's curves about one axis as working set n. A branch
// point number outside the curve tables leaves that branch end at zero (the
// set is then marked unusable).
void append_axis(int n, int s, const section_axis& a) {
  mc_working_sets& w = MCW;
  w.NMPRNG(n) = a.nc(s, 0);
  for (int r = 1; r <= w.NMPRNG(n); ++r)
    copy_points(n, r, a.ax(s, r), a.nc(s, r), {a.p1, a.p2, s, r});
  if (INPUT.ISEC(s, 36) != 1) {
    w.MPKIND(n) = 0;
    return;
  }
  w.MPKIND(n) = 1;
  auto in_table = [&](int k) { return k >= a.x1.lower(2) && k <= a.x1.upper(2); };
  for (int r = 1; r <= w.NMPRNG(n); ++r) {
    const int ka = a.ia(s, r);
    if (in_table(ka)) {
      w.MPBM1(n, r) = a.x1(s, r, ka);
      w.MPBC1(n, r) = a.x2(s, r, ka);
    }
    const int kb = a.ib(s, r);
    if (OPT.INSYMEI != 0 && in_table(kb)) {
      w.MPBM2(n, r) = a.x1(s, r, kb);
      w.MPBC2(n, r) = a.x2(s, r, kb);
    }
  }
}

// Section sets: numbered after the user sets, about z then about y (3-D),
// in cross-section order. Returns the number of sets appended.
int section_sets() {
  const input_tables& t = INPUT;
  mc_working_sets& w = MCW;
  const section_axis first{t.NMCNC, t.MCNA, t.MCNP1, t.MCNP2, t.IMCXA, t.IMCXB, t.MCXP1, t.MCXP2};
  const section_axis second{t.NMCNC2, t.MCNA2, t.MCNQ1, t.MCNQ2,
                            t.IMCXA2, t.IMCXB2, t.MCXQ1, t.MCXQ2};
  int n = w.NMPUSR;
  if (t.NSECT <= 0) return 0;
  for (int s = 1; s <= t.NMCN && s <= t.NSECT; ++s) {
    if (t.SECI(s, 4) != 1 || t.ISEC(s, 1) == ISEC_USER_EI) continue;
    append_axis(++n, s, first);
    if (OPT.NDIM == 3) append_axis(++n, s, second);
  }
  w.NMPSET = n;
  return n - w.NMPUSR;
}

// The update divides by the curvature of the first point after the origin
// (or the next one when that is the origin repeated), by the interpolated
// curvature, and by the curvature of the last point; a two-branch set by its
// branch-end curvature. The set is usable when every curve has points whose
// curvatures rise strictly from the origin (given point 1 may repeat the
// origin), or, two-branch, when the branch end used at zero curvature lies
// at a positive curvature.
bool degenerate(int s) {
  const mc_working_sets& w = MCW;
  if (w.NMPRNG(s) < 1) return true;
  for (int r = 1; r <= w.NMPRNG(s); ++r) {
    if (w.MPKIND(s) == 1) {
      const double c = OPT.INSYMEI != 0 ? w.MPBC2(s, r) : w.MPBC1(s, r);
      if (!(c > 0.0)) return true;
      continue;
    }
    const int n = w.NMPPT(s, r);
    if (n < 1) return true;
    int k = 2;
    if (w.MPCUR(s, r, 2) == 0.0 && n >= 2) k = 3;
    double prev = 0.0;
    for (; k <= n + 1; ++k) {
      if (!(w.MPCUR(s, r, k) > prev)) return true;
      prev = w.MPCUR(s, r, k);
    }
  }
  return false;
}

// Copies the host's moment-curvature file into the echo from its current
// position to its end (an empty line gives a line of one blank).
void copy_mphi_file() {
  echo_blank(2);
  echo_line(fmt_x(5) + "  INTERNALLY GENERATED MOMENT CURVATURE");
  echo_blank(1);
  std::string line;
  while (chan_getline(LUMPHI, line)) {
    if (line.size() > std::size_t(MPHI_LINE)) line.resize(MPHI_LINE);
    WRTRIM(LUECHO, line);
    WREOL(LUECHO);
  }
}

void table_j1() {
  const input_tables& t = INPUT;
  echo_blank(3);
  echo_line(fmt_x(5) + "* TABLE J1 *  REDUCTION FACTORS ALONG DEPTH  ");
  if (t.NRFSET <= 0) return;
  echo_blank(1);
  echo_line(X7 + "NUM OF SETS :" + fmt_i(3, t.NRFSET));
  for (int s = 1; s <= t.NRFSET; ++s) {
    echo_blank(1);
    echo_line(fmt_x(8) + "  SET" + fmt_i(3, s) + fmt_x(10) + "NUM OF POINTS" + fmt_i(3, t.NRFPT(s)));
    echo_blank(1);
    echo_line(fmt_x(12) + "     DEPTH," + label(UNITS.UNLNL2) + fmt_x(10) + "P-FACTOR   " + fmt_x(10) +
              "Y-FACTOR   ");
    for (int p = 1; p <= t.NRFPT(s); ++p) {
      WRBLNK(LUECHO, 11);
      WRREAL(LUECHO, 12, 5, CVIN2FT(t.RFDEP(s, p)));
      WRBLNK(LUECHO, 9);
      WRREAL(LUECHO, 12, 5, t.RFP(s, p));
      WRBLNK(LUECHO, 9);
      WRREAL(LUECHO, 12, 5, t.RFY(s, p));
      WREOL(LUECHO);
    }
  }
}

// Table J2; the movements are shown in the internal length unit.
void table_j2() {
  const input_tables& t = INPUT;
  const bool plane = OPT.NDIM == 2;
  const std::string ll = label(UNITS.UNLNL2), l2 = label(UNITS.UNLEN2);
  echo_blank(3);
  echo_line(fmt_x(5) + "* TABLE J2 *  SOIL MOVEMENT DATA       ");
  echo_line(fmt_x(12) + "POINT" + fmt_x(9) + "DEPTH" + fmt_x(13) + "MOVE Y-DIR" +
            (plane ? "" : fmt_x(13) + "MOVE Z-DIR"));
  echo_line(fmt_x(12) + fmt_x(5) + fmt_x(9) + fmt_x(2) + ll + fmt_x(18) + l2 +
            (plane ? "" : fmt_x(18) + l2));
  for (int i = 1; i <= t.NSMPT; ++i) {
    WRBLNK(LUECHO, 10);
    WRINT(LUECHO, 5, i);
    WRBLNK(LUECHO, 11);
    WRREAL(LUECHO, 12, 5, CVIN2FT(t.SMPDEP(i)));
    WRBLNK(LUECHO, 9);
    WRREAL(LUECHO, 12, 5, t.SMPY(i));
    if (!plane) {
      WRBLNK(LUECHO, 9);
      WRREAL(LUECHO, 12, 5, t.SMPZ(i));
    }
    WREOL(LUECHO);
  }
}

}  // namespace

// Working moment-curvature sets and Tables J, J1, J2. Reads the moment-
// curvature input (user sets, section curves and branch points), the cross-
// section kinds, KNLEI, INSYMEI, KRFDEP, ISMPROF and the moment-curvature
// file; writes MCW (every set, its kind, branch ends and the unusable-set
// mark). Main thread, once, before the analysis.
void echo_moment_curvature() {
  mc_working_sets& w = MCW;
  w.NMPUSR = INPUT.NMCSET;
  w.NMPSET = w.NMPUSR;
  if (OPT.KNLEI > 0) {
    echo_blank(3);
    echo_line(fmt_x(5) + "* TABLE J *   MOMENT CURVATURE SETS    ");
    if (INPUT.NMCSET > 0) {
      user_sets();
      echo_user_sets();
    }
  }
  if (section_sets() > 0) copy_mphi_file();
  for (int s = 1; s <= MXMPSET; ++s) w.MPDEGEN(s) = degenerate(s) ? 1 : 0;
  if (OPT.KRFDEP == 1) table_j1();
  if (OPT.ISMPROF == 1) table_j2();
}

}  // namespace karvo
