// Table K: the reductions for closely spaced piles by their option, with the
// three-dimensional combination of the two directions checked by hand.
#include <gtest/gtest.h>

#include <cmath>

#include "echo/echo_stages.h"
#include "model/status.h"
#include "prep_fixture.h"
#include "runctl/format_items.h"
#include "table_support.h"

namespace karvo {
namespace {

using test::numbers;

constexpr double B = 24.0;  // pile diameter, inches
// Pair factors at three diameters (hand values of the published expressions):
// side by side 0.64 3^0.34, in line leading 0.70 3^0.26, trailing 0.48 3^0.38.
constexpr double SIDE = 0.92982, LEAD = 0.93143, TRAIL = 0.72870;

class ReductionFactors : public test::prep_test {
 protected:
  // Two single piles three diameters apart along Z, entered factors 0.5 /
  // 0.6 (Y) and 0.7 / 0.8 (Z); load case 1 with one load (HY, HZ, MY, MZ).
  void model(int ndim, int kredf, double hy, double hz, double my = 0.0, double mz = 0.0,
             int iu = 1, double b = B) {
    TearDown();
    setup(iu, ndim);
    OPT.KREDF = kredf;
    OPT.NPILE = 2;
    work_storage& w = WORK;
    for (int g = 1; g <= 2; ++g) {
      w.NOPILE(g) = 1.0;
      w.IPROP(g) = 1;
      w.ZCOOR(g) = (g - 1) * 3.0 * b;
      w.PFACY(g) = w.PFACY0(g) = 0.5;
      w.YFACY(g) = w.YFACY0(g) = 0.6;
      w.PFACZ(g) = 0.7;
      w.YFACZ(g) = 0.8;
    }
    PREP.DIATOP(1, 1) = b;
    input_tables& t = INPUT;
    t.NLCASE = 1;
    t.LCSCALE(1) = 1.0;
    t.NCLOAD(1) = 1;
    t.CLOAD(1, 1, 2) = hy;
    t.CLOAD(1, 1, 3) = mz;
    t.CLOAD(1, 1, 4) = hz;
    t.CLOAD(1, 1, 5) = my;
  }
  std::vector<std::string> run(int expect = 0) {
    int st = 0;
    echo_reduction_factors(st);
    EXPECT_EQ(st, expect);
    return lines(LUECHO);
  }
  // Numbers of the rows after a block title: group, p-factor, y-factor.
  std::vector<std::vector<double>> block(const std::vector<std::string>& v, const std::string& title) {
    int i = find(v, title);
    EXPECT_GE(i, 0) << title;
    std::vector<std::vector<double>> r;
    if (i < 0) return r;
    i = find(v, "            GROUP NO     P-FACTOR     Y-FACTOR", i);
    for (int k = i + 2; k < int(v.size()) && numbers(v[k]).size() == 3u; ++k) r.push_back(numbers(v[k]));
    return r;
  }
};

const std::string TY = "       REDUCTION FACTORS FOR CLOSELY-SPACED PILE GROUPS ALONG Y-DIRECTION";
const std::string TZ = "       REDUCTION FACTORS FOR CLOSELY-SPACED PILE GROUPS ALONG Z-DIRECTION";

// Load case 1 pushes +Y 3 and -Z 4: Y movement sees the piles side by side,
// -Z movement in line with pile 1 leading. The table shows the separate
// factors; the p-y curves get sqrt((fY 0.6)^2 + (fZ 0.8)^2).
TEST_F(ReductionFactors, EstimatedForLoadCaseOneAndCombined) {
  model(3, 1, 3000.0, -4000.0);
  const auto v = run();
  EXPECT_GE(find(v, "       ESTIMATED ASSUMING MOVEMENT IN THE DIRECTION OF Y-FORCE (+)"), 0);
  EXPECT_GE(find(v, "       ESTIMATED ASSUMING MOVEMENT IN THE DIRECTION OF Z-FORCE (-)"), 0);
  EXPECT_GE(find(v, "       PILE DIAMETER =     24.000  IN"), 0);
  const auto y = block(v, TY), z = block(v, TZ);
  ASSERT_EQ(y.size(), 2u);
  ASSERT_EQ(z.size(), 2u);
  EXPECT_NEAR(y[0][1], SIDE, 1e-4);
  EXPECT_NEAR(y[1][1], SIDE, 1e-4);
  EXPECT_NEAR(z[0][1], LEAD, 1e-4);
  EXPECT_NEAR(z[1][1], TRAIL, 1e-4);
  const work_storage& w = WORK;
  EXPECT_NEAR(w.PFACY0(1), SIDE, 5e-5);
  EXPECT_NEAR(w.PFACZ(1), LEAD, 5e-5);
  EXPECT_NEAR(w.PFACZ(2), TRAIL, 5e-5);
  EXPECT_NEAR(w.PFACY(1), std::hypot(0.6 * SIDE, 0.8 * LEAD), 1e-4);   // 0.92630
  EXPECT_NEAR(w.PFACY(2), std::hypot(0.6 * SIDE, 0.8 * TRAIL), 1e-4);  // 0.78119
  EXPECT_NEAR(w.YFACY(1), 1.0, 1e-12);
  EXPECT_EQ(w.YFACZ(2), 1.0);
}

// Only a moment about Z: the weights come from |Mz| and |My|, so cy = 1 and
// the p-y curves take the Y factors; with the average-diameter option its
// line replaces the diameter.
TEST_F(ReductionFactors, MomentOnlyLoadWeightsAndAverageDiameter) {
  model(3, 1, 0.0, 0.0, 0.0, 5000.0);
  OPT.KAVDIA = 1;
  const auto v = run();
  EXPECT_GE(find(v, "       AVERAGE DIAMETER IS USED TO GET RATIO S/B"), 0);
  EXPECT_LT(find(v, "       PILE DIAMETER"), 0);
  EXPECT_NEAR(WORK.PFACY(1), WORK.PFACY0(1), 1e-15);
  EXPECT_NEAR(WORK.PFACY(2), SIDE, 5e-5);
}

// Predefined movement -Y only: estimated for -Y (and +Z), combined with
// cy = 1; the diameter shows in the internal length (metres in SI, where
// option 1 shows millimetres).
TEST_F(ReductionFactors, PredefinedMovementDecidesTheDirection) {
  model(3, 3, 3000.0, 4000.0, 0.0, 0.0, 2, 0.6);  // SI, diameter 0.6 m
  OPT.SMPREY = -2.0;
  OPT.SMPREZ = 0.0;
  const auto v = run();
  EXPECT_GE(find(v, "       ESTIMATED BASED ON DEFINED MOVEMENT IN THE Y-DIRECTION OF (-)"), 0);
  EXPECT_GE(find(v, "       ESTIMATED BASED ON DEFINED MOVEMENT IN THE Z-DIRECTION OF (+)"), 0);
  EXPECT_GE(find(v, "       PILE DIAMETER =      0.600   M"), 0);
  EXPECT_NEAR(WORK.PFACY(1), SIDE, 5e-5);
  EXPECT_NEAR(WORK.PFACZ(2), LEAD, 5e-5);
}

// Entered factors (options 2 and 4) are shown and kept; option 0 says the
// reductions are not considered; an unknown option writes no Table K in a
// three-dimensional model and the entered factors in a plane one.
TEST_F(ReductionFactors, EnteredNotConsideredAndUnknownOptions) {
  for (int k : {2, 4}) {
    model(3, k, 3000.0, 0.0);
    const auto v = run();
    const auto y = block(v, TY), z = block(v, TZ);
    ASSERT_EQ(y.size(), 2u) << k;
    EXPECT_EQ(y[0], (std::vector<double>{1, 0.5, 0.6})) << k;
    EXPECT_EQ(z[1], (std::vector<double>{2, 0.7, 0.8})) << k;
    EXPECT_LT(find(v, "       ESTIMATED"), 0);
    EXPECT_EQ(WORK.PFACY(1), 0.5);
  }
  model(3, 0, 3000.0, 0.0);
  for (int g = 1; g <= 2; ++g) WORK.PFACY(g) = WORK.PFACY0(g) = WORK.YFACY(g) = WORK.YFACY0(g) = 1.0;
  auto v = run();
  EXPECT_GE(find(v, "       ARE NOT CONSIDERED"), 0);
  EXPECT_LT(find(v, "            GROUP NO"), 0);
  EXPECT_EQ(WORK.PFACZ(2), 0.7);
  model(3, 5, 3000.0, 0.0);
  EXPECT_LT(find(run(), "     * TABLE K *"), 0);
  model(2, -1, 3000.0, 0.0);
  v = run();
  const int t = find(v, "       REDUCTION FACTORS FOR CLOSELY-SPACED PILE GROUPS");
  ASSERT_GE(t, 0);
  EXPECT_EQ(v[t].size(), 55u);  // no direction in a plane model
  EXPECT_EQ(numbers(v[t + 4]), (std::vector<double>{1, 0.5, 0.6}));
}

// Option 0 with entered multipliers: the p-y curves use them, so Table K
// lists them as entered (the rows of the plane block; in a space model the
// Y-direction values, which the curves apply in every direction), and
// nothing changes them. Any multiplier other than 1 makes the list, a
// y-multiplier alone too; all ones (whatever the unused Z values) say "not
// considered".
TEST_F(ReductionFactors, OptionZeroListsTheEnteredMultipliers) {
  struct c {
    int ndim;
    double pf[2], yf[2];  // entered Y-direction factors of groups 1 and 2
    bool listed;
  };
  const c cases[] = {{3, {0.5, 0.5}, {0.6, 0.6}, true}, {2, {0.5, 1.0}, {0.6, 1.0}, true},
                     {3, {1.0, 1.0}, {1.0, 1.25}, true}, {2, {1.0, 1.0}, {1.25, 1.0}, true},
                     {3, {1.0, 1.0}, {1.0, 1.0}, false}, {2, {1.0, 1.0}, {1.0, 1.0}, false}};
  for (const c& x : cases) {
    SCOPED_TRACE(x.ndim);
    SCOPED_TRACE(x.yf[1]);
    model(x.ndim, 0, 3000.0, -4000.0);
    for (int g = 1; g <= 2; ++g) {
      WORK.PFACY(g) = WORK.PFACY0(g) = x.pf[g - 1];
      WORK.YFACY(g) = WORK.YFACY0(g) = x.yf[g - 1];
    }
    const auto v = run();
    // The analysis keeps the entered values: no estimate, no combination.
    for (int g = 1; g <= 2; ++g) {
      EXPECT_EQ(WORK.PFACY(g), x.pf[g - 1]);
      EXPECT_EQ(WORK.YFACY(g), x.yf[g - 1]);
      EXPECT_EQ(WORK.PFACZ(g), 0.7);
    }
    const int t = find(v, "       REDUCTION FACTORS FOR CLOSELY-SPACED PILE GROUPS");
    ASSERT_GE(t, 2);
    EXPECT_EQ(v[t - 2], "     * TABLE K *   REDUCTION FACTORS        ");
    EXPECT_EQ(v[t].size(), 55u);  // no direction
    if (!x.listed) {
      EXPECT_EQ(v[t + 1], "       ARE NOT CONSIDERED        ");
      EXPECT_LT(find(v, "            GROUP NO"), 0);
      continue;
    }
    EXPECT_LT(find(v, "       ARE NOT CONSIDERED"), 0);
    EXPECT_EQ(v[t + 1], "       ARE AS ENTERED FOR THE PILE GROUPS        ");
    EXPECT_EQ(v[t + 3], "            GROUP NO     P-FACTOR     Y-FACTOR        ");
    ASSERT_EQ(v.size(), static_cast<std::size_t>(t + 7));
    for (int g = 1; g <= 2; ++g) {
      EXPECT_EQ(numbers(v[t + 4 + g]), (std::vector<double>{double(g), x.pf[g - 1], x.yf[g - 1]}));
      EXPECT_EQ(v[t + 4 + g].substr(0, 17), "            " + fmt_i(5, g));  // 12 blanks, the group in 5
    }
  }
}

// Plane model, option 3: a positive predefined movement decides the
// direction even though load case 1 pushes in -Y: group 2, ahead in +Y,
// leads. Option 1 follows the load instead.
TEST_F(ReductionFactors, PlaneModelDirectionByOption) {
  for (int k : {3, 1}) {
    model(2, k, -3000.0, 0.0);
    for (int g = 1; g <= 2; ++g) {
      WORK.ZCOOR(g) = 0.0;
      WORK.YCOOR(g) = (g - 1) * 3.0 * B;
    }
    OPT.SMPREY = 1.0;
    const auto v = run();
    const int t = find(v, "       REDUCTION FACTORS FOR CLOSELY-SPACED PILE GROUPS");
    ASSERT_GE(t, 0) << k;
    EXPECT_GE(find(v, "       PILE DIAMETER =     24.000  IN"), 0) << k;
    const auto r1 = numbers(v[t + 4]), r2 = numbers(v[t + 5]);
    ASSERT_EQ(r2.size(), 3u) << k;
    EXPECT_NEAR(r1[1], k == 3 ? TRAIL : LEAD, 1e-4) << k;
    EXPECT_NEAR(r2[1], k == 3 ? LEAD : TRAIL, 1e-4) << k;
  }
}

// More individual piles than the estimate allows end the preparation with
// the estimator's status, before Table K.
TEST_F(ReductionFactors, TooManyPilesEndsThePreparation) {
  model(2, 1, 3000.0, 0.0);
  for (int g = 1; g <= 2; ++g) {
    WORK.NOPILE(g) = 1300.0;
    WORK.SPACING(g) = B;
  }
  const auto v = run(ST_CSFAC_TOO_MANY_PILES);
  EXPECT_LT(find(v, "     * TABLE K *"), 0);
}

}  // namespace
}  // namespace karvo
