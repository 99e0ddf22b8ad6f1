// Plate analysis driver: one analysis of the cap as a flat shell on springs,
// from the plate file list to its closed files and its status.
#include <string>

#include "model/files.h"
#include "model/platedata.h"
#include "model/status.h"
#include "platecap/plate_msgs.h"
#include "platecap/platecap.h"
#include "pile/group_reports.h"
#include "runctl/channels.h"
#include "runctl/format_items.h"

namespace karvo {

namespace {

constexpr double PLATE_TOL = 1.0E-4;  // convergence tolerance of the plate iteration

// Set-up and stepping; the files are open on return whatever the status.
int run() {
  plate_data& p = PLATE;
  // Steps 1 to 3: the list, the plate files, the scratch files at their start.
  if (const int st = read_plate_list(p.PFILES); st != ST_OK) return st;
  if (const int st = open_plate_files(p.PFILES); st != ST_OK) return st;
  rewind_plate_scratch();
  // Steps 4 to 6: title, control line, time line, fixed sizes.
  if (const int st = read_plate_controls(); st != ST_OK) return st;
  // Step 7: the work arrays.
  if (!obtain_plate_arrays())
    return plate_listing_message(ST_PLATE_NOMEM, {"NOT ENOUGH MEMORY FOR THE WORK ARRAYS OF THE PLATE MODEL"});
  // Step 8: the rest of the plate data file.
  const int st = INPUTP();
  chan_close(LUPDAT);
  if (st != ST_OK) return st;
  // Step 9: the stepping.
  p.TOL = PLATE_TOL;
  p.KSOLMD = p.NCASE;
  return plate_stepping();
}

}  // namespace

// plate_report_status: the status-file line of one plate analysis and, when
// it did not reach the end of its time line, the warning in the output
// results file. A stop asked for by the user, or a write lost to a file of
// the run, writes neither (the run's closing tells it, with the file).
void plate_report_status(int st, bool listed) {
  if (st == ST_OK) {
    chan_line(LUSTAT, "    1 ANALYSIS COMPLETED");
    return;
  }
  if (st == ST_STOPPED || st == ST_WRITE_LOST) return;
  // A plate analysis refused before its files were opened wrote no listing:
  // its message is in the runtime log.
  const std::string see = listed ? "                    SEE THE PLATE LISTING FILE " + PLATE.PFILES.name[PF_LISTING]
                                 : "                    IT WAS NOT RUN: SEE THE RUNTIME LOG " + FILES.FNRUN;
  if (st == ST_PLATE_PARTIAL) {
    // The partial solution of the last accepted step, as the load stepping
    // of the rigid cap reports its own.
    // Every report says so: the results and summary reports and the
    // runtime log with the listing to look in, the closing list of the
    // summary report, and the results data file on a line of its own.
    const double reached = plate_load_factor(PLATE.TCONV);
    const std::string pct = fmt_f(8, 2, 100.0 * reached);
    const std::string warning = "     ** WARNING **    KARVO COULD NOT GET SOLUTION FOR 100% OF THE LOAD";
    const std::string part = fmt_x(20) + "  RESULTS ARE FOR " + pct + "% OF THE TOTAL LOAD";
    chan_line(LUSTAT, "    2 SOLUTION AT " + pct + " % OF THE TOTAL LOAD");
    for (int lu : {LURES, LUSUM, LURUN}) {
      chan_line(lu, "");
      chan_line(lu, warning);
      chan_line(lu, part);
      chan_line(lu, see);
      chan_line(lu, "");
    }
    chan_flush(LURUN);
    chan_line(LUSUMS, "");
    chan_line(LUSUMS, warning);
    chan_line(LUSUMS, part);
    chan_line(LUDATA, partial_data_line(reached));
    return;
  }
  chan_line(LUSTAT, fmt_i(5, st) + " PLATE ANALYSIS FAILED");
  chan_line(LURES, "");
  chan_line(LURES, "     ** WARNING **  THE PLATE ANALYSIS OF THE CAP FAILED WITH STATUS" + fmt_i(5, st));
  chan_line(LURES, see);
  chan_line(LURES, "");
}

// PLATEFE: the plate analysis.
// Reads "kslab.dat" and the plate data file; writes the plate listing, step
// data, progress and trace files, "fort2" to "fort4", the status file and,
// when it did not reach its end, the output results file. All plate arrays
// are released and all plate files closed on return. Returns 0 when the
// analysis ran to TEND, ST_PLATE_PARTIAL when it ended short of TEND with
// the results of its last accepted step, ST_STOPPED when the user asked for
// a stop, ST_WRITE_LOST when a write to a file of the run was lost,
// otherwise the status of the stage that failed (945 to 951, 980 to 983).
int PLATEFE() {
  plate_data& p = PLATE;
  p.clear_controls();
  const int st = run();
  // Close-down: the final pile pass and the closing line only after a
  // stepping that ran to its end or to a partial solution.
  if (st == ST_OK || st == ST_PLATE_PARTIAL) {
    if (p.ISTEP > 1) PILEFIN(p.ASDIS);
    chan_line(LUSTEP, "END_STEP_DATA");
  }
  release_plate_arrays();
  const bool listed = chan_is_open(LUPLST);
  for (int lu : {LUPDAT, LUPLST, LUSTEP, LUPLOG, LUFRNT, LUSTRS, LURESL, LUPTRC}) chan_close(lu);
  plate_report_status(st, listed);
  return st;
}

}  // namespace karvo
