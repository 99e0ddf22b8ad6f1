// What the host runner tells at the end of a run: the status number of a run
// that did not complete, read from its closing message; the fatal-error
// blocks of the runtime log of a failed run, on standard error as they stand
// in the log, after the sections read up to a fault of the reader; and the
// number of warnings in the results report with its name.
#include <sys/resource.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../tools/run_report.h"  // the runner's own reader
#include "model/status.h"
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
  // The 8-bit controls (0x9B is CSI) and every other byte from 0x80 up are
  // no text either: shown as the fatal block shows an offending text.
  EXPECT_EQ(karvo_runner::printable(std::string("H\x9b" "2J\x85\x80\x9f\xa0\xc3\xa9Z")), "H?2J??????Z");
  for (int b = 0; b < 256; ++b) {
    const std::string one(1, static_cast<char>(b));
    EXPECT_EQ(karvo_runner::printable(one), (b >= 0x20 && b < 0x7f) ? one : "?") << b;
  }
}

// A line read with a bound keeps at most the bound's characters; the rest of
// a longer line is passed over (or left unread, on request) and the next
// line is read whole.
TEST(runner_report, BoundedLinesKeepAtMostTheBound) {
  const struct {
    const char* what;
    std::string text;
    bool skip_rest;
    std::vector<std::string> lines;
    std::vector<bool> cut;
  } cases[] = {
      {"short lines, the last without its line end", "ab\n\nxyz", true, {"ab", "", "xyz"}, {false, false, false}},
      {"a line of exactly the bound", "abcd\nef\n", true, {"abcd", "ef"}, {false, false}},
      {"a line of exactly the bound at the end", "abcd", true, {"abcd"}, {false}},
      {"a longer line, its rest passed over", "abcdefgh\nij\n", true, {"abcd", "ij"}, {true, false}},
      {"a longer line at the end", "abcdefgh", true, {"abcd"}, {true}},
      {"a longer line, its rest left unread", "abcdefgh\nij\n", false, {"abcd", "efgh", "ij"}, {true, false, false}},
      {"a carriage return is kept for the caller", "ab\r\n", true, {"ab\r"}, {false}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::istringstream in(c.text);
    std::vector<std::string> lines;
    std::vector<bool> cut;
    std::string l;
    bool was_cut = false;
    while (karvo_runner::bounded_getline(in, l, 4, &was_cut, c.skip_rest)) {
      lines.push_back(l);
      cut.push_back(was_cut);
    }
    EXPECT_EQ(lines, c.lines);
    EXPECT_EQ(cut, c.cut);
  }
}

// The closing message as the closing stage writes it (free-format lines: one
// blank before each stored text), with the timing lines after it.
std::vector<std::string> closing_of(int code, const std::vector<std::string>& rows) {
  std::vector<std::string> c;
  if (code != ST_OK && code != ST_STOPPED) c.push_back(std::string(" ") + ERROR_LINE);
  for (const std::string& r : rows) c.push_back(" " + r);
  c.push_back("     Execution Time    :   20 ms");
  c.push_back("     Number Processors :  1/ 8");
  return c;
}

// Every row of the engine's closing-message table reads back as its status,
// but the two soil lookups that share one (24, 27), which the runtime log's
// last warning tells apart.
TEST(runner_report, EveryClosingMessageReadsBackAsItsStatus) {
  const std::vector<std::string> no_log;
  for (const status_row& r : status_rows()) {
    SCOPED_TRACE(r.code);
    std::vector<std::string> rows;
    for (const char* l : r.lines)
      if (l != nullptr) rows.push_back(l);
    const std::vector<int> found = karvo_runner::closing_statuses(closing_of(r.code, rows), no_log);
    if (r.code == ST_DEPTH_BEYOND_PHI || r.code == ST_DEPTH_BEYOND_PHI_AVG)
      EXPECT_EQ(found, (std::vector<int>{ST_DEPTH_BEYOND_PHI, ST_DEPTH_BEYOND_PHI_AVG}));
    else
      EXPECT_EQ(found, std::vector<int>{r.code});
  }
  const std::vector<std::string> phi = closing_of(24, {find_status_row(24)->lines[0], find_status_row(24)->lines[1]});
  const auto warning = [](const char* table) {
    return std::vector<std::string>{"", "                             **** WARNING ****",
                                    "     THE VALUE OF X = 0.120E+04 IS BEYOND THE EXTENT OF", std::string("     ") + table};
  };
  EXPECT_EQ(karvo_runner::closing_statuses(phi, warning("THE INPUT PHI CURVE")), std::vector<int>{24});
  EXPECT_EQ(karvo_runner::closing_statuses(phi, warning("THE INPUT STRENGTH CURVE, BPHI")), std::vector<int>{27});
  EXPECT_EQ(karvo_runner::status_line(phi, no_log, 0),
            "status 24 or 27: CURRENT DEPTH IS BEYOND THE EXTENT OF INPUT CURVE FOR FRICTION ANGLE");
}

// The status line: the number and the closing text on one line; a status
// the table does not hold; a lost write naming its file; without a closing
// message the engine's result; nothing for a completed run or a text that
// no status fits.
TEST(runner_report, StatusLineTellsNumberAndClosingText) {
  const std::vector<std::string> no_log;
  const struct {
    std::vector<std::string> closing;
    int result;
    std::string expected;
  } cases[] = {
      {closing_of(923, {"    INPUT DATA FILE: OPTION OUTSIDE ITS VALUES"}), 0,
       "status 923: INPUT DATA FILE: OPTION OUTSIDE ITS VALUES"},
      {closing_of(23, {"    CURRENT DEPTH IS BEYOND THE EXTENT", "    OF INPUT CURVE FOR COHESION"}), 0,
       "status 23: CURRENT DEPTH IS BEYOND THE EXTENT OF INPUT CURVE FOR COHESION"},
      {closing_of(977, {"    PILE TIP BELOW THE BOTTOM OF THE SOIL PROFILE"}), 0,
       "status 977: PILE TIP BELOW THE BOTTOM OF THE SOIL PROFILE"},
      {closing_of(5, {"    5, UNKNOWN CODE"}), 0, "status 5: UNKNOWN CODE"},
      {closing_of(-7, {"    -7, UNKNOWN CODE"}), 0, "status -7: UNKNOWN CODE"},
      {closing_of(910, {"    CANNOT WRITE FILE", "    /full/disk/t.res"}), 0,
       "status 910: CANNOT WRITE FILE /full/disk/t.res"},
      {closing_of(4, {"     *** ANALYSIS STOPPED BY USER ***"}), 0, "status 4: *** ANALYSIS STOPPED BY USER ***"},
      {{}, ST_RUN_IN_PROGRESS, "status 990: ANOTHER RUN IS IN PROGRESS IN THIS PROCESS"},
      {{}, ST_NOMEM, "status 41"},
      {closing_of(0, {"    ANALYSIS COMPLETED"}), 0, ""},
      {closing_of(999, {"    SOMETHING NO STATUS SAYS"}), 0, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(karvo_runner::status_line(c.closing, no_log, c.result), c.expected);
  }
}

// The sections read, found in the input in the order of the runtime log's
// "READING" lines (after the title's), each heading with the line after it:
// the title lines are never taken for a heading, a heading is matched
// without the blanks and carriage return that end it, a data line taken for
// a heading is found where the reader took it, and a heading the input does
// not hold ends the list. The fault of a reader's fatal block: its section
// and input line.
TEST(runner_report, SectionsReadAreFoundInTheInputInOrder) {
  const std::string pad(60, ' ');
  const std::vector<std::string> log = {
      "     READING * TITLE AND VERSION", "     READING PILE CAP" + pad, "     READING LOAD CASES" + pad,
      "     READING 0" + pad, "     READING NOT IN THE FILE" + pad, "     READING LOAD CASES" + pad};
  const std::vector<std::string> input = {"PILE CAP", "LOAD CASES", "PILE CAP  \r", "12 12 4 0 0 0",
                                          "LOAD CASES", "0", "0", "SOIL-MOVEMENT SETS"};
  const std::vector<karvo_runner::section_read> read = karvo_runner::sections_read(log, input);
  ASSERT_EQ(read.size(), 3u);
  EXPECT_EQ(read[0].line, 3);
  EXPECT_EQ(read[0].heading, "PILE CAP");
  EXPECT_EQ(read[0].first_line, 4);
  EXPECT_EQ(read[0].first, "12 12 4 0 0 0");
  EXPECT_EQ(read[1].line, 5);
  EXPECT_EQ(read[1].first, "0");
  EXPECT_EQ(read[2].line, 7);
  EXPECT_EQ(read[2].heading, "0");
  EXPECT_EQ(read[2].first, "SOIL-MOVEMENT SETS");
  // A heading on the last line has no first line.
  const std::vector<karvo_runner::section_read> last =
      karvo_runner::sections_read({"     READING * TITLE AND VERSION", "     READING END"}, {"T1", "T2", "END"});
  ASSERT_EQ(last.size(), 1u);
  EXPECT_EQ(last[0].first_line, 0);

  std::string section;
  long line = 0;
  EXPECT_TRUE(karvo_runner::reader_fault({"     **** FATAL ERROR ****", "     IN THE INPUT DATA FILE, SECTION SOIL LAYERS",
                                          "     WHILE READING LAYER 2, SOIL MODEL",
                                          "     INPUT LINE 62: THE SOIL MODEL CODE MUST BE 1 TO 14",
                                          "     OFFENDING TEXT: 15"},
                                         section, line));
  EXPECT_EQ(section, "SOIL LAYERS");
  EXPECT_EQ(line, 62);
  EXPECT_FALSE(karvo_runner::reader_fault({"     **** FATAL ERROR ****", "     PILE GROUP 1: ITS TIP LIES"}, section, line));
  // The end of the file, told by the reader's own words after the line number.
  EXPECT_TRUE(karvo_runner::end_of_file_fault({"     **** FATAL ERROR ****", "     IN THE INPUT DATA FILE, SECTION PILE CAP",
                                               "     WHILE READING HEADING LINE",
                                               "     INPUT LINE 4: END OF FILE AFTER THIS LINE, WHERE A LINE WAS STILL TO BE READ",
                                               "     OFFENDING TEXT: (END OF FILE)"}));
  EXPECT_FALSE(karvo_runner::end_of_file_fault({"     **** FATAL ERROR ****", "     IN THE INPUT DATA FILE, SECTION PILE CAP",
                                                "     INPUT LINE 6: REAL VALUE EXPECTED",
                                                "     OFFENDING TEXT: END OF FILE"}));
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

class runner_report_run : public test::run_dir {
 protected:
  // Runs the runner on the deck of tests/decks/bad named (without .inp),
  // copied here; returns its exit code.
  static int run_bad_deck(const std::string& name, std::string& out, std::string& err) {
    fs::copy_file(fs::path(KARVO_SOURCE_DIR) / "tests/decks/bad" / (name + ".inp"), "deck.inp",
                  fs::copy_options::overwrite_existing);
    return test::run_runner_apart("deck.inp", out, err);
  }
};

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
    std::string out, err;
    EXPECT_EQ(run_bad_deck(c.deck, out, err), 1) << out << err;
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

// The status number of a failed run on standard error, for a refusal of the
// reader (a soil model code 15) and one of the model preparation (piles
// longer than the soil profile).
TEST_F(runner_report_run, FailedRunTellsItsStatusNumber) {
  const struct {
    const char* deck;
    const char* line;
  } cases[] = {{"923_soil_model_15", "karvo: status 923: INPUT DATA FILE: OPTION OUTSIDE ITS VALUES"},
               {"977_pile_below_profile_3d", "karvo: status 977: PILE TIP BELOW THE BOTTOM OF THE SOIL PROFILE"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.deck);
    std::string out, err;
    EXPECT_EQ(run_bad_deck(c.deck, out, err), 1) << out << err;
    EXPECT_TRUE(has_line(lines_of(err), c.line)) << err;
    EXPECT_EQ(out.find("karvo: status"), std::string::npos) << out;
  }
}

// A deck without its DISTRIBUTED-LOAD SETS heading: the reader takes the set
// count for the heading and fails on a later line. Standard error shows,
// above the fatal block, the last sections read with their line numbers,
// each heading with its first line, the count named as the heading of the
// section the block names.
TEST_F(runner_report_run, MisplacedHeadingShowsTheSectionsRead) {
  std::string deck = read_file(fs::path(KARVO_SOURCE_DIR) / "examples/group3d_soft_clay_sand.inp");
  const std::string sets = "DISTRIBUTED-LOAD SETS\n0\n";
  ASSERT_NE(deck.find(sets), std::string::npos);
  deck.replace(deck.find(sets), sets.size(), "1\n3\n0.0 0.0\n10.0 0.0\n20.0 0.0\n");
  test::write_file("deck.inp", deck);
  std::string out, err;
  EXPECT_EQ(test::run_runner_apart("deck.inp", out, err), 1) << out << err;
  const std::vector<std::string> said = lines_of(err);
  const std::vector<std::string> sections = {
      "  line     5  heading  PILE CAP",
      "  line     6           12.0 12.0 4.0 0.0 0.0 0",
      "  line     7  heading  LOAD CASES",
      "  line     8           1 0 0 0 0",
      "  line    22  heading  LOAD COMBINATIONS",
      "  line    23           0 0 0 0 0",
      "  line    24  heading  1   <- taken as the heading of DISTRIBUTED-LOAD SETS",
      "  line    25           3"};
  const auto at = std::search(said.begin(), said.end(), sections.begin(), sections.end());
  ASSERT_NE(at, said.end()) << err;
  // The title and the option line (before the last four sections) are not shown.
  EXPECT_FALSE(has_line(said, "  line     3  heading  OPTIONS: UNITS, DIMENSION, CAP, PLATE, CURVE AND PRINT OPTIONS"));
  const auto block = std::find(said.begin(), said.end(), "     **** FATAL ERROR ****");
  ASSERT_NE(block, said.end()) << err;
  EXPECT_LT(at - said.begin(), block - said.begin());
  EXPECT_TRUE(has_line(said, "     INPUT LINE 26: INTEGER VALUE EXPECTED")) << err;
}

// The first lines of an example deck, each with its line end.
std::string example_head(const char* example, int lines) {
  std::string head;
  const std::vector<std::string> all = read_lines(fs::path(KARVO_SOURCE_DIR) / "examples" / example);
  for (int i = 0; i < lines && i < static_cast<int>(all.size()); ++i) head += all[i] + "\n";
  return head;
}

// The example without the lines first..last (from 1).
std::string example_without(const char* example, int first, int last) {
  std::string deck;
  const std::vector<std::string> all = read_lines(fs::path(KARVO_SOURCE_DIR) / "examples" / example);
  for (int i = 0; i < static_cast<int>(all.size()); ++i)
    if (i + 1 < first || i + 1 > last) deck += all[i] + "\n";
  return deck;
}

// A file that ends right after a complete section (or right after a
// heading): its headings were right, so none is marked as taken for another
// section's; a last line says where the file ends and which section was
// still to be read, and the fatal block places the end after the last line,
// which was read. A file that lacks a section in the middle reads on with
// every later heading taken for the section before its own, and ends where
// the section named by a heading shown is still to be read: the last lines
// say that a section is missing above that heading, and which one, where it
// was expected. A value refused in a
// record that goes on over two lines is placed on its own line.
TEST_F(runner_report_run, CutFileSaysThatTheFileEndsThere) {
  const struct {
    const char* what;
    std::string deck;
    int status;
    const char* last_heading;  // as standard error shows it (null: not checked)
    const char* end;           // the line that says where the file ends (null: none)
    const char* missing;       // the line that names a missing section (null: none may show)
    const char* fatal;         // the input line of the fatal block
  } cases[] = {
      {"cut after the option line", example_head("group3d_soft_clay_sand.inp", 4), 921,
       "  line     3  heading  OPTIONS: UNITS, DIMENSION, CAP, PLATE, CURVE AND PRINT OPTIONS",
       "  the file ends after line 4, with PILE CAP still to be read", nullptr,
       "     INPUT LINE 4: END OF FILE AFTER THIS LINE, WHERE A LINE WAS STILL TO BE READ"},
      {"cut after the cap heading", example_head("group3d_soft_clay_sand.inp", 5), 921,
       "  line     5  heading  PILE CAP", "  the file ends after line 5, with PILE CAP still to be read", nullptr,
       "     INPUT LINE 5: END OF FILE AFTER THIS LINE, WHERE A RECORD WAS STILL TO BE READ"},
      {"cut after the cap record", example_head("group3d_soft_clay_sand.inp", 6), 921,
       "  line     5  heading  PILE CAP", "  the file ends after line 6, with LOAD CASES still to be read", nullptr,
       "     INPUT LINE 6: END OF FILE AFTER THIS LINE, WHERE A LINE WAS STILL TO BE READ"},
      {"moment-curvature sets missing (lines 88 and 89)", example_without("group3d_soft_clay_sand.inp", 88, 89), 921,
       "  line    90  heading  MOMENT-CURVATURE CURVES WITH BRANCH POINTS",
       "  the file ends after line 91, with MOMENT-CURVATURE CURVES WITH BRANCH POINTS still to be read;",
       "  the heading of line 90 names it: a section is missing above it:",
       "     INPUT LINE 91: END OF FILE AFTER THIS LINE, WHERE A LINE WAS STILL TO BE READ"},
      {"a negative cap tolerance on line 10, its record ending on line 11",
       example_head("group3d_soft_clay_sand.inp", 9) + "-1.0E-5 1.0E-5\n1.0 0.05\n" +
           example_without("group3d_soft_clay_sand.inp", 1, 10),
       926, nullptr, nullptr, nullptr, "     INPUT LINE 10: THE TOLERANCE OF THE CAP MOVEMENT CANNOT BE NEGATIVE"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    test::write_file("deck.inp", c.deck);
    std::string out, err;
    EXPECT_EQ(test::run_runner_apart("deck.inp", out, err), 1) << out << err;
    const std::vector<std::string> said = lines_of(err);
    EXPECT_NE(err.find("karvo: status " + std::to_string(c.status) + ": INPUT DATA FILE:"), std::string::npos) << err;
    if (c.last_heading != nullptr) {
      EXPECT_TRUE(has_line(said, c.last_heading)) << err;
    }
    EXPECT_TRUE(has_line(said, c.fatal)) << err;
    if (c.end == nullptr) continue;
    EXPECT_EQ(err.find("<- taken as"), std::string::npos) << err;
    const auto end = std::find(said.begin(), said.end(), c.end);
    const auto block = std::find(said.begin(), said.end(), "     **** FATAL ERROR ****");
    ASSERT_NE(end, said.end()) << err;
    EXPECT_LT(end - said.begin(), block - said.begin()) << err;
    if (c.missing != nullptr) {
      ASSERT_LT(end + 1 - said.begin(), block - said.begin()) << err;
      EXPECT_EQ(*(end + 1), c.missing) << err;
      // The place of the missing section: where it was expected, not the
      // heading that names the section still to be read.
      EXPECT_TRUE(has_line(said,
                           "  MOMENT-CURVATURE SETS is the section missing, above line 88, which was taken for its "
                           "heading and names a later section"))
          << err;
      EXPECT_TRUE(has_line(said, "     INPUT LINE 88 NAMES A LATER SECTION THAN MOMENT-CURVATURE SETS, WHOSE "
                                 "HEADING IT WAS TAKEN FOR: THAT SECTION IS MISSING ABOVE IT"))
          << err;
    } else {
      EXPECT_EQ(err.find("a section is missing"), std::string::npos) << err;
    }
  }
}

// Bytes that are no text in the input reach the terminal as '?', in the
// fatal block and in the sections read alike: binary input, and a heading
// that holds the 8-bit control CSI (0x9B) and NEL (0x85) above a fault.
TEST_F(runner_report_run, OffendingTextCannotSteerTheTerminal) {
  std::string heading_deck = example_head("group3d_soft_clay_sand.inp", 6);
  const std::string cap = "PILE CAP\n";
  ASSERT_NE(heading_deck.find(cap), std::string::npos);
  heading_deck.replace(heading_deck.find(cap), cap.size(), "PILE \x9b" "2J\x85 CAP\n");
  const struct {
    const char* what;
    std::string deck;
    const char* shown;  // a line standard error must hold
  } cases[] = {
      {"binary input", read_file(fs::path(KARVO_SOURCE_DIR) / "tests/decks/bad/920_binary_garbage.inp"), nullptr},
      {"8-bit controls in a heading", heading_deck, "  line     5  heading  PILE ?2J? CAP"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    test::write_file("deck.inp", c.deck);
    std::string out, err;
    EXPECT_EQ(test::run_runner_apart("deck.inp", out, err), 1) << out << err;
    ASSERT_NE(err.find("OFFENDING TEXT"), std::string::npos) << err;
    if (c.shown != nullptr) {
      EXPECT_TRUE(has_line(lines_of(err), c.shown)) << err;
    }
    for (unsigned char ch : err) EXPECT_TRUE(ch == '\n' || (ch >= 0x20 && ch < 0x7f)) << int(ch);
  }
}

// An input of one line far beyond the reader's bound (a sparse file of
// 1 GiB of NUL bytes, no line end): refused with 931 at input line 1, and
// the runner reads no more of it than it shows, so its peak memory stays far
// below the line's size.
TEST_F(runner_report_run, HugeLineIsRefusedWithoutBeingRead) {
  constexpr std::uintmax_t LINE_BYTES = std::uintmax_t(1) << 30;
  constexpr long MAX_PEAK_KB = 512 * 1024;  // half the line
  test::write_file("deck.inp", "");
  fs::resize_file("deck.inp", LINE_BYTES);
  std::string out, err;
  EXPECT_EQ(test::run_runner_apart("deck.inp", out, err), 1) << out << err;
  const std::vector<std::string> said = lines_of(err);
  EXPECT_TRUE(has_line(said, "karvo: status 931: INPUT DATA FILE: A LINE LONGER THAN 65536 CHARACTERS")) << err;
  EXPECT_TRUE(has_line(said, "     INPUT LINE 1: A LINE LONGER THAN 65536 CHARACTERS")) << err;
  struct rusage ru {};
  ASSERT_EQ(::getrusage(RUSAGE_CHILDREN, &ru), 0);
  EXPECT_LT(ru.ru_maxrss, MAX_PEAK_KB) << "peak resident size of the runner, kB";
  fs::remove("deck.inp");
}

// The number of warnings, with the results report's name, after the run.
// single_pile_no_axial_resistance: its pile carries no axial load, so no load
// step of its two cases and one combination converges, and each analysis
// writes two warnings: the cap's singular tangent (met again at every
// halving, written once and then counted) and that no state was reached.
// flag_values_legal: one negative E50 replaced by its default.
TEST_F(runner_report_run, RunWithWarningsTellsTheirNumberAndTheResultsReport) {
  const struct {
    const char* deck;
    int warnings;
  } cases[] = {{"tests/decks/single_pile_no_axial_resistance.inp", 6},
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
