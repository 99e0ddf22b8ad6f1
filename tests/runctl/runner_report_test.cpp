// What the host runner tells at the end of a run: the fatal-error blocks of
// the runtime log of a failed run, on standard error as they stand in the
// log, and the number of warnings in the results report with its name.
#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../tools/run_report.h"  // the runner's own reader
#include "runctl/rundir.h"
#include "runner_env.h"

namespace karvo {
namespace {

namespace fs = std::filesystem;
using test::lines_of;
using test::read_file;
using test::read_lines;

bool has_line(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST(runner_report, FatalBlocksAreReadAsTheyStandUpToABlankLine) {
  using blocks = std::vector<std::vector<std::string>>;
  const struct {
    const char* what;
    std::string log;
    blocks expected;
  } cases[] = {
      {"a reader's block before the closing message",
       "     READING PILE CAP\n\n     **** FATAL ERROR ****\n     IN THE INPUT DATA FILE, SECTION PILE CAP\n"
       "     OFFENDING TEXT: twelve\n     \n     * ERROR IN ANALYSIS *\n",
       {{"     **** FATAL ERROR ****", "     IN THE INPUT DATA FILE, SECTION PILE CAP",
         "     OFFENDING TEXT: twelve"}}},
      {"two blocks of pile groups, each after three empty lines, the last at the end of the file",
       "\n\n\n     **** FATAL ERROR ****\n     PILE GROUP 1: A\n     B\n\n\n\n     **** FATAL ERROR ****\n"
       "     PILE GROUP 2: C",
       {{"     **** FATAL ERROR ****", "     PILE GROUP 1: A", "     B"},
        {"     **** FATAL ERROR ****", "     PILE GROUP 2: C"}}},
      {"lines ended by carriage return and line feed",
       "     **** FATAL ERROR ****\r\n     WHAT\r\n\r\n     * ERROR IN ANALYSIS *\r\n",
       {{"     **** FATAL ERROR ****", "     WHAT"}}},
      {"a completed run", "     READING PILE CAP\n     \n     ANALYSIS COMPLETED\n", {}},
  };
  for (const auto& c : cases) {
    std::istringstream in(c.log);
    EXPECT_EQ(karvo_runner::fatal_blocks(in), c.expected) << c.what;
  }
  EXPECT_EQ(karvo_runner::printable(std::string("A\x1b[2JB\x7f\tC")), "A?[2JB??C");
}

TEST(runner_report, WarningsOfTheResultsReportAreCountedOnceEach) {
  const struct {
    const char* what;
    std::string report;
    int warnings;
  } cases[] = {
      {"one-line warnings of the analyses",
       "\n     ** WARNING **  PILE CAP DISPL DOES NOT CONVERGE AFTER,  100  ITERATIONS\n\n\n"
       "     ** WARNING **  DETERMINANT OF STIFFNESS MATRIX IS ZERO\n\n",
       2},
      {"a heading over its text lines, and a two-line warning of a partial solution",
       "\n                             **** WARNING ****\n     THE VALUE OF X = 0.120E+03 IS BEYOND THE EXTENT OF\n"
       "     COHESION\n\n     ** WARNING **    KARVO COULD NOT GET SOLUTION FOR 100% OF THE LOAD\n"
       "                         RESULTS ARE FOR    40.00% OF THE TOTAL LOAD\n",
       2},
      {"a warning repeated in a case: written once, restated with its count at the end of the case",
       "\n                             **** WARNING ****\n     THE VALUE OF X = 0.120E+03 IS BEYOND\n"
       "     SIDE FRICTION\n     TABLE M\n\n                             **** WARNING ****\n"
       "     THE VALUE OF X = 0.120E+03 IS BEYOND\n     SIDE FRICTION\n"
       "     ** WARNING **  THE WARNING ABOVE OCCURRED        12 TIMES IN THIS CASE\n\n"
       "     ** WARNING **  NO CLOSURE OF A LLP AFTER   100  ITERATIONS\n",
       2},
      {"the stiffness notice and a dashed heading",
       "\n     WARNING : STIFFNESS VALUES FOR COMPONENT(S): K11\n     WERE NOT ESTIMATED\n\n"
       "       --------------------WARNING----------------------\n       THE FRICTION ANGLE IS 0\n",
       2},
      {"a fatal error and tables are no warnings",
       "\n     **** FATAL ERROR ****\n     THE PILE LENGTH EXTENDS BELOW THE\n         * TABLE L *\n", 0},
  };
  for (const auto& c : cases) {
    std::istringstream in(c.report);
    EXPECT_EQ(karvo_runner::results_warnings(in), c.warnings) << c.what;
  }
}

class runner_report_run : public test::run_dir {};

// A word where the input wants a number: the closing message on standard
// output names the kind of fault; standard error holds the block of the
// runtime log with the section, the input line and the offending text.
TEST_F(runner_report_run, FailedRunShowsTheFatalBlockOnStandardError) {
  const struct {
    const char* deck;
    const char* word;  // as the deck writes it
  } cases[] = {{"920_real_not_a_number", "twelve"}, {"920_section_count_as_word", "ONE"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.deck);
    fs::copy_file(fs::path(KARVO_SOURCE_DIR) / "tests/decks/bad" / (std::string(c.deck) + ".inp"), "deck.inp",
                  fs::copy_options::overwrite_existing);
    std::string out, err;
    EXPECT_EQ(test::run_runner_apart("deck.inp", out, err), 1) << out << err;
    const std::vector<std::string> log = read_lines("deck.run"), said = lines_of(err);
    std::vector<std::string> block;  // the runtime log's lines naming the section and the text
    for (const std::string& l : log)
      if (l.find(", SECTION ") != std::string::npos || l.rfind("     OFFENDING TEXT", 0) == 0 ||
          l.rfind("     INPUT LINE", 0) == 0)
        block.push_back(l);
    ASSERT_EQ(block.size(), 3u) << read_file("deck.run");
    for (const std::string& l : block) EXPECT_TRUE(has_line(said, l)) << l << "\n" << err;
    EXPECT_NE(block.back().find(c.word), std::string::npos) << block.back();
    // The closing message stays on standard output.
    EXPECT_NE(out.find("     * ERROR IN ANALYSIS *\n"), std::string::npos) << out;
  }
}

// Bytes that are no text in the input reach the terminal as '?'.
TEST_F(runner_report_run, OffendingTextCannotSteerTheTerminal) {
  fs::copy_file(fs::path(KARVO_SOURCE_DIR) / "tests/decks/bad/920_binary_garbage.inp", "deck.inp");
  std::string out, err;
  EXPECT_EQ(test::run_runner_apart("deck.inp", out, err), 1) << out << err;
  ASSERT_NE(err.find("OFFENDING TEXT"), std::string::npos) << err;
  for (unsigned char c : err) EXPECT_TRUE(c == '\n' || (c >= 0x20 && c != 0x7f)) << int(c);
}

// The number of warnings, with the results report's name, after the run.
// single_pile_no_axial_resistance: its pile carries no axial load, so no load
// step of its two cases and one combination converges, and each analysis
// writes one warning (the cap's singular tangent, met again at every halving,
// is written once and then counted). flag_values_legal: one negative E50
// replaced by its default.
TEST_F(runner_report_run, RunWithWarningsTellsTheirNumberAndTheResultsReport) {
  const struct {
    const char* deck;
    int warnings;
  } cases[] = {{"tests/decks/single_pile_no_axial_resistance.inp", 3},
               {"tests/decks/flag_values_legal.inp", 1},
               {"examples/group2d_si.inp", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.deck);
    const fs::path res = dir_ / "out" / (fs::path(c.deck).stem().string() + ".res");
    std::string out, err;
    test::run_runner_apart((fs::path(KARVO_SOURCE_DIR) / c.deck).string() + " --out out", out, err);
    // The line that ends with the report's name, and the numbers on it.
    std::vector<std::string> naming;
    for (const std::string& l : lines_of(out))
      if (l.size() > res.string().size() && l.compare(l.size() - res.string().size(), std::string::npos, res.string()) == 0)
        naming.push_back(l);
    if (c.warnings == 0) {
      EXPECT_TRUE(naming.empty()) << out;
      continue;
    }
    ASSERT_EQ(naming.size(), 1u) << out;
    std::istringstream words(naming[0].substr(0, naming[0].size() - res.string().size()));
    std::vector<int> numbers;
    for (std::string w; words >> w;)
      if (w.find_first_not_of("0123456789") == std::string::npos) numbers.push_back(std::stoi(w));
    EXPECT_EQ(numbers, std::vector<int>{c.warnings}) << naming[0];
  }
}

}  // namespace
}  // namespace karvo
