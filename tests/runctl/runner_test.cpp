// The host runner end to end: run files, closing message, exit code, and the
// protection of the input file.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "runctl/rundir.h"
#include "runner_env.h"

namespace karvo {
namespace {

namespace fs = std::filesystem;
using test::read_file;
using test::read_lines;
using test::write_file;

// Runs the runner with the arguments (after the shell commands of prefix);
// returns its exit code and output.
int run_runner(const std::string& args, std::string& out, const std::string& prefix = "") {
  const std::string cmd = test::runner_env() + prefix + KARVO_RUNNER + " " + args + " 2>&1";
  FILE* p = ::popen(cmd.c_str(), "r");
  if (p == nullptr) return -1;
  char buf[4096];
  out.clear();
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  const int st = ::pclose(p);
  return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

class runner : public test::run_dir {};

TEST_F(runner, TinyRunEndToEnd) {
  write_file("deck.inp", "TINY DECK\n");
  std::string out;
  const int rc = run_runner("deck.inp --out " + (dir_ / "out").string(), out);
  const fs::path od = dir_ / "out";
  // Names.dat: version text, three lines, the input and 23 run files, all
  // absolute and distinct; then the five plate files as bare names.
  const auto names = read_lines(od / "Names.dat");
  ASSERT_EQ(names.size(), 33u);
  EXPECT_LE(names[0].size(), 12u);
  EXPECT_EQ(names[4], (dir_ / "deck.inp").string());
  std::set<std::string> distinct(names.begin() + 4, names.begin() + 28);
  EXPECT_EQ(distinct.size(), 24u);
  for (std::size_t i = 4; i < 28; ++i) EXPECT_EQ(names[i].front(), '/') << names[i];
  const std::vector<std::string> plate(names.begin() + 28, names.end());
  EXPECT_EQ(plate, (std::vector<std::string>{"deck.pdt", "deck.pls", "deck.pst", "deck.ppg", "deck.pky"}));
  EXPECT_EQ(names[9], (od / "deck.run").string());
  EXPECT_EQ(names[17], (od / "deck.stp").string());
  // The outcome printed is the closing message of the runtime log, and the
  // exit code follows it.
  const auto log = read_lines(od / "deck.run");
  std::size_t five = log.size();
  for (std::size_t i = log.size(); i-- > 0;)
    if (log[i] == "     ") { five = i; break; }
  ASSERT_LT(five + 1, log.size());
  for (std::size_t i = five + 1; i < log.size(); ++i) EXPECT_NE(out.find(log[i]), std::string::npos) << log[i];
  const bool completed = log[five + 1] == "     ANALYSIS COMPLETED";
  EXPECT_EQ(rc, completed ? 0 : 1) << out;
  EXPECT_NE(out.find((od / "deck.res").string()), std::string::npos);
  EXPECT_EQ(read_file("deck.inp"), "TINY DECK\n");
}

TEST_F(runner, StaleStopDoesNotStopTheNextRun) {
  write_file("deck.inp", "TINY DECK\n");
  write_file("deck.stp", "1\n");
  std::string out;
  run_runner("deck.inp", out);
  EXPECT_EQ(out.find("STOPPED BY USER"), std::string::npos) << out;
}

TEST_F(runner, NeverWritesOverTheInput) {
  write_file("deck.dat", "INPUT THAT MUST SURVIVE\n");  // .dat is the results data file
  std::string out;
  EXPECT_EQ(run_runner("deck.dat", out), 2);
  EXPECT_EQ(read_file("deck.dat"), "INPUT THAT MUST SURVIVE\n");
  EXPECT_FALSE(fs::exists("Names.dat"));
  EXPECT_EQ(run_runner("missing.inp", out), 2);
  EXPECT_EQ(run_runner("", out), 2);
}

// Hostile set-ups: each is refused at once with a message naming the
// problem, before anything is written; nothing outside the run directory is
// touched.
TEST_F(runner, HostileSetUpsAreRefusedBeforeAnyWrite) {
  const struct {
    const char* what;
    std::string input;  // input file to create (raw name)
    std::string args;   // runner arguments (shell words)
    std::function<void()> plant;
    const char* message;
  } cases[] = {
      {"newline in the input name", "a\nb.inp", "\"$(printf 'a\\nb.inp')\"", [] {}, "control character"},
      {"carriage return in the run directory", "deck.inp", "deck.inp --out \"$(printf 'o\\rut')\"", [] {},
       "control character"},
      {"list file among the run files", "Names.inp", "Names.inp", [] {}, "would be the same file"},
      {"two run files are one file", "deck.inp", "deck.inp",
       [] {
         write_file("deck.ech", "");
         fs::create_hard_link("deck.ech", "deck.sum");
       },
       "would be the same file"},
      {"link planted at the results", "deck.inp", "deck.inp",
       [this] { fs::create_symlink(dir_ / "outside" / "victim", "deck.res"); }, "deck.res is a symbolic link"},
      {"link planted at the list", "deck.inp", "deck.inp",
       [this] { fs::create_symlink(dir_ / "outside" / "victim", "Names.dat"); }, "Names.dat is a symbolic link"},
      {"link planted at the plate listing", "deck.inp", "deck.inp",
       [this] { fs::create_symlink(dir_ / "outside" / "victim", "deck.pls"); }, "deck.pls is a symbolic link"},
      {"pipe at the cancel file", "deck.inp", "deck.inp", [] { ::mkfifo("deck.stp", 0600); },
       "deck.stp is not a regular file"},
      {"directory at the runtime log", "deck.inp", "deck.inp", [] { fs::create_directory("deck.run"); },
       "deck.run is not a regular file"},
  };
  for (const auto& c : cases) {
    for (const std::string& f : test::listing(dir_)) fs::remove_all(dir_ / f);
    fs::create_directory("outside");
    write_file("outside/victim", "MUST SURVIVE\n");
    write_file(c.input, "TINY DECK\n");
    c.plant();
    const auto before = test::listing(dir_);
    std::string out;
    EXPECT_EQ(run_runner(c.args, out), 2) << c.what << "\n" << out;
    EXPECT_NE(out.find(c.message), std::string::npos) << c.what << "\n" << out;
    EXPECT_EQ(test::listing(dir_), before) << c.what;
    EXPECT_EQ(read_file("outside/victim"), "MUST SURVIVE\n") << c.what;
    EXPECT_EQ(read_file(c.input), "TINY DECK\n") << c.what;
  }
}

// A disk that fills during the run: under a file-size limit every write past
// the limit fails (the signal it would raise is ignored: a full disk raises
// none).
TEST_F(runner, FullDiskEndsTheRunNamingTheFile) {
  fs::copy_file(fs::path(KARVO_SOURCE_DIR) / "examples" / "group2d_si.inp", "deck.inp");
  std::string out;
  ASSERT_EQ(run_runner("deck.inp", out), 0) << out;
  const auto echo = fs::file_size("deck.ech"), log = fs::file_size("deck.run");
  // The runtime log and its closing lines fit, the echo report does not.
  const auto limit = log + 1024;
  ASSERT_GT(echo, limit);
  const auto limited = [](std::uintmax_t n) {
    return "trap '' XFSZ; exec prlimit --fsize=" + std::to_string(n) + " -- ";
  };
  EXPECT_EQ(run_runner("deck.inp", out, limited(limit)), 1) << out;
  EXPECT_NE(out.find("     CANNOT WRITE FILE\n     " + (dir_ / "deck.ech").string() + "\n"), std::string::npos) << out;
  EXPECT_EQ(out.find("COMPLETED"), std::string::npos) << out;
  // The runtime log itself lost its lines (the list fits, and so does the
  // 1 KB that LLVM's OpenMP runtime writes at its start): the engine's result
  // tells.
  const auto small = std::max<std::uintmax_t>(fs::file_size("Names.dat") + 64, 1024);
  ASSERT_GT(log, small + 256);
  EXPECT_EQ(run_runner("deck.inp", out, limited(small)), 1) << out;
  EXPECT_NE(out.find("engine result 910"), std::string::npos) << out;
  EXPECT_EQ(out.find("COMPLETED"), std::string::npos) << out;
}

TEST(runner_help, ExplainsRunFilesAndStop) {
  std::string out;
  EXPECT_EQ(run_runner("--help", out), 0);
  for (const char* s : {"NAME.run", "NAME.res", "NAME.stp", "write 1", "Names.dat", "NAME.pdt", "NAME.pls"})
    EXPECT_NE(out.find(s), std::string::npos) << s;
}

}  // namespace
}  // namespace karvo
