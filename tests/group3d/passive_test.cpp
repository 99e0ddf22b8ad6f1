// Passive resistance of an embedded cap in the three-dimensional model.
//
// The cap member on a uniform elastic subgrade (secant modulus e at every
// node) against the resultant of a uniform reaction; its tangent against
// the same closed forms; its layout check and its springs when user p-y
// curves are given. The earth-pressure block against the hand calculation of
// the pressure block and its lever arm. The cap equilibrium of an embedded
// cap on piles of known head springs against the closed-form state, with the
// passive force of the printed table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "cap_member_fixture.h"
#include "group3d/capeq_parts.h"
#include "model/capstate2d.h"
#include "model/casestate.h"
#include "model/curvetab.h"
#include "model/files.h"
#include "model/input.h"
#include "model/pilestate.h"
#include "model/prepared.h"
#include "model/pystate.h"
#include "model/runstate.h"
#include "model/status.h"
#include "model/storage.h"
#include "pile/pile.h"
#include "pile/pile_fixture.h"
#include "prep_fixture.h"
#include "spring_cap_fixture.h"
#include "runctl/channels.h"
#include "soil/py_cache.h"

namespace karvo {
namespace {

// Piles of linear head springs in global axes (vertical piles at the cap
// origin); every force call leaves the cap-level reaction c |lateral head
// displacement| and the ground coordinate XG as a lateral solution would.
struct stand_in {
  double k[6] = {1.0e4, 1.0e3, 1.0e3, 5.0e5, 5.0e5, 5.0e5};
  double c = 0.0;
  double XG = 0.0;
};
stand_in SI;

void si_pilesol(int g, double* F, const double* uh, int&, axial_work&) {
  for (int i = 0; i < 6; ++i) F[i] = -SI.k[i] * uh[i];
  WORK.PCAP(g) = SI.c * std::hypot(uh[1], uh[2]);
  WORK.XGSURF(g) = SI.XG;
}
void si_phstif(int, double* K, const double*, const double*, int, int, int&, axial_work&) {
  for (int i = 0; i < 36; ++i) K[i] = 0.0;
  for (int i = 0; i < 6; ++i) K[i * 7] = -SI.k[i];
}

class passive : public test::spring_cap_test {
 protected:
  void SetUp() override {
    spring_setup(1, 1.0e-9, {si_pilesol, si_phstif});
    CAP2D.reset();
    SI = stand_in();
    chan_open(LUDATA, (dir_ / "dat").string(), open_kind::emptied);
    vertical_pile(1, 0.0, 0.0);  // one pile at the origin
    // A 60-ft pile: the cap of the equilibrium tests moves about an inch,
    // far inside the run-away bound of one pile length.
    WORK.IPROP(1) = 1;
    PREP.PLEN(1) = 720.0;
  }
  void TearDown() override {
    chan_close(LUDATA);
    test::spring_cap_test::TearDown();
  }
  cap_loads solve(cap_loads P, int& istat) {
    istat = cap_analysis(P);
    return P;
  }
  // The four numbers of the passive table's row in the results file.
  std::vector<double> passive_row() {
    const auto v = lines(LURES);
    const int h = find(v, "     * PASSIVE RESISTANCE IN PILE CAP *");
    EXPECT_GE(h, 0);
    std::vector<double> r;
    if (h < 0 || h + 3 >= int(v.size())) return r;
    for (int i = 0; i < 4; ++i) r.push_back(std::stod(v[std::size_t(h + 3)].substr(std::size_t(5 + 19 * i), 19)));
    return r;
  }
};

TEST_F(passive, CapMemberCarriesTheResultantOfAUniformReaction) {
  // e u over the height T: force -e u T at mid-height X = top + T/2, so the
  // moment about the origin is -(top + T/2) times the force, for any number
  // of increments; each lateral direction alone, and both together.
  struct row {
    int n;
    double uy, uz;
  } rows[] = {{1, 0.01, 0.0}, {4, 0.0, -0.02}, {7, 0.003, 0.004}};
  for (const row& r : rows) {
    test::cap_member_case c;
    c.n = r.n;
    test::set_cap_member(c);
    const double U[6] = {0.5, r.uy, r.uz, 0.0, 0.0, 0.0};
    double FP[6];
    int st = 0;
    PILSUM(FP, U, st);
    ASSERT_EQ(st, 0);
    const double e = c.e(), xc = c.top + 0.5 * c.T;
    const double fy = -e * r.uy * c.T, fz = -e * r.uz * c.T;
    EXPECT_NEAR(FP[0], 0.0, 1e-12);
    EXPECT_NEAR(FP[1], fy, 1e-9 * c.e());
    EXPECT_NEAR(FP[2], fz, 1e-9 * c.e());
    EXPECT_NEAR(FP[3], 0.0, 1e-12);
    EXPECT_NEAR(FP[4], -xc * fz, 1e-7 * c.e());  // My = Z Fx - X Fz
    EXPECT_NEAR(FP[5], xc * fy, 1e-7 * c.e());   // Mz = X Fy - Y Fx
  }
}

TEST_F(passive, CapMemberTangentAndAMemberWithoutSoil) {
  // Columns of the translations and of the rotation about Z at U = 0: a
  // rotation th moves node X by X th (rigid cap), a reaction linear in depth
  // whose resultant the tributary lengths integrate exactly.
  test::cap_member_case c;
  test::set_cap_member(c);
  double U[6] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0}, DU[6] = {};
  double KP[36];
  int st = 0;
  CAPJFD(KP, U, DU, 5, 1, st);
  ASSERT_EQ(st, 0);
  for (double u : U) EXPECT_EQ(u, 0.0);
  auto K = [&](int i, int j) { return KP[(i - 1) + 6 * (j - 1)]; };
  const double e = c.e(), T = c.T, xc = c.top + 0.5 * T;
  const double tol = 1e-6 * e * T * T;
  EXPECT_NEAR(K(2, 2), -e * T, 1e-6 * e * T);
  EXPECT_NEAR(K(3, 3), -e * T, 1e-6 * e * T);
  EXPECT_NEAR(K(6, 2), -e * T * xc, tol);
  EXPECT_NEAR(K(5, 3), e * T * xc, tol);
  // d FP(2) / d th = -e sum w X = -e T xc.
  EXPECT_NEAR(K(2, 6), -e * T * xc, tol);
  for (int i = 1; i <= 6; ++i) {
    EXPECT_NEAR(K(i, 1), 0.0, 1e-9 * e * T);  // no axial or torsional resistance
    EXPECT_NEAR(K(i, 4), 0.0, 1e-9 * e * T);
  }
  // A layer whose top lies below the member: no resistance.
  c.soil_top = 10.0;
  test::set_cap_member(c);
  const double Uy[6] = {0.0, 0.1, 0.0, 0.0, 0.0, 0.0};
  double FP[6];
  PILSUM(FP, Uy, st);
  EXPECT_EQ(st, 0);
  for (double f : FP) EXPECT_EQ(f, 0.0);
}

TEST_F(passive, CapMemberLayoutCheckKeepsItsOwnStatus) {
  // Bottom node exactly on the bottom of the deepest layer: accepted.
  test::cap_member_case c;
  c.soil_bot = c.top + c.T;
  test::set_cap_member(c);
  const double U[6] = {0.0, 0.01, 0.0, 0.0, 0.0, 0.0};
  double FP[6];
  int st = 0;
  PILSUM(FP, U, st);
  EXPECT_EQ(st, 0);
  EXPECT_NEAR(FP[1], -c.e() * 0.01 * c.T, 1e-9);
  // Within 1.0E-9 of the member's height of the bottom: a node on the
  // bottom, accepted alike.
  PREP.XLBOT(1) = c.top + c.T - 1.0e-9;
  PILSUM(FP, U, st);
  EXPECT_EQ(st, 0);
  EXPECT_NEAR(FP[1], -c.e() * 0.01 * c.T, 1e-6);
  // Deeper by a hair beyond that: status 3 and the fatal message, no force;
  // a status set before stays as it was.
  PREP.XLBOT(1) = c.top + c.T - 1.0e-6;
  PILSUM(FP, U, st);
  EXPECT_EQ(st, ST_BELOW_DEEPEST_LAYER);
  for (double f : FP) EXPECT_EQ(f, 0.0);
  const auto v = lines(LURES);
  EXPECT_GE(find(v, "     **** FATAL ERROR ****"), 0);
  EXPECT_GE(find(v, "     THE PILE LENGTH,   0.48E+02( IN), EXTENDS BELOW THE"), 0);
  st = ST_STOPPED;
  PILSUM(FP, U, st);
  EXPECT_EQ(st, ST_STOPPED);
  // A full layer table of 40 layers (39 thin ones above the cap): the walk
  // stays within it and the member lies in the 40th.
  c.soil_bot = 600.0;
  test::set_cap_member(c);
  PREP.NLAYER = 40;
  PREP.NSOILP = PREP.NGAMP = 80;
  for (int L = 1; L <= 40; ++L) {
    PREP.XLTOP(L) = L < 40 ? -200.0 + 3.0 * (L - 1) : -80.0;
    PREP.XLBOT(L) = L < 40 ? PREP.XLTOP(L) + 3.0 : 600.0;
    PREP.ISOIL(L) = 12;
    for (int j = 2 * L - 1; j <= 2 * L; ++j) {
      PREP.XSOIL(j) = PREP.XGAM(j) = j % 2 == 1 ? PREP.XLTOP(L) : PREP.XLBOT(L);
      PREP.SKMOD(j) = c.k;
      PREP.GAMEFF(j) = 0.03;
      PREP.SCOH(j) = 0.0;
    }
  }
  WORK.GROUND(OPT.NPILE + 1) = PREP.XLTOP(1) - c.top;
  st = 0;
  PILSUM(FP, U, st);
  EXPECT_EQ(st, 0);
  EXPECT_NEAR(FP[1], -c.e() * 0.01 * c.T, 1e-9);
}

TEST_F(passive, CapMemberOverUserCurvesTakesTheSoilProfileWithoutFalseWarnings) {
  // User p-y curves given for the piles (set 1, one shallow curve pair that
  // no node of the member reaches): the member has no set of its own and
  // keeps the springs of the soil profile, with no "DO NOT EXTEND" and no
  // problem word. Its nodes below the deepest layer just take no spring.
  test::cap_member_case c;
  test::set_cap_member(c);
  const double U[6] = {0.0, 0.01, 0.0, 0.0, 0.0, 0.0};
  double F0[6], F1[6];
  int st = 0;
  PILSUM(F0, U, st);
  OPT.KPYUSR = 1;
  PREP.NPYUCV(1) = 2;
  PREP.PYUY(1, 1, 0) = -500.0;
  PREP.PYUY(1, 2, 0) = -400.0;
  WORK.IPYCRV(1) = 1;
  PYST.IERRG.store(0);
  PILSUM(F1, U, st);
  EXPECT_EQ(st, 0);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(F1[i], F0[i]);
  EXPECT_EQ(PYST.IERRG.load(), 0);
  EXPECT_EQ(text(LURES).find("DO NOT EXTEND"), std::string::npos);
  // The lower half of the member below the deepest layer: no check with
  // user curves; nodes 1 to 3 of 4 increments keep their springs (h/2 + h +
  // h of the tributary lengths), nodes 4 and 5 take none.
  PREP.XLBOT(1) = c.top + 0.5 * c.T;
  PILSUM(F1, U, st);
  EXPECT_EQ(st, 0);
  EXPECT_NEAR(F1[1], -c.e() * 0.01 * 2.5 * c.T / 4.0, 1e-9);
  // A layer of user curves gives the member nothing and no message.
  PREP.XLBOT(1) = c.soil_bot;
  PREP.ISOIL(1) = 5;
  PILSUM(F1, U, st);
  EXPECT_EQ(st, 0);
  for (double f : F1) EXPECT_EQ(f, 0.0);
  EXPECT_EQ(PYST.IERRG.load(), 0);
  EXPECT_EQ(text(LURES).find("DO NOT EXTEND"), std::string::npos);
}

TEST_F(passive, EarthPressureBlockAndItsLeverArm) {
  // Mean cap-level reaction a = c |u| over the groups, ground at XG. Block
  // of height H = min(d, T): F = (a + pt) H / 2 with pt = (d - T) a / d when
  // d > T; moment about the origin of the uniform part pt H at Xh - H/2 and
  // the triangle (a - pt) H / 2 at Xh - H/3, Xh the head level of the last
  // group (the lever arm kept about that level, not about the ground).
  INPUT.CAPTHK = 40.0;
  SI.c = 1000.0;
  struct row {
    double XG, Xh, uy, uz;
  } rows[] = {{-30.0, 0.0, 0.02, 0.0},   // triangular block, +Y
              {-60.0, 5.0, -0.02, 0.0},  // trapezoid over the thickness, -Y, heads 5 below
              {-30.0, 0.0, 0.01, -0.01}, // diagonal: half to each direction
              {0.0, 0.0, 0.02, 0.0},     // ground at the origin level: no block
              {-30.0, 0.0, 0.0, 0.0}};   // no horizontal movement
  for (const row& r : rows) {
    SI.XG = r.XG;
    WORK.XCOOR(1) = r.Xh;
    const double U[6] = {0.1, r.uy, r.uz, 0.0, 0.0, 0.0};
    double FP[6];
    int st = 0;
    CAPPASV(FP, U, st);
    ASSERT_EQ(st, 0);
    // Head displacement of the pile at (Xh, 0, 0) under a pure translation.
    const double a = SI.c * std::hypot(r.uy, r.uz), d = -r.XG, T = INPUT.CAPTHK;
    double H = d, pt = 0.0;
    if (d > T) {
      H = T;
      pt = (d - T) * a / d;
    }
    double F = 0.5 * (a + pt) * H;
    double M = -(pt * H * (r.Xh - H / 2) + 0.5 * (a - pt) * H * (r.Xh - H / 3));
    if (!(r.XG < -1e-6)) F = M = 0.0;
    const double s = std::fabs(r.uy) + std::fabs(r.uz);
    const double ry = s > 0 ? std::fabs(r.uy) / s : 0.0, rz = s > 0 ? 1.0 - ry : 0.0;
    const double sy = r.uy >= 0 ? -1.0 : 1.0, sz = r.uz >= 0 ? -1.0 : 1.0;
    EXPECT_NEAR(FP[1], F * ry * sy, 1e-9 * (1 + F)) << r.XG;
    EXPECT_NEAR(FP[2], F * rz * sz, 1e-9 * (1 + F)) << r.XG;
    EXPECT_NEAR(FP[5], -M * ry * sy, 1e-9 * (1 + std::fabs(M))) << r.XG;
    EXPECT_NEAR(FP[4], M * rz * sz, 1e-9 * (1 + std::fabs(M))) << r.XG;
    EXPECT_EQ(FP[0], 0.0);
    EXPECT_EQ(FP[3], 0.0);
    EXPECT_NEAR(PYST.CAPDEF, std::hypot(r.uy, r.uz), 1e-15);
  }
}

TEST_F(passive, EmbeddedCapEquilibriumByEitherModel) {
  const double H = 2.0e3;  // horizontal load along +Y
  const double kl = SI.k[1], kr = SI.k[5];
  cap_loads P;
  P(2) = H;
  int st = 0;

  // Earth-pressure block: a = c u, d < T: F = c u d / 2 at d/3 above the
  // heads: u (kl + c d / 2) = H, kr th = F d / 3 (the moment of the block).
  INPUT.CAPTHK = 40.0;
  OPT.KCAPEMB = 1;
  INPUT.IPASM = 0;
  SI.c = 50.0;
  SI.XG = -30.0;
  solve(P, st);
  ASSERT_EQ(st, 0);
  const double d = 30.0, u = H / (kl + 0.5 * SI.c * d), F = 0.5 * SI.c * u * d;
  EXPECT_NEAR(CAPEQ_LAST.U(2), u, 1e-8 * u);
  EXPECT_NEAR(CAPEQ_LAST.U(6), F * d / 3.0 / kr, 1e-8 * u);
  std::vector<double> row = passive_row();
  ASSERT_EQ(row.size(), 4u);
  EXPECT_NEAR(row[0], F, 1e-5 * F);
  EXPECT_NEAR(row[1], 0.0, 1e-9);
  EXPECT_NEAR(row[2], -d / 3.0 / 12.0, 1e-5);  // position in feet

  // The cap as an extra pile, one increment (two nodes, h/2 each at the arms
  // h/4 and 3h/4 below its head at X = -T): with y1 = u - T th and y2 = u
  // the member force is f = -e T (y1 + y2) / 2 and its moment about the
  // origin m = -e T/2 (y1 (-T + T/4) + y2 (-T + 3T/4)) (rigid-cap nodes, the
  // arms of the tributary lengths). Piles: -kl u, -kr th.
  test::cap_member_case c;
  c.n = 1;
  c.T = 40.0;
  c.top = -c.T;
  test::set_cap_member(c);
  OPT.KCAPEMB = 2;
  INPUT.IPASM = 1;
  SI.c = 0.0;
  chan_close(LURES);
  open_empty(LURES);
  solve(P, st);
  ASSERT_EQ(st, 0);
  const double e = c.e(), T = c.T;
  // f = A u + B th, m = C u + D th.
  const double A = -e * T, B = e * T * T / 2;
  const double C = -e * T / 2 * (-0.75 * T - 0.25 * T), D = -e * T / 2 * (-T * -0.75 * T);
  // Equilibrium: H - kl u + A u + B th = 0, -kr th + C u + D th = 0.
  const double a11 = kl - A, a12 = -B, a21 = -C, a22 = kr - D;
  const double det = a11 * a22 - a12 * a21;
  const double um = H * a22 / det, thm = -H * a21 / det;
  EXPECT_NEAR(CAPEQ_LAST.U(2), um, 1e-7 * um);
  EXPECT_NEAR(CAPEQ_LAST.U(6), thm, 1e-7 * std::fabs(thm));
  row = passive_row();
  ASSERT_EQ(row.size(), 4u);
  const double f = A * um + B * thm, m = C * um + D * thm;
  EXPECT_NEAR(row[0], std::fabs(f), 1e-5 * std::fabs(f));
  EXPECT_NEAR(row[2], m / f / 12.0, 1e-5);
  EXPECT_NEAR(row[3], c.b / 12.0, 1e-4);
  // The piles and the member balance the load.
  EXPECT_NEAR(H - kl * CAPEQ_LAST.U(2) + f, 0.0, 1e-6 * H);
}

// The earth-pressure block of a cap embedded more than one increment below
// the ground, on a real pile: one fixed-head pile at the origin in soft clay
// (Matlock, static) whose surface lies 3 m (three increments) above the
// head. The block's intensity is the clay's reaction at the head depth with
// the cap width, at the head deflection; its resultant the triangle of that
// intensity over the embedment.
class passive_block : public test::pile_test {
 protected:
  static constexpr double C = 20.0, GAM = 8.0, E50 = 0.01, D = 3.0, T = 4.0, BCAP = 5.0;
  void SetUp() override {
    test::pile_test::SetUp();
    profile({{-D, 40.0, 1, C, C, GAM, GAM, E50, E50, 0.0, 0.0}});
    pile(1, 1, 0.0, 20.0, 20, 0.6, 2.0e5, 2, -D);
    WORK.NOPILE(1) = 1.0;
    // Linear head curves along the pile and in torsion.
    CURVT.NLSTAB(1) = CURVT.NTRTAB(1) = 3;
    for (int k = 1; k <= 3; ++k) {
      CURVT.LSDTAB(1, k) = CURVT.TRATAB(1, k) = 0.1 * (k - 2);
      CURVT.LSLTAB(1, k) = 1.0e5 * (k - 2);
      CURVT.TRTTAB(1, k) = 1.0e4 * (k - 2);
    }
    WORK.ILSCRV(1) = WORK.ITRCRV(1) = 1;
    OPT.KCAPEMB = 1;
    INPUT.IPASM = 0;
    INPUT.CAPTHK = T;
    INPUT.CAPWID = BCAP;
    PYST.KLOAD = 1;
    RUN.NTHMAX = 1;
    FILES.FNMSG = (dir_ / "msg").string();
    FILES.FNPRES = (dir_ / "pre").string();
  }
  // The clay's reaction at the head depth D with the cap width, at the
  // deflection uy (static soft clay: the cube-root branch below 8 y50).
  static double cap_reaction(double uy) {
    const double pu = std::min(3.0 + GAM * D / C + 0.5 * D / BCAP, 9.0) * C * BCAP;
    return 0.5 * pu * std::cbrt(uy / (2.5 * E50 * BCAP));
  }
  // The passive force FP of the block for a cap displacement uy along Y.
  static void block_at(double uy, double* FP) {
    const double U[6] = {0.0, uy, 0.0, 0.0, 0.0, 0.0};
    int st = 0;
    CAPPASV(FP, U, st);
    EXPECT_EQ(st, 0);
  }
};

TEST_F(passive_block, BlockOfACapEmbeddedSeveralIncrementsBelowTheGround) {
  const double uy = 0.01;
  double FP[6];
  block_at(uy, FP);
  // The ground relative to the head, and the clay at the head depth D.
  EXPECT_NEAR(WORK.XGSURF(1), -D, 1e-12);
  const double a = cap_reaction(uy);
  EXPECT_NEAR(WORK.PCAP(1), a, 1e-9 * a);
  // D <= T: a triangle from the ground down to the heads, opposing +Y,
  // its resultant D / 3 above the heads.
  const double F = 0.5 * a * D, M = F * D / 3.0;
  EXPECT_NEAR(FP[1], -F, 1e-9 * F);
  EXPECT_NEAR(FP[5], M, 1e-9 * M);
  for (int i : {0, 2, 3, 4}) EXPECT_EQ(FP[i], 0.0) << i;
}

// The same clay split into two identical layers at 1.5 below the ground, so
// that the head lies in the lower layer, whose top is more than one
// increment above it. The lower layer's equivalent depth is its true depth
// (no equivalent depth, or the same model as the layer above), so the block
// must be that of the single layer: in the first evaluation of a load case,
// in the evaluations that read the run's p-y cache back, and in a second
// load case, which keeps the equivalent depths of the first.
TEST_F(passive_block, TwoIdenticalLayersGiveTheOneLayerBlockInEveryCase) {
  struct c {
    int keqdep, keqsam;
  };
  for (const c& x : {c{0, 0}, c{1, 1}}) {
    SCOPED_TRACE(x.keqdep);
    TearDown();
    SetUp();
    OPT.KEQDEP = x.keqdep;
    OPT.KEQSAM = x.keqsam;
    const double split = -1.5;
    profile({{-D, split, 1, C, C, GAM, GAM, E50, E50, 0.0, 0.0},
             {split, 40.0, 1, C, C, GAM, GAM, E50, E50, 0.0, 0.0}});
    const double uy = 0.01;
    const double a = cap_reaction(uy);
    const double F = 0.5 * a * D;
    for (int load_case = 1; load_case <= 2; ++load_case) {
      const py_cache_scope cache;  // one analysis of a load case
      for (int evaluation = 1; evaluation <= 2; ++evaluation) {
        double FP[6];
        block_at(uy, FP);
        EXPECT_NEAR(WORK.PCAP(1), a, 1e-9 * a) << load_case << " " << evaluation;
        EXPECT_NEAR(FP[1], -F, 1e-9 * F) << load_case << " " << evaluation;
      }
    }
    // The lower layer measured from the ground: its top 1.5 below it.
    EXPECT_NEAR(WORK.XEQ(1, 2), split + D, 1e-12);
  }
}

// Piles on user p-y curves under a cap embedded D: the ground level they
// leave is measured from the pile head, as for piles on the soil, so the
// block is the triangle over the whole embedment whatever the heads' depth
// h below the origin, and its resultant acts D/3 above the heads (at h - D/3).
// Group 1 follows two identical straight curves (p = K y at every depth), so
// its cap-level reaction is K times the cap displacement; group 2, beside it
// at the same head level, is on the clay.
TEST_F(passive_block, UserCurveBlockActsAThirdOfTheEmbedmentAboveTheHeads) {
  constexpr double K = 4.0e3;
  const double uy = 0.01;
  for (double h : {0.0, 2.0, 4.0}) {
    SCOPED_TRACE(h);
    TearDown();
    SetUp();
    profile({{h - D, h + 40.0, 1, C, C, GAM, GAM, E50, E50, 0.0, 0.0}});
    pile(1, 1, h, 20.0, 20, 0.6, 2.0e5, 2, -D);
    pile(2, 1, h, 20.0, 20, 0.6, 2.0e5, 2, -D);
    WORK.NOPILE(2) = 1.0;
    WORK.ILSCRV(2) = WORK.ITRCRV(2) = 1;
    OPT.KPYUSR = 1;
    WORK.IPYCRV(1) = 1;
    PREP.NPYUCV(1) = 2;
    for (int j = 1; j <= 2; ++j) {
      PREP.PYUY(1, j, 0) = j == 1 ? -10.0 : 60.0;
      PREP.NPYUPT(1, j) = 2;
      PREP.PYUY(1, j, 1) = PREP.PYUP(1, j, 1) = 0.0;
      PREP.PYUY(1, j, 2) = 1.0;
      PREP.PYUP(1, j, 2) = K;
    }
    PYST.CAPDEF = uy;  // the cap displacement the user curves read at the cap
    double FP[6];
    block_at(uy, FP);
    EXPECT_NEAR(WORK.XGSURF(1), -D, 1e-12);
    EXPECT_NEAR(WORK.XGSURF(2), -D, 1e-12);
    EXPECT_NEAR(WORK.PCAP(1), K * uy, 1e-9 * K * uy);
    const double a2 = cap_reaction(uy);
    EXPECT_NEAR(WORK.PCAP(2), a2, 1e-9 * a2);
    const double F = 0.5 * 0.5 * (K * uy + a2) * D;
    EXPECT_NEAR(FP[1], -F, 1e-9 * F);
    EXPECT_NEAR(FP[5] / FP[1], h - D / 3.0, 1e-9);
  }
}

}  // namespace
}  // namespace karvo
