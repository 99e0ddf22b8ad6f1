// Whole runs through the entry: guards, run files, cancel, storage failures.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <iterator>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

#include "karvo.h"
#include "model/files.h"
#include "model/options.h"
#include "model/runstate.h"
#include "model/status.h"
#include "model/storage.h"
#include "runctl/runctl.h"
#include "runctl/rundir.h"

namespace karvo {
namespace {

namespace fs = std::filesystem;
using test::listing;
using test::read_file;
using test::read_lines;
using test::write_file;

int run() { return IKARVO(KARVO_GUARD1, KARVO_GUARD2); }

bool contains(const std::vector<std::string>& lines, const std::string& s) {
  for (const std::string& l : lines)
    if (l.find(s) != std::string::npos) return true;
  return false;
}

// The closing message of a runtime log: the lines after its last line of
// five blanks.
std::vector<std::string> closing(const std::string& runtime) {
  const auto lines = read_lines(runtime);
  for (std::size_t i = lines.size(); i-- > 0;)
    if (lines[i] == "     ") return std::vector<std::string>(lines.begin() + long(i) + 1, lines.end());
  return {};
}

class entry : public test::run_dir {};

TEST_F(entry, GuardsRefuseWithoutSideEffects) {
  write_run();
  const auto before = listing(dir_);
  EXPECT_EQ(IKARVO(KARVO_GUARD1 + 1, KARVO_GUARD2 + 1), 2);
  EXPECT_EQ(IKARVO(KARVO_GUARD1 + 1, KARVO_GUARD2), 2);
  EXPECT_EQ(IKARVO(KARVO_GUARD1, KARVO_GUARD2 - 1), 1);
  EXPECT_EQ(listing(dir_), before);
  EXPECT_FALSE(WORK.PRES.allocated());
}

TEST_F(entry, StopAtStartUp) {
  write_run();
  write_file("t.stp", "1\n");
  write_file("t.dia", "DIAGNOSTIC OF AN EARLIER RUN\n");
  write_file("t.sms", "SUMMARY LINE OF AN EARLIER RUN\n");
  write_file("t.prg", "OLD\nPROGRESS\nLINES\n");
  RUN.NTHCAS = 5;
  EXPECT_EQ(run(), 0);  // the release result, whatever the outcome
  // The closing message names the stop and gives the run's timing.
  const auto msg = closing("t.run");
  ASSERT_EQ(msg.size(), 3u);
  EXPECT_EQ(msg[0], "      *** ANALYSIS STOPPED BY USER ***");
  EXPECT_EQ(msg[1].rfind("     Execution Time    :", 0), 0u);
  EXPECT_EQ(msg[2].rfind("     Number Processors :  1/", 0), 0u);
  EXPECT_EQ(RUN.NTHCAS, 1);
  EXPECT_EQ(RUN.NTHRUN, 1);
  EXPECT_GE(RUN.NTHMAX, 1);
  // The stop in both main reports; the progress file holds the start message
  // alone; the diagnostic file keeps its content, the scratch was emptied.
  const std::vector<std::string> stop = {"      ", "      *** ANALYSIS STOPPED BY USER ***"};
  EXPECT_EQ(read_lines("t.res"), stop);
  const auto sum = read_lines("t.sum");
  ASSERT_GE(sum.size(), 2u);
  EXPECT_EQ(std::vector<std::string>(sum.begin(), sum.begin() + 2), stop);
  EXPECT_EQ(read_file("t.prg"), " - ANALYSIS STARTED\n\n");
  EXPECT_EQ(read_file("t.dia"), "DIAGNOSTIC OF AN EARLIER RUN\n");
  EXPECT_EQ(read_file("t.sms"), "");
  EXPECT_EQ(read_file("t.stp"), "1\n");  // never written by the run
  EXPECT_EQ(read_file("t.inp"), "TITLE\n");
  EXPECT_FALSE(WORK.PRES.allocated());
  EXPECT_EQ(FILES.VERTXT.trimmed_length(), 12u);
  EXPECT_EQ(std::string(FILES.VERTXT.c, 12), "KARVO TEST V");
  EXPECT_EQ(RUN.METHOD, 2);
  EXPECT_EQ(RUN.ITRANS, 1);
}

TEST_F(entry, TwoRunsInOneProcess) {
  write_run();
  for (int i = 0; i < 2; ++i) {
    write_file("t.run", "");
    EXPECT_EQ(run(), 0) << i;
    EXPECT_FALSE(closing("t.run").empty()) << i;
    EXPECT_FALSE(WORK.PRES.allocated());
    EXPECT_EQ(RUN.NTHRUN, 1);
    // Created when missing: every file opened at start-up.
    for (const char* f : {"t.ech", "t.res", "t.sum", "t.plt", "t.sta", "t.dat", "t.ltr", "t.trc",
                          "t.axl", "t.dia", "t.sms", "t.prg", "t.stp"})
      EXPECT_TRUE(fs::exists(f)) << f;
    EXPECT_FALSE(fs::exists("t.mph"));  // an input file is never created
    RUN.NTHRUN = 9;
  }
}

TEST_F(entry, CarriageReturnsEndNoName) {
  write_list(list_lines(), "\r\n");
  write_file("t.inp", "TITLE\n");
  EXPECT_EQ(run(), 0);
  EXPECT_TRUE(fs::exists("t.run"));
  EXPECT_FALSE(fs::exists("t.run\r"));
  EXPECT_EQ(FILES.FNRUN, "t.run");
}

TEST_F(entry, AllocationFailureTouchesNoFile) {
  write_run();
  const auto before = listing(dir_);
  alloc_fault::countdown = 1;
  EXPECT_EQ(run(), ST_NOMEM);
  EXPECT_EQ(listing(dir_), before);
  alloc_fault::countdown = 60;  // a table of the second stage
  EXPECT_EQ(run(), ST_NOMEM);
  EXPECT_EQ(listing(dir_), before);
  alloc_fault::countdown = 0;
  EXPECT_EQ(run(), 0);  // no table was left allocated by the failures
  EXPECT_FALSE(closing("t.run").empty());
}

TEST_F(entry, MissingListFileReturnsItsStatus) {
  EXPECT_EQ(run(), ST_NAMES_MISSING);
  EXPECT_TRUE(listing(dir_).empty());
  EXPECT_FALSE(WORK.PRES.allocated());
}

TEST_F(entry, ListTooShortForTheRuntimeFile) {
  auto lines = list_lines();
  lines.resize(7);
  write_list(lines);
  write_file("t.inp", "TITLE\n");
  EXPECT_EQ(run(), ST_NAMES_SHORT);
  EXPECT_EQ(listing(dir_), (std::vector<std::string>{"Names.dat", "t.inp"}));
}

// A fault of the list or of a run file, reported in the runtime file.
struct fault_case {
  const char* what;
  int line;              // list line to change (1-based), 0 none
  std::string text;      // its new text
  std::size_t keep;      // lines kept (28 = all)
  bool remove_input;
  int status;
  const char* message;   // in the fatal-error block
  char make = 0;         // 'p' a pipe, 'd' a directory made under the new name
};

TEST_F(entry, RunFileFaultsEndTheRunWithTheirStatus) {
  // 258 characters; its first 256 would name a file that could be created.
  const std::string long_name = "sub/" + std::string(250, 'x') + ".res";
  const fault_case cases[] = {
      {"short list", 0, "", 12, false, ST_NAMES_SHORT, "ENDS AFTER LINE 12 OF 28"},
      {"blank name", 8, "   ", 28, false, ST_NAME_EMPTY, "LINE  8 OF Names.dat (OUTPUT SUMMARY FILE) HOLDS NO FILE NAME"},
      {"long name", 20, long_name, 28, false, ST_NAME_TOO_LONG, "LONGER THAN 256 CHARACTERS"},
      {"missing input", 0, "", 28, true, ST_INPUT_MISSING, "THE INPUT DATA FILE DOES NOT EXIST:"},
      {"output is input", 11, "t.inp", 28, false, ST_NAME_CLASH, "THE STATUS FILE IS THE INPUT DATA FILE:"},
      {"unopenable", 6, "no_such_dir/t.ech", 28, false, ST_FILE_OPEN, "THE OUTPUT ECHO FILE CANNOT BE OPENED:"},
      // Files that are not regular files, refused before any open could wait.
      {"input is a directory", 5, "t.inp", 28, true, ST_NOT_REGULAR, "THE INPUT DATA FILE IS NOT A REGULAR FILE:", 'd'},
      {"input is a pipe", 5, "in.fifo", 28, false, ST_NOT_REGULAR, "THE INPUT DATA FILE IS NOT A REGULAR FILE:", 'p'},
      {"moment-curvature pipe", 27, "t.mph", 28, false, ST_NOT_REGULAR, "THE MOMENT-CURVATURE FILE IS NOT A REGULAR FILE:", 'p'},
      {"cancel pipe", 18, "t.stp", 28, false, ST_NOT_REGULAR, "THE CANCEL FILE IS NOT A REGULAR FILE:", 'p'},
      {"progress pipe", 13, "t.prg", 28, false, ST_NOT_REGULAR, "THE PROGRESS FILE IS NOT A REGULAR FILE:", 'p'},
      {"results pipe", 7, "t.res", 28, false, ST_NOT_REGULAR, "THE OUTPUT RESULTS FILE IS NOT A REGULAR FILE:", 'p'},
      {"curve export pipe", 24, "t.crv", 28, false, ST_NOT_REGULAR, "THE CURVE EXPORT FILE IS NOT A REGULAR FILE:", 'p'},
      {"echo on a device", 6, "/dev/full", 28, false, ST_NOT_REGULAR, "THE OUTPUT ECHO FILE IS NOT A REGULAR FILE:"},
      {"summary is a directory", 8, "t.sum", 28, false, ST_NOT_REGULAR, "THE OUTPUT SUMMARY FILE IS NOT A REGULAR FILE:", 'd'},
  };
  for (const fault_case& c : cases) {
    for (const std::string& f : listing(dir_)) fs::remove_all(dir_ / f);
    auto lines = list_lines();
    if (c.line > 0) lines[c.line - 1] = c.text;
    lines.resize(c.keep);
    write_list(lines);
    if (!c.remove_input) write_file("t.inp", "TITLE\n");
    fs::create_directory("sub");
    if (c.make == 'p') {
      ASSERT_EQ(::mkfifo(c.text.c_str(), 0600), 0) << c.what;
    }
    if (c.make == 'd') fs::create_directory(c.text);
    EXPECT_EQ(run(), 0) << c.what;  // the runtime file was open: the release result
    const auto log = read_lines("t.run");
    EXPECT_TRUE(contains(log, "     **** FATAL ERROR ****")) << c.what;
    EXPECT_TRUE(contains(log, c.message)) << c.what;
    const auto msg = closing("t.run");
    ASSERT_GE(msg.size(), 2u) << c.what;
    EXPECT_EQ(msg[0], "     * ERROR IN ANALYSIS *") << c.what;
    EXPECT_EQ(msg[1], std::string(" ") + find_status_row(c.status)->lines[0]) << c.what;
    if (c.remove_input) EXPECT_FALSE(fs::is_regular_file("t.inp"));
    else EXPECT_EQ(read_file("t.inp"), "TITLE\n") << c.what;
    // Nothing outside the list: no file named by a cut name.
    EXPECT_FALSE(fs::exists(long_name.substr(0, 256)));
  }
}

TEST_F(entry, SetUpFaultCopiesNoEarlierRunsSummary) {
  // The trace file cannot be opened: the set-up ends before it empties the
  // summary scratch file, which still holds an earlier run's lines.
  auto lines = list_lines();
  lines[21] = "no_such_dir/t.trc";
  write_list(lines);
  write_file("t.inp", "TITLE\n");
  write_file("t.sms", "EARLIER RUN CASE 1\n");
  EXPECT_EQ(run(), 0);
  const auto sum = read_lines("t.sum");
  ASSERT_FALSE(sum.empty());
  EXPECT_EQ(sum.back(), std::string(17, ' ') + "*****     SUMMARY FOR LOAD CASES AND COMBINATIONS      *****");
  EXPECT_FALSE(contains(sum, "EARLIER RUN"));
}

TEST_F(entry, RuntimeFileNamedAsAnInputIsNeverWritten) {
  // The fault message has no runtime file of its own to go to: the input
  // stays as it was and the status reaches the host as the result.
  for (const char* input : {"t.inp", "t.mph"}) {
    auto lines = list_lines();
    lines[9] = input;
    write_list(lines);
    write_file("t.inp", "TITLE\n");
    write_file("t.mph", "M-PHI\n");
    EXPECT_EQ(run(), ST_NAME_CLASH) << input;
    EXPECT_EQ(read_file("t.inp"), "TITLE\n") << input;
    EXPECT_EQ(read_file("t.mph"), "M-PHI\n") << input;
  }
  // A missing input named in another spelling is not created either.
  fs::remove("t.inp");
  auto lines = list_lines();
  lines[9] = "./t.inp";
  write_list(lines);
  EXPECT_EQ(run(), ST_NAME_CLASH);
  EXPECT_FALSE(fs::exists("t.inp"));
}

TEST_F(entry, RuntimeFileThatCannotBeOpenedReturnsTheStatus) {
  const struct {
    const char* name;
    bool pipe;
    int status;
  } cases[] = {
      {"no_such_dir/t.run", false, ST_FILE_OPEN},
      {"t.run", true, ST_NOT_REGULAR},  // never opened: the open would wait for a reader
      {"/dev/full", false, ST_NOT_REGULAR},
  };
  for (const auto& c : cases) {
    fs::remove("t.run");
    auto lines = list_lines();
    lines[9] = c.name;
    write_list(lines);
    write_file("t.inp", "TITLE\n");
    if (c.pipe) {
      ASSERT_EQ(::mkfifo(c.name, 0600), 0);
    }
    EXPECT_EQ(run(), c.status) << c.name;
  }
}

// Lost writes: the full device takes no byte. Each kind of channel finds the
// loss where it happens (a line written at once, a block flushed at the close,
// an unformatted record), and the closing message names the file.
class lost_write : public test::run_dir {
 protected:
  void TearDown() override {
    chan_close_all();
    chan_reset_lost();
    test::run_dir::TearDown();
  }
};

TEST_F(lost_write, EveryChannelKindReportsTheLoss) {
  const struct {
    int lu;
    open_kind kind;
    bool buffered;
    bool lost_before_close;
  } cases[] = {
      {LUECHO, open_kind::keep, false, true},
      {LURES, open_kind::keep, true, false},
      {LUCURV, open_kind::keep, false, true},
      {LUCURV, open_kind::unformatted, false, false},
  };
  for (const auto& c : cases) {
    chan_reset_lost();
    ASSERT_TRUE(chan_open(c.lu, "/dev/full", c.kind, c.buffered));
    const double v[2] = {1.0, 2.0};
    if (c.kind == open_kind::unformatted) chan_record(c.lu, v, sizeof v);
    else chan_line(c.lu, "A LINE THAT DOES NOT FIT");
    EXPECT_EQ(chan_lost(c.lu), c.lost_before_close) << c.lu;
    chan_close(c.lu);
    EXPECT_TRUE(chan_lost(c.lu)) << c.lu;
    EXPECT_EQ(chan_first_lost(), "/dev/full") << c.lu;
  }
  // The null device takes every byte.
  chan_reset_lost();
  ASSERT_TRUE(chan_open(LURES, "/dev/null", open_kind::keep, true));
  chan_line(LURES, "DISCARDED");
  chan_close(LURES);
  EXPECT_FALSE(chan_lost(LURES));
  EXPECT_EQ(chan_first_lost(), "");
}

TEST_F(lost_write, ClosingMessageNeverSaysCompleted) {
  FILES.FNSUMS = "t.sms";
  ASSERT_TRUE(chan_open(LURUN, "t.run", open_kind::keep));
  ASSERT_TRUE(chan_open(LURES, "/dev/full", open_kind::keep, true));
  chan_line(LURES, "RESULTS KEPT IN THE BUFFER UNTIL THE END");
  for (int st0 : {ST_OK, ST_STOPPED}) {
    int st = st0;
    FINMSG(st);
    EXPECT_EQ(st, ST_WRITE_LOST);
    const auto log = read_lines("t.run");
    EXPECT_TRUE(contains(log, "     **** FATAL ERROR ****"));
    auto msg = closing("t.run");
    msg.resize(3);
    EXPECT_EQ(msg, (std::vector<std::string>{"     * ERROR IN ANALYSIS *", "     CANNOT WRITE FILE", "     /dev/full"}));
    EXPECT_FALSE(contains(log, "COMPLETED"));
    write_file("t.run", "");
    ASSERT_TRUE(chan_open(LURUN, "t.run", open_kind::keep));
  }
  // A fault already reported keeps its status.
  int st = ST_INPUT_FORMAT;
  FINMSG(st);
  EXPECT_EQ(st, ST_INPUT_FORMAT);
  // A runtime file that takes no closing message: the status must tell.
  ASSERT_TRUE(chan_open(LURUN, "/dev/full", open_kind::keep));
  chan_reset_lost();
  st = ST_OK;
  FINMSG(st);
  EXPECT_EQ(st, ST_WRITE_LOST);
}

// The first run waits at its first table allocation until the test lets it go.
std::atomic<int> held_run{0};  // 1 the run waits, 2 it may go on
void hold_run() {
  int expected = 0;
  if (!held_run.compare_exchange_strong(expected, 1)) return;
  while (held_run.load() != 2) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TEST_F(entry, CallDuringARunIsRefused) {
  write_run();
  held_run = 0;
  alloc_fault::pause = hold_run;
  std::atomic<int> first{-1};
  std::thread t([&] { first = run(); });
  while (held_run.load() != 1) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_EQ(run(), KARVO_BUSY);
  held_run = 2;
  t.join();
  alloc_fault::pause = nullptr;
  EXPECT_EQ(first.load(), 0);
  EXPECT_FALSE(closing("t.run").empty());
  EXPECT_EQ(run(), 0);  // the process is free again
}

// Cancel values: only the integer 1 stops the run.
class cancel : public test::run_dir {};

TEST_F(cancel, ValuesTable) {
  FILES.FNSTOP = "t.stp";
  const struct {
    const char* text;
    bool stop;
  } cases[] = {
      {"1", true},  {"1\n", true},  {"01", true},     {" 1", true},   {"\n\n  1  \n", true},
      {"+1", true}, {"1 0", true},  {"1,2", true},    {"0", false},   {"2", false},
      {"STOP", false}, {"", false}, {"1.0", false},   {",1", false},  {"/1", false},
      {"-1", false}, {"11", false}, {"99999999999", false}, {"1x", false},
  };
  for (const auto& c : cases) {
    write_file("t.stp", c.text);
    EXPECT_EQ(cancel_requested(), c.stop) << '"' << c.text << '"';
    EXPECT_EQ(read_file("t.stp"), c.text);
    EXPECT_FALSE(chan_is_open(LUCANC));
  }
}

TEST_F(cancel, MissingFileIsCreatedEmpty) {
  FILES.FNSTOP = "t.stp";
  EXPECT_FALSE(cancel_requested());
  EXPECT_TRUE(fs::exists("t.stp"));
  EXPECT_EQ(read_file("t.stp"), "");
  FILES.FNSTOP = "no_such_dir/t.stp";  // cannot be opened: go on
  EXPECT_FALSE(cancel_requested());
}

TEST_F(cancel, ProgressMessageReplacesTheFile) {
  FILES.FNPROG = "t.prg";
  write_file("t.prg", "A MUCH LONGER EARLIER MESSAGE\nOF THREE\nLINES\n");
  post_progress({" - ANALYSIS FOR LOAD CASE    1", ""});
  EXPECT_EQ(read_file("t.prg"), " - ANALYSIS FOR LOAD CASE    1\n\n");
  EXPECT_FALSE(chan_is_open(LUPROG));
  FILES.FNPROG = "no_such_dir/t.prg";
  post_progress({" - SKIPPED"});  // an open that fails skips the message
}

// Channel semantics: an existing file keeps its content until the first write.
TEST_F(cancel, ExistingFileKeptUntilFirstWrite) {
  write_file("t.ech", "OLD 1\nOLD 2\n");
  ASSERT_TRUE(chan_open(LUECHO, "t.ech", open_kind::keep));
  EXPECT_EQ(read_file("t.ech"), "OLD 1\nOLD 2\n");
  chan_line(LUECHO, "NEW");
  EXPECT_EQ(read_file("t.ech"), "NEW\n");
  chan_close(LUECHO);
  ASSERT_TRUE(chan_open(LUSUMS, "t.ech", open_kind::emptied));
  EXPECT_EQ(read_file("t.ech"), "");
  chan_close(LUSUMS);
  EXPECT_FALSE(chan_open(LUINP, "t.none", open_kind::read_only));
  EXPECT_FALSE(fs::exists("t.none"));
}

// The stiffness example with an equivalent stiffness file that cannot be
// read back (the null device): every level takes the springs kept in
// memory, says so, and gives the matrices of a run with a real file.
TEST_F(entry, AnEquivalentStiffnessFileThatCannotBeReadBackCostsNoResult) {
  write_run(read_file(fs::path(KARVO_SOURCE_DIR) / "examples/group3d_stiffness.inp"));
  ASSERT_EQ(run(), 0);
  const auto b = read_lines("t.kmx");
  auto lines = list_lines();
  ASSERT_EQ(lines[18], "t.eqs");
  lines[18] = "/dev/null";
  write_list(lines);
  ASSERT_EQ(run(), 0);
  // The same matrices, but for what the file's 8 digits round away.
  const auto a = read_lines("t.kmx");
  ASSERT_EQ(a.size(), 14u);  // two levels
  ASSERT_EQ(b.size(), a.size());
  for (std::size_t blk = 0; blk < 14; blk += 7) {
    EXPECT_EQ(a[blk], "     * EQV. STIFFNESS MATRIX AT ORIGIN *");
    EXPECT_EQ(b[blk], a[blk]);
    std::vector<std::vector<double>> ka, kb;
    for (std::size_t r = 1; r <= 6; ++r) {
      std::istringstream ia(a[blk + r]), ib(b[blk + r]);
      ka.emplace_back(std::istream_iterator<double>(ia), std::istream_iterator<double>());
      kb.emplace_back(std::istream_iterator<double>(ib), std::istream_iterator<double>());
      ASSERT_EQ(ka.back().size(), 6u);
      ASSERT_EQ(kb.back().size(), 6u);
    }
    for (std::size_t i = 0; i < 6; ++i)
      for (std::size_t j = 0; j < 6; ++j)
        EXPECT_NEAR(ka[i][j], kb[i][j], 1e-6 * std::sqrt(kb[i][i] * kb[j][j])) << blk << i << j;
  }
  int warned = 0;
  for (const std::string& s : read_lines("t.run"))
    warned += s == "     ** WARNING **  THE EQUIVALENT STIFFNESS FILE CANNOT BE READ BACK, VALUES KEPT IN MEMORY ARE USED";
  EXPECT_EQ(warned, 2);  // both levels
  const auto msg = closing("t.run");
  ASSERT_FALSE(msg.empty());
  EXPECT_EQ(msg[0], "     ANALYSIS COMPLETED");
}

}  // namespace
}  // namespace karvo
