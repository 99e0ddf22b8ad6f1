// Hostile run set-ups through the entry, with a hand-written "Names.dat":
// names the list cannot carry, two roles on one file, symbolic links where
// the run writes, outputs that cannot be opened, inputs named like a file the
// plate branch writes, and memory that runs out during the run. Each run ends
// at once with its refusal in the closing message, every file closed, and
// nothing outside the run folder changed.
#include <omp.h>
#include <unistd.h>

#include <functional>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "karvo.h"
#include "model/farray.h"
#include "model/files.h"
#include "model/runstate.h"
#include "model/status.h"
#include "runctl/reader_support.h"
#include "runctl/runctl.h"
#include "runctl/rundir.h"

namespace karvo {
namespace {

namespace fs = std::filesystem;
using test::read_file;
using test::read_lines;
using test::write_file;

// The run folder is run/ inside the test's directory; outside/ beside it
// holds the file that a planted link points at.
class hostile_run : public test::run_dir {
 protected:
  void SetUp() override {
    test::run_dir::SetUp();
    fs::create_directory(dir_ / "run");
    fs::create_directory(dir_ / "outside");
    fs::current_path(dir_ / "run");
  }
  void TearDown() override {
    alloc_fault::pause = nullptr;
    fs::current_path(dir_);
    test::run_dir::TearDown();
  }
  // Empties the run folder and writes the victim afresh.
  void fresh() {
    for (const auto& e : fs::directory_iterator(dir_ / "run")) fs::remove_all(e.path());
    for (const auto& e : fs::directory_iterator(dir_ / "outside")) fs::remove_all(e.path());
    write_file(victim(), "MUST SURVIVE\n");
  }
  fs::path victim() const { return dir_ / "outside" / "victim"; }
  int run(const std::vector<std::string>& list, const std::string& deck) {
    test::release_reader_tables();
    std::string s;
    for (const std::string& l : list) s += l + "\n";
    write_file("Names.dat", s);
    write_file("t.inp", deck);
    return IKARVO(KARVO_GUARD1, KARVO_GUARD2);
  }
  // The lines of the runtime log after its last line of five blanks.
  static std::vector<std::string> closing() {
    const auto lines = read_lines("t.run");
    for (std::size_t i = lines.size(); i-- > 0;)
      if (lines[i] == "     ") return std::vector<std::string>(lines.begin() + long(i) + 1, lines.end());
    return {};
  }
  static bool logged(const std::string& s) { return read_file("t.run").find(s) != std::string::npos; }
  static void expect_all_closed(const std::string& what) {
    for (int lu = 0; lu < 100; ++lu)
      if (lu != LUSTDOUT) {
        EXPECT_FALSE(chan_is_open(lu)) << what << " channel " << lu;
      }
  }
};

std::string example(const char* name) {
  return read_file(fs::path(KARVO_SOURCE_DIR) / "examples" / (std::string(name) + ".inp"));
}

// Faults of the list and links at its output names, refused by the set-up
// before any file is opened, and outputs that cannot be opened when their
// stage comes: a file the run was asked to write and could not is a lost
// write, named in the closing message.
TEST_F(hostile_run, RefusalsOfTheListAndOfItsOutputs) {
  const std::string nul_name("t.r\0es", 6);
  const struct {
    const char* what;
    int line;          // list line to change (1-based)
    std::string name;  // its new name
    const char* deck;  // example deck, or nullptr for a title alone
    std::function<void()> plant;
    int status;
    std::string message;  // in the runtime log
  } cases[] = {
      {"two outputs on one name", 8, "t.res", nullptr, [] {}, ST_NAME_SAME,
       "THE OUTPUT SUMMARY FILE AND THE OUTPUT RESULTS FILE ARE ONE FILE:"},
      {"two outputs on one file by two spellings", 22, "./t.ech", nullptr, [] {}, ST_NAME_SAME,
       "THE ITERATION TRACE FILE AND THE OUTPUT ECHO FILE ARE ONE FILE:"},
      {"an output named like the list", 22, "Names.dat", nullptr, [] {}, ST_NAME_SAME,
       "THE ITERATION TRACE FILE IS THE RUN FILE LIST:"},
      {"a NUL inside a name", 7, nul_name, nullptr, [] {}, ST_NAME_NUL,
       "LINE  7 OF Names.dat (OUTPUT RESULTS FILE) HOLDS A NUL CHARACTER IN ITS NAME:"},
      {"a link at the results", 7, "t.res", nullptr,
       [this] { fs::create_symlink(victim(), "t.res"); }, ST_NOT_REGULAR,
       "THE OUTPUT RESULTS FILE IS A SYMBOLIC LINK:"},
      {"a dangling link at the summary scratch file", 26, "t.sms", nullptr,
       [this] { fs::create_symlink(dir_ / "outside" / "created", "t.sms"); }, ST_NOT_REGULAR,
       "THE SUMMARY SCRATCH FILE IS A SYMBOLIC LINK:"},
      {"a link at the stiffness matrix file", 20, "t.kmx", nullptr,
       [this] { fs::create_symlink(victim(), "t.kmx"); }, ST_NOT_REGULAR,
       "THE STIFFNESS MATRIX FILE IS A SYMBOLIC LINK:"},
      // Opened by their stages: refused when the stage comes.
      {"stiffness matrix file cannot be opened", 20, "no_dir/t.kmx", "group3d_stiffness", [] {}, ST_WRITE_LOST,
       "no_dir/t.kmx"},
      {"flexibility scratch file cannot be opened", 15, "no_dir/t.flx", "group3d_stiffness", [] {},
       ST_WRITE_LOST, "no_dir/t.flx"},
      {"cap response scratch file cannot be opened", 16, "no_dir/t.cap", "group3d_stiffness", [] {},
       ST_WRITE_LOST, "no_dir/t.cap"},
      {"pile result scratch file cannot be opened", 17, "no_dir/t.pre", "group3d_stiffness", [] {},
       ST_WRITE_LOST, "no_dir/t.pre"},
      {"equivalent stiffness file cannot be opened", 19, "no_dir/t.eqs", "group3d_stiffness", [] {},
       ST_WRITE_LOST, "no_dir/t.eqs"},
      {"t-z curve list file cannot be opened", 28, "no_dir/t.tzl", "group3d_soft_clay_sand", [] {},
       ST_WRITE_LOST, "no_dir/t.tzl"},
  };
  for (const auto& c : cases) {
    fresh();
    c.plant();
    auto list = list_lines();
    list[std::size_t(c.line - 1)] = c.name;
    const std::string deck = c.deck ? example(c.deck) : "TITLE\n";
    std::string names;
    for (const std::string& l : list) names += l + "\n";
    EXPECT_EQ(run(list, deck), 0) << c.what;  // the runtime log tells: the release result
    const auto msg = closing();
    ASSERT_GE(msg.size(), 2u) << c.what;
    EXPECT_EQ(msg[0], "     * ERROR IN ANALYSIS *") << c.what;
    EXPECT_EQ(msg[1], std::string(" ") + find_status_row(c.status)->lines[0]) << c.what;
    EXPECT_TRUE(logged(c.message)) << c.what << "\n" << read_file("t.run");
    if (c.status == ST_WRITE_LOST) {
      ASSERT_GE(msg.size(), 3u) << c.what;
      EXPECT_EQ(msg[2], "     " + c.name) << c.what;
    }
    EXPECT_FALSE(logged("COMPLETED")) << c.what;
    EXPECT_EQ(read_file("t.inp"), deck) << c.what;
    EXPECT_EQ(read_file("Names.dat"), names) << c.what;
    EXPECT_TRUE(read_file(victim()) == "MUST SURVIVE\n") << c.what << ": the file outside the run folder changed";
    EXPECT_FALSE(fs::exists(dir_ / "outside" / "created")) << c.what;
    EXPECT_FALSE(fs::exists("t.r")) << c.what;  // the NUL name cut short
    expect_all_closed(c.what);
  }
}

// The plate branch writes files under names of its own: "kslab.dat" and the
// solver's scratch files in the current directory, and the trace file named
// after the plate progress file. A link at one of them is refused before the
// plate analysis writes anything: the case's plate analysis ends with 945,
// its message in the runtime log and its status line, no plate file is
// written, and the run goes on to its end. An input named like one of them
// is never written.
TEST_F(hostile_run, FilesOfThePlateBranch) {
  fresh();
  // The generation writes the plate data file t.pdt that the analyses read.
  ASSERT_EQ(run(list_lines(), example("plate_cap_generate")), 0);
  ASSERT_EQ(closing().at(0), "     ANALYSIS COMPLETED");
  const std::string pdt = read_file("t.pdt");
  ASSERT_FALSE(pdt.empty());
  const std::string deck = example("plate_cap_analyse");
  const struct {
    const char* own;
    const char* role;
  } owns[] = {{"kslab.dat", "PLATE FILE LIST"},
              {"fort2", "FRONT EQUATION FILE"},
              {"fort3", "ELEMENT STRESS FILE"},
              {"fort4", "RESOLUTION LOAD FILE"},
              {"t.ptr", "PLATE TRACE FILE"}};
  for (const auto& [own, role] : owns) {
    fresh();
    write_file("t.pdt", pdt);
    fs::create_symlink(victim(), own);
    EXPECT_EQ(run(list_lines(), deck), 0) << own;
    EXPECT_EQ(closing().at(0), "     ANALYSIS COMPLETED") << own << "\n" << read_file("t.run");
    EXPECT_TRUE(logged(std::string("     THE ") + role + " IS A SYMBOLIC LINK:\n     " + own))
        << own << "\n" << read_file("t.run");
    EXPECT_NE(read_file("t.sta").find("  945 PLATE ANALYSIS FAILED"), std::string::npos) << own;
    for (const char* f : {"kslab.dat", "fort2", "fort3", "fort4", "t.ptr", "t.pls", "t.pst", "t.ppg"})
      EXPECT_EQ(fs::exists(fs::symlink_status(f)), std::string(f) == own) << own << ": " << f;
    EXPECT_TRUE(fs::is_symlink(own)) << own;
    EXPECT_TRUE(read_file(victim()) == "MUST SURVIVE\n") << own << ": the file outside the run folder changed";
    expect_all_closed(own);
  }
  // A NUL in a plate file name (line 30, the plate listing file): refused
  // with 914 as a name of lines 5 to 28 is, and no file written under the
  // name cut at the NUL.
  {
    fresh();
    write_file("t.pdt", pdt);
    auto list = list_lines();
    list.insert(list.end(), {"t.pdt", std::string("t.p\0ls", 6), "t.pst", "t.ppg", "t.pky"});
    EXPECT_EQ(run(list, deck), 0);
    EXPECT_EQ(closing().at(0), "     ANALYSIS COMPLETED") << read_file("t.run");
    EXPECT_TRUE(logged("LINE 30 OF Names.dat (PLATE LISTING FILE) HOLDS A NUL CHARACTER IN ITS NAME:\n     t.p..."))
        << read_file("t.run");
    EXPECT_NE(read_file("t.sta").find("  914 PLATE ANALYSIS FAILED"), std::string::npos);
    for (const char* f : {"t.p", "kslab.dat", "fort2", "fort3", "fort4", "t.pst", "t.ppg"})
      EXPECT_FALSE(fs::exists(f)) << f;
    expect_all_closed("NUL");
  }
  // Inputs named like a file of the plate branch: the input data file
  // "fort3" (plate files fort3.pdt ...), and "t.ptr" (its plate progress file
  // t.ppg gives the trace t.ptr). The plate analysis refuses to run; its
  // input stays as it was.
  for (const char* input : {"fort3", "t.ptr"}) {
    fresh();
    write_file(fs::path(input).replace_extension(".pdt"), pdt);
    auto list = list_lines();
    list[4] = input;
    test::release_reader_tables();
    std::string s;
    for (const std::string& l : list) s += l + "\n";
    write_file("Names.dat", s);
    write_file(input, deck);
    EXPECT_EQ(IKARVO(KARVO_GUARD1, KARVO_GUARD2), 0) << input;
    EXPECT_EQ(read_file(input), deck) << input;
    EXPECT_TRUE(logged(std::string("THE PLATE BRANCH WOULD OVERWRITE A FILE OF THE RUN:\n     ") + input))
        << input << "\n" << read_file("t.run");
    EXPECT_FALSE(fs::exists("kslab.dat")) << input;
    expect_all_closed(input);
  }
}

// Memory that runs out during the run (here at the work arrays of the plate
// analysis) ends it with 909 like any other fault: the closing message has
// this run's elapsed time and thread counts, and the entry returns the
// release result, 0.
TEST_F(hostile_run, MemoryRunningOutClosesLikeAnyFault) {
  fresh();
  ASSERT_EQ(run(list_lines(), example("plate_cap_generate")), 0);
  const std::string pdt = read_file("t.pdt");
  alloc_fault::pause = [] {
    if (chan_is_open(LURUN)) throw std::bad_alloc();  // past the working storage
  };
  const double t0 = omp_get_wtime();
  EXPECT_EQ(run(list_lines(), example("plate_cap_analyse")), 0);
  const double elapsed = omp_get_wtime() - t0;
  alloc_fault::pause = nullptr;
  const auto msg = closing();
  ASSERT_EQ(msg.size(), 4u) << read_file("t.run");
  EXPECT_EQ(msg[0], "     * ERROR IN ANALYSIS *");
  EXPECT_EQ(msg[1], std::string(" ") + find_status_row(ST_RUN_NOMEM)->lines[0]);
  EXPECT_TRUE(logged("     **** FATAL ERROR ****\n     THE PROCESS RAN OUT OF MEMORY DURING THE RUN"));
  // The run's own time: below a minute, at most the time the call took.
  const std::string time_label = "     Execution Time    :";
  ASSERT_EQ(msg[2].rfind(time_label, 0), 0u) << msg[2];
  EXPECT_EQ(msg[2].find("min"), std::string::npos) << msg[2];
  EXPECT_EQ(msg[2].find("hr"), std::string::npos) << msg[2];
  std::istringstream t(msg[2].substr(time_label.size()));
  double a = 0.0, b = 0.0;
  std::string unit;
  t >> a >> unit;
  double seconds = unit == "ms" ? a / 1000.0 : a;
  if (unit == "sec" && (t >> b)) seconds += b / 1000.0;
  EXPECT_LE(seconds, elapsed + 1e-3) << msg[2];
  // The thread counts as for any closing: the run's peak count (at least
  // one) of the process's count.
  EXPECT_GE(RUN.NTHRUN, 1);
  char line[64];
  std::snprintf(line, sizeof line, "     Number Processors :%3d/%2d", RUN.NTHRUN, omp_get_max_threads());
  EXPECT_EQ(msg[3], line);
  expect_all_closed("out of memory");
  // The next run of the process is whole again.
  write_file("t.pdt", pdt);
  EXPECT_EQ(run(list_lines(), example("plate_cap_analyse")), 0);
  EXPECT_EQ(closing().at(0), "     ANALYSIS COMPLETED");
}

}  // namespace
}  // namespace karvo
