// The per-group blocks of a result report, formatted in parallel and
// written in group order: for every pile group its block of the results data
// file, its tables of the results report and its records of the pile result
// scratch file. Both model dimensions write their results through this.
//
// Threads: the groups are taken a batch at a time; each group's block is cut
// into `sections` parts (one part per work item), each part formatted in
// memory into the group's own texts on a worker thread; the caller's thread
// then writes the batch to the files in group order. The files therefore
// hold the same bytes for any thread count. Values that are not finite print
// as asterisks and are named in one warning per pile group and quantity, in
// group order, on the results report and the runtime log.
#pragma once

#include <functional>
#include <string>

#include "pile/along_pile.h"
#include "pile/pile_records.h"
#include "runctl/report_text.h"

namespace karvo {

// The working set of one pile group while its results are written: its
// last node slot nn, its axial curve code and increment h, its head values
// in global axes G and pile axes L (slots of pile_records.h) and its
// along-pile results R.
struct group_result_set {
  int g = 0, nn = 0, curve = 0;
  double h = 0.0;
  double G[14] = {}, L[14] = {};
  along_table R;
};

// Last node slot and increment of group g's own property (0 and 0.0 for a
// group without one).
void group_slots(int g, int& nn, double& h);

// Fills w with group g of a model of dimension ndim: the current results
// (bound 0) or the minimum (1) or maximum (2) envelope. The plane model's
// head values go to the slots of its quantities, its stress to SLOT_STRESS
// of both sets.
void load_group_set(group_result_set& w, int g, int ndim, int bound);

// The three texts of one group: results data file, results report, pile
// result scratch file.
struct group_texts {
  report_text data, res, pres;
};

// Formats part `section` (0..sections-1) of the group in w into x; called
// on a worker thread, once per group and part, with the group's values
// loaded into that thread's own set; the parts of one group possibly on
// different threads (a part writes only its own texts).
using group_part_fn = std::function<void(const group_result_set& w, int section, group_texts& x)>;

// Formats groups 1..npile of a model of dimension ndim, the current results
// (bound 0) or an envelope (1 minimum, 2 maximum), on nthr threads and
// writes them to LUDATA, LURES and LUPRES (open, or nothing is written
// there) with the warnings about values that could not be printed. Adds its
// wall time to the printing time of the run. Returns the text written to
// LUPRES.
std::string write_group_reports(int npile, int sections, int nthr, int ndim, int bound,
                                const group_part_fn& part);

// Title lines of a group's block of the results data file; the writers
// differ only in their leading blanks.
struct data_block_titles {
  const char* group;    // followed by the group number in 6 columns
  const char* global;   // before the head values in global axes
  const char* local;    // before the head values in pile axes
  const char* effects;  // before the along-pile block
};
// The titles of the results of a case or an envelope, and of a pushover point.
extern const data_block_titles CASE_DATA_TITLES, PUSHOVER_DATA_TITLES;

// The block of the group in w on the results data file of a model of
// dimension ndim: the group line, its head values in global and pile axes
// (internal units, the global stress closing both lines), then the
// along-pile block of its own axial curve code. Any thread.
void group_data_block(report_text& t, const data_block_titles& titles, const group_result_set& w, int ndim);

// A line of pile-head values of the results data file: 5 blanks, the
// displacements v[disp[k]], 5 blanks, the forces v[force[k]] (k < n), each a
// 15-column real of 8 digits followed by 2 blanks, then the stress; internal
// units. tag0 + index tags each value for the warnings, stress_tag the stress.
void top_data_line(report_text& t, const double* v, const int* disp, const int* force, int n,
                   int tag0, double stress, int stress_tag);

// The end of a group's part for the results report and the scratch file: the
// along-pile table "EFFECTS FOR LATERALLY LOADED PILE" of the results report
// (when along: its title, the column headings of the switches sw and the rows
// of every step-th node), then records 5 to 8 of the scratch file.
void along_part(group_texts& x, int g, int nn, double h, const along_table& R, bool along,
                const print_switches& sw, int step, int ndim);

// Table of the reduction factors for closely spaced piles of a model of
// dimension ndim (2 or 3), before the cap table of a case: heading and one
// row per pile group with the p- and y-multipliers PFACY, YFACY of the state
// reported (those it was balanced with), on the results and summary files,
// and the same rows in internal precision on the results data file. The
// heading names the predefined movement when KREDF is 3 or 4. Main thread.
void reduction_factor_table(int ndim);

// What a state reached in part belongs to: a plain case or combination, a
// pushover point, a level of the stiffness estimation, or a point of the
// flexibility estimation. level: a stiffness level, or the total-load pass
// of an estimation case;
// held_level: a stiffness level whose data-file mark waits for its own line
// "N:" (level_data_mark_out).
enum class partial_kind { plain, pushover, level, held_level, flexibility };

// The warning of a state reported at the load fraction tconv, short of the
// whole load, on the results and summary files and the runtime log. stopped
// (nullptr when the cap iteration itself did not converge) names the failure
// that stopped the next load step, a lateral pile solution or the stiffness
// matrix. Then what that step met (FAILED_STEP, step_reports.h): its
// messages on the results file (those of a plain case; all of them for a
// point or a level, whose results report tells nothing else of the stepping;
// the log wrote them as they came, and is pointed to them), the pile
// warnings of its last iteration on the results file (when its records go
// there) and the log. who: a line naming the point or level (empty: none),
// written before the warning wherever the warning stands.
// The closing summary of the cases and combinations (not for a pushover
// point) gets the warning's two lines, and the results data file one line
// of its own, PARTIAL_DATA_MARK and the percentage, "% OF THE TOTAL LOAD *",
// after the cap's displacement (for a flexibility point, after the point's
// row of the data file, which the flexibility table writes). Main thread.
void partial_load_warning(double tconv, const char* stopped, partial_kind kind = partial_kind::plain,
                          const std::string& who = std::string());
// The data file's line of a state reached at the fraction tconv.
std::string partial_data_line(double tconv);
// The held mark of a stiffness level reached in part (partial_load_warning
// holds it in REPST.level_data_mark), written to the data file after the
// level's own line "N:", and forgotten; nothing where none is held.
void level_data_mark_out();
// The line that names a flexibility point stopped short: degree of freedom
// d (1..6; in the plane model 3 is the moment) and level k, the load reached
// and the point's load (internal units), for a model of dimension ndim.
std::string flexibility_point_line(int d, int k, double reached, double load, int ndim);
// The line that names a level of the stiffness estimation: its number and
// its factor of the case's loads.
std::string stiffness_level_line(int level, double factor);
// The naming line of the current analysis when it is a level of the
// stiffness estimation (CASEST.KEST 11 and more, not the analysis due to the
// total load): stiffness_level_line of the point and its factor; empty
// otherwise.
std::string estimation_level_line();

// The status line of a trial of a stiffness level that the next target
// iteration refines: "10 ANALYSIS COMPLETED" where it reached its whole
// load, "2 SOLUTION AT ..." where it stopped short at the fraction tconv.
// code: the code the line carries.
std::string target_trial_status(double tconv, int& code);
// A stiffness level whose target search ended (its iteration limit, or a
// bracket that cannot steer the factor) off its target by more than the
// tolerance: a warning naming the level, on the results and summary reports
// and the runtime log, with what was computed against the target and what
// to try. e: the error, a part (not percent).
void target_missed_warning(double computed, double target, double e);
// Its status line: TARGET_MISSED_STATUS and the error.
inline constexpr int TARGET_MISSED_STATUS = 935;
std::string target_missed_status(double e);
// The start of the data file's line of a state reached in part.
inline constexpr const char* PARTIAL_DATA_MARK = "* RESULTS ARE FOR ";

// Texts of an envelope: kind 1 the load cases, else the combinations; bound
// 1 the minimum, else the maximum.
struct envelope_texts {
  std::string number;  // "LOAD CASE ENV : 1" ...
  std::string name;    // "CASE NAME     : MINIMUM ENVELOPE" ...
  std::string which;   // "MINIMUM ENVELOPE" or "MAXIMUM ENVELOPE"
};
envelope_texts envelope_title(int kind, int bound);
// The status-file lines of an envelope that is printed.
void envelope_status(const envelope_texts& e);

}  // namespace karvo
