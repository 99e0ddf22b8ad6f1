// The host runner's progress display: the steps completed, read from the
// runtime log as it grows (every one, in order, each once, however the reads
// fall), and its reading of the progress file: whole messages only, and a
// step made again after a halving of its increment.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../tools/log_steps.h"  // the runner's own readers
#include "../tools/progress_view.h"
#include "../tools/status_file.h"
#include "runctl/rundir.h"
#include "runner_env.h"

namespace karvo {
namespace {

using karvo_runner::progress_view;

// A progress message as the group analyses post it.
struct msg {
  std::string line1, line2;
};

std::string heading(int ic, int nc, int nth) {
  char b[80];
  std::snprintf(b, sizeof b, "- ANALYSIS FOR LOAD CASE %3d/%3d (%2d/%2d proc.)", ic, nc, nth, 8);
  return b;
}

// Line 2 of an iteration and of the end of a step, in the plain layout;
// prefix is a point or degree-of-freedom part.
msg it(int step, double tcur, int iter, int ic = 1, int nth = 4, const std::string& prefix = "") {
  char b[120];
  std::snprintf(b, sizeof b, "%s STEP:%5d TCUR:%10.4f ITERATION:%5d", prefix.c_str(), step, tcur, iter);
  return {heading(ic, 3, nth), b};
}
msg end(int step, double tconv, int ic = 1) {
  char b[120];
  std::snprintf(b, sizeof b, " STEP:%5d TCUR:%10.4f COMPLETED", step, tconv);
  return {heading(ic, 3, 4), b};
}

// A runtime log as the analyses write it (its iteration lines shortened),
// and the steps a reader of it must show. Case 1 goes by steps of 0.3: step
// 2 fails at 0.6 and is completed at 0.45 with half the increment, step 3
// fails at 0.6 and at 0.525, the smallest increment (no line for it). Case 2
// is a pushover plan of two points and the case's own analysis after it;
// case 3 a flexibility run, then a stiffness estimation with its target
// iterations and the analysis under the total load; case 4 reaches no step;
// combination 1 takes one step. A pile warning runs over the reader's line
// bound, and a warning line names a step.
std::string recorded_log() {
  return std::string(
    "     READING LOAD CASES                                                                      \n"
    "\n"
    "     COMPUTATION IS PROCEEDING......\n"
    "\n"
    "     LOAD CASE :     1\n"
    "     CASE NAME : Service: 400 kips vertical, 40 kips lateral in Y                                \n"
    "\n"
    "     GLOBAL ITERATIONS\n"
    "     STEP     1, TCUR     0.3000, DTCUR     0.3000\n"
    "     ITERATION    1\n"
    "                   - ErrDsp   0.10000E+01, IncDsp   0.51851E-02, TotDsp   0.51851E-02\n"
    "     STEP     1 ACCEPTED AT ITERATION    4, CONVERGED, OUT OF BALANCE  0.12990E-05 TIMES THE GATE 0.10000E-03\n"
    "     STEP     2, TCUR     0.6000, DTCUR     0.3000\n"
    "     ITERATION    1\n"
    "     STEP     2 NOT ACCEPTED: ITS STATE MOVES THE PILE CAP  0.12000E+01 IN, BEYOND THE STEP'S REACH OF  0.60000E"
    "+00 IN\n"
    "     STEP     2, TCUR     0.4500, DTCUR     0.1500\n"
    "     ITERATION    1\n"
    "     STEP     2 ACCEPTED AT ITERATION    3, CONVERGED, OUT OF BALANCE  0.46408E-04 TIMES THE GATE 0.10000E-03\n"
    "     STEP     3, TCUR     0.6000, DTCUR     0.1500\n"
    "     ** WARNING **  APPARENT FAILURE IN BEARING       PILE GROUP    2") + std::string(300, ' ') + "STEP 3\n" +
    std::string(
    "     STEP     3, TCUR     0.5250, DTCUR     0.0750\n"
    "     ** WARNING **  THE LOAD PATH REACHES A LIMIT: STEP     3 IS NOT ACCEPTED AT 0.5250\n"
    "\n"
    "          NUMBER OF GLOBAL ITERATIONS =   11\n"
    "\n"
    "     ANALYSIS FOR LOAD CASE   1/  4 FINISHED\n"
    "     LOAD CASE :     2\n"
    "     INCREMENTAL/PUSHOVER ANALYSIS, POINT :    1/   2 FACTOR :      0.50000\n"
    "\n"
    "     GLOBAL ITERATIONS\n"
    "     STEP     1, TCUR     1.0000, DTCUR     1.0000\n"
    "     STEP     1 ACCEPTED AT ITERATION    7, CONVERGED, OUT OF BALANCE  0.53510E-04 TIMES THE GATE 0.10000E-03\n"
    "     INCREMENTAL/PUSHOVER ANALYSIS, POINT :    2/   2 FACTOR :      1.00000\n"
    "     GLOBAL ITERATIONS\n"
    "     STEP     1, TCUR     0.5000, DTCUR     0.5000\n"
    "     STEP     1 ACCEPTED AT ITERATION    8, CONVERGED, OUT OF BALANCE  0.15498E-09 TIMES THE GATE 0.10000E-03\n"
    "     STEP     2, TCUR     1.0000, DTCUR     0.5000\n"
    "     STEP     2 ACCEPTED AT ITERATION    5, CONVERGED, OUT OF BALANCE  0.15498E-09 TIMES THE GATE 0.10000E-03\n"
    "     ANALYSIS DUE TO TOTAL LOAD\n"
    "     GLOBAL ITERATIONS\n"
    "     STEP     1, TCUR     1.0000, DTCUR     1.0000\n"
    "     STEP     1 ACCEPTED AT ITERATION    8, CONVERGED, OUT OF BALANCE  0.31946E-09 TIMES THE GATE 0.10000E-03\n"
    "     LOAD CASE :     3\n"
    "     * PILE CAP FLEXIBILITY ESTIMATION *\n"
    "     DOF :     1 POINT :     1\n"
    "     GLOBAL ITERATIONS\n"
    "     STEP     1, TCUR     1.0000, DTCUR     1.0000\n"
    "     STEP     1 ACCEPTED AT ITERATION    3, CONVERGED, OUT OF BALANCE  0.1E-09 TIMES THE GATE 0.10000E-03\n"
    "     DOF :     2 POINT :     1\n"
    "     GLOBAL ITERATIONS\n"
    "     STEP     1, TCUR     1.0000, DTCUR     1.0000\n"
    "     STEP     1 ACCEPTED AT ITERATION    3, CONVERGED, OUT OF BALANCE  0.1E-09 TIMES THE GATE 0.10000E-03\n"
    "     * PILE CAP STIFFNESS ESTIMATION *\n"
    "     STIFFNESS ESTIMATION, POINT :    1/   2 FACTOR :      0.50000\n"
    "     STIFFNESS ESTIMATION, ITER :     0 FACTOR :      0.00000\n"
    "     GLOBAL ITERATIONS\n"
    "     STEP     1, TCUR     1.0000, DTCUR     1.0000\n"
    "     STEP     1 ACCEPTED AT ITERATION    1, CONVERGED, OUT OF BALANCE  0.0E+00 TIMES THE GATE 0.10000E-03\n"
    "     STIFFNESS ESTIMATION, ITER :     1 FACTOR :      1.00000\n"
    "     GLOBAL ITERATIONS\n"
    "     STEP     1, TCUR     1.0000, DTCUR     1.0000\n"
    "     STEP     1 ACCEPTED AT ITERATION    4, CONVERGED, OUT OF BALANCE  0.1E-07 TIMES THE GATE 0.10000E-03\n"
    "     STIFFNESS ESTIMATION, POINT :    2/   2 FACTOR :      1.00000\n"
    "     STIFFNESS ESTIMATION, ITER :     1 FACTOR :      1.00000\n"
    "     GLOBAL ITERATIONS\n"
    "     STEP     1, TCUR     1.0000, DTCUR     1.0000\n"
    "     STEP     1 ACCEPTED AT ITERATION    4, CONVERGED, OUT OF BALANCE  0.1E-07 TIMES THE GATE 0.10000E-03\n"
    "     ANALYSIS DUE TO TOTAL LOAD\n"
    "     GLOBAL ITERATIONS\n"
    "     STEP     1, TCUR     1.0000, DTCUR     1.0000\n"
    "     STEP     1 ACCEPTED AT ITERATION    3, CONVERGED, OUT OF BALANCE  0.1E-07 TIMES THE GATE 0.10000E-03\n"
    "     LOAD CASE :     4\n"
    "     GLOBAL ITERATIONS\n"
    "     STEP     1, TCUR     1.0000, DTCUR     1.0000\n"
    "     STEP     1 NOT ACCEPTED: ITS BALANCED STATE MOVES THE PILE CAP AGAINST THE LOAD ADDED\n"
    "     STEP     1, TCUR     0.5000, DTCUR     0.5000\n"
    "     ** WARNING **  PILE CAP RUNS AWAY: TRANSLATION  0.88704E+02 M, ROTATION  0.23938E+00 RAD\n"
    "     LOAD COMB. :     1\n"
    "     COMB. NAME : Strength: 1.25 x service + 1.5 x braking and earth pressure                     \n"
    "     GLOBAL ITERATIONS\n"
    "     STEP     1, TCUR     1.0000, DTCUR     1.0000\n"
    "     STEP     1 ACCEPTED AT ITERATION   24, CONVERGED, OUT OF BALANCE  0.94568E-07 TIMES THE GATE 0.10000E-03\n"
    "     ANALYSIS FOR LOAD COMB.   1/  1 FINISHED\n"
    "     \n"
    "     ANALYSIS COMPLETED\n");
}

const std::vector<std::string> RECORDED_STEPS = {
    "LOAD CASE 1, STEP 1 COMPLETED, TCUR 0.3000",
    "LOAD CASE 1, STEP 2 COMPLETED, TCUR 0.4500",
    "LOAD CASE 2, POINT 1/2, STEP 1 COMPLETED, TCUR 1.0000",
    "LOAD CASE 2, POINT 2/2, STEP 1 COMPLETED, TCUR 0.5000",
    "LOAD CASE 2, POINT 2/2, STEP 2 COMPLETED, TCUR 1.0000",
    "LOAD CASE 2, STEP 1 COMPLETED, TCUR 1.0000",
    "LOAD CASE 3, DOF 1 POINT 1, STEP 1 COMPLETED, TCUR 1.0000",
    "LOAD CASE 3, DOF 2 POINT 1, STEP 1 COMPLETED, TCUR 1.0000",
    "LOAD CASE 3, POINT 1/2 ITER 0, STEP 1 COMPLETED, TCUR 1.0000",
    "LOAD CASE 3, POINT 1/2 ITER 1, STEP 1 COMPLETED, TCUR 1.0000",
    "LOAD CASE 3, POINT 2/2 ITER 1, STEP 1 COMPLETED, TCUR 1.0000",
    "LOAD CASE 3, STEP 1 COMPLETED, TCUR 1.0000",
    "LOAD COMB. 1, STEP 1 COMPLETED, TCUR 1.0000",
};

// The lines a reader gives for the log fed in pieces of the given lengths,
// cycled (the log as a watcher finds it at successive looks).
std::vector<std::string> read_in_pieces(const std::string& log, const std::vector<std::size_t>& lengths) {
  karvo_runner::log_steps reader;
  std::vector<std::string> shown;
  for (std::size_t at = 0, k = 0; at < log.size(); ++k) {
    const std::size_t n = std::min(lengths[k % lengths.size()], log.size() - at);
    for (std::string& l : reader.feed(log.substr(at, n))) shown.push_back(l);
    at += n;
  }
  return shown;
}

TEST(runner_progress, EveryCompletedStepOfTheLogIsShownOnceInOrder) {
  const std::string log = recorded_log();
  EXPECT_EQ(read_in_pieces(log, {log.size()}), RECORDED_STEPS);
  // One line per step accepted, none for an attempt that was not.
  std::size_t accepted = 0;
  for (std::size_t at = 0; (at = log.find(" ACCEPTED AT ITERATION", at)) != std::string::npos; ++at) ++accepted;
  EXPECT_EQ(RECORDED_STEPS.size(), accepted);
}

TEST(runner_progress, TheStepsShownDoNotDependOnHowTheLogGrows) {
  const std::string log = recorded_log();
  // Two looks, the first ending anywhere (inside a line, inside a number).
  for (std::size_t cut = 0; cut <= log.size(); ++cut) {
    karvo_runner::log_steps reader;
    std::vector<std::string> shown = reader.feed(log.substr(0, cut));
    for (std::string& l : reader.feed(log.substr(cut))) shown.push_back(l);
    ASSERT_EQ(shown, RECORDED_STEPS) << "first look ends at byte " << cut;
  }
  // Many looks of uneven growth, one byte at a time among them.
  for (const std::vector<std::size_t>& lengths : std::vector<std::vector<std::size_t>>{
           {1}, {2, 3, 5, 7, 11, 13}, {64, 1, 4096}, {17, 250, 3}})
    EXPECT_EQ(read_in_pieces(log, lengths), RECORDED_STEPS) << lengths[0];
}

// A look that finds no new text, or only part of a line, shows nothing; the
// step shows once its accepted line is whole.
TEST(runner_progress, AStepShowsWhenItsAcceptedLineIsWhole) {
  karvo_runner::log_steps reader;
  EXPECT_TRUE(reader.feed("     LOAD COMB. :    12\n     GLOBAL ITERATIONS\n     STEP    10, TCUR     0.9000").empty());
  EXPECT_TRUE(reader.feed(", DTCUR     0.0500\n     STEP    10 NOT ACCEPTED: SOME REASON\n").empty());
  EXPECT_TRUE(reader.feed("     STEP    10, TCUR     0.8500, DTCUR     0.0250\n     STEP    10 ACCEPTED AT").empty());
  EXPECT_TRUE(reader.feed("").empty());
  EXPECT_EQ(reader.feed(" ITERATION    3, CONVERGED\n"),
            std::vector<std::string>{"LOAD COMB. 12, STEP 10 COMPLETED, TCUR 0.8500"});
  EXPECT_TRUE(reader.feed("     STEP    11, TCUR     0.8750, DTCUR     0.0250\n").empty());
}

TEST(runner_progress, AStepMadeAgainIsToldWithItsHalvings) {
  progress_view v;
  const struct {
    msg m;
    int halvings;
  } seq[] = {
      {it(3, 0.6, 1), 0}, {it(3, 0.6, 11), 0}, {it(3, 0.5, 1), 1},  {it(3, 0.5, 4), 1},
      {it(3, 0.45, 2), 2}, {it(4, 0.5, 1), 0}, {it(4, 0.5, 2), 0},  {end(4, 0.5), 0},
      {it(5, 0.55, 1), 0}, {end(4, 0.5), 0},   {it(5, 0.525, 1), 1},
  };
  for (const auto& s : seq) {
    v.take(s.m.line1, s.m.line2);
    EXPECT_EQ(v.halvings(), s.halvings) << s.m.line2;
  }
}

TEST(runner_progress, OnlyAWholeMessageIsRead) {
  const struct {
    std::string text;
    bool whole;
    std::string line1, line2;
  } cases[] = {
      {" - ANALYSIS STARTED\n\n", true, " - ANALYSIS STARTED", ""},
      {"- ANALYSIS FOR LOAD CASE   1/  3 STARTED\n\n\n", true, "- ANALYSIS FOR LOAD CASE   1/  3 STARTED", ""},
      {"L1\n STEP:    2 TCUR:    0.5000 ITERATION:    3\n\n", true, "L1", " STEP:    2 TCUR:    0.5000 ITERATION:    3"},
      {"L1\r\n STEP:    2\r\n\r\n", false, "", ""},  // not the engine's line ends
      {"L1\n STEP:    2 TCUR:    0.5000 ITERATION:    3\n", false, "", ""},
      {"L1\n STEP:    1", false, "", ""},
      {"", false, "", ""},
      {"\n\n", false, "", ""},
  };
  for (const auto& c : cases) {
    std::string l1 = "?", l2 = "?";
    EXPECT_EQ(karvo_runner::read_message(c.text, l1, l2), c.whole) << c.text;
    if (!c.whole) continue;
    EXPECT_EQ(l1, c.line1);
    EXPECT_EQ(l2, c.line2);
  }
}

// Whole runs with standard error in a file (not a terminal): one progress
// line per load step that the analyses completed, in order, whatever the
// timing of the runner's looks at the log.

namespace fs = std::filesystem;

// Steps the analyses of a run completed, from its runtime log, for a run
// whose every analysis reached its full load: each analysis opens with
// "GLOBAL ITERATIONS" and writes a line "STEP n, TCUR ..." per attempt of a
// step, so its completed steps are its largest step number.
int completed_steps(const fs::path& log) {
  int total = 0, largest = 0;
  for (const std::string& l : test::read_lines(log)) {
    if (l == "     GLOBAL ITERATIONS") {
      total += largest;
      largest = 0;
    } else if (l.rfind("     STEP ", 0) == 0) {
      largest = std::max(largest, std::atoi(l.c_str() + 10));
    }
  }
  return total + largest;
}

// The lines of completed steps on standard error.
std::vector<std::string> step_lines(const std::string& err) {
  std::vector<std::string> v;
  for (const std::string& l : test::lines_of(err))
    if (l.find(" COMPLETED, TCUR ") != std::string::npos) v.push_back(l);
  return v;
}
int progress_lines(const std::string& err) { return static_cast<int>(step_lines(err).size()); }

// The step number of a step line, and whether it ends at the full load.
int step_of(const std::string& line) {
  const std::size_t at = line.find("STEP ");
  return at == std::string::npos ? 0 : std::atoi(line.c_str() + at + 5);
}
bool at_full_load(const std::string& line) { return line.size() > 7 && line.substr(line.size() - 7) == " 1.0000"; }

// The code of every analysis in the status file.
std::vector<int> status_codes(const fs::path& sta) {
  std::vector<int> codes;
  for (const std::string& l : test::read_lines(sta))
    if (const int c = karvo_runner::status_code(l); c >= 0) codes.push_back(c);
  return codes;
}

class runner_progress_run : public test::run_dir {};

TEST_F(runner_progress_run, PlainLinesAreOnePerCompletedStepInOrder) {
  // The examples with a first load increment of 0.25, so that each analysis
  // takes at least four steps (0.25, 0.5, 0.75, 1.0).
  for (const char* example : {"group3d_soft_clay_sand", "group2d_si"}) {
    SCOPED_TRACE(example);
    std::string deck = test::read_file(fs::path(KARVO_SOURCE_DIR) / "examples" / (std::string(example) + ".inp"));
    const std::string control = "\n1.0E-5 1.0E-5 1.0 0.05\n";
    ASSERT_NE(deck.find(control), std::string::npos);
    for (std::size_t at; (at = deck.find(control)) != std::string::npos;)
      deck.replace(at, control.size(), "\n1.0E-5 1.0E-5 0.25 0.05\n");
    test::write_file("deck.inp", deck);
    std::string out, err;
    ASSERT_EQ(test::run_runner_apart("deck.inp", out, err), 0) << out << err;
    const std::vector<int> codes = status_codes("deck.sta");
    ASSERT_FALSE(codes.empty());
    for (int c : codes) ASSERT_EQ(c, 1) << test::read_file("deck.sta");
    const int steps = completed_steps("deck.run");
    EXPECT_GE(steps, 4 * static_cast<int>(codes.size()));
    const std::vector<std::string> lines = step_lines(err);
    EXPECT_EQ(static_cast<int>(lines.size()), steps) << err;
    // Each analysis's steps 1, 2, ..., the last at the full load.
    int analyses = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const bool first = i == 0 || step_of(lines[i]) == 1;
      analyses += first;
      if (!first) {
        EXPECT_EQ(step_of(lines[i]), step_of(lines[i - 1]) + 1) << lines[i];
      }
      if (i + 1 == lines.size() || step_of(lines[i + 1]) == 1) {
        EXPECT_TRUE(at_full_load(lines[i])) << lines[i];
      }
    }
    EXPECT_EQ(analyses, static_cast<int>(codes.size())) << err;
    // The same lines as the whole log read after the run.
    karvo_runner::log_steps whole;
    EXPECT_EQ(lines, whole.feed(test::read_file("deck.run")));
  }
}

TEST_F(runner_progress_run, NoLineWhenNoStepCompletes) {
  // The pile carries no axial load: no load step of any case or combination
  // converges (the run itself completes, with each of them unsolved).
  fs::copy_file(fs::path(KARVO_SOURCE_DIR) / "tests/decks/single_pile_no_axial_resistance.inp", "deck.inp");
  std::string out, err;
  EXPECT_EQ(test::run_runner_apart("deck.inp", out, err), 3) << out << err;
  // (a pile without axial stiffness leaves the cap's tangent singular, 7, or
  // the cap unbalanced, 3)
  for (int c : status_codes("deck.sta")) EXPECT_TRUE(c == 3 || c == 7) << test::read_file("deck.sta");
  EXPECT_EQ(progress_lines(err), 0) << err;
}

}  // namespace
}  // namespace karvo
