// Stations of the curve modes and the equivalent depths they need.
#include "soil/curve_stations.h"

#include <cmath>

#include "model/options.h"
#include "model/prepared.h"
#include "model/pystate.h"

namespace karvo {

namespace {

// An equivalent depth below this value counts as not yet computed.
constexpr double XEQ_UNSET = 1.0e-6;

// Increment of property set p along the pile, and its vertical step for group
// g (times the cosine of the inclination with the batter adjustment).
void increments(int g, int p, double& h, double& hv) {
  const int n = PREP.NINC(p);
  h = n > 0 ? PREP.PLEN(p) / n : PREP.PLEN(p);
  hv = OPT.KBATTER == 1 ? h * std::cos(WORK.PANGLE(g)) : h;
}

// Number of nodes of property set p, held to the node tables.
int node_count(int p) {
  const int n = PREP.NINC(p) + 1;
  return n < 2 ? 2 : (n > MXLNOD ? MXLNOD : n);
}

int layers() { return PREP.NLAYER < 0 ? 0 : (PREP.NLAYER > MXLAY ? MXLAY : PREP.NLAYER); }

}  // namespace

void curve_node_arrays::run(int p, int& istat, int g) {
  const int n = node_count(p);
  PYSOIL(p, istat, g, g, node_view{y + 1, n}, node_view{es + 1, n}, node_view{ys1 + 1, n},
         node_view{ys2 + 1, n}, node_view{pm + 1, n}, node_view{this->p + 1, n});
}

int set_curve_station(int g, double x_station) {
  const int p = WORK.IPROP(g);
  double h = 0.0, hv = 0.0;
  increments(g, p, h, hv);
  const double x = node_depth(x_station, NODE_ON_BOUNDARY * std::fabs(PREP.PLEN(p)));
  const double head = WORK.XHEAD(g);
  const double xp = hv > 0.0 ? head + (x - head) * (h / hv) : x;
  WORK.XNODV(g, 1) = x;
  WORK.XNODV(g, 2) = x + hv;
  WORK.XNODP(g, 1) = xp;
  WORK.XNODP(g, 2) = xp + h;

  const int nl = layers();
  int lay = 0;
  for (int L = 1; L <= nl; ++L) {
    if (PREP.XLBOT(L) > x) {
      lay = L;
      break;
    }
  }
  for (int L = 1; L <= nl; ++L) WORK.NDLAY1(g, L) = 0;
  if (lay > 0) {
    WORK.NDLAY1(g, lay) = 1;
    for (int L = lay; L <= nl; ++L) WORK.NDLAY2(g, L) = 1;
  } else if (nl > 0) {
    WORK.NDLAY2(g, nl) = 1;
  }
  return lay;
}

// The pile's own nodes from the head at its increment (a node within
// NODE_ON_BOUNDARY of the pile length of a boundary on it); a node belongs to the
// layer whose top lies at or above it and whose bottom lies below it (the
// deepest layer keeps a node on its bottom), so that a node on a boundary
// starts the lower layer; a layer without nodes gets 0 in both marks.
void prime_equivalent_depths(int g, int& istat) {
  const int p = WORK.IPROP(g);
  if (p < 1 || p > MXPRP) return;
  if (OPT.KPYUSR == 1 && WORK.IPYCRV(g) > 0) return;  // user curves along the whole pile
  const int nl = layers();
  if (nl < 2) return;
  double h = 0.0, hv = 0.0;
  increments(g, p, h, hv);
  const int nnod = node_count(p);

  // Step 1: node table and layer marks.
  bool needed = false;
  const double on_boundary = NODE_ON_BOUNDARY * std::fabs(PREP.PLEN(p));
  for (int i = 1; i <= nnod; ++i) {
    WORK.XNODV(g, i) = node_depth(WORK.XHEAD(g) + (i - 1) * hv, on_boundary);
    WORK.XNODP(g, i) = WORK.XHEAD(g) + (i - 1) * h;
  }
  for (int L = 1; L <= nl; ++L) {
    int first = 0, last = 0;
    for (int i = 1; i <= nnod; ++i) {
      const double x = WORK.XNODV(g, i);
      const bool in = PREP.XLTOP(L) <= x && (x < PREP.XLBOT(L) || (L == nl && x == PREP.XLBOT(L)));
      if (!in) continue;
      if (first == 0) first = i;
      last = i;
    }
    WORK.NDLAY1(g, L) = first;
    WORK.NDLAY2(g, L) = last;
    if (L > 1 && first != 0 && WORK.XEQ(g, L) < XEQ_UNSET) needed = true;
  }
  if (!needed) return;

  // Step 2: one evaluation as in the analysis, at zero deflection.
  const int kpyout = PYST.KPYOUT, kpyop = OPT.KPYOP, kpykeep = PYST.KPYKEEP;
  const int ierrg = PYST.IERRG;
  PYST.KPYOUT = 0;
  OPT.KPYOP = 0;
  PYST.KPYKEEP = 0;
  curve_node_arrays a;
  a.run(p, istat, g);
  PYST.KPYOUT = kpyout;
  OPT.KPYOP = kpyop;
  PYST.KPYKEEP = kpykeep;
  PYST.IERRG = ierrg;
}

}  // namespace karvo
