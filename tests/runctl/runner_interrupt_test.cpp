// Ctrl-C on the host runner while a long run goes on: the first interrupt
// writes 1 into the cancel file and the run stops cleanly at its next check
// (closing message, reports closed, exit code 1); a second one ends the runner
// at once. Each test is bounded in time and kills the runner if it overruns.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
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

using clock_type = std::chrono::steady_clock;
constexpr auto RUN_LIMIT = std::chrono::seconds(120);

// A run of many load cases on many piles: the example deck with its load case
// repeated and its pile groups multiplied, all on the example's curves.
std::string long_deck(int ncases, int npiles) {
  const auto src = read_lines(fs::path(KARVO_SOURCE_DIR) / "examples/group3d_soft_clay_sand.inp");
  auto at = [&](const std::string& s) {
    return static_cast<std::size_t>(std::find(src.begin(), src.end(), s) - src.begin());
  };
  const std::size_t cases = at("LOAD CASES"), combs = at("LOAD COMBINATIONS"), groups = at("PILE GROUPS"),
                    props = at("PILE PROPERTIES");
  std::string d;
  for (std::size_t i = 0; i <= cases; ++i) d += src[i] + "\n";
  d += std::to_string(ncases) + " 0 0 0 0\n";
  for (int c = 0; c < ncases; ++c)
    for (std::size_t i = cases + 2; i < combs; ++i) d += src[i] + "\n";
  for (std::size_t i = combs; i <= groups; ++i) d += src[i] + "\n";
  d += std::to_string(npiles) + "\n";
  for (int g = 0; g < npiles; ++g)
    d += "2 2 1 0 0 0 0 0 1 1\n0.0 0.0 1.0 1.0 1.0 1.0 1.0\n0.0 " + std::to_string(3 * (g % 40)) + ".0 " +
         std::to_string(3 * (g / 40)) + ".0 0.0 90.0 0.0 0.0\n";
  for (std::size_t i = props; i < src.size(); ++i) d += src[i] + "\n";
  return d;
}

class runner_interrupt : public test::run_dir {
 protected:
  // Starts the runner on long.inp with its output in files.
  pid_t start() {
    write_file("long.inp", long_deck(100, 400));
    const pid_t pid = ::fork();
    if (pid == 0) {
      if (!std::freopen("stdout.txt", "w", stdout) || !std::freopen("stderr.txt", "w", stderr)) ::_exit(99);
      test::set_runner_env();
      ::execl(KARVO_RUNNER, "karvo", "long.inp", "--out", "out", static_cast<char*>(nullptr));
      ::_exit(98);
    }
    return pid;
  }
  // Waits until the run has posted its first progress message.
  bool run_started(pid_t pid) {
    const auto end = clock_type::now() + RUN_LIMIT;
    while (clock_type::now() < end) {
      if (read_file("out/long.prg").find("- ANALYSIS") != std::string::npos) return true;
      int st = 0;
      if (::waitpid(pid, &st, WNOHANG) == pid) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }
  // Exit code of the runner, or -1 after killing it when it overruns.
  int finish(pid_t pid) {
    const auto end = clock_type::now() + RUN_LIMIT;
    while (clock_type::now() < end) {
      int st = 0;
      if (::waitpid(pid, &st, WNOHANG) == pid) return WIFEXITED(st) ? WEXITSTATUS(st) : -2;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    return -1;
  }
};

TEST_F(runner_interrupt, FirstInterruptStopsTheRunAtItsNextCheck) {
  const pid_t pid = start();
  ASSERT_GT(pid, 0);
  ASSERT_TRUE(run_started(pid)) << read_file("stderr.txt");
  ASSERT_EQ(::kill(pid, SIGINT), 0);
  EXPECT_EQ(finish(pid), 1) << read_file("stdout.txt") << read_file("stderr.txt");
  EXPECT_EQ(read_file("out/long.stp"), "1\n");
  // The closing message of a stopped run, in the log and on standard output;
  // the run stopped before its last case.
  const std::string log = read_file("out/long.run");
  EXPECT_NE(log.find("     *** ANALYSIS STOPPED BY USER ***"), std::string::npos) << log;
  EXPECT_EQ(log.find("ANALYSIS FOR LOAD CASE 100/100 FINISHED"), std::string::npos);
  EXPECT_NE(read_file("stdout.txt").find("*** ANALYSIS STOPPED BY USER ***"), std::string::npos);
  const std::string err = read_file("stderr.txt");
  EXPECT_NE(err.find("- ANALYSIS"), std::string::npos) << err;  // progress shown
  EXPECT_NE(err.find("karvo: stop requested"), std::string::npos) << err;
  // The reports were closed after the stop note of the closing stage.
  for (const char* report : {"out/long.res", "out/long.sum"})
    EXPECT_NE(read_file(report).find("*** ANALYSIS STOPPED BY USER ***"), std::string::npos) << report;
}

// Two runners in one run directory: while the first run goes on, a second
// runner, of the same input or another one, refuses the directory and leaves
// the first run's list as it was; the first run is not disturbed.
TEST_F(runner_interrupt, SecondRunnerRefusesTheDirectoryOfARunInProgress) {
  write_file("other.inp", "TINY DECK\n");
  const pid_t pid = start();
  ASSERT_GT(pid, 0);
  ASSERT_TRUE(run_started(pid)) << read_file("stderr.txt");
  const std::string list = read_file("out/Names.dat");
  for (const char* input : {"long.inp", "other.inp"}) {
    const std::string cmd = test::runner_env() + KARVO_RUNNER + " " + input + " --out out > second.out 2> second.err";
    const int st = std::system(cmd.c_str());
    EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 2) << input << " " << st << "\n" << read_file("second.err");
    EXPECT_NE(read_file("second.err").find("karvo: another run holds the run directory"), std::string::npos)
        << read_file("second.err");
    EXPECT_EQ(read_file("out/Names.dat"), list);
  }
  EXPECT_FALSE(fs::exists("out/other.run"));
  // The first run then stops as asked and reports only itself.
  write_file("out/long.stp", "1\n");
  EXPECT_EQ(finish(pid), 1) << read_file("stdout.txt") << read_file("stderr.txt");
  EXPECT_NE(read_file("out/long.run").find("     *** ANALYSIS STOPPED BY USER ***"), std::string::npos);
}

TEST_F(runner_interrupt, SecondInterruptEndsTheRunnerAtOnce) {
  const pid_t pid = start();
  ASSERT_GT(pid, 0);
  ASSERT_TRUE(run_started(pid)) << read_file("stderr.txt");
  ASSERT_EQ(::kill(pid, SIGINT), 0);
  // The second interrupt follows as soon as the first has been taken (its
  // note is on standard error), while the run is still on its way to the
  // next check: a fixed pause lets a loaded machine finish the stop first.
  const auto end = clock_type::now() + RUN_LIMIT;
  while (clock_type::now() < end && read_file("stderr.txt").find("stop requested") == std::string::npos)
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  ASSERT_EQ(::kill(pid, SIGINT), 0);
  EXPECT_EQ(finish(pid), 130) << read_file("stderr.txt");
  EXPECT_NE(read_file("stderr.txt").find("interrupted again"), std::string::npos);
}

}  // namespace
}  // namespace karvo
