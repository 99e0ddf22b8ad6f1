// A row of piles analysed in the plane and as a three-dimensional model under
// loads in the plane of the row. Where the two models coincide (the piles of
// a plane group standing for piles side by side out of the plane, loads and
// batter in the plane, no torsion) they must give the same cap displacement
// and the same pile-head forces: both cap equilibria run on the real pile
// solutions (nonlinear p-y curves of soft clay, a nonlinear axial curve).
#include <cmath>

#include "group2d/group2d.h"
#include "group3d/group3d.h"
#include "model/curvetab.h"
#include "model/files.h"
#include "model/input.h"
#include "pile/pile_fixture.h"
#include "pile/pilesol.h"
#include "runctl/channels.h"

namespace karvo::test {
namespace {

class plane_row : public pile_test {
 protected:
  static constexpr double EI = 2.0e5, B = 0.8;  // kN m2, m
  static constexpr double HALF_SPACING = 1.2;   // out of the plane, m

  // Positions in the plane (horizontal Y) and inclinations of the row.
  struct position {
    double y, batter;
    int con;
  };
  static inline const position ROW[3] = {{-2.0, -std::atan(0.2), 2}, {0.0, 0.0, 2}, {2.5, 0.0, 1}};

  void SetUp() override {
    pile_test::SetUp();
    profile({{-1.0, 60.0, 1, 20.0, 40.0, 8, 8, 0.01, 0.01, 0, 0}});
    // Nonlinear axial curve (user curve 1) and a torque curve that the
    // untwisted piles never leave (user curve 1).
    const double d[6] = {-0.05, -0.01, 0.0, 0.004, 0.01, 0.05};
    const double L[6] = {-1500.0, -900.0, 0.0, 1200.0, 2000.0, 2600.0};
    CURVT.NLSTAB(1) = 6;
    for (int k = 1; k <= 6; ++k) {
      CURVT.LSDTAB(1, k) = d[k - 1];
      CURVT.LSLTAB(1, k) = L[k - 1];
    }
    CURVT.NTRTAB(1) = 3;
    for (int k = 1; k <= 3; ++k) {
      CURVT.TRATAB(1, k) = k - 2.0;
      CURVT.TRTTAB(1, k) = 1.0e3 * (k - 2.0);
    }
    chan_open(LUSTAT, (dir_ / "sta").string(), open_kind::emptied);
    FILES.FNMSG = (dir_ / "msg").string();
    FILES.FNPROG = (dir_ / "prg").string();
    FILES.FNSTOP = (dir_ / "stp").string();
    FILES.FNPRES = (dir_ / "pre").string();
    CASEST.DTINI = 0.5;
    CASEST.DTMINC = 0.01;
    CASEST.MAXCAP = 60;
    CASEST.TOLCAP = 1.0e-11;
    CASEST.TOLLLP = 1.0e-12;
    CASEST.NPOINT = CASEST.IPOINT = 1;
    CASEST.NENVS = 1;
    CASEST.ILC = 1;
    INPUT.NLCASE = 1;
  }
  void TearDown() override {
    chan_close(LUSTAT);
    pile_test::TearDown();
  }

  // Pile group g of either model: head at depth 0 and horizontal position y,
  // inclined by a in the plane, n piles, connection con.
  void common(int g, double y, double a, double n, int con) {
    pile(g, 1, 0.0, 25.0, 50, B, EI, con, -1.0);
    WORK.YCOOR(g) = WORK.YHEAD(g) = y;
    WORK.PANGLE(g) = a;
    WORK.BETA(g) = 2.0 * std::atan(1.0) - a;  // from the horizontal
    WORK.ALPHA(g) = WORK.THETA(g) = 0.0;
    WORK.NOPILE(g) = n;
    WORK.FAXLD(g) = 1.0;
    WORK.ILSCRV(g) = WORK.ITRCRV(g) = 1;
  }

  // The plane model: one group of two piles per position.
  void plane_model() {
    OPT.NDIM = 2;
    OPT.NPILE = 0;
    for (int i = 0; i < 3; ++i) common(i + 1, ROW[i].y, ROW[i].batter, 2.0, ROW[i].con);
  }
  // The three-dimensional model: the two piles of each position side by side
  // at Z = -HALF_SPACING and +HALF_SPACING.
  void spatial_model() {
    OPT.NDIM = 3;
    OPT.NPILE = 0;
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 2; ++j) {
        const int g = 2 * i + j + 1;
        common(g, ROW[i].y, ROW[i].batter, 1.0, ROW[i].con);
        WORK.ZCOOR(g) = j == 0 ? -HALF_SPACING : HALF_SPACING;
      }
  }

  // Head forces of pile group g of the three-dimensional model at the cap
  // displacement U, in pile axes: axial, lateral (in the plane), moment.
  void spatial_head(int g, const double* U, double* f) {
    double M1[36], M2[36], M3[36], M4[36], uh[6], Fh[6], Fl[6];
    PTRAN3(g, M1, M2, M3, M4);
    MATV6(uh, M2, U, 1);
    int st = 0;
    axial_work* work = new axial_work;
    PILESOL(g, Fh, uh, st, *work);
    delete work;
    ASSERT_EQ(st, 0);
    MATV6(Fl, M4, Fh, 1);
    // On the cap: minus the pile's resistance (the moment about pile z is
    // the in-plane moment).
    f[0] = -Fl[0];
    f[1] = -Fl[1];
    f[2] = -Fl[5];
  }
};

TEST_F(plane_row, PlaneAndSpatialModelsAgreeUnderInPlaneLoads) {
  const double load[3] = {5400.0, 420.0, -650.0};  // vertical, horizontal, moment about Z

  // The plane model.
  plane_model();
  int kind = 0, kpy = 0, st = 0;
  cap_loads FC2, UC2, P2, PL, PD, XP;
  cap_flags IDOF;
  for (int i = 1; i <= 3; ++i) {
    P2(i) = load[i - 1];
    IDOF(i) = 1;
  }
  CAPEQ2D(kind, kpy, st, FC2, UC2, P2, PL, PD, XP, IDOF);
  ASSERT_EQ(st, 0);
  double heads2[3][3];
  for (int g = 1; g <= 3; ++g)
    for (int j = 0; j < 3; ++j) heads2[g - 1][j] = WORK.PTOPL(g, j + 4);

  // The same row as a three-dimensional model.
  spatial_model();
  CASEST.NENVS = 1;
  cap_loads FC3, UC3, P3;
  P3(1) = load[0];
  P3(2) = load[1];
  P3(6) = load[2];
  int last = 0;
  kind = 0;
  st = 0;
  CAPEQ(kind, last, st, FC3, UC3, P3, PL, PD, XP, IDOF);
  ASSERT_EQ(st, 0);
  ASSERT_EQ(CAPEQ_LAST.status_line, 1);
  const cap_loads& U3 = CAPEQ_LAST.U;

  // The cap: the same in-plane motion, nothing out of the plane.
  const double scale_u = std::fabs(UC2(1)) + std::fabs(UC2(2));
  EXPECT_GT(std::fabs(UC2(2)), 1.0e-4);  // the row sways noticeably
  EXPECT_NEAR(U3(1), UC2(1), 1.0e-7 * scale_u);
  EXPECT_NEAR(U3(2), UC2(2), 1.0e-7 * scale_u);
  EXPECT_NEAR(U3(6), UC2(3), 1.0e-7 * std::fabs(UC2(3)) + 1.0e-12);
  for (int i : {3, 4, 5}) EXPECT_NEAR(U3(i), 0.0, 1.0e-9 * scale_u) << i;

  // Each pile of a plane group carries what each of its two piles carries in
  // the spatial model.
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 2; ++j) {
      double f[3];
      spatial_head(2 * i + j + 1, U3.v, f);
      for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(f[k], heads2[i][k], 1.0e-6 * (std::fabs(heads2[i][k]) + 10.0))
            << "position " << i << " pile " << j << " force " << k;
    }
}

}  // namespace
}  // namespace karvo::test
