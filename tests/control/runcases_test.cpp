// The case loop of the analysis control: skips, cancel polls, progress
// messages, the current-case controls, the timing lines of every analysed
// case, and the end of the run (KPYOP restored, Table N, export header).
#include <gtest/gtest.h>
#include <omp.h>

#include <algorithm>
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
    FILES.FNSTMX = "t.kmx";
    FILES.FNEQST = "t.eqs";
    GROUP_STAGES = library_group_stages();
    // The sequencer alone: the cap equilibrium analyses nothing here.
    GROUP_STAGES.capeq = [](int&, int&, int&, cap_loads&, cap_loads&, cap_loads&, cap_loads&,
                            cap_loads&, cap_loads&, cap_flags&) {};
    ASSERT_TRUE(chan_open(LURUN, "t.run", open_kind::keep));
    ASSERT_TRUE(chan_open(LUECHO, "t.ech", open_kind::keep));
    ASSERT_TRUE(chan_open(LUPLOT, "t.plt", open_kind::keep));
    const std::pair<int, const char*> reports[] = {{LURES, "t.res"},  {LUSUM, "t.sum"}, {LUDATA, "t.dat"},
                                                   {LUSTAT, "t.sta"}, {LUSUMS, "t.sms"}, {LUTRC, "t.trc"}};
    for (auto [lu, name] : reports) ASSERT_TRUE(chan_open(lu, name, open_kind::keep));
  }
  void TearDown() override {
    chan_close_all();
    GROUP_STAGES = library_group_stages();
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

// Index of the first line equal to s, or the size of v.
std::size_t line_index(const std::vector<std::string>& v, const std::string& s) {
  return static_cast<std::size_t>(std::find(v.begin(), v.end(), s) - v.begin());
}

// The seven lines that end an analysed case in the runtime file.
void expect_case_end(const std::vector<std::string>& v, const std::string& finished,
                     const std::string& parallel) {
  const std::size_t at = line_index(v, finished);
  ASSERT_GE(v.size(), at + 7) << finished;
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
  ASSERT_EQ(run.size(), 4u + 3 * 7 + 5 * 5 + 2);  // start, 3 timed, 5 headings, 2 notes
  expect_case_end(run, "     ANALYSIS FOR LOAD CASE   1/  3 FINISHED", "     0.500");
  expect_case_end(run, "     ANALYSIS FOR LOAD CASE   3/  3 FINISHED", "     0.000");
  expect_case_end(run, "     ANALYSIS FOR LOAD COMB.   2/  2 FINISHED", "     0.000");
  EXPECT_EQ(std::count(run.begin(), run.end(), "     ANALYSIS FOR LOAD CASE   2/  3 FINISHED"), 0);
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
  EXPECT_EQ(file_lines(LURUN, "t.run"),
            (std::vector<std::string>{"", "", "", "     COMPUTATION IS PROCEEDING......"}));
  EXPECT_TRUE(file_lines(LUECHO, "t.ech").empty());
  EXPECT_TRUE(file_lines(LUCURV, "t.crv").empty());
  EXPECT_EQ(OPT.KPYOP, 0);
  EXPECT_EQ(read_lines("t.prg"), (std::vector<std::string>{"- ANALYSIS FOR LOAD CASE   1/  3 STARTED", "", ""}));
  // No control of the case was copied.
  EXPECT_EQ(PYST.CYCLES, 0.0);
}

TEST_F(case_loop, CancelBetweenTwoCases) {
  three_cases_two_combs();
  stage_vectors sv;
  int st = 0;
  analyse_load_case(1, sv, st);
  EXPECT_EQ(st, 0);
  write_file("t.stp", "1\n");
  analyse_load_case(3, sv, st);
  EXPECT_EQ(st, 4);
  const auto run = file_lines(LURUN, "t.run");
  ASSERT_EQ(run.size(), 12u);
  EXPECT_EQ(run[5], "     ANALYSIS FOR LOAD CASE   1/  3 FINISHED");
  EXPECT_EQ(PYST.CYCLES, 10.0);
  // A skipped case is polled too.
  st = 0;
  analyse_load_case(2, sv, st);
  EXPECT_EQ(st, 4);
  st = 0;
  analyse_load_comb(2, sv, st);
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
    for (int lu : {LUECHO, LUPLOT, LUCURV}) chan_close(lu);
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

// Stand-ins for the group analyses: each records what it was handed and,
// like a cap equilibrium after its result pass, counts the envelope series on.
struct analysis_record {
  int kind;
  cap_loads p;
  int ilc;
};
std::vector<analysis_record> analyses;
std::vector<std::pair<int, int>> envelope_calls;
int envelope_resets = 0;
int fail_with = 0;  // status the next analysis returns
bool stop_during = false;  // the host asks for a stop while the analysis runs

void recording_analysis(int& kind, int&, int& istat, cap_loads&, cap_loads&, cap_loads& P, cap_loads&,
                        cap_loads&, cap_loads&, cap_flags&) {
  analyses.push_back({kind, P, CASEST.ILC});
  for (int k = 1; k <= 6; ++k) P(k) = -1.0;  // the analysis overwrites its load argument
  istat = fail_with;
  if (istat == 0) ++CASEST.NENVS;
  if (stop_during) test::write_file("t.stp", "1\n");
}
void recording_envelope(int kind, int bound) { envelope_calls.push_back({kind, bound}); }
void recording_reset() { ++envelope_resets; }

class sequencer : public case_loop {
 protected:
  void SetUp() override {
    case_loop::SetUp();
    analyses.clear();
    envelope_calls.clear();
    envelope_resets = 0;
    fail_with = 0;
    stop_during = false;
    GROUP_STAGES = {recording_analysis, recording_analysis, recording_reset,
                    recording_reset,    recording_envelope, recording_envelope};
    INPUT.TITLE.set("GROUP OF FOUR");
  }
};

// The status file of a run with an analysed, a skipped and an analysed case,
// then a skipped and an analysed combination, both envelopes asked for.
TEST_F(sequencer, StatusLinesOfCompletedAndSkippedCasesAndEnvelopes) {
  three_cases_two_combs();
  INPUT.KENVC = 1;
  INPUT.KENVB = 1;
  int kpy = 0, st = 0;
  RUNCASES(kpy, st);
  EXPECT_EQ(st, 0);
  const std::string title = "GROUP OF FOUR" + std::string(67, ' ');
  const std::vector<std::string> want = {
      "COMPUTATION RESULTS", title, "LOAD CASES RESULTS ",
      "LOAD CASE :     1", "      ANALYSIS DUE TO TOTAL LOAD",
      "LOAD CASE :     2", "       ANALYSIS TO NOT RUN   ", "     9 ANALYSIS NOT PERFORMED",
      "LOAD CASE :     3", "      ANALYSIS DUE TO TOTAL LOAD",
      "LOAD COMBINATIONS RESULTS ",
      "LOAD COMB. :     1", "       ANALYSIS TO NOT RUN   ", "     9 ANALYSIS NOT PERFORMED",
      "LOAD COMB. :     2", "      ANALYSIS DUE TO TOTAL LOAD"};
  EXPECT_EQ(file_lines(LUSTAT, "t.sta"), want);
  // Two analyses of kind 0, one of kind 1; the envelopes of both series after
  // their loops, each series cleared once before its first member.
  ASSERT_EQ(analyses.size(), 3u);
  EXPECT_EQ(analyses[0].kind, KIND_CASE);
  EXPECT_EQ(analyses[1].ilc, 3);
  EXPECT_EQ(analyses[2].kind, KIND_COMB);
  EXPECT_EQ(envelope_calls, (std::vector<std::pair<int, int>>{{1, 1}, {1, 2}, {2, 1}, {2, 2}}));
  EXPECT_EQ(envelope_resets, 2);
  // The summary scratch file: the banners and one line per analysed member.
  const std::vector<std::string> sums = {
      "", "", "                 *****     LOAD CASES RESULTS      *****", "", "     LOAD CASE :     1", "",
      "     LOAD CASE :     3", "", "", "                 *****     LOAD COMBINATIONS RESULTS      *****", "",
      "     LOAD COMB :     2"};
  EXPECT_EQ(file_lines(LUSUMS, "t.sms"), sums);
  // The results report: the case heading with its name and load type.
  const auto res = file_lines(LURES, "t.res");
  const std::size_t at = line_index(res, "     LOAD CASE :     2");
  ASSERT_LT(at + 3, res.size());
  EXPECT_EQ(res[at + 1], "     CASE NAME : " + std::string(80, ' '));
  EXPECT_EQ(res[at + 2], "     LOAD TYPE : Dead, DL" + std::string(24, ' '));
  EXPECT_EQ(res[at + 3], "     NOTE: LOAD CASE WILL NOT BE ANALYZED");
  EXPECT_EQ(res[4], "                 *****     COMPUTATION RESULTS     *****");
  EXPECT_EQ(res[7], "");
  EXPECT_EQ(res[8], "     " + title);
}

// A series that received no result gets a note and no "CALCULATED AND
// PRINTED" line: every case skipped, and no combination at all.
TEST_F(sequencer, EnvelopeWithoutResultsPrintsANote) {
  INPUT.NLCASE = 2;
  INPUT.LCSKIP(1) = 1;
  INPUT.LCSKIP(2) = 1;
  INPUT.KENVC = 1;
  INPUT.KENVB = 1;
  int kpy = 0, st = 0;
  RUNCASES(kpy, st);
  EXPECT_EQ(st, 0);
  EXPECT_TRUE(analyses.empty());
  EXPECT_TRUE(envelope_calls.empty());
  const auto sta = file_lines(LUSTAT, "t.sta");
  const std::vector<std::string> tail = {"LOAD CASE ENV : 1",  "      MINIMUM ENVELOPE", "LOAD CASE ENV : 2",
                                         "      MAXIMUM ENVELOPE", "LOAD COMB. ENV : 1", "      MINIMUM ENVELOPE",
                                         "LOAD COMB. ENV : 2", "      MAXIMUM ENVELOPE"};
  ASSERT_GE(sta.size(), tail.size());
  EXPECT_EQ(std::vector<std::string>(sta.end() - static_cast<long>(tail.size()), sta.end()), tail);
  for (const char* name : {"t.res", "t.sum"}) {
    const auto rep = read_lines(name);
    EXPECT_EQ(std::count(rep.begin(), rep.end(), "     NO RESULTS FOR ENVELOPE"), 4) << name;
    const std::size_t at = line_index(rep, "     COMB. NAME     : MAXIMUM ENVELOPE");
    ASSERT_EQ(at + 3, rep.size()) << name;
    EXPECT_EQ(rep[at - 1], "     LOAD COMB. ENV : 2");
    EXPECT_EQ(rep[at + 2], "     NO RESULTS FOR ENVELOPE");
  }
}

// Envelopes over two analysed cases go to the envelope writer; with no
// combination the combination envelope has nothing to show.
TEST_F(sequencer, EnvelopesOverTwoCases) {
  INPUT.NLCASE = 2;
  INPUT.KENVC = 1;
  INPUT.KENVB = 1;
  int kpy = 0, st = 0;
  RUNCASES(kpy, st);
  EXPECT_EQ(analyses.size(), 2u);
  EXPECT_EQ(CASEST.NENVS, 3);  // two result passes entered the series
  EXPECT_EQ(envelope_calls, (std::vector<std::pair<int, int>>{{1, 1}, {1, 2}}));
  const auto sta = file_lines(LUSTAT, "t.sta");
  EXPECT_EQ(sta.back(), "      MAXIMUM ENVELOPE");
  EXPECT_EQ(sta[sta.size() - 4], "LOAD COMB. ENV : 1");
}

// The loads handed to each analysis: the case resultant at the origin with the
// axial head loads, a combination as the factored sum; a plane model gets its
// moment in slot 3.
TEST_F(sequencer, LoadsHandedToTheAnalyses) {
  INPUT.NLCASE = 2;
  INPUT.NLCOMB = 1;
  for (int ic = 1; ic <= 2; ++ic) {
    INPUT.NCLOAD(ic) = 1;
    INPUT.LCSCALE(ic) = 1.0;
  }
  INPUT.CLOAD(1, 1, 2) = 10.0;  // Py = 10 at X = 2
  INPUT.CLOAD(1, 1, 7) = 2.0;
  INPUT.CLOAD(2, 1, 1) = 100.0;  // Px = 100 at Y = 1
  INPUT.CLOAD(2, 1, 8) = 1.0;
  INPUT.NCBMEM(1) = 2;
  INPUT.CBCASE(1, 1) = 1;
  INPUT.CBFACT(1, 1) = 1.5;
  INPUT.CBCASE(1, 2) = 2;
  INPUT.CBFACT(1, 2) = 0.5;
  for (int ndim : {3, 2}) {
    SCOPED_TRACE(ndim);
    OPT.NDIM = ndim;
    analyses.clear();
    int kpy = 0, st = 0;
    RUNCASES(kpy, st);
    ASSERT_EQ(analyses.size(), 3u);
    const int m = ndim == 2 ? 3 : 6;  // slot of the moment about Z
    const double want[3][3] = {{0, 10, 20}, {100, 0, -100}, {50, 15, 30 - 50}};
    for (int a = 0; a < 3; ++a) {
      EXPECT_DOUBLE_EQ(analyses[a].p(1), want[a][0]) << a;
      EXPECT_DOUBLE_EQ(analyses[a].p(2), want[a][1]) << a;
      EXPECT_DOUBLE_EQ(analyses[a].p(m), want[a][2]) << a;
    }
  }
}

// A failed analysis, or a stop, ends the stage with its status: no further
// case, no envelope, no curves; the stiffness matrix file is closed.
TEST_F(sequencer, FailedOrStoppedAnalysisEndsTheStage) {
  three_cases_two_combs();
  INPUT.KENVC = 1;
  fail_with = 3;
  int kpy = 1, st = 0;
  RUNCASES(kpy, st);
  EXPECT_EQ(st, 3);
  EXPECT_EQ(analyses.size(), 1u);
  EXPECT_TRUE(envelope_calls.empty());
  EXPECT_FALSE(chan_is_open(LUKMAT));
  EXPECT_TRUE(file_lines(LUECHO, "t.ech").empty());
  const auto sta = file_lines(LUSTAT, "t.sta");
  EXPECT_EQ(sta.back(), "      ANALYSIS DUE TO TOTAL LOAD");
  // A stop asked for while the first case runs: the case completes with its
  // timing, the poll after it stops the run; the status file ends with the
  // completed case.
  chan_close_all();
  for (auto [lu, name] : {std::pair{LURUN, "t.run"}, {LUSTAT, "t.sta"}, {LURES, "t.res"}})
    ASSERT_TRUE(chan_open(lu, name, open_kind::emptied));
  fail_with = 0;
  stop_during = true;
  analyses.clear();
  st = 0;
  RUNCASES(kpy, st);
  EXPECT_EQ(st, 4);
  EXPECT_EQ(analyses.size(), 1u);
  EXPECT_EQ(file_lines(LUSTAT, "t.sta"),
            (std::vector<std::string>{"COMPUTATION RESULTS", "GROUP OF FOUR" + std::string(67, ' '),
                                      "LOAD CASES RESULTS ", "LOAD CASE :     1", "      ANALYSIS DUE TO TOTAL LOAD"}));
  const auto run = file_lines(LURUN, "t.run");
  EXPECT_EQ(run[run.size() - 7], "     ANALYSIS FOR LOAD CASE   1/  3 FINISHED");
  EXPECT_FALSE(chan_is_open(LUKMAT));
  EXPECT_TRUE(envelope_calls.empty());  // the load-case envelopes are not written
}

}  // namespace
}  // namespace karvo
