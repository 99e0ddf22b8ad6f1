// The Newton iteration of one load step of a rigid cap (pile/cap_newton.h).
#include "pile/cap_newton.h"

#include <cmath>

#include "model/casestate.h"
#include "model/input.h"
#include "model/options.h"
#include "model/prepared.h"
#include "model/storage.h"
#include "model/units.h"
#include "runctl/format_items.h"
#include "soil/soil.h"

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

// The model's length unit, as the reports name it.
std::string length_unit() {
  std::string unit(UNITS.UNLEN.c, UNITS.UNLEN.length());
  while (!unit.empty() && unit.front() == ' ') unit.erase(unit.begin());
  while (!unit.empty() && unit.back() == ' ') unit.pop_back();
  return unit;
}

// A length as the reports write it, with the model's unit.
std::string length_of_unit(double v) {
  const std::string unit = length_unit();
  return fmt_e(12, 5, v) + (unit.empty() ? "" : " " + unit);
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

cap_newton cap_newton_start(int n, double closure_part) {
  cap_newton w;
  w.n = n;
  CASEST.TOLLLT = closure_part > 0.0 && closure_part < 1.0 ? closure_part : 1.0;
  return w;
}

bool cap_newton_verify(cap_newton& w, double ratio) {
  const double before = w.last_ratio;
  w.last_ratio = ratio;
  if (!w.pending) return false;
  w.pending = false;
  if (ratio <= 1.0) return true;
  if (w.bracket) {
    // A bisection that closed on a state out of balance: the answer does
    // not lie on its segment; Newton goes on from here. Unless most of the
    // forces are out of balance within the tolerance of the movement: the
    // iteration cannot resolve that response.
    w.bracket = false;
    w.turns = 0;
    const double part = ratio * cap_balance_gate();
    // The state closed on (the midpoint) from rest along the swing.
    const int nf = forces_of(w.n);
    double dd = 0.0, md = 0.0;
    for (int i = 0; i < w.n; ++i) {
      const double m = i < nf ? 1.0 : w.L * w.L, d = w.b[i] - w.a[i];
      dd += d * d * m;
      md += 0.5 * (w.a[i] + w.b[i]) * d * m;
    }
    w.from_rest = dd > 0.0 ? std::fabs(md) / std::sqrt(dd) : 0.0;
    if (part >= CAP_UNRESOLVED_PART && w.from_rest <= w.rest_len) {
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

cap_check cap_newton_verify(cap_newton& w, double ratio, const cap_step_work& work) {
  if (!cap_newton_verify(w, ratio)) return cap_check::go_on;
  // Balanced: kept when the step moved the cap with the load it added.
  if (work.judged && cap_moves_against_load(w.n, work.P, work.dU, work.dt)) {
    w.against = true;
    w.end = cap_end::against;
    return cap_check::refused;
  }
  // Piles that passed the end of their axial curves within the step.
  if (work.ends_judged && work.ends_now > work.ends_start) {
    w.crossed = work.ends_now - work.ends_start;
    w.end = cap_end::crossed;
    return cap_check::refused;
  }
  // Past a limit or a bifurcation point of the path.
  if (work.judged && work.moved && work.before) {
    const int nf = forces_of(w.n);
    double dot = 0.0;
    for (int i = 0; i < w.n; ++i) dot += work.moved[i] * work.before[i] * (i < nf ? 1.0 : w.L * w.L);
    if (std::isfinite(dot) && dot < 0.0) {
      w.turned_back = true;
      w.end = cap_end::turned;
      return cap_check::refused;
    }
  }
  if (work.judged && !work.before && work.pivots_start >= 0 && work.pivots_now > work.pivots_start) {
    w.turned_back = false;
    w.end = cap_end::turned;
    return cap_check::refused;
  }
  return cap_check::accepted;
}

cap_verdict cap_newton_next(cap_newton& w, double* du, const double* u, const double* dus, bool passes,
                            const cap_frame& f, bool singular) {
  const cap_verdict v = cap_newton_step(w, du, u, dus, passes, f, singular);
  if (v == cap_verdict::runaway) w.end = cap_end::runaway;
  else if (v == cap_verdict::singular) w.end = cap_end::singular;
  else if (v == cap_verdict::no_descent) w.end = cap_end::no_descent;
  else if (v == cap_verdict::jump) w.end = cap_end::jump;
  return v;
}

double cap_step_reach(double last_len, double last_dt, double dt, double rest_len) {
  if (!(last_dt > 0.0) || !(dt > 0.0) || !(last_len > CAP_REACH_REST * rest_len)) return 0.0;
  const double r = CAP_REACH * last_len * dt / last_dt;
  return std::isfinite(r) ? r : 0.0;
}

double cap_path_reach::next(double step_dt, double rest_len) {
  const double r = whole ? 0.0 : cap_step_reach(len, dt, step_dt, rest_len);
  whole = false;
  return r;
}

void cap_path_reach::kept(int n, const double* dus, double L, double step_dt) {
  len = length_of(n, dus, L);
  for (int i = 0; i < n; ++i) last[i] = dus[i];
  dt = step_dt;
}

std::string cap_reach_line(int step, const cap_newton& w) {
  return fmt_x(5) + "STEP " + fmt_i(5, step) + " NOT ACCEPTED: THE PILE CAP PRESSES BEYOND" + length_of_unit(w.reach) +
         ", TEN TIMES ITS MOVEMENT FOR THE SAME LOAD IN THE STEP BEFORE";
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
  // Half of the last increment back along its line.
  auto cut_back = [&](cap_cut why) {
    w.cuts += 1;
    w.why = why;
    w.bracket = false;
    w.turns = 0;
    w.prev_inc = 0.0;
    for (int i = 0; i < n; ++i) w.last_du[i] *= 0.5;
    return cap_verdict::back_off;
  };
  if (w.lining) {
    // A line search: the cut state is kept when its tangent is regular and
    // its out-of-balance below that of the state the increment left.
    const bool fell = w.last_merit >= 0.0 && w.last_merit < w.from_merit;
    if (!singular && fell) {
      w.lining = false;
    } else if (w.cuts < CAP_LINE_CUTS) {
      return cut_back(singular ? cap_cut::singular : cap_cut::no_fall);
    } else {
      w.lining = false;
      return singular ? cap_verdict::singular : cap_verdict::no_descent;
    }
  } else if (singular) {
    // Met on the way (not at the step's start): an overshoot.
    if (w.iter <= 1 || ++w.overshoots >= CAP_OVERSHOOTS) return cap_verdict::singular;
    w.lining = true;
    w.cuts = 0;
    w.from_merit = w.take_merit;
    return cut_back(cap_cut::singular);
  }
  if (singular) return cap_verdict::singular;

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
      double d[6], s = 0.0;
      const int nf = forces_of(n);
      for (int i = 0; i < n; ++i) d[i] = w.b[i] - w.a[i];
      for (int i = 0; i < n; ++i) s += du[i] * d[i] * (i < nf ? 1.0 : f.L * f.L);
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
  if (w.reach > 0.0) {
    for (int i = 0; i < n; ++i) step[i] = dus[i] + du[i];
    const double len = length_of(n, step, f.L);
    if (std::isfinite(len) && len > w.reach) {
      const double s = w.reach / len;
      for (int i = 0; i < n; ++i) du[i] = step[i] * s - dus[i];
      w.pending = false;
      w.pending_how = cap_accept::none;
      w.bracket = false;
      w.turns = 0;
      w.prev_inc = 0.0;
      if (++w.reached >= CAP_REACH_PRESSES) return cap_verdict::jump;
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
    default:
      return std::string();
  }
}

std::vector<std::string> cap_unresolved_warning(double len, double part, double from, bool soft_clay) {
  const std::string unit = length_unit();
  std::vector<std::string> w = {
      "PILE CAP EQUILIBRIUM NOT RESOLVED: STATES WITHIN" + fmt_e(12, 5, len) + " " + unit +
          " OF EACH OTHER ARE OUT OF BALANCE",
      "BY" + fmt_e(12, 5, part) + " OF THE FORCES ON THE CAP," + fmt_e(12, 5, from) + " " + unit +
          " FROM REST, WITHIN THE LENGTH",
      "OVER WHICH THE TANGENT IS DIFFERENCED:"};
  if (soft_clay) {
    w[2] += " THE SOIL AT THE PILE HEADS (SOFT CLAY) HAS NO FINITE STIFFNESS AT REST";
    w.push_back("AND THE LOAD IS TOO SMALL TO MOVE THE CAP BEYOND IT; SMALLER STEPS CANNOT MEND IT");
  } else {
    w[2] += " THE LOAD IS TOO SMALL TO MOVE THE CAP BEYOND IT; SMALLER STEPS CANNOT MEND IT";
  }
  return w;
}

std::vector<std::string> cap_failure_warning(const cap_newton& w, double Lpile) {
  switch (w.end) {
    case cap_end::unresolved:
      return cap_unresolved_warning(w.swing_len, w.unresolved_part, w.from_rest, cap_heads_in_soft_clay());
    case cap_end::runaway:
      return cap_runaway_warning(w.run_t, w.run_r, Lpile);
    case cap_end::against:
      return cap_against_warning();
    case cap_end::singular:
      return {};
    case cap_end::crossed:
      return {"THE LOAD PATH REACHES A LIMIT: IN THE SMALLEST LOAD STEP" + fmt_i(5, w.crossed) +
                  " PILE(S) PASS THE END OF THEIR AXIAL CURVES,",
              "WHERE THEIR AXIAL FORCE FALLS TO ZERO; THE STATE REPORTED IS THE LAST ONE ON THE PATH BEFORE IT"};
    case cap_end::turned:
      if (w.turned_back)
        return {"THE LOAD PATH REACHES A LIMIT: IN THE SMALLEST LOAD STEP THE PILE CAP TURNS BACK ON ITS MOVEMENT",
                "IN THE STEP BEFORE; THE STATE REPORTED IS THE LAST ONE ON THE PATH BEFORE IT"};
      return {"THE LOAD PATH REACHES A LIMIT: IN THE SMALLEST FIRST LOAD STEP THE PILE CAP'S TANGENT STIFFNESS",
              "TURNS A PIVOT NOT POSITIVE; THE STATE REPORTED IS THE LAST ONE ON THE PATH BEFORE IT"};
    case cap_end::jump:
      return {"THE LOAD PATH REACHES A LIMIT: IN THE SMALLEST LOAD STEP THE PILE CAP PRESSES BEYOND" +
                  length_of_unit(w.reach) + ",",
              "TEN TIMES ITS MOVEMENT FOR THE SAME LOAD IN THE STEP BEFORE, TOWARD A FAR STATE;",
              "THE STATE REPORTED IS THE LAST ONE ON THE PATH BEFORE IT"};
    case cap_end::no_descent:
      return {"PILE CAP EQUILIBRIUM NOT FOUND: AT ITERATION" + fmt_i(5, w.iter) +
                  " CUTTING THE INCREMENT BACK ALONG ITS LINE",
              "DID NOT REDUCE THE OUT-OF-BALANCE"};
    default:
      return {"PILE CAP DISPL DOES NOT CONVERGE AFTER," + fmt_i(5, CASEST.MAXCAP) + "  ITERATIONS"};
  }
}

std::string cap_whole_rest_line(int step) {
  return fmt_x(5) + "STEP " + fmt_i(5, step) +
         " NOT RESOLVED AT REST: MADE AGAIN WITH THE REST OF THE LOAD, WHICH MOVES THE CAP FARTHER";
}

bool cap_heads_in_soft_clay() {
  if (PREP.NLAYER < 1) return false;
  for (int g = 1; g <= OPT.NPILE; ++g) {
    // The soil at the head, or at the ground where the head stands above it.
    const int code = SOILTYP(std::fmax(WORK.XHEAD(g), PREP.XLTOP(1)));
    // Soft clay, with the default J or its own.
    if (code == 1 || code == 13) return true;
  }
  return false;
}

bool cap_moves_against_load(int n, const double* P, const double* dU, double dt) {
  if (!(dt >= CAP_AGAINST_LEAST)) return false;
  double work = 0.0, size = 0.0;
  for (int i = 0; i < n; ++i) {
    const double t = P[i] * dU[i];
    if (!std::isfinite(t)) return false;
    work += t;
    size += std::fabs(t);
  }
  return work < -CAP_AGAINST_PART * size;
}

bool cap_loads_alone() {
  if (INPUT.NSMPT > 0) return false;
  for (int g = 1; g <= OPT.NPILE; ++g)
    if (WORK.NSMNOD(g) > 0 || WORK.NDLNOD(g) != 0) return false;
  return true;
}

std::string cap_verdict_line(int step, const cap_newton& w, cap_accept how, double ratio) {
  if (w.end == cap_end::against)
    return fmt_x(5) + "STEP " + fmt_i(5, step) +
           " NOT ACCEPTED: ITS BALANCED STATE MOVES THE PILE CAP AGAINST THE LOAD ADDED";
  if (w.end == cap_end::crossed)
    return fmt_x(5) + "STEP " + fmt_i(5, step) + " NOT ACCEPTED:" + fmt_i(5, w.crossed) +
           " PILE(S) PASS THE END OF THEIR AXIAL CURVES IN IT, ACROSS A LIMIT OF THE LOAD PATH";
  if (w.end == cap_end::turned)
    return fmt_x(5) + "STEP " + fmt_i(5, step) +
           (w.turned_back ? " NOT ACCEPTED: ITS STATE TURNS THE PILE CAP BACK ON ITS MOVEMENT IN THE STEP BEFORE"
                          : " NOT ACCEPTED: ITS TANGENT STIFFNESS TURNS A PIVOT NOT POSITIVE, PAST A LIMIT OF THE LOAD PATH");
  return cap_accept_line(step, w, how, ratio);
}

std::vector<std::string> cap_against_warning() {
  return {"THE NEXT LOAD STEP BALANCES ONLY ON A STATE THAT MOVES THE PILE CAP AGAINST THE LOAD ADDED:",
          "ANOTHER BRANCH OF EQUILIBRIUM, PAST A LIMIT POINT OF THE LOAD PATH; IT IS NOT TAKEN"};
}

std::string cap_accept_line(int step, const cap_newton& w, cap_accept how, double ratio) {
  std::string s = fmt_x(5) + "STEP " + fmt_i(5, step) + " ACCEPTED AT ITERATION " + fmt_i(4, w.iter) +
                  (how == cap_accept::floor ? ", AT THE FLOOR OF THE PILE FORCES" : ", CONVERGED") +
                  ", OUT OF BALANCE " + fmt_e(12, 5, ratio) + " TIMES THE GATE" + fmt_e(12, 5, cap_balance_gate());
  if (CASEST.TOLLLT < 1.0) s += ", PILE CLOSURE PART" + fmt_e(12, 5, CASEST.TOLLLT);
  return s;
}

int cap_tangent_negatives(int n, const double* Kc, double L, const double* u, double rest) {
  // The degrees of freedom judged: those that moved (all without u).
  const int moved = cap_moved_freedoms(n, L, u, rest);
  int dof[6], m = 0;
  for (int i = 0; i < n; ++i)
    if (moved & (1 << i)) dof[m++] = i;
  if (m == 0) return 0;
  // The tangent itself, scaled: A = D K D, D = 1 for the translations and
  // 1 / L for the rotations.
  const int nf = forces_of(n);
  double A[6][6], big = 0.0;
  for (int a = 0; a < m; ++a)
    for (int b = 0; b < m; ++b) {
      const int i = dof[a], j = dof[b];
      const double d = (i < nf ? 1.0 : 1.0 / L) * (j < nf ? 1.0 : 1.0 / L);
      A[a][b] = Kc[i + n * j] * d;
      if (!std::isfinite(A[a][b])) return -1;
      big = std::fmax(big, std::fabs(A[a][b]));
    }
  // Gauss's elimination in the order of the freedoms, without exchanges:
  // each pivot is the stiffness of its freedom with the ones before it left
  // free and the ones after it held, and the count of those not positive is
  // the inertia of a symmetric stiffness (Sylvester). A pivot of round-off
  // counts, and goes on as the slightly negative one that it stands for (the
  // stiffness less a round-off on its diagonal), so that the elimination
  // can.
  if (!(big > 0.0)) return m;
  const double tiny = CAP_DEFINITE_TOL * big;
  int neg = 0;
  for (int k = 0; k < m; ++k) {
    if (A[k][k] <= tiny) {
      ++neg;
      if (A[k][k] > -tiny) A[k][k] = -tiny;
    }
    for (int i = k + 1; i < m; ++i) {
      const double f = A[i][k] / A[k][k];
      for (int j = k + 1; j < m; ++j) A[i][j] -= f * A[k][j];
    }
  }
  return neg;
}

std::vector<std::string> cap_definiteness_warning(double t0, double t1) {
  // Worded as what is measured: the sign count of the pivots of the
  // differenced tangent. A limit or a bifurcation point changes it, but so
  // may a cusp of the pile forces that the path passes without losing
  // capacity.
  return {"THE PILE CAP'S TANGENT STIFFNESS CHANGED THE SIGN OF A PIVOT",
          "BETWEEN LOAD FRACTIONS" + fmt_f(8, 4, t0) + " AND" + fmt_f(8, 4, t1) +
              ": THE STATE REACHED MAY DEPEND ON THE LOAD INCREMENTS;",
          "COMPARE A RUN WITH SMALLER INCREMENTS"};
}

int cap_moved_freedoms(int n, double L, const double* u, double rest) {
  const int nf = forces_of(n);
  int mask = 0;
  for (int i = 0; i < n; ++i)
    if (!u || std::fabs(u[i]) * (i < nf ? 1.0 : L) > rest) mask |= 1 << i;
  return mask;
}

void cap_frame_stiffness(const cap_frame& f, int n, const double* K, double sign, double* Kc) {
  cap_frame_tangent(f, K, Kc);
  for (int i = 0; i < n * n; ++i) Kc[i] *= sign;
}

void cap_first_step_pivots(const cap_frame& f, int n, const double* K_start, const double* K_last, double sign,
                           const double* U, double rest, cap_step_work& work) {
  double Ks[36], Kl[36], u[6];
  cap_frame_stiffness(f, n, K_start, sign, Ks);
  cap_frame_stiffness(f, n, K_last, sign, Kl);
  cap_frame_disp(f, U, u);
  work.pivots_start = cap_tangent_negatives(n, Ks, f.L, u, rest);
  work.pivots_now = cap_tangent_negatives(n, Kl, f.L, u, rest);
}

bool cap_first_tangent_symmetric(int n, double L, const double* u, double rest) {
  return cap_moved_freedoms(n, L, u, rest) == 0;
}

bool cap_definiteness_step(cap_definiteness& d, int neg, double t0, double t1, int judged) {
  if (neg < 0) return false;
  if (judged != d.judged) {
    // Another set of freedoms: a count of its own.
    d.judged = judged;
    d.negatives = neg;
    d.pending = -1;
    return false;
  }
  if (d.negatives < 0) {
    d.negatives = neg;
    return false;
  }
  if (d.pending >= 0) {
    const bool kept = neg == d.pending;
    d.pending = -1;
    if (kept) {
      d.negatives = neg;
      if (d.told) return false;
      d.told = true;
      return true;
    }
  }
  if (neg != d.negatives) {
    d.pending = neg;
    d.t0 = t0;
    d.t1 = t1;
  }
  return false;
}

bool cap_definiteness_end(cap_definiteness& d) {
  const bool tell = d.pending >= 0 && !d.told;
  d.pending = -1;
  if (tell) d.told = true;
  return tell;
}

}  // namespace karvo
