// The host runner's reading of the status file: which load cases and
// combinations of a completed run did not reach their full solution, read
// from the form of the lines (headings at the start of a line, indented code
// lines under them), whatever the texts.
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../tools/status_file.h"  // the runner's own reader

namespace karvo {
namespace {

using lines = std::vector<std::string>;

// Runs the reader on status text held in memory, so the table below needs no files on disk. A
// false return is recorded as a failure here, but the list still goes back to the caller and is
// compared there.
lines unsolved(const std::string& status) {
  std::istringstream in(status);
  // A fresh list for each call keeps the names found in one status text out of the next
  // comparison.
  lines found;
  // EXPECT and not ASSERT: a fatal gtest assertion returns without a value, which does not compile
  // in a function that returns a list.
  EXPECT_TRUE(karvo_runner::unsolved_cases(in, found));
  return found;
}

// The banner and title of every status file: the title is the input's, and
// may look like anything.
std::string run_head(const std::string& title) {
  // The title sits on the second line, between two fixed ones. The row titled "    7 PILES, 3
  // ROWS" relies on that: the title has the form of a code line with code 7, yet nothing may be
  // reported for it. Lines end in a bare line feed here, so the carriage return row spells out its
  // own head.
  return "COMPUTATION RESULTS\n" + title + "\nLOAD CASES RESULTS \n";
}

// Each row pairs a whole status text with the names it must give. A name is the heading in lower
// case with its number, then the code line with runs of blanks reduced to one and trailing blanks
// dropped. With several unsolved analyses the first gives the text and a count follows: load case
// 12 has three pushover points and a total load, ending in codes 1, 6, 3 and 1, hence code 6 and
// "2 of its 4".
TEST(runner_status, NamesEachCaseWithAnAnalysisShortOfItsFullSolution) {
  // Trials under a STIFFNESS ESTIMATION, POINT heading count as one analysis, judged by the last.
  // In the wharf row the first level runs through codes 10, 2, 3 and 1 and the second through 2
  // and 1, so both are solved. In the levels row, load case 3 ends its two levels on 935 and 2: "2
  // of its 2", though four trials were printed.
  const struct {
    // Printed only when the row fails, to tell which one it was.
    const char* what;
    std::string status;
    // In file order, since vectors compare element by element; load cases come before
    // combinations. Empty means that no case may be named.
    lines expected;
  } cases[] = {
      {"every analysis solved: total load, flexibility points, stiffness target levels, envelopes",
       run_head("Four piles") +
           "LOAD CASE :     1\n      DOF :     1 POINT :     1\n    1 ANALYSIS COMPLETED\n"
           "      DOF :     2 POINT :     1\n    1 ANALYSIS COMPLETED\n"
           "LOAD CASE :     2\n      STIFFNESS ESTIMATION, ITER :     0 FACTOR :      0.00000\n"
           "    10 ANALYSIS COMPLETED\n      STIFFNESS ESTIMATION, ITER :     1 FACTOR :      1.00000\n"
           "    1 ANALYSIS COMPLETED\n      ANALYSIS DUE TO TOTAL LOAD\n    1 ANALYSIS COMPLETED\n"
           "LOAD CASE ENV : 1\n      MINIMUM ENVELOPE\n    1 CALCULATED AND PRINTED\n"
           "LOAD COMBINATIONS RESULTS \nLOAD COMB. :     1\n      ANALYSIS DUE TO TOTAL LOAD\n"
           "    1 ANALYSIS COMPLETED\n",
       {}},
      {"what the input asks not to run is no failure",
       run_head("Skips") +
           "LOAD CASE :     1\n       ANALYSIS TO NOT RUN   \n     9 ANALYSIS NOT PERFORMED\n"
           "LOAD CASE :     2\n      DOF :     3 POINT :     1\n"
           "    5 ANALYSIS SKIPPPED APPLIED FORCE AT CAP IS ZERO\n      DOF :     1 POINT :     1\n"
           "    1 ANALYSIS COMPLETED\n",
       {}},
      {"a singular cap stiffness and a partial solution; the solved case between them is not named",
       run_head("Mixed") +
           "LOAD CASE :     1\n      ANALYSIS DUE TO TOTAL LOAD\n    7 SINGULAR STIFFNESS MATRIX \n"
           "LOAD CASE :     2\n      ANALYSIS DUE TO TOTAL LOAD\n    1 ANALYSIS COMPLETED\n"
           "LOAD COMBINATIONS RESULTS \nLOAD COMB. :     2\n      ANALYSIS DUE TO TOTAL LOAD\n"
           "    2 SOLUTION AT    40.00 % OF THE TOTAL LOAD\n",
       {"load case 1: 7 SINGULAR STIFFNESS MATRIX", "load comb. 2: 2 SOLUTION AT 40.00 % OF THE TOTAL LOAD"}},
      {"plate analyses: a failure of any code, a partial time line, whatever their texts",
       run_head("Plate cap") +
           "LOAD CASE :     1\n      ANALYSIS DUE TO TOTAL LOAD\n  981 PLATE ANALYSIS FAILED\n"
           "LOAD CASE :     2\n      ANALYSIS DUE TO TOTAL LOAD\n    2 SOLUTION AT    62.50 % OF THE TIME LINE\n"
           "LOAD CASE :     3\n      ANALYSIS DUE TO TOTAL LOAD\n    1 ANALYSIS COMPLETED\n",
       {"load case 1: 981 PLATE ANALYSIS FAILED", "load case 2: 2 SOLUTION AT 62.50 % OF THE TIME LINE"}},
      {"several unsolved analyses of one case: the first, and the count",
       run_head("Pushover") +
           "LOAD CASE :    12\n      INCREMENTAL/PUSHOVER ANALYSIS, POINT :    1/   3 FACTOR :      1.00000\n"
           "    1 ANALYSIS COMPLETED\n      INCREMENTAL/PUSHOVER ANALYSIS, POINT :    2/   3 FACTOR :      4.00000\n"
           "    6 NO CONVERGENCE ON PILES   \n"
           "      INCREMENTAL/PUSHOVER ANALYSIS, POINT :    3/   3 FACTOR :      8.00000\n"
           "    3 NO CONVERGENCE ON PILE CAP\n      ANALYSIS DUE TO TOTAL LOAD\n    1 ANALYSIS COMPLETED\n",
       {"load case 12: 6 NO CONVERGENCE ON PILES (2 of its 4 analyses unsolved)"}},
      {"target levels are told by their last trial: trials of the search that stopped short or reached no "
       "state are steps of it, and a case whose levels and whole load are solved is solved",
       run_head("Wharf") +
           "LOAD CASE :     2\n      STIFFNESS ESTIMATION, POINT :    1/   2 FACTOR :      1.00000\n"
           "      STIFFNESS ESTIMATION, ITER :     0 FACTOR :      0.00000\n    10 ANALYSIS COMPLETED\n"
           "      STIFFNESS ESTIMATION, ITER :     1 FACTOR :     19.56633\n"
           "    2 SOLUTION AT    77.73 % OF THE TOTAL LOAD\n"
           "      STIFFNESS ESTIMATION, ITER :     2 FACTOR :     30.00000\n    3 NO CONVERGENCE ON PILE CAP\n"
           "      STIFFNESS ESTIMATION, ITER :     3 FACTOR :      9.11215\n    1 ANALYSIS COMPLETED\n"
           "      STIFFNESS ESTIMATION, POINT :    2/   2 FACTOR :      2.00000\n"
           "      STIFFNESS ESTIMATION, ITER :     1 FACTOR :     19.41167\n"
           "    2 SOLUTION AT    40.23 % OF THE TOTAL LOAD\n"
           "      STIFFNESS ESTIMATION, ITER :     2 FACTOR :      6.13698\n    1 ANALYSIS COMPLETED\n"
           "      ANALYSIS DUE TO TOTAL LOAD\n    1 ANALYSIS COMPLETED\n",
       {}},
      {"a level whose last trial missed its target or stopped short is unsolved, one analysis each; the "
       "level at the end of the file and before the next case's heading counts too",
       run_head("Levels") +
           "LOAD CASE :     3\n      STIFFNESS ESTIMATION, POINT :    1/   2 FACTOR :      1.00000\n"
           "      STIFFNESS ESTIMATION, ITER :     1 FACTOR :      1.00000\n    10 ANALYSIS COMPLETED\n"
           "      STIFFNESS ESTIMATION, ITER :     2 FACTOR :      1.44252\n"
           "  935 TARGET NOT REACHED, ERROR(%):     20.4165\n"
           "      STIFFNESS ESTIMATION, POINT :    2/   2 FACTOR :      2.00000\n"
           "      STIFFNESS ESTIMATION, ITER :     1 FACTOR :     34.43000\n"
           "    2 SOLUTION AT    41.88 % OF THE TOTAL LOAD\n"
           "LOAD CASE :     4\n      STIFFNESS ESTIMATION, POINT :    1/   1 FACTOR :      1.00000\n"
           "      STIFFNESS ESTIMATION, ITER :     1 FACTOR :      1.00000\n    10 ANALYSIS COMPLETED\n"
           "      STIFFNESS ESTIMATION, ITER :     2 FACTOR :      3.00000\n    3 NO CONVERGENCE ON PILE CAP\n",
       {"load case 3: 935 TARGET NOT REACHED, ERROR(%): 20.4165 (2 of its 2 analyses unsolved)",
        "load case 4: 3 NO CONVERGENCE ON PILE CAP"}},
      {"a title that looks like a heading or a code line is the title",
       run_head("    7 PILES, 3 ROWS") + "LOAD CASE :     1\n      ANALYSIS DUE TO TOTAL LOAD\n"
                                       "    1 ANALYSIS COMPLETED\n",
       {}},
      {"lines ended by carriage return and line feed",
       "COMPUTATION RESULTS\r\nT\r\nLOAD CASES RESULTS \r\nLOAD CASE :     1\r\n"
       "      ANALYSIS DUE TO TOTAL LOAD\r\n    3 NO CONVERGENCE ON PILE CAP\r\n",
       {"load case 1: 3 NO CONVERGENCE ON PILE CAP"}},
      {"a case with no code line (a plate model only generated) is not named",
       run_head("Generation") + "LOAD CASE :     1\n      ANALYSIS DUE TO TOTAL LOAD\n", {}},
  };
  // A mismatch does not stop the loop, so one run shows every row that fails.
  for (const auto& c : cases) EXPECT_EQ(unsolved(c.status), c.expected) << c.what;
}

// A code line is indented and opens with a whole number followed by a blank and text; for other
// forms the result is -1.
TEST(runner_status, CodeLinesAreToldFromSubHeadingsByTheirForm) {
  EXPECT_EQ(karvo_runner::status_code("    1 ANALYSIS COMPLETED"), 1);
  // The same four blanks as for code 1, with a wider number: the code is not right-aligned in a
  // fixed column, so it can't be read by position.
  EXPECT_EQ(karvo_runner::status_code("    10 ANALYSIS COMPLETED"), 10);
  EXPECT_EQ(karvo_runner::status_code("  946 PLATE ANALYSIS FAILED"), 946);
  EXPECT_EQ(karvo_runner::status_code("      DOF :     1 POINT :     1"), -1);
  // Indented and opening with a digit, but the number runs on into a decimal point. Taking the
  // leading digits alone would give 1, the code of a completed analysis.
  EXPECT_EQ(karvo_runner::status_code("      1.5 FACTOR"), -1);
  EXPECT_EQ(karvo_runner::status_code("LOAD CASE :     1"), -1);
  // The form is right but the number is beyond a 32-bit int (at most 2147483647), so it must give
  // -1 and not a wrapped value or an exception.
  EXPECT_EQ(karvo_runner::status_code("    99999999999 TEXT"), -1);
}

// Failure to read has to come back as false, because an empty list alone would look the same as a
// run with every case solved.
TEST(runner_status, AnUnreadableFileIsSaid) {
  // Opening a missing path does not throw by default; it leaves the stream in a failed state,
  // which the reader has to notice.
  std::ifstream missing("/nonexistent/karvo/run.sta");
  lines found;
  EXPECT_FALSE(karvo_runner::unsolved_cases(missing, found));
}

}  // namespace
}  // namespace karvo
