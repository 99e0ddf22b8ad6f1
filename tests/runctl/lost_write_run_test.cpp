// A run that loses a write (a full disk, a file-size limit) stops at its next
// cancel poll with the closing message of a lost write, every file closed:
// the cases after that point are not analysed on a disk that cannot take
// their reports.
#include <signal.h>
#include <sys/resource.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "karvo.h"
#include "model/files.h"
#include "model/status.h"
#include "runctl/channels.h"
#include "runctl/reader_support.h"
#include "runctl/rundir.h"

namespace karvo {
namespace {

namespace fs = std::filesystem;

// Files of the process may grow to at most `bytes` while it lives: a write
// past that fails like a write to a full disk (the signal of the limit is
// ignored, so the write returns its error). Restores both on exit.
class file_size_limit {
 public:
  explicit file_size_limit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &old_);
    rlimit r = old_;
    r.rlim_cur = bytes;
    ok_ = ::setrlimit(RLIMIT_FSIZE, &r) == 0;
    old_handler_ = ::signal(SIGXFSZ, SIG_IGN);
  }
  ~file_size_limit() {
    ::setrlimit(RLIMIT_FSIZE, &old_);
    ::signal(SIGXFSZ, old_handler_);
  }
  bool ok() const { return ok_; }
  file_size_limit(const file_size_limit&) = delete;
  file_size_limit& operator=(const file_size_limit&) = delete;

 private:
  rlimit old_{};
  bool ok_ = false;
  void (*old_handler_)(int) = nullptr;
};

class lost_write_run : public test::run_dir {
 protected:
  int run_deck(const std::string& deck) {
    test::release_reader_tables();
    write_run(deck);
    return IKARVO(KARVO_GUARD1, KARVO_GUARD2);
  }
  // Size of run file t.<ext>, 0 when missing.
  std::uintmax_t size(const char* ext) {
    std::error_code ec;
    const std::uintmax_t n = fs::file_size(dir_ / (std::string("t") + ext), ec);
    return ec ? 0 : n;
  }
  // The largest run file.
  std::uintmax_t largest() {
    std::uintmax_t m = 0;
    for (const auto& e : fs::directory_iterator(dir_))
      if (e.path().stem() == "t" && e.path().extension() != ".inp") m = std::max(m, e.file_size());
    return m;
  }
};

// The two-dimensional example with its one load case repeated n times, on
// piles of 5 increments (so that the files written before the cases are
// smaller than the summary report of a few cases).
std::string cases_deck(int n) {
  std::string deck = test::read_file(fs::path(KARVO_SOURCE_DIR) / "examples/group2d_si.inp");
  const std::string inc = "\n80 20.0 1\n";
  deck.replace(deck.find(inc), inc.size(), "\n5 20.0 1\n");
  const std::string head = "LOAD CASES\n1 0 0 0 0\n";
  const std::size_t from = deck.find(head) + head.size();
  const std::size_t to = deck.find("LOAD COMBINATIONS\n");
  std::string out = deck.substr(0, from - 10) + std::to_string(n) + " 0 0 0 0\n";
  for (int i = 0; i < n; ++i) out += deck.substr(from, to - from);
  return out + deck.substr(to);
}

int count(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST_F(lost_write_run, LostWriteStopsTheRunAtTheNextPoll) {
  constexpr int N = 8;
  // On a disk with room every case is analysed. The file-size limit lies
  // just above every run file after one case (and above the echo report of
  // N cases, written before them), so the first case is written whole; the
  // summary report, written line by line, grows by the same amount with
  // every case and passes the limit within the fourth.
  ASSERT_EQ(run_deck(cases_deck(1)), 0);
  const std::uintmax_t one = largest(), sum1 = size(".sum"), sms1 = size(".sms");
  ASSERT_EQ(run_deck(cases_deck(N)), 0);
  std::string runtime = test::read_file(dir_ / "t.run");
  ASSERT_EQ(count(runtime, " FINISHED"), N) << runtime;
  ASSERT_NE(runtime.find("    ANALYSIS COMPLETED"), std::string::npos) << runtime;
  const std::uintmax_t limit = std::max(one, size(".ech")) + 1;
  // (the summary less its closing copy of the summary scratch file)
  const std::uintmax_t direct1 = sum1 - sms1;
  const std::uintmax_t per_case = (size(".sum") - size(".sms") - direct1) / (N - 1);
  ASSERT_GT(direct1 + 3 * per_case, limit);  // past the limit within case 4

  {
    file_size_limit disk(limit);
    ASSERT_TRUE(disk.ok());
    EXPECT_EQ(run_deck(cases_deck(N)), 0);  // the release result
  }
  runtime = test::read_file(dir_ / "t.run");
  // Stopped within the fourth case at the latest, with the closing message
  // of a lost write that names the file; no stop by the user is reported.
  const int finished = count(runtime, " FINISHED");
  EXPECT_GE(finished, 1) << runtime;
  EXPECT_LE(finished, 4) << runtime;
  EXPECT_NE(runtime.find("     **** FATAL ERROR ****\n     A WRITE TO A RUN FILE FAILED"), std::string::npos)
      << runtime;
  EXPECT_NE(runtime.find(" * ERROR IN ANALYSIS *\n     CANNOT WRITE FILE\n     t."), std::string::npos)
      << runtime;
  EXPECT_EQ(runtime.find("COMPLETED"), std::string::npos) << runtime;
  EXPECT_EQ(runtime.find("STOPPED BY USER"), std::string::npos) << runtime;
  EXPECT_EQ(test::read_file(dir_ / "t.sum").find("STOPPED BY USER"), std::string::npos);
  for (int lu = 0; lu < 100; ++lu) {  // standard output (6) is never closed
    if (lu != karvo::LUSTDOUT) {
      EXPECT_FALSE(chan_is_open(lu)) << lu;
    }
  }
}

}  // namespace
}  // namespace karvo
