// CAPEQ2D: equilibrium of the rigid cap of the plane model under one load
// case or combination, by load stepping and Newton iteration on the three
// cap displacements with a central-difference tangent (steps within the
// displacement under small loads).
//
// The load fraction starts at DTINI and grows by the current increment up to
// exactly 1; a step that does not converge within MAXCAP + 1 iterations (or
// whose iteration is abandoned on a pile that did not close, user curves too
// short or a singular tangent) is made again from the last converged state
// with half the increment, and the stepping fails for good below DTMINC.
// A step converges only when the cap has stopped moving and its state
// balances the load (pile/cap_balance.h); a cap that runs away fails the
// step at once. A step made again keeps its number.
// Every iteration posts progress and polls the cancel file; only its first
// force evaluation buffers pile warnings, which are copied to the reports
// after the stepping. Caller's thread; the force sums fork their own loops.
#include <cmath>
#include <string>
#include <vector>

#include "group2d/capeq2d_parts.h"
#include "group2d/group2d.h"
#include "model/capstate2d.h"
#include "model/casestate.h"
#include "model/files.h"
#include "model/input.h"
#include "model/options.h"
#include "model/pilestate.h"
#include "model/pystate.h"
#include "model/runstate.h"
#include "model/status.h"
#include "model/storage.h"
#include "pile/cap_balance.h"
#include "pile/cap_newton.h"
#include "pile/cap_path.h"
#include "pile/cap_steps.h"
#include "pile/dense.h"
#include "pile/lateral_passes.h"
#include "pile/step_reports.h"
#include "runctl/channels.h"
#include "runctl/format_items.h"
#include "runctl/runctl.h"
#include "soil/py_cache.h"
#include "soil/soil.h"

namespace karvo {

namespace {

constexpr double STEP_SI = 2.54e-7;     // finite-difference step of translations, metres
constexpr double STEP_EN = 1.0e-5;      // the same, inches
constexpr double STEP_ROT = 1.0e-8;     // finite-difference step of the rotation
// A displacement smaller than ten times the step is differenced with this
// fraction of itself (fd_steps). On a cube-root curve a central difference
// over a fraction f of the deflection errs by about f^2 / 5 of the slope: 5 %
// at a half, a Newton that gains only a digit an iteration; 0.2 % at a tenth.
constexpr double FD_FRACTION = 0.1;
// Part of the cap's movement within which a displacement is round-off of
// the other degrees (fd_steps): what the increments of the other degrees
// leave in it by round-off is some 1e-16 of the movement (6e-26 m on a pair
// of vertical piles pushed sideways). A displacement above this part is the
// cap's own and is differenced within itself. At a millionth of the
// movement, the part this once was, a small load across a group standing on
// soft clay under its vertical load was differenced over the full step: the
// sway that balances 5e-4 kN under 500 kN lies 2e-11 m from rest, 2e-8 of
// the settlement, and a difference over 2.5e-7 m spans rest, where the
// cube-root curves are stiffest. That chord is a thousand times softer than
// the response, and Newton threw the cap across rest and back until no state
// was reached.
constexpr double FD_NIL_PART = 1.0e-12;
constexpr double CONV_TINY = 1.0e-10;   // increments or totals at or below this converge
// ... when also within this part (or the cap tolerance, if larger) of the
// cap's movement in the step: a floor that keeps zero tolerances working.
constexpr double CONV_REL_MIN = 1.0e-6;
constexpr std::size_t MSG_RECORD = 256; // width of a copied pile warning line

void lines(int lu, std::initializer_list<std::string> ls) {
  for (const std::string& s : ls) chan_line(lu, s);
}
std::string warn(const std::string& t) { return fmt_x(5) + "** WARNING **  " + t; }
std::string e10(double x) { return fmt_e(18, 10, x); }

void trace_vec(const char* label, const double* v, int n) {
  if (!chan_is_open(LUTRC)) return;
  std::string s = label;
  for (int i = 0; i < n; ++i) s += e10(v[i]);
  chan_line(LUTRC, s);
}

}  // namespace

void passive_block_2d(double v2, double& F, double& M) {
  F = M = 0.0;
  if (OPT.KCAPEMB != 1) return;
  // The lever arms of the block are taken about the head coordinate of the
  // last pile group, as the method states them.
  earth_pressure_block(CAP2D.CAPPYA, CAP2D.CAPPYB, INPUT.CAPTHK, WORK.XHEAD(OPT.NPILE), F, M);
  if (v2 < 0.0) {
    F = -F;
    M = -M;
  }
}

namespace {

// Passive vector Q of an embedded cap at U.
void passive_force(const double* U, double* Q, int& st) {
  Q[0] = Q[1] = Q[2] = 0.0;
  if (OPT.KCAPEMB <= 0) return;
  if (INPUT.IPASM == 0) {
    double F, M;
    passive_block_2d(U[1], F, M);
    Q[1] = -F;
    Q[2] = M;
  } else if (INPUT.IPASM == 1) {
    PILSUM2D(Q, U, st);
  }
}

// The count of the whole foundation at the cap movement U (origin;
// cap_count_tangent): the piles, less an embedded cap's passive
// resistance, differenced about it in the frame at, the freedoms free
// counted. The piles' words of the state are left as its own evaluation
// set them. -1 where a neighbour could not be evaluated.
int foundation_count_2d(const double* U, const cap_frame& at, int free) {
  const cap_state_words kept;
  const bool passive = OPT.KCAPEMB > 0 && INPUT.IPASM <= 1;
  return cap_count_at(at, U, 1.0, [&](const double* vc, double* fc) {
    double V[3], Fo[3], Qo[3] = {};
    int st = 0;
    cap_frame_disp_back(at, vc, V);
    FVEC2D(Fo, V, st, nullptr, nullptr, llp_from::base);
    if (passive) passive_force(V, Qo, st);
    for (int i = 0; i < 3; ++i) Fo[i] -= Qo[i];
    cap_frame_force(at, Fo, fc);
    return st == 0;
  }, free);
}

// The passive force reported with the cap tables and its position: the
// signed force of the earth-pressure block at the centroid of its pressure
// diagram, or the horizontal force of the cap member at its lever arm.
void passive_report(const double* Q, double& F, double& X) {
  F = 0.0;
  X = WORK.XHEAD(OPT.NPILE);
  if (OPT.KCAPEMB <= 0) return;
  if (INPUT.IPASM == 0) {
    F = -Q[1];
    const double d = std::fabs(CAP2D.CAPPYB), a = CAP2D.CAPPYA;
    const double t = d > INPUT.CAPTHK ? INPUT.CAPTHK : d, pt = d > INPUT.CAPTHK ? (d - t) * a / d : 0.0;
    if (std::fabs(F) > 0.0) X -= ((pt * t + (a - pt) * t / 3.0) * 0.5 * t) / std::fabs(F);
  } else if (INPUT.IPASM == 1) {
    F = std::fabs(Q[1]);
    X = std::fabs(Q[1]) > 0.0 ? Q[2] / Q[1] : WORK.XCOOR(OPT.NPILE);
  }
}

void progress(int kind, int n, double tcur, int k) {
  const std::string l1 = std::string(kind == 0 ? "- ANALYSIS FOR LOAD CASE " : "- ANALYSIS FOR LOAD COMB ") +
                         fmt_i(3, CASEST.ILC) + "/" + fmt_i(3, kind == 0 ? INPUT.NLCASE : INPUT.NLCOMB) +
                         " (" + fmt_i(2, RUN.NTHCAS) + "/" + fmt_i(2, RUN.NTHMAX) + " proc.)";
  std::string l2;
  if (CASEST.NPOINT == 1 || CASEST.IPOINT == CASEST.NPOINT)
    l2 = " STEP:" + fmt_i(5, n) + " TCUR:" + fmt_f(10, 4, tcur) + " ITERATION:" + fmt_i(5, k);
  else if (CAP2D.ITARG == 1 || CASEST.IPUSH == 1)
    l2 = " POINT:" + fmt_i(3, CASEST.IPOINT) + "/" +
         fmt_i(3, CASEST.IPUSH == 1 ? CASEST.NPOINT - 1 : CASEST.ITLEV) + " STEP:" + fmt_i(5, n) +
         " TCUR:" + fmt_f(9, 3, tcur) + " ITERATION:" + fmt_i(5, k);
  else
    l2 = " DOF:" + fmt_i(3, CASEST.IPOINT) + "/" + fmt_i(3, CASEST.ITLEV) + " STEP:" + fmt_i(5, n) +
         " TCUR:" + fmt_f(10, 4, tcur) + " ITERATION:" + fmt_i(5, k);
  post_progress({l1, l2, ""});
}

}  // namespace

void mark_pile_warnings_2d(int state_ends) {
  if (PILEST.NWBEAR.load() + PILEST.NWPULL.load() <= 0) return;
  PYST.IERRG.store(ierrg_bit(IERRG_PILES_MAY_FAIL));
  if (CAP2D.ITARG == 1 && state_ends != 0) CAP2D.ITSTAT = -1;
}

void report_pile_warnings_2d() {
  const int nb = PILEST.NWBEAR.load(), np = PILEST.NWPULL.load();
  if (nb > 0) {
    lines(LURES, {"", warn("SOME PILES, MAY FAIL IN BEARING!"),
                  fmt_x(20) + "AXIAL DISPLACEMENT ESTIMATED IS LARGER THAN",
                  fmt_x(20) + "MAXIMUM DISPLACEMENT DEFINED" + " IN LOAD-SETTLEMENT CURVE"});
    lines(LURUN, {"", warn("SOME PILES, MAY FAIL IN BEARING!")});
  }
  if (np > 0) {
    lines(LURES, {"", warn("SOME PILES, MAY FAIL IN PULL OUT!"),
                  fmt_x(20) + "AXIAL DISPLACEMENT ESTIMATED IS SMALLER THAN",
                  fmt_x(20) + "MINIMUM DISPLACEMENT DEFINED" + " IN LOAD-SETTLEMENT CURVE"});
    lines(LURUN, {"", warn("SOME PILES, MAY FAIL IN PULL OUT!")});
  }
  if (nb + np <= 0) return;
  std::vector<std::string> records;
  const bool whole = read_pile_records(nb + np, int(MSG_RECORD), records);
  for (const std::string& r : records) {
    chan_line(LURES, r);
    chan_line(LURUN, r);
  }
  if (!whole) lines(LURUN, {warn("THE PILE WARNINGS CANNOT BE READ BACK")});
}

void copy_pile_warnings_2d() {
  mark_pile_warnings_2d();
  report_pile_warnings_2d();
}

namespace {

// The axial movement of the head of group g, along the pile, for the cap
// movement U at the origin; the plane model has no twist.
void head_axial_2d(int g, const double* U, double& axial, double& twist) {
  double T[9];
  pile_to_cap_2d(g, T);
  axial = T[0] * U[0] + T[1] * U[1] + T[2] * U[2];
  twist = 0.0;
}

// Determinant and inverse of a 3 x 3 matrix by columns; false when its
// determinant is nil or not finite.
bool invert3(const double* S, double* Si) {
  auto s = [S](int i, int j) { return S[(i - 1) + 3 * (j - 1)]; };
  const double c11 = s(2, 2) * s(3, 3) - s(2, 3) * s(3, 2);
  const double c12 = s(2, 3) * s(3, 1) - s(2, 1) * s(3, 3);
  const double c13 = s(2, 1) * s(3, 2) - s(2, 2) * s(3, 1);
  const double det = s(1, 1) * c11 + s(1, 2) * c12 + s(1, 3) * c13;
  // Whether the tangent is singular against its own scale is judged before
  // (singular_scaled); here only a determinant that is nil or not finite.
  if (!(det != 0.0) || !std::isfinite(det)) return false;
  auto o = [Si](int i, int j) -> double& { return Si[(i - 1) + 3 * (j - 1)]; };
  o(1, 1) = c11 / det;
  o(2, 1) = c12 / det;
  o(3, 1) = c13 / det;
  o(1, 2) = (s(1, 3) * s(3, 2) - s(1, 2) * s(3, 3)) / det;
  o(2, 2) = (s(1, 1) * s(3, 3) - s(1, 3) * s(3, 1)) / det;
  o(3, 2) = (s(1, 2) * s(3, 1) - s(1, 1) * s(3, 2)) / det;
  o(1, 3) = (s(1, 2) * s(2, 3) - s(1, 3) * s(2, 2)) / det;
  o(2, 3) = (s(1, 3) * s(2, 1) - s(1, 1) * s(2, 3)) / det;
  o(3, 3) = (s(1, 1) * s(2, 2) - s(1, 2) * s(2, 1)) / det;
  return true;
}

// Steps of the central differences of the tangent at the cap displacement
// U: the full step (full, by degree of freedom), or FD_FRACTION of the
// displacement when that is smaller and not zero. Under a small load the
// cap moves less than the full step, and a difference over the full step
// spans zero deflection of the piles, where a soft-clay curve (cube root) is
// infinitely stiff: that secant is softer than the response near U by more
// than half, and Newton's increments then grow and swing about the answer
// instead of closing on it. A step within the displacement keeps both
// perturbed states on its side of zero. Loads that move the cap more than
// ten times the full step see the full step.
// A displacement within FD_NIL_PART of the cap's movement (the largest
// translation, or rotation times L, the cap's length) is zero: it is what
// the increments of the other degrees leave in this one by round-off (a
// pair of vertical piles pushed sideways came to rest 6e-26 m off level),
// and a step of a tenth of it moves no pile by a digit of its force: the
// column came out nil and the tangent singular. It takes the full step, as
// an exact zero does. The state is kept at the model's origin, and its
// round-off grows with the origin's distance from the piles: carried to
// the piles, a moment of the loads about an origin 1 km away leaves a
// rotation of 1e-11 of the settlement (against the arm of the pile heads)
// in a pair under a vertical load, and a tenth of it, differenced, lost the
// heads' rotation stiffness: the tangent came out singular at 5 % of the
// load. The part is taken larger by that distance over the heads' arm.
void fd_steps(const double* U, const double* full, const cap_frame& f, double* step) {
  const double L = f.L;
  const double lever = 1.0 + std::hypot(f.c[0], f.c[1]) / f.arm;
  const double nil_part = FD_NIL_PART * (std::isfinite(lever) ? lever : 1.0);
  const double moved = std::fmax(std::fmax(std::fabs(U[0]), std::fabs(U[1])), L * std::fabs(U[2]));
  for (int j = 0; j < 3; ++j) {
    const double a = std::fabs(U[j]), own = j < 2 ? a : L * a;
    const bool nil = !(own > nil_part * moved);
    step[j] = !nil && FD_FRACTION * a < full[j] ? FD_FRACTION * a : full[j];
  }
}

}  // namespace

void CAPEQ2D(int& kind, int& kpy, int& istat, cap_loads& FC, cap_loads& UC, cap_loads& P,
             cap_loads& PL, cap_loads& PD, cap_loads& XP, cap_flags& IDOF) {
  // The model-only p-y values of every node are computed once in this
  // analysis and read back by later pile solutions.
  const py_cache_scope py_cache;
  // The differenced neighbours of the cap tangent start from the shapes of
  // their base.
  const llp_shapes_scope llp_shapes;
  // Entry: initialised state.
  kpy = OPT.KPYOP;
  OPT.KPYOP = 0;
  RUN.IPHASE = 0;
  PILEST.NWBEAR.store(0);
  PILEST.NWPULL.store(0);
  PILEST.KWBUF = 0;
  PYST.IERRG.store(0);
  failed_step_clear();
  CAP2D.SMFACT = 1.0;
  double U[3] = {}, Ustart[3] = {}, UD[3] = {}, Pstep[3] = {}, Ftot[3] = {}, R[3] = {};
  double S[9] = {}, Fpile[3] = {}, Q[3] = {}, mag[3] = {}, Rc[3] = {};
  const double Pv[3] = {P(1), P(2), P(3)}, PDv[3] = {PD(1), PD(2), PD(3)},
               XPv[3] = {XP(1), XP(2), XP(3)}, PLv[3] = {PL(1), PL(2), PL(3)};
  // What the routing reports: the state of the last converged step.
  capeq2d_end end;
  double w_it[3] = {}, Q_it[3] = {}, S_it[9] = {}, Fpas_it = 0.0, Xpas_it = 0.0;
  // Bordered system of a point: right-hand side, companion and increment of
  // the iteration; multipliers summed over the step and over the call.
  double bX[6] = {}, wX[6] = {}, dX[6] = {}, UDm[3] = {}, Xm[3] = {};
  const int IDv[3] = {IDOF(1), IDOF(2), IDOF(3)};
  const bool at_point = kind == 0 && CASEST.ILC >= 1 && CASEST.ILC <= INPUT.LCSPEC.upper(0) &&
                        INPUT.LCSPEC(CASEST.ILC) > 0;
  double tcur = CASEST.DTINI, dt = CASEST.DTINI, tconv = 0.0;
  int n = 0, k = 0, outcome = 0;
  lines(LURUN, {"", "     GLOBAL ITERATIONS"});
  chan_flush(LURUN);
  const double h = OPT.IUNITS == 2 ? STEP_SI : STEP_EN;
  const double step_full[3] = {h, h, STEP_ROT};
  // The cap stopped moving at a state that balances its load: the
  // out-of-balance R of the iteration's force evaluation is small against the
  // forces that meet at the cap (scale m). With conditions given at a point,
  // R is taken to the point, and a degree whose displacement is given there
  // is balanced by the point's reaction.
  const cap_frame frame = cap_frame_at_piles(3, at_point ? XPv : nullptr);
  // The point from the frame point.
  const double XPc[3] = {XPv[0] - frame.c[0], XPv[1] - frame.c[1], XPv[2]};
  cap_newton newton;           // the Newton iteration of the step (pile/cap_newton.h)
  double closure_part = 1.0;   // the pile closure part of the last accepted step
  cap_definiteness definiteness;  // the count of non-positive pivots along the path
  // The warning of a change of definiteness that persisted.
  auto definiteness_warning = [&] {
    const std::vector<std::string> w = cap_definiteness_warning(definiteness.t0, definiteness.t1);
    for (int lu : {LURES, LURUN}) {
      if (lu == LURES && !(CASEST.KEST <= 0 && CASEST.IPUSH <= 0)) continue;
      lines(lu, {"", warn(w[0])});
      for (std::size_t i = 1; i < w.size(); ++i) lines(lu, {fmt_x(20) + w[i]});
      lines(lu, {""});
    }
    chan_flush(LURUN);
  };
  // The pile solutions close to TOLLLP times the load fraction of the step;
  // the whole tolerance again once the analysis returns.
  const pile_closure_scope closure;
  const double point_arm = at_point ? cap_heads_arm(2, XPv) : 0.0;
  auto balance_of = [&](const double* rc, const double* m) {
    if (!at_point) return cap_balance_ratio(3, rc, m, nullptr, frame.arm);
    double y[3];
    int skip[3];
    cap_loads_at_point(3, rc, XPc, y);
    for (int i = 0; i < 3; ++i) skip[i] = IDv[i] == 0 ? 1 : 0;
    return cap_balance_ratio(3, y, m, skip, point_arm);
  };

  // Piles past the end of their curves at the state kept last.
  int ends_kept = 0;
  if (!(CASEST.DTINI > 1.0)) {
    cap_path path;  // the load path of the case (pile/cap_path.h)
    // Piles past the end of their axial curves at the state of the step just
    // accepted.
    int ends_step = 0;
    while (tcur <= 1.0) {
      ++n;
      lines(LURUN, {fmt_x(5) + "STEP " + fmt_i(5, n) + ", TCUR " + fmt_f(10, 4, tcur) + ", DTCUR " +
                    fmt_f(10, 4, tcur - tconv)});  // the increment of this step
      chan_flush(LURUN);
      UD[0] = UD[1] = UD[2] = 0.0;
      pile_closure_at(tcur);
      newton = cap_newton_start(3, closure_part);
      // Within the difference step of the translations of rest, the cap
      // has not left rest.
      newton.rest_len = h;
      newton.reach = path.next_reach(tcur - tconv, h);
      UDm[0] = UDm[1] = UDm[2] = 0.0;
      PYST.KPYOUT = 0;
      k = 0;
      bool converged = false;
      for (;;) {
        ++k;
        newton.iter = k;
        PILEST.NWBEAR.store(0);
        PILEST.NWPULL.store(0);
        PILEST.NNEGPV.store(0);
        PILEST.NEGPVG.store(0);
        PYST.IERRG.store(0);
        progress(kind, n, tcur, k);
        if (cancel_requested()) {
          istat = ST_STOPPED;
          return;
        }
        for (int i = 1; i <= INPUT.NSMPT; ++i) {
          INPUT.SMPY(i) = INPUT.SMPCY(i) * tcur;
          INPUT.SMPZ(i) = INPUT.SMPCZ(i) * tcur;
        }
        // Force evaluation with buffered warnings.
        // A message buffer that cannot be opened ends the analysis in order
        // (its warnings could not be reported).
        if (!chan_open(LUMSG, FILES.FNMSG, open_kind::emptied)) {
          istat = ST_MSG_BUFFER_FILE;
          return;
        }
        PILEST.KWBUF = 1;
        FVEC2D(Fpile, U, istat, mag, &frame);
        chan_close(LUMSG);
        PILEST.KWBUF = 0;
        if (istat != 0) return;
        bool abandoned = ierrg_has(IERRG_NO_CLOSURE) || ierrg_has(IERRG_SHORT_CURVES);
        if (!abandoned) {
          for (int i = 0; i < 3; ++i) Pstep[i] = Pv[i] * tcur;
          if (OPT.KCAPEMB > 0 && INPUT.IPASM == 0 && OPT.NPILE > 0) {
            double a = 0.0, b = 0.0;
            for (int g = 1; g <= OPT.NPILE; ++g) {
              b += WORK.XGSURF(g);
              a += WORK.PCAP(g);
            }
            CAP2D.CAPPYB = b / OPT.NPILE;
            CAP2D.CAPPYA = a / OPT.NPILE;
            PYST.CAPDEF = std::fabs(U[1]);
          }
          int pst = 0;
          passive_force(U, Q, pst);
          // The out-of-balance of this state and its balance. Scale: the
          // load, each group's force, the passive force, at the frame point
          // where mag was summed.
          double Pm[3], Qm3[3];
          cap_frame_force(frame, Pstep, Pm);
          cap_frame_force(frame, Q, Qm3);
          for (int i = 0; i < 3; ++i) {
            Ftot[i] = Fpile[i] - Q[i];
            R[i] = Pstep[i] - Ftot[i];
            w_it[i] = Ftot[i];
            Q_it[i] = Q[i];
            mag[i] += std::fabs(Pm[i]) + std::fabs(Qm3[i]);
          }
          passive_report(Q, Fpas_it, Xpas_it);
          cap_frame_force(frame, R, Rc);
          // A state reached by an increment that passed the displacement
          // test is kept when it balances its load and its step stays on
          // the load path (pile/cap_path.h).
          const double ratio = balance_of(Rc, mag);
          cap_newton_merit(newton, Rc, frame);
          const cap_accept how = newton.pending_how;
          cap_step_work work;
          work.P = Pv;
          work.dU = UD;
          work.dt = tcur - tconv;
          work.judged = !at_point && cap_loads_alone(newton.rest_len);
          work.cap_judged = true;
          work.pile_negatives = PILEST.NNEGPV.load();
          work.pile_group = PILEST.NEGPVG.load();
          work.U0 = Ustart;
          work.U1 = U;
          work.head = head_axial_2d;
          work.dtmin = CASEST.DTMINC;
          work.tconv = tconv;
          work.ends_now = PILEST.NWBEAR.load() + PILEST.NWPULL.load();
          work.ends_judged = OPT.KLSEND != 1;
          double udv[3];
          cap_frame_disp(frame, UD, udv);
          work.moved = udv;
          work.L = frame.L;
          work.frame = &frame;
          // The count of the whole foundation at this state, with
          // displacements given at a point over the freedoms left free
          // there, the given ones held.
          cap_frame at = frame;
          int free = 7;
          if (at_point) {
            at.c[0] = XPv[0];
            at.c[1] = XPv[1];
            for (int i = 0; i < 3; ++i)
              if (IDv[i] == 0) free &= ~(1 << i);
          }
          work.count = [&U, at, free]() { return foundation_count_2d(U, at, free); };
          if (k >= 2) {
            // The snap verdict reads the iteration's own tangent.
            double Sc[9], uc[3];
            cap_frame_tangent(at, S_it, Sc);
            cap_frame_disp(at, U, uc);
            if (!at_point) {
              work.has_K = true;
              for (int i = 0; i < 9; ++i) work.K[i] = Sc[i];
              for (int i = 0; i < 3; ++i) work.u[i] = uc[i];
              work.rest = newton.rest_len;
            }
          }
          const cap_check verdict = cap_newton_verify(newton, ratio, work, path);
          if (verdict != cap_check::go_on) {
            // The verification closes the iteration whose increment it
            // took: the count stays that of the Newton iterations.
            newton.iter = --k;
            if (pst != 0 && istat == 0) istat = pst;
            lines(LURUN, {cap_verdict_line(n, newton, path, how, ratio)});
            chan_flush(LURUN);
            converged = verdict == cap_check::accepted;
            if (converged) ends_step = work.ends_now;
            break;
          }
          // A response the iteration cannot resolve ends the step at once.
          if (newton.unresolved) break;
          if (k > CASEST.MAXCAP + 1) {
            newton.end = cap_end::limit;
            break;
          }
          // Tangent of the piles (and of the passive resistance) in the
          // frame at the piles: central differences of the frame point's
          // movement, its rotation about that point.
          double Uc[3], step[3];
          cap_frame_disp(frame, U, Uc);
          fd_steps(Uc, step_full, frame, step);
          double Fm[9], Fp[9], Qm[9] = {}, Qp[9] = {};
          for (int sgn : {-1, 1}) {
            for (int j = 0; j < 3; ++j) {
              double Vc[3] = {Uc[0], Uc[1], Uc[2]}, V[3], Fo[3], Qo[3] = {};
              Vc[j] += sgn * step[j];
              cap_frame_disp_back(frame, Vc, V);
              FVEC2D(Fo, V, pst, nullptr, nullptr, llp_from::base);
              if (OPT.KCAPEMB > 0 && INPUT.IPASM <= 1) passive_force(V, Qo, pst);
              cap_frame_force(frame, Fo, (sgn < 0 ? Fm : Fp) + 3 * j);
              cap_frame_force(frame, Qo, (sgn < 0 ? Qm : Qp) + 3 * j);
            }
          }
          if (pst != 0 && istat == 0) istat = pst;  // noticed after the next first evaluation
          double Sc[9], KPc[9];
          for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i) {
              KPc[i + 3 * j] = (Qp[i + 3 * j] - Qm[i + 3 * j]) * 0.5 / step[j];
              Sc[i + 3 * j] = (Fp[i + 3 * j] - Fm[i + 3 * j]) * 0.5 / step[j] - KPc[i + 3 * j];
            }
          // The tangent at the origin: what the trace and the reports show.
          cap_frame_tangent_back(frame, Sc, S);
          for (int i = 0; i < 9; ++i) S_it[i] = S[i];
          if (chan_is_open(LUTRC)) {
            chan_line(LUTRC, "");
            chan_line(LUTRC, " " + std::to_string(k));
            for (int i = 0; i < 3; ++i) {
              const double row[3] = {S[i], S[i + 3], S[i + 6]};
              trace_vec(("SS  " + std::to_string(i + 1)).c_str(), row, 3);
            }
          }
          abandoned = ierrg_has(IERRG_NO_CLOSURE) || ierrg_has(IERRG_SHORT_CURVES);
        }
        // The first iteration of a step from rest takes the symmetric part
        // of the tangent (cap_first_tangent_symmetric).
        if (!abandoned && k == 1) {
          double uc[3];
          cap_frame_disp(frame, U, uc);
          if (cap_first_tangent_symmetric(3, frame.L, uc, newton.rest_len))
            for (auto [a, b] : {std::pair{1, 3}, {2, 6}, {5, 7}}) S[a] = S[b] = 0.5 * (S[a] + S[b]);
        }
        // The full Newton increment, solved in the frame at the piles (with
        // conditions at a point, in their bordered system there).
        double dU[3] = {}, du[3] = {};
        bool singular = false;
        if (!abandoned) {
          // Singular: a pivot negligible against the whole tangent in
          // consistent units (a cap without stiffness against a movement has
          // a column of round-off, not of zeros), or the determinant nil.
          if (!at_point) {
            double Sc[9], Si[9], sc[3];
            cap_frame_tangent(frame, S, Sc);
            cap_unit_scales(3, Sc, frame.L, nullptr, sc);
            singular = singular_scaled(Sc, 3, sc) || !invert3(Sc, Si);
            if (!singular) {
              MATV3(du, Si, Rc, 1);
              double u0[3];
              cap_frame_disp(frame, U, u0);
            }
          } else {
            // The bordered system of the point in the frame at the piles:
            // the point, the state, the out-of-balance and the pile forces
            // taken to the frame point.
            double Sc[9], Uc[3], Fc[3], sc[6];
            cap_frame_tangent(frame, S, Sc);
            cap_frame_disp(frame, U, Uc);
            cap_frame_force(frame, Ftot, Fc);
            cap_unit_scales(3, Sc, frame.L, IDv, sc);
            if (k == 1) {
              // Off-diagonal terms limited to half the diagonal, pairs together.
              auto lim = [&Sc](int i, int j, double d) {
                double& a = Sc[(i - 1) + 3 * (j - 1)];
                if (std::fabs(a) > d) a = std::copysign(d, a);
                Sc[(j - 1) + 3 * (i - 1)] = a;
              };
              lim(1, 2, 0.5 * std::fabs(Sc[0]));
              lim(1, 3, 0.5 * std::fabs(Sc[0]));
              lim(2, 1, 0.5 * std::fabs(Sc[4]));
              lim(2, 3, 0.5 * std::fabs(Sc[4]));
              lim(3, 1, 0.5 * std::fabs(Sc[8]));
              lim(3, 2, 0.5 * std::fabs(Sc[8]));
              // From rest, the diagonal alone (cap_point_first_tangent).
              if (U[0] == 0.0 && U[1] == 0.0 && U[2] == 0.0) cap_point_first_tangent(3, Sc);
            }
            double A[36];
            MIXSYS(A, Sc, XPc, IDv);
            if (chan_is_open(LUTRC))
              for (int i = 0; i < 6; ++i) {
                double r6[6];
                for (int j = 0; j < 6; ++j) r6[j] = A[i + 6 * j];
                trace_vec(("SE  " + std::to_string(i + 1)).c_str(), r6, 6);
              }
            int ierr = 0;
            gaussj_scaled(A, 6, 6, sc, ierr);
            singular = ierr != 0;
            if (!singular) {
              // The given displacements follow the load: the fraction
              // of the step of each, as the loads given with them.
              const double PDs[3] = {PDv[0] * tcur, PDv[1] * tcur, PDv[2] * tcur};
              MIXRHS(bX, wX, Rc, Fc, PDs, Uc, XPc, IDv);
              MATV6B(dX, A, bX, 1);
              for (int i = 0; i < 3; ++i) du[i] = dX[i];
              // The trace shows the increment at the origin.
              cap_frame_disp_back(frame, du, dX);
            }
          }
        }
        if (abandoned) break;
        // Convergence measures in the frame: the full Newton increment
        // against the movement within the step and the whole movement.
        double uc[3], udc[3];
        cap_frame_disp(frame, U, uc);
        cap_frame_disp(frame, UD, udc);
        bool passes = false;
        if (!singular) {
          double unext[3], udnext[3];
          for (int i = 0; i < 3; ++i) {
            unext[i] = uc[i] + du[i];
            udnext[i] = udc[i] + du[i];
          }
          const cap_measures m = cap_measure(3, du, udnext, unext);
          lines(LURUN, {fmt_x(5) + "ITERATION " + fmt_i(4, k),
                        fmt_x(19) + "- ErrDsp " + fmt_e(13, 5, m.err(0)) + ", IncDsp " + fmt_e(13, 5, m.inc[0]) +
                            ", TotDsp " + fmt_e(13, 5, m.step[0]),
                        fmt_x(19) + "- ErrRot " + fmt_e(13, 5, m.err(1)) + ", IncRot " + fmt_e(13, 5, m.inc[1]) +
                            ", TotRot " + fmt_e(13, 5, m.step[1])});
          if (CASEST.KALTOL == 1)
            lines(LURUN, {fmt_x(19) + "- MaxDsp " + fmt_e(13, 5, m.largest[0]) + ", MaxRot " +
                          fmt_e(13, 5, m.largest[1])});
          chan_flush(LURUN);
          if (k >= 2) {
            // The absolute rule passes a kind of movement that has stopped:
            // its increment, or its movement in the step, at most CONV_TINY.
            // Under a small load the whole cap moves by little more than
            // that, so the bound is held within the tolerance of the cap's
            // movement as well, measured at the pile heads as continuity
            // measures it (translations plus rotations times the arm of the
            // farthest head; a rotation by what it moves that head).
            const double moved = m.moved(frame.arm);
            const double rel = std::fmax(CASEST.TOLCAP, CONV_REL_MIN) * moved;
            const double tinyD = std::fmin(CONV_TINY, rel), tinyR = std::fmin(CONV_TINY, rel / frame.arm);
            const bool cd = m.err(0) <= CASEST.TOLCAP || m.inc[0] <= tinyD || m.step[0] <= tinyD ||
                            (CASEST.KALTOL == 1 && m.largest[0] <= CASEST.TOLDSP);
            const bool cr = m.err(1) <= CASEST.TOLCAP || m.inc[1] <= tinyR || m.step[1] <= tinyR ||
                            (CASEST.KALTOL == 1 && m.largest[1] <= CASEST.TOLROT);
            passes = cd && cr;
          }
        }
        const cap_verdict v = cap_newton_next(newton, du, uc, udc, passes, frame, singular);
        if (v == cap_verdict::back_off) {
          // An overshoot (a singular tangent at an iterate, not at the
          // step's starting state, or an out-of-balance that a cut increment
          // did not reduce): half of the increment that led there is taken
          // back and the iteration goes on from there.
          double back[3];
          cap_frame_disp_back(frame, newton.last_du, back);
          for (int i = 0; i < 3; ++i) {
            U[i] -= back[i];
            UD[i] -= back[i];
          }
          lines(LURUN, {fmt_x(5) + "ITERATION " + fmt_i(4, k) + " " + cap_newton_cut_note(newton)});
          chan_flush(LURUN);
          if (k > CASEST.MAXCAP) {
            newton.end = cap_end::limit;
            break;
          }
          continue;
        }
        if (v == cap_verdict::singular) {
          // Singular again at every halving: written once a case, then
          // counted; the results report tells it of the step that failed
          // for good only.
          failed_step_block({warn("DETERMINANT OF STIFFNESS MATRIX IS ZERO"), ""}, true);
          worker_block(LURUN, {"", "", warn("DETERMINANT OF STIFFNESS MATRIX IS ZERO"), ""});
          chan_flush(LURUN);
          ierrg_raise(IERRG_SINGULAR);
          break;
        }
        if (v == cap_verdict::runaway) break;
        if (v == cap_verdict::no_descent) break;
        cap_frame_disp_back(frame, du, dU);
        for (int i = 0; i < 3; ++i) {
          U[i] += dU[i];
          UD[i] += dU[i];
        }
        if (!at_point) {
          trace_vec("DDV  ", dU, 3);
          trace_vec("DFV  ", R, 3);
          trace_vec("UDV  ", UD, 3);
          trace_vec("DV   ", U, 3);
          trace_vec("FV   ", Pstep, 3);
          trace_vec("RV   ", Ftot, 3);
        } else {
          double ud[6], x[6], bw[6];
          for (int i = 0; i < 3; ++i) {
            UDm[i] += dX[i + 3];
            Xm[i] += dX[i + 3];
            ud[i] = UD[i];
            ud[i + 3] = UDm[i];
            x[i] = U[i];
            x[i + 3] = Xm[i];
          }
          for (int i = 0; i < 6; ++i) bw[i] = bX[i] + wX[i];
          trace_vec("DDUV ", dX, 6);
          trace_vec("DFUV ", bX, 6);
          trace_vec("UDUV ", ud, 6);
          trace_vec("DUV  ", x, 6);
          trace_vec("FFUV ", bw, 6);
          trace_vec("RUV  ", wX, 6);
        }
        // A taken increment that passed is verified by one more force
        // evaluation, even at the iteration limit.
        if (v != cap_verdict::verify && k > CASEST.MAXCAP) {
          newton.end = cap_end::limit;
          break;
        }
      }
      if (converged) {
        failed_step_clear();
        // The definiteness of the step's last tangent against the path
        // before it: a change that persists is written once a call.
        double Sc[9];
        cap_frame_tangent(frame, S_it, Sc);
        double uc[3];
        cap_frame_disp(frame, U, uc);
        const int neg = cap_tangent_negatives(3, Sc, frame.L, uc, newton.rest_len);
        const int judged = cap_moved_freedoms(3, frame.L, uc, newton.rest_len);
        if (cap_definiteness_step(definiteness, neg, tconv, tcur, judged)) definiteness_warning();
        closure_part = CASEST.TOLLLT;
        path.ends = ends_step;
        ends_kept = ends_step;
        {
          double udc[3];
          cap_frame_disp(frame, UD, udc);
          const bool judged = !at_point && cap_loads_alone(newton.rest_len);
          dt = cap_path_kept(path, 3, udc, frame.L, tcur - tconv, dt, judged ? Pv : nullptr, judged ? UD : nullptr,
                             &frame);
        }
        COPY3(U, Ustart);
        COPY3(w_it, end.w);
        COPY3(Q_it, end.Q);
        for (int i = 0; i < 9; ++i) end.S[i] = S_it[i];
        end.Fpas = Fpas_it;
        end.Xpas = Xpas_it;
        tconv = tcur;
        tcur = cap_next_fraction(tconv, dt);
        outcome = 1;
        continue;
      }
      COPY3(Ustart, U);
      outcome = -1;
      // Every attempt not kept says why; the path's policy decides what
      // follows (pile/cap_path.h). A step made again keeps its number.
      const int word = ierrg_has(IERRG_NO_CLOSURE)     ? IERRG_NO_CLOSURE
                       : ierrg_has(IERRG_SHORT_CURVES) ? IERRG_SHORT_CURVES
                       : ierrg_has(IERRG_SINGULAR)     ? IERRG_SINGULAR
                                                       : 0;
      const std::string why = cap_attempt_line(n, newton, word);
      if (!why.empty()) lines(LURUN, {why});
      const cap_next next = cap_path_refused(path, newton, tconv, tcur, dt, CASEST.DTMINC, RUN.YMIN);
      if (next == cap_next::end) {
        if (n > 1 && cap_path_ends_on_probe(newton, path)) {
          failed_step_clear();
          PYST.IERRG.store(0);
        }
        cap_path_room(path, cap_axial_room_at(Ustart, head_axial_2d, path.t0, path.t1));
        cap_path_end_warning(newton, path, word, frame.Lpile, n > 1);
        break;
      }
      if (next == cap_next::whole) lines(LURUN, {cap_whole_rest_line(n)});
      chan_flush(LURUN);
      --n;
    }
    if (cap_definiteness_end(definiteness)) definiteness_warning();
  }

  // The result pass solves the piles at the state kept, to its own closure.
  pile_closure_at(tconv > 0.0 ? tconv : 1.0);
  CASEST.TOLLLT = closure_part;
  const bool none = n == 1 && outcome == -1;
  // What stopped the next step, before the pile warnings take the word.
  const char* stopped = ierrg_has(IERRG_NO_CLOSURE) ? "NO CONVERGENCE ON PILES"
                        : ierrg_has(IERRG_SINGULAR) ? "SINGULAR STIFFNESS MATRIX"
                                                    : nullptr;
  // Of a state reached in part, the piles past their curve ends counted when
  // it was kept stop a target search (the warnings of the last evaluation
  // are the failed next step's).
  mark_pile_warnings_2d(!none && tconv < 1.0 - RUN.YMIN ? ends_kept : -1);
  // A state reached in part: the last force evaluation was the failed next
  // step's, and so are its pile warnings; every route tells them as that
  // step's (a state it reports takes its own from its result pass).
  const bool tells_state = !none && tconv < 1.0 - RUN.YMIN;
  const int nbuf = PILEST.NWBEAR.load() + PILEST.NWPULL.load();
  if (tells_state) {
    if (nbuf > 0 && !read_pile_records(nbuf, int(MSG_RECORD), FAILED_STEP.records))
      lines(LURUN, {warn("THE PILE WARNINGS CANNOT BE READ BACK")});
    FAILED_STEP.records_to_results = true;
  } else {
    // A trial of a stiffness level's target search that reached no state
    // is the log's to tell; the level's reports tell how the level ended.
    if (CAP2D.ITARG == 1 && none) FAILED_STEP.blocks.clear();
    else failed_step_flush();
    if (nbuf > 0 && none) diverged_records_heading();
    report_pile_warnings_2d();
  }
  // A lateral pile solution that did not close, or a singular tangent, at
  // the end: without a converged step the case has no result; after one, the
  // last converged state is reported like any partial solution, and the
  // warning names the failure that stopped the next step.
  const bool no_closure = ierrg_has(IERRG_NO_CLOSURE), singular_end = ierrg_has(IERRG_SINGULAR);
  if (none) no_state_warning();
  if ((no_closure || singular_end) && none) {
    capeq2d_status(no_closure ? "    6 NO CONVERGENCE ON PILES   " : "    7 SINGULAR STIFFNESS MATRIX ");
    if (CASEST.IPUSH > 0)
      pushover_no_state_note(CASEST.IPOINT, CAP2D.PFACT,
                             no_closure ? "NO CONVERGENCE ON PILES" : "SINGULAR STIFFNESS MATRIX");
    if (CASEST.KESTMD == 2) capeq2d_flex_failure();
    if (CAP2D.ITARG == 1) CAP2D.ITSTAT = -1;
    return;
  }
  if (none) {
    if (CASEST.KESTMD == 2) capeq2d_flex_failure();
    capeq2d_status("    3 NO CONVERGENCE ON PILE CAP");
    if (CASEST.IPUSH > 0) pushover_no_state_note(CASEST.IPOINT, CAP2D.PFACT);
    if (CAP2D.ITARG == 1) CAP2D.ITSTAT = -1;
    return;
  }

  // The routing of the result: the last converged state.
  end.kind = kind;
  end.at_point = at_point;
  COPY3(U, end.U);
  end.tconv = tconv;
  for (int i = 0; i < 3; ++i) end.Pc[i] = Pv[i] * tconv;
  end.k = k;
  end.stopped = stopped;
  end.tells_state = tells_state;
  end.P = Pv;
  end.PL = PLv;
  end.XP = XPv;
  end.IDOF = IDv;
  capeq2d_route(end, istat, FC, UC);
}

}  // namespace karvo
