// The host runner end to end: run files, closing message, exit code, and the
// protection of the input file.
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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
using test::run_runner_apart;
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

// The runner's own lines on standard error (the others are the engine's
// progress messages).
std::vector<std::string> runner_lines(const std::string& err) {
  std::vector<std::string> v;
  std::size_t at = 0;
  while (at < err.size()) {
    std::size_t end = err.find('\n', at);
    if (end == std::string::npos) end = err.size();
    const std::string line = err.substr(at, end - at);
    if (line.rfind("karvo: ", 0) == 0) v.push_back(line);
    at = end + 1;
  }
  return v;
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
  // The refusal says what would happen, naming the path once as each.
  const std::string path = (dir_ / "deck.dat").string();
  EXPECT_NE(out.find("karvo: refusing to run: the results data file " + path + " would overwrite the input " + path +
                     "; use --out DIR or rename the input"),
            std::string::npos)
      << out;
  EXPECT_EQ(out.find("would be the same file"), std::string::npos) << out;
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
    std::string message;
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
      // The files that a plate analysis writes besides the plate files.
      {"link planted at the plate file list", "deck.inp", "deck.inp",
       [this] { fs::create_symlink(dir_ / "outside" / "victim", "kslab.dat"); }, "kslab.dat is a symbolic link"},
      {"link planted at a scratch file of the plate solver", "deck.inp", "deck.inp",
       [this] { fs::create_symlink(dir_ / "outside" / "victim", "fort3"); }, "fort3 is a symbolic link"},
      {"dangling link planted at another scratch file", "deck.inp", "deck.inp",
       [this] { fs::create_symlink(dir_ / "outside" / "made", "fort2"); }, "fort2 is a symbolic link"},
      {"link planted at the last scratch file", "deck.inp", "deck.inp",
       [this] { fs::create_symlink(dir_ / "outside" / "victim", "fort4"); }, "fort4 is a symbolic link"},
      {"link planted at the plate trace", "deck.inp", "deck.inp",
       [this] { fs::create_symlink(dir_ / "outside" / "victim", "deck.ptr"); }, "deck.ptr is a symbolic link"},
      {"input named like a scratch file", "fort3", "fort3", [] {},
       "the scratch file of the plate solver " + (dir_ / "fort3").string() + " would overwrite the input"},
      {"input named like the plate file list", "kslab.dat", "kslab.dat", [] {},
       "the results data file " + (dir_ / "kslab.dat").string() + " would overwrite the input"},
      {"input named like the plate trace", "deck.ptr", "deck.ptr", [] { write_file("deck.pdt", "PLATE DATA\n"); },
       "the plate trace file " + (dir_ / "deck.ptr").string() + " would overwrite the input"},
      // Names that Names.dat cannot carry exactly.
      {"trailing blank in the input name", "deck.inp ", "'deck.inp '", [] { write_file("deck.inp", "OTHER\n"); },
       "begins or ends with a blank"},
      {"leading blank in the base name", " deck.inp", "' deck.inp'", [] {}, "begins or ends with a blank"},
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
    EXPECT_EQ(test::listing(dir_ / "outside"), std::vector<std::string>{"victim"}) << c.what;
    EXPECT_EQ(read_file(c.input), "TINY DECK\n") << c.what;
  }
}

// An input that exists and is not a regular file is named for what it is,
// not reported missing; nothing is written.
TEST_F(runner, InputThatIsNotARegularFileIsNamedForWhatItIs) {
  const struct {
    const char* what;
    std::function<void()> make;
    const char* arg;
    const char* message;
  } cases[] = {
      {"a directory", [] { fs::create_directory("deck.inp"); }, "deck.inp",
       "karvo: the input deck.inp is not a regular file: it is a directory"},
      {"a named pipe", [] { ::mkfifo("deck.inp", 0600); }, "deck.inp",
       "karvo: the input deck.inp is not a regular file: it is a named pipe (FIFO)"},
      {"a device", [] {}, "/dev/null", "karvo: the input /dev/null is not a regular file: it is a device"},
      {"nothing", [] {}, "deck.inp", "karvo: input file not found: deck.inp"},
  };
  for (const auto& c : cases) {
    for (const std::string& f : test::listing(dir_)) fs::remove_all(dir_ / f);
    c.make();
    const auto before = test::listing(dir_);
    std::string out, err;
    EXPECT_EQ(run_runner_apart(c.arg, out, err), 2) << c.what << "\n" << err;
    EXPECT_EQ(runner_lines(err), std::vector<std::string>{c.message}) << c.what;
    fs::remove("runner.out");
    fs::remove("runner.err");
    EXPECT_EQ(test::listing(dir_), before) << c.what;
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

// A single pile whose axial curve carries no load: no load step of any case
// or combination can balance the cap (its vertical stiffness is zero), yet the
// run itself completes. The runner names each of them with its status line
// and exits with 3.
TEST_F(runner, CompletedRunWithUnsolvedCasesNamesThemAndExitsThree) {
  fs::copy_file(fs::path(KARVO_SOURCE_DIR) / "tests" / "decks" / "single_pile_no_axial_resistance.inp", "pile.inp");
  std::string out, err;
  EXPECT_EQ(run_runner_apart("pile.inp", out, err), 3) << out << err;
  EXPECT_EQ(out.rfind("     ANALYSIS COMPLETED\n", 0), 0u) << out;  // the closing stays as designed
  const std::vector<std::string> said = runner_lines(err);
  const char* const heading[3] = {"karvo: load case 1: ", "karvo: load case 2: ", "karvo: load comb. 1: "};
  ASSERT_EQ(said.size(), 3u) << err;
  const std::vector<std::string> status = read_lines("pile.sta");
  for (std::size_t i = 0; i < 3; ++i) {
    ASSERT_EQ(said[i].rfind(heading[i], 0), 0u) << said[i];
    // The status line of an analysis in which no load step converged, as the
    // status file has it (less its blanks).
    const std::string line = said[i].substr(std::strlen(heading[i]));
    const int code = std::atoi(line.c_str());
    EXPECT_TRUE(code == 3 || code == 6 || code == 7) << said[i];
    EXPECT_TRUE(std::any_of(status.begin(), status.end(),
                            [&](std::string s) {
                              s.erase(s.find_last_not_of(' ') + 1);
                              return s == "    " + line;
                            }))
        << said[i];
  }
}

// Every example solves every one of its load cases and combinations (one
// test per example deck, found in the examples folder); the plate cap
// analyses the model its generation wrote, as the README shows.
std::vector<std::string> example_decks() {
  std::vector<std::string> decks;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(fs::path(KARVO_SOURCE_DIR) / "examples", ec))
    if (e.path().extension() == ".inp" && e.path().stem() != "plate_cap_analyse")  // after its generation, below
      decks.push_back(e.path().stem().string());
  std::sort(decks.begin(), decks.end());
  return decks;
}

class every_example : public test::run_dir, public ::testing::WithParamInterface<std::string> {};

TEST_P(every_example, SolvesEveryCase) {
  const fs::path examples = fs::path(KARVO_SOURCE_DIR) / "examples";
  std::string out, err;
  EXPECT_EQ(run_runner_apart((examples / (GetParam() + ".inp")).string() + " --out ex", out, err), 0) << out << err;
  EXPECT_EQ(runner_lines(err), std::vector<std::string>{});
  if (GetParam() != "plate_cap_generate") return;
  fs::copy_file("ex/plate_cap_generate.pdt", "ex/plate_cap_analyse.pdt");
  EXPECT_EQ(run_runner_apart((examples / "plate_cap_analyse.inp").string() + " --out ex", out, err), 0) << out << err;
  EXPECT_EQ(runner_lines(err), std::vector<std::string>{});
  EXPECT_EQ(read_lines("ex/plate_cap_analyse.sta").back(), "    1 ANALYSIS COMPLETED");
}

INSTANTIATE_TEST_SUITE_P(examples, every_example, ::testing::ValuesIn(example_decks()),
                         [](const ::testing::TestParamInfo<std::string>& i) { return i.param; });

TEST(every_example_list, HoldsTheExamplesOfTheReadme) {
  const std::vector<std::string> decks = example_decks();
  for (const char* d : {"group2d_si", "group3d_soft_clay_sand", "group3d_pushover", "plate_cap_generate"})
    EXPECT_NE(std::find(decks.begin(), decks.end(), d), decks.end()) << d;
}

// A run directory held by another run (its list file locked) is refused
// before anything is written; once released it is used.
TEST_F(runner, HeldRunDirectoryIsRefused) {
  write_file("deck.inp", "TINY DECK\n");
  write_file("Names.dat", "LIST OF THE RUN IN PROGRESS\n");
  const int fd = ::open("Names.dat", O_RDWR);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
  const auto before = test::listing(dir_);
  std::string out, err;
  EXPECT_EQ(run_runner_apart("deck.inp", out, err), 2) << out << err;
  EXPECT_NE(err.find("karvo: another run holds the run directory " + dir_.string()), std::string::npos) << err;
  fs::remove("runner.out");
  fs::remove("runner.err");
  EXPECT_EQ(test::listing(dir_), before);
  EXPECT_EQ(read_file("Names.dat"), "LIST OF THE RUN IN PROGRESS\n");
  ::close(fd);
  // Released: the run goes on (whatever the tiny deck's outcome).
  EXPECT_NE(run_runner_apart("deck.inp", out, err), 2) << out << err;
  EXPECT_EQ(read_lines("Names.dat").size(), 33u);
}

// Under a file-size limit, with the signal that such a limit raises at its
// default action (it would kill the process): the runner ignores it, so the
// lost write ends the run with the engine's own closing message.
TEST_F(runner, FileSizeLimitEndsWithTheClosingMessage) {
  fs::copy_file(fs::path(KARVO_SOURCE_DIR) / "examples" / "group2d_si.inp", "deck.inp");
  std::string out, err;
  ASSERT_EQ(run_runner_apart("deck.inp", out, err), 0) << out << err;
  const auto limit = fs::file_size("deck.run") + 1024;  // the log fits, the echo report does not
  ASSERT_GT(fs::file_size("deck.ech"), limit);
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    if (!std::freopen("runner.out", "w", stdout) || !std::freopen("runner.err", "w", stderr)) ::_exit(99);
    const struct rlimit rl = {limit, limit};
    if (::setrlimit(RLIMIT_FSIZE, &rl) != 0) ::_exit(97);
    ::signal(SIGXFSZ, SIG_DFL);
    test::set_runner_env();
    ::execl(KARVO_RUNNER, "karvo", "deck.inp", static_cast<char*>(nullptr));
    ::_exit(98);
  }
  int st = 0;
  ASSERT_EQ(::waitpid(pid, &st, 0), pid);
  ASSERT_FALSE(WIFSIGNALED(st)) << "killed by signal " << WTERMSIG(st);
  EXPECT_EQ(WEXITSTATUS(st), 1);
  out = read_file("runner.out");
  EXPECT_NE(out.find("     * ERROR IN ANALYSIS *\n     CANNOT WRITE FILE\n     " + (dir_ / "deck.ech").string()),
            std::string::npos)
      << out;
  const std::string log = read_file("deck.run");
  EXPECT_NE(log.find("     CANNOT WRITE FILE\n"), std::string::npos) << log;
}

TEST(runner_help, ExplainsRunFilesAndStop) {
  std::string out;
  EXPECT_EQ(run_runner("--help", out), 0);
  for (const char* s : {"NAME.run", "NAME.res", "NAME.stp", "write 1", "Names.dat", "NAME.pdt", "NAME.pls",
                        "NAME.sta", "  3  the analysis completed with load cases or combinations not solved",
                        "a second karvo refuses it"})
    EXPECT_NE(out.find(s), std::string::npos) << s;
}

}  // namespace
}  // namespace karvo
