// The Newton iteration of one load step of a rigid cap (pile/cap_newton.h).
#include "pile/cap_newton.h"

#include <cmath>

#include "model/casestate.h"
#include "model/units.h"

namespace karvo {

namespace {

// Components of the two kinds: forces first, then the moments.
int forces_of(int n) { return n == 3 ? 2 : 3; }

// The norms of the translations t and of the rotations r of a movement v.
void norms_of(int n, const double* v, double& t, double& r) {
  const int nf = forces_of(n);
  t = r = 0.0;
  for (int i = 0; i < n; ++i) (i < nf ? t : r) += v[i] * v[i];
  t = std::sqrt(t);
  r = std::sqrt(r);
}

// The length of a movement v: translations plus rotations times L.
double length_of(int n, const double* v, double L) {
  double t, r;
  norms_of(n, v, t, r);
  return t + L * r;
}

// The scalar product of two movements with the weights of length_of.
double dot_of(int n, const double* u, const double* v, double L) {
  const int nf = forces_of(n);
  double s = 0.0;
  for (int i = 0; i < n; ++i) s += u[i] * v[i] * (i < nf ? 1.0 : L * L);
  return s;
}

// The pile solutions close ten times tighter, when they still can.
bool tighten(cap_newton& w) {
  if (!(CASEST.TOLLLT * CAP_TIGHTEN >= CAP_CLOSURE_PART_MIN * (1.0 - 1.0e-9))) return false;
  CASEST.TOLLLT = std::fmax(CASEST.TOLLLT * CAP_TIGHTEN, CAP_CLOSURE_PART_MIN);
  w.prev_inc = 0.0;
  return true;
}

cap_verdict cap_newton_step(cap_newton& w, double* du, const double* u, const double* dus, bool passes,
                            const cap_frame& f, bool singular);

}  // namespace

bool cap_newton_closing(const cap_newton& w) {
  if (CASEST.MAXCAP < CAP_CLOSING_LEAST) return true;
  if (!std::isfinite(w.late_best) || !std::isfinite(w.early_best)) return true;
  return w.late_best < CAP_CLOSING_GAIN * w.early_best;
}

cap_newton cap_newton_start(int n, double closure_part) {
  cap_newton w;
  w.n = n;
  CASEST.TOLLLT = closure_part > 0.0 && closure_part < 1.0 ? closure_part : 1.0;
  return w;
}

bool cap_newton_verify(cap_newton& w, double ratio) {
  const double before = w.last_ratio;
  w.last_ratio = ratio;
  if (std::isfinite(ratio)) {
    double& best = 2 * w.iter <= CASEST.MAXCAP ? w.early_best : w.late_best;
    best = std::fmin(best, ratio);
  }
  if (!w.pending) return false;
  w.pending = false;
  if (ratio <= 1.0) return true;
  if (w.bracket) {
    // A bisection that closed on a state out of balance: the answer does
    // not lie on its segment; Newton goes on from here. Unless most of the
    // forces are out of balance within the tolerance of the movement, near
    // rest: there the answer may lie far inside the swing, where curves
    // without a finite slope at rest balance a small load, and the halving
    // goes on below the tolerance until a midpoint balances.
    const double part = ratio * cap_balance_gate();
    // The state closed on (the midpoint) from rest along the swing.
    const int nf = forces_of(w.n);
    double dd = 0.0, md = 0.0, mm = 0.0;
    for (int i = 0; i < w.n; ++i) {
      const double m = i < nf ? 1.0 : w.L * w.L, d = w.b[i] - w.a[i], mid = 0.5 * (w.a[i] + w.b[i]);
      dd += d * d * m;
      md += mid * d * m;
      mm += mid * mid * m;
    }
    w.from_rest = dd > 0.0 ? std::fabs(md) / std::sqrt(dd) : 0.0;
    w.state_len = std::sqrt(mm);
    const bool at_rest = w.from_rest <= w.rest_len;
    // The halving at rest goes on while its midpoints come nearer balance:
    // each shortens the swing (round-off stops it), and one of the last
    // few has the least out-of-balance of the halving so far.
    if (at_rest && w.deep == 0) ++w.rest_closes;
    if (at_rest && w.rest_closes >= CAP_HALVING_FROM && w.deep < CAP_REST_HALVINGS &&
        (w.deep == 0 || w.swing_len < CAP_HALVING_SHRINK * w.deep_len)) {
      if (w.deep == 0 || ratio < w.deep_best) {
        w.deep_best = ratio;
        w.deep_stale = 0;
      } else {
        ++w.deep_stale;
      }
      if (w.deep_stale < CAP_HALVING_STALE) {
        ++w.deep;
        w.deep_len = w.swing_len;
        return false;
      }
    }
    w.deep = 0;
    w.bracket = false;
    w.turns = 0;
    if (part >= CAP_UNRESOLVED_PART && at_rest) {
      if (++w.unresolved_closes >= CAP_UNRESOLVED_CLOSES) {
        w.unresolved = true;
        w.end = cap_end::unresolved;
        w.unresolved_part = std::fmin(part, 1.0);
      }
    }
    return false;
  }
  // The displacements had settled, the forces had not. While the
  // out-of-balance still falls as Newton's does, the next increment settles
  // it; once it stops falling it is the noise of the pile solutions, closed
  // too coarsely for this state.
  if (before > 0.0 && ratio < CAP_NOISE_FALL * before) return false;
  tighten(w);
  return false;
}

cap_verdict cap_newton_next(cap_newton& w, double* du, const double* u, const double* dus, bool passes,
                            const cap_frame& f, bool singular) {
  const cap_verdict v = cap_newton_step(w, du, u, dus, passes, f, singular);
  if (v == cap_verdict::runaway) w.end = cap_end::runaway;
  else if (v == cap_verdict::singular) w.end = cap_end::singular;
  else if (v == cap_verdict::no_descent) w.end = cap_end::no_descent;
  return v;
}

namespace {

// cap_newton_next without the record of how the step ended.
cap_verdict cap_newton_step(cap_newton& w, double* du, const double* u, const double* dus, bool passes,
                            const cap_frame& f, bool singular) {
  const int n = w.n;
  w.L = f.L;
  w.pending = false;
  w.pending_how = cap_accept::none;
  w.why = cap_cut::none;
  // The line search moves to the part t of the overshooting increment: the
  // caller takes last_du back.
  auto cut_to = [&](double t, cap_cut why) {
    w.cuts += 1;
    w.why = why;
    w.bracket = false;
    w.turns = 0;
    w.prev_inc = 0.0;
    for (int i = 0; i < n; ++i) w.last_du[i] = (w.line_t - t) * w.line_d[i];
    w.line_t = t;
    return cap_verdict::back_off;
  };
  if (w.lining) {
    // A line search between the state the increment left (part lo of it)
    // and a state beyond the answer (hi; at first the overshoot). A cut
    // state whose tangent is regular is kept when Newton from it lands
    // within the two: the answer lies there, and Newton closes on it. Past
    // the kink from a soft stretch of a curve onto a stiff one, Newton from
    // the stiff side turns back onto the answer although its out-of-balance
    // is larger than in the soft stretch.
    const bool fell = w.last_merit >= 0.0 && w.last_merit < w.from_merit;
    if (!singular && std::isfinite(length_of(n, du, f.L))) {
      const double dd = dot_of(n, w.line_d, w.line_d, f.L);
      const double lands = dd > 0.0 ? w.line_t + dot_of(n, du, w.line_d, f.L) / dd : w.line_t;
      if (lands > w.line_lo && lands < w.line_hi) {
        w.lining = false;
      } else if (lands >= w.line_hi) {
        // Newton from here overshoots again: the answer lies ahead, between
        // this state and the one beyond it.
        w.line_lo = w.line_t;
        if (w.cuts < CAP_LINE_CUTS) return cut_to(0.5 * (w.line_lo + w.line_hi), cap_cut::ahead);
        w.lining = false;
        if (!fell) return cap_verdict::no_descent;
      } else if (fell) {
        // Pointing back beyond the state the increment left, off this line:
        // kept while its out-of-balance is below that state's.
        w.lining = false;
      }
    }
    if (w.lining) {
      w.line_hi = w.line_t;
      if (w.cuts < CAP_LINE_CUTS)
        return cut_to(0.5 * (w.line_lo + w.line_hi), singular ? cap_cut::singular : cap_cut::no_fall);
      w.lining = false;
      return singular ? cap_verdict::singular : cap_verdict::no_descent;
    }
  } else if (singular) {
    // Met on the way (not at the step's start): an overshoot.
    if (w.iter <= 1 || ++w.overshoots >= CAP_OVERSHOOTS) return cap_verdict::singular;
    w.lining = true;
    w.cuts = 0;
    w.from_merit = w.take_merit;
    for (int i = 0; i < n; ++i) w.line_d[i] = w.last_du[i];
    w.line_t = w.line_hi = 1.0;
    w.line_lo = 0.0;
    return cut_to(0.5, cap_cut::singular);
  }

  // Lengths of the full increment, of the step's movement and of the cap's
  // whole movement after it.
  double next[6], step[6];
  for (int i = 0; i < n; ++i) {
    next[i] = u[i] + du[i];
    step[i] = dus[i] + du[i];
  }
  const double inc = length_of(n, du, f.L), moved = length_of(n, step, f.L), whole = length_of(n, next, f.L);
  const bool finite = std::isfinite(inc) && std::isfinite(whole);
  const double before = w.prev_inc;
  w.prev_inc = finite ? inc : 0.0;
  const bool stalled = finite && w.iter >= CAP_FLOOR_ITER && before > 0.0 && inc >= CAP_FLOOR_STALL * before;
  w.turns = cap_swing(n, du, w.prev_full, f.L) ? w.turns + 1 : 0;
  for (int i = 0; i < n; ++i) w.prev_full[i] = du[i];

  // A swing is bisected whether or not its increments pass the displacement
  // test: two states that straddle the answer both pass it when the swing is
  // short against the movement, and verifying one after the other would only
  // reject them in turn.
  if (w.bracket || w.turns >= CAP_SWING_TURNS) {
    // Bisection: the ends are the state before and this one when the swing
    // is found, then the midpoint replaces the end its increment agrees with.
    if (!w.bracket) {
      w.bracket = true;
      for (int i = 0; i < n; ++i) {
        w.a[i] = u[i] - w.last_du[i];
        w.b[i] = u[i];
      }
    } else {
      double d[6];
      for (int i = 0; i < n; ++i) d[i] = w.b[i] - w.a[i];
      const double s = dot_of(n, du, d, f.L);
      for (int i = 0; i < n; ++i) (s > 0.0 ? w.a : w.b)[i] = u[i];
    }
    double d[6];
    for (int i = 0; i < n; ++i) {
      d[i] = w.b[i] - w.a[i];
      du[i] = 0.5 * (w.a[i] + w.b[i]) - u[i];
    }
    w.swing_len = length_of(n, d, f.L);
    if (w.swing_len <= CASEST.TOLCAP * std::fmax(moved, whole)) {
      w.pending = true;
      w.pending_how = cap_accept::converged;
    }
  } else if (passes) {
    w.pending = true;
    w.pending_how = cap_accept::converged;
  } else if (stalled) {
    // Stopped shrinking near the answer: close the piles tighter first; at
    // the tightest closure, an increment that does not grow, small against
    // the whole movement, is the floor.
    const bool near = inc <= CAP_TIGHTEN_NEAR * std::fmax(moved, whole);
    if (near && !tighten(w) && inc <= before && inc <= CAP_FLOOR_REL * whole) {
      w.pending = true;
      w.pending_how = cap_accept::floor;
    }
  }

  // A state beyond the run-away bound balances only as a collapse; an
  // iterate beyond it is cut back to it, and a step that keeps pressing
  // against the bound has run away.
  for (int i = 0; i < n; ++i) next[i] = u[i] + du[i];
  if (w.pending && cap_runaway(n, next, f.Lpile)) {
    w.pending = false;
    norms_of(n, next, w.run_t, w.run_r);
    return cap_verdict::runaway;
  }
  if (!w.pending) {
    if (cap_damp_to_bound(n, u, du, f.Lpile) < 1.0) {
      norms_of(n, next, w.run_t, w.run_r);
      if (++w.damped >= CAP_RUNAWAY_DAMPED) return cap_verdict::runaway;
    } else {
      w.damped = 0;
    }
  }
  // The reach of the step: an iterate beyond it is cut back to it along
  // the step's movement, and a balanced state beyond it is not verified.
  // Iterates that keep pressing against it lift it: where the path goes on
  // beyond it, the state they converge to is the path's to judge.
  if (w.reach > 0.0 && !w.reach_lifted) {
    for (int i = 0; i < n; ++i) step[i] = dus[i] + du[i];
    const double len = length_of(n, step, f.L);
    if (std::isfinite(len) && len > w.reach && ++w.reached < CAP_REACH_PRESSES) {
      const double s = w.reach / len;
      for (int i = 0; i < n; ++i) du[i] = step[i] * s - dus[i];
      w.pending = false;
      w.pending_how = cap_accept::none;
      w.bracket = false;
      w.turns = 0;
      w.prev_inc = 0.0;
    } else if (std::isfinite(len) && len > w.reach) {
      w.reach_lifted = true;
    } else {
      w.reached = 0;
    }
  }
  w.take_merit = w.last_merit;
  for (int i = 0; i < n; ++i) w.last_du[i] = du[i];
  return w.pending ? cap_verdict::verify : cap_verdict::iterate;
}

}  // namespace

void cap_newton_merit(cap_newton& w, const double* Rc, const cap_frame& f) {
  const int nf = forces_of(w.n);
  double s = 0.0;
  for (int i = 0; i < w.n; ++i) s += Rc[i] * Rc[i] / (i < nf ? 1.0 : f.L * f.L);
  w.last_merit = std::isfinite(s) ? std::sqrt(s) : HUGE_VAL;
}

std::string cap_newton_cut_note(const cap_newton& w) {
  switch (w.why) {
    case cap_cut::singular:
      return "SINGULAR TANGENT, HALF OF THE INCREMENT BACK";
    case cap_cut::no_fall:
      return "OUT OF BALANCE NOT REDUCED, HALF OF THE INCREMENT BACK";
    case cap_cut::ahead:
      return "NEWTON OVERSHOOTS AGAIN, HALFWAY FORWARD";
    default:
      return std::string();
  }
}

double cap_move_length(int n, const double* v, double L) { return length_of(n, v, L); }

std::string cap_length_unit() {
  std::string unit(UNITS.UNLEN.c, UNITS.UNLEN.length());
  while (!unit.empty() && unit.front() == ' ') unit.erase(unit.begin());
  while (!unit.empty() && unit.back() == ' ') unit.pop_back();
  return unit;
}

}  // namespace karvo
