// Location of points in the plate mesh.
#include <cmath>

#include <gtest/gtest.h>

#include "platecap/plate_support.h"
#include "platecap/platecap.h"

namespace karvo {
namespace {

using test::set_mesh;

class locate : public test::plate_dir {
 protected:
  // Locates the given points; returns their elements, leaves s, t in pos_.
  std::vector<int> run(const std::vector<double>& xy) {
    const int n = static_cast<int>(xy.size() / 2);
    pos_.declare("POS", std::pair{1, 2 * n});
    elem_.declare("ELEM", std::pair{1, n});
    EXPECT_TRUE(pos_.allocate() && elem_.allocate());
    for (int i = 0; i < 2 * n; ++i) pos_(i + 1) = xy[static_cast<std::size_t>(i)];
    LOCPNT(n, pos_, elem_);
    std::vector<int> e;
    for (int k = 1; k <= n; ++k) e.push_back(elem_(k));
    return e;
  }
  farray<double, 1> pos_;
  farray<int, 1> elem_;
};

// Bilinear map of a quadrilateral by hand: the point of (s, t).
void bilinear(const double (&x)[4], const double (&y)[4], double s, double t, double& px, double& py) {
  const double n[4] = {(1 - s) * (1 - t) / 4, (1 + s) * (1 - t) / 4, (1 + s) * (1 + t) / 4,
                       (1 - s) * (1 + t) / 4};
  px = py = 0;
  for (int a = 0; a < 4; ++a) {
    px += n[a] * x[a];
    py += n[a] * y[a];
  }
}

// Elements of any orientation: numbered so that local s runs along global y
// (the Jacobian's diagonal is zero), rotated by 150 degrees, and a distorted
// trapezoid. A point given by its (s, t) is found with those (s, t).
TEST_F(locate, RotatedAndDistortedElements) {
  struct elem_case {
    const char* what;
    double x[4], y[4];
  };
  const double c = std::cos(2.618), s = std::sin(2.618);
  const elem_case cases[] = {
      {"s along y", {2, 2, 0, 0}, {0, 3, 3, 0}},
      {"rotated 150 degrees", {0, 2 * c, 2 * c - 2 * s, -2 * s}, {0, 2 * s, 2 * s + 2 * c, 2 * c}},
      {"distorted", {0, 5, 3.5, 0.7}, {0, 1, 4, 2.2}},
  };
  const double st[][2] = {{0.3, -0.4}, {-0.95, 0.9}, {0.0, 0.0}, {1.0, 0.25}};
  for (const elem_case& ec : cases) {
    SCOPED_TRACE(ec.what);
    set_mesh(4, {ec.x[0], ec.y[0], ec.x[1], ec.y[1], ec.x[2], ec.y[2], ec.x[3], ec.y[3]}, {1, 2, 3, 4});
    std::vector<double> xy;
    for (const auto& p : st) {
      double px, py;
      bilinear(ec.x, ec.y, p[0], p[1], px, py);
      xy.push_back(px);
      xy.push_back(py);
    }
    EXPECT_EQ(run(xy), (std::vector<int>{1, 1, 1, 1}));
    for (int k = 0; k < 4; ++k) {
      EXPECT_NEAR(pos_(2 * k + 1), st[k][0], 1e-12);
      EXPECT_NEAR(pos_(2 * k + 2), st[k][1], 1e-12);
    }
  }
}

// An 8-node element whose mid-side nodes sit off the middle of straight
// sides: the map is not linear, and the point still comes back.
TEST_F(locate, EightNodeElementWithShiftedMidsideNodes) {
  const std::vector<double> xy = {0, 0, 4, 0, 4, 4, 0, 4, 1.2, 0, 4, 2.7, 1.5, 4, 0, 1.1};
  set_mesh(8, xy, {1, 2, 3, 4, 5, 6, 7, 8});
  // The point of (s, t) = (0.4, -0.3), mapped with the element's own
  // functions: x along side 1-2 follows a quadratic through 0, 1.2, 4.
  QSHAPE(0.4, -0.3, 8);
  double px = 0, py = 0;
  for (int a = 1; a <= 8; ++a) {
    px += PLATE.SHPVAL(a) * xy[2 * (a - 1)];
    py += PLATE.SHPVAL(a) * xy[2 * (a - 1) + 1];
  }
  EXPECT_EQ(run({px, py}), std::vector<int>{1});
  EXPECT_NEAR(pos_(1), 0.4, 1e-10);
  EXPECT_NEAR(pos_(2), -0.3, 1e-10);
}

// Two unit squares side by side: a point on the shared side and one at a
// shared corner go to element 1 (tried first), a point on element 2's far
// side to element 2, points outside the mesh to no element with their x, y
// kept.
TEST_F(locate, EdgesCornersAndOutside) {
  set_mesh(4, {0, 0, 1, 0, 2, 0, 0, 1, 1, 1, 2, 1}, {1, 2, 5, 4, 2, 3, 6, 5});
  const std::vector<double> xy = {1.0, 0.3, 1.0, 1.0, 2.0, 0.5, 2.0 + 1e-6, 0.5, -3.0, 7.0, 1.0 / 3.0, 1.0};
  EXPECT_EQ(run(xy), (std::vector<int>{1, 1, 2, 0, 0, 1}));
  EXPECT_DOUBLE_EQ(pos_(1), 1.0);
  EXPECT_NEAR(pos_(2), -0.4, 1e-14);
  EXPECT_DOUBLE_EQ(pos_(3), 1.0);
  EXPECT_DOUBLE_EQ(pos_(4), 1.0);
  EXPECT_DOUBLE_EQ(pos_(5), 1.0);
  EXPECT_NEAR(pos_(6), 0.0, 1e-14);
  EXPECT_EQ(pos_(7), 2.0 + 1e-6);  // not located: x, y as given
  EXPECT_EQ(pos_(9), -3.0);
  EXPECT_EQ(pos_(10), 7.0);
  EXPECT_LE(pos_(12), 1.0);  // on the top side, never beyond it
}

// An element with a node outside the mesh is passed over, never indexed.
TEST_F(locate, ElementWithBadNodeIsSkipped) {
  set_mesh(4, {0, 0, 1, 0, 1, 1, 0, 1}, {1, 2, 3, 0});
  EXPECT_EQ(run({0.5, 0.5}), std::vector<int>{0});
}

}  // namespace
}  // namespace karvo
