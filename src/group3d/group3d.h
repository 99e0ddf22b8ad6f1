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

#include "loadtransfer/loadtransfer.h"
#include "model/capvec.h"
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
void STIFF(double* K, const double* U, const double* DU, int ITER, int KSTEP, int& istat);

// ---------------------------------------------------------------------------
// Reduction factors of closely spaced piles for the cap displacement W, the
// case loads P, the iteration ITER and the pure-torsion switch TORS: PFACY,
// YFACY of every group become the Y and Z factors combined by the direction
// of W (of P when W has no lateral translation). Returns the status of the
// directional estimates (0 or their code). Main thread.
int REDFPIL(const double* W, const double* P, int ITER, int TORS);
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
// given at a point (not built yet: such a case is solved under P). istat: 0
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

// The line of pushover point ip (factor pf, kp points in the case) in the
// pushover cap table: cap forces FC and displacements UC at the origin in
// internal units, 3 entries used when ndim is 2, else 6.
void WRPUSH(int kp, int ndim, int ip, double pf, const double* FC, const double* UC);

}  // namespace karvo
