// Point location in the plate mesh, and the Gauss-Legendre rule.
#include <algorithm>
#include <cmath>

#include "model/platedata.h"
#include "platecap/platecap.h"

namespace karvo {

namespace {

constexpr int MAXSTEP = 50;          // Newton steps per point and element
constexpr double TOLSTEP = 1.0E-10;  // step of s and t that counts as converged
// A converged point this far outside the parent square (in s or t) still
// lies in the element: a point on a shared side or corner, computed in
// floating point, must not fall between two elements.
constexpr double TOLEDGE = 1.0E-9;

// True when every node of element e is a node of the mesh.
bool nodes_valid(const plate_data& p, int e) {
  for (int a = 1; a <= p.NNODE; ++a) {
    const int n = p.IELNOD((e - 1) * p.NNODE + a);
    if (n < 1 || n > p.NPOIN) return false;
  }
  return true;
}

// Newton iteration of the isoparametric map of the element in ELXY for the
// point (x, y). True with its local coordinates (s, t) when it converges
// inside the element (sides included).
bool point_in_element(double x, double y, double& s_out, double& t_out) {
  plate_data& p = PLATE;
  double s = 0.0, t = 0.0;
  for (int step = 1; step <= MAXSTEP; ++step) {
    // Shape functions, position and Jacobian at (s, t).
    QSHAPE(s, t, p.NNODE);
    double xs = 0.0, ys = 0.0, j11 = 0.0, j12 = 0.0, j21 = 0.0, j22 = 0.0;
    for (int a = 1; a <= p.NNODE; ++a) {
      xs += p.SHPVAL(a) * p.ELXY(1, a);
      ys += p.SHPVAL(a) * p.ELXY(2, a);
      j11 += p.SHPDER(1, a) * p.ELXY(1, a);
      j12 += p.SHPDER(1, a) * p.ELXY(2, a);
      j21 += p.SHPDER(2, a) * p.ELXY(1, a);
      j22 += p.SHPDER(2, a) * p.ELXY(2, a);
    }
    // The 2 x 2 system [j11 j21; j12 j22] (ds, dt) = (rx, ry), solved by
    // its determinant: a singular map gives the point up for this element.
    const double rx = x - xs, ry = y - ys;
    const double det = j11 * j22 - j12 * j21;
    if (!(std::fabs(det) > 0.0) || !std::isfinite(det)) return false;
    const double ds = (rx * j22 - j21 * ry) / det;
    const double dt = (j11 * ry - j12 * rx) / det;
    const double s_old = s, t_old = t;
    s += ds;
    t += dt;
    if (!std::isfinite(s) || !std::isfinite(t)) return false;
    // Converged, from the second step on, when both steps are below the
    // tolerance relative to the coordinate (absolute below 1).
    if (step >= 2 && std::fabs(ds) < TOLSTEP * std::max(1.0, std::fabs(s_old)) &&
        std::fabs(dt) < TOLSTEP * std::max(1.0, std::fabs(t_old))) {
      if (std::fabs(s) > 1.0 + TOLEDGE || std::fabs(t) > 1.0 + TOLEDGE) return false;
      s_out = std::clamp(s, -1.0, 1.0);
      t_out = std::clamp(t, -1.0, 1.0);
      return true;
    }
  }
  return false;
}

}  // namespace

// LOCPNT: element and local coordinates of the points of one point section.
//   n     (in) number of points
//   pos   (in/out) 2 n values: x, y of point k at 2k - 1, 2k on entry;
//         s, t in its element for every located point on return
//   elem  (out) n values: the element holding point k, 0 when none does
// Reads NELEM, NNODE, NPOIN, IELNOD, XPOIN; writes ELXY, SHPVAL, SHPDER.
// Elements are tried in number order and a located point is not tried
// again, so a point on a side or corner shared by several elements goes to
// the lowest-numbered one. The map's 2 x 2 system is solved through its
// determinant, so elements of any orientation are searched; an element with
// a node outside the mesh is passed over (the mesh check reports it). A
// point in no element keeps its x, y and element 0.
void LOCPNT(int n, farray<double, 1>& pos, farray<int, 1>& elem) {
  plate_data& p = PLATE;
  // Step 1.
  for (int k = 1; k <= n; ++k) elem(k) = 0;
  // Step 2: elements in number order while points remain.
  int located = 0;
  for (int e = 1; e <= p.NELEM && located < n; ++e) {
    if (p.NNODE < 1 || p.NNODE > MXNODE || !nodes_valid(p, e)) continue;
    element_xy(e);
    for (int k = 1; k <= n; ++k) {
      if (elem(k) >= 1) continue;
      double s = 0.0, t = 0.0;
      if (!point_in_element(pos(2 * k - 1), pos(2 * k), s, t)) continue;
      elem(k) = e;
      pos(2 * k - 1) = s;
      pos(2 * k) = t;
      ++located;
    }
  }
}

// GAUSPW: Gauss-Legendre positions and weights of the NGAUS-point rule
// (1 to 3 points per direction) into GAUSPT and GAUSWT. The constants are
// the single-precision values of 1/sqrt(3), sqrt(0.6), 5/9 and 8/9 carried
// as doubles; the first positions are stored and the others mirrored.
void GAUSPW() {
  plate_data& p = PLATE;
  const int ng = p.NGAUS;
  if (ng == 1) {
    p.GAUSPT(1) = 0.0;
    p.GAUSWT(1) = 2.0;
  } else if (ng == 2) {
    p.GAUSPT(1) = -double(0.57735026f);
    p.GAUSWT(1) = 1.0;
  } else if (ng == 3) {
    p.GAUSPT(1) = -double(0.77459669f);
    p.GAUSPT(2) = 0.0;
    p.GAUSWT(1) = double(0.55555558f);
    p.GAUSWT(2) = double(0.88888890f);
  } else {
    return;  // no rule: the control check has rejected the count
  }
  for (int i = 1; i <= ng / 2; ++i) {
    p.GAUSPT(ng + 1 - i) = -p.GAUSPT(i);
    p.GAUSWT(ng + 1 - i) = p.GAUSWT(i);
  }
}

}  // namespace karvo
