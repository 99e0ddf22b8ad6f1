// Resultant at the cap origin of the concentrated loads of a load case.
#include "control/control.h"
#include "model/input.h"
#include "model/options.h"

namespace karvo {

// EQLOAD: R(1..6) = (Fx, Fy, Fz, Mx, My, Mz), the statically equivalent load
// at the origin of the concentrated loads of case lc, times LCSCALE(lc).
//   lc (in) load case 1..NLCASE.
//   R (out) forces in the internal force unit, moments in force times the
//     internal length unit. A load n acts at (x, y, z) = CLOAD(lc, n, 7..9)
//     with V, HY, MZ, HZ, MY, MX = CLOAD(lc, n, 1..6):
//       R4 = sum(MX + y HZ - z HY), R5 = sum(MY + z V - x HZ),
//       R6 = sum(MZ + x HY - y V).
//     A plane model (NDIM = 2) reads only V, HY, MZ, x, y: R3 = R4 = R5 = 0.
//     A case given at a point (LCSPEC = 1) or without loads gives zeros.
// Reads the case tables and NDIM; writes nothing else. Any thread.
void EQLOAD(const int& lc, double R[6]) {
  for (int i = 0; i < 6; ++i) R[i] = 0.0;
  const input_tables& t = INPUT;
  if (t.LCSPEC(lc) == 1) return;
  const bool plane = OPT.NDIM == 2;
  for (int n = 1; n <= t.NCLOAD(lc); ++n) {
    const double v = t.CLOAD(lc, n, 1), hy = t.CLOAD(lc, n, 2), mz = t.CLOAD(lc, n, 3);
    const double x = t.CLOAD(lc, n, 7), y = t.CLOAD(lc, n, 8);
    R[0] += v;
    R[1] += hy;
    R[5] += mz + x * hy - y * v;
    if (plane) continue;
    const double hz = t.CLOAD(lc, n, 4), my = t.CLOAD(lc, n, 5), mx = t.CLOAD(lc, n, 6);
    const double z = t.CLOAD(lc, n, 9);
    R[2] += hz;
    R[3] += mx + y * hz - z * hy;
    R[4] += my + z * v - x * hz;
  }
  for (int i = 0; i < 6; ++i) R[i] *= t.LCSCALE(lc);
}

// EQLOADB: the same resultant (the reduction factors of the preparation ask
// for it under this name).
void EQLOADB(const int& lc, double R[6]) { EQLOAD(lc, R); }

}  // namespace karvo
