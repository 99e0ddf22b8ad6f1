// Shape functions, Jacobians and the Gauss rule of the plate elements.
#include <cmath>

#include <gtest/gtest.h>

#include "model/status.h"
#include "platecap/plate_support.h"
#include "platecap/platecap.h"
#include "runctl/channels.h"

namespace karvo {
namespace {

const double SN[9] = {-1, 1, 1, -1, 0, 1, 0, -1, 0};
const double TN[9] = {-1, -1, 1, 1, -1, 0, 1, 0, 0};
const double PTS[][2] = {{0.0, 0.0}, {0.3, -0.7}, {-0.9, 0.45}, {1.0, 0.2}, {-0.25, -1.0}};

class shape : public test::plate_dir {};

// Partition of unity, zero sum of derivatives, Kronecker property at the
// nodes, and derivatives equal to central differences of the values.
TEST_F(shape, ValuesAndDerivativesOfAllThreeElements) {
  plate_data& p = PLATE;
  for (int nn : {4, 8, 9}) {
    SCOPED_TRACE(nn);
    for (const auto& pt : PTS) {
      QSHAPE(pt[0], pt[1], nn);
      double sum = 0.0, ds = 0.0, dt = 0.0;
      double d0[2][9];
      for (int a = 1; a <= nn; ++a) {
        sum += p.SHPVAL(a);
        ds += p.SHPDER(1, a);
        dt += p.SHPDER(2, a);
        d0[0][a - 1] = p.SHPDER(1, a);
        d0[1][a - 1] = p.SHPDER(2, a);
      }
      EXPECT_NEAR(sum, 1.0, 1e-14);
      EXPECT_NEAR(ds, 0.0, 1e-14);
      EXPECT_NEAR(dt, 0.0, 1e-14);
      // Central differences (exact for the quadratics up to rounding).
      const double h = 1e-5;
      double plus[9], minus[9];
      for (int dir = 0; dir < 2; ++dir) {
        QSHAPE(pt[0] + (dir == 0 ? h : 0), pt[1] + (dir == 1 ? h : 0), nn);
        for (int a = 1; a <= nn; ++a) plus[a - 1] = p.SHPVAL(a);
        QSHAPE(pt[0] - (dir == 0 ? h : 0), pt[1] - (dir == 1 ? h : 0), nn);
        for (int a = 1; a <= nn; ++a) minus[a - 1] = p.SHPVAL(a);
        for (int a = 0; a < nn; ++a) EXPECT_NEAR((plus[a] - minus[a]) / (2 * h), d0[dir][a], 1e-9) << a + 1;
      }
    }
    for (int b = 1; b <= nn; ++b) {
      QSHAPE(SN[b - 1], TN[b - 1], nn);
      for (int a = 1; a <= nn; ++a) EXPECT_DOUBLE_EQ(p.SHPVAL(a), a == b ? 1.0 : 0.0) << a << " at " << b;
    }
  }
  // Values computed by hand.
  QSHAPE(0.5, 0.0, 4);
  EXPECT_DOUBLE_EQ(p.SHPDER(2, 1), -0.125);  // -(1 - 0.5)/4
  QSHAPE(0.5, 0.5, 9);
  EXPECT_DOUBLE_EQ(p.SHPDER(1, 9), -0.75);   // -2 s (1 - t^2)
  QSHAPE(0.5, 0.0, 9);
  EXPECT_DOUBLE_EQ(p.SHPDER(2, 5), -0.375);  // L(s,0) L'(t,-1) = 0.75 x (-0.5)
  QSHAPE(0.0, 0.0, 8);
  EXPECT_DOUBLE_EQ(p.SHPVAL(1), -0.25);
  EXPECT_DOUBLE_EQ(p.SHPVAL(5), 0.5);
  // No shape functions for another node count.
  QSHAPE(0.2, 0.2, 6);
  for (int a = 1; a <= 9; ++a) EXPECT_EQ(p.SHPVAL(a), 0.0);
}

// Fills ELXY with the nodes of the parent element mapped by f.
template <class F>
void map_parent(int nn, F f) {
  for (int a = 1; a <= nn; ++a) {
    double x, y;
    f(SN[a - 1], TN[a - 1], x, y);
    PLATE.ELXY(1, a) = x;
    PLATE.ELXY(2, a) = y;
  }
}

TEST_F(shape, SquareElementJacobian) {
  plate_data& p = PLATE;
  ASSERT_TRUE(chan_open(LUPLST, "p.pls", open_kind::emptied));
  p.NDIME = 2;
  const double h = 3.0;
  for (int nn : {4, 8, 9}) {
    p.NNODE = nn;
    map_parent(nn, [h](double s, double t, double& x, double& y) {
      x = 10.0 + h * (s + 1) / 2;
      y = -2.0 + h * (t + 1) / 2;
    });
    QSHAPE(0.3, -0.6, nn);
    double det = 0.0;
    ASSERT_EQ(JACOB2(1, det, 4), ST_OK);
    EXPECT_NEAR(det, h * h / 4, 1e-13);
    EXPECT_NEAR(p.GPTXY(1, 4), 10.0 + h * 1.3 / 2, 1e-13);
    EXPECT_NEAR(p.GPTXY(2, 4), -2.0 + h * 0.4 / 2, 1e-13);
    for (int a = 1; a <= nn; ++a) {
      EXPECT_NEAR(p.SHPDXY(1, a), 2 / h * p.SHPDER(1, a), 1e-13);
      EXPECT_NEAR(p.SHPDXY(2, a), 2 / h * p.SHPDER(2, a), 1e-13);
    }
  }
}

// A distorted 8-node element with a curved side, rotated: the determinant
// integrated over the Gauss points is its area (by the shoelace formula of
// its boundary sampled finely), and the Cartesian derivatives reproduce the
// gradient of a linear field exactly.
TEST_F(shape, DistortedElementAreaAndGradient) {
  plate_data& p = PLATE;
  ASSERT_TRUE(chan_open(LUPLST, "p.pls", open_kind::emptied));
  p.NDIME = 2;
  p.NNODE = 8;
  p.NGAUS = 3;
  GAUSPW();
  // Nodes: a trapezoid with side 2-3 bowed outwards, rotated by 35 degrees.
  const double xs[8] = {0.0, 4.0, 3.0, 0.5, 2.0, 3.9, 1.8, 0.2};
  const double ys[8] = {0.0, 0.5, 3.0, 2.5, 0.1, 1.7, 2.8, 1.3};
  const double c = std::cos(0.61), s = std::sin(0.61);
  for (int a = 1; a <= 8; ++a) {
    p.ELXY(1, a) = c * xs[a - 1] - s * ys[a - 1];
    p.ELXY(2, a) = s * xs[a - 1] + c * ys[a - 1];
  }
  double area = 0.0;
  int k = 0;
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) {
      QSHAPE(p.GAUSPT(i), p.GAUSPT(j), 8);
      double det = 0.0;
      ASSERT_EQ(JACOB2(1, det, ++k), ST_OK);
      area += det * p.GAUSWT(i) * p.GAUSWT(j);
      // Linear field f = 2x - 5y + 1 sampled at the nodes.
      double fx = 0.0, fy = 0.0;
      for (int a = 1; a <= 8; ++a) {
        const double f = 2 * p.ELXY(1, a) - 5 * p.ELXY(2, a) + 1;
        fx += p.SHPDXY(1, a) * f;
        fy += p.SHPDXY(2, a) * f;
      }
      EXPECT_NEAR(fx, 2.0, 1e-12);
      EXPECT_NEAR(fy, -5.0, 1e-12);
    }
  // The boundary traced through the quadratic sides.
  double shoelace = 0.0;
  const int n = 4000;
  auto boundary = [&](double u, double& x, double& y) {
    const int side = std::min(3, static_cast<int>(u));
    const double r = 2 * (u - side) - 1;  // -1 to 1 along the side
    const double sv[4][2] = {{r, -1}, {1, r}, {-r, 1}, {-1, -r}};
    QSHAPE(sv[side][0], sv[side][1], 8);
    x = y = 0.0;
    for (int a = 1; a <= 8; ++a) {
      x += p.SHPVAL(a) * p.ELXY(1, a);
      y += p.SHPVAL(a) * p.ELXY(2, a);
    }
  };
  for (int i = 0; i < n; ++i) {
    double x0, y0, x1, y1;
    boundary(4.0 * i / n, x0, y0);
    boundary(4.0 * (i + 1) / n, x1, y1);
    shoelace += 0.5 * (x0 * y1 - x1 * y0);
  }
  // The 3-point weights sum to 2.00000006, so the rule carries that error.
  EXPECT_NEAR(area, shoelace, 1e-6 * shoelace);
}

// Clockwise numbering: negative determinant, the message with the element
// number, and a failure status.
TEST_F(shape, ClockwiseElementFails) {
  plate_data& p = PLATE;
  ASSERT_TRUE(chan_open(LUPLST, "p.pls", open_kind::emptied));
  p.NDIME = 2;
  p.NNODE = 4;
  const double h = 2.0;
  map_parent(4, [h](double s, double t, double& x, double& y) {
    x = h * (t + 1) / 2;  // s and t swapped: clockwise in (x, y)
    y = h * (s + 1) / 2;
  });
  QSHAPE(0.0, 0.0, 4);
  double det = 1.0;
  EXPECT_EQ(JACOB2(17, det, 1), ST_PLATE_JACOBIAN);
  EXPECT_DOUBLE_EQ(det, -h * h / 4);
  chan_close(LUPLST);
  const std::vector<std::string> want = {"", "", " PROGRAM HALTED IN SUBROUTINE JACOB2",
                                         "            ZERO OR NEGATIVE AREA",
                                         "           ELEMENT NUMBER    17"};
  EXPECT_EQ(listing_lines(), want);
}

// The Gauss rules integrate polynomials of degree 2n - 1 (to the single
// precision of their constants) and mirror their points.
TEST_F(shape, GaussRules) {
  plate_data& p = PLATE;
  for (int ng = 1; ng <= 3; ++ng) {
    p.NGAUS = ng;
    GAUSPW();
    for (int deg = 0; deg <= 2 * ng - 1; ++deg) {
      double q = 0.0;
      for (int i = 1; i <= ng; ++i) q += p.GAUSWT(i) * std::pow(p.GAUSPT(i), deg);
      const double exact = deg % 2 ? 0.0 : 2.0 / (deg + 1);
      EXPECT_NEAR(q, exact, 2e-7) << ng << " " << deg;
    }
    for (int i = 1; i <= ng; ++i) EXPECT_EQ(p.GAUSPT(i), -p.GAUSPT(ng + 1 - i));
  }
  EXPECT_EQ(p.GAUSPT(1), -double(0.77459669f));
  EXPECT_EQ(p.GAUSWT(1) + p.GAUSWT(2) + p.GAUSWT(3), double(0.55555558f) * 2 + double(0.88888890f));
}

}  // namespace
}  // namespace karvo
