// Closing stage of a run: closing message, run timing, stop message, summary
// copy, and the close of every run file. Also the timing lines that the
// analysis control writes after each load case or combination.
//
// Caller's thread, outside the parallel loops.
#include <cmath>
#include <string>

#include "model/files.h"
#include "model/runstate.h"
#include "model/status.h"
#include "runctl/fatal.h"
#include "runctl/runctl.h"

namespace karvo {

namespace {

constexpr int SUMMARY_WIDTH = 120;  // characters of a summary scratch line
constexpr const char* STOP_LINE = "     *** ANALYSIS STOPPED BY USER ***";
constexpr const char* TIME_LABEL = "     Execution Time    :";

// Whole units of a non-negative time, truncated toward zero (never rounded);
// a time too large for the fields saturates and the field shows asterisks.
long long whole(double t) {
  constexpr double LARGEST = 1.0e15;
  if (!(t > 0.0)) return 0;
  if (t >= LARGEST) return static_cast<long long>(LARGEST);
  return static_cast<long long>(std::trunc(t));
}

// The closing-message lines of a status: the error line for every code but 0
// and 4, then the row's lines, or for a code without a row the code written
// as wide as its digits (like the stored rows of codes 1, 2 and 12).
void write_status_lines(int status) {
  if (status != ST_OK && status != ST_STOPPED) WRLIST(LURUN, {ERROR_LINE});
  const status_row* row = find_status_row(status);
  if (row == nullptr) {
    std::string code = fmt_i(11, status);
    code.erase(0, code.find_first_not_of(' '));
    WRLIST(LURUN, {"    ", code, ", UNKNOWN CODE"});
    return;
  }
  for (const char* s : row->lines)
    if (s != nullptr) WRLIST(LURUN, {s});
  // A lost write names its file.
  const std::string lost = chan_first_lost();
  if (status == ST_WRITE_LOST && !lost.empty()) WRLIST(LURUN, {"    " + lost});
}

// Step 5: the stop message in a report.
void write_stop(int lu) {
  WRLIST(lu, {"     "});
  WRLIST(lu, {STOP_LINE});
}

// Steps 6 and 7: the summary banner and the copy of the summary scratch file.
// Only a scratch file that this run opened (and so emptied) is copied: after a
// set-up that ended before it, the file still holds an earlier run's lines.
void copy_summary() {
  const bool this_runs_scratch = chan_is_open(LUSUMS);
  chan_close(LUSUMS);
  for (int i = 0; i < 4; ++i) chan_line(LUSUM, "");
  chan_line(LUSUM, fmt_x(17) + "*****" + fmt_x(5) + "SUMMARY FOR LOAD CASES AND COMBINATIONS " +
                       fmt_x(5) + "*****");
  if (!this_runs_scratch || !chan_is_open(LUSUM) ||
      !chan_open(LUSUMS, FILES.FNSUMS, open_kind::read_only))
    return;
  std::string line;
  while (chan_getline(LUSUMS, line)) {
    line.resize(SUMMARY_WIDTH, ' ');
    int n = 1;
    LENLINE(line, n);
    chan_put(LUSUM, std::string_view(line).substr(0, static_cast<std::size_t>(n)));
    WREOL(LUSUM);
  }
  chan_close(LUSUMS);
}

}  // namespace

void LENLINE(std::string_view line, int& n) {
  const std::size_t last = line.find_last_not_of(' ');
  n = last == std::string_view::npos ? 1 : static_cast<int>(last + 1);
}

// WRTIME (kall): execution time and thread lines on the runtime file.
//   kall  in  1 the whole run (TRUN seconds, NTHRUN), 0 the case just
//             analysed (TCASE seconds, NTHCAS, then TSERI = TCASE - TPARA -
//             TPRNT and the serial, parallel and printing lines).
// Times are split into whole units by truncation, never rounded. Reads
// NTHMAX; writes TSERI when kall is 0. Main thread only.
void WRTIME(int kall) {
  // Step 1 and 2: the time and its whole seconds and milliseconds, truncated.
  const double t = kall == 1 ? RUN.TRUN : RUN.TCASE;
  const long long s = whole(t);
  const long long ms = whole((t - static_cast<double>(s)) * 1000.0);

  // Step 3: the execution-time line chosen by the time itself.
  if (t < 1.0) {
    chan_line(LURUN, TIME_LABEL + fmt_i(5, whole(t * 1000.0)) + " ms");
  } else if (t < 60.0) {
    chan_line(LURUN, TIME_LABEL + fmt_i(5, s) + " sec" + fmt_i(5, ms) + " ms");
  } else if (t < 3600.0) {
    const long long min = s / 60;
    chan_line(LURUN, TIME_LABEL + fmt_i(5, min) + " min" + fmt_i(5, s - 60 * min) + " sec" +
                         fmt_i(5, ms) + " ms");
  } else {
    const long long mins = s / 60;
    const long long hr = mins / 60;
    chan_line(LURUN, TIME_LABEL + fmt_i(8, hr) + " hr" + fmt_i(5, mins - 60 * hr) + " min" +
                         fmt_i(5, s - 60 * mins) + " sec" + fmt_i(5, ms) + " ms");
  }

  // Step 4: the threads line.
  const int used = kall == 0 ? RUN.NTHCAS : RUN.NTHRUN;
  chan_line(LURUN, "     Number Processors :" + fmt_i(3, used) + "/" + fmt_i(2, RUN.NTHMAX));

  // Step 5: the split of a case's time.
  if (kall == 0) {
    RUN.TSERI = RUN.TCASE - RUN.TPARA - RUN.TPRNT;
    chan_line(LURUN, "     Serial processing :" + fmt_f(10, 3, RUN.TSERI) + " sec");
    chan_line(LURUN, "     Paral. processing :" + fmt_f(10, 3, RUN.TPARA) + " sec");
    chan_line(LURUN, "     Print. processing :" + fmt_f(10, 3, RUN.TPRNT) + " sec");
  }
  chan_flush(LURUN);
}

void WRTIME1() { WRTIME(1); }

void check_writes(int& istat) {
  if (istat != ST_OK && istat != ST_STOPPED) return;
  const std::string lost = chan_first_lost();
  if (lost.empty()) return;
  FATAL(istat, ST_WRITE_LOST, {"A WRITE TO A RUN FILE FAILED (FULL DISK OR FILE NOT WRITABLE):", lost});
}

// FINMSG (istat): closing stage of a run.
//   istat  in/out  final run status; 0 or 4 becomes 910 when a write to a
//                  run file was lost, otherwise not changed.
// Writes the stop message to the results and summary reports when istat is
// 4 and no write was lost, the summary banner and the copy of the summary scratch file, then, once
// every report has reached its file, the closing message and the run timing
// to the runtime file; closes every channel. Reads TRUN, NTHRUN, NTHMAX and
// FNSUMS. Main thread only.
void FINMSG(int& istat) {
  // Step 5: a stop by the user is repeated in the two main reports (a stop
  // at a poll after a lost write is no stop by the user: it closes as 910).
  if (istat == ST_STOPPED && chan_first_lost().empty()) {
    write_stop(LURES);
    write_stop(LUSUM);
  }

  // Steps 6 and 7: the summary.
  copy_summary();

  // The closing message comes last, so that it never announces a completed
  // analysis over a report that was not written.
  chan_flush_all();
  check_writes(istat);
  const int status = istat;

  // Steps 1 to 4: the closing message and the run timing in the runtime file.
  WRLIST(LURUN, {"    "});
  write_status_lines(status);
  chan_flush(LURUN);
  WRTIME(1);

  // Step 8: the files of the run, then any channel still open.
  for (int lu : {LUINP, LURES, LUECHO, LUSUM, LUPLOT, LURUN, LUSTAT, LUDATA, LUFLEX, LUTRAN, LUTRC,
                 LUAXLD, LUCURV, LUDIAG, LUSUMS, LUMPHI})
    chan_close(lu);
  chan_close_all();
  // A runtime file that lost its closing message tells the host nothing:
  // the status must.
  if (chan_lost(LURUN) && (istat == ST_OK || istat == ST_STOPPED)) istat = ST_WRITE_LOST;
}

}  // namespace karvo
