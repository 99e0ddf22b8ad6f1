// Axial and torsional response of a pile head (see head_response.h).
#include "pile/head_response.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "model/casestate.h"
#include "model/curvetab.h"
#include "model/files.h"
#include "model/options.h"
#include "model/pilestate.h"
#include "model/storage.h"
#include "runctl/format_items.h"
#include "soil/soil.h"

namespace karvo {

namespace {

constexpr int HEAD_SLOT = 4;
constexpr double AX_DISP_TINY = 1.0e-25;  // below this the model's head force is not used

// One head curve: abscissae x(k) and values y(k), k = 1..n, increasing in x.
struct head_curve {
  int n = 0;
  const farray<double, 2>* x = nullptr;
  const farray<double, 2>* y = nullptr;
  int row = 0;
  double xk(int k) const { return (*x)(row, k); }
  double yk(int k) const { return (*y)(row, k); }
};

// The curve of number u: u > 0 a user curve of the tables (ux, uy, un), u <= 0
// the generated curve -u of (gx, gy, gn). A number without a curve gives n = 0.
head_curve select_curve(int u, const farray<int, 1>& un, const farray<double, 2>& ux,
                        const farray<double, 2>& uy, const farray<int, 1>& gn,
                        const farray<double, 2>& gx, const farray<double, 2>& gy) {
  head_curve c;
  const bool user = u > 0;
  const farray<int, 1>& nt = user ? un : gn;
  const int row = user ? u : -u;
  if (row < nt.lower(0) || row > nt.upper(0)) return c;
  c.x = user ? &ux : &gx;
  c.y = user ? &uy : &gy;
  c.row = row;
  c.n = nt(row);
  // Never past the table, whatever the count says.
  if (c.n > c.x->upper(1)) c.n = c.x->upper(1);
  if (c.n < 0) c.n = 0;
  return c;
}

// Where the argument a lies on the curve.
enum class curve_side { inside, before_first, beyond_last };

// An argument within this part of the curve's span of one of its ends lies on
// that end: a head displacement of round-off size (-0.78E-18 in) on a curve
// that starts at 0 has not passed it.
constexpr double CURVE_END_ROUNDOFF = 1.0e-12;

// Searches the first point k of 2..n with x(k) >= a. Inside: value by
// linear interpolation in (k - 1, k) (the value at k when the two abscissae
// are equal). Outside: xe, ye the abscissa and value of the end passed
// (beyond the last: x(n), y(n), with xe = 0 when n < 2 and ye = 0 when n = 0).
curve_side read_curve(const head_curve& c, double a, double& value, double& xe, double& ye) {
  value = 0.0;
  // An argument at an end within round-off is read at that end.
  if (c.n >= 2) {
    const double x1 = c.xk(1), xn = c.xk(c.n), tiny = CURVE_END_ROUNDOFF * std::fabs(xn - x1);
    if (a < x1 && a >= x1 - tiny) a = x1;
    if (a > xn && a <= xn + tiny) a = xn;
  }
  int k = 0;
  for (int i = 2; i <= c.n; ++i)
    if (c.xk(i) >= a) {
      k = i;
      break;
    }
  if (k == 0) {
    xe = c.n >= 2 ? c.xk(c.n) : 0.0;
    ye = c.n >= 1 ? c.yk(c.n) : 0.0;
    return curve_side::beyond_last;
  }
  if (a < c.xk(1)) {
    xe = c.xk(1);
    ye = c.yk(1);
    return curve_side::before_first;
  }
  const double xa = c.xk(k - 1), xb = c.xk(k);
  value = xb == xa ? c.yk(k) : c.yk(k - 1) + ((c.yk(k) - c.yk(k - 1)) * (a - xa)) / (xb - xa);
  return curve_side::inside;
}

// The slope of the segment of the curve that ends at point k (2..n; 0 for
// another k or a segment of no length).
double segment_slope(const head_curve& c, int k) {
  if (k < 2 || k > c.n) return 0.0;
  const double dx = c.xk(k) - c.xk(k - 1);
  return dx != 0.0 ? (c.yk(k) - c.yk(k - 1)) / dx : 0.0;
}

// Warning record of a curve end in the message buffer file (kept with the
// pile's group), and one more in the count of its kind; only while the group
// analysis collects pile warnings. The argument a against the end xe it
// passed: " > " beyond the last point, " < " before the first (pull-out, or
// a rotation below the first point), in the same columns.
void end_record(atomic_word<int>& count, const char* text, int ig, const char* xlabel, double a,
                double xe, const char* ylabel, double given) {
  if (PILEST.KWBUF != 1) return;
  const std::vector<std::string> lines{
      "", fmt_x(5) + "** WARNING **  " + text + fmt_x(2) + "PILE GROUP" + fmt_i(5, ig),
      fmt_x(20) + xlabel + fmt_e(12, 4, a) + (a < xe ? " < " : " > ") + fmt_e(12, 4, xe) + fmt_x(5) + ylabel +
          fmt_e(12, 4, given)};
  worker_block(LUMSG, lines);
  count.add(1);
}

constexpr const char* AX_LABEL = "AX. DISP.=";
constexpr const char* AX_FORCE = "AX. FORCE=";
constexpr const char* TQ_LABEL = "ROTATION =";
constexpr const char* TQ_MOMENT = "T. MOMENT=";

}  // namespace

// AXPILE: axial head force from the pile's load-settlement curve, or from the
// run-time axial model (see head_response.h). Reads ILSCRV, IPROP, FAXLD of
// the group, the curve tables, KLSEND, KAXDIST and KWBUF.
void AXPILE(int ig, double& Fax, const double* ul, double* DAX, double* PAX, int& status,
            axial_work& work) {
  static constexpr axial_end_labels labels{"APPARENT FAILURE IN BEARING    ,",
                                           "APPARENT FAILURE IN PULL OUT    ",
                                           "REACHED MAXIMUM LOAD IN BEARING  ",
                                           "REACHED MAXIMUM LOAD IN PULLOUT  "};
  axial_head_force(ig, Fax, ul, DAX, PAX, status, work, labels);
}

void axial_head_force(int ig, double& Fax, const double* ul, double* DAX, double* PAX,
                      int& status, axial_work& work, const axial_end_labels& labels) {
  // Step 1: no distribution unless the model runs.
  for (int s = 1; s <= MXNOD; ++s) DAX[s] = PAX[s] = 0.0;
  // Step 2: no displacement, no force.
  const double d = ul[0];
  if (d == 0.0) {
    Fax = 0.0;
    return;
  }
  // Steps 3 to 6: the curve of the group, its ends and the interpolation.
  const int u = WORK.ILSCRV(ig);
  const head_curve c = select_curve(u, CURVT.NLSTAB, CURVT.LSDTAB, CURVT.LSLTAB, WORK.NLSPT,
                                    WORK.LSDISP, WORK.LSLOAD);
  double xe = 0.0, ye = 0.0;
  Fax = 0.0;
  const curve_side side = read_curve(c, d, Fax, xe, ye);
  if (side != curve_side::inside) {
    // An end passed: the bearing end (beyond the last point) or the pull-out end.
    const bool bearing = side == curve_side::beyond_last;
    atomic_word<int>& count = bearing ? PILEST.NWBEAR : PILEST.NWPULL;
    if (OPT.KLSEND != 1) {
      end_record(count,
                 bearing ? labels.fail_bearing : labels.fail_pullout,
                 ig, AX_LABEL, d, xe, AX_FORCE, 0.0);
      return;
    }
    Fax = ye;
    end_record(count,
               bearing ? labels.max_bearing : labels.max_pullout,
               ig, AX_LABEL, d, xe, AX_FORCE, ye);
  }

  // Step 7: the run-time axial model for a generated curve.
  if (CASEST.KAXDIST != 1 || u > 0) return;
  const int ip = WORK.IPROP(ig);
  TZPILE(ig, ip, status, work);
  if (status != 0) return;
  QWPILE(ig, ip, d, status, work);
  if (status != 0) return;
  AXDIST(ig, ip, d, DAX, PAX, work);
  Fax = std::fabs(d) >= AX_DISP_TINY ? PAX[HEAD_SLOT] : d;
  const double f = WORK.FAXLD(ig);
  for (int s = 1; s <= MXNOD; ++s) PAX[s] *= f;
}

// TORSPIL: head torque from the pile's torque-rotation curve (see
// head_response.h). Reads ITRCRV of the group, the curve tables, KLSEND and
// KWBUF.
void TORSPIL(int ig, double& T, const double* ul) {
  const double th = ul[3];
  const head_curve c = select_curve(WORK.ITRCRV(ig), CURVT.NTRTAB, CURVT.TRATAB, CURVT.TRTTAB,
                                    WORK.NTRPT, WORK.TRROT, WORK.TRTORQ);
  double xe = 0.0, ye = 0.0;
  T = 0.0;
  if (read_curve(c, th, T, xe, ye) == curve_side::inside) return;
  // Either end: the same two texts, told apart by the sign of the rotations.
  if (OPT.KLSEND == 1) {
    T = ye;
    end_record(PILEST.NWTORS, "MAXIMUM MOMENT REACHED IN TORSION ", ig, TQ_LABEL, th, xe,
               TQ_MOMENT, ye);
  } else {
    end_record(PILEST.NWTORS, "APPARENT FAILURE IN TORSION     ", ig, TQ_LABEL, th, xe,
               TQ_MOMENT, 0.0);
  }
}

bool axial_curve_ends(int ig, double& first, double& last) {
  first = last = 0.0;
  if (ig < WORK.ILSCRV.lower(0) || ig > WORK.ILSCRV.upper(0)) return false;
  const head_curve c = select_curve(WORK.ILSCRV(ig), CURVT.NLSTAB, CURVT.LSDTAB, CURVT.LSLTAB, WORK.NLSPT,
                                    WORK.LSDISP, WORK.LSLOAD);
  if (c.n < 1) return false;
  first = c.xk(1);
  last = c.xk(c.n);
  return true;
}

bool axial_curve_ahead(int ig, double a, double& value, double& most, double* next_peak) {
  value = most = 0.0;
  if (ig < WORK.ILSCRV.lower(0) || ig > WORK.ILSCRV.upper(0) || !(a != 0.0) || !std::isfinite(a)) return false;
  const head_curve c = select_curve(WORK.ILSCRV(ig), CURVT.NLSTAB, CURVT.LSDTAB, CURVT.LSLTAB, WORK.NLSPT,
                                    WORK.LSDISP, WORK.LSLOAD);
  if (c.n < 2) return false;
  double v = 0.0, xe = 0.0, ye = 0.0;
  if (read_curve(c, a, v, xe, ye) != curve_side::inside) return false;
  const double sg = a > 0.0 ? 1.0 : -1.0;
  value = sg * v;
  most = value;
  for (int k = 1; k <= c.n; ++k)
    if ((c.xk(k) - a) * sg > 0.0) most = std::fmax(most, sg * c.yk(k));
  if (next_peak) {
    // The points ahead in the order the head meets them, up to the first
    // that falls: the top of the rise the head stands on.
    double top = value;
    const int k0 = sg > 0.0 ? 1 : c.n, step = sg > 0.0 ? 1 : -1;
    for (int k = k0; k >= 1 && k <= c.n; k += step) {
      if (!((c.xk(k) - a) * sg > 0.0)) continue;
      if (sg * c.yk(k) < top) break;
      top = sg * c.yk(k);
    }
    *next_peak = top;
  }
  return true;
}

curve_crossing head_curve_crossing(int ig, bool torque, double a0, double a1) {
  curve_crossing r;
  if (!(a0 != a1) || !std::isfinite(a0) || !std::isfinite(a1)) return r;
  if (ig < WORK.ILSCRV.lower(0) || ig > WORK.ILSCRV.upper(0)) return r;
  const head_curve c = torque ? select_curve(WORK.ITRCRV(ig), CURVT.NTRTAB, CURVT.TRATAB, CURVT.TRTTAB,
                                             WORK.NTRPT, WORK.TRROT, WORK.TRTORQ)
                              : select_curve(WORK.ILSCRV(ig), CURVT.NLSTAB, CURVT.LSDTAB, CURVT.LSLTAB,
                                             WORK.NLSPT, WORK.LSDISP, WORK.LSLOAD);
  if (c.n < 3) return r;
  // The extrema in the order of the abscissae, each with the sign of the
  // last segment before it that was not flat (ascending abscissae).
  int ne = 0, k_of[MXCPT], rise[MXCPT];
  int prev = 0;
  for (int k = 2; k <= c.n && ne < MXCPT; ++k) {
    const double dy = c.yk(k) - c.yk(k - 1);
    const int sg = dy > 0.0 ? 1 : (dy < 0.0 ? -1 : 0);
    if (sg == 0) continue;
    if (prev != 0 && sg != prev) {
      k_of[ne] = k - 1;
      rise[ne] = prev;
      ++ne;
    }
    prev = sg;
  }
  if (ne == 0) return r;
  double v1 = 0.0, xe = 0.0, ye = 0.0;
  const bool inside = read_curve(c, a1, v1, xe, ye) == curve_side::inside;
  if (inside)
    for (int k = 2; k <= c.n; ++k)
      if (c.xk(k) >= a1) {
        r.land = segment_slope(c, k);
        break;
      }
  const double lo = std::fmin(a0, a1), hi = std::fmax(a0, a1);
  const int dir = a1 > a0 ? 1 : -1;
  // In the order the pile meets them. The sign of the change of the value
  // just before an extremum, in that order, tells a peak (the value grew
  // toward it in magnitude along the travel, as the loading drives it) from
  // a valley; a valley crossed is judged against the peak met before it,
  // whose fall the pile was on. That sign is the same whichever way the
  // head travels: moving toward smaller abscissae, the segment met just
  // before the extremum is the one after it in ascending order, whose sign
  // is the opposite of rise, and read backward it changes sign again. (A
  // head pulled out, twisted the negative way, met its pull-out peak as a
  // valley and was judged against the compression peak.)
  for (int i = 0; i < ne; ++i) {
    const int j = dir > 0 ? i : ne - 1 - i;
    const double x = c.xk(k_of[j]);
    if (!(x > lo && x < hi)) continue;
    const int before = rise[j];
    // The peak this extremum belongs to: itself, or the one met before it.
    int pk = j;
    if (i > 0 && c.yk(k_of[j]) * before < 0.0) pk = dir > 0 ? j - 1 : j + 1;
    const int before_pk = rise[pk];
    const double ypk = c.yk(k_of[pk]);
    const bool snap = inside && (v1 - ypk) * before_pk > 0.0;
    if (!r.crossed || (snap && !r.snap)) {
      const int e = snap ? pk : j;
      const int k = k_of[e];
      r.x = c.xk(k);
      r.y = c.yk(k);
      r.fall = dir > 0 ? segment_slope(c, k + 1) : segment_slope(c, k);
      // The turn after it in the order of travel, where the curve stops
      // falling: none, and the fall goes on to the end of the curve.
      const int next = dir > 0 ? e + 1 : e - 1;
      r.drop = next >= 0 && next < ne ? std::fabs(c.yk(k) - c.yk(k_of[next]))
                                      : std::numeric_limits<double>::infinity();
      r.regain = std::numeric_limits<double>::infinity();
      const int up = rise[e];
      for (int m = k + dir; m >= 1 && m <= c.n; m += dir) {
        const double ym = c.yk(m);
        if (!((ym - r.y) * up > 0.0)) continue;
        // Back at the extremum's value on the segment from m - dir to m.
        const double yp = c.yk(m - dir), xp = c.xk(m - dir);
        const double xr = ym != yp ? xp + (c.xk(m) - xp) * (r.y - yp) / (ym - yp) : xp;
        r.regain = std::fabs(xr - r.x);
        break;
      }
    }
    r.crossed = true;
    if (snap) {
      r.snap = true;
      return r;
    }
  }
  return r;
}

}  // namespace karvo
