// FVEC2D: the force of all pile groups on the cap of the plane model for one
// cap displacement, as a parallel loop over the pile groups (one group per
// call of the pile solutions), and the thread-count rule of the parallel
// regions of the plane model.
//
// Each group's force in cap axes is kept in its own row and the rows are
// added in group order after the loop, so the sum does not depend on the
// number of threads. Warning records and statuses of the workers are merged
// in group order (worker_flush, worker_merge_status).
#include <cmath>
#include <memory>
#include <vector>

#include <omp.h>

#include "group2d/group2d.h"
#include "runctl/runctl.h"
#include "loadtransfer/loadtransfer.h"
#include "model/casestate.h"
#include "model/options.h"
#include "model/runstate.h"
#include "model/status.h"
#include "model/storage.h"
#include "pile/head_response.h"
#include "soil/soil.h"

namespace karvo {

void PILDISC2D(int ig, int& status) {
  pile_layout(ig, WORK.XHEAD(ig), ST_BELOW_DEEPEST_LAYER_2D, status);
}

void AXPILE2D(int ig, double& F, const double* uh, double* W, double* N, int& status,
              axial_work& work) {
  static constexpr axial_end_labels labels{"APPARENT FAILURE IN BEARING     ",
                                           "APPARENT FAILURE IN PULL OUT    ",
                                           "MAXIMUM LOAD REACHED IN BEARING  ",
                                           "MAXIMUM LOAD REACHED IN PULLOUT  "};
  axial_head_force(ig, F, uh, W, N, status, work, labels);
}

int SETTHR(int request, int items, bool two_sections, int& peak_case, int& peak_run) {
  return thread_count_rule(request, omp_get_num_procs(), items, two_sections ? 1 : 0, peak_case,
                           peak_run);
}

void FVEC2D(double* F, const double* U, int& status) { FVEC2D(F, U, status, nullptr); }

void FVEC2D(double* F, const double* U, int& status, double* mag, const cap_frame* about,
            llp_from from) {
  F[0] = F[1] = F[2] = 0.0;
  if (mag) mag[0] = mag[1] = mag[2] = 0.0;
  const int np = OPT.NPILE;
  if (np < 1) return;
  const int nth = SETTHR(CASEST.NTHREQ, np, false, RUN.NTHCAS, RUN.NTHRUN);
  const double t0 = omp_get_wtime();

  std::vector<double> rows(3 * std::size_t(np) + 3, 0.0);
  std::unique_ptr<axial_work[]> work(new axial_work[std::size_t(nth)]);
  worker_begin(np);

#pragma omp parallel for schedule(static) num_threads(nth)
  for (int g = 1; g <= np; ++g) {
    worker_scope scope(g);
    int st = 0;
    double T[9];
    pile_to_cap_2d(g, T);
    // Head displacement in pile axes: T' U.
    double d[3];
    for (int j = 0; j < 3; ++j) d[j] = T[3 * j] * U[0] + T[3 * j + 1] * U[1] + T[3 * j + 2] * U[2];
    double W[NSLOT + 1], N[NSLOT + 1];
    double fa = 0.0;
    AXPILE2D(g, fa, d, W, N, st, work[std::size_t(omp_get_thread_num())]);
    fa *= WORK.FAXLD(g);
    PILDISC2D(g, st);
    double fl = 0.0, m = 0.0;
    if (st == 0) LLP2D(g, d[1], d[2], fa, fl, m, st, d, T, W, N, from);
    const double c = WORK.NOPILE(g);
    const double f[3] = {fa * c, fl * c, m * c};
    double* r = rows.data() + 3 * std::size_t(g);
    if (st == 0) MATV3B(r, T, f, 1);
    worker_status(g) = st;
  }

  for (int g = 1; g <= np; ++g) {
    const double* r = rows.data() + 3 * std::size_t(g);
    double rc[3] = {r[0], r[1], r[2]};
    if (mag && about) cap_frame_force(*about, r, rc);
    for (int i = 0; i < 3; ++i) {
      F[i] += r[i];
      if (mag) mag[i] += std::fabs(rc[i]);
    }
  }
  const int st = worker_merge_status();
  if (st != 0 && status == 0) status = st;
  worker_flush();
  const double dt = omp_get_wtime() - t0;
  if (RUN.IPHASE == 0) RUN.TPARA += dt;
  else RUN.TPRNT += dt;
}

}  // namespace karvo
