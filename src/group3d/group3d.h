// Three-dimensional group analysis: the rigid cap on all pile groups.
//
// The cap equilibrium of one load case or combination (CAPEQ) applies the load
// in steps and finds the cap displacement of each step by Newton iteration;
// each iteration needs the total pile force (FVEC) and the tangent stiffness
// (STIFF) at the current cap displacement, both sums over the pile groups run
// on worker threads. The reduction factors of closely spaced piles follow the
// direction of the cap movement (REDFPIL, REDFITER).
//
// Threads: everything here runs on the caller's thread except the bodies of
// the two sums. Each pile group's term is kept in its own slot and the slots
// are added in group order after the loop, so F and K do not depend on the
// number of threads; statuses and warning records merge in group order.
#pragma once

#include <vector>

#include "loadtransfer/loadtransfer.h"
#include "model/capvec.h"
#include "model/farray.h"
#include "pile/cap_balance.h"
#include "runctl/runctl.h"

namespace karvo {

// ---------------------------------------------------------------------------
// The thread-count rule thread_count_rule is a run-control service.

// The rule on the processors of the process; sets the count of the following
// parallel regions. Main thread.
void SETTHR3D(const int& nthreq, int& ncas, int& nrun, const int& nitems, const int& capflag);

// ---------------------------------------------------------------------------
// Response of one pile at its head, in global axes, per pile group g:
//   pilesol: head forces Fh (6) for the head displacement uh (6); status set
//     on failure, never cleared.
//   phstif: the 6 x 6 head tangent stiffness Kh (by columns) at uh; DU, ITER
//     and KSTEP size the difference steps.
// Both run on worker threads, one pile group per call, with the calling
// thread's axial work area.
struct pile_response {
  void (*pilesol)(int g, double* Fh, const double* uh, int& status, axial_work& work);
  void (*phstif)(int g, double* Kh, const double* uh, const double* DU, int ITER, int KSTEP,
                 int& status, axial_work& work);
  // neighbour: the head forces at a differenced neighbour of the head
  //   movement pilesol closed last, started from its closed shape (null:
  //   pilesol).
  void (*neighbour)(int g, double* Fh, const double* uh, int& status, axial_work& work) = nullptr;
};
// The response in force: the single-pile solution of the library, or the
// tests' stand-ins. Written only before a run.
extern pile_response PILE_RESPONSE;
// The library's own response: PILESOL and PHSTIF.
pile_response library_pile_response();

// Total pile force F (6) on the cap at the origin for the cap displacement U,
// and the 6 x 6 tangent stiffness K (by columns) at U. istat (in/out) receives
// the first failing group's status in group order; F leaves out every group
// whose solution failed, K adds every group. Times go to TPARA (and TPRNT for
// a stiffness sum in a result pass). Main thread.
void FVEC(double* F, const double* U, int& istat);
// The same, and mag (6): per component the sum over the pile groups of the
// magnitudes of their forces at the origin (the scale of the cap's balance),
// or at the frame point of about when it is given.
void FVEC(double* F, const double* U, int& istat, double* mag, const cap_frame* about = nullptr);
void STIFF(double* K, const double* U, const double* DU, int ITER, int KSTEP, int& istat);
// The total pile force F at a differenced neighbour U of the cap movement
// FVEC evaluated last (pile_response::neighbour). Main thread.
void FVEC_NEIGHBOUR(double* F, const double* U, int& istat);

// ---------------------------------------------------------------------------
// Reduction factors of closely spaced piles for the cap displacement W, the
// case loads P, the iteration ITER and the pure-torsion switch TORS: PFACY,
// YFACY of every group become the Y and Z factors combined by the direction
// of W (of P when W has no lateral translation). Returns the status of the
// directional estimates (0 or their code). Main thread.
int REDFPIL(const double* W, const double* P, int ITER, int TORS);
// The estimates of REDFPIL for each direction and sense are made once and
// kept: CAPEQ forgets them at its start (the layout may differ from the last
// call's).
void redf_forget();
// The factors of every group as they stand (PFACY, YFACY, PFACY0, YFACY0,
// PFACZ, YFACZ), kept with a state the cap equilibrium accepts, and put back
// by redf_restore, so that the state is reported with the factors it was
// balanced with (not those of a later attempt). Main thread.
void redf_keep(std::vector<double>& kept);
void redf_restore(const std::vector<double>& kept);
// Cap stiffness KR (6 x 6) of the change of the reduction factors with the
// direction of movement: central differences of FVEC with the factors
// assigned again at every perturbed displacement. istat (in/out).
void REDFITER(double* KR, const double* U, const double* DU, const double* P, int ITER,
              int KSTEP, int TORS, int& istat);

// ---------------------------------------------------------------------------
// Cap equilibrium of the current load case (kind 0, case CASEST.ILC) or
// combination (kind 1) under the cap loads P at the origin: load steps,
// Newton iterations, the closing pass with its status line and the result
// pass. P is overwritten with the reported load. PL, PD, XP, IDOF: conditions
// given at a point, read for a load case given at a point (LCSPEC >= 1): the
// loads PL and displacements PD at the point XP, IDOF(i) = 0 where the
// displacement is given; PD is overwritten with its value at the load
// fraction reported. istat: 0
// on entry; 4 when the user asked for a stop, or the code of a failed pile or
// soil routine. FC, UC: cap loads and displacements of the analysed state.
void CAPEQ(int& kind, int& lastflag, int& istat, cap_loads& FC, cap_loads& UC, cap_loads& P,
           cap_loads& PL, cap_loads& PD, cap_loads& XP, cap_flags& IDOF);

// Outcome of the last CAPEQ call, for the tests and the reports: the cap
// displacement reported, the last converged load fraction, steps and
// iterations, the outcome word (0 fine, 1 no closure of a lateral pile
// solution, 2 singular stiffness, 3 buffered pile warnings, 5 short p-y
// curves) and the status-line code written (0 none).
struct capeq_outcome {
  cap_loads U;
  double TCONV = 0.0;
  int ISTEP = 0, ITER = 0, KLAST = 0;
  int IERRG = 0;
  int status_line = 0;
};
extern capeq_outcome CAPEQ_LAST;

// ---------------------------------------------------------------------------
// Passive resistance of an embedded cap (main thread). Vectors of 6 at the
// cap origin, tangents 6 x 6 by columns; DU, ITER, KSTEP as passed to STIFF.
// Earth-pressure block from the cap-level reactions of the piles: its force
// FP at U (runs FVEC first) and its tangent KP (24 force sums).
void CAPPASV(double* FP, const double* U, int& istat);
void CAPPASK(double* KP, const double* U, const double* DU, int ITER, int KSTEP, int& istat);
// The cap as an extra pile: the member's force FP on the cap at U, its head
// forces F (global axes) for the head displacement UH, and the tangent KP of
// FP (12 force sums and member evaluations; U restored on return). A failed
// member gives zero forces and its status (3 below the deepest layer).
void PILSUM(double* FP, const double* U, int& istat);
void PILHEAD(double* F, const double* UH, int& istat);
void CAPJFD(double* KP, double* U, const double* DU, int ITER, int KSTEP, int& istat);
// Results writer. ENVEWR(0, 0): the per-pile reports of the case just
// analysed (after its result pass); ENVEWR(1 cases / 2 combinations, bound 1
// minimum / 2 maximum): an envelope of the series with its Table L. Writes
// the results data file, the results report, the pile result scratch file
// and the summary pile-top tables. ENVINI clears the envelopes before a
// series. Main thread.
void ENVEWR(int kind, int bound);
void ENVINI();

// ---------------------------------------------------------------------------
// Loads or displacements given at a point of the cap. XP(1..3): the point
// (X vertical, Y, Z) from the cap origin; IDOF(i) = 0: the displacement of
// degree of freedom i is given at the point, any other value: its load.
// Main thread, outside the parallel loops; no status.

// A (out, 12 x 12 by columns): the bordered system of one Newton step (see
// pile/bordered.h) for the 6 x 6 cap tangent K (by columns) and the rigid
// transfer to the point XP.
void MIXSYS3D(double* A, const double* K, const cap_loads& XP, const cap_flags& IDOF);
// B (out, 12): its right-hand side for the force residual R (6) at the
// origin, the given displacements PD at the point and the cap displacement
// U; Q (out, 12): companion for the trace: the pile force sum F (6) and PD
// where the displacement is given.
void MIXRHS3D(double* B, double* Q, const double* R, const double* F, const cap_loads& PD,
              const cap_loads& U, const cap_loads& XP, const cap_flags& IDOF);
// The cap state carried from the origin to the point XP: UP = T U, FP the
// loads F at the origin as loads at the point (moments about the point), then
// for every IDOF(i) = 1 FP(i) = PLS(i) and, for the forces (i <= 3), also
// F(i) = PLS(i). IPT = 1. At the origin (XP = 0): IPT = 0 and UP, FP, F are
// left as they were.
void PTTRANS(const cap_loads& U, cap_loads& F, const cap_loads& XP, cap_loads& UP, cap_loads& FP,
             const cap_loads& PLS, const cap_flags& IDOF, int& IPT);
// Markers of the point tables: MKL(i) a star where the load of degree i is
// given (IDOF(i) != 0), MKD(i) a star where its displacement is given
// (IDOF(i) = 0); blanks elsewhere (MKSTAR, MKBLNK of the unit labels).
void DOFMARK(const cap_flags& IDOF, ftext<6>& MKL, ftext<6>& MKD);
// Enters the cap loads P and displacements U at the origin of the case just
// solved into the cap envelope of the series (CAPRES): the first result of a
// series (NENVS = 1) sets minimum and maximum, later ones widen them.
void CAPENV(const cap_loads& P, const cap_loads& U);

// Cap line of pushover point ip with load factor pf: the point heading, the
// equivalent load FC and the displacement UC at the cap origin (internal
// units) on the results data file, the results file and the summary file
// (forces shown through the kips conversion). ndim 2: three degrees of
// freedom, else six. The first argument (the case's pushover points) is not
// read. Main thread.
void WRPUSH(int& kp, int& ndim, int& ip, double& pf, cap_loads& FC, cap_loads& UC);
// Per-pile blocks of the equivalent stiffness file (open on LUEQVS) from the
// equivalent stiffnesses EQSTFT, EQSTFN of the estimation pass. Main thread.
void WREQSTF();

// Pile results of the pushover point just analysed (after its result pass
// and WRPUSH): per pile group the results data file block and the pile
// result scratch records, then the extremes tables of the pile heads and
// along the piles and the list of plastic hinges (HINGZ, HINGY) on the
// summary and results reports. Main thread.
void ENVEWRP();

}  // namespace karvo
