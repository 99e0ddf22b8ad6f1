// Soil movement at the nodes of a pile: the projected soil-movement profile
// of the group (points of depth and movement in two lateral directions)
// interpolated linearly in depth onto the pile's nodes. Nodes above the
// ground surface, above the first or below the last profile point get no
// movement. Runs on the worker thread of the pile; writes only v.
#include <cmath>

#include "model/input.h"
#include "model/prepared.h"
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

}  // namespace karvo
