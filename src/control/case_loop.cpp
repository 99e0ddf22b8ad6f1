// One load case or load combination of the analysis stage: the host is told
// through the progress file, the cancel file is polled, a case marked to skip
// is passed over, the case's controls become the current-case state, its
// points are analysed, and its elapsed time goes to the runtime file.
//
// Caller's thread only; every line here is written between group analyses.
#include <omp.h>

#include <string>

#include "control/control_parts.h"
#include "model/casestate.h"
#include "model/files.h"
#include "model/input.h"
#include "model/runstate.h"
#include "model/status.h"
#include "runctl/runctl.h"

namespace karvo {

namespace {

// Progress message of one case or combination: the stage line and two empty
// lines, e.g. "- ANALYSIS FOR LOAD CASE   1/  3 STARTED".
void post_case_progress(const char* what, int i, int n, const char* stage) {
  const std::string line = std::string("- ANALYSIS FOR ") + what + fmt_i(3, i) + "/" + fmt_i(3, n) + stage;
  post_progress({line, "", ""});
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

constexpr const char* CASE_TEXT = "LOAD CASE ";
constexpr const char* COMB_TEXT = "LOAD COMB. ";

}  // namespace

// Load case ic (1..NLCASE). istat: 0 on entry; 4 on a stop request, the
// analysis's code when it fails, else 0.
void analyse_load_case(int ic, int& istat) {
  const int n = INPUT.NLCASE;
  CASEST.ILC = ic;
  post_case_progress(CASE_TEXT, ic, n, " STARTED");
  if (cancel_requested()) {
    istat = ST_STOPPED;
    return;
  }
  CASEST.ICOMB = 0;
  CASEST.KEST = 0;
  // A skipped case copies no control, is not analysed and is not timed: its
  // time counts in the next analysed case.
  if (INPUT.LCSKIP(ic) == 1) return;
  CASEST.copy_case(ic);
  istat = 0;
  analyse_case_points(KIND_CASE, istat);
  if (istat != 0) return;
  if (end_of_case(CASE_TEXT, ic, n)) istat = ST_STOPPED;
}

// Load combination ib (1..NLCOMB); as a load case, without estimation
// controls and with one point.
void analyse_load_comb(int ib, int& istat) {
  const int n = INPUT.NLCOMB;
  CASEST.ILC = ib;
  post_case_progress(COMB_TEXT, ib, n, " STARTED");
  if (cancel_requested()) {
    istat = ST_STOPPED;
    return;
  }
  CASEST.ICOMB = ib;
  CASEST.KEST = 0;
  if (INPUT.CBSKIP(ib) == 1) return;
  CASEST.copy_comb(ib);
  CASEST.NPOINT = 1;
  istat = 0;
  analyse_case_points(KIND_COMB, istat);
  if (istat != 0) return;
  if (end_of_case(COMB_TEXT, ib, n)) istat = ST_STOPPED;
}

}  // namespace karvo
