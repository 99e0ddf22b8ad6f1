// The point-plan state and the flexibility records kept in memory.
#include "model/pointplan.h"

namespace karvo {

point_plan_state PLAN;
flex_memory FLXMEM;

void flex_memory::keep(int d, int k, int ka, const double* a, const double* b, const double* col) {
  if (d < 1 || d > 6 || k < 1 || k > MXPFACT) return;
  for (int i = 0; i < 6; ++i) {
    COL[d - 1][k - 1][i] = col[i];
    RECB[k - 1][i] = b[i];
  }
  for (int i = 0; i < 7; ++i) RECA[k - 1][i] = a[i];
  KREC[k - 1] = ka;
  has_col[d - 1][k - 1] = true;
  has_rec[k - 1] = true;
}

void flex_memory::clear_point() {
  for (int k = 0; k < MXPFACT; ++k) has_rec[k] = false;
}

}  // namespace karvo
