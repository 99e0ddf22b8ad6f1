// Load vector of the plate model at the current pseudo-time, and the small
// vector routines of the stepping.
#include <cmath>

#include "model/platedata.h"
#include "model/status.h"
#include "platecap/platecap.h"

namespace karvo {

namespace {

constexpr double TINY = 1.0E-30;  // smaller load values add nothing

// Adds v at local node a, freedom d of element e (when |v| >= TINY).
void add_load(plate_data& p, int e, int a, int d, double v) {
  if (std::fabs(v) >= TINY) p.ELFOR((e - 1) * p.NEVAB + (a - 1) * p.NDOFN + d) += v;
}

}  // namespace

void element_xy(int e) {
  plate_data& p = PLATE;
  for (int a = 1; a <= p.NNODE; ++a) {
    const int node = p.IELNOD((e - 1) * p.NNODE + a);
    p.ELXY(1, a) = p.XPOIN(2 * node - 1);
    p.ELXY(2, a) = p.XPOIN(2 * node);
  }
}

double plate_load_factor(double tcur) {
  const plate_data& p = PLATE;
  return p.TEND - p.TINI == 0.0 ? 1.0 : (tcur - p.TINI) / (p.TEND - p.TINI);
}

// PLOADV: the external loads at pseudo-time tcur into the element vectors.
// Reads the load arrays, the mesh and the Gauss rule of PLATE; adds into
// ELFOR (never clears it). Every value is scaled by the load factor, and a
// product below 1.0E-30 in magnitude adds nothing.
//   nodal loads        in the lowest-numbered element holding the node, at
//                      its first position there (so each is assembled once);
//   distributed loads  per unit area, integrated with the element's rule;
//   concentrated loads at the located point; a point in no element is
//                      skipped (it was reported when the data were read);
//   edge loads         intensities p1, p2 (corners) and p3 (middle node,
//                      elements of more than 4 nodes) along side m on one
//                      freedom, integrated over the side's length.
// Returns 0, or ST_PLATE_JACOBIAN from a distributed load's element.
int PLOADV(double tcur) {
  plate_data& p = PLATE;
  const double tf = plate_load_factor(tcur);
  const int nn = p.NNODE;
  // Nodal loads.
  for (int i = 1; i <= p.NNLOD; ++i) {
    const int node = p.INLOD(i);
    int fe = 0, fa = 0;
    for (int e = 1; e <= p.NELEM && fe == 0; ++e)
      for (int a = 1; a <= nn && fe == 0; ++a)
        if (p.IELNOD((e - 1) * nn + a) == node) {
          fe = e;
          fa = a;
        }
    if (fe == 0) continue;  // a node of no element (the mesh check refuses it)
    for (int d = 1; d <= p.NDOFN; ++d) add_load(p, fe, fa, d, tf * p.VNLOD((i - 1) * p.NDOFN + d));
  }
  // Distributed loads.
  for (int i = 1; i <= p.NDLOD; ++i) {
    const int e = p.IDLOD(i);
    element_xy(e);
    int igpt = 0;
    for (int a = 1; a <= p.NGAUS; ++a)
      for (int b = 1; b <= p.NGAUS; ++b) {
        QSHAPE(p.GAUSPT(a), p.GAUSPT(b), nn);
        double det = 0.0;
        if (const int st = JACOB2(e, det, ++igpt); st != ST_OK) return st;
        const double w = p.GAUSWT(a) * p.GAUSWT(b) * det;
        for (int k = 1; k <= nn; ++k)
          for (int d = 1; d <= p.NDOFN; ++d) {
            const double v = tf * p.VDLOD((i - 1) * p.NDOFN + d);
            if (std::fabs(v) >= TINY) add_load(p, e, k, d, p.SHPVAL(k) * w * v);
          }
      }
  }
  // Concentrated loads.
  for (int i = 1; i <= p.NCLOD; ++i) {
    const int e = p.ICLOD(i);
    if (e < 1) continue;
    QSHAPE(p.XCLOD(2 * i - 1), p.XCLOD(2 * i), nn);
    for (int k = 1; k <= nn; ++k)
      for (int d = 1; d <= p.NDOFN; ++d) {
        const double v = tf * p.VCLOD((i - 1) * p.NDOFN + d);
        if (std::fabs(v) >= TINY) add_load(p, e, k, d, p.SHPVAL(k) * v);
      }
  }
  // Edge loads.
  for (int i = 1; i <= p.NELOD; ++i) {
    const int e = p.IELOD(3 * i - 2), m = p.IELOD(3 * i - 1), d = p.IELOD(3 * i);
    element_xy(e);
    const int node[3] = {m, m % 4 + 1, m + 4};
    const int ns = nn > 4 ? 3 : 2;
    for (int g = 1; g <= p.NGAUS; ++g) {
      double n[3];
      const double len = side_shape(p, m, p.GAUSPT(g), nn, n);
      double q = 0.0;
      for (int c = 0; c < ns; ++c) q += n[c] * p.VELOD(3 * (i - 1) + c + 1);
      const double w = tf * q * p.GAUSWT(g) * len;
      for (int c = 0; c < ns; ++c) add_load(p, e, node[c], d, n[c] * w);
    }
  }
  return ST_OK;
}

void NORMNOD(const farray<double, 1>& v, double& tnorm, double& rnorm, int n) {
  double t = 0.0, r = 0.0;
  for (int node = 0; node < n / 6; ++node)
    for (int i = 1; i <= 6; ++i) {
      const double x = v(6 * node + i);
      (i <= 3 ? t : r) += x * x;
    }
  tnorm = std::sqrt(t);
  rnorm = std::sqrt(r);
}

void VADD(farray<double, 1>& a, const farray<double, 1>& b, int n) {
  for (int i = 1; i <= n; ++i) a(i) += b(i);
}

void VFILL(farray<double, 1>& a, int n, double x) {
  for (int i = 1; i <= n; ++i) a(i) = x;
}

void ASSEMV(const farray<double, 1>& e, farray<double, 1>& v) {
  const plate_data& p = PLATE;
  for (int el = 1; el <= p.NELEM; ++el)
    for (int k = 1; k <= p.NNODE; ++k) {
      const int node = p.IELNOD((el - 1) * p.NNODE + k);
      for (int d = 1; d <= p.NDOFN; ++d)
        v((node - 1) * p.NDOFN + d) += e((el - 1) * p.NEVAB + (k - 1) * p.NDOFN + d);
    }
}

}  // namespace karvo
