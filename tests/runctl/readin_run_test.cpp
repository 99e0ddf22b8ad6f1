// Whole runs through the entry: a malformed input ends the run with the fatal
// block, the closing message of its status and every file closed; a second
// run in the same process starts from a clean model.
#include <gtest/gtest.h>

#include "model/files.h"

#include <sstream>
#include <string>
#include <vector>

#include "karvo.h"
#include "model/input.h"
#include "model/options.h"
#include "model/status.h"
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
      {"929_minimum_increment_1e-300.inp", "    INPUT DATA FILE: LOAD INCREMENTS TOO SMALL FOR THE LOAD TO BE REACHED"},
      {"931_line_of_65537_characters.inp", "    INPUT DATA FILE: A LINE LONGER THAN 65536 CHARACTERS"},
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

// The lines of a text without those that differ from run to run (the time
// of the analysis).
std::string without_times(const std::string& text) {
  std::istringstream is(text);
  std::string l, out;
  while (std::getline(is, l))
    if (l.find("Time:") == std::string::npos) out += l + "\n";
  return out;
}

// The numbers of the row of pile group g in the table that follows the
// first line holding head, after the line holding from.
std::vector<double> group_row(const std::string& text, const std::string& from, const std::string& head, int g) {
  std::size_t at = text.find(from);
  if (at == std::string::npos) return {};
  at = text.find(head, at);
  if (at == std::string::npos) return {};
  std::istringstream is(text.substr(at));
  std::string l;
  while (std::getline(is, l)) {
    std::istringstream ls(l);
    int n = 0;
    if (!(ls >> n) || n != g) continue;
    std::vector<double> v;
    double x = 0.0;
    while (ls >> x) v.push_back(x);
    return v;
  }
  return {};
}

// A user axial curve whose load falls after its peak (a shaft friction that
// softens): curve 1 of pile 4 rises to 90 kips at 0.1 in and falls to 50
// kips at 0.2 in. Under 200 kips the pile stays before its peak and the run
// is the same, to the last digit, as with the peak held; under 400 kips it
// settles past the peak and carries the load the falling branch gives, read
// linearly between its points, while the cap still balances its load.
TEST_F(reader_run_dir, SofteningUserAxialCurveRunsOnItsFallingBranch) {
  const std::string soft = source("tests/decks/user_axial_softening.inp");
  const auto with = [](std::string deck, const std::string& from, const std::string& to) {
    const std::size_t at = deck.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? deck : deck.replace(at, from.size(), to);
  };
  const std::string held = with(soft, "\n50000.0 0.2\n", "\n90000.0 0.2\n");
  const std::string local = "THE PILE COORDINATE SYSTEM";
  const auto run_summary = [&](const std::string& deck) {
    EXPECT_EQ(run_deck(deck), 0);
    const std::string runtime = test::read_file(dir_ / "t.run");
    EXPECT_EQ(runtime.find("FATAL"), std::string::npos) << runtime;
    EXPECT_NE(runtime.find("\n     ANALYSIS COMPLETED\n"), std::string::npos) << runtime;
    return test::read_file(dir_ / "t.sum");
  };

  // Before the peak.
  const std::string low = "\n200000.0 40000.0 ";
  const std::string s1 = run_summary(with(soft, "\n400000.0 40000.0 ", low));
  const std::vector<double> u1 = group_row(s1, local, "PILE TOP DISPLACEMENTS", 4);
  ASSERT_FALSE(u1.empty()) << s1;
  EXPECT_GT(u1[0], 0.0);
  EXPECT_LT(u1[0], 0.1);  // the peak is not reached
  EXPECT_EQ(without_times(s1), without_times(run_summary(with(held, "\n400000.0 40000.0 ", low))));

  // Past the peak: F = 90000 + (50000 - 90000) (u - 0.1) / 0.1, with u and F
  // as the report rounds them (5 digits).
  const std::string s2 = run_summary(soft);
  const std::vector<double> u2 = group_row(s2, local, "PILE TOP DISPLACEMENTS", 4);
  const std::vector<double> f2 = group_row(s2, local, "PILE TOP REACTIONS", 4);
  ASSERT_FALSE(u2.empty()) << s2;
  ASSERT_FALSE(f2.empty()) << s2;
  EXPECT_GT(u2[0], 0.1);
  EXPECT_LT(u2[0], 0.2);
  EXPECT_NEAR(f2[0], 90000.0 - 40000.0 * (u2[0] - 0.1) / 0.1, 40.0);
  double sum = 0.0;
  for (int g = 1; g <= 4; ++g) {
    const std::vector<double> f = group_row(s2, local, "PILE TOP REACTIONS", g);
    ASSERT_FALSE(f.empty());
    sum += f[0];
  }
  EXPECT_NEAR(sum, 400000.0, 400000.0 * 2e-4);
  // The same load with the peak held gives the pile more: the runs differ.
  const std::vector<double> fh = group_row(run_summary(held), local, "PILE TOP REACTIONS", 4);
  ASSERT_FALSE(fh.empty());
  EXPECT_GT(fh[0], f2[0] + 1000.0);
}

// One well-formed text export file: the header, then per pile group the
// four blocks of a three-dimensional model, each with exactly the stations
// its header announces (segments in kind 0, stations in kinds 1 to 3) and
// the records of each station as its curve or count header says; nothing
// follows. Returns the number of stations seen per group in the p-y block.
std::vector<int> walk_export(const std::vector<std::string>& lines, int npile, int nexinc) {
  std::size_t i = 0;
  const auto line = [&](std::size_t k) { return k < lines.size() ? lines[k] : std::string(); };
  // The words of a value record (each value one blank and 15 columns).
  const auto words = [&](std::size_t k) {
    std::vector<std::string> w;
    std::istringstream is(line(k));
    std::string x;
    while (is >> x) w.push_back(x);
    return w;
  };
  // A record of n integers in 10 columns each (block, curve or count header).
  const auto ints = [&](std::size_t k, std::size_t n) {
    const std::string l = line(k);
    EXPECT_EQ(l.size(), 10 * n) << l;
    std::vector<long> v;
    for (std::size_t f = 0; f < n && 10 * f + 10 <= l.size(); ++f) v.push_back(std::stol(l.substr(10 * f, 10)));
    return v;
  };
  // The number in the first 10 columns of a station or point record.
  const auto first = [&](std::size_t k) { return std::stol(line(k).substr(0, 10)); };
  std::vector<int> stations;
  EXPECT_EQ(ints(i++, 3), (std::vector<long>{npile, 3, 1}));
  for (int g = 1; g <= npile; ++g) {
    SCOPED_TRACE("group " + std::to_string(g));
    EXPECT_EQ(ints(i++, 3), (std::vector<long>{g, nexinc, 0}));
    EXPECT_EQ(words(i++).size(), 1u);  // pile length
    EXPECT_EQ(words(i++).size(), 3u);  // head
    for (int r = 0; r < 3; ++r) EXPECT_EQ(words(i++).size(), 3u);
    for (int k = 1; k <= nexinc; ++k) {
      EXPECT_EQ(line(i).size(), 20u);  // station record: I10, F10.4
      EXPECT_EQ(first(i++), k);
      EXPECT_EQ(words(i++).size(), 6u);
    }
    const int nsta = nexinc >= 0 ? nexinc + 1 : 0;
    for (int kind = 1; kind <= 3; ++kind) {
      EXPECT_EQ(ints(i++, 3), (std::vector<long>{g, nexinc + 1, kind}));
      for (int j = 1; j <= nsta; ++j) {
        EXPECT_EQ(line(i).size(), 20u);
        EXPECT_EQ(first(i++), j);
        // Curve header (flag, points, code) or count record (flag, rows).
        const std::vector<long> h = ints(i++, kind == 1 ? 3 : 2);
        const long n = h.size() >= 2 ? h[1] : 0;
        for (long k = 1; k <= n; ++k) {
          EXPECT_EQ(line(i).size(), 42u);  // point record: I10 and two values
          EXPECT_EQ(first(i++), k);
        }
      }
      if (kind == 1) stations.push_back(nsta);
    }
  }
  EXPECT_EQ(i, lines.size());
  return stations;
}

// Export segment counts of 0 and below keep their meaning: 0 gives each
// pile one p-y, t-z and torsion station at its head and no section record,
// a negative count no station; either way the run completes and the export
// file is well formed. Two segments show the walk of a file with curves.
TEST_F(reader_run_dir, ExportWithoutSegmentsWritesAWellFormedFile) {
  const std::string zero = source("tests/decks/export_segments_0.inp");
  const std::string negative = source("tests/decks/export_segments_negative.inp");
  std::string two = zero;
  two.replace(two.rfind("\n0 0 0\n"), 7, "\n2 0 0\n");
  const struct {
    const std::string* deck;
    int nexinc;
  } cases[] = {{&zero, 0}, {&negative, -999999999}, {&two, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.nexinc);
    EXPECT_EQ(run_deck(*c.deck), 0);
    const std::string runtime = test::read_file(dir_ / "t.run");
    EXPECT_EQ(runtime.find("FATAL"), std::string::npos) << runtime;
    EXPECT_NE(runtime.find("\n     ANALYSIS COMPLETED\n"), std::string::npos) << runtime;
    const std::vector<int> n = walk_export(test::read_lines(dir_ / "t.crv"), 4, c.nexinc);
    EXPECT_EQ(n, std::vector<int>(4, c.nexinc >= 0 ? c.nexinc + 1 : 0));
  }
}

// A curve export file that cannot be opened is a fault of the run files:
// the message names the file (and its line of Names.dat), not a line of the
// input data file.
TEST_F(reader_run_dir, UnopenableExportFileIsNamed) {
  test::release_reader_tables();
  auto lines = list_lines();
  lines[23] = "no_such_dir/t.crv";
  write_list(lines);
  test::write_file(dir_ / "t.inp", source("examples/group3d_soft_clay_sand.inp"));
  EXPECT_EQ(IKARVO(KARVO_GUARD1, KARVO_GUARD2), 0);
  const std::string runtime = test::read_file(dir_ / "t.run");
  EXPECT_NE(runtime.find("     **** FATAL ERROR ****\n"
                         "     THE CURVE EXPORT FILE (LINE 24 OF Names.dat) CANNOT BE OPENED:\n"
                         "     no_such_dir/t.crv\n"),
            std::string::npos)
      << runtime;
  EXPECT_EQ(runtime.find("INPUT LINE"), std::string::npos) << runtime;
  EXPECT_EQ(runtime.find("SECTION OPTIONS"), std::string::npos) << runtime;
  EXPECT_NE(runtime.find(find_status_row(ST_FILE_OPEN)->lines[0]), std::string::npos) << runtime;
}

}  // namespace
}  // namespace karvo
