// The cap member: an embedded pile cap treated as one more, short vertical
// member (group NPILE + 1, property NPPROP + 1 as the preparation leaves them)
// that hangs from the cap's top face down through the cap thickness PCHGT in
// NPASIN increments and moves rigidly with the cap. Its nodes are resisted by
// the p-y curves of the soil layers they lie in, evaluated with the cap width
// as the diameter; there is no bending, axial or torsional response.
//
// One kernel for both models: the three-dimensional cap equilibrium calls it
// with two lateral directions, the plane model with one (z = 0).
//
// The member never takes user p-y curves: it has no user curve set of its
// own, so with user curves given it is resisted, like a pile without a set,
// by the curves of the soil profile over its layer assignment, and a layer of
// user curves (soil code 5) gives it no resistance.
//
// Caller's thread only (outside the parallel sums): the routines write the
// member's rows of the node and layer tables, PCTOP and KCAPDIA.
#include <cmath>
#include <string>

#include "model/files.h"
#include "model/input.h"
#include "model/options.h"
#include "model/prepared.h"
#include "model/pystate.h"
#include "model/status.h"
#include "model/storage.h"
#include "model/units.h"
#include "pile/pile.h"
#include "runctl/channels.h"
#include "runctl/format_items.h"
#include "soil/soil.h"

namespace karvo {

namespace {

// Soil code of the layers of user p-y curves.
constexpr int USER_CURVE_LAYER = 5;
// The mean ground lies above the cap origin by more than this.
constexpr double GROUND_ABOVE_ORIGIN = -1.0e-6;

void below_deepest_message() {
  const std::string l = "     THE PILE LENGTH, " + fmt_e(10, 2, PREP.PCHGT) + "(" +
                        std::string(UNITS.UNLEN.c, 3) + "), EXTENDS BELOW THE";
  for (int lu : {LURES, LURUN})
    for (const std::string& s : {std::string(), std::string(), std::string(),
                                 std::string("     **** FATAL ERROR ****"), l,
                                 std::string("     BOTTOM OF THE DEEPEST LAYER.")})
      chan_line(lu, s);
}

}  // namespace

bool cap_member_ready() {
  const int n = INPUT.NPASIN;
  return n >= 1 && n + 7 <= NSLOT && OPT.NPILE + 1 <= WORK.XNODV.upper(0) &&
         INPUT.NPPROP + 1 <= PREP.NINC.upper(0);
}

// CHKPLEN: nodes k = 1..N+1 of the member from its top XCOOR(NPILE+1) down
// by h = PCHGT / N (XNODV, and XNODP alike: the member is vertical), then the
// first and last node of every layer (NDLAY1, NDLAY2; 0 when none) by a walk
// down the nodes that enters at most one layer per node. A layer is entered
// at the first node at or below its top. Returns 0, or 3 (message on the
// results and runtime files, layer rows untouched) when a node lies strictly
// below the bottom of the deepest layer. With user p-y curves that check is
// not made: nodes below the deepest layer simply take no layer.
int CHKPLEN() {
  const int n = INPUT.NPASIN, g = OPT.NPILE + 1, nl = PREP.NLAYER;
  const double h = PREP.PCHGT / n;
  PREP.PCTOP = WORK.XCOOR(g);
  WORK.XNODV(g, 1) = WORK.XNODP(g, 1) = WORK.XCOOR(g);
  for (int k = 2; k <= n + 1; ++k) WORK.XNODV(g, k) = WORK.XNODP(g, k) = WORK.XNODV(g, k - 1) + h;
  if (nl < 1) return ST_OK;
  // A node within NODE_ON_BOUNDARY of the member's height of a layer
  // boundary lies on it.
  for (int k = 1; k <= n + 1; ++k)
    WORK.XNODV(g, k) = WORK.XNODP(g, k) = node_depth(WORK.XNODV(g, k), NODE_ON_BOUNDARY * std::fabs(PREP.PCHGT));
  // (The walk never looks at a layer below the deepest, so the bottom of
  // the deepest layer is not stored as the top of a layer below it: the
  // layer table holds 40 layers, without room for a 41st top.)
  const double deepest = PREP.XLBOT(nl);

  // The nodes that lie within the profile: all of them, or the check fails.
  int nlast = n + 1;
  while (nlast > 1 && WORK.XNODV(g, nlast) > deepest) --nlast;
  if (nlast < n + 1 && OPT.KPYUSR != 1) {
    below_deepest_message();
    return ST_BELOW_DEEPEST_LAYER;
  }

  // First nodes: the walk down the nodes; the layer reached after the last
  // node starts there.
  int first[MXLAY + 2] = {}, last[MXLAY + 2] = {};
  int L = 1;
  for (int k = 1; k <= nlast; ++k)
    if (L <= nl && PREP.XLTOP(L) <= WORK.XNODV(g, k)) first[L++] = k;
  first[L] = nlast;

  // Last nodes: a layer ending above the last node ends before the next one
  // begins; else it holds the last node, which then belongs to no deeper
  // layer. A layer without nodes carries (0, 0).
  const double xl = WORK.XNODV(g, nlast);
  for (int j = 1; j <= nl; ++j) {
    if (PREP.XLBOT(j) < xl) {
      last[j] = first[j + 1] - 1;
    } else {
      last[j] = nlast;
      if (first[j + 1] == nlast) first[j + 1] = 0;
    }
  }
  last[nl] = nlast;
  for (int j = nl; j >= 2; --j)
    if (first[j] == 0 && last[j] == last[j - 1]) last[j] = 0;

  for (int j = 1; j <= nl; ++j) {
    const bool user_layer = PREP.ISOIL(j) == USER_CURVE_LAYER;
    WORK.NDLAY1(g, j) = user_layer ? 0 : first[j];
    WORK.NDLAY2(g, j) = user_layer ? 0 : last[j];
  }
  return ST_OK;
}

void cap_member_weight(int k, int n, double h, double& w, double& a) {
  w = h;
  a = (k - 1) * h;
  if (k == 1) {
    w = 0.5 * h;
    a = 0.25 * h;
  } else if (k == n + 1) {
    w = 0.5 * h;
    a = (n - 0.25) * h;
  }
}

// PILELAT: node k at s = (k - 1) h below the head deflects by
// yk = Y + s RZ, zk = Z - s RY; the secant modulus esk of its p-y curve at
// rk = |(yk, zk)| gives the reaction (esk yk, esk zk) per unit length, which
// the tributary lengths integrate into the head shears and moments:
// VY = -sum w p_y, VZ = -sum w p_z, MZ = -sum w a p_y, MY = +sum w a p_z.
// The outputs are written only when the soil routines succeed.
void PILELAT(double Y, double RZ, double Z, double RY, double& VY, double& VZ, double& MZ,
             double& MY, int& status) {
  if (!cap_member_ready()) return;
  const int n = INPUT.NPASIN, g = OPT.NPILE + 1;
  const double h = PREP.PCHGT / n;
  double y[NSLOT + 1] = {}, z[NSLOT + 1] = {}, r[NSLOT + 1] = {}, es[NSLOT + 1] = {};
  double w1[NSLOT + 1] = {}, w2[NSLOT + 1] = {}, w3[NSLOT + 1] = {}, w4[NSLOT + 1] = {};
  for (int k = 1; k <= n + 1; ++k) {
    const double s = (k - 1) * h;
    y[k] = Y + s * RZ;
    z[k] = Z - s * RY;
    r[k] = std::sqrt(y[k] * y[k] + z[k] * z[k]);
  }
  const int m = n + 1;
  PYST.KCAPDIA = 1;
  PYSOIL(INPUT.NPPROP + 1, status, g, g, node_view{r + 1, m}, node_view{es + 1, m},
         node_view{w1 + 1, m}, node_view{w2 + 1, m}, node_view{w3 + 1, m}, node_view{w4 + 1, m});
  PYST.KCAPDIA = 0;
  if (status != 0) return;
  double vy = 0.0, vz = 0.0, mz = 0.0, my = 0.0;
  for (int k = 1; k <= m; ++k) {
    double w, a;
    cap_member_weight(k, n, h, w, a);
    const double py = es[k] * y[k], pz = es[k] * z[k];
    vy -= w * py;
    vz -= w * pz;
    mz -= w * a * py;
    my += w * a * pz;
  }
  VY = vy;
  VZ = vz;
  MZ = mz;
  MY = my;
}


// Earth-pressure block: the resistance grows linearly with the depth below
// the mean ground, from pt at the top of the block to a at its bottom, the
// level Xh (X downwards); the block spans the cap thickness T or, when the
// ground lies within the cap, the embedment d = -b. F = (a + pt) H / 2 and
// M = H [(H/2 - Xh) pt + (a - pt) (H/3 - Xh) / 2], minus the moment of the
// uniform part at Xh - H/2 and the triangular part at Xh - H/3. No block
// (F = M = 0) unless the mean ground b lies above X = 0 by more than 1.0E-6.
void earth_pressure_block(double a, double b, double T, double Xh, double& F, double& M) {
  F = M = 0.0;
  if (!(b < GROUND_ABOVE_ORIGIN)) return;
  const double d = -b;
  double H = d, pt = 0.0;
  if (d > T) {
    H = T;
    pt = (d - T) * a / d;
  }
  F = 0.5 * (a + pt) * H;
  M = H * ((0.5 * H - Xh) * pt + 0.5 * (a - pt) * (H / 3.0 - Xh));
}

}  // namespace karvo
