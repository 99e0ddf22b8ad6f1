// Case loads on the nodes: the distributed lateral loads and the soil
// movement of the current case, held per pile group as profiles of points
// (distance from the head along the pile, value), interpolated onto the nodes
// of the pile being solved.
//
// Boundary rule: a node before the first abscissa or after the last, by more
// than TOLPRF, gets 0; a node within TOLPRF of an end counts as on it (node
// coordinates are built by repeated addition, so the tip of a pile whose
// profile ends at the pile length may lie a rounding error beyond it). A node
// on the first abscissa takes the first bracket, one on the last is inside;
// two abscissae closer than TOLPRF form a step and a node on it gets the mean
// of the two values. A profile of one point gives its value at its abscissa
// and 0 elsewhere (no second point is read).
//
// Reads the profile tables of the current case (DLDEP, DLNODY, DLNODZ, NDLNOD,
// SMDEP, SMNODY, SMNODZ, NSMNOD), XNODP, XHEAD, IPROP, NINC and TOLPRF; writes
// only the caller's array. Worker threads: yes.
#include "model/prepared.h"
#include "model/runstate.h"
#include "model/storage.h"
#include "pile/pile.h"

namespace karvo {

namespace {

// v[n-1], n = 1..NINC+1 of group g, from the profile X(g, k), Y(g, k), k = 1..K.
void profile_on_nodes(int g, const r2& X, const r2& Y, int K, double* v) {
  const int nn = PREP.NINC(WORK.IPROP(g)) + 1;
  if (K > MXLNOD) K = MXLNOD;
  const double tol = RUN.TOLPRF;
  int j = 2;
  for (int n = 1; n <= nn; ++n) {
    double x = WORK.XNODP(g, n) - WORK.XHEAD(g);
    if (K < 1 || x < X(g, 1) - tol || x > X(g, K) + tol) {
      v[n - 1] = 0.0;
      continue;
    }
    if (x < X(g, 1)) x = X(g, 1);
    if (x > X(g, K)) x = X(g, K);
    if (K == 1) {  // x is the single abscissa
      v[n - 1] = Y(g, 1);
      continue;
    }
    while (j < K && X(g, j) < x) ++j;
    const double d = X(g, j) - X(g, j - 1);
    if (d < tol && d > -tol) v[n - 1] = 0.5 * (Y(g, j) + Y(g, j - 1));
    else v[n - 1] = Y(g, j - 1) + (x - X(g, j - 1)) * (Y(g, j) - Y(g, j - 1)) / d;
  }
}

void clear_nodes(int g, double* v) {
  const int nn = PREP.NINC(WORK.IPROP(g)) + 1;
  for (int n = 1; n <= nn; ++n) v[n - 1] = 0.0;
}

}  // namespace

void DLOADY(int, int g, double* v) { profile_on_nodes(g, WORK.DLDEP, WORK.DLNODY, WORK.NDLNOD(g), v); }
void DLOADZ(int, int g, double* v) { profile_on_nodes(g, WORK.DLDEP, WORK.DLNODZ, WORK.NDLNOD(g), v); }
void SMOVY(int, int g, double* v) { profile_on_nodes(g, WORK.SMDEP, WORK.SMNODY, WORK.NSMNOD(g), v); }
void SMOVZ(int, int g, double* v) { profile_on_nodes(g, WORK.SMDEP, WORK.SMNODZ, WORK.NSMNOD(g), v); }
void ZNODES1(int g, double* v) { clear_nodes(g, v); }
void ZNODES2(int g, double* v) { clear_nodes(g, v); }
void ZNODES3(int g, double* v) { clear_nodes(g, v); }

}  // namespace karvo
