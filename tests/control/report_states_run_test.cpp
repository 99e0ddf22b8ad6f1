// What a report says belongs to the state it shows: one table of runs whose
// reports are read back.
//
// - A state reached in part carries the pile warnings of its own result pass
//   above its tables (a record's displacement is its own table's); what the
//   load step after it met as it failed (a cap that ran away, a singular
//   tangent, piles past their axial curves at its last iterate) stands under
//   "THE NEXT LOAD STEP FAILED", after the cap table, and nowhere above it.
// - A pushover point that stops short says so after its cap table in the
//   results and summary reports and in the runtime log, and the loads shown
//   are the percentage it names of the factor's loads (by hand, against the
//   first point, reached whole).
// - An envelope of cases or of combinations that holds a state reached in
//   part names that member and its percentage under its heading and in the
//   runtime log; its status line stays "CALCULATED AND PRINTED".
// - A warning repeated within a case is written once, and its count line at
//   the end of the case names it (the same count in the runtime log).
// - With the curves' ends held (option 19 = 1) the results report and the
//   runtime log give the same summary line of piles past their curves.
// - A warning of an attempt that the stepping refused (a pile solution that
//   did not close, met by a step then made again with half its increment)
//   never stands above the tables of the state kept after it: it is the
//   failed step's, under the partial warning, or it stays in the log alone.
// - Every state reached in part says so in every report: the runtime log
//   (also when the step that failed left no pile warning), the results and
//   summary reports, the closing list of the summary report (a pushover
//   point is not in it), and the results data file, on a line of its own
//   after the cap's displacement; a state reached whole carries none of it.
// - A case that stops at the group's capacity says so, between which load
//   fractions, and what can be done, under the iteration limit's line.
// - A pushover point reached in part gives its reason in the results report,
//   in both model dimensions.
// - An analysis in which no load step was accepted says that no state was
//   reached, never that a state before the limit is reported, and names an
//   axial curve without the side its piles were pushed to.
// - Points of an estimation and plate analyses are states too: a
//   flexibility point, a stiffness level and a plate analysis reached in
//   part are marked in every report as a case is; the flexibility table
//   marks the rows of a point that stopped short (its force is the force
//   reached) and the stiffness built from it; a level that stopped short
//   gives in the results report what its failed step met. A pushover point without a state is named in the results
//   report with the warning that none was reached.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "deck_run.h"

namespace karvo {
namespace {

using test::lines_t;
using test::numbers;
using test::read_file;

// The files of one run, as text and as lines.
struct run_files {
  std::string res, sum, run, sta, dat, ech;
  lines_t res_lines;
};

// Number of times what occurs in text.
int occurrences(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// The text from the first `from` (at or after `start`) to the next `to`
// after it (or the end); empty when from is missing.
std::string between(const std::string& text, const std::string& from, const std::string& to,
                    std::size_t start = 0) {
  const std::size_t a = text.find(from, start);
  if (a == std::string::npos) return {};
  const std::size_t b = text.find(to, a + from.size());
  return text.substr(a, b == std::string::npos ? std::string::npos : b - a);
}

// The percentage of "RESULTS ARE FOR nn.nn% OF THE TOTAL LOAD" in text
// (-1 when absent).
double results_percent(const std::string& text) {
  const std::string key = "RESULTS ARE FOR ";
  const std::size_t at = text.find(key);
  if (at == std::string::npos) return -1.0;
  return std::atof(text.c_str() + at + key.size());
}

// The value row under the first "* EQUIVALENT CONCENTRATED LOAD AT ORIGIN *"
// after the pushover line of point n of the results report.
std::vector<double> pushover_loads(const lines_t& res, int n) {
  char head[40];
  std::snprintf(head, sizeof head, "   N:%5d  FACTOR :", n);
  for (std::size_t i = 0; i < res.size(); ++i) {
    if (res[i].find(head) == std::string::npos) continue;
    for (std::size_t j = i + 1; j + 2 < res.size(); ++j)
      if (res[j].find("* EQUIVALENT CONCENTRATED LOAD AT ORIGIN *") != std::string::npos) return numbers(res[j + 2]);
  }
  return {};
}

// The factor of pushover point n on the status file.
double pushover_factor(const std::string& sta, int n) {
  char head[40];
  std::snprintf(head, sizeof head, "POINT :%5d/", n);
  const std::size_t at = sta.find(head);
  if (at == std::string::npos) return 0.0;
  const std::size_t f = sta.find("FACTOR :", at);
  return f == std::string::npos ? 0.0 : std::atof(sta.c_str() + f + 8);
}

// The axial displacement of the first "AX. DISP.=" after position at in text
// (-1 when absent).
double axial_after(const std::string& text, std::size_t at) {
  const std::size_t d = text.find("AX. DISP.=", at);
  return d == std::string::npos ? -1.0 : std::atof(text.c_str() + d + 10);
}

// The percentages of the "2 SOLUTION AT" lines of the status file, in order.
std::vector<double> partial_percents(const std::string& sta) {
  std::vector<double> v;
  const std::string key = "    2 SOLUTION AT ";
  for (std::size_t at = sta.find(key); at != std::string::npos; at = sta.find(key, at + 1))
    v.push_back(std::atof(sta.c_str() + at + key.size()));
  return v;
}

// The line of the results data file that marks a state reached at pct %.
std::string data_mark(double pct) {
  char l[80];
  std::snprintf(l, sizeof l, "* RESULTS ARE FOR %8.2f%% OF THE TOTAL LOAD *", pct);
  return l;
}

// Every state reached in part (status file) is marked in every report, in
// the order of the analyses: the runtime log, the results and summary
// reports, the data file, and (not for pushover points) the closing list
// of the summary report; the marks are as many as those states.
void partial_marked(const run_files& f, bool pushover) {
  const std::vector<double> pct = partial_percents(f.sta);
  ASSERT_FALSE(pct.empty()) << f.sta;
  const std::size_t closing = f.sum.find("SUMMARY FOR LOAD CASES AND COMBINATIONS");
  ASSERT_NE(closing, std::string::npos);
  const std::string list = f.sum.substr(closing);
  char part[80];
  std::vector<std::pair<const std::string*, const char*>> texts = {
      {&f.run, ".run"}, {&f.res, ".res"}, {&f.dat, ".dat"}};
  if (!pushover) texts.push_back({&list, ".sum closing list"});
  const std::string warning = "KARVO COULD NOT GET SOLUTION FOR 100% OF THE LOAD";
  for (const auto& [t, name] : texts) {
    const bool data = t == &f.dat;
    std::size_t at = 0;
    for (double p : pct) {
      std::snprintf(part, sizeof part, "RESULTS ARE FOR %8.2f%% OF THE TOTAL LOAD", p);
      // the warning, and on its next line the part reached
      if (!data) {
        at = t->find(warning, at);
        ASSERT_NE(at, std::string::npos) << name;
        at = t->find('\n', at);
      }
      const std::string key = data ? data_mark(p) : std::string(part);
      const std::size_t got = t->find(key, at);
      ASSERT_NE(got, std::string::npos) << name << ": " << key;
      if (!data) {
        EXPECT_EQ(t->find('\n', at + 1), t->find('\n', got)) << name << ": " << key;
      }
      at = got + 1;
    }
    EXPECT_EQ(occurrences(*t, data ? "* RESULTS ARE FOR " : warning.c_str()), int(pct.size())) << name;
  }
  // The summary report tells each state once above its closing list too.
  EXPECT_EQ(occurrences(f.sum.substr(0, closing), warning), int(pct.size()));
}

// Warnings of attempts refused before a state was kept: in the log, ahead of
// the last step accepted, and in the results report only under the partial
// warning, as the failed step's. Returns that part of the results report.
std::string refused_attempts_kept_apart(const run_files& f) {
  const std::string llp = "NO CLOSURE OF A LLP AFTER";
  const std::size_t refused = f.run.find(llp), kept = f.run.rfind(" ACCEPTED AT ITERATION");
  // The deck does what the row is for: a refused attempt, then a step kept.
  EXPECT_NE(refused, std::string::npos) << f.run;
  EXPECT_LT(refused, kept) << f.run;
  const std::string above = between(f.res, "LOAD CASE :     1", "* TABLE L *");
  EXPECT_FALSE(above.empty());
  EXPECT_EQ(above.find(llp), std::string::npos) << above;
  EXPECT_EQ(above.find("WARNING"), std::string::npos) << above;
  const std::string told = between(f.res, "KARVO COULD NOT GET SOLUTION", "* TABLE M *");
  const std::size_t failed = told.find("THE NEXT LOAD STEP FAILED");
  EXPECT_NE(failed, std::string::npos) << told;
  // Nowhere else in the results report, and written once there (the count
  // of the log is not the report's).
  EXPECT_EQ(occurrences(f.res, llp), occurrences(told.substr(failed), llp));
  EXPECT_EQ(f.res.find("THE WARNING ABOVE OCCURRED"), std::string::npos);
  partial_marked(f, false);
  return told.substr(failed == std::string::npos ? 0 : failed);
}

// The plane example at five times its load with a pile iteration limit of 6,
// steps of 0.1: the attempt 0.4 to 0.5 meets pile group 2 without closure,
// is halved to 0.45 and kept with every pile closed; the steps after it fail
// on the same pile.
void refused_attempt_2d(const run_files& f) {
  EXPECT_NE(f.sta.find("    2 SOLUTION AT    45.00 % OF THE TOTAL LOAD"), std::string::npos) << f.sta;
  const std::string told = refused_attempts_kept_apart(f);
  EXPECT_NE(told.find("THE NEXT LOAD STEP FAILED: NO CONVERGENCE ON PILES"), std::string::npos) << told;
  EXPECT_NE(told.find("NO CLOSURE OF A LLP AFTER     6  ITERATIONS          PILE GROUP    2"), std::string::npos)
      << told;
}

// The four piles in soft clay over sand at twice their load, limit 12, steps
// of 0.1: the attempt 0.5 to 0.6 meets all four piles without closure, the
// states of 55 and 60 % are kept, the steps after 60 % fail on the same.
void refused_attempt_3d(const run_files& f) {
  const std::string told = refused_attempts_kept_apart(f);
  for (const char* g : {"PILE GROUP    1", "PILE GROUP    2", "PILE GROUP    3", "PILE GROUP    4"})
    EXPECT_NE(told.find(std::string("NO CLOSURE OF A LLP AFTER    12  ITERATIONS          ") + g), std::string::npos)
        << told;
}

// Two slender piles past the limit of their sway, the failed step with no
// pile warning (its balanced state moved the cap against the lateral load):
// the log says the part reached and points to that warning above it; the
// results report tells the warning under its own.
void log_tells_part(const run_files& f) {
  partial_marked(f, false);
  const std::string why = "THE NEXT LOAD STEP BALANCES ONLY ON A STATE THAT MOVES THE PILE CAP AGAINST THE LOAD ADDED";
  const std::size_t note = f.run.find("KARVO COULD NOT GET SOLUTION FOR 100% OF THE LOAD");
  ASSERT_NE(note, std::string::npos);
  const std::size_t limit = f.run.rfind(why, note);
  ASSERT_NE(limit, std::string::npos) << f.run;
  EXPECT_NE(between(f.run, "KARVO COULD NOT GET SOLUTION", "ANALYSIS FOR LOAD CASE").find("WITH THE WARNINGS ABOVE"),
            std::string::npos);
  const std::string told = between(f.res, "KARVO COULD NOT GET SOLUTION", "* TABLE M *");
  EXPECT_NE(told.find(why), std::string::npos) << told;
  EXPECT_GT(told.find(why), told.find("THE NEXT LOAD STEP FAILED")) << told;
}

// No load step accepted: no tables, no state promised, the warning that none
// was reached naming the axial curves without a pull-out side of the groups
// (first point at zero displacement), and no mark of a partial state.
void no_state(const run_files& f, int groups) {
  EXPECT_NE(f.sta.find("    3 NO CONVERGENCE ON PILE CAP"), std::string::npos) << f.sta;
  EXPECT_EQ(f.res.find("* TABLE L *"), std::string::npos);
  for (const std::string* t : {&f.res, &f.run}) {
    EXPECT_EQ(t->find("THE STATE REPORTED IS THE LAST ONE"), std::string::npos) << *t;
    EXPECT_EQ(t->find("RESULTS ARE FOR"), std::string::npos);
    const std::string note = between(*t, "NO STATE WAS REACHED", "\n\n");
    ASSERT_FALSE(note.empty()) << *t;
    char g[80];
    for (int i = 1; i <= groups; ++i) {
      std::snprintf(g, sizeof g, "THE AXIAL CURVE OF PILE GROUP%5d HAS NO PULL OUT SIDE", i);
      const std::size_t at = note.find(g);
      ASSERT_NE(at, std::string::npos) << note;
      // the deck's first point, at zero displacement
      const std::size_t of = note.find("DISPLACEMENT OF", at);
      EXPECT_EQ(std::atof(note.c_str() + of + 15), 0.0);
    }
    EXPECT_NE(note.find("GIVE THE CURVE POINTS OF NEGATIVE DISPLACEMENT"), std::string::npos);
  }
  EXPECT_EQ(f.dat.find("RESULTS ARE FOR"), std::string::npos);
}

// The plane example under five times its load: the state of 81.25 % has
// pile 1 at 0.024 m axial; the step after it pressed beyond its reach, went
// on past it and ran away, its last iterate with both piles past the end of
// their axial curves (0.0556 m).
void limit_partial_2d(const run_files& f) {
  EXPECT_NE(f.sta.find("    2 SOLUTION AT    81.25 % OF THE TOTAL LOAD"), std::string::npos) << f.sta;
  const std::string above = between(f.res, "LOAD CASE :     1", "* TABLE L *");
  ASSERT_FALSE(above.empty());
  EXPECT_EQ(above.find("APPARENT FAILURE"), std::string::npos) << above;
  EXPECT_EQ(above.find("RUNS AWAY"), std::string::npos) << above;
  EXPECT_EQ(above.find("MAY FAIL"), std::string::npos) << above;
  // Under the partial warning, after the cap table: why the failed step
  // failed and its piles past their curves, before the pile tables.
  const std::string told = between(f.res, "KARVO COULD NOT GET SOLUTION", "* TABLE M *");
  EXPECT_NEAR(results_percent(told), 81.25, 1e-9);
  const std::size_t failed = told.find("THE NEXT LOAD STEP FAILED");
  ASSERT_NE(failed, std::string::npos) << told;
  EXPECT_NE(told.find("PILE CAP RUNS AWAY", failed), std::string::npos) << told;
  const std::size_t pile1 = told.find("APPARENT FAILURE IN BEARING       PILE GROUP    1", failed);
  ASSERT_NE(pile1, std::string::npos) << told;
  EXPECT_GT(axial_after(told, pile1), 0.05562) << told;
  // The pile shown is inside its curve: 0.024 m below its end 0.0556 m.
  const std::string m = between(f.res, "THE PILE COORDINATE SYSTEM (LOCAL AXES)", "EFFECTS");
  ASSERT_FALSE(m.empty());
  std::vector<double> top;
  for (const std::string& l : test::lines_of(m))
    if (top.empty()) top = numbers(l);
  ASSERT_GE(top.size(), 4u) << m;
  EXPECT_LT(top[0], 0.05562);
  // The log tells the failed step's piles under the same warning.
  const std::string log = between(f.run, "KARVO COULD NOT GET SOLUTION", "NUMBER OF GLOBAL ITERATIONS");
  const std::size_t logged = log.find("APPARENT FAILURE IN BEARING       PILE GROUP    1");
  ASSERT_NE(logged, std::string::npos) << f.run;
  EXPECT_GT(axial_after(log, logged), 0.05562) << f.run;
  partial_marked(f, false);
}

// A vertical ramp whose step after 93.75 % meets a singular tangent: the
// singular warning stands under the partial warning, not above Table L.
void singular_partial_3d(const run_files& f) {
  EXPECT_NE(f.sta.find("    2 SOLUTION AT    93.75 % OF THE TOTAL LOAD"), std::string::npos) << f.sta;
  const std::string above = between(f.res, "LOAD CASE :     1", "* TABLE L *");
  ASSERT_FALSE(above.empty());
  EXPECT_EQ(above.find("DETERMINANT OF STIFFNESS MATRIX IS ZERO"), std::string::npos) << above;
  EXPECT_EQ(above.find("APPARENT FAILURE"), std::string::npos) << above;
  const std::string told = between(f.res, "KARVO COULD NOT GET SOLUTION", "* TABLE M *");
  const std::size_t failed = told.find("THE NEXT LOAD STEP FAILED: SINGULAR STIFFNESS MATRIX");
  ASSERT_NE(failed, std::string::npos) << told;
  EXPECT_GT(told.find("DETERMINANT OF STIFFNESS MATRIX IS ZERO", failed), failed) << told;
  EXPECT_GT(told.find("APPARENT FAILURE IN BEARING", failed), failed) << told;
  // Steps accepted before met it too: the log counts them, the results
  // report names it once, with the step that failed.
  EXPECT_EQ(occurrences(f.res, "DETERMINANT OF STIFFNESS MATRIX IS ZERO"), 1) << f.res;
  EXPECT_EQ(f.res.find("OCCURRED"), std::string::npos);
  partial_marked(f, false);
}

// An embedded cap pushed past the limit of its load path: in one step the
// cap balances at 75.78 % with every pile carrying and at 76 % with piles 2
// and 4 past the bearing end of their axial curves, where they carry
// nothing. The path ends between the two, at every increment down to the
// smallest and the probes below it. The state reported is the last one on
// the path, every pile carrying and inside its curve, with no bearing
// record above its tables; the failed step's records and the limit stand
// under the partial warning.
void own_warnings_3d(const run_files& f) {
  const std::string key = "    2 SOLUTION AT ";
  const std::size_t st = f.sta.find(key);
  ASSERT_NE(st, std::string::npos) << f.sta;
  const double reached = std::atof(f.sta.c_str() + st + key.size());
  EXPECT_GE(reached, 75.0) << f.sta;
  EXPECT_LT(reached, 76.0) << f.sta;
  const std::string above = between(f.res, "LOAD CASE :     1", "* TABLE L *");
  ASSERT_FALSE(above.empty());
  EXPECT_EQ(above.find("APPARENT FAILURE"), std::string::npos) << above;
  EXPECT_EQ(above.find("MAY FAIL"), std::string::npos) << above;
  // group 2 in pile axes: inside its curve (end 2.071 in) and carrying
  const std::string g2 = between(f.res, "* PILE GROUP *     2", "* PILE GROUP *     3");
  const std::string local = between(g2, "THE PILE COORDINATE SYSTEM (LOCAL AXES)", "AXIAL,");
  std::vector<double> top;
  for (const std::string& l : test::lines_of(local))
    if (top.empty()) top = numbers(l);
  ASSERT_EQ(top.size(), 6u) << local;
  EXPECT_GT(top[0], 0.0);
  EXPECT_LT(top[0], 2.071);
  const std::size_t axial = g2.find("AXIAL,");
  ASSERT_NE(axial, std::string::npos);
  std::vector<double> forces;
  for (const std::string& l : test::lines_of(g2.substr(axial)))
    if (forces.empty()) forces = numbers(l);
  ASSERT_FALSE(forces.empty());
  EXPECT_GT(forces[0], 0.0);
  const std::string told = between(f.res, "KARVO COULD NOT GET SOLUTION", "* TABLE M *");
  EXPECT_NEAR(results_percent(told), reached, 1e-9);
  const std::size_t failed = told.find("THE NEXT LOAD STEP FAILED");
  ASSERT_NE(failed, std::string::npos) << told;
  EXPECT_GT(told.find("THE LOAD PATH REACHES A LIMIT", failed), failed) << told;
  for (const char* g : {"PILE GROUP    2", "PILE GROUP    4"}) {
    const std::size_t rec = told.find(std::string("APPARENT FAILURE IN BEARING    ,  ") + g, failed);
    ASSERT_NE(rec, std::string::npos) << told;
    const std::size_t disp = told.find("AX. DISP.=", rec);
    ASSERT_NE(disp, std::string::npos);
    const double u = std::atof(told.c_str() + disp + 10), end = std::atof(told.c_str() + told.find(">", disp) + 1);
    EXPECT_GT(u, end);
  }
  partial_marked(f, false);
}

// A pushover point that stops short: the warning after its cap table on the
// reports and the log; the loads shown are that fraction of the factor's.
// first: the point reached whole that scales the others; last: the last
// point, short.
void pushover_short(const run_files& f, int first, int last, int dof) {
  const double p0 = pushover_factor(f.sta, first), p1 = pushover_factor(f.sta, last);
  ASSERT_GT(p0, 0.0);
  ASSERT_GT(p1, 0.0);
  char head[40];
  std::snprintf(head, sizeof head, "   N:%5d  FACTOR :", last);
  for (const std::string* t : {&f.res, &f.sum}) {
    const std::string point = between(*t, head, "   N:");
    const double pct = results_percent(point);
    ASSERT_GT(pct, 0.0) << point;
    EXPECT_LT(pct, 100.0);
    EXPECT_LT(point.find("* DISPLACEMENT OF PILE CAP AT ORIGIN *"), point.find("KARVO COULD NOT GET SOLUTION"));
    if (t == &f.res) {
      // Its reason: the limit that the next step met, or the cap running
      // away past the group's capacity, under the warning.
      const std::size_t failed = point.find("THE NEXT LOAD STEP FAILED");
      ASSERT_NE(failed, std::string::npos) << point;
      EXPECT_TRUE(point.find("THE LOAD PATH REACHES A LIMIT", failed) != std::string::npos ||
                  point.find("PILE CAP RUNS AWAY", failed) != std::string::npos)
          << point;
      const std::vector<double> a = pushover_loads(f.res_lines, first), b = pushover_loads(f.res_lines, last);
      ASSERT_GT(a.size(), std::size_t(dof)) << f.res;
      ASSERT_EQ(a.size(), b.size());
      // by hand: the loads shown over the factor's loads
      // (the percentage is printed to two decimals)
      EXPECT_NEAR(b[std::size_t(dof)] / (a[std::size_t(dof)] * p1 / p0), pct / 100.0, 5.01e-5);
    }
  }
  // The points reached whole have no such warning.
  std::snprintf(head, sizeof head, "   N:%5d  FACTOR :", first);
  EXPECT_LT(results_percent(between(f.res, head, "   N:")), 0.0);
  EXPECT_NE(f.run.find("KARVO COULD NOT GET SOLUTION FOR 100% OF THE LOAD"), std::string::npos);
  // The results data file keeps its line of the point, and marks the point
  // after its cap's displacement, before its piles; not the point reached
  // whole.
  std::snprintf(head, sizeof head, "    1   N:%5d  FACTOR :", last);
  const std::string data = between(f.dat, head, "   N:");
  ASSERT_FALSE(data.empty()) << f.dat;
  const std::size_t mark = data.find(data_mark(results_percent(between(f.res, head + 8, "   N:"))));
  ASSERT_NE(mark, std::string::npos) << data;
  EXPECT_LT(data.find("* DISPLACEMENT OF PILE CAP AT ORIGIN *"), mark);
  EXPECT_LT(mark, data.find("* PILE GROUP *"));
  std::snprintf(head, sizeof head, "    1   N:%5d  FACTOR :", first);
  EXPECT_EQ(between(f.dat, head, "   N:").find("RESULTS ARE FOR"), std::string::npos);
  partial_marked(f, true);
}

// Plane cases and combinations with case 4 and combination 1 short of
// their loads: both envelope pairs name them; the status lines stay.
void envelopes_partial(const run_files& f) {
  const double case4 = results_percent(between(f.res, "LOAD CASE :     4", "LOAD CASE ENV"));
  const double comb1 = results_percent(between(f.res, "LOAD COMB. :     1", "LOAD COMB. :     2"));
  ASSERT_GT(case4, 0.0);
  ASSERT_GT(comb1, 0.0);
  char line[120];
  for (const char* env : {"LOAD CASE ENV : 1", "LOAD CASE ENV : 2", "LOAD COMB. ENV : 1", "LOAD COMB. ENV : 2"}) {
    const bool cases = env[6] == 'A';
    std::snprintf(line, sizeof line, "%s%5d: RESULTS ARE FOR %8.2f%% OF THE TOTAL LOAD", cases ? "LOAD CASE " : "LOAD COMB ",
                  cases ? 4 : 1, cases ? case4 : comb1);
    for (const std::string* t : {&f.res, &f.sum}) {
      const std::string head = between(*t, env, "* TABLE L *");
      EXPECT_NE(head.find("THIS ENVELOPE HOLDS RESULTS FOR PART OF THE LOAD OF"), std::string::npos) << head;
      EXPECT_NE(head.find(line), std::string::npos) << head;
    }
    EXPECT_NE(between(f.run, env, "\n\n").find(line), std::string::npos) << f.run;
    EXPECT_NE(between(f.sta, env, "LOAD").find("    1 CALCULATED AND PRINTED"), std::string::npos) << f.sta;
  }
  partial_marked(f, false);
  // In the closing list and the data file, the members reached in part and
  // only they.
  const std::string list = f.sum.substr(f.sum.find("SUMMARY FOR LOAD CASES AND COMBINATIONS"));
  for (const char* c : {"LOAD CASE :     1", "LOAD CASE :     2", "LOAD CASE :     3", "LOAD COMB :     2"})
    EXPECT_EQ(between(list, c, " :     ").find("RESULTS ARE FOR"), std::string::npos) << c;
  EXPECT_NEAR(results_percent(between(list, "LOAD CASE :     4", "LOAD COMB")), case4, 1e-9);
  EXPECT_NEAR(results_percent(between(list, "LOAD COMB :     1", "LOAD COMB :     2")), comb1, 1e-9);
  EXPECT_NE(between(f.dat, "LOAD CASE :     4", "* TABLE M *").find(data_mark(case4)), std::string::npos);
  EXPECT_NE(between(f.dat, "LOAD COMB. :     1", "* TABLE M *").find(data_mark(comb1)), std::string::npos);
}

// A lone pile whose every step meets a singular tangent: the warning once in
// the results report, and once the count line that names it, with the count
// of the runtime log.
void repeated_warning(const run_files& f) {
  const std::string w = "     ** WARNING **  DETERMINANT OF STIFFNESS MATRIX IS ZERO";
  const std::string c = "     ** WARNING **  THE WARNING ABOVE OCCURRED";
  const std::string named = " TIMES IN THIS CASE: DETERMINANT OF STIFFNESS MATRIX IS ZERO";
  EXPECT_EQ(occurrences(f.res, w), 1) << f.res;
  ASSERT_EQ(occurrences(f.res, c), 1) << f.res;
  ASSERT_EQ(occurrences(f.run, c), 1) << f.run;
  const int in_res = std::atoi(f.res.c_str() + f.res.find(c) + c.size());
  const int in_run = std::atoi(f.run.c_str() + f.run.find(c) + c.size());
  EXPECT_GE(in_res, 2);
  EXPECT_EQ(in_res, in_run);
  EXPECT_NE(f.res.find(named), std::string::npos);
  EXPECT_LT(f.res.find(w), f.res.find(c));
  // No state reached; no curve side to blame.
  EXPECT_NE(f.res.find("NO STATE WAS REACHED"), std::string::npos);
  EXPECT_EQ(f.res.find("HAS NO PULL OUT SIDE"), std::string::npos);
  EXPECT_EQ(f.res.find("HAS NO BEARING SIDE"), std::string::npos);
}

// Curve ends held: the same summary in both files, as the records say.
void curve_end_held(const run_files& f) {
  const std::string held = "     ** WARNING **  SOME PILES REACHED MAXIMUM IN BEARING!";
  EXPECT_NE(f.res.find(held), std::string::npos) << f.res;
  EXPECT_NE(f.run.find(held), std::string::npos);
  EXPECT_EQ(f.res.find("MAY FAIL IN BEARING"), std::string::npos);
  EXPECT_EQ(f.run.find("MAY FAIL IN BEARING"), std::string::npos);
  EXPECT_NE(f.res.find("REACHED MAXIMUM LOAD IN BEARING"), std::string::npos);
}

// The flexibility of four pipe piles at ten times the service load: the
// points 2 and 3 of the first freedom stop short (a singular tangent at the
// smallest increment). Each is named with the force it reached, which is its
// percentage of the point's load (by hand), and which its row of the
// flexibility table shows, marked; whole points are not marked; the
// stiffness of each level built from such a point says so.
void flexibility_partial(const run_files& f) {
  partial_marked(f, false);
  for (int point : {2, 3}) {
    char head[80];
    std::snprintf(head, sizeof head, "      DOF :     1 POINT :%6d\n    2 SOLUTION AT ", point);
    const std::size_t at = f.sta.find(head);
    ASSERT_NE(at, std::string::npos) << f.sta;
    const double pct = std::atof(f.sta.c_str() + at + std::strlen(head));
    std::snprintf(head, sizeof head, "FLEXIBILITY ESTIMATION, DOF :    1 POINT :%5d, FORCE REACHED", point);
    for (const std::string* t : {&f.res, &f.sum, &f.run}) {
      const std::size_t w = t->find(head);
      ASSERT_NE(w, std::string::npos) << *t;
      // the force reached over the point's load is the percentage
      const double reached = std::atof(t->c_str() + w + std::strlen(head));
      const double load = std::atof(t->c_str() + t->find(" OF", w + std::strlen(head)) + 3);
      ASSERT_GT(load, 0.0);
      EXPECT_NEAR(100.0 * reached / load, pct, 0.006);
      // the warning of a part reached follows the naming line
      EXPECT_EQ(t->find("     ** WARNING **    KARVO COULD NOT GET SOLUTION", w), t->find('\n', w) + 1);
      // the flexibility table: the row's force is the one reached, marked
      if (t == &f.res) {
        const std::string table = between(f.res, "         N     FORCE,", "DOF   : 2");
        const lines_t rows = test::lines_of(table);
        bool seen = false;
        for (std::size_t i = 0; i + 2 < rows.size(); ++i) {
          const std::vector<double> v = numbers(rows[i]);
          if (v.size() != 2 || v[0] != point) continue;
          seen = true;
          EXPECT_NEAR(v[1], reached, 1e-5 * reached);
          char mark[80];
          std::snprintf(mark, sizeof mark, "* POINT STOPPED AT%8.2f%% OF ITS LOAD", pct);
          EXPECT_NE(rows[i + 2].find(mark), std::string::npos) << table;
        }
        EXPECT_TRUE(seen) << table;
      }
    }
    char level[120];
    std::snprintf(level, sizeof level, "THE STIFFNESS OF LEVEL%5d TAKES IN POINTS THAT STOPPED SHORT OF THEIR LOADS: DOF 1 AT%8.2f%%",
                  point, pct);
    for (const std::string* t : {&f.res, &f.sum, &f.run}) EXPECT_NE(t->find(level), std::string::npos) << level;
  }
  // Point 1 of the first freedom and the level built from it alone are whole.
  EXPECT_EQ(occurrences(f.res, "* POINT STOPPED AT"), 4);  // two rows in each of two tables
  EXPECT_EQ(f.res.find("THE STIFFNESS OF LEVEL    1 TAKES IN"), std::string::npos);
  // The failed steps' singular tangent stands under the warnings, not above
  // the table as if the table's.
  const std::string above = between(f.res, "DOF   : 1 (FORCE X)", "KARVO COULD NOT GET SOLUTION");
  EXPECT_EQ(above.find("DETERMINANT OF STIFFNESS MATRIX IS ZERO"), std::string::npos) << above;
}

// A plane stiffness estimation whose level 3 (and the combination at the
// same load) runs away in the step after 68.75 %: the level is partial in
// every report, and its results report gives the run-away, under the
// warning of the part reached, as the combination's does.
// The data file's mark of a level reached in part stands in the level's own
// block, right after its line "1 N: level", where a reader that takes blocks
// by their headings finds it (it once stood before that line, after the
// previous level's matrix).
void level_mark_in_its_block(const run_files& f, int level, double percent) {
  const lines_t dat = test::lines_of(f.dat);
  char head[40];
  std::snprintf(head, sizeof head, "        1   N:%5d  FACTOR :", level);
  char mark[64];
  std::snprintf(mark, sizeof mark, "* RESULTS ARE FOR %8.2f%% OF THE TOTAL LOAD *", percent);
  int found = 0;
  for (std::size_t i = 0; i + 1 < dat.size(); ++i)
    if (dat[i].rfind(head, 0) == 0) {
      ++found;
      EXPECT_EQ(dat[i + 1], std::string(mark)) << f.dat;
    }
  EXPECT_EQ(found, 1) << head << f.dat;
}

void stiffness_level_partial_2d(const run_files& f) {
  level_mark_in_its_block(f, 3, 68.75);
  EXPECT_NE(f.sta.find("POINT :    3/   3 FACTOR :      1.50000\n      STIFFNESS ESTIMATION, ITER :     1 FACTOR :      1.50000\n    2 SOLUTION AT    68.75 %"),
            std::string::npos)
      << f.sta;
  partial_marked(f, false);
  for (const char* from : {"       N:    3  FACTOR :    1.5000", "LOAD COMB. :     1"}) {
    const std::string told = between(between(f.res, from, "* TABLE M *"), "KARVO COULD NOT GET SOLUTION", "* TABLE M *");
    const std::size_t failed = told.find("THE NEXT LOAD STEP FAILED, WITH THE WARNINGS BELOW");
    ASSERT_NE(failed, std::string::npos) << told;
    EXPECT_GT(told.find("PILE CAP RUNS AWAY", failed), failed) << from << told;
  }
  // The log wrote the run-away as it came, above its partial warning, which
  // points there, and the pile warnings of the failed step below.
  const std::size_t note = f.run.find("KARVO COULD NOT GET SOLUTION FOR 100% OF THE LOAD");
  ASSERT_NE(note, std::string::npos);
  const std::string told = between(f.run, "KARVO COULD NOT GET SOLUTION", "ANALYSIS DUE TO TOTAL LOAD");
  EXPECT_NE(told.find("THE NEXT LOAD STEP FAILED, WITH THE WARNINGS ABOVE AND ITS PILE WARNINGS BELOW"), std::string::npos)
      << told;
  EXPECT_EQ(told.find("WITH THE WARNINGS BELOW"), std::string::npos) << told;
  EXPECT_EQ(told.find("RUNS AWAY"), std::string::npos) << told;
  EXPECT_NE(f.run.rfind("PILE CAP RUNS AWAY", note), std::string::npos);
  EXPECT_GT(told.find("APPARENT FAILURE IN BEARING"), told.find("ITS PILE WARNINGS BELOW")) << told;
}

// The plane abutment on soft clay at half its load: level 3 (factor 1.5)
// meets the cap iteration limit in the step after 62.5 %. The level keeps
// its matrix, says it stopped short and why in every report, and its loads
// are that part of the level's: by hand, 1.5 x 0.625 / 0.5 those of level 1.
void stiffness_level_limit_2d(const run_files& f) {
  level_mark_in_its_block(f, 3, 62.50);
  EXPECT_NE(f.sta.find("POINT :    3/   3 FACTOR :      1.50000\n      STIFFNESS ESTIMATION, ITER :     1 FACTOR :      1.50000\n    2 SOLUTION AT    62.50 %"),
            std::string::npos)
      << f.sta;
  partial_marked(f, false);
  const std::string level = between(f.res, "       N:    3  FACTOR :    1.5000", "* ANALYSIS DUE TO TOTAL LOAD *");
  const std::size_t warned = level.find("     STIFFNESS ESTIMATION, POINT :    3 FACTOR :    1.5000\n     ** WARNING **    KARVO");
  ASSERT_NE(warned, std::string::npos) << level;
  EXPECT_GT(level.find("PILE CAP DISPL DOES NOT CONVERGE AFTER,", warned), warned) << level;
  EXPECT_GT(level.find("* EQUIVALENT STIFFNESS MATRIX AT ORIGIN *"), warned) << level;
  auto load_row = [&](const std::string& text) {
    for (const std::string& l : test::lines_of(text))
      if (l.rfind("   LOAD ", 0) == 0) return numbers(l.substr(8));
    return std::vector<double>{};
  };
  const std::vector<double> l1 = load_row(between(f.res, "       N:    1  FACTOR :    0.5000", "       N:    2"));
  const std::vector<double> l3 = load_row(level);
  ASSERT_EQ(l1.size(), 3u);
  ASSERT_EQ(l3.size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(l3[i], l1[i] * 1.5 * 0.625 / 0.5, 1e-5 * std::fabs(l3[i]));
  for (const std::string* t : {&f.sum, &f.run})
    EXPECT_NE(t->find("     STIFFNESS ESTIMATION, POINT :    3 FACTOR :    1.5000\n     ** WARNING **    KARVO"),
              std::string::npos);
}

// A spatial stiffness estimation under the total load whose level 2 stops
// at half its load: code 2, and the level named above its warning in every
// report.
void stiffness_level_partial_3d(const run_files& f) {
  level_mark_in_its_block(f, 2, 50.00);
  EXPECT_NE(f.sta.find("POINT :    2/   2 FACTOR :      1.00000\n      STIFFNESS ESTIMATION, ITER :     1 FACTOR :      1.00000\n    2 SOLUTION AT    50.00 %"),
            std::string::npos)
      << f.sta;
  partial_marked(f, false);
  const std::string who = "     STIFFNESS ESTIMATION, POINT :    2 FACTOR :    1.0000\n     ** WARNING **    KARVO COULD NOT GET SOLUTION";
  for (const std::string* t : {&f.res, &f.sum, &f.run}) EXPECT_NE(t->find(who), std::string::npos) << *t;
}

// Every pushover point of the status file has its heading line "N: n" in
// the results and summary reports and the data file, whatever its code: a
// point without a state (3, 6, 7) says "SOLUTION NOT ACHIEVED" and why, as
// its status line does, with the warning that no state was reached in the
// results report, and has -1 on its data-file line where a point with a
// state has 1. Returns the number of points.
int pushover_points_told(const run_files& f) {
  const lines_t sta = test::lines_of(f.sta);
  int points = 0;
  for (std::size_t i = 0; i + 1 < sta.size(); ++i) {
    if (sta[i].find("INCREMENTAL/PUSHOVER ANALYSIS, POINT :") == std::string::npos) continue;
    const int n = std::atoi(sta[i].c_str() + sta[i].find("POINT :") + 7);
    const std::string status = sta[i + 1];
    const int code = std::atoi(status.c_str());
    ++points;
    SCOPED_TRACE(status);
    char head[40];
    std::snprintf(head, sizeof head, "   N:%5d  FACTOR :", n);
    const bool none = code == 3 || code == 6 || code == 7;
    for (const std::string* t : {&f.res, &f.sum}) {
      // (up to the next point, or the analysis under the whole load)
      std::string point = between(*t, head, "   N:");
      point = point.substr(0, point.find("ANALYSIS DUE TO TOTAL LOAD"));
      EXPECT_FALSE(point.empty()) << head << *t;
      if (point.empty()) continue;
      EXPECT_EQ(point.find("    ** SOLUTION NOT ACHIEVED") != std::string::npos, none) << point;
      if (none) {
        // the reason as the status line gives it
        std::string why = status.substr(status.find_first_not_of(" 0123456789"));
        why.erase(why.find_last_not_of(' ') + 1);
        EXPECT_NE(point.find("    ** " + why), std::string::npos) << point;
        EXPECT_EQ(point.find("NO STATE WAS REACHED") != std::string::npos, t == &f.res) << point;
      }
    }
    EXPECT_NE(f.dat.find(std::string(none ? "   -1" : "    1") + head), std::string::npos) << head << f.dat;
  }
  return points;
}

// A pushover whose points reach no state: each is named in the results
// report with the warning that no state was reached, as many warnings as
// analyses without a state.
void pushover_no_state(const run_files& f) {
  EXPECT_EQ(occurrences(f.res, "NO STATE WAS REACHED"), occurrences(f.sta, "    3 NO CONVERGENCE ON PILE CAP"));
  EXPECT_EQ(pushover_points_told(f), 4);
  EXPECT_EQ(f.res.find("RESULTS ARE FOR"), std::string::npos);
}

// A lone pinned pile pushed over, in the spatial model and under a plane
// cap: the cap turns freely about the head, and every point ends "7
// SINGULAR STIFFNESS MATRIX". Such points were once named nowhere but the
// status file.
void pushover_singular(const run_files& f, int points) {
  EXPECT_EQ(occurrences(f.sta, "    7 SINGULAR STIFFNESS MATRIX"), points + 1) << f.sta;  // and the total load
  EXPECT_EQ(pushover_points_told(f), points);
}

// A plate cap analysed on its pile springs to 68.75 % of its time line:
// marked in every report, the log and the summary naming the listing.
void plate_partial(const run_files& f) {
  EXPECT_NE(f.sta.find("    2 SOLUTION AT    68.75 % OF THE TOTAL LOAD"), std::string::npos) << f.sta;
  partial_marked(f, false);
  for (const std::string* t : {&f.res, &f.sum, &f.run})
    EXPECT_NE(between(*t, "KARVO COULD NOT GET SOLUTION", "\n\n").find("SEE THE PLATE LISTING FILE ex.pls"),
              std::string::npos)
        << *t;
}

// A case that stops at the group's capacity: the warning names it between
// two load fractions, in the results report and the log, after the
// failure's own message (the iteration limit, or a singular tangent, which
// the stiffness meets at the capacity), with the advice. The vertical load
// at the first fraction lies below the sum of the peaks of the piles' axial
// curves (the echo's Table H; one curve may serve several piles), which no
// group exceeds; where the load is
// straight down (bracket), the second lies above it.
void capacity_told(const run_files& f, double load, int curves_given, int piles_per_curve, bool bracket) {
  EXPECT_NE(f.sta.find("LOAD CASE :     1\n      ANALYSIS DUE TO TOTAL LOAD\n    2 SOLUTION AT"), std::string::npos) << f.sta;
  // the peaks of the generated curves
  const std::string table = between(f.ech, "* TABLE H *", "* TABLE I *");
  double capacity = 0.0;
  int curves = 0;
  for (std::size_t at = table.find("CURVE "); at != std::string::npos; at = table.find("CURVE ", at + 1)) {
    double peak = 0.0;
    for (const std::string& l : test::lines_of(between(table, "AXIAL LOAD,", "CURVE ", at))) {
      const std::vector<double> v = numbers(l);
      if (v.size() == 2) peak = std::max(peak, v[1]);
    }
    capacity += piles_per_curve * peak;
    ++curves;
  }
  ASSERT_EQ(curves, curves_given) << table;
  for (const std::string* t : {&f.res, &f.run}) {
    const std::string key = "THE GROUP'S CAPACITY: BETWEEN LOAD FRACTIONS";
    const std::string told = between(*t, key, "\n\n");
    ASSERT_FALSE(told.empty()) << *t;
    const std::string before = t->substr(0, t->find(key));
    EXPECT_TRUE(before.rfind("PILE CAP DISPL DOES NOT CONVERGE AFTER,  100  ITERATIONS") != std::string::npos ||
                before.rfind("DETERMINANT OF STIFFNESS MATRIX IS ZERO") != std::string::npos)
        << before;
    const std::size_t at = told.find(key);
    ASSERT_NE(at, std::string::npos) << told;
    const double t0 = std::atof(told.c_str() + at + key.size());
    const double t1 = std::atof(told.c_str() + told.find(" AND", at) + 4);
    EXPECT_LT(t0 * load, capacity) << told;
    if (bracket) {
      EXPECT_GT(t1 * load, capacity) << told;
    }
    EXPECT_NE(told.find("MORE ITERATIONS OR SMALLER STEPS WILL NOT CARRY THE LOAD"), std::string::npos) << told;
    EXPECT_EQ(told.find("MORE CAP ITERATIONS"), std::string::npos) << told;
  }
  partial_marked(f, true);  // (with pushover points among the states)
}

// Four pipe piles in soft clay under 600 kips down.
void capacity_end(const run_files& f) { capacity_told(f, 600000.0, 4, 1, true); }

// Six pipe piles under a rigid cap, 5000 kN down and 300 kN across, their
// generated curves at their peaks near 29 % of it, with smallest increments
// of 0.05, 0.01 and 0.001: the capacity whatever the increment. With 0.01 it
// was once told only as a singular tangent, the path not yet soft (its
// stiffness 0.13); the piles' curves could not carry the failed step.
std::string rigid_cap_smallest(const char* dtmin) {
  return test::replaced(read_file(std::string(KARVO_SOURCE_DIR) + "/tests/decks/reports/rigid_cap_at_axial_capacity.inp"),
                        "1.0E-5 1.0E-5 0.2 0.01",
                        std::string("1.0E-5 1.0E-5 0.2 ") + dtmin);
}
void rigid_cap_capacity(const run_files& f) { capacity_told(f, 5000.0, 1, 6, false); }

// The plane example under five times its load by steps of 0.05 runs away
// past 81.25 %, both piles past the end of their bearing curves; in one step
// (smallest increment 1.0) it reaches no state. The movement told of the
// last step kept is its largest pile-head movement, which cannot exceed the
// farthest head's whole movement from rest by hand (the cap's translation
// and 1.25 m times its rotation, from the data file); the translation plus
// the model length times the rotation once told more than that. The pile
// warnings after it are those of the diverged iterate (a settlement of
// 19.7 m on a 20 m pile), and are headed so, also where no state was
// reached.
void run_away_told(const run_files& f, bool reached) {
  for (const std::string* t : {&f.res, &f.run}) {
    const std::string told = between(*t, "PILE CAP RUNS AWAY: AN ITERATE", "\n\n");
    ASSERT_FALSE(told.empty()) << *t;
    const std::string key = "THE LAST STEP KEPT MOVED THE PILE HEADS BY UP TO";
    EXPECT_EQ(told.find(key) != std::string::npos, reached) << told;
    if (reached) {
      const double moved = std::atof(told.c_str() + told.find(key) + key.size());
      std::vector<double> u;
      const lines_t dat = test::lines_of(f.dat);
      for (std::size_t i = 0; i + 1 < dat.size(); ++i)
        if (dat[i].find("DISPLACEMENT OF PILE CAP AT ORIGIN") != std::string::npos) u = numbers(dat[i + 1]);
      ASSERT_EQ(u.size(), 3u) << f.dat;
      EXPECT_GT(moved, 0.0) << told;
      EXPECT_LT(moved, std::hypot(u[0], u[1]) + 1.25 * std::fabs(u[2])) << told;
    }
    const std::size_t heading =
        t->find("PILE WARNINGS OF THE LAST ITERATE OF THE STEP THAT FAILED, WHICH DIVERGED: NO STATE OF THE CAP:");
    ASSERT_NE(heading, std::string::npos) << *t;
    EXPECT_LT(heading, t->find("APPARENT FAILURE IN BEARING", heading)) << *t;
    EXPECT_EQ(t->find("PILE WARNINGS OF THE LAST ITERATION OF THE STEP THAT FAILED"), std::string::npos) << *t;
  }
}

std::string run_away_deck(bool one_step) {
  const std::string d =
      read_file(std::string(KARVO_SOURCE_DIR) + "/tests/decks/reports/run_away_plane_x5_steps_0.05.inp");
  return one_step ? test::replaced(d, "1.0E-5 1.0E-5 1.0 0.05", "1.0E-5 1.0E-5 1.0 1.0") : d;
}

// Six piles in soft clay: a flexibility case stopped short, stiffness
// levels in the total-load mode, target levels past the axial peak, a
// pushover whose third point fails. Every analysis without a state, a
// pushover point or a stiffness level, is named in the summary and results
// reports ("SOLUTION NOT ACHIEVED" and why) and marked -1 on its data-file
// line: as many of each as the data file has such lines. A level whose
// search failed was once named nowhere but the status and data files. The
// first target level's trials stop short of the piles' limit: its search
// closes on the limit and the level reports the state nearest its target
// among those it reached, short of it, and says why (its search once took
// the displacement of the part of a trial's load that was carried for the
// answer to the whole, extrapolated to a factor no state was found at, and
// dropped the level; later it reported its last trial, 0.0047 m from rest
// where an earlier one reached 0.0078 m toward 0.02 m). The second target
// level's search extrapolates to a factor that reaches no state: it halves
// back toward the states it reached and ends at the one nearest its target
// (it was once dropped as "SOLUTION NOT ACHIEVED" under a stray singular
// warning of that trial).
void every_failure_named(const run_files& f) {
  const int failed = occurrences(f.dat, "   -1   N:");
  EXPECT_GE(failed, 1) << f.dat;
  // Case 3: each target level ends at the trial nearest its target, as the
  // log's target lines of its trials show.
  {
    const lines_t run = test::lines_of(between(f.run, "LOAD CASE :     3", "LOAD CASE :     4"));
    std::vector<std::vector<double>> errors;  // per level, every trial's error, the level's own last
    for (const std::string& l : run) {
      // (a level's heading gives its number of the levels: "1/   2")
      if (l.find("STIFFNESS ESTIMATION, POINT :") != std::string::npos && l.find('/') != std::string::npos)
        errors.emplace_back();
      const std::size_t at = l.find("ERROR(%):");
      if (at != std::string::npos && l.find("TARGET DEF.:") != std::string::npos && !errors.empty() &&
          l.find("STIFFNESS ESTIMATION, ") != std::string::npos)
        errors.back().push_back(std::atof(l.c_str() + at + 9));
    }
    ASSERT_EQ(errors.size(), 2u) << f.run;
    for (const std::vector<double>& e : errors) {
      ASSERT_GE(e.size(), 3u);
      EXPECT_LT(e.back(), 99.0);  // a state that moved toward the target
      for (double x : e) EXPECT_GE(x, e.back() - 1e-4) << e.back();
    }
    const std::string res = between(f.res, "LOAD CASE :     3", "LOAD CASE :     4");
    const std::string level2 = res.substr(res.find("       N:    2  FACTOR :"));
    EXPECT_EQ(level2.find("SOLUTION NOT ACHIEVED"), std::string::npos) << level2;
    EXPECT_EQ(level2.find("DETERMINANT OF STIFFNESS MATRIX IS ZERO"), std::string::npos) << level2;
    EXPECT_NE(level2.find("OTHER FACTORS TRIED STOPPED SHORT OF THEIR LOADS OR REACHED NO STATE"), std::string::npos)
        << level2;
    EXPECT_NE(level2.find("* EQUIVALENT STIFFNESS MATRIX AT ORIGIN *"), std::string::npos) << level2;
    // Level 2's target lies far beyond the limit of the path: once a trial
    // stops within twice the smallest increment of its load, the limit is
    // bracketed and the search ends at the largest load a trial carried,
    // where it once ran all the 20 analyses its history holds.
    const std::string sta3 = between(f.sta, "LOAD CASE :     3", "LOAD CASE :     4");
    const std::size_t l2 = sta3.find("POINT :    2/");
    ASSERT_NE(l2, std::string::npos) << sta3;
    EXPECT_LT(occurrences(sta3.substr(l2), "ITER :"), 18) << sta3;
    EXPECT_EQ(occurrences(f.run, "THE SEARCH ENDS"), 1) << f.run;
    EXPECT_EQ(occurrences(f.run, "THE LEVEL ENDS AT THE LIMIT OF THE PATH"), 1) << f.run;
  }
  for (const std::string* t : {&f.res, &f.sum}) {
    const std::size_t at = t->find("THE LAST FACTOR TRIED CARRIED ONLY");
    ASSERT_NE(at, std::string::npos) << *t;
    EXPECT_LT(t->rfind("STIFFNESS ESTIMATION: THE TARGET WAS NOT REACHED", at), at);
  }
  // Its search closes on the limit and then asks the factor of the trial
  // before, which stopped short, once more: that trial is its last, and no
  // factor is asked three times in a row.
  EXPECT_EQ(occurrences(f.run, "THE FACTOR OF THE ANALYSIS BEFORE, WHICH STOPPED SHORT, IS ASKED AGAIN"), 1) << f.run;
  std::vector<std::string> asked;  // the trials' factors in order, a level's first after an empty mark
  for (const std::string& l : test::lines_of(f.sta)) {
    if (l.find("STIFFNESS ESTIMATION, POINT :") != std::string::npos) asked.push_back("");
    if (l.find("STIFFNESS ESTIMATION, ITER :") != std::string::npos) asked.push_back(l.substr(l.find("FACTOR")));
  }
  for (std::size_t i = 2; i < asked.size(); ++i)
    EXPECT_FALSE(!asked[i].empty() && asked[i] == asked[i - 1] && asked[i] == asked[i - 2]) << asked[i];
  for (const std::string* t : {&f.res, &f.sum})
    EXPECT_EQ(occurrences(*t, "    ** SOLUTION NOT ACHIEVED"), failed) << *t;
  // each with its reason in the summary, under its line "N:"
  const lines_t sum = test::lines_of(f.sum);
  for (std::size_t i = 1; i + 1 < sum.size(); ++i)
    if (sum[i].rfind("    ** SOLUTION NOT ACHIEVED", 0) == 0) {
      EXPECT_NE(sum[i - 1].find("   N:"), std::string::npos) << sum[i - 1];
      EXPECT_EQ(sum[i + 1].rfind("    ** ", 0), 0u) << sum[i + 1];
    }
}

struct report_case {
  const char* name;
  std::function<std::string()> deck;
  std::function<void(const run_files&)> check;
  const char* before = nullptr;  // a deck of tests/decks/reports run first in the folder (a plate generation)
};

std::string deck_file(const char* name) {
  return read_file(std::string(KARVO_SOURCE_DIR) + "/tests/decks/reports/" + name);
}

// The four piles in soft clay over sand at twice their load, pile iteration
// limit 12, steps of 0.1.
std::string soft_clay_sand_x2_limit_12() {
  std::string d = test::example("group3d_soft_clay_sand.inp");
  d = test::replaced(d, "0 0 0 1 1 100 100\n1.0E-5 1.0E-5 1.0 0.05", "0 0 0 1 1 100 12\n1.0E-5 1.0E-5 0.1 0.05");
  return test::replaced(d, "400000.0 40000.0 0.0", "800000.0 80000.0 0.0");
}

// Its four piles on a user axial curve from the origin into bearing only,
// under an uplift of 100 kips.
std::string four_piles_no_pullout() {
  std::string d = read_file(std::string(KARVO_SOURCE_DIR) + "/tests/decks/user_axial_softening.inp");
  for (const char* g : {"1 1", "2 2", "3 3"})
    d = test::replaced(d, std::string("2 2 1 0 0 0 0 0 ") + g, std::string("2 2 1 0 1 0 0 0 ") + g);
  d = test::replaced(d, "0.0 0.0\n90000.0 0.1\n50000.0 0.2\n", "0.0 0.0\n90000.0 0.1\n120000.0 0.3\n");
  return test::replaced(d, "400000.0 40000.0 0.0", "-100000.0 0.0 0.0");
}

const report_case CASES[] = {
    {"limit_partial_2d",
     [] { return test::replaced(test::example("group2d_si.inp"), "2 5 1.0 0 0.0", "2 5 5.0 0 0.0"); },
     limit_partial_2d},
    {"singular_partial_3d", [] { return deck_file("vertical_ramp_singular.inp"); }, singular_partial_3d},
    {"own_warnings_3d", [] { return deck_file("embedded_cap_partial.inp"); }, own_warnings_3d},
    {"pushover_short_3d", [] { return deck_file("pushover_3d_short.inp"); },
     [](const run_files& f) { pushover_short(f, 1, 4, 1); }},
    {"pushover_short_2d", [] { return deck_file("pushover_2d_short.inp"); },
     [](const run_files& f) { pushover_short(f, 1, 5, 1); }},
    {"envelopes_partial", [] { return deck_file("envelopes_partial.inp"); }, envelopes_partial},
    {"repeated_warning", [] { return deck_file("lone_pile_singular.inp"); }, repeated_warning},
    {"curve_end_held", [] { return deck_file("layered_curve_end_held.inp"); }, curve_end_held},
    {"refused_attempt_2d", [] { return deck_file("plane_example_x5_pile_limit_6.inp"); }, refused_attempt_2d},
    {"refused_attempt_3d", soft_clay_sand_x2_limit_12, refused_attempt_3d},
    {"log_tells_part", [] { return read_file(std::string(KARVO_SOURCE_DIR) + "/tests/decks/two_piles_past_sway_limit.inp"); },
     log_tells_part},
    {"no_state_2d", [] { return deck_file("user_axial_no_pullout.inp"); }, [](const run_files& f) { no_state(f, 2); }},
    {"no_state_3d", four_piles_no_pullout, [](const run_files& f) { no_state(f, 4); }},
    {"flexibility_partial", [] { return deck_file("flexibility_stops_short.inp"); }, flexibility_partial},
    {"stiffness_level_partial_2d", [] { return deck_file("stiffness_level_runs_away_2d.inp"); },
     stiffness_level_partial_2d},
    {"stiffness_level_limit_2d", [] { return deck_file("stiffness_level_iteration_limit_2d.inp"); },
     stiffness_level_limit_2d},
    {"stiffness_level_partial_3d", [] { return deck_file("stiffness_level_short_3d.inp"); },
     stiffness_level_partial_3d},
    {"pushover_no_state", [] { return deck_file("pushover_point_no_state.inp"); }, pushover_no_state},
    {"every_failure_named", [] { return deck_file("analyses_that_stop_short.inp"); }, every_failure_named},
    {"pushover_singular_3d", [] { return deck_file("pushover_3d_singular.inp"); },
     [](const run_files& f) { pushover_singular(f, 2); }},
    {"pushover_singular_2d", [] { return deck_file("pushover_2d_singular.inp"); },
     [](const run_files& f) { pushover_singular(f, 6); }},
    {"pushover_short_points_3d", [] { return deck_file("pushover_3d_short.inp"); },
     [](const run_files& f) { EXPECT_GE(pushover_points_told(f), 1); }},
    {"capacity_end", [] { return deck_file("group_past_axial_capacity.inp"); }, capacity_end},
    {"run_away_2d", [] { return run_away_deck(false); }, [](const run_files& f) { run_away_told(f, true); }},
    {"run_away_no_state_2d", [] { return run_away_deck(true); }, [](const run_files& f) { run_away_told(f, false); }},
    {"rigid_cap_capacity_0_05", [] { return rigid_cap_smallest("0.05"); }, rigid_cap_capacity},
    {"rigid_cap_capacity_0_01", [] { return rigid_cap_smallest("0.01"); }, rigid_cap_capacity},
    {"rigid_cap_capacity_0_001", [] { return rigid_cap_smallest("0.001"); }, rigid_cap_capacity},
    {"plate_partial", [] { return deck_file("plate_partial_analyse.inp"); }, plate_partial,
     "plate_partial_generate.inp"},
};

class report_states_run : public test::deck_run, public ::testing::WithParamInterface<report_case> {};

TEST_P(report_states_run, ReportTellsItsOwnState) {
  const report_case& c = GetParam();
  if (c.before != nullptr) run(deck_file(c.before));
  run(c.deck());
  run_files f;
  f.res = read_file(dir_ / "ex.res");
  f.sum = read_file(dir_ / "ex.sum");
  f.run = read_file(dir_ / "ex.run");
  f.sta = read_file(dir_ / "ex.sta");
  f.dat = read_file(dir_ / "ex.dat");
  f.ech = read_file(dir_ / "ex.ech");
  f.res_lines = out(".res");
  c.check(f);
}

INSTANTIATE_TEST_SUITE_P(Runs, report_states_run, ::testing::ValuesIn(CASES),
                         [](const ::testing::TestParamInfo<report_case>& i) { return std::string(i.param.name); });

// The summary report, which most users read, tells each end in a line and
// what to try in the next, under its partial warning (or the warning that
// no state was reached), and the reason is the one the results report
// gives, its whole sentence, which the results report may wrap over
// several lines. It once gave only "RESULTS ARE FOR ...", then the first
// line of the sentence, cut in mid-phrase.
struct sum_case {
  const char* name;
  std::function<std::string()> deck;
  const char* reason;  // in the reason line
  const char* advice;  // in the line after it
};

std::string paths_deck(const char* name, const char* steps) {
  const std::string d = read_file(std::string(KARVO_SOURCE_DIR) + "/tests/decks/paths/" + name);
  return test::replaced(d, "1.0E-5 1.0E-5 1.0 0.001", std::string("1.0E-5 1.0E-5 ") + steps);
}

const sum_case SUM_CASES[] = {
    {"capacity", [] { return rigid_cap_smallest("0.01"); }, "THE GROUP'S CAPACITY: BETWEEN LOAD FRACTIONS",
     "MORE ITERATIONS OR SMALLER STEPS WILL NOT CARRY THE LOAD"},
    // (the four piles in soft clay over sand with four cap iterations a step)
    {"iteration_limit_no_state",
     [] { return test::replaced(test::example("group3d_soft_clay_sand.inp"), "0 0 0 1 1 100 100", "0 0 0 1 1 4 100"); },
     "THE ITERATION LIMIT STOPPED THE STEP BETWEEN LOAD FRACTIONS", "MORE CAP ITERATIONS"},
    // (a lone pile pinned to the cap: nothing resists the cap's rotation)
    {"singular",
     [] {
       return test::replaced(test::read_file(std::string(KARVO_SOURCE_DIR) + "/tests/decks/lone_pile_fixed_head.inp"),
                             "\n2 2 1 0 0 0 0 0 1 1\n", "\n1 1 1 0 0 0 0 0 1 1\n");
     },
     "DETERMINANT OF STIFFNESS MATRIX IS ZERO",
     "A SMALLER SMALLEST INCREMENT MAY PASS A FLAT STRETCH"},
    {"run_away", [] { return run_away_deck(false); }, "PILE CAP RUNS AWAY", "THE PILES CANNOT HOLD THE CAP"},
    {"run_away_no_state", [] { return run_away_deck(true); }, "PILE CAP RUNS AWAY", "THE PILES CANNOT HOLD THE CAP"},
    {"buckling", [] { return paths_deck("embedded_square_group_tip_buckling.inp", "1.0 0.001"); },
     "THE LOAD PATH REACHES A LIMIT: BETWEEN LOAD FRACTIONS", "SMALLER STEPS WILL NOT CARRY THE LOAD PAST IT"},
    {"snap", [] { return paths_deck("snap_lone_pile_small.inp", "0.1 0.001"); },
     "THE LOAD PATH REACHES A LIMIT: BETWEEN LOAD FRACTIONS", "CHECK THE PILE'S CURVE BEYOND ITS PEAK"},
    {"pile_no_closure", [] { return deck_file("plane_example_x5_pile_limit_6.inp"); },
     "NO CLOSURE ON LATERAL PILE ANALYSIS", "MORE ITERATIONS OF A PILE SOLUTION"},
};

class sum_ends_run : public test::deck_run, public ::testing::WithParamInterface<sum_case> {};

TEST_P(sum_ends_run, SummaryTellsWhyAndWhatToTry) {
  const sum_case& c = GetParam();
  run(c.deck());
  const lines_t sum = out(".sum");
  // The results report's lines, their blanks trimmed, joined by a blank:
  // a sentence wrapped over lines reads as one.
  std::string res;
  for (const std::string& l : out(".res")) {
    const std::size_t a = l.find_first_not_of(' ');
    if (a == std::string::npos) continue;
    res += l.substr(a, l.find_last_not_of(' ') + 1 - a) + " ";
  }
  int told = 0;
  for (std::size_t i = 0; i + 2 < sum.size(); ++i) {
    if (sum[i].find("RESULTS ARE FOR") == std::string::npos && sum[i].find("NO STATE WAS REACHED") == std::string::npos)
      continue;
    // the reason within the few lines under the warning, then the advice
    for (std::size_t j = i + 1; j < std::min(sum.size() - 1, i + 5); ++j)
      if (sum[j].find(c.reason) != std::string::npos) {
        ++told;
        EXPECT_NE(sum[j + 1].find(c.advice), std::string::npos) << sum[j] << "\n" << sum[j + 1];
        std::string reason = sum[j].substr(sum[j].find_first_not_of(' '));
        EXPECT_NE(res.find(reason), std::string::npos) << reason;
        // a whole sentence: not cut after a word that wants its object
        for (const char* cut : {" THEIR", " STIFFNESS", " LINE", " THE", " OF", " AND", ","})
          EXPECT_FALSE(reason.size() >= std::strlen(cut) && reason.compare(reason.size() - std::strlen(cut), std::string::npos, cut) == 0)
              << reason;
        break;
      }
  }
  EXPECT_EQ(told, 1) << read_file(dir_ / "ex.sum");
}

INSTANTIATE_TEST_SUITE_P(Ends, sum_ends_run, ::testing::ValuesIn(SUM_CASES),
                         [](const ::testing::TestParamInfo<sum_case>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace karvo
