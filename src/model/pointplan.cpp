// The point-plan state and the flexibility records kept in memory.
#include "model/pointplan.h"

#include <algorithm>

namespace karvo {

point_plan_state PLAN;
flex_memory FLXMEM;

namespace {
using P = std::pair<int, int>;
}  // namespace

point_plan_state::point_plan_state()
    : PFACTC("PFACTC", P{1, MXPFACT}), IPHOLDC("IPHOLDC", P{1, NPHOLD}), THDISP("THDISP", P{1, MXTHIST}),
      THFACT("THFACT", P{1, MXTHIST}), THPART("THPART", P{1, MXTHIST}) {}

void point_plan_state::reset() {
  for (auto* t : {&PFACTC, &THDISP, &THFACT}) t->zero();
  IPHOLDC.zero();
  THPART.zero();
  KAXLDP = ITARG = ITDOF = ITSCAL = ITSTAT = KEQVS = 0;
  TTOL = 1.0;
  TFACT = 0.0;
  NTHIST = 0;
  THDSP0 = THFAC0 = 0.0;
}

// Codes 1 and 2 both count, and an empty history gives false. The min keeps the scan inside the
// table should NTHIST exceed it.
bool point_plan_state::history_met_the_limit() const {
  for (int k = 1; k <= std::min(NTHIST, MXTHIST); ++k)
    if (THPART(k) != 0) return true;
  return false;
}

// COL is kept per d and k, but the A and B records per level only, so a later d at the same k
// overwrites them. The caller's a must hold 7 values, b and col 6 each.
void flex_memory::keep(int d, int k, int ka, const double* a, const double* b, const double* col,
                       double reached) {
  if (d < 1 || d > 6 || k < 1 || k > MXPFACT) return;
  REACHED[d - 1][k - 1] = reached;
  RECT[k - 1] = reached;
  for (int i = 0; i < 6; ++i) {
    COL[d - 1][k - 1][i] = col[i];
    RECB[k - 1][i] = b[i];
  }
  for (int i = 0; i < 7; ++i) RECA[k - 1][i] = a[i];
  KREC[k - 1] = ka;
  has_col[d - 1][k - 1] = true;
  has_rec[k - 1] = true;
}

// Only the flags fall: old values stay in place, so has_rec must be tested before reading. The
// columns and has_col survive for the other degrees of freedom.
void flex_memory::clear_point() {
  for (int k = 0; k < MXPFACT; ++k) has_rec[k] = false;
}

}  // namespace karvo
