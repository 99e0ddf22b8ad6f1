// The Newton iteration of a load step of a rigid cap: a state is kept only
// on its own balance, a stall near the answer tightens the pile closure
// before the floor may accept, the floor never accepts a growing increment,
// an overshoot is cut back along its line, and a state beyond the run-away
// bound fails the step.
#include "pile/cap_newton.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "model/casestate.h"
#include "pile/cap_path.h"

namespace karvo {
namespace {

// A plane frame: model length 10, longest pile 20, heads within 2.
cap_frame plane_frame() {
  cap_frame f;
  f.n = 3;
  f.L = 10.0;
  f.Lpile = 20.0;
  f.arm = 2.0;
  return f;
}

class cap_newton_test : public ::testing::Test {
 protected:
  void SetUp() override {
    CASEST.reset();
    CASEST.TOLCAP = 1.0e-5;
  }
  void TearDown() override { CASEST.reset(); }
  // A force evaluation whose out-of-balance is m (in the first translation).
  static void evaluated(cap_newton& w, double m) {
    const double R[3] = {m, 0.0, 0.0};
    cap_newton_merit(w, R, plane_frame());
  }
  // One iteration with the full increment du at the state u (step movement
  // dus): the verdict, the increment taken in du.
  cap_verdict next(cap_newton& w, double* du, const double* u, const double* dus, bool passes,
                   bool singular = false) {
    w.iter += 1;
    return cap_newton_next(w, du, u, dus, passes, plane_frame(), singular);
  }
  // From a state 5 out of balance, an increment of 0.64 onto a singular
  // tangent: cut back to its half.
  cap_newton overshot_to_half(const double* u, const double* dus) {
    cap_newton w = cap_newton_start(3, 1.0);
    evaluated(w, 5.0);
    double du[3] = {0.64, 0.0, 0.0};
    EXPECT_EQ(next(w, du, u, dus, false), cap_verdict::iterate);
    evaluated(w, 1e30);
    EXPECT_EQ(next(w, du, u, dus, false, true), cap_verdict::back_off);
    EXPECT_DOUBLE_EQ(w.last_du[0], 0.32);
    return w;
  }
};

TEST_F(cap_newton_test, StateIsKeptOnlyOnItsOwnBalance) {
  cap_newton w = cap_newton_start(3, 1.0);
  const double u[3] = {0.01, 0.02, 0.0}, dus[3] = {0.01, 0.02, 0.0};
  double du[3] = {1e-9, 0.0, 0.0};
  w.iter = 1;
  // A passing increment is taken whole and verified at the state it leads
  // to; the state before it is never accepted.
  EXPECT_EQ(next(w, du, u, dus, true), cap_verdict::verify);
  EXPECT_DOUBLE_EQ(du[0], 1e-9);
  EXPECT_TRUE(w.pending);
  // That state out of balance: not accepted, and the piles close tighter.
  EXPECT_FALSE(cap_newton_verify(w, 1.5));
  EXPECT_DOUBLE_EQ(CASEST.TOLLLT, CAP_TIGHTEN);
  // Passed again, and now balanced: accepted as converged.
  double du2[3] = {1e-10, 0.0, 0.0};
  EXPECT_EQ(next(w, du2, u, dus, true), cap_verdict::verify);
  EXPECT_EQ(w.pending_how, cap_accept::converged);
  EXPECT_TRUE(cap_newton_verify(w, 0.9));
  // No verification is pending without a passing increment.
  EXPECT_FALSE(cap_newton_verify(w, 0.0));
}

// A state that passed the displacement test but not the balance, while its
// out-of-balance still falls as Newton's does (by more than half from one
// force evaluation to the next), is left to the next increment; once the
// out-of-balance stops falling, it is the piles' noise, and they close
// tighter.
TEST_F(cap_newton_test, FallingOutOfBalanceIsNotTakenForNoise) {
  cap_newton w = cap_newton_start(3, 1.0);
  const double u[3] = {0.01, 0.02, 0.0}, dus[3] = {0.01, 0.02, 0.0};
  w.iter = 1;
  EXPECT_FALSE(cap_newton_verify(w, 40.0));  // an evaluation with nothing to verify
  double du[3] = {1e-9, 0.0, 0.0};
  EXPECT_EQ(next(w, du, u, dus, true), cap_verdict::verify);
  EXPECT_FALSE(cap_newton_verify(w, 5.0));  // an eighth of the one before: Newton's
  EXPECT_DOUBLE_EQ(CASEST.TOLLLT, 1.0);
  double du2[3] = {1e-10, 0.0, 0.0};
  EXPECT_EQ(next(w, du2, u, dus, true), cap_verdict::verify);
  EXPECT_FALSE(cap_newton_verify(w, 4.0));  // four fifths: stopped falling
  EXPECT_DOUBLE_EQ(CASEST.TOLLLT, CAP_TIGHTEN);
}

TEST_F(cap_newton_test, StallTightensThePilesBeforeTheFloor) {
  // Increments that stay at 1e-5 of a movement of 0.1, in one direction:
  // stalled near the answer (not swinging). Each stall tightens the closure tenfold, CAP_TIGHTEN_MAX times,
  // and restarts the stall count; only then does the floor take the
  // increment, to be verified.
  cap_newton w = cap_newton_start(3, 1.0);
  const double u[3] = {0.1, 0.0, 0.0}, dus[3] = {0.1, 0.0, 0.0};
  int tightenings = 0, iterations = 0;
  cap_verdict v = cap_verdict::iterate;
  while (v == cap_verdict::iterate && iterations < 40) {
    double du[3] = {1e-5, 0.0, 0.0};
    const double before = CASEST.TOLLLT;
    v = next(w, du, u, dus, false);
    tightenings += CASEST.TOLLLT < before;
    ++iterations;
  }
  EXPECT_EQ(v, cap_verdict::verify);
  EXPECT_EQ(w.pending_how, cap_accept::floor);
  EXPECT_EQ(tightenings, CAP_TIGHTEN_MAX);
  EXPECT_NEAR(CASEST.TOLLLT, 1e-4, 1e-18);
  // The next step starts at the closure it was accepted at, and never
  // tightens beyond the bound: its stalls go to the floor at once.
  cap_newton w2 = cap_newton_start(3, CASEST.TOLLLT);
  EXPECT_NEAR(CASEST.TOLLLT, 1e-4, 1e-18);
  v = cap_verdict::iterate;
  for (int i = 0; i < 40 && v == cap_verdict::iterate; ++i) {
    double du[3] = {1e-5, 0.0, 0.0};
    v = next(w2, du, u, dus, false);
  }
  EXPECT_EQ(v, cap_verdict::verify);
  EXPECT_EQ(w2.iter, CAP_FLOOR_ITER);
  EXPECT_NEAR(CASEST.TOLLLT, 1e-4, 1e-18);
}

TEST_F(cap_newton_test, FloorNeverTakesAGrowingIncrement) {
  // At the tightest closure already: increments that grow by a tenth at
  // every iteration are never taken as the floor, however small.
  cap_newton w = cap_newton_start(3, 1e-4);
  const double u[3] = {0.1, 0.0, 0.0}, dus[3] = {0.1, 0.0, 0.0};
  double size = 1e-6;
  for (int i = 0; i < 10; ++i, size *= 1.1) {
    double du[3] = {size, 0.0, 0.0};
    EXPECT_EQ(next(w, du, u, dus, false), cap_verdict::iterate) << i;
  }
  // The same size again (not growing): the floor.
  double du[3] = {size / 1.1, 0.0, 0.0};
  EXPECT_EQ(next(w, du, u, dus, false), cap_verdict::verify);
  // An increment that stalls but is not small against the movement is no
  // floor either.
  cap_newton far = cap_newton_start(3, 1e-4);
  for (int i = 0; i < 6; ++i) {
    double big[3] = {0.05, 0.0, 0.0};
    EXPECT_EQ(next(far, big, u, dus, false), cap_verdict::iterate) << i;
  }
}

// An overshoot onto a singular tangent is bisected along its line, between
// a part short of the answer and one beyond it: a cut state whose Newton
// points back past the state the increment left, with more out-of-balance,
// is the new far end; one whose Newton lands beyond the far end is the new
// near end; one whose Newton lands between them is kept. A singular tangent
// at the step's start, or an overshoot that no cut leaves, fails the step.
TEST_F(cap_newton_test, OvershootIsBisectedAlongItsLine) {
  const double u[3] = {0.1, 0.0, 0.0}, dus[3] = {0.1, 0.0, 0.0};
  // At the step's start: singular at once.
  cap_newton first = cap_newton_start(3, 1.0);
  double d0[3] = {0.02, 0.0, 0.0};
  EXPECT_EQ(next(first, d0, u, dus, false, true), cap_verdict::singular);
  // On the way, an overshoot: back to its half.
  cap_newton w = overshot_to_half(u, dus);
  EXPECT_EQ(cap_newton_cut_note(w), "SINGULAR TANGENT, HALF OF THE INCREMENT BACK");
  // At its half, 7 out of balance, Newton back past the start: back to a quarter.
  evaluated(w, 7.0);
  double back[3] = {-0.5, 0.0, 0.0};
  EXPECT_EQ(next(w, back, u, dus, false), cap_verdict::back_off);
  EXPECT_DOUBLE_EQ(w.last_du[0], 0.16);
  EXPECT_EQ(cap_newton_cut_note(w), "OUT OF BALANCE NOT REDUCED, HALF OF THE INCREMENT BACK");
  // At a quarter, Newton beyond the half: forward to three eighths.
  evaluated(w, 6.0);
  double on[3] = {0.2, 0.0, 0.0};
  EXPECT_EQ(next(w, on, u, dus, false), cap_verdict::back_off);
  EXPECT_DOUBLE_EQ(w.last_du[0], -0.08);
  EXPECT_EQ(cap_newton_cut_note(w), "NEWTON OVERSHOOTS AGAIN, HALFWAY FORWARD");
  // At three eighths, 8 out of balance, Newton lands between a quarter and
  // the half: kept, with its increment.
  evaluated(w, 8.0);
  double d2[3] = {0.05, 0.0, 0.0};
  EXPECT_EQ(next(w, d2, u, dus, false), cap_verdict::iterate);
  EXPECT_FALSE(w.lining);
  EXPECT_DOUBLE_EQ(d2[0], 0.05);
  // An overshoot whose Newton always lands beyond it, with no cut less out
  // of balance, fails the step after CAP_LINE_CUTS cuts; one that stays
  // singular fails as singular.
  for (bool stays_singular : {false, true}) {
    cap_newton x = cap_newton_start(3, 1.0);
    evaluated(x, 1.0);
    double e[3] = {0.64, 0.0, 0.0};
    EXPECT_EQ(next(x, e, u, dus, false), cap_verdict::iterate);
    int cuts = 0;
    cap_verdict v = next(x, e, u, dus, false, true);
    while (v == cap_verdict::back_off && cuts < 100) {
      ++cuts;
      evaluated(x, 2.0);
      v = next(x, e, u, dus, false, stays_singular);
    }
    EXPECT_EQ(cuts, CAP_LINE_CUTS);
    EXPECT_EQ(v, stays_singular ? cap_verdict::singular : cap_verdict::no_descent);
  }
}

// Past the kink from a soft stretch of a curve onto a stiff one, the cut
// state on the stiff side is further out of balance than the state the
// increment left, yet its own Newton lands within the overshooting line:
// the answer lies there, and the cut is kept. A Newton that lands back
// beyond the state the increment left, or beyond the overshoot, is cut
// again.
TEST_F(cap_newton_test, ACutWhoseNewtonTurnsBackWithinItsLineIsKept) {
  const double u[3] = {0.1, 0.0, 0.0}, dus[3] = {0.1, 0.0, 0.0};
  struct row {
    double back;  // the cut state's Newton increment
    cap_verdict v;
  };
  for (const row& r : {row{-0.2, cap_verdict::iterate}, row{-0.3, cap_verdict::iterate}, row{0.1, cap_verdict::iterate},
                       row{-0.5, cap_verdict::back_off}, row{0.4, cap_verdict::back_off}}) {
    SCOPED_TRACE(r.back);
    cap_newton w = overshot_to_half(u, dus);
    evaluated(w, 50.0);
    double d[3] = {r.back, 0.0, 0.0};
    EXPECT_EQ(next(w, d, u, dus, false), r.v);
    EXPECT_EQ(w.lining, r.v == cap_verdict::back_off);
    if (r.v == cap_verdict::iterate) {
      EXPECT_DOUBLE_EQ(d[0], r.back);
    }
  }
}

// A step that keeps overshooting onto singular tangents is collapsing: the
// CAP_OVERSHOOTS-th overshoot fails it at once.
TEST_F(cap_newton_test, RepeatedOvershootsFailTheStep) {
  const double u[3] = {0.1, 0.0, 0.0}, dus[3] = {0.1, 0.0, 0.0};
  cap_newton w = cap_newton_start(3, 1.0);
  int lines = 0;
  cap_verdict v = cap_verdict::iterate;
  for (int i = 0; i < 40 && v != cap_verdict::singular; ++i) {
    // Regular, Newton landing within the overshooting line: the cut is kept
    // and Newton goes on; then the next iterate overshoots again.
    evaluated(w, 10.0 - i * 0.1);
    double d[3] = {i == 0 ? 0.02 : 0.25 * w.line_d[0], 0.0, 0.0};
    v = next(w, d, u, dus, false, i % 2 == 1);
    lines += v == cap_verdict::back_off;
  }
  EXPECT_EQ(v, cap_verdict::singular);
  EXPECT_EQ(lines, CAP_OVERSHOOTS - 1);
}

TEST_F(cap_newton_test, PassingStateBeyondTheBoundRunsAway) {
  cap_newton w = cap_newton_start(3, 1.0);
  w.iter = 1;
  // 25 beyond a longest pile of 20: a collapse, however well it balances.
  const double u[3] = {24.0, 0.0, 0.0}, dus[3] = {1.0, 0.0, 0.0};
  double du[3] = {1.0, 0.0, 0.0};
  EXPECT_EQ(next(w, du, u, dus, true), cap_verdict::runaway);
  EXPECT_DOUBLE_EQ(w.run_t, 25.0);
  EXPECT_FALSE(w.pending);
}

// A cap on one spring whose tangent misjudges the step: the first increment
// of the step overshoots a hundred times the path's movement (a tangent a
// hundredth of the true stiffness k). The increment is cut back to the
// reach, Newton with the true tangent returns to the answer inside it, and
// the state is verified there. Where the answer itself lies beyond the reach
// (a jump), the iterates press against it and the step fails after
// CAP_REACH_PRESSES iterations, saying so.
TEST_F(cap_newton_test, AStepIsHeldWithinItsReach) {
  CASEST.TOLCAP = 1.0e-6;
  const double k = 100.0, load = 1.0;  // the step's answer: 0.01 from its start
  cap_newton w = cap_newton_start(3, 1.0);
  w.reach = 10.0 * 0.01;  // the step before moved 0.01 for the same load
  double u[3] = {1.0, 0.0, 0.0}, dus[3] = {0.0, 0.0, 0.0};
  double du[3] = {load / (k / 100.0), 0.0, 0.0};  // 1.0: a hundred times the answer
  w.iter = 1;
  EXPECT_EQ(next(w, du, u, dus, false), cap_verdict::iterate);
  EXPECT_NEAR(du[0], 0.1, 1e-15);  // cut back to the reach
  for (int it = 0; it < 5 && !w.pending; ++it) {
    u[0] += du[0];
    dus[0] += du[0];
    du[0] = (load - k * dus[0]) / k;  // Newton with the true tangent
    next(w, du, u, dus, true);
  }
  ASSERT_TRUE(w.pending);
  EXPECT_NEAR(dus[0] + du[0], 0.01, 1e-12);
  EXPECT_EQ(w.end, cap_end::none);

  // The answer 0.5 away: beyond the reach. The iterates are cut back to it
  // CAP_REACH_PRESSES - 1 times; then the reach is lifted for the step and
  // Newton goes to the answer, which the path judges (its continuity), not
  // the reach.
  cap_newton j = cap_newton_start(3, 1.0);
  j.reach = 0.1;
  double uj[3] = {1.0, 0.0, 0.0}, dj[3] = {0.0, 0.0, 0.0};
  cap_verdict v = cap_verdict::iterate;
  int cuts = 0;
  for (int its = 0; its < 10 && v != cap_verdict::verify; ++its) {
    double d[3] = {0.5 - dj[0], 0.0, 0.0};
    j.iter += 1;
    v = cap_newton_next(j, d, uj, dj, true, plane_frame(), false);
    if (v == cap_verdict::iterate) {
      EXPECT_NEAR(dj[0] + d[0], 0.1, 1e-15);
      ++cuts;
    } else {
      EXPECT_DOUBLE_EQ(dj[0] + d[0], 0.5);
    }
    uj[0] += d[0];
    dj[0] += d[0];
  }
  EXPECT_EQ(v, cap_verdict::verify);
  EXPECT_EQ(cuts, CAP_REACH_PRESSES - 1);
  EXPECT_TRUE(j.reach_lifted);
  EXPECT_EQ(j.end, cap_end::none);
}

TEST_F(cap_newton_test, BisectionClosesOnACubeRoot) {
  // The answer about 1e-12, the linear degrees of the same size.
  const double a = 1.0, c = 1.0e-2, P = 1.0e-6, k2 = 3.0, k3 = 5.0, P2 = 3.0e-12, P3 = -5.0e-12;
  auto spring = [&](double u) { return a * u + c * std::cbrt(u); };
  auto slope = [&](double u) { return a + c / (3.0 * std::cbrt(u * u)); };
  double lo = 0.0, hi = 1.0;
  for (int i = 0; i < 200; ++i) {
    const double m = 0.5 * (lo + hi);
    (spring(m) > P ? hi : lo) = m;
  }
  const double ustar = 0.5 * (lo + hi);
  const double want[3] = {ustar, P2 / k2, P3 / k3};
  // Out-of-balance (load minus spring forces) and the Newton increment.
  auto newton = [&](const double* u, double* R, double* du) {
    R[0] = P - spring(u[0]);
    R[1] = P2 - k2 * u[1];
    R[2] = P3 - k3 * u[2];
    du[0] = R[0] / slope(u[0]);
    du[1] = R[1] / k2;
    du[2] = R[2] / k3;
  };
  // Plain Newton swings.
  double u[3] = {100.0 * ustar, 0.0, 0.0}, R[3], du[3];
  for (int it = 0; it < 100; ++it) {
    newton(u, R, du);
    for (int i = 0; i < 3; ++i) u[i] += du[i];
  }
  EXPECT_GT(std::fabs(u[0] - ustar), 0.1 * ustar);
  // The driver: the displacement test of the model on the full increment,
  // each kind against the whole movement; every taken increment verified on
  // the balance of its state against the flows of the springs.
  cap_frame f = plane_frame();
  f.L = 1.0;
  cap_newton w = cap_newton_start(3, 1e-4);
  double v[3] = {100.0 * ustar, 0.0, 0.0}, zero[3] = {};
  int swing_at = -1, it = 0;
  bool accepted = false;
  for (; it < 200 && !accepted; ++it) {
    newton(v, R, du);
    const double mag[3] = {std::fabs(P) + std::fabs(spring(v[0])), std::fabs(P2) + std::fabs(k2 * v[1]),
                           std::fabs(P3) + std::fabs(k3 * v[2])};
    if (cap_newton_verify(w, cap_balance_ratio(3, R, mag, nullptr, 0.0))) {
      accepted = true;
      break;
    }
    const double plain[3] = {du[0], du[1], du[2]};
    const double whole = std::hypot(v[0] + du[0], v[1] + du[1]);
    const bool passes = it >= 1 && std::hypot(du[0], du[1]) <= CASEST.TOLCAP * whole &&
                        std::fabs(du[2]) <= CASEST.TOLCAP * std::fabs(v[2] + du[2]);
    w.iter += 1;
    ASSERT_NE(cap_newton_next(w, du, v, zero, passes, f, false), cap_verdict::runaway);
    if (w.bracket && swing_at < 0) swing_at = it;
    if (swing_at < 0) {
      for (int i = 0; i < 3; ++i) EXPECT_EQ(du[i], plain[i]) << it;
    }
    for (int i = 0; i < 3; ++i) v[i] += du[i];
  }
  EXPECT_TRUE(accepted);
  EXPECT_GE(swing_at, 1);
  EXPECT_LT(it, 120);
  // The gate (1e-4 of the flow of 2e-6) holds the cube-root degree to
  // about 1e-3 of u*; the linear ones close exactly.
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(v[i], want[i], 1e-3 * std::fabs(want[i])) << i;
}

// A swing that its bisection closes on a state still out of balance by a
// large part of its flow, twice in a step, is a response the iteration
// cannot resolve: the step says so and ends. Newton from 1e-3 beyond the
// answer 1 overshoots by twice its distance, as on a cube root; the
// bisection closes within the tolerance of the movement. Out of balance by
// half the flow: the first closure lets Newton go on; the second halves the
// swing on below the tolerance and, no midpoint balancing, ends the step. By
// a twentieth: never. Only at rest: the swing closes about 1 from
// rest, which is rest only where the tangent is differenced over a longer
// length; differenced over a tenth of it, the cap has left rest, and Newton
// goes on after any number of closures.
TEST_F(cap_newton_test, SwingClosedFarOutOfBalanceTwiceIsUnresolved) {
  const cap_frame f = plane_frame();
  const double dus[3] = {0.5, 0.0, 0.0};
  const double gate = cap_balance_gate();
  // Iterates until the bisection's midpoint is verified at the balance
  // ratio given: true when it was (and not accepted).
  auto close_swing = [&](cap_newton& w, double* u, double ratio) {
    for (int i = 0; i < 80; ++i) {
      const bool was_pending = w.pending;
      EXPECT_FALSE(cap_newton_verify(w, ratio));
      if (was_pending) return true;
      double du[3] = {-2.0 * (u[0] - 1.0), 0.0, 0.0};
      w.iter += 1;
      EXPECT_NE(cap_newton_next(w, du, u, dus, false, f, false), cap_verdict::runaway);
      u[0] += du[0];
    }
    return false;
  };
  for (double rest : {2.0, 0.1})
    for (double part : {0.5, 0.05}) {
      cap_newton w = cap_newton_start(3, 1.0);
      w.rest_len = rest;
      double u[3] = {1.0 + 1e-3, 0.0, 0.0};
      ASSERT_TRUE(close_swing(w, u, part / gate)) << part;
      EXPECT_LE(w.swing_len, CASEST.TOLCAP * 1.01);
      EXPECT_NEAR(u[0], 1.0, 2e-5);
      EXPECT_NEAR(w.from_rest, 1.0, 2e-5);
      EXPECT_NEAR(w.state_len, 1.0, 2e-5);  // the swing is the whole movement
      EXPECT_FALSE(w.unresolved);
      ASSERT_TRUE(close_swing(w, u, part / gate)) << part;
      // The second closure at rest halves the swing on below the
      // tolerance; at an out-of-balance that does not fall, for
      // CAP_HALVING_STALE midpoints more.
      const bool deep = rest > 1.0;
      EXPECT_EQ(w.bracket, deep) << part << " " << rest;
      EXPECT_FALSE(w.unresolved);
      if (deep) {
        for (int k = 0; k < CAP_HALVING_STALE; ++k) {
          EXPECT_TRUE(w.bracket) << k;
          EXPECT_FALSE(w.unresolved) << k;
          ASSERT_TRUE(close_swing(w, u, part / gate)) << k;
        }
        EXPECT_FALSE(w.bracket);
        EXPECT_LT(w.swing_len, 0.2 * CASEST.TOLCAP);
      }
      EXPECT_EQ(w.unresolved, part >= CAP_UNRESOLVED_PART && rest > 1.0) << part << " " << rest;
      EXPECT_EQ(w.end == cap_end::unresolved, w.unresolved);
      if (w.unresolved) {
        EXPECT_DOUBLE_EQ(w.unresolved_part, part);
      }
    }
  // Midpoints whose out-of-balance keeps falling: the halving goes on to the
  // round-off of the state (the swing from 1e-5 to 1e-16 or so) and no
  // farther; and a midpoint on the way that balances is kept.
  for (const bool balances : {false, true}) {
    cap_newton w = cap_newton_start(3, 1.0);
    w.rest_len = 2.0;
    double u[3] = {1.0 + 1e-3, 0.0, 0.0};
    double ratio = 0.5 / gate;
    ASSERT_TRUE(close_swing(w, u, ratio));
    ASSERT_TRUE(close_swing(w, u, ratio));
    int halvings = 1;
    bool kept = false;
    for (int i = 0; i < 400 && w.bracket && !kept; ++i) {
      const bool was_pending = w.pending;
      if (was_pending) {
        ratio *= 0.9;
        ++halvings;
      }
      kept = cap_newton_verify(w, balances && halvings == 10 ? 0.5 : ratio);
      EXPECT_EQ(kept, was_pending && balances && halvings == 10);
      if (kept) break;
      double du[3] = {-2.0 * (u[0] - 1.0), 0.0, 0.0};
      w.iter += 1;
      cap_newton_next(w, du, u, dus, false, f, false);
      u[0] += du[0];
    }
    EXPECT_EQ(kept, balances);
    if (balances) continue;
    EXPECT_FALSE(w.bracket);
    EXPECT_GE(halvings, 30);
    EXPECT_LT(halvings, CAP_REST_HALVINGS);
    EXPECT_LE(w.swing_len, 1e-15);
  }
}

}  // namespace
}  // namespace karvo
