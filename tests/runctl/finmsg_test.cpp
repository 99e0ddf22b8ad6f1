// Closing messages, run timing and the summary copy.
#include <gtest/gtest.h>

#include "model/files.h"
#include "model/runstate.h"
#include "runctl/runctl.h"
#include "runctl/rundir.h"

namespace karvo {
namespace {

using test::read_lines;
using test::write_file;

// Checks the end of a run by writing through open channels, calling WRTIME or FINMSG and reading
// the files back as lines. The fixture starts each test from reset RUN and FILES, with the runtime
// log, results, summary and summary scratch channels open. FINMSG closes the channels, so its
// files can be read at once and a second call needs its channels opened again. WRTIME leaves the
// log open until run_lines closes it.
class closing : public test::run_dir {
 protected:
  void SetUp() override {
    test::run_dir::SetUp();
    RUN.reset();
    FILES.reset();
    // Names the same file as the LUSUMS channel opened below; the two must change together.
    FILES.FNSUMS = "t.sms";
    ASSERT_TRUE(chan_open(LURUN, "t.run", open_kind::keep));
    ASSERT_TRUE(chan_open(LURES, "t.res", open_kind::keep, true));
    ASSERT_TRUE(chan_open(LUSUM, "t.sum", open_kind::keep));
    ASSERT_TRUE(chan_open(LUSUMS, "t.sms", open_kind::emptied));
  }
  void TearDown() override {
    // Runs before the base class finishes, so a test that stopped at a failed ASSERT leaves no
    // channel open for the next one.
    chan_close_all();
    test::run_dir::TearDown();
  }
  // Closes the log before reading it, so call this once, after the last WRTIME of a test.
  std::vector<std::string> run_lines() {
    chan_close(LURUN);
    return read_lines("t.run");
  }
};

constexpr const char* LABEL = "     Execution Time    :";

// Units start at the largest one needed and the smaller ones follow even when zero: 60.0 gives 1
// min 0 sec 0 ms. The fraction is cut, so 59.9996 stays at 59 sec 999 ms and never shows 60 sec or
// 1000 ms. 3725.5 is 3600 + 120 + 5.5, hence 1 hr 2 min 5 sec 500 ms.
TEST_F(closing, RunTimeTruncatesNeverRounds) {
  struct tcase {
    double t;
    std::string line;
  } cases[] = {
      {0.25, std::string(LABEL) + "  250 ms"},
      {0.9996, std::string(LABEL) + "  999 ms"},
      {2.5, std::string(LABEL) + "    2 sec  500 ms"},
      {59.9996, std::string(LABEL) + "   59 sec  999 ms"},
      {60.0, std::string(LABEL) + "    1 min    0 sec    0 ms"},
      {61.25, std::string(LABEL) + "    1 min    1 sec  250 ms"},
      {3599.9996, std::string(LABEL) + "   59 min   59 sec  999 ms"},
      {3725.5, std::string(LABEL) + "       1 hr    2 min    5 sec  500 ms"},
  };
  RUN.NTHRUN = 6;
  RUN.NTHMAX = 8;
  for (const tcase& c : cases) {
    RUN.TRUN = c.t;
    WRTIME(1);
  }
  const auto lines = run_lines();
  ASSERT_EQ(lines.size(), 2 * std::size(cases));
  // WRTIME(1) writes two lines a call, the time at 2i and the processor count after it.
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(lines[2 * i], cases[i].line) << cases[i].t;
    EXPECT_EQ(lines[2 * i + 1], "     Number Processors :  6/ 8");
  }
}

// WRTIME(0) reports the case instead of the run and adds three lines. It also stores the serial
// time in RUN.TSERI as the remainder: 2.5 - 1.2 - 0.3 = 1.0, compared with a tolerance because the
// subtraction is in binary floating point.
TEST_F(closing, CaseTimingSplitsSerialTime) {
  RUN.TCASE = 2.5;
  RUN.TPARA = 1.2;
  RUN.TPRNT = 0.3;
  RUN.NTHCAS = 3;
  RUN.NTHRUN = 7;  // the run's count is not the case's
  RUN.NTHMAX = 12;
  WRTIME(0);
  EXPECT_NEAR(RUN.TSERI, 1.0, 1e-12);
  const auto lines = run_lines();
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], std::string(LABEL) + "    2 sec  500 ms");
  EXPECT_EQ(lines[1], "     Number Processors :  3/12");
  EXPECT_EQ(lines[2], "     Serial processing :     1.000 sec");
  EXPECT_EQ(lines[3], "     Paral. processing :     1.200 sec");
  EXPECT_EQ(lines[4], "     Print. processing :     0.300 sec");
}

// 1.0e9 s is 277777 whole hours with 2800 s left, which is 46 min 40 s; the hour field is wide
// enough for it. The counts have three and two columns, so 1000 and 100 turn into asterisks.
TEST_F(closing, OverflowingFieldsShowAsterisks) {
  RUN.TRUN = 1.0e9;  // 277777 hours
  RUN.NTHRUN = 1000;
  RUN.NTHMAX = 100;
  WRTIME(1);
  const auto lines = run_lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], std::string(LABEL) + "  277777 hr   46 min   40 sec    0 ms");
  EXPECT_EQ(lines[1], "     Number Processors :***/**");
}

// Closing message lines of a status (between the five-blank line and timing).
std::vector<std::string> message_of(const std::vector<std::string>& lines) {
  std::vector<std::string> m;
  // Index 0 is the five-blank line. Without a timing line, everything up to the end would be
  // returned.
  for (std::size_t i = 1; i < lines.size() && lines[i].rfind(LABEL, 0) != 0; ++i) m.push_back(lines[i]);
  return m;
}

// Statuses 0 and 4 print their own line without the error heading; a status without a text,
// negative ones included, is reported by its number.
TEST_F(closing, StatusTable) {
  const std::string e = "     * ERROR IN ANALYSIS *";
  struct scase {
    int status;
    std::vector<std::string> lines;
  } cases[] = {
      {0, {"     ANALYSIS COMPLETED"}},
      {4, {"      *** ANALYSIS STOPPED BY USER ***"}},
      {1, {e, "     1, UNKNOWN CODE"}},
      {12, {e, "     12, UNKNOWN CODE"}},
      {13, {e, "     PILE LENGTH EXTENDS BELOW THE BOTTOM", "     OF THE DEEPEST LAYER, NODE2D"}},
      {27, {e, "     CURRENT DEPTH IS BEYOND THE EXTENT", "     OF INPUT CURVE FOR FRICTION ANGLE"}},
      {33, {e, "       LS CURVE, COHESION VALUE IS ZERO"}},
      {36, {e, "      CONVERGENCE ERROR, ", "      WHILE COMPUTING AXIAL FORCES ALONG PILE"}},
      {7, {e, "     7, UNKNOWN CODE"}},
      {37, {e, "     37, UNKNOWN CODE"}},
      {-3, {e, "     -3, UNKNOWN CODE"}},
      {905, {e, "     THE INPUT DATA FILE DOES NOT EXIST"}},
  };
  for (const scase& c : cases) {
    // The old line must be gone afterwards, since the log read back has to begin with the
    // five-blank line.
    write_file("t.run", "OLD CONTENT\n");
    ASSERT_TRUE(chan_open(LURUN, "t.run", open_kind::keep));
    ASSERT_TRUE(chan_open(LUSUMS, "t.sms", open_kind::emptied));
    RUN.TRUN = 0.25;
    int st = c.status;
    FINMSG(st);
    EXPECT_EQ(st, c.status);
    const auto lines = read_lines("t.run");
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "     ");
    EXPECT_EQ(message_of(lines), c.lines) << c.status;
    EXPECT_EQ(lines[lines.size() - 2], std::string(LABEL) + "  250 ms");
  }
}

TEST_F(closing, StopIsRepeatedInTheReportsBeforeTheBanner) {
  int st = 4;
  FINMSG(st);
  const std::vector<std::string> expect = {"      ", "      *** ANALYSIS STOPPED BY USER ***"};
  EXPECT_EQ(read_lines("t.res"), expect);
  const auto sum = read_lines("t.sum");
  // Two message lines, then the banner block of four empty lines and the title.
  ASSERT_EQ(sum.size(), 7u);
  EXPECT_EQ(std::vector<std::string>(sum.begin(), sum.begin() + 2), expect);
  for (int i = 2; i < 6; ++i) EXPECT_EQ(sum[i], "");
  EXPECT_EQ(sum[6], "                 *****     SUMMARY FOR LOAD CASES AND COMBINATIONS      *****");
}

TEST_F(closing, SummaryCopyTrimsAndCuts) {
  // 150 characters, with the cut at 120 falling just after the first B: 100 + 19 + 1.
  const std::string long_line = std::string(100, 'A') + std::string(19, ' ') + std::string(31, 'B');
  chan_line(LUSUMS, "CASE 1   OK      ");
  chan_line(LUSUMS, "");
  chan_line(LUSUMS, "   ");
  chan_line(LUSUMS, long_line);
  int st = 0;
  FINMSG(st);
  const auto sum = read_lines("t.sum");
  // Five banner lines and four copied ones, so the copies start at index 5. Each copy is trimmed
  // and gets one blank at its end; an empty line still counts as one character, which makes two
  // blanks.
  ASSERT_EQ(sum.size(), 9u);
  EXPECT_EQ(sum[5], "CASE 1   OK ");
  EXPECT_EQ(sum[6], "  ");
  EXPECT_EQ(sum[7], "  ");
  EXPECT_EQ(sum[8], std::string(100, 'A') + std::string(19, ' ') + "B ");
}

TEST_F(closing, EmptyScratchGivesTheBannerAloneAndEveryChannelIsClosed) {
  ASSERT_TRUE(chan_open(LUKMAT, "t.kmx", open_kind::keep));  // not in the closing list
  int st = 0;
  FINMSG(st);
  EXPECT_EQ(read_lines("t.sum").size(), 5u);
  for (int lu : {LURUN, LURES, LUSUM, LUSUMS, LUKMAT}) EXPECT_FALSE(chan_is_open(lu)) << lu;
}

// The length counts inner blanks, so "AB  C" gives 5, and it is never below 1 for a blank line;
// the two-blank lines of the summary copy agree with that.
TEST(LineLength, LastNonBlankOrOne) {
  int n = 0;
  LENLINE(std::string(120, ' '), n);
  EXPECT_EQ(n, 1);
  LENLINE("AB  C" + std::string(115, ' '), n);
  EXPECT_EQ(n, 5);
  LENLINE(std::string(120, 'x'), n);
  EXPECT_EQ(n, 120);
}

}  // namespace
}  // namespace karvo
