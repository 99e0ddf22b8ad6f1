// Values that select a meaning: the reader takes the documented ones and
// refuses the others with the fatal block, naming the section.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "model/input.h"
#include "model/status.h"
#include "runctl/reader_support.h"

namespace karvo {
namespace {

struct value_case {
  std::string label;
  std::string deck;
  int status;           // expected status of the reading
  const char* section;  // section named by the fatal block when refused
};

// Replaces the one occurrence of `what` in the deck.
std::string with_replaced(std::string deck, const std::string& what, const std::string& by) {
  const std::size_t at = deck.find(what);
  EXPECT_NE(at, std::string::npos) << what;
  if (at != std::string::npos) deck.replace(at, what.size(), by);
  return deck;
}

void expect_reading(const value_case& c) {
  SCOPED_TRACE(c.label);
  const test::reader_run r = test::run_reader(c.deck);
  std::filesystem::remove_all(r.dir);
  EXPECT_EQ(r.istat, c.status) << r.runtime;
  if (c.status != ST_OK) {
    EXPECT_NE(r.runtime.find(std::string("IN THE INPUT DATA FILE, SECTION ") + c.section + "\n"), std::string::npos)
        << r.runtime;
  }
}

// Option 9 of a case and of a combination (bending stiffness of the previous
// pass): 0 and 1 only.
TEST(ReadinOptionValues, PreviousStiffnessSwitchIsZeroOrOne) {
  const std::string deck = test::make_deck(test::deck_spec{});
  for (const int v : {-1, 0, 1, 2, 10}) {
    const int want = v == 0 || v == 1 ? ST_OK : ST_INPUT_OPTION;
    const std::string s = std::to_string(v);
    expect_reading({"case " + s,
                    with_replaced(deck, "2 5 1.0 0 0.0 0.0 0 0 0 0 0\n", "2 5 1.0 0 0.0 0.0 0 0 " + s + " 0 0\n"),
                    want, "LOAD CASES"});
    expect_reading({"combination " + s,
                    with_replaced(deck, "S05 LOAD COMBINATIONS\n0 0 0 0 0\n",
                                  "S05 LOAD COMBINATIONS\n1 0 0 0 0\n0 0 0 1 1 100 100\n1E-5 1E-5 1.0 0.05\n"
                                  "COMBINATION ONE\n1.0 1.0 1\n2 5 0 0.0 0.0 0 0 " + s + "\n0\n25*1\n1\n1 1.5\n"),
                    want, "LOAD COMBINATIONS"});
  }
}

}  // namespace
}  // namespace karvo
