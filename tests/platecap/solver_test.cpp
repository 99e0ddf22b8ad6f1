// Frontal solver on a matrix set by hand: zero pivots of free and of
// restrained variables, negative pivots, prescribed increments and the
// spring-like restraint code 2.
#include <gtest/gtest.h>

#include "model/status.h"
#include "platecap/plate_support.h"
#include "platecap/platecap.h"
#include "runctl/channels.h"

namespace karvo {
namespace {

class solver : public test::plate_dir {
 protected:
  // One 4-node element whose matrix is diagonal: entry v is v, but 0 for
  // variable 6 (a freedom without stiffness) and -2 for variable 9; its
  // vector holds v at variable v.
  void SetUp() override {
    plate_dir::SetUp();
    test::rect_plate m;
    m.nvfix = 2;
    m.build();
    plate_data& p = PLATE;
    for (int v = 1; v <= 24; ++v) {
      p.ELSTF((v - 1) * 24 + v) = v == 6 ? 0.0 : v == 9 ? -2.0 : v;
      p.ELFOR(v) = v;
    }
    p.IVFIX(1) = 1;
    p.IVFIX(2) = 2;
    p.KVFIX(7) = 2;  // node 2, u: solved free, RNODE = value times solution
    p.VVFIX(7) = 3.0;
    ASSERT_TRUE(chan_open(LUPLST, "p.pls", open_kind::emptied));
  }
};

TEST_F(solver, ZeroPivotOfAFreeVariableStops) {
  EXPECT_EQ(FRSOLV(1.0), ST_PLATE_PIVOT);
  chan_close(LUPLST);
  EXPECT_EQ(listing_lines(),
            std::vector<std::string>{"    NEGATIVE OR ZERO PIVOT ENCOUNTERED FOR VARIABLE NO.    6 OF VALUE      0.000000E+00"});
  for (int i = 1; i <= 4; ++i) EXPECT_GT(PLATE.IELNOD(i), 0);  // restored
}

// A pivot that is zero against the scale of the equations (at most 1.0E-12
// of the largest diagonal term, 24 here) is the pivot of an unsupported
// mode left as round-off: it stops like a zero pivot. One a little above
// the ratio is solved.
TEST_F(solver, PivotNegligibleAgainstTheLargestDiagonalStops) {
  plate_data& p = PLATE;
  p.ELSTF((6 - 1) * 24 + 6) = 1.0E-13 * 24.0;
  EXPECT_EQ(FRSOLV(1.0), ST_PLATE_PIVOT);
  chan_close(LUPLST);
  const std::vector<std::string> lst = listing_lines();
  ASSERT_EQ(lst.size(), 2u);
  EXPECT_EQ(lst[0], "    NEGATIVE OR ZERO PIVOT ENCOUNTERED FOR VARIABLE NO.    6 OF VALUE      0.240000E-11");
  EXPECT_EQ(lst[1], "    (NOT ABOVE  0.100E-11 TIMES THE LARGEST DIAGONAL TERM     0.240000E+02)");
  ASSERT_TRUE(chan_open(LUPLST, "p.pls", open_kind::emptied));
  p.ELSTF((6 - 1) * 24 + 6) = -1.0E-11 * 24.0;  // ten times the ratio, negative
  ASSERT_EQ(FRSOLV(1.0), ST_OK);
  EXPECT_DOUBLE_EQ(p.DSDIS(6), 6.0 / (-1.0E-11 * 24.0));
}

// Restraining the freedom without stiffness cures it; the prescribed value
// enters as the increment from the total reached to its value at the load
// factor, so a second iteration adds nothing.
TEST_F(solver, RestrainedVariableWithoutStiffnessAndPrescribedIncrement) {
  plate_data& p = PLATE;
  p.KVFIX(6) = 1;
  p.VVFIX(6) = 0.4;
  p.ASDIS(6) = 0.05;
  ASSERT_EQ(FRSOLV(0.5), ST_OK);
  EXPECT_DOUBLE_EQ(p.DSDIS(6), 0.5 * 0.4 - 0.05);
  EXPECT_DOUBLE_EQ(p.RNODE(6), -6.0);   // K u - f with no stiffness
  EXPECT_DOUBLE_EQ(p.DSDIS(9), -4.5);   // a negative pivot is solved like any other
  EXPECT_DOUBLE_EQ(p.DSDIS(7), 1.0);
  EXPECT_DOUBLE_EQ(p.RNODE(7), 3.0);    // code 2: value times the solution
  for (int v : {1, 2, 12, 24}) EXPECT_DOUBLE_EQ(p.DSDIS(v), 1.0) << v;
  for (int v : {1, 5, 8}) EXPECT_EQ(p.RNODE(v), 0.0) << v;  // other freedoms of restrained nodes: the value, 0
  for (int v = 13; v <= 24; ++v) EXPECT_EQ(p.RNODE(v), 0.0);
  // Next iteration of the same step: the freedom has its value already.
  p.TSDIS(6) = p.DSDIS(6);
  ASSERT_EQ(FRSOLV(0.5), ST_OK);
  EXPECT_DOUBLE_EQ(p.DSDIS(6), 0.0);
}

}  // namespace
}  // namespace karvo
