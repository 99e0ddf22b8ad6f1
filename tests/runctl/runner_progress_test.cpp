// The host runner's reading of the progress file: whole messages only, the
// steps that the sampled messages show completed (never more than the
// analyses made, whichever messages the sampling misses), and a step made
// again after a halving of its increment.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../tools/progress_view.h"  // the runner's own reader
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

// Line 2 of an iteration, of the end of a step and after the last step, in
// the plain layout; prefix is a point or degree-of-freedom part.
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
msg after(int step, int ic = 1) {
  char b[120];
  std::snprintf(b, sizeof b, " STEP:%5d COMPLETED", step);
  return {heading(ic, 3, 4), b};
}
msg case_line(const char* text) { return {text, ""}; }

struct trace {
  const char* what;
  std::vector<msg> messages;
  int completed;  // steps the analyses completed (from the stepping rules)
};

// Traces of whole runs, every message posted, written from the stepping
// rules: a converged step advances the load fraction by the increment (the
// last one landing on 1.0); a failed step halves the increment and is made
// again under its number (the three-dimensional end message then shows the
// number one less and the fraction of the last completed step); the final
// failure, below the smallest increment, ends the stepping with the number of
// the failed step and the fraction reached.
std::vector<trace> traces() {
  return {
      {"3-D, first increment 0.3, every step converges: 0.3, 0.6, 0.9, then 1.0",
       {case_line("- ANALYSIS FOR LOAD CASE   1/  3 STARTED"), it(1, 0.3, 1), it(1, 0.3, 2), end(1, 0.3),
        it(2, 0.6, 1), it(2, 0.6, 2), end(2, 0.6), it(3, 0.9, 1), it(3, 0.9, 2), end(3, 0.9), it(4, 1.0, 1),
        it(4, 1.0, 2), end(4, 1.0), after(4), case_line("- ANALYSIS FOR LOAD CASE   1/  3 FINISHED")},
       4},
      {"3-D, step 2 fails at 1.0 and is made again at 0.75",
       {it(1, 0.5, 1), it(1, 0.5, 2), end(1, 0.5), it(2, 1.0, 1), it(2, 1.0, 7), end(1, 0.5), it(2, 0.75, 1),
        it(2, 0.75, 2), end(2, 0.75), it(3, 1.0, 1), it(3, 1.0, 2), end(3, 1.0), after(3)},
       3},
      {"3-D, no step converges: 1.0, 0.5, then the final failure",
       {it(1, 1.0, 1), it(1, 1.0, 11), end(0, 0.0), it(1, 0.5, 1), it(1, 0.5, 11), end(1, 0.0), after(1)},
       0},
      {"3-D, increment 0.3 and smallest 0.1: step 3 fails at 0.9 and at 0.75, the final failure",
       {it(1, 0.3, 1), it(1, 0.3, 2), end(1, 0.3), it(2, 0.6, 1), it(2, 0.6, 2), end(2, 0.6), it(3, 0.9, 1),
        it(3, 0.9, 11), end(2, 0.6), it(3, 0.75, 1), it(3, 0.75, 11), end(3, 0.6), after(3)},
       2},
      {"2-D (iteration messages only), step 2 made again twice, the processors rising",
       {it(1, 0.5, 1, 1, 1), it(1, 0.5, 2, 1, 8), it(2, 1.0, 1), it(2, 1.0, 5), it(2, 0.75, 1), it(2, 0.625, 1),
        it(2, 0.625, 2), it(3, 0.75, 1), it(3, 0.75, 2), it(4, 0.875, 1), it(5, 1.0, 1), it(5, 1.0, 2)},
       5},
      {"2-D, two analyses under one heading (a target iteration), then the next case",
       {it(1, 0.5, 1), it(2, 1.0, 1), it(2, 1.0, 2), it(1, 0.5, 1), it(1, 0.5, 2), it(2, 1.0, 1), it(2, 1.0, 2),
        it(1, 0.5, 1, 2), it(2, 1.0, 1, 2), it(2, 1.0, 2, 2)},
       6},
      {"3-D flexibility points: one analysis per degree of freedom",
       {it(1, 0.5, 1, 1, 4, " DOF:  1/  1"), it(2, 1.0, 1, 1, 4, " DOF:  1/  1"),
        it(1, 0.5, 1, 1, 4, " DOF:  2/  1"), it(2, 1.0, 1, 1, 4, " DOF:  2/  1")},
       4},
  };
}

// Steps a view counts over the messages picked by mask (all when ~0).
int counted(const std::vector<msg>& m, unsigned long mask) {
  progress_view v;
  int n = 0;
  for (std::size_t i = 0; i < m.size(); ++i)
    if ((mask >> i) & 1u)
      if (v.take(m[i].line1, m[i].line2)) ++n;
  return n;
}

TEST(runner_progress, EveryMessageSeenCountsTheStepsThatShowTheirCompletion) {
  // With every message seen, the three-dimensional analysis shows each
  // completed step by its end message; the two-dimensional one by the next
  // step's iterations, so its last step of each analysis is not shown.
  const int shown[] = {4, 3, 0, 2, 4, 3, 2};
  const auto all = traces();
  ASSERT_EQ(all.size(), std::size(shown));
  for (std::size_t t = 0; t < all.size(); ++t) EXPECT_EQ(counted(all[t].messages, ~0ul), shown[t]) << all[t].what;
}

TEST(runner_progress, NoSamplingCountsMoreStepsThanTheAnalysesCompleted) {
  // Every subset of each trace's messages, in order, as a sampler may see it.
  for (const trace& t : traces()) {
    const std::size_t n = t.messages.size();
    ASSERT_LE(n, 20u) << t.what;
    for (unsigned long mask = 0; mask < (1ul << n); ++mask) {
      const int c = counted(t.messages, mask);
      if (c > t.completed) {
        ADD_FAILURE() << t.what << ": subset " << mask << " counts " << c << " of " << t.completed;
        break;
      }
    }
  }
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

// A plain line tells the step completed, not the next step's first attempt:
// step 10 tried at 0.900 failed and was completed at 0.850; the first
// attempt of step 11 goes to 0.925, and the line for step 10 must not show
// that fraction (nor any the runner cannot know). The three-dimensional end
// message is told as it stands, with the fraction reached.
TEST(runner_progress, TheLineOfACompletedStepTellsThatStep) {
  const std::string point = " POINT:  3/  8";
  progress_view v;
  const msg first = it(10, 0.9, 1, 1, 4, point);
  v.take(first.line1, first.line2);  // (step 9 completed)
  for (const msg& m : {it(10, 0.9, 7, 1, 4, point), it(10, 0.85, 1, 1, 4, point), it(10, 0.85, 3, 1, 4, point)})
    EXPECT_FALSE(v.take(m.line1, m.line2));
  const msg next = it(11, 0.925, 1, 1, 4, point);
  ASSERT_TRUE(v.take(next.line1, next.line2));
  EXPECT_EQ(v.completed_text(), "- ANALYSIS FOR LOAD CASE 1/3 (4/8 proc.) POINT: 3/8 STEP: 10 COMPLETED");
  EXPECT_NE(v.text().find("STEP: 11 TCUR: 0.9250"), std::string::npos) << v.text();

  progress_view w;
  const msg iter = it(1, 0.5, 2), done = end(1, 0.5);
  EXPECT_FALSE(w.take(iter.line1, iter.line2));
  ASSERT_TRUE(w.take(done.line1, done.line2));
  EXPECT_EQ(w.completed_text(), "- ANALYSIS FOR LOAD CASE 1/3 (4/8 proc.) STEP: 1 TCUR: 0.5000 COMPLETED");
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

// Whole runs with standard error in a file (not a terminal): at most one
// progress line per load step that the analyses completed.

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

// Lines of the progress display on standard error.
int progress_lines(const std::string& err) {
  int n = 0;
  for (const std::string& l : test::lines_of(err))
    if (l.find("- ANALYSIS") != std::string::npos) ++n;
  return n;
}

// The code of every analysis in the status file.
std::vector<int> status_codes(const fs::path& sta) {
  std::vector<int> codes;
  for (const std::string& l : test::read_lines(sta))
    if (const int c = karvo_runner::status_code(l); c >= 0) codes.push_back(c);
  return codes;
}

class runner_progress_run : public test::run_dir {};

TEST_F(runner_progress_run, PlainLinesAreAtMostOnePerCompletedStep) {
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
    EXPECT_LE(progress_lines(err), steps) << err;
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
