// Balance and run-away tests of a rigid cap: the scale of each kind of
// component, a component that carries nothing, the degrees given at a
// point, the loads at a point against the rigid transfer, and the unit
// scales of the singular test.
#include "pile/cap_balance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "model/casestate.h"
#include "pile/bordered.h"
#include "pile/dense.h"
#include "prep_fixture.h"

namespace karvo {
namespace {

// The out-of-balance within the gate.
bool cap_balanced(int n, const double* R, const double* mag, const int* skip, double arm) {
  return cap_balance_ratio(n, R, mag, skip, arm) <= 1.0;
}

TEST(cap_balance, GateFollowsTheCapTolerance) {
  // Ten times TOLCAP, within 1e-6 and 1 %.
  const struct {
    double tolcap, gate;
  } cases[] = {{1.0e-5, 1.0e-4}, {1.0e-4, 1.0e-3}, {0.05, 1.0e-2}, {1.0e-9, 1.0e-6}, {0.0, 1.0e-6}};
  for (const auto& k : cases) {
    CASEST.reset();
    CASEST.TOLCAP = k.tolcap;
    EXPECT_DOUBLE_EQ(cap_balance_gate(), k.gate) << k.tolcap;
  }
  CASEST.reset();
}

TEST(cap_balance, OutOfBalanceAgainstTheFlowOfItsOwnComponent) {
  // Spatial cap, gate 1e-4 (TOLCAP 1e-5), heads within 5 of the frame
  // point. Force flows 1000 (X), 10 (Y), none in Z; moment flows 50 about X,
  // none about Y and Z. A component is held to its own flow, and one
  // without flow to 1e-3 of the largest force flow (times the arm for a
  // moment): Z to 1, the moments about Y and Z to 5.
  CASEST.reset();
  CASEST.TOLCAP = 1.0e-5;
  const double arm = 5.0;
  const double mag[6] = {1000.0, 10.0, 0.0, 50.0, 0.0, 0.0};
  struct c {
    double R[6];
    const int* skip;
    bool ok;
  };
  static const int skip_x[6] = {1, 0, 0, 0, 0, 0};
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const c cases[] = {
      {{0, 0, 0, 0, 0, 0}, nullptr, true},
      {{0.099, 0, 0, 0, 0, 0}, nullptr, true},     // 0.99 of the gate of X's flow
      {{0.101, 0, 0, 0, 0, 0}, nullptr, false},
      {{0, 0.00099, 0, 0, 0, 0}, nullptr, true},   // Y against its own flow of 10, not X's
      {{0, 0.00101, 0, 0, 0, 0}, nullptr, false},
      {{0, 0, 0.000099, 0, 0, 0}, nullptr, true},  // Z: no flow, 1e-3 of 1000
      {{0, 0, 0.000101, 0, 0, 0}, nullptr, false},
      {{0, 0, 0, 0.00495, 0, 0}, nullptr, true},   // about X: its flow of 50
      {{0, 0, 0, 0.00505, 0, 0}, nullptr, false},
      {{0, 0, 0, 0, 0, 0.000495}, nullptr, true},  // about Z: 1e-3 of 1000 times 5
      {{0, 0, 0, 0, 0, 0.000505}, nullptr, false},
      {{500.0, 0, 0, 0, 0, 0}, skip_x, true},      // a displacement given there: its reaction
      {{0, 0, 0, nan, 0, 0}, nullptr, false},
  };
  for (const c& k : cases) {
    EXPECT_EQ(cap_balanced(6, k.R, mag, k.skip, arm), k.ok) << k.R[0] << " " << k.R[1] << " " << k.R[2] << " "
                                                             << k.R[3] << " " << k.R[5];
  }
  // The ratio by hand: Y at 0.0005 of a flow of 10 is half the gate.
  const double ry[6] = {0, 0.0005, 0, 0, 0, 0};
  EXPECT_NEAR(cap_balance_ratio(6, ry, mag, nullptr, arm), 0.5, 1e-12);

  // No load and no pile force: a nil out-of-balance is balanced, any other
  // is not.
  const double none[6] = {};
  const double tiny[6] = {1e-12, 0, 0, 0, 0, 1e-11};
  EXPECT_TRUE(cap_balanced(6, tiny, none, nullptr, arm));
  const double some[6] = {1e-6, 0, 0, 0, 0, 0};
  EXPECT_FALSE(cap_balanced(6, some, none, nullptr, arm));

  // Plane cap: two forces, one moment. With no arm a moment is held to its
  // own flow alone (the engine's arm is never below a part of the model).
  const double m3[3] = {200.0, 20.0, 30.0};
  const double r_ok[3] = {0.0, 0.0019, 0.0029};
  const double r_bad[3] = {0.0, 0.0, 0.0031};
  EXPECT_TRUE(cap_balanced(3, r_ok, m3, nullptr, 0.0));
  EXPECT_FALSE(cap_balanced(3, r_bad, m3, nullptr, 0.0));

  // The user's loose tolerance never loosens the gate beyond 1 %.
  CASEST.TOLCAP = 0.5;
  const double r1[6] = {10.1, 0, 0, 0, 0, 0};
  EXPECT_FALSE(cap_balanced(6, r1, mag, nullptr, arm));
  CASEST.reset();
}

TEST(cap_balance, RunAwayBeyondTheSizeOfTheModel) {
  const double L = 20.0;
  const double inside[6] = {0.5 * CAP_RUNAWAY_LENGTHS * L, 0, 0, 0, 0, 0.5 * CAP_RUNAWAY_ROTATION};
  const double far[6] = {0, 1.01 * CAP_RUNAWAY_LENGTHS * L, 0, 0, 0, 0};
  const double spun[6] = {0, 0, 0, 1.01 * CAP_RUNAWAY_ROTATION, 0, 0};
  const double inf[6] = {0, 0, std::numeric_limits<double>::infinity(), 0, 0, 0};
  EXPECT_FALSE(cap_runaway(6, inside, L));
  EXPECT_TRUE(cap_runaway(6, far, L));
  EXPECT_TRUE(cap_runaway(6, spun, L));
  EXPECT_TRUE(cap_runaway(6, inf, L));
  const double plane[3] = {3.7e8, 0.0, 0.0};
  EXPECT_TRUE(cap_runaway(3, plane, L));
}

// The bound by hand, with 20-m piles: a translation beyond one pile length
// or a rotation beyond one radian (norms of each kind) has run away. The
// collapsed plane cap (149.6 m down, 20.8 m across, 0.26 rad) is one.
TEST(cap_balance, RunAwayBoundByHand) {
  const double Lpile = 20.0;
  struct c {
    double U[6];
    int n;
    bool away;
  };
  const c cases[] = {
      {{149.632, 20.8229, -0.25692}, 3, true},
      {{12.0, 16.1, 0.0}, 3, true},         // |u| = 20.1 m
      {{12.0, 15.9, 0.0}, 3, false},        // |u| = 19.95 m
      {{0.0, 0.0, 0.99}, 3, false},
      {{0.0, 0.0, -1.01}, 3, true},
      {{0.1, 0.0, 0.0, 0.6, 0.6, 0.6}, 6, true},   // |theta| = 1.04 rad
      {{0.1, 0.0, 0.0, 0.5, 0.5, 0.5}, 6, false},  // |theta| = 0.87 rad
      {{11.6, 11.6, 11.6, 0.0, 0.0, 0.0}, 6, true},  // |u| = 20.09 m
      {{11.5, 11.5, 11.5, 0.0, 0.0, 0.0}, 6, false}, // |u| = 19.92 m
  };
  for (const c& k : cases) EXPECT_EQ(cap_runaway(k.n, k.U, Lpile), k.away) << k.U[0] << " " << k.U[1] << " " << k.U[2];
}

TEST(cap_balance, LoadsAtAPointCarryTheSameWorkAsAtTheOrigin) {
  // The loads y at the point and R at the origin do the same work on any
  // rigid movement: R . U = y . (T U), T the rigid transfer to the point.
  const double R[6] = {3.0, -2.0, 5.0, 7.0, -1.0, 4.0}, xp[3] = {1.5, -0.5, 2.0};
  double y[6];
  cap_loads_at_point(6, R, xp, y);
  const double x = xp[0], yy = xp[1], z = xp[2];
  for (int k = 0; k < 6; ++k) {
    double U[6] = {};
    U[k] = 1.0;
    const double up[6] = {U[0] + z * U[4] - yy * U[5], U[1] - z * U[3] + x * U[5], U[2] + yy * U[3] - x * U[4],
                          U[3], U[4], U[5]};
    double w0 = 0.0, w1 = 0.0;
    for (int i = 0; i < 6; ++i) {
      w0 += R[i] * U[i];
      w1 += y[i] * up[i];
    }
    EXPECT_NEAR(w1, w0, 1e-12) << k;
  }
  // The plane cap: the point moves by u - y theta, v + x theta.
  const double R3[3] = {2.0, -3.0, 6.0}, xp2[2] = {0.7, -1.2};
  double y3[3];
  cap_loads_at_point(3, R3, xp2, y3);
  for (int k = 0; k < 3; ++k) {
    double U[3] = {};
    U[k] = 1.0;
    const double up[3] = {U[0] - xp2[1] * U[2], U[1] + xp2[0] * U[2], U[2]};
    EXPECT_NEAR(y3[0] * up[0] + y3[1] * up[1] + y3[2] * up[2], R3[0] * U[0] + R3[1] * U[1] + R3[2] * U[2], 1e-12)
        << k;
  }
}

// The bordered system of conditions at a point with the unit scales: a cap
// with no stiffness against rotations (one pinned pile at the origin, the
// rotation terms round-off) is singular with loads given at the point, and
// solvable when the point's rotations are given. One verdict in lb and in
// and in kN and m.
TEST(cap_balance, UnitScalesOfTheBorderedSystem) {
  const double IN = 0.0254, LB = 4.4482216152605e-3;
  // Pile 720 in long; the point 24 in above the origin, 12 in off in Y.
  const double L = 720.0, xp[3] = {-24.0, 12.0, 0.0};
  double K[36] = {};
  auto k = [&K](int i, int j) -> double& { return K[(i - 1) + 6 * (j - 1)]; };
  k(1, 1) = 2.1562e6;
  k(2, 2) = k(3, 3) = 4.25e7;
  k(3, 5) = k(5, 3) = -2.93e-8;
  k(2, 6) = k(6, 2) = 2.93e-8;
  k(4, 4) = 1.3e-8;
  k(5, 5) = -2.1e-8;
  k(6, 6) = 0.7e-8;
  struct c {
    int idof[6];
    bool singular;
  };
  const c cases[] = {
      {{1, 1, 1, 1, 1, 1}, true},   // loads given: the rotations are free
      {{0, 0, 0, 1, 1, 1}, true},   // the point held, free to turn
      {{1, 1, 1, 0, 0, 0}, false},  // the rotations held at the point
      {{0, 0, 0, 0, 0, 0}, false},  // the point fully held
  };
  for (int units = 0; units < 2; ++units) {
    // In kN and m: forces per length LB / IN, couplings LB, moments per radian LB IN.
    double Ku[36], x[3], T[36] = {};
    for (int j = 1; j <= 6; ++j)
      for (int i = 1; i <= 6; ++i) {
        const int nr = (i > 3) + (j > 3);
        const double f = units == 0 ? 1.0 : (nr == 0 ? LB / IN : nr == 1 ? LB : LB * IN);
        Ku[(i - 1) + 6 * (j - 1)] = K[(i - 1) + 6 * (j - 1)] * f;
      }
    for (int i = 0; i < 3; ++i) x[i] = units == 0 ? xp[i] : xp[i] * IN;
    // Rigid transfer to the point: u + theta x r, rotations unchanged.
    auto t = [&T](int i, int j) -> double& { return T[(i - 1) + 6 * (j - 1)]; };
    for (int i = 1; i <= 6; ++i) t(i, i) = 1.0;
    t(1, 6) = -x[1];
    t(1, 5) = x[2];
    t(2, 4) = -x[2];
    t(2, 6) = x[0];
    t(3, 5) = -x[0];
    t(3, 4) = x[1];
    const double Lu = units == 0 ? L : L * IN;
    for (const c& cs : cases) {
      double A[144], sc[12];
      bordered_matrix(A, 6, Ku, T, cs.idof);
      cap_unit_scales(6, Ku, Lu, cs.idof, sc);
      EXPECT_EQ(singular_scaled(A, 12, sc), cs.singular) << units << " " << cs.idof[0] << cs.idof[3];
    }
  }
  // The scales themselves: 1 for translations, 1 / L for rotations; the
  // largest scaled entry is 4.25e7, so a held translation 4.25e7, a held
  // rotation 4.25e7 L, a given load its square root.
  double sc[12];
  const int idof[6] = {0, 1, 1, 0, 1, 1};
  cap_unit_scales(6, K, L, idof, sc);
  const double want[12] = {1, 1, 1, 1 / L, 1 / L, 1 / L, 4.25e7, std::sqrt(4.25e7), std::sqrt(4.25e7),
                           4.25e7 * L, std::sqrt(4.25e7), std::sqrt(4.25e7)};
  for (int i = 0; i < 12; ++i) EXPECT_DOUBLE_EQ(sc[i], want[i]) << i;
}

// Swing of the cap iteration: an increment that turns back on the previous
// one by more than 120 degrees without being shorter than half of it. The
// rotations count times the model length (here 10, and 100 where it turns a
// swing into a sideways increment).
TEST(cap_balance, SwingIsATurnBackWithoutShortening) {
  struct c {
    double du[6], dprev[6], L;
    bool swing;
  };
  const double s45 = std::sqrt(0.5);
  const c cases[] = {
      {{-1, 0, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 0}, 10, true},        // straight back
      {{-0.5, 0, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 0}, 10, true},      // back, half as long
      {{-0.4, 0, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 0}, 10, false},     // closing normally
      {{-3, 0, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 0}, 10, true},        // back and longer
      {{-s45, -s45, 0, 0, 0, 0}, {0, -1, 0, 0, 0, 0}, 10, false}, // 45 degrees
      {{0, 1, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 0}, 10, false},        // 90 degrees
      {{1, 0, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 0}, 10, false},        // onwards
      {{-0.6, 0, 0, 0, 0, 0.1}, {1, 0, 0, 0, 0, 0}, 10, true},    // cosine -0.51
      {{-0.6, 0, 0, 0, 0, 0.1}, {1, 0, 0, 0, 0, 0}, 100, false},  // cosine -0.06
      {{0, 0, 0, 0, 0, -2e-3}, {0, 0, 0, 0, 0, 2e-3}, 10, true},  // rotations alone
      {{-1, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, 10, false},       // no previous increment
  };
  for (const c& k : cases)
    EXPECT_EQ(cap_swing(6, k.du, k.dprev, k.L), k.swing) << k.du[0] << " " << k.du[1] << " " << k.L;
  // 135 degrees at the same length is a swing, 110 degrees is not.
  const double d135[6] = {-s45, s45, 0, 0, 0, 0}, d1[6] = {1, 0, 0, 0, 0, 0};
  const double d110[6] = {std::cos(110.0 * M_PI / 180.0), std::sin(110.0 * M_PI / 180.0), 0, 0, 0, 0};
  EXPECT_TRUE(cap_swing(6, d135, d1, 10)) << "135 degrees";
  EXPECT_FALSE(cap_swing(6, d110, d1, 10)) << "110 degrees";
  // The plane cap: X, Y, rotation.
  const double p[3] = {1, 0, 0.01}, m[3] = {-1, 0, -0.01};
  EXPECT_TRUE(cap_swing(3, m, p, 10));
  EXPECT_FALSE(cap_swing(3, p, p, 10));
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double bad[6] = {nan, 0, 0, 0, 0, 0};
  EXPECT_FALSE(cap_swing(6, bad, d1, 10));
  EXPECT_FALSE(cap_swing(6, d1, bad, 10));
}

// The movement continuity judges is the farthest pile head's, by hand. In
// space, heads at (0, +-2, 0), the frame at their centroid: a sway of 3 mm
// along Y with a twist of 0.01 rad about X carries each head 20 mm along Z,
// |u| = sqrt(3^2 + 20^2) mm, whatever the length of the piles (the model
// length, 20 m here, would have counted the twist as 200 mm). In the plane,
// heads at lateral +-1: 1 mm down with 0.002 rad moves one head 3 mm and the
// other 1 mm.
class cap_head_movement_test : public test::prep_test {};

TEST_F(cap_head_movement_test, TheFarthestHeadByHand) {
  setup(2, 3);
  OPT.NPILE = 2;
  for (int g = 1; g <= 2; ++g) {
    WORK.XCOOR(g) = WORK.XHEAD(g) = 0.0;
    WORK.YCOOR(g) = WORK.YHEAD(g) = g == 1 ? 2.0 : -2.0;
    WORK.ZCOOR(g) = 0.0;
    WORK.IPROP(g) = 1;
  }
  PREP.PLEN(1) = 20.0;
  const cap_frame f = cap_frame_at_piles(6, nullptr);
  EXPECT_DOUBLE_EQ(f.L, 20.0);
  const double U[6] = {0.0, 0.003, 0.0, 0.01, 0.0, 0.0};
  EXPECT_NEAR(cap_head_movement(f, U), std::sqrt(0.003 * 0.003 + 0.02 * 0.02), 1e-15);
  const double still[6] = {};
  EXPECT_EQ(cap_head_movement(f, still), 0.0);

  for (int g = 1; g <= 2; ++g) WORK.YHEAD(g) = g == 1 ? 1.0 : -1.0;
  const cap_frame p = cap_frame_at_piles(3, nullptr);
  const double V[3] = {0.001, 0.0, 0.002};
  EXPECT_NEAR(cap_head_movement(p, V), 0.003, 1e-15);
  const double W[3] = {0.0, -0.004, 0.0};
  EXPECT_NEAR(cap_head_movement(p, W), 0.004, 1e-15);
}

}  // namespace
}  // namespace karvo
