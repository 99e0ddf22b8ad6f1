// The model's single-pile solutions as the pile springs of the plate.
#include "platecap/pileservice.h"

#include <omp.h>

#include "model/pystate.h"
#include "pile/pilesol.h"

namespace karvo {

pile_solution_service::pile_solution_service() { work_.resize(1); }

axial_work& pile_solution_service::work() {
  const int t = omp_get_thread_num();
  return work_[static_cast<std::size_t>(t) < work_.size() ? static_cast<std::size_t>(t) : 0];
}

// One work area for every thread the pass may use.
void pile_solution_service::begin_pass() {
  const int n = omp_get_max_threads();
  if (n > 0 && static_cast<std::size_t>(n) > work_.size()) work_.resize(static_cast<std::size_t>(n));
  PYST.IERRG = 0;
}

void pile_solution_service::forces(int g, const double (&u)[6], double (&F)[6], int& status,
                                   bool& no_closure) {
  PILESOL(g, F, u, status, work());
  if (ierrg_has(IERRG_NO_CLOSURE)) no_closure = true;
}

void pile_solution_service::tangent(int g, const double (&u)[6], double (&K)[6][6], int& status,
                                    bool& no_closure) {
  // Base steps (kf = 1): the plate's increments do not scale them.
  const double d[6] = {};
  double kc[36] = {};
  PHSTIF(g, kc, u, d, 0, 1, status, work());
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 6; ++j) K[i][j] = kc[i + 6 * j];
  if (ierrg_has(IERRG_NO_CLOSURE)) no_closure = true;
}

}  // namespace karvo
