// The flexibility example through the host runner: every degree of freedom
// measured at three levels of the service load, the stiffness of each level
// printed, and the secant stiffness of soft clay over sand falling as the
// load grows.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "runctl/rundir.h"
#include "runner_env.h"

namespace karvo {
namespace {

using test::read_file;
using test::read_lines;

class flexibility_example : public test::run_dir {};

TEST_F(flexibility_example, StiffnessOfEveryLevelFallsAsTheLoadGrows) {
  test::write_file(dir_ / "ex.inp", read_file(std::string(KARVO_SOURCE_DIR) + "/examples/group3d_flexibility.inp"));
  ASSERT_EQ(std::system((test::runner_env() + KARVO_RUNNER + " ex.inp > runner.out 2>&1").c_str()), 0);
  int completed = 0;
  for (const std::string& s : read_lines(dir_ / "ex.sta")) completed += s == "    1 ANALYSIS COMPLETED";
  EXPECT_EQ(completed, 6 * 3 + 1);
  const std::string res = read_file(dir_ / "ex.res");
  EXPECT_NE(res.find("     * PILE CAP STIFFNESS ESTIMATION *"), std::string::npos);
  EXPECT_EQ(res.find("WERE NOT ESTIMATED"), std::string::npos);
  EXPECT_EQ(res.find("SINGULAR"), std::string::npos);
  // Diagonal stiffnesses of the three levels from the results data file.
  const auto dat = read_lines(dir_ / "ex.dat");
  std::vector<std::vector<double>> diag;
  for (std::size_t i = 0; i + 1 < dat.size(); ++i) {
    if (dat[i].rfind("       N:    ", 0) != 0) continue;
    std::istringstream in(dat[i + 1]);
    std::vector<double> v;
    for (double x; in >> x;) v.push_back(x);
    diag.push_back(v);
  }
  ASSERT_EQ(diag.size(), 3u);
  for (int i = 0; i < 6; ++i) {
    EXPECT_GT(diag[0][std::size_t(i)], 0.0) << i;
    EXPECT_GT(diag[0][std::size_t(i)], diag[2][std::size_t(i)]) << i;
  }
}

}  // namespace
}  // namespace karvo
