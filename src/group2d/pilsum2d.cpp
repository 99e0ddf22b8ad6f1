// PILSUM2D: an embedded cap as an extra pile (the cap member, entry NPILE + 1
// of the per-group tables): a short member over the cap height that moves
// rigidly with the cap, with p-y springs of the soil profile evaluated with
// the cap width as the diameter. Its reaction is the secant modulus of each
// node's curve times the node's deflection, summed by tributary lengths.
// Caller's thread (outside the parallel force sum).
#include "group2d/group2d.h"
#include "model/options.h"
#include "model/storage.h"
#include "pile/pile.h"

namespace karvo {

// CHKPLEN2D and PILELAT2D are the member routines of the three-dimensional
// model with one lateral direction: the layout is the same, and the head
// force and moment in the plane are its shear VY and moment MZ with z = 0.
void PILELAT2D(double yh, double th, double& FL, double& MH, int& status) {
  double vz = 0.0, my = 0.0, fl = FL, mh = MH;
  PILELAT(yh, th, 0.0, 0.0, fl, vz, mh, my, status);
  if (status != 0) return;
  FL = fl;
  MH = mh;
}

void PILSUM2D(double* F, const double* U, int& status) {
  F[0] = F[1] = F[2] = 0.0;
  const int g = OPT.NPILE + 1;
  if (!cap_member_ready()) return;
  double T[9];
  pile_to_cap_2d(g, T);
  const double yh = T[3] * U[0] + T[4] * U[1] + T[5] * U[2], th = U[2];
  // The layout check keeps its own status: it raises 3 and never clears a
  // status set before it.
  int st = CHKPLEN();
  if (st != 0) {
    if (status == 0) status = st;
    return;
  }
  double FL = 0.0, MH = 0.0;
  PILELAT2D(yh, th, FL, MH, st);
  if (st != 0) {
    if (status == 0) status = st;
    return;
  }
  const double m = WORK.NOPILE(g);
  const double f[3] = {0.0, m * FL, m * MH};
  MATV3B(F, T, f, 1);
}

}  // namespace karvo
