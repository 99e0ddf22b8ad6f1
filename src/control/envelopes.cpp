// Envelopes of a series of load cases or of combinations: the minimum and the
// maximum envelope tables, written by the envelope writer of the model's
// dimension. A series that received no result (no combination at all, or
// every case skipped) has nothing to envelope: its two envelopes get their
// headings and a note instead of tables of zeros, and the status file gets no
// "CALCULATED AND PRINTED" line.
#include <string>

#include "control/control_parts.h"
#include "model/files.h"
#include "model/options.h"
#include "runctl/runctl.h"

namespace karvo {

namespace {

// Heading and note of one envelope without results.
void note_no_results(int series, int bound) {
  const bool cases = series == ENV_CASES;
  const std::string number = std::string(cases ? "LOAD CASE ENV : " : "LOAD COMB. ENV : ") + (bound == ENV_MIN ? "1" : "2");
  const std::string which = bound == ENV_MIN ? "MINIMUM ENVELOPE" : "MAXIMUM ENVELOPE";
  for (int lu : {LURES, LUSUM}) {
    for (int i = 0; i < 3; ++i) chan_line(lu, "");
    chan_line(lu, "     " + number);
    chan_line(lu, std::string("     ") + (cases ? "CASE NAME     : " : "COMB. NAME     : ") + which);
    chan_line(lu, "");
    chan_line(lu, "     NO RESULTS FOR ENVELOPE");
  }
  chan_line(LUSTAT, number);
  chan_line(LUSTAT, "      " + which);
}

}  // namespace

void write_series_envelopes(int series, bool has_results) {
  for (int bound : {ENV_MIN, ENV_MAX}) {
    if (!has_results)
      note_no_results(series, bound);
    else if (OPT.NDIM == 2)
      GROUP_STAGES.envewr2d(series, bound);
    else
      GROUP_STAGES.envewr(series, bound);
  }
}

}  // namespace karvo
