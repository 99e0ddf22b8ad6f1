// The thread-count rule, the reduction factors following the cap movement,
// and the force and stiffness sums with the single-pile solution: the same
// numbers to the bit on one thread and on eight.
#include <gtest/gtest.h>
#include <omp.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "group3d/group3d.h"
#include "karvo.h"
#include "model/runstate.h"
#include "pile/pilesol.h"
#include "model/options.h"
#include "model/prepared.h"
#include "model/storage.h"
#include "prep_fixture.h"
#include "soil/soil.h"
#include "runctl/rundir.h"

namespace karvo {
namespace {

TEST(ThreadRule, CountsByProcessorsRequestItemsAndTheTwoThreadCap) {
  struct row {
    int req, procs, items, cap, want;
  };
  const row rows[] = {
      {0, 8, 12, 0, 6}, {0, 3, 12, 0, 2}, {0, 2, 12, 0, 1}, {0, 1, 12, 0, 1},
      {12, 8, 12, 0, 8}, {3, 8, 12, 0, 3}, {0, 16, 3, 0, 3}, {0, 16, 3, 1, 2},
      {0, 0, 12, 0, 1},   // a runtime that reports no processors
      {0, 8, 0, 0, 1},    // no pile groups: one thread
  };
  for (const row& r : rows) {
    int cas = 1, run = 1;
    EXPECT_EQ(thread_count_rule(r.req, r.procs, r.items, r.cap, cas, run), r.want)
        << r.req << " " << r.procs << " " << r.items << " " << r.cap;
    EXPECT_EQ(cas, std::max(1, r.want));
  }
  // A negative request runs on one thread whatever the processors, items or
  // cap, and the peak words stay as they are.
  const row negative[] = {{-1, 8, 12, 0, 1}, {-2, 16, 12, 0, 1}, {-12, 8, 12, 1, 1},
                          {-3, 1, 12, 0, 1}};
  for (const row& r : negative) {
    int pc = 4, pr = 5;
    EXPECT_EQ(thread_count_rule(r.req, r.procs, r.items, r.cap, pc, pr), r.want) << r.req;
    EXPECT_EQ(pc, 4);
    EXPECT_EQ(pr, 5);
  }
  // A request of 0 is automatic: 8 processors give 6 threads, and the peak
  // words rise to it.
  int cas = 4, run = 5;
  EXPECT_EQ(thread_count_rule(0, 8, 12, 0, cas, run), 6);
  EXPECT_EQ(cas, 6);
  EXPECT_EQ(run, 6);
  // A later smaller count keeps the peaks.
  thread_count_rule(2, 8, 12, 0, cas, run);
  EXPECT_EQ(cas, 6);
  EXPECT_EQ(run, 6);
}

class reduction_test : public test::prep_test {
 protected:
  void SetUp() override {
    setup(1, 3);
    OPT.NPILE = 2;
    for (int g = 1; g <= 2; ++g) {
      WORK.PFACY0(g) = 0.5 + 0.1 * g;
      WORK.YFACY0(g) = 1.0;
      WORK.PFACZ(g) = 0.9 - 0.1 * g;
      WORK.YFACZ(g) = 2.0;
    }
  }
  void expect_weights(double wy, double wz) {
    for (int g = 1; g <= 2; ++g) {
      EXPECT_DOUBLE_EQ(WORK.PFACY(g), std::hypot(wy * WORK.PFACY0(g), wz * WORK.PFACZ(g))) << g;
      EXPECT_DOUBLE_EQ(WORK.YFACY(g), std::hypot(wy * WORK.YFACY0(g), wz * WORK.YFACZ(g))) << g;
    }
  }
};

TEST_F(reduction_test, FactorsCombineByTheDirectionOfTheCapMovement) {
  OPT.KREDF = 2;
  const double zero[6] = {};
  const double W[6] = {0, 3, 4, 0, 0, 0};
  ASSERT_EQ(REDFPIL(W, zero, 1, 0), 0);
  expect_weights(0.6, 0.8);
  const double Pz[6] = {0, 0, 5, 0, 0, 0};
  REDFPIL(zero, Pz, 1, 0);  // no lateral movement: the loads orient
  expect_weights(0.0, 1.0);
  REDFPIL(zero, zero, 1, 0);  // neither: Y alone
  expect_weights(1.0, 0.0);
  const double T[6] = {0, 0, 0, 9, 0, 0};
  REDFPIL(W, T, 21, 1);  // a pure torsion after 20 iterations: both equally
  expect_weights(std::sqrt(0.5), std::sqrt(0.5));
  OPT.KREDF = 4;
  OPT.SMPREY = OPT.SMPREZ = 0.0;
  REDFPIL(W, zero, 1, 0);
  expect_weights(std::sqrt(0.5), std::sqrt(0.5));
}

// Directional estimates kept through a cap equilibrium: two piles in line
// along Y at three diameters (hand values: leading 0.70 3^0.26 = 0.93143,
// trailing 0.48 3^0.38 = 0.72870). A reversal of the movement swaps them, the
// kept estimates equal fresh ones, and a new layout needs redf_forget.
TEST_F(reduction_test, EstimatesOfEachSenseAreKeptAndEqualFreshOnes) {
  const double B = 24.0;
  OPT.NDIM = 3;
  OPT.KREDF = 1;
  PREP.DIATOP(1, 1) = B;
  for (int g = 1; g <= 2; ++g) {
    WORK.IPROP(g) = 1;
    WORK.NOPILE(g) = 1.0;
    WORK.YCOOR(g) = 3.0 * B * (g - 1);
    WORK.ZCOOR(g) = 0.0;
  }
  redf_forget();
  const double zero[6] = {};
  const double ahead[6] = {0, 1.0, 0, 0, 0, 0}, back[6] = {0, -1.0, 0, 0, 0, 0};
  struct step {
    const double* W;
    double f1, f2;  // Y factors of piles 1 and 2
  };
  const step steps[] = {{ahead, 0.72870, 0.93143}, {back, 0.93143, 0.72870}, {ahead, 0.72870, 0.93143},
                        {back, 0.93143, 0.72870}};
  for (const step& st : steps) {
    ASSERT_EQ(REDFPIL(st.W, zero, 1, 0), 0);
    EXPECT_NEAR(WORK.PFACY0(1), st.f1, 5e-5);
    EXPECT_NEAR(WORK.PFACY0(2), st.f2, 5e-5);
    // Pure Y movement: the combined factors are the Y ones.
    EXPECT_EQ(WORK.PFACY(1), WORK.PFACY0(1));
    const double kept[2] = {WORK.PFACY0(1), WORK.PFACY0(2)}, kept_z[2] = {WORK.PFACZ(1), WORK.PFACZ(2)};
    ASSERT_EQ(CSFACY(st.W[1], false), 0);
    ASSERT_EQ(CSFACZ(1.0, false), 0);
    for (int g = 1; g <= 2; ++g) {
      EXPECT_EQ(kept[g - 1], WORK.PFACY(g)) << g;
      EXPECT_EQ(kept_z[g - 1], WORK.PFACZ(g)) << g;
    }
  }
  // Beyond eight diameters: no reduction, once the kept estimates are forgotten.
  WORK.YCOOR(2) = 8.5 * B;
  redf_forget();
  ASSERT_EQ(REDFPIL(ahead, zero, 1, 0), 0);
  EXPECT_EQ(WORK.PFACY0(1), 1.0);
  EXPECT_EQ(WORK.PFACY0(2), 1.0);
}

// The three-dimensional example run by the engine in this process on one
// thread and on four (one per pile): the cap displacement and every pile's
// head forces of the result pass equal to the bit.
double HEAD_FORCES[5][6];

void recording_pilesol(int g, double* F, const double* uh, int& st, axial_work& w) {
  PILESOL(g, F, uh, st, w);
  if (RUN.IPHASE == 1 && g >= 1 && g <= 4)
    for (int i = 0; i < 6; ++i) HEAD_FORCES[g][i] = F[i];
}

class example_threads : public test::run_dir {
 protected:
  void SetUp() override {
    test::run_dir::SetUp();
    // The run allocates the working arrays itself: none may be left by an
    // earlier test of this program.
    for (int s = 0; s < 3; ++s) {
      int n = 0;
      const auto* t = WORK.stage(s, n);
      for (int i = 0; i < n; ++i) t[i].release(t[i].table);
    }
  }
  void TearDown() override {
    PILE_RESPONSE = library_pile_response();
    test::run_dir::TearDown();
  }
  std::string last_log_line;
  std::vector<double> run_with_threads(int nthreads) {
    std::string deck = test::read_file(std::string(KARVO_SOURCE_DIR) + "/examples/group3d_soft_clay_sand.inp");
    // The requested thread count is the third integer control of the case.
    const std::string ctl = "0 0 0 1 1 100 100";
    const std::size_t at = deck.find(ctl);
    EXPECT_NE(at, std::string::npos);
    deck.replace(at, ctl.size(), "0 0 " + std::to_string(nthreads) + " 1 1 100 100");
    write_run(deck);
    PILE_RESPONSE = {recording_pilesol, PHSTIF};
    for (auto& r : HEAD_FORCES)
      for (double& x : r) x = 0.0;
    EXPECT_EQ(IKARVO(KARVO_GUARD1, KARVO_GUARD2), 0) << test::read_file(dir_ / "t.run");
    std::vector<double> v(CAPEQ_LAST.U.v, CAPEQ_LAST.U.v + 6);
    for (int g = 1; g <= 4; ++g) v.insert(v.end(), HEAD_FORCES[g], HEAD_FORCES[g] + 6);
    const auto sta = test::read_lines(dir_ / "t.sta");
    EXPECT_TRUE(!sta.empty() && sta.back() == "    1 ANALYSIS COMPLETED");
    last_log_line = test::read_lines(dir_ / "t.run").back();
    return v;
  }
};

TEST_F(example_threads, OneAndFourThreadsGiveTheSameNumbers) {
  // The process offers 6 threads (as a host may set): each run reports its
  // own peak over those 6 and leaves the process at 6, the run on one thread
  // as much as the run on four.
  const int host = omp_get_max_threads();
  omp_set_num_threads(6);
  const std::vector<double> one = run_with_threads(1);
  EXPECT_EQ(last_log_line, "     Number Processors :  1/ 6");
  EXPECT_EQ(omp_get_max_threads(), 6);
  const std::vector<double> four = run_with_threads(4);
  const int used = std::min(4, omp_get_num_procs());
  EXPECT_EQ(last_log_line, "     Number Processors :  " + std::to_string(used) + "/ 6");
  EXPECT_EQ(omp_get_max_threads(), 6);
  omp_set_num_threads(host);
  ASSERT_EQ(one.size(), four.size());
  EXPECT_GT(std::fabs(one[0]), 0.0);  // the cap settles
  double sumx = 0.0;
  for (int g = 0; g < 4; ++g) sumx += one[std::size_t(6 + 6 * g)];
  EXPECT_NEAR(sumx, -400000.0, 1.0);  // the piles carry the 400 kips
  for (std::size_t i = 0; i < one.size(); ++i) EXPECT_EQ(one[i], four[i]) << i;
}

}  // namespace
}  // namespace karvo
