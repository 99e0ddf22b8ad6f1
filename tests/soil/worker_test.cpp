// Pile solutions on worker threads: results independent of the schedule,
// statuses and warning blocks merged in pile-group order.
#include <gtest/gtest.h>
#include <omp.h>

#include <string>
#include <vector>

#include "model/files.h"
#include "model/prepared.h"
#include "model/pystate.h"
#include "model/reset_model.h"
#include "model/storage.h"
#include "soil/soil.h"
#include "soil/soil_fixture.h"

namespace karvo {
namespace {

constexpr int NG = 8;

class Workers : public ::testing::Test {
 protected:
  void SetUp() override {
    test::soil_setup();
    PYST.KLOAD = 1;
    const test::layer_spec L[] = {{0, 600, 1, 5, 7, 0.03, 0.04, 0, 0, 0.01, 0.01, 0, 0, 0.5, 0.5}};
    test::set_profile(L, 1);
    for (int g = 1; g <= NG; ++g) test::set_pile(g, 1, 0.0, 0.0, 11, 60.0, 24.0);
    // Groups 3 and 6 reach below the soil table.
    for (int g : {3, 6})
      for (int i = 1; i <= 11; ++i) WORK.XNODV(g, i) = 10.0 * g + 70.0 * (i - 1);
  }
  void TearDown() override { test::soil_teardown(); }
};

TEST_F(Workers, ParallelEvaluationMatchesSerialAndMergesInGroupOrder) {
  std::vector<test::pile_arrays> serial(NG + 1, test::pile_arrays(11));
  std::vector<test::pile_arrays> par(NG + 1, test::pile_arrays(11));
  int sstat[NG + 1] = {};
  for (int g = 1; g <= NG; ++g) {
    for (int i = 1; i <= 11; ++i) serial[g].Y(i) = par[g].Y(i) = 0.1 * g + 0.01 * i;
    sstat[g] = serial[g].run(1, g);
  }
  const std::string serial_log = test::file_text(LURES);
  EXPECT_EQ(sstat[3], 23);
  EXPECT_EQ(sstat[6], 23);

  test::soil_teardown();  // fresh report files, same model
  test::soil_setup();
  SetUp();
  worker_begin(NG);
#pragma omp parallel for schedule(dynamic, 1) num_threads(4)
  for (int g = NG; g >= 1; --g) {
    worker_scope scope(g);
    worker_status(g) = par[g].run(1, g);
  }
  EXPECT_EQ(worker_merge_status(), 23);
  EXPECT_EQ(test::file_text(LURES), "");  // kept until the flush
  worker_flush();
  EXPECT_EQ(test::file_text(LURES), serial_log);  // group 3's block before group 6's
  for (int g = 1; g <= NG; ++g)
    for (int i = 1; i <= 11; ++i) {
      EXPECT_EQ(par[g].ES(i), serial[g].ES(i)) << g << " " << i;
      EXPECT_EQ(par[g].PN(i), serial[g].PN(i)) << g << " " << i;
    }
}

TEST_F(Workers, LowestFailingGroupWins) {
  worker_begin(5);
  worker_status(4) = 22;
  worker_status(2) = 26;
  EXPECT_EQ(worker_merge_status(), 26);
  worker_begin(5);
  EXPECT_EQ(worker_merge_status(), 0);
}

// A run that ended inside a loop leaves its statuses and kept lines behind;
// the next run starts without them.
TEST_F(Workers, ResetWithTheModelAreas) {
  worker_begin(3);
  worker_status(2) = 24;
  {
    worker_scope scope(2);
    worker_block(LURES, {"KEPT LINE OF AN ABANDONED RUN"});
  }
  reset_model();
  EXPECT_EQ(worker_merge_status(), 0);
  worker_flush();
  EXPECT_EQ(test::file_text(LURES), "");
}

// Within a load case a warning that every pass of an iteration meets again
// is written once, where it first occurred, and counted: the count line
// follows its lines at the end of the case. Warnings met once, other
// channels (such as the message buffer of a force evaluation, rewritten at
// each),
// blocks without a warning and everything outside a case are written as
// before. Ten force evaluations of three groups on four threads, groups 1
// and 3 failing to close at every one, group 2 once: the same report for one
// thread and for four.
TEST_F(Workers, RepeatedWarningOfACaseIsWrittenOnceWithItsCount) {
  const auto warning = [](int g) {
    return std::vector<std::string>{
        "", "", "     ** WARNING **  NO CLOSURE OF A LLP AFTER   100  ITERATIONS          PILE GROUP" +
                    std::string(4, ' ') + std::to_string(g)};
  };
  const auto one_case = [&](int threads) {
    warnings_case_begin();
    for (int pass = 1; pass <= 10; ++pass) {
      worker_begin(3);
#pragma omp parallel for schedule(dynamic, 1) num_threads(threads)
      for (int g = 3; g >= 1; --g) {
        worker_scope scope(g);
        if (g != 2 || pass == 4) {
          worker_block(LURES, warning(g));
          worker_block(LURUN, warning(g));
        }
        if (g == 3) worker_block(LURES, {"     A LINE OF THE GROUP'S REPORT"});
        worker_block(LUECHO, warning(g));
      }
      worker_flush();
    }
    worker_block(LURES, warning(1));  // the main thread, outside the loops
    warnings_case_end();
    worker_block(LURES, warning(1));  // after the case: written
  };
  one_case(1);
  const std::string serial = test::file_text(LURES);
  const std::string w1 = "\n\n     ** WARNING **  NO CLOSURE OF A LLP AFTER   100  ITERATIONS          PILE GROUP    1\n";
  const std::string w2 = "\n\n     ** WARNING **  NO CLOSURE OF A LLP AFTER   100  ITERATIONS          PILE GROUP    2\n";
  const std::string w3 = "\n\n     ** WARNING **  NO CLOSURE OF A LLP AFTER   100  ITERATIONS          PILE GROUP    3\n";
  std::string other;
  for (int pass = 1; pass <= 10; ++pass) other += "     A LINE OF THE GROUP'S REPORT\n";
  // Pass 1: groups 1 and 3 with group 3's other line; pass 4 adds group 2's
  // warning; the other line at every pass; the counts in order of first
  // writing; the warning after the case.
  std::string expected = w1 + w3 + "     A LINE OF THE GROUP'S REPORT\n";
  for (int pass = 2; pass <= 10; ++pass) {
    if (pass == 4) expected += w2;
    expected += "     A LINE OF THE GROUP'S REPORT\n";
  }
  // Each repeated warning once, then a count line that names it.
  expected += "\n     ** WARNING **  THE WARNING ABOVE OCCURRED        11 TIMES IN THIS CASE: "
              "NO CLOSURE OF A LLP AFTER   100  ITERATIONS          PILE GROUP    1\n"
              "\n     ** WARNING **  THE WARNING ABOVE OCCURRED        10 TIMES IN THIS CASE: "
              "NO CLOSURE OF A LLP AFTER   100  ITERATIONS          PILE GROUP    3\n" +
              w1;
  EXPECT_EQ(serial, expected);
  // The runtime log counts on its own (group 1 met 10 times there); another
  // channel takes every block.
  const std::string log = test::file_text(LURUN);
  EXPECT_EQ(log, w1 + w3 + w2 +
                     "\n     ** WARNING **  THE WARNING ABOVE OCCURRED        10 TIMES IN THIS CASE: "
                     "NO CLOSURE OF A LLP AFTER   100  ITERATIONS          PILE GROUP    1\n"
                     "\n     ** WARNING **  THE WARNING ABOVE OCCURRED        10 TIMES IN THIS CASE: "
                     "NO CLOSURE OF A LLP AFTER   100  ITERATIONS          PILE GROUP    3\n");
  std::string echo;
  for (int pass = 1; pass <= 10; ++pass) echo += w1 + w2 + w3;
  EXPECT_EQ(test::file_text(LUECHO), echo);

  test::soil_teardown();  // fresh report files
  test::soil_setup();
  SetUp();
  one_case(4);
  EXPECT_EQ(test::file_text(LURES), serial);
}

}  // namespace
}  // namespace karvo
