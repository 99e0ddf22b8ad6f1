// The factor update of the target iteration on histories worked by hand, and
// the equivalent stiffness file: its per-pile blocks as written, read back
// into nodal springs by the length share of each node.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "control/control_parts.h"
#include "group3d/group3d.h"
#include "model/casestate.h"
#include "model/files.h"
#include "model/options.h"
#include "model/pointplan.h"
#include "model/prepared.h"
#include "model/storage.h"
#include "prep_fixture.h"

namespace karvo {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

struct pair_dt {
  double d, f;
  int part = 0;  // 1: the analysis stopped short, its pair the part of its factor it carried; 2: no state
};

TEST(TargetIteration, FactorFromTheHistory) {
  const struct {
    std::vector<pair_dt> history;
    double target;
    double factor;
    bool steered;
    std::vector<double> factors_after;  // the history's factors once ordered
  } cases[] = {
      {{}, 0.5, 0.0, true, {}},
      {{{0.0, 0.0}, {2.0, 1.0}}, 0.5, 0.25, true, {0.0, 1.0}},
      // The newest pair has the middle factor: it moves to position 2.
      {{{0.0, 0.0}, {2.0, 1.0}, {0.9, 0.5}}, 0.5, 0.5 * 0.5 / 0.9, true, {0.0, 0.5, 1.0}},
      // Above the history: extrapolation on the last two pairs.
      {{{0.0, 0.0}, {2.0, 1.0}, {2.6, 1.2}}, 3.0, 1.0 + 1.0 * 0.2 / 0.6, true, {0.0, 1.0, 1.2}},
      // The newest factor is the smallest: it moves first, nothing is lost.
      {{{1.0, 0.5}, {2.0, 1.0}, {0.2, 0.1}}, 0.6, 0.1 + 0.4 * 0.4 / 0.8, true, {0.1, 0.5, 1.0}},
      // A bracket of equal displacements is not divided by.
      {{{1.0, 0.5}, {1.0, 1.0}}, 2.0, 1.0, false, {0.5, 1.0}},
      // Around the target, an upper pair of an analysis that stopped short
      // (near its limit, 0.674 at 0.5) is halved toward, not drawn through.
      {{{0.0, 0.0}, {0.6742, 0.5, 1}}, 0.05, 0.25, true, {0.0, 0.5}},
      // The same once ordered: the newest, stopped short, has the middle
      // factor and the target lies below it.
      {{{0.0, 0.0}, {2.0, 1.0}, {0.9, 0.5, 1}}, 0.5, 0.25, true, {0.0, 0.5, 1.0}},
      // Above the history it is extrapolated from as any pair: the limit
      // may lie beyond the part it carried.
      {{{0.0, 0.0}, {0.001, 1.0}, {0.0016, 12.4, 1}}, 0.02, 1.0 + (0.02 - 0.001) * 11.4 / 0.0006, true,
       {0.0, 1.0, 12.4}},
      // A factor that reached no state (its displacement infinite) is
      // halved toward from the largest factor below the target, whatever
      // the part of the pair below; never drawn through.
      {{{0.0, 0.0}, {0.0013, 1.0}, {kInf, 156.0, 2}}, 0.2, 78.5, true, {0.0, 1.0, 156.0}},
      {{{0.0, 0.0}, {0.0013, 1.0}, {kInf, 156.0, 2}, {0.0016, 1.4, 1}}, 0.2, 78.7, true, {0.0, 1.0, 1.4, 156.0}},
  };
  for (const auto& c : cases) {
    PLAN.reset();
    for (const pair_dt& p : c.history) {
      PLAN.NTHIST += 1;
      PLAN.THDISP(PLAN.NTHIST) = p.d;
      PLAN.THFACT(PLAN.NTHIST) = p.f;
      PLAN.THPART(PLAN.NTHIST) = p.part;
    }
    CASEST.DTARG = c.target;
    EXPECT_EQ(TFACTUPD(), c.steered);
    EXPECT_NEAR(PLAN.TFACT, c.factor, 1e-12 * std::fmax(1.0, c.factor)) << c.history.size();
    for (std::size_t k = 0; k < c.factors_after.size(); ++k)
      EXPECT_EQ(PLAN.THFACT(int(k) + 1), c.factors_after[k]);
  }
}

class equivalent_file : public test::prep_test {};

// A pile of 4 increments of length 2.0: its node springs are the per-length
// values times 1, 2, 2, 2, 1, and the larger of the two lateral values
// governs.
TEST_F(equivalent_file, BlocksWrittenAndReadBackIntoNodalSprings) {
  OPT.NPILE = 2;
  PREP.NINC(1) = 4;
  PREP.NINC(2) = 1;
  WORK.IPROP(1) = 1;
  WORK.IPROP(2) = 2;
  const double top[2][4] = {{-1250.5, 3.25e5, 1.5e7, 2.0}, {7.0, 0.0, 42.0, 10.0}};
  for (int g = 1; g <= 2; ++g)
    for (int j = 1; j <= 4; ++j) WORK.EQSTFT(g, j) = top[g - 1][j - 1];
  const double ky[5] = {5.0, 0.0, 12.5, 1.0e-3, 8.0}, kz[5] = {7.0, 3.0, 0.0, 2.0e-3, 8.0};
  for (int n = 0; n < 5; ++n) {
    WORK.EQSTFN(1, 4 + n, 1) = 2.0 * n;
    WORK.EQSTFN(1, 4 + n, 2) = ky[n];
    WORK.EQSTFN(1, 4 + n, 3) = kz[n];
  }
  WORK.EQSTFN(2, 4, 2) = WORK.EQSTFN(2, 5, 3) = 1.0;
  const std::string name = (dir_ / "eqs").string();
  ASSERT_TRUE(chan_open(LUEQVS, name, open_kind::emptied));
  chan_line(LUEQVS, "LOAD CASE :     1");
  chan_line(LUEQVS, "     * EQV. STIFFNESS MATRIX AT ORIGIN *");
  for (int i = 0; i < 6; ++i) chan_line(LUEQVS, "     1.0");
  WREQSTF();
  chan_close(LUEQVS);

  ASSERT_TRUE(chan_open(LUEQVS, name, open_kind::keep));
  EXPECT_TRUE(RDSTATE());
  chan_close(LUEQVS);
  EXPECT_DOUBLE_EQ(WORK.STKAXF(1), -1250.5);
  EXPECT_DOUBLE_EQ(WORK.STKAX(1), 3.25e5);
  EXPECT_DOUBLE_EQ(WORK.STKTOR(1), 1.5e7);
  const double share[5] = {1.0, 2.0, 2.0, 2.0, 1.0};
  for (int n = 1; n <= 5; ++n)
    EXPECT_DOUBLE_EQ(WORK.STKNOD(1, n), std::max(ky[n - 1], kz[n - 1]) * share[n - 1]) << n;
  EXPECT_DOUBLE_EQ(WORK.STKNOD(2, 1), 5.0);
  EXPECT_DOUBLE_EQ(WORK.STKNOD(2, 2), 5.0);

  // The same springs from memory; a file cut short is not read past its end.
  for (int n = 1; n <= 5; ++n) WORK.STKNOD(1, n) = 0.0;
  reload_springs_from_memory();
  for (int n = 1; n <= 5; ++n)
    EXPECT_DOUBLE_EQ(WORK.STKNOD(1, n), std::max(ky[n - 1], kz[n - 1]) * share[n - 1]) << n;
  ASSERT_TRUE(chan_open(LUEQVS, name, open_kind::emptied));
  chan_line(LUEQVS, "LOAD CASE :     1");
  chan_close(LUEQVS);
  ASSERT_TRUE(chan_open(LUEQVS, name, open_kind::keep));
  EXPECT_FALSE(RDSTATE());
  chan_close(LUEQVS);
}

}  // namespace
}  // namespace karvo
