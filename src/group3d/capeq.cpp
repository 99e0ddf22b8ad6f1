// Cap equilibrium of a three-dimensional model: the rigid cap with six
// degrees of freedom on all pile groups.
//
// The load is applied in steps: the load fraction rises from its first
// increment to exactly 1, a step that fails is tried again with half the
// increment down to the smallest increment. Within a step the cap
// displacement is found by Newton iteration on the pile forces (FVEC) with
// the tangent of the pile-head stiffnesses (STIFF): at least two iterations,
// at most MAXCAP + 1. Every iteration writes its progress message, polls the
// cancel file and logs its convergence measures; the trace file receives the
// tangent, the count of its head-stiffness columns whose + and - solutions
// were redone at the larger pass count, and the vectors of every iteration.
// A step converges when the cap has stopped moving and its state balances the
// load (pile/cap_balance.h); a cap that runs away fails the step. The
// closing pass then reports the outcome (closing.cpp).
//
// Main thread only; the sums run the worker threads.
#include <cmath>
#include <string>
#include <vector>

#include "group3d/capeq_parts.h"
#include "model/casestate.h"
#include "model/files.h"
#include "model/input.h"
#include "model/options.h"
#include "model/pilestate.h"
#include "model/pointplan.h"
#include "model/pystate.h"
#include "model/runstate.h"
#include "model/status.h"
#include "pile/cap_balance.h"
#include "pile/cap_steps.h"
#include "pile/dense.h"
#include "pile/lateral_passes.h"
#include "pile/pile.h"
#include "pile/pilesol.h"
#include "pile/step_reports.h"
#include "platecap/platecap.h"
#include "runctl/channels.h"
#include "runctl/format_items.h"
#include "runctl/runctl.h"
#include "soil/py_cache.h"
#include "soil/soil.h"

namespace karvo {

capeq_outcome CAPEQ_LAST;

namespace {

// Fixed tolerances of the convergence test, single-precision values widened.
const double TOL_TINY = double(1.0E-12f);
const double TOL_SMALL = double(1.0E-8f);
// From this iteration on the small-increment rule applies.
constexpr int ITER_SMALL_RULE = 41;

// How an iteration ended.
enum class iter_end { next, converged, failed, abort };

// Outcome word of the last force evaluation: a lateral pile solution that did
// not close outranks p-y curves that are too short, which outrank an axial
// model without convergence.
int evaluation_word() {
  if (ierrg_has(IERRG_NO_CLOSURE)) return IERRG_NO_CLOSURE;
  if (ierrg_has(IERRG_SHORT_CURVES)) return IERRG_SHORT_CURVES;
  if (ierrg_has(IERRG_AXIAL)) return IERRG_AXIAL;
  return 0;
}

void log_line(const std::string& s) { chan_line(LURUN, s); }

// Trace of one vector: label and n values (E13.5).
void trace_vector(const char* label, const double* v, int n) {
  std::string s = label;
  for (int i = 0; i < n; ++i) s += fmt_e(13, 5, v[i]);
  chan_line(LUTRC, s);
}

// The singular-tangent warning. A singular tangent stays singular as the
// step halves, so within a case the log writes it once and counts it after
// that. The results report tells it only of the step that failed for good
// (kept until the closing pass: with the state before that step, or as the
// case's failure when no step was accepted).
void singular_warning() {
  const std::string w = "     ** WARNING **  DETERMINANT OF STIFFNESS MATRIX IS ZERO";
  failed_step_block({w, ""}, true);
  worker_block(LURUN, {"", "", w, ""});
  chan_flush(LURUN);
}

// The warning of a change of definiteness that persisted, to the runtime
// log and the results.
void definiteness_warning(const capeq_state& s) {
  const std::vector<std::string> w = cap_definiteness_warning(s.definiteness.t0, s.definiteness.t1);
  const bool to_results = CASEST.KEST < 1 && CASEST.IPUSH <= 0;
  for (int lu : {LURUN, LURES}) {
    if (lu == LURES && !to_results) continue;
    chan_line(lu, "");
    chan_line(lu, "     ** WARNING **  " + w[0]);
    for (std::size_t i = 1; i < w.size(); ++i) chan_line(lu, fmt_x(20) + w[i]);
    chan_line(lu, "");
  }
  chan_flush(LURUN);
}

// The definiteness of the tangent of the step just accepted (its last
// Newton tangent) against that of the path before it: a change that
// persists is written once a call.
void definiteness_along_path(capeq_state& s) {
  // The tangent as assembled is the derivative of the piles' forces on the
  // cap; the stiffness whose pivots are judged is its opposite.
  double Kc[36];
  cap_frame_stiffness(s.frame, 6, s.K, -1.0, Kc);
  double uc[6];
  cap_frame_disp(s.frame, s.U.v, uc);
  const int neg = cap_tangent_negatives(6, Kc, s.frame.L, uc, s.newton.rest_len);
  const int judged = cap_moved_freedoms(6, s.frame.L, uc, s.newton.rest_len);
  if (cap_definiteness_step(s.definiteness, neg, s.TCONV, s.TCUR, judged)) definiteness_warning(s);
}

}  // namespace

// Progress message of the analysis: line 1 names the case or combination and
// the processors, line 2 the point, the step and the moment.
void capeq_progress(const capeq_state& s, progress_moment when) {
  const bool comb = s.kind == 1;
  std::string l1 = std::string(comb ? "- ANALYSIS FOR LOAD COMB " : "- ANALYSIS FOR LOAD CASE ") +
                   fmt_i(3, CASEST.ILC) + "/" + fmt_i(3, comb ? INPUT.NLCOMB : INPUT.NLCASE) + " (" +
                   fmt_i(2, RUN.NTHCAS) + "/" + fmt_i(2, RUN.NTHMAX) + " proc.)";
  std::string l2;
  const bool plain = CASEST.NPOINT == 1 || CASEST.IPOINT == CASEST.NPOINT;
  if (plain) {
    if (when == progress_moment::iteration)
      l2 = " STEP:" + fmt_i(5, s.ISTEP) + " TCUR:" + fmt_f(10, 4, s.TCUR) + " ITERATION:" + fmt_i(5, s.ITER);
    else if (when == progress_moment::end_of_step)
      l2 = " STEP:" + fmt_i(5, s.ISTEP) + " TCUR:" + fmt_f(10, 4, s.TCONV) + " COMPLETED";
    else
      l2 = " STEP:" + fmt_i(5, s.ISTEP) + " COMPLETED";
  } else {
    // A flexibility point names its degree of freedom and level, a
    // stiffness level its number and analysis, a pushover point its number
    // among the points before the final one.
    const bool flex = PLAN.ITARG != 1 && CASEST.IPUSH != 1;
    const bool level = PLAN.ITARG == 1 && CASEST.IPUSH != 1;
    l2 = flex ? " DOF:" + fmt_i(3, CASEST.IPOINT) + "/" + fmt_i(3, CASEST.ITLEV)
              : " POINT:" + fmt_i(3, CASEST.IPOINT) + "/" +
                    fmt_i(3, level ? CASEST.ITLEV : CASEST.NPOINT - 1);
    if (when == progress_moment::iteration)
      l2 += " STEP:" + fmt_i(5, s.ISTEP) + " TCUR:" + fmt_f(9, 3, s.TCUR) + " ITERATION:" + fmt_i(5, s.ITER);
    else if (when == progress_moment::end_of_step)
      l2 += " STEP:" + fmt_i(5, s.ISTEP) + " TCUR:" + fmt_f(9, 3, s.TCONV) + " COMPLETED";
    else
      l2 += " STEP:" + fmt_i(5, s.ISTEP) + " COMPLETED";
  }
  post_progress({l1, l2, ""});
}

namespace {

// The balance of the state evaluated: the out-of-balance R of the force
// evaluation against the forces that meet at the cap (their flows in mag),
// at the frame point (Rc). With conditions given at a point, R (at the
// origin) is taken to the point, and a degree whose displacement is given
// there is balanced by the point's reaction.
double balance_of(const capeq_state& s, const double* Rc, const double* mag) {
  if (!s.at_point) return cap_balance_ratio(6, Rc, mag, nullptr, s.frame.arm);
  double y[6], xp[3];
  int skip[6];
  for (int i = 0; i < 3; ++i) xp[i] = s.XP.v[i] - s.frame.c[i];
  cap_loads_at_point(6, Rc, xp, y);
  for (int i = 0; i < 6; ++i) skip[i] = s.IDOF.v[i] == 0 ? 1 : 0;
  return cap_balance_ratio(6, y, mag, skip, cap_heads_arm(3, s.XP.v));
}

// The axial movement and twist of the head of group g, in its own axes, for
// the cap movement U at the origin.
void head_axial_3d(int g, const double* U, double& axial, double& twist) {
  double M1[36], M2[36], M3[36], M4[36], uh[6], ul[6];
  PTRAN3(g, M1, M2, M3, M4);
  MATV6(uh, M2, U, 1);
  MATV6(ul, M4, uh, 1);
  axial = ul[0];
  twist = ul[3];
}

// Takes the increment du (frame) to the state at the origin.
// The count of the whole foundation at the state s.U (cap_count_tangent):
// the piles (and an embedded cap's passive resistance) differenced about it
// in the frame at, the freedoms free counted. The piles' words of the state
// (their negative pivots, curve ends, problem codes) are left as the state's
// own evaluation set them. -1 where a neighbour could not be evaluated.
int foundation_count(const capeq_state& s, const cap_frame& at, int free) {
  const cap_state_words kept;
  const bool passive = OPT.KCAPEMB > 0 && (INPUT.IPASM == 0 || INPUT.IPASM == 1);
  const int count = cap_count_at(at, s.U.v, -1.0, [&](const double* vc, double* fc) {
    double V[6], F[6];
    int st = 0;
    cap_frame_disp_back(at, vc, V);
    FVEC_NEIGHBOUR(F, V, st);
    if (st == 0 && passive) {
      double FP[6];
      if (INPUT.IPASM == 0) CAPPASV(FP, V, st);
      else PILSUM(FP, V, st);
      for (int i = 0; i < 6; ++i) F[i] += FP[i];
    }
    cap_frame_force(at, F, fc);
    return st == 0;
  }, free);
  if (passive) {
    // The block's force sums kept the shapes of the neighbours: the state's
    // own again.
    double F[6];
    int st = 0;
    FVEC(F, s.U.v, st);
  }
  return count;
}

void take_increment(capeq_state& s, const double* du) {
  cap_frame_disp_back(s.frame, du, s.DU.v);
  for (int i = 1; i <= 6; ++i) {
    s.U(i) += s.DU(i);
    s.DUS(i) += s.DU(i);
  }
}

// The step fails at the iteration limit, and says so.
iter_end at_limit(capeq_state& s) {
  s.newton.end = cap_end::limit;
  return iter_end::failed;
}

// One Newton iteration of the current step.
iter_end iterate(capeq_state& s, int& istat) {
  s.ITER += 1;
  s.newton.iter = s.ITER;
  PYST.IERRG = 0;
  PILEST.NWBEAR = 0;
  PILEST.NWPULL = 0;
  PILEST.NWTORS = 0;
  PILEST.NNEGPV = 0;
  PILEST.NEGPVG = 0;
  capeq_progress(s, progress_moment::iteration);
  if (cancel_requested()) {
    istat = ST_STOPPED;
    return iter_end::abort;
  }
  if (OPT.KREDF >= 1) {
    const int st = REDFPIL(s.U.v, s.P->v, s.ITER, s.TORS);
    if (st != 0) {
      istat = st;
      return iter_end::abort;
    }
  }
  for (int i = 1; i <= INPUT.NSMPT; ++i) {
    INPUT.SMPY(i) = INPUT.SMPCY(i) * s.TCUR;
    INPUT.SMPZ(i) = INPUT.SMPCZ(i) * s.TCUR;
  }
  // Force evaluation with its pile warnings kept in the message buffer file.
  if (!chan_open(LUMSG, FILES.FNMSG, open_kind::emptied)) {
    istat = ST_MSG_BUFFER_FILE;
    return iter_end::abort;
  }
  PILEST.KWBUF = 1;
  double F[6], mag[6];
  FVEC(F, s.U.v, istat, mag, &s.frame);
  PILEST.KWBUF = 0;
  chan_close(LUMSG);
  if (istat != 0) return iter_end::abort;
  s.IERRG = evaluation_word();
  if (s.IERRG == IERRG_NO_CLOSURE || s.IERRG == IERRG_SHORT_CURVES) return iter_end::failed;
  for (int i = 1; i <= 6; ++i) (*s.P)(i) = s.P0(i) * s.TCUR;
  if (s.at_point) point_apply_fraction(s);
  capeq_passive_force(s, F, istat);
  if (istat != 0) return iter_end::abort;

  // The out-of-balance of this state and its balance. Scale: the load, each
  // group's force, the passive force, at the point where mag was summed
  // (the frame point, or the origin with conditions at a point).
  cap_loads R;
  for (int i = 1; i <= 6; ++i) R(i) = -((*s.P)(i) + F[i - 1]);
  double Pm[6], Fm[6];
  cap_frame_force(s.frame, s.P->v, Pm);
  cap_frame_force(s.frame, s.FPAS, Fm);
  for (int i = 0; i < 6; ++i) mag[i] += std::fabs(Pm[i]) + std::fabs(Fm[i]);
  const cap_frame& fr = s.frame;
  double Rc[6];
  cap_frame_force(fr, R.v, Rc);
  const double ratio = balance_of(s, Rc, mag);
  cap_newton_merit(s.newton, Rc, fr);
  // A state reached by an increment that passed the displacement test is
  // kept when it balances its load and its step stays on the load path
  // (pile/cap_path.h): the work of the load added where the loads alone
  // move the cap, the inertia of the piles and the cap, the curve ends, the
  // continuity of a movement beyond the step's reach.
  const cap_accept how = s.newton.pending_how;
  cap_step_work work;
  work.P = s.P0.v;
  work.dU = s.DUS.v;
  work.dt = s.TCUR - s.TCONV;
  work.judged = !s.at_point && cap_loads_alone(s.newton.rest_len);
  work.cap_judged = true;
  work.pile_negatives = PILEST.NNEGPV;
  work.pile_group = PILEST.NEGPVG;
  work.U0 = s.U0.v;
  work.U1 = s.U.v;
  work.head = head_axial_3d;
  work.torque = true;
  work.dtmin = CASEST.DTMINC;
  work.tconv = s.TCONV;
  const int ends_now = PILEST.NWBEAR + PILEST.NWPULL + PILEST.NWTORS;
  work.ends_now = ends_now;
  work.ends_judged = OPT.KLSEND != 1;
  double dusv[6];
  cap_frame_disp(fr, s.DUS.v, dusv);
  work.moved = dusv;
  work.L = fr.L;
  work.frame = &fr;
  // The count of the whole foundation at this state, with displacements
  // given at a point over the freedoms left free there, the given ones
  // held: what a loading by the given displacement can lose is the
  // stiffness of the rest.
  cap_frame at = fr;
  int free = 63;
  if (s.at_point) {
    for (int i = 0; i < 3; ++i) at.c[i] = s.XP.v[i];
    for (int i = 1; i <= 6; ++i)
      if (s.IDOF(i) == 0) free &= ~(1 << (i - 1));
  }
  work.count = [&s, at, free]() { return foundation_count(s, at, free); };
  if (s.ITER >= 2) {
    // The tangent as assembled is the derivative of the piles' forces on the
    // cap: the stiffness is its opposite. The snap verdict reads it.
    double Kc[36], uc[6];
    cap_frame_stiffness(at, 6, s.K, -1.0, Kc);
    cap_frame_disp(at, s.U.v, uc);
    if (!s.at_point) {
      work.has_K = true;
      for (int i = 0; i < 36; ++i) work.K[i] = Kc[i];
      for (int i = 0; i < 6; ++i) work.u[i] = uc[i];
      work.rest = s.newton.rest_len;
    }
  }
  const cap_check verdict = cap_newton_verify(s.newton, ratio, work, s.path);
  if (verdict != cap_check::go_on) {
    // The verification closes the iteration whose increment it took: the
    // count stays that of the Newton iterations.
    s.ITER -= 1;
    s.newton.iter = s.ITER;
    log_line(cap_verdict_line(s.ISTEP, s.newton, s.path, how, ratio));
    chan_flush(LURUN);
    if (verdict == cap_check::accepted) {
      s.ends_now = ends_now;
      // With conditions at a point the cap load reported is what the piles
      // carry at the state kept: this evaluation's, not the one before the
      // increment that reached it.
      if (s.at_point)
        for (int i = 0; i < 6; ++i) s.Q[i] = F[i];
    }
    return verdict == cap_check::accepted ? iter_end::converged : iter_end::failed;
  }
  // A response the iteration cannot resolve ends the step at once.
  if (s.newton.unresolved) return iter_end::failed;
  if (s.ITER > CASEST.MAXCAP + 1) return at_limit(s);

  PILEST.NSTREDO = 0;
  STIFF(s.K, s.U.v, s.DU.v, s.ITER, s.KSTEP, istat);
  if (istat != 0) return iter_end::abort;
  capeq_passive_tangent(s, istat);
  if (istat != 0) return iter_end::abort;
  if (OPT.KREDF > 0 && s.ITER > 10 && !(s.ITER > 20 && s.TORS == 1)) {
    double KR[36];
    REDFITER(KR, s.U.v, s.DU.v, s.P->v, s.ITER, s.KSTEP, s.TORS, istat);
    if (istat != 0) return iter_end::abort;
    for (int i = 0; i < 36; ++i) s.K[i] += KR[i];
  }
  PYST.KCAPDIA = 0;
  s.IERRG = evaluation_word();
  if (s.IERRG == IERRG_NO_CLOSURE || s.IERRG == IERRG_SHORT_CURVES) return iter_end::failed;

  // Trace of the tangent as assembled.
  chan_line(LUTRC, "");
  chan_line(LUTRC, list_int(s.ITER));
  for (int i = 1; i <= 6; ++i) {
    std::string row = "SS  " + fmt_i(1, i);
    for (int j = 1; j <= 6; ++j) row += fmt_e(13, 5, s.K[cm_at(i, j, 6)]);
    chan_line(LUTRC, row);
  }
  // Head-stiffness columns of this tangent redone at the larger pass count.
  chan_line(LUTRC, "REDO " + fmt_i(13, PILEST.NSTREDO));

  // The first iteration of a step from rest takes the symmetric part of
  // the tangent (cap_first_tangent_symmetric).
  double A[36], uc[6];
  for (int i = 0; i < 36; ++i) A[i] = s.K[i];
  cap_frame_disp(fr, s.U.v, uc);
  if (s.ITER == 1 && cap_first_tangent_symmetric(6, fr.L, uc, s.newton.rest_len)) {
    for (int i = 1; i <= 6; ++i)
      for (int j = i + 1; j <= 6; ++j)
        A[cm_at(i, j, 6)] = A[cm_at(j, i, 6)] = 0.5 * (A[cm_at(i, j, 6)] + A[cm_at(j, i, 6)]);
  }
  // The full Newton increment, solved in the frame at the piles (with
  // conditions at a point, in their bordered system there). The
  // tangent is singular when a pivot is negligible against the whole
  // tangent in consistent units (a cap without stiffness against a movement
  // has a column of round-off, not of zeros).
  double du[6] = {};
  int ierr = 0;
  if (s.at_point) {
    ierr = point_increment(s, A, R.v, F) ? 0 : 1;
    if (ierr == 0) cap_frame_disp(fr, s.DU.v, du);
  } else {
    double Kc[36], sc[6];
    cap_frame_tangent(fr, A, Kc);
    cap_unit_scales(6, Kc, fr.L, nullptr, sc);
    gaussj_scaled(Kc, 6, 6, sc, ierr);
    if (ierr == 0) {
      MATV6(du, Kc, Rc, 1);
    }
  }

  // Convergence measures in the frame: the full Newton increment against
  // the movement within the step and the whole movement of the cap.
  double dusc[6];
  cap_frame_disp(fr, s.DUS.v, dusc);
  bool passes = false;
  if (ierr == 0) {
    double unext[6], dusnext[6];
    for (int i = 0; i < 6; ++i) {
      unext[i] = uc[i] + du[i];
      dusnext[i] = dusc[i] + du[i];
    }
    const cap_measures m = cap_measure(6, du, dusnext, unext);
    log_line("     ITERATION " + fmt_i(4, s.ITER));
    chan_flush(LURUN);
    const std::string pad = fmt_x(19);
    log_line(pad + "- ErrDsp " + fmt_e(13, 5, m.err(0)) + ", IncDsp " + fmt_e(13, 5, m.inc[0]) + ", TotDsp " +
             fmt_e(13, 5, m.step[0]));
    log_line(pad + "- ErrRot " + fmt_e(13, 5, m.err(1)) + ", IncRot " + fmt_e(13, 5, m.inc[1]) + ", TotRot " +
             fmt_e(13, 5, m.step[1]));
    if (CASEST.KALTOL == 1)
      log_line(pad + "- MaxDsp " + fmt_e(13, 5, m.largest[0]) + ", MaxRot " + fmt_e(13, 5, m.largest[1]));
    // A kind of movement whose increment is within the tolerance of the
    // cap's whole movement has settled, however large it is against its
    // own: the rotations of a symmetric group under a lateral load stand at
    // rest, and the round-off of its tangent turns them back and forth by
    // 1e-8 rad, each time the whole of their own movement. Both are measured
    // at the pile heads, as continuity measures them: a rotation by what it
    // moves the farthest head, the cap's movement as its translations plus
    // its rotations times that arm, whatever the length of the piles.
    const double moved = m.moved(fr.arm);
    const bool settled_t = m.inc[0] <= CASEST.TOLCAP * moved, settled_r = fr.arm * m.inc[1] <= CASEST.TOLCAP * moved;
    passes = s.ITER >= 2 &&
             (settled_t || capeq_passes(m.err(0), m.inc[0], m.step[0], m.largest[0], CASEST.TOLDSP, s.ITER)) &&
             (settled_r || capeq_passes(m.err(1), m.inc[1], m.step[1], m.largest[1], CASEST.TOLROT, s.ITER));
  }
  const cap_verdict v = cap_newton_next(s.newton, du, uc, dusc, passes, fr, ierr != 0);
  switch (v) {
    case cap_verdict::back_off: {
      // An overshoot (a singular tangent at an iterate, not at the step's
      // starting state, or an out-of-balance that a cut increment did not
      // reduce): half of the increment that led there is taken back and the
      // iteration goes on from there.
      double back[6];
      for (int i = 0; i < 6; ++i) back[i] = -s.newton.last_du[i];
      take_increment(s, back);
      log_line("     ITERATION " + fmt_i(4, s.ITER) + " " + cap_newton_cut_note(s.newton));
      chan_flush(LURUN);
      return s.ITER <= CASEST.MAXCAP ? iter_end::next : at_limit(s);
    }
    case cap_verdict::singular:
      singular_warning();
      s.IERRG = IERRG_SINGULAR;
      return iter_end::failed;
    case cap_verdict::runaway:
      s.runaway = true;
      return iter_end::failed;
    case cap_verdict::no_descent:
      return iter_end::failed;
    default:
      break;
  }
  take_increment(s, du);
  if (!s.at_point) {
    trace_vector("DDV  ", s.DU.v, 6);
    trace_vector("DFV  ", R.v, 6);
    trace_vector("UDV  ", s.DUS.v, 6);
    trace_vector("DV   ", s.U.v, 6);
    trace_vector("FV   ", s.P->v, 6);
    trace_vector("RV   ", F, 6);
  }
  // A taken increment that passed is verified by one more force
  // evaluation, even at the iteration limit.
  if (v == cap_verdict::verify) return iter_end::next;
  return s.ITER <= CASEST.MAXCAP ? iter_end::next : at_limit(s);
}

}  // namespace

bool capeq_passes(double err, double inc, double tot, double mx, double tolabs, int iter) {
  if (err <= CASEST.TOLCAP) return true;
  if (inc <= TOL_TINY || tot <= TOL_TINY) return true;
  if (iter >= ITER_SMALL_RULE && (inc <= TOL_SMALL || tot <= TOL_SMALL)) return true;
  return CASEST.KALTOL == 1 && mx <= tolabs;
}

void CAPEQ(int& kind, int&, int& istat, cap_loads& FC, cap_loads& UC, cap_loads& P, cap_loads& PL,
           cap_loads& PD, cap_loads& XP, cap_flags& IDOF) {
  PILEST.NWBEAR = 0;
  PILEST.NWPULL = 0;
  PILEST.NWTORS = 0;
  PILEST.KWBUF = 0;
  PYST.KCAPDIA = 0;
  // The model-only p-y values of every node are computed once in this
  // analysis and read back by later pile solutions.
  const py_cache_scope py_cache;
  // The differenced neighbours of the head stiffnesses start from the shape
  // of their base.
  const llp_shapes_scope llp_shapes;
  CAPEQ_LAST = capeq_outcome();
  failed_step_clear();
  redf_forget();
  // A cap given as a plate is analysed by the plate model (its own files
  // and statuses). Its outcome stays there, in its line of the status file
  // and a warning in the results: the run goes on with the next case, unless
  // the user asked for a stop during the plate analysis.
  if (OPT.NPLATE > 0) {
    const double Pc[6] = {P(1), P(2), P(3), P(4), P(5), P(6)};
    if (CAPPLATE(Pc) == ST_STOPPED) istat = ST_STOPPED;
    RUN.IPHASE = 0;
    return;
  }
  // The pile solutions close to TOLLLP times the load fraction of the step;
  // the whole tolerance again once the analysis returns.
  const pile_closure_scope closure;
  capeq_state s;
  s.kind = kind;
  s.P = &P;
  s.P0 = P;
  s.PD0 = PD;
  s.TCUR = s.DTCUR = CASEST.DTINI;
  point_setup(s, PL, PD, XP, IDOF);
  s.frame = cap_frame_at_piles(6, s.at_point ? s.XP.v : nullptr);
  // Soil movements keep the base difference steps. Conditions given at a
  // point take the steps of a loaded cap: the chord over the base step,
  // 2.5e-9 m, across a head that stands at rest on soft clay is the cube
  // root's secant at that length, hundreds of times softer than its secant
  // at the round-off the free freedoms carry, and each step's Newton
  // multiplied that round-off as many times (four piles settled 1 mm by
  // tenths, the cap 6e-10 m across at the fourth, stopped at 30 % on a
  // straight path).
  s.KSTEP = INPUT.NSMPT >= 1 ? 1 : 0;
  PYST.IERRG = 0;
  PYST.KPYOUT = 0;
  log_line("");
  log_line("     GLOBAL ITERATIONS");
  chan_flush(LURUN);
  s.TORS = ISTORS(P.v);

  if (CASEST.DTINI <= 1.0) {
    do {
      s.ISTEP += 1;
      log_line("     STEP " + fmt_i(5, s.ISTEP) + ", TCUR " + fmt_f(10, 4, s.TCUR) + ", DTCUR " +
               fmt_f(10, 4, s.TCUR - s.TCONV));  // the increment of this step
      chan_flush(LURUN);
      s.DU.zero();
      s.DUS.zero();
      pile_closure_at(s.TCUR);
      s.newton = cap_newton_start(6, s.closure_part);
      // The tangent is differenced over at most the base step of the
      // translations: within it of rest the cap has not left rest.
      s.newton.rest_len = OPT.IUNITS == 2 ? STEP_T_SI : STEP_T_ENGLISH;
      // The reach of the step, from the movement of the step before; none
      // for the rest of the load tried in one step.
      s.newton.reach = s.path.next_reach(s.TCUR - s.TCONV, s.newton.rest_len);
      s.runaway = false;
      s.ITER = 0;
      if (s.at_point) point_step_start(s);
      iter_end e;
      do e = iterate(s, istat);
      while (e == iter_end::next);
      if (e == iter_end::abort) return;
      if (s.at_point) point_step_end(s, e == iter_end::converged);
      if (e == iter_end::converged) {
        failed_step_clear();
        s.KLAST = 1;
        s.path.ends = s.ends_now;
        for (int i = 1; i <= 6; ++i) s.U0(i) += s.DUS(i);
        s.U = s.U0;
        definiteness_along_path(s);
        double dusc[6];
        cap_frame_disp(s.frame, s.DUS.v, dusc);
        const bool judged = !s.at_point && cap_loads_alone(s.newton.rest_len);
        s.DTCUR = cap_path_kept(s.path, 6, dusc, s.frame.L, s.TCUR - s.TCONV, s.DTCUR, judged ? s.P0.v : nullptr,
                                judged ? s.DUS.v : nullptr, &s.frame);
        s.TCONV = s.TCUR;
        s.closure_part = CASEST.TOLLLT;
        for (int i = 0; i < 6; ++i) s.FPAS0[i] = s.FPAS[i];
        s.PASPOS0 = s.PASPOS;
        // The factors this state was balanced with (its last force
        // evaluation assigned them at its displacement).
        if (OPT.KREDF >= 1) redf_keep(s.redf_kept);
        s.TCUR = cap_next_fraction(s.TCONV, s.DTCUR);
      } else {
        s.U = s.U0;
        // The passive force reported is that of the state kept.
        for (int i = 0; i < 6; ++i) s.FPAS[i] = s.FPAS0[i];
        s.PASPOS = s.PASPOS0;
        s.KLAST = -1;
        // Every attempt not kept says why; the path's policy decides what
        // follows (pile/cap_path.h).
        const int word = s.IERRG;
        const std::string why = cap_attempt_line(s.ISTEP, s.newton, word);
        if (!why.empty()) log_line(why);
        switch (cap_path_refused(s.path, s.newton, s.TCONV, s.TCUR, s.DTCUR, CASEST.DTMINC, RUN.YMIN)) {
          case cap_next::whole:
            log_line(cap_whole_rest_line(s.ISTEP));
            s.ISTEP -= 1;
            break;
          case cap_next::retry:
            s.ISTEP -= 1;
            break;
          case cap_next::end:
            if (s.ISTEP > 1 && cap_path_ends_on_probe(s.newton, s.path)) {
              failed_step_clear();
              s.IERRG = 0;
            }
            cap_path_room(s.path, cap_axial_room_at(s.U0.v, head_axial_3d, s.path.t0, s.path.t1));
            cap_path_end_warning(s.newton, s.path, word, s.frame.Lpile, s.ISTEP > 1);
            s.TCUR = 1.1;
            break;
        }
        chan_flush(LURUN);
      }
      capeq_progress(s, progress_moment::end_of_step);
    } while (s.TCUR <= 1.0);
    if (cap_definiteness_end(s.definiteness)) definiteness_warning(s);
  }
  // The result pass solves the piles at the state kept, to its own closure
  // and with its own reduction factors (a failed attempt after it left
  // those of its last iterate).
  pile_closure_at(s.TCONV > 0.0 ? s.TCONV : 1.0);
  CASEST.TOLLLT = s.closure_part;
  redf_restore(s.redf_kept);
  capeq_close(s, FC, UC, istat);
}

}  // namespace karvo
