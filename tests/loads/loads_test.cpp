// Loads of a case at the cap origin and along the piles, checked against hand
// calculations: moments r x F of loads at offsets, combinations as factored
// sums, loads given at a point, and the node profiles of battered piles with
// their axial head loads.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "loads/loads.h"
#include "model/casestate.h"
#include "model/input.h"
#include "model/options.h"
#include "model/prepared.h"
#include "model/runstate.h"
#include "model/storage.h"
#include "prep_fixture.h"
#include "soil/soil.h"

namespace karvo {
namespace {

constexpr double TOL = 1e-12;

void expect_vector(const cap_loads& r, const double (&want)[6], const char* what) {
  for (int k = 1; k <= 6; ++k) EXPECT_NEAR(r(k), want[k - 1], TOL) << what << " slot " << k;
}

// Concentrated load n of case lc in the input's column order.
void load(int lc, int n, double px, double py, double mz, double pz, double my, double mx, double x,
          double y, double z) {
  const double c[9] = {px, py, mz, pz, my, mx, x, y, z};
  for (int k = 1; k <= 9; ++k) INPUT.CLOAD(lc, n, k) = c[k - 1];
  if (INPUT.NCLOAD(lc) < n) INPUT.NCLOAD(lc) = n;
  if (INPUT.LCSCALE(lc) == 0.0) INPUT.LCSCALE(lc) = 1.0;
}

class case_loads : public test::prep_test {
 protected:
  void SetUp() override {
    test::prep_test::SetUp();
    CASEST.reset();
  }
  // Pile group g of property p: NINC increments over the length plen, its
  // angles in radians.
  void group(int g, int p, int ninc, double plen, double alpha, double beta, double theta) {
    WORK.IPROP(g) = p;
    PREP.NINC(p) = ninc;
    PREP.PLEN(p) = plen;
    WORK.ALPHA(g) = alpha;
    WORK.BETA(g) = beta;
    WORK.THETA(g) = theta;
    WORK.PANGLE(g) = M_PI / 2 - beta;
    if (OPT.NPILE < g) OPT.NPILE = g;
  }
  // Set s of kind (distributed loads or soil movements) from (distance, value) pairs.
  void set(i1& npts, r3& pts, int& nsets, int s, std::initializer_list<std::pair<double, double>> p) {
    int k = 0;
    for (auto [d, v] : p) {
      ++k;
      pts(s, k, 1) = d;
      pts(s, k, 2) = v;
    }
    npts(s) = k;
    if (nsets < s) nsets = s;
  }
  // Entry n of case lc: AXIS, INI, END, INC, SET_Y, SET_Z, FACTOR_Y, FACTOR_Z.
  void entry(ftable<int, 3>& ie, ftable<double, 3>& re, ftable<int, 1>& count, int lc, int n, int axis,
             int ini, int end, int inc, int sy, int sz, double fy, double fz) {
    const int iv[7] = {n, axis, ini, end, inc, sy, sz};
    for (int k = 1; k <= 7; ++k) ie(lc, n, k) = iv[k - 1];
    re(lc, n, 1) = fy;
    re(lc, n, 2) = fz;
    if (count(lc) < n) count(lc) = n;
    if (INPUT.LCSCALE(lc) == 0.0) INPUT.LCSCALE(lc) = 1.0;
  }
};

TEST(LoadTypeNames, EveryCodeAndTheSpecialName) {
  const char* want[12] = {"Dead, DL", "Live, LL",   "Seismic, EQ",   "Impact, IM", "Wind, WN", "Water, WT",
                          "Ice, IC",  "Soils, Hsl", "Roof Live, Lr", "Rain, Rn",   "Snow, Sn", "Temperature, Tm"};
  ftext<32> name;
  for (int code = -1; code <= 12; ++code) {
    LTYPNAME(code, name);
    const std::string text(name.c, 32);
    const std::string base = code >= 0 && code <= 11 ? want[code] : "Special, Sp";
    EXPECT_EQ(text, base + std::string(32 - base.size(), ' ')) << code;
  }
  // The heading line of the load type is 49 characters, trailing blanks included.
  LTYPNAME(11, name);
  EXPECT_EQ(("     LOAD TYPE : " + std::string(name.c, 32)).size(), 49u);
}

TEST_F(case_loads, ResultantAtTheOriginOfLoadsAtOffsets) {
  OPT.NDIM = 3;
  cap_loads r;
  // Py = 10 at X = 2: moment about Z = +20; at Z = 3: moment about X = -30.
  load(1, 1, 0, 10, 0, 0, 0, 0, 2, 0, 0);
  EQLOAD(1, r);
  expect_vector(r, {0, 10, 0, 0, 0, 20}, "Py at X");
  load(2, 1, 0, 10, 0, 0, 0, 0, 0, 0, 3);
  EQLOAD(2, r);
  expect_vector(r, {0, 10, 0, -30, 0, 0}, "Py at Z");
  // Px = 100 at (0, 1, 2): My = +200, Mz = -100; Pz = 5 at (4, 1, 0): Mx = +5,
  // My = -20; own moments Mz = 7, My = 3, Mx = -1; scale 2.
  load(3, 1, 100, 0, 7, 0, 3, -1, 0, 1, 2);
  load(3, 2, 0, 0, 0, 5, 0, 0, 4, 1, 0);
  INPUT.LCSCALE(3) = 2.0;
  EQLOAD(3, r);
  expect_vector(r, {200, 0, 10, 8, 366, -186}, "two loads, scale 2");
  cap_loads b;
  EQLOADB(3, b);
  expect_vector(b, {200, 0, 10, 8, 366, -186}, "EQLOADB");
  // A case given at a point and a case without loads give zeros.
  INPUT.LCSPEC(3) = 1;
  EQLOAD(3, r);
  expect_vector(r, {0, 0, 0, 0, 0, 0}, "given at a point");
  EQLOAD(4, r);
  expect_vector(r, {0, 0, 0, 0, 0, 0}, "no loads");

  // Plane model: only the vertical and horizontal force and the moment in the
  // plane, Mz + Py x - Px y = 7 + 10 * 3 - 100 * 2; columns 4 to 6 unread.
  OPT.NDIM = 2;
  load(5, 1, 100, 10, 7, 55, 66, 77, 3, 2, 9);
  EQLOAD(5, r);
  expect_vector(r, {100, 10, 0, 0, 0, -163}, "plane");
}

TEST_F(case_loads, CombinationIsTheFactoredSumOfItsCases) {
  OPT.NDIM = 3;
  load(1, 1, 100, 0, 0, 0, 0, 0, 0, 1, 0);  // Px = 100 at Y = 1: Mz = -100
  INPUT.LCSCALE(1) = 0.5;
  load(2, 1, 0, 20, 0, 0, 0, 0, 2, 0, 0);  // Py = 20 at X = 2: Mz = +40
  load(3, 1, 1000, 0, 0, 0, 0, 0, 0, 0, 0);
  INPUT.LCSPEC(3) = 1;  // given at a point: adds nothing
  INPUT.NCBMEM(1) = 3;
  const int cases[3] = {1, 2, 3};
  const double factors[3] = {1.2, 1.6, 5.0};
  for (int m = 1; m <= 3; ++m) {
    INPUT.CBCASE(1, m) = cases[m - 1];
    INPUT.CBFACT(1, m) = factors[m - 1];
  }
  cap_loads r;
  EQLOADCB(1, r);
  // 1.2 * 0.5 * (100, Mz -100) + 1.6 * (Py 20, Mz 40).
  expect_vector(r, {60, 32, 0, 0, 0, -60 + 64}, "combination");
  EQLOADCB(2, r);
  expect_vector(r, {0, 0, 0, 0, 0, 0}, "no members");
}

TEST_F(case_loads, LoadsAndDisplacementsGivenAtAPoint) {
  OPT.NDIM = 3;
  input_tables& in = INPUT;
  in.LCSPEC(1) = 1;
  in.LCSCALE(1) = 2.0;
  // Pairs (displacement, load) in the order of the degrees of freedom 1, 2, 6, 3, 5, 4.
  const double pairs[12] = {0.1, 10, 0.2, 20, 0.6, 60, 0.3, 30, 0.5, 50, 0.4, 40};
  for (int c = 1; c <= 12; ++c) in.SPECV(1, c) = pairs[c - 1];
  in.SPECV(1, 13) = 1.0;  // point X, Y, Z
  in.SPECV(1, 14) = 2.0;
  in.SPECV(1, 15) = 3.0;
  // Choices in the same order: dof 1 load, 2 displacement, 6 load, 3 load, 5 both, 4 displacement.
  const int choice[6] = {1, 0, 1, 1, 7, 0};
  for (int j = 1; j <= 6; ++j) in.ISPEC(1, j) = choice[j - 1];
  cap_loads r, pl, pd, xp;
  cap_flags idof;
  SPECDOF(1, r, pl, pd, xp, idof);
  // Kept loads: Px 10, Py 0, Pz 30, Mx 0, My 50, Mz 60; at (1, 2, 3):
  // Mx' = 0 + 30 * 2 - 0 * 3 = 60, My' = 50 + 10 * 3 - 30 * 1 = 50,
  // Mz' = 60 + 0 * 1 - 10 * 2 = 40; everything times 2 but the point.
  expect_vector(pl, {20, 0, 60, 0, 100, 120}, "PL");
  expect_vector(r, {20, 0, 60, 120, 100, 80}, "R");
  expect_vector(pd, {0, 0.4, 0, 0.8, 1.0, 0}, "PD");
  expect_vector(xp, {1, 2, 3, 0, 0, 0}, "XP");
  const int want_idof[6] = {1, 0, 1, 0, 7, 1};
  for (int k = 1; k <= 6; ++k) EXPECT_EQ(idof(k), want_idof[k - 1]) << k;

  // Plane model: degrees of freedom 1, 2 and 6; the point moment in PL(3),
  // the moved one in R(6) = 60 + 0 * 1 - 10 * 2; IDOF(3..5) untouched.
  OPT.NDIM = 2;
  for (int k = 1; k <= 6; ++k) idof(k) = -9;
  SPECDOF(1, r, pl, pd, xp, idof);
  expect_vector(r, {20, 0, 0, 0, 0, 80}, "plane R");
  expect_vector(pl, {20, 0, 120, 0, 0, 0}, "plane PL");
  expect_vector(pd, {0, 0.4, 0, 0, 0, 0}, "plane PD");
  expect_vector(xp, {1, 2, 0, 0, 0, 0}, "plane XP");
  const int want_plane[6] = {1, 0, -9, -9, -9, 1};
  for (int k = 1; k <= 6; ++k) EXPECT_EQ(idof(k), want_plane[k - 1]) << k;

  // A case of concentrated loads: everything zero, IDOF as it was.
  in.LCSPEC(1) = 0;
  SPECDOF(1, r, pl, pd, xp, idof);
  for (const cap_loads* v : {&r, &pl, &pd, &xp}) expect_vector(*v, {0, 0, 0, 0, 0, 0}, "not at a point");
  EXPECT_EQ(idof(1), 1);
  EXPECT_EQ(idof(3), -9);
}

// A battered pile (BETA = pi/2 - 0.3, ALPHA = THETA = 0) under a global
// distributed load q(x) = 2 x along Y: in the pile's axes y gets q sin(BETA);
// its axial part integrates to cos(BETA) * integral of q = cos(BETA) * 64 at
// the head, and GLOBAXL adds that force along the pile's axis with its moment.
TEST_F(case_loads, BatteredGroupDistributedLoadAndAxialHeadLoad) {
  OPT.NDIM = 3;
  const double beta = M_PI / 2 - 0.3;
  group(1, 1, 4, 8.0, 0.0, beta, 0.0);      // nodes at 0, 2, 4, 6, 8
  group(2, 2, 2, 8.0, 0.0, M_PI / 2, 0.0);  // vertical
  WORK.XCOOR(1) = 0.5;
  WORK.YCOOR(1) = 1.0;
  WORK.ZCOOR(1) = -2.0;
  set(WORK.NPDLSET, WORK.DLSET, INPUT.NDLSET, 1, {{0, 0}, {8, 8}});
  entry(INPUT.IDLOAD, INPUT.RDLOAD, INPUT.NDLOAD, 1, 1, 1, 1, 2, 1, 1, 0, 2.0, 1.0);
  INPUT.LCTYPE(1, 7) = 1;
  DLOADLC(1);
  EXPECT_EQ(WORK.NDLNOD(1), 5);
  EXPECT_EQ(WORK.NDLNOD(2), 3);
  for (int k = 1; k <= 5; ++k) {
    const double x = 2.0 * (k - 1);
    EXPECT_NEAR(WORK.DLDEP(1, k), x, TOL);
    EXPECT_NEAR(WORK.DLNODY(1, k), 2 * x * std::sin(beta), TOL) << k;
    EXPECT_NEAR(WORK.DLNODZ(1, k), 0.0, TOL) << k;
  }
  const double a = 64.0 * std::cos(beta);
  EXPECT_NEAR(WORK.DLAXHD(1), a, 1e-9);
  EXPECT_NEAR(WORK.DLAXHD(2), 0.0, 1e-9);  // vertical pile: cos(BETA) vanishes
  EXPECT_EQ(CASEST.KDLAXH, 1);

  // The axial force (sin BETA, cos BETA, 0) * A at (0.5, 1, -2).
  cap_loads r;
  r(1) = 1.0;
  GLOBAXL(r);
  const double fx = a * std::sin(beta), fy = a * std::cos(beta);
  const double want[6] = {1.0 + fx, fy, 0.0, 2.0 * fy, -2.0 * fx, 0.5 * fy - 1.0 * fx};
  for (int k = 1; k <= 6; ++k) EXPECT_NEAR(r(k), want[k - 1], 1e-9) << k;
  EXPECT_EQ(double(RUN.PI), 3.141592653589793);

  // Without the axial option nothing reaches the head and GLOBAXL adds nothing.
  INPUT.LCTYPE(1, 7) = 0;
  DLOADLC(1);
  EXPECT_EQ(CASEST.KDLAXH, 0);
  EXPECT_EQ(WORK.DLAXHD(1), 0.0);
  cap_loads z;
  GLOBAXL(z);
  expect_vector(z, {0, 0, 0, 0, 0, 0}, "no axial part");

  // Plane model, batter 0.2: a uniform global q = 3 over the whole length gives
  // y = q cos(0.2) and a head load q * PLEN * sin(0.2).
  OPT.NDIM = 2;
  group(1, 1, 4, 8.0, 0.0, M_PI / 2 - 0.2, 0.0);
  set(WORK.NPDLSET, WORK.DLSET, INPUT.NDLSET, 2, {{0, 3}, {8, 3}});
  entry(INPUT.IDLOAD, INPUT.RDLOAD, INPUT.NDLOAD, 1, 1, 5, 1, 0, 0, 2, 0, 1.0, 1.0);
  INPUT.LCTYPE(1, 7) = 1;
  DLOADLC(1);
  for (int k = 1; k <= 5; ++k) EXPECT_NEAR(WORK.DLNODY(1, k), 3 * std::cos(0.2), TOL) << k;
  EXPECT_NEAR(WORK.DLAXHD(1), 3 * 8 * std::sin(0.2), 1e-12);
  EXPECT_EQ(WORK.NDLNOD(2), 0);  // END 0: the entry reaches group 1 alone
}

// Entries in the pile's axes are added unchanged, global ones rotated; the
// AXIS code of a soil movement means the opposite of a distributed load's.
TEST_F(case_loads, BatteredGroupMovementsAndTheirAxes) {
  OPT.NDIM = 3;
  const double beta = M_PI / 2 - 0.25;
  group(1, 1, 2, 4.0, 0.0, beta, M_PI / 2);  // THETA = pi/2: y <- Z, z <- -Y sin(BETA)
  group(2, 1, 2, 4.0, 0.0, beta, 0.0);
  group(3, 1, 2, 4.0, 0.0, beta, 0.0);
  set(WORK.NPSMSET, WORK.SMSET, INPUT.NSMSET, 1, {{0, 1}, {4, 1}});  // 1 everywhere
  set(WORK.NPSMSET, WORK.SMSET, INPUT.NSMSET, 2, {{0, 0}, {4, 4}});  // equals the distance
  // Global movement (AXIS 0) of Y 1 * set 1 and Z 0.5 * set 2 on groups 1 and 3
  // (INC 0 with INI < END: the two ends only), and local (AXIS 1) on group 2.
  entry(INPUT.ISMOVE, INPUT.RSMOVE, INPUT.NSMOVE, 1, 1, 0, 3, 1, 0, 1, 2, 1.0, 0.5);
  entry(INPUT.ISMOVE, INPUT.RSMOVE, INPUT.NSMOVE, 1, 2, 1, 2, 0, 0, 1, 2, 1.0, 0.5);
  INPUT.LCSCALE(1) = 2.0;
  SMOVELC(1);
  for (int k = 1; k <= 3; ++k) {
    const double x = 2.0 * (k - 1);
    const double vy = 2.0, vz = 2.0 * 0.5 * x;  // times the scale 2
    EXPECT_NEAR(WORK.SMNODY(1, k), vz, TOL) << k;
    EXPECT_NEAR(WORK.SMNODZ(1, k), -vy * std::sin(beta), TOL) << k;
    EXPECT_NEAR(WORK.SMNODY(2, k), vy, TOL) << k;
    EXPECT_NEAR(WORK.SMNODZ(2, k), vz, TOL) << k;
    EXPECT_NEAR(WORK.SMNODY(3, k), vy * std::sin(beta), TOL) << k;
    EXPECT_NEAR(WORK.SMNODZ(3, k), vz, TOL) << k;
  }
  EXPECT_EQ(WORK.NSMNOD(1), 3);

  // A combination adds its members with scale times factor; the pushover
  // scaling multiplies the tables in place and clearing empties them.
  INPUT.NCBMEM(1) = 2;
  INPUT.CBCASE(1, 1) = 1;
  INPUT.CBFACT(1, 1) = 1.5;
  INPUT.CBCASE(1, 2) = 1;
  INPUT.CBFACT(1, 2) = 0.5;
  SMOVECB(1);
  EXPECT_NEAR(WORK.SMNODY(2, 3), 2.0 * 2.0, TOL);
  SCLSMOVE(0.25);
  EXPECT_NEAR(WORK.SMNODY(2, 3), 1.0, TOL);
  SMOVEZER();
  EXPECT_EQ(WORK.NSMNOD(2), 0);
  EXPECT_EQ(WORK.SMNODY(2, 3), 0.0);
}

TEST_F(case_loads, SetValuesAtAndBeyondTheEnds) {
  set(WORK.NPDLSET, WORK.DLSET, INPUT.NDLSET, 1, {{1, 5}, {3, 9}});
  set(WORK.NPDLSET, WORK.DLSET, INPUT.NDLSET, 2, {{0, 5}});
  auto v = [](int s, double x) { return set_value(WORK.NPDLSET, WORK.DLSET, INPUT.NDLSET, s, x); };
  EXPECT_EQ(v(1, 1.0 - 5e-9), 5.0);  // within 1.0E-8 of the first point
  EXPECT_EQ(v(1, 3.0 + 5e-9), 9.0);  // and of the last
  EXPECT_DOUBLE_EQ(v(1, 2.5), 8.0);
  EXPECT_EQ(v(1, 0.5), 0.0);  // outside the set
  EXPECT_EQ(v(1, 3.5), 0.0);
  EXPECT_EQ(v(2, 0.0), 0.0);  // one point contributes nothing
  EXPECT_EQ(v(0, 2.0), 0.0);
  EXPECT_EQ(v(3, 2.0), 0.0);  // no such set
}

// The profile of the whole model: scaled per case (combinations unscaled) and
// projected onto a battered group in its lateral axes, depth unchanged.
TEST_F(case_loads, SoilMovementProfileScaledAndProjected) {
  OPT.NDIM = 3;
  const double beta = M_PI / 2 - 0.1;
  group(1, 1, 2, 4.0, 0.0, beta, 0.0);
  INPUT.NSMPT = 2;
  INPUT.SMPDEP(1) = 0.0;
  INPUT.SMPDEP(2) = 5.0;
  INPUT.SMPBY(1) = 0.02;
  INPUT.SMPBY(2) = 0.01;
  INPUT.SMPBZ(2) = 0.04;
  INPUT.LCSCALE(3) = 3.0;
  SMPROFSC(3);
  EXPECT_DOUBLE_EQ(INPUT.SMPCY(1), 0.06);
  EXPECT_DOUBLE_EQ(INPUT.SMPCZ(2), 0.12);
  SMPROFSC(0);
  EXPECT_DOUBLE_EQ(INPUT.SMPCY(1), 0.02);
  // The group analysis sets the current step (here the full load).
  INPUT.SMPY(1) = 0.02;
  INPUT.SMPY(2) = 0.01;
  INPUT.SMPZ(2) = 0.04;
  SMPROFP(1);
  EXPECT_EQ(WORK.SMGDEP(1, 2), 5.0);
  EXPECT_NEAR(WORK.SMGMVY(1, 1), 0.02 * std::sin(beta), TOL);
  EXPECT_NEAR(WORK.SMGMVY(1, 2), 0.01 * std::sin(beta), TOL);
  EXPECT_NEAR(WORK.SMGMVZ(1, 2), 0.04, TOL);
  OPT.NDIM = 2;
  SMPROFP(1);
  EXPECT_NEAR(WORK.SMGMVY(1, 2), 0.01 * std::cos(0.1), TOL);
  EXPECT_EQ(WORK.SMGMVZ(1, 2), 0.0);
}

}  // namespace
}  // namespace karvo
