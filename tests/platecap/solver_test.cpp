// Frontal solver on a matrix set by hand: zero pivots of free and of
// restrained variables, negative pivots, prescribed increments and the
// spring-like restraint code 2.
#include <cmath>

#include <gtest/gtest.h>

#include "model/files.h"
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

// A pivot is zero when the elimination has left a negligible part (at most
// 1.0E-12) of the diagonal of its own equation: variables 5 and 6 coupled
// as [[5, 5], [5, 5 + d]] leave 6 the pivot d. Each equation is measured
// against itself: a freedom whose whole stiffness is 2.4E-12, beside one of
// 1.0E18 (a penalty spring, at local variable 24), is an ordinary equation
// and is solved.
TEST_F(solver, PivotNegligibleAgainstItsOwnDiagonalStops) {
  struct pivot_case {
    const char* what;
    double d;        // what is left of the diagonal of variable 6
    bool coupled;    // variables 5 and 6 coupled by 5 off the diagonal
    double big;      // diagonal of local variable 24
  };
  const pivot_case cases[] = {
      {"coupled, 1.0E-13 of its diagonal left", 5.0E-13, true, 24.0},
      {"coupled, -1.0E-11 of its diagonal left", -5.0E-11, true, 24.0},
      {"tiny equation beside a penalty spring", 2.4E-12, false, 1.0E18},
  };
  for (const pivot_case& c : cases) {
    SCOPED_TRACE(c.what);
    plate_data& p = PLATE;
    const double a = c.coupled ? 5.0 : 0.0;
    p.ELSTF((5 - 1) * 24 + 5) = 5.0;
    p.ELSTF((5 - 1) * 24 + 6) = p.ELSTF((6 - 1) * 24 + 5) = a;
    p.ELSTF((6 - 1) * 24 + 6) = a + c.d;
    p.ELSTF((24 - 1) * 24 + 24) = c.big;
    ASSERT_TRUE(chan_open(LUPLST, "p.pls", open_kind::emptied));
    const bool zero = std::fabs(c.d) <= 1.0E-12 * std::fabs(a + c.d);
    const int st = FRSOLV(1.0);
    chan_close(LUPLST);
    const std::vector<std::string> lst = listing_lines();
    if (zero) {
      EXPECT_EQ(st, ST_PLATE_PIVOT);
      ASSERT_EQ(lst.size(), 2u);
      EXPECT_EQ(lst[0].rfind("    NEGATIVE OR ZERO PIVOT ENCOUNTERED FOR VARIABLE NO.    6 OF VALUE ", 0), 0u) << lst[0];
      EXPECT_EQ(lst[1], "    (NOT ABOVE  0.100E-11 TIMES THE DIAGONAL OF ITS EQUATION     0.500000E+01)");
      continue;
    }
    ASSERT_EQ(st, ST_OK);
    EXPECT_TRUE(lst.empty());
    // [[5, a], [a, a + d]] x = [5, 6]: x6 = (6 - a) / d, x5 = (5 - a x6) / 5;
    // the pivot d is (a + d) - a, a few digits of it lost to round-off.
    const double x6 = (6.0 - a) / c.d;
    EXPECT_NEAR(p.DSDIS(6), x6, 1.0E-4 * std::fabs(x6));
    EXPECT_NEAR(p.DSDIS(5), (5.0 - a * x6) / 5.0, 1.0E-4 * (1.0 + std::fabs(a * x6)));
    // Local variable 24 (local node 4, the corner (0, 1)) is variable 18.
    EXPECT_DOUBLE_EQ(p.DSDIS(18), 24.0 / c.big);
    EXPECT_DOUBLE_EQ(p.DSDIS(12), 1.0);
  }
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

// A stop written into the cancel file is heard within the elimination of a
// large plate, not only between solutions: a 15 x 14 mesh (210 elements,
// the poll falls after every hundred) stops with the stop status, no
// solution (DSDIS stays 0) and IELNOD restored. Without the stop the same
// equations are solved: every element's matrix is the unit matrix and its
// vector all ones, so every assembled equation reads c u = c (c the
// elements that share the node) and u = 1 everywhere.
class solver_large : public test::plate_dir {
 protected:
  void TearDown() override {
    FILES.FNSTOP.clear();
    plate_dir::TearDown();
  }
};

TEST_F(solver_large, StopIsHeardWithinTheElimination) {
  test::rect_plate m;
  m.nx = 15;
  m.ny = 14;
  m.build();
  plate_data& p = PLATE;
  for (int e = 1; e <= p.NELEM; ++e)
    for (int q = 1; q <= 24; ++q) {
      p.ELSTF((e - 1) * 24 * 24 + (q - 1) * 24 + q) = 1.0;
      p.ELFOR((e - 1) * 24 + q) = 1.0;
    }
  ASSERT_TRUE(chan_open(LUPLST, "p.pls", open_kind::emptied));
  FILES.FNSTOP = "p.stp";
  for (const char* stop : {"0\n", "1\n"}) {
    SCOPED_TRACE(stop);
    test::write_file(dir_ / "p.stp", stop);
    const bool stopped = stop[0] == '1';
    EXPECT_EQ(FRSOLV(1.0), stopped ? ST_STOPPED : ST_OK);
    for (int v = 1; v <= 6 * p.NPOIN; ++v) ASSERT_EQ(p.DSDIS(v), stopped ? 0.0 : 1.0) << v;
    for (std::size_t i = 1; i <= p.IELNOD.size(); ++i) ASSERT_GT(p.IELNOD(static_cast<int>(i)), 0) << i;
  }
  chan_close(LUPLST);
  EXPECT_TRUE(listing_lines().empty());
}

}  // namespace
}  // namespace karvo
