// Results writer of the three-dimensional model (not for other subsystems):
// the cap table (Table L) of a case and of an envelope, shared by the
// closing pass and the envelope writer. Main thread.
#pragma once

#include <string>

#include "model/capvec.h"
#include "model/farray.h"
#include "runctl/report_text.h"

namespace karvo {

// Layout of the value rows of a cap table: leading blanks, field width and
// digits.
struct cap_row_layout {
  int lead, width, digits;
};

// Titles of the load and displacement blocks of a cap table, and the markers
// printed after the unit labels (none when null): a star beside each given
// value of a case given at a point.
struct cap_table_titles {
  const char* loads = "     * EQUIVALENT CONCENTRATED LOAD AT ORIGIN *";
  const char* displacements = "     * DISPLACEMENT OF GROUPED PILE FOUNDATION AT ORIGIN *";
  const ftext<6>* MKL = nullptr;
  const ftext<6>* MKD = nullptr;
};

// The load and displacement blocks of Table L (from the load heading to the
// rotation row) for the cap load P and displacement U at the origin (or, with
// the titles of the point, at the point of definition).
void cap_table_blocks(report_text& t, const cap_loads& P, const cap_loads& U, cap_row_layout row,
                      const cap_table_titles& titles = cap_table_titles());
// The point tables of a case given at a point other than the origin (CAPRES:
// the point, the loads and the displacement there), with the markers of the
// given values (results file) or without (summary file).
void point_tables(report_text& t, bool marks);
// Table L of the results data file: heading, the six loads and the six
// displacements in internal units.
void cap_table_data(report_text& t, const cap_loads& P, const cap_loads& U);

// The case's own Table L after its result pass (results, summary, summary
// scratch and results data files; the iteration count on the results file
// and the runtime log) and the cap envelope update.
void case_cap_tables(const cap_loads& P, const cap_loads& U, int iter);
// The Table M heading of a case whose print option is above 0.
void case_table_m_heading();

// Whether the passive resistance of an embedded cap is reported (an embedded
// cap with the earth-pressure block or the cap member).
bool passive_reported();
// The passive block of the results data file: the magnitudes of the passive
// force along Y and Z (force) and the level X of its resultant (length), in
// internal units.
void write_passive_data(double fy, double fz, double pos);

}  // namespace karvo
