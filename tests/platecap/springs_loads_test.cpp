// Support springs of the element pass and the load vector.
#include <cmath>

#include <gtest/gtest.h>

#include "model/status.h"
#include "platecap/plate_support.h"
#include "platecap/platecap.h"

namespace karvo {
namespace {

using test::rect_plate;

// Diagonal entry of element e's matrix for freedom f of local node a.
double kdiag(int e, int a, int f) {
  const plate_data& p = PLATE;
  const int r = 6 * (a - 1) + f;
  return p.ELSTF((e - 1) * p.NEVAB * p.NEVAB + (r - 1) * p.NEVAB + r);
}
double force(int e, int a, int f) { return PLATE.ELFOR((e - 1) * PLATE.NEVAB + 6 * (a - 1) + f); }

class springs : public test::plate_dir {
 protected:
  // Element pass with the displacement w0 on every freedom 3 (w); the
  // matrices of the same pass without springs are kept in bare_.
  void pass_with_and_without(double w0) {
    plate_data& p = PLATE;
    for (int n = 1; n <= p.NPOIN; ++n) p.ASDIS(6 * (n - 1) + 3) = w0;
    const int nn = p.NNSTI, nd = p.NDSTI, nc = p.NCSTI, ne = p.NESTI;
    p.NNSTI = p.NDSTI = p.NCSTI = p.NESTI = 0;
    p.ELFOR.zero();
    ASSERT_EQ(SHELSTF(), ST_OK);
    bare_.assign(p.ELSTF.data(), p.ELSTF.data() + p.ELSTF.size());
    p.NNSTI = nn;
    p.NDSTI = nd;
    p.NCSTI = nc;
    p.NESTI = ne;
    p.ELFOR.zero();
    ASSERT_EQ(SHELSTF(), ST_OK);
  }
  // Spring stiffness added on freedom f of local node a of element e.
  double added(int e, int a, int f) const {
    const plate_data& p = PLATE;
    const int r = 6 * (a - 1) + f;
    return kdiag(e, a, f) - bare_[static_cast<std::size_t>((e - 1) * p.NEVAB * p.NEVAB + (r - 1) * p.NEVAB + r - 1)];
  }
  std::vector<double> bare_;
};

// A distributed stiffness v on a rectangular 8-node element (2 x 2 rule):
// corners -A v / 12, mid-side nodes A v / 3, and the spring force -k w in
// the vector.
TEST_F(springs, DistributedOnEightNodeRectangle) {
  rect_plate m;
  m.nnode = 8;
  m.a = 3.0;
  m.b = 2.0;
  m.ndsti = 1;
  m.build();
  plate_data& p = PLATE;
  p.IDSTI(1) = 1;
  const double v = 1.0E4, area = 6.0, w0 = 0.01;
  p.VDSTI(3) = v;
  pass_with_and_without(w0);
  for (int a = 1; a <= 8; ++a) {
    const double want = a <= 4 ? -area * v / 12 : area * v / 3;
    EXPECT_NEAR(added(1, a, 3), want, 1e-7 * area * v) << a;  // single-precision Gauss points
    EXPECT_EQ(added(1, a, 1), 0.0);
  }
  // The vector: minus the internal force (zero for a uniform w) minus the spring force.
  for (int a = 1; a <= 8; ++a) EXPECT_NEAR(force(1, a, 3), -w0 * added(1, a, 3), 1e-9 * area * v * w0) << a;
}

// Nodal stiffnesses on the centre node of a 2 x 2 mesh: both enter, once,
// in element 1 (the lowest holding the node), and the node numbers come
// back positive. A concentrated stiffness at a corner node's position goes
// wholly to that node; an edge stiffness integrates its intensity along the
// side.
TEST_F(springs, NodalConcentratedAndEdge) {
  rect_plate m;
  m.nx = m.ny = 2;
  m.a = m.b = 2.0;
  m.nnsti = 2;
  m.ncsti = 1;
  m.nesti = 1;
  m.build();
  plate_data& p = PLATE;
  const int centre = m.node(1, 1);
  p.INSTI(1) = p.INSTI(2) = centre;
  for (int f = 1; f <= 6; ++f) {
    p.VNSTI(f) = 100.0 * f;
    p.VNSTI(6 + f) = 1.0;
  }
  // Concentrated at the local position of corner 3 of element 4.
  p.ICSTI(1) = 4;
  p.XCSTI(1) = 1.0;
  p.XCSTI(2) = 1.0;
  p.VCSTI(3) = 77.0;
  // Edge stiffness on side 2 of element 2 (x = 2, y from 0 to 1),
  // intensities 10 and 30 at its corners: 20 over a length of 1.
  p.IESTI(1) = 2;
  p.IESTI(2) = 2;
  p.IESTI(3) = 4;
  p.VESTI(1) = 10.0;
  p.VESTI(2) = 30.0;
  pass_with_and_without(0.0);
  // Local node of the centre in element 1 is corner 3.
  for (int f = 1; f <= 6; ++f) EXPECT_DOUBLE_EQ(added(1, 3, f), 100.0 * f + 1.0) << f;
  for (int e = 2; e <= 4; ++e)
    for (int a = 1; a <= 4; ++a) EXPECT_EQ(added(e, a, 1), 0.0) << e << a;
  EXPECT_EQ(p.INSTI(1), centre);
  EXPECT_EQ(p.INSTI(2), centre);
  // Concentrated: corner 3 of element 4 only.
  EXPECT_DOUBLE_EQ(added(4, 3, 3), 77.0);
  for (int a : {1, 2, 4}) EXPECT_NEAR(added(4, a, 3), 0.0, 1e-12);
  // Edge: the side's corners are local nodes 2 and 3 of element 2; the
  // linear intensity integrates to (2 x 10 + 30) / 6 and (10 + 2 x 30) / 6.
  EXPECT_NEAR(added(2, 2, 4), 50.0 / 6.0, 1e-6);
  EXPECT_NEAR(added(2, 3, 4), 70.0 / 6.0, 1e-6);
}

// The load vector: a distributed load sums to factor x value x area, a nodal
// load on a shared node enters once, a concentrated load at the centre of an
// 8-node element spreads -1/4 to the corners and 1/2 to the mid-side nodes,
// an edge load integrates along its side; all at the load factor.
TEST_F(springs, LoadVector) {
  rect_plate m;
  m.nx = 2;
  m.nnode = 8;
  m.a = 4.0;
  m.b = 2.0;
  m.ndlod = 1;
  m.nnlod = 1;
  m.nclod = 1;
  m.nelod = 1;
  m.build();
  plate_data& p = PLATE;
  p.IDLOD(1) = 2;
  p.VDLOD(3) = -5.0;
  p.INLOD(1) = m.node(2, 1);  // the node on the side shared by the two elements
  p.VNLOD(1) = 7.0;
  p.ICLOD(1) = 1;
  p.VCLOD(4) = 8.0;
  p.IELOD(1) = 2;
  p.IELOD(2) = 3;  // side 3 of element 2 (y = 2)
  p.IELOD(3) = 2;
  p.VELOD(1) = p.VELOD(2) = p.VELOD(3) = 3.0;
  p.ELFOR.zero();
  const double tf = 0.25;
  ASSERT_EQ(PLOADV(tf), ST_OK);
  EXPECT_DOUBLE_EQ(plate_load_factor(tf), tf);
  double fz = 0.0;
  for (int a = 1; a <= 8; ++a) fz += force(2, a, 3);
  EXPECT_NEAR(fz, tf * -5.0 * 4.0, 1e-12);
  // The nodal load: in element 1 only (its local node 6).
  EXPECT_DOUBLE_EQ(force(1, 6, 1), tf * 7.0);
  EXPECT_EQ(force(2, 8, 1), 0.0);
  for (int a = 1; a <= 8; ++a) EXPECT_NEAR(force(1, a, 4), tf * 8.0 * (a <= 4 ? -0.25 : 0.5), 1e-14) << a;
  double fy = 0.0;
  for (int a = 1; a <= 8; ++a) fy += force(2, a, 2);
  EXPECT_NEAR(fy, tf * 3.0 * 2.0, 1e-12);
  EXPECT_NEAR(force(2, 7, 2), tf * 3.0 * 2.0 * 2.0 / 3.0, 1e-7);  // middle node of the side: 2/3
  // Assembled nodal vector and its norms.
  p.RNODE.zero();
  ASSEMV(p.ELFOR, p.RNODE);
  double tn = 0.0, rn = 0.0;
  NORMNOD(p.RNODE, tn, rn, 6 * p.NPOIN);
  EXPECT_NEAR(rn, tf * 8.0 * std::sqrt(4 * 0.0625 + 4 * 0.25), 1e-12);
  EXPECT_GT(tn, 0.0);
}

}  // namespace
}  // namespace karvo
