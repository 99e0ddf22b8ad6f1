// What the reports say about the state they show when the load stepping of a
// cap equilibrium ends short of the whole load, for both model dimensions:
// the routines over FAILED_STEP (model/reportstate.h), which keeps what the
// attempts after the last accepted step met. The runtime log keeps its own
// record of the stepping as it happened.
//
// Main thread only, outside the parallel loops.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "model/reportstate.h"

namespace karvo {

// The analysis of one load case, combination or point: while it runs,
// FAILED_STEP holds the warnings that refuse an attempt (attempt_block) and
// is emptied at its start; on leaving, those warnings go to the results
// report again. The analysis control sets it around every group analysis.
class failed_step_scope {
 public:
  failed_step_scope();
  ~failed_step_scope();
  failed_step_scope(const failed_step_scope&) = delete;
  failed_step_scope& operator=(const failed_step_scope&) = delete;
};

// Forgets what a step met: at the start of an analysis and when a step is
// accepted (what the attempts before it met belongs to no state reported).
void failed_step_clear();

// Keeps a message block for the results report of the step being made (an
// identical block kept already is counted, not kept twice: a tangent
// singular at every halving of the step is one message met so many times).
void failed_step_block(std::vector<std::string> lines, bool counted);

// The warning of the final failure of the stepping, text[0] its first line
// and the others its continuation lines: to the runtime log now, and kept
// for the results report of a plain case or combination (and for the note
// of a pushover point reached in part). reached: a load step was accepted
// before; without one the warning does not speak of a state before the
// limit, there is none.
void failed_step_warning(std::vector<std::string> text, bool reached);

// Writes the kept blocks to channel lu, each once. point: the note of a
// pushover point, which tells every block; otherwise only the blocks of the
// results report (failed_step_report::block::results).
void failed_step_write(int lu, bool point);
// An analysis that ends without a result: the kept blocks of the results
// report go there now, where the failure stopped the case (a counted block
// through the case's repeated-warning count as often as it was met); then
// they are forgotten.
void failed_step_flush();

// The heading of the pile warnings of a failed step whose last iterate
// diverged (a run-away): they tell that iterate, which is no state of the
// cap.
inline constexpr const char* DIVERGED_RECORDS =
    "PILE WARNINGS OF THE LAST ITERATE OF THE STEP THAT FAILED, WHICH DIVERGED: NO STATE OF THE CAP:";
// Where no state was reached, before the pile warnings of the last force
// evaluation: their heading on the results report and the log when that
// evaluation was a diverged iterate (FAILED_STEP.diverged); nothing
// otherwise.
void diverged_records_heading();

// The warning of an analysis in which no load step was accepted, on the
// runtime log and (for a plain case or combination) the results report:
// there is no state to report, and what the user can change when the piles
// of the failed step passed an end of their axial curves that a curve does
// not have (a curve without a pull-out side under uplift, or without a
// bearing side). Reads the warning counts of the last force evaluation.
void no_state_warning();
// The note of pushover point ip (factor pf) at which no state was reached:
// the point's line "N: ... FACTOR :" and "SOLUTION NOT ACHIEVED" with why
// ("NO CONVERGENCE ON PILE CAP", "NO CONVERGENCE ON PILES", "SINGULAR
// STIFFNESS MATRIX") on the summary and results reports, on the results
// report the warning that no state was reached (the runtime log has it from
// no_state_warning), with the same counts of the last force evaluation, and
// on the results data file the point's line with -1 in place of the 1 of a
// point with a state, as a failed stiffness level has.
void pushover_no_state_note(int ip, double pf, const char* why = "NO CONVERGENCE ON PILE CAP");

// Reads the n pile warning records (3 n lines) of the message buffer file,
// each line blank-padded to width, into out. False when the file cannot be
// opened or ends early (out then holds what could be read).
bool read_pile_records(int n, int width, std::vector<std::string>& out);

// Runs the force evaluation `pass` with the pile warnings buffered: the
// warning counters cleared, the message buffer file emptied and open, KWBUF
// 1 around it. When the file cannot be opened the pass runs unbuffered and
// istat (when 0) gets the status of the message buffer file.
void buffered_pass(const std::function<void()>& pass, int& istat);

// Reported fraction of the load: the soil movement along the piles set to
// the fraction t of the case's movement, so that the result pass of a state
// reached in part solves its piles under that state's own movement (the
// stepping left the fraction of its last attempt).
void soil_movement_at(double t);

// The envelope of the current series takes in a state of load case or
// combination number `number` reported at the fraction tconv < 1.
void envelope_partial_member(int number, double tconv);

// The note of an envelope that holds states reached in part: one warning
// line, then one line per such member naming it and the percentage of its
// load. Empty when every member reached its whole load. kind 1: the load
// cases, else the combinations.
std::vector<std::string> envelope_partial_note(int kind);

// Writes that note to the runtime log after the envelope's number and name.
void envelope_partial_log(int kind, const std::string& number, const std::string& which);

}  // namespace karvo
