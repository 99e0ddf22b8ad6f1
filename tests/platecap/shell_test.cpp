// Flat-shell element pass and the solved plate: element properties, patch
// tests, reactions against the load, and the simply supported square plate
// against the series solution.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "model/status.h"
#include "platecap/plate_support.h"
#include "platecap/platecap.h"

namespace karvo {
namespace {

using test::rect_plate;

class shell : public test::plate_dir {
 protected:
  // Element pass at the displacements now in ASDIS; nodal forces of the
  // element vectors (minus the internal forces) into RNODE.
  void pass() {
    plate_data& p = PLATE;
    p.ELFOR.zero();
    ASSERT_EQ(SHELSTF(), ST_OK);
    p.RNODE.zero();
    ASSEMV(p.ELFOR, p.RNODE);
  }
  // Sets the six freedoms of every node from f(x, y, u).
  template <class F>
  void displace(F f) {
    plate_data& p = PLATE;
    for (int n = 1; n <= p.NPOIN; ++n) {
      double u[6] = {};
      f(p.XPOIN(2 * n - 1), p.XPOIN(2 * n), u);
      for (int i = 0; i < 6; ++i) p.ASDIS(6 * (n - 1) + i + 1) = u[i];
    }
  }
};

// One square element: determinant, drilling stiffness G a^4 / (6 t) shared
// a quarter per node, a symmetric matrix, no force under rigid motions but
// the drilling moments of a rotation about the normal.
TEST_F(shell, SquareElementRigidMotionsAndDrilling) {
  rect_plate m;
  m.a = m.b = 2.0;
  m.build();
  plate_data& p = PLATE;
  const double g = m.E / (2 * (1 + m.nu)), kt = g * std::pow(m.a, 4) / (6 * m.t);
  pass();
  for (int r = 1; r <= 24; ++r)
    for (int c = 1; c <= 24; ++c) EXPECT_DOUBLE_EQ(p.ELSTF((r - 1) * 24 + c), p.ELSTF((c - 1) * 24 + r));
  // Exact up to the single-precision Gauss positions.
  for (int a = 1; a <= 4; ++a) EXPECT_NEAR(p.ELSTF((6 * a - 1) * 24 + 6 * a), kt / 4, 1e-7 * kt);
  const double scale = p.ELSTF(1);
  displace([](double, double, double* u) { u[0] = 1.0; u[1] = -2.0; u[2] = 3.0; });
  pass();
  for (int v = 1; v <= 24; ++v) EXPECT_NEAR(p.RNODE(v), 0.0, 1e-12 * scale);
  // Rotation about x: w = 0.01 y with theta2 = dw/dy.
  displace([](double, double y, double* u) { u[2] = 0.01 * y; u[4] = 0.01; });
  pass();
  for (int v = 1; v <= 24; ++v) EXPECT_NEAR(p.RNODE(v), 0.0, 1e-12 * scale);
  // Rotation beta about z: only the drilling moments.
  const double beta = 1e-3;
  displace([beta](double x, double y, double* u) { u[0] = -beta * y; u[1] = beta * x; u[5] = beta; });
  pass();
  for (int v = 1; v <= 24; ++v) EXPECT_NEAR(p.RNODE(v), v % 6 == 0 ? -kt / 4 * beta : 0.0, 1e-7 * kt * beta) << v;
}

// Membrane patch test: a linear in-plane field on a patch of distorted
// 4-node elements leaves the interior node unloaded, and every Gauss point
// carries the stresses D eps of the field.
TEST_F(shell, MembranePatchTest) {
  rect_plate m;
  m.nx = m.ny = 2;
  m.a = m.b = 2.0;
  m.build();
  plate_data& p = PLATE;
  const int centre = m.node(1, 1);
  p.XPOIN(2 * centre - 1) = 1.1;
  p.XPOIN(2 * centre) = 0.85;
  const double ex = 1e-3, ey = -2e-3, gxy = 5e-4;
  displace([=](double x, double y, double* u) {
    u[0] = ex * x + 0.5 * gxy * y;
    u[1] = ey * y + 0.5 * gxy * x;
  });
  pass();
  const double dm = m.E / (1 - m.nu * m.nu);
  const double sx = dm * (ex + m.nu * ey), sy = dm * (ey + m.nu * ex), txy = dm * (1 - m.nu) / 2 * gxy;
  for (int i = 1; i <= 6; ++i) EXPECT_NEAR(p.RNODE(6 * (centre - 1) + i), 0.0, 1e-9 * std::fabs(sx)) << i;
  // Stresses from the element stress records: STRMM times the membrane
  // displacements of each element at each of its Gauss points.
  for (int e = 1; e <= 4; ++e)
    for (int g = 1; g <= 4; ++g) {
      double s[3] = {};
      for (int a = 1; a <= 4; ++a)
        for (int f = 1; f <= 2; ++f) {
          const int node = p.IELNOD((e - 1) * 4 + a), var = 2 * (a - 1) + f;
          for (int c = 1; c <= 3; ++c)
            s[c - 1] += p.ELSREC((e - 1) * STRREC + 1215 + ((g - 1) * 18 + var - 1) * 3 + c) *
                        p.ASDIS(6 * (node - 1) + f);
        }
      EXPECT_NEAR(s[0], sx, 1e-9 * std::fabs(sx));
      EXPECT_NEAR(s[1], sy, 1e-9 * std::fabs(sx));
      EXPECT_NEAR(s[2], txy, 1e-9 * std::fabs(sx));
    }
}

// Bending patch test: a quadratic deflection with the rotations equal to
// its slopes, on 8-node elements of a sheared patch: constant curvature,
// no transverse shear, and the interior nodes unloaded.
TEST_F(shell, BendingPatchTest) {
  rect_plate m;
  m.nx = m.ny = 2;
  m.nnode = 8;
  m.a = m.b = 2.0;
  m.build();
  plate_data& p = PLATE;
  for (int n = 1; n <= p.NPOIN; ++n) p.XPOIN(2 * n - 1) += 0.4 * p.XPOIN(2 * n);
  const double c1 = 1e-3, c2 = -5e-4, c3 = 2e-4;
  displace([=](double x, double y, double* u) {
    u[2] = c1 * x * x + c2 * y * y + c3 * x * y;
    u[3] = 2 * c1 * x + c3 * y;
    u[4] = 2 * c2 * y + c3 * x;
  });
  pass();
  const double db = m.E * std::pow(m.t, 3) / (12 * (1 - m.nu * m.nu));
  const double k1 = -2 * c1, k2 = -2 * c2, k3 = -2 * c3;
  const double mx = db * (k1 + m.nu * k2), my = db * (k2 + m.nu * k1), mxy = db * (1 - m.nu) / 2 * k3;
  for (auto [i, j] : {std::pair{2, 1}, {1, 2}, {2, 2}, {3, 2}, {2, 3}})
    for (int f = 1; f <= 6; ++f) EXPECT_NEAR(p.RNODE(6 * (m.node(i, j) - 1) + f), 0.0, 1e-9 * std::fabs(mx)) << i << j << f;
  for (int e = 1; e <= 4; ++e)
    for (int g = 1; g <= 4; ++g) {
      double s[5] = {};
      for (int a = 1; a <= 8; ++a)
        for (int f = 1; f <= 3; ++f) {
          const int node = p.IELNOD((e - 1) * 8 + a), var = 3 * (a - 1) + f;
          for (int c = 1; c <= 5; ++c)
            s[c - 1] += p.ELSREC((e - 1) * STRREC + ((g - 1) * 27 + var - 1) * 5 + c) * p.ASDIS(6 * (node - 1) + 2 + f);
        }
      EXPECT_NEAR(s[0], mx, 1e-9 * std::fabs(mx));
      EXPECT_NEAR(s[1], my, 1e-9 * std::fabs(mx));
      EXPECT_NEAR(s[2], mxy, 1e-9 * std::fabs(mx));
      EXPECT_NEAR(s[3], 0.0, 1e-9 * std::fabs(mx));
      EXPECT_NEAR(s[4], 0.0, 1e-9 * std::fabs(mx));
    }
}

// Restrains freedom f (1 to 6) of node n with code 1 and value 0 in entry k.
void restrain(int k, int n, std::initializer_list<int> freedoms) {
  plate_data& p = PLATE;
  p.IVFIX(k) = n;
  for (int f : freedoms) p.KVFIX(6 * (k - 1) + f) = 1;
}

// Solves one linear step at the full load: element pass, loads, solver.
int solve() {
  plate_data& p = PLATE;
  p.ELFOR.zero();
  if (const int st = SHELSTF(); st != ST_OK) return st;
  if (const int st = PLOADV(1.0); st != ST_OK) return st;
  return FRSOLV(1.0);
}

// A plate on its four corners under a uniform load: the reactions carry the
// whole load and its moments about both axes.
TEST_F(shell, CornerReactionsBalanceTheLoad) {
  rect_plate m;
  m.nx = 3;
  m.ny = 2;
  m.nnode = 8;
  m.a = 3.0;
  m.b = 2.0;
  m.nvfix = 4;
  m.ndlod = 6;
  m.build();
  plate_data& p = PLATE;
  const double q = -2.5;
  for (int e = 1; e <= 6; ++e) {
    p.IDLOD(e) = e;
    p.VDLOD(6 * (e - 1) + 3) = q;
  }
  restrain(1, m.node(0, 0), {1, 2, 3, 6});
  restrain(2, m.node(m.gx(), 0), {2, 3});
  restrain(3, m.node(0, m.gy()), {3});
  restrain(4, m.node(m.gx(), m.gy()), {3});
  ASSERT_EQ(solve(), ST_OK);
  double fz = 0.0, mx = 0.0, my = 0.0;
  for (int k = 1; k <= 4; ++k) {
    const int n = p.IVFIX(k);
    const double r = p.RNODE(6 * (n - 1) + 3);
    fz += r;
    mx += r * p.XPOIN(2 * n - 1);
    my += r * p.XPOIN(2 * n);
  }
  const double load = q * m.a * m.b;
  EXPECT_NEAR(fz, -load, 1e-9 * std::fabs(load));
  EXPECT_NEAR(mx, -load * m.a / 2, 1e-9 * std::fabs(load));
  EXPECT_NEAR(my, -load * m.b / 2, 1e-9 * std::fabs(load));
  // Symmetry: the four corner reactions are equal.
  for (int k = 2; k <= 4; ++k) EXPECT_NEAR(p.RNODE(6 * (p.IVFIX(k) - 1) + 3), -load / 4, 1e-7 * std::fabs(load));
}

// Centre deflection of a simply supported square plate under a uniform load
// against the double series 16 q / (pi^6 D) sum 1 / (m n (m^2 + n^2)^2 / a^4)
// over odd m, n with alternating signs; the error shrinks as the mesh
// refines. Hard simple supports: w and the tangential rotation are held.
TEST_F(shell, SimplySupportedSquarePlateAgainstTheSeries) {
  const double a = 1.0, t = 0.01, E = 1.0E7, nu = 0.3, q = 1.0;
  const double d = E * t * t * t / (12 * (1 - nu * nu)), pi = std::acos(-1.0);
  double series = 0.0;
  for (int mm = 1; mm < 400; mm += 2)
    for (int nn = 1; nn < 400; nn += 2) {
      const double sgn = ((mm + nn) / 2 - 1) % 2 ? -1.0 : 1.0;
      series += sgn / (mm * nn * std::pow((mm * mm + nn * nn) / (a * a), 2));
    }
  series *= 16 * q / (std::pow(pi, 6) * d);
  EXPECT_NEAR(series * d / (q * a * a * a * a), 0.00406, 1e-5);  // the tabulated coefficient
  double last = 1.0;
  for (int n : {2, 4, 8}) {
    PLATE.reset();
    rect_plate m;
    m.nx = m.ny = n;
    m.nnode = 8;
    m.a = m.b = a;
    m.E = E;
    m.nu = nu;
    m.t = t;
    m.ndlod = n * n;
    m.nvfix = 4 * m.gx();
    m.build();
    plate_data& p = PLATE;
    for (int e = 1; e <= n * n; ++e) {
      p.IDLOD(e) = e;
      p.VDLOD(6 * (e - 1) + 3) = q;
    }
    int k = 0;
    for (int i = 0; i <= m.gx(); ++i)
      for (int j = 0; j <= m.gy(); ++j) {
        const bool xedge = i == 0 || i == m.gx(), yedge = j == 0 || j == m.gy();
        if (!xedge && !yedge) continue;
        if (xedge && yedge) restrain(++k, m.node(i, j), {1, 2, 3, 4, 5, 6});
        else if (xedge) restrain(++k, m.node(i, j), {1, 2, 3, 5, 6});
        else restrain(++k, m.node(i, j), {1, 2, 3, 4, 6});
      }
    ASSERT_EQ(k, m.nvfix);
    ASSERT_EQ(solve(), ST_OK) << n;
    const double wc = p.DSDIS(6 * (m.node(m.gx() / 2, m.gy() / 2) - 1) + 3);
    const double err = std::fabs(wc - series) / series;
    EXPECT_LT(err, last) << n;
    last = err;
  }
  EXPECT_LT(last, 5e-3);
}

}  // namespace
}  // namespace karvo
