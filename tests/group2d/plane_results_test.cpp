// Results of the plane analysis read back from the results data file, the
// results report and the summary report of small runs of the two-dimensional
// example (two groups of four piles, the front row battered): the pile-top
// forces balance the cap load of Table L, the summary minimum and maximum
// rows are the extremes of the pile rows, the envelopes are the element-wise
// extremes over the cases, a combination's load is the factored sum of its
// cases, the status file has the lines of each route, the example's case
// prints the lines its formats give, and one thread or four write the same
// bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "runctl/rundir.h"
#include "runner_env.h"

namespace karvo {
namespace {

using test::read_file;
using test::read_lines;

constexpr int NP = 2;                        // pile groups
constexpr double NOPILE = 4.0;               // piles each group stands for
constexpr double HEAD_Y[NP] = {-1.25, 1.25}; // head coordinates across the cap, m (X = 0)

// One load case of the deck: thread request, name, loads (V, H, M).
std::string case_text(int threads, const char* name, const char* loads, const char* type = "0 0 0 0 0 0 0 0",
                      const char* levels = "0\n") {
  std::ostringstream d;
  d << "0 0 " << threads << " 1 1 100 100\n1.0E-5 1.0E-5 1.0 0.05\n" << name << "\n" << type << "\n";
  d << "2 5 1.0 0 0.0 0.0 0 0 0 0 0\n0\n25*1\n1\n" << loads << " 0.0 0.0 0.0 0.0 0.0 0.0\n0\n" << levels << "0\n0\n";
  return d.str();
}

// The example's groups under two cases, their envelopes, a combination of
// 1.25 x case 1 + 1.5 x case 2 and its envelopes. `first` replaces the
// first case (a flexibility or stiffness case).
std::string deck(int threads, const std::string& first = "") {
  const std::string ex = read_file(std::string(KARVO_SOURCE_DIR) + "/examples/group2d_si.inp");
  const std::size_t a = ex.find("LOAD CASES\n"), b = ex.find("DISTRIBUTED-LOAD SETS\n");
  std::string d = ex.substr(0, a) + "LOAD CASES\n2 1 2 5 0\n25*1\n";
  d += first.empty() ? case_text(threads, "Service", "3000.0 450.0 -300.0") : first;
  d += case_text(threads, "Braking", "2000.0 700.0 900.0");
  d += "LOAD COMBINATIONS\n1 1 2 5 0\n25*1\n0 0 " + std::to_string(threads) +
       " 1 1 100 100\n1.0E-5 1.0E-5 1.0 0.05\nStrength\n1.0 1.0 2\n2 5 0 0 0 0 0 0\n0\n25*1\n2\n1 1.25\n2 1.5\n";
  return d + ex.substr(b);
}

std::vector<double> numbers(const std::string& s) {
  std::istringstream in(s);
  std::vector<double> v;
  std::string w;
  while (in >> w) v.push_back(std::stod(w));
  return v;
}

std::size_t find_line(const std::vector<std::string>& v, const std::string& s, std::size_t from = 0) {
  for (std::size_t i = from; i < v.size(); ++i)
    if (v[i] == s) return i;
  return v.size();
}

// What one result of the results data file holds.
struct data_report {
  std::vector<double> P, U;                   // Table L: V, H, M and the displacements
  std::vector<double> G[NP], L[NP];           // pile-top sets: 3 displacements, 3 forces, stress
  std::vector<int> flags[NP];                 // column flags of the along-pile block
  std::vector<std::vector<double>> rows[NP];  // depth and flagged columns
};

data_report read_report(const std::vector<std::string>& dat, std::size_t from) {
  data_report r;
  std::size_t i = find_line(dat, "* EQUIVALENT CONCENTRATED LOAD AT ORIGIN *", from);
  r.P = numbers(dat.at(i + 1));
  r.U = numbers(dat.at(i + 3));
  for (int g = 0; g < NP; ++g) {
    while (i < dat.size() && dat[i].rfind("* PILE GROUP *", 0) != 0) ++i;
    EXPECT_EQ(dat.at(i), "* PILE GROUP *     " + std::to_string(g + 1));
    r.G[g] = numbers(dat.at(i + 2));
    r.L[g] = numbers(dat.at(i + 4));
    for (double f : numbers(dat.at(i + 6))) r.flags[g].push_back(static_cast<int>(f));
    i += 7;
    while (i < dat.size() && dat[i].rfind("      ", 0) == 0) r.rows[g].push_back(numbers(dat[i++]));
  }
  return r;
}

class plane_results : public test::run_dir {
 protected:
  void run(const std::string& name, const std::string& text) {
    test::write_file(dir_ / (name + ".inp"), text);
    ASSERT_EQ(std::system((test::runner_env() + KARVO_RUNNER + " " + name + ".inp > " + name + ".out 2>&1").c_str()), 0)
        << read_file(dir_ / (name + ".run"));
  }
  data_report report(const std::string& name, const std::string& heading) {
    const auto dat = read_lines(dir_ / (name + ".dat"));
    const std::size_t at = find_line(dat, heading);
    EXPECT_LT(at, dat.size()) << heading;
    return read_report(dat, std::min(at, dat.size()));
  }
};

TEST_F(plane_results, PileTopForcesBalanceTableLAndTheAxesAgree) {
  run("a", deck(0));
  for (const char* heading : {"LOAD CASE :     1", "LOAD CASE :     2", "LOAD COMB. :     1"}) {
    const data_report r = report("a", heading);
    ASSERT_EQ(r.P.size(), 3u) << heading;
    double F[3] = {};
    for (int g = 0; g < NP; ++g) {
      ASSERT_EQ(r.G[g].size(), 7u);
      ASSERT_EQ(r.L[g].size(), 7u);
      // Each group stands for four piles; moments about the cap origin.
      F[0] += NOPILE * r.G[g][3];
      F[1] += NOPILE * r.G[g][4];
      F[2] += NOPILE * (r.G[g][5] - HEAD_Y[g] * r.G[g][3]);
      // Pile axes turn the force vector: same length, same moment, slope and
      // stress; the head moves with the rigid cap's rotation.
      EXPECT_NEAR(std::hypot(r.G[g][3], r.G[g][4]), std::hypot(r.L[g][3], r.L[g][4]), 1e-7 * std::fabs(r.G[g][3]));
      EXPECT_NEAR(std::hypot(r.G[g][0], r.G[g][1]), std::hypot(r.L[g][0], r.L[g][1]), 1e-7 * std::fabs(r.G[g][0]));
      EXPECT_EQ(r.G[g][5], r.L[g][5]);
      EXPECT_EQ(r.G[g][2], r.L[g][2]);
      EXPECT_EQ(r.G[g][6], r.L[g][6]);
      EXPECT_EQ(r.G[g][2], r.U[2]);
    }
    const double fs = std::fabs(r.P[0]);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(F[k], r.P[k], 1e-6 * fs) << heading << " " << k + 1;
    // The battered front row: pile axes differ from the global ones.
    EXPECT_GT(std::fabs(r.G[0][4] - r.L[0][4]), 1.0) << heading;
  }
}

TEST_F(plane_results, HeadRowOfTheAlongPileBlockIsThePileTopRow) {
  run("a", deck(0));
  const data_report r = report("a", "LOAD CASE :     1");
  for (int g = 0; g < NP; ++g) {
    ASSERT_EQ(r.flags[g].size(), 30u);
    EXPECT_EQ(r.flags[g][0], 29);
    // The plane columns: deflection, moment, shear, soil reaction, stress,
    // bending stiffness, distributed load, slope, hinge flag; no second
    // direction, no axial columns (generated curves without the axial
    // model), no capacity ratios for a load case.
    std::vector<int> cols;
    for (int q = 1; q <= 29; ++q)
      if (r.flags[g][q] == 1) cols.push_back(q);
    EXPECT_EQ(cols, (std::vector<int>{2, 9, 12, 15, 19, 20, 22, 26, 28}));
    ASSERT_EQ(r.rows[g].size(), 81u);  // 80 increments of 0.25 m
    EXPECT_NEAR(r.rows[g][80][0], 20.0, 1e-9);
    const std::vector<double>& head = r.rows[g][0];
    EXPECT_EQ(head[0], 0.0);
    EXPECT_NEAR(head[1], r.L[g][1], 1e-7 * std::fabs(r.L[g][1]));   // lateral deflection
    EXPECT_NEAR(head[2], -r.L[g][5], 1e-7 * std::fabs(r.L[g][5]));  // moment, opposite sign
    EXPECT_NEAR(head[5], r.G[g][6], 1e-7 * r.G[g][6]);              // stress at the head
    EXPECT_NEAR(head[8], r.L[g][2], 1e-7 * std::fabs(r.L[g][2]));   // slope
  }
}

// The rows of the summary tables: per pile rows, then the extremes with the
// group where they occur (the lower group on ties).
TEST_F(plane_results, SummaryMinimumAndMaximumRowsAreTheExtremesOfThePileRows) {
  run("a", deck(0));
  const auto sum = read_lines(dir_ / "a.sum");
  int top = 0, along = 0;
  auto check = [&](const std::vector<std::vector<double>>& rows, const std::vector<double>& mn,
                   const std::vector<double>& imn, const std::vector<double>& mx, const std::vector<double>& imx,
                   std::size_t line) {
    const std::size_t n = rows[0].size() - 1;
    ASSERT_EQ(mn.size(), n) << "line " << line;
    ASSERT_EQ(imx.size(), n) << "line " << line;
    for (std::size_t c = 0; c < n; ++c) {
      double lo = rows[0][c + 1], hi = lo;
      int ilo = 1, ihi = 1;
      for (int g = 1; g < static_cast<int>(rows.size()); ++g) {
        if (rows[g][c + 1] < lo) lo = rows[g][c + 1], ilo = g + 1;
        if (rows[g][c + 1] > hi) hi = rows[g][c + 1], ihi = g + 1;
      }
      EXPECT_EQ(mn[c], lo) << "line " << line << " column " << c + 1;
      EXPECT_EQ(mx[c], hi) << "line " << line << " column " << c + 1;
      EXPECT_EQ(imn[c], ilo) << "line " << line << " column " << c + 1;
      EXPECT_EQ(imx[c], ihi) << "line " << line << " column " << c + 1;
    }
  };
  for (std::size_t i = 0; i < sum.size(); ++i) {
    if (sum[i].rfind("       **********  ***", 0) == 0) {
      std::vector<std::vector<double>> rows;
      std::size_t k = i + 1;
      for (; k < sum.size() && !sum[k].empty(); ++k) rows.push_back(numbers(sum[k]));
      if (rows.size() != NP) continue;  // the summary scratch copy has no pile rows
      ++top;
      ASSERT_EQ(sum.at(k + 1).substr(0, 19), "         MINIMUM   ");
      ASSERT_EQ(sum.at(k + 2).substr(0, 19), "         Pile G.   ");
      check(rows, numbers(sum[k + 1].substr(19)), numbers(sum[k + 2].substr(19)), numbers(sum.at(k + 3).substr(19)),
            numbers(sum.at(k + 4).substr(19)), k + 1);
    } else if (sum[i].rfind("    ******  ****", 0) == 0 && sum.at(i + 1).rfind("        1 ", 0) == 0) {
      // Along-pile extremes (the summary scratch copy has no pile rows): a
      // value row and a depth row per pile, then the smallest of the minima
      // or the largest of the maxima.
      std::vector<std::vector<double>> rows;
      std::size_t k = i + 1;
      for (; k + 1 < sum.size() && !sum[k].empty(); k += 2) rows.push_back(numbers(sum[k]));
      ASSERT_EQ(rows.size(), std::size_t(NP)) << "line " << i + 1;
      ++along;
      const bool min = sum.at(k + 1).rfind("      Min.", 0) == 0;
      ASSERT_TRUE(min || sum[k + 1].rfind("      Max.", 0) == 0) << k + 1;
      const auto v = numbers(sum[k + 1].substr(10)), ig = numbers(sum.at(k + 2).substr(12));
      ASSERT_EQ(v.size(), rows[0].size() - 1);
      for (std::size_t c = 0; c < v.size(); ++c) {
        double x = rows[0][c + 1];
        int ix = 1;
        for (int g = 1; g < NP; ++g)
          if (min ? rows[g][c + 1] < x : rows[g][c + 1] > x) x = rows[g][c + 1], ix = g + 1;
        EXPECT_EQ(v[c], x) << "line " << k + 2 << " column " << c + 1;
        EXPECT_EQ(ig[c], ix) << "line " << k + 3 << " column " << c + 1;
      }
    }
  }
  EXPECT_EQ(top, 7 * 4);    // two cases, a combination and four envelopes
  EXPECT_EQ(along, 7 * 2);  // their minimum and maximum tables
}

TEST_F(plane_results, EnvelopesAreTheElementWiseExtremesAndACombinationTheFactoredSum) {
  run("a", deck(0));
  const data_report c1 = report("a", "LOAD CASE :     1"), c2 = report("a", "LOAD CASE :     2");
  const data_report cb = report("a", "LOAD COMB. :     1");
  // The combination's load: 1.25 x case 1 + 1.5 x case 2.
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(cb.P[i], 1.25 * c1.P[i] + 1.5 * c2.P[i], 1e-9 * 6750.0) << i;
  EXPECT_NEAR(cb.P[0], 6750.0, 1e-6);
  EXPECT_NEAR(cb.P[1], 1612.5, 1e-6);
  EXPECT_NEAR(cb.P[2], 975.0, 1e-6);
  for (int bound : {1, 2}) {
    auto pick = [&](double a, double b) { return bound == 1 ? std::min(a, b) : std::max(a, b); };
    const data_report e = report("a", "LOAD CASE ENV : " + std::to_string(bound));
    const data_report f = report("a", "LOAD COMB. ENV : " + std::to_string(bound));
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(e.P[i], pick(c1.P[i], c2.P[i])) << bound << " load " << i + 1;
      EXPECT_EQ(e.U[i], pick(c1.U[i], c2.U[i])) << bound << " displacement " << i + 1;
      EXPECT_EQ(f.P[i], cb.P[i]);  // one combination: both envelopes are it
      EXPECT_EQ(f.U[i], cb.U[i]);
    }
    for (int g = 0; g < NP; ++g) {
      for (int j = 0; j < 7; ++j) {
        EXPECT_EQ(e.G[g][j], pick(c1.G[g][j], c2.G[g][j])) << bound << " pile " << g + 1 << " G" << j + 1;
        EXPECT_EQ(e.L[g][j], pick(c1.L[g][j], c2.L[g][j])) << bound << " pile " << g + 1 << " L" << j + 1;
        EXPECT_EQ(f.G[g][j], cb.G[g][j]);
      }
      ASSERT_EQ(e.rows[g].size(), c1.rows[g].size());
      for (std::size_t k = 0; k < e.rows[g].size(); ++k)
        for (std::size_t q = 1; q < e.rows[g][k].size(); ++q)
          ASSERT_EQ(e.rows[g][k][q], pick(c1.rows[g][k][q], c2.rows[g][k][q]))
              << bound << " pile " << g + 1 << " row " << k << " column " << q;
    }
  }
}

TEST_F(plane_results, StatusLinesOfEachRoute) {
  run("a", deck(0));
  const std::vector<std::string> plain = {
      "LOAD CASES RESULTS ", "LOAD CASE :     1", "      ANALYSIS DUE TO TOTAL LOAD", "    1 ANALYSIS COMPLETED",
      "LOAD CASE :     2", "      ANALYSIS DUE TO TOTAL LOAD", "    1 ANALYSIS COMPLETED", "LOAD CASE ENV : 1",
      "      MINIMUM ENVELOPE", "    1 CALCULATED AND PRINTED", "LOAD CASE ENV : 2", "      MAXIMUM ENVELOPE",
      "    1 CALCULATED AND PRINTED", "LOAD COMBINATIONS RESULTS ", "LOAD COMB. :     1",
      "      ANALYSIS DUE TO TOTAL LOAD", "    1 ANALYSIS COMPLETED", "LOAD COMB. ENV : 1", "      MINIMUM ENVELOPE",
      "    1 CALCULATED AND PRINTED", "LOAD COMB. ENV : 2", "      MAXIMUM ENVELOPE", "    1 CALCULATED AND PRINTED"};
  auto tail = [&](const std::string& name, std::size_t from) {
    const auto sta = read_lines(dir_ / (name + ".sta"));
    const std::size_t at = find_line(sta, "LOAD CASES RESULTS ");
    EXPECT_LT(at, sta.size());
    return std::vector<std::string>(sta.begin() + static_cast<long>(std::min(at + from, sta.size())), sta.end());
  };
  EXPECT_EQ(tail("a", 0), plain);

  // A flexibility case: each degree at two levels, then the total load.
  run("f", deck(0, case_text(0, "Flexibility", "3000.0 450.0 -300.0", "0 1 1 0 0 0 0 0", "2\n0.5\n1.0\n")));
  std::vector<std::string> flex = {"LOAD CASES RESULTS ", "LOAD CASE :     1"};
  for (int dof = 1; dof <= 3; ++dof)
    for (int lev = 1; lev <= 2; ++lev) {
      flex.push_back("      DOF :     " + std::to_string(dof) + " POINT :     " + std::to_string(lev));
      flex.push_back("    1 ANALYSIS COMPLETED");
    }
  flex.insert(flex.end(), plain.begin() + 2, plain.end());
  EXPECT_EQ(tail("f", 0), flex);

  // A stiffness case on the total applied load at two levels.
  const std::string controls = "14\n0.5\n1.0\n0\n0\n0\n0\n0\n0\n0\n0\n1.0\n1\n0\n0\n";
  run("s", deck(0, case_text(0, "Stiffness", "3000.0 450.0 -300.0", "0 11 0 0 0 0 0 0", controls.c_str())));
  std::vector<std::string> stiff = {"LOAD CASES RESULTS ", "LOAD CASE :     1"};
  const char* const level[2][2] = {{"      STIFFNESS ESTIMATION, POINT :    1/   2 FACTOR :      0.50000",
                                    "      STIFFNESS ESTIMATION, ITER :     0 FACTOR :      0.50000"},
                                   {"      STIFFNESS ESTIMATION, POINT :    2/   2 FACTOR :      1.00000",
                                    "      STIFFNESS ESTIMATION, ITER :     1 FACTOR :      1.00000"}};
  for (const auto& l : level) {
    stiff.push_back(l[0]);
    stiff.push_back(l[1]);
    stiff.push_back("    1 ANALYSIS COMPLETED");
  }
  stiff.insert(stiff.end(), plain.begin() + 2, plain.end());
  EXPECT_EQ(tail("s", 0), stiff);
}

// The example's case: the lines its formats give, written out here field by
// field. Widths: cap rows 10 blanks and three 18-column reals of about 5
// significant digits (3000 -> 3000.00, 450 -> 450.000); pile-top rows 6
// blanks, 12-column reals of 4 digits (exponent form below 0.001 and from
// 10^4), 4 blanks before the stress; data-file rows 5 blanks, 15-column
// reals of 8 digits each followed by 2 blanks, 5 blanks between the sets;
// scratch records 5 blanks, the group in 6 columns, 6 blanks, 12-column
// general fields of 5 digits 2 blanks apart (fixed: 8 columns and 4 blanks).
// The numbers are the example's own, checked across the files: the data
// file's 8-digit values round to the report's 5.
std::string rj(int w, const std::string& s) { return std::string(static_cast<std::size_t>(w) - s.size(), ' ') + s; }

// The values are those of the pile solutions closed against the piles' own
// deflections (1e-5 of the largest). The same foundation written in English
// units gives the same answer (tests/loadtransfer/unit_twins_test.cpp): cap
// displacements 9.9779E-04 m, 4.9069E-04 m, -1.2044E-04 rad against the
// English 9.9790E-04, 4.9079E-04, -1.2050E-04; group 1 carries 337.07 kN,
// 93.906 kN and 1.9774 kN-m against 337.08, 93.906 and 1.9725, the cap
// rotation and the moment apart by the sand t-z rule's own SI rounding.
TEST_F(plane_results, ExactLinesOfTheExampleCase) {
  run("ex", read_file(std::string(KARVO_SOURCE_DIR) + "/examples/group2d_si.inp"));
  const auto res = read_lines(dir_ / "ex.res");
  const std::size_t l = find_line(res, "     * TABLE L *   COMPUTATION ON PILE CAP");
  ASSERT_LT(l + 12, res.size());
  const std::vector<std::string> cap = {
      "", "", "     * EQUIVALENT CONCENTRATED LOAD AT ORIGIN *", "",
      std::string(13, ' ') + "VERT. LOAD," + "  KN" + std::string(4, ' ') + "HORI. LOAD," + "  KN" + std::string(4, ' ') +
          "MOMENT," + " KN" + "-" + " M",
      std::string(10, ' ') + rj(18, "3000.00") + rj(18, "450.000") + rj(18, "-300.000") + " ", "", "",
      "     * DISPLACEMENT OF GROUPED PILE FOUNDATION AT ORIGIN *", "",
      std::string(16, ' ') + "VERTICAL," + " M" + std::string(6, ' ') + "HORIZONTAL," + " M" + std::string(5, ' ') +
          "ROTATION," + "RAD"};
  for (std::size_t i = 0; i < cap.size(); ++i) EXPECT_EQ(res.at(l + 1 + i), cap[i]) << "line " << l + 2 + i;

  const std::size_t p = find_line(res, "       * PILE GROUP *     1", l);
  ASSERT_LT(p + 20, res.size());
  const std::string rule = std::string(7, ' ') + std::string(39, '-');
  const std::vector<std::string> pile = {
      "       * PILE GROUP *     1", "", "", "        * PILE TOP DISPLACEMENTS AND REACTIONS *", "", "",
      "       THE GLOBAL STRUCTURAL COORDINATE SYSTEM", rule, "",
      std::string(8, ' ') + "DISP.X," + " M" + "   " + "DISP.Y," + " M" + "     SLOPE     " + "FOR.X," + " KN" + "   " +
          "FOR.Y," + " KN" + "   " + "BM," + " KN- M" + "   " + "STRESS," + " KN/ M**2",
      "",
      std::string(6, ' ') + rj(12, "8.4724E-04") + rj(12, "4.9069E-04") + rj(12, "-1.2044E-04") + rj(12, "337.07") +
          rj(12, "93.906") + rj(12, "1.9774") + std::string(4, ' ') + rj(12, "1.5247E+04") + " ",
      "", "", "       THE PILE COORDINATE SYSTEM (LOCAL AXES)", rule, "",
      std::string(8, ' ') + "DISP.x," + " M" + "   " + "DISP.y," + " M" + "     SLOPE     " + "AXIAL," + " KN" + "    " +
          "LAT," + " KN" + "    " + "BM," + " KN- M" + "   " + "STRESS," + " KN/ M**2",
      "",
      std::string(6, ' ') + rj(12, "9.4078E-04") + rj(12, "2.7115E-04") + rj(12, "-1.2044E-04") + rj(12, "349.78") +
          rj(12, "9.5713") + rj(12, "1.9774") + std::string(4, ' ') + rj(12, "1.5247E+04") + " ",
      "", "", "        * EFFECTS FOR LATERALLY LOADED PILE *   "};
  for (std::size_t i = 0; i < pile.size(); ++i) EXPECT_EQ(res.at(p + i), pile[i]) << "line " << p + 1 + i;

  const auto dat = read_lines(dir_ / "ex.dat");
  const std::size_t d = find_line(dat, "* PILE GROUP *     1");
  ASSERT_LT(d + 4, dat.size());
  auto data_line = [](std::vector<const char*> a) {
    std::string s(5, ' ');
    for (int k = 0; k < 7; ++k) {
      if (k == 3) s += std::string(5, ' ');
      s += rj(15, a[std::size_t(k)]) + (k < 6 ? "  " : " ");
    }
    return s;
  };
  EXPECT_EQ(dat[d + 1], "       * PILE TOP DISP. AND REACT. GLOBAL");
  EXPECT_EQ(dat[d + 2], data_line({"8.47237962E-04", "4.90694947E-04", "-1.20443882E-04", "337.072294", "93.9058234",
                                   "1.97742640", "15247.0159"}));
  EXPECT_EQ(dat[d + 3], "       * PILE TOP DISP. AND REACT. LOCAL");
  EXPECT_EQ(dat[d + 4], data_line({"9.40781226E-04", "2.71153796E-04", "-1.20443882E-04", "349.777681", "9.57125085",
                                   "1.97742640", "15247.0159"}));

  // Records 1 to 4 of the pile result scratch file for pile group 1.
  const auto pre = read_lines(dir_ / "ex.pre");
  ASSERT_GE(pre.size(), 16u);
  auto record = [](std::vector<std::string> v) {
    std::string s = std::string(5, ' ') + rj(6, "1") + std::string(6, ' ');
    for (std::size_t k = 0; k < v.size(); ++k) s += (k ? "  " : "") + v[k];
    return s;
  };
  EXPECT_EQ(pre[0], record({" 8.47238E-04", " 4.90695E-04", "-1.20444E-04"}));
  EXPECT_EQ(pre[1], record({"  337.07    ", "  93.906    ", "  1.9774    ", "  15247.    "}));
  EXPECT_EQ(pre[2], record({" 9.40781E-04", " 2.71154E-04", "-1.20444E-04"}));
  EXPECT_EQ(pre[3], record({"  349.78    ", "  9.5713    ", "  1.9774    ", "  15247.    "}));
  EXPECT_EQ(pre.size(), 16u);  // eight records per pile group

  // The summary table of the global reactions: columns from position 20
  // every 13 (11-column reals and 2 blanks).
  const auto sum = read_lines(dir_ / "ex.sum");
  const std::size_t s = find_line(sum, "       * PILE TOP REACTIONS *");
  ASSERT_LT(s + 10, sum.size());
  const std::vector<std::string> table = {
      "       * PILE TOP REACTIONS *", "",
      std::string(6, ' ') + " PILE GROUP " + " FOR. X," + " KN" + "   " + "FOR. Y," + " KN" + "   " + "MOM Z," +
          " KN- M" + "  " + "STRESS," + " KN/ M**2",
      std::string(7, ' ') + std::string(10, '*') + "  " + std::string(11, '*') + "  " + std::string(11, '*') + "  " +
          std::string(12, '*') + "  " + std::string(16, '*'),
      std::string(7, ' ') + rj(6, "1") + std::string(6, ' ') + rj(11, "337.07") + "  " + rj(11, "93.906") + "  " +
          rj(11, "1.9774") + "  " + rj(11, "1.5247E+04") + "   ",
      std::string(7, ' ') + rj(6, "2") + std::string(6, ' ') + rj(11, "412.93") + "  " + rj(11, "18.594") + "  " +
          rj(11, "17.842") + "  " + rj(11, "2.2462E+04") + "   ",
      "",
      std::string(7, ' ') + "  MINIMUM " + "  " + rj(11, "337.07") + "  " + rj(11, "18.594") + "  " + rj(11, "1.9774") +
          "  " + rj(11, "1.5247E+04") + "   ",
      std::string(7, ' ') + "  Pile G. " + "  " + rj(6, "1") + std::string(7, ' ') + rj(6, "2") + std::string(7, ' ') +
          rj(6, "1") + std::string(7, ' ') + rj(6, "1") + " "};
  for (std::size_t i = 0; i < table.size(); ++i) EXPECT_EQ(sum.at(s + i), table[i]) << "line " << s + 1 + i;
}

// The stiffness example: the stiffness at the cap origin at three levels of
// the service load, then the service load itself, a second case, a
// combination and the envelopes. The matrices are symmetric, soften as the
// load grows, and the level at the full load reaches the displacement of the
// analysis under the total load, whose pile-top forces balance it.
TEST_F(plane_results, StiffnessExampleSoftensAndMeetsTheTotalLoadAnalysis) {
  run("ex", read_file(std::string(KARVO_SOURCE_DIR) + "/examples/group2d_stiffness.inp"));
  int completed = 0, printed = 0;
  for (const std::string& l : read_lines(dir_ / "ex.sta")) {
    completed += l == "    1 ANALYSIS COMPLETED";
    printed += l == "    1 CALCULATED AND PRINTED";
  }
  EXPECT_EQ(completed, 3 + 1 + 1 + 1);  // three levels, the total load, case 2, the combination
  EXPECT_EQ(printed, 4);
  const auto dat = read_lines(dir_ / "ex.dat");
  struct level {
    std::vector<double> P, U, K[3];
  };
  std::vector<level> lv;
  for (std::size_t i = 0; i + 8 < dat.size(); ++i) {
    if (dat[i].find("   N:    ") == std::string::npos) continue;
    level l;
    l.P = numbers(dat[i + 2]);
    l.U = numbers(dat[i + 4]);
    for (int r = 0; r < 3; ++r) {
      l.K[r] = numbers(dat[i + 6 + std::size_t(r)]);
      ASSERT_EQ(l.K[r].size(), 4u) << dat[i + 6 + std::size_t(r)];
      l.K[r].erase(l.K[r].begin());  // the row number
    }
    lv.push_back(l);
  }
  ASSERT_EQ(lv.size(), 3u);
  const double factor[3] = {0.5, 1.0, 1.5}, service[3] = {3000.0, 450.0, -300.0};
  for (int n = 0; n < 3; ++n) {
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(lv[n].P[k], factor[n] * service[k], 1e-6) << n;
    for (int r = 0; r < 3; ++r) {
      EXPECT_GT(lv[n].K[r][r], 0.0);
      for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(lv[n].K[r][c], lv[n].K[c][r], 1e-6 * std::fabs(lv[n].K[r][r])) << n << " " << r << c;
    }
    for (int r = 0; r < 3 && n > 0; ++r) EXPECT_LT(lv[n].K[r][r], lv[n - 1].K[r][r]) << n << " " << r;
  }
  const data_report total = report("ex", "LOAD CASE :     1");
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(total.P[k], lv[1].P[k]);
    EXPECT_NEAR(total.U[k], lv[1].U[k], 1e-6 * std::fabs(lv[1].U[k])) << k;
  }
  double F[3] = {};
  for (int g = 0; g < NP; ++g) {
    F[0] += NOPILE * total.G[g][3];
    F[1] += NOPILE * total.G[g][4];
    F[2] += NOPILE * (total.G[g][5] - HEAD_Y[g] * total.G[g][3]);
  }
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(F[k], service[k], 1e-6 * service[0]) << k;
}

// Lines of the reports without the date and time of the run.
std::string without_clock(const std::string& text) {
  std::istringstream in(text);
  std::string out, l;
  while (std::getline(in, l))
    if (l.find("Date:") == std::string::npos && l.find("Path to file") == std::string::npos) out += l + "\n";
  return out;
}

TEST_F(plane_results, OneThreadOrFourWriteTheSameBytes) {
  const char* const EXT[] = {".dat", ".res", ".sum", ".pre"};
  run("a", deck(1));
  std::vector<std::string> one;
  for (const char* ext : EXT) one.push_back(without_clock(read_file(dir_ / (std::string("a") + ext))));
  run("a", deck(4));
  for (std::size_t k = 0; k < one.size(); ++k) {
    const std::string four = without_clock(read_file(dir_ / (std::string("a") + EXT[k])));
    const auto d = std::mismatch(one[k].begin(), one[k].end(), four.begin(), four.end());
    EXPECT_TRUE(d.first == one[k].end() && d.second == four.end())
        << EXT[k] << " differs at byte " << (d.first - one[k].begin());
  }
}

}  // namespace
}  // namespace karvo
