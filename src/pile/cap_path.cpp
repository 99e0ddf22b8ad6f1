// The load path of a rigid cap: the verdict of a balanced step and what
// follows a step not kept (pile/cap_path.h).
#include "pile/cap_path.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "model/casestate.h"
#include "model/input.h"
#include "model/options.h"
#include "model/prepared.h"
#include "model/storage.h"
#include "pile/cap_steps.h"
#include "pile/dense.h"
#include "pile/head_response.h"
#include "pile/lateral_passes.h"
#include "soil/soil.h"

namespace karvo {

double cap_step_reach(double last_len, double last_dt, double dt, double rest_len) {
  if (!(last_dt > 0.0) || !(dt > 0.0) || !(last_len > CAP_REACH_REST * rest_len)) return 0.0;
  const double r = CAP_REACH * last_len * dt / last_dt;
  return std::isfinite(r) ? r : 0.0;
}

double cap_judged_reach(double last_len, double last_dt, double dt, double rest_len) {
  if (!(last_dt > 0.0) || !(dt > 0.0)) return 0.0;
  const double r = CAP_REACH * std::fmax(last_len, CAP_REACH_REST * rest_len) * dt / last_dt;
  return std::isfinite(r) ? r : 0.0;
}

double cap_path::next_reach(double step_dt, double rest_len) {
  const double r = whole ? 0.0 : cap_step_reach(len, dt, step_dt, rest_len);
  judged_reach = whole ? 0.0 : cap_judged_reach(head_len, dt, step_dt, rest_len);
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
  if (!cap_newton_verify(w, ratio)) {
    // An iterate at the smallest increment across an extremum that the
    // foundation cannot hold on its fall: kept in case the step finds no
    // state (Newton then cycles between the two sides of the fall).
    if (work.head && work.U0 && work.U1 && work.has_K && !(0.5 * work.dt >= work.dtmin) &&
        p.iterate_event.group == 0) {
      // Its tangent was differenced at the iterate before it: where Newton
      // swings across the fall, on the other side of it.
      double uK[6] = {}, UK[6] = {};
      for (int i = 0; i < w.n; ++i) uK[i] = work.u[i] - w.last_du[i];
      if (work.frame) cap_frame_disp_back(*work.frame, uK, UK);
      const cap_event e = cap_pile_events(work.U0, work.U1, work.head, work.torque);
      if (e.group > 0 && !cap_foundation_holds(work, work.frame ? UK : nullptr)) {
        p.iterate_event = e;
        p.iterate_event.snap = false;
        p.iterate_event.cycled = true;
      }
    }
    return cap_check::go_on;
  }
  bool crossing = false;  // a pile crossed an extremum of its curve, within the smallest increment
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
  // 3. Events: a pile that passed a peak or a valley of its curve in the
  // step. The step is cut while it can be; at the smallest increment a pile
  // that landed above the peak on a far branch has snapped.
  if (work.head && work.U0 && work.U1) {
    cap_event e = cap_pile_events(work.U0, work.U1, work.head, work.torque);
    // The foundation holds a pile on the fall of its curve where the cap's
    // tangent with that fall is still positive definite: the other piles
    // carry what it sheds. A crossing it holds is kept at any step size
    // (the state at the step's end is the one smaller steps reach); one it
    // cannot hold is cut to the smallest increment. There a pile that
    // landed on a far branch has snapped only where the foundation cannot
    // hold it on its fall.
    const bool cut = 0.5 * work.dt >= work.dtmin;
    bool holds = e.group > 0 && cap_foundation_holds(work);
    // A snap over a dip so shallow that the cap's jump across it lies
    // within the cap's tolerance of its whole movement is one that no
    // state the iteration accepts can tell from a path in order: the
    // wiggle of a digitised load test.
    if (e.snap && !cut && !holds) {
      const double whole = cap_move_length(w.n, work.u, work.frame ? work.frame->L : 1.0);
      if (cap_snap_jump(work) <= CASEST.TOLCAP * whole) holds = true;
    }
    if (e.snap && !cut && holds) e.snap = false;
    if (e.group > 0 && (e.snap || (cut && !holds))) {
      p.event = e;
      w.end = cut ? cap_end::event : cap_end::snap;
      return cap_check::refused;
    }
    crossing = e.group > 0;
  }
  // 4. Inertia of the whole foundation: the piles' own systems with their
  // heads held, measured at this state, then the cap's last tangent. A
  // negative pivot of the cap's tangent, differenced at the iterate before
  // this state, is confirmed by the tangent at this state itself, which the
  // iteration goes on to difference: a tangent differenced near a cusp of
  // soft-clay curves can turn a small eigenvalue for one iterate.
  if (work.pile_negatives > 0) {
    p.buckled = work.pile_group;
    w.end = cap_end::buckled;
    return cap_check::refused;
  }
  if (work.cap_judged && work.count && work.count() > 0) {
    w.end = cap_end::flipped;
    return cap_check::refused;
  }
  // 5. Continuity: a state beyond the reach is kept only where half of a
  // step from the same state, refused beyond its reach, moved the cap
  // CAP_SHRINK times as far or less.
  if (p.judged_reach > 0.0 && work.moved) {
    const double len =
        work.frame ? cap_head_movement(*work.frame, work.moved) : cap_move_length(w.n, work.moved, work.L);
    if (std::isfinite(len) && len > p.judged_reach) {
      const bool probed = p.probe_from == work.tconv;
      if (!(probed && len <= CAP_SHRINK * p.probe_len)) {
        p.moved_len = len;
        p.moved_reach = p.judged_reach;
        w.end = cap_end::jump;
        return cap_check::refused;
      }
    }
  }
  p.crossing = crossing;
  return cap_check::accepted;
}

double cap_path_kept(cap_path& p, int n, const double* dus, double L, double step_dt, double dt, const double* P,
                     const double* dU, const cap_frame* frame) {
  p.len = cap_move_length(n, dus, L);
  p.head_len = frame ? cap_head_movement(*frame, dus) : p.len;
  p.dt = step_dt;
  if (P && dU && step_dt >= CAP_AGAINST_LEAST) {
    const double w = work_per_load(n, P, dU, step_dt);
    if (w > 0.0) {
      if (p.w_first <= 0.0) p.w_first = w;
      p.w_last = w;
    }
    const double m = p.head_len / step_dt;
    if (m > 0.0 && std::isfinite(m)) {
      if (p.m_first <= 0.0) p.m_first = m;
      p.m_last = m;
      double f = 0.0;
      for (int i = 0; i < (n == 3 ? 2 : 3); ++i) f += P[i] * P[i];
      const double along = std::fabs(w) / (std::sqrt(f) * m);
      p.along_last = std::isfinite(along) ? along : 1.0;
    }
  }
  p.probe_from = -1.0;
  p.half_from = -1.0;
  p.counted = cap_end::none;
  p.iterate_event = cap_event();
  // After a probe below the smallest increment the increment before it is
  // restored; the step it makes may still be tried at the probe's size.
  p.restored = p.restore_dt > 0.0;
  p.probe_states = p.restore_dt > 0.0 ? p.probe_states + 1 : 0;
  double next = p.restore_dt > 0.0 ? p.restore_dt : dt;
  // After a probe across piles passing the ends of their curves, the path
  // goes on at twice the probe's size, not at the increment before it: the
  // next pile's end is as near, and each half refused on the way back down
  // costs an attempt. It grows back to that increment by doubling.
  const bool past_ends = p.restore_dt > 0.0 && p.probed == cap_end::crossed;
  if (past_ends) p.regrow_dt = next;
  // A probe made for another refusal restores its own increment, this once.
  const bool own_restore = p.restore_dt > 0.0 && !past_ends;
  if (p.regrow_dt > 0.0 && !own_restore) {
    next = std::fmin(p.regrow_dt, 2.0 * step_dt);
    if (next >= p.regrow_dt) p.regrow_dt = 0.0;
  }
  p.restore_dt = 0.0;
  // The step that crosses an event, cut to the smallest increment, is kept:
  // the path goes on with the increment it had before the cuts.
  if (p.crossing) {
    next = std::fmax(next, p.event_dt);
    p.event_dt = 0.0;
    p.crossing = false;
  }
  return next;
}

cap_next cap_path_refused(cap_path& p, const cap_newton& w, double tconv, double& tcur, double& dt, double dtmin,
                          double ymin) {
  const double tried = tcur;
  p.t0 = tconv;
  p.t1 = tcur;
  p.ended = w.end;
  dt *= 0.5;
  // A step that could not be resolved at rest is not halved: a smaller load
  // leaves the cap nearer rest, where it is resolved still less. The rest of
  // the load in one step moves it farther: that is tried once.
  if (w.unresolved) {
    p.iterate_event = cap_event();
    if (p.whole_tried || !(tcur < 1.0 - ymin)) return cap_next::end;
    p.whole_tried = true;
    p.whole = true;
    dt = 1.0 - tconv;
    tcur = 1.0;
    return cap_next::whole;
  }
  // The increment before the first cut at an event, restored once the step
  // that crosses it is kept.
  if (w.end == cap_end::event && !(p.event_dt > 0.0)) p.event_dt = 2.0 * dt;
  // A refusal of the path's verdicts (not a failure of the iteration).
  const bool refused = w.end == cap_end::against || w.end == cap_end::crossed || w.end == cap_end::flipped ||
                       w.end == cap_end::buckled || w.end == cap_end::jump || w.end == cap_end::event ||
                       w.end == cap_end::snap;
  if (w.end == cap_end::buckled || w.end == cap_end::flipped) {
    p.counted = w.end;
    p.counted_t1 = tried;
  }
  if (dt < dtmin) {
    // At the smallest increment the first refusal from a state is still
    // probed by half of it: a kink and a jump, a limit and a soft stretch of
    // the path narrower than the increment look alike until then (a jump
    // whose half step was compared from this state already is not). The
    // step after a probe's state, back at the increment before the probe,
    // is tried at the probe's size too, whatever ended it.
    const bool again = p.restored;
    p.restored = false;
    const bool compared = w.end == cap_end::jump && p.probe_from == tconv;
    const bool probed = p.half_from == tconv || compared;
    // A probe refused for a jump or for curve ends is probed again by half,
    // down to CAP_PROBE_DEPTH, and so is a jump whose half step was
    // compared at the smallest increment: a soft stretch of the path
    // narrower than the increment, where Newton from the state lands on a
    // far branch, is passed by a step that stays on its near side; a true
    // jump refuses every half. From a state a probe reached too, wherever
    // the comparison was made, but not after CAP_PROBE_STATES such states
    // in a row.
    const bool deeper = (w.end == cap_end::jump || w.end == cap_end::crossed) && probed &&
                        p.probe_states < CAP_PROBE_STATES && dt >= dtmin / CAP_PROBE_DEPTH;
    // Ending, the probe stays the larger step's, which the warning quotes
    // where the ending jump was compared with it.
    if (!again && !deeper && (!refused || probed || p.restore_dt > 0.0)) {
      p.twice_len = compared ? p.probe_len : 0.0;
      // A probe that failed in its iteration ends on the refusal it was
      // made for.
      if (!refused && p.restore_dt > 0.0 && p.probed != cap_end::none) {
        p.ended = p.probed;
        p.t1 = p.probed_t1;
      } else if (!refused && p.counted != cap_end::none) {
        // A step the foundation's count refused from this state, then
        // smaller steps that failed in their iteration: the limit lies
        // between the state and the counted step, which measured it.
        p.ended = p.counted;
        p.t1 = p.counted_t1;
      } else if (w.end == cap_end::limit && p.iterate_event.group > 0) {
        // The iteration limit, where its iterates crossed a fall of a curve
        // the foundation cannot hold (a run-away or a singular tangent
        // measured something of its own).
        p.ended = cap_end::snap;
        p.event = p.iterate_event;
      }
      p.iterate_event = cap_event();
      return cap_next::end;
    }
    p.half_from = tconv;
    // The first probe keeps the increment to restore and the refusal it
    // was made for.
    if (!deeper || !(p.restore_dt > 0.0)) {
      p.restore_dt = 2.0 * dt;
      p.probed = refused ? w.end : cap_end::none;
      p.probed_t1 = tried;
    }
  }
  // The half step of a jump is compared with this one.
  if (w.end == cap_end::jump) {
    p.probe_from = tconv;
    p.probe_len = p.moved_len;
  }
  p.iterate_event = cap_event();
  tcur = cap_retry_fraction(tconv, tried, dt);
  return cap_next::retry;
}

namespace {

// The crossings of the curves of group g in the step from the cap movement
// U0 to U1: c[0] of its axial curve, c[1] of its torque curve where the
// model has them and the head carries torque (a pinned head carries none:
// its curve is not followed). Returns the curves followed, 1 or 2.
int pile_crossings(int g, const double* U0, const double* U1, cap_head_axial head, bool torque, curve_crossing c[2]) {
  double a0 = 0.0, t0 = 0.0, a1 = 0.0, t1 = 0.0;
  head(g, U0, a0, t0);
  head(g, U1, a1, t1);
  c[0] = head_curve_crossing(g, false, a0, a1);
  if (!(torque && WORK.ICONZ(g) != 1 && WORK.ICONY(g) != 1)) return 1;
  c[1] = head_curve_crossing(g, true, t0, t1);
  return 2;
}

// The crossings of every curve followed in the step from U0 to U1, pile
// group by pile group: visit(g, torque, crossing) for each, until it
// returns false. Returns false where a visit stopped it.
template <class Visit>
bool each_crossing(const double* U0, const double* U1, cap_head_axial head, bool torque, Visit&& visit) {
  for (int g = 1; g <= OPT.NPILE; ++g) {
    curve_crossing cs[2];
    const int kinds = pile_crossings(g, U0, U1, head, torque, cs);
    for (int kind = 0; kind < kinds; ++kind)
      if (!visit(g, kind == 1, cs[kind])) return false;
  }
  return true;
}

// The head's axial movement (torque false) or twist of group g per unit
// movement of each freedom of the frame of work (n entries of a).
void head_rates(const cap_step_work& work, int g, bool torque, double* a) {
  const cap_frame& f = *work.frame;
  for (int i = 0; i < f.n; ++i) {
    double e[6] = {}, uo[6] = {}, ax = 0.0, tw = 0.0;
    e[i] = 1.0;
    cap_frame_disp_back(f, e, uo);
    work.head(g, uo, ax, tw);
    a[i] = torque ? tw : ax;
  }
}

}  // namespace

cap_event cap_pile_events(const double* U0, const double* U1, cap_head_axial head, bool torque) {
  cap_event first;
  each_crossing(U0, U1, head, torque, [&](int g, bool tq, const curve_crossing& c) {
    if (!c.crossed) return true;
    if (first.group == 0 || (c.snap && !first.snap)) {
      first.group = g;
      first.torque = tq;
      first.snap = c.snap;
      first.x = c.x;
      first.y = c.y;
    }
    return !first.snap;
  });
  return first;
}

bool cap_foundation_holds(const cap_step_work& work, const double* UK) {
  if (!work.has_K || !work.frame || !work.head || !work.U0 || !work.U1) return false;
  const cap_frame& f = *work.frame;
  const int n = f.n;
  double K[36];
  for (int i = 0; i < n * n; ++i) K[i] = work.K[i];
  auto add_fall = [&](int g, bool tq, const curve_crossing& c) {
    if (!c.crossed) return true;
    // A head that landed within the difference length of the extremum
    // (a twist within it over the model length) has its slope in the
    // tangent differenced across the extremum, neither the fall nor the
    // slope it landed on: the stiffness is not known.
    double a1 = 0.0, t1 = 0.0;
    work.head(g, work.U1, a1, t1);
    const double past = !tq ? std::fabs(a1 - c.x) : std::fabs(t1 - c.x) * f.L;
    if (!(past > work.rest)) return false;
    // The pile adds its slope times a a' to the cap's stiffness.
    double a[6] = {};
    head_rates(work, g, tq, a);
    // The slope the tangent holds for the pile: the one it landed on, or
    // where the tangent was differenced at another movement, the one
    // there.
    double slope = c.land;
    if (UK) {
      double aK = 0.0, tK = 0.0;
      work.head(g, UK, aK, tK);
      const double at_K = !tq ? aK : tK, at_1 = !tq ? a1 : t1;
      if (at_K != at_1) slope = head_curve_crossing(g, tq, at_1, at_K).land;
    }
    const double dk = c.fall - slope;
    if (!std::isfinite(dk)) return false;
    for (int j = 0; j < n; ++j)
      for (int i = 0; i < n; ++i) K[i + n * j] += dk * a[i] * a[j];
    return true;
  };
  if (!each_crossing(work.U0, work.U1, work.head, work.torque, add_fall)) return false;
  return cap_inertia(n, K, f.L, work.free & ((1 << n) - 1)) == 0;
}

double cap_snap_jump(const cap_step_work& work) {
  const double inf = std::numeric_limits<double>::infinity();
  if (!work.has_K || !work.frame || !work.head || !work.U0 || !work.U1) return inf;
  const cap_frame& f = *work.frame;
  const int n = f.n;
  // The loads the snapping piles shed on the cap, in the frame.
  double shed[6] = {};
  bool any = false;
  auto shed_drop = [&](int g, bool tq, const curve_crossing& c) {
    if (!c.snap) return true;
    if (!std::isfinite(c.drop)) return false;
    any = true;
    double a[6] = {};
    head_rates(work, g, tq, a);
    for (int i = 0; i < n; ++i) shed[i] += c.drop * a[i];
    return true;
  };
  if (!each_crossing(work.U0, work.U1, work.head, work.torque, shed_drop) || !any) return inf;
  // Taken up by the cap's tangent at the state, the piles on the slopes
  // they landed on.
  double A[36], sc[6], du[6];
  for (int i = 0; i < n * n; ++i) A[i] = work.K[i];
  cap_unit_scales(n, A, f.L, nullptr, sc);
  int ierr = 0;
  gaussj_scaled(A, n, n, sc, ierr);
  if (ierr != 0) return inf;
  for (int i = 0; i < n; ++i) {
    du[i] = 0.0;
    for (int j = 0; j < n; ++j) du[i] += A[i + n * j] * shed[j];
  }
  const double len = cap_move_length(n, du, f.L);
  if (!std::isfinite(len)) return inf;
  // A dip narrower than the jump: the snapping pile regains its peak's
  // value once its head has crossed the dip's width, and the cap has moved
  // no farther than carries it there. Where several piles snap, the jump
  // goes on until the last of them has crossed its dip.
  double part = 0.0;
  each_crossing(work.U0, work.U1, work.head, work.torque, [&](int g, bool tq, const curve_crossing& c) {
    if (!c.snap) return true;
    double a[6] = {};
    head_rates(work, g, tq, a);
    double moved = 0.0;
    for (int i = 0; i < n; ++i) moved += a[i] * du[i];
    moved = std::fabs(moved);
    part = std::fmax(part, std::isfinite(c.regain) && moved > c.regain ? c.regain / moved : 1.0);
    return true;
  });
  return len * part;
}

cap_axial_room cap_axial_room_at(const double* U, cap_head_axial head, double t0, double t1) {
  cap_axial_room r;
  if (!head || !U || !(t0 > 0.0) || !(t1 > t0)) return r;
  const double part = (t1 - t0) / t0;
  double carried = 0.0, spare = 0.0, most_sum = 0.0, peak_sum = 0.0;
  for (int g = 1; g <= OPT.NPILE; ++g) {
    double a = 0.0, tw = 0.0, value = 0.0, most = 0.0, peak = 0.0;
    head(g, U, a, tw);
    if (!axial_curve_ahead(g, a, value, most, &peak)) continue;
    carried += std::fabs(value);
    spare += most - value;
    most_sum += most;
    peak_sum += peak;
    // The pile's own room against its own share of the step.
    const double own = (most - value) / (std::fabs(value) * part);
    if (std::fabs(value) > 0.0 && std::isfinite(own) && (r.least < 0.0 || own < r.least)) {
      r.least = own;
      r.least_group = g;
      r.least_utilised = most > 0.0 ? std::fabs(value) / most : -1.0;
    }
  }
  const double ask = carried * part;
  const double q = spare / ask;
  r.spare = ask > 0.0 && std::isfinite(q) ? q : -1.0;
  const double u = carried / most_sum;
  r.utilised = most_sum > 0.0 && std::isfinite(u) ? u : -1.0;
  const double at = carried / peak_sum;
  r.at_peaks = peak_sum > 0.0 && std::isfinite(at) ? at : -1.0;
  return r;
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

namespace {

// True when the profile of group g (K values of Y and Z) stays within tol.
bool profile_within(const r2& Y, const r2& Z, int g, int K, double tol) {
  K = std::min(std::abs(K), MXLNOD);
  for (int k = 1; k <= K; ++k)
    if (!(std::fabs(Y(g, k)) <= tol && std::fabs(Z(g, k)) <= tol)) return false;
  return true;
}

}  // namespace

bool cap_loads_alone(double rest) {
  // A profile of zero size moves nothing, and a soil movement within the
  // difference length moves the piles by less than the tangent resolves.
  for (int j = 1; j <= INPUT.NSMPT; ++j)
    if (!(std::fabs(INPUT.SMPY(j)) <= rest && std::fabs(INPUT.SMPZ(j)) <= rest)) return false;
  for (int g = 1; g <= OPT.NPILE; ++g) {
    if (WORK.NSMNOD(g) > 0 && !profile_within(WORK.SMNODY, WORK.SMNODZ, g, WORK.NSMNOD(g), rest)) return false;
    if (WORK.NDLNOD(g) != 0 && !profile_within(WORK.DLNODY, WORK.DLNODZ, g, WORK.NDLNOD(g), 0.0)) return false;
    if (WORK.DLAXHD(g) != 0.0) return false;
  }
  return true;
}

bool cap_piles_in_steep_soil(double rest) {
  if (CASEST.KSTEEP >= 0 && CASEST.HSTEEP == rest) return CASEST.KSTEEP == 1;
  // Read once a case off the curves themselves, at the step the cap's
  // tangent is differenced over.
  bool steep = false;
  for (int g = 1; g <= OPT.NPILE && !steep; ++g) steep = llp_steep_at_rest(g, rest);
  CASEST.KSTEEP = steep ? 1 : 0;
  CASEST.HSTEEP = rest;
  return steep;
}

}  // namespace karvo
