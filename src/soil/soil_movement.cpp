// Soil movement at the nodes of a pile: the projected soil-movement profile
// of the group (points of depth and movement in two lateral directions)
// interpolated linearly in depth onto the pile's nodes. Nodes above the
// ground surface, above the first or below the last profile point get no
// movement. Runs on the worker thread of the pile; writes only v.
#include <cmath>

#include "model/input.h"
#include "model/options.h"
#include "model/prepared.h"
#include "model/runstate.h"
#include "model/storage.h"
#include "soil/soil.h"

namespace karvo {

namespace {

// Two profile points closer than this share a depth: the mean movement is
// taken (single precision, 9.999999747378752E-06).
constexpr double SAME_DEPTH = double(1.0e-5f);

void movement_at_nodes(int ig, const farray<double, 2>& mv, const node_view& v) {
  // Nodes of the pile, never more than the caller's array holds.
  int nnod = PREP.NINC(WORK.IPROP(ig)) + 1;
  if (nnod > v.n) nnod = v.n;
  int np = INPUT.NSMPT;
  if (np > MXSMP) np = MXSMP;
  const double ground = WORK.XHEAD(ig) + WORK.GROUND(ig);
  int k = 2;
  for (int i = 1; i <= nnod; ++i) {
    const double x = WORK.XNODV(ig, i);
    if (np < 1 || x < ground || x < WORK.SMGDEP(ig, 1) || x > WORK.SMGDEP(ig, np)) {
      v(i) = 0.0;
      continue;
    }
    if (np == 1) {  // a profile of one point: the node lies at its depth
      v(i) = mv(ig, 1);
      continue;
    }
    while (k < np && WORK.SMGDEP(ig, k) < x) ++k;
    const double d = WORK.SMGDEP(ig, k) - WORK.SMGDEP(ig, k - 1);
    if (std::fabs(d) < SAME_DEPTH)
      v(i) = 0.5 * (mv(ig, k - 1) + mv(ig, k));
    else
      v(i) = mv(ig, k - 1) + (x - WORK.SMGDEP(ig, k - 1)) * (mv(ig, k) - mv(ig, k - 1)) / d;
  }
}

}  // namespace

void SMPRFY(int ig, const node_view& v) { movement_at_nodes(ig, WORK.SMGMVY, v); }
void SMPRFZ(int ig, const node_view& v) { movement_at_nodes(ig, WORK.SMGMVZ, v); }

void pile_lateral_axes(int g, double vy, double vz, double& ly, double& lz) {
  const work_storage& w = WORK;
  if (OPT.NDIM == 2) {
    ly = vy * std::cos(w.PANGLE(g));
    lz = 0.0;
    return;
  }
  const double ca = std::cos(w.ALPHA(g)), sa = std::sin(w.ALPHA(g));
  const double sb = std::sin(w.BETA(g));
  const double ct = std::cos(w.THETA(g)), st = std::sin(w.THETA(g));
  const double u = vy * ca + vz * sa;
  const double wv = vz * ca - vy * sa;
  ly = u * sb * ct + wv * st;
  lz = wv * ct - u * sb * st;
}

void SMPROFP(int ig) {
  RUN.PI = PI_FULL;
  const input_tables& in = INPUT;
  if (in.NSMPT <= 0) return;
  // The reader keeps the profile within the projected table.
  const int np = in.NSMPT < MXSMP ? in.NSMPT : MXSMP;
  for (int i = 1; i <= np; ++i) {
    WORK.SMGDEP(ig, i) = in.SMPDEP(i);  // the depth is not projected
    pile_lateral_axes(ig, in.SMPY(i), in.SMPZ(i), WORK.SMGMVY(ig, i), WORK.SMGMVZ(ig, i));
  }
}

}  // namespace karvo
