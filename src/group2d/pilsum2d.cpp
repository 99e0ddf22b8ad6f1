// PILSUM2D: an embedded cap as an extra pile (the cap member, entry NPILE + 1
// of the per-group tables): a short member over the cap height that moves
// rigidly with the cap, with p-y springs of the soil profile evaluated with
// the cap width as the diameter. Its reaction is the secant modulus of each
// node's curve times the node's deflection, summed by tributary lengths.
// Caller's thread (outside the parallel force sum).
#include <cmath>
#include <string>

#include "group2d/group2d.h"
#include "model/files.h"
#include "model/input.h"
#include "model/options.h"
#include "model/prepared.h"
#include "model/pystate.h"
#include "model/status.h"
#include "model/storage.h"
#include "model/units.h"
#include "runctl/channels.h"
#include "runctl/format_items.h"
#include "soil/soil.h"

namespace karvo {

namespace {

// Nodes of the cap member and their layers; false (status 3) when a node
// lies below the deepest layer. The status of this check is its own: it
// raises 3 and never clears a status set before it.
bool CHKPLEN2D(int& status) {
  const int n = INPUT.NPASIN, g = OPT.NPILE + 1, nl = PREP.NLAYER;
  const double dz = PREP.PCHGT / n;
  WORK.XNODV(g, 1) = WORK.XCOOR(g);
  for (int i = 2; i <= n + 1; ++i) WORK.XNODV(g, i) = WORK.XNODV(g, i - 1) + dz;
  for (int L = 1; L <= nl; ++L) WORK.NDLAY1(g, L) = WORK.NDLAY2(g, L) = 0;
  if (OPT.KPYUSR == 1 || nl < 1) return true;
  const double deepest = PREP.XLBOT(nl);
  int first[MXLAY + 2] = {}, last[MXLAY + 2] = {};
  auto top = [&](int L) { return L <= nl ? PREP.XLTOP(L) : deepest; };
  int k = 1;
  for (int i = 1; i <= n + 1; ++i) {
    const double x = WORK.XNODV(g, i);
    if (k <= nl && top(k) <= x) first[k++] = i;
    if (i == n + 1) {
      first[k] = n + 1;
    } else if (WORK.XNODV(g, i + 1) > deepest) {
      const std::string l = "     THE PILE LENGTH, " + fmt_e(10, 2, PREP.PCHGT) + "(" +
                            std::string(UNITS.UNLEN.c, 3) + "), EXTENDS BELOW THE";
      for (int lu : {LURES, LURUN})
        for (const std::string& s : {std::string(), std::string(), std::string(),
                                     std::string("     **** FATAL ERROR ****"), l,
                                     std::string("     BOTTOM OF THE DEEPEST LAYER.")})
          chan_line(lu, s);
      status = ST_BELOW_DEEPEST_LAYER;
      return false;
    }
  }
  const double xl = WORK.XNODV(g, n + 1);
  for (int L = 1; L <= nl; ++L) {
    if (PREP.XLBOT(L) < xl) {
      last[L] = first[L + 1] - 1;
    } else {
      last[L] = n + 1;
      if (first[L + 1] == n + 1) first[L + 1] = 0;
    }
  }
  last[nl] = n + 1;
  for (int L = nl; L >= 2; --L)
    if (first[L] == 0 && last[L] == last[L - 1]) last[L] = 0;
  for (int L = 1; L <= nl; ++L) {
    WORK.NDLAY1(g, L) = first[L];
    WORK.NDLAY2(g, L) = last[L];
  }
  return true;
}

}  // namespace

void PILELAT2D(double yh, double th, double& FL, double& MH, int& status) {
  const int n = INPUT.NPASIN, g = OPT.NPILE + 1;
  if (n < 1 || n + 7 > NSLOT || INPUT.NPPROP + 1 > PREP.NINC.upper(0)) return;
  const double dz = PREP.PCHGT / n;
  double y[NSLOT + 1] = {}, es[NSLOT + 1] = {}, ys[NSLOT + 1] = {}, ys2[NSLOT + 1] = {},
         pm[NSLOT + 1] = {}, pr[NSLOT + 1] = {};
  for (int i = 0; i <= n; ++i) y[i + 1] = yh + i * dz * th;
  PYST.KCAPDIA = 1;
  PYSOIL(INPUT.NPPROP + 1, status, g, g, node_view{y + 1, n + 1}, node_view{es + 1, n + 1},
         node_view{ys + 1, n + 1}, node_view{ys2 + 1, n + 1}, node_view{pm + 1, n + 1},
         node_view{pr + 1, n + 1});
  PYST.KCAPDIA = 0;
  if (status != 0) return;
  double F = 0.0, M = 0.0;
  for (int i = 0; i <= n; ++i) {
    const double p = es[i + 1] * y[i + 1];
    double w = dz, z = i * dz;
    if (i == 0) {
      w = 0.5 * dz;
      z = 0.25 * dz;
    } else if (i == n) {
      w = 0.5 * dz;
      z = (n - 0.25) * dz;
    }
    F += w * p;
    M += w * p * z;
  }
  FL = -F;
  MH = -M;
}

void PILSUM2D(double* F, const double* U, int& status) {
  F[0] = F[1] = F[2] = 0.0;
  const int g = OPT.NPILE + 1;
  if (INPUT.NPASIN < 1) return;
  double T[9];
  pile_to_cap_2d(g, T);
  const double yh = T[3] * U[0] + T[4] * U[1] + T[5] * U[2], th = U[2];
  int st = 0;
  if (!CHKPLEN2D(st)) {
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
