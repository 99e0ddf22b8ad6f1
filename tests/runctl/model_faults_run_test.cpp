// Hostile models that read cleanly but mean nothing: every deck of
// tests/decks/bad whose name starts with a status of the model preparation
// runs through the entry and ends in the preparation, with the fatal block
// naming the pile property or group, the closing message of its status and
// every file closed, before any load case is analysed. Before the checks,
// a pile of zero, negative or tiny length, or a horizontal pile with the
// depths adjusted for batter, under a cap whose soil lies above the heads
// walked the imaginary nodes above the head without end. A pile reaching
// below the soil profile ended in the analysis with a soil lookup's status,
// and user p-y curves that end above the pile tip with no convergence of
// the cap after halvings of no iteration.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../tools/status_file.h"
#include "karvo.h"
#include "model/files.h"
#include "model/status.h"
#include "runctl/channels.h"
#include "runctl/reader_support.h"
#include "runctl/rundir.h"

namespace karvo {
namespace {

namespace fs = std::filesystem;

class model_fault_run : public test::run_dir {
 protected:
  int run_deck(const std::string& deck) {
    test::release_reader_tables();
    write_run(deck);
    return IKARVO(KARVO_GUARD1, KARVO_GUARD2);
  }
  // Runs the deck and returns its runtime log, having checked the outcome:
  // analysed when block is empty, else refused before any load case with
  // the fatal block beginning with block and the closing message whose
  // first line is closing.
  std::string run_expecting(const std::string& deck, const std::string& block, const char* closing) {
    EXPECT_EQ(run_deck(deck), 0);  // the release result
    const std::string runtime = test::read_file(dir_ / "t.run");
    if (block.empty()) {
      EXPECT_EQ(runtime.find("FATAL"), std::string::npos) << runtime;
      EXPECT_NE(runtime.find("    ANALYSIS COMPLETED"), std::string::npos) << runtime;
      return runtime;
    }
    EXPECT_NE(runtime.find("     **** FATAL ERROR ****\n     " + block), std::string::npos) << runtime;
    EXPECT_NE(runtime.find(" " + std::string(ERROR_LINE) + "\n     " + closing + "\n"), std::string::npos) << runtime;
    EXPECT_EQ(runtime.find("ANALYSIS FOR LOAD CASE"), std::string::npos) << runtime;
    return runtime;
  }
};

// The deck of tests/decks/bad named, with its first text from replaced by to
// (none when from is empty).
std::string bad_deck_with(const char* name, const std::string& from, const std::string& to) {
  std::string deck = test::read_file(fs::path(KARVO_SOURCE_DIR) / "tests/decks/bad" / name);
  if (from.empty()) return deck;
  const std::size_t at = deck.find(from);
  EXPECT_NE(at, std::string::npos) << name << ": " << from;
  if (at != std::string::npos) deck.replace(at, from.size(), to);
  return deck;
}

// What the fatal block must name, by the deck's status.
const char* named_item(int status) {
  return status == ST_PREP_PILE_LENGTH ? "     PILE PROPERTY 1 (OF PILE GROUP 1) HAS THE LENGTH "
                                       : "     PILE GROUP 1";
}

TEST_F(model_fault_run, HostileModelsEndInThePreparation) {
  const fs::path dir = fs::path(KARVO_SOURCE_DIR) / "tests/decks/bad";
  std::vector<fs::path> decks;
  for (const auto& e : fs::directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    if (e.path().extension() != ".inp") continue;
    const int st = std::stoi(name.substr(0, 3));
    if (st >= ST_PREP_PILE_LENGTH && st <= ST_PREP_USER_CURVES_SHORT) decks.push_back(e.path());
  }
  // A zero, a negative and a tiny length and a horizontal battered pile, in
  // both models; a pile reaching below the soil profile in each model.
  ASSERT_GE(decks.size(), 10u);
  for (const fs::path& p : decks) {
    const std::string name = p.filename().string();
    SCOPED_TRACE(name);
    const int expected = std::stoi(name.substr(0, 3));
    EXPECT_EQ(run_deck(test::read_file(p)), 0);  // the release result
    const std::string runtime = test::read_file(dir_ / "t.run");
    const std::size_t at = runtime.find("     **** FATAL ERROR ****\n");
    ASSERT_NE(at, std::string::npos) << runtime;
    EXPECT_NE(runtime.find(named_item(expected), at), std::string::npos) << runtime;
    const status_row* row = find_status_row(expected);
    ASSERT_NE(row, nullptr);
    // (the closing lines are list-directed writes: one blank before each)
    EXPECT_NE(runtime.find(std::string(" ") + ERROR_LINE + "\n " + row->lines[0] + "\n"),
              std::string::npos)
        << runtime;
    EXPECT_EQ(runtime.find("ANALYSIS FOR LOAD CASE"), std::string::npos) << runtime;
    EXPECT_NE(test::read_file(dir_ / "t.res").find("     **** FATAL ERROR ****\n"), std::string::npos);
    for (int lu = 0; lu < 100; ++lu) {  // standard output (6) is never closed
      if (lu != karvo::LUSTDOUT) {
        EXPECT_FALSE(chan_is_open(lu)) << lu;
      }
    }
  }
}

// The same decks with their legal values run: the 3-D cap embedded 3 ft and
// the 2-D front row battered 14 degrees with the depths adjusted for batter
// lay their nodes and are analysed, and so are piles on user p-y curves
// whose deepest curve lies exactly at the tip: at 60 ft; at 16.2 m, where
// the tip's depth as a sum of increments (0.1 + 100 x 0.161) lies a few
// units of round-off below it; and at 14.1 m under a pile battered 20
// degrees, 15 m long, whose depths are adjusted for batter (its tip lies at
// 15 cos 20 = 14.095 m, not at 15 m). Both of the last two were refused,
// and before that the pile solution stopped at their tips (no convergence
// of the cap). Every analysis of each run reaches its full solution.
TEST_F(model_fault_run, LegalEmbeddedAndBatteredPilesAreAnalysed) {
  struct legal {
    const char* deck;
    const char* from;
    const char* to;
  } cases[] = {
      {"976_horizontal_battered_pile_embedded_cap_3d.inp", "\n0.0 -3.0 -3.0 0.0 0.0 0.0 -3.0\n",
       "\n0.0 -3.0 -3.0 0.0 70.0 0.0 -3.0\n"},
      {"976_horizontal_battered_pile_embedded_cap_2d.inp", "\n0.0 -1.25 90.0 0.0\n",
       "\n0.0 -1.25 14.0 0.0\n"},
      // The user p-y curves reaching the tip exactly.
      {"978_user_py_curves_short_of_the_tip.inp", "\n20.0\n3\n", "\n60.0\n3\n"},
      {"978_user_py_curves_above_the_tip_2d.inp", "\n16.1\n3\n", "\n16.2\n3\n"},
      {"978_user_py_curves_above_the_battered_tip_2d.inp", "\n14.0\n3\n", "\n14.1\n3\n"},
  };
  for (const legal& c : cases) {
    SCOPED_TRACE(c.deck);
    const std::string runtime = run_expecting(bad_deck_with(c.deck, c.from, c.to), "", nullptr);
    EXPECT_EQ(runtime.find("P-Y CURVES DO NOT EXTEND"), std::string::npos) << runtime;
    int analyses = 0;
    for (const std::string& l : test::read_lines(dir_ / "t.sta"))
      if (karvo_runner::status_code(l) >= 0) {
        ++analyses;
        EXPECT_EQ(l, "    1 ANALYSIS COMPLETED");
      }
    EXPECT_GE(analyses, 1) << test::read_file(dir_ / "t.sta");
  }
}

// User p-y curves that truly end above the tip are refused, naming both
// depths as vertical coordinates: the battered pile's tip at 14.095 m, not
// its length of 15 m; with the depths not adjusted for batter its tip lies
// at its length, and the block says why.
TEST_F(model_fault_run, UserCurvesEndingAboveTheTipAreRefusedByDepth) {
  const struct {
    const char* deck;
    const char* from;
    const char* to;
    const char* curves;  // the fatal block's first line
    const char* node;    // its second line
    bool batter_note;    // the lines on depths not adjusted for batter follow
  } cases[] = {
      {"978_user_py_curves_above_the_tip_2d.inp", "", "",
       "PILE GROUP 1: ITS USER P-Y CURVES (SET 1) END AT A DEPTH OF 16.100 M,",
       "ABOVE ITS DEEPEST NODE THAT USES THEM, AT 16.200 M:", false},
      {"978_user_py_curves_above_the_battered_tip_2d.inp", "", "",
       "PILE GROUP 1: ITS USER P-Y CURVES (SET 1) END AT A DEPTH OF 14.000 M,",
       "ABOVE ITS DEEPEST NODE THAT USES THEM, AT 14.095 M:", false},
      {"978_user_py_curves_above_the_battered_tip_2d.inp", "\n14.0\n3\n", "\n14.1\n3\n", nullptr, nullptr,
       false},
      // Option 15 off: the same pile's tip lies at its length, below 14.1 m.
      {"978_user_py_curves_above_the_battered_tip_2d.inp", "\n2 2 0 0 1 0 0 0 0 0 0 0 0 0 1 0 0 1 0 0 0 0 0 0\n",
       "\n2 2 0 0 1 0 0 0 0 0 0 0 0 0 0 0 0 1 0 0 0 0 0 0\n",
       "PILE GROUP 1: ITS USER P-Y CURVES (SET 1) END AT A DEPTH OF 14.000 M,",
       "ABOVE ITS DEEPEST NODE THAT USES THEM, AT 15.000 M:", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.deck) + " " + c.to);
    const std::string block =
        c.curves == nullptr ? std::string()
                            : std::string(c.curves) + "\n     " + c.node +
                                  "\n     THE WHOLE PILE FOLLOWS THE SET.\n     DEPTHS ARE VERTICAL COORDINATES";
    const std::string runtime = run_expecting(bad_deck_with(c.deck, c.from, c.to), block,
                                              "USER P-Y CURVES END ABOVE A PILE NODE THAT USES THEM");
    EXPECT_EQ(runtime.find("DEPTHS ARE NOT ADJUSTED FOR BATTER (OPTION 15 IS NOT 1):\n     ITS TIP DEPTH IS ITS HEAD "
                           "DEPTH PLUS ITS LENGTH.") != std::string::npos,
              c.batter_note)
        << runtime;
  }
}

// A pile whose tip lies below the bottom of the soil profile is refused
// before the analysis, naming the group, its tip and the bottom in display
// units; a tip exactly at the bottom is analysed. The depth of a battered
// pile's tip is vertical (depths adjusted for batter): 20 m at 14 degrees
// reaches 20 cos 14 = 19.406 m, so a profile to 19.5 m refuses the vertical
// pile of group 2 (20 m), not the battered one.
TEST_F(model_fault_run, PileTipsAgainstTheBottomOfTheSoilProfile) {
  const struct {
    const char* deck;
    const char* from;
    const char* to;
    const char* refusal;  // the fatal block's first line, nullptr for a completed run
    const char* bottom;   // its second line begins with this
  } cases[] = {
      {"977_pile_below_profile_3d.inp", "", "",
       "PILE GROUP 1: ITS TIP LIES AT A DEPTH OF 100.000 FT, BELOW THE BOTTOM OF THE SOIL PROFILE",
       "AT 80.000 FT (THE BOTTOM OF LAYER 2), AND ITS P-Y CURVES COME FROM THE SOIL LAYERS."},
      {"977_pile_below_profile_3d.inp", "\n100 100.0 1\n0.0 100.0 1\n", "\n80 80.0 1\n0.0 80.0 1\n", nullptr,
       nullptr},
      {"977_battered_pile_below_profile_2d.inp", "", "",
       "PILE GROUP 1: ITS TIP LIES AT A DEPTH OF 19.406 M, BELOW THE BOTTOM OF THE SOIL PROFILE",
       "AT 19.000 M (THE BOTTOM OF LAYER 2)"},
      {"977_battered_pile_below_profile_2d.inp", "\n6.0 19.0\n", "\n6.0 19.5\n",
       "PILE GROUP 2: ITS TIP LIES AT A DEPTH OF 20.000 M, BELOW THE BOTTOM OF THE SOIL PROFILE",
       "AT 19.500 M (THE BOTTOM OF LAYER 2)"},
      {"977_battered_pile_below_profile_2d.inp", "\n6.0 19.0\n", "\n6.0 20.0\n", nullptr, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.deck) + " " + c.to);
    run_expecting(bad_deck_with(c.deck, c.from, c.to),
                  c.refusal == nullptr ? std::string() : std::string(c.refusal) + "\n     " + c.bottom,
                  "PILE TIP BELOW THE BOTTOM OF THE SOIL PROFILE");
  }
}

}  // namespace
}  // namespace karvo
