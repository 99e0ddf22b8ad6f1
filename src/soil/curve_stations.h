// Stations of the curve modes: the p-y report and the curve export evaluate
// the curve of a pile group at one depth at a time by placing the pile's node
// 1 there and marking the one layer to evaluate. Main thread only.
#pragma once

#include "model/storage.h"
#include "soil/soil.h"

namespace karvo {

// Node work arrays of one PYSOIL call in curve mode (zero deflections, no
// soil movement): views of NINC(p) + 1 nodes, at most 201.
struct curve_node_arrays {
  double y[MXLNOD + 1] = {}, es[MXLNOD + 1] = {}, ys1[MXLNOD + 1] = {}, ys2[MXLNOD + 1] = {},
         pm[MXLNOD + 1] = {}, p[MXLNOD + 1] = {};
  // Calls PYSOIL for group g with property set p on these arrays.
  void run(int p, int& istat, int g);
};

// Station of group g at the vertical coordinate x (a station within
// NODE_ON_BOUNDARY of the pile length of a layer boundary lies on it, at
// the top of the layer below): node 1 at x, node 2 one
// vertical increment of the pile below it (XNODV), the matching coordinates
// along the pile axis (XNODP, so that the section is looked up at the
// station), and the layer marks: layer L, the first whose bottom lies deeper
// than x, gets NDLAY1 = 1, every other layer NDLAY1 = 0, and NDLAY2 = 1 from
// L down (only NDLAY2(g, NLAYER) when no layer bottom lies deeper). Returns L,
// or 0 when no layer bottom lies deeper than x.
int set_curve_station(int g, double x);

// Equivalent depths for the curve modes: when a layer below the first that
// the pile of group g reaches has no equivalent depth yet (no analysis
// evaluated it), the pile is evaluated once as the analysis does it (nodes
// from the head at the pile's increment, zero deflection), which computes the
// equivalent depths (or the true depth of the layer top where the option is
// off). istat: run status, passed to PYSOIL. Restores the mode words.
void prime_equivalent_depths(int g, int& istat);

}  // namespace karvo
