// Shared set-up of the stiffness-estimation tests: a pile model with the
// report, data, stiffness-matrix and diagnostic files open, and piles on a
// constant subgrade modulus with their secant springs already in place.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "control/stiffness_estimation.h"
#include "model/files.h"
#include "model/storage.h"
#include "pile/pile_fixture.h"

namespace karvo::test {

class head_stiffness_test : public pile_test {
 protected:
  static constexpr int EXTRA[] = {LUSUM, LUDATA, LUKMAT, LUDIAG};
  void SetUp() override {
    pile_test::SetUp();
    open_extra();
  }
  void TearDown() override {
    for (int lu : EXTRA) chan_close(lu);
    pile_test::TearDown();
  }
  void open_extra() {
    for (int lu : EXTRA)
      ASSERT_TRUE(open_empty(lu));
  }
  // Reopens everything for unit system iu and dimension ndim.
  void units(int iu, int ndim, int ikips = 0) {
    for (int lu : EXTRA) chan_close(lu);
    setup(iu, ndim);
    OPT.IKIPS = ikips;
    UNITLB(iu == 1 ? 1 : (iu == 2 ? -1 : 0), ikips);
    open_extra();
  }

  // Vertical pile g (property p) with its head at depth 0 and at (y, z) on
  // the cap, length L in n increments, bending stiffness EI, connection con
  // about both axes, on the subgrade modulus k (force per length squared):
  // node springs k h, half at the head and the tip. kax, ktor: the head's
  // axial and torsional secant stiffness.
  void winkler_pile(int g, int p, double y, double z, double L, int n, double EI, int con,
                    double k, double kax = 0.0, double ktor = 0.0) {
    pile(g, p, 0.0, L, n, 1.0, EI, con);
    WORK.YCOOR(g) = WORK.YHEAD(g) = y;
    WORK.ZCOOR(g) = z;
    WORK.NOPILE(g) = 1.0;
    const double h = L / n;
    for (int i = 1; i <= n + 1; ++i) {
      WORK.XNODP(g, i) = WORK.XNODV(g, i) = (i - 1) * h;
      WORK.STKNOD(g, i) = k * h * ((i == 1 || i == n + 1) ? 0.5 : 1.0);
    }
    WORK.STKAX(g) = kax;
    WORK.STKTOR(g) = ktor;
  }

  static double at(const double* K, int i, int j, int ld) { return K[cm_at(i, j, ld)]; }
};

}  // namespace karvo::test
