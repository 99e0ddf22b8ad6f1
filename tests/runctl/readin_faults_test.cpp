// Malformed inputs: every one ends the reading with the fatal block in the
// runtime and results files and a status of the reader's band, never with a
// crash or a write past a table (the test build checks every index).
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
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

// The fatal block: its banner and the four lines that say where (an empty
// file has no line to name).
void expect_fatal_block(const std::string& text, const char* file, bool numbered = true) {
  const std::size_t at = text.find("     **** FATAL ERROR ****\n");
  ASSERT_NE(at, std::string::npos) << file << "\n" << text;
  const std::string rest = text.substr(at);
  EXPECT_NE(rest.find("\n     IN THE INPUT DATA FILE, SECTION "), std::string::npos) << file;
  EXPECT_NE(rest.find("\n     WHILE READING "), std::string::npos) << file;
  EXPECT_EQ(rest.find("\n     INPUT LINE ") != std::string::npos, numbered) << file;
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
    if (expected >= ST_PREP_LIMITS && expected <= ST_PREP_USER_CURVES_SHORT) continue;
    const test::reader_run r = test::run_reader(test::slurp(p.string()), true);
    EXPECT_EQ(r.istat, expected) << r.runtime;
    const bool numbered = name != "921_empty_file.inp";
    expect_fatal_block(r.runtime, name.c_str(), numbered);
    expect_fatal_block(r.results, name.c_str(), numbered);
    EXPECT_FALSE(chan_is_open(LUINP));
    EXPECT_FALSE(chan_is_open(LUCURV));
  }
}

// A soil model code outside the fourteen models is refused where it is read,
// naming the layer: 15 once gave soft clay's p-y curves with no soil in the
// echo and no axial defaults.
TEST(ReadinFaults, SoilModelCodeOutsideTheModelsNamesTheLayer) {
  const std::string bad = std::string(KARVO_SOURCE_DIR) + "/tests/decks/bad/";
  const struct {
    const char* deck;
    const char* line;  // the line of the code
    const char* layer;
    const char* text;
  } cases[] = {{"923_soil_model_15.inp", "62", "LAYER 2", "15"},
               {"923_soil_model_0.inp", "57", "LAYER 1", "0"},
               {"923_soil_model_negative.inp", "57", "LAYER 1", "-3"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.deck);
    const test::reader_run r = test::run_reader(test::slurp(bad + c.deck));
    EXPECT_EQ(r.istat, ST_INPUT_OPTION);
    EXPECT_NE(r.runtime.find(std::string("     IN THE INPUT DATA FILE, SECTION SOIL LAYERS\n"
                                         "     WHILE READING ") + c.layer + ", SOIL MODEL\n"
                             "     INPUT LINE " + c.line + ": THE SOIL MODEL CODE MUST BE 1 TO 14\n"
                             "     OFFENDING TEXT: " + c.text + "\n"),
              std::string::npos)
        << r.runtime;
  }
  // The last code of the models reads.
  std::string deck = test::slurp(bad + "923_soil_model_15.inp");
  deck.replace(deck.find("\n2 15\n"), 6, "\n2 14\n");
  EXPECT_EQ(test::run_reader(deck).istat, ST_OK);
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
// its limit like every other count; 0 and negative counts keep their meaning
// (one p-y station at the head; no station) and read, down to the count the
// export file's 10-column fields can show.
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
      {with(seg, "\n1001 0 0\n", "\n-2147483648 0 0\n"), ST_INPUT_COUNT},  // beyond 10 columns
      {with(seg, "\n1001 0 0\n", "\n-999999999 0 0\n"), ST_OK},
      {with(seg, "\n1001 0 0\n", "\n0 0 0\n"), ST_OK},
      {with(seg, "\n1001 0 0\n", "\n1 0 0\n"), ST_OK},
      {len, ST_INPUT_OVERFLOW},
      {with(len, "1.0E308 12.0", "1.0E307 12.0"), ST_OK},
      {with(len, "\n1 3 0", "\n2 3 0"), ST_OK},  // SI: metres stay metres
  };
  for (const auto& c : cases) {
    const test::reader_run r = test::run_reader(c.deck, true);
    EXPECT_EQ(r.istat, c.status) << r.runtime;
  }
  const test::reader_run rs = test::run_reader(with(seg, "\n1001 0 0\n", "\n2147483647 0 0\n"), true);
  EXPECT_NE(rs.runtime.find("COUNT ABOVE ITS LIMIT OF 1000"), std::string::npos) << rs.runtime;
}

// Fatal blocks read back whole: the offending text as the file writes it
// and the line it is written on, for a length that inches cannot hold, for
// loads whose resultant is too large (the value of largest magnitude among
// those that make it), for a file cut before a heading and for an empty file.
TEST(ReadinFaults, FatalBlocksShowTheTextAsWrittenAndNameItsLine) {
  const std::string bad = std::string(KARVO_SOURCE_DIR) + "/tests/decks/bad/";
  const auto with = [](std::string deck, const std::string& from, const std::string& to) {
    const std::size_t at = deck.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? deck : deck.replace(at, from.size(), to);
  };
  const std::string far = test::slurp(bad + "928_load_far_from_origin.inp");
  const std::string len = test::slurp(bad + "912_cap_length_1e308_ft.inp");
  const auto first_lines = [](const std::string& deck, int n) {
    std::size_t at = 0;
    for (int k = 0; k < n; ++k) at = deck.find('\n', at) + 1;
    return deck.substr(0, at);
  };
  const std::string resultant =
      "AT THE CAP ORIGIN EXCEEDS 1.0E+20 IN INTERNAL UNITS\n     OFFENDING TEXT: ";
  const struct {
    const char* what;
    std::string deck;
    int status;
    std::string block;  // the block's lines after the banner
  } cases[] = {
      {"length in feet", len, ST_INPUT_OVERFLOW,
       "     IN THE INPUT DATA FILE, SECTION PILE CAP\n"
       "     WHILE READING CAP RECORD, VALUE 1\n"
       "     INPUT LINE 6: A LENGTH TOO LARGE ONCE CONVERTED FROM FEET TO INCHES\n"
       "     OFFENDING TEXT: 1.0E308\n"},
      {"a pile length in feet, its line above the last one read",
       with(with(len, "1.0E308 12.0", "12.0 12.0"), "\n60 60.0 1\n", "\n60 1.5E307 1\n"), ST_INPUT_OVERFLOW,
       "     IN THE INPUT DATA FILE, SECTION PILE PROPERTIES\n"
       "     WHILE READING PROPERTY SET 1\n"
       "     INPUT LINE 45: A LENGTH TOO LARGE ONCE CONVERTED FROM FEET TO INCHES\n"
       "     OFFENDING TEXT: 1.5E307\n"},
      {"a load of 1.0E21", with(with(far, "1.0E300", "0.0"), "400000.0 40000.0", "1.0E21 40000.0"),
       ST_INPUT_LOAD_SIZE,
       "     INPUT LINE 17: THE RESULTANT OF THE CONCENTRATED LOADS " + resultant + "1.0E21\n"},
      {"a load far from the origin", far, ST_INPUT_LOAD_SIZE,
       "     INPUT LINE 17: THE RESULTANT OF THE CONCENTRATED LOADS " + resultant + "1.0E300\n"},
      {"a case scale", test::slurp(bad + "928_case_scale_1e300.inp"), ST_INPUT_LOAD_SIZE,
       "     INPUT LINE 13: THE RESULTANT OF THE CONCENTRATED LOADS " + resultant + "1.0E300\n"},
      {"a combination factor", test::slurp(bad + "928_combination_factor_1e300.inp"), ST_INPUT_LOAD_SIZE,
       "     INPUT LINE 32: THE RESULTANT OF THE FACTORED MEMBER LOADS " + resultant + "1.0E300\n"},
      {"two loads of 1.0E308", test::slurp(bad + "928_two_loads_overflow.inp"), ST_INPUT_LOAD_SIZE,
       "     INPUT LINE 17: THE RESULTANT OF THE CONCENTRATED LOADS " + resultant + "1.0E308\n"},
      {"cut after the cap record, before a heading", first_lines(with(len, "1.0E308 12.0", "12.0 12.0"), 6),
       ST_INPUT_EOF,
       "     IN THE INPUT DATA FILE, SECTION LOAD CASES\n"
       "     WHILE READING HEADING LINE\n"
       "     INPUT LINE 6: END OF FILE AFTER THIS LINE, WHERE A LINE WAS STILL TO BE READ\n"},
      {"empty file", "", ST_INPUT_EOF,
       "     IN THE INPUT DATA FILE, SECTION TITLE\n"
       "     WHILE READING TITLE LINE 1\n"
       "     THE INPUT DATA FILE IS EMPTY: IT HAS NO LINE TO READ\n"
       "     OFFENDING TEXT: (END OF FILE)\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const test::reader_run r = test::run_reader(c.deck, true);
    EXPECT_EQ(r.istat, c.status) << r.runtime;
    const std::size_t at = r.runtime.find("     **** FATAL ERROR ****\n");
    ASSERT_NE(at, std::string::npos) << r.runtime;
    EXPECT_NE(r.runtime.find(c.block, at), std::string::npos) << r.runtime;
    EXPECT_EQ(r.runtime.find("INPUT LINE 0"), std::string::npos) << r.runtime;
  }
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
      // An empty file has no line to name.
      EXPECT_NE(r.runtime.find(k == 0 ? std::string("THE INPUT DATA FILE IS EMPTY")
                                      : "INPUT LINE " + std::to_string(k) + ": END OF FILE"),
                std::string::npos)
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

// Loads and torques of a user curve may fall after a peak (a softening
// shaft friction): the curves are read and stored as written.
TEST(ReadinFaults, UserCurvesMayFallAfterTheirPeak) {
  const std::string soft = test::slurp(std::string(KARVO_SOURCE_DIR) + "/tests/decks/user_axial_softening.inp");
  test::reader_run r = test::run_reader(soft, true);
  ASSERT_EQ(r.istat, ST_OK) << r.runtime;
  EXPECT_EQ(INPUT.LSUL(1, 2), 90000.0);
  EXPECT_EQ(INPUT.LSUL(1, 3), 50000.0);
  // The same points as the torque curve of group 4.
  std::string tr = soft;
  tr.replace(tr.find("1 3 0 0 0 1 0"), 13, "1 3 0 0 0 0 1");
  tr.replace(tr.find("\n2 2 1 0 1 0 0 0 4 4\n"), 21, "\n2 2 1 0 0 1 0 0 4 4\n");
  tr.replace(tr.find("USER AXIAL LOAD-SETTLEMENT CURVES"), 33, "USER TORQUE-ROTATION CURVES");
  r = test::run_reader(tr, true);
  ASSERT_EQ(r.istat, ST_OK) << r.runtime;
  EXPECT_EQ(INPUT.TRUT(1, 2), 90000.0);
  EXPECT_EQ(INPUT.TRUT(1, 3), 50000.0);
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

// Limits and values with no meaning, refused as the input is read: each
// hostile deck names its fault in the fatal block, and the deck with the
// value at its bound (or the flag value that the analysis defines) reads.
TEST(ReadinFaults, HostileValuesAreRefusedWithTheirReason) {
  const std::string bad = std::string(KARVO_SOURCE_DIR) + "/tests/decks/bad/";
  const auto with = [](std::string deck, const std::string& from, const std::string& to) {
    const std::size_t at = deck.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? deck : deck.replace(at, from.size(), to);
  };
  const struct {
    const char* file;
    const char* section;
    const char* detail;
    const char* text;  // the offending text
    const char* from;  // the fault in the deck, and the value at its bound
    const char* to;
  } cases[] = {
      {"994_cap_iterations_largest_integer.inp", "LOAD CASES", "AT MOST 10000 CAP ITERATIONS PER LOAD STEP ARE ALLOWED",
       "2147483647", "\n0 0 0 1 1 2147483647 100\n", "\n0 0 0 1 1 10000 100\n"},
      {"994_cap_iterations_10001.inp", "LOAD CASES", "AT MOST 10000 CAP ITERATIONS", "10001", " 10001 100\n",
       " 1 100\n"},
      {"994_pile_iterations_largest_integer.inp", "LOAD CASES", "THE PILE ITERATION LIMIT MUST LIE IN 1 TO 10000",
       "2147483647", " 100 2147483647\n", " 100 10000\n"},
      {"994_pile_iterations_zero.inp", "LOAD CASES", "THE PILE ITERATION LIMIT MUST LIE IN 1 TO 10000", "0",
       " 100 0\n", " 100 1\n"},
      {"994_pile_iterations_negative.inp", "LOAD CASES", "THE PILE ITERATION LIMIT", "-5", " 100 -5\n",
       " 100 5\n"},
      {"994_pile_iterations_2d_largest_integer.inp", "LOAD CASES", "THE PILE ITERATION LIMIT", "2147483647",
       " 100 2147483647\n", " 100 100\n"},
      {"994_combination_pile_iterations_largest_integer.inp", "LOAD COMBINATIONS", "THE PILE ITERATION LIMIT",
       "2147483647", " 100 2147483647\n", " 100 100\n"},
      {"994_target_iterations_zero.inp", "LOAD CASES", "THE TARGET ITERATIONS MUST LIE IN 1 TO 10000", "0.0",
       "\n5.0\n0.0\n", "\n5.0\n1.9\n"},
      {"994_target_iterations_largest_integer.inp", "LOAD CASES", "THE TARGET ITERATIONS", "2147483647.0",
       "\n2147483647.0\n", "\n10000.0\n"},
      {"923_target_dof_7.inp", "LOAD CASES", "THE TARGET DEGREE OF FREEDOM MUST BE 1 TO 6", "7.0",
       "\n1.0\n1.0\n7.0\n", "\n1.0\n1.0\n6.0\n"},
      {"923_target_dof_0.inp", "LOAD CASES", "THE TARGET DEGREE OF FREEDOM MUST BE 1 TO 6", "0.0",
       "\n1.0\n1.0\n0.0\n", "\n1.0\n0.0\n0.0\n"},  // no target: the total load mode
      {"923_plate_option_2d.inp", "OPTIONS", "A PLATE MODEL OF THE CAP (NPLATE > 0) NEEDS A THREE-DIMENSIONAL MODEL",
       "1", "\n2 2 0 1 0", "\n2 2 0 0 0"},
      {"926_cap_tolerance_1e30.inp", "LOAD CASES", "THE RELATIVE TOLERANCE OF THE CAP MOVEMENT MUST BE BELOW 1",
       "1.0E30", "\n1.0E30 1.0E-5", "\n0.999 1.0E-5"},
      {"926_cap_tolerance_1.inp", "LOAD CASES", "THE RELATIVE TOLERANCE", "1.0", "\n1.0 1.0E-5", "\n0.0 1.0E-5"},
      {"926_cap_tolerance_2d_1e30.inp", "LOAD CASES", "THE RELATIVE TOLERANCE", "1.0E30",
       "\n1.0E30 1.0E-5", "\n1.0E-3 1.0E-5"},
      {"926_combination_cap_tolerance_1e30.inp", "LOAD COMBINATIONS", "THE RELATIVE TOLERANCE",
       "1.0E30", "\n1.0E30 1.0E-5", "\n1.0E-5 1.0E-5"},
      {"926_target_tolerance_100_percent.inp", "LOAD CASES", "THE TARGET TOLERANCE MUST BE BELOW 100 %", "100.0",
       "\n100.0\n10.0\n", "\n99.0\n10.0\n"},
      {"927_negative_cohesion.inp", "SOIL LAYERS", "A COHESION (ROCK STRENGTH) CANNOT BE NEGATIVE", "-400.0",
       "\n47.6 -400.0", "\n47.6 0.0"},
      {"927_negative_unit_weight.inp", "SOIL LAYERS", "A UNIT WEIGHT CANNOT BE NEGATIVE", "-57.6", "\n-57.6 0.0",
       "\n0.0 0.0"},
      {"927_friction_angle_90.inp", "SOIL LAYERS", "A FRICTION ANGLE MUST LIE IN 0 TO BELOW 90 DEGREES", "90.0",
       " 90.0 60.0", " 89.9 60.0"},
      {"927_friction_angle_negative.inp", "SOIL LAYERS", "A FRICTION ANGLE MUST LIE IN 0 TO BELOW 90 DEGREES",
       "-34.0", " -34.0 60.0", " 34.0 60.0"},
      {"927_zero_pile_diameter.inp", "PILE CROSS SECTIONS", "THE DIAMETER OF A PILE SECTION MUST BE POSITIVE", "0.0",
       "\n0.0 23.0", "\n24.0 23.0"},
      {"927_negative_pile_diameter.inp", "PILE CROSS SECTIONS", "THE DIAMETER OF A PILE SECTION MUST BE POSITIVE",
       "-24.0", "\n-24.0 23.0", "\n24.0 23.0"},
      {"927_negative_e50_stiff_clay_generic_units.inp", "SOIL LAYERS",
       "A NEGATIVE E50 HAS NO DEFAULT IN THIS UNIT SYSTEM", "-0.02", " -0.02 0.5", " 0.0 0.5"},
      {"927_plate_negative_modulus.inp", "PILE CAP", "THE YOUNG'S MODULUS OF THE CAP PLATE MUST BE POSITIVE",
       "-3000000.0", " -3.0E6 0.2", " 3.0E6 0.2"},
      {"927_plate_zero_thickness.inp", "PILE CAP", "THE CAP THICKNESS (THE PLATE THICKNESS) MUST BE POSITIVE", "0.0",
       "\n12.0 12.0 0.0", "\n12.0 12.0 1.5"},
      {"925_user_py_deflections_not_increasing.inp", "USER P-Y CURVES",
       "THE DEFLECTIONS OF CURVE 1 DO NOT STRICTLY INCREASE AT POINT 3", "0.5 THEN 0.5", "\n200.0 0.5\n",
       "\n200.0 0.6\n"},
      // Negative tolerances are never met; zero is legal, and an alternative
      // tolerance is used only when its switch is 1.
      {"926_cap_tolerance_negative.inp", "LOAD CASES", "THE TOLERANCE OF THE CAP MOVEMENT CANNOT BE NEGATIVE",
       "-1.0E-5", "\n-1.0E-5 1.0E-5 ", "\n0.0 1.0E-5 "},
      {"926_pile_tolerance_negative.inp", "LOAD CASES", "THE TOLERANCE OF THE PILE DEFLECTIONS MUST BE POSITIVE",
       "-1.0E-5", "\n1.0E-5 -1.0E-5 ", "\n1.0E-5 1.0E-300 "},
      // The pile deflections close when every change is strictly below the
      // tolerance: at zero no pile solution can close.
      {"926_pile_tolerance_zero.inp", "LOAD CASES", "THE TOLERANCE OF THE PILE DEFLECTIONS MUST BE POSITIVE", "0.0",
       "\n1.0E-5 0.0 ", "\n1.0E-5 1.0E-300 "},
      // Load increments: the smallest allows 100000 steps; a case or a
      // combination given anything smaller could run for days.
      {"929_first_increment_1e-300.inp", "LOAD CASES", "THE FIRST LOAD INCREMENT MUST BE AT LEAST 1.0E-5 OF THE LOAD",
       "1.0E-300", " 1.0E-300 1.0E-300\n", " 1.0E-5 1.0E-5\n"},
      {"929_minimum_increment_1e-300.inp", "LOAD CASES",
       "THE MINIMUM LOAD INCREMENT MUST BE AT LEAST 1.0E-5 OF THE LOAD", "1.0E-300", " 1.0 1.0E-300\n",
       " 1.0 0.00001\n"},
      {"929_combination_minimum_increment_9e-6.inp", "LOAD COMBINATIONS",
       "THE MINIMUM LOAD INCREMENT MUST BE AT LEAST 1.0E-5 OF THE LOAD", "0.000009", " 0.5 0.000009\n",
       " 0.5 0.000010\n"},
      // A case is given by concentrated loads or at a point: no other code.
      {"923_case_given_at_point_code_2.inp", "LOAD CASES", "A CASE IS GIVEN BY CONCENTRATED LOADS (0) OR AT A POINT (1)",
       "2", "\n0 0 0 0 0 0 0 2\n", "\n0 0 0 0 0 0 0 0\n"},
      // e50 is a strain: 1 (100 %) and more is no soil.
      {"927_e50_1.inp", "SOIL LAYERS", "AN E50 (A STRAIN) MUST BE BELOW 1", "1.0", " 0.0 1.0 0.5", " 0.0 0.999 0.5"},
      {"927_e50_1e307.inp", "SOIL LAYERS", "AN E50 (A STRAIN) MUST BE BELOW 1", "1.0E307", " 1.0E307 0.5",
       " 0.01 0.5"},
      // The shaft friction acts on the perimeter: never negative, and positive
      // where the generated axial curves take it.
      {"927_negative_perimeter.inp", "PILE CROSS SECTIONS", "THE PERIMETER OF A PILE SECTION CANNOT BE NEGATIVE",
       "-75.40", " -75.40 ", " 75.40 "},
      {"927_zero_perimeter_generated_axial_2d.inp", "PILE CROSS SECTIONS",
       "PILE GROUP 1 GENERATES ITS AXIAL CURVE FROM THIS SECTION: ITS PERIMETER MUST BE POSITIVE", "0.0",
       " 0.0 0.0 0 0.0", " 0.0 1.0E-3 0 0.0"},
      // A line beyond 65536 characters is refused as it is read.
      {"931_line_of_65537_characters.inp", "LOAD CASES", "INPUT LINE 8: A LINE LONGER THAN 65536 CHARACTERS",
       "1 0 0 0 0                                                   ...", "\n1 0 0 0 0  ", "\n1 0 0 0 0 "},
      {"926_alternative_deflection_tolerance_negative.inp", "LOAD CASES",
       "THE ALTERNATIVE TOLERANCE OF THE CAP DEFLECTION CANNOT BE NEGATIVE", "-0.001", " 1.0 1 -0.001 ",
       " 1.0 0 -0.001 "},
      {"926_alternative_rotation_tolerance_negative.inp", "LOAD CASES",
       "THE ALTERNATIVE TOLERANCE OF THE CAP ROTATION CANNOT BE NEGATIVE", "-0.0001", " 0.001 -0.0001 ",
       " 0.001 0.0 "},
      {"926_combination_alternative_rotation_tolerance_negative.inp", "LOAD COMBINATIONS",
       "THE ALTERNATIVE TOLERANCE OF THE CAP ROTATION CANNOT BE NEGATIVE", "-0.0001", " 0.001 -0.0001 ",
       " 0.001 0.0001 "},
      // Soil and rock stiffnesses: an elastic subgrade uses k as given (its
      // negative limiting pressure means no limit and stays), and a sand in
      // the generic unit system has no default for it.
      {"927_elastic_subgrade_negative_k.inp", "SOIL LAYERS", "A MODULUS OF SUBGRADE REACTION K CANNOT BE NEGATIVE",
       "-500.0", " 0.0 -500.0 ", " 0.0 0.0 "},
      {"927_sand_negative_k_generic_units.inp", "SOIL LAYERS",
       "A NEGATIVE SUBGRADE MODULUS K HAS NO DEFAULT IN THIS UNIT SYSTEM", "-60.0", " 34.0 -60.0 ", " 34.0 0.0 "},
      {"927_weak_rock_negative_krm.inp", "SOIL LAYERS", "THE STRAIN FACTOR KRM OF A WEAK ROCK CANNOT BE NEGATIVE",
       "-0.0005", " -0.0005 ", " 0.0 "},
      {"927_weak_rock_negative_modulus.inp", "SOIL LAYERS", "THE MODULUS OF THE ROCK MASS ER CANNOT BE NEGATIVE",
       "-1.0E5", " -1.0E5 ", " 0.0 "},
      {"927_weak_rock_rqd_101.inp", "SOIL LAYERS", "THE ROCK QUALITY DESIGNATION MUST LIE IN 0 TO 100 %", "101.0",
       " 101.0 ", " 100.0 "},
      // The plate: its rigidities divide by 1 - nu^2 and 1 + nu; its mesh has
      // 1 to 1000 elements along each side.
      {"927_plate_poisson_ratio_1.inp", "PILE CAP",
       "THE POISSON'S RATIO OF THE CAP PLATE MUST LIE ABOVE -1 AND BELOW 1", "1.0", " 3.0E6 1.0\n", " 3.0E6 0.99\n"},
      {"927_plate_poisson_ratio_minus_1.inp", "PILE CAP", "THE POISSON'S RATIO OF THE CAP PLATE", "-1.0",
       " 3.0E6 -1.0\n", " 3.0E6 -0.99\n"},
      {"922_plate_elements_0.inp", "PILE CAP",
       "THE PLATE ELEMENTS ALONG THE CAP LENGTH AND WIDTH MUST BE 1 TO 1000", "0", " 0 4 ", " 1 4 "},
      {"922_plate_elements_negative.inp", "PILE CAP", "THE PLATE ELEMENTS ALONG THE CAP LENGTH AND WIDTH", "-1",
       " 4 -1 ", " 4 1 "},
      {"922_plate_elements_1001.inp", "PILE CAP", "THE PLATE ELEMENTS ALONG THE CAP LENGTH AND WIDTH", "1001",
       " 1001 4 ", " 1000 4 "},
      // No mesh larger than the plate analysis takes: 141 x 141 = 19881
      // elements do, 142 x 141 = 20022 do not.
      {"922_plate_mesh_1000_by_1000.inp", "PILE CAP", "THE PLATE MESH MAY HAVE AT MOST 20000 ELEMENTS AND 100000 NODES",
       "1000 X 1000", " 1000 1000 ", " 141 141 "},
      {"922_plate_mesh_142_by_141.inp", "PILE CAP", "THE PLATE MESH MAY HAVE AT MOST 20000 ELEMENTS", "142 X 141",
       " 142 141 ", " 141 141 "},
      {"928_two_loads_overflow.inp", "LOAD CASES",
       "THE RESULTANT OF THE CONCENTRATED LOADS AT THE CAP ORIGIN EXCEEDS 1.0E+20 IN INTERNAL UNITS",
       "1.0E308", "\n1.0E308 0.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0\n1.0E308",
       "\n1.0E19 0.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0\n1.0E19"},
      {"928_case_scale_1e300.inp", "LOAD CASES", "THE RESULTANT OF THE CONCENTRATED LOADS", "1.0E300",
       " 1.0E300 ", " 1.0E14 "},
      {"928_load_far_from_origin.inp", "LOAD CASES", "THE RESULTANT OF THE CONCENTRATED LOADS",
       "1.0E300", " 1.0E300 0.0\n", " 1.0E6 0.0\n"},
      {"928_combination_factor_1e300.inp", "LOAD COMBINATIONS", "THE RESULTANT OF THE FACTORED MEMBER LOADS",
       "1.0E300", "\n1 1.0E300\n", "\n1 -1.0E14\n"},
      {"928_load_2d_overflow.inp", "LOAD CASES", "THE RESULTANT OF THE CONCENTRATED LOADS", "1.0E308",
       "\n1.0E308 0.0", "\n-1.0E308 0.0"},  // loads that cancel are a legal sum
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string deck = test::slurp(bad + c.file);
    const test::reader_run r = test::run_reader(deck, true);
    EXPECT_EQ(r.istat, std::stoi(std::string(c.file).substr(0, 3)));
    EXPECT_NE(r.runtime.find(std::string("     IN THE INPUT DATA FILE, SECTION ") + c.section + "\n"),
              std::string::npos)
        << r.runtime;
    EXPECT_NE(r.runtime.find(c.detail), std::string::npos) << r.runtime;
    EXPECT_NE(r.runtime.find(std::string("     OFFENDING TEXT: ") + c.text + "\n"), std::string::npos) << r.runtime;
    const test::reader_run ok = test::run_reader(with(deck, c.from, c.to), true);
    EXPECT_EQ(ok.istat, ST_OK) << ok.runtime;
  }
}

// The deck with its one occurrence of from replaced by to.
std::string replaced_once(std::string deck, const std::string& from, const std::string& to) {
  const std::size_t at = deck.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return at == std::string::npos ? deck : deck.replace(at, from.size(), to);
}

// Bytes this process has read from files so far (Linux), or -1.
long long bytes_read() {
  std::ifstream io("/proc/self/io");
  std::string key;
  long long v = 0;
  while (io >> key >> v)
    if (key == "rchar:") return v;
  return -1;
}

// One line of 1 GB (a sparse file, no line end) after the title: refused at
// its first 65536 characters with the line named, the rest never read nor
// stored.
TEST(ReadinFaults, GigabyteLineIsRefusedUnread) {
  const long long before = bytes_read();
  const test::reader_run r = test::run_reader("TITLE\n", false, std::uintmax_t(1) << 30);
  const long long after = bytes_read();
  EXPECT_EQ(r.istat, ST_INPUT_LINE_LENGTH);
  EXPECT_NE(r.runtime.find("     IN THE INPUT DATA FILE, SECTION TITLE\n"
                           "     WHILE READING TITLE LINE 2\n"
                           "     INPUT LINE 2: A LINE LONGER THAN 65536 CHARACTERS\n"),
            std::string::npos)
      << r.runtime;
  if (before >= 0 && after >= 0) {
    EXPECT_LT(after - before, 16LL << 20);  // far below the 1 GB of the line
  }
  // A line of exactly 65536 characters is read (its record's values first).
  std::string deck = test::slurp(std::string(KARVO_SOURCE_DIR) + "/tests/decks/bad/931_line_of_65537_characters.inp");
  deck.replace(deck.find("1 0 0 0 0  "), 11, "1 0 0 0 0 ");
  EXPECT_EQ(test::run_reader(deck).istat, ST_OK);
}

// The offending text is the value as the file writes it, not as the reader
// holds it: 1.000001 is not shown as 1.0000009999999999, 2.50D+0 keeps its
// form, a value that rounds to 1.0 keeps its digits, and an integer keeps its
// sign.
TEST(ReadinFaults, OffendingTextIsAsWritten) {
  const std::string base = test::slurp(std::string(KARVO_SOURCE_DIR) + "/tests/decks/bad/926_cap_tolerance_1.inp");
  const struct {
    std::string from, to, text;
  } cases[] = {
      {"\n1.0 1.0E-5", "\n1.000001 1.0E-5", "1.000001"},
      {"\n1.0 1.0E-5", "\n2.50D+0 1.0E-5", "2.50D+0"},
      {"\n1.0 1.0E-5", "\n0.99999999999999999999 1.0E-5", "0.99999999999999999999"},  // held as 1.0
      {"\n0 0 0 1 1 100 100\n", "\n0 0 0 1 1 +0 100\n", "+0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.to);
    const test::reader_run r = test::run_reader(replaced_once(base, c.from, c.to));
    EXPECT_NE(r.istat, ST_OK);
    EXPECT_NE(r.runtime.find("     OFFENDING TEXT: " + c.text + "\n"), std::string::npos) << r.runtime;
  }
}

// A zero perimeter means nothing only where a generated axial or torque
// curve takes it: with user curves for every pile and no generated curve the
// deck reads; one group that takes a generated curve is refused by number.
TEST(ReadinFaults, ZeroPerimeterOnlyWhereCurvesAreGenerated) {
  std::string deck =
      test::slurp(std::string(KARVO_SOURCE_DIR) + "/tests/decks/bad/927_zero_perimeter_generated_axial_2d.inp");
  // User axial curve 1 for both groups, no generated list.
  std::string user = replaced_once(deck, "\n2 2 0 0 0 0 0 0 0 0 0 0", "\n2 2 0 0 0 1 0 0 0 0 0 0");
  user = replaced_once(user, "\n2 4 1 0 0 0 1\n", "\n2 4 1 0 1 0 1\n");
  user = replaced_once(user, "\n2 4 1 0 0 0 2\n", "\n2 4 1 0 1 0 2\n");
  user = replaced_once(user, "GROUPS WITH GENERATED AXIAL CURVES\n2\n1\n2\n",
              "GROUPS WITH GENERATED AXIAL CURVES\n0\nUSER AXIAL LOAD-SETTLEMENT CURVES\n1\n1 2\n0.0 0.0\n900.0 0.01\n");
  EXPECT_EQ(test::run_reader(user, true).istat, ST_OK);
  // Group 2 back on a generated curve (number 0), still with no list.
  const test::reader_run r = test::run_reader(replaced_once(user, "\n2 4 1 0 1 0 2\n", "\n2 4 1 0 0 0 2\n"));
  EXPECT_EQ(r.istat, ST_INPUT_MEANINGLESS);
  EXPECT_NE(r.runtime.find("     WHILE READING SECTION 1, TOP STIFFNESS\n"
                           "     INPUT LINE 46: PILE GROUP 2 GENERATES ITS AXIAL CURVE FROM THIS SECTION: "
                           "ITS PERIMETER MUST BE POSITIVE\n"),
            std::string::npos)
      << r.runtime;
}

// A negative e50 of a clay is replaced by the default from the cohesion, as
// a zero one is: the deck reads, with a warning line that says so; a zero
// e50 (the flag of the default) gives none.
TEST(ReadinFaults, NegativeClayStrainIsKeptWithAWarning) {
  const std::string deck = test::slurp(std::string(KARVO_SOURCE_DIR) + "/tests/decks/flag_values_legal.inp");
  const test::reader_run r = test::run_reader(deck, true);
  ASSERT_EQ(r.istat, ST_OK) << r.runtime;
  const std::string warning =
      "\n     ** WARNING **  LAYER 1, BOTTOM: THE NEGATIVE E50 -0.01 IS REPLACED BY THE "
      "DEFAULT FROM THE COHESION\n";
  EXPECT_NE(r.runtime.find(warning), std::string::npos) << r.runtime;
  EXPECT_NE(r.results.find(warning), std::string::npos);
  EXPECT_EQ(r.runtime.find("TOP: THE NEGATIVE E50"), std::string::npos);
  EXPECT_EQ(INPUT.LYPROP(1, 2, 6), -0.01);  // kept as read: the default is the analysis's
}

// A negative subgrade modulus k of a sand in English units is replaced by
// the default from the friction angle, as a zero one is: the deck reads, with
// a warning line naming the record; the zero k of the top record gives none.
TEST(ReadinFaults, NegativeSandModulusIsKeptWithAWarning) {
  std::string deck =
      test::slurp(std::string(KARVO_SOURCE_DIR) + "/tests/decks/bad/927_sand_negative_k_generic_units.inp");
  // English units; the top record of the sand takes k = 0, the bottom one -60.
  const std::size_t opt = deck.find("\n3 3 0 ");
  ASSERT_NE(opt, std::string::npos);
  deck.replace(opt, 7, "\n1 3 0 ");
  const std::size_t top = deck.find(" 34.0 -60.0 ");
  ASSERT_NE(top, std::string::npos);
  deck.replace(top, 12, " 34.0 0.0 ");
  const std::size_t bottom = deck.find(" 34.0 60.0 ", top);
  ASSERT_NE(bottom, std::string::npos);
  deck.replace(bottom, 11, " 34.0 -60.0 ");
  const test::reader_run r = test::run_reader(deck, true);
  ASSERT_EQ(r.istat, ST_OK) << r.runtime;
  const std::string warning =
      "\n     ** WARNING **  LAYER 2, BOTTOM: THE NEGATIVE SUBGRADE MODULUS K -60.0 IS REPLACED BY THE "
      "DEFAULT OF THE SOIL MODEL\n";
  EXPECT_NE(r.runtime.find(warning), std::string::npos) << r.runtime;
  EXPECT_NE(r.results.find(warning), std::string::npos);
  EXPECT_EQ(r.runtime.find("TOP: THE NEGATIVE SUBGRADE MODULUS"), std::string::npos);
  EXPECT_EQ(INPUT.LYPROP(2, 2, 4), -60.0);  // kept as read: the default is the analysis's
}

}  // namespace
}  // namespace karvo
