// The plate file set: names from "Names.dat" or derived from the input's
// name, refused names, the plate file list "kslab.dat", and the plate files.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/files.h"
#include "model/status.h"
#include "platecap/plate_support.h"
#include "platecap/platecap.h"
#include "runctl/channels.h"

namespace karvo {
namespace {

using test::read_lines;

class plate_files : public test::plate_dir {
 protected:
  void SetUp() override {
    plate_dir::SetUp();
    FILES.FNINP = (dir_ / "deck.inp").string();
    FILES.FNRES = "deck.res";
    FILES.FNRUN = "deck.run";
    ASSERT_TRUE(chan_open(LURUN, FILES.FNRUN, open_kind::emptied));
  }
  std::vector<std::string> runtime() {
    chan_close(LURUN);
    return read_lines(dir_ / "deck.run");
  }
  void names_with(const std::vector<std::string>& extra) {
    std::vector<std::string> v = list_lines();
    v.insert(v.end(), extra.begin(), extra.end());
    write_list(v);
  }
};

TEST_F(plate_files, DerivedFromTheInputName) {
  write_list(list_lines());  // the run's 28 lines only
  plate_file_set set;
  ASSERT_EQ(plate_file_names(set), ST_OK);
  const std::string stem = (dir_ / "deck").string();
  EXPECT_EQ(set.name[PF_DATA], stem + ".pdt");
  EXPECT_EQ(set.name[PF_LISTING], stem + ".pls");
  EXPECT_EQ(set.name[PF_STEP], stem + ".pst");
  EXPECT_EQ(set.name[PF_PROGRESS], stem + ".ppg");
  EXPECT_EQ(set.name[PF_KEYWORD], stem + ".pky");
  EXPECT_EQ(with_extension("a.b/c", ".x"), "a.b/c.x");
}

// Lines 29 to 33 in their order: data, listing, step, progress, keyword; a
// blank line falls back to the derived name. "kslab.dat" holds the five
// records of exactly 75 characters in the order keyword, data, listing,
// step, progress, and reads back with the progress name from record 5.
TEST_F(plate_files, FromNamesDatAndTheListFile) {
  const std::string long75(71, 'q');  // 71 + ".pdt" = 75 characters: kept whole
  names_with({long75 + ".pdt", "b.pls", "c.pst", "   ", "e.pky"});
  plate_file_set set;
  ASSERT_EQ(plate_file_names(set), ST_OK);
  EXPECT_EQ(set.name[PF_DATA], long75 + ".pdt");
  EXPECT_EQ(set.name[PF_PROGRESS], (dir_ / "deck.ppg").string());  // line 32 blank
  set.name[PF_PROGRESS] = "d.ppg";
  ASSERT_EQ(write_plate_list(set), ST_OK);
  const std::vector<std::string> recs = read_lines(dir_ / "kslab.dat");
  ASSERT_EQ(recs.size(), 5u);
  const char* order[] = {"e.pky", nullptr, "b.pls", "c.pst", "d.ppg"};
  for (int r = 0; r < 5; ++r) {
    EXPECT_EQ(recs[r].size(), 75u) << r;
    std::string want = order[r] ? order[r] : long75 + ".pdt";
    want.resize(75, ' ');
    EXPECT_EQ(recs[r], want) << r;
  }
  plate_file_set back;
  ASSERT_EQ(read_plate_list(back), ST_OK);
  EXPECT_EQ(back.name[PF_KEYWORD], "");
  EXPECT_EQ(back.name[PF_DATA], long75 + ".pdt");
  EXPECT_EQ(back.name[PF_LISTING], "b.pls");
  EXPECT_EQ(back.name[PF_STEP], "c.pst");
  EXPECT_EQ(back.name[PF_PROGRESS], "d.ppg");
  // The plate files open (the data file must exist) and close again.
  EXPECT_EQ(open_plate_files(back), ST_PLATE_FILE);
  EXPECT_FALSE(chan_is_open(LUPLST));
  test::write_file(dir_ / back.name[PF_DATA], "TITLE\n");
  ASSERT_EQ(open_plate_files(back), ST_OK);
  close_plate_files();
  for (const char* f : {"b.pls", "c.pst", "d.ppg", "d.ptr", "fort2", "fort3", "fort4"})
    EXPECT_TRUE(std::filesystem::exists(dir_ / f)) << f;
}

// Refused: a name longer than 75 characters (never cut), a plate file that
// is a file of the run, two plate files of one name, and a derived name
// that is too long. Each leaves its message in the runtime file.
TEST_F(plate_files, RefusedNames) {
  struct refused {
    const char* what;
    std::vector<std::string> lines;
    const char* message;
  };
  const std::string long76(72, 'q');
  const refused cases[] = {
      {"76 characters", {long76 + ".pdt", "b.pls", "c.pst", "d.ppg", "e.pky"},
       "THE NAME OF THE PLATE DATA FILE IS LONGER THAN 75 CHARACTERS:"},
      {"a run file", {"a.pdt", "deck.res", "c.pst", "d.ppg", "e.pky"},
       "THE PLATE LISTING FILE WOULD BE A FILE OF THE RUN:"},
      {"a solver scratch file", {"a.pdt", "b.pls", "fort2", "d.ppg", "e.pky"},
       "THE STEP DATA FILE WOULD BE A FILE OF THE RUN:"},
      {"one name twice", {"a.pdt", "b.pls", "c.pst", "b.pls", "e.pky"},
       "THE PLATE PROGRESS FILE AND THE PLATE LISTING FILE HAVE ONE NAME:"},
      // The trace file takes the progress file's name with the extension .ptr.
      {"the trace over a plate file", {"a.pdt", "d.ptr", "c.pst", "d.ppg", "e.pky"},
       "THE PLATE LISTING FILE WOULD BE OVERWRITTEN BY THE PLATE BRANCH:"},
  };
  for (const refused& r : cases) {
    SCOPED_TRACE(r.what);
    names_with(r.lines);
    chan_open(LURUN, FILES.FNRUN, open_kind::emptied);
    plate_file_set set;
    EXPECT_EQ(plate_file_names(set), ST_PLATE_NAMES);
    const std::vector<std::string> log = runtime();
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[1], "     **** PLATE ANALYSIS NOT RUN ****");
    EXPECT_EQ(log[2], std::string("     ") + r.message);
  }
  // Derived from an input name that is too long for the list.
  write_list(list_lines());
  FILES.FNINP = "/" + std::string(80, 'd') + "/deck.inp";
  chan_open(LURUN, FILES.FNRUN, open_kind::emptied);
  plate_file_set set;
  EXPECT_EQ(plate_file_names(set), ST_PLATE_NAMES);
  const std::vector<std::string> log = runtime();
  ASSERT_GE(log.size(), 4u);
  EXPECT_EQ(log[3], "     /" + std::string(80, 'd') + "/deck.pky");
}

}  // namespace
}  // namespace karvo
