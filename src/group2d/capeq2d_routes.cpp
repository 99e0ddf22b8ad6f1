// Result routing of the plane cap equilibrium: what one analysis hands on,
// by the mode of the current point. In this order, each ending the call:
//   - a flexibility run of one degree: the cap response and flexibility
//     records that the flexibility estimation reads back;
//   - a pushover point: the point's line of the pushover cap table and the
//     pile results of the point;
//   - a stiffness-estimation level: the target check, the equivalent
//     stiffness matrix at the origin and the equivalent stiffnesses of the
//     piles;
//   - every other analysis: the cap tables of the reports, the cap envelopes,
//     the status line, the result pass over all piles and the result writer.
// Every route reports the state of the last converged load fraction, and no
// division is made by a value that may be zero. Caller's thread; the result
// passes fork the parallel force sum.
#include <cmath>
#include <string>

#include "group2d/capeq2d_parts.h"
#include "group2d/group2d.h"
#include "model/capresults.h"
#include "model/capstate2d.h"
#include "model/casestate.h"
#include "model/files.h"
#include "model/input.h"
#include "model/options.h"
#include "model/pointplan.h"
#include "model/reportstate.h"
#include "model/runstate.h"
#include "model/storage.h"
#include "model/units.h"
#include "pile/group_reports.h"
#include "pile/step_reports.h"
#include "runctl/channels.h"
#include "runctl/fieldwriters.h"
#include "runctl/format_items.h"
#include "runctl/runctl.h"
#include "runctl/unitconv.h"

namespace karvo {

pushover_line_fn PLANE_WRPUSH = nullptr;

namespace {

constexpr double LOAD_TINY = 1.0e-14;  // a load or target at or below this is not divided by
constexpr int PLANE_DIM = 2;

void lines(int lu, std::initializer_list<std::string> ls) {
  for (const std::string& s : ls) chan_line(lu, s);
}
template <int N>
std::string lbl(const ftext<N>& t) {
  return std::string(t.c, N);
}

// Record of the flexibility and cap response scratch files: the level and n
// reals.
void level_record(int lu, int level, const double* v, int n) {
  if (chan_is_open(lu)) chan_line(lu, scratch_record(level, v, n));
}

// A row of reals: lead blanks, then each value in width w with nd digits.
void row(int lu, int lead, int w, int nd, std::initializer_list<double> v) {
  WRBLNK(lu, lead);
  for (double x : v) WRREAL(lu, w, nd, x);
  WREOL(lu);
}

// The result pass: the pile solutions store their results of the state U
// (IPHASE 1) or their equivalent stiffnesses (IPHASE 2); their pile result
// records go to the pile result scratch file.
// F: the pile force sum at U.
void result_pass(int phase, const double* U, double* F, int& istat) {
  RUN.IPHASE = phase;
  chan_open(LUPRES, FILES.FNPRES, open_kind::emptied);
  FVEC2D(F, U, istat);
  chan_close(LUPRES);
}

// The result pass of the state that the route reports. A state reached in
// part is solved under its own fraction of the soil movement, with its pile
// warnings buffered and then reported (those the stepping left were the
// failed next step's).
void state_result_pass(const capeq2d_end& e, double* F, int& istat) {
  if (!e.tells_state) {
    result_pass(1, e.U, F, istat);
    return;
  }
  soil_movement_at(e.tconv);
  buffered_pass([&] { result_pass(1, e.U, F, istat); }, istat);
  report_pile_warnings_2d();
  chan_flush(LURUN);
}

bool flexibility(capeq2d_end& e) {
  if (CASEST.KESTMD != 2) return false;
  const int ip = CASEST.IPOINT, lev = CASEST.ITLEV;
  const double load = ip >= 1 && ip <= 3 ? e.Pc[ip - 1] : 0.0;
  double first[7] = {load, e.U[0], e.U[1], e.U[2]}, f[6] = {};
  for (int i = 0; i < 3; ++i) f[i] = std::fabs(load) >= LOAD_TINY ? e.U[i] / load : e.U[i];
  level_record(LUCAPR, lev, first, 4);
  level_record(LUCAPR, lev, f, 3);
  level_record(LUFLEX, lev, f, 3);
  // The estimation also reads the records from memory. A point reached in
  // part: its flexibility is that of the load reached, not of the point's
  // load; the tables mark it, and every report says so.
  const bool part = e.tconv < 1.0 - RUN.YMIN;
  FLXMEM.keep(ip, lev, lev, first, f, f, part ? e.tconv : 1.0);
  if (part) {
    capeq2d_status(("    2 SOLUTION AT " + fmt_f(8, 2, e.tconv * 100.0) + " % OF THE TOTAL LOAD").c_str());
    const double whole = ip >= 1 && ip <= 3 ? e.P[ip - 1] : 0.0;
    partial_load_warning(e.tconv, e.stopped, partial_kind::flexibility,
                         flexibility_point_line(ip, lev, load, whole, PLANE_DIM));
  } else {
    capeq2d_status("    1 ANALYSIS COMPLETED");
  }
  return true;
}

bool pushover(capeq2d_end& e, int& istat, cap_loads& FC, cap_loads& UC) {
  if (CASEST.IPUSH <= 0) return false;
  const double* F = e.at_point ? e.w : e.Pc;
  FC.zero();
  UC.zero();
  for (int i = 1; i <= 3; ++i) {
    FC(i) = F[i - 1];
    UC(i) = e.U[i - 1];
  }
  // A point reached in part says so (its loads are those of the fraction
  // that converged).
  if (e.tconv - 1.0 >= -RUN.YMIN)
    capeq2d_status("    1 ANALYSIS COMPLETED");
  else
    capeq2d_status(("    2 SOLUTION AT " + fmt_f(8, 2, e.tconv * 100.0) + " % OF THE TOTAL LOAD").c_str());
  double F_piles[3];
  state_result_pass(e, F_piles, istat);
  if (PLANE_WRPUSH) {
    int kp = CASEST.NPPTSC, ndim = PLANE_DIM, ip = CASEST.IPOINT;
    double pf = CAP2D.PFACT;
    PLANE_WRPUSH(kp, ndim, ip, pf, FC, UC);
  }
  // The loads shown are those of the fraction reached, not the factor's.
  if (e.tconv - 1.0 < -RUN.YMIN) partial_load_warning(e.tconv, e.stopped, partial_kind::pushover);
  // The passive force of the state kept, which the pile forces of the point
  // balance the load with.
  if (passive_reported_2d()) passive_data(e.Fpas, e.Xpas);
  ENVEWR2DP();
  RUN.IPHASE = 0;
  return true;
}

// Target check of a stiffness-estimation level; false when the plain route
// must follow instead (single pass in target mode, or a failed level).
// done: the level ends here (a trial off its target, which the next target
// iteration refines); missed: the search's last analysis is off its target
// (err, a part).
bool target_check(bool& done, double tconv, bool& missed, double& err) {
  done = false;
  missed = false;
  err = 0.0;
  cap_state_2d& c = CAP2D;
  if (c.ITSTAT <= 0) return false;
  if (c.ITSTAT == 1 || c.ITSTAT == 2) {
    // A zero target counts as reached (as in the spatial model); no target
    // is divided by.
    err = CASEST.DTARG != 0.0 ? std::fabs((CASEST.DCOMP - CASEST.DTARG) / CASEST.DTARG) : 0.0;
    chan_line(LURUN, "");
    chan_line(LURUN, fmt_x(5) + "STIFFNESS ESTIMATION, " +
                         (c.ITSTAT == 1 ? std::string(" MAX. ITER. REACHED, ") : std::string()) +
                         " COMPUTED DEF.: " + fmt_f(11, 4, CASEST.DCOMP) + " TARGET DEF.: " +
                         fmt_f(11, 4, CASEST.DTARG) + " ERROR(%): " + fmt_f(11, 4, err * 100.0));
    if (c.ITSTAT == 1) missed = err > PLAN.TTOL / 100.0;
    if (c.ITSTAT == 2) {
      if (err > PLAN.TTOL / 100.0) {
        // A trial stopped short says so: the next factor is steered by the
        // displacement it did reach.
        int code = 0;
        capeq2d_status(target_trial_status(tconv, code).c_str());
        done = true;
        return true;
      }
      c.ITSTAT = 0;
    }
  } else if (c.ITSTAT == 3) {
    c.ITSTAT = 0;
  }
  return true;
}

bool stiffness_level(capeq2d_end& e, int& istat, cap_loads& FC, cap_loads& UC) {
  if (CAP2D.ITARG != 1) return false;
  FC.zero();
  UC.zero();
  for (int i = 1; i <= 3; ++i) {
    FC(i) = e.Pc[i - 1];
    UC(i) = e.U[i - 1];
  }
  if (CAP2D.ITSTAT > 0 && PLAN.ITDOF >= 1 && PLAN.ITDOF <= 3) {
    CASEST.DCOMP = e.U[PLAN.ITDOF - 1];
    CASEST.DREACH = e.tconv < 1.0 - RUN.YMIN ? e.tconv : 1.0;
  }
  bool done = false, missed = false;
  double err = 0.0;
  if (!target_check(done, e.tconv, missed, err)) return false;
  if (done) return true;
  // A level reached in part: its matrix is the secant at the load reached.
  const bool part = e.tconv < 1.0 - RUN.YMIN;
  if (part)
    partial_load_warning(e.tconv, e.stopped, partial_kind::held_level,
                         stiffness_level_line(CASEST.IPOINT, PLAN.TFACT));
  if (missed) target_missed_warning(CASEST.DCOMP, CASEST.DTARG, err);
  chan_line(LUEQVS, fmt_x(5) + "* EQV. STIFFNESS MATRIX AT ORIGIN *");
  for (int i = 0; i < 3; ++i) row(LUEQVS, 5, 19, 5, {e.S[i], e.S[i + 3], e.S[i + 6]});
  double F_piles[3];
  result_pass(2, e.U, F_piles, istat);
  if (istat != 0) return true;
  REPST.KPRCUR = CASEST.KPRINT;
  REPST.NPRCUR = CASEST.NPRSTP;
  WREQSTF2D();
  PLAN.KEQVS = 1;  // the level's springs can be reloaded
  RUN.IPHASE = 0;
  if (part) capeq2d_status(("    2 SOLUTION AT " + fmt_f(8, 2, e.tconv * 100.0) + " % OF THE TOTAL LOAD").c_str());
  else if (missed) capeq2d_status(target_missed_status(err).c_str());
  else capeq2d_status("    1 ANALYSIS COMPLETED");
  return true;
}

// Tables of the point of definition (results, then summary).
void point_tables(const double* XP, const double* Ppt, const double* Upt, const char* mL,
                  const char* mD) {
  const std::string l2 = lbl(UNITS.UNLEN2), fk = lbl(UNITS.UNFRCK);
  for (int lu : {LURES, LUSUM}) {
    lines(lu, {"", "", fmt_x(5) + "* POINT OF DEFINITION" + " DISPLACEMENT/LOADS *", "", "",
               fmt_x(10) + "  COORD. X ," + lbl(UNITS.UNLNL2) + fmt_x(6) + "   COORD. Y ," +
                   lbl(UNITS.UNLNL2)});
    row(lu, 5, 19, 5, {CVIN2FT(XP[0]), CVIN2FT(XP[1])});
    lines(lu, {"", "", fmt_x(5) + "* CONCENTRATED LOAD" + " AT SPECIFIED POINT *", "",
               fmt_x(13) + "VERT. LOAD," + fk + mL[0] + fmt_x(3) + "HORI. LOAD," + fk + mL[1] +
                   fmt_x(3) + "MOMENT," + lbl(UNITS.UNFRK3) + lbl(UNITS.UNDASH) + l2 + mL[2]});
    row(lu, 10, 18, 5, {CVLB2K(Ppt[0]), CVLB2K(Ppt[1]), CVLB2K(Ppt[2])});
    lines(lu, {"", "", fmt_x(5) + "* DISPLACEMENT OF GROUPED PILE " + "FOUNDATION AT SPECIFIED POINT *", "",
               fmt_x(16) + "VERTICAL," + l2 + mD[0] + fmt_x(5) + "HORIZONTAL," + l2 + mD[1] + fmt_x(4) +
                   "ROTATION," + lbl(UNITS.UNRAD) + mD[2]});
    row(lu, 10, 18, 5, {Upt[0], Upt[1], Upt[2]});
  }
}

// Heading of the table of the cap at the origin (results or summary file).
void origin_heading(int lu) {
  lines(lu, {"", "", "", fmt_x(5) + "* TABLE L *   COMPUTATION ON PILE CAP"});
}
// The cap at the origin on the summary scratch file and the results data file.
void origin_records(const double* Pfin, const double* U) {
  const std::string k3 = lbl(UNITS.UNFRK3), l2 = lbl(UNITS.UNLEN2);
  lines(LUSUMS, {"", fmt_x(5) + "* EQUIVALENT CONCENTRATED LOAD AT ORIGIN *",
                 fmt_x(11) + "LOAD X," + k3 + fmt_x(5) + "LOAD Y," + k3 + fmt_x(3) + " MOM Z," + k3 +
                     lbl(UNITS.UNDASH) + l2});
  row(LUSUMS, 7, 15, 5, {CVLB2K(Pfin[0]), CVLB2K(Pfin[1]), CVLB2K(Pfin[2])});
  lines(LUSUMS, {"", fmt_x(5) + "* DISPLACEMENT OF GROUPED PILE " + "FOUNDATION AT ORIGIN *",
                 fmt_x(12) + "DISP X," + l2 + fmt_x(6) + "DISP Y," + l2 + fmt_x(5) + " ROT Z," +
                     lbl(UNITS.UNRAD)});
  row(LUSUMS, 7, 15, 5, {U[0], U[1], U[2]});
  cap_origin_data(Pfin, U);
}

// Passive resistance of an embedded cap at the converged iteration.
void passive_table(const capeq2d_end& e) {
  if (CASEST.KPRINT >= 0) {
    for (int lu : {LURES, LUSUM}) lines(lu, {"", "", fmt_x(5) + "* PASSIVE RESISTANCE IN PILE CAP *"});
    for (int lu : {LURES, LUSUM})
      lines(lu, {"", fmt_x(14) + "HORI. LOAD," + fmt_a(lbl(UNITS.UNFRK3), 3) + fmt_x(6) + "POSITION," +
                         fmt_a(lbl(UNITS.UNLENL), 3) + fmt_x(6) + "EQ. DIAM," + fmt_a(lbl(UNITS.UNLNL2), 3)});
    for (int lu : {LURES, LUSUM})
      row(lu, 10, 18, 5, {CVLB2K(e.Fpas), CVIN2FT(e.Xpas), CVIN2FT(INPUT.CAPWID)});
  }
  passive_data(e.Fpas, e.Xpas);
  CAPRES.passive_envelope(e.Fpas, 0.0, e.Xpas);
}

void plain(capeq2d_end& e, int& istat, cap_loads& FC, cap_loads& UC) {
  // A state reached in part is solved first, so that its own pile warnings
  // stand above its tables.
  double F_piles[3];
  if (e.tells_state) {
    RUN.IPHASE = 1;
    state_result_pass(e, F_piles, istat);
  }
  if (OPT.KREDF > 0) reduction_factor_table(2);
  double Pfin[3] = {e.Pc[0], e.Pc[1], e.Pc[2]}, PLfin[3] = {};
  for (int i = 0; i < 3; ++i) PLfin[i] = e.PL[i] * e.tconv;
  origin_heading(LURES);
  if (e.at_point) {
    // The pile force sum, with the given loads put back at the point.
    for (int i = 0; i < 3; ++i) Pfin[i] = e.w[i];
    double Upt[3] = {}, Ppt[3] = {};
    char mL[3], mD[3];
    int flag = 0;
    PTTRANS2D(e.U, Pfin, e.XP, Upt, Ppt, PLfin, e.IDOF, flag);
    DOFMARK2D(e.IDOF, mL, mD);
    if (flag == 1) point_tables(e.XP, Ppt, Upt, mL, mD);
  }
  cap_origin_table(LURES, Pfin, e.U, 10);
  lines(LURES, {"", "", fmt_x(10) + "NUMBER OF ITERATIONS = " + fmt_i(3, e.k)});
  lines(LURUN, {"", fmt_x(10) + "NUMBER OF GLOBAL ITERATIONS = " + fmt_i(4, e.k), ""});
  chan_flush(LURUN);
  origin_records(Pfin, e.U);
  if (PLAN.ITDOF >= 1 && PLAN.ITDOF <= 3) CASEST.DCOMP = e.U[PLAN.ITDOF - 1];
  origin_heading(LUSUM);
  cap_origin_table(LUSUM, Pfin, e.U, 10);
  CAPENV2D(Pfin, e.U);
  if (e.tconv - 1.0 >= -RUN.YMIN) {
    capeq2d_status("    1 ANALYSIS COMPLETED");
  } else {
    const std::string p = fmt_f(8, 2, e.tconv * 100.0);
    // (a level of an estimation tells every warning of its failed step:
    // its results report tells nothing else of the stepping)
    partial_load_warning(e.tconv, e.stopped, CASEST.KEST >= 1 ? partial_kind::level : partial_kind::plain,
                         estimation_level_line());
    capeq2d_status(("    2 SOLUTION AT " + p + " % OF THE TOTAL LOAD").c_str());
    if (CASEST.KESTMD == 0) envelope_partial_member(CASEST.ICOMB > 0 ? CASEST.ICOMB : CASEST.ILC, e.tconv);
  }
  RUN.IPHASE = 1;
  if (passive_reported_2d()) passive_table(e);
  if (CASEST.KPRINT > 0)
    for (int lu : {LURES, LUSUM})
      lines(lu, {"", "", "", fmt_x(5) + "* TABLE M *   COMPUTATION ON INDIVIDUAL PILE"});
  if (!e.tells_state) result_pass(1, e.U, F_piles, istat);
  if (istat != 0) return;
  // The caller also receives the force that the piles and the embedded cap
  // carry at the reported state, and that state.
  FC.zero();
  UC.zero();
  for (int i = 1; i <= 3; ++i) {
    FC(i) = F_piles[i - 1] - e.Q[i - 1];
    UC(i) = e.U[i - 1];
  }
  REPST.KPRCUR = CASEST.KPRINT;
  REPST.NPRCUR = CASEST.NPRSTP;
  ENVEWR2D(0, 0);
  if (CASEST.KESTMD == 0) CASEST.NENVS += 1;
}

}  // namespace

void capeq2d_status(const char* line) {
  chan_line(LUSTAT, line);
  REPST.last_status = line;
}

bool passive_reported_2d() { return OPT.KCAPEMB >= 1 && (INPUT.IPASM == 0 || INPUT.IPASM == 1); }

void passive_data(double force, double level) {
  chan_line(LUDATA, "* PASSIVE RESISTANCE IN PILE CAP *");
  WRREAL(LUDATA, 18, 8, force);
  WRBLNK(LUDATA, 5);
  WRREAL(LUDATA, 18, 8, level);
  WREOL(LUDATA);
}

void cap_origin_table(int lu, const double* P, const double* U, int lead) {
  const std::string l2 = lbl(UNITS.UNLEN2), fk = lbl(UNITS.UNFRCK);
  lines(lu, {"", "", fmt_x(5) + "* EQUIVALENT CONCENTRATED LOAD AT ORIGIN *", "",
             fmt_x(13) + "VERT. LOAD," + fk + fmt_x(4) + "HORI. LOAD," + fk + fmt_x(4) + "MOMENT," +
                 lbl(UNITS.UNFRK3) + lbl(UNITS.UNDASH) + l2});
  row(lu, lead, 18, 5, {CVLB2K(P[0]), CVLB2K(P[1]), CVLB2K(P[2])});
  lines(lu, {"", "", fmt_x(5) + "* DISPLACEMENT OF GROUPED PILE " + "FOUNDATION AT ORIGIN *", "",
             fmt_x(16) + "VERTICAL," + l2 + fmt_x(6) + "HORIZONTAL," + l2 + fmt_x(5) + "ROTATION," +
                 lbl(UNITS.UNRAD)});
  row(lu, lead, 18, 5, {U[0], U[1], U[2]});
}

void cap_origin_data(const double* P, const double* U) {
  auto data_row = [](const double* v) {
    for (int i = 0; i < 3; ++i) {
      WRREAL(LUDATA, 18, 8, v[i]);
      WRBLNK(LUDATA, 5);
    }
    WREOL(LUDATA);
  };
  lines(LUDATA, {fmt_x(5) + "* TABLE L *   COMPUTATION ON PILE CAP",
                 "* EQUIVALENT CONCENTRATED LOAD AT ORIGIN *"});
  data_row(P);
  chan_line(LUDATA, "* DISPLACEMENT OF PILE CAP AT ORIGIN *");
  data_row(U);
}

void capeq2d_flex_failure() {
  const int lev = CASEST.ITLEV, ip = CASEST.IPOINT;
  const double zero[7] = {}, unit[6] = {ip == 1 ? 1.0 : 0.0, ip == 2 ? 1.0 : 0.0, ip == 3 ? 1.0 : 0.0};
  level_record(LUCAPR, -lev, zero, 4);
  level_record(LUCAPR, -lev, zero, 3);
  level_record(LUFLEX, lev, unit, 3);
  FLXMEM.keep(ip, lev, -lev, zero, zero, unit);
}

void capeq2d_route(capeq2d_end& e, int& istat, cap_loads& FC, cap_loads& UC) {
  if (flexibility(e)) return;
  if (pushover(e, istat, FC, UC)) return;
  if (stiffness_level(e, istat, FC, UC)) return;
  plain(e, istat, FC, UC);
}

}  // namespace karvo
