// The condensation kernel of the linear pile-head stiffness: a pile of N
// equal beam elements on nodal lateral springs, condensed element by element
// from the tip to the head, then released at the head by its connection to
// the cap. The space pile (six degrees of freedom per node) and the plane
// pile (three per node) differ only in the element matrix and in which
// degrees of freedom carry the springs; both call this kernel.
//
// Static condensation (Guyan reduction) of the lower node of each element:
// the running matrix Kr holds the stiffness of everything below the node it
// belongs to, so no matrix of the whole pile is built. A pivot that is
// exactly zero (a degree of freedom without stiffness, e.g. no bending
// stiffness in one plane) has its row and column set to zero and takes no
// part in the update; it is counted, and the caller warns.
//
// Matrices by columns (dense.h). Worker threads: yes (local storage only).
#pragma once

#include "pile/dense.h"

namespace karvo {

// Degrees of freedom per node of the space and the plane pile.
inline constexpr int HEAD_DOF_3D = 6;
inline constexpr int HEAD_DOF_2D = 3;

// Unit rigidities of the axial and torsional degrees of freedom in the chain
// (they only keep those pivots regular; the head takes the level's secant
// axial and torsional stiffness instead).
inline constexpr double UNIT_RIGIDITY = 1.0;
// Switch value of the element matrices that adds the axial-force terms.
inline constexpr int WITH_AXIAL_FORCE = 1;

// The lower triangle of the n x n matrix K copied from its upper triangle.
inline void mirror_upper(double* K, int n) {
  for (int j = 1; j <= n; ++j)
    for (int i = j + 1; i <= n; ++i) K[cm_at(i, j, n)] = K[cm_at(j, i, n)];
}

// What one pile-head computation met on its way; zero when nothing.
struct head_trouble {
  int zero_pivots = 0;   // zero pivots passed over in the element chain
  int zero_release = 0;  // pinned or elastic releases met with no rotational stiffness
};

// Kr (nd x nd) = stiffness at node 1 of the chain of elements k = N..1
// (element k joins node k + 1 below and node k above). element(k, Ke) fills
// the 2nd x 2nd matrix of element k, its lower node first. S[n - 1] is the
// spring of node n = 1..N + 1; it acts on each of the nlat degrees of freedom
// lat[0..nlat-1] (1-based) of its node; the tip spring enters with the first
// element, every other spring with the element below its node. N < 1 gives
// Kr = 0.
template <int nd, class Element>
void condense_pile_chain(int N, const double* S, const int* lat, int nlat, Element&& element,
                         double* Kr, head_trouble& trouble) {
  constexpr int ne = 2 * nd;
  for (int i = 0; i < nd * nd; ++i) Kr[i] = 0.0;
  double Ke[ne * ne];
  for (int k = N; k >= 1; --k) {
    // Step 1: the element itself.
    element(k, Ke);
    // Step 2: everything below its lower node.
    for (int j = 1; j <= nd; ++j)
      for (int i = 1; i <= nd; ++i) Ke[cm_at(i, j, ne)] += Kr[cm_at(i, j, nd)];
    // Step 3: the tip spring with the first element, the upper node's spring.
    for (int l = 0; l < nlat; ++l) {
      if (k == N) Ke[cm_at(lat[l], lat[l], ne)] += S[N];
      Ke[cm_at(nd + lat[l], nd + lat[l], ne)] += S[k - 1];
    }
    // Step 4: condense onto the upper node.
    int nz = 0;
    condense_passing_zero(Ke, Kr, ne, nd, nz);
    trouble.zero_pivots += nz;
  }
}

// Head connection of Kr (nd x nd) about one lateral axis, acting on its
// lateral displacement lat and rotation rot (1-based):
//   code 1, or 3 with sp exactly 0 (pinned): the rotation is released (the
//   moment at the head is zero): Kr(i, j) -= Kr(i, rot) Kr(rot, j) / Kr(rot, rot)
//   for i, j other than rot, then row and column rot are zero;
//   code 3 with sp != 0: a rotational spring sp in series with the head,
//   with f = 1 + Kr(rot, rot) / sp: Kr(lat, lat) -= Kr(lat, rot) Kr(rot, lat)
//   / (f sp), Kr(lat, rot), Kr(rot, lat) and Kr(rot, rot) divided by f;
//   any other code (fixed): Kr unchanged.
// A release without rotational stiffness (Kr(rot, rot) = 0, or f = 0) sets
// row and column rot to zero without the update and is counted.
void head_connection(double* Kr, int nd, int lat, int rot, int code, double sp,
                     head_trouble& trouble);

}  // namespace karvo
