// The load path of a rigid cap: the verdict of a balanced step (the work of
// the load, the curve ends, the inertia of the piles and the cap, the
// continuity of a movement beyond the reach), what follows a step not kept,
// and the definiteness count behind the warning of the path.
#include "pile/cap_path.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "model/casestate.h"
#include "pile/cap_balance.h"
#include "model/pystate.h"
#include "model/reset_model.h"

namespace karvo {
namespace {

// The reach of a step, which bounds its iterates: CAP_REACH times the
// movement of the step before for the same load; none without a step
// before, after a step that barely left rest, or for the rest of the load
// tried at rest in one step.
TEST(cap_reach, TenTimesTheMovementOfTheStepBeforeForTheSameLoad) {
  EXPECT_DOUBLE_EQ(cap_step_reach(0.3, 0.1, 0.1, 1e-7), 3.0);
  EXPECT_DOUBLE_EQ(cap_step_reach(0.3, 0.1, 0.05, 1e-7), 1.5);
  EXPECT_EQ(cap_step_reach(0.0, 0.0, 0.1, 1e-7), 0.0);
  EXPECT_EQ(cap_step_reach(5e-6, 0.1, 0.1, 1e-7), 0.0);
  // The path's bookkeeping: lengths add the rotations times the model
  // length (5.1), and the rest of the load tried in one step has no reach.
  const double v[3] = {3.0, 4.0, 0.01};
  cap_path path;
  EXPECT_EQ(path.next_reach(0.1, 1e-7), 0.0);
  EXPECT_DOUBLE_EQ(cap_path_kept(path, 3, v, 10.0, 0.1, 0.1, nullptr, nullptr), 0.1);
  EXPECT_DOUBLE_EQ(path.next_reach(0.1, 1e-7), 51.0);
  path.whole = true;
  EXPECT_EQ(path.next_reach(0.1, 1e-7), 0.0);
  EXPECT_EQ(path.judged_reach, 0.0);
  EXPECT_DOUBLE_EQ(path.next_reach(0.05, 1e-7), 25.5);
  EXPECT_DOUBLE_EQ(path.judged_reach, 25.5);
}

// The reach a state is judged against holds at every scale: after a step
// that moved less than the difference step resolves (100 difference
// lengths), the movement is taken as that much, so that a state a thousand
// difference lengths beyond it is still a jump; none without a step before.
TEST(cap_reach, TheJudgedReachHoldsBelowWhatTheDifferenceStepResolves) {
  EXPECT_DOUBLE_EQ(cap_judged_reach(0.3, 0.1, 0.1, 1e-7), 3.0);
  EXPECT_DOUBLE_EQ(cap_judged_reach(5e-6, 0.1, 0.1, 1e-7), 1e-4);
  EXPECT_DOUBLE_EQ(cap_judged_reach(5e-6, 0.1, 0.05, 1e-7), 5e-5);
  EXPECT_DOUBLE_EQ(cap_judged_reach(0.0, 0.1, 0.1, 1e-7), 1e-4);
  EXPECT_EQ(cap_judged_reach(0.0, 0.0, 0.1, 1e-7), 0.0);
  cap_path path;
  const double v[3] = {5e-6, 0.0, 0.0};
  cap_path_kept(path, 3, v, 10.0, 0.1, 0.1, nullptr, nullptr);
  EXPECT_EQ(path.next_reach(0.1, 1e-7), 0.0);  // the iterates are not bounded
  EXPECT_DOUBLE_EQ(path.judged_reach, 1e-4);
}

// The count's tangent: one amplitude for every freedom, a part of the
// foundation's own size. The same foundation at a hundredth and a hundred
// times its size is differenced at translations scaled with it and at the
// same rotations, so that a chord of soil without a finite slope at rest
// is the same chord at every size.
TEST(cap_count, OneAmplitudeAPartOfTheFoundationsSize) {
  reset_model();  // no pile heads: the size is the longest pile
  double base[3] = {};
  for (double size : {0.2, 20.0, 2000.0}) {
    SCOPED_TRACE(size);
    cap_frame f;
    f.n = 3;
    f.L = 1.0;  // a floor of one model unit, which the steps must not read
    f.Lpile = size;
    double step[3];
    cap_count_steps(f, step);
    EXPECT_DOUBLE_EQ(step[0], CAP_COUNT_PART * size);
    EXPECT_DOUBLE_EQ(step[1], step[0]);
    if (size == 0.2) {
      for (int i = 0; i < 3; ++i) base[i] = step[i];
    } else {
      EXPECT_NEAR(step[0] / base[0], size / 0.2, 1e-9 * size / 0.2);
      EXPECT_NEAR(step[2], base[2], 1e-12 * base[2]);
    }
  }
}

// The count's tangent by central differences of a force, and its count,
// read over every freedom together: a spring cap [[k, 0, c], [0, kv, 0],
// [c, 0, kr]] whose sway and turn are each stiff on their own (positive
// diagonal) but whose coupling c^2 > k kr lets a mode moving both lose its
// stiffness. Checked against Sylvester's leading minors, and against the
// sign of the force: a force the piles exert on the cap is the opposite of
// the stiffness.
TEST(cap_count, TheWholeTangentCountsASwayThatTurnsTheCap) {
  reset_model();
  cap_frame f;
  f.n = 3;
  f.Lpile = 15.0;
  const double k = 1200.0, kv = 5.0e5, kr = 3.0e4;
  for (double c : {0.0, 4000.0, 6500.0}) {
    SCOPED_TRACE(c);
    const double K[9] = {k, 0.0, c, 0.0, kv, 0.0, c, 0.0, kr};
    // The force on the cap, with a cubic term the central difference
    // cancels to the order of its step squared.
    const cap_force_at force = [&](const double* v, double* fc) {
      for (int i = 0; i < 3; ++i) {
        fc[i] = 0.0;
        for (int j = 0; j < 3; ++j) fc[i] -= K[i + 3 * j] * v[j];
        fc[i] -= 1.0e3 * v[i] * v[i] * v[i];
      }
      return true;
    };
    const double u[3] = {0.01, -0.002, 0.001};
    double T[9];
    ASSERT_TRUE(cap_count_tangent(f, u, -1.0, force, T));
    for (int i = 0; i < 9; ++i) {
      const double cubic = (i % 4 == 0) ? 3.0e3 * u[i / 3] * u[i / 3] : 0.0;
      EXPECT_NEAR(T[i], K[i] + cubic, 1e-4 * kv) << i;
    }
    // Leading minors of the same tangent, by hand: negative eigenvalues are
    // the sign changes of 1, d1, d2, d3.
    const double d1 = T[0], d2 = T[0] * T[4] - T[1] * T[3];
    const double d3 = T[0] * (T[4] * T[8] - T[5] * T[7]) - T[3] * (T[1] * T[8] - T[2] * T[7]) +
                      T[6] * (T[1] * T[5] - T[2] * T[4]);
    const int changes = (d1 < 0) + (d1 * d2 < 0) + (d2 * d3 < 0);
    EXPECT_EQ(cap_count_inertia(3, T, cap_foundation_size(f), 7), changes);
    EXPECT_EQ(changes, c * c > k * kr ? 1 : 0);
    // Held at a point (the turn given), the sway alone stays stiff.
    EXPECT_EQ(cap_count_inertia(3, T, cap_foundation_size(f), 1 | 2), 0);
  }
  // A neighbour that cannot be evaluated leaves the count unknown.
  const double u[3] = {};
  double T[9];
  EXPECT_FALSE(cap_count_tangent(f, u, -1.0, [](const double*, double*) { return false; }, T));
}

// The negative pivots of the cap's tangent, eliminated with rows and columns
// exchanged alike, against inertias known by hand: the count of negative
// eigenvalues of a symmetric tangent whatever the order of its freedoms or
// the unit of its rotations, where a determinant's sign tells only their
// evenness; a nil pivot counts (a stiffness that is not positive) and the
// elimination goes on past it; an unsymmetric tangent held to a mechanism by
// a one-way coupling has none.
TEST(cap_inertia, NegativePivotsAgainstKnownInertia) {
  const struct {
    const char* what;
    int n;
    double K[36];
    int neg;
  } cases[] = {
      {"definite", 3, {4, 0, 0, 0, 1, 0, 0, 0, 2}, 0},
      {"eigenvalues 5, -1, 1", 3, {2, 3, 0, 3, 2, 0, 0, 0, 1}, 1},
      {"two negative, determinant positive", 3, {-1, 0, 0, 0, -1, 0, 0, 0, 1}, 2},
      {"zero diagonal, eigenvalues -1, 1, 1", 3, {0, 1, 0, 1, 0, 0, 0, 0, 1}, 1},
      {"a one-way coupling", 3, {1, 0, 0, 4, 1, 0, 0, 0, 1}, 0},
      {"singular: eigenvalues 2, 0, 1", 3, {1, 1, 0, 1, 1, 0, 0, 0, 1}, 1},
      {"nil", 3, {0, 0, 0, 0, 0, 0, 0, 0, 0}, 3},
      // Two slender piles pinned to a plane cap past their sway limit:
      // vertical 1e6, lateral -258 per metre, rotation 5e7.
      {"sway limit", 3, {1e6, 0, 0, 0, -258, 0, 0, 0, 5e7}, 1},
      // Four piles fixed to a spatial cap past their sway limit (kN/m and
      // kN-m/rad): both sways at -2074.5 kN/m, each coupled to its rocking.
      {"four piles buckled both ways", 6,
       {2e7, 0, 0, 0, 0, 0, 0, -2074.5, 0, 0, 0, 2066.8, 0, 0, -2074.5, 0, -2066.8, 0,
        0, 0, 0, 4e7, 0, 0, 0, 0, -2066.8, 0, 4.4966e7, 0, 0, 2066.8, 0, 0, 0, 4.4966e7},
       2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const int all = (1 << c.n) - 1;
    EXPECT_EQ(cap_inertia(c.n, c.K, 1.0, all), c.neg);
    // The rotations in another unit.
    EXPECT_EQ(cap_inertia(c.n, c.K, 250.0, all), c.neg);
    if (c.n != 3) continue;
    // The freedoms in every order: rows and columns permuted alike.
    const int perms[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
    for (const auto& q : perms) {
      double P[9];
      for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) P[i + 3 * j] = c.K[q[i] + 3 * q[j]];
      EXPECT_EQ(cap_inertia(3, P, 1.0, all), c.neg) << q[0] << q[1] << q[2];
    }
  }
  const double bad[9] = {1, 0, 0, 0, std::numeric_limits<double>::infinity(), 0, 0, 0, 1};
  EXPECT_EQ(cap_inertia(3, bad, 1.0, 7), -1);
  // The tangent of a pair of fixed-head pipes in soft clay under a vertical
  // load, at its state (kN/m, kN/rad, kN-m/rad): the sway-rotation block,
  // differenced about rest on cube-root curves, has a negative determinant
  // (2.042e6 x 2.892e6 < 4.965e6 x 1.197e6). Read over every freedom it
  // counts one; over the vertical alone, the only freedom that left rest,
  // none.
  const double pair[9] = {6e5, 0, 0, 0, 2.042e6, 1.197e6, 0, 4.965e6, 2.892e6};
  EXPECT_EQ(cap_inertia(3, pair, 1.0, 7), 1);
  EXPECT_EQ(cap_inertia(3, pair, 1.0, 1), 0);
  EXPECT_EQ(cap_inertia(3, pair, 1.0, 0), 0);
}

class cap_path_test : public ::testing::Test {
 protected:
  void SetUp() override {
    CASEST.reset();
    CASEST.TOLCAP = 1.0e-5;
    CASEST.MAXCAP = 100;
  }
  void TearDown() override { CASEST.reset(); }
  // A step whose increment passed and whose state now balances.
  static cap_newton balanced() {
    cap_newton w = cap_newton_start(3, 1.0);
    w.iter = 4;
    w.L = 1.0;
    w.pending = true;
    w.pending_how = cap_accept::converged;
    return w;
  }
};

// The verdict of a balanced state, one row a case, and the runtime log's
// line of it: accepted, or not accepted and why, never both.
TEST_F(cap_path_test, TheVerdictOfABalancedStep) {
  const double P[3] = {0.0, 100.0, 0.0};
  struct row {
    const char* what;
    double dU[3];
    bool judged;        // the work of the load (the loads alone move the cap)
    int ends_now, ends_kept;
    bool ends_judged;
    int cap_neg;        // the count of the foundation's tangent at the state (-1: not known)
    double reach;       // the step's reach (0: none)
    double probe;       // the movement of the step twice as large from the same state (0: none)
    cap_end end;        // none: accepted
    int pile_neg = 0;   // negative pivots of the piles' own systems at the state
    bool cap_judged = true;  // no displacement given at a point
  };
  const row rows[] = {
      {"with the load", {0.0, 0.2, 0.0}, true, 0, 0, true, 0, 0.0, 0.0, cap_end::none},
      {"against it", {0.0, -0.2, 0.0}, true, 0, 0, true, 0, 0.0, 0.0, cap_end::against},
      {"a given displacement moves it", {0.0, -0.2, 0.0}, false, 0, 0, true, 0, 0.0, 0.0, cap_end::none},
      {"two piles past their curve ends", {0.0, 0.2, 0.0}, true, 3, 1, true, 0, 0.0, 0.0, cap_end::crossed},
      {"past them before the step", {0.0, 0.2, 0.0}, true, 1, 1, true, 0, 0.0, 0.0, cap_end::none},
      {"curve ends that hold the force", {0.0, 0.2, 0.0}, true, 3, 1, false, 0, 0.0, 0.0, cap_end::none},
      {"a negative pivot", {0.0, 0.2, 0.0}, true, 0, 0, true, 1, 0.0, 0.0, cap_end::flipped},
      {"two negative pivots", {0.0, 0.2, 0.0}, true, 0, 0, true, 2, 0.0, 0.0, cap_end::flipped},
      {"not known", {0.0, 0.2, 0.0}, true, 0, 0, true, -1, 0.0, 0.0, cap_end::none},
      // Soil movement or a distributed load moves the cap too: the work is
      // not judged, the inertia is.
      {"negative, not by the loads alone", {0.0, -0.2, 0.0}, false, 0, 0, true, 1, 0.0, 0.0, cap_end::flipped},
      {"negative, displacement given at a point", {0.0, 0.2, 0.0}, false, 0, 0, true, 1, 0.0, 0.0,
       cap_end::none, 0, false},
      // Piles buckled with their heads held: measured at the state itself,
      // no confirmation; whatever moves the cap.
      {"piles buckled", {0.0, 0.2, 0.0}, true, 0, 0, true, 0, 0.0, 0.0, cap_end::buckled, 4},
      {"piles buckled, displacement given", {0.0, 0.2, 0.0}, false, 0, 0, true, 0, 0.0, 0.0,
       cap_end::buckled, 1, false},
      {"within the reach", {0.0, 0.2, 0.0}, true, 0, 0, true, 0, 0.5, 0.0, cap_end::none},
      {"beyond it, not probed", {0.0, 0.2, 0.0}, true, 0, 0, true, 0, 0.1, 0.0, cap_end::jump},
      {"beyond it, half the probe's (a kink)", {0.0, 0.2, 0.0}, true, 0, 0, true, 0, 0.1, 0.4, cap_end::none},
      {"beyond it, as far as the probe (a jump)", {0.0, 0.2, 0.0}, true, 0, 0, true, 0, 0.1, 0.22,
       cap_end::jump},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    cap_newton w = balanced();
    cap_path p;
    p.judged_reach = r.reach;
    p.ends = r.ends_kept;
    if (r.probe > 0.0) {
      p.probe_from = 0.3;
      p.probe_len = r.probe;
    }
    cap_step_work work;
    work.P = P;
    work.dU = r.dU;
    work.dt = 0.1;
    work.judged = r.judged;
    work.cap_judged = r.cap_judged;
    work.tconv = 0.3;
    work.moved = r.dU;
    work.L = 1.0;
    work.ends_now = r.ends_now;
    work.ends_judged = r.ends_judged;
    work.count = [&r]() { return r.cap_neg; };
    work.pile_negatives = r.pile_neg;
    work.pile_group = r.pile_neg > 0 ? 3 : 0;
    // The count is made at the state itself: a negative one refuses it at
    // once.
    const cap_check c = cap_newton_verify(w, 0.5, work, p);
    const bool kept = r.end == cap_end::none;
    EXPECT_EQ(c, kept ? cap_check::accepted : cap_check::refused);
    EXPECT_EQ(w.end, r.end);
    const std::string line = cap_verdict_line(7, w, p, cap_accept::converged, 0.5);
    EXPECT_EQ(line.find(" ACCEPTED AT ITERATION ") != std::string::npos, kept) << line;
    EXPECT_EQ(line.find("NOT ACCEPTED") != std::string::npos, !kept) << line;
    if (r.end == cap_end::buckled) {
      EXPECT_NE(line.find("GROUP    3 BUCKLE"), std::string::npos) << line;
    }
    // A refused step's reason is told by its verdict line, not again.
    EXPECT_EQ(cap_attempt_line(7, w, 0).empty(), !kept);
    if (!kept) {
      p.t0 = 0.3;
      p.t1 = 0.4;
      const std::vector<std::string> t = cap_failure_warning(w, p, 20.0);
      ASSERT_FALSE(t.empty());
      if (r.end == cap_end::against) EXPECT_EQ(t, cap_against_warning());
      else EXPECT_EQ(t[0].rfind("THE LOAD PATH REACHES A LIMIT: BETWEEN LOAD FRACTIONS  0.3000 AND  0.4000", 0), 0u)
          << t[0];
    }
  }
  // A state out of balance is neither: the iteration goes on.
  cap_newton w = cap_newton_start(3, 1.0);
  w.pending = true;
  cap_path p;
  cap_step_work work;
  EXPECT_EQ(cap_newton_verify(w, 3.0, work, p), cap_check::go_on);
}

// Every attempt that fails in its iteration says why in one line; the
// limit's message only for the limit.
TEST_F(cap_path_test, EveryFailedAttemptSaysWhy) {
  const struct {
    cap_end end;
    int word;
    const char* says;
  } rows[] = {
      {cap_end::limit, 0, "NO CONVERGENCE OF THE PILE CAP IN   13 ITERATIONS"},
      {cap_end::runaway, 0, "THE PILE CAP RUNS AWAY"},
      {cap_end::singular, IERRG_SINGULAR, "THE TANGENT STIFFNESS IS SINGULAR"},
      {cap_end::no_descent, 0, "CUTTING THE INCREMENT BACK DID NOT REDUCE THE OUT-OF-BALANCE"},
      {cap_end::unresolved, 0, "ITS EQUILIBRIUM IS NOT RESOLVED AT REST"},
      {cap_end::none, IERRG_NO_CLOSURE, "A LATERAL PILE SOLUTION DID NOT CLOSE"},
      {cap_end::none, IERRG_SHORT_CURVES, "P-Y CURVES DO NOT EXTEND LENGTH OF PILE(S)"},
  };
  for (const auto& r : rows) {
    cap_newton w = cap_newton_start(3, 1.0);
    w.iter = 13;
    w.end = r.end;
    EXPECT_EQ(cap_attempt_line(9, w, r.word), "     STEP     9 NOT ACCEPTED: " + std::string(r.says));
  }
  cap_path p;
  cap_newton f = cap_newton_start(3, 1.0);
  f.iter = 13;
  f.end = cap_end::no_descent;
  const std::vector<std::string> nd = cap_failure_warning(f, p, 20.0);
  ASSERT_FALSE(nd.empty());
  EXPECT_EQ(nd[0].find("DOES NOT CONVERGE AFTER"), std::string::npos) << nd[0];
  EXPECT_NE(nd[0].find("AT ITERATION   13"), std::string::npos) << nd[0];
  f.end = cap_end::limit;
  const std::vector<std::string> lim = cap_failure_warning(f, p, 20.0);
  ASSERT_EQ(lim.size(), 1u);
  EXPECT_EQ(lim[0], "PILE CAP DISPL DOES NOT CONVERGE AFTER,  100  ITERATIONS");
  f.end = cap_end::singular;
  EXPECT_TRUE(cap_failure_warning(f, p, 20.0).empty());
}

// What follows a step not kept: halved down to the smallest increment, the
// rest of the load at rest once after a step unresolved there, and a step
// refused beyond its reach probed by half of it even at the smallest
// increment, once from a state, with the increment restored after it.
TEST_F(cap_path_test, WhatFollowsAStepNotKept) {
  cap_newton w = cap_newton_start(3, 1.0);
  w.end = cap_end::limit;
  cap_path p;
  double tcur = 0.5, dt = 0.1;
  EXPECT_EQ(cap_path_refused(p, w, 0.4, tcur, dt, 0.01, 1e-9), cap_next::retry);
  EXPECT_DOUBLE_EQ(dt, 0.05);
  EXPECT_DOUBLE_EQ(tcur, 0.45);
  dt = 0.015;
  tcur = 0.415;
  EXPECT_EQ(cap_path_refused(p, w, 0.4, tcur, dt, 0.01, 1e-9), cap_next::end);
  EXPECT_DOUBLE_EQ(p.t0, 0.4);
  EXPECT_DOUBLE_EQ(p.t1, 0.415);

  // Unresolved at rest: the rest of the load once, then the end.
  cap_newton u = cap_newton_start(3, 1.0);
  u.unresolved = true;
  cap_path q;
  tcur = 0.1;
  dt = 0.1;
  EXPECT_EQ(cap_path_refused(q, u, 0.0, tcur, dt, 0.01, 1e-9), cap_next::whole);
  EXPECT_DOUBLE_EQ(tcur, 1.0);
  EXPECT_DOUBLE_EQ(dt, 1.0);
  EXPECT_TRUE(q.whole);
  EXPECT_EQ(cap_path_refused(q, u, 0.0, tcur, dt, 0.01, 1e-9), cap_next::end);

  // Beyond the reach at the smallest increment: probed by half.
  cap_newton j = cap_newton_start(3, 1.0);
  j.end = cap_end::jump;
  cap_path r;
  r.moved_len = 0.3;
  tcur = 0.51;
  dt = 0.01;
  EXPECT_EQ(cap_path_refused(r, j, 0.5, tcur, dt, 0.01, 1e-9), cap_next::retry);
  EXPECT_DOUBLE_EQ(tcur, 0.505);
  EXPECT_DOUBLE_EQ(r.probe_from, 0.5);
  EXPECT_DOUBLE_EQ(r.probe_len, 0.3);
  // The half step moved the cap as far: probed again by halves down to
  // 1/64 of the smallest increment, each compared with the one before;
  // every half as far, a jump: the path ends.
  r.moved_len = 0.29;
  int probes = 1;
  while (cap_path_refused(r, j, 0.5, tcur, dt, 0.01, 1e-9) == cap_next::retry) {
    ++probes;
    EXPECT_DOUBLE_EQ(r.probe_len, 0.29);
    ASSERT_LE(probes, 8);
  }
  EXPECT_EQ(probes, 6);
  EXPECT_DOUBLE_EQ(r.probe_len, 0.29);  // the warning quotes the step twice as large as the last
  // A half step kept (a kink, or short of it) restores the increment.
  cap_path k;
  k.moved_len = 0.3;
  tcur = 0.51;
  dt = 0.01;
  EXPECT_EQ(cap_path_refused(k, j, 0.5, tcur, dt, 0.01, 1e-9), cap_next::retry);
  const double v[3] = {0.1, 0.0, 0.0};
  EXPECT_DOUBLE_EQ(cap_path_kept(k, 3, v, 1.0, 0.005, dt, nullptr, nullptr), 0.01);
  EXPECT_LT(k.probe_from, 0.0);
  // The step after the probe's state, back at the smallest increment, fails
  // in its iteration: it is tried at the probe's size before the path ends.
  tcur = 0.515;
  dt = 0.01;
  EXPECT_EQ(cap_path_refused(k, w, 0.505, tcur, dt, 0.01, 1e-9), cap_next::retry);
  EXPECT_DOUBLE_EQ(dt, 0.005);
  EXPECT_DOUBLE_EQ(tcur, 0.51);
  EXPECT_EQ(cap_path_refused(k, w, 0.505, tcur, dt, 0.01, 1e-9), cap_next::end);
}

// A jump compared at the smallest increment (its half step refused beyond
// the reach, as the step twice as large) is probed deeper by halves; from
// the states such probes reach, up to CAP_PROBE_STATES in a row, and then
// only once: the path crosses a soft stretch a few probes wide but does
// not creep toward a true jump for long.
TEST_F(cap_path_test, AComparedJumpIsProbedDeeperForAFewProbeStatesInARow) {
  cap_newton w = cap_newton_start(3, 1.0);
  w.end = cap_end::jump;
  cap_path p;
  double t0 = 0.5;
  for (int row = 0; row <= CAP_PROBE_STATES; ++row) {
    SCOPED_TRACE(row);
    // The step at twice the smallest increment is refused, then the step at
    // the smallest increment, compared with it.
    double tcur = t0 + 0.02, dt = 0.02;
    p.moved_len = 0.3;
    ASSERT_EQ(cap_path_refused(p, w, t0, tcur, dt, 0.01, 1e-9), cap_next::retry);
    int probes = 0;
    while (cap_path_refused(p, w, t0, tcur, dt, 0.01, 1e-9) == cap_next::retry) {
      ++probes;
      ASSERT_LE(probes, 8);
      if (row < CAP_PROBE_STATES && probes == 3) break;  // a probe's state is kept at 0.01 / 8
    }
    if (row == CAP_PROBE_STATES) {
      // From the fourth probe's state in a row: tried once at the probe's
      // size, then the end.
      EXPECT_EQ(probes, 1);
      break;
    }
    EXPECT_EQ(probes, 3);
    EXPECT_DOUBLE_EQ(dt, 0.00125);
    const double v[3] = {1e-3, 0.0, 0.0};
    cap_path_kept(p, 3, v, 1.0, dt, dt, nullptr, nullptr);
    t0 = tcur;
  }
}

// Every refusal of the path's verdicts, not only a jump, is probed by half
// at the smallest increment: once, and a jump or curve ends by halves down
// to CAP_PROBE_DEPTH of it. A probe that fails in its iteration ends the
// path on the refusal it was made for, between the fractions of the larger
// step.
TEST_F(cap_path_test, EveryRefusalIsProbedByHalfAtTheSmallestIncrement) {
  for (cap_end why : {cap_end::crossed, cap_end::jump, cap_end::flipped, cap_end::buckled, cap_end::against,
                      cap_end::snap}) {
    SCOPED_TRACE(int(why));
    cap_newton w = cap_newton_start(3, 1.0);
    w.end = why;
    cap_path p;
    double tcur = 0.86, dt = 0.01;
    EXPECT_EQ(cap_path_refused(p, w, 0.85, tcur, dt, 0.01, 1e-9), cap_next::retry);
    EXPECT_DOUBLE_EQ(tcur, 0.855);
    // Refused again at the probe: the end, once probed; a jump or curve
    // ends, every half down to 0.01 / 64 refused.
    cap_path q = p;
    double tq = tcur, dq = dt;
    const bool deep = why == cap_end::jump || why == cap_end::crossed;
    int probes = 1;
    while (cap_path_refused(q, w, 0.85, tq, dq, 0.01, 1e-9) == cap_next::retry) {
      ++probes;
      EXPECT_DOUBLE_EQ(tq, 0.85 + dq);
      ASSERT_LE(probes, 8);
    }
    EXPECT_EQ(probes, deep ? 6 : 1);  // 0.005 down to 0.01 / 64 = 0.00015625
    if (deep) {
      // A deep probe whose state is kept: the path goes on with the
      // increment before the probes; past piles that passed their curve
      // ends, at twice the probe's size (0.0025), since the next pile's end
      // is as near.
      cap_path k = p;
      double tk = tcur, dk = dt;
      EXPECT_EQ(cap_path_refused(k, w, 0.85, tk, dk, 0.01, 1e-9), cap_next::retry);
      const double v[3] = {0.0, 1e-3, 0.0};
      const bool ends = why == cap_end::crossed;
      const double next = cap_path_kept(k, 3, v, 1.0, dk, dk, nullptr, nullptr);
      EXPECT_DOUBLE_EQ(next, ends ? 0.005 : 0.01);
      if (ends) {
        // Kept at that size, the step doubles back to the increment before
        // the probes, and stays there.
        cap_path g = k;
        EXPECT_DOUBLE_EQ(cap_path_kept(g, 3, v, 1.0, next, next, nullptr, nullptr), 0.01);
        EXPECT_DOUBLE_EQ(cap_path_kept(g, 3, v, 1.0, 0.01, 0.01, nullptr, nullptr), 0.01);
      }
      // From the state that probe reached, the step at that increment is
      // refused: tried at the probe's size, and refused there too, probed
      // by halves again down to 0.01 / 64 (a soft stretch a few probes
      // wide is crossed one probe at a time), then the end.
      const double t0 = 0.85 + dk;
      double tn = t0 + next, dn = next;
      int from_probe = 0;
      while (cap_path_refused(k, w, t0, tn, dn, 0.01, 1e-9) == cap_next::retry) {
        ++from_probe;
        ASSERT_LE(from_probe, 8);
      }
      EXPECT_EQ(from_probe, ends ? 5 : 6);  // 0.0025 or 0.005 down to 0.00015625
    }
    // The probe fails in its iteration: the end is the refusal's.
    cap_newton f = cap_newton_start(3, 1.0);
    f.end = cap_end::limit;
    EXPECT_EQ(cap_path_refused(p, f, 0.85, tcur, dt, 0.01, 1e-9), cap_next::end);
    EXPECT_EQ(p.ended, why);
    EXPECT_DOUBLE_EQ(p.t1, 0.86);
  }
  // An iteration that fails at the smallest increment, with nothing
  // measured, ends at once.
  cap_newton f = cap_newton_start(3, 1.0);
  f.end = cap_end::limit;
  cap_path p;
  double tcur = 0.86, dt = 0.01;
  EXPECT_EQ(cap_path_refused(p, f, 0.85, tcur, dt, 0.01, 1e-9), cap_next::end);
  EXPECT_EQ(p.ended, cap_end::limit);
}

// A step refused by the foundation's count above the smallest increment,
// then smaller steps from the same state that fail in their iteration: the
// path ends on the limit the count measured, between the state and the
// counted step (a group buckled with its heads held was once told only as
// the iteration limit). A refusal of another kind (an event cut) measured
// no limit; nor does a count refused from a state kept before.
TEST_F(cap_path_test, AnEndAfterACountedRefusalIsTheCounts) {
  for (cap_end why : {cap_end::buckled, cap_end::flipped, cap_end::event}) {
    SCOPED_TRACE(int(why));
    cap_newton r = cap_newton_start(3, 1.0);
    r.end = why;
    cap_newton f = cap_newton_start(3, 1.0);
    f.end = cap_end::limit;
    cap_path p;
    double tcur = 0.5, dt = 0.1;
    ASSERT_EQ(cap_path_refused(p, r, 0.4, tcur, dt, 0.02, 1e-9), cap_next::retry);  // 0.45
    ASSERT_EQ(cap_path_refused(p, f, 0.4, tcur, dt, 0.02, 1e-9), cap_next::retry);  // 0.425
    ASSERT_EQ(cap_path_refused(p, f, 0.4, tcur, dt, 0.02, 1e-9), cap_next::end);
    const bool counted = why != cap_end::event;
    EXPECT_EQ(p.ended, counted ? why : cap_end::limit);
    EXPECT_DOUBLE_EQ(p.t0, 0.4);
    EXPECT_DOUBLE_EQ(p.t1, counted ? 0.5 : 0.425);
    cap_newton given = f;
    EXPECT_EQ(cap_path_ends_on_probe(given, p), counted);
  }
  // Counted from a state kept before: the failure at the next state is the
  // iteration's own.
  cap_newton r = cap_newton_start(3, 1.0);
  r.end = cap_end::buckled;
  cap_newton f = cap_newton_start(3, 1.0);
  f.end = cap_end::limit;
  cap_path p;
  double tcur = 0.5, dt = 0.1;
  ASSERT_EQ(cap_path_refused(p, r, 0.4, tcur, dt, 0.02, 1e-9), cap_next::retry);
  const double v[3] = {0.0, 1e-3, 0.0};
  cap_path_kept(p, 3, v, 1.0, dt, dt, nullptr, nullptr);
  tcur = 0.475;
  dt = 0.025;
  ASSERT_EQ(cap_path_refused(p, f, 0.45, tcur, dt, 0.02, 1e-9), cap_next::end);
  EXPECT_EQ(p.ended, cap_end::limit);
}

// The path's stiffness parameter: the work per unit of load of the first
// step over that of the last. A linear spring keeps it at 1; a softening one
// takes it below.
TEST(cap_path, StiffnessParameterFromTheWorkOfTheLoad) {
  const double P[3] = {0.0, 100.0, 0.0};
  cap_path p;
  const double d1[3] = {0.0, 0.01, 0.0}, d2[3] = {0.0, 0.04, 0.0};
  cap_path_kept(p, 3, d1, 1.0, 0.1, 0.1, P, d1);
  cap_path_kept(p, 3, d2, 1.0, 0.1, 0.1, P, d2);
  EXPECT_DOUBLE_EQ(p.w_first, 100.0 * 0.01 / 0.1);
  EXPECT_DOUBLE_EQ(p.w_first / p.w_last, 0.25);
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
