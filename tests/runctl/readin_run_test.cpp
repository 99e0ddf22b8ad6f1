// Whole runs through the entry: a malformed input ends the run with the fatal
// block, the closing message of its status and every file closed; a second
// run in the same process starts from a clean model.
#include <gtest/gtest.h>

#include "model/files.h"

#include <string>

#include "karvo.h"
#include "model/input.h"
#include "model/options.h"
#include "runctl/channels.h"
#include "runctl/reader_support.h"
#include "runctl/rundir.h"

namespace karvo {
namespace {

class reader_run_dir : public test::run_dir {
 protected:
  int run_deck(const std::string& deck) {
    test::release_reader_tables();
    write_run(deck);
    return IKARVO(KARVO_GUARD1, KARVO_GUARD2);
  }
  static std::string source(const std::string& rel) {
    return test::read_file(test::fs::path(KARVO_SOURCE_DIR) / rel);
  }
};

struct bad_run {
  const char* file;
  const char* closing;
};

TEST_F(reader_run_dir, MalformedInputsEndTheRunCleanly) {
  const bad_run cases[] = {
      {"920_integer_with_decimal_point.inp", "    INPUT DATA FILE: VALUE OF THE WRONG FORM"},
      {"921_cut_after_pile_groups.inp", "    INPUT DATA FILE: END OF FILE INSIDE A SECTION"},
      {"922_groups_2501.inp", "    INPUT DATA FILE: COUNT OUTSIDE ITS TABLE"},
      {"923_dimension_4.inp", "    INPUT DATA FILE: OPTION OUTSIDE ITS VALUES"},
      {"924_dangling_combination_case.inp", "    INPUT DATA FILE: REFERENCE TO A MISSING ITEM"},
      {"926_cap_tolerance_1e30.inp", "    INPUT DATA FILE: A TOLERANCE OUTSIDE ITS RANGE"},
      {"927_negative_cohesion.inp", "    INPUT DATA FILE: A VALUE WITH NO PHYSICAL MEANING"},
      {"928_two_loads_overflow.inp", "    INPUT DATA FILE: LOADS TOO LARGE FOR THE ANALYSIS AND ITS REPORTS"},
      {"994_pile_iterations_largest_integer.inp", "    INPUT DATA FILE: AN ITERATION LIMIT OUTSIDE 1 TO 10000"},
  };
  for (const bad_run& c : cases) {
    SCOPED_TRACE(c.file);
    EXPECT_EQ(run_deck(source(std::string("tests/decks/bad/") + c.file)), 0);  // the release result
    const std::string runtime = test::read_file(dir_ / "t.run");
    EXPECT_NE(runtime.find("     **** FATAL ERROR ****\n"), std::string::npos) << runtime;
    EXPECT_NE(runtime.find(c.closing), std::string::npos) << runtime;
    EXPECT_NE(test::read_file(dir_ / "t.res").find("     **** FATAL ERROR ****\n"), std::string::npos);
    for (int lu = 0; lu < 100; ++lu) {  // standard output (6) is never closed
      if (lu != karvo::LUSTDOUT) {
        EXPECT_FALSE(chan_is_open(lu)) << lu;
      }
    }
  }
}

TEST_F(reader_run_dir, ExampleRunsAndASecondRunStartsClean) {
  EXPECT_EQ(run_deck(source("examples/group3d_soft_clay_sand.inp")), 0);
  EXPECT_EQ(test::read_file(dir_ / "t.run").find("FATAL"), std::string::npos);
  EXPECT_EQ(INPUT.NPYPRT, 3);
  EXPECT_EQ(OPT.NPILE, 4);
  EXPECT_EQ(run_deck(source("examples/group2d_si.inp")), 0);
  EXPECT_EQ(test::read_file(dir_ / "t.run").find("FATAL"), std::string::npos);
  EXPECT_EQ(OPT.NPILE, 2);
  EXPECT_EQ(INPUT.NTBD3, 0);
  EXPECT_EQ(INPUT.NPYPRT, 0);
  EXPECT_EQ(INPUT.PYPRT(2, 0), 0.0);
  EXPECT_EQ(INPUT.CAPLEN, 4.0);  // metres, not converted
}

// The flag values that the analysis defines still run to their solution: a
// zero e50 (the default from the cohesion), a negative one (the same default,
// with the reader's warning) and the ground above the pile heads.
TEST_F(reader_run_dir, FlagValuesStillRun) {
  EXPECT_EQ(run_deck(source("tests/decks/flag_values_legal.inp")), 0);
  const std::string runtime = test::read_file(dir_ / "t.run");
  EXPECT_EQ(runtime.find("FATAL"), std::string::npos) << runtime;
  EXPECT_NE(runtime.find("IS REPLACED BY THE DEFAULT FROM THE COHESION"), std::string::npos);
  EXPECT_NE(runtime.find("\n     ANALYSIS COMPLETED\n"), std::string::npos) << runtime;
  EXPECT_NE(test::read_file(dir_ / "t.sta").find("    1 ANALYSIS COMPLETED"), std::string::npos);
}

}  // namespace
}  // namespace karvo
