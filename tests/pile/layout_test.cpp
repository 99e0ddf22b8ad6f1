// Node layout of a pile, the pile-to-cap transformations and the case loads
// on the nodes.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "model/prepared.h"
#include "model/status.h"
#include "pile/pile_fixture.h"

namespace karvo::test {
namespace {

class layout : public pile_test {
 protected:
  // Five layers 0-2-4-6-8-10 (m).
  void five_layers() {
    std::vector<soil_layer> L;
    for (int i = 0; i < 5; ++i)
      L.push_back({2.0 * i, 2.0 * i + 2.0, 1, 10, 10, 8, 8, 0.01, 0.01, 0, 0});
    profile(L);
  }
};

TEST_F(layout, LayerRangesFollowTheHead) {
  struct row {
    double head, len;
    int n;
    int n1[5], n2[5];
  };
  // Head at the soil top (the deepest layer, reached by the tip only at its
  // top, holds no node); head above it; head inside layer 3 with imaginary
  // nodes above it (a layer thicker than the spacing); tip within layer 2.
  const row rows[] = {
      {0.0, 8.0, 8, {1, 3, 5, 7, 0}, {2, 4, 6, 9, 0}},
      {-1.5, 8.0, 8, {3, 5, 7, 9, 0}, {4, 6, 8, 9, 0}},
      {5.0, 4.0, 8, {-8, -4, 0, 4, 7}, {-5, -1, 3, 6, 9}},
      {0.0, 3.0, 3, {1, 3, 0, 0, 0}, {2, 4, 0, 0, 0}},
  };
  five_layers();
  for (const row& r : rows) {
    pile(1, 1, r.head, r.len, r.n, 1.0, 1.0e5, 1);
    int st = 0;
    PILDISC(1, st);
    EXPECT_EQ(st, 0);
    for (int k = 1; k <= 5; ++k) {
      EXPECT_EQ(WORK.NDLAY1(1, k), r.n1[k - 1]) << "head " << r.head << " layer " << k;
      EXPECT_EQ(WORK.NDLAY2(1, k), r.n2[k - 1]) << "head " << r.head << " layer " << k;
    }
  }
}

// Nodes meant to lie on the layer boundaries (a round boundary on a round
// increment) lie a few units of round-off above or below them as sums of
// increments, and in another unit system on the other side. Within
// NODE_ON_BOUNDARY of the pile length they lie on the boundary: the first
// node of the lower layer, at the boundary's depth. The same profile and
// pile in metres, feet and inches (boundaries and lengths converted and
// rounded as an input file would hold them) give the same layer ranges.
TEST_F(layout, NodeOnABoundaryStartsTheLowerLayerInEveryUnitSystem) {
  // Layers 0-2-4-6-8-10 m; a pile of 8 m in 80 increments of 0.1 m, whose
  // sums miss 2, 4 and 6 by round-off.
  const double per_m[] = {1.0, 1.0 / 0.3048, 1.0 / 0.0254};
  for (double f : per_m) {
    SCOPED_TRACE(f);
    auto in_units = [f](double m) {
      char buf[40];
      std::snprintf(buf, sizeof buf, "%.10E", m * f);  // as the input file holds it
      return std::stod(buf);
    };
    std::vector<soil_layer> L;
    for (int i = 0; i < 5; ++i)
      L.push_back({in_units(2.0 * i), in_units(2.0 * i + 2.0), 1, 10, 10, 8, 8, 0.01, 0.01, 0, 0});
    profile(L);
    pile(1, 1, 0.0, in_units(8.0), 80, 1.0, 1.0e5, 1);
    int st = 0;
    PILDISC(1, st);
    ASSERT_EQ(st, 0);
    const int n1[] = {1, 21, 41, 61, 0}, n2[] = {20, 40, 60, 81, 0};
    for (int k = 1; k <= 5; ++k) {
      EXPECT_EQ(WORK.NDLAY1(1, k), n1[k - 1]) << "layer " << k;
      EXPECT_EQ(WORK.NDLAY2(1, k), n2[k - 1]) << "layer " << k;
    }
    for (int k = 2; k <= 4; ++k) EXPECT_EQ(WORK.XNODV(1, 20 * (k - 1) + 1), PREP.XLTOP(k)) << "layer " << k;
    // Nodes off the boundaries keep their sums.
    EXPECT_NEAR(WORK.XNODV(1, 11), in_units(1.0), 1.0e-12 * in_units(8.0));
  }
}

TEST_F(layout, PileBelowTheDeepestLayerIsFatalBeyondTolerance) {
  five_layers();
  for (double extra : {0.0, 0.9e-8}) {  // tip on the bottom, or just within the tolerance
    pile(1, 1, 0.0, 10.0 + extra, 10, 1.0, 1.0e5, 1);
    int st = 0;
    PILDISC(1, st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(WORK.NDLAY2(1, 5), 11);
  }
  pile(1, 1, 0.0, 10.0 + 1.0e-6, 10, 1.0, 1.0e5, 1);
  int st = 0;
  PILDISC(1, st);
  EXPECT_EQ(st, 3);
  const std::string t = text(LURES);
  EXPECT_NE(t.find("\n\n\n     **** FATAL ERROR ****\n     THE PILE LENGTH,   0.10E+02(  M), "
                   "EXTENDS BELOW THE\n     BOTTOM OF THE DEEPEST LAYER.\n"),
            std::string::npos)
      << t;
  EXPECT_EQ(text(LURUN), t);
}

// Above a head below the soil top the walk lays imaginary nodes one vertical
// spacing apart up to the soil top, at most MXIMAG of them: a spacing that
// does not advance (zero, negative, or a horizontal pile with the batter
// adjustment, whose cosine is the rounding of zero) ends in the fatal
// message instead of a walk without end. A fine spacing within the bound
// still lays every node: head 5 below the top, spacing 5/8000, so the
// topmost imaginary node inside layer 1 is the 7999th above the head,
// numbered -7998.
TEST_F(layout, WalkAboveAHeadBelowTheSoilTopAlwaysEnds) {
  five_layers();
  struct row {
    double len;
    int kbatter;
    double angle;
  };
  const double right = 2.0 * std::atan(1.0);
  const row rows[] = {{0.0, 0, 0.0}, {-4.0, 0, 0.0}, {4.0, 1, right}, {4.0, 1, 2.0 * right}};
  for (const row& r : rows) {
    SCOPED_TRACE(r.len + r.angle);
    open_empty(LURES);
    pile(1, 1, 5.0, r.len, 8, 1.0, 1.0e5, 1);
    OPT.KBATTER = r.kbatter;
    WORK.PANGLE(1) = r.angle;
    int st = 0;
    PILDISC(1, st);
    EXPECT_EQ(st, ST_PREP_NODE_SPACING);
    EXPECT_NE(text(LURES).find("     **** FATAL ERROR ****\n     PILE GROUP 1: ITS HEAD LIES BELOW "
                               "THE TOP OF THE SOIL BY MORE THAN 8280\n"),
              std::string::npos)
        << text(LURES);
    for (int k = 1; k <= 5; ++k) EXPECT_GT(WORK.NDLAY1(1, k), -MXIMAG);
  }
  OPT.KBATTER = 0;
  pile(1, 1, 5.0, 0.125, 200, 1.0, 1.0e5, 1);
  int st = 0;
  PILDISC(1, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(WORK.NDLAY1(1, 1), -7998);
  EXPECT_EQ(WORK.NDLAY2(1, 3), 201);  // the tip, 0.125 below the head, in layer 3
}

TEST_F(layout, BatterShortensTheVerticalStepOnlyWhenAsked) {
  five_layers();
  pile(1, 1, 0.0, 8.0, 8, 1.0, 1.0e5, 1);
  const double a = 20.0 * std::atan(1.0) / 45.0;
  WORK.PANGLE(1) = a;
  for (int kb : {0, 1}) {
    OPT.KBATTER = kb;
    int st = 0;
    PILDISC(1, st);
    EXPECT_DOUBLE_EQ(WORK.XNODP(1, 9), 8.0);
    EXPECT_NEAR(WORK.XNODV(1, 9), kb ? 8.0 * std::cos(a) : 8.0, 1e-12);
  }
  // User p-y curves: no layer ranges and no length check.
  OPT.KPYUSR = 1;
  WORK.IPYCRV(1) = 1;
  pile(1, 1, 0.0, 30.0, 8, 1.0, 1.0e5, 1);
  int st = 0;
  PILDISC(1, st);
  EXPECT_EQ(st, 0);
  for (int k = 1; k <= 5; ++k) EXPECT_EQ(WORK.NDLAY1(1, k) + WORK.NDLAY2(1, k), 0);
}

TEST_F(layout, TransformationsCarryForcesAndDisplacements) {
  WORK.YCOOR(1) = 2.0;
  WORK.BETA(1) = 2.0 * std::atan(1.0);
  double M1[36], M2[36], M3[36], M4[36];
  PTRAN3(1, M1, M2, M3, M4);
  const double f[6] = {0, 0, 1, 0, 0, 0}, r[6] = {0, 0, 0, 1, 0, 0};
  double o[6];
  MATV6(o, M1, f, 1);
  EXPECT_DOUBLE_EQ(o[3], 2.0);  // unit Z force at (0, 2, 0): moment +2 about X
  MATV6(o, M2, r, 1);
  EXPECT_DOUBLE_EQ(o[2], 2.0);  // unit rotation about X moves the head +2 along Z
  for (int i = 0; i < 36; ++i) EXPECT_NEAR(M3[i], i % 7 == 0 ? 1.0 : 0.0, 1e-15);

  // Any orientation: M2 = M1', M4 = M3', M3 orthogonal, and ROTANG turns
  // pile-axis components exactly as M3 does.
  WORK.XCOOR(1) = 1.5;
  WORK.ZCOOR(1) = -0.7;
  WORK.ALPHA(1) = 0.3;
  WORK.BETA(1) = 1.2;
  WORK.THETA(1) = 0.5236;
  PTRAN3(1, M1, M2, M3, M4);
  for (int rr = 0; rr < 6; ++rr)
    for (int c = 0; c < 6; ++c) {
      EXPECT_EQ(M2[rr + 6 * c], M1[c + 6 * rr]);
      EXPECT_EQ(M4[rr + 6 * c], M3[c + 6 * rr]);
      double s = 0.0;
      for (int k = 0; k < 6; ++k) s += M3[k + 6 * rr] * M3[k + 6 * c];
      EXPECT_NEAR(s, rr == c ? 1.0 : 0.0, 1e-14);
    }
  const double v[6] = {0.2, -0.4, 0.9, 0, 0, 0};
  MATV6(o, M3, v, 1);
  double X, Y, Z;
  ROTANG(1, v[0], v[1], v[2], X, Y, Z);
  EXPECT_NEAR(X, o[0], 1e-14);
  EXPECT_NEAR(Y, o[1], 1e-14);
  EXPECT_NEAR(Z, o[2], 1e-14);
}

TEST_F(layout, ProfilesOnNodes) {
  five_layers();
  pile(1, 1, 1.0, 8.0, 8, 1.0, 1.0e5, 1);
  int st = 0;
  PILDISC(1, st);
  // A step of 1.0E-6 around 2 m (a node on it takes the mean), a ramp to
  // 5 m, nothing beyond.
  WORK.NDLNOD(1) = 4;
  const double X[] = {1.0, 2.0 - 0.5e-6, 2.0 + 0.5e-6, 5.0}, Y[] = {3.0, 3.0, 7.0, 1.0};
  for (int k = 1; k <= 4; ++k) {
    WORK.DLDEP(1, k) = X[k - 1];
    WORK.DLNODY(1, k) = Y[k - 1];
    WORK.DLNODZ(1, k) = -Y[k - 1];
  }
  double v[9], w[9];
  DLOADY(1, 1, v);
  DLOADZ(1, 1, w);
  const double expect[9] = {0.0, 3.0, 5.0, 5.0, 3.0, 1.0, 0.0, 0.0, 0.0};
  for (int n = 0; n < 9; ++n) {
    EXPECT_NEAR(v[n], expect[n], 1e-5) << n + 1;
    EXPECT_NEAR(w[n], -expect[n], 1e-5) << n + 1;
  }
  EXPECT_DOUBLE_EQ(v[2], 5.0);
  // One point: its value at its abscissa, 0 elsewhere.
  WORK.NSMNOD(1) = 1;
  WORK.SMDEP(1, 1) = 3.0;
  WORK.SMNODY(1, 1) = 0.25;
  WORK.SMDEP(1, 2) = 4.0;  // a stale second point is never read
  WORK.SMNODY(1, 2) = 9.0;
  SMOVY(1, 1, v);
  for (int n = 0; n < 9; ++n) EXPECT_DOUBLE_EQ(v[n], n == 3 ? 0.25 : 0.0) << n + 1;
  ZNODES2(1, v);
  for (int n = 0; n < 9; ++n) EXPECT_EQ(v[n], 0.0);
}

}  // namespace
}  // namespace karvo::test
