// PILDISC: node layout of one pile, and the layer range of every soil layer.
//
// The nodes lie every HINC along the pile from the head (node 1) to the tip
// (node NINC+1); the vertical coordinate steps by HINC cos(PANGLE) when the
// batter adjustment is on, else by HINC. A node within NODE_ON_BOUNDARY of
// the pile length of a layer boundary lies on it (node_depth: its depth is
// the boundary's, the walk going on from the unrounded sum). A layer's
// first node is the first node at or below its top (the current layer advances by at most one layer
// per node, so a layer thinner than the spacing lags by one node); when the
// head lies below the soil top the layers above it take imaginary node
// numbers 0, -1, ... at the same spacing, at most MXIMAG of them. A pile
// reaching below the deepest layer is a fatal error (status 3); a head that
// would need more imaginary nodes (a vertical spacing that is not positive or
// too small for the depth of the head, which the preparation refuses) is one
// too (ST_PREP_NODE_SPACING), so that the walk always ends.
//
// Reads IPROP, XCOOR, PANGLE, IPYCRV (WORK), NINC, PLEN, HINC, NLAYER, XLTOP,
// XLBOT (PREP), KBATTER, KPYUSR (OPT). Writes the rows of group ig in XNODP,
// XNODV, NDLAY1, NDLAY2. The top below the deepest layer that closes the
// layer walk is kept locally, so that no shared word is written. Worker
// threads: yes.
#include <cmath>
#include <string>
#include <vector>

#include "model/files.h"
#include "model/options.h"
#include "model/prepared.h"
#include "model/status.h"
#include "model/storage.h"
#include "model/units.h"
#include "pile/pile.h"
#include "runctl/format_items.h"
#include "soil/soil.h"

namespace karvo {

namespace {

// A node deeper than the deepest layer's bottom by more than this (length).
constexpr double BELOW_DEEPEST_TOL = 1.0e-8;

void pile_too_long(int p, int code, int& status) {
  const std::vector<std::string> lines = {
      "", "", "", "     **** FATAL ERROR ****",
      "     THE PILE LENGTH, " + fmt_e(10, 2, PREP.PLEN(p)) + "(" +
          std::string(UNITS.UNLEN.c, 3) + "), EXTENDS BELOW THE",
      "     BOTTOM OF THE DEEPEST LAYER."};
  worker_block(LURES, lines);
  worker_block(LURUN, lines);
  status = code;
}

void head_too_deep(int ig, double hv, int& status) {
  const std::vector<std::string> lines = {
      "", "", "", "     **** FATAL ERROR ****",
      "     PILE GROUP " + std::to_string(ig) + ": ITS HEAD LIES BELOW THE TOP OF THE SOIL BY MORE THAN " +
          std::to_string(MXIMAG),
      "     VERTICAL NODE SPACINGS OF " + fmt_e(10, 2, hv) + "(" + std::string(UNITS.UNLEN.c, 3) + ")."};
  worker_block(LURES, lines);
  worker_block(LURUN, lines);
  status = ST_PREP_NODE_SPACING;
}

}  // namespace

void PILDISC(int ig, int& status) { pile_layout(ig, WORK.XCOOR(ig), ST_BELOW_DEEPEST_LAYER, status); }

void pile_layout(int ig, double head_x, int fatal_code, int& status) {
  const int p = WORK.IPROP(ig);
  const int n = PREP.NINC(p);
  const int nl = PREP.NLAYER;

  // Step 1: no layer holds a node yet.
  for (int L = 1; L <= nl; ++L) WORK.NDLAY1(ig, L) = WORK.NDLAY2(ig, L) = 0;

  // Step 2: spacing along the pile and vertically; the head.
  const double h = PREP.HINC(p);
  const double hv = vertical_node_spacing(ig, h);
  WORK.XNODP(ig, 1) = WORK.XNODV(ig, 1) = head_x;
  const double on_boundary = NODE_ON_BOUNDARY * std::fabs(PREP.PLEN(p));

  // Step 3: a pile on user p-y curves needs no layer ranges (nor does a
  // model without layers, which the preparation refuses for soil piles).
  if ((OPT.KPYUSR == 1 && WORK.IPYCRV(ig) > 0) || nl < 1) {
    for (int i = 2; i <= n + 1; ++i) {
      WORK.XNODP(ig, i) = WORK.XNODP(ig, i - 1) + h;
      WORK.XNODV(ig, i) = WORK.XNODV(ig, i - 1) + hv;
    }
    return;
  }
  // Step 4: walk the nodes; nd1 holds the first nodes with the closing entry
  // nl+1, whose top is the bottom of the deepest layer.
  int nd1[MXLAY + 2] = {};
  const double deepest = PREP.XLBOT(nl);
  auto top = [&](int L) { return L <= nl ? PREP.XLTOP(L) : deepest; };
  int L = 1;
  double sum = head_x;  // the depth of node i as a sum of increments
  for (int i = 1; i <= n + 1; ++i) {
    double x = node_depth(sum, on_boundary);
    WORK.XNODV(ig, i) = x;
    if (i >= 2) {
      WORK.XNODP(ig, i) = WORK.XNODP(ig, i - 1) + h;
      if (x > deepest + BELOW_DEEPEST_TOL) {
        for (int k = 1; k <= nl; ++k) WORK.NDLAY1(ig, k) = nd1[k];
        pile_too_long(p, fatal_code, status);
        return;
      }
    }
    nd1[L] = i;
    if (x >= top(L) && L <= nl) {
      ++L;
      nd1[L] = i;
    }
    sum += hv;
  }

  // Step 5: layers below the last one reached start where it started.
  for (int k = L + 1; k <= nl; ++k) nd1[k] = nd1[L];

  // Step 6: imaginary nodes above a head below the soil top, at most MXIMAG
  // (node numbers 0 to 1 - MXIMAG): a walk that would go on is refused.
  const double head = WORK.XNODV(ig, 1);
  if (head > PREP.XLTOP(1)) {
    int k = 1;
    for (int j = 1; j <= nl; ++j) {
      if (PREP.XLTOP(j) >= head) break;
      k = j;
    }
    double sum_up = head_x - hv;
    double x = node_depth(sum_up, on_boundary);
    int m = 0;
    while (x >= PREP.XLTOP(1) && k >= 1) {
      if (m <= -MXIMAG) {
        for (int j = 1; j <= nl; ++j) WORK.NDLAY1(ig, j) = nd1[j];
        head_too_deep(ig, hv, status);
        return;
      }
      if (x > PREP.XLTOP(k)) nd1[k] = m;
      else --k;
      --m;
      sum_up -= hv;
      x = node_depth(sum_up, on_boundary);
    }
  }

  // Step 7: a layer ends where the next one starts.
  int nd2[MXLAY + 2] = {};
  for (int k = 1; k <= nl - 1; ++k) nd2[k] = nd1[k + 1] - 1;

  // Step 8: the layers whose bottom lies at or below the tip end at the tip.
  for (int k = 1; k <= nl; ++k)
    if (WORK.XNODV(ig, n + 1) <= PREP.XLBOT(k)) nd2[k] = n + 1;
  nd2[nl] = n + 1;

  // Step 9: layers the pile does not reach hold no node.
  for (int k = nl; k >= 2; --k)
    if (nd1[k] == nd2[k] && nd2[k] == nd2[k - 1]) nd1[k] = nd2[k] = 0;

  for (int k = 1; k <= nl; ++k) {
    WORK.NDLAY1(ig, k) = nd1[k];
    WORK.NDLAY2(ig, k) = nd2[k];
  }
}

}  // namespace karvo
