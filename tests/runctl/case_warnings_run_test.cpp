// A warning that every step of a load case meets again is written once in
// the results report and the runtime log, and counted at the end of the case
// by a line that names it.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "karvo.h"
#include "runctl/reader_support.h"
#include "runctl/rundir.h"

namespace karvo {
namespace {

namespace fs = std::filesystem;

class case_warnings_run : public test::run_dir {};

int count(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// The two-dimensional example with one pass allowed to the pile solutions:
// no pile closes, so every step fails at its first force evaluation and is
// halved until the smallest increment. Each group's warning is met once per
// step: written once, then counted with the number of steps.
TEST_F(case_warnings_run, RepeatedPileWarningWrittenOnceWithTheStepCount) {
  std::string deck = test::read_file(fs::path(KARVO_SOURCE_DIR) / "examples/group2d_si.inp");
  const std::string limits = "\n0 0 0 1 1 100 100\n";
  deck.replace(deck.find(limits), limits.size(), "\n0 0 0 1 1 100 1\n");
  test::release_reader_tables();
  write_run(deck);
  ASSERT_EQ(IKARVO(KARVO_GUARD1, KARVO_GUARD2), 0);
  const std::string runtime = test::read_file(dir_ / "t.run");
  const int steps = count(runtime, ", TCUR ");  // the attempts, not their verdict lines
  ASSERT_GE(steps, 2) << runtime;
  char counted[80];
  std::snprintf(counted, sizeof counted, "     ** WARNING **  THE WARNING ABOVE OCCURRED%10d TIMES IN THIS CASE: ",
                steps);
  for (const std::string& text : {runtime, test::read_file(dir_ / "t.res")}) {
    for (const char* g : {"    1\n", "    2\n"}) {
      const std::string what = std::string("NO CLOSURE OF A LLP AFTER     1  ITERATIONS") + "          PILE GROUP" + g;
      // the warning once, then the count at the end of the case naming it
      EXPECT_EQ(count(text, "     ** WARNING **  " + what), 1) << text;
      EXPECT_EQ(count(text, counted + what), 1) << text;
      EXPECT_LT(text.find("     ** WARNING **  " + what), text.find(counted + what)) << text;
    }
  }
}

}  // namespace
}  // namespace karvo
