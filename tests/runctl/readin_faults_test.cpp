// Malformed inputs: every one ends the reading with the fatal block in the
// runtime and results files and a status of the reader's band, never with a
// crash or a write past a table (the test build checks every index).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "model/input.h"
#include "model/status.h"
#include "runctl/channels.h"
#include "model/files.h"
#include "runctl/reader_support.h"

namespace karvo {
namespace {

namespace fs = std::filesystem;

int count_lines(const std::string& s) {
  int n = 0;
  for (char c : s) n += c == '\n';
  return n;
}

// The fatal block: its banner and the four lines that say where (a value
// found too large in the conversion after the reading has no line of its own).
void expect_fatal_block(const std::string& text, const char* file, bool read = true) {
  const std::size_t at = text.find("     **** FATAL ERROR ****\n");
  ASSERT_NE(at, std::string::npos) << file << "\n" << text;
  const std::string rest = text.substr(at);
  EXPECT_NE(rest.find("\n     IN THE INPUT DATA FILE, SECTION "), std::string::npos) << file;
  EXPECT_NE(rest.find(read ? "\n     WHILE READING " : "\n     WHILE CONVERTING "), std::string::npos) << file;
  if (read) {
    EXPECT_NE(rest.find("\n     INPUT LINE "), std::string::npos) << file;
  }
  EXPECT_NE(rest.find("\n     OFFENDING TEXT: "), std::string::npos) << file;
}

TEST(ReadinFaults, CorpusOfMalformedInputs) {
  const fs::path dir = fs::path(KARVO_SOURCE_DIR) / "tests/decks/bad";
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().extension() == ".inp") files.push_back(e.path());
  ASSERT_GE(files.size(), 40u);
  for (const fs::path& p : files) {
    const std::string name = p.filename().string();
    SCOPED_TRACE(name);
    const int expected = std::stoi(name.substr(0, 3));  // the file name starts with its status
    // Decks that the model preparation refuses read cleanly (their whole
    // runs are walked in model_faults_run_test.cpp).
    if (expected >= ST_PREP_LIMITS && expected <= ST_PREP_NODE_SPACING) continue;
    const test::reader_run r = test::run_reader(test::slurp(p.string()), true);
    EXPECT_EQ(r.istat, expected) << r.runtime;
    const bool read = expected != ST_INPUT_OVERFLOW;
    expect_fatal_block(r.runtime, name.c_str(), read);
    expect_fatal_block(r.results, name.c_str(), read);
    EXPECT_FALSE(chan_is_open(LUINP));
    EXPECT_FALSE(chan_is_open(LUCURV));
  }
}

TEST(ReadinFaults, MessageNamesSectionItemLineAndText) {
  const test::reader_run r = test::run_reader(
      test::slurp(std::string(KARVO_SOURCE_DIR) + "/tests/decks/bad/920_group_integer_exponent.inp"));
  EXPECT_EQ(r.istat, ST_INPUT_FORMAT);
  EXPECT_NE(r.runtime.find("     IN THE INPUT DATA FILE, SECTION PILE GROUPS\n"
                           "     WHILE READING PILE 1, PILE INTEGERS\n"
                           "     INPUT LINE 30: INTEGER VALUE EXPECTED\n"
                           "     OFFENDING TEXT: 1E0\n"),
            std::string::npos)
      << r.runtime;
}

// Output volume follows the input's tables: the export's segment count has
// its limit like every other count; a negative count stays (no p-y station).
// A length is refused when inches cannot hold it (12 x 1.0E307 can), and a
// length in metres is not converted at all.
TEST(ReadinFaults, ExportSegmentsAndLengthsAtTheirLimits) {
  const std::string bad = std::string(KARVO_SOURCE_DIR) + "/tests/decks/bad/";
  const std::string seg = test::slurp(bad + "922_export_segments_1001.inp");
  const std::string len = test::slurp(bad + "912_cap_length_1e308_ft.inp");
  const auto with = [](std::string deck, const std::string& from, const std::string& to) {
    return deck.replace(deck.find(from), from.size(), to);
  };
  const struct {
    std::string deck;
    int status;
  } cases[] = {
      {with(seg, "\n1001 0 0\n", "\n1000 0 0\n"), ST_OK},
      {with(seg, "\n1001 0 0\n", "\n2147483647 0 0\n"), ST_INPUT_COUNT},
      {with(seg, "\n1001 0 0\n", "\n-2147483648 0 0\n"), ST_OK},
      {len, ST_INPUT_OVERFLOW},
      {with(len, "1.0E308 12.0", "1.0E307 12.0"), ST_OK},
      {with(len, "\n1 3 0", "\n2 3 0"), ST_OK},  // SI: metres stay metres
  };
  for (const auto& c : cases) {
    const test::reader_run r = test::run_reader(c.deck, true);
    EXPECT_EQ(r.istat, c.status) << r.runtime;
  }
  const test::reader_run r = test::run_reader(len, true);
  EXPECT_NE(r.runtime.find("     IN THE INPUT DATA FILE, SECTION PILE CAP\n"
                           "     WHILE CONVERTING CAP RECORD, VALUE 1 FROM FEET TO INCHES\n"
                           "     A LENGTH TOO LARGE ONCE IN INCHES\n"
                           "     OFFENDING TEXT: 0.100000000000000+309\n"),
            std::string::npos)
      << r.runtime;
  const test::reader_run rs = test::run_reader(with(seg, "\n1001 0 0\n", "\n2147483647 0 0\n"), true);
  EXPECT_NE(rs.runtime.find("COUNT ABOVE ITS LIMIT OF 1000"), std::string::npos) << rs.runtime;
}

TEST(ReadinFaults, DanglingReferenceNamesTheLineWhereItWasRead) {
  const test::reader_run r = test::run_reader(
      test::slurp(std::string(KARVO_SOURCE_DIR) + "/tests/decks/bad/924_dangling_cross_section.inp"));
  EXPECT_EQ(r.istat, ST_INPUT_REFERENCE);
  EXPECT_NE(r.runtime.find("     INPUT LINE 46: NO SUCH CROSS SECTION (THERE ARE 1)\n"), std::string::npos)
      << r.runtime;
}

TEST(ReadinFaults, DepthFactorSetOfATwoDimensionalGroup) {
  const std::string bad =
      test::slurp(std::string(KARVO_SOURCE_DIR) + "/tests/decks/bad/924_dangling_depth_factor_set_2d.inp");
  const test::reader_run r = test::run_reader(bad);
  EXPECT_EQ(r.istat, ST_INPUT_REFERENCE);
  EXPECT_NE(r.runtime.find("NO SUCH SET OF REDUCTION FACTORS (THERE ARE 1)"), std::string::npos) << r.runtime;
  std::string good = bad;
  good.replace(good.find("2 4 1 0 0 3 2"), 13, "2 4 1 0 0 1 2");  // the one set there is
  EXPECT_EQ(test::run_reader(good, true).istat, 0);
  EXPECT_EQ(INPUT.RFDEP(1, 2), 10.0);  // metres stay
}

TEST(ReadinFaults, EveryCutOfTheExamplesEndsInEndOfFile) {
  for (const char* ex : {"group3d_soft_clay_sand.inp", "group2d_si.inp"}) {
    const std::string deck = test::slurp(std::string(KARVO_SOURCE_DIR) + "/examples/" + ex);
    const int n = count_lines(deck);
    std::size_t pos = 0;
    for (int k = 0; k < n; ++k) {  // the first k lines
      SCOPED_TRACE(std::string(ex) + " cut after line " + std::to_string(k));
      const test::reader_run r = test::run_reader(deck.substr(0, pos));
      EXPECT_EQ(r.istat, ST_INPUT_EOF);
      EXPECT_NE(r.runtime.find("INPUT LINE " + std::to_string(k) + ": END OF FILE"), std::string::npos)
          << r.runtime;
      pos = deck.find('\n', pos) + 1;
    }
    EXPECT_EQ(test::run_reader(deck).istat, 0);
  }
}

TEST(ReadinFaults, SecondRunReadsLikeTheFirst) {
  // A first run fills tables that the second file leaves out; the second run
  // must see a clean model.
  const std::string ex = test::slurp(std::string(KARVO_SOURCE_DIR) + "/examples/group3d_soft_clay_sand.inp");
  ASSERT_EQ(test::run_reader(ex).istat, 0);
  EXPECT_EQ(INPUT.NPYPRT, 3);
  test::deck_spec d;
  ASSERT_EQ(test::run_reader(test::make_deck(d)).istat, 0);
  EXPECT_EQ(INPUT.NPYPRT, 0);
  EXPECT_EQ(INPUT.PYPRT(2, 0), 0.0);
  EXPECT_EQ(INPUT.LYPROP(2, 1, 3), 0.0);
  EXPECT_EQ(INPUT.SECA(1, 1), 24.0);
}

TEST(ReadinFaults, UserCurveAbscissaeMustStrictlyIncrease) {
  const std::string bad = test::slurp(std::string(KARVO_SOURCE_DIR) +
                                      "/tests/decks/bad/925_user_axial_settlements_not_increasing.inp");
  test::reader_run r = test::run_reader(bad);
  EXPECT_EQ(r.istat, ST_INPUT_CURVE_ORDER);
  EXPECT_NE(r.runtime.find("SECTION USER AXIAL LOAD-SETTLEMENT CURVES\n"
                           "     WHILE READING CURVE 1, POINT\n"),
            std::string::npos)
      << r.runtime;
  EXPECT_NE(r.runtime.find("THE SETTLEMENTS OF CURVE 1 DO NOT STRICTLY INCREASE AT POINT 3"),
            std::string::npos)
      << r.runtime;
  // The same points as a torque curve: the rotations are refused alike.
  std::string tr = bad;
  tr.replace(tr.find("1 3 0 0 0 1 0"), 13, "1 3 0 0 0 0 1");
  tr.replace(tr.find("USER AXIAL LOAD-SETTLEMENT CURVES"), 33, "USER TORQUE-ROTATION CURVES");
  r = test::run_reader(tr);
  EXPECT_EQ(r.istat, ST_INPUT_CURVE_ORDER);
  EXPECT_NE(r.runtime.find("THE ROTATIONS OF CURVE 1 DO NOT STRICTLY INCREASE AT POINT 3"),
            std::string::npos)
      << r.runtime;
  // Increasing settlements are read.
  std::string good = bad;
  good.replace(good.find("90000.0 0.1"), 11, "90000.0 0.2");
  EXPECT_EQ(test::run_reader(good).istat, 0);
}


// Point plans the analysis cannot run: an estimation case with pushover
// points, a target option other than 0 or 1, a specified-point choice other
// than 0 or 1. Each deck is refused for its own reason; the same deck with
// the value mended reads.
TEST(ReadinFaults, RefusedPointPlans) {
  const std::string bad = std::string(KARVO_SOURCE_DIR) + "/tests/decks/bad/";
  const auto with = [](std::string deck, const std::string& from, const std::string& to) {
    return deck.replace(deck.find(from), from.size(), to);
  };
  const struct {
    const char* file;
    const char* detail;
    const char* from;
    const char* to;
  } cases[] = {
      {"930_estimation_with_pushover.inp", "A CASE WITH AN ESTIMATION OPTION CANNOT HAVE PUSHOVER POINTS",
       "\n0 1 1 0 0 0 0 0\n", "\n0 0 1 0 0 0 0 0\n"},
      {"923_target_option_2.inp", "THE TARGET OPTION OF A STIFFNESS ESTIMATION MUST BE 0 OR 1", "\n1.0\n2.0\n",
       "\n1.0\n1.9\n"},
      {"923_given_point_choice_2.inp", "A SPECIFIED-POINT CHOICE MUST BE 0 (DISPLACEMENT) OR 1 (LOAD)",
       "\n1 1 2 1 1 1\n", "\n1 1 0 1 1 1\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string deck = test::slurp(bad + c.file);
    const test::reader_run r = test::run_reader(deck, true);
    EXPECT_NE(r.runtime.find(c.detail), std::string::npos) << r.runtime;
    EXPECT_EQ(test::run_reader(with(deck, c.from, c.to), true).istat, ST_OK);
  }
}

}  // namespace
}  // namespace karvo
