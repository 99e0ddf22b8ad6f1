// The host runner end to end: run files, closing message, exit code, and the
// protection of the input file.
#include <sys/wait.h>

#include <cstdio>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "runctl/rundir.h"

namespace karvo {
namespace {

namespace fs = std::filesystem;
using test::read_file;
using test::read_lines;
using test::write_file;

// Runs the runner with the arguments; returns its exit code and output.
int run_runner(const std::string& args, std::string& out) {
  const std::string cmd = std::string(KARVO_RUNNER) + " " + args + " 2>&1";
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

TEST(runner_help, ExplainsRunFilesAndStop) {
  std::string out;
  EXPECT_EQ(run_runner("--help", out), 0);
  for (const char* s : {"NAME.run", "NAME.res", "NAME.stp", "write 1", "Names.dat"})
    EXPECT_NE(out.find(s), std::string::npos) << s;
}

}  // namespace
}  // namespace karvo
