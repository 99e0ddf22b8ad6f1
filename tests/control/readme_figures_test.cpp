// The figures the README shows are those a run of its examples prints: the
// Table L and Table M excerpt of the three-dimensional example (from the
// line "Table L of the example's case" to "Where each quantity is found"),
// the slope of pile group 1 at its head in the data file, the run-away
// warning of the plane example under five times its load, and the warning of
// the embedded-cap example at a millionth of its load (whose tiny lengths
// are figures, not round-off of a zero). When the engine's
// answers change, the test names each README line that no longer holds and
// the line the run prints in its place, so that the README can be brought up
// to date line by line.
//
// Numbers are compared as the reports print them. A value below 1.0E-10 in
// magnitude is round-off of a zero (a displacement across the load, say) and
// counts as equal to any other such value.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "runctl/rundir.h"
#include "runner_env.h"

namespace karvo {
namespace {

using test::read_file;
using test::read_lines;

class readme_figures : public test::run_dir {};

constexpr double ROUND_OFF = 1.0e-10;

std::vector<std::string> tokens(const std::string& s) {
  std::istringstream in(s);
  std::vector<std::string> v;
  for (std::string t; in >> t;) v.push_back(t);
  return v;
}

bool number(const std::string& t, double& x) {
  char* end = nullptr;
  x = std::strtod(t.c_str(), &end);
  return end != t.c_str() && *end == '\0';
}

// Whether the README's line holds the same fields as the leading fields of
// the report's line; numbers below `zero` in magnitude count as equal.
bool same_fields(const std::string& readme, const std::string& report, double zero) {
  const std::vector<std::string> a = tokens(readme), b = tokens(report);
  if (a.empty() || a.size() > b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    double x = 0.0, y = 0.0;
    if (a[i] == b[i]) continue;
    if (number(a[i], x) && number(b[i], y) && std::fabs(x) < zero && std::fabs(y) < zero) continue;
    return false;
  }
  return true;
}

// Whether two lines have the same words and the same count of fields (a
// value line in place of the README's value line).
bool same_shape(const std::string& readme, const std::string& report) {
  const std::vector<std::string> a = tokens(readme), b = tokens(report);
  if (a.empty() || a.size() > b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    double x = 0.0, y = 0.0;
    if (number(a[i], x) != number(b[i], y)) return false;
    if (!number(a[i], x) && a[i] != b[i]) return false;
  }
  return true;
}

std::string trimmed_end(const std::string& s) {
  const std::size_t e = s.find_last_not_of(" \r");
  return e == std::string::npos ? std::string() : s.substr(0, e + 1);
}

// The report's line as the README line shows it: the README's indent, then
// the report's text after its own indent, cut to the README's width (a
// table row of the README shows the first columns only).
std::string in_readme_layout(const std::string& readme, const std::string& report) {
  const std::size_t ri = readme.find_first_not_of(' '), pi = report.find_first_not_of(' ');
  if (ri == std::string::npos || pi == std::string::npos) return report;
  return trimmed_end(readme.substr(0, ri) + report.substr(pi, readme.size() - ri));
}

struct readme_line {
  int number;        // in README.md, from 1
  std::string text;  // without the code block's indent of four blanks
};

// The code lines of README.md between the line that starts with `from` and
// the one that starts with `to`.
std::vector<readme_line> code_lines(const std::vector<std::string>& readme, const std::string& from,
                                    const std::string& to) {
  std::vector<readme_line> v;
  bool in = false;
  for (std::size_t i = 0; i < readme.size(); ++i) {
    if (readme[i].rfind(from, 0) == 0) in = true;
    if (in && readme[i].rfind(to, 0) == 0) break;
    if (in && readme[i].rfind("    ", 0) == 0 && !trimmed_end(readme[i]).empty())
      v.push_back({static_cast<int>(i) + 1, trimmed_end(readme[i].substr(4))});
  }
  return v;
}

// Walks the README's excerpt along the report: each line must be found
// within the next few non-blank report lines after the line before it (a
// "..." line lets the next one be found anywhere further on). Returns one
// message per README line that the run does not print. Numbers below `zero`
// in magnitude are round-off of a zero (0: every figure counts).
std::vector<std::string> compare(const std::vector<readme_line>& excerpt, const std::vector<std::string>& report,
                                 const std::string& what, double zero = ROUND_OFF) {
  constexpr int WINDOW = 3;  // report lines the README may leave out between two of its lines
  std::vector<std::string> lines;
  for (const std::string& l : report)
    if (!trimmed_end(l).empty()) lines.push_back(trimmed_end(l));
  std::vector<std::string> faults;
  std::size_t pos = 0;
  bool anywhere = true;
  for (const readme_line& r : excerpt) {
    if (tokens(r.text) == std::vector<std::string>{"..."}) {
      anywhere = true;
      continue;
    }
    const std::size_t end = anywhere ? lines.size() : std::min(lines.size(), pos + WINDOW);
    std::size_t found = end, shaped = end;
    for (std::size_t k = pos; k < end && found == end; ++k) {
      if (same_fields(r.text, lines[k], zero)) found = k;
      else if (shaped == end && same_shape(r.text, lines[k])) shaped = k;
    }
    anywhere = false;
    if (found < end) {
      pos = found + 1;
      continue;
    }
    std::string m = "README.md line " + std::to_string(r.number) + " reads\n    " + r.text + "\n";
    if (shaped < end) {
      m += "  the run of " + what + " prints there; write on line " + std::to_string(r.number) + ":\n    " +
           in_readme_layout(r.text, lines[shaped]);
      pos = shaped + 1;
    } else {
      m += "  and the run of " + what + " prints no such line there (next line: " +
           (pos < lines.size() ? lines[pos] : std::string("end of the report")) + ")";
    }
    faults.push_back(m);
  }
  return faults;
}

std::string joined(const std::vector<std::string>& v) {
  std::string s;
  for (const std::string& l : v) s += l + "\n";
  return s;
}

TEST_F(readme_figures, ThreeDimensionalExampleTablesAreThoseOfARun) {
  const std::string src = KARVO_SOURCE_DIR;
  test::write_file(dir_ / "ex.inp", read_file(src + "/examples/group3d_soft_clay_sand.inp"));
  ASSERT_EQ(std::system((test::runner_env() + KARVO_RUNNER + " ex.inp > runner.out 2>&1").c_str()), 0)
      << read_file(dir_ / "runner.out");
  const std::vector<std::string> readme = read_lines(src + "/README.md");
  const std::vector<readme_line> excerpt =
      code_lines(readme, "For each load case the results report", "Where each quantity is found");
  ASSERT_GE(excerpt.size(), 20u) << "the README's excerpt of Table L and Table M was not found";
  const std::vector<std::string> faults =
      compare(excerpt, read_lines(dir_ / "ex.res"), "examples/group3d_soft_clay_sand.inp (ex.res)");
  EXPECT_TRUE(faults.empty()) << joined(faults);

  // The slope of pile group 1 at its head in the data file, quoted in
  // "Signs of the results": the first along-pile row of the data file,
  // the slope of the y deflection (quantity 26, rotation z-DIR).
  const std::vector<std::string> dat = read_lines(dir_ / "ex.dat");
  std::string slope;
  for (std::size_t i = 0; i + 2 < dat.size() && slope.empty(); ++i)
    if (dat[i].find("* EFFECTS FOR LATERALLY LOADED PILE *") != std::string::npos) {
      const std::vector<std::string> flags = tokens(dat[i + 1]), row = tokens(dat[i + 2]);
      // The row holds the depth, then the quantities switched on, in order.
      std::size_t col = 1;
      for (std::size_t q = 1; q < flags.size() && q <= 26; ++q)
        if (flags[q] == "1") {
          if (q == 26 && col < row.size()) slope = row[col];
          ++col;
        }
    }
  ASSERT_FALSE(slope.empty());
  const std::string quoted = "its slope there in the data file is " + slope + ",";
  bool said = false;
  for (std::size_t i = 0; i + 1 < readme.size(); ++i)
    said = said || (readme[i] + " " + readme[i + 1]).find(quoted) != std::string::npos;
  EXPECT_TRUE(said) << "README.md, \"Signs of the results\": the data file gives the slope " << slope
                    << " at the head of pile group 1; write \"" << quoted << "\"";
}

// The table of the spatial example at 25 times its lateral load: the
// percentage each pair of increments ends at, as the README gives it, is
// the one a run prints, for the whole table.
TEST_F(readme_figures, LimitOfTwentyFiveTimesTheLoadIsTheRunsTable) {
  const std::string src = KARVO_SOURCE_DIR;
  std::string deck = read_file(src + "/examples/group3d_soft_clay_sand.inp");
  const std::string load = "400000.0 40000.0 0.0", steps = "1.0E-5 1.0E-5 1.0 0.05";
  ASSERT_NE(deck.find(load), std::string::npos);
  ASSERT_NE(deck.find(steps), std::string::npos);
  deck.replace(deck.find(load), load.size(), "400000.0 1000000.0 0.0");
  const char* smallest[4] = {"0.05", "0.01", "0.005", "0.001"};
  int cells = 0;
  for (const std::string& l : read_lines(src + "/README.md")) {
    // "  | first | 0.05 | 0.01 | 0.005 | 0.001 |", the first a number
    if (l.rfind("  | ", 0) != 0 || l.find("smallest") != std::string::npos) continue;
    std::vector<std::string> f;
    std::stringstream in(l.substr(4));
    for (std::string c; std::getline(in, c, '|');) f.push_back(tokens(c).empty() ? "" : tokens(c)[0]);
    double first = 0.0;
    if (f.size() < 5 || !number(f[0], first)) continue;
    for (int k = 0; k < 4; ++k) {
      if (f[std::size_t(k + 1)].empty()) continue;
      std::string d = deck;
      d.replace(d.find(steps), steps.size(), std::string("1.0E-5 1.0E-5 ") + f[0] + " " + smallest[k]);
      test::write_file(dir_ / "ex.inp", d);
      std::system((test::runner_env() + KARVO_RUNNER + " ex.inp > runner.out 2>&1").c_str());
      std::string got;
      for (const std::string& st : read_lines(dir_ / "ex.sta"))
        if (st.rfind("    2 SOLUTION AT ", 0) == 0) got = tokens(st)[3];
      EXPECT_EQ(got, f[std::size_t(k + 1)]) << "README.md, 25 times the lateral load: first increment " << f[0]
                                            << ", smallest " << smallest[k];
      ++cells;
    }
  }
  EXPECT_EQ(cells, 15) << "the README's table of the 25-times runs was not found whole";
}

TEST_F(readme_figures, PlaneExampleRunAwayWarningIsThatOfARun) {
  const std::string src = KARVO_SOURCE_DIR;
  std::string deck = read_file(src + "/examples/group2d_si.inp");
  // Five times the service load: the scale factor of the case's options.
  const std::string options = "2 5 1.0 0 0.0 0.0 0 0 0 0 0\n";
  const std::size_t at = deck.find(options);
  ASSERT_NE(at, std::string::npos);
  deck.replace(at, options.size(), "2 5 5.0 0 0.0 0.0 0 0 0 0 0\n");
  const std::string steps = "\n1.0E-5 1.0E-5 1.0 0.05\n";
  ASSERT_NE(deck.find(steps), std::string::npos);
  const std::vector<std::string> readme = read_lines(src + "/README.md");
  // One step that cannot be halved: the run-away bound.
  std::string one = deck;
  one.replace(one.find(steps), steps.size(), "\n1.0E-5 1.0E-5 1.0 1.0\n");
  test::write_file(dir_ / "ex.inp", one);
  std::system((test::runner_env() + KARVO_RUNNER + " ex.inp > runner.out 2>&1").c_str());
  const std::vector<readme_line> away =
      code_lines(readme, "  size tells nothing) and, after a step kept, that step's movement:", "  (the plane example");
  ASSERT_EQ(away.size(), 2u) << "the README's run-away warning was not found";
  std::vector<std::string> faults =
      compare(away, read_lines(dir_ / "ex.run"), "examples/group2d_si.inp, five times its load in one step (ex.run)");
  EXPECT_TRUE(faults.empty()) << joined(faults);
  EXPECT_EQ(read_lines(dir_ / "ex.sta").back(), "    3 NO CONVERGENCE ON PILE CAP");
  // By steps: past the reach, the same run-away at the step after 81.25 %.
  test::write_file(dir_ / "ex.inp", deck);
  std::system((test::runner_env() + KARVO_RUNNER + " ex.inp > runner.out 2>&1").c_str());
  const std::vector<readme_line> reach =
      code_lines(readme, "  same case follows its path by steps; the step from", "  (the case reports");
  ASSERT_EQ(reach.size(), 2u) << "the README's warning of the stepped case was not found";
  faults = compare(reach, read_lines(dir_ / "ex.run"), "examples/group2d_si.inp under five times its load (ex.run)");
  EXPECT_TRUE(faults.empty()) << joined(faults);
  // The partial solution the README names.
  std::string partial;
  for (const std::string& l : read_lines(dir_ / "ex.sta"))
    if (l.rfind("    2 SOLUTION AT ", 0) == 0) partial = tokens(l)[3];
  bool said = false;
  for (const std::string& l : readme) said = said || l.find("SOLUTION AT " + partial + " % OF THE TOTAL LOAD") != std::string::npos;
  EXPECT_TRUE(said) << "README.md, the reach example: the case reports \"2 SOLUTION AT " << partial
                    << " % OF THE TOTAL LOAD\"";
}

// Runs the deck under the name ex.inp in the test's directory (the runner's
// exit code is not checked: a case that does not reach its solution is one
// of the documented outcomes).
void run_example(const std::filesystem::path& dir, const std::string& deck) {
  test::write_file(dir / "ex.inp", deck);
  std::system((test::runner_env() + KARVO_RUNNER + " ex.inp > runner.out 2>&1").c_str());
}

// The fields of the line after the first line of the report that starts (after
// its indent) with `heading`.
std::vector<std::string> row_after(const std::vector<std::string>& report, const std::string& heading) {
  for (std::size_t i = 0; i + 1 < report.size(); ++i) {
    const std::size_t a = report[i].find_first_not_of(' ');
    if (a != std::string::npos && report[i].compare(a, heading.size(), heading) == 0) return tokens(report[i + 1]);
  }
  return {};
}

bool document_says(const std::string& doc, const std::string& text) {
  // A quoted text may run over a line end of the document.
  std::string flat;
  for (char c : read_file(doc)) flat += c == '\n' ? ' ' : c;
  return flat.find(text) != std::string::npos;
}

std::string fixed(double x, int decimals) {
  char b[64];
  std::snprintf(b, sizeof b, "%.*f", decimals, x);
  return b;
}

// README, "How a load step converges": the warning of a cap at rest on soft
// clay under a millionth of the embedded-cap example's load, with the
// iterations the case then takes.
TEST_F(readme_figures, TinyLoadOnSoftClayWarningIsThatOfARun) {
  const std::string src = KARVO_SOURCE_DIR;
  std::string deck = read_file(src + "/examples/group3d_embedded_cap.inp");
  const std::string options = "2 5 1.0 0 0.0";
  ASSERT_NE(deck.find(options), std::string::npos);
  deck.replace(deck.find(options), options.size(), "2 5 1.0E-6 0 0.0");
  run_example(dir_, deck);
  const std::vector<std::string> readme = read_lines(src + "/README.md");
  const std::vector<readme_line> warning =
      code_lines(readme, "  the runtime log say why, naming the soil without a finite stiffness at rest",
                 "  A case that accepted no step then ends");
  ASSERT_EQ(warning.size(), 4u) << "the README's warning of a cap at rest on soft clay was not found";
  for (const char* ext : {"res", "run"}) {
    const std::vector<std::string> faults =
        compare(warning, read_lines(dir_ / (std::string("ex.") + ext)),
                std::string("examples/group3d_embedded_cap.inp at 1.0E-6 of its load (ex.") + ext + ")", 0.0);
    EXPECT_TRUE(faults.empty()) << joined(faults);
  }
  int iterations = 0;
  for (const std::string& l : read_lines(dir_ / "ex.run")) iterations += l.rfind("     ITERATION ", 0) == 0;
  EXPECT_TRUE(document_says(src + "/README.md", "(that example: " + std::to_string(iterations) + " iterations"))
      << "the case takes " << iterations << " iterations";
}

// README, the runner's progress: the lines of the steps completed that it
// shows on standard error, for the pushover example (one step per analysis)
// and for the spatial example by steps of 0.25.
TEST_F(readme_figures, ProgressLinesAreThoseOfARun) {
  const std::string src = KARVO_SOURCE_DIR;
  const auto steps_shown = [&](const std::string& deck) {
    test::write_file(dir_ / "ex.inp", deck);
    std::string out, err;
    test::run_runner_apart("ex.inp", out, err);
    std::vector<std::string> v;
    for (const std::string& l : test::lines_of(err))
      if (l.find(" COMPLETED, TCUR ") != std::string::npos) v.push_back(l);
    return v;
  };
  const std::vector<std::string> push = steps_shown(read_file(src + "/examples/group3d_pushover.inp"));
  const std::vector<std::string> readme = read_lines(src + "/README.md");
  const std::vector<readme_line> quoted = code_lines(readme, "among its ten lines:", "and `examples/group3d_soft_clay");
  ASSERT_EQ(quoted.size(), 3u) << "the README's progress lines were not found";
  for (const readme_line& q : quoted)
    EXPECT_NE(std::find(push.begin(), push.end(), q.text), push.end())
        << "README.md line " << q.number << ": the pushover example shows no line " << q.text;
  EXPECT_EQ(push.size(), 10u) << "README.md: \"among its ten lines\"";

  std::string deck = read_file(src + "/examples/group3d_soft_clay_sand.inp");
  const std::string control = "\n1.0E-5 1.0E-5 1.0 0.05\n";
  ASSERT_NE(deck.find(control), std::string::npos);
  deck.replace(deck.find(control), control.size(), "\n1.0E-5 1.0E-5 0.25 0.05\n");
  const std::vector<std::string> steps = steps_shown(deck);
  ASSERT_EQ(steps.size(), 4u);
  EXPECT_TRUE(document_says(src + "/README.md", "shows \"" + steps[0] + "\" and three lines more")) << steps[0];
}

// README, "Where each quantity is found": a pushover point's passive
// resistance is in the results data file in internal units, under a heading
// in column 1, and the results report shows the same state, converted, in
// the case's own Table L.
TEST_F(readme_figures, PushoverPassiveResistanceIsInTheDataFile) {
  const std::string src = KARVO_SOURCE_DIR;
  run_example(dir_, read_file(src + "/examples/group3d_pushover.inp"));
  const std::vector<std::string> dat = read_lines(dir_ / "ex.dat");
  std::vector<std::string> point;
  // The point's block: its line, the cap's load and displacement, then the
  // passive block, before the next point's line.
  for (std::size_t i = 0; i + 2 < dat.size() && point.empty(); ++i)
    if (tokens(dat[i]) == std::vector<std::string>{"1", "N:", "3", "FACTOR", ":", "1.0000"})
      for (std::size_t k = i + 1; k + 1 < dat.size() && dat[k].find("FACTOR :") == std::string::npos; ++k)
        if (dat[k] == "* PASSIVE RESISTANCE IN PILE CAP *") {
          point = tokens(dat[k + 1]);
          break;
        }
  ASSERT_EQ(point.size(), 3u);
  const std::vector<std::string> res = read_lines(dir_ / "ex.res");
  std::vector<std::string> table;
  for (std::size_t i = 0; i + 3 < res.size(); ++i)
    if (res[i] == "     * PASSIVE RESISTANCE IN PILE CAP *") table = tokens(res[i + 3]);  // the last: the case's
  ASSERT_EQ(table.size(), 4u);
  // The same state: pounds and inches in the data file, feet in the report.
  EXPECT_NEAR(std::stod(table[0]), std::stod(point[0]), 0.01);
  EXPECT_NEAR(std::stod(table[2]) * 12.0, std::stod(point[2]), 1.0E-4);
  const std::string readme = src + "/README.md";
  EXPECT_TRUE(document_says(readme, "the point at factor 1.0 has in the `.dat` " + point[0] + " (lb) at " + point[2] +
                                        " (in); the case's own Table L in the `.res` shows that state as " +
                                        table[0] + " at " + table[2] + " FT"))
      << point[0] << " " << point[2] << " " << table[0] << " " << table[2];
  // The points of the report carry no passive block.
  std::size_t first_point = 0, last_point = 0;
  for (std::size_t i = 0; i < res.size(); ++i)
    if (res[i].find("N:") != std::string::npos && res[i].find("FACTOR") != std::string::npos) {
      if (first_point == 0) first_point = i;
      last_point = i;
    }
  ASSERT_GT(last_point, first_point);
  for (std::size_t i = first_point; i <= last_point; ++i) EXPECT_EQ(res[i].find("PASSIVE"), std::string::npos) << i;
}

// docs/input.md, the elastic subgrade: its curve is p = k D y (the generated
// p-y report), and a long free-headed pile in it moves its head as the
// closed form of a beam on an elastic foundation of modulus k D says, within
// the error of the increment length (3.5 % at 200 increments of 3.6 in).
TEST_F(readme_figures, ElasticSubgradeIsKTimesDiameterTimesDeflection) {
  const std::string src = KARVO_SOURCE_DIR;
  run_example(dir_, read_file(src + "/tests/decks/elastic_subgrade_lone_pile.inp"));
  ASSERT_EQ(read_lines(dir_ / "ex.sta").back(), "    1 ANALYSIS COMPLETED") << read_file(dir_ / "ex.run");
  const double k = 100.0, D = 24.0, EI = 29.0E6 * 2549.3, H = 10000.0;  // lb/in3, in, lb-in2, lb
  // The curve at 5 ft: its second point.
  const std::vector<std::string> point = row_after(read_lines(dir_ / "ex.ech"), "0.00000             0.00000");
  ASSERT_EQ(point.size(), 2u);
  const double y = std::stod(point[0]), p = std::stod(point[1]);
  EXPECT_NEAR(p, k * D * y, 1.0E-5 * p);
  // The head: Table M, global axes.
  const std::vector<std::string> head = row_after(read_lines(dir_ / "ex.res"), "DISP. X,IN");
  ASSERT_GE(head.size(), 6u);
  const double y0 = std::stod(head[1]);
  const double beta = std::pow(k * D / (4.0 * EI), 0.25), closed = 2.0 * H * beta / (k * D);
  EXPECT_GT(y0, closed);
  EXPECT_LT(y0, 1.05 * closed);
  const std::string doc = src + "/docs/input.md";
  EXPECT_TRUE(document_says(doc, "moves the head " + fixed(y0, 4) + " in")) << "the run moves the head " << y0;
  EXPECT_TRUE(document_says(doc, "gives " + fixed(closed, 4) + " in")) << "the closed form gives " << closed;
  EXPECT_TRUE(document_says(doc, "(the difference, " + fixed(100.0 * (y0 / closed - 1.0), 1) + " %,"))
      << y0 / closed;
  EXPECT_TRUE(document_says(doc, "at " + point[0] + " in the curve")) << point[0];
  EXPECT_TRUE(document_says(doc, "has " + point[1] + " lb/in")) << point[1];
}

// docs/input.md, the head connection of a lone pile: with fixed heads the
// cap turns with the head and the head carries no moment; with pinned heads
// the cap's rotation is unrestrained.
TEST_F(readme_figures, FixedHeadOfALonePileBehavesAsFree) {
  const std::string src = KARVO_SOURCE_DIR;
  const std::string deck = read_file(src + "/tests/decks/lone_pile_fixed_head.inp");
  run_example(dir_, deck);
  ASSERT_EQ(read_lines(dir_ / "ex.sta").back(), "    1 ANALYSIS COMPLETED") << read_file(dir_ / "ex.run");
  const std::vector<std::string> res = read_lines(dir_ / "ex.res");
  const std::vector<std::string> head = row_after(res, "DISP. X,IN"), force = row_after(res, "FOR. X,LBS");
  ASSERT_GE(head.size(), 6u);
  ASSERT_GE(force.size(), 6u);
  EXPECT_EQ(std::stod(force[1]), 10000.0);
  // No moment but the cap's out-of-balance: below 1e-4 of the shear times
  // an inch.
  for (int m = 3; m < 6; ++m) EXPECT_LT(std::fabs(std::stod(force[m])), 1.0) << force[m];
  char rot[32];
  std::snprintf(rot, sizeof rot, "%.2E", std::stod(head[5]));
  const std::string doc = src + "/docs/input.md";
  EXPECT_TRUE(document_says(doc, std::string("the cap turns by ") + rot + " rad about Z")) << rot;
  EXPECT_TRUE(document_says(doc, "the head moves " + fixed(std::stod(head[1]), 3) + " in")) << head[1];
  std::string pinned = deck;
  const std::string fixed_heads = "\n2 2 1 0 0 0 0 0 1 1\n";
  ASSERT_NE(pinned.find(fixed_heads), std::string::npos);
  pinned.replace(pinned.find(fixed_heads), fixed_heads.size(), "\n1 1 1 0 0 0 0 0 1 1\n");
  run_example(dir_, pinned);
  EXPECT_EQ(read_lines(dir_ / "ex.sta").back().rfind("    7 SINGULAR STIFFNESS MATRIX", 0), 0u);
}

// docs/statuses.md, status 6: the plane example with its cross section in
// metres where the file wants millimetres ends its case with "NO
// CONVERGENCE ON PILES" and the runtime log's warning on the lateral
// solution.
TEST_F(readme_figures, SectionInMetresEndsWithNoConvergenceOnPiles) {
  const std::string src = KARVO_SOURCE_DIR;
  std::string deck = read_file(src + "/examples/group2d_si.inp");
  const std::string mm = "610.0 584.6 0.0 0.0 0.0 0.0 0.0 0.0\n"
                         "7.7E7 2.383E4 1.060E9 1.060E9 0.0 1.637E5 0.0 0.0 2.0E8 0.0 1916.4 0 0.0 0.0 0\n"
                         "12 0 12.7 0 0 0\n";
  ASSERT_NE(deck.find(mm), std::string::npos);
  deck.replace(deck.find(mm), mm.size(),
               "0.610 0.5846 0.0 0.0 0.0 0.0 0.0 0.0\n"
               "7.7E7 2.383E-2 1.060E-3 1.060E-3 0.0 1.637E5 0.0 0.0 2.0E8 0.0 1.9164 0 0.0 0.0 0\n"
               "12 0 0.0127 0 0 0\n");
  run_example(dir_, deck);
  EXPECT_EQ(read_lines(dir_ / "ex.sta").back().rfind("    6 NO CONVERGENCE ON PILES", 0), 0u)
      << read_file(dir_ / "ex.sta");
  EXPECT_NE(read_file(dir_ / "ex.run").find("** WARNING **  NO CLOSURE OF A LLP AFTER   100  ITERATIONS"),
            std::string::npos);
  EXPECT_TRUE(document_says(src + "/docs/statuses.md", "\"NO CLOSURE OF A LLP AFTER 100 ITERATIONS\""));
}

}  // namespace
}  // namespace karvo
