// Closing pass of the cap equilibrium: the pile warnings kept from the last
// force evaluation, the outcome and its status line for the host, and the
// result pass that stores the pile results of the state reached.
//
// Built here: the normal result pass of a plain case or combination (the
// reported load, Table L, the partial-load warning, the pile results of the
// final state and their reports); the point-plan passes (flexibility
// records, pushover points, stiffness levels) are in closing_plan.cpp.
#include <string>
#include <vector>

#include "group3d/capeq_parts.h"
#include "group3d/results_writer.h"
#include "model/casestate.h"
#include "model/files.h"
#include "model/options.h"
#include "model/pilestate.h"
#include "model/pointplan.h"
#include "model/pystate.h"
#include "model/reportstate.h"
#include "model/runstate.h"
#include "model/status.h"
#include "pile/group_reports.h"
#include "pile/step_reports.h"
#include "runctl/channels.h"
#include "runctl/format_items.h"

namespace karvo {

namespace {

// Width of a copied warning line.
constexpr int MSG_LINE = 256;

bool to_results() { return CASEST.KEST < 1 && CASEST.IPUSH <= 0; }

// Copies the n records (3 lines each) of the message buffer file to the
// results file and the runtime log. Returns false when it cannot be read.
bool copy_buffered(int n) {
  std::vector<std::string> lines;
  const bool whole = read_pile_records(n, MSG_LINE, lines);
  lines.resize(std::size_t(3 * n), std::string(MSG_LINE, ' '));
  for (const std::string& line : lines) {
    if (to_results()) chan_line(LURES, line);
    chan_line(LURUN, line);
  }
  return whole;
}

// Summary of one kind of buffered pile warning: three lines to the results
// file, one to the runtime log. With the curves' ends kept as limits
// (KLSEND = 1) a pile past an end carries the end's load: both files say it
// reached its maximum, as its records below do.
void warning_summary(const char* what, const char* l2, const char* l3, const char* l3b,
                     const char* reached) {
  const std::string w = "     ** WARNING **  ";
  const std::string head = OPT.KLSEND != 1 ? w + what : w + "SOME PILES REACHED MAXIMUM" + reached;
  if (to_results()) {
    chan_line(LURES, "");
    chan_line(LURES, head);
    chan_line(LURES, fmt_x(20) + l2);
    chan_line(LURES, fmt_x(20) + l3 + l3b);
  }
  chan_line(LURUN, "");
  chan_line(LURUN, head);
}

// The summaries of the buffered pile warnings counted now, then their
// records. True when there were any.
bool report_pile_warnings(int& istat) {
  bool any = false;
  if (PILEST.NWBEAR > 0) {
    warning_summary("SOME PILES MAY FAIL IN BEARING!", "AXIAL DISPLACEMENT ESTIMATED IS LARGER THAN",
                    "MAXIMUM DISPLACEMENT DEFINED", " IN AXIAL LOAD-DISPLACEMENT CURVE", " IN BEARING!");
    any = true;
  }
  if (PILEST.NWPULL > 0) {
    warning_summary("SOME PILES MAY FAIL IN PULL OUT!", "AXIAL DISPLACEMENT ESTIMATED IS SMALLER THAN",
                    "MINIMUM DISPLACEMENT DEFINED", " IN AXIAL LOAD-DISPLACEMENT CURVE", " IN PULL OUT!");
    any = true;
  }
  if (PILEST.NWTORS > 0) {
    warning_summary("SOME PILES MAY FAIL IN TORSION!", "TORSIONAL ROTATION ESTIMATED IS LARGER/SMALLER",
                    "THAN MAXIMUM/MINIMUM ROTATION DEFINED", " IN TORQUE-ROTATION CURVE", " IN TORSION!");
    any = true;
  }
  if (any && !copy_buffered(PILEST.NWBEAR + PILEST.NWPULL + PILEST.NWTORS) && istat == 0)
    istat = ST_MSG_BUFFER_FILE;
  return any;
}

// An analysis that ended without a result: the warning that no state was
// reached, the flexibility records of a failed level, the pushover note, the
// failed stiffness level.
void no_result(int code, const std::string& text, const char* why) {
  no_state_warning();
  capeq_flex_failed();
  capeq_status_line(code, text);
  if (CASEST.IPUSH > 0) {
    const int ip = CASEST.IPOINT;
    pushover_no_state_note(ip, ip >= 1 && ip <= MXPFACT ? PLAN.PFACTC(ip) : 0.0, why);
  }
  if (PLAN.ITARG == 1) PLAN.ITSTAT = -1;
}

}  // namespace

void capeq_status_line(int code, const std::string& text) {
  chan_line(LUSTAT, text);
  CAPEQ_LAST.status_line = code;
  REPST.last_status = text;
}

void capeq_close(capeq_state& s, cap_loads& FC, cap_loads& UC, int& istat) {
  capeq_progress(s, progress_moment::after_loop);
  const bool none = s.ISTEP == 1 && s.KLAST == -1;
  // A state reached in part: the last force evaluation was the failed next
  // step's, and so are its pile warnings. They are kept to be told as that
  // step's; the state's own come from its result pass.
  const bool partial = !none && s.TCONV < 1.0 - RUN.YMIN;
  const int ierrg_step = s.IERRG;
  const int nbuf = PILEST.NWBEAR + PILEST.NWPULL + PILEST.NWTORS;
  if (nbuf > 0) s.IERRG = IERRG_PILES_MAY_FAIL;
  // The target search of a stiffness level stops where piles of the state
  // it measures pass the end of their curves: of a state reached in part,
  // those counted when it was kept (the warnings of the last evaluation are
  // the failed next step's, which says nothing of the state).
  if (PLAN.ITARG == 1 && (partial ? s.path.ends : nbuf) > 0) PLAN.ITSTAT = -1;
  // Every pass of a state reached in part (the normal pass, a pushover
  // point, a flexibility point, a stiffness level) tells the failed step's
  // warnings beside it, as the reason it stopped short.
  const bool tells_state = partial;
  if (tells_state) {
    if (nbuf > 0) {
      if (!read_pile_records(nbuf, MSG_LINE, FAILED_STEP.records) && istat == 0) istat = ST_MSG_BUFFER_FILE;
      FAILED_STEP.records_to_results = true;
    }
  } else {
    // A trial of a stiffness level's target search that reached no state
    // is the log's to tell; the level's reports tell how the level ended.
    if (PLAN.ITARG == 1 && none) FAILED_STEP.blocks.clear();
    else failed_step_flush();
    if (nbuf > 0 && none) diverged_records_heading();
    if (nbuf > 0) report_pile_warnings(istat);
  }
  chan_flush(LURUN);

  CAPEQ_LAST.U = s.U;
  CAPEQ_LAST.TCONV = s.TCONV;
  CAPEQ_LAST.ISTEP = s.ISTEP;
  CAPEQ_LAST.ITER = s.ITER;
  CAPEQ_LAST.KLAST = s.KLAST;
  CAPEQ_LAST.IERRG = s.IERRG;

  // A lateral pile solution that did not close, or a singular tangent, at
  // the end: without an accepted step the case has no result; after one, the
  // last state accepted is reported like any partial solution, and the
  // warning names the failure that stopped the next step.
  if (none) {
    if (s.IERRG == IERRG_NO_CLOSURE) no_result(6, "    6 NO CONVERGENCE ON PILES   ", "NO CONVERGENCE ON PILES");
    else if (s.IERRG == IERRG_SINGULAR) no_result(7, "    7 SINGULAR STIFFNESS MATRIX ", "SINGULAR STIFFNESS MATRIX");
    else no_result(3, "    3 NO CONVERGENCE ON PILE CAP", "NO CONVERGENCE ON PILE CAP");
    return;
  }
  const char* stopped = ierrg_step == IERRG_NO_CLOSURE ? "NO CONVERGENCE ON PILES"
                        : ierrg_step == IERRG_SINGULAR ? "SINGULAR STIFFNESS MATRIX"
                                                       : nullptr;
  // The passes of a flexibility run, a pushover point, a stiffness level.
  if (capeq_plan_pass(s, FC, UC, istat, tells_state, stopped)) return;

  // Normal result pass: the reduction factors of the state kept, then that
  // state at the last converged load fraction. A state reached in part is
  // solved first, so that its own pile warnings stand above its tables.
  if (tells_state) {
    RUN.IPHASE = 1;
    state_result_pass(s, istat);
  }
  if (OPT.KREDF > 0) reduction_factor_table(3);
  for (int i = 1; i <= 6; ++i) (*s.P)(i) = s.P0(i) * s.TCONV;
  point_result_pass(s);
  if (PLAN.ITDOF >= 1 && PLAN.ITDOF <= 6) CASEST.DCOMP = s.U(PLAN.ITDOF);
  case_cap_tables(*s.P, s.U, s.ITER);
  if (s.TCONV < 1.0 - RUN.YMIN) {
    // (a level of an estimation tells every warning of its failed step:
    // its results report tells nothing else of the stepping)
    partial_load_warning(s.TCONV, stopped, CASEST.KEST >= 1 ? partial_kind::level : partial_kind::plain,
                         estimation_level_line());
    capeq_status_line(2, "    2 SOLUTION AT " + fmt_f(8, 2, 100.0 * s.TCONV) + " % OF THE TOTAL LOAD");
    envelope_partial_member(CASEST.ICOMB > 0 ? CASEST.ICOMB : CASEST.ILC, s.TCONV);
  } else {
    capeq_status_line(1, "    1 ANALYSIS COMPLETED");
  }
  RUN.IPHASE = 1;
  write_passive_table(s);
  if (CASEST.KPRINT > 0) case_table_m_heading();
  if (!tells_state) result_pass(s, istat);
  REPST.KPRCUR = CASEST.KPRINT;
  REPST.NPRCUR = CASEST.NPRSTP;
  ENVEWR(0, 0);
  CASEST.NENVS += 1;
  RUN.IPHASE = 0;
}

void state_result_pass(const capeq_state& s, int& istat) {
  soil_movement_at(s.TCONV);
  buffered_pass([&] { result_pass(s, istat); }, istat);
  report_pile_warnings(istat);
  chan_flush(LURUN);
}

void result_pass(const capeq_state& s, int& istat) {
  chan_open(LUPRES, FILES.FNPRES, open_kind::emptied);
  double F[6];
  FVEC(F, s.U.v, istat);
  chan_close(LUPRES);
}

}  // namespace karvo
