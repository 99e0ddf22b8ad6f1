// The load path of a rigid cap: the verdict of a balanced step and what
// follows a step not kept (pile/cap_path.h).
#include "pile/cap_path.h"

#include <cmath>

#include "model/input.h"
#include "model/options.h"
#include "model/prepared.h"
#include "model/storage.h"
#include "pile/cap_steps.h"
#include "soil/soil.h"

namespace karvo {

double cap_step_reach(double last_len, double last_dt, double dt, double rest_len) {
  if (!(last_dt > 0.0) || !(dt > 0.0) || !(last_len > CAP_REACH_REST * rest_len)) return 0.0;
  const double r = CAP_REACH * last_len * dt / last_dt;
  return std::isfinite(r) ? r : 0.0;
}

double cap_path::next_reach(double step_dt, double rest_len) {
  const double r = whole ? 0.0 : cap_step_reach(len, dt, step_dt, rest_len);
  whole = false;
  return r;
}

namespace {

// The work of the loads P on the movement dU per unit of load (0 when it
// is not finite).
double work_per_load(int n, const double* P, const double* dU, double dt) {
  double w = 0.0;
  for (int i = 0; i < n; ++i) w += P[i] * dU[i];
  w /= dt;
  return std::isfinite(w) ? w : 0.0;
}

}  // namespace

cap_check cap_newton_verify(cap_newton& w, double ratio, const cap_step_work& work, cap_path& p) {
  if (!cap_newton_verify(w, ratio)) return cap_check::go_on;
  // 1. Work: the step moved the cap with the load it added.
  if (work.judged && cap_moves_against_load(w.n, work.P, work.dU, work.dt)) {
    w.end = cap_end::against;
    return cap_check::refused;
  }
  // 2. Curve ends: piles whose force fell to zero past the end of their
  // curves within the step.
  if (work.ends_judged && work.ends_now > p.ends) {
    p.crossed = work.ends_now - p.ends;
    w.end = cap_end::crossed;
    return cap_check::refused;
  }
  // 3. The determinant's sign: positive along the path. The last tangent
  // was differenced at the iterate before this state; a sign turned there is
  // confirmed by the tangent at this state itself, which the iteration goes
  // on to difference (a tangent differenced near a cusp of soft-clay curves
  // can turn the sign of a small eigenvalue for one state).
  // Two negative pivots or more: an even number of eigenvalues that turned
  // together, which the determinant's sign cannot tell.
  if (work.judged && (work.sign_now < 0 || work.negatives_now >= CAP_PAIR_NEGATIVES)) {
    if (!w.flip_seen) {
      w.flip_seen = true;
      return cap_check::go_on;
    }
    w.end = cap_end::flipped;
    return cap_check::refused;
  }
  // 4. Continuity: a state beyond the reach is kept only where half of a
  // step from the same state, refused beyond its reach, moved the cap
  // CAP_SHRINK times as far or less.
  if (w.reach > 0.0 && work.moved) {
    const double len = cap_move_length(w.n, work.moved, work.L);
    if (std::isfinite(len) && len > w.reach) {
      const bool probed = p.probe_from == work.tconv;
      if (!(probed && len <= CAP_SHRINK * p.probe_len)) {
        p.moved_len = len;
        w.end = cap_end::jump;
        return cap_check::refused;
      }
    }
  }
  return cap_check::accepted;
}

double cap_path_kept(cap_path& p, int n, const double* dus, double L, double step_dt, double dt, const double* P,
                     const double* dU) {
  p.len = cap_move_length(n, dus, L);
  p.dt = step_dt;
  if (P && dU && step_dt >= CAP_AGAINST_LEAST) {
    const double w = work_per_load(n, P, dU, step_dt);
    if (w > 0.0) {
      if (p.w_first <= 0.0) p.w_first = w;
      p.w_last = w;
    }
  }
  p.probe_from = -1.0;
  const double next = p.restore_dt > 0.0 ? p.restore_dt : dt;
  p.restore_dt = 0.0;
  return next;
}

cap_next cap_path_refused(cap_path& p, const cap_newton& w, double tconv, double& tcur, double& dt, double dtmin,
                          double ymin) {
  const double tried = tcur;
  p.t0 = tconv;
  p.t1 = tcur;
  dt *= 0.5;
  // A step that could not be resolved at rest is not halved: a smaller load
  // leaves the cap nearer rest, where it is resolved still less. The rest of
  // the load in one step moves it farther: that is tried once.
  if (w.unresolved) {
    if (p.whole_tried || !(tcur < 1.0 - ymin)) return cap_next::end;
    p.whole_tried = true;
    p.whole = true;
    dt = 1.0 - tconv;
    tcur = 1.0;
    return cap_next::whole;
  }
  if (w.end == cap_end::jump) {
    // The half step is compared with this one. At the smallest increment
    // the first refusal from a state is still probed by half of it: a kink
    // and a jump look alike until then.
    const bool first = p.probe_from != tconv;
    // Ending, the probe stays the larger step's, which the warning quotes.
    if (dt < dtmin && (!first || p.restore_dt > 0.0)) return cap_next::end;
    p.probe_from = tconv;
    p.probe_len = p.moved_len;
    if (dt < dtmin) p.restore_dt = 2.0 * dt;
  } else if (dt < dtmin) {
    return cap_next::end;
  }
  tcur = cap_retry_fraction(tconv, tried, dt);
  return cap_next::retry;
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

}  // namespace karvo
