// The thread-count rule and the two parallel sums over the pile groups: the
// total pile force on the cap (FVEC) and the cap tangent stiffness (STIFF).
//
// Each pile group's term is carried from its head to the cap origin and kept
// in the group's own slot of the sum area; after the loop the slots are added
// in group order on the main thread. The sums are therefore the serial sums
// to the last digit, whatever the thread count. The slots are sized on the
// main thread before the loop; a worker writes only its group's slot.
#include <omp.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "group3d/group3d.h"
#include "model/casestate.h"
#include "model/options.h"
#include "model/runstate.h"
#include "pile/pile.h"
#include "pile/pilesol.h"
#include "pile/pile_warnings.h"
#include "soil/soil.h"

namespace karvo {

namespace {

// Pile groups a thread takes at a time in the sums.
constexpr int GROUP_CHUNK = 8;

// Per-group terms of the current sum: 6 (force) or 36 (stiffness) values per
// group, group g at offset (g - 1) * width.
struct sum_area {
  std::vector<double> term;
  std::vector<axial_work> work;  // (t) axial work area of thread t
  void size_for(int ngroups, int width, int nthreads) {
    const std::size_t n = std::size_t(std::max(ngroups, 0)) * std::size_t(width);
    if (term.size() < n) term.resize(n);
    if (work.size() < std::size_t(nthreads)) work.resize(std::size_t(nthreads));
  }
};
sum_area SUM_AREA;

// Applies the rule before a sum over the pile groups; returns the count.
int sum_threads() {
  SETTHR3D(CASEST.NTHREQ, RUN.NTHCAS, RUN.NTHRUN, OPT.NPILE, 0);
  return std::max(1, omp_get_max_threads());
}

// Statuses and kept warning lines of the loop, in group order.
void merge_workers(int& istat) {
  const int st = worker_merge_status();
  if (istat == 0) istat = st;
  worker_flush();
  pile_run_warnings();
}

// The loop frame of both sums: S (width values) becomes the sum over the
// pile groups of the terms that term(g, M1, M2, uh, slot, status, work)
// leaves in group g's slot, uh being the head displacement M2 U of the
// group; term runs on the worker threads. The slots are added in group order
// after the loop. Returns the wall time from the loop's start to the end of
// the sum.
template <class Term>
double sum_over_groups(double* S, int width, const double* U, const Term& term) {
  for (int i = 0; i < width; ++i) S[i] = 0.0;
  const int n = OPT.NPILE;
  const int nthr = sum_threads();
  const double t0 = omp_get_wtime();
  SUM_AREA.size_for(n, width, nthr);
  worker_begin(n);
  double* slots = SUM_AREA.term.data();
  axial_work* work = SUM_AREA.work.data();
  // Groups in chunks of GROUP_CHUNK handed to whichever thread is free: a
  // thread that the machine's other work holds up does not hold up the sum.
  // Each group's term stays in its own slot, so the schedule changes no digit.
#pragma omp parallel for schedule(dynamic, GROUP_CHUNK) num_threads(nthr)
  for (int g = 1; g <= n; ++g) {
    worker_scope scope(g);
    double M1[36], M2[36], M3[36], M4[36], uh[6];
    PTRAN3(g, M1, M2, M3, M4);
    MATV6(uh, M2, U, 1);
    int st = 0;
    term(g, M1, M2, uh, slots + std::size_t(g - 1) * std::size_t(width), st,
         work[omp_get_thread_num()]);
    worker_status(g) = st;
  }
  for (int g = 1; g <= n; ++g) {
    const double* Sg = slots + std::size_t(g - 1) * std::size_t(width);
    for (int i = 0; i < width; ++i) S[i] += Sg[i];
  }
  return omp_get_wtime() - t0;
}

}  // namespace

pile_response library_pile_response() { return {PILESOL, PHSTIF, PILESOL_NEIGHBOUR}; }
pile_response PILE_RESPONSE = library_pile_response();

void SETTHR3D(const int& nthreq, int& ncas, int& nrun, const int& nitems, const int& capflag) {
  omp_set_num_threads(thread_count_rule(nthreq, omp_get_num_procs(), nitems, capflag, ncas, nrun));
}

void FVEC(double* F, const double* U, int& istat) { FVEC(F, U, istat, nullptr); }

void FVEC(double* F, const double* U, int& istat, double* mag, const cap_frame* about) {
  const pile_response resp = PILE_RESPONSE;
  RUN.TPARA += sum_over_groups(F, 6, U, [&](int g, const double* M1, const double*, const double* uh,
                                            double* Fg, int& st, axial_work& work) {
    double Fh[6] = {};
    resp.pilesol(g, Fh, uh, st, work);
    if (st != 0) {
      for (int i = 0; i < 6; ++i) Fg[i] = 0.0;
    } else {
      MATV6(Fg, M1, Fh, 1);
    }
  });
  if (mag) {
    const double* slots = SUM_AREA.term.data();
    for (int i = 0; i < 6; ++i) mag[i] = 0.0;
    for (int g = 1; g <= OPT.NPILE; ++g) {
      double Fg[6];
      const double* Fo = slots + std::size_t(g - 1) * 6;
      if (about) cap_frame_force(*about, Fo, Fg);
      else
        for (int i = 0; i < 6; ++i) Fg[i] = Fo[i];
      for (int i = 0; i < 6; ++i) mag[i] += std::fabs(Fg[i]);
    }
  }
  merge_workers(istat);
}

void FVEC_NEIGHBOUR(double* F, const double* U, int& istat) {
  const pile_response resp = PILE_RESPONSE;
  const auto solve = resp.neighbour ? resp.neighbour : resp.pilesol;
  RUN.TPARA += sum_over_groups(F, 6, U, [&](int g, const double* M1, const double*, const double* uh,
                                            double* Fg, int& st, axial_work& work) {
    double Fh[6] = {};
    solve(g, Fh, uh, st, work);
    if (st != 0) {
      for (int i = 0; i < 6; ++i) Fg[i] = 0.0;
    } else {
      MATV6(Fg, M1, Fh, 1);
    }
  });
  merge_workers(istat);
}

void STIFF(double* K, const double* U, const double* DU, int ITER, int KSTEP, int& istat) {
  const pile_response resp = PILE_RESPONSE;
  const double dt = sum_over_groups(K, 36, U, [&](int g, const double* M1, const double* M2,
                                                  const double* uh, double* Kg, int& st,
                                                  axial_work& work) {
    double Kh[36] = {}, KM[36];
    resp.phstif(g, Kh, uh, DU, ITER, KSTEP, st, work);
    // M1 Kh M2, column by column; every group is added whatever its status.
    MATV6(KM, Kh, M2, 6);
    MATV6(Kg, M1, KM, 6);
  });
  if (RUN.IPHASE == 0) RUN.TPARA += dt;
  else RUN.TPRNT += dt;
  merge_workers(istat);
}

}  // namespace karvo
