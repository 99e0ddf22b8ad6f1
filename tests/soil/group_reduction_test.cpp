// Reductions for closely spaced piles: pair factors against the published
// expressions evaluated by hand, group means, and the guarded cases.
#include <gtest/gtest.h>

#include <cmath>

#include "model/files.h"
#include "model/options.h"
#include "model/prepared.h"
#include "model/status.h"
#include "model/storage.h"
#include "soil/soil.h"
#include "soil/soil_fixture.h"

namespace karvo {
namespace {

constexpr double B = 24.0;  // pile diameter, inches

class GroupReduction : public ::testing::Test {
 protected:
  void SetUp() override {
    test::soil_setup();
    for (auto* a : {&WORK.NOPILE, &WORK.YCOOR, &WORK.ZCOOR, &WORK.SPACING, &WORK.YHEAD})
      a->zero();
    for (auto* a : {&WORK.PFACZ, &WORK.YFACZ}) a->fill(7.0);  // overwritten by the estimate
    WORK.PFACY.fill(7.0);
    WORK.YFACY.fill(7.0);
    PREP.DIATOP(1, 1) = B;
  }
  void TearDown() override { test::soil_teardown(); }
  // A 3-D pile group (one pile) at (y, z) in diameters.
  static void pile3(int g, double y, double z, int prop = 1) {
    WORK.NOPILE(g) = 1.0;
    WORK.YCOOR(g) = y * B;
    WORK.ZCOOR(g) = z * B;
    WORK.IPROP(g) = prop;
  }
  static void model(int ndim, int npile) {
    OPT.NDIM = ndim;
    OPT.NPILE = npile;
  }
};

// Hand values: 0.64 3^0.34 = 0.92982, 0.70 3^0.26 = 0.93143, 0.48 3^0.38 = 0.72870.
TEST_F(GroupReduction, PairsSideBySideAndInLine) {
  struct row {
    double y2, z2, s;  // second pile; first at the origin
    double f1, f2;     // expected factors of piles 1 and 2
  };
  const row rows[] = {
      {0.0, 1.0, 1.0, 0.64, 0.64},          // side by side, one diameter
      {0.0, 3.0, 1.0, 0.92982, 0.92982},    // side by side, three diameters
      {0.0, 5.5, 1.0, 1.0, 1.0},            // beyond five diameters
      {3.0, 0.0, 1.0, 0.72870, 0.93143},    // in line: pile 2 ahead (leading)
      {3.0, 0.0, -1.0, 0.93143, 0.72870},   // the other way: pile 1 leads
      {8.5, 0.0, 1.0, 1.0, 1.0},            // beyond eight diameters
  };
  for (const row& r : rows) {
    model(3, 2);
    pile3(1, 0.0, 0.0);
    pile3(2, r.y2, r.z2);
    ASSERT_EQ(CSFACY(r.s), ST_OK);
    EXPECT_NEAR(WORK.PFACY(1), r.f1, 5e-5) << r.y2 << " " << r.z2 << " " << r.s;
    EXPECT_NEAR(WORK.PFACY(2), r.f2, 5e-5) << r.y2 << " " << r.z2 << " " << r.s;
    EXPECT_EQ(WORK.YFACY(1), 1.0);
    EXPECT_EQ(WORK.YFACY(2), 1.0);
    EXPECT_EQ(WORK.YHEAD(2), WORK.YCOOR(2));
  }
}

// Skewed pair at u = 1.5, v = 2 diameters: r = 2.5, sin = 0.8, cos = 0.6;
// fs = 0.64 2.5^0.34 = 0.87395, leading fl = 0.70 2.5^0.26 = 0.88830,
// trailing fl = 0.48 2.5^0.38 = 0.67994; f = sqrt((0.8 fs)^2 + (0.6 fl)^2).
TEST_F(GroupReduction, SkewedPair) {
  model(3, 2);
  pile3(1, 0.0, 0.0);
  pile3(2, 1.5, 2.0);
  ASSERT_EQ(CSFACY(1.0), ST_OK);
  EXPECT_NEAR(WORK.PFACY(2), std::hypot(0.8 * 0.87395, 0.6 * 0.88830), 5e-5);  // 0.87914, leading
  EXPECT_NEAR(WORK.PFACY(1), std::hypot(0.8 * 0.87395, 0.6 * 0.67994), 5e-5);  // 0.80948, trailing
  EXPECT_NEAR(WORK.PFACY(2), 0.87914, 5e-5);
  EXPECT_NEAR(WORK.PFACY(1), 0.80948, 5e-5);
  // Along Z the same pair is skewed the other way round: u = 2, v = 1.5.
  const double py1 = WORK.PFACY(1);
  ASSERT_EQ(CSFACZ(1.0), ST_OK);
  const double fs = 0.64 * std::pow(2.5, 0.34), fl = 0.70 * std::pow(2.5, 0.26),
               ft = 0.48 * std::pow(2.5, 0.38);
  EXPECT_NEAR(WORK.PFACZ(2), std::hypot(0.6 * fs, 0.8 * fl), 5e-5);
  EXPECT_NEAR(WORK.PFACZ(1), std::hypot(0.6 * fs, 0.8 * ft), 5e-5);
  EXPECT_EQ(WORK.YFACZ(1), 1.0);
  EXPECT_EQ(WORK.PFACY(1), py1);  // the Y values are left alone
}

// A two-dimensional group of three piles at 3b: piles at 0 and +-3b; the
// centre pile 0.92982^2 = 0.86457, the outer ones 0.92982 (6b apart: 1);
// group mean 0.90807.
TEST_F(GroupReduction, RowOfThreePiles) {
  model(2, 1);
  WORK.NOPILE(1) = 3.7;  // truncated to 3
  WORK.SPACING(1) = 3.0 * B;
  WORK.IPROP(1) = 1;
  ASSERT_EQ(CSFACY(1.0), ST_OK);
  EXPECT_NEAR(WORK.PFACY(1), (0.86457 + 2 * 0.92982) / 3, 5e-5);
  EXPECT_NEAR(WORK.PFACY(1), 0.90807, 5e-5);
  EXPECT_EQ(WORK.YFACY(1), 1.0);
}

// A two-dimensional row of two piles (even count at +-S/2) beside a second
// group of one pile 3b ahead of the row's centre line.
TEST_F(GroupReduction, EvenRowAndSecondGroup) {
  model(2, 2);
  WORK.NOPILE(1) = 2.0;
  WORK.SPACING(1) = 2.0 * B;  // piles at z = +-1b
  WORK.IPROP(1) = 1;
  WORK.NOPILE(2) = 1.0;
  WORK.YCOOR(2) = 3.0 * B;  // z = 0
  WORK.IPROP(2) = 1;
  ASSERT_EQ(CSFACY(1.0), ST_OK);
  // Each row pile: side by side 2b (0.64 2^0.34), skewed trailing to group 2
  // at u = -3, v = +-1.
  const double r = std::sqrt(10.0), th = std::atan(1.0 / 3.0);
  const double fside = 0.64 * std::pow(2.0, 0.34);
  auto skew = [&](double fl) {
    return std::fmin(1.0, std::hypot(std::fmin(1.0, 0.64 * std::pow(r, 0.34)) * std::sin(th),
                                     std::fmin(1.0, fl) * std::cos(th)));
  };
  const double ftrail = skew(0.48 * std::pow(r, 0.38)), flead = skew(0.70 * std::pow(r, 0.26));
  EXPECT_NEAR(WORK.PFACY(1), fside * ftrail, 1e-5);
  EXPECT_NEAR(WORK.PFACY(2), flead * flead, 1e-5);
}

TEST_F(GroupReduction, SinglePileAndGroupWithoutPiles) {
  model(3, 3);
  pile3(1, 0.0, 0.0);
  pile3(2, 0.0, 1.0);
  WORK.NOPILE(2) = 0.0;  // no pile: keeps 1 and takes no part
  pile3(3, 50.0, 0.0);
  WORK.NOPILE(3) = -2.0;
  WORK.YHEAD(2) = -9.0;
  ASSERT_EQ(CSFACY(1.0), ST_OK);
  EXPECT_EQ(WORK.PFACY(1), 1.0);
  EXPECT_EQ(WORK.PFACY(2), 1.0);
  EXPECT_EQ(WORK.PFACY(3), 1.0);
  EXPECT_EQ(WORK.YFACY(2), 1.0);
  EXPECT_EQ(WORK.YHEAD(2), -9.0);  // not a pile: head position untouched
}

// Two piles at one place: a warning, and no reduction by each other.
TEST_F(GroupReduction, CoincidentPilesWarnNotZero) {
  model(3, 3);
  pile3(1, 0.0, 0.0);
  pile3(2, 0.0, 0.0);
  pile3(3, 0.0, 3.0);
  ASSERT_EQ(CSFACY(1.0), ST_OK);
  EXPECT_NEAR(WORK.PFACY(1), 0.92982, 5e-5);
  EXPECT_NEAR(WORK.PFACY(2), 0.92982, 5e-5);
  EXPECT_NEAR(WORK.PFACY(3), 0.92982 * 0.92982, 5e-5);
  const std::string res = test::file_text(LURES);
  EXPECT_NE(res.find("SAME POSITION (1 PAIRS)"), std::string::npos) << res;
  EXPECT_NE(test::file_text(LURUN).find("SAME POSITION"), std::string::npos);
  // The repeated estimate of the group analysis stays silent.
  const std::size_t len = test::file_text(LURES).size();
  ASSERT_EQ(CSFACY(1.0, false), ST_OK);
  EXPECT_EQ(test::file_text(LURES).size(), len);
}

// A zero diameter (mean of a pair, or of group 1 for all pairs) skips the pair.
TEST_F(GroupReduction, ZeroDiameterAndDiameterChoice) {
  model(3, 2);
  pile3(1, 0.0, 0.0, 1);
  pile3(2, 0.0, 1.0, 2);
  PREP.DIATOP(2, 1) = 3.0 * B;  // mean 2B: side by side at 0.5 mean diameters
  OPT.KAVDIA = 1;
  ASSERT_EQ(CSFACY(1.0), ST_OK);
  EXPECT_NEAR(WORK.PFACY(1), 0.64 * std::pow(0.5, 0.34), 5e-5);
  OPT.KAVDIA = 0;  // the diameter of group 1 for every pair: one diameter apart
  ASSERT_EQ(CSFACY(1.0), ST_OK);
  EXPECT_NEAR(WORK.PFACY(2), 0.64, 5e-6);
  PREP.DIATOP(1, 1) = 0.0;  // no diameter: not reduced, no division by zero
  ASSERT_EQ(CSFACY(1.0), ST_OK);
  EXPECT_EQ(WORK.PFACY(1), 1.0);
  EXPECT_EQ(WORK.PFACY(2), 1.0);
  WORK.IPROP(1) = 0;  // a group naming no property set: no diameter either
  ASSERT_EQ(CSFACY(1.0), ST_OK);
  EXPECT_EQ(WORK.PFACY(2), 1.0);
}

// More individual piles than the model allows: a status and no reduction.
TEST_F(GroupReduction, TooManyPiles) {
  model(2, 2);
  for (int g = 1; g <= 2; ++g) {
    WORK.NOPILE(g) = 1300.0;
    WORK.SPACING(g) = B;
    WORK.IPROP(g) = 1;
  }
  EXPECT_EQ(CSFACY(1.0), ST_CSFAC_TOO_MANY_PILES);
  EXPECT_EQ(WORK.PFACY(1), 1.0);
  EXPECT_EQ(WORK.PFACY(2), 1.0);
  EXPECT_NE(test::file_text(LURES).find("2600 INDIVIDUAL PILES"), std::string::npos);
  WORK.NOPILE(2) = 1200.0;  // exactly 2500: estimated
  EXPECT_EQ(CSFACY(1.0), ST_OK);
  EXPECT_LT(WORK.PFACY(1), 0.5);
}

}  // namespace
}  // namespace karvo
