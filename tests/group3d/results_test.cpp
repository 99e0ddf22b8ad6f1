// Results of the three-dimensional analysis read back from the results data
// file, the results report and the summary report of small runs of the
// example's four piles (two of them battered here): the pile-top forces
// balance the cap load of Table L, the global and local pile-top sets agree,
// the head row of each along-pile block is the pile-top row, the summary
// minimum and maximum rows are the extremes of the pile rows, the envelopes
// are the element-wise extremes over the cases, and one thread or four give
// the same bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "runctl/rundir.h"
#include "runner_env.h"

namespace karvo {
namespace {

using test::read_file;
using test::read_lines;

constexpr int NP = 4;

// One load case of the deck: thread request, loads (Px, Py, Mz, Pz, My, Mx).
std::string case_text(int threads, const char* name, const char* loads) {
  std::ostringstream d;
  d << "0 0 " << threads << " 1 1 100 100\n1.0E-5 1.0E-5 1.0 0.05\n" << name << "\n";
  d << "0 0 0 0 0 0 0 0\n1 4 1.0 0 0.0 0.0 0 0 0 0 0\n0\n25*1\n1\n" << loads << " 0.0 0.0 0.0\n0\n0\n0\n0\n";
  return d.str();
}

// The example with two load cases and their envelopes, piles 2 and 4 battered.
std::string deck(int threads) {
  std::string ex = read_file(std::string(KARVO_SOURCE_DIR) + "/examples/group3d_soft_clay_sand.inp");
  const std::size_t a = ex.find("LOAD CASES\n"), b = ex.find("LOAD COMBINATIONS\n");
  std::string cases = "LOAD CASES\n2 1 1 3 0\n25*1\n";
  cases += case_text(threads, "Service", "400000.0 40000.0 0.0 0.0 0.0 0.0");
  cases += case_text(threads, "Skew", "300000.0 -20000.0 1.0E6 15000.0 -5.0E5 2.0E5");
  std::string d = ex.substr(0, a) + cases + ex.substr(b);
  auto put = [&](const std::string& from, const std::string& to) {
    const std::size_t p = d.find(from);
    if (p != std::string::npos) d.replace(p, from.size(), to);
  };
  put("0.0 3.0 -3.0 0.0 90.0 0.0 0.0", "0.0 3.0 -3.0 0.0 80.0 0.0 0.0");
  put("0.0 3.0 3.0 0.0 90.0 0.0 0.0", "0.0 3.0 3.0 10.0 82.0 15.0 0.0");
  return d;
}

// Head coordinates of the deck's piles, inches (X, Y, Z).
const double HEAD[NP][3] = {{0, -36, -36}, {0, 36, -36}, {0, -36, 36}, {0, 36, 36}};

std::vector<double> numbers(const std::string& s) {
  std::istringstream in(s);
  std::vector<double> v;
  std::string w;
  while (in >> w) v.push_back(std::stod(w));
  return v;
}

// What one report of the results data file holds.
struct data_report {
  std::vector<double> P, U;  // Table L
  std::vector<double> G[NP], L[NP];  // pile-top sets, 13 values
  std::vector<int> flags[NP];        // column flags of the along-pile block
  std::vector<std::vector<double>> rows[NP];  // depth and flagged columns
};

// The report that starts at the line `from` of the results data file.
data_report read_report(const std::vector<std::string>& dat, std::size_t from) {
  data_report r;
  std::size_t i = from;
  while (i < dat.size() && dat[i] != "* EQUIVALENT CONCENTRATED LOAD AT ORIGIN *") ++i;
  r.P = numbers(dat.at(i + 1));
  r.U = numbers(dat.at(i + 3));
  for (int g = 0; g < NP; ++g) {
    while (i < dat.size() && dat[i].rfind("* PILE GROUP *", 0) != 0) ++i;
    r.G[g] = numbers(dat.at(i + 2));
    r.L[g] = numbers(dat.at(i + 4));
    for (double f : numbers(dat.at(i + 6))) r.flags[g].push_back(static_cast<int>(f));
    i += 7;
    while (i < dat.size() && dat[i].rfind("      ", 0) == 0) r.rows[g].push_back(numbers(dat[i++]));
  }
  return r;
}

std::size_t find_line(const std::vector<std::string>& v, const std::string& s, std::size_t from = 0) {
  for (std::size_t i = from; i < v.size(); ++i)
    if (v[i] == s) return i;
  return v.size();
}

double norm3(const std::vector<double>& v, int first) {
  return std::sqrt(v[first] * v[first] + v[first + 1] * v[first + 1] + v[first + 2] * v[first + 2]);
}

class results_run : public test::run_dir {
 protected:
  void run(const std::string& name, int threads) {
    test::write_file(dir_ / (name + ".inp"), deck(threads));
    ASSERT_EQ(std::system((test::runner_env() + KARVO_RUNNER + " " + name + ".inp > " + name + ".out 2>&1").c_str()), 0);
    const auto sta = read_lines(dir_ / (name + ".sta"));
    ASSERT_NE(find_line(sta, "    1 ANALYSIS COMPLETED"), sta.size()) << read_file(dir_ / (name + ".run"));
  }
};

TEST_F(results_run, PileTopForcesBalanceTableLAndTheAxesAgree) {
  run("a", 0);
  const auto dat = read_lines(dir_ / "a.dat");
  for (const char* heading : {"LOAD CASE :     1", "LOAD CASE :     2"}) {
    const std::size_t at = find_line(dat, heading);
    ASSERT_LT(at, dat.size()) << heading;
    const data_report r = read_report(dat, at);
    ASSERT_EQ(r.P.size(), 6u);
    // Sum of the head forces and of their moments about the cap origin.
    double F[3] = {}, M[3] = {};
    for (int g = 0; g < NP; ++g) {
      ASSERT_EQ(r.G[g].size(), 13u);
      const double* x = HEAD[g];
      const double f[3] = {r.G[g][6], r.G[g][7], r.G[g][8]};
      for (int k = 0; k < 3; ++k) F[k] += f[k];
      M[0] += r.G[g][9] + x[1] * f[2] - x[2] * f[1];
      M[1] += r.G[g][10] + x[2] * f[0] - x[0] * f[2];
      M[2] += r.G[g][11] + x[0] * f[1] - x[1] * f[0];
      // The same vectors in pile axes: equal lengths; the stress is shared.
      for (int first : {0, 3, 6, 9})
        EXPECT_NEAR(norm3(r.G[g], first), norm3(r.L[g], first), 1e-7 * (1.0 + norm3(r.G[g], first)))
            << heading << " pile " << g + 1 << " values " << first + 1;
      EXPECT_EQ(r.G[g][12], r.L[g][12]);
    }
    const double fs = std::max(std::fabs(r.P[0]), 1.0), ms = 36.0 * fs;
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(F[k], r.P[k], 1e-4 * fs) << heading << " force " << k + 1;
      EXPECT_NEAR(M[k], r.P[3 + k], 1e-4 * ms) << heading << " moment " << k + 1;
    }
    // The battered pile's axes differ from the global ones.
    EXPECT_GT(std::fabs(r.G[1][7] - r.L[1][7]), 1.0) << heading;
  }
}

TEST_F(results_run, HeadRowOfTheAlongPileBlockIsThePileTopRow) {
  run("a", 0);
  const auto dat = read_lines(dir_ / "a.dat");
  const data_report r = read_report(dat, find_line(dat, "LOAD CASE :     1"));
  for (int g = 0; g < NP; ++g) {
    // 29 columns; a load case lists no demand/capacity ratios; the generated
    // axial curve without the axial model lists no axial columns; the
    // rotations and hinge flags are always there.
    ASSERT_EQ(r.flags[g].size(), 30u);
    EXPECT_EQ(r.flags[g][0], 29);
    std::vector<int> cols;  // quantity of each value after the depth
    for (int q = 1; q <= 29; ++q)
      if (r.flags[g][q] == 1) cols.push_back(q);
    for (int q : {1, 5, 6, 7, 8, 18, 24, 25}) EXPECT_EQ(r.flags[g][q], 0) << q;
    for (int q : {26, 27, 28, 29}) EXPECT_EQ(r.flags[g][q], 1) << q;
    ASSERT_EQ(r.rows[g].size(), 61u);  // 60 increments
    const std::vector<double>& head = r.rows[g][0];
    ASSERT_EQ(head.size(), cols.size() + 1);
    EXPECT_EQ(head[0], 0.0);
    EXPECT_NEAR(r.rows[g][60][0], 720.0, 1e-9);
    auto at = [&](int q) { return head[1 + (std::find(cols.begin(), cols.end(), q) - cols.begin())]; };
    auto near = [&](double a, double b) { EXPECT_NEAR(a, b, 1e-7 * (std::fabs(b) + 1e-12)) << "pile " << g + 1; };
    near(at(2), r.L[g][1]);    // lateral deflection y
    near(at(3), r.L[g][2]);    // lateral deflection z
    near(at(10), r.L[g][10]);  // moment y
    near(at(9), -r.L[g][11]);  // moment z, reported with the opposite sign
  }
}

// The rows of a summary pile-top table: group rows, then MINIMUM / MAXIMUM
// with the piles where they occur.
TEST_F(results_run, SummaryMinimumAndMaximumRowsAreTheExtremesOfThePileRows) {
  run("a", 0);
  const auto sum = read_lines(dir_ / "a.sum");
  int tables = 0;
  for (std::size_t i = 0; i < sum.size(); ++i) {
    if (sum[i].rfind("      **********  ***", 0) != 0) continue;
    std::vector<std::vector<double>> rows;
    std::size_t k = i + 1;
    for (; k < sum.size() && !sum[k].empty(); ++k) rows.push_back(numbers(sum[k]));
    if (rows.size() != NP) continue;  // the summary scratch copy has no pile rows
    ++tables;
    const auto mn = numbers(sum.at(k + 1).substr(16)), imn = numbers(sum.at(k + 2).substr(19));
    const auto mx = numbers(sum.at(k + 3).substr(16)), imx = numbers(sum.at(k + 4).substr(19));
    const std::size_t n = rows[0].size() - 1;
    ASSERT_EQ(mn.size(), n);
    for (std::size_t c = 0; c < n; ++c) {
      double lo = rows[0][c + 1], hi = lo;
      int ilo = 1, ihi = 1;
      for (int g = 1; g < NP; ++g) {
        if (rows[g][c + 1] < lo) lo = rows[g][c + 1], ilo = g + 1;
        if (rows[g][c + 1] > hi) hi = rows[g][c + 1], ihi = g + 1;
      }
      EXPECT_EQ(mn[c], lo) << "line " << k + 2 << " column " << c + 1;
      EXPECT_EQ(mx[c], hi) << "line " << k + 4 << " column " << c + 1;
      EXPECT_EQ(imn[c], ilo) << "line " << k + 3 << " column " << c + 1;
      EXPECT_EQ(imx[c], ihi) << "line " << k + 5 << " column " << c + 1;
    }
  }
  EXPECT_EQ(tables, 5 * 4);  // two cases and two envelopes, five tables each
}

TEST_F(results_run, EnvelopesAreTheElementWiseExtremesOfTheCases) {
  run("a", 0);
  const auto dat = read_lines(dir_ / "a.dat");
  const data_report c1 = read_report(dat, find_line(dat, "LOAD CASE :     1"));
  const data_report c2 = read_report(dat, find_line(dat, "LOAD CASE :     2"));
  for (int bound : {1, 2}) {
    const std::size_t at = find_line(dat, "LOAD CASE ENV : " + std::to_string(bound));
    ASSERT_LT(at, dat.size());
    const data_report e = read_report(dat, at);
    auto pick = [&](double a, double b) { return bound == 1 ? std::min(a, b) : std::max(a, b); };
    for (int i = 0; i < 6; ++i) {
      EXPECT_EQ(e.P[i], pick(c1.P[i], c2.P[i])) << bound << " load " << i + 1;
      EXPECT_EQ(e.U[i], pick(c1.U[i], c2.U[i])) << bound << " displacement " << i + 1;
    }
    for (int g = 0; g < NP; ++g) {
      for (int j = 0; j < 13; ++j) {
        EXPECT_EQ(e.G[g][j], pick(c1.G[g][j], c2.G[g][j])) << bound << " pile " << g + 1 << " G" << j + 1;
        EXPECT_EQ(e.L[g][j], pick(c1.L[g][j], c2.L[g][j])) << bound << " pile " << g + 1 << " L" << j + 1;
      }
      ASSERT_EQ(e.rows[g].size(), c1.rows[g].size());
      for (std::size_t k = 0; k < e.rows[g].size(); ++k)
        for (std::size_t q = 1; q < e.rows[g][k].size(); ++q)
          ASSERT_EQ(e.rows[g][k][q], pick(c1.rows[g][k][q], c2.rows[g][k][q]))
              << bound << " pile " << g + 1 << " row " << k << " column " << q;
    }
  }
  // The status file names each envelope with its bound.
  const auto sta = read_lines(dir_ / "a.sta");
  const std::size_t e1 = find_line(sta, "LOAD CASE ENV : 1"), e2 = find_line(sta, "LOAD CASE ENV : 2");
  ASSERT_LT(e2, sta.size());
  EXPECT_EQ(sta.at(e1 + 1), "      MINIMUM ENVELOPE");
  EXPECT_EQ(sta.at(e2 + 2), "    1 CALCULATED AND PRINTED");
}

// The example's one case: the exact lines of Table L whose numbers the
// input fixes (400 kips down, 40 kips along Y, no moments), the heading of
// each pile's tables, and the same loads in internal units in the results
// data file.
TEST_F(results_run, ExactLinesOfTheExampleCase) {
  test::write_file(dir_ / "ex.inp", read_file(std::string(KARVO_SOURCE_DIR) + "/examples/group3d_soft_clay_sand.inp"));
  ASSERT_EQ(std::system((test::runner_env() + KARVO_RUNNER + " ex.inp > ex.out 2>&1").c_str()), 0);
  const auto res = read_lines(dir_ / "ex.res");
  const std::size_t l = find_line(res, "     * TABLE L *   COMPUTATION ON PILE CAP");
  ASSERT_LT(l + 10, res.size());
  const std::vector<std::string> want = {
      "",
      "",
      "     * EQUIVALENT CONCENTRATED LOAD AT ORIGIN *",
      "",
      "",
      "           VERT. LOAD, LBS    HOR. LOAD Y, LBS   HOR. LOAD Z, LBS",
      "             4.00000E+05            40000.0            0.00000 ",
      "",
      "          MOMENT X ,LBS-IN    MOMENT Y,LBS-IN    MOMENT Z,LBS-IN",
      "                 0.00000            0.00000            0.00000 ",
      "",
      "",
      "     * DISPLACEMENT OF GROUPED PILE FOUNDATION AT ORIGIN *",
      "",
      "",
      "            VERTICAL ,IN      HORIZONTAL Y,IN     HORIZONTAL Z,IN"};
  for (std::size_t i = 0; i < want.size(); ++i) EXPECT_EQ(res.at(l + 1 + i), want[i]) << "line " << l + 2 + i;
  const std::size_t m = find_line(res, "     * TABLE M *   COMPUTATION ON INDIVIDUAL PILE", l);
  ASSERT_LT(m, res.size());
  for (int g = 1; g <= NP; ++g) {
    const std::size_t p = find_line(res, "       * PILE GROUP *     " + std::to_string(g), m);
    ASSERT_LT(p + 10, res.size()) << g;
    EXPECT_EQ(res[p + 3], "        * PILE TOP DISPLACEMENTS AND REACTIONS *");
    EXPECT_EQ(res[p + 6], "       THE GLOBAL STRUCTURAL COORDINATE SYSTEM");
    EXPECT_EQ(res[p + 10], "      DISP. X,IN   DISP. Y,IN   DISP. Z,IN   ROT. X,RAD   ROT. Y,RAD   ROT. Z,RAD  ");
  }
  const auto dat = read_lines(dir_ / "ex.dat");
  const std::size_t d = find_line(dat, "* EQUIVALENT CONCENTRATED LOAD AT ORIGIN *");
  ASSERT_LT(d + 1, dat.size());
  EXPECT_EQ(dat[d + 1],
            "        400000.000             40000.0000             0.00000000             0.00000000     "
            "        0.00000000             0.00000000     ");
}

// The example of four 36-in shafts, 2 x 2 at 9 ft (three diameters), whose
// group reductions are estimated while the cap moves: its results, summary
// and data files show the table of the factors before Table L, and the
// factors are those of the layout for the cap's movement, by hand. Under
// +Y and +Z loads the cap moves towards +Y, +Z; along either direction a
// pile is reduced by the one in line with it (leading 0.70 3^0.26, trailing
// 0.48 3^0.38), the one beside it (0.64 3^0.34) and the diagonal one
// (leading 1; trailing, at 45 degrees and 18^0.5 diameters, the root of
// 0.5 + 0.5 (0.48 18^0.19)^2); the two directions combine as the root of
// the sum of squares weighed by the direction cosines of the cap movement.
TEST_F(results_run, NonlinearShaftExampleShowsTheReductionFactorsOfItsCapMovement) {
  test::write_file(dir_ / "ex.inp", read_file(std::string(KARVO_SOURCE_DIR) + "/examples/group3d_nonlinear_shaft.inp"));
  ASSERT_EQ(std::system((test::runner_env() + KARVO_RUNNER + " ex.inp > ex.out 2>&1").c_str()), 0);
  const auto dat = read_lines(dir_ / "ex.dat");
  const std::size_t t = find_line(dat, "       *REDUCTION FACTORS FOR CLOSELY-SPACED PILE*");
  const std::size_t l = find_line(dat, "     * TABLE L *   COMPUTATION ON PILE CAP");
  ASSERT_EQ(l, t + NP + 1);
  const data_report r = read_report(dat, l);
  ASSERT_EQ(r.U.size(), 6u);
  ASSERT_GT(r.U[1], 0.0);
  ASSERT_GT(r.U[2], 0.0);
  const double wy = r.U[1] / std::hypot(r.U[1], r.U[2]), wz = r.U[2] / std::hypot(r.U[1], r.U[2]);
  const double lead = double(0.70f) * std::pow(3.0, double(0.26f));
  const double trail = double(0.48f) * std::pow(3.0, double(0.38f));
  const double side = double(0.64f) * std::pow(3.0, double(0.34f));
  const double fl = double(0.48f) * std::pow(std::sqrt(18.0), double(0.38f));
  const double diag = std::sqrt(0.5 + 0.5 * fl * fl);
  const double ahead = lead * side, behind = trail * side * diag;
  // Groups 1 to 4 at (Y, Z) = (-, -), (+, -), (-, +), (+, +).
  const double fy[NP] = {behind, ahead, behind, ahead}, fz[NP] = {behind, behind, ahead, ahead};
  const auto res = read_lines(dir_ / "ex.res"), sum = read_lines(dir_ / "ex.sum");
  for (int g = 1; g <= NP; ++g) {
    const double want = std::hypot(wy * fy[g - 1], wz * fz[g - 1]);
    const std::vector<double> row = numbers(dat[t + std::size_t(g)]);
    ASSERT_EQ(row.size(), 3u);
    EXPECT_EQ(row[0], g);
    // The last iteration oriented them by a movement within the cap
    // tolerance of the one reported.
    EXPECT_NEAR(row[1], want, 1e-4) << g;
    EXPECT_EQ(row[2], 1.0);
    // The same row on the results and summary reports, to 4 digits.
    for (const auto* v : {&res, &sum}) {
      const std::size_t h = find_line(*v, "            GROUP NO     P-FACTOR     Y-FACTOR        ");
      ASSERT_LT(h + 1 + NP, v->size());
      const std::vector<double> rr = numbers((*v)[h + 1 + std::size_t(g)]);
      ASSERT_EQ(rr.size(), 3u);
      EXPECT_EQ(rr[0], g);
      EXPECT_NEAR(rr[1], row[1], 5e-5);
      EXPECT_LT(h + 1 + NP, find_line(*v, "     * TABLE L *   COMPUTATION ON PILE CAP"));
    }
  }
}

// Lines of the reports without the date and time of the run.
std::string without_clock(const std::string& text) {
  std::istringstream in(text);
  std::string out, l;
  while (std::getline(in, l))
    if (l.find("Date:") == std::string::npos && l.find("Path to file") == std::string::npos) out += l + "\n";
  return out;
}

TEST_F(results_run, OneThreadOrFourWriteTheSameBytes) {
  const char* const EXT[] = {".dat", ".res", ".sum", ".pre"};
  run("a", 1);
  std::vector<std::string> one;
  for (const char* ext : EXT) one.push_back(without_clock(read_file(dir_ / (std::string("a") + ext))));
  run("a", 4);
  for (std::size_t k = 0; k < one.size(); ++k) {
    const std::string four = without_clock(read_file(dir_ / (std::string("a") + EXT[k])));
    const auto d = std::mismatch(one[k].begin(), one[k].end(), four.begin(), four.end());
    EXPECT_TRUE(d.first == one[k].end() && d.second == four.end())
        << EXT[k] << " differs at byte " << (d.first - one[k].begin());
  }
}

}  // namespace
}  // namespace karvo
