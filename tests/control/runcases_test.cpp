// The case loop of the analysis control: skips, cancel polls, progress
// messages, the current-case controls, the timing lines of every analysed
// case, and the end of the run (KPYOP restored, Table N, export header).
#include <gtest/gtest.h>
#include <omp.h>

#include <cstring>
#include <string>
#include <vector>

#include "control/control.h"
#include "control/control_parts.h"
#include "model/casestate.h"
#include "model/files.h"
#include "model/input.h"
#include "model/options.h"
#include "model/prepared.h"
#include "model/pystate.h"
#include "model/runstate.h"
#include "runctl/runctl.h"
#include "runctl/rundir.h"

namespace karvo {
namespace {

using test::read_file;
using test::read_lines;
using test::write_file;

class case_loop : public test::run_dir {
 protected:
  void SetUp() override {
    test::run_dir::SetUp();
    RUN.reset();
    INPUT.reset();
    OPT.reset();
    CASEST.reset();
    PYST.reset();
    PREP.reset();
    FILES.reset();
    FILES.FNPROG = "t.prg";
    FILES.FNSTOP = "t.stp";
    RUN.TRUN = omp_get_wtime();
    RUN.NTHMAX = 8;
    OPT.NDIM = 3;
    OPT.IUNITS = 1;
    ASSERT_TRUE(chan_open(LURUN, "t.run", open_kind::keep));
    ASSERT_TRUE(chan_open(LUECHO, "t.ech", open_kind::keep));
    ASSERT_TRUE(chan_open(LUPLOT, "t.plt", open_kind::keep));
  }
  void TearDown() override {
    chan_close_all();
    test::run_dir::TearDown();
  }
  std::vector<std::string> file_lines(int lu, const char* name) {
    chan_close(lu);
    return read_lines(name);
  }
  // Three load cases (the second skipped) and two combinations (the first
  // skipped), each with its own controls.
  void three_cases_two_combs() {
    INPUT.NLCASE = 3;
    INPUT.NLCOMB = 2;
    INPUT.LCSKIP(2) = 1;
    INPUT.CBSKIP(1) = 1;
    for (int i = 1; i <= 3; ++i) {
      INPUT.LCICTL(i, 4) = 1;
      INPUT.LCICTL(i, 5) = 10 * i;
      INPUT.LCRCTL(i, 1) = 0.001 * i;
    }
    for (int i = 1; i <= 2; ++i) {
      INPUT.CBICTL(i, 4) = 0;
      INPUT.CBICTL(i, 5) = 100 * i;
      INPUT.CBRCTL(i, 1) = 0.01 * i;
      INPUT.CBRF(i, 1) = 0.9;
      INPUT.CBRF(i, 2) = 0.75;
    }
  }
};

// The seven lines that end an analysed case in the runtime file.
void expect_case_end(const std::vector<std::string>& v, std::size_t at, const std::string& finished,
                     const std::string& parallel) {
  ASSERT_GE(v.size(), at + 7);
  EXPECT_EQ(v[at], finished);
  EXPECT_EQ(v[at + 1], "");
  EXPECT_EQ(v[at + 2].rfind("     Execution Time    :", 0), 0u);
  EXPECT_EQ(v[at + 3], "     Number Processors :  1/ 8");
  EXPECT_EQ(v[at + 4].rfind("     Serial processing :", 0), 0u);
  EXPECT_EQ(v[at + 5], "     Paral. processing :" + parallel + " sec");
  EXPECT_EQ(v[at + 6].rfind("     Print. processing :", 0), 0u);
}

TEST_F(case_loop, SkippedCasesGetNoTimingAndTheTimersRestart) {
  three_cases_two_combs();
  RUN.TPARA = 0.5;  // parallel time of the first analysed case
  int kpy = 0, st = 0;
  RUNCASES(kpy, st);
  EXPECT_EQ(st, 0);
  const auto run = file_lines(LURUN, "t.run");
  ASSERT_EQ(run.size(), 21u);
  expect_case_end(run, 0, "     ANALYSIS FOR LOAD CASE   1/  3 FINISHED", "     0.500");
  expect_case_end(run, 7, "     ANALYSIS FOR LOAD CASE   3/  3 FINISHED", "     0.000");
  expect_case_end(run, 14, "     ANALYSIS FOR LOAD COMB.   2/  2 FINISHED", "     0.000");
  EXPECT_EQ(read_lines("t.prg"),
            (std::vector<std::string>{"- ANALYSIS FOR LOAD COMB.   2/  2 FINISHED", "", ""}));
  EXPECT_GT(RUN.TPREV, 0.0);
  EXPECT_EQ(RUN.TPARA, 0.0);
  EXPECT_EQ(RUN.TSERI, 0.0);
  EXPECT_EQ(RUN.TPRNT, 0.0);
  // The current-case state is that of the last analysed combination.
  EXPECT_EQ(CASEST.ICOMB, 2);
  EXPECT_EQ(CASEST.ILC, 2);
  EXPECT_EQ(CASEST.KEST, 0);
  EXPECT_EQ(CASEST.NPOINT, 1);
  EXPECT_DOUBLE_EQ(CASEST.TOLCAP, 0.02);
  EXPECT_DOUBLE_EQ(CASEST.RFBEND, 0.9);
  EXPECT_EQ(PYST.KLOAD, 0);
  EXPECT_DOUBLE_EQ(PYST.CYCLES, 200.0);
}

TEST_F(case_loop, ControlsOfACaseAndOfACombination) {
  INPUT.LCRCTL(4, 1) = 0.01;
  INPUT.LCRCTL(4, 2) = 0.02;
  INPUT.LCRCTL(4, 3) = 0.25;
  INPUT.LCRCTL(4, 4) = 0.01;
  const int ictl[7] = {0, 0, 6, 0, 250, 100, 300};
  for (int k = 1; k <= 7; ++k) INPUT.LCICTL(4, k) = ictl[k - 1];
  INPUT.LCPRTO(4) = 2;
  INPUT.LCPRTN(4) = 5;
  INPUT.LCALTT(4) = 1;
  INPUT.LCATOD(4) = 0.001;
  INPUT.LCATOR(4) = 0.0001;
  INPUT.LCAXVR(4) = 1;
  INPUT.LCEIPR(4) = 1;
  INPUT.LCTYPE(4, 2) = 12;
  INPUT.NFACT(4) = 15;
  INPUT.LCPUSH(4) = 1;
  INPUT.LCNPP(4) = 7;
  CASEST.RFBEND = CASEST.RFSHEAR = 0.5;
  CASEST.copy_case(4);
  const case_state& c = CASEST;
  EXPECT_EQ(c.TOLCAP, 0.01);
  EXPECT_EQ(c.TOLLLP, 0.02);
  EXPECT_EQ(c.DTINI, 0.25);
  EXPECT_EQ(c.DTMINC, 0.01);
  EXPECT_EQ(c.NTHREQ, 6);
  EXPECT_EQ(PYST.KLOAD, 0);
  EXPECT_EQ(PYST.CYCLES, 250.0);
  EXPECT_EQ(c.MAXCAP, 100);
  EXPECT_EQ(c.MAXLLP, 300);
  EXPECT_EQ(c.KPRINT, 2);
  EXPECT_EQ(c.NPRSTP, 5);
  EXPECT_EQ(c.KALTOL, 1);
  EXPECT_EQ(c.TOLDSP, 0.001);
  EXPECT_EQ(c.TOLROT, 0.0001);
  EXPECT_EQ(c.KAXDIST, 1);
  EXPECT_EQ(c.KEIPRV, 1);
  EXPECT_EQ(c.RFBEND, 1.0);
  EXPECT_EQ(c.RFSHEAR, 1.0);
  EXPECT_EQ(c.KEST, 12);
  EXPECT_EQ(c.NFACTC, 15);
  EXPECT_EQ(c.NPUSHC, 1);
  EXPECT_EQ(c.NPPTSC, 7);

  INPUT.CBRCTL(3, 2) = 0.5;
  INPUT.CBICTL(3, 4) = 1;
  INPUT.CBICTL(3, 5) = 1;
  INPUT.CBICTL(3, 7) = 40;
  INPUT.CBIPRT(3, 1) = 1;
  INPUT.CBIPRT(3, 2) = 3;
  INPUT.CBIPRT(3, 3) = 0;
  INPUT.CBRF(3, 1) = 0.9;
  INPUT.CBRF(3, 2) = 0.8;
  INPUT.CBAXVR(3) = 0;
  CASEST.copy_comb(3);
  EXPECT_EQ(c.TOLLLP, 0.5);
  EXPECT_EQ(PYST.KLOAD, 1);
  EXPECT_EQ(PYST.CYCLES, 1.0);
  EXPECT_EQ(c.MAXLLP, 40);
  EXPECT_EQ(c.KPRINT, 1);
  EXPECT_EQ(c.NPRSTP, 3);
  EXPECT_EQ(c.KALTOL, 0);
  EXPECT_EQ(c.RFBEND, 0.9);
  EXPECT_EQ(c.RFSHEAR, 0.8);
  EXPECT_EQ(c.KAXDIST, 0);
  // Estimation controls are not combination controls.
  EXPECT_EQ(c.NFACTC, 15);
}

TEST_F(case_loop, CancelBeforeTheFirstCaseStopsWithoutCurves) {
  three_cases_two_combs();
  write_file("t.stp", "1\n");
  OPT.IEXPRT = 1;
  ASSERT_TRUE(chan_open(LUCURV, "t.crv", open_kind::emptied));
  int kpy = 1, st = 0;
  RUNCASES(kpy, st);
  EXPECT_EQ(st, 4);
  EXPECT_TRUE(file_lines(LURUN, "t.run").empty());
  EXPECT_TRUE(file_lines(LUECHO, "t.ech").empty());
  EXPECT_TRUE(file_lines(LUCURV, "t.crv").empty());
  EXPECT_EQ(OPT.KPYOP, 0);
  EXPECT_EQ(read_lines("t.prg"), (std::vector<std::string>{"- ANALYSIS FOR LOAD CASE   1/  3 STARTED", "", ""}));
  // No control of the case was copied.
  EXPECT_EQ(PYST.CYCLES, 0.0);
}

TEST_F(case_loop, CancelBetweenTwoCases) {
  three_cases_two_combs();
  int st = 0;
  analyse_load_case(1, st);
  EXPECT_EQ(st, 0);
  write_file("t.stp", "1\n");
  analyse_load_case(3, st);
  EXPECT_EQ(st, 4);
  const auto run = file_lines(LURUN, "t.run");
  ASSERT_EQ(run.size(), 7u);
  EXPECT_EQ(run[0], "     ANALYSIS FOR LOAD CASE   1/  3 FINISHED");
  EXPECT_EQ(PYST.CYCLES, 10.0);
  // A skipped case is polled too.
  st = 0;
  analyse_load_case(2, st);
  EXPECT_EQ(st, 4);
  st = 0;
  analyse_load_comb(2, st);
  EXPECT_EQ(st, 4);
  EXPECT_EQ(read_lines("t.prg"), (std::vector<std::string>{"- ANALYSIS FOR LOAD COMB.   2/  2 STARTED", "", ""}));
}

// End of the run, no case: the p-y option restored or reset by the rule,
// Table N with its heading when kpy is non-zero, the export header in text.
TEST_F(case_loop, EndOfRunRestoresTheOptionAndWritesTableN) {
  struct tcase {
    int kpy, iexprt;
    bool table_n;
    int kpyop_after;
  } cases[] = {{1, 1, true, 0}, {1, 0, true, 0}, {-1, 0, true, -1}, {2, 1, true, 0}, {0, 1, false, 0}, {0, 0, false, 0}};
  for (const tcase& c : cases) {
    SCOPED_TRACE("kpy " + std::to_string(c.kpy) + " export " + std::to_string(c.iexprt));
    chan_close_all();
    ASSERT_TRUE(chan_open(LUECHO, "t.ech", open_kind::emptied));
    ASSERT_TRUE(chan_open(LUPLOT, "t.plt", open_kind::emptied));
    ASSERT_TRUE(chan_open(LUCURV, "t.crv", open_kind::emptied));
    OPT.IEXPRT = c.iexprt;
    OPT.NPILE = 0;
    OPT.NDIM = 3;
    OPT.IUNITS = 2;
    int kpy = c.kpy, st = 0;
    RUNCASES(kpy, st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(OPT.KPYOP, c.kpyop_after);
    const auto echo = file_lines(LUECHO, "t.ech");
    if (c.table_n) {
      const std::vector<std::string> want = {"", "", "", "", "", "     * TABLE N *   PRINTED P-Y CURVES",
                                             "", "", "     * GENERATED P-Y CURVES *", "",
                                             "     NUMBER OF CURVES  :    0"};
      EXPECT_EQ(echo, want);
    } else {
      EXPECT_TRUE(echo.empty());
    }
    const auto crv = file_lines(LUCURV, "t.crv");
    if (c.iexprt == 1) {
      EXPECT_EQ(crv, (std::vector<std::string>{"         0         3         2"}));
      EXPECT_EQ(PYST.KPYKEEP, 1);
    } else {
      EXPECT_TRUE(crv.empty());
    }
  }
}

TEST_F(case_loop, UnformattedExportHeaderIsOneFramedRecord) {
  ASSERT_TRUE(chan_open(LUCURV, "t.crv", open_kind::unformatted));
  OPT.IEXPRT = 1;
  OPT.NPILE = 0;
  OPT.NDIM = 2;
  OPT.IUNITS = 1;
  int kpy = 0, st = 0;
  RUNCASES(kpy, st);
  chan_close(LUCURV);
  const std::string b = read_file("t.crv");
  ASSERT_EQ(b.size(), 20u);
  const unsigned char len[4] = {12, 0, 0, 0};
  EXPECT_EQ(std::memcmp(b.data(), len, 4), 0);
  EXPECT_EQ(std::memcmp(b.data() + 16, len, 4), 0);
  std::int32_t v[3];
  std::memcpy(v, b.data() + 4, 12);
  EXPECT_EQ(v[0], 0);
  EXPECT_EQ(v[1], 2);
  EXPECT_EQ(v[2], 1);
}

}  // namespace
}  // namespace karvo
