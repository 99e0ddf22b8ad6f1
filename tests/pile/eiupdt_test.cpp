// Secant bending stiffness of nonlinear sections, checked by hand on
// deflection lines of constant curvature.
#include <string>

#include "pile/pile_fixture.h"
#include "pile/pile_warnings.h"

namespace karvo::test {
namespace {

class bending : public pile_test {
 protected:
  static constexpr double EI0 = 7777.0;
  void SetUp() override {
    pile_test::SetUp();
    profile({{0.0, 60.0, 12, 0, 0, 9, 9, 0, 0, 1e4, 1e4}});
    pile(1, 1, 0.0, 10.0, 10, 0.5, EI0, 1);
    int st = 0;
    PILDISC(1, st);
  }
  // Stiffness of the head slot for the curvature c (y = c x^2 / 2) under
  // the axial force P about the z axis; f (in: the indicator the slots hold
  // before) receives the indicator.
  double at(double c, double P, int& f) {
    double y[NSLOT + 1] = {}, ei[NSLOT + 1];
    int fl[NSLOT + 1] = {};
    for (int s = 1; s <= 16; ++s) {
      const double x = (s - 4) * 1.0;
      y[s] = 0.5 * c * x * x;
      ei[s] = EI0;
      fl[s] = f;
    }
    EIUPDT(1, 0, P, ei, y, fl);
    f = fl[4];
    return ei[4];
  }
  void point_curve(int s, int r, double axial, std::initializer_list<std::pair<double, double>> pts) {
    MCW.NMPRNG(s) = r > MCW.NMPRNG(s) ? r : MCW.NMPRNG(s);
    MCW.MPAXL(s, r) = axial;
    int k = 1;
    for (const auto& p : pts) {
      ++k;
      MCW.MPCUR(s, r, k) = p.first;
      MCW.MPMOM(s, r, k) = p.second;
    }
    MCW.NMPPT(s, r) = k - 1;
    MCW.NMPSET = s > MCW.NMPSET ? s : MCW.NMPSET;
  }
};

TEST_F(bending, NominalCapacityIsElasticPerfectlyPlastic) {
  PREP.IMNDAT(1, 1) = 1;
  PREP.MNZTOP(1, 1) = PREP.MNZBOT(1, 1) = 100.0;
  PREP.PHZTOP(1, 1) = PREP.PHZBOT(1, 1) = 0.01;
  int f = -1;
  EXPECT_DOUBLE_EQ(at(0.0, 0.0, f), 1.0e4);
  EXPECT_EQ(f, 0);
  EXPECT_DOUBLE_EQ(at(0.005, 0.0, f), 1.0e4);
  EXPECT_DOUBLE_EQ(at(0.02, 0.0, f), 5000.0);
  EXPECT_EQ(f, 1);
  EXPECT_DOUBLE_EQ(at(-0.02, 0.0, f), 5000.0);  // symmetric: the magnitude counts
  OPT.INSYMEI = 1;                              // non-symmetric: never plastic below zero
  EXPECT_DOUBLE_EQ(at(-0.5, 0.0, f), 1.0e4);
  EXPECT_EQ(f, 0);
  PREP.IMNDAT(1, 1) = 0;  // no capacity data: the stiffness stays
  EXPECT_DOUBLE_EQ(at(0.5, 0.0, f), EI0);
  EXPECT_EQ(f, 0);
}

TEST_F(bending, PointSetsSecantAndAxialBlend) {
  PREP.IMPHZ(1, 1) = 1;
  point_curve(1, 1, 0.0, {{0.001, 50.0}, {0.003, 90.0}, {0.01, 100.0}});
  point_curve(1, 2, 1000.0, {{0.001, 80.0}, {0.003, 120.0}, {0.01, 130.0}});
  int f = 7;
  struct row {
    double c, P, ei;
  } rows[] = {
      {0.0, 0.0, 5.0e4},                          // first secant
      {0.002, 0.0, 70.0 / 0.002},                 // M = 50 + 0.5 (90 - 50)
      {0.02, 0.0, 100.0 / 0.01},                  // beyond the last point: its secant
      {0.0, -10.0, 5.0e4},                        // below the first curve
      {0.0, 2000.0, 8.0e4},                       // above the last curve
      {0.0, 250.0, 8.0e4 - 0.75 * 3.0e4},         // blended in axial load
      {0.02, 500.0, 13000.0 - 0.5 * 3000.0},      // both beyond their last points
  };
  for (const row& r : rows) EXPECT_NEAR(at(r.c, r.P, f), r.ei, 1e-9 * r.ei) << r.c << " " << r.P;
  EXPECT_EQ(f, 7);  // a set of points never writes the indicator
}

TEST_F(bending, TwoBranchSets) {
  PREP.IMPHZ(1, 1) = 1;
  MCW.NMPSET = 1;
  MCW.MPKIND(1) = 1;
  MCW.NMPRNG(1) = 2;  // curves at -100 and +100: zero axial load halfway
  MCW.MPAXL(1, 1) = -100.0;
  MCW.MPAXL(1, 2) = 100.0;
  MCW.MPBC1(1, 1) = MCW.MPBC1(1, 2) = 0.002;
  MCW.MPBM1(1, 1) = 40.0;
  MCW.MPBM1(1, 2) = 80.0;
  int f = -1;
  EXPECT_DOUBLE_EQ(at(0.001, 5000.0, f), 30000.0);  // the pile's axial force is not used
  EXPECT_EQ(f, 0);
  EXPECT_DOUBLE_EQ(at(-0.004, 0.0, f), 15000.0);
  EXPECT_EQ(f, 1);
  // Non-symmetric: a first branch for negative, a second for positive curvature.
  OPT.INSYMEI = 1;
  MCW.NMPRNG(1) = 1;
  MCW.MPBC1(1, 1) = -0.002;
  MCW.MPBM1(1, 1) = -40.0;
  MCW.MPBC2(1, 1) = 0.004;
  MCW.MPBM2(1, 1) = 100.0;
  const struct {
    double c, ei;
    int f;
  } rows[] = {{-0.001, 20000.0, 0}, {-0.004, 10000.0, 1}, {0.0, 25000.0, 0}, {0.008, 12500.0, 1}};
  for (const auto& r : rows) {
    EXPECT_DOUBLE_EQ(at(r.c, 0.0, f), r.ei) << r.c;
    EXPECT_EQ(f, r.f) << r.c;
  }
}

TEST_F(bending, DegenerateSetKeepsTheStiffnessAndReportsOnce) {
  PREP.IMPHZ(1, 1) = 1;
  point_curve(1, 1, 0.0, {{0.0, 50.0}, {0.0, 60.0}});  // repeated curvature
  MCW.MPDEGEN(1) = 1;
  int f = 0;
  EXPECT_EQ(at(0.01, 0.0, f), EI0);
  MCW.MPDEGEN(1) = 0;  // unmarked, the same curve still never divides by zero
  EXPECT_EQ(at(0.0, 0.0, f), EI0);
  EXPECT_EQ(at(0.01, 0.0, f), EI0);
  pile_run_warnings();
  pile_run_warnings();
  const std::string t = text(LURES);
  const std::string w = "A MOMENT-CURVATURE SET WITHOUT A USABLE CURVATURE";
  EXPECT_NE(t.find(w), std::string::npos) << t;
  EXPECT_EQ(t.find(w), t.rfind(w));
  EXPECT_NE(text(LURUN).find(w), std::string::npos);
}

}  // namespace
}  // namespace karvo::test
