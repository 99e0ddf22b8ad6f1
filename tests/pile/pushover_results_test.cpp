// Pile results of a pushover point, from result arrays filled by hand: the
// extremes tables are the extremes of the pile rows (with the group and the
// depth where each lies), the hinge list keeps one line per run of yielded
// nodes at its own group's depth (the label "(FT)" in the English system
// alone, the depth in feet whenever the system is not SI), the
// print option decides what reaches the results report, the plane model
// takes its own columns, one thread or four write the same bytes, and a
// value that is not a number prints as asterisks with a warning.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "model/casestate.h"
#include "model/files.h"
#include "model/input.h"
#include "model/options.h"
#include "model/prepared.h"
#include "model/storage.h"
#include "pile/pushover_results.h"
#include "prep_fixture.h"

namespace karvo::test {
namespace {

constexpr int NG = 3;
// Property of each group, and the increments and increment lengths of the
// two properties (internal units).
constexpr int PROP[NG + 1] = {0, 1, 2, 1};
constexpr int NINC[3] = {0, 20, 10};
constexpr double HINC[3] = {0.0, 0.5, 0.25};

// Quantities shown by a load case of the spatial model with every input
// switch on and no axial load-transfer model.
const std::vector<int> SHOWN = {2, 3, 4, 9, 10, 11, 12, 13, 14, 15, 16, 17, 19, 20, 21, 22, 23};

int last_slot(int g) { return NINC[PROP[g]] + 4; }

std::string read_file(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class pushover_results : public prep_test {
 protected:
  void SetUp() override { start(2, 3); }

  // A model of three groups in unit system iu and dimension ndim, its
  // result arrays filled with smooth values without hinges.
  void start(int iu, int ndim) {
    setup(iu, ndim);
    CASEST.reset();
    CASEST.ILC = 1;
    CASEST.KPRINT = 2;
    INPUT.NLCASE = 1;
    for (int q = 1; q <= 25; ++q) INPUT.LCPRSW(1, q) = 1;
    OPT.NPILE = NG;
    for (int p = 1; p <= 2; ++p) {
      PREP.NINC(p) = NINC[p];
      PREP.HINC(p) = HINC[p];
    }
    for (int g = 1; g <= NG; ++g) {
      WORK.IPROP(g) = PROP[g];
      WORK.ILSCRV(g) = 1;
      for (int j = 1; j <= 13; ++j) {
        WORK.PTOPG(g, j) = std::sin(0.7 * g + 0.3 * j) * std::pow(10.0, j % 4 - 2);
        WORK.PTOPL(g, j) = std::cos(0.9 * g + 0.4 * j) * std::pow(10.0, j % 3 - 1);
      }
      for (int s = 4; s <= last_slot(g); ++s)
        for (int q = 1; q <= 27; ++q) WORK.PRES(g, s, q) = std::sin(1.3 * g + 0.37 * s + 0.11 * q) * (1 + q % 4);
    }
    open_files();
  }
  void open_files() {
    for (int lu : {LUSUM, LUDATA, LURES, LURUN})
      chan_open(lu, (dir_ / ("ch" + std::to_string(lu))).string(), open_kind::emptied);
    FILES.FNPRES = (dir_ / "pres").string();
  }
  void TearDown() override {
    for (int lu : {LUSUM, LUDATA}) chan_close(lu);
    prep_test::TearDown();
  }
  void hinge(int g, int s, int q = 28) { WORK.PRES(g, s, q) = 1.0; }
  static double field(const std::string& l, std::size_t at, std::size_t w) { return std::stod(l.substr(at, w)); }
};

// The Min. and Max. tables: for every shown quantity the extreme over all
// groups of the extremes along each pile, the group that holds it and the
// depth along that group's pile.
TEST_F(pushover_results, AlongPileExtremesAreThoseOfThePileRows) {
  // Quantity 9: per-pile minima -5, -2, -1; the table keeps group 1's depth.
  const int deep[NG + 1] = {0, 9, 6, 14};
  const double low[NG + 1] = {0.0, -5.0, -2.0, -1.0};
  for (int g = 1; g <= NG; ++g) WORK.PRES(g, deep[g], 9) = low[g];
  pushover_pile_results(3);
  const auto sum = lines(LUSUM);
  for (const char* which : {"Min.", "Max."}) {
    const bool mn = which[1] == 'i';
    const int at = find(sum, std::string(10, ' ') + which);
    ASSERT_GE(at, 0) << which;
    const std::string &vals = sum[at], &piles = sum[at + 1], &depths = sum[at + 2];
    ASSERT_EQ(piles.rfind("       Pile N.  ", 0), 0u);
    for (std::size_t i = 0; i < SHOWN.size(); ++i) {
      const int q = SHOWN[i];
      double best = mn ? 1e300 : -1e300, depth = 0.0;
      int group = 0;
      for (int g = 1; g <= NG; ++g)
        for (int s = 4; s <= last_slot(g); ++s) {
          const double v = WORK.PRES(g, s, q);
          if (mn ? v < best : v > best) {
            best = v;
            group = g;
            depth = (s - 4) * HINC[PROP[g]];
          }
        }
      EXPECT_NEAR(field(vals, 14 + 12 * i, 12), best, 5e-4 * std::fabs(best)) << which << " " << q;
      EXPECT_EQ(std::stoi(piles.substr(16 + 12 * i, 6)), group) << which << " " << q;
      EXPECT_NEAR(field(depths, 14 + 12 * i, 12), depth, 1e-9) << which << " " << q;
    }
    EXPECT_EQ(vals.size(), 14 + 12 * SHOWN.size() + 1);  // WREOL's blank
  }
  const int at = find(sum, "          Min.");
  EXPECT_EQ(field(sum[at], 14 + 12 * 3, 12), -5.0);  // quantity 9 is the fourth shown
  EXPECT_EQ(sum[at + 2].substr(9, 5), "x( M)");
  EXPECT_NEAR(field(sum[at + 2], 14 + 12 * 3, 12), 5 * HINC[1], 1e-9);
}

// The local pile-head tables: the smallest and largest value of each column
// over the groups and the group where it lies.
TEST_F(pushover_results, PileHeadExtremesInPileAxes) {
  pushover_pile_results(3);
  const auto sum = lines(LUSUM);
  for (int sel = 1; sel <= 2; ++sel) {
    const int t = find(sum, sel == 1 ? "       * PILE TOP DISPLACEMENTS, LOCAL *" : "       * PILE TOP REACTIONS, LOCAL *");
    ASSERT_GE(t, 1);
    EXPECT_EQ(sum[t - 1], "");
    EXPECT_EQ(sum[t + 1].rfind(sel == 1 ? std::string(18, ' ') + " DISP. x, M   DISP. y, M"
                                        : std::string(17, ' ') + "  AXIAL, KN    LAT. y, KN",
                               0),
              0u)
        << sum[t + 1];
    for (int k = 0; k < 2; ++k) {
      const std::string& v = sum[t + 2 + 2 * k];
      const std::string& p = sum[t + 3 + 2 * k];
      ASSERT_EQ(v.rfind(k == 0 ? "       MINIMUM  " : "       MAXIMUM  ", 0), 0u) << v;
      ASSERT_EQ(p.rfind("       Pile N.     ", 0), 0u) << p;
      for (int j = 1; j <= 6; ++j) {
        const int c = j + (sel == 1 ? 0 : 6);
        double best = WORK.PTOPL(1, c);
        int group = 1;
        for (int g = 2; g <= NG; ++g)
          if (k == 0 ? WORK.PTOPL(g, c) < best : WORK.PTOPL(g, c) > best) {
            best = WORK.PTOPL(g, c);
            group = g;
          }
        EXPECT_NEAR(field(v, 16 + 13 * (j - 1), 13), best, 5e-4 * std::fabs(best)) << sel << k << j;
        EXPECT_EQ(std::stoi(p.substr(19 + 13 * (j - 1), 6)), group) << sel << k << j;
      }
    }
  }
  // The data-file blocks: one per group with the pile-head values.
  const auto dat = lines(LUDATA);
  EXPECT_EQ(dat.at(0), "      * COMPUTATION ON INDIVIDUAL PILE *");
  EXPECT_EQ(dat.at(1), "      * PILE GROUP *     1");
  EXPECT_EQ(dat.at(2), "      * PILE TOP DISP. AND REACT. GLOBAL");
  EXPECT_NEAR(field(dat.at(3), 5, 15), WORK.PTOPG(1, 1), 1e-8 * std::fabs(WORK.PTOPG(1, 1)));
  EXPECT_NEAR(field(dat.at(3), 5 + 6 * 17 + 5, 15), WORK.PTOPG(1, 7), 1e-8 * std::fabs(WORK.PTOPG(1, 7)));
  EXPECT_EQ(dat.at(6), "      * EFFECTS FOR LATERALLY LOADED PILE *");
  EXPECT_EQ(find(sum, "       * FORMATION OF PLASTIC HINGES"), -1);  // no hinge, no heading
}

// Hinge list: nodes 10, 11, 12 and 20 of group 1 make two hinges, the pile
// head of group 2 one at depth 0 (its own increment), group 3 one in y. The
// depths are converted to feet in every system but SI, and the heading says
// "(FT)" in the English system alone: the generic system labels "(M)" over
// the same converted depths.
TEST_F(pushover_results, HingeListOfTheYieldedSections) {
  struct units {
    int iu;
    const char* label;
    double ft;  // internal lengths per display length
  };
  for (const units u : {units{1, "(FT)", 12.0}, units{2, "(M) ", 1.0}, units{3, "(M) ", 12.0}}) {
    SCOPED_TRACE(u.iu);
    start(u.iu, 3);
    for (int s : {10, 11, 12, 20}) hinge(1, s);
    hinge(2, 4);
    hinge(3, 7, 29);
    pushover_pile_results(3);
    EXPECT_EQ(WORK.NHINGZ(1), 2);
    EXPECT_GT(WORK.HINGZ(1, 10), 0.0);
    EXPECT_EQ(WORK.HINGZ(1, 11), 0.0);
    EXPECT_EQ(WORK.HINGZ(1, 12), 0.0);
    EXPECT_EQ(WORK.NHINGZ(2), 1);
    EXPECT_EQ(WORK.NHINGZ(3), 0);
    EXPECT_EQ(WORK.NHINGY(3), 1);
    const auto sum = lines(LUSUM);
    const int h = find(sum, "       * FORMATION OF PLASTIC HINGES IN PILES *   ");
    ASSERT_GE(h, 1);
    EXPECT_EQ(sum[h + 2], std::string("        PILE     DIR          DEPTH  ") + u.label + "         ");
    const double d = 1.0 / u.ft;
    const struct {
      int g;
      const char* dir;
      double depth;
    } want[] = {{1, "Z-DIR", 6 * 0.5 * d}, {1, "Z-DIR", 16 * 0.5 * d}, {2, "Z-DIR", 0.0}, {3, "Y-DIR", 3 * 0.5 * d}};
    ASSERT_EQ(sum.size(), static_cast<std::size_t>(h + 3 + 4));
    for (int i = 0; i < 4; ++i) {
      const std::string& l = sum[static_cast<std::size_t>(h + 3 + i)];
      EXPECT_EQ(std::stoi(l.substr(5, 6)), want[i].g) << l;
      EXPECT_EQ(l.substr(16, 5), want[i].dir) << l;
      EXPECT_NEAR(field(l, 26, 13), want[i].depth, 1e-4) << l;
    }
    // Print option 2: the same lines on the results report.
    const auto res = lines(LURES);
    EXPECT_GE(find(res, "       * FORMATION OF PLASTIC HINGES IN PILES *"), 0);
    EXPECT_EQ(res.back(), sum.back());
    // The plane model's heading by the same rule, over a depth in the same
    // units: node 10 of group 1 lies 6 increments of 0.5 below the head.
    start(u.iu, 2);
    hinge(1, 10);
    pushover_pile_results(2);
    const auto plane = lines(LUSUM);
    const int p = find(plane, "       * FORMATION OF PLASTIC HINGES IN PILES *   ");
    ASSERT_GE(p, 1);
    EXPECT_EQ(plane[p + 2], std::string("        PILE                  DEPTH  ") + u.label + "         ");
    ASSERT_EQ(plane.size(), static_cast<std::size_t>(p + 4));
    EXPECT_NEAR(field(plane[p + 3], 26, 13), 6 * 0.5 * d, 1e-4) << plane[p + 3];
  }
}

// What reaches the results report: with print option 1 the pile-head
// tables (titles, column lines and their extremes, as the summary has them),
// nothing along the piles; with 0 nothing.
TEST_F(pushover_results, PrintOptionDecidesWhatTheResultsReportShows) {
  for (int kprint : {0, 1}) {
    SCOPED_TRACE(kprint);
    start(2, 3);
    CASEST.KPRINT = kprint;
    hinge(1, 8);
    pushover_pile_results(3);
    const auto res = lines(LURES);
    if (kprint == 0) {
      EXPECT_TRUE(res.empty());
      continue;
    }
    ASSERT_EQ(res.size(), 14u);
    EXPECT_EQ(res[1], "       * PILE TOP DISPLACEMENTS, LOCAL *");
    EXPECT_EQ(res[8], "       * PILE TOP REACTIONS, LOCAL *");
    // The summary report has everything; the results report its pile-head
    // tables line for line, and no along-pile extremes.
    const auto sum = lines(LUSUM);
    for (int table : {1, 8}) {
      const int at = find(sum, res[std::size_t(table)]);
      ASSERT_GE(at, 0);
      for (int k = 0; k < 6; ++k) EXPECT_EQ(res[std::size_t(table + k)], sum[std::size_t(at + k)]) << k;
      EXPECT_EQ(res[std::size_t(table + 2)].rfind("       MINIMUM  ", 0), 0u) << res[std::size_t(table + 2)];
    }
    EXPECT_LT(find(res, "          Max."), 0);
    EXPECT_GE(find(sum, "       MINIMUM  "), 0);
    EXPECT_GE(find(sum, "          Max."), 0);
    EXPECT_GE(find(sum, "       * FORMATION OF PLASTIC HINGES"), 0);
  }
}

// The plane model: three pile-head columns (four with the stress), no
// direction text, the along-pile columns of the plane model; one thread or
// four write the same bytes to every file.
TEST_F(pushover_results, PlaneColumnsAndTheSameBytesForAnyThreadCount) {
  std::string files[2][5];
  for (int run = 0; run < 2; ++run) {
    start(2, 2);
    CASEST.NTHREQ = run == 0 ? 1 : 4;
    for (int s : {7, 8, 9, 15}) hinge(3, s);
    pushover_pile_results(2);
    int i = 0;
    for (int lu : {LUSUM, LUDATA, LURES, LURUN}) files[run][i++] = text(lu);
    files[run][4] = read_file(FILES.FNPRES);
  }
  for (int i = 0; i < 5; ++i) EXPECT_EQ(files[0][i], files[1][i]) << i;

  const auto sum = lines(LUSUM);
  const int t = find(sum, "       * PILE TOP REACTIONS, LOCAL *");
  ASSERT_GE(t, 0);
  EXPECT_EQ(sum[t + 1], "");
  EXPECT_EQ(sum[t + 2], "       PILE GROUP   AXIAL, KN   LAT. y, KN   MOM z, KN- M  STRESS, KN/ M**2");
  const std::string& mn = sum[t + 3];
  ASSERT_EQ(mn.rfind("         MINIMUM   ", 0), 0u) << mn;
  // Four columns from position 20, 13 apart: axial, lateral, moment, stress.
  const int col[4] = {7, 8, 9, 13};
  for (int j = 0; j < 4; ++j) {
    const int c = col[j] - (j < 3 ? 3 : 6);  // plane slots 4..6, stress 7
    double best = 1e300;
    for (int g = 1; g <= NG; ++g) best = std::min(best, j < 3 ? WORK.PTOPL(g, c) : WORK.PTOPG(g, 7));
    EXPECT_NEAR(field(mn, 19 + 13 * j, 11), best, 5e-4 * std::fabs(best)) << j;
  }
  EXPECT_EQ(sum[t + 4].rfind("         Pile G.   ", 0), 0u);
  EXPECT_EQ(mn.size(), 19u + 4 * 13 + 1);
  // Along the piles only the plane columns: deflection, moment, shear, soil
  // reaction, stress, stiffness and load.
  const int mx = find(sum, "          Max.");
  ASSERT_GE(mx, 0);
  EXPECT_EQ(sum[mx].size(), 14u + 12 * 7 + 1);
  const int h = find(sum, "       * FORMATION OF PLASTIC HINGES IN PILES *   ");
  ASSERT_GE(h, 0);
  EXPECT_EQ(sum[h + 2], "        PILE                  DEPTH  (M)          ");
  ASSERT_EQ(sum.size(), static_cast<std::size_t>(h + 5));
  EXPECT_EQ(sum[h + 3], "          3                      1.5000 ");
  EXPECT_EQ(sum[h + 4], "          3                      5.5000 ");
  EXPECT_EQ(WORK.NHINGZ(3), 2);
  EXPECT_EQ(WORK.HINGZ(3, 8) + WORK.HINGZ(3, 9), 0.0);
}

// A pile-head value that is not a number: asterisks in the data file and the
// scratch record, one warning naming it, and a table that still prints.
TEST_F(pushover_results, AValueThatIsNotANumberPrintsAsAsterisksWithAWarning) {
  WORK.PTOPL(2, 8) = std::numeric_limits<double>::infinity();
  pushover_pile_results(3);
  const std::string dat = text(LUDATA);
  EXPECT_NE(dat.find("***************"), std::string::npos);
  EXPECT_EQ(dat.find("inf"), std::string::npos);
  int warned = 0;
  for (const auto& l : lines(LURUN))
    warned += l == "     ** WARNING **  VALUE NOT A NUMBER, PRINTED AS ASTERISKS: PILE GROUP     2, PILE TOP LAT. y";
  EXPECT_EQ(warned, 1);
  EXPECT_GE(find(lines(LUSUM), "       MAXIMUM  "), 0);
}

}  // namespace
}  // namespace karvo::test
