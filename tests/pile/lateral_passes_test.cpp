// The closure rule of the lateral passes: a table of passes against the
// rule (the length, the part of the largest deflection, round-off, the first
// pass, the pass limit with the user's closure met or missed), and a soft
// clay pile whose closure the cap iteration has tightened beyond what its
// pass limit reaches: it returns its last pass, while a user closure that
// the limit does not reach still fails.
#include <cmath>
#include <limits>
#include <vector>

#include "group2d/group2d.h"
#include "model/pilestate.h"
#include "pile/cap_balance.h"
#include "pile/lateral_passes.h"
#include "pile/pile_fixture.h"

namespace karvo::test {
namespace {

constexpr int T = HEAD + 4;  // five nodes

// One direction whose pass moved every node by d from the line y0 (largest
// deflection ymax = |y0| + |d|).
struct pass_row {
  const char* what;
  double length, user, part;  // closures
  double y0, d;               // deflection before, change of the pass
  int pass, maxllp;
  llp_next expect;
};

TEST(lateral_passes, TheRuleOfAPass) {
  const double inf = std::numeric_limits<double>::infinity();
  const pass_row rows[] = {
      // A millimetre of deflection settled to 1e-6 m passes a 1e-5 m
      // length but not LLP_CLOSURE_PART of the deflection.
      {"length alone is not enough", 1e-5, 1e-5, 1.0, 1e-3, 1e-6, 2, 100, llp_next::more},
      {"settled against the deflection", 1e-5, 1e-5, 1.0, 1e-3, 0.5e-3 * LLP_CLOSURE_PART, 2, 100,
       llp_next::closed},
      {"a coarse deflection, the length rules", 1e-5, 1e-5, 1.0, 1.0, 2e-5, 2, 100, llp_next::more},
      {"the tightening scales the part too", 1e-5, 1e-5, 0.1, 1e-3, 0.5e-3 * LLP_CLOSURE_PART, 2, 100,
       llp_next::more},
      {"the first pass never closes", 1.0, 1.0, 1.0, 1e-3, 0.0, 1, 100, llp_next::more},
      {"nor at a limit of one pass", 1.0, 1.0, 1.0, 1e-3, 0.0, 1, 1, llp_next::failed},
      {"an undeflected pile closes", 1e-5, 1e-5, 1.0, 0.0, 0.0, 2, 100, llp_next::closed},
      {"round-off settles a zero closure", 0.0, 0.0, 1.0, 1.0, 1e-14, 2, 100, llp_next::closed},
      {"the limit within the user's closure", 1e-12, 1e-5, 1e-7, 1e-3, 1e-6, 30, 30, llp_next::closed},
      {"the limit short of it", 1e-12, 1e-5, 1e-7, 1e-3, 2e-5, 30, 30, llp_next::failed},
      {"a value that is not finite", 1.0, 1.0, 1.0, 1e-3, inf, 2, 100, llp_next::failed},
  };
  for (const pass_row& r : rows) {
    double yp[T + 1] = {}, y[T + 1] = {};
    for (int s = HEAD; s <= T; ++s) {
      yp[s] = r.y0 * (T - s) / (T - HEAD);  // a line from y0 at the head to 0 at the tip
      y[s] = yp[s] + r.d;
    }
    const llp_closure c{r.length, r.user, r.part};
    double ymax = 0.0, change = 0.0;
    const llp_pass_test t = llp_test_pass(c, yp, y, nullptr, nullptr, T, ymax, change);
    EXPECT_EQ(llp_after_pass(t, r.pass, r.maxllp), r.expect) << r.what;
    if (std::isfinite(r.d)) {
      EXPECT_NEAR(change, std::fabs(r.d), 1e-12 * (std::fabs(r.d) + std::fabs(r.y0))) << r.what;
    }
  }
}

TEST(lateral_passes, TheLargestDeflectionIsTheOneOfEveryDirection) {
  // A change in z that is small against the pile's y deflection closes.
  double yp[T + 1] = {}, y[T + 1] = {}, zp[T + 1] = {}, z[T + 1] = {};
  for (int s = HEAD; s <= T; ++s) {
    yp[s] = y[s] = 0.01;
    zp[s] = 1e-9;
    z[s] = 2e-9;
  }
  const llp_closure c{1e-5, 1e-5, 1.0};
  double ymax = 0.0, change = 0.0;
  const llp_pass_test t = llp_test_pass(c, yp, y, zp, z, T, ymax, change);
  EXPECT_EQ(ymax, 0.01);
  EXPECT_DOUBLE_EQ(change, 1e-9);
  EXPECT_TRUE(t.closed);
  // Against its own deflection alone it would not.
  const llp_pass_test u = llp_test_pass(c, zp, z, nullptr, nullptr, T, ymax, change);
  EXPECT_FALSE(u.closed);
}

TEST(lateral_passes, TheClosuresFollowTheCaseState) {
  CASEST.reset();
  CASEST.TOLLLP = 1e-5;
  pile_closure_at(0.5);
  CASEST.TOLLLT = 1e-3;
  const llp_closure c = llp_closure_now();
  EXPECT_DOUBLE_EQ(c.length, 0.5e-8);
  EXPECT_DOUBLE_EQ(c.user, 0.5e-5);
  EXPECT_DOUBLE_EQ(c.part, 1e-3);
  pile_closure_at(1.0);
  EXPECT_EQ(CASEST.TOLLLT, 1.0);
  CASEST.reset();
}

class lateral_limit : public pile_test {
 protected:
  static constexpr double L = 20.0;
  static constexpr int N = 200;
  void SetUp() override {
    pile_test::SetUp();
    // Soft clay (c 20 kPa, gamma' 8 kN/m3, e50 0.02); a pinned 0.6 m pile
    // pushed 30 mm at the head.
    profile({{0.0, 60.0, 1, 20, 20, 8, 8, 0.02, 0.02, 0, 0}});
    PREP.SJKRM(1) = PREP.SJKRM(2) = 0.5;
    pile(1, 1, 0.0, L, N, 0.6, 2.0e5, 1, -1.0e-3);
    PYST.KLOAD = 1;
    CASEST.MAXLLP = 4;
  }
  // The head shear after exactly `passes` passes.
  double forced(int passes) {
    int st = 0, done = 0;
    PILDISC(1, st);
    double Vy = 0, Vz = 0, Mz = 0, My = 0, u[6] = {0.0, 0.03, 0, 0, 0, 0}, M3[36] = {};
    for (int i = 0; i < 6; ++i) M3[i + 6 * i] = 1.0;
    llp3d_passes(1, 0.03, 0.0, 0.0, 0.0, 0.0, 0.0, Vy, Vz, Mz, My, st, u, M3, dax_, pax_, passes,
                 done);
    EXPECT_EQ(done, passes);
    return Vy;
  }
};

TEST_F(lateral_limit, ATightenedClosureOutOfReachReturnsTheLastPass) {
  // The user's closure (a metre) holds from the second pass; the cap
  // iteration's (1e-12 of it, and of the part of the deflection) cannot be
  // met in four passes of a soft clay pile.
  CASEST.TOLLLP = 1.0;
  CASEST.TOLLLT = 1.0e-12;
  PYST.IERRG = 0;
  const head r = solve(1, 0.03, 0.0, 0.0, 0.0);
  EXPECT_EQ(r.status, 0);
  EXPECT_FALSE(ierrg_has(IERRG_NO_CLOSURE));
  EXPECT_EQ(r.Vy, forced(4));
  EXPECT_GT(r.Vy, 0.0);
  // The fourth pass is not yet the closed answer: the rule was out of reach.
  CASEST.MAXLLP = 100;
  CASEST.TOLLLT = 1.0;
  CASEST.TOLLLP = 1.0e-9;
  const head c = solve(1, 0.03, 0.0, 0.0, 0.0);
  EXPECT_FALSE(ierrg_has(IERRG_NO_CLOSURE));
  EXPECT_GT(std::fabs(c.Vy - r.Vy), 1e-6 * c.Vy);
}

TEST_F(lateral_limit, TheUsersClosureOutOfReachStillFails) {
  CASEST.TOLLLP = 1.0e-12;
  PYST.IERRG = 0;
  const head r = solve(1, 0.03, 0.0, 0.0, 0.0);
  EXPECT_TRUE(ierrg_has(IERRG_NO_CLOSURE));
  EXPECT_EQ(r.Vy, 0.0);
}

}  // namespace
}  // namespace karvo::test

namespace karvo::test {
namespace {

// A pile started from a shape closed before closes to the answer of a cold
// start within the closure; the differences of a head stiffness started
// from their base agree with a cold reference within the tangent's part.
struct start_row {
  const char* what;
  soil_layer soil;
  double L, b, EI;  // length (m), width (m), bending stiffness (kN m2)
  double y0, y1;    // head deflections: the earlier solution, the one tested (m)
};

class lateral_start : public pile_test {
 protected:
  void use(const start_row& r) {
    profile({r.soil});
    PREP.SJKRM(1) = PREP.SJKRM(2) = 0.5;
    pile(1, 1, 0.0, r.L, 100, r.b, r.EI, 2, -1.0e-3);
    PYST.KLOAD = 1;
    CASEST.TOLLLP = 1.0;  // the part of the largest deflection rules
  }
  // One solution from `from` at head deflection y (z a third of it, fixed
  // head); the head shears and the passes.
  struct solved {
    double Vy = 0, Vz = 0;
    int passes = 0;
  };
  solved run(double y, llp_from from, int force = 0) {
    solved s;
    int st = 0;
    PILDISC(1, st);
    double Mz = 0, My = 0, u[6] = {0.0, y, y / 3.0, 0, 0, 0}, M3[36] = {};
    for (int i = 0; i < 6; ++i) M3[i + 6 * i] = 1.0;
    llp3d_passes(1, y, 0.0, y / 3.0, 0.0, 0.0, 0.0, s.Vy, s.Vz, Mz, My, st, u, M3, dax_, pax_,
                 force, s.passes, from);
    EXPECT_EQ(st, 0);
    return s;
  }
  // The head stiffness dVy/dy at y of cold solutions at y +- H (forced to
  // `force` passes when above 0).
  double cold_stiffness(double y, double H, int force = 0) {
    const solved p = run(y + H, llp_from::cold, force), m = run(y - H, llp_from::cold, force);
    return (p.Vy - m.Vy) / (2.0 * H);
  }
  // The differences of a head stiffness at y, from their base (solved here
  // and kept in the caller's scope of the store): the stiffness and the
  // passes of the + and - neighbours.
  struct from_base {
    double k = 0.0;
    solved p, m;
  };
  from_base base_stiffness(double y) {
    const double h = 1.0e-7 * y;
    run(y, llp_from::kept);
    from_base b;
    b.p = run(y + h, llp_from::base);
    b.m = run(y - h, llp_from::base);
    b.k = (b.p.Vy - b.m.Vy) / (2.0 * h);
    return b;
  }
  // The kept shape of group 1 (slots 4..T), copied.
  std::vector<double> kept() {
    const llp_shape s = llp_kept_shape(1);
    std::vector<double> v;
    if (!s.y) return v;
    for (int k = HEAD; k <= HEAD + 100; ++k) {
      v.push_back(s.y[k]);
      v.push_back(s.z[k]);
    }
    return v;
  }
};

const start_row START_ROWS[] = {
    {"stiff short pile, soft clay", {0.0, 60.0, 1, 20, 30, 8, 8, 0.02, 0.02, 0, 0}, 6.0, 1.2, 5.0e6, 0.010, 0.015},
    {"flexible pile, soft clay", {0.0, 60.0, 1, 20, 30, 8, 8, 0.02, 0.02, 0, 0}, 20.0, 0.4, 2.0e4, 0.020, 0.030},
    {"soft clay, large movement", {0.0, 60.0, 1, 10, 20, 7, 7, 0.02, 0.02, 0, 0}, 20.0, 0.6, 2.0e5, 0.050, 0.080},
    {"sand", {0.0, 60.0, 4, 0, 0, 9, 9, 0, 0, 2.0e4, 2.0e4, 0.61, 0.61}, 20.0, 0.6, 2.0e5, 0.010, 0.016},
};

// Piles whose head movement carries the top nodes past the peak of a
// softening curve: stiff clay with free water (the curve falls from its
// peak at a few y50 to its residual; so far past it that the head shear
// falls with the movement) and silt.
const start_row FALL_ROWS[] = {
    {"stiff clay with free water", {0.0, 60.0, 2, 100, 150, 10, 10, 0.005, 0.005, 1.35e5, 1.35e5}, 20.0, 0.6, 2.0e5, 0.020, 0.030},
    {"stiff clay with free water, far past the peak", {0.0, 60.0, 2, 100, 150, 10, 10, 0.005, 0.005, 1.35e5, 1.35e5}, 20.0, 0.6, 2.0e5, 0.060, 0.080},
    {"silt", {0.0, 60.0, 7, 20, 20, 9, 9, 0.01, 0.01, 2.0e4, 2.0e4, 0.5, 0.5}, 20.0, 0.6, 2.0e5, 0.030, 0.040},
};

TEST_F(lateral_start, AWarmStartClosesToTheColdAnswer) {
  for (const start_row& r : START_ROWS) {
    SCOPED_TRACE(r.what);
    use(r);
    // Cold at y1; the shape it keeps is the cold shape.
    llp_shapes_scope scope;
    const solved c = run(r.y1, llp_from::kept);
    const std::vector<double> cold = kept();
    ASSERT_FALSE(cold.empty());
    double ymax = 0.0;
    for (double v : cold) ymax = std::fmax(ymax, std::fabs(v));
    EXPECT_GT(ymax, 0.9 * r.y1);
    // Warm at y1, from the shape closed at y0: the same head forces within
    // what the closure leaves (a part of the deflection of a few closures).
    run(r.y0, llp_from::kept);
    ASSERT_GT(llp_kept_shape(1).rate, 0.0);
    const solved w = run(r.y1, llp_from::base);
    EXPECT_NEAR(w.Vy, c.Vy, 1e-4 * std::fabs(c.Vy));
    EXPECT_NEAR(w.Vz, c.Vz, 1e-4 * std::fabs(c.Vz));
    EXPECT_GE(w.passes, 2);
    // And from the cold shape at y1 itself the same answer in at most two
    // Newton passes (the first moves by what the base's closure left, and
    // closes when that is within the closure).
    run(r.y1, llp_from::kept);
    ASSERT_TRUE(llp_kept_shape(1).pending);
    const solved s = run(r.y1, llp_from::base);
    ASSERT_NE(llp_kept_shape(1).ky, nullptr);
    EXPECT_NEAR(s.Vy, c.Vy, 1e-5 * std::fabs(c.Vy));
    EXPECT_NEAR(s.Vz, c.Vz, 1e-5 * std::fabs(c.Vz));
    EXPECT_GE(s.passes, 1);
    EXPECT_LE(s.passes, 2);
  }
}

TEST_F(lateral_start, DifferencesFromTheBaseAgreeWithColdOnes) {
  for (const start_row& r : START_ROWS) {
    SCOPED_TRACE(r.what);
    use(r);
    // The reference: cold solutions at the tightest closure, a thousandth
    // of the deflection apart.
    CASEST.TOLLLT = LLP_PART_TIGHTEST;
    const double kc = cold_stiffness(r.y1, 1.0e-3 * r.y1);
    CASEST.TOLLLT = 1.0;
    // The differences of a head stiffness, from their base.
    llp_shapes_scope scope;
    const from_base b = base_stiffness(r.y1);
    const double kb = b.k;
    const solved &bp = b.p, &bm = b.m;
    // Newton passes carry the difference whole: the neighbours agree with
    // the reference within its own accuracy (solutions closed to 1e-7 of
    // the deflection, differenced over a thousandth of it), in at most two passes
    // each, on every pile of the table (the z line a third of the y line
    // couples the two through the soil).
    EXPECT_NEAR(kb, kc, 2.0e-4 * std::fabs(kc));
    EXPECT_GT(kc, 0.0);
    EXPECT_LE(bp.passes, 2);
    EXPECT_EQ(bp.passes, bm.passes);

  }
}

TEST_F(lateral_start, PlaneDifferencesFromTheBaseAgreeWithColdOnes) {
  // The plane model's lateral solution, by the same rule: fixed head
  // deflected by y, no rotation.
  const double W[NSLOT + 1] = {}, N[NSLOT + 1] = {}, T3[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  auto plane = [&](double y, llp_from from, int& passes) {
    int st = 0;
    PILDISC2D(1, st);
    const double u[3] = {0.0, y, 0.0};
    double V = 0, M = 0;
    const long long before = PILEST.NLLPAS;
    LLP2D(1, y, 0.0, 0.0, V, M, st, u, T3, W, N, from);
    passes = int(PILEST.NLLPAS - before);
    EXPECT_EQ(st, 0);
    return V;
  };
  for (const start_row& r : START_ROWS) {
    SCOPED_TRACE(r.what);
    use(r);
    OPT.NDIM = 2;
    int n = 0, np = 0, nm = 0;
    const double H = 1.0e-3 * r.y1;
    CASEST.TOLLLT = LLP_PART_TIGHTEST;
    const double kc = (plane(r.y1 + H, llp_from::cold, n) - plane(r.y1 - H, llp_from::cold, n)) / (2.0 * H);
    CASEST.TOLLLT = 1.0;
    const double h = 1.0e-7 * r.y1;
    llp_shapes_scope scope;
    plane(r.y1, llp_from::kept, n);
    ASSERT_TRUE(llp_kept_shape(1).pending);
    const double kb = (plane(r.y1 + h, llp_from::base, np) - plane(r.y1 - h, llp_from::base, nm)) / (2.0 * h);
    EXPECT_GT(kc, 0.0);
    EXPECT_NEAR(kb, kc, 2.0e-4 * std::fabs(kc));
    EXPECT_LE(np, 2);
    EXPECT_EQ(np, nm);
  }
}

TEST(lateral_start_rule, PassesForTheRate) {
  EXPECT_EQ(llp_tangent_passes(0.0, 100), 0);   // unknown: cold
  EXPECT_EQ(llp_tangent_passes(0.97, 100), 0);  // too slow to trust
  // A fast rate counts as the slowest one trusted, never fewer than two.
  EXPECT_EQ(llp_tangent_passes(1e-6, 100), llp_tangent_passes(0.25, 100));
  EXPECT_GE(llp_tangent_passes(0.25, 100), 2);
  // One pass more than the first power of the rate below LLP_TANGENT_PART.
  const int n = llp_tangent_passes(0.5, 100);
  EXPECT_LT(std::pow(0.5, n - 1), LLP_TANGENT_PART);
  EXPECT_GE(std::pow(0.5, n - 2), LLP_TANGENT_PART);
  EXPECT_EQ(llp_tangent_passes(0.94, 30), 30);
  // The rate of changes halving, from three passes or two.
  EXPECT_DOUBLE_EQ(llp_rate(4e-3, 2e-3, 1e-3, 1e-12), 0.5);
  EXPECT_DOUBLE_EQ(llp_rate(0.0, 2e-3, 1e-3, 1e-12), 0.5);
  EXPECT_EQ(llp_rate(4e-3, 2e-11, 1e-11, 1e-12), 0.0);  // round-off tells nothing
}

TEST_F(lateral_start, DifferencesPastAFallingPeakAgreeWithColdOnes) {
  for (const start_row& r : FALL_ROWS) {
    SCOPED_TRACE(r.what);
    use(r);
    // The reference: cold secant iterations run to round-off (300 passes;
    // the closure's tightest part still left a bias of 1.3e-4 in the
    // difference where the curves fall), a ten-thousandth of the
    // deflection apart.
    CASEST.MAXLLP = 300;
    const double kc = cold_stiffness(r.y1, 1.0e-4 * r.y1, 300);
    CASEST.MAXLLP = 100;
    // The differences of a head stiffness from their base, whose moduli
    // take the falling slopes: closed on their change from the base, a
    // pass or two after the first.
    llp_shapes_scope scope;
    const from_base b = base_stiffness(r.y1);
    ASSERT_NE(llp_kept_shape(1).ky, nullptr);
    EXPECT_TRUE(llp_kept_shape(1).falls);
    EXPECT_NEAR(b.k, kc, 1.0e-5 * std::fabs(kc));
    EXPECT_GE(b.p.passes, 2);
    EXPECT_LE(b.p.passes, 4);
    EXPECT_EQ(b.p.passes, b.m.passes);
  }
}

}  // namespace
}  // namespace karvo::test
