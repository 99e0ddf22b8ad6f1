// Closing passes of the cap equilibrium that serve the point plan of a load
// case: the records of a flexibility run, the pass of a pushover point and
// the equivalent-stiffness pass of a stiffness-estimation level.
//
// Main thread only; the result-pass force evaluations run the worker threads.
#include <cmath>
#include <string>

#include "group3d/capeq_parts.h"
#include "model/casestate.h"
#include "model/files.h"
#include "model/options.h"
#include "model/pointplan.h"
#include "model/reportstate.h"
#include "model/runstate.h"
#include "pile/dense.h"
#include "pile/group_reports.h"
#include "runctl/channels.h"
#include "runctl/format_items.h"
#include "runctl/runctl.h"

namespace karvo {

namespace {

// Loads below this magnitude do not divide a displacement (flexibility run).
const double LOAD_TINY = 1.0E-14;

// One scratch record on channel lu when the plan opened it.
void record(int lu, int k, const double* v, int n) {
  if (chan_is_open(lu)) chan_line(lu, scratch_record(k, v, n));
}

// Cap load of the state reached: the full load times the last converged
// fraction, so that the reported load always belongs to the reported
// displacement (a failed attempt's load never stands beside it).
// A case given at a point carries what the piles carry at that state.
void reached_load(capeq_state& s) {
  if (s.at_point) NEG6(s.QCONV.v, s.P->v);
  else
    for (int i = 1; i <= 6; ++i) (*s.P)(i) = s.P0(i) * s.TCONV;
}

// Runtime line of a target check: computed and target deflection and the
// error in percent.
void target_line(bool max_iter, double e) {
  chan_line(LURUN, "");
  chan_line(LURUN, std::string("     STIFFNESS ESTIMATION, ") + (max_iter ? " MAX. ITER. REACHED, " : "") +
                       " COMPUTED DEF.: " + fmt_f(11, 4, CASEST.DCOMP) + " TARGET DEF.: " +
                       fmt_f(11, 4, CASEST.DTARG) + " ERROR(%): " + fmt_f(11, 4, 100.0 * e));
}

}  // namespace

// Records of a flexibility run in which no load step converged, or that
// stopped on a pile solution or a singular cap matrix: -k with zeros on the
// cap response scratch file, the unit vector of the loaded degree of freedom
// on the flexibility scratch file. One record set per level in every case,
// so that the readers find their counts.
void capeq_flex_failed() {
  if (CASEST.KESTMD != 2) return;
  const double zero[7] = {};
  record(LUCAPR, -CASEST.ITLEV, zero, 7);
  record(LUCAPR, -CASEST.ITLEV, zero, 6);
  double unit[6] = {};
  if (CASEST.IPOINT >= 1 && CASEST.IPOINT <= 6) unit[CASEST.IPOINT - 1] = 1.0;
  record(LUFLEX, CASEST.ITLEV, unit, 6);
  FLXMEM.keep(CASEST.IPOINT, CASEST.ITLEV, -CASEST.ITLEV, zero, zero, unit);
}

bool capeq_plan_pass(capeq_state& s, cap_loads& FC, cap_loads& UC, int& istat, bool partial,
                     const char* stopped) {
  // Flexibility run of degree of freedom d = IPOINT at level ITLEV.
  if (CASEST.KESTMD == 2) {
    reached_load(s);
    const int d = CASEST.IPOINT;
    const double pd = d >= 1 && d <= 6 ? (*s.P)(d) : 0.0;
    double a[7] = {pd}, c[6];
    for (int i = 1; i <= 6; ++i) {
      a[i] = s.U(i);
      c[i - 1] = std::fabs(pd) < LOAD_TINY ? s.U(i) : s.U(i) / pd;
    }
    record(LUCAPR, CASEST.ITLEV, a, 7);
    record(LUCAPR, CASEST.ITLEV, c, 6);
    record(LUFLEX, CASEST.ITLEV, c, 6);
    // A point reached in part: its flexibility is that of the load reached,
    // not of the point's load; the tables mark it, and every report says so.
    const double reached = s.TCONV < 1.0 - RUN.YMIN ? s.TCONV : 1.0;
    FLXMEM.keep(d, CASEST.ITLEV, CASEST.ITLEV, a, c, c, reached);
    if (reached < 1.0) {
      capeq_status_line(2, "    2 SOLUTION AT " + fmt_f(8, 2, 100.0 * s.TCONV) + " % OF THE TOTAL LOAD");
      const double load = d >= 1 && d <= 6 ? s.P0(d) : 0.0;
      partial_load_warning(s.TCONV, stopped, partial_kind::flexibility,
                           flexibility_point_line(d, CASEST.ITLEV, pd, load, 3));
    } else {
      capeq_status_line(1, "    1 ANALYSIS COMPLETED");
    }
    return true;
  }

  // Pushover point: the cap line of the point and the pile results of the
  // state reached. A point reached in part says so in its status line.
  if (CASEST.IPUSH >= 1) {
    reached_load(s);
    // A case given at a point: the load is what the piles carry, given loads
    // and reactions of the given displacements together.
    if (s.at_point) NEG6(s.QCONV.v, s.P->v);
    UC = s.U;
    FC = *s.P;
    if (s.TCONV < 1.0 - RUN.YMIN)
      capeq_status_line(2, "    2 SOLUTION AT " + fmt_f(8, 2, 100.0 * s.TCONV) + " % OF THE TOTAL LOAD");
    else
      capeq_status_line(1, "    1 ANALYSIS COMPLETED");
    RUN.IPHASE = 1;
    if (partial) state_result_pass(s, istat);
    else result_pass(s, istat);
    int ndim = OPT.NDIM;
    int ip = CASEST.IPOINT;
    double pf = ip >= 1 && ip <= MXPFACT ? PLAN.PFACTC(ip) : 0.0;
    WRPUSH(CASEST.NPPTSC, ndim, ip, pf, FC, UC);
    // The loads shown are those of the fraction reached, not the factor's.
    if (partial) partial_load_warning(s.TCONV, stopped, partial_kind::pushover);
    write_passive_point(s);
    ENVEWRP();
    RUN.IPHASE = 0;
    return true;
  }

  // Stiffness-estimation level.
  if (PLAN.ITARG != 1) return false;
  reached_load(s);
  FC = *s.P;
  UC = s.U;
  if (PLAN.ITSTAT < 1) return false;  // single pass in target mode, or failed: the normal pass
  CASEST.DCOMP = PLAN.ITDOF >= 1 && PLAN.ITDOF <= 6 ? s.U(PLAN.ITDOF) : 0.0;
  CASEST.DREACH = s.TCONV < 1.0 - RUN.YMIN ? s.TCONV : 1.0;
  // A zero target counts as reached; no target is divided by.
  const double e = CASEST.DTARG != 0.0 ? std::fabs((CASEST.DCOMP - CASEST.DTARG) / CASEST.DTARG) : 0.0;
  // The search's last analysis off its target: the level missed it.
  bool missed = false;
  if (PLAN.ITSTAT == 1) {
    target_line(true, e);
    missed = e > PLAN.TTOL / 100.0;
  } else if (PLAN.ITSTAT == 2) {
    target_line(false, e);
    if (e > PLAN.TTOL / 100.0) {
      // A trial stopped short says so: the next factor is steered by the
      // displacement it did reach.
      int code = 0;
      const std::string line = target_trial_status(s.TCONV, code);
      capeq_status_line(code, line);
      return true;
    }
    PLAN.ITSTAT = 0;
  } else if (PLAN.ITSTAT == 3) {
    PLAN.ITSTAT = 0;
  }
  chan_flush(LURUN);
  // A level reached in part: its matrix is the secant at the load reached.
  if (partial)
    partial_load_warning(s.TCONV, stopped, partial_kind::held_level,
                         stiffness_level_line(CASEST.IPOINT, PLAN.TFACT));
  if (missed) target_missed_warning(CASEST.DCOMP, CASEST.DTARG, e);
  // The cap stiffness of the last iteration, then the pile blocks.
  if (chan_is_open(LUEQVS)) {
    chan_line(LUEQVS, "     * EQV. STIFFNESS MATRIX AT ORIGIN *");
    for (int i = 1; i <= 6; ++i) {
      WRBLNK(LUEQVS, 5);
      for (int j = 1; j <= 6; ++j) WRREAL(LUEQVS, 19, 5, s.K[cm_at(i, j, 6)]);
      WREOL(LUEQVS);
    }
  }
  RUN.IPHASE = 2;
  result_pass(s, istat);
  REPST.KPRCUR = CASEST.KPRINT;
  REPST.NPRCUR = CASEST.NPRSTP;
  if (chan_is_open(LUEQVS)) WREQSTF();
  PLAN.KEQVS = 1;
  RUN.IPHASE = 0;
  if (partial) capeq_status_line(2, "    2 SOLUTION AT " + fmt_f(8, 2, 100.0 * s.TCONV) + " % OF THE TOTAL LOAD");
  else if (missed) capeq_status_line(TARGET_MISSED_STATUS, target_missed_status(e));
  else capeq_status_line(1, "    1 ANALYSIS COMPLETED");
  return true;
}

}  // namespace karvo
