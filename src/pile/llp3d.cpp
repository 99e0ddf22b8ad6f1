// LLP3D: lateral solution of one pile of the three-dimensional model.
//
// The pile is a beam-column on nonlinear p-y springs, solved in its two
// lateral directions as two beams that share one secant soil modulus per
// node, the modulus of the resultant deflection. Each pass solves both
// directions with the moduli (and bending stiffness) of the previous pass;
// the solution closes by the rule of the lateral passes (lateral_passes.h):
// after at least two passes, on changes below the closure length or a small
// part of the pile's largest deflection (Reese's secant-modulus iteration of
// the laterally loaded pile). Soil movement enters through the springs and,
// from the second pass on, as the load term Es s; distributed loads act
// throughout.
//
// Reads the model and the current case (see pile.h); writes IERRG (no
// closure, atomically), IERREI (through EIUPDT) and, in the result passes,
// the rows of pile ig in the result arrays. A solution that does not close,
// or meets a value that is not finite, returns zero head forces, raises the
// no-closure code and leaves zeroed result rows. Within an analysis that
// keeps the piles' shapes (lateral_passes.h) a differenced neighbour starts
// from the shape of its base and runs Newton passes with the base's Newton
// moduli, and a base keeps its shape and those moduli: only the row of pile
// ig.
// Worker threads: yes; all working arrays are automatic storage of the call.
#include <cmath>

#include "model/casestate.h"
#include "model/input.h"
#include "model/options.h"
#include "model/pilestate.h"
#include "model/prepared.h"
#include "model/pystate.h"
#include "model/runstate.h"
#include "model/storage.h"
#include "pile/lateral_passes.h"
#include "pile/llp_work.h"
#include "soil/soil.h"

namespace karvo {

namespace {

node_view nodes_of(double* a, int N) { return node_view{a + HEAD, N + 1}; }
node_view slots_of(double* a) { return node_view{a + 1, NSLOT}; }

bool user_curves(int ig) { return OPT.KPYUSR == 1 && WORK.IPYCRV(ig) >= 1; }

// Set-up steps 2 to 8: cleared arrays, soil movement, distributed loads,
// initial moduli, axial force and bending stiffness.
void set_up(llp3d_work& w) {
  const int ig = w.ig, p = w.p, N = w.N, T = w.f.T;
  for (double* a : {w.y, w.z, w.Ry, w.Rz, w.Rys, w.Rzs, w.Q, w.k, w.wy, w.wz, w.dy, w.dz,
                    w.Es, w.sy, w.sz, w.r, w.pr, w.pm})
    for (int s = 0; s <= T + 3; ++s) a[s] = 0.0;
  for (int s = 0; s <= T + 3; ++s) w.fy[s] = w.fz[s] = 0;

  // Soil movement: the predefined profile, replaced by the case's own.
  w.moves = INPUT.NSMPT > 0 || WORK.NSMNOD(ig) > 0;
  if (INPUT.NSMPT > 0) {
    SMPROFP(ig);  // the profile projected onto this pile's axes (its own rows only)
    SMPRFY(ig, nodes_of(w.sy, N));
    SMPRFZ(ig, nodes_of(w.sz, N));
  }
  if (WORK.NSMNOD(ig) > 0) {
    ZNODES1(ig, w.pm + HEAD);
    SMOVY(p, ig, w.sy + HEAD);
    SMOVZ(p, ig, w.sz + HEAD);
  }

  // Distributed loads.
  if (WORK.NDLNOD(ig) != 0) {
    DLOADY(p, ig, w.dy + HEAD);
    DLOADZ(p, ig, w.dz + HEAD);
    for (int s = HEAD; s <= T; ++s) {
      w.wy[s] = w.dy[s];
      w.wz[s] = w.dz[s];
    }
  }

  // Initial soil modulus: the user curves at zero deflection, or the soil
  // modulus times the depth below the ground (0 above the soil top).
  if (user_curves(ig)) {
    PYUSER(ig, slots_of(w.r), slots_of(w.Es), slots_of(w.sy), slots_of(w.sz), slots_of(w.pm),
           slots_of(w.pr));
    for (int s = HEAD; s <= T; ++s) w.k[s] = w.Es[s];
  } else {
    llp_start_moduli(ig, N, w.k);
  }

  // Axial force of slots 3..T+2.
  const bool axial_model = CASEST.KAXDIST == 1 && WORK.ILSCRV(ig) <= 0;
  for (int s = 3; s <= T + 2; ++s) {
    if (!axial_model) w.Q[s] = w.P;
    else w.Q[s] = w.PAXc[s < HEAD ? HEAD : (s > T ? T : s)];
  }

  // Bending stiffness of slots 3..T+2 (imaginary slots take the nearest node).
  for (int n = 1; n <= N + 1; ++n) {
    const double x = WORK.XNODP(ig, n);
    w.Ry[n + 3] = PEIZ(ig, p, x);
    w.Rz[n + 3] = PEIY(ig, p, x);
  }
  w.Ry[3] = w.Ry[HEAD];
  w.Rz[3] = w.Rz[HEAD];
  w.Ry[T + 1] = w.Ry[T + 2] = w.Ry[T];
  w.Rz[T + 1] = w.Rz[T + 2] = w.Rz[T];
  if (OPT.KNLEI > 0) {
    EIUPDT(ig, 0, w.P, w.Ry, w.y, w.fy);
    EIUPDT(ig, 1, w.P, w.Rz, w.z, w.fz);
  }
  for (int s = 3; s <= T + 3; ++s) {
    w.Rys[s] = w.Ry[s];
    w.Rzs[s] = w.Rz[s];
  }
}

// New secant moduli from the resultant deflections of the pass; false when
// the p-y evaluation set the status.
bool new_moduli(llp3d_work& w, int& status) {
  const int ig = w.ig, N = w.N, T = w.f.T;
  for (int s = HEAD; s <= T; ++s) w.r[s] = std::sqrt(w.y[s] * w.y[s] + w.z[s] * w.z[s]);
  if (user_curves(ig)) {
    PYUSER(ig, slots_of(w.r), slots_of(w.Es), slots_of(w.sy), slots_of(w.sz), slots_of(w.pm),
           slots_of(w.pr));
    for (int s = HEAD; s <= T; ++s) w.k[s] = w.Es[s];
    return true;
  }
  PYSOIL(w.p, status, ig, ig, nodes_of(w.r, N), nodes_of(w.Es, N), nodes_of(w.sy, N),
         nodes_of(w.sz, N), nodes_of(w.pm, N), nodes_of(w.pr, N));
  if (status != 0) return false;
  for (int s = HEAD; s <= T; ++s) w.k[s] = w.Es[s];
  if (w.moves)
    for (int s = HEAD; s <= T; ++s) {
      w.wy[s] = w.Es[s] * w.sy[s] + w.dy[s];
      w.wz[s] = w.Es[s] * w.sz[s] + w.dz[s];
    }
  return true;
}

// Newton moduli of the shape (y, z) of the pass: along each lateral
// direction the slope of the soil reaction against that direction's
// deflection. The reaction of a node is p(r) along the resultant deflection
// r, so its slope is the secant p/r across the resultant and the slope of
// the curve along it (llp_curve_slopes), mixed by the direction cosines: ky
// and kz along the lines, kc across them (a deflection skew to both axes).
// False when the evaluation set the status or gave a value that is not
// finite. falls (out): the curve falls at some node (llp_curve_slopes).
bool newton_moduli(llp3d_work& w, double* ky, double* kz, double* kc, bool& falls, int& status) {
  const int T = w.f.T;
  slot_array r, ks, kt;
  for (int s = HEAD; s <= T; ++s) r[s] = std::sqrt(w.y[s] * w.y[s] + w.z[s] * w.z[s]);
  if (!llp_curve_slopes(w.ig, w.p, w.N, T, user_curves(w.ig), r, w.sy, w.sz, ks, kt, falls,
                        status))
    return false;
  for (int s = HEAD; s <= T; ++s) {
    const double cy = r[s] > 0.0 ? w.y[s] / r[s] : 1.0, cz = r[s] > 0.0 ? w.z[s] / r[s] : 1.0;
    ky[s] = ks[s] + (kt[s] - ks[s]) * cy * cy;
    kz[s] = ks[s] + (kt[s] - ks[s]) * cz * cz;
    kc[s] = (kt[s] - ks[s]) * cy * cz;
    if (!std::isfinite(ky[s]) || !std::isfinite(kz[s]) || !std::isfinite(kc[s])) return false;
  }
  return true;
}

// A pile without a solution: the warning, the problem code and, in a result
// pass, zeroed rows.
void no_closure(const llp3d_work& w) {
  bc_no_closure_warning(w.ig, CASEST.MAXLLP, CASEST.KEST < 1 && CASEST.IPUSH < 1);
  ierrg_raise(IERRG_NO_CLOSURE);
  if (RUN.IPHASE == 1 || RUN.IPHASE == 2) clear_pile_results(w.ig, w.f.T, RUN.IPHASE);
}

}  // namespace

void LLP3D(int ig, double yt, double ty, double zt, double tz, double P, double T, double& Vy,
           double& Vz, double& Mz, double& My, int& status, const double* u, const double* M3,
           const double* DAX, const double* PAX) {
  int passes = 0;
  llp3d_passes(ig, yt, ty, zt, tz, P, T, Vy, Vz, Mz, My, status, u, M3, DAX, PAX, 0, passes);
}

void llp3d_passes(int ig, double yt, double ty, double zt, double tz, double P, double T,
                  double& Vy, double& Vz, double& Mz, double& My, int& status, const double* u,
                  const double* M3, const double* DAX, const double* PAX, int force,
                  int& passes, llp_from from) {
  Vy = Vz = Mz = My = 0.0;
  passes = 0;
  llp3d_work w;
  w.ig = ig;
  w.p = WORK.IPROP(ig);
  w.N = PREP.NINC(w.p);
  w.P = P;
  w.T = T;
  w.f.T = w.N + 4;
  w.f.h = PREP.HINC(w.p);
  w.f.Q = w.Q;
  w.f.k = w.k;
  const int Ts = w.f.T;
  if (w.N < 1 || Ts + 3 > NSLOT) return;  // no pile to solve (the preparation bounds NINC)

  // Set-up: copies of the axial distributions, then the arrays of the call.
  for (int s = 1; s <= Ts + 3; ++s) {
    w.DAXc[s] = DAX[s];
    w.PAXc[s] = PAX[s];
  }
  set_up(w);
  if (status != 0) return;

  // A differenced neighbour starts from the shape of its base: the moduli
  // (and soil-movement loads) of that shape.
  int least = 0;
  const llp_shape start = llp_start_for(ig, from, CASEST.MAXLLP, least);
  if (start.y) {
    for (int s = HEAD; s <= Ts; ++s) {
      w.y[s] = start.y[s];
      w.z[s] = start.z[s];
    }
    if (!new_moduli(w, status)) return;
  }

  // Newton passes (from a base with its Newton moduli): each line solves
  // with the kept moduli and the load term that holds the secant
  // equilibrium of the shape before the pass. The first neighbour of a base
  // forms the base's Newton moduli (from the start, which is the base's
  // shape) and keeps them for the others.
  bool newton = start.y && (start.ky || start.pending) && !w.moves;
  bool falls = start.falls;
  slot_array ny, nz, nc, nwy, nwz;
  if (newton && !start.ky) {
    newton = newton_moduli(w, ny, nz, nc, falls, status);
    if (status != 0) return;
    if (newton) llp_keep_moduli(ig, ny, nz, nc, Ts, falls);
  } else if (newton) {
    for (int s = HEAD; s <= Ts; ++s) {
      ny[s] = start.ky[s];
      nz[s] = start.kz[s];
      nc[s] = start.kc[s];
    }
  }
  int sweeps = 0;
  if (newton) {
    for (int s = 0; s <= Ts + 3; ++s) {
      if (s < HEAD || s > Ts) ny[s] = nz[s] = nc[s] = 0.0;
      nwy[s] = w.wy[s];
      nwz[s] = w.wz[s];
    }
    sweeps = llp_newton_sweeps(ny, nz, nc, Ts);
  }
  const bool newton_start = newton;
  const bc_frame fny{Ts, w.f.h, w.Q, ny}, fnz{Ts, w.f.h, w.Q, nz};

  // Head rows, once per call, with the head stiffness in force now.
  const double h = w.f.h;
  bc_head_rows(w.cy, WORK.ICONZ(ig), yt, ty, h, w.Ry[HEAD], WORK.SPZ(ig));
  bc_head_rows(w.cz, WORK.ICONY(ig), zt, tz, h, w.Rz[HEAD], WORK.SPY(ig));
  bc_line ly{w.y, w.Ry, w.wy, &w.cy};
  bc_line lz{w.z, w.Rz, w.wz, &w.cz};
  bc_line nly{w.y, w.Ry, nwy, &w.cy};
  bc_line nlz{w.z, w.Rz, nwz, &w.cz};

  // Passes.
  const bool nonlinear = OPT.KNLEI > 0;
  const llp_closure closure = llp_closure_now();
  // Largest changes of the last three passes that moved from a solved shape
  // (a cold first pass moves from nothing), for the rate of the iteration.
  double d0 = 0.0, d1 = 0.0, d2 = 0.0;
  // Negative pivots of the last pass's eliminations with the head held
  // (both lines).
  int negatives = 0;
  for (int pass = 1;; ++pass) {
    if (nonlinear && pass > 1)
      for (int s = HEAD; s <= Ts + 1; ++s) {
        w.Ry[s] = w.Rys[s];
        w.Rz[s] = w.Rzs[s];
      }
    if (nonlinear && CASEST.KEIPRV == 1) {
      EIUPDT(ig, 0, P, w.Ry, w.y, w.fy);
      EIUPDT(ig, 1, P, w.Rz, w.z, w.fz);
    }
    for (int s = HEAD; s <= Ts; ++s) {
      w.yp[s] = w.y[s];
      w.zp[s] = w.z[s];
    }
    if (newton) {
      // The lines in turn, each loaded by the coupling of the other's
      // latest deflection.
      for (int sweep = 1; sweep <= sweeps; ++sweep) {
        for (int s = HEAD; s <= Ts; ++s)
          nwy[s] = w.wy[s] + (ny[s] - w.k[s]) * w.yp[s] - nc[s] * (w.z[s] - w.zp[s]);
        negatives = bc_forward(fny, nly, Ts + 1);
        bc_tip_and_back(fny, nly);
        for (int s = HEAD; s <= Ts; ++s)
          nwz[s] = w.wz[s] + (nz[s] - w.k[s]) * w.zp[s] - nc[s] * (w.y[s] - w.yp[s]);
        negatives += bc_forward(fnz, nlz, Ts + 1);
        bc_tip_and_back(fnz, nlz);
      }
    } else {
      negatives = bc_forward(w.f, ly, Ts + 1);
      negatives += bc_forward(w.f, lz, Ts + 1);
      bc_tip_and_back(w.f, ly);
      bc_tip_and_back(w.f, lz);
    }
    if (nonlinear && CASEST.KEIPRV == 0) {
      EIUPDT(ig, 0, P, w.Rys, w.y, w.fy);
      EIUPDT(ig, 1, P, w.Rzs, w.z, w.fz);
    }
    // Closure of both directions against the pile's largest deflection.
    double ymax = 0.0, change = 0.0;
    const llp_pass_test r = llp_test_pass(closure, w.yp, w.y, w.zp, w.z, Ts, ymax, change);
    if (!r.finite) {
      no_closure(w);
      return;
    }
    if (pass > 1 || start.y) {
      d0 = d1;
      d1 = d2;
      d2 = change;
    }
    // A start from a base on moduli where a curve falls closes on its
    // change from the base: the base's own closure tells nothing of a
    // neighbour a difference step away. On rising curves the Newton moduli
    // are the tangent of the base's shape, and the pile's own closure holds
    // (what the passes leave of the difference is of its square).
    llp_pass_test rb = r;
    if (start.y && falls)
      rb.closed = llp_closed_on_change(start.y, w.y, start.z, w.z, Ts, change, ymax);
    llp_next next = force > 0 ? (pass >= force ? llp_next::closed : llp_next::more)
                              : llp_after_pass(rb, pass, CASEST.MAXLLP);
    // A Newton pass from a closed shape on the slopes of rising curves runs
    // on the tangent of that shape: what it leaves of the neighbour's change
    // is of the change's square, and it may close on the first pass when it
    // moved the pile by less than the pile's own closure. Where a curve
    // falls, a second pass measures the closure.
    if (next == llp_next::more && force <= 0 && pass == 1 && newton_start && !falls && r.closed)
      next = llp_next::closed;
    if (next == llp_next::closed && force <= 0 && pass < least) next = llp_next::more;
    if (next == llp_next::closed && from == llp_from::kept && !w.moves) {
      llp_keep_shape(ig, w.y, w.z, Ts, llp_rate(d0, d1, d2, LLP_CLOSURE_ROUNDOFF * ymax));
      llp_keep_pending(ig, u);
    }
    if (next == llp_next::failed) {
      no_closure(w);
      return;
    }
    if (next == llp_next::closed) {
      passes = pass;
      break;
    }
    if (pass + 1 > CASEST.MAXLLP) {
      no_closure(w);
      return;
    }
    // Newton passes that do not close near the base give way to secant
    // passes (the same rule in a forced run, so both repeat one path).
    if (newton && (pass >= LLP_NEWTON_PASSES || (pass > 1 && d2 > d1))) newton = false;
    if (!new_moduli(w, status)) return;
  }

  // Outputs of the closed pass: the reactions and load terms of the moduli
  // the pass solved with.
  bc_forces(w.f, w.y, w.Ry, w.Sy, w.Mz, w.Vy);
  bc_forces(w.f, w.z, w.Rz, w.Sz, w.My, w.Vz);
  double py[NSLOT + 1], pz[NSLOT + 1];
  for (int s = HEAD; s <= Ts; ++s) {
    py[s] = (newton ? ny[s] : w.k[s]) * w.y[s];
    pz[s] = (newton ? nz[s] : w.k[s]) * w.z[s];
  }
  const double vy = bc_head_shear(w.f, py, newton ? nwy : w.wy),
               vz = bc_head_shear(w.f, pz, newton ? nwz : w.wz);
  const double mz = w.Mz[HEAD], my = w.My[HEAD];
  if (!std::isfinite(vy) || !std::isfinite(vz) || !std::isfinite(mz) || !std::isfinite(my)) {
    passes = 0;
    no_closure(w);
    return;
  }
  PILEST.NLLSOL.add(1);
  PILEST.NLLPAS.add(passes);
  Vy = vy;
  Vz = vz;
  Mz = mz;
  My = my;
  // A pile buckled with its head held, at a state (not a differenced
  // neighbour): the cap's verdict reads it.
  if (negatives > 0 && from != llp_from::base) {
    PILEST.NNEGPV.add(negatives);
    PILEST.NEGPVG.least(ig);
  }
  if (RUN.IPHASE != 1 && RUN.IPHASE != 2) return;
  const double F[6] = {P, vy, vz, T, -my, mz};
  llp3d_results(w, F, u, M3);
}

}  // namespace karvo
