// The plane model against theory: one pile against the semi-infinite beam on
// an elastic foundation, the rigid-cap kinematics of the pile heads, the
// equilibrium of a cap on battered piles, a symmetric battered pair under a
// vertical load, independence of the thread count, the thread-count rule and
// the bordered system of displacements given at a point.
#include <cmath>
#include <fstream>

#include "cap_member_fixture.h"
#include "group2d/group2d.h"
#include "model/capstate2d.h"
#include "model/curvetab.h"
#include "model/files.h"
#include "model/input.h"
#include "model/status.h"
#include "pile/head_response.h"
#include "pile/pile_fixture.h"
#include "runctl/channels.h"
#include "runctl/runctl.h"

namespace karvo::test {
namespace {

class plane : public pile_test {
 protected:
  static constexpr double EI = 1.0e5, B = 1.0, K = 4.0e4;  // kN m2, m, kN/m3
  static constexpr double KAX = 2.0e5;                     // axial stiffness, kN/m
  double beta() const { return std::pow(B * K / (4.0 * EI), 0.25); }

  void SetUp() override {
    pile_test::SetUp();
    OPT.NDIM = 2;
    profile({{0.0, 60.0, 12, 0, 0, 9, 9, 0, 0, K, K}});
    // A linear axial curve far beyond the displacements of the tests.
    CURVT.NLSTAB(1) = 3;
    const double d[3] = {-1.0, 0.0, 1.0};
    for (int k = 1; k <= 3; ++k) {
      CURVT.LSDTAB(1, k) = d[k - 1];
      CURVT.LSLTAB(1, k) = KAX * d[k - 1];
    }
    for (int lu : {LUSTAT, LUSUM}) open_empty(lu);
    FILES.FNMSG = (dir_ / "msg").string();
    CASEST.DTINI = 1.0;
    CASEST.DTMINC = 0.01;
    CASEST.MAXCAP = 50;
    CASEST.TOLCAP = 1.0e-10;
    CASEST.NPOINT = CASEST.IPOINT = 1;
    CASEST.NENVS = 1;
    CASEST.ILC = 1;
  }

  // Pile group g of n piles: head at (x, y), inclination a (radians), 30 m
  // in 120 increments, connection con.
  void group(int g, double x, double y, double a, double n, int con) {
    pile(g, 1, x, 30.0, 120, B, EI, con, x - 1.0e-3);
    WORK.YHEAD(g) = y;
    WORK.PANGLE(g) = a;
    WORK.NOPILE(g) = n;
    WORK.FAXLD(g) = 1.0;
    WORK.ILSCRV(g) = 1;
  }

  // Cap equilibrium under the loads p; the cap displacement and forces.
  int capeq(const double* p, cap_loads& FC, cap_loads& UC) {
    int kind = 0, kpy = 0, st = 0;
    cap_loads P, PL, PD, XP;
    cap_flags IDOF;
    for (int i = 1; i <= 3; ++i) {
      P(i) = p[i - 1];
      IDOF(i) = 1;
    }
    CAPEQ2D(kind, kpy, st, FC, UC, P, PL, PD, XP, IDOF);
    return st;
  }
};

TEST_F(plane, OnePileMatchesTheSemiInfiniteBeam) {
  // Pinned head: V = 2 EI b^3 y0, M = 0; fixed head: V = 4 EI b^3 y0 and
  // M = 2 EI b^2 y0; fixed head turned by t with no deflection: V = 2 EI
  // b^2 t, M = 2 EI b t (y = (t / b) exp(-b x) sin(b x)).
  const double y0 = 0.01, t = 0.002, b = beta(), h = 30.0 / 120, tol = std::pow(b * h, 2);
  const double W[NSLOT + 1] = {}, N[NSLOT + 1] = {}, T[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  struct row {
    int con;
    double y, t, V, M;
  } rows[] = {{1, y0, 0.0, 2 * EI * b * b * b * y0, 0.0},
              {2, y0, 0.0, 4 * EI * b * b * b * y0, 2 * EI * b * b * y0},
              {2, 0.0, t, 2 * EI * b * b * t, 2 * EI * b * t}};
  for (const row& r : rows) {
    group(1, 0.0, 0.0, 0.0, 1.0, r.con);
    int st = 0;
    PILDISC2D(1, st);
    double V = 0, M = 0;
    const double u[3] = {0.0, r.y, r.t};
    LLP2D(1, r.y, r.t, 0.0, V, M, st, u, T, W, N);
    ASSERT_EQ(st, 0);
    EXPECT_NEAR(V, r.V, 2 * tol * std::fabs(r.V)) << r.con;
    EXPECT_NEAR(M, r.M, 2 * tol * std::fabs(r.M) + 1e-9) << r.con;
  }
}

TEST_F(plane, HeadsFollowTheRigidCapAndTheCapIsInEquilibrium) {
  // Two battered groups and one vertical group off the centre line.
  group(1, 0.0, -1.5, std::atan(0.25), 2.0, 2);
  group(2, 0.0, 1.5, -std::atan(0.25), 3.0, 2);
  group(3, 0.5, 0.0, 0.0, 1.0, 1);
  const double p[3] = {3000.0, 450.0, -300.0};
  cap_loads FC, UC;
  ASSERT_EQ(capeq(p, FC, UC), 0);
  double sum[3] = {};
  for (int g = 1; g <= 3; ++g) {
    const double a = WORK.PANGLE(g), x = WORK.XHEAD(g), y = WORK.YHEAD(g);
    const double c = std::cos(a), s = std::sin(a);
    // Head displacement of a rigid cap, in pile axes.
    EXPECT_NEAR(WORK.PTOPL(g, 1), c * UC(1) + s * UC(2) + (x * s - y * c) * UC(3), 1e-12);
    EXPECT_NEAR(WORK.PTOPL(g, 2), -s * UC(1) + c * UC(2) + (x * c + y * s) * UC(3), 1e-12);
    EXPECT_EQ(WORK.PTOPL(g, 3), UC(3));
    // The axial force of the linear curve.
    EXPECT_NEAR(WORK.PTOPL(g, 4), KAX * WORK.PTOPL(g, 1), 1e-9 * KAX);
    const double n = WORK.NOPILE(g);
    sum[0] += n * WORK.PTOPG(g, 4);
    sum[1] += n * WORK.PTOPG(g, 5);
    sum[2] += n * (x * WORK.PTOPG(g, 5) - y * WORK.PTOPG(g, 4) + WORK.PTOPG(g, 6));
  }
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(sum[i], p[i], 1e-6 * 3000.0) << i;
    EXPECT_NEAR(FC(i + 1), p[i], 1e-6 * 3000.0) << i;
  }
}

TEST_F(plane, SymmetricBatteredPairUnderAVerticalLoad) {
  // Mirror images about the vertical through the origin: no sway, no
  // rotation, equal axial forces, opposite lateral forces, and the vertical
  // components carry the load.
  const double a = std::atan(1.0 / 6.0);
  group(1, 0.0, -1.0, -a, 1.0, 2);
  group(2, 0.0, 1.0, a, 1.0, 2);
  const double p[3] = {2000.0, 0.0, 0.0};
  cap_loads FC, UC;
  ASSERT_EQ(capeq(p, FC, UC), 0);
  EXPECT_NEAR(UC(2), 0.0, 1e-12);
  EXPECT_NEAR(UC(3), 0.0, 1e-12);
  EXPECT_NEAR(WORK.PTOPL(1, 4), WORK.PTOPL(2, 4), 1e-8 * 2000.0);
  EXPECT_NEAR(WORK.PTOPL(1, 5), -WORK.PTOPL(2, 5), 1e-8 * 2000.0);
  EXPECT_NEAR(WORK.PTOPG(1, 4) + WORK.PTOPG(2, 4), 2000.0, 1e-6 * 2000.0);
  // Each pile carries half the load vertically.
  EXPECT_NEAR(WORK.PTOPG(1, 4), 1000.0, 1e-6 * 2000.0);
  EXPECT_NEAR(WORK.PTOPG(2, 4), 1000.0, 1e-6 * 2000.0);
}

TEST_F(plane, ForceSumIsTheSameOnOneAndEightThreads) {
  for (int g = 1; g <= 9; ++g) group(g, 0.0, -2.0 + 0.5 * g, 0.05 * (g - 5), 1.0 + g % 3, 1 + g % 3);
  const double U[3] = {0.004, 0.01, -0.002};
  double F1[3], F8[3];
  int st = 0;
  CASEST.NTHREQ = 1;
  FVEC2D(F1, U, st);
  CASEST.NTHREQ = 8;
  FVEC2D(F8, U, st);
  ASSERT_EQ(st, 0);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(F1[i], F8[i]) << i;
  EXPECT_GT(std::fabs(F1[1]), 0.0);
}

TEST_F(plane, ThreadCountRule) {
  struct row {
    int request, nproc, items;
    bool two;
    int n;
  } rows[] = {{0, 8, 3, false, 3}, {0, 8, 20, false, 6}, {0, 2, 20, false, 1},
              {4, 2, 20, false, 2}, {0, 8, 20, true, 2},  {-3, 8, 20, false, 1},
              {0, 8, 0, false, 1},  {0, 1, 5, false, 1},  {0, 3, 5, false, 2}};
  for (const row& r : rows) {
    int pc = 0, pr = 7;
    EXPECT_EQ(thread_count_rule(r.request, r.nproc, r.items, r.two ? 1 : 0, pc, pr), r.n)
        << r.request << " " << r.nproc << " " << r.items;
    // the peaks only grow, and a negative request (one thread) leaves them
    EXPECT_EQ(pc, r.request < 0 ? 0 : r.n);
    EXPECT_EQ(pr, 7 > r.n ? 7 : r.n);
  }
}

TEST_F(plane, BorderedSystemOfAPoint) {
  // With every load given the bordered system solves the plain one.
  const double S[9] = {4, 1, 0.5, 1, 3, 0.2, 0.5, 0.2, 2}, XP[3] = {2.0, 1.0, 0.0};
  const int free3[3] = {1, 1, 1};
  double A[36], b[6], w[6], x[6];
  const double R[3] = {1.0, -2.0, 0.5}, F[3] = {}, PD[3] = {0.0, 0.0, 0.0};
  const double U[3] = {0.0, 0.0, 0.001};
  MIXSYS(A, S, XP, free3);
  MIXRHS(b, w, R, F, PD, U, XP, free3);
  int ierr = 0;
  GAUSSJ3(A, 6, 6, ierr);
  ASSERT_EQ(ierr, 0);
  MATV6B(x, A, b, 1);
  double y[3];
  MATV3(y, S, x, 1);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(y[i], R[i], 1e-12);
  for (int i = 3; i < 6; ++i) EXPECT_EQ(x[i], 0.0);
  // A rotation given at the point: the full target at every step.
  const int rot[3] = {1, 1, 0};
  MIXRHS(b, w, R, F, PD, U, XP, rot);
  EXPECT_DOUBLE_EQ(b[5], -0.001);
  double m, r;
  const double v[3] = {-3.0, 3.0, -1.0};
  MAXABS3(v, m, r);
  EXPECT_EQ(m, 3.0);
  EXPECT_EQ(r, 1.0);
}

TEST_F(plane, DisplacementGivenAtAPointIsReachedInSteps) {
  // The horizontal displacement of a point 2 m above the origin given, the
  // other two loads given as zero; two load steps.
  group(1, 0.0, -1.0, 0.0, 2.0, 2);
  group(2, 0.0, 1.0, 0.0, 2.0, 2);
  INPUT.LCSPEC(1) = 1;
  CASEST.DTINI = 0.5;
  int kind = 0, kpy = 0, st = 0;
  cap_loads FC, UC, P, PL, PD, XP;
  cap_flags IDOF;
  IDOF(1) = 1;
  IDOF(2) = 0;
  IDOF(3) = 1;
  PD(2) = 0.02;
  XP(1) = 2.0;
  CAPEQ2D(kind, kpy, st, FC, UC, P, PL, PD, XP, IDOF);
  ASSERT_EQ(st, 0);
  EXPECT_NEAR(UC(2) + 2.0 * UC(3), 0.02, 1e-10);
  EXPECT_NEAR(FC(1), 0.0, 1e-6);
  EXPECT_NEAR(FC(3) - 2.0 * FC(2), 0.0, 1e-6);  // no moment at the point
}

TEST_F(plane, ResultPassFillsTheHeadRowsAndTheRecord) {
  // A vertical pile without the axial model: no axial displacement along the
  // pile, the head force all along it, global displacements equal to the
  // local ones, the record's head moment the negative of the head moment,
  // and the first result of a series both the minimum and the maximum.
  group(1, 0.0, 0.0, 0.0, 1.0, 2);
  const double U[3] = {0.002, 0.01, 0.001};
  double F[3];
  int st = 0;
  RUN.IPHASE = 1;
  FVEC2D(F, U, st);
  ASSERT_EQ(st, 0);
  const int T = 120 + 4;
  EXPECT_EQ(WORK.PRES(1, 4, 9), -WORK.PTOPL(1, 6));
  EXPECT_EQ(WORK.PTOPL(1, 4), KAX * 0.002);
  for (int s = 4; s <= T; ++s) {
    EXPECT_EQ(WORK.PRES(1, s, 1), 0.0);
    EXPECT_EQ(WORK.PRES(1, s, 18), WORK.PTOPL(1, 4));
    EXPECT_EQ(WORK.PRES(1, s, 6), WORK.PRES(1, s, 2));
    EXPECT_EQ(WORK.PRES(1, s, 24), 0.0);  // a load case has no capacity ratios
  }
  for (int j = 1; j <= 7; ++j) {
    EXPECT_EQ(WORK.PTOPLX(1, j), WORK.PTOPL(1, j));
    EXPECT_EQ(WORK.PTOPLN(1, j), WORK.PTOPL(1, j));
  }
  // Estimation pass: the axial head stiffness of the linear curve.
  RUN.IPHASE = 2;
  FVEC2D(F, U, st);
  EXPECT_NEAR(WORK.EQSTFT(1, 2), KAX, 1e-9 * KAX);
  EXPECT_EQ(WORK.EQSTFT(1, 3), 30.0 / 120);
  RUN.IPHASE = 0;
}

TEST_F(plane, AxialHeadForceAndItsWarningRecords) {
  // Curve (-1, -100), (0, 0), (1, 100): inside it interpolated, beyond the
  // bearing end clipped (KLSEND 1) or zero, each end passed one record while
  // the warnings are buffered, none otherwise.
  group(1, 0.0, 0.0, 0.0, 1.0, 2);
  for (int k = 1; k <= 3; ++k) CURVT.LSLTAB(1, k) = 100.0 * CURVT.LSDTAB(1, k);
  chan_open(LUMSG, FILES.FNMSG, open_kind::emptied);
  double W[NSLOT + 1], N[NSLOT + 1], F = -1.0;
  axial_work* work = new axial_work;
  int st = 0;
  const double half[3] = {0.5, 0, 0}, beyond[3] = {2.0, 0, 0}, below[3] = {-3.0, 0, 0};
  AXPILE2D(1, F, half, W, N, st, *work);
  EXPECT_EQ(F, 50.0);
  OPT.KLSEND = 1;
  AXPILE2D(1, F, beyond, W, N, st, *work);  // not buffering: silent
  EXPECT_EQ(F, 100.0);
  EXPECT_EQ(PILEST.NWBEAR.load(), 0);
  PILEST.KWBUF = 1;
  AXPILE2D(1, F, beyond, W, N, st, *work);
  EXPECT_EQ(F, 100.0);
  OPT.KLSEND = 0;
  AXPILE2D(1, F, below, W, N, st, *work);
  EXPECT_EQ(F, 0.0);
  PILEST.KWBUF = 0;
  delete work;
  EXPECT_EQ(PILEST.NWBEAR.load(), 1);
  EXPECT_EQ(PILEST.NWPULL.load(), 1);
  chan_close(LUMSG);
  std::ifstream in(FILES.FNMSG);
  std::vector<std::string> v;
  for (std::string l; std::getline(in, l);) v.push_back(l);
  ASSERT_EQ(v.size(), 6u);
  EXPECT_EQ(v[1].rfind("     ** WARNING **  MAXIMUM LOAD REACHED IN BEARING    PILE GROUP    1", 0), 0u);
  EXPECT_EQ(v[2].rfind(std::string(20, ' ') + "AX. DISP.=  0.2000E+01 >   0.1000E+01     AX. FORCE=  0.1000E+03", 0), 0u);
  EXPECT_EQ(v[4].rfind("     ** WARNING **  APPARENT FAILURE IN PULL OUT      PILE GROUP    1", 0), 0u);
}

TEST_F(plane, PassiveBlockOfAnEmbeddedCap) {
  // Ground 2 m above the base of a 1.5 m cap: loaded height 1.5 with the top
  // pressure 25 of 100; the moment takes the lever arms about the head
  // coordinate zh = 0.5 of the last group as the method gives them.
  group(1, 0.5, 0.0, 0.0, 1.0, 2);
  OPT.KCAPEMB = 1;
  INPUT.CAPTHK = 1.5;
  CAP2D.CAPPYA = 100.0;
  struct row {
    double ground, v2, F, M;
  } rows[] = {{-2.0, 0.01, 93.75, (0.25 * 25.0 + 75.0 * 0.5 * 0.0) * 1.5},
              {-2.0, -0.01, -93.75, -9.375},
              {-1.0, 0.0, 50.0, 100.0 * 0.5 * (1.0 / 3.0 - 0.5)},
              {-1.0e-7, 0.01, 0.0, 0.0}};
  for (const row& r : rows) {
    CAP2D.CAPPYB = r.ground;
    double F = 1, M = 1;
    passive_block_2d(r.v2, F, M);
    EXPECT_NEAR(F, r.F, 1e-12) << r.ground;
    EXPECT_NEAR(M, r.M, 1e-12) << r.ground;
  }
  OPT.KCAPEMB = 2;
  CAP2D.CAPPYB = -2.0;
  double F = 1, M = 1;
  passive_block_2d(0.01, F, M);
  EXPECT_EQ(F, 0.0);
  EXPECT_EQ(M, 0.0);
}

TEST_F(plane, BearingWarningsReplaceTheErrorWord) {
  {
    std::ofstream out(FILES.FNMSG);
    out << "\n     ** WARNING **  MAXIMUM LOAD REACHED IN BEARING    PILE GROUP    2\n"
        << "                    AX. DISP.=  0.2000E+01 >   0.1000E+01     AX. FORCE=  0.1000E+03\n";
  }
  PYST.IERRG.store(0);
  ierrg_raise(IERRG_NO_CLOSURE);
  PILEST.NWBEAR.store(1);
  PILEST.NWPULL.store(0);
  copy_pile_warnings_2d();
  EXPECT_EQ(PYST.IERRG.load(), ierrg_bit(IERRG_PILES_MAY_FAIL));
  const auto res = lines(LURES);
  ASSERT_GE(res.size(), 7u);
  EXPECT_EQ(res[1], "     ** WARNING **  SOME PILES, MAY FAIL IN BEARING!");
  // The records are copied as lines of 256 characters.
  std::string record = "     ** WARNING **  MAXIMUM LOAD REACHED IN BEARING    PILE GROUP    2";
  record.resize(256, ' ');
  EXPECT_EQ(res[res.size() - 2], record);
}


TEST_F(plane, CapMemberInThePlane) {
  // A vertical member, every node in soil of one secant modulus e: for any
  // number of increments F = (0, -e u H m, -X e u H m - e u H^2 m / 2)
  // under a horizontal cap displacement u (X the head of the member), and
  // the same whether user p-y curves are given or not (the member has no
  // set of its own: no "DO NOT EXTEND", no problem word).
  OPT.NPILE = 1;
  for (int n : {1, 3}) {
    for (int user : {0, 1}) {
      cap_member_case c;
      c.n = n;
      c.T = 1.5;
      c.top = -1.5;
      c.b = 4.0;
      c.k = K;
      c.soil_top = -2.0;
      c.soil_bot = 60.0;
      set_cap_member(c);
      WORK.NOPILE(2) = 2.0;
      OPT.KPYUSR = user;
      PYST.IERRG.store(0);
      const double u = 0.004, U[3] = {0.01, u, 0.0}, e = c.e(), H = c.T, m = 2.0, X = c.top;
      double F[3];
      int st = 0;
      PILSUM2D(F, U, st);
      ASSERT_EQ(st, 0);
      EXPECT_EQ(F[0], 0.0);
      EXPECT_NEAR(F[1], -e * u * H * m, 1e-9 * e);
      EXPECT_NEAR(F[2], -X * e * u * H * m - e * u * H * H * m / 2, 1e-9 * e);
      EXPECT_EQ(PYST.IERRG.load(), 0);
    }
  }
  EXPECT_EQ(text(LURES).find("DO NOT EXTEND"), std::string::npos);
  // Below the deepest layer: status 3 and no force; a status set before
  // stays.
  PREP.XLBOT(1) = -0.5;
  OPT.KPYUSR = 0;
  const double U[3] = {0.0, 0.01, 0.0};
  double F[3];
  int st = 0;
  PILSUM2D(F, U, st);
  EXPECT_EQ(st, ST_BELOW_DEEPEST_LAYER);
  EXPECT_EQ(F[1], 0.0);
  st = ST_STOPPED;
  PILSUM2D(F, U, st);
  EXPECT_EQ(st, ST_STOPPED);
}

TEST_F(plane, EmbeddedCapIsInEquilibriumWithItsMember) {
  // Two battered groups under a cap embedded over its 1.5 m thickness: the
  // pile forces and the force of the cap member balance the load.
  group(1, 0.0, -1.5, std::atan(0.25), 2.0, 2);
  group(2, 0.0, 1.5, -std::atan(0.25), 3.0, 2);
  cap_member_case c;
  c.T = 1.5;
  c.top = -1.5;
  c.b = 4.0;
  c.k = K;
  c.soil_top = -1.6;
  c.soil_bot = 60.0;
  set_cap_member(c);
  OPT.KCAPEMB = 2;
  INPUT.IPASM = 1;
  const double p[3] = {3000.0, 450.0, -300.0};
  cap_loads FC, UC;
  ASSERT_EQ(capeq(p, FC, UC), 0);
  double sum[3] = {};
  for (int g = 1; g <= 2; ++g) {
    const double n = WORK.NOPILE(g), x = WORK.XHEAD(g), y = WORK.YHEAD(g);
    sum[0] += n * WORK.PTOPG(g, 4);
    sum[1] += n * WORK.PTOPG(g, 5);
    sum[2] += n * (x * WORK.PTOPG(g, 5) - y * WORK.PTOPG(g, 4) + WORK.PTOPG(g, 6));
  }
  double Q[3];
  int st = 0;
  PILSUM2D(Q, UC.v, st);
  ASSERT_EQ(st, 0);
  // The member resists a good share of the horizontal load.
  EXPECT_LT(Q[1], -0.1 * p[1]);
  // The rigid member deflects by u + X th at X, its mean at mid-height X = -T/2.
  EXPECT_NEAR(Q[1], -c.e() * c.T * (UC(2) - 0.5 * c.T * UC(3)), 1e-6 * p[1]);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(sum[i] - Q[i], p[i], 1e-6 * 3000.0) << i;
}

}  // namespace
}  // namespace karvo::test
