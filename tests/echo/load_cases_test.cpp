// Table C: the loads of a case and their resultant at the origin (checked by
// hand), the defaults written into the case records, the controls passed
// through the current-case state, combinations and the load sets.
#include <gtest/gtest.h>

#include <cmath>

#include "echo/echo_stages.h"
#include "model/casestate.h"
#include "model/pystate.h"
#include "prep_fixture.h"
#include "table_support.h"

namespace karvo {
namespace {

using test::numbers;

class LoadCases : public test::prep_test {
 protected:
  // English units with forces in kips, dimension ndim.
  void kips(int ndim) {
    TearDown();
    setup(1, ndim);
    OPT.IKIPS = 1;
    UNITLB(1, 1);
  }
  // Case lc with its controls; static loading.
  void plain_case(int lc, const char* name) {
    input_tables& t = INPUT;
    t.NLCASE = std::max(t.NLCASE, lc);
    t.LCNAME(lc).set(name);
    t.LCSCALE(lc) = 1.0;
    t.LCICTL(lc, 4) = 1;
    t.LCICTL(lc, 6) = 100 + lc;
    t.LCICTL(lc, 7) = 200 + lc;
    t.LCRCTL(lc, 1) = 1.0e-5 * lc;
    t.LCRCTL(lc, 2) = 2.0e-5;
    t.LCRCTL(lc, 3) = 1.0;
    t.LCRCTL(lc, 4) = 0.05;
  }
  // Concentrated load n of case lc, columns in record order.
  void load(int lc, int n, std::initializer_list<double> cols) {
    INPUT.NCLOAD(lc) = std::max(INPUT.NCLOAD(lc), n);
    int c = 0;
    for (double v : cols) INPUT.CLOAD(lc, n, ++c) = v;
  }
  std::vector<std::string> run() {
    echo_load_cases();
    return lines(LUECHO);
  }
  // Numbers of the line after the line that starts with prefix.
  std::vector<double> row_after(const std::vector<std::string>& v, const std::string& prefix,
                                int from = 0) {
    const int i = find(v, prefix, from);
    EXPECT_GE(i, 0) << prefix;
    return i < 0 || i + 1 >= int(v.size()) ? std::vector<double>{} : numbers(v[i + 1]);
  }
};

// Vertical 10 kips, Y 2 kips, moment about Z 5 kip-in, Z 3 kips at
// (x, y, z) = (1 ft, 2 ft, -1 ft). By hand, in kip and inch:
//   MX = y HZ - z HY = 24(3) + 12(2) = 96
//   MY = z V - x HZ = -12(10) - 12(3) = -156
//   MZ = 5 + x HY - y V = 5 + 24 - 240 = -211
// and with a scale factor of 2 the resultant doubles while the listed load stays.
TEST_F(LoadCases, LoadAtAnOffsetAndItsResultantAtTheOrigin3D) {
  kips(3);
  plain_case(1, "OFFSET");
  INPUT.LCSCALE(1) = 2.0;
  load(1, 1, {10000.0, 2000.0, 5000.0, 3000.0, 0.0, 0.0, 12.0, 24.0, -12.0});
  const auto v = run();
  // Columns of the listing: vertical, Y, Z, moment X, Y, Z, then X, Y, Z.
  const int h = find(v, "    NL  VERT.LOAD HR.LOAD Y HR.LOAD Z  MOMENT X  MOMENT Y  MOMENT Z");
  ASSERT_GE(h, 0);
  EXPECT_EQ(v[h + 1].substr(0, 37), "           KIP       KIP       KIP   ");
  const std::vector<double> row = numbers(v[h + 2]);
  const std::vector<double> want = {1, 10, 2, 3, 0, 0, 5, 1, 2, -1};
  ASSERT_EQ(row.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) EXPECT_DOUBLE_EQ(row[i], want[i]) << i;
  const auto f = row_after(v, "            VER.LOAD X,KIP");
  const auto m = row_after(v, "            MOMENT X,KIP-IN");
  ASSERT_EQ(f.size(), 3u);
  ASSERT_EQ(m.size(), 3u);
  EXPECT_DOUBLE_EQ(f[0], 20.0);
  EXPECT_DOUBLE_EQ(f[1], 4.0);
  EXPECT_DOUBLE_EQ(f[2], 6.0);
  EXPECT_DOUBLE_EQ(m[0], 192.0);
  EXPECT_DOUBLE_EQ(m[1], -312.0);
  EXPECT_DOUBLE_EQ(m[2], -422.0);
}

// The plane model reads vertical, horizontal and moment (the first three
// columns) and X, Y: 10 kips at Y = 2 ft gives MZ = -240 kip-in.
TEST_F(LoadCases, PlaneModelLoadAndResultant) {
  kips(2);
  plain_case(1, "PLANE");
  load(1, 1, {10000.0, 0.0, 0.0, 7.0e5, 7.0e5, 7.0e5, 0.0, 24.0, 99.0});
  const auto v = run();
  const auto row = row_after(v, "       NL     VERT.LOAD     HOR.LOAD      MOMENT      COORD X");
  EXPECT_EQ(row_after(v, "       NL     VERT.LOAD").size(), 0u);  // the unit line follows
  const int h = find(v, "       NL     VERT.LOAD");
  ASSERT_GE(h, 0);
  const auto r = numbers(v[h + 2]);
  ASSERT_EQ(r.size(), 6u);
  EXPECT_DOUBLE_EQ(r[1], 10.0);
  EXPECT_DOUBLE_EQ(r[5], 2.0);
  const auto eq = row_after(v, "              VER.LOAD X,KIP    HOR.LOAD Y,KIP    MOMENT,KIP-IN");
  ASSERT_EQ(eq.size(), 3u);
  EXPECT_DOUBLE_EQ(eq[0], 10.0);
  EXPECT_DOUBLE_EQ(eq[1], 0.0);
  EXPECT_DOUBLE_EQ(eq[2], -240.0);
}

// A case given at a point lists its loads and a zero resultant; its point
// values follow per degree of freedom.
TEST_F(LoadCases, CaseGivenAtAPointHasNoResultant) {
  plain_case(1, "POINT");
  load(1, 1, {100.0, 20.0, 5.0});
  INPUT.LCSPEC(1) = 1;
  INPUT.ISPEC(1, 1) = 0;           // DOF 1: displacement given
  INPUT.SPECV(1, 1) = 0.25;
  INPUT.ISPEC(1, 2) = 1;           // DOF 2: load given
  INPUT.SPECV(1, 4) = 500.0;
  INPUT.SPECV(1, 13) = 24.0;       // point X = 2 ft
  const auto v = run();
  EXPECT_EQ(row_after(v, "            VER.LOAD X,LBS"), (std::vector<double>{0, 0, 0}));
  const int d1 = find(v, "     - DOF 1 ,      VERT. DISP, IN");
  const int d2 = find(v, "     - DOF 2 ,      HOR.LOAD Y,LBS");
  ASSERT_GE(d1, 0);
  ASSERT_GE(d2, 0);
  EXPECT_DOUBLE_EQ(numbers(v[d1]).back(), 0.25);
  EXPECT_DOUBLE_EQ(numbers(v[d2]).back(), 500.0);
  const int x = find(v, "     - LOCATION       COORD. X, FT");
  ASSERT_GE(x, 0);
  EXPECT_DOUBLE_EQ(numbers(v[x]).back(), 2.0);
  EXPECT_GE(find(v, "     - LOCATION       COORD. Z, FT"), 0);
}

// A stiffness estimation without levels gets ten, written into the case
// record: 0.1 and log10(i) for i = 2..10; a pushover case without points gets
// 0.1, 0.2, ..., 1.0. The current-case controls hold the last case's values.
TEST_F(LoadCases, EstimationAndPushoverDefaultsAreWrittenIntoTheCaseRecords) {
  plain_case(1, "STIFFNESS");
  INPUT.LCTYPE(1, 2) = 11;
  plain_case(2, "PUSHOVER");
  INPUT.LCPUSH(2) = 1;
  INPUT.IPHOLD(2, 7) = 1;
  const auto v = run();
  EXPECT_EQ(INPUT.NFACT(1), 10);
  EXPECT_DOUBLE_EQ(INPUT.FACT(1, 1), 0.1);
  for (int i = 2; i <= 10; ++i) EXPECT_DOUBLE_EQ(INPUT.FACT(1, i), std::log10(double(i))) << i;
  EXPECT_NEAR(INPUT.FACT(1, 2), 0.30103, 5e-6);
  EXPECT_EQ(INPUT.LCNPP(2), 10);
  for (int i = 1; i <= 10; ++i) EXPECT_NEAR(INPUT.PFACT(2, i), 0.1 * i, 1e-15) << i;
  // Listed: ten levels, ten factors.
  const int l = find(v, "       NL       LOAD LEVEL");
  ASSERT_GE(l, 0);
  EXPECT_NEAR(numbers(v[l + 10])[1], 1.0, 1e-12);
  EXPECT_GE(find(v, "  -  D. LOAD   WILL BE KEPT CONSTANT FOR THE ANALYSIS"), 0);
  EXPECT_GE(find(v, "  -  RX, MX    WILL CHANGE FOR THE ANALYSIS"), 0);
  // The last case's controls.
  EXPECT_EQ(CASEST.KEST, 0);
  EXPECT_EQ(CASEST.NPUSHC, 1);
  EXPECT_EQ(CASEST.NPPTSC, 10);
  EXPECT_EQ(CASEST.MAXCAP, 102);
  EXPECT_EQ(CASEST.MAXLLP, 202);
  EXPECT_DOUBLE_EQ(CASEST.TOLCAP, 2.0e-5);
  EXPECT_EQ(PYST.KLOAD, 1);
}

// With more than twelve values the last twelve are controls: 15 values give
// three displacement levels and a target displacement in Y.
TEST_F(LoadCases, EstimationControlsAfterTheLevels) {
  plain_case(1, "TARGET");
  INPUT.LCTYPE(1, 2) = 11;
  INPUT.NFACT(1) = 15;
  // Levels 1..3, then P1 = 1 (target deflection), P2 = 2 (in Y), P4 = 0.75,
  // P9 = 5 % tolerance, P10 = 20 iterations, P11 = 1 (axial loads).
  const double f[15] = {0.2, 0.5, 1.0, 1.0, 2.0, 0, 0.75, 0, 0, 0, 0, 5.0, 20.0, 1.0, 0};
  for (int i = 1; i <= 15; ++i) INPUT.FACT(1, i) = f[i - 1];
  const auto v = run();
  EXPECT_EQ(INPUT.NFACT(1), 15);
  EXPECT_GE(find(v, "     - CONSIDER AXIAL LOADS IN PILES"), 0);
  EXPECT_GE(find(v, "     - BASED ON TARGET DEFLECTION   "), 0);
  const int d = find(v, "       DISPLACEMENT Y = ");
  ASSERT_GE(d, 0);
  EXPECT_DOUBLE_EQ(numbers(v[d])[0], 0.75);
  EXPECT_EQ(v[d].substr(v[d].size() - 4), " IN ");
  EXPECT_EQ(numbers(v[d + 1]), (std::vector<double>{5.0}));
  EXPECT_EQ(v[d + 2], "       ITERATIONS     =    20 ");
  const int l = find(v, "       NL       DISP. LEVEL");
  ASSERT_GE(l, 0);
  EXPECT_EQ(numbers(v[l + 3]), (std::vector<double>{3, 1.0}));
  EXPECT_TRUE(l + 4 >= int(v.size()) || numbers(v[l + 4]).size() != 2u);
}

// Distributed loads read AXIS 1 as GLOBAL, soil movements as LOCAL; a plane
// pushover lists five components; loading code 2 prints no loading line.
TEST_F(LoadCases, AxisCodingPlanePushoverAndLoading) {
  TearDown();
  setup(1, 2);
  plain_case(1, "ENTRIES");
  INPUT.LCICTL(1, 4) = 2;
  INPUT.NDLOAD(1) = INPUT.NSMOVE(1) = 1;
  INPUT.IDLOAD(1, 1, 2) = INPUT.ISMOVE(1, 1, 2) = 1;
  INPUT.LCPUSH(1) = 1;
  INPUT.LCNPP(1) = 2;
  const auto v = run();
  const int dl = find(v, "     * DISTRIBUTED LOADS *");
  const int sm = find(v, "     * SOIL MOVEMENT *");
  ASSERT_GE(dl, 0);
  ASSERT_GE(sm, 0);
  EXPECT_EQ(v[dl + 3].substr(0, 18), "        1   GLOBAL");
  EXPECT_EQ(v[sm + 3].substr(0, 18), "        1   LOCAL ");
  int n = 0;
  for (const std::string& s : v) n += s.compare(0, 5, "  -  ") == 0;
  EXPECT_EQ(n, 5);
  EXPECT_EQ(INPUT.LCNPP(1), 2);  // points given: no default
  EXPECT_LT(find(v, "     * THE LOADING IS"), 0);
}

// A combination lists its members with the case names cut to 26 characters;
// its controls go through the current-case state, the case-only controls
// stay those of the last case.
TEST_F(LoadCases, CombinationMembersAndControls) {
  plain_case(1, "A VERY LONG CASE NAME THAT IS CUT HERE");
  INPUT.LCTYPE(1, 2) = 3;
  INPUT.NFACT(1) = 2;
  input_tables& t = INPUT;
  t.NLCOMB = 1;
  t.CBNAME(1).set("ULTIMATE");
  t.CBRF(1, 1) = 0.9;
  t.CBRF(1, 2) = 0.75;
  t.NCBMEM(1) = 1;
  t.CBCASE(1, 1) = 1;
  t.CBFACT(1, 1) = 1.4;
  t.CBICTL(1, 4) = 0;
  t.CBICTL(1, 5) = 20;
  t.CBICTL(1, 6) = 55;
  t.CBIPRT(1, 1) = 2;
  t.CBIPRT(1, 2) = 3;
  t.CBRCTL(1, 1) = 7.0e-4;
  const auto v = run();
  const int m = find(v, "       NL     LOAD NUMBER         LOAD NAME");
  ASSERT_GE(m, 0);
  EXPECT_EQ(v[m + 1].substr(0, 55),
            "        1         1          A VERY LONG CASE NAME THAT");
  EXPECT_DOUBLE_EQ(numbers(v[m + 1]).back(), 1.4);
  EXPECT_GE(find(v, "     NO. OF CYCLES =       20."), 0);
  EXPECT_GE(find(v, "         PRINT RESULTS EVERY     3NODE(S)"), 0);
  EXPECT_EQ(CASEST.MAXCAP, 55);
  EXPECT_DOUBLE_EQ(CASEST.TOLCAP, 7.0e-4);
  EXPECT_DOUBLE_EQ(CASEST.RFBEND, 0.9);
  EXPECT_DOUBLE_EQ(CASEST.RFSHEAR, 0.75);
  EXPECT_EQ(PYST.KLOAD, 0);
  EXPECT_DOUBLE_EQ(PYST.CYCLES, 20.0);
  EXPECT_EQ(CASEST.KEST, 3);   // the last case's
  EXPECT_EQ(CASEST.NFACTC, 2);
}

// Load sets: depths in feet, loads per length in the force label.
TEST_F(LoadCases, DistributedLoadSetPoints) {
  INPUT.NDLSET = 1;
  WORK.NPDLSET(1) = 2;
  WORK.DLSET(1, 1, 1) = 0.0;
  WORK.DLSET(1, 1, 2) = 50.0;
  WORK.DLSET(1, 2, 1) = 120.0;
  WORK.DLSET(1, 2, 2) = 75.0;
  const auto v = run();
  const int h = find(v, "       NL           DEPTH         LOAD ");
  ASSERT_GE(h, 0);
  EXPECT_EQ(v[h + 1], "                    (FT)        (LBS/IN)");
  EXPECT_EQ(numbers(v[h + 3]), (std::vector<double>{2, 10.0, 75.0}));
}

}  // namespace
}  // namespace karvo
