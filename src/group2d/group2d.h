// Two-dimensional group analysis: a rigid cap with three degrees of freedom
// in the plane (1 vertical translation X, 2 horizontal translation Y, 3
// rotation about Z) on pile groups whose piles lie in that plane.
//
// Cap vectors have three entries in that order (forces: vertical force,
// horizontal force, moment). Pile-axis vectors of a group: 1 axial, 2
// lateral, 3 rotation. The pile solutions here run on the worker threads of
// the force sum, one pile group per call; the cap routines run on the
// caller's thread.
#pragma once

#include "model/capvec.h"
#include "pile/cap_balance.h"
#include "pile/pile.h"

namespace karvo {

struct axial_work;

// ---------------------------------------------------------------------------
// Pile solutions of one group (worker threads).

// Node layout of group ig from its head XHEAD(ig); a pile below the deepest
// layer sets status 13.
void PILDISC2D(int ig, int& status);

// Axial head force F of group ig for the head displacement uh (pile axes,
// uh[0] read), not yet scaled by FAXLD(ig); W, N (slots 1..NSLOT) the axial
// displacement and force along the pile when the run-time axial model runs.
void AXPILE2D(int ig, double& F, const double* uh, double* W, double* N, int& status,
              axial_work& work);

// Lateral solution of group ig for the head deflection yh and rotation th
// under the axial head force P. V, M: lateral force and moment at the head,
// written only when the solution closes. uh: head displacement in pile axes;
// T: pile to cap axes (3 x 3 by columns); W, N as from AXPILE2D.
// from: where the solution starts (pile.h, the kept shapes of the lateral
// passes).
void LLP2D(int ig, double yh, double th, double P, double& V, double& M, int& status,
           const double* uh, const double* T, const double* W, const double* N,
           llp_from from = llp_from::cold);

// ---------------------------------------------------------------------------
// Cap routines (caller's thread).

// 3 x 3 matrix T (by columns) from pile axes of group g to cap axes.
void pile_to_cap_2d(int g, double* T);

// Thread count of the next parallel region of the plane model, by the rule
// that the three-dimensional sums use (thread_count_rule): request 0
// automatic, a negative request one thread; never above the work items,
// never 0; two at most for two-section work. Raises the peaks.
int SETTHR(int request, int items, bool two_sections, int& peak_case, int& peak_run);

// Pile force sum on the cap for the cap displacement U (3 entries each).
// Groups are summed in group order whatever the thread count. status: the
// first failing group's code (a failed group adds nothing).
void FVEC2D(double* F, const double* U, int& status);
// The same, and mag (3): per component the sum over the pile groups of the
// magnitudes of their forces in cap axes (the scale of the cap's balance),
// at the origin, or at the frame point of about when it is given. from:
// where the pile solutions start (kept: cold, keeping their shapes; base:
// the differenced neighbours of the cap tangent, from the shapes of its
// base, keeping nothing).
void FVEC2D(double* F, const double* U, int& status, double* mag, const cap_frame* about = nullptr,
            llp_from from = llp_from::kept);

// Bordered system of displacements given at a point XP (1 vertical, 2
// horizontal) for the degrees with IDOF(k) = 0.
void MIXSYS(double* A, const double* S, const double* XP, const int* IDOF);
void MIXRHS(double* b, double* w, const double* R, const double* F, const double* PD,
            const double* U, const double* XP, const int* IDOF);
void MATV3(double* out, const double* M, const double* in, int n);
void NORM3(const double* v, double& a, double& r);
void MAXABS3(const double* v, double& a, double& r);
void COPY3(const double* src, double* dst);

// Force of the cap member (an embedded cap as an extra pile) on the cap for
// the cap displacement U; 0 unless it succeeds. status: 0 or 3 (below the
// deepest layer), or a code of the curve evaluation.
void PILSUM2D(double* F, const double* U, int& status);
// Head force FL and moment MH of the cap member for its head deflection yh
// and rotation th (written only on success).
void PILELAT2D(double yh, double th, double& FL, double& MH, int& status);

// Earth-pressure block of an embedded cap (KCAPEMB = 1, ground above the cap
// base): the passive force F and its moment M about the cap origin, with the
// sign of the horizontal displacement v2. Reads CAPPYA, CAPPYB, CAPTHK and
// the head coordinate of the last pile group as the lever-arm origin.
void passive_block_2d(double v2, double& F, double& M);
// After the stepping: the bearing and pull-out warnings of the last buffered
// force evaluation, with the records of the message buffer file copied to the
// reports. Warnings make the error word "some piles may fail" alone: that
// code replaces whatever the stepping left in it. copy_pile_warnings_2d does
// both; mark_pile_warnings_2d only sets the error word (and fails a
// stiffness level where state_ends, the piles past their curve ends at the
// state measured, is not 0; -1: the last evaluation was that state's own),
// report_pile_warnings_2d only writes the summaries and records of the
// counts as they stand.
void copy_pile_warnings_2d();
void mark_pile_warnings_2d(int state_ends = -1);
void report_pile_warnings_2d();

// Displacement Upt and load Ppt of the cap at the point of definition XP
// for the cap displacement U and the loads P at the origin; the given loads
// PL (IDOF(k) = 1) replace P(1), P(2) and the point's values. flag 0 (and
// nothing written) when the point is the origin, else 1.
void PTTRANS2D(const double* U, double* P, const double* XP, double* Upt, double* Ppt,
               const double* PL, const int* IDOF, int& flag);
// Report markers of the point tables: a star beside the given load (markL)
// or the given displacement (markD) of each degree.
void DOFMARK2D(const int* IDOF, char* markL, char* markD);
// Cap envelopes of the series: the load P and the displacement U at the
// origin widen CLDMAX / CLDMIN and CDSMAX / CDSMIN (the first result of a
// series, NENVS = 1, sets them).
void CAPENV2D(const double* P, const double* U);

// Start of an envelope series: cap, pile-top and along-pile envelopes of the
// plane model cleared for pile groups 1..NPILE.
void ENVINI2D();
// Equivalent stiffnesses of every pile group after the final pass of a
// stiffness-estimation level, appended to the equivalent stiffness file.
void WREQSTF2D();
// Result writer of the plane model: kenv 0 the current case (kbound 0),
// kenv 1 or 2 the envelopes of the cases or combinations, kbound 1 minimum,
// 2 maximum.
void ENVEWR2D(int kenv, int kbound);
// Pile results of the current pushover point of the plane model.
void ENVEWR2DP();
// The line of the current point in the pushover cap table (a writer shared
// with the three-dimensional model): number of points kp, dimension ndim,
// point ip with its factor pf, cap forces FC and displacements UC (3 entries
// used). Wired by the analysis control; nothing is written while unset.
using pushover_line_fn = void (*)(int& kp, int& ndim, int& ip, double& pf, cap_loads& FC,
                                  cap_loads& UC);
extern pushover_line_fn PLANE_WRPUSH;

// Cap equilibrium of one load case (kind 0) or combination (kind 1).
void CAPEQ2D(int& kind, int& kpy, int& istat, cap_loads& FC, cap_loads& UC, cap_loads& P,
             cap_loads& PL, cap_loads& PD, cap_loads& XP, cap_flags& IDOF);

}  // namespace karvo
