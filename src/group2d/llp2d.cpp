// LLP2D: lateral solution of one pile of the plane model.
//
// The pile is a beam-column on nonlinear p-y springs in the plane of the
// model, solved by the beam-column kernel in one direction. The first pass
// takes the spatial model's start, the modulus of the soil at each node
// times its depth (on user curves, the distance below the head); later
// passes take the secant moduli of the p-y curves at the deflections of the
// pass before. The solution closes by the rule of the lateral passes
// (lateral_passes.h): after at least two passes, on changes below the
// closure length or a small part of the pile's largest deflection. Soil
// movement enters as the load term Es ys from the second pass on;
// distributed loads act throughout.
//
// Reads the model and the current case; writes IERRG (no closure,
// atomically), IERREI (through EIUPDT) and, in the result passes, the rows of
// pile ig in the result arrays; within an analysis that keeps the piles'
// shapes (lateral_passes.h) a differenced neighbour of the cap tangent
// starts from the shape of its base, and a base keeps its own (the row of
// pile ig only). Worker
// threads: yes; every working array is automatic storage of the call.
#include <cmath>

#include "group2d/llp2d_work.h"
#include "model/casestate.h"
#include "model/input.h"
#include "model/options.h"
#include "model/pilestate.h"
#include "model/prepared.h"
#include "model/pystate.h"
#include "model/runstate.h"
#include "model/storage.h"
#include "pile/lateral_passes.h"
#include "soil/soil.h"

namespace karvo {

namespace {

node_view nodes_of(double* a, int N) { return node_view{a + HEAD, N + 1}; }
node_view slots_of(double* a) { return node_view{a + 1, NSLOT}; }

bool user_curves(int ig) { return OPT.KPYUSR == 1 && WORK.IPYCRV(ig) > 0; }

// Set-up: cleared arrays, soil movement, distributed load, first moduli,
// axial force, bending stiffness.
void set_up(llp2d_work& w) {
  const int ig = w.ig, p = w.p, N = w.N, T = w.f.T;
  const double h = w.f.h;
  for (double* a : {w.y, w.yp, w.EI, w.EI2, w.Es, w.Q, w.q, w.qd, w.ys, w.ys2, w.r, w.pr, w.pm})
    for (int s = 0; s <= NSLOT; ++s) a[s] = 0.0;
  for (int s = 0; s <= NSLOT; ++s) w.hinge[s] = 0;

  // Soil movement: the case's own replaces the predefined profile's.
  w.moves = INPUT.NSMPT > 0 || WORK.NSMNOD(ig) > 0;
  if (INPUT.NSMPT > 0) {
    SMPROFP(ig);
    SMPRFY(ig, nodes_of(w.ys, N));
  }
  if (WORK.NSMNOD(ig) > 0) {
    for (int s = HEAD; s <= T; ++s) w.ys[s] = 0.0;
    SMOVY(p, ig, w.ys + HEAD);
  }

  // Distributed load.
  if (WORK.NDLNOD(ig) != 0) {
    DLOADY(p, ig, w.qd + HEAD);
    for (int s = HEAD; s <= T; ++s) w.q[s] = w.qd[s];
  }

  // First secant moduli: those of the soil at its depth (the spatial
  // model's start), not the p-y curves along a straight line from the head
  // deflection to zero at the tip, whose unbounded secant near the tip held
  // it as if pinned; the user curves keep their own start.
  if (user_curves(ig)) {
    for (int j = 0; j <= N; ++j) w.Es[HEAD + j] = j * h;
  } else {
    llp_start_moduli(ig, N, w.Es);
  }

  // Axial force of slots 3..T+2.
  if (CASEST.KAXDIST == 1 && WORK.ILSCRV(ig) <= 0) {
    w.Q[3] = w.N_[HEAD];
    for (int s = HEAD; s <= T; ++s) w.Q[s] = w.N_[s];
    w.Q[T + 1] = w.Q[T + 2] = w.N_[T];
  } else {
    for (int s = 3; s <= T + 2; ++s) w.Q[s] = w.P;
  }

  // Section stiffness of slots 3..T+2 (the slots beyond the ends repeat them).
  for (int s = 3; s <= T + 2; ++s) {
    const int k = s - 3 < 1 ? 1 : (s - 3 > N + 1 ? N + 1 : s - 3);
    w.EI[s] = w.EI2[s] = PEIZ(ig, p, WORK.XNODP(ig, k));
  }
  if (OPT.KNLEI > 0) EIUPDT(ig, 0, w.P, w.EI, w.y, w.hinge);
}

// New secant moduli from the deflections of the pass; false when the p-y
// evaluation failed.
bool new_moduli(llp2d_work& w, int& status) {
  const int ig = w.ig, N = w.N, T = w.f.T;
  if (user_curves(ig)) {
    PYUSER(ig, slots_of(w.y), slots_of(w.Es), slots_of(w.ys), slots_of(w.ys2), slots_of(w.pm),
           slots_of(w.r));
    return true;
  }
  for (int s = HEAD; s <= T; ++s) w.r[s] = w.y[s];
  PYSOIL(w.p, status, ig, ig, nodes_of(w.r, N), nodes_of(w.Es, N), nodes_of(w.ys, N),
         nodes_of(w.ys2, N), nodes_of(w.pm, N), nodes_of(w.pr, N));
  if (status != 0) return false;
  if (w.moves)
    for (int s = HEAD; s <= T; ++s) w.q[s] = w.qd[s] + w.Es[s] * w.ys[s];
  return true;
}

// Newton moduli of the shape y of the pass: the slope of the p-y curve at
// each node's deflection (llp_curve_slopes). False when the evaluation set
// the status or gave a value that is not finite. falls (out): the curve
// falls at some node.
bool newton_moduli(llp2d_work& w, double* k, bool& falls, int& status) {
  slot_array ks;
  return llp_curve_slopes(w.ig, w.p, w.N, w.f.T, user_curves(w.ig), w.y, w.ys, w.ys2, ks, k,
                          falls, status);
}

void no_closure(const llp2d_work& w) {
  bc_no_closure_warning(w.ig, CASEST.MAXLLP, CASEST.KEST <= 0 && CASEST.IPUSH <= 0);
  ierrg_raise(IERRG_NO_CLOSURE);
}

}  // namespace

void LLP2D(int ig, double yh, double th, double P, double& V, double& M, int& status,
           const double* uh, const double* T3, const double* W, const double* N,
           llp_from from) {
  llp2d_work w;
  w.ig = ig;
  w.p = WORK.IPROP(ig);
  w.N = PREP.NINC(w.p);
  w.P = P;
  w.f.T = w.N + 4;
  w.f.h = PREP.HINC(w.p);
  w.f.Q = w.Q;
  w.f.k = w.Es;
  const int Ts = w.f.T;
  if (w.N < 1 || Ts + 3 > NSLOT) return;  // no pile to solve (the preparation bounds NINC)
  for (int s = 1; s <= NSLOT; ++s) {
    w.W_[s] = W[s];
    w.N_[s] = N[s];
  }
  set_up(w);

  // A differenced neighbour starts from the shape of its base: the moduli
  // (and soil-movement loads) of that shape.
  int least = 0;
  const llp_shape start = llp_start_for(ig, from, CASEST.MAXLLP, least);
  if (start.y) {
    for (int s = HEAD; s <= Ts; ++s) w.y[s] = start.y[s];
    if (!new_moduli(w, status)) return;
  }

  // Newton passes (from a base with its Newton moduli): the line solves
  // with the kept moduli and the load term that holds the secant
  // equilibrium of the shape before the pass.
  // The first neighbour of a base forms the base's Newton moduli (from the
  // start, which is the base's shape) and keeps them for the others.
  bool newton = start.y && (start.ky || start.pending) && !w.moves;
  bool falls = start.falls;
  slot_array nk, nq;
  for (int s = 0; s <= NSLOT; ++s) {
    nk[s] = newton && start.ky && s >= HEAD && s <= Ts ? start.ky[s] : 0.0;
    nq[s] = w.q[s];
  }
  if (newton && !start.ky) {
    newton = newton_moduli(w, nk, falls, status);
    if (status != 0) return;
    if (newton) llp_keep_moduli(ig, nk, nk, nullptr, Ts, falls);
    for (int s = 0; s <= NSLOT; ++s)
      if (!newton || s < HEAD || s > Ts) nk[s] = 0.0;
  }
  const bool newton_start = newton;
  const bc_frame fn{Ts, w.f.h, w.Q, nk};

  // Head rows: the fixed head holds the slope of the cap rotation.
  const double h = w.f.h;
  bc_head_rows(w.c, WORK.ICONZ(ig), yh, -th, h, w.EI[HEAD], WORK.SPZ(ig));
  bc_line line{w.y, w.EI, w.q, &w.c};
  bc_line nline{w.y, w.EI, nq, &w.c};

  const bool nonlinear = OPT.KNLEI > 0;
  const llp_closure closure = llp_closure_now();
  // Largest changes of the last three passes that moved from a solved shape
  // (a cold first pass moves from nothing), for the rate of the iteration.
  double d0 = 0.0, d1 = 0.0, d2 = 0.0;
  // Negative pivots of the last pass's elimination with the head held.
  int negatives = 0;
  for (int pass = 1;; ++pass) {
    if (nonlinear && CASEST.KEIPRV == 1) EIUPDT(ig, 0, P, w.EI, w.y, w.hinge);
    if (newton) {
      for (int s = HEAD; s <= Ts; ++s) nq[s] = w.q[s] + (nk[s] - w.Es[s]) * w.y[s];
      negatives = bc_forward(fn, nline, Ts);
    } else {
      negatives = bc_forward(w.f, line, Ts);
    }
    for (int s = HEAD; s <= Ts; ++s) w.yp[s] = w.y[s];
    if (newton) bc_tip_and_back(fn, nline);
    else bc_tip_and_back(w.f, line);
    if (nonlinear && CASEST.KEIPRV == 0) EIUPDT(ig, 0, P, w.EI2, w.y, w.hinge);
    double ymax = 0.0, change = 0.0;
    const llp_pass_test r = llp_test_pass(closure, w.yp, w.y, nullptr, nullptr, Ts, ymax, change);
    if (pass > 1 || start.y) {
      d0 = d1;
      d1 = d2;
      d2 = change;
    }
    // A start from a base on moduli where a curve falls closes on its
    // change from the base (see llp3d).
    llp_pass_test rb = r;
    if (start.y && falls)
      rb.closed = llp_closed_on_change(start.y, w.y, nullptr, nullptr, Ts, change, ymax);
    llp_next next = llp_after_pass(rb, pass, CASEST.MAXLLP);
    // A Newton pass from a closed shape on the slopes of rising curves may
    // close on the first pass (see llp3d); where a curve falls, a second
    // pass measures the closure.
    if (next == llp_next::more && pass == 1 && newton_start && !falls && r.closed)
      next = llp_next::closed;
    if (next == llp_next::closed && pass < least) next = llp_next::more;
    if (next == llp_next::failed) {
      no_closure(w);
      return;
    }
    if (next == llp_next::closed) {
      // Where the soil moves, nothing is kept and the neighbours start cold:
      // their secant passes from the base's shape, stopped after the passes
      // its rate asks for, left the tangent of a stiff clay under free water
      // 5.5e-3 off (4e-5 cold) and the cap took 54 iterations for 35.
      if (from == llp_from::kept && !w.moves) {
        llp_keep_shape(ig, w.y, nullptr, Ts, llp_rate(d0, d1, d2, LLP_CLOSURE_ROUNDOFF * ymax));
        llp_keep_pending(ig, nullptr);
      }
      PILEST.NLLSOL.add(1);
      PILEST.NLLPAS.add(pass);
      break;
    }
    // Newton passes that do not close near the base give way to secant
    // passes.
    if (newton && (pass >= LLP_NEWTON_PASSES || (pass > 1 && d2 > d1))) newton = false;
    if (!new_moduli(w, status)) return;
    for (int s = HEAD; s <= Ts + 1; ++s) w.EI[s] = w.EI2[s];
  }

  // Head forces of the closed pass.
  bc_forces(w.f, w.y, w.EI, w.S, w.Mw, w.Vs);
  for (int s = HEAD; s <= Ts; ++s) w.pr[s] = (newton ? nk[s] : w.Es[s]) * w.y[s];
  const double v = bc_head_shear(w.f, w.pr, newton ? nq : w.q), m = w.Mw[HEAD];
  if (!std::isfinite(v) || !std::isfinite(m)) {
    no_closure(w);
    return;
  }
  V = v;
  M = m;
  // A pile buckled with its head held, at a state (not a differenced
  // neighbour): the cap's verdict reads it.
  if (negatives > 0 && from != llp_from::base) {
    PILEST.NNEGPV.add(negatives);
    PILEST.NEGPVG.least(ig);
  }
  if (RUN.IPHASE == 0) return;
  llp2d_results(w, th, V, M, uh, T3);
}

}  // namespace karvo
