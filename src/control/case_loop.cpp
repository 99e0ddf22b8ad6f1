// One load case or load combination of the analysis stage: the host is told
// through the progress file, the cancel file is polled, the headings go to
// the reports, a case marked to skip is passed over with its note and status
// lines, the case's controls become the current-case state, its loads are
// built and its points analysed (a warning repeated within it written once,
// with its count at its end), and its elapsed time goes to the runtime file.
//
// Caller's thread only; every line here is written between group analyses.
#include <omp.h>

#include <string>

#include "control/control_parts.h"
#include "loads/loads.h"
#include "model/casestate.h"
#include "model/files.h"
#include "model/input.h"
#include "model/options.h"
#include "model/runstate.h"
#include "model/status.h"
#include "runctl/runctl.h"
#include "soil/soil.h"

namespace karvo {

namespace {

// What a case or a combination is called in the progress and runtime lines.
constexpr const char* CASE_TEXT = "LOAD CASE ";
constexpr const char* COMB_TEXT = "LOAD COMB. ";

// Progress message of one case or combination: the stage line and two empty
// lines, e.g. "- ANALYSIS FOR LOAD CASE   1/  3 STARTED".
void post_case_progress(const char* what, int i, int n, const char* stage) {
  const std::string line = std::string("- ANALYSIS FOR ") + what + fmt_i(3, i) + "/" + fmt_i(3, n) + stage;
  post_progress({line, "", ""});
}

void lines_to(std::initializer_list<int> lus, const std::string& s) {
  for (int lu : lus) chan_line(lu, s);
}

void empty_lines(int lu, int n) {
  for (int i = 0; i < n; ++i) chan_line(lu, "");
}

// Banner before the first case or combination of a series, then a new
// envelope series: NENVS = 1 and the envelopes cleared.
void start_series(const char* title) {
  const std::string banner = std::string("                 *****     ") + title + "     *****";
  empty_lines(LUSUMS, 2);
  chan_line(LUSUMS, banner);
  for (int lu : {LURES, LUSUM}) {
    empty_lines(lu, 4);
    chan_line(lu, banner);
  }
  lines_to({LUDATA, LUSTAT}, title);
  CASEST.NENVS = 1;
  if (OPT.NDIM == 2)
    GROUP_STAGES.envini2d();
  else
    GROUP_STAGES.envini();
}

// The note and status lines of a case or combination that is not analysed.
void skip_note(const char* note) {
  lines_to({LURES, LUSUM, LURUN}, std::string("     NOTE: ") + note);
  chan_line(LUSTAT, "       ANALYSIS TO NOT RUN   ");
  chan_line(LUSTAT, "     9 ANALYSIS NOT PERFORMED");
}

// End of an analysed case or combination: progress and runtime messages, the
// case's timing (TCASE from the previous end, WRTIME, TPREV, cleared phase
// timers), then the cancel poll. Returns true when a stop was requested.
bool end_of_case(const char* what, int i, int n) {
  post_case_progress(what, i, n, " FINISHED");
  chan_line(LURUN, std::string("     ANALYSIS FOR ") + what + fmt_i(3, i) + "/" + fmt_i(3, n) + " FINISHED");
  chan_line(LURUN, "");
  chan_flush(LURUN);
  // TRUN holds the wall-clock start of the run while the cases run.
  const double elapsed = omp_get_wtime() - RUN.TRUN;
  RUN.TCASE = elapsed - RUN.TPREV;
  WRTIME(0);
  RUN.TPREV = elapsed;
  RUN.TPARA = 0.0;
  RUN.TSERI = 0.0;
  RUN.TPRNT = 0.0;
  return cancel_requested();
}

// Heading of load case ic in the reports, the runtime, data and status files.
void case_heading(int ic) {
  ftext<32> type;
  LTYPNAME(INPUT.LCTYPE(ic, 1), type);
  const std::string number = "LOAD CASE : " + fmt_i(5, ic);
  const std::string name = "     CASE NAME : " + std::string(INPUT.LCNAME(ic).c, 80);
  for (int lu : {LURES, LUSUM, LURUN}) {
    empty_lines(lu, 3);
    chan_line(lu, "     " + number);
    chan_line(lu, name);
  }
  lines_to({LURES, LUSUM}, "     LOAD TYPE : " + std::string(type.c, 32));
  chan_flush(LURUN);
  lines_to({LUDATA, LUSTAT}, number);
}

void comb_heading(int ib) {
  const std::string number = "LOAD COMB. : " + fmt_i(5, ib);
  for (int lu : {LURES, LUSUM, LURUN}) {
    empty_lines(lu, 3);
    chan_line(lu, "     " + number);
    chan_line(lu, "     COMB. NAME : " + std::string(INPUT.CBNAME(ib).c, 80));
  }
  chan_flush(LURUN);
  lines_to({LUDATA, LUSTAT}, number);
}

}  // namespace

// Load case ic (1..NLCASE). istat: 0 on entry; 4 on a stop request, the
// analysis's code when it fails, else 0.
void analyse_load_case(int ic, stage_vectors& sv, int& istat) {
  const int n = INPUT.NLCASE;
  CASEST.ILC = ic;
  post_case_progress(CASE_TEXT, ic, n, " STARTED");
  if (cancel_requested()) {
    istat = ST_STOPPED;
    return;
  }
  CASEST.ICOMB = 0;
  CASEST.KEST = 0;
  if (ic == 1) start_series("LOAD CASES RESULTS ");
  case_heading(ic);
  // A skipped case copies no control, is not analysed and is not timed: its
  // time counts in the next analysed case.
  if (INPUT.LCSKIP(ic) == 1) {
    skip_note("LOAD CASE WILL NOT BE ANALYZED");
    return;
  }
  empty_lines(LUSUMS, 1);
  chan_line(LUSUMS, "     LOAD CASE : " + fmt_i(5, ic));
  chan_line(LUTRC, "LOAD CASE : " + fmt_i(5, ic));
  CASEST.copy_case(ic);
  CASEST.NPOINT = 1;

  // First loads: the resultant at the origin, a point's loads, the loads
  // along the piles (none for an estimation case).
  EQLOAD(ic, sv.PAPP);
  const bool at_point = INPUT.LCSPEC(ic) == 1;
  if (at_point) SPECDOF(ic, sv.PAPP, sv.PL, sv.PD, sv.XP, sv.IDOF);
  if (CASEST.KEST <= 0) {
    DLOADLC(ic);
    SMOVELC(ic);
  } else {
    DLOADZER();
    SMOVEZER();
  }
  sv.PREF = sv.PAPP;
  if (at_point) sv.PDREF = sv.PD;
  if (OPT.NDIM == 2) {
    sv.PREF(3) = sv.PAPP(6);
    if (at_point) {
      sv.PDREF(3) = sv.PD(6);
      sv.IDOF(3) = sv.IDOF(6);
    }
  }

  // A warning repeated within the case is written once, with its count at
  // the end of the case.
  istat = 0;
  warnings_case_begin();
  analyse_case_points(ic, sv, istat);
  warnings_case_end();
  if (istat != 0) return;
  if (end_of_case(CASE_TEXT, ic, n)) istat = ST_STOPPED;
}

// Load combination ib (1..NLCOMB); as a load case, without type, estimation
// or pushover, with one point.
void analyse_load_comb(int ib, stage_vectors& sv, int& istat) {
  const int n = INPUT.NLCOMB;
  CASEST.ILC = ib;
  post_case_progress(COMB_TEXT, ib, n, " STARTED");
  if (cancel_requested()) {
    istat = ST_STOPPED;
    return;
  }
  CASEST.ICOMB = ib;
  CASEST.KEST = 0;
  if (ib == 1) start_series("LOAD COMBINATIONS RESULTS ");
  comb_heading(ib);
  if (INPUT.CBSKIP(ib) == 1) {
    skip_note("LOAD COMB WILL NOT BE ANALYZED");
    return;
  }
  empty_lines(LUSUMS, 1);
  chan_line(LUSUMS, "     LOAD COMB : " + fmt_i(5, ib));
  CASEST.copy_comb(ib);
  CASEST.NPOINT = 1;
  EQLOADCB(ib, sv.PAPP);
  DLOADCB(ib);
  SMOVECB(ib);
  sv.PREF = sv.PAPP;
  if (OPT.NDIM == 2) sv.PREF(3) = sv.PAPP(6);

  istat = 0;
  warnings_case_begin();
  analyse_comb_point(ib, sv, istat);
  warnings_case_end();
  if (istat != 0) return;
  if (end_of_case(COMB_TEXT, ib, n)) istat = ST_STOPPED;
}

}  // namespace karvo
