// Linear pile-head stiffness on secant springs (space and plane piles):
// against the beam on elastic foundation (Hetenyi), the head releases, the
// axial-force terms, and the zero pivots that must not clear the other plane.
#include <gtest/gtest.h>

#include <cmath>

#include "control/head_stiffness_support.h"

namespace karvo {
namespace {

using test::head_stiffness_test;

// A long pile (beta L = 11) on a constant modulus in 200 increments.
constexpr double EI = 1.0e5, KS = 1.0e3, LEN = 50.0;
constexpr int NINC = 200;
const double BETA = std::pow(KS / (4.0 * EI), 0.25);

class pile_head : public head_stiffness_test {
 protected:
  // Space-pile stiffness of group 1 (con about both axes).
  void space(int con, int kaxldp, double* Kh, double P = 0.0) {
    winkler_pile(1, 1, 0.0, 0.0, LEN, NINC, EI, con, KS, 7.0e5, 3.0e3);
    WORK.STKAXF(1) = P;
    int st = 0;
    PHEADK3(1, kaxldp, st, Kh);
    EXPECT_EQ(st, 0);
  }
};

TEST_F(pile_head, FixedHeadMatchesBeamOnElasticFoundation) {
  double K[36];
  space(2, 0, K);
  // Semi-infinite beam: 4 EI b^3, 2 EI b^2, 2 EI b; lumped springs at
  // b h = 0.056 stay well inside 1 %.
  const double kyy = 4.0 * EI * std::pow(BETA, 3), kyt = 2.0 * EI * BETA * BETA, ktt = 2.0 * EI * BETA;
  EXPECT_NEAR(at(K, 2, 2, 6), kyy, 0.01 * kyy);
  EXPECT_NEAR(std::fabs(at(K, 2, 6, 6)), kyt, 0.01 * kyt);
  EXPECT_NEAR(at(K, 6, 6, 6), ktt, 0.01 * ktt);
  // Equal bending stiffness in both planes: the planes mirror each other.
  EXPECT_DOUBLE_EQ(at(K, 3, 3, 6), at(K, 2, 2, 6));
  EXPECT_DOUBLE_EQ(at(K, 5, 5, 6), at(K, 6, 6, 6));
  EXPECT_DOUBLE_EQ(at(K, 3, 5, 6), -at(K, 2, 6, 6));
  // Axial and torsional terms from the level's secant values, uncoupled.
  EXPECT_EQ(at(K, 1, 1, 6), 7.0e5);
  EXPECT_EQ(at(K, 4, 4, 6), 3.0e3);
  for (int i = 1; i <= 6; ++i)
    for (int j = 1; j <= 6; ++j) {
      EXPECT_EQ(at(K, i, j, 6), at(K, j, i, 6)) << i << "," << j;
      const bool vplane = (i == 2 || i == 6) && (j == 2 || j == 6);
      const bool wplane = (i == 3 || i == 5) && (j == 3 || j == 5);
      if (i != j && !vplane && !wplane) {
        EXPECT_EQ(at(K, i, j, 6), 0.0) << i << "," << j;
      }
    }
  // The group's diagnostic block: heading, head values, one line per node.
  const auto d = lines(LUDIAG);
  ASSERT_EQ(d.size(), std::size_t(2 + NINC + 1));
  EXPECT_EQ(d[0], "     PILE=    1     NNODES=  201");
  EXPECT_EQ(d[1], "   700000.0  3000.0");
}

TEST_F(pile_head, PinnedHeadReleasesTheMoment) {
  double Kf[36], Kp[36];
  space(2, 0, Kf);
  // Pinned about z only: the free-head lateral stiffness k / (2 b) = 2 EI b^3.
  WORK.ICONZ(1) = 1;
  int st = 0;
  PHEADK3(1, 0, st, Kp);
  for (int m = 1; m <= 6; ++m) {
    EXPECT_EQ(at(Kp, 6, m, 6), 0.0);
    EXPECT_EQ(at(Kp, m, 6, 6), 0.0);
  }
  const double free = 2.0 * EI * std::pow(BETA, 3);
  EXPECT_NEAR(at(Kp, 2, 2, 6), free, 0.01 * free);
  EXPECT_DOUBLE_EQ(at(Kp, 2, 2, 6),
                   at(Kf, 2, 2, 6) - at(Kf, 2, 6, 6) * at(Kf, 6, 2, 6) / at(Kf, 6, 6, 6));
  // The other plane keeps the fixed head.
  for (int i : {3, 5})
    for (int j : {3, 5}) EXPECT_EQ(at(Kp, i, j, 6), at(Kf, i, j, 6));
  // Elastic restraint: 0 is exactly pinned, a stiff one nearly fixed, and a
  // finite one the spring in series with the head.
  WORK.ICONZ(1) = 3;
  WORK.SPZ(1) = 0.0;
  double Ke[36];
  PHEADK3(1, 0, st, Ke);
  for (int i = 0; i < 36; ++i) EXPECT_EQ(Ke[i], Kp[i]);
  WORK.SPZ(1) = 1.0e12;
  PHEADK3(1, 0, st, Ke);
  EXPECT_NEAR(at(Ke, 2, 2, 6), at(Kf, 2, 2, 6), 1.0e-6 * at(Kf, 2, 2, 6));
  const double s = at(Kf, 6, 6, 6);  // a spring as stiff as the head: f = 2
  WORK.SPZ(1) = s;
  PHEADK3(1, 0, st, Ke);
  EXPECT_NEAR(at(Ke, 6, 6, 6), s / 2.0, 1e-9 * s);
  EXPECT_NEAR(at(Ke, 2, 6, 6), at(Kf, 2, 6, 6) / 2.0, 1e-9 * s);
  EXPECT_NEAR(at(Ke, 2, 2, 6), at(Kf, 2, 2, 6) - at(Kf, 2, 6, 6) * at(Kf, 2, 6, 6) / (2.0 * s),
              1e-9 * at(Kf, 2, 2, 6));
}

TEST_F(pile_head, AxialForceTermsSoftenUnderCompression) {
  double K0[36], Kc[36], Kt[36], Kz[36], Koff[36];
  space(2, 0, K0);
  space(2, 1, Kc, 2.0e3);
  space(2, 1, Kt, -2.0e3);
  space(2, 1, Kz, 0.0);
  space(2, 0, Koff, 2.0e3);
  EXPECT_LT(at(Kc, 2, 2, 6), at(K0, 2, 2, 6));
  EXPECT_LT(at(Kc, 3, 3, 6), at(K0, 3, 3, 6));
  EXPECT_GT(at(Kt, 2, 2, 6), at(K0, 2, 2, 6));
  for (int i = 0; i < 36; ++i) {
    EXPECT_EQ(Kz[i], K0[i]);
    EXPECT_EQ(Koff[i], K0[i]);
  }
}

TEST_F(pile_head, ZeroPivotClearsOnlyItsOwnDegreeOfFreedom) {
  double Kf[36], K[36];
  space(2, 0, Kf);
  // No bending stiffness about y: the w plane has zero pivots; the v plane
  // keeps its stiffness and a warning names the group.
  PREP.EIYTOP(1, 1) = PREP.EIYBOT(1, 1) = 0.0;
  int st = 0;
  PHEADK3(1, 0, st, K);
  for (int i : {2, 6})
    for (int j : {2, 6}) EXPECT_EQ(at(K, i, j, 6), at(Kf, i, j, 6));
  for (double v : K) EXPECT_TRUE(std::isfinite(v));
  EXPECT_NE(text(LURES).find("** WARNING **  PILE GROUP    1: "), std::string::npos);
  EXPECT_NE(text(LURES).find("ZERO PIVOTS IN THE PILE-HEAD STIFFNESS"), std::string::npos);
  // Pinned about y with no rotational stiffness left there: released
  // without the update, warned, and nothing is divided by zero.
  WORK.ICONY(1) = 1;
  PHEADK3(1, 0, st, K);
  for (double v : K) EXPECT_TRUE(std::isfinite(v));
  for (int m = 1; m <= 6; ++m) EXPECT_EQ(at(K, 5, m, 6), 0.0);
  EXPECT_NE(text(LURUN).find("NO ROTATIONAL STIFFNESS AT THE HEAD RELEASE"), std::string::npos);
  EXPECT_EQ(st, 0);
}

// The plane pile alike: no bending stiffness, pinned head. The zero pivots
// of the chain and of the release are passed over with their warnings; the
// head keeps its soil spring and its axial term, and nothing is divided by
// zero.
TEST_F(pile_head, ZeroPivotsOfAPlanePileAreWarned) {
  winkler_pile(1, 1, 0.0, 0.0, LEN, NINC, EI, 1, KS, 7.0e5);
  PREP.EIZTOP(1, 1) = PREP.EIZBOT(1, 1) = 0.0;
  PREP.set_section_sentinels();
  double K[9];
  int st = 0;
  PILNOD(1, 0, st, K);
  EXPECT_EQ(st, 0);
  for (double v : K) EXPECT_TRUE(std::isfinite(v));
  EXPECT_EQ(at(K, 1, 1, 3), 7.0e5);
  for (int m = 1; m <= 3; ++m) {
    EXPECT_EQ(at(K, 3, m, 3), 0.0);
    EXPECT_EQ(at(K, m, 3, 3), 0.0);
  }
  // Without bending the head node moves alone against its own spring.
  EXPECT_NEAR(at(K, 2, 2, 3), WORK.STKNOD(1, 1), 1e-9 * WORK.STKNOD(1, 1));
  EXPECT_NE(text(LURES).find("** WARNING **  PILE GROUP    1: "), std::string::npos);
  EXPECT_NE(text(LURES).find("ZERO PIVOTS IN THE PILE-HEAD STIFFNESS"), std::string::npos);
  EXPECT_NE(text(LURUN).find("NO ROTATIONAL STIFFNESS AT THE HEAD RELEASE"), std::string::npos);
}

TEST_F(pile_head, PlanePileIsTheSpacePileInItsPlane) {
  double K3[36], K2[9];
  for (int con : {2, 1}) {
    space(con, 1, K3, 1.5e3);
    int st = 0;
    PILNOD(1, 1, st, K2);
    EXPECT_EQ(at(K2, 1, 1, 3), 7.0e5);
    EXPECT_EQ(at(K2, 2, 2, 3), at(K3, 2, 2, 6));
    EXPECT_EQ(at(K2, 2, 3, 3), at(K3, 2, 6, 6));
    EXPECT_EQ(at(K2, 3, 2, 3), at(K3, 6, 2, 6));
    EXPECT_EQ(at(K2, 3, 3, 3), at(K3, 6, 6, 6));
    for (int m : {2, 3}) {
      EXPECT_EQ(at(K2, 1, m, 3), 0.0);
      EXPECT_EQ(at(K2, m, 1, 3), 0.0);
    }
  }
  // The plane block of the diagnostic file: the axial value alone.
  const auto d = lines(LUDIAG);
  const int b = find(d, "     PILE=    1", NINC + 3);
  ASSERT_GE(b, 0);
  EXPECT_EQ(d[std::size_t(b) + 1], "   700000.0");
}

TEST_F(pile_head, ShortPileOnTipSpringIsOneBeam) {
  // Uniform EI, a spring only at the tip: the chain is one beam of length L
  // whose far end rests on the spring s and turns freely (cubic elements are
  // exact here).
  const double L = 4.0, s = 2.0e4, ei = 1.0e4;
  winkler_pile(1, 1, 0.0, 0.0, L, 8, ei, 2, 0.0);
  WORK.STKNOD(1, 9) = s;
  double K2[9];
  int st = 0;
  PILNOD(1, 0, st, K2);
  // Head rotation held, far end free to turn: the propped span's 3 EI / L^3
  // in series with s.
  const double kb = 3.0 * ei / (L * L * L);
  const double expect = 1.0 / (1.0 / kb + 1.0 / s);
  EXPECT_NEAR(at(K2, 2, 2, 3), expect, 1e-9 * expect);

  // One element whose bending stiffness rises from ei at the head to 3 ei at
  // the tip: both its nodes take the value of the node above (the head's),
  // so the element has ei, not the mean 2 ei.
  winkler_pile(1, 1, 0.0, 0.0, L, 1, ei, 2, 0.0);
  PREP.EIZBOT(1, 1) = 3.0 * ei;
  PREP.set_section_sentinels();
  WORK.STKNOD(1, 2) = s;
  PILNOD(1, 0, st, K2);
  EXPECT_NEAR(at(K2, 2, 2, 3), expect, 1e-9 * expect);
}

}  // namespace
}  // namespace karvo
