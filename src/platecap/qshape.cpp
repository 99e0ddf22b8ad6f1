// Shape functions and isoparametric mapping of the plate elements.
//
// Isoparametric quadrilaterals of 4 (bilinear), 8 (serendipity) and 9
// (Lagrange) nodes over the parent square -1 <= s, t <= 1. Local node order:
// corners 1 (-1,-1), 2 (1,-1), 3 (1,1), 4 (-1,1), counter-clockwise; mid-side
// nodes 5 (0,-1), 6 (1,0), 7 (0,1), 8 (-1,0); centre node 9 (0,0).
#include "model/platedata.h"
#include "platecap/platecap.h"
#include "runctl/channels.h"
#include "runctl/format_items.h"
#include "model/status.h"

namespace karvo {

namespace {

// Parent coordinates of the nine local nodes.
constexpr double SNODE[MXNODE] = {-1.0, 1.0, 1.0, -1.0, 0.0, 1.0, 0.0, -1.0, 0.0};
constexpr double TNODE[MXNODE] = {-1.0, -1.0, 1.0, 1.0, -1.0, 0.0, 1.0, 0.0, 0.0};

// One-dimensional quadratic Lagrange function of the node at xa (-1, 0, 1)
// and its derivative.
double lagr(double x, double xa) {
  if (xa < 0.0) return x * (x - 1.0) / 2.0;
  if (xa > 0.0) return x * (x + 1.0) / 2.0;
  return 1.0 - x * x;
}
double dlagr(double x, double xa) {
  if (xa < 0.0) return (2.0 * x - 1.0) / 2.0;
  if (xa > 0.0) return (2.0 * x + 1.0) / 2.0;
  return -2.0 * x;
}

}  // namespace

// QSHAPE: shape functions N_a(s, t) and their local derivatives.
//   s, t   (in) local coordinates, -1 to 1 inside the element
//   nnode  (in) nodes of the element: 4, 8 or 9
// Writes SHPVAL(a) and SHPDER(1, a) = dN_a/ds, SHPDER(2, a) = dN_a/dt for
// a = 1 to nnode. Another node count has no shape functions: both tables
// are cleared, so that the mapping sees a zero determinant.
void QSHAPE(const double& s, const double& t, const int& nnode) {
  plate_data& p = PLATE;
  if (nnode != 4 && nnode != 8 && nnode != 9) {
    p.SHPVAL.zero();
    p.SHPDER.zero();
    return;
  }
  for (int a = 1; a <= nnode; ++a) {
    const double sa = SNODE[a - 1], ta = TNODE[a - 1];
    double n, ds, dt;
    if (nnode == 4) {
      // Bilinear.
      n = (1.0 + s * sa) * (1.0 + t * ta) / 4.0;
      ds = sa * (1.0 + t * ta) / 4.0;
      dt = ta * (1.0 + s * sa) / 4.0;
    } else if (nnode == 8) {
      // Serendipity: corners, then the mid-side nodes of the sides along s
      // (5, 7) and along t (6, 8).
      if (a <= 4) {
        n = (1.0 + s * sa) * (1.0 + t * ta) * (s * sa + t * ta - 1.0) / 4.0;
        ds = sa * (1.0 + t * ta) * (2.0 * s * sa + t * ta) / 4.0;
        dt = ta * (1.0 + s * sa) * (s * sa + 2.0 * t * ta) / 4.0;
      } else if (sa == 0.0) {
        n = (1.0 - s * s) * (1.0 + t * ta) / 2.0;
        ds = -s * (1.0 + t * ta);
        dt = ta * (1.0 - s * s) / 2.0;
      } else {
        n = (1.0 + s * sa) * (1.0 - t * t) / 2.0;
        ds = sa * (1.0 - t * t) / 2.0;
        dt = -t * (1.0 + s * sa);
      }
    } else {
      // Lagrange: products of the one-dimensional quadratics.
      n = lagr(s, sa) * lagr(t, ta);
      ds = dlagr(s, sa) * lagr(t, ta);
      dt = lagr(s, sa) * dlagr(t, ta);
    }
    p.SHPVAL(a) = n;
    p.SHPDER(1, a) = ds;
    p.SHPDER(2, a) = dt;
  }
}

// JACOB2: isoparametric map at the current point.
//   ielem  (in) element number, for the message only
//   djacb  (out) Jacobian determinant: the element's area per unit area of
//          the parent square at the point
//   kgasp  (in) Gauss point number, 1 to 9: the column of GPTXY written
// Reads SHPVAL, SHPDER (QSHAPE at the point), ELXY (node x in row 1, y in
// row 2), NDIME, NNODE; writes GPTXY(., kgasp) and SHPDXY. Returns 0, or
// ST_PLATE_JACOBIAN after the message in the plate listing file when the
// determinant is not positive (degenerate or clockwise element).
int JACOB2(const int& ielem, double& djacb, const int& kgasp) {
  plate_data& p = PLATE;
  const int nn = p.NNODE >= 1 && p.NNODE <= MXNODE ? p.NNODE : 0;
  // Step 1: position of the point.
  for (int i = 1; i <= p.NDIME && i <= 2; ++i) {
    double x = 0.0;
    for (int a = 1; a <= nn; ++a) x += p.SHPVAL(a) * p.ELXY(i, a);
    p.GPTXY(i, kgasp) = x;
  }
  // Step 2: J(i, j) = sum over a of dN_a/d(s, t)_i times x_j.
  double xjacm[2][2];
  for (int i = 1; i <= 2; ++i)
    for (int j = 1; j <= 2; ++j) {
      double v = 0.0;
      for (int a = 1; a <= nn; ++a) v += p.SHPDER(i, a) * p.ELXY(j, a);
      xjacm[i - 1][j - 1] = v;
    }
  // Steps 3 and 4: determinant; zero, negative or not a number fails.
  djacb = xjacm[0][0] * xjacm[1][1] - xjacm[0][1] * xjacm[1][0];
  if (!(djacb > 0.0)) {
    chan_line(LUPLST, "");
    chan_line(LUPLST, "");
    chan_line(LUPLST, " PROGRAM HALTED IN SUBROUTINE JACOB2");
    chan_line(LUPLST, fmt_x(11) + " ZERO OR NEGATIVE AREA");
    chan_line(LUPLST, fmt_x(10) + " ELEMENT NUMBER " + fmt_i(5, ielem));
    return ST_PLATE_JACOBIAN;
  }
  // Step 5: inverse.
  const double xjaci[2][2] = {{xjacm[1][1] / djacb, -xjacm[0][1] / djacb},
                              {-xjacm[1][0] / djacb, xjacm[0][0] / djacb}};
  // Step 6: Cartesian derivatives.
  for (int i = 1; i <= 2; ++i)
    for (int a = 1; a <= nn; ++a)
      p.SHPDXY(i, a) = xjaci[i - 1][0] * p.SHPDER(1, a) + xjaci[i - 1][1] * p.SHPDER(2, a);
  return ST_OK;
}

}  // namespace karvo
