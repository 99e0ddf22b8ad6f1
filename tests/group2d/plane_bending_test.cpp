// Bending-stiffness update options of the plane lateral solution on a
// section with a nominal moment capacity (elastic-perfectly-plastic, slope
// 1.0E4 up to the curvature 0.01) and an input section stiffness of 7777:
// options 0 and 1 follow the curvature, and any other option keeps the
// stiffness of the capacity data for the first pass only and then solves
// with the section stiffness, the same as the linear pile of that stiffness.
#include <cmath>

#include "group2d/group2d.h"
#include "pile/pile_fixture.h"

namespace karvo::test {
namespace {

class plane_bending : public pile_test {
 protected:
  static constexpr double EI0 = 7777.0;

  void SetUp() override {
    pile_test::SetUp();
    OPT.NDIM = 2;
    profile({{0.0, 60.0, 12, 0, 0, 9, 9, 0, 0, 2.0e3, 2.0e3}});
    pile(1, 1, 0.0, 12.0, 48, 0.5, EI0, 2, -1.0);
    WORK.NOPILE(1) = WORK.FAXLD(1) = 1.0;
    PREP.IMNDAT(1, 1) = 1;
    PREP.MNZTOP(1, 1) = PREP.MNZBOT(1, 1) = 100.0;
    PREP.PHZTOP(1, 1) = PREP.PHZBOT(1, 1) = 0.01;
  }

  // Head shear and moment of the fixed head pushed sideways by y.
  void solve(int knlei, int keiprv, double y, double& V, double& M) {
    OPT.KNLEI = knlei;
    CASEST.KEIPRV = keiprv;
    const double W[NSLOT + 1] = {}, N[NSLOT + 1] = {}, T[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    const double u[3] = {0.0, y, 0.0};
    int st = 0;
    PILDISC2D(1, st);
    V = M = 0.0;
    LLP2D(1, y, 0.0, 0.0, V, M, st, u, T, W, N);
    ASSERT_EQ(st, 0);
  }
};

TEST_F(plane_bending, UpdateOptionsOutsideZeroAndOneSolveWithTheSectionStiffness) {
  const double y = 0.2;  // far enough for the head to pass the capacity
  double V_lin, M_lin;
  solve(0, 0, y, V_lin, M_lin);
  for (int k : {2, -1, 7}) {
    double V, M;
    solve(1, k, y, V, M);
    EXPECT_NEAR(V, V_lin, 1e-8 * std::fabs(V_lin)) << k;
    EXPECT_NEAR(M, M_lin, 1e-8 * std::fabs(M_lin)) << k;
  }
  // The options that follow the curvature cap the head moment near the
  // capacity, well below the linear pile's.
  for (int k : {0, 1}) {
    double V, M;
    solve(1, k, y, V, M);
    EXPECT_GT(std::fabs(M_lin), 2.0 * 100.0) << k;
    EXPECT_LT(std::fabs(M), 1.5 * 100.0) << k;
  }
}

}  // namespace
}  // namespace karvo::test
