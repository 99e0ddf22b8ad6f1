// Section readers of the input data file, shared by the readin*.cpp files.
// Each reads its section's heading line and records with the checked free
// reader and throws input_error on a fault. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "runctl/freeformat.h"

namespace karvo {

// Kinds of reference that can only be checked once the whole file is read
// (the item named is given in a later section).
enum class ref_kind {
  property_set,    // pile property set of a pile group
  cross_section,   // cross section of a property-set segment
  user_py_set,     // user p-y set of a pile group (KPYUSR = 1)
  user_ls_curve,   // user load-settlement curve of a pile group (positive numbers)
  user_tr_curve,   // user torque-rotation curve of a pile group (positive numbers)
  rf_set,          // set of reduction factors along depth of a pile group (KRFDEP = 1)
  dl_set_or_0,     // distributed-load set of a case entry, or 0 for none
  sm_set_or_0,     // soil-movement set of a case entry, or 0 for none
  pile_group,      // pile group named by a list or a print request
  pile_group_or_0, // pile group, or 0 for none
};

struct pending_ref {
  ref_kind kind;
  int value;
  std::string section;
  std::string item;
  long line;
  std::string text;  // the reference as written
};

// A run file that the reader opens and cannot (thrown, like input_error, to
// the reader's top): the message names the file, not a line of the input.
struct run_file_error {
  std::string what;  // which file, as the set-up of the run files names it
  std::string name;  // its name
};

// Where a value was read and its text as written, for a check that needs
// later sections.
struct value_read {
  int index = 0;  // the entry it belongs to (a cross section)
  std::string section;
  std::string item;
  long line = 0;
  std::string text;
};

// A heading line read: its input line, the section it was read for and its
// text (the first 80 characters).
struct heading_read {
  long line = 0;
  const char* section = "";
  std::string text;
};

// The sections of the file that have a heading line, in their order, by the
// names the reader gives them.
inline constexpr const char* SECTION_ORDER[] = {
    "OPTIONS", "PILE CAP", "LOAD CASES", "LOAD COMBINATIONS", "DISTRIBUTED-LOAD SETS", "SOIL-MOVEMENT SETS",
    "PILE GROUPS", "PILE PROPERTIES", "PILE CROSS SECTIONS", "SOIL LAYERS", "P-Y CURVES TO PRINT",
    "USER P-Y CURVES", "GROUPS WITH GENERATED AXIAL CURVES", "GROUPS WITH GENERATED TORQUE-ROTATION CURVES",
    "USER AXIAL LOAD-SETTLEMENT CURVES", "USER TORQUE-ROTATION CURVES", "MOMENT-CURVATURE SETS",
    "MOMENT-CURVATURE CURVES OF THE CROSS SECTIONS", "MOMENT-CURVATURE CURVES WITH BRANCH POINTS",
    "REDUCTION FACTORS ALONG DEPTH", "SOIL-MOVEMENT PROFILE", "CURVE EXPORT SETTINGS"};

// State of one reading: the reader and the references left to check.
struct readin_state {
  explicit readin_state(int lu) : in(lu) {}
  free_reader in;
  std::vector<heading_read> headings;  // every heading line read, in file order
  std::vector<pending_ref> refs;
  std::vector<value_read> perimeters;  // the top perimeter of every cross section read
  // Keeps a reference for the final check.
  void defer(ref_kind k, const int& value) {
    refs.push_back({k, value, in.section(), in.where(), in.line(), in.written(value)});
  }
  // Keeps where the value x of entry index was read.
  void keep(int index, const double& x) {
    perimeters.push_back({index, in.section(), in.where(), in.line(), in.written(x)});
  }
};

// Largest iteration limit of the input (cap iterations, pile passes, target
// iterations): a limit beyond it is a typing error, and every iteration it
// allows may run with no cancel poll in between.
inline constexpr int MAX_ITERATIONS = 10000;

// Smallest first or minimum load increment of a case or combination, as a
// fraction of its load: the stepping grows the load fraction by the current
// increment, so the smallest increment allows about 1 / MIN_LOAD_INCREMENT
// = 100000 steps, each with its own cap iterations. Below it a run may go on
// for days and fill the runtime log.
inline constexpr double MIN_LOAD_INCREMENT = 1.0E-5;
inline constexpr const char* MIN_LOAD_INCREMENT_TEXT = "1.0E-5";  // as the messages give it

// Largest magnitude of a component of the load resultant at the cap origin,
// in internal units (pounds, pound-inches, kilonewtons, kilonewton-metres),
// after the case scale, the combination and the pushover factors. Far above
// any structure, and far enough below the largest double that every product
// of the analysis and every report field stays finite.
inline constexpr double MAX_LOAD_RESULTANT = 1.0E20;
inline constexpr const char* MAX_LOAD_RESULTANT_TEXT = "1.0E+20";  // as the messages and documents write it

// A real as message text (the free-format item without its leading blanks).
std::string real_text(double x);

// A length of the input tables too large once converted from feet to
// inches (convin.cpp).
struct length_overflow {
  const double* field = nullptr;  // its field; nullptr: none
  std::string section;            // section of the file it belongs to
  std::string item;               // record and value, e.g. "CAP RECORD, VALUE 1"
};
void first_length_overflow(length_overflow& found);

// Reads a section heading line and echoes it to the runtime file.
void read_heading(readin_state& st, const char* section);

void read_title_options_cap(readin_state& st);  // sections 1 to 3 (readin.cpp)
void read_cases(readin_state& st);               // section 4 (readin_cases.cpp)
void read_combinations(readin_state& st);        // section 5
void read_load_sets(readin_state& st);           // sections 6 and 7 (readin_piles.cpp)
void read_pile_groups(readin_state& st);         // section 8
void read_pile_properties(readin_state& st);     // section 9
void read_cross_sections(readin_state& st);      // section 10 (readin_sections.cpp)
void read_soil_and_curves(readin_state& st);     // sections 11 to 17 (readin_soil.cpp)
void read_mphi_and_profiles(readin_state& st);   // sections 18 to 23 (readin_curves.cpp)
void check_references(readin_state& st);         // the deferred references (readin_checks.cpp)
void check_perimeters(readin_state& st);         // perimeters of generated axial and torque curves

}  // namespace karvo
