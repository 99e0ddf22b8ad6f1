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

// An overshoot onto a singular tangent is cut back along its line by halves
// until the tangent is regular and the out-of-balance is below that of the
// state the increment left; a singular tangent at the step's start, or an
// overshoot that no cut leaves with less out-of-balance, fails the step.
TEST_F(cap_newton_test, OvershootIsCutBackAlongItsLine) {
  const double u[3] = {0.1, 0.0, 0.0}, dus[3] = {0.1, 0.0, 0.0};
  // At the step's start: singular at once.
  cap_newton first = cap_newton_start(3, 1.0);
  double d0[3] = {0.02, 0.0, 0.0};
  EXPECT_EQ(next(first, d0, u, dus, false, true), cap_verdict::singular);
  // On the way, from a state 5 out of balance: halves back while singular, then
  // while the out-of-balance does not fall; kept once it does.
  cap_newton w = cap_newton_start(3, 1.0);
  evaluated(w, 5.0);
  double du[3] = {0.64, 0.0, 0.0};
  EXPECT_EQ(next(w, du, u, dus, false), cap_verdict::iterate);
  evaluated(w, 1e30);
  EXPECT_EQ(next(w, du, u, dus, false, true), cap_verdict::back_off);
  EXPECT_DOUBLE_EQ(w.last_du[0], 0.32);
  EXPECT_EQ(cap_newton_cut_note(w), "SINGULAR TANGENT, HALF OF THE INCREMENT BACK");
  evaluated(w, 7.0);
  EXPECT_EQ(next(w, du, u, dus, false), cap_verdict::back_off);
  EXPECT_DOUBLE_EQ(w.last_du[0], 0.16);
  EXPECT_EQ(cap_newton_cut_note(w), "OUT OF BALANCE NOT REDUCED, HALF OF THE INCREMENT BACK");
  evaluated(w, 4.0);
  double d2[3] = {0.01, 0.0, 0.0};
  EXPECT_EQ(next(w, d2, u, dus, false), cap_verdict::iterate);
  EXPECT_FALSE(w.lining);
  EXPECT_DOUBLE_EQ(d2[0], 0.01);
  // An overshoot whose out-of-balance no cut reduces fails the step, after
  // CAP_LINE_CUTS halvings; one that stays singular fails as singular.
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

// A step that keeps overshooting onto singular tangents is collapsing: the
// CAP_OVERSHOOTS-th overshoot fails it at once.
TEST_F(cap_newton_test, RepeatedOvershootsFailTheStep) {
  const double u[3] = {0.1, 0.0, 0.0}, dus[3] = {0.1, 0.0, 0.0};
  cap_newton w = cap_newton_start(3, 1.0);
  int lines = 0;
  cap_verdict v = cap_verdict::iterate;
  for (int i = 0; i < 40 && v != cap_verdict::singular; ++i) {
    // Regular and falling: the cut is kept and Newton goes on; then the
    // next iterate overshoots again.
    evaluated(w, 10.0 - i * 0.1);
    double d[3] = {0.02, 0.0, 0.0};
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

// The reach of a step: ten times the movement of the step before for the
// same load; none without a step before or after a step that barely left
// rest.
TEST(cap_reach, TenTimesTheMovementOfTheStepBeforeForTheSameLoad) {
  EXPECT_DOUBLE_EQ(cap_step_reach(0.3, 0.1, 0.1, 1e-7), 3.0);
  EXPECT_DOUBLE_EQ(cap_step_reach(0.3, 0.1, 0.05, 1e-7), 1.5);
  EXPECT_EQ(cap_step_reach(0.0, 0.0, 0.1, 1e-7), 0.0);
  EXPECT_EQ(cap_step_reach(5e-6, 0.1, 0.1, 1e-7), 0.0);
  // The path's bookkeeping: lengths add the rotations times the model
  // length (5.1), and the rest of the load tried in one step has no reach.
  const double v[3] = {3.0, 4.0, 0.01};
  cap_path_reach path;
  EXPECT_EQ(path.next(0.1, 1e-7), 0.0);
  path.kept(3, v, 10.0, 0.1);
  EXPECT_DOUBLE_EQ(path.next(0.1, 1e-7), 51.0);
  path.whole = true;
  EXPECT_EQ(path.next(0.1, 1e-7), 0.0);
  EXPECT_DOUBLE_EQ(path.next(0.05, 1e-7), 25.5);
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

  // The answer 0.5 away: beyond the reach at every iteration.
  cap_newton j = cap_newton_start(3, 1.0);
  j.reach = 0.1;
  double uj[3] = {1.0, 0.0, 0.0}, dj[3] = {0.0, 0.0, 0.0};
  cap_verdict v = cap_verdict::iterate;
  int its = 0;
  while (v == cap_verdict::iterate && its < 10) {
    double d[3] = {0.5 - dj[0], 0.0, 0.0};
    j.iter += 1;
    v = cap_newton_next(j, d, uj, dj, true, plane_frame(), false);
    ++its;
    if (v == cap_verdict::iterate) {
      EXPECT_NEAR(dj[0] + d[0], 0.1, 1e-15);
      uj[0] += d[0];
      dj[0] += d[0];
    }
  }
  EXPECT_EQ(v, cap_verdict::jump);
  EXPECT_EQ(its, CAP_REACH_PRESSES);
  EXPECT_EQ(j.end, cap_end::jump);
  const std::vector<std::string> t = cap_failure_warning(j, 20.0);
  ASSERT_EQ(t.size(), 3u);
  EXPECT_EQ(t[0].rfind("THE LOAD PATH REACHES A LIMIT: IN THE SMALLEST LOAD STEP THE PILE CAP PRESSES BEYOND 0.10000E+00,", 0), 0u) << t[0];
  EXPECT_NE(cap_reach_line(7, j).find("STEP     7 NOT ACCEPTED: THE PILE CAP PRESSES BEYOND 0.10000E+00, TEN TIMES"),
            std::string::npos);
}

// A cap on a linear spring a and a cube-root spring c (a soft-clay curve
// about zero deflection) in its first degree of freedom, and on linear
// springs in the others, under the load P. The answer u* by bisection by
// hand. Plain Newton from 100 u* swings about u* without closing; the
// driver bisects between the swinging states and closes on u* (within the
// tolerance of the movement) and on the linear degrees, and its increments
// before the swing are the Newton increments.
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
// half the flow: the first closure lets Newton go on, the second ends the
// step. By a twentieth: never. Only at rest: the swing closes about 1 from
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
      EXPECT_FALSE(w.unresolved);
      ASSERT_TRUE(close_swing(w, u, part / gate)) << part;
      EXPECT_EQ(w.unresolved, part >= CAP_UNRESOLVED_PART && rest > 1.0) << part << " " << rest;
      EXPECT_EQ(w.end == cap_end::unresolved, w.unresolved);
      if (w.unresolved) {
        EXPECT_DOUBLE_EQ(w.unresolved_part, part);
      }
    }
}

// The step's verdict is the driver's: a state that balances is accepted, or
// refused when the step moved the cap against the load it added, and the
// runtime log's line of a refused step says so and never that it was
// accepted. A step that failed says why, the iteration limit only when that
// was reached.
TEST_F(cap_newton_test, TheVerdictOfAStepIsOneLineThatTellsTheTruth) {
  const double P[3] = {0.0, 100.0, 0.0};
  const double ahead[3] = {0.0, 0.1, 0.0}, back[3] = {0.0, -0.1, 0.0}, across[3] = {0.1, 0.0, 0.0};
  struct row {
    double dU[3];
    bool judged;
    const double* before;          // the movement of the step before (null: the first step)
    int pivots_start, pivots_now;  // the first step's non-positive pivots at rest and at its state
    cap_end end;                   // none: accepted
  };
  const row rows[] = {
      {{0.0, 0.2, 0.0}, true, nullptr, 0, 0, cap_end::none},      // with the load
      {{0.0, -0.2, 0.0}, true, nullptr, 0, 0, cap_end::against},  // against it
      {{0.0, -0.2, 0.0}, false, nullptr, 0, 0, cap_end::none},    // not judged (a given displacement, soil movement)
      {{0.0, 0.2, 0.0}, true, ahead, 0, 0, cap_end::none},        // on along the path
      {{0.0, 0.2, 0.0}, true, across, 0, 0, cap_end::none},       // square to the step before
      {{0.1, 0.2, 0.0}, true, back, 0, 0, cap_end::turned},       // back on the step before
      {{0.1, 0.2, 0.0}, false, back, 0, 0, cap_end::none},        // not judged
      {{0.0, 0.2, 0.0}, true, nullptr, 0, 1, cap_end::turned},    // the first step's tangent lost a pivot
      {{0.0, 0.2, 0.0}, true, nullptr, 1, 1, cap_end::none},      // not positive at rest already
      {{0.0, 0.2, 0.0}, true, nullptr, -1, 1, cap_end::none},     // not counted at rest
      {{0.0, 0.2, 0.0}, true, ahead, 0, 1, cap_end::none},        // a later step: its pivots are not judged
  };
  for (const row& r : rows) {
    cap_newton w = cap_newton_start(3, 1.0);
    w.iter = 4;
    w.L = 1.0;
    w.pending = true;
    w.pending_how = cap_accept::converged;
    cap_step_work work;
    work.P = P;
    work.dU = r.dU;
    work.dt = 0.1;
    work.judged = r.judged;
    work.moved = r.dU;
    work.before = r.before;
    work.pivots_start = r.pivots_start;
    work.pivots_now = r.pivots_now;
    const bool kept = r.end == cap_end::none;
    EXPECT_EQ(cap_newton_verify(w, 0.5, work), kept ? cap_check::accepted : cap_check::refused)
        << r.dU[1] << " " << r.judged << " " << r.pivots_start << " " << r.pivots_now;
    const std::string line = cap_verdict_line(7, w, cap_accept::converged, 0.5);
    EXPECT_EQ(line.find(" ACCEPTED AT ITERATION ") != std::string::npos, kept) << line;
    EXPECT_EQ(line.find("NOT ACCEPTED") != std::string::npos, !kept) << line;
    EXPECT_EQ(w.end, r.end);
    if (r.end == cap_end::against) {
      EXPECT_EQ(cap_failure_warning(w, 20.0), cap_against_warning());
    }
    if (r.end == cap_end::turned) {
      const std::vector<std::string> lim = cap_failure_warning(w, 20.0);
      ASSERT_FALSE(lim.empty());
      EXPECT_EQ(lim[0].rfind("THE LOAD PATH REACHES A LIMIT", 0), 0u) << lim[0];
    }
  }
  // A state out of balance is neither: the iteration goes on.
  cap_newton w = cap_newton_start(3, 1.0);
  w.pending = true;
  cap_step_work work;
  EXPECT_EQ(cap_newton_verify(w, 3.0, work), cap_check::go_on);

  // Failures: the limit's message only for the limit.
  CASEST.MAXCAP = 100;
  cap_newton f = cap_newton_start(3, 1.0);
  f.iter = 13;
  f.end = cap_end::no_descent;
  const std::vector<std::string> nd = cap_failure_warning(f, 20.0);
  ASSERT_FALSE(nd.empty());
  EXPECT_EQ(nd[0].find("DOES NOT CONVERGE AFTER"), std::string::npos) << nd[0];
  EXPECT_NE(nd[0].find("AT ITERATION   13"), std::string::npos) << nd[0];
  f.end = cap_end::limit;
  const std::vector<std::string> lim = cap_failure_warning(f, 20.0);
  ASSERT_EQ(lim.size(), 1u);
  EXPECT_EQ(lim[0], "PILE CAP DISPL DOES NOT CONVERGE AFTER,  100  ITERATIONS");
  f.end = cap_end::singular;
  EXPECT_TRUE(cap_failure_warning(f, 20.0).empty());
}

TEST(cap_definiteness, NonPositivePivotsOfTheTangent) {
  // Plane tangents by columns, L = 1. A stiff diagonal one; the same with a
  // coupling that makes it indefinite (det of the leading 2 x 2 block
  // 4 - 9 < 0); a singular one (two equal columns); an unsymmetric one whose
  // symmetric part is definite; a spatial diagonal with two softened terms.
  // A symmetric one with a zero leading term and eigenvalues -1, 1 and 1: the
  // round-off pivot counts once, not again through the next. The tangent of
  // a mechanism held by a stiff coupling one way only (K12 = 4, K21 = 0):
  // its symmetric part is indefinite (eigenvalues -1 and 3), its pivots are
  // 1 and 1, and a load along either freedom moves the cap with it. An
  // unsymmetric one whose determinant is negative (1 - 4).
  const struct {
    int n;
    double K[36];
    int neg;
  } cases[] = {
      {3, {4, 0, 0, 0, 1, 0, 0, 0, 2}, 0},
      {3, {2, 3, 0, 3, 2, 0, 0, 0, 1}, 1},
      {3, {1, 1, 0, 1, 1, 0, 0, 0, 1}, 1},
      {3, {2, 1, 0, -1, 2, 0, 0, 0, 1}, 0},
      {6, {5, 0, 0, 0, 0, 0, 0, -1, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0,
           0, 0, 0, -2, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 7}, 2},
      {3, {0, 1, 0, 1, 0, 0, 0, 0, 1}, 1},
      {3, {1, 0, 0, 4, 1, 0, 0, 0, 1}, 0},
      {3, {1, 1, 0, 4, 1, 0, 0, 0, 1}, 1},
  };
  for (const auto& k : cases) EXPECT_EQ(cap_tangent_negatives(k.n, k.K, 1.0), k.neg) << k.n << " " << k.K[1];
  // The rotations count through L: a moment stiffness of -0.5 stays negative
  // at any L.
  const double K[9] = {10, 0, 0, 0, 10, 0, 0, 0, -0.5};
  EXPECT_EQ(cap_tangent_negatives(3, K, 100.0), 1);
  const double bad[9] = {1, 0, 0, 0, std::numeric_limits<double>::infinity(), 0, 0, 0, 1};
  EXPECT_EQ(cap_tangent_negatives(3, bad, 1.0), -1);
  // Only the freedoms that left rest are judged: the indefinite coupling of
  // the first two degrees is not seen while the second stays at rest (within
  // the rest length 1e-7); the moment stiffness of -0.5 counts only once the
  // rotation has left rest by more than that length over L = 100.
  const double coupled[9] = {2, 3, 0, 3, 2, 0, 0, 0, 1};
  const double moved_x[3] = {1e-3, 5e-8, 0.0}, moved_xy[3] = {1e-3, 1e-3, 0.0};
  EXPECT_EQ(cap_tangent_negatives(3, coupled, 1.0, moved_x, 1e-7), 0);
  EXPECT_EQ(cap_tangent_negatives(3, coupled, 1.0, moved_xy, 1e-7), 1);
  const double turned_little[3] = {1e-3, 0.0, 5e-10}, turned[3] = {1e-3, 0.0, 2e-9};
  EXPECT_EQ(cap_tangent_negatives(3, K, 100.0, turned_little, 1e-7), 0);
  EXPECT_EQ(cap_tangent_negatives(3, K, 100.0, turned, 1e-7), 1);
  const double rest[3] = {};
  EXPECT_EQ(cap_tangent_negatives(3, bad, 1.0, rest, 1e-7), 0);
}

// A count over other freedoms (a rotation that leaves rest in the next step)
// is not compared with the path's: it starts a count of its own, and only a
// change over the same freedoms, kept by the next step, is told.
TEST(cap_definiteness, ACountOverOtherFreedomsStartsAgain) {
  const double u1[3] = {1e-3, 0.0, 0.0}, u2[3] = {1e-3, 1e-3, 0.0};
  EXPECT_EQ(cap_moved_freedoms(3, 1.0, u1, 1e-7), 1);
  EXPECT_EQ(cap_moved_freedoms(3, 1.0, u2, 1e-7), 3);
  EXPECT_EQ(cap_moved_freedoms(3, 1.0, nullptr, 1e-7), 7);
  cap_definiteness d;
  EXPECT_FALSE(cap_definiteness_step(d, 0, 0.0, 0.1, 1));
  EXPECT_FALSE(cap_definiteness_step(d, 1, 0.1, 0.2, 3));  // other freedoms
  EXPECT_FALSE(cap_definiteness_step(d, 1, 0.2, 0.3, 3));  // the same count: nothing changed
  EXPECT_FALSE(d.told);
  EXPECT_FALSE(cap_definiteness_step(d, 0, 0.3, 0.4, 3));  // changed ...
  EXPECT_TRUE(cap_definiteness_step(d, 0, 0.4, 0.5, 3));   // ... and kept
}

TEST(cap_definiteness, AChangeIsToldOnceAndOnlyWhenItPersists) {
  // Counts of the accepted steps 1, 2, ... (step k from fraction k/10 to
  // (k+1)/10); the step after which the warning is written (0: at the end
  // of the path, -1: never) and the fractions it names.
  const struct {
    std::vector<int> counts;
    int told_after;
    double t0, t1;
  } cases[] = {
      {{0, 0, 1, 0, 0}, -1, 0, 0},      // one step across a cusp: not told
      {{0, 0, 1, 1, 1}, 4, 0.3, 0.4},   // a limit point: told when it stays
      {{0, 0, 0, 1}, 0, 0.4, 0.5},      // changed on the last step: told at the end
      {{0, 1, 2, 2, 0, 0}, 4, 0.3, 0.4},  // a second change confirmed; once only
      {{0, -1, 1, 1}, 4, 0.3, 0.4},     // a tangent that is not finite counts nothing
      {{1, 0, 1, 1, 0, 0}, 6, 0.5, 0.6},
  };
  for (const auto& c : cases) {
    cap_definiteness d;
    int told = -1, times = 0;
    double t0 = 0.0, t1 = 0.0;
    for (std::size_t k = 0; k < c.counts.size(); ++k)
      if (cap_definiteness_step(d, c.counts[k], 0.1 * double(k + 1), 0.1 * double(k + 2))) {
        told = int(k + 1);
        ++times;
        t0 = d.t0;
        t1 = d.t1;
      }
    if (cap_definiteness_end(d)) {
      told = 0;
      ++times;
      t0 = d.t0;
      t1 = d.t1;
    }
    SCOPED_TRACE(::testing::PrintToString(c.counts));
    EXPECT_EQ(told, c.told_after);
    EXPECT_LE(times, 1);
    EXPECT_DOUBLE_EQ(t0, c.t0);
    EXPECT_DOUBLE_EQ(t1, c.t1);
  }
}

TEST(cap_against_load, TheWorkOfTheLoadAddedDecides) {
  // Plane loads: vertical 1500, lateral 300, no moment.
  const double P[3] = {1500.0, 300.0, 0.0};
  const struct {
    double dU[3], dt;
    bool against;
  } cases[] = {
      {{2.5e-3, 0.08, -0.02}, 0.25, false},   // down and with the load
      {{2.5e-3, -0.77, 0.30}, 0.25, true},    // toppled: against the lateral load
      {{2.5e-3, -1.0e-5, 0.0}, 0.25, false},  // a little against, outweighed
      {{-1.0e-9, 0.0, 0.0}, 0.25, true},      // up under a downward load
      {{2.5e-3, -0.77, 0.30}, 1.0e-12, false},  // a step of round-off
      {{0.0, 0.0, 0.0}, 0.25, false},         // no movement
      {{std::nan(""), 0.1, 0.0}, 0.25, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(cap_moves_against_load(3, P, c.dU, c.dt), c.against) << c.dU[0] << " " << c.dU[1];
  // The work is that of forces on translations and moments on rotations.
  const double P6[6] = {0.0, 0.0, 0.0, 0.0, 0.0, 100.0}, turn[6] = {0.0, 1.0, 0.0, 0.0, 0.0, -0.5};
  EXPECT_TRUE(cap_moves_against_load(6, P6, turn, 0.5));
}

}  // namespace
}  // namespace karvo
