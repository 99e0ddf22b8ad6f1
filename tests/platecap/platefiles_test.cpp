// The plate file set: names from "Names.dat" or derived from the input's
// name, refused names, the plate file list "kslab.dat", and the plate files.
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/files.h"
#include "model/options.h"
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
    int status;
    const char* message;
    const char* shown;  // the second message line, or nullptr when not checked
  };
  const std::string long76(72, 'q');
  const refused cases[] = {
      {"76 characters", {long76 + ".pdt", "b.pls", "c.pst", "d.ppg", "e.pky"}, ST_PLATE_NAMES,
       "THE NAME OF THE PLATE DATA FILE IS LONGER THAN 75 CHARACTERS:", nullptr},
      {"a run file", {"a.pdt", "deck.res", "c.pst", "d.ppg", "e.pky"}, ST_PLATE_NAMES,
       "THE PLATE LISTING FILE WOULD BE A FILE OF THE RUN:", nullptr},
      {"a solver scratch file", {"a.pdt", "b.pls", "fort2", "d.ppg", "e.pky"}, ST_PLATE_NAMES,
       "THE STEP DATA FILE WOULD BE A FILE OF THE RUN:", nullptr},
      {"one name twice", {"a.pdt", "b.pls", "c.pst", "b.pls", "e.pky"}, ST_PLATE_NAMES,
       "THE PLATE PROGRESS FILE AND THE PLATE LISTING FILE HAVE ONE NAME:", nullptr},
      // The trace file takes the progress file's name with the extension .ptr.
      {"the trace over a plate file", {"a.pdt", "d.ptr", "c.pst", "d.ppg", "e.pky"}, ST_PLATE_NAMES,
       "THE PLATE LISTING FILE WOULD BE OVERWRITTEN BY THE PLATE BRANCH:", nullptr},
      // A name ends at a NUL: the plate would write under the shorter name.
      {"a NUL inside a name", {"a.pdt", std::string("b.p\0ls", 6), "c.pst", "d.ppg", "e.pky"}, ST_NAME_NUL,
       "LINE 30 OF Names.dat (PLATE LISTING FILE) HOLDS A NUL CHARACTER IN ITS NAME:", "b.p..."},
      {"a NUL at the end of a name", {"a.pdt", "b.pls", "c.pst", "d.ppg", std::string("e.pky\0", 6)},
       ST_NAME_NUL, "LINE 33 OF Names.dat (PLATE KEYWORD FILE) HOLDS A NUL CHARACTER IN ITS NAME:", "e.pky..."},
  };
  for (const refused& r : cases) {
    SCOPED_TRACE(r.what);
    names_with(r.lines);
    chan_open(LURUN, FILES.FNRUN, open_kind::emptied);
    plate_file_set set;
    EXPECT_EQ(plate_file_names(set), r.status);
    const std::vector<std::string> log = runtime();
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[1], "     **** PLATE ANALYSIS NOT RUN ****");
    EXPECT_EQ(log[2], std::string("     ") + r.message);
    if (r.shown) {
      EXPECT_EQ(log[3], std::string("     ") + r.shown);
    }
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

// The files that the branch writes on its road are checked before any of
// them is written: a link (dangling or not) or a named pipe refuses the
// plate analysis with ST_PLATE_NAMES and names the file; a file that the
// road only reads, or does not touch, may be a link. The analysis reads the
// data file and writes the listing, step, progress, scratch and trace
// files; the generation writes the data and keyword files; both the list.
TEST_F(plate_files, WrittenFilesThatAreLinksOrNotRegularAreRefused) {
  const struct {
    const char* what;
    const char* file;  // in the run folder
    bool pipe;         // a named pipe instead of a link
    int nplate;
    int status;
    const char* message;
  } cases[] = {
      {"link at the element stress file", "fort3", false, 1, ST_PLATE_NAMES, "THE ELEMENT STRESS FILE IS A SYMBOLIC LINK:"},
      {"link at the front equation file", "fort2", false, 1, ST_PLATE_NAMES, "THE FRONT EQUATION FILE IS A SYMBOLIC LINK:"},
      {"link at the resolution load file", "fort4", false, 1, ST_PLATE_NAMES, "THE RESOLUTION LOAD FILE IS A SYMBOLIC LINK:"},
      {"link at the plate file list", "kslab.dat", false, 2, ST_PLATE_NAMES, "THE PLATE FILE LIST IS A SYMBOLIC LINK:"},
      {"link at the plate trace", "d.ptr", false, 1, ST_PLATE_NAMES, "THE PLATE TRACE FILE IS A SYMBOLIC LINK:"},
      {"link at the listing", "b.pls", false, 1, ST_PLATE_NAMES, "THE PLATE LISTING FILE IS A SYMBOLIC LINK:"},
      {"pipe at the step data file", "c.pst", true, 1, ST_PLATE_NAMES, "THE STEP DATA FILE IS NOT A REGULAR FILE:"},
      {"link at the data file of a generation", "a.pdt", false, 2, ST_PLATE_NAMES, "THE PLATE DATA FILE IS A SYMBOLIC LINK:"},
      {"link at the keyword file of a generation", "e.pky", false, 2, ST_PLATE_NAMES, "THE PLATE KEYWORD FILE IS A SYMBOLIC LINK:"},
      // Read, or not touched, on the road: accepted.
      {"link at the data file of an analysis", "a.pdt", false, 1, ST_OK, nullptr},
      {"link at a scratch file of a generation", "fort3", false, 2, ST_OK, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const char* f : {"a.pdt", "b.pls", "c.pst", "d.ppg", "d.ptr", "e.pky", "kslab.dat", "fort2", "fort3", "fort4"})
      std::filesystem::remove(dir_ / f);
    if (c.pipe) {
      ASSERT_EQ(::mkfifo((dir_ / c.file).c_str(), 0600), 0);
    } else {
      std::filesystem::create_symlink(dir_ / "elsewhere", dir_ / c.file);
    }
    names_with({"a.pdt", "b.pls", "c.pst", "d.ppg", "e.pky"});
    chan_open(LURUN, FILES.FNRUN, open_kind::emptied);
    OPT.NPLATE = c.nplate;
    plate_file_set set;
    EXPECT_EQ(plate_file_names(set), c.status);
    OPT.NPLATE = 0;
    const std::vector<std::string> log = runtime();
    if (c.message) {
      ASSERT_EQ(log.size(), 4u);
      EXPECT_EQ(log[2], std::string("     ") + c.message);
      EXPECT_EQ(log[3], std::string("     ") + c.file);
    } else {
      EXPECT_TRUE(log.empty());
    }
    EXPECT_FALSE(std::filesystem::exists(dir_ / "elsewhere"));
  }
}

}  // namespace
}  // namespace karvo
