// Results writer of the three-dimensional model (not for other subsystems):
// the cap table (Table L) of a case and of an envelope, shared by the
// closing pass and the envelope writer. Main thread.
#pragma once

#include <string>

#include "model/capvec.h"
#include "runctl/report_text.h"

namespace karvo {

// Layout of the value rows of a cap table: leading blanks, field width and
// digits.
struct cap_row_layout {
  int lead, width, digits;
};

// Markers printed after the labels of the six loads and six displacements
// of a case given at a point (cap order).
struct cap_marks {
  const char* load;
  const char* disp;
};

// The load and displacement blocks of Table L (from the load heading to the
// rotation row) for the cap load P and displacement U at the origin; with
// marks, the same blocks at the point of definition.
void cap_table_blocks(report_text& t, const cap_loads& P, const cap_loads& U, cap_row_layout row,
                      const cap_marks* marks = nullptr);
// Table L of the results data file: heading, the six loads and the six
// displacements in internal units.
void cap_table_data(report_text& t, const cap_loads& P, const cap_loads& U);

// The case's own Table L after its result pass (results, summary, summary
// scratch and results data files; the iteration count on the results file
// and the runtime log) and the cap envelope update.
void case_cap_tables(const cap_loads& P, const cap_loads& U, int iter);
// The Table M heading of a case whose print option is above 0.
void case_table_m_heading();

}  // namespace karvo
