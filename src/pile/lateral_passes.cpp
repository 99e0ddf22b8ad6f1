// The first soil moduli and the closure rule of the lateral pile solutions
// (see lateral_passes.h).
#include "pile/lateral_passes.h"

#include <cmath>

#include "model/casestate.h"
#include "model/prepared.h"
#include "model/storage.h"
#include "pile/cap_balance.h"
#include "soil/soil.h"

namespace karvo {

llp_closure llp_closure_now() {
  llp_closure c;
  c.length = pile_closure_length();
  c.user = pile_closure_user();
  const double t = CASEST.TOLLLT;
  c.part = t > 0.0 && t < 1.0 ? t : 1.0;
  return c;
}

double llp_largest(const double* yp, const double* y, int T, double start) {
  double m = start;
  for (int s = HEAD; s <= T; ++s) {
    if (std::isfinite(y[s])) m = std::fmax(m, std::fabs(y[s]));
    if (std::isfinite(yp[s])) m = std::fmax(m, std::fabs(yp[s]));
  }
  return m;
}

void llp_test_line(const llp_closure& c, double ymax, const double* yp, const double* y, int T,
                   llp_pass_test& r) {
  // The closure in force: the length, or the part of the largest deflection
  // if smaller; round-off of the largest deflection always settles. The cap
  // iteration's tightening never asks for less than LLP_PART_TIGHTEST of the
  // part of the deflection (a short length in a small load step would
  // otherwise ask for round-off), and never for more than the user's.
  const double own = std::fmin(c.user, LLP_CLOSURE_PART * ymax);
  const double tightened = std::fmin(c.length, LLP_CLOSURE_PART * c.part * ymax);
  const double tight = std::fmin(own, std::fmax(tightened, LLP_CLOSURE_PART * LLP_PART_TIGHTEST * ymax));
  const double noise = LLP_CLOSURE_ROUNDOFF * ymax;
  for (int m = HEAD; m <= T; ++m) {
    if (!std::isfinite(y[m])) {
      r.finite = r.closed = r.user = false;
      return;
    }
    const double d = std::fabs(yp[m] - y[m]);
    if (!(d < tight) && !(d <= noise)) r.closed = false;
    if (!(d < c.user) && !(d <= noise)) r.user = false;
  }
}

llp_next llp_after_pass(const llp_pass_test& r, int pass, int maxllp) {
  // The first pass runs on moduli that the soil has not shaped: never closed.
  if (!r.finite) return llp_next::failed;
  if (pass > 1 && r.closed) return llp_next::closed;
  if (pass + 1 > maxllp) return pass > 1 && r.user ? llp_next::closed : llp_next::failed;
  return llp_next::more;
}

void llp_start_moduli(int ig, int N, double* k) {
  // Walk the nodes from the head with a layer counter that advances at most
  // once per node: no modulus above the top of the first layer.
  int L = 1;
  const double ground = WORK.GROUND(ig) + WORK.XHEAD(ig);
  for (int n = 1; n <= N + 1; ++n) {
    const double x = WORK.XNODV(ig, n);
    if (L <= PREP.NLAYER && x >= PREP.XLTOP(L)) ++L;
    k[n + 3] = L == 1 ? 0.0 : SKPYDEF(x) * (x - ground);
  }
}

}  // namespace karvo
