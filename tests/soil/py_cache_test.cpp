// The run's p-y cache: for every soil model, the values read back from the
// cache give the same p-y values, to the bit, as a fresh evaluation (the
// moduli, reactions, soil-movement forces, resistance integrals and
// equivalent depths of every node at several deflections); a new analysis
// forgets the values of the one before (another soil profile in the same
// process is never read stale); a change of the loading words within an
// analysis evaluates the layer again.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "model/options.h"
#include "model/prepared.h"
#include "model/pystate.h"
#include "model/storage.h"
#include "soil/py_cache.h"
#include "soil/soil.h"
#include "soil/soil_fixture.h"

namespace karvo {
namespace {

constexpr int NNOD = 21;  // nodes at 0, 30, ..., 600
constexpr double B = 24.0;

// What one evaluation of the pile leaves: node arrays and per-layer words.
struct outcome {
  std::vector<double> es, pn, pm;
  double puint[2] = {}, xeq = 0.0;
  int status = 0;
};

// Every bit of two outcomes.
bool same_bits(const outcome& a, const outcome& b) {
  auto eq = [](const std::vector<double>& x, const std::vector<double>& y) {
    return x.size() == y.size() && std::memcmp(x.data(), y.data(), x.size() * sizeof(double)) == 0;
  };
  return a.status == b.status && eq(a.es, b.es) && eq(a.pn, b.pn) && eq(a.pm, b.pm) &&
         std::memcmp(a.puint, b.puint, sizeof a.puint) == 0 &&
         std::memcmp(&a.xeq, &b.xeq, sizeof a.xeq) == 0;
}

// Deflection sets: below YMIN, on the initial line, in the curve, past the
// ultimate resistance, and a deflected shape with soil movement.
struct shape {
  double scale, movement;
};
const shape SHAPES[] = {{1.0e-16, 0.0}, {1.0e-4, 0.0}, {0.05, 0.0}, {0.8, 0.0}, {6.0, 0.0},
                        {0.3, 0.2}};

outcome evaluate(const shape& s) {
  test::pile_arrays a(NNOD);
  for (int i = 1; i <= NNOD; ++i) {
    a.Y(i) = s.scale * (1.0 + 0.15 * (i - 1));
    a.YS1(i) = s.movement * (NNOD - i) / NNOD;
  }
  WORK.NSMNOD(1) = s.movement > 0.0 ? NNOD : 0;
  outcome o;
  o.status = a.run(1, 1);
  o.es.assign(a.es, a.es + NNOD);
  o.pn.assign(a.pn, a.pn + NNOD);
  o.pm.assign(a.pm, a.pm + NNOD);
  o.puint[0] = WORK.PUINT(1, 1);
  o.puint[1] = WORK.PUINT(1, 2);
  o.xeq = WORK.XEQ(1, 2);
  return o;
}

// Every shape in turn, the second time round as well.
std::vector<outcome> evaluate_all() {
  std::vector<outcome> r;
  for (int round = 0; round < 2; ++round)
    for (const shape& s : SHAPES) r.push_back(evaluate(s));
  return r;
}

class PyCache : public ::testing::Test {
 protected:
  void SetUp() override { test::soil_setup(); }
  void TearDown() override {
    py_cache_end();
    test::soil_teardown();
  }

  // Soft clay over a layer of the given code; strengths scaled by f.
  static void profile(int code, double f = 1.0) {
    const int top = code == 5 ? 5 : 1;
    const test::layer_spec L[2] = {
        {0, 120, top, 3 * f, 5 * f, 0.03, 0.035, 0.5, 0.5, 0.01, 0.012, 200, 300, 0.5, 0.5},
        {120, 600, code, 12 * f, 20 * f, 0.04 * f, 0.045, 0.55 * f, 0.6, 0.005, 0.006,
         500 * f, 800, 0.4, 0.6}};
    test::set_profile(L, 2);
    for (int j = 1; j <= 4; ++j) PREP.SCOLR(j) = 1.0e5 * f;
    // user curves (code 5): one set of two curves at the top and the tip
    PREP.NPYUCV(1) = 2;
    for (int j = 1; j <= 2; ++j) {
      PREP.PYUY(1, j, 0) = j == 1 ? 0.0 : 600.0;
      PREP.NPYUPT(1, j) = 3;
      PREP.PYUY(1, j, 1) = 0.0, PREP.PYUP(1, j, 1) = 0.0;
      PREP.PYUY(1, j, 2) = 0.5, PREP.PYUP(1, j, 2) = 100.0 * j * f;
      PREP.PYUY(1, j, 3) = 2.0, PREP.PYUP(1, j, 3) = 180.0 * j * f;
    }
    WORK.IPYCRV(1) = 1;
    test::set_pile(1, 1, 0.0, 0.0, NNOD, 30.0, B);
  }
  static void forget_layer_words() {
    for (int L = 1; L <= 2; ++L) WORK.XEQ(1, L) = WORK.PUINT(1, L) = 0.0;
  }
};

TEST_F(PyCache, EveryModelReadsBackTheFreshValues) {
  for (int code = 1; code <= 14; ++code) {
    for (int kload : {1, 0}) {
      SCOPED_TRACE(testing::Message() << "code " << code << " KLOAD " << kload);
      profile(code);
      PYST.KLOAD = kload;
      PYST.CYCLES = 10.0;
      forget_layer_words();
      const std::vector<outcome> fresh = evaluate_all();
      forget_layer_words();
      PYST.CYCLES = 10.0;
      py_cache_begin();
      const std::vector<outcome> cached = evaluate_all();
      // read back, not computed: a profile changed behind the analysis's
      // back is not seen
      profile(code, 1.5);
      const outcome kept = evaluate(SHAPES[2]);
      py_cache_end();
      // (user curves are read at the deflection: only their bracket is kept)
      if (code != 5) {
        EXPECT_TRUE(same_bits(kept, fresh[2]));
      }
      ASSERT_EQ(fresh.size(), cached.size());
      for (std::size_t k = 0; k < fresh.size(); ++k) {
        EXPECT_EQ(fresh[k].status, 0) << k;
        EXPECT_TRUE(same_bits(fresh[k], cached[k])) << "evaluation " << k;
      }
    }
  }
}

TEST_F(PyCache, ANewAnalysisForgetsTheProfileOfTheLast) {
  for (int code : {1, 3, 4, 7, 8, 9, 12}) {
    SCOPED_TRACE(testing::Message() << "code " << code);
    PYST.KLOAD = 1;
    profile(code);
    forget_layer_words();
    py_cache_begin();
    const outcome a = evaluate(SHAPES[2]);
    py_cache_end();
    // another, stronger profile: first fresh, then in a new analysis
    profile(code, 1.5);
    forget_layer_words();
    const outcome fresh = evaluate(SHAPES[2]);
    forget_layer_words();
    py_cache_begin();
    const outcome b = evaluate(SHAPES[2]);
    const outcome again = evaluate(SHAPES[2]);
    EXPECT_TRUE(same_bits(b, fresh));
    EXPECT_TRUE(same_bits(again, fresh));
    EXPECT_FALSE(same_bits(b, a));  // the profiles differ in their values
    // Within the analysis the model is fixed: a profile changed behind its
    // back is not seen (the cache serves the values of the first evaluation).
    profile(code);
    EXPECT_TRUE(same_bits(evaluate(SHAPES[2]), fresh));
    py_cache_end();
    // outside an analysis every evaluation is fresh
    forget_layer_words();
    EXPECT_TRUE(same_bits(evaluate(SHAPES[2]), a));
  }
}

TEST_F(PyCache, ChangedLoadingWordsEvaluateTheLayerAgain) {
  for (int code : {1, 2, 3, 4, 9}) {
    SCOPED_TRACE(testing::Message() << "code " << code);
    profile(code);
    PYST.CYCLES = 10.0;
    forget_layer_words();
    PYST.KLOAD = 0;
    const outcome cyclic = evaluate(SHAPES[3]);
    PYST.KLOAD = 1;
    const outcome fresh = evaluate(SHAPES[3]);
    forget_layer_words();
    PYST.CYCLES = 10.0;  // a static stiff-clay curve stores one cycle
    py_cache_begin();
    PYST.KLOAD = 0;
    EXPECT_TRUE(same_bits(evaluate(SHAPES[3]), cyclic));
    PYST.KLOAD = 1;
    EXPECT_TRUE(same_bits(evaluate(SHAPES[3]), fresh));
    EXPECT_TRUE(same_bits(evaluate(SHAPES[3]), fresh));
    py_cache_end();
    EXPECT_FALSE(same_bits(cyclic, fresh));
  }
}

}  // namespace
}  // namespace karvo
