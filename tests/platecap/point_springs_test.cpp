// Springs at points inside elements: a concentrated support spring acts at
// its point, as the same spring on a node of a mesh that has a node there;
// the final pile pass traces its plate and head displacements as tagged
// lines.
#include <cmath>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "model/options.h"
#include "model/status.h"
#include "platecap/plate_support.h"
#include "platecap/platecap.h"
#include "runctl/channels.h"

namespace karvo {

using test::read_lines;

// A square plate of side 4 m, n by n 8-node elements, nodes row by row on
// the half-element grid (element centres left out), w held on all four
// edges (u and v at (0, 0), v at (4, 0)), a uniform load of q along -z on
// every element, and a spring k on w at the point (px, py). One linear step.
std::string square_plate(int n, double k, double px, double py) {
  constexpr double SIDE = 4.0, Q = 10.0;
  const int g = 2 * n;  // grid intervals
  std::vector<int> id(static_cast<std::size_t>((g + 1) * (g + 1)), 0);
  std::ostringstream nodes, fix;
  nodes.precision(17);
  int npoin = 0, nvfix = 0;
  for (int j = 0; j <= g; ++j)
    for (int i = 0; i <= g; ++i) {
      if (i % 2 == 1 && j % 2 == 1) continue;
      const int nd = id[static_cast<std::size_t>(j * (g + 1) + i)] = ++npoin;
      nodes << nd << " " << nd << " " << SIDE * i / g << " " << SIDE * j / g << "\n";
      if (i == 0 || j == 0 || i == g || j == g) {
        const int u = i == 0 && j == 0, v = j == 0 && (i == 0 || i == g);
        fix << nd << " " << u << " " << v << " 1 0 0 0 0 0 0 0 0 0\n";
        ++nvfix;
      }
    }
  auto at = [&](int i, int j) { return id[static_cast<std::size_t>(j * (g + 1) + i)]; };
  std::ostringstream f;
  f.precision(17);
  f << "SQUARE PLATE WITH A POINT SPRING\n";
  f << npoin << " " << n * n << " 1 8 2 " << nvfix << " 0 0 " << n * n << " 0 0 1 0 0 0 0\n";
  f << "1.0 0.0 1.0 0.1 5 0.0\n";
  for (int ey = 0, e = 0; ey < n; ++ey)
    for (int ex = 0; ex < n; ++ex) {
      const int i = 2 * ex, j = 2 * ey;
      ++e;
      f << e << " " << e << " 1 " << at(i, j) << " " << at(i + 2, j) << " " << at(i + 2, j + 2) << " " << at(i, j + 2)
        << " " << at(i + 1, j) << " " << at(i + 2, j + 1) << " " << at(i + 1, j + 2) << " " << at(i, j + 1) << "\n";
    }
  f << nodes.str() << fix.str();
  f << "1 3.0E7 0.2 0.2\n";
  for (int e = 1; e <= n * n; ++e) f << e << " 0 0 " << -Q << " 0 0 0\n";
  f << px << " " << py << " 0 0 " << k << " 0 0 0\n";
  return f.str();
}

namespace {
class point_springs : public test::plate_dir {
 protected:
  void open_step_files() {
    for (auto [lu, name] : {std::pair{LUPLST, "p.pls"}, {LUSTEP, "p.pst"}, {LUPLOG, "p.ppg"}, {LUPTRC, "p.ptr"}})
      ASSERT_TRUE(chan_open(lu, name, open_kind::emptied));
    for (auto [lu, name] : {std::pair{LUFRNT, "fort2"}, {LUSTRS, "fort3"}, {LURESL, "fort4"}})
      ASSERT_TRUE(chan_open(lu, name, open_kind::unformatted));
    PLATE.TOL = 1.0E-4;
  }
  // Freedom f of the plate's displacement at (x, y), interpolated in the
  // element that holds it.
  static double at_point(double x, double y, int f) {
    plate_data& p = PLATE;
    farray<double, 1> pos;
    farray<int, 1> elem;
    pos.declare("pos", std::pair{1, 2});
    elem.declare("elem", std::pair{1, 1});
    EXPECT_TRUE(pos.allocate());
    EXPECT_TRUE(elem.allocate());
    pos(1) = x;
    pos(2) = y;
    LOCPNT(1, pos, elem);
    EXPECT_GE(elem(1), 1);
    QSHAPE(pos(1), pos(2), p.NNODE);
    double u = 0.0;
    for (int a = 1; a <= p.NNODE; ++a) u += p.SHPVAL(a) * p.ASDIS(6 * (p.IELNOD((elem(1) - 1) * p.NNODE + a) - 1) + f);
    return u;
  }
};

// A stiff spring (5e7 kN/m, which all but holds its point) at (1.25, 1.25)
// of a 0.2 m plate under a uniform load. On the 8 x 8 mesh the point is the
// centre of an element, where the 8-node element has no node; on the
// 16 x 16 mesh it is a corner node. The deflections at the corners of the
// element that holds the point in the coarser mesh and away from it, and
// the spring's force, agree within the meshes' discretisation error. A
// point support converges slowly with the mesh: here the two meshes differ
// by up to 7 % of the largest deflection, and a 24 x 24 mesh (the point an
// element centre again) lies between them, so the difference is the mesh's
// and not the way the spring is applied. Without the spring the two meshes
// agree to 1 %. Spreading the spring over the element's nodes as separate
// nodal springs instead holds the element's mid-side nodes and pushes up its
// corners (their shape functions are -1/4 at the centre): the deflection at
// the plate's centre comes out half the point spring's, and the spring's
// force 13 % high.
TEST_F(point_springs, SpringInsideAnElementActsAtItsPoint) {
  constexpr double PX = 1.25, PY = 1.25;
  const double probes[][2] = {{1.0, 1.0}, {1.5, 1.0}, {1.0, 1.5}, {1.5, 1.5}, {2.0, 2.0}, {1.25, 3.0}};
  const struct {
    double k, tol;  // spring, kN/m; tolerance, share of the largest deflection
  } cases[] = {{5.0E7, 0.08}, {0.0, 0.01}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.k);
    std::vector<double> w[2];
    double force[2] = {};
    for (int m = 0; m < 2; ++m) {
      const int n = m == 0 ? 8 : 16;
      ASSERT_EQ(read_plate(square_plate(n, c.k, PX, PY)), ST_OK);
      const plate_data& p = PLATE;
      // Where the spring sits: inside an element, or on a node.
      QSHAPE(p.XCSTI(1), p.XCSTI(2), p.NNODE);
      EXPECT_EQ(point_at_node(p), m == 1);
      open_step_files();
      ASSERT_EQ(plate_stepping(), ST_OK);
      EXPECT_EQ(p.ISTEP, 2);
      for (const auto& q : probes) w[m].push_back(at_point(q[0], q[1], 3));
      force[m] = -c.k * at_point(PX, PY, 3);
      close_plate_files();
      release_plate_arrays();
    }
    double wmax = 0.0;
    for (double x : w[1]) wmax = std::max(wmax, std::fabs(x));
    ASSERT_GT(wmax, 1.0E-4);
    for (std::size_t i = 0; i < w[0].size(); ++i)
      EXPECT_NEAR(w[0][i], w[1][i], c.tol * wmax) << probes[i][0] << " " << probes[i][1];
    EXPECT_LT(w[1][4], -0.5 * wmax);  // the load pushes the plate's centre down
    if (c.k > 0.0) {
      // The spring carries a good share of the 160 kN load, the same on
      // both meshes.
      EXPECT_GT(force[1], 0.2 * 160.0);
      EXPECT_NEAR(force[0], force[1], 0.05 * force[1]);
    }
  }
}

// A linear pile: head forces -k u, tangent -k.
struct linear_piles : plate_pile_service {
  double k[6] = {1.0E5, 2.0E4, 3.0E4, 1.0E7, 2.0E7, 3.0E7};
  void forces(int, const double (&u)[6], double (&F)[6], int&, bool&) override {
    for (int i = 0; i < 6; ++i) F[i] = -k[i] * u[i];
  }
  void tangent(int, const double (&)[6], double (&K)[6][6], int&, bool&) override {
    for (int i = 0; i < 6; ++i)
      for (int j = 0; j < 6; ++j) K[i][j] = i == j ? -k[i] : 0.0;
  }
};

// A 2 x 2 plate of unit 4-node elements on w-supports at its corners with
// an eccentric load, and two pile points inside elements.
std::string plate_on_two_piles() {
  std::ostringstream f;
  f << "TWO PILES INSIDE ELEMENTS\n";
  f << "9 4 1 4 2 4 1 0 0 0 0 0 0 0 2 1\n";
  f << "1.0 0.0 1.0 0.1 5 0.0\n";
  f << test::unit_mesh_2x2();
  f << test::corner_supports_2x2();
  f << "1 3.0E6 0.2 0.5\n";
  f << "5 2.0 -1.0 -10 0.5 -0.3 0.2\n";
  f << "0.3 0.6\n1.45 1.8\n";
  return f.str();
}

// One 13-column field of a trace line in the form 0.ddddd with a signed
// two-digit exponent (E13.5).
const std::regex E13_5(R"( {1,2}-?0\.\d{5}E[+-]\d{2})");

// The final pile pass writes, per pile point, the point number on a line of
// its own, then "DDD  " and the six plate displacements at the point, then
// "DD2  " and the six head displacements u_g = (-w, v, u, -thetaz, -theta1,
// theta2), each in E13.5, at the displacements of the last accepted step.
TEST_F(point_springs, FinalPilePassTracesTaggedLines) {
  OPT.NPILE = 2;
  ASSERT_EQ(read_plate(plate_on_two_piles()), ST_OK);
  open_step_files();
  linear_piles piles;
  PLATE.PILES = &piles;
  ASSERT_EQ(plate_stepping(), ST_OK);
  // The expected values, from the converged displacements.
  const double xy[2][2] = {{0.3, 0.6}, {1.45, 1.8}};
  double up[2][6], ug[2][6];
  for (int k = 0; k < 2; ++k) {
    for (int f = 1; f <= 6; ++f) up[k][f - 1] = at_point(xy[k][0], xy[k][1], f);
    const double* u = up[k];
    const double g[6] = {-u[2], u[1], u[0], -u[5], -u[3], u[4]};
    for (int i = 0; i < 6; ++i) ug[k][i] = g[i];
  }
  PILEFIN(PLATE.ASDIS);
  PLATE.PILES = nullptr;
  close_plate_files();
  chan_close_all();
  const std::vector<std::string> trace = read_lines(dir_ / "p.ptr");
  ASSERT_GE(trace.size(), 7u);
  const std::vector<std::string> last(trace.end() - 7, trace.end());
  EXPECT_EQ(last[0], " ITER = " + std::to_string(PLATE.ITER));
  for (int k = 0; k < 2; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(last[static_cast<std::size_t>(1 + 3 * k)], " " + std::to_string(k + 1));
    const std::string tags[2] = {"DDD  ", "DD2  "};
    const double* want[2] = {up[k], ug[k]};
    for (int l = 0; l < 2; ++l) {
      const std::string& s = last[static_cast<std::size_t>(2 + 3 * k + l)];
      ASSERT_EQ(s.size(), 5u + 6 * 13) << s;
      EXPECT_EQ(s.substr(0, 5), tags[l]);
      for (int i = 0; i < 6; ++i) {
        const std::string fld = s.substr(static_cast<std::size_t>(5 + 13 * i), 13);
        EXPECT_TRUE(std::regex_match(fld, E13_5)) << fld;
        const double x = want[l][i];
        EXPECT_NEAR(std::stod(fld), x, 5.0E-5 * std::fabs(x)) << l << " " << i;
      }
    }
  }
  // The plate moves at both points, and in all six freedoms at the second.
  for (int i = 0; i < 6; ++i) EXPECT_NE(up[1][i], 0.0) << i;
}

}  // namespace
}  // namespace karvo
