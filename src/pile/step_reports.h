// What the reports say about the state they show when the load stepping of a
// cap equilibrium ends short of the whole load, for both model dimensions.
//
// The tables of a case show the state of the last load step accepted. The
// messages that the step after it met as it failed (a cap that ran away, a
// singular tangent, the piles beyond the ends of their axial curves at its
// last iterate) describe another state: they are kept here while the
// stepping runs and told beside the state reported, under the warning that
// the whole load was not reached, as the failure of the next step. The
// runtime log keeps its own record of the stepping as it happened.
//
// One instance, FAILED_STEP; main thread only, outside the parallel loops.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace karvo {

struct failed_step_report {
  // A block of the results report that a failing step wrote; counted: a
  // block that a case's repeated-warning count takes in (see worker_block).
  struct block {
    std::vector<std::string> lines;
    bool counted = false;
    int times = 1;  // how often the step met it
  };
  std::vector<block> blocks;
  // The pile warning records (three lines each) of the last force evaluation
  // of the failed step, read back from the message buffer file.
  std::vector<std::string> records;
  // Whether those records belong on the results report as well as the log.
  bool records_to_results = false;
};

extern failed_step_report FAILED_STEP;

// Forgets what a step met: at the start of an analysis and when a step is
// accepted (what the attempts before it met belongs to no state reported).
void failed_step_clear();

// Keeps a message block for the results report of the step being made (an
// identical block kept already is counted, not kept twice: a tangent
// singular at every halving of the step is one message met so many times).
void failed_step_block(std::vector<std::string> lines, bool counted);

// Writes the kept blocks to the results report. counting: a counted block
// goes through the case's repeated-warning count as often as it was met (the
// analysis met it only in the step that failed); otherwise each block once.
void failed_step_write(bool counting);
// An analysis that ends without a result: the kept blocks go to the results
// report now, where the failure stopped the case; then they are forgotten.
void failed_step_flush();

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
