// User-defined p-y curves: interpolation in deflection and in depth, the
// nodes at, between, above and beyond the curves, the one-curve set, the cap
// pass and the message of curves that do not reach the pile's length.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "model/files.h"
#include "model/input.h"
#include "model/options.h"
#include "model/prepared.h"
#include "model/pystate.h"
#include "model/storage.h"
#include "soil/pyframe.h"
#include "soil/soil.h"
#include "soil/py_test_pile.h"
#include "soil/soil_fixture.h"

namespace karvo {
namespace {

// Set 1: three curves at the vertical coordinates 24, 48 and 96 (inches),
// each through (0, 0), (1, p1) and (2, 1.5 p1) with p1 = 100, 300, 400.
// Set 2: one curve, (0, 0) (2, 50).
void user_sets() {
  const double depth[3] = {24.0, 48.0, 96.0}, p1[3] = {100.0, 300.0, 400.0};
  PREP.NPYUCV(1) = 3;
  for (int j = 1; j <= 3; ++j) {
    PREP.PYUY(1, j, 0) = depth[j - 1];
    PREP.NPYUPT(1, j) = 3;
    PREP.PYUY(1, j, 1) = 0.0, PREP.PYUP(1, j, 1) = 0.0;
    PREP.PYUY(1, j, 2) = 1.0, PREP.PYUP(1, j, 2) = p1[j - 1];
    PREP.PYUY(1, j, 3) = 2.0, PREP.PYUP(1, j, 3) = 1.5 * p1[j - 1];
  }
  PREP.NPYUCV(2) = 1;
  PREP.PYUY(2, 1, 0) = 30.0;
  PREP.NPYUPT(2, 1) = 2;
  PREP.PYUY(2, 1, 2) = 2.0, PREP.PYUP(2, 1, 2) = 50.0;
}

// Arrays of the pile solutions: 207 slots, the pile head in slot 4.
struct slots207 {
  std::vector<double> y, es, ys1, ys2, pm, p;
  slots207() : y(207, 0.0), es(207, -7.0), ys1(207, 0.0), ys2(207, 0.0), pm(207, 0.0), p(207, 0.0) {}
  node_view v(std::vector<double>& a) { return node_view{a.data(), 207}; }
  void run(int g) { PYUSER(g, v(y), v(es), v(ys1), v(ys2), v(pm), v(p)); }
  double& Y(int i) { return y[i - 1]; }
  double ES(int i) const { return es[i - 1]; }
  double P(int i) const { return p[i - 1]; }
};

class UserCurves : public ::testing::Test {
 protected:
  void SetUp() override {
    test::soil_setup();
    user_sets();
    // Group 1: head at the origin, ten increments of 12 (slots 4..14 at 0..120).
    test::set_pile(1, 1, 0.0, 0.0, 11, 12.0, 24.0);
    WORK.IPYCRV(1) = 1;
    PYST.IERRG = 0;
  }
  void TearDown() override { test::soil_teardown(); }
};

// Secant moduli at a deflection of 1 down the pile: above the first curve
// extrapolated (never negative), at and between the curves interpolated, and
// beyond the deepest curve the message.
TEST_F(UserCurves, BetweenAtAndBeyondTheirDepths) {
  slots207 a;
  for (int i = 1; i <= 207; ++i) a.Y(i) = 1.0;
  a.run(1);
  struct row {
    int slot;
    double x, es, p;  // depth, modulus, |reaction| (lower curve)
  };
  const row rows[] = {
      {4, 0.0, 0.0, 300.0},     // 2*100 - 300 < 0: not negative
      {5, 12.0, 0.0, 300.0},    // 300 - 36/24*200 = 0
      {6, 24.0, 100.0, 300.0},  // at curve 1: its modulus; the reaction of the deeper curve
      {7, 36.0, 200.0, 300.0},  // halfway between 1 and 2; reaction of curve 2
      {8, 48.0, 300.0, 300.0},  // at curve 2
      {9, 60.0, 325.0, 400.0},  // a quarter of the way from 2 to 3
      {12, 96.0, 400.0, 400.0}, // at the deepest curve
  };
  for (const row& r : rows) {
    EXPECT_DOUBLE_EQ(a.ES(r.slot), r.es) << r.x;
    EXPECT_DOUBLE_EQ(a.P(r.slot), -r.p) << r.x;  // deflection positive: reaction negative
  }
  // x = 108 lies below the deepest curve: IERRG = 5, later slots untouched.
  EXPECT_TRUE(ierrg_has(5));
  EXPECT_EQ(a.ES(13), -7.0);
  EXPECT_EQ(a.ES(14), -7.0);
  const std::string msg = "  -  P-Y CURVES DO NOT EXTEND THE LENGTH OF THE PILE, PILE GROUP =     1";
  EXPECT_NE(test::file_text(LURES).find("\n\n" + msg + "\n"), std::string::npos)
      << test::file_text(LURES);
  EXPECT_NE(test::file_text(LURUN).find(msg), std::string::npos);
  EXPECT_EQ(WORK.XGSURF(1), 0.0);
}

// Deflections between points, beyond the last point (flat) and zero (YMIN),
// with the group multipliers.
TEST_F(UserCurves, DeflectionsAndMultipliers) {
  PREP.NINC(1) = 4;  // slots 4..8 at 0..48; slot 8 at curve 2 alone
  WORK.PFACY(1) = 0.5;
  WORK.YFACY(1) = 2.0;
  const double v[3] = {0.5, 3.0, 0.0};
  for (double d : v) {
    slots207 a;
    for (int i = 1; i <= 207; ++i) a.Y(i) = -d;  // negative deflection: positive reaction
    a.run(1);
    const double vv = d > 0.0 ? d : 1.0e-14;
    const double p = d == 0.5 ? 150.0 : d == 3.0 ? 450.0 : 300.0 * vv;  // curve 2
    EXPECT_NEAR(a.ES(8), p * 0.5 / (vv * 2.0), 1e-9 * p / vv) << d;
    EXPECT_NEAR(a.P(8), p * 0.5, 1e-12) << d;
  }
  EXPECT_EQ(int(PYST.IERRG), 0);
}

// A curve whose first point lies off rest runs straight from (0, 0) to it:
// below that point the secant is the first point's, and at rest the soil
// holds no resistance. Carried back along its first segment, (1, 100) and
// (2, 150) would give 75 at 0.5 and 50 at rest, a secant of 5e15 at YMIN.
TEST_F(UserCurves, CurveFromAPointOffRestStartsAtRest) {
  WORK.IPYCRV(1) = 2;
  PREP.NPYUPT(2, 1) = 2;
  PREP.PYUY(2, 1, 1) = 1.0, PREP.PYUP(2, 1, 1) = 100.0;
  PREP.PYUY(2, 1, 2) = 2.0, PREP.PYUP(2, 1, 2) = 150.0;
  struct row {
    double v, p;
  };
  const row rows[] = {{0.0, 100.0e-14}, {0.5, 50.0}, {1.0, 100.0}, {1.5, 125.0}, {3.0, 150.0}};
  for (const row& r : rows) {
    slots207 a;
    for (int i = 1; i <= 207; ++i) a.Y(i) = r.v;
    a.run(1);
    const double vv = r.v > 0.0 ? r.v : 1.0e-14;  // YMIN
    EXPECT_NEAR(a.ES(6), r.p / vv, 1e-9 * r.p / vv) << r.v;
    EXPECT_NEAR(std::fabs(a.P(6)), r.p, 1e-12 * r.p) << r.v;
  }
  EXPECT_EQ(int(PYST.IERRG), 0);
}

// A set of one curve serves every depth, also below its own.
TEST_F(UserCurves, OneCurveAtEveryDepth) {
  WORK.IPYCRV(1) = -2;  // the magnitude names the set
  slots207 a;
  for (int i = 1; i <= 207; ++i) a.Y(i) = 1.0;
  a.run(1);
  for (int i = 4; i <= 14; ++i) EXPECT_DOUBLE_EQ(a.ES(i), 25.0) << i;
  EXPECT_EQ(int(PYST.IERRG), 0);
  EXPECT_EQ(test::file_text(LURES), "");
}

// A set number that names no set stops the pile like curves that are too
// short, without reading outside the tables.
TEST_F(UserCurves, MissingSetStopsThePile) {
  WORK.IPYCRV(1) = 0;
  slots207 a;
  a.run(1);
  EXPECT_TRUE(ierrg_has(5));
  EXPECT_EQ(a.ES(4), -7.0);
}

// Nodes above the origin get no resistance; the cap pass of an embedded cap
// searches the curves at 0.99 of the head coordinate with the cap deflection.
TEST_F(UserCurves, AboveOriginAndCapPass) {
  test::set_pile(1, 1, -12.0, 0.0, 11, 12.0, 24.0);  // slots 4.. at -12, 0, 12, ...
  WORK.XHEAD(1) = 40.0;  // cap pass at x = 39.6 (between curves 1 and 2)
  OPT.KCAPEMB = 1;
  PYST.CAPDEF = 2.0;
  slots207 a;
  for (int i = 1; i <= 207; ++i) a.Y(i) = 1.0;
  a.run(1);
  // x = 39.6: p at v = 2 between 150 (curve 1) and 450 (curve 2).
  EXPECT_NEAR(WORK.PCAP(1), 450.0 - (48.0 - double(0.99f) * 40.0) * 300.0 / 24.0, 1e-9);
  WORK.XHEAD(1) = -12.0;
  OPT.KCAPEMB = 0;
  slots207 b;
  for (int i = 1; i <= 207; ++i) b.Y(i) = 1.0;
  b.run(1);
  EXPECT_EQ(b.ES(4), 0.0);  // x = -12
  EXPECT_EQ(b.P(4), 0.0);
  EXPECT_DOUBLE_EQ(b.ES(7), 100.0);  // x = 24
}

// On a worker the message is kept for the pile and written with the others
// in group order after the loop.
TEST_F(UserCurves, MessageKeptPerPile) {
  worker_begin(2);
  {
    worker_scope s(1);
    slots207 a;
    a.run(1);
  }
  EXPECT_EQ(test::file_text(LURES), "");
  worker_flush();
  EXPECT_NE(test::file_text(LURES).find("DO NOT EXTEND"), std::string::npos);
  EXPECT_NE(test::file_text(LURUN).find("DO NOT EXTEND"), std::string::npos);
}

// Piles solved in parallel: each keeps its own message, and the messages
// reach the files in group order whatever the schedule.
TEST_F(UserCurves, ParallelPilesMergeInGroupOrder) {
  for (int g = 2; g <= 4; ++g) {
    test::set_pile(g, 1, 0.0, 0.0, 11, 12.0, 24.0);
    WORK.IPYCRV(g) = g % 2 == 0 ? 1 : 2;  // groups 2 and 4 reach below set 1
  }
  WORK.IPYCRV(1) = 2;
  std::vector<slots207> a(4);
  worker_begin(4);
#pragma omp parallel for schedule(dynamic) num_threads(4)
  for (int g = 4; g >= 1; --g) {
    worker_scope s(g);
    for (int i = 1; i <= 207; ++i) a[std::size_t(g - 1)].Y(i) = 1.0;
    a[std::size_t(g - 1)].run(g);
  }
  worker_flush();
  EXPECT_TRUE(ierrg_has(5));
  EXPECT_DOUBLE_EQ(a[0].ES(10), 25.0);  // one-curve set: every node
  EXPECT_DOUBLE_EQ(a[1].ES(9), 325.0);  // set 1 down to its deepest curve
  const std::string res = test::file_text(LURES);
  const std::size_t p2 = res.find("PILE GROUP =     2"), p4 = res.find("PILE GROUP =     4");
  ASSERT_NE(p2, std::string::npos) << res;
  ASSERT_NE(p4, std::string::npos) << res;
  EXPECT_LT(p2, p4);
  EXPECT_EQ(res.find("PILE GROUP =     1"), std::string::npos);
  EXPECT_EQ(res.find("PILE GROUP =     3"), std::string::npos);
}

// Soil movement: the curve at the deflection relative to the movement, the
// movement force, and the sign of the reaction; depth factors looked up at
// the distance from the head (not at the vertical coordinate).
TEST_F(UserCurves, SoilMovementAndDepthFactors) {
  WORK.IPYCRV(1) = 2;  // one curve: p = 25 v
  WORK.NSMNOD(1) = 1;
  slots207 a;
  for (int i = 1; i <= 207; ++i) {
    a.ys1[std::size_t(i - 1)] = 0.3;
    a.ys2[std::size_t(i - 1)] = 0.4;  // ys = 0.5
    a.Y(i) = i == 5 ? 0.2 : 1.5;      // v = 1.0, or 0.3 behind the soil
  }
  a.run(1);
  EXPECT_DOUBLE_EQ(a.ES(4), 25.0);
  EXPECT_DOUBLE_EQ(a.pm[3], 25.0 * 0.5);
  EXPECT_DOUBLE_EQ(a.P(4), -25.0);        // ahead of the soil: negative
  EXPECT_NEAR(a.P(5), 25.0 * 0.3, 1e-12);  // behind it: positive
  // Factors 0.5 at the head rising to 1 at 24 below it; the head lies at 100.
  test::set_pile(1, 1, 100.0, 0.0, 11, 12.0, 24.0);
  WORK.NSMNOD(1) = 0;
  OPT.KRFDEP = 1;
  WORK.IRFLSET(1) = 1;
  INPUT.NRFPT(1) = 2;
  INPUT.RFDEP(1, 1) = 0.0, INPUT.RFP(1, 1) = 0.5, INPUT.RFY(1, 1) = 1.0;
  INPUT.RFDEP(1, 2) = 24.0, INPUT.RFP(1, 2) = 1.0, INPUT.RFY(1, 2) = 2.0;
  slots207 b;
  for (int i = 1; i <= 207; ++i) b.Y(i) = 1.0;
  b.run(1);
  EXPECT_DOUBLE_EQ(b.ES(4), 25.0 * 0.5 / 1.0);     // d = 0
  EXPECT_DOUBLE_EQ(b.ES(5), 25.0 * 0.75 / 1.5);    // d = 12
  EXPECT_DOUBLE_EQ(b.P(5), -25.0 * 0.75);
  EXPECT_DOUBLE_EQ(b.ES(7), 25.0);                 // d = 36: outside the set
}

// Arrays shorter than the pile's slots are never indexed past their end: the
// slots they hold are evaluated, the rest of the pile is left alone.
TEST_F(UserCurves, ShortArraysNotOverrun) {
  WORK.IPYCRV(1) = 2;  // one curve: p = 25 v
  std::vector<double> y(10, 1.0), es(10, -7.0), ys1(10, 0.0), ys2(10, 0.0), pm(10, 0.0),
      p(10, 0.0);
  auto v = [](std::vector<double>& a) { return node_view{a.data(), 10}; };
  PYUSER(1, v(y), v(es), v(ys1), v(ys2), v(pm), v(p));  // slots 4..14 wanted, 10 held
  for (int i = 4; i <= 10; ++i) EXPECT_DOUBLE_EQ(es[std::size_t(i - 1)], 25.0) << i;
  EXPECT_EQ(es[2], -7.0);
}

// Layers of code 5 in the p-y frame: the same interpolation node by node
// (node 1 at the head, no ground skip), the resistance integral with the
// weight HINC, and the stop below the deepest curve with the layer's sum.
class UserLayer : public UserCurves {
 protected:
  void SetUp() override {
    UserCurves::SetUp();
    const test::layer_spec L[2] = {{0, 96, 5, 0, 0, 0.08, 0.08, 0, 0, 0, 0, 0, 0, 0, 0},
                                   {96, 120, 5, 0, 0, 0.08, 0.08, 0, 0, 0, 0, 0, 0, 0, 0}};
    test::set_profile(L, 2);
    test::set_pile(1, 1, 0.0, 0.0, 11, 12.0, 24.0);
  }
};

TEST_F(UserLayer, NodesIntegralAndStop) {
  int st = 0;
  test::gen_arrays a(11);
  a.fill_y(1.0);
  a.call(PYUSRL, 1, 1, st, 1, 1);
  const double es[9] = {0, 0, 100, 200, 300, 325, 350, 375, 400};  // x = 0..96
  const double p[9] = {300, 300, 300, 300, 300, 400, 400, 400, 400};
  for (int n = 1; n <= 9; ++n) {
    EXPECT_NEAR(a.ES(n), es[n - 1], 1e-9) << n;
    EXPECT_NEAR(-a.P(n), p[n - 1], 1e-9) << n;
  }
  // Largest resistances 1.5 p1 in depth: 0, 0, 150, 300, 450, 487.5, 525, 562.5, 600.
  EXPECT_NEAR(WORK.PUINT(1, 1), 12.0 * 3075.0, 1e-9);
  EXPECT_EQ(int(PYST.IERRG), 0);
  EXPECT_EQ(WORK.XGSURF(1), 0.0);
  // A zero deflection is evaluated at YMIN: the initial slope of the curve.
  test::gen_arrays z(11);
  z.call(PYUSRL, 1, 1, st, 1, 1);
  EXPECT_NEAR(z.ES(3), 100.0, 1e-6);
  // The second layer lies below the deepest curve.
  a.call(PYUSRL, 1, 2, st, 1, 1);
  EXPECT_TRUE(ierrg_has(5));
  EXPECT_EQ(WORK.PUINT(1, 2), 0.0);
  EXPECT_EQ(st, 0);
  EXPECT_NE(test::file_text(LURES).find("DO NOT EXTEND"), std::string::npos);
}

}  // namespace
}  // namespace karvo
