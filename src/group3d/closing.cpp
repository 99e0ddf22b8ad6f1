// Closing pass of the cap equilibrium: the pile warnings kept from the last
// force evaluation, the outcome and its status line for the host, and the
// result pass that stores the pile results of the state reached.
//
// Built here: the normal result pass of a plain case or combination (the
// reported load, Table L, the partial-load warning, the pile results of the
// final state and their reports); the point-plan passes (flexibility
// records, pushover points, stiffness levels) are in closing_plan.cpp.
#include <string>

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
#include "runctl/channels.h"
#include "runctl/format_items.h"

namespace karvo {

namespace {

// Width of a copied warning line.
constexpr int MSG_LINE = 256;

bool to_results() { return CASEST.KEST < 1 && CASEST.IPUSH <= 0; }

// Summary of one kind of buffered pile warning: three lines to the results
// file, one to the runtime log.
void warning_summary(const char* what, const char* l2, const char* l3, const char* l3b,
                     const char* reached) {
  const std::string w = "     ** WARNING **  ";
  if (to_results()) {
    chan_line(LURES, "");
    chan_line(LURES, w + what);
    chan_line(LURES, fmt_x(20) + l2);
    chan_line(LURES, fmt_x(20) + l3 + l3b);
  }
  chan_line(LURUN, "");
  chan_line(LURUN, OPT.KLSEND != 1 ? w + what : w + "SOME PILES REACHED MAXIMUM" + reached);
}

// Copies the n records (3 lines each) of the message buffer file to the
// results file and the runtime log. Returns false when it cannot be read.
bool copy_buffered(int n) {
  if (!chan_open(LUMSG, FILES.FNMSG, open_kind::keep)) return false;
  std::string line;
  for (int i = 0; i < 3 * n; ++i) {
    if (!chan_getline(LUMSG, line)) line.clear();
    line.resize(MSG_LINE, ' ');
    if (to_results()) chan_line(LURES, line);
    chan_line(LURUN, line);
  }
  chan_close(LUMSG);
  return true;
}

void status_line(int code, const std::string& text) {
  chan_line(LUSTAT, text);
  CAPEQ_LAST.status_line = code;
}

// An analysis that ended without a result: the flexibility records of a
// failed level, the pushover note, the failed stiffness level.
void no_result(int code, const std::string& text, bool pushover_note) {
  capeq_flex_failed();
  status_line(code, text);
  if (pushover_note && CASEST.IPUSH > 0) {
    const int ip = CASEST.IPOINT;
    const double pf = ip >= 1 && ip <= MXPFACT ? PLAN.PFACTC(ip) : 0.0;
    chan_line(LUSUM, "");
    chan_line(LUSUM, fmt_x(4) + "   N:" + fmt_i(5, ip) + "  FACTOR :" + fmt_f(10, 4, pf));
    for (int lu : {LUSUM, LURES}) {
      chan_line(lu, "    ** SOLUTION NOT ACHIEVED ");
      chan_line(lu, "    ** NO CONVERGENCE ON PILE CAP");
    }
  }
  if (PLAN.ITARG == 1) PLAN.ITSTAT = -1;
}

}  // namespace

void capeq_close(capeq_state& s, cap_loads& FC, cap_loads& UC, int& istat) {
  capeq_progress(s, progress_moment::after_loop);
  if (PILEST.NWBEAR > 0) {
    warning_summary("SOME PILES MAY FAIL IN BEARING!", "AXIAL DISPLACEMENT ESTIMATED IS LARGER THAN",
                    "MAXIMUM DISPLACEMENT DEFINED", " IN AXIAL LOAD-DISPLACEMENT CURVE", " IN BEARING!");
    s.IERRG = IERRG_PILES_MAY_FAIL;
  }
  if (PILEST.NWPULL > 0) {
    warning_summary("SOME PILES MAY FAIL IN PULL OUT!", "AXIAL DISPLACEMENT ESTIMATED IS SMALLER THAN",
                    "MINIMUM DISPLACEMENT DEFINED", " IN AXIAL LOAD-DISPLACEMENT CURVE", " IN PULL OUT!");
    s.IERRG = IERRG_PILES_MAY_FAIL;
  }
  if (PILEST.NWTORS > 0) {
    warning_summary("SOME PILES MAY FAIL IN TORSION!", "TORSIONAL ROTATION ESTIMATED IS LARGER/SMALLER",
                    "THAN MAXIMUM/MINIMUM ROTATION DEFINED", " IN TORQUE-ROTATION CURVE", " IN TORSION!");
    s.IERRG = IERRG_PILES_MAY_FAIL;
  }
  if (s.IERRG == IERRG_PILES_MAY_FAIL) {
    if (!copy_buffered(PILEST.NWBEAR + PILEST.NWPULL + PILEST.NWTORS) && istat == 0)
      istat = ST_MSG_BUFFER_FILE;
    if (PLAN.ITARG == 1) PLAN.ITSTAT = -1;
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
  const bool none = s.ISTEP == 1 && s.KLAST == -1;
  const char* stopped = nullptr;
  if (s.IERRG == IERRG_NO_CLOSURE) {
    if (none) {
      no_result(6, "    6 NO CONVERGENCE ON PILES   ", false);
      return;
    }
    stopped = "NO CONVERGENCE ON PILES";
  }
  if (s.IERRG == IERRG_SINGULAR) {
    if (none) {
      no_result(7, "    7 SINGULAR STIFFNESS MATRIX ", false);
      return;
    }
    stopped = "SINGULAR STIFFNESS MATRIX";
  }
  if (none) {
    no_result(3, "    3 NO CONVERGENCE ON PILE CAP", true);
    return;
  }
  // The passes of a flexibility run, a pushover point, a stiffness level.
  if (capeq_plan_pass(s, FC, UC, istat)) return;

  // Normal result pass: the reduction factors of the state kept, then that
  // state at the last converged load fraction.
  if (OPT.KREDF > 0) reduction_factor_table(3);
  for (int i = 1; i <= 6; ++i) (*s.P)(i) = s.P0(i) * s.TCONV;
  point_result_pass(s);
  if (PLAN.ITDOF >= 1 && PLAN.ITDOF <= 6) CASEST.DCOMP = s.U(PLAN.ITDOF);
  case_cap_tables(*s.P, s.U, s.ITER);
  if (s.TCONV < 1.0 - RUN.YMIN) {
    partial_load_warning(s.TCONV, stopped);
    status_line(2, "    2 SOLUTION AT " + fmt_f(8, 2, 100.0 * s.TCONV) + " % OF THE TOTAL LOAD");
  } else {
    status_line(1, "    1 ANALYSIS COMPLETED");
  }
  RUN.IPHASE = 1;
  write_passive_table(s);
  if (CASEST.KPRINT > 0) case_table_m_heading();
  result_pass(s, istat);
  REPST.KPRCUR = CASEST.KPRINT;
  REPST.NPRCUR = CASEST.NPRSTP;
  ENVEWR(0, 0);
  CASEST.NENVS += 1;
  RUN.IPHASE = 0;
}

void result_pass(const capeq_state& s, int& istat) {
  chan_open(LUPRES, FILES.FNPRES, open_kind::emptied);
  double F[6];
  FVEC(F, s.U.v, istat);
  chan_close(LUPRES);
}

}  // namespace karvo
