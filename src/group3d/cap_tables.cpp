// Table L: the cap load and displacement at the origin, of a case after its
// result pass and of an envelope of a series.
#include <string>

#include "group3d/group3d.h"
#include "group3d/results_writer.h"
#include "model/capresults.h"
#include "model/files.h"
#include "model/units.h"
#include "runctl/channels.h"
#include "runctl/format_items.h"
#include "runctl/unitconv.h"

namespace karvo {

namespace {

// Copies exactly N characters and looks for no terminator, so any padding stored in a unit label
// stays in the headings and counts towards their column positions.
template <int N>
std::string lab(const ftext<N>& t) {
  return std::string(t.c, std::size_t(N));
}

const char* const TABLE_L = "     * TABLE L *   COMPUTATION ON PILE CAP";
const char* const TABLE_M = "     * TABLE M *   COMPUTATION ON INDIVIDUAL PILE";

// The lead blanks come once, before the first value; the gaps between the three values come only
// from the field width, so r.width must leave room for the sign and separation.
void row(report_text& t, cap_row_layout r, double a, double b, double c) {
  t.blanks(r.lead);
  t.real(r.width, r.digits, a);
  t.real(r.width, r.digits, b);
  t.real(r.width, r.digits, c);
  t.eol();
}

}  // namespace

// A non-null marks selects the "specified point" headings and puts one marker character after each
// label; null selects the "origin" headings with no marker column. P and U hold forces or
// translations in entries 1 to 3 and moments or rotations in 4 to 6.
void cap_table_blocks(report_text& t, const cap_loads& P, const cap_loads& U, cap_row_layout r,
                      const cap_marks* marks) {
  const std::string F = lab(UNITS.UNFRCK), L = lab(UNITS.UNLEN2), R = lab(UNITS.UNRAD);
  const std::string M = lab(UNITS.UNFRK3) + lab(UNITS.UNDASH) + L;
  // Label i of a block, followed by its marker at a point.
  auto ml = [&](int i) { return marks ? std::string(1, marks->load[i - 1]) : std::string(); };
  // Labels count from 1 and the marker characters from 0, so label 4 (rotation X) reads disp[3].
  // Without marks the result is an empty string, not a blank, and the heading does not widen.
  auto md = [&](int i) { return marks ? std::string(1, marks->disp[i - 1]) : std::string(); };
  t.empty(2);
  t.line(marks ? "     * CONCENTRATED LOAD AT SPECIFIED POINT *" : "     * EQUIVALENT CONCENTRATED LOAD AT ORIGIN *");
  t.empty(2);
  t.line(std::string(11, ' ') + "VERT. LOAD," + F + ml(1) + "    HOR. LOAD Y," + F + ml(2) + "   HOR. LOAD Z," + F +
         ml(3));
  // Loads and moments pass through CVLB2K only as they are printed; P itself stays in the units it
  // came in.
  row(t, r, CVLB2K(P(1)), CVLB2K(P(2)), CVLB2K(P(3)));
  t.empty();
  t.line(std::string(10, ' ') + "MOMENT X ," + M + ml(4) + "    MOMENT Y," + M + ml(5) + "    MOMENT Z," + M + ml(6));
  row(t, r, CVLB2K(P(4)), CVLB2K(P(5)), CVLB2K(P(6)));
  t.empty(2);
  t.line(marks ? "     * DISPLACEMENT OF GROUPED PILE FOUNDATION AT SPECIFIED POINT *"
               : "     * DISPLACEMENT OF GROUPED PILE FOUNDATION AT ORIGIN *");
  t.empty(2);
  t.line(std::string(10, ' ') + "  VERTICAL ," + L + md(1) + "      HORIZONTAL Y," + L + md(2) + "     HORIZONTAL Z," +
         L + md(3));
  // Displacements and rotations are printed as stored, with no conversion, unlike the loads above.
  row(t, r, U(1), U(2), U(3));
  t.empty();
  t.line(std::string(10, ' ') + "ANGLE ROT. X," + R + md(4) + "    ANGLE ROT. Y," + R + md(5) + "    ANGLE ROT. Z," +
         R + md(6));
  row(t, r, U(4), U(5), U(6));
}

// Writes the values unconverted and with 8 digits, where the report tables convert loads and use
// the caller's layout. Each value is followed by 5 blanks, and the empty line() call after each
// loop ends the row of six.
void cap_table_data(report_text& t, const cap_loads& P, const cap_loads& U) {
  t.line(TABLE_L);
  t.line("* EQUIVALENT CONCENTRATED LOAD AT ORIGIN *");
  for (int i = 1; i <= 6; ++i) {
    t.real(18, 8, P(i));
    t.blanks(5);
  }
  t.line("");
  t.line("* DISPLACEMENT OF PILE CAP AT ORIGIN *");
  for (int i = 1; i <= 6; ++i) {
    t.real(18, 8, U(i));
    t.blanks(5);
  }
  t.line("");
}

// Each report is gathered in memory and sent to its channel in one call, so the order of the
// chan_text calls sets the order of the blocks within a channel.
void case_cap_tables(const cap_loads& P, const cap_loads& U, int iter) {
  const cap_row_layout case_row{5, 19, 5};
  // Summary scratch file and results file: the heading.
  chan_text(LUSUMS, std::string("\n") + TABLE_L + "\n");
  report_text res;
  res.empty(3);
  res.line(TABLE_L);
  if (CAPRES.IPT > 0) {
    // A case given at a point other than the origin: the point, the loads
    // and the displacement there, with stars beside the given values in the
    // results report.
    const cap_marks marks{CAPRES.MKL.c, CAPRES.MKD.c}, blank{"      ", "      "};
    report_text sum;
    // One loop fills both reports so that their numbers agree; only the markers differ.
    for (report_text* t : {&res, &sum}) {
      const std::string LL = lab(UNITS.UNLENL);
      t->empty(2);
      t->line("     * POINT OF DEFINITION DISPLACEMENT/LOADS *");
      t->empty(2);
      t->line(std::string(10, ' ') + "  COORD. X ," + LL + "      COORD. Y ," + LL + "      COORD. Z ," + LL);
      row(*t, case_row, CVIN2FT(CAPRES.XP(1)), CVIN2FT(CAPRES.XP(2)), CVIN2FT(CAPRES.XP(3)));
      // The summary gets blank markers rather than null: null would switch to the origin headings
      // and drop the marker column, shifting the labels.
      cap_table_blocks(*t, CAPRES.FP, CAPRES.UP, case_row, t == &res ? &marks : &blank);
    }
    chan_text(LUSUM, sum.str());
  }
  // The origin table follows the block of the specified point in the same report, so a case with
  // IPT > 0 shows both.
  cap_table_blocks(res, P, U, case_row);
  res.empty(2);
  res.text(std::string(10, ' ') + "NUMBER OF GLOBAL ITERATIONS = ");
  res.integer(4, iter);
  res.line("");
  chan_text(LURES, res.str());
  chan_line(LURUN, "");
  chan_line(LURUN, fmt_x(10) + "NUMBER OF GLOBAL ITERATIONS = " + fmt_i(4, iter));
  chan_line(LURUN, "");
  // Flushed here so that the iteration count does not wait in a buffer while the remaining tables
  // are written.
  chan_flush(LURUN);

  // Summary scratch file: loads and displacements on one row each.
  const std::string F = lab(UNITS.UNFRK3), D = lab(UNITS.UNDASH), L = lab(UNITS.UNLEN2),
                    R = lab(UNITS.UNRAD);
  report_text sums;
  sums.empty();
  sums.line("     * EQUIVALENT CONCENTRATED LOAD AT ORIGIN *");
  sums.line(std::string(8, ' ') + "   LOAD X," + F + "     LOAD Y," + F + "     LOAD Z," + F + "   " +
            " MOM X," + F + D + L + "  " + " MOM Y," + F + D + L + "  " + " MOM Z," + F + D + L);
  sums.blanks(7);
  // All six components share one row here: 7 blanks and six fields of 15 make 97 columns, which
  // the heading above is spaced to match.
  for (int i = 1; i <= 6; ++i) sums.real(15, 5, CVLB2K(P(i)));
  sums.eol();
  sums.empty();
  sums.line("     * DISPLACEMENT OF GROUPED PILE FOUNDATION AT ORIGIN *");
  sums.line(std::string(8, ' ') + "    DISP X," + L + "      DISP Y," + L + "      DISP Z," + L + "     " +
            " ROT X," + R + "      ROT Y," + R + "      ROT Z," + R);
  sums.blanks(7);
  for (int i = 1; i <= 6; ++i) sums.real(15, 5, U(i));
  sums.eol();
  chan_text(LUSUMS, sums.str());

  report_text sum;
  sum.empty(3);
  sum.line(TABLE_L);
  cap_table_blocks(sum, P, U, case_row);
  chan_text(LUSUM, sum.str());

  report_text data;
  cap_table_data(data, P, U);
  chan_text(LUDATA, data.str());

  // The envelope update receives the same unconverted P and U as the data file, since the
  // conversions above touched only printed values.
  CAPENV(P, U);
}

// Writes headings only, so it has to run before the rows of the individual piles are sent to these
// channels.
void case_table_m_heading() {
  const std::string h = std::string("\n\n\n") + TABLE_M + "\n";
  chan_text(LURES, h);
  chan_text(LUSUM, h);
  chan_text(LUSUMS, std::string("\n") + TABLE_M + "\n");
}

}  // namespace karvo
