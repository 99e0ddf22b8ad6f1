// Values that select a meaning: the reader takes the documented ones and
// refuses the others with the fatal block, naming the section; depths that
// the lookups search in order must not decrease (a step of two equal depths
// is legal).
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

// Kind of a cross section (value 4 of its numbering): 0 elastic, 1 nonlinear.
TEST(ReadinOptionValues, CrossSectionKindIsZeroOrOne) {
  const std::string deck = test::make_deck(test::deck_spec{});
  const std::string nonlinear =
      "PILE\n24 36.9 2549 2549 5.7E10 0 0 29E6 75.4\n7 0 0 0 0 0 0 0 0 24 0.5\n"
      "0.5 4000 29E6 36000 29E6 36000 0 0 0 0\nNONE\n0 0 0 0 0 0 0 0 0 0 0\n0 0 0 0 0 0 0 0 0 0\n"
      "0 0 0 0 0 0 0 0 0 0\n0 0 0 0 0\n0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n";
  const value_case cases[] = {
      {"elastic", deck, ST_OK, ""},
      {"nonlinear", with_replaced(deck, "1 1 1 0\nPIPE\n24 23 0 0 0 0 0 0\n"
                                        "11.2E6 36.9 2549 2549 0 5.7E10 0 0 29E6 0 75.4 0 0 0 0\n0 0 0.5 0 0 0\nNONE\n",
                                  "1 1 1 1\n" + nonlinear),
       ST_OK, ""},
      {"kind 2", with_replaced(deck, "1 1 1 0\nPIPE\n", "1 1 1 2\nPIPE\n"), ST_INPUT_OPTION, "PILE CROSS SECTIONS"},
      {"kind -1", with_replaced(deck, "1 1 1 0\nPIPE\n", "1 1 1 -1\nPIPE\n"), ST_INPUT_OPTION, "PILE CROSS SECTIONS"},
  };
  for (const value_case& c : cases) expect_reading(c);
}

// Depths of a set of reduction factors along depth and of the soil-movement
// profile: ascending, equal neighbours allowed, never back up.
TEST(ReadinOptionValues, DepthsOfFactorSetsAndMovementProfileDoNotDecrease) {
  test::deck_spec d;
  d.opt[21] = d.opt[22] = 1;
  const std::string deck = test::make_deck(d);
  struct order_case {
    const char* label;
    double dep[3];  // depths of the three points (large lengths)
    int status;
  };
  const order_case orders[] = {
      {"ascending", {0.0, 10.0, 20.0}, ST_OK},
      {"a step of two equal depths", {0.0, 10.0, 10.0}, ST_OK},
      {"back up at the third point", {0.0, 20.0, 10.0}, ST_INPUT_SET_ORDER},
      {"back up at the second point", {5.0, -5.0, 10.0}, ST_INPUT_SET_ORDER},
  };
  for (const order_case& o : orders) {
    std::string rf = "S21 DEPTH FACTORS\n1\n1 3\n", sm = "S22 MOVEMENT PROFILE\n3\n";
    for (const double x : o.dep) {
      rf += std::to_string(x) + " 0.5 1.0\n";
      sm += std::to_string(x) + " 0.01 0.0\n";
    }
    expect_reading({std::string("factors, ") + o.label, with_replaced(deck, "S21 DEPTH FACTORS\n0\n", rf), o.status,
                    "REDUCTION FACTORS ALONG DEPTH"});
    expect_reading({std::string("profile, ") + o.label, with_replaced(deck, "S22 MOVEMENT PROFILE\n0\n", sm),
                    o.status, "SOIL-MOVEMENT PROFILE"});
  }
}

}  // namespace
}  // namespace karvo
