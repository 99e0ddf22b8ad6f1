// The single pile seen from the cap: the forces that one pile group puts on
// the cap for a displacement of its pile head, and their tangent.
//
// Threads: both run on the worker threads of the parallel force and
// stiffness sums, one pile group per call, inside the caller's worker_scope
// (warning records are kept with the group and written in group order after
// the loop). All working storage is automatic storage of the call, except the
// run-time axial work area, which the caller owns (one per thread). Nothing is
// allocated; between calls only the pile's own shape is kept (lateral_passes.h).
#pragma once

#include "loadtransfer/loadtransfer.h"
#include "pile/pile.h"

namespace karvo {

// Forces F (6, global axes: along X, Y, Z, then about them) that the pile of
// group ig, scaled by NOPILE(ig), exerts on the cap for the head displacement
// uh (6, global axes; not changed). Runs, in this order, the axial response
// (times FAXLD(ig)), the torsional response (the torque dropped when the head
// is pinned about either transverse axis), the node layout and the lateral
// solution. F = 0 when the status is non-zero on return (also when it was on
// entry: the lateral solution is then skipped). status: run status, never
// cleared.
void PILESOL(int ig, double* F, const double* uh, int& status, axial_work& work);
// PILESOL with control of the lateral passes (see llp3d_passes): force > 0
// runs that many, 0 runs to closure; passes (out) those of the solution, 0
// when the lateral solution gave none.
// from: where the lateral solution starts (pile.h); PILESOL starts cold and
// keeps its closed shape (kept), the base of a head stiffness at the same
// head movement.
// PILESOL at a differenced neighbour of the head movement it closed last:
// started from that closed shape, nothing kept.
void PILESOL_NEIGHBOUR(int ig, double* F, const double* uh, int& status, axial_work& work);
void pilesol_passes(int ig, double* F, const double* uh, int& status, axial_work& work,
                    int force, int& passes, llp_from from = llp_from::cold);

// Base steps of the central differences: translations 1.0E-7 inch (the same
// length in metres in SI units), rotations 1.0E-11 radian.
inline constexpr double STEP_T_ENGLISH = 1.0e-7;
inline constexpr double STEP_T_SI = 2.54e-9;
inline constexpr double STEP_R = 1.0e-11;

// Step rule of the central differences. kf = 1 keeps hu, hr. Otherwise, in
// Newton iterations n < 3: hu x 1.0E-4; from n = 3 on: hu x 1.0E-4 when
// 100 hu > |d(1..3)| and hr x 0.01 when 100 hr > |d(4..6)|, d the last cap
// displacement increment (6). Reads no model data.
void STPSCL(const double* d, double& hu, double& hr, int kf, int n);

// Steps of PHSTIF: STPSCL from the base steps of the units (IUNITS).
// A head moved across its pile by more than this many base steps is off
// rest: its early iterations difference every translation over the base step.
inline constexpr double HEAD_ACROSS_REST = 100.0;
void phstif_steps(const double* d, int n, int kf, double& hu, double& hr);

// Tangent K (6 x 6 by columns, K(i, j) = dF(i) / duh(j), not symmetrised) of
// PILESOL of group ig at the head displacement uh (global axes, not
// changed), by central differences with the steps of STPSCL from the base
// steps of the units, except that the first two iterations (n < 3, kf not
// 1) difference over the base step itself every translation that moves the
// head along the pile (a shorter one differences the round-off of the
// lateral solution under a changed axial force), and every translation of
// a head at rest on the first iteration (the soft clays' curves have no
// finite slope at zero deflection). Twelve pile solutions, all with
// the same status (not tested between them). A column whose + and -
// solutions closed after different numbers of passes is solved again with
// both at the larger count (PILEST.NSTREDO + 1), so that the difference does
// not carry the closure test. Within an analysis that keeps the piles'
// shapes, the twelve start from the shape of the pile solved at uh (the
// force evaluation's, when it was at exactly uh; else a base solved here)
// and run Newton passes; otherwise they start cold.
void PHSTIF(int ig, double* K, const double* uh, const double* d, int n, int kf, int& status,
            axial_work& work);

}  // namespace karvo
