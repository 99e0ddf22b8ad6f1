// Report state: the print controls of the case being reported (the cap
// envelopes are in CAPRES), and what the load step after the state reported
// met as it failed.
//
// REPST: written on the main thread only, by the cap equilibrium just before
// it reports a case.
//
// FAILED_STEP: the tables of a case show the state of the last load step
// accepted. The messages that the attempts after it met (a cap that ran away,
// a singular tangent, a pile solution that did not close, the piles beyond
// the ends of their axial curves at the last iterate) describe other states:
// they are kept here while the stepping runs and told beside the state
// reported, under the warning that the whole load was not reached, as the
// failure of the next step (pile/step_reports.h). Written on the main thread
// only, outside the parallel loops: the warnings of the pile solutions on
// worker threads reach it when the loop's blocks are merged in group order.
#pragma once

#include <string>
#include <vector>

namespace karvo {

struct report_state {
  int KPRCUR = 0;  // print option of the case being reported (copy of KPRINT)
  int NPRCUR = 0;  // its node interval along the piles (copy of NPRSTP)
  // The results data file's mark of a stiffness level reached in part, held
  // until the level's own line "N:" is written, so that the mark stands in
  // the level's block (empty: none).
  std::string level_data_mark;
  // The last status line written to the status file (the analysis that
  // ended last), which a stiffness level that failed names.
  std::string last_status;

  void reset() { *this = report_state(); }
  // True when the last status line is that of an analysis that reached no
  // state (no convergence on the cap or the piles, or a singular matrix).
  bool last_reached_no_state() const;
};

extern report_state REPST;

struct failed_step_report {
  // A block of the results report that a failing attempt wrote.
  struct block {
    std::vector<std::string> lines;
    // A block that the case's repeated-warning count takes in when it is
    // written where the case failed (the singular tangent, a pile solution
    // that did not close).
    bool counted = false;
    // Written with the reports of a plain case or combination (and where no
    // state was reached); false: a block of the runtime log that only the
    // note of a pushover point reached in part repeats in the results report.
    bool results = true;
    int times = 1;  // how often the attempts met it
  };
  std::vector<block> blocks;  // in the order first met
  // The pile warning records (three lines each) of the last force evaluation
  // of the failed step, read back from the message buffer file.
  std::vector<std::string> records;
  // Whether those records belong on the results report as well as the log.
  bool records_to_results = false;
  // The failed step ran away: its last iterate, which the records describe,
  // diverged and is no state of the cap; their heading says so.
  bool diverged = false;
  // The reason the path ended and what to try, a line each, for the summary
  // report (empty: none told).
  std::vector<std::string> summary;
  // A cap equilibrium steps its load: the warnings that refuse an attempt
  // (held_by_attempt) are kept here instead of being written to the results
  // report. Set around each analysis by the analysis control.
  bool open = false;

  // Keeps a block; an identical block kept already is counted, not kept
  // twice (a tangent singular at every halving of the step is one message
  // met so many times).
  void keep(std::vector<std::string> lines, bool counted, bool results);
  // Forgets the blocks and records (the open word stays).
  void clear();
  void reset() { *this = failed_step_report(); }
};

extern failed_step_report FAILED_STEP;

// Whether a warning of a pile solution that refuses the attempt (one that did
// not close, user curves too short) is kept in FAILED_STEP now: while a cap
// equilibrium steps its load, outside its result passes (IPHASE 0).
bool held_by_attempt();

}  // namespace karvo
