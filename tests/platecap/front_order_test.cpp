// The frontal solver's order of elimination: the front follows the narrow
// side of a mesh however its elements are numbered, and the solution does
// not depend on the numbering.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/platedata.h"
#include "model/status.h"
#include "platecap/plate_support.h"
#include "platecap/platecap.h"
#include "runctl/channels.h"

namespace karvo {
namespace {

class front_order : public test::plate_dir {
 protected:
  // The text of a plate data file with its element records renumbered:
  // the k-th element record (row by row) gets number perm[k - 1].
  static std::string renumbered(const std::string& text, int nelem, const std::vector<int>& perm) {
    std::istringstream in(text);
    std::ostringstream out;
    std::string line;
    for (int i = 1; std::getline(in, line); ++i) {
      const int k = i - 3;  // title, control line, time line, then the elements
      if (k >= 1 && k <= nelem) {
        std::istringstream f(line);
        int e = 0, label = 0;
        f >> e >> label;
        std::string rest;
        std::getline(f, rest);
        const int n = perm[static_cast<std::size_t>(k - 1)];
        out << n << " " << n << rest << "\n";
      } else {
        out << line << "\n";
      }
    }
    return out.str();
  }
};

// A grid of 9 x 3 unit 4-node elements, clamped at node 1 (the corner
// (0, 0)), held along y at the corner (9, 0) (the drilling stiffness alone
// does not hold the membrane's rotation in its plane) and pulled out of its
// plane by a prescribed w of 0.01 at the corner (9, 3), its elements
// numbered row by row, column by column, or scrambled (record k numbered
// 7 k mod 27 + 1). Added in number order, rows of 9 carry a front of
// 6 (9 + 3) = 72 variables (the nodes of the row boundary still waiting for
// their last element and those of the next boundary up to the element being
// added); columns of 3 carry 6 (3 + 3) = 36. Every numbering is solved with
// the front of the columns (the listing and the front size say so), and
// gives the displacements of the rows solved in number order, to round-off.
// The two reactions in w balance.
TEST_F(front_order, SolutionDoesNotDependOnTheElementNumbering) {
  const int nx = 9, ny = 3, nelem = nx * ny;
  const int far = (nx + 1) * (ny + 1);  // the corner (9, 3)
  const std::string base = test::grid_file(
      nx, ny, {std::to_string(nx + 1) + " 0 1 0 0 0 0 0 0 0 0 0 0", std::to_string(far) + " 0 0 1 0 0 0 0 0 0.01 0 0 0"});
  std::vector<int> rows(nelem), columns(nelem), scrambled(nelem);
  for (int k = 1; k <= nelem; ++k) {
    const int ix = (k - 1) % nx, iy = (k - 1) / nx;
    rows[static_cast<std::size_t>(k - 1)] = k;
    columns[static_cast<std::size_t>(k - 1)] = ix * ny + iy + 1;
    scrambled[static_cast<std::size_t>(k - 1)] = (7 * k) % nelem + 1;
  }
  // One linear solution of the plate read: its displacements.
  auto solve = [this, far]() {
    plate_data& p = PLATE;
    std::vector<double> u;
    p.ELFOR.zero();
    EXPECT_EQ(SHELSTF(), ST_OK);
    EXPECT_EQ(PLOADV(1.0), ST_OK);
    EXPECT_TRUE(chan_open(LUPLST, "p.pls", open_kind::emptied));
    const int st = FRSOLV(1.0);
    chan_close(LUPLST);
    EXPECT_EQ(st, ST_OK);
    EXPECT_TRUE(listing_lines().empty());
    if (st != ST_OK) return u;
    EXPECT_DOUBLE_EQ(p.DSDIS(6 * (far - 1) + 3), 0.01);
    const double r1 = p.RNODE(3), r2 = p.RNODE(6 * (far - 1) + 3);
    EXPECT_GT(std::fabs(r2), 0.0);
    EXPECT_NEAR(r1 + r2, 0.0, 1e-9 * std::fabs(r2));
    for (std::size_t v = 1; v <= p.DSDIS.size(); ++v) u.push_back(p.DSDIS(static_cast<int>(v)));
    return u;
  };
  // The reference: the rows in number order, with room for their front.
  ASSERT_EQ(read_plate(base), ST_OK);
  PLATE.front_order = rows;
  PLATE.MAXFRT = 73;
  const std::vector<double> reference = solve();
  ASSERT_FALSE(reference.empty());
  double umax = 0.0;
  for (double x : reference) umax = std::max(umax, std::fabs(x));

  const struct {
    const char* numbering;
    const std::vector<int>& perm;
    int number_order_front;  // front of the elements added in number order (0: more than 72)
  } cases[] = {{"row by row", rows, 72}, {"column by column", columns, 36}, {"scrambled", scrambled, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.numbering);
    PLATE.reset();
    ASSERT_EQ(read_plate(renumbered(base, nelem, c.perm)), ST_OK);
    plate_data& p = PLATE;
    const std::vector<std::string> lst = listing_lines();
    EXPECT_NE(std::find(lst.begin(), lst.end(), " MAXIMUM FRONTWIDTH ENCOUNTERED =   36"), lst.end());
    EXPECT_EQ(p.MAXFRT, 60);
    ASSERT_EQ(p.front_order.size(), static_cast<std::size_t>(nelem));
    EXPECT_EQ(front_of_order(p, p.front_order), 36);
    if (c.number_order_front > 0) {
      EXPECT_EQ(front_of_order(p, rows), c.number_order_front);
    } else {
      EXPECT_GT(front_of_order(p, rows), 72);
    }
    const std::vector<double> u = solve();
    ASSERT_EQ(u.size(), reference.size());
    for (std::size_t v = 0; v < u.size(); ++v) ASSERT_NEAR(u[v], reference[v], 1e-10 * umax) << "variable " << v + 1;
  }
}

// The candidate orders: a long plate of 8-node elements (12 x 3 over
// 6 x 1.5, its elements row by row along its length) turned by 30 degrees
// in its plane keeps no column on one plate axis; the sweep along its long
// axis still finds the front of its columns of 3, 6 (2 x 3 + 6) = 72
// variables (8-node elements: the 2 x 3 + 1 nodes of the boundary, two
// middle nodes and the 2 x 3 + 1 nodes of the next boundary up to the
// element being added, less one), where the number order has 6 (2 x 12 + 6)
// = 180. A plate numbered across its narrow side keeps the number order.
TEST_F(front_order, SweepFollowsTheLongAxisOfATurnedPlate) {
  for (const double turn : {0.0, 30.0}) {
    SCOPED_TRACE(turn);
    PLATE.reset();
    test::rect_plate m;
    m.nx = 12;
    m.ny = 3;
    m.nnode = 8;
    m.a = 6.0;
    m.b = 1.5;
    m.build();
    plate_data& p = PLATE;
    const double c = std::cos(turn * std::numbers::pi / 180.0), s = std::sin(turn * std::numbers::pi / 180.0);
    for (int n = 1; n <= p.NPOIN; ++n) {
      const double x = p.XPOIN(2 * n - 1), y = p.XPOIN(2 * n);
      p.XPOIN(2 * n - 1) = c * x - s * y;
      p.XPOIN(2 * n) = s * x + c * y;
    }
    std::vector<int> number_order(p.NELEM);
    for (int e = 1; e <= p.NELEM; ++e) number_order[static_cast<std::size_t>(e - 1)] = e;
    EXPECT_EQ(front_of_order(p, number_order), 180);
    EXPECT_EQ(choose_front_order(), 72);
    EXPECT_EQ(front_of_order(p, p.front_order), 72);
    std::vector<int> sorted = p.front_order;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, number_order);
  }
  // 3 x 12, numbered along its rows of 3: the number order is kept.
  PLATE.reset();
  test::rect_plate m;
  m.nx = 3;
  m.ny = 12;
  m.nnode = 8;
  m.build();
  EXPECT_EQ(choose_front_order(), 72);
  for (int e = 1; e <= PLATE.NELEM; ++e) EXPECT_EQ(PLATE.front_order[static_cast<std::size_t>(e - 1)], e);
}

}  // namespace
}  // namespace karvo
