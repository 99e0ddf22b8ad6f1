// Report banner, file-name block and date header.
#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

#include "model/files.h"
#include "runctl/channels.h"
#include "runctl/headers.h"
#include "runctl/reader_support.h"
#include "scratch_dir.h"

namespace karvo {
namespace {

// A name without a directory gets the current one, and the directory keeps its closing slash, so
// directory, base and extension join without a separator. The six characters of the extension
// include its dot: ".longextension" becomes ".longe".
TEST(Headers, FileNameParts) {
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  file_name_parts p = split_file_name("case.inp");  // relative: the current directory
  EXPECT_EQ(p.drive, "");
  EXPECT_EQ(p.dir, std::string(cwd) + "/");
  EXPECT_EQ(p.base, "case");
  EXPECT_EQ(p.ext, ".inp");
  p = split_file_name("/data/run/results");  // no extension
  EXPECT_EQ(p.dir, "/data/run/");
  EXPECT_EQ(p.base, "results");
  EXPECT_EQ(p.ext, "");
  p = split_file_name("/a/b.longextension");  // the extension field holds 6 characters
  EXPECT_EQ(p.ext, ".longe");
}

TEST(Headers, DateLineAndShortVersion) {
  const std::string path = (test::scratch_dir("karvo_hdr") / "date.run").string();
  chan_open(LURUN, path, open_kind::emptied);
  write_date_header(LURUN, 2019, 3, 5, 9, 41, 7);
  write_date_header(LURUN, 2019, 0, 5, 9, 41, 7);  // no month: four lines only
  FILES.VERTXT.set("2.1");
  write_runtime_version(LURUN);
  chan_close(LURUN);
  const std::string t = test::slurp(path);
  std::remove(path.c_str());
  EXPECT_EQ(test::line_of(t, 1), "     " + std::string(73, '-'));
  EXPECT_EQ(test::line_of(t, 2), std::string(26, ' ') + "Time and Date of Analysis");
  EXPECT_EQ(test::line_of(t, 4), "");
  EXPECT_EQ(test::line_of(t, 5), std::string(15, ' ') + "Date:  March 05, 2019     Time:  09:41:07");
  EXPECT_EQ(test::line_of(t, 6), "     " + std::string(73, '-'));
  EXPECT_EQ(test::line_of(t, 9), "");
  EXPECT_EQ(test::line_of(t, 10), "");  // the version lines follow at once
  // The version is padded with blanks to 12 columns, as in the report banner below, where 1.0.0 is
  // followed by fewer blanks.
  EXPECT_EQ(test::line_of(t, 11), std::string(10, ' ') + "  KARVO for Windows, Version 2.1         ");
}

TEST(Headers, BannerAndFileNamesInTheReports) {
  const test::reader_run r = test::run_reader(test::make_deck(test::deck_spec()));
  ASSERT_EQ(r.istat, 0);
  const std::string res = r.results;
  EXPECT_EQ(test::line_of(res, 1), "     " + std::string(73, '='));
  EXPECT_EQ(test::line_of(res, 3), std::string(20, ' ') + "  KARVO for Windows, Version 1.0.0       ");
  EXPECT_EQ(test::line_of(res, 5), std::string(20, ' ') + "   Analysis of A Group of Piles ");
  EXPECT_EQ(test::line_of(res, 6), std::string(20, ' ') + "Subjected to Axial and Lateral Loading ");
  EXPECT_EQ(test::line_of(res, 11), "     Path to file locations      : " + r.dir + "/");
  EXPECT_EQ(test::line_of(res, 12), "     Name of input data file     : case.inp");
  EXPECT_EQ(test::line_of(res, 17), "     Name of runtime file        : case.run");
  EXPECT_EQ(test::line_of(res, 21), std::string(26, ' ') + "Time and Date of Analysis");
  const std::string sum = test::slurp(r.dir + "/case.sum");
  EXPECT_EQ(test::line_of(sum, 11), "     " + std::string(73, '-'));  // banner, then the date
  const std::string data = test::slurp(r.dir + "/case.data");
  EXPECT_EQ(test::line_of(data, 25), "");  // the empty line after the date header
  // Only 15 blanks and "Date: " are compared, 21 characters in all, because the text after them is
  // the date itself.
  EXPECT_EQ(test::line_of(data, 24).substr(0, 21), std::string(15, ' ') + "Date: ");
}

}  // namespace
}  // namespace karvo
