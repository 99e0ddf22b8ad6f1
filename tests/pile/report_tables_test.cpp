// Writers of the along-pile tables and of the pile result scratch file: node
// interval, print switches, the data-file column flags, extremes along a
// pile and over the groups, the scratch records read back, and values that
// are not numbers.
#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "model/casestate.h"
#include "model/files.h"
#include "model/input.h"
#include "model/reset_model.h"
#include "model/options.h"
#include "model/storage.h"
#include "pile/along_pile.h"
#include "pile/group_reports.h"
#include "pile/pile_records.h"
#include "prep_fixture.h"
#include "runctl/channels.h"
#include "runctl/runctl.h"

namespace karvo {
namespace {

class report_tables : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_model();
    UNITLB(1, 0);
    UNITHD(3);
    for (double& x : R.v) x = 0.0;
  }
  void TearDown() override { reset_model(); }
  along_table R;
};

std::vector<std::string> lines_of(const std::string& s) {
  std::vector<std::string> v;
  std::istringstream in(s);
  std::string l;
  while (std::getline(in, l)) v.push_back(l);
  return v;
}

// Depths of the rows of WRALONG (feet), read from their first field.
std::vector<double> row_depths(const report_text& t) {
  std::vector<double> d;
  for (const std::string& l : lines_of(t.str())) d.push_back(std::stod(l.substr(1, 12)));
  return d;
}

TEST_F(report_tables, NodeIntervalOfTheAlongPileRows) {
  print_switches sw;
  const int nn = 14;  // ten increments of 12 in: depths 0..10 ft
  struct row {
    int m;
    std::vector<double> depths;
  } cases[] = {{0, {0}}, {-3, {0}}, {10, {0, 10}}, {25, {0, 10}}, {3, {0, 3, 6, 9}}, {1, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}}};
  for (const row& c : cases) {
    report_text t;
    WRALONG(t, sw, nn, c.m, 12.0, R);
    EXPECT_EQ(row_depths(t), c.depths) << "interval " << c.m;
  }
  report_text none;
  WRALONG(none, sw, 3, 1, 12.0, R);
  EXPECT_TRUE(none.empty_text());
  // All switches off: the heading rows hold the leading cells only.
  report_text h;
  unit_heading(h, 0, sw);
  const auto hl = lines_of(h.str());
  ASSERT_EQ(hl.size(), 5u);
  EXPECT_EQ(hl[1], "        x      ");
  EXPECT_EQ(hl[4], "   **********  ");
  report_text p;
  unit_heading(p, 3, sw);
  EXPECT_EQ(lines_of(p.str()).size(), 4u);  // no asterisk row
}

TEST_F(report_tables, PrintSwitchesOfCasesCombinationsAndEnvelopes) {
  INPUT.NLCASE = 1;
  for (int q = 1; q <= 25; ++q) INPUT.LCPRSW(1, q) = 1, INPUT.CBPRSW(1, q) = 1, INPUT.PSWENC(q) = 1;
  CASEST.ILC = 1;
  print_switches sw;
  auto on = [&](std::initializer_list<int> qs) {
    std::vector<int> v;
    for (int q : qs) v.push_back(sw.sw[q]);
    return v;
  };
  // A load case, generated axial curve with the axial model: axial columns,
  // never the demand/capacity ratios nor rotations and hinges.
  CASEST.ICOMB = 0;
  PRSW(0, 0, 1, 3, sw);
  EXPECT_EQ(on({1, 5, 18, 24, 25, 26, 29}), (std::vector<int>{1, 1, 1, 0, 0, 0, 0}));
  // A user axial curve hides the axial columns.
  PRSW(0, 1, 1, 3, sw);
  EXPECT_EQ(on({1, 5, 6, 7, 8, 18, 2}), (std::vector<int>{0, 0, 0, 0, 0, 0, 1}));
  // A combination shows its ratios.
  CASEST.ICOMB = 1;
  PRSW(0, 0, 1, 3, sw);
  EXPECT_EQ(on({24, 25}), (std::vector<int>{1, 1}));
  // The plane model has no z columns.
  PRSW(0, 0, 1, 2, sw);
  EXPECT_EQ(on({3, 4, 10, 23, 2, 9}), (std::vector<int>{0, 0, 0, 0, 1, 1}));
  // Envelope of the cases: its own list.
  CASEST.ICOMB = 0;
  INPUT.PSWENC(9) = 0;
  PRSW(1, 0, 1, 3, sw);
  EXPECT_EQ(on({9, 12}), (std::vector<int>{0, 1}));
}

TEST_F(report_tables, DataBlockFlagsAndRows) {
  auto flags = [&](int curve, int kax, int icomb, int ndim) {
    report_text t;
    WRDIRS(t, 6, curve, kax, icomb, ndim, 12.0, R);
    const auto l = lines_of(t.str());
    std::vector<int> f;
    std::istringstream in(l.at(0));
    int x;
    while (in >> x) f.push_back(x);
    EXPECT_EQ(l.size(), 4u);  // the flags and nodes 4, 5, 6
    return f;
  };
  const auto gen = flags(0, 1, 1, 3);
  ASSERT_EQ(gen.size(), 30u);
  EXPECT_EQ(gen[0], 29);
  for (int q = 1; q <= 29; ++q) EXPECT_EQ(gen[q], 1) << q;
  const auto user = flags(1, 1, 0, 3);
  for (int q : {1, 5, 6, 7, 8, 18, 24, 25}) EXPECT_EQ(user[q], 0) << q;
  for (int q : {26, 27, 28, 29}) EXPECT_EQ(user[q], 1) << q;
  const auto plane = flags(0, 1, 1, 2);
  for (int q : {3, 4, 7, 8, 10, 11, 13, 14, 16, 17, 21, 23, 27, 29}) EXPECT_EQ(plane[q], 0) << q;
}

TEST_F(report_tables, ExtremesAlongAPileKeepTheShallowestNodeAndReadBack) {
  const int nn = 8;  // five nodes, 10 in apart
  const double q9[] = {-3.0, 5.0, -3.0, 5.0, 1.0};       // ties: shallowest wins
  const double q2[] = {2.5e-3, 1.23456e150, -4.0, 0.0, 7.0};  // an exponent of three digits
  for (int k = 4; k <= nn; ++k) {
    R(k, 9) = q9[k - 4] * 1000.0;
    R(k, 2) = q2[k - 4];
  }
  report_text t;
  WRPILE(t, 7, nn, 3, 10.0, R);
  const auto l = lines_of(t.str());
  ASSERT_EQ(l.size(), 4u);
  double vmin[29], dmin[29], vmax[29], dmax[29];
  EXPECT_EQ(pres_along_values(l[0], vmin), 7);
  EXPECT_EQ(pres_depth_values(l[1], dmin), "x(FT)");
  EXPECT_EQ(pres_along_values(l[2], vmax), 7);
  pres_depth_values(l[3], dmax);
  EXPECT_DOUBLE_EQ(vmin[8], -3000.0);
  EXPECT_DOUBLE_EQ(vmax[8], 5000.0);
  EXPECT_NEAR(dmin[8], 0.0, 1e-9);
  EXPECT_NEAR(dmax[8], 10.0 / 12.0, 1e-4);
  EXPECT_DOUBLE_EQ(vmin[1], -4.0);
  EXPECT_NEAR(vmax[1] / 1.23456e150, 1.0, 5e-5);  // five digits
  EXPECT_NEAR(dmax[1], 10.0 / 12.0, 1e-4);
}

TEST_F(report_tables, ExtremesOverTheGroupsKeepTheFirstGroupOnTies) {
  int imin[2], imax[2];
  double vmin[2], vmax[2];
  const double v[][2] = {{1.0, 4.0}, {1.0, 9.0}, {-2.0, 9.0}, {-2.0, 0.0}};
  for (int i = 1; i <= 4; ++i) MINMAX(i, 2, imin, imax, v[i - 1], vmin, vmax);
  EXPECT_EQ(vmin[0], -2.0);
  EXPECT_EQ(imin[0], 3);
  EXPECT_EQ(imax[0], 1);
  EXPECT_EQ(vmax[1], 9.0);
  EXPECT_EQ(imax[1], 2);
  EXPECT_EQ(imin[1], 4);
}

TEST_F(report_tables, PileTopRecordsReadBackAndAValueThatIsNotANumber) {
  double G[14], L[14];
  for (int j = 1; j <= 13; ++j) G[j] = L[j] = j * 1.5e-3 * std::pow(-10.0, j % 5);
  G[8] = std::numeric_limits<double>::quiet_NaN();
  report_text t;
  top_records(t, 12, G, L);
  const auto l = lines_of(t.str());
  ASSERT_EQ(l.size(), 4u);
  double v[7];
  EXPECT_EQ(pres_top_values(l[0], 6, v), 12);
  for (int j = 0; j < 6; ++j) EXPECT_NEAR(v[j], G[j + 1], 1e-5 * std::fabs(G[j + 1])) << j;
  EXPECT_EQ(pres_top_values(l[3], 7, v), 12);
  for (int j = 0; j < 6; ++j) EXPECT_NEAR(v[j], L[j + 7], 1e-5 * std::fabs(L[j + 7])) << j;
  EXPECT_NEAR(v[6], G[13], 1e-5 * std::fabs(G[13]));
  // The value that is not a number: asterisks in its field, read as 0, and
  // named once.
  EXPECT_NE(l[1].find("************"), std::string::npos);
  EXPECT_EQ(l[1].find("nan"), std::string::npos);
  pres_top_values(l[1], 7, v);
  EXPECT_EQ(v[1], 0.0);
  ASSERT_EQ(t.bad().size(), 1u);
  EXPECT_EQ(value_tag_name(t.bad()[0]), "PILE TOP FOR. Y");
  EXPECT_EQ(value_tag_name(9), "MOMENT z-DIR");
}

// The summary pile-top table of the plane model from its scratch records:
// the number read from a record is printed, the extremes name the position;
// on ties the lower position; records that end early end the table.
TEST_F(report_tables, PlaneSummaryTableNamesPositionsAndTheLowerGroupOnTies) {
  namespace fs = std::filesystem;
  const fs::path dir = test::scratch_dir("karvo_plane_top");
  ASSERT_FALSE(dir.empty());
  ASSERT_TRUE(chan_open(LUSUM, (dir / "sum").string(), open_kind::emptied));
  ASSERT_TRUE(chan_open(LUSUMS, (dir / "sums").string(), open_kind::emptied));
  const int DISP[3] = {1, 2, 6}, FORCE[3] = {7, 8, 12};
  // Forces (X, Y, moment) and stress of three groups; the second record
  // block carries the number 7.
  const double F[3][4] = {{10.0, 5.0, 1.0, 20.0}, {10.0, -3.0, 2.0, 30.0}, {4.0, 5.0, -1.0, 25.0}};
  const int number[3] = {1, 7, 3};
  report_text t;
  for (int i = 0; i < 3; ++i) {
    double G[14] = {}, L[14] = {};
    for (int k = 0; k < 3; ++k) G[FORCE[k]] = L[FORCE[k]] = F[i][k];
    G[13] = F[i][3];
    top_records(t, number[i], G, L, DISP, FORCE, 3);
    WRPILE(t, number[i], 5, 2, 1.0, R);
  }
  const pres_records pres = split_pres(t.str());
  ASSERT_EQ(pres.groups(), 3);
  EXPECT_EQ(pres_top_values_2d(pres.record(2, 2), 4, std::array<double, 4>().data()), 7);
  print_switches sw;
  WRPTOP(1, 2, pres, 3, sw, 2);
  WRPTOP(2, 1, pres, 5, sw, 2);  // five groups asked, three recorded
  chan_close(LUSUM);
  chan_close(LUSUMS);
  std::ifstream in(dir / "sum");
  std::stringstream ss;
  ss << in.rdbuf();
  const auto sum = lines_of(ss.str());
  fs::remove_all(dir);
  ASSERT_GE(sum.size(), 13u);
  EXPECT_EQ(sum[1], "       * PILE TOP REACTIONS *");
  // Rows: 7 blanks, the number in 6 columns, 6 blanks, then 11-column reals
  // each followed by 2 blanks; the line's closing blank.
  EXPECT_EQ(sum[6], "            7           10.000      -3.0000       2.0000       30.000   ");
  EXPECT_EQ(sum[9], "         MINIMUM        4.0000      -3.0000      -1.0000       20.000   ");
  EXPECT_EQ(sum[10], "         Pile G.        3            2            3            1 ");
  EXPECT_EQ(sum[11], "         MAXIMUM        10.000       5.0000       2.0000       30.000   ");
  EXPECT_EQ(sum[12], "         Pile G.        1            1            2            2 ");
  // The displacement table stops after the three groups recorded.
  int rows = 0;
  for (std::size_t i = 13; i < sum.size() && sum[i].rfind("         MINIMUM", 0) != 0; ++i)
    rows += sum[i].size() > 13 && sum[i][12] != ' ' && sum[i][7] == ' ';
  EXPECT_EQ(rows, 3);
}


// The stress table of the spatial summary: one value column (the seventh
// value of record 4) and its closing lines on the summary report only. The
// line of the group numbers is 5 blanks, "  Pile N. ", 4 blanks and the
// group number of the seventh value in 7 columns, then the closing blank;
// the stress minimum of group 3 and maximum of group 2 by hand.
TEST_F(report_tables, SpatialStressTablePrintsTheSeventhGroupNumberInSevenColumns) {
  namespace fs = std::filesystem;
  const fs::path dir = test::scratch_dir("karvo_stress_top");
  ASSERT_FALSE(dir.empty());
  ASSERT_TRUE(chan_open(LUSUM, (dir / "sum").string(), open_kind::emptied));
  ASSERT_TRUE(chan_open(LUSUMS, (dir / "sums").string(), open_kind::emptied));
  const double stress[3] = {20.0, 35.0, 10.0};
  report_text t;
  for (int g = 1; g <= 3; ++g) {
    double G[14] = {}, L[14] = {};
    for (int j = 1; j <= 12; ++j) G[j] = L[j] = 0.5 * j * g;
    G[13] = stress[g - 1];
    top_records(t, g, G, L);
    WRPILE(t, g, 5, 3, 1.0, R);
  }
  const pres_records pres = split_pres(t.str());
  ASSERT_EQ(pres.groups(), 3);
  print_switches sw;
  WRPTOP(2, 3, pres, 3, sw, 3);
  chan_close(LUSUM);
  chan_close(LUSUMS);
  auto read = [&](const char* name) {
    std::ifstream in(dir / name);
    std::stringstream ss;
    ss << in.rdbuf();
    return lines_of(ss.str());
  };
  const auto sum = read("sum"), sums = read("sums");
  fs::remove_all(dir);
  EXPECT_TRUE(sums.empty());  // the stress table's lines go to the summary report only
  int at = -1;
  for (std::size_t i = 0; i < sum.size(); ++i)
    if (sum[i].rfind("       Pile N.", 0) == 0) {
      at = static_cast<int>(i);
      break;
    }
  ASSERT_GE(at, 1);
  ASSERT_LT(at + 2, static_cast<int>(sum.size()));
  struct extreme {
    const std::string& values;
    const std::string& groups;
    const char* label;
    double value;
    int group;
  } rows[] = {{sum[at - 1], sum[at], "  MINIMUM  ", 10.0, 3}, {sum[at + 1], sum[at + 2], "  MAXIMUM  ", 35.0, 2}};
  for (const extreme& e : rows) {
    SCOPED_TRACE(e.label);
    // 5 blanks, the label (11), one real of 13 columns, the closing blank.
    ASSERT_EQ(e.values.size(), 5u + 11u + 13u + 1u) << e.values;
    EXPECT_EQ(e.values.substr(0, 5), std::string(5, ' '));
    EXPECT_EQ(e.values.substr(5, 11), e.label);
    EXPECT_NEAR(std::stod(e.values.substr(16, 13)), e.value, 1e-9);
    // 5 blanks, "  Pile N. " (10), 4 blanks, the number in 7 columns, the
    // closing blank.
    ASSERT_EQ(e.groups.size(), 5u + 10u + 4u + 7u + 1u) << e.groups;
    EXPECT_EQ(e.groups.substr(0, 5), std::string(5, ' '));
    EXPECT_EQ(e.groups.substr(5, 10), "  Pile N. ");
    EXPECT_EQ(e.groups.substr(15, 4), std::string(4, ' '));
    EXPECT_EQ(e.groups.substr(19, 7), std::string(6, ' ') + std::to_string(e.group));
    EXPECT_EQ(e.groups.substr(26), " ");
  }
}


// The reduction-factor table is one writer for both models: the plane
// model's title names the groups only, the spatial one's the combined
// directions; every other line is the same, for either heading form.
class reduction_table : public test::prep_test {};

TEST_F(reduction_table, OfEitherModelDiffersOnlyInItsTitle) {
  OPT.NPILE = 2;
  WORK.PFACY(1) = 0.75;
  WORK.PFACY(2) = 0.5;
  WORK.YFACY(1) = WORK.YFACY(2) = 1.0;
  auto table = [&](int ndim) {
    for (int lu : {LURES, LUSUM, LUDATA}) EXPECT_TRUE(open_empty(lu));
    reduction_factor_table(ndim);
    std::vector<std::string> out;
    for (int lu : {LURES, LUSUM, LUDATA}) {
      const auto l = lines(lu);
      out.insert(out.end(), l.begin(), l.end());
      chan_close(lu);
    }
    return out;
  };
  const std::string title = "       REDUCTION FACTORS FOR CLOSELY-SPACED PILE GROUPS";
  for (int kredf : {2, 3}) {
    SCOPED_TRACE(kredf);
    OPT.KREDF = kredf;
    const auto plane = table(2), space = table(3);
    ASSERT_EQ(plane.size(), space.size());
    // Results and summary: 6 heading lines with the movement form, 5 with the
    // predefined one, then 2 rows each; data file: its title and 2 rows.
    const std::size_t block = (kredf == 2 ? 6u : 5u) + 2u;
    ASSERT_EQ(plane.size(), 2 * block + 3);
    for (std::size_t i = 0; i < plane.size(); ++i) {
      if (i == 1 || i == block + 1) {
        EXPECT_EQ(plane[i], title);
        EXPECT_EQ(space[i], title + ", COMBINED Y AND Z DIRECTIONS");
      } else {
        EXPECT_EQ(plane[i], space[i]) << i;
      }
    }
    EXPECT_EQ(plane[2], kredf == 2 ? "       ESTIMATED USING MOVEMENT IN THE DIRECTION OF PILE CAP DISPLACEMENTS"
                                   : "       USING A PREDEFINED MOVEMENT" + std::string(40, ' '));
  }
}
}  // namespace
}  // namespace karvo
