// End of the run with two pile groups: the printed curves of a request, then
// the export header and, per group in order, the section and p-y blocks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/control.h"
#include "soil/curve_fixture.h"

namespace karvo {
namespace {

class run_curves : public test::curve_fixture {};

TEST_F(run_curves, TableNThenTheExportBlocksOfEveryGroup) {
  set_layer(1, 0.0, 720.0, 1);
  set_pile(1, 1, 0.0, 0.0);
  set_pile(2, 1, 0.0, 0.0);
  WORK.YCOOR(2) = 72.0;
  add_request(2, 120.0, {0.6});
  INPUT.NEXINC = 4;
  OPT.IEXPRT = 1;
  OPT.KPYOP = 0;
  open_export(false);
  int kpy = 1, st = 0;
  RUNCASES(kpy, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(OPT.KPYOP, 0);

  // The printed curve: p(y50) = pu / 2 = 234 lb/in at 10 ft.
  const auto echo = lines(LUECHO);
  ASSERT_GE(echo.size(), 6u);
  EXPECT_EQ(echo[5], "     * TABLE N *   PRINTED P-Y CURVES");
  int points = 0;
  for (const std::string& s : echo) {
    if (s.size() >= 61 && s.substr(0, 21) == std::string(21, ' ') && s.find_first_not_of(' ') == 34) {
      ++points;
      EXPECT_NEAR(std::stod(s.substr(41, 20)), 234.0, 1e-3);
    }
  }
  EXPECT_EQ(points, 1);

  // Export: header, then per group kind 0 (14 records in 3-D with 4
  // segments: header, length, head, 3 rows, 4 x 2), kind 1 (header and 5
  // stations of 1 + 1 + 33 records), kinds 2 and 3 (header and 5 stations of
  // 1 + 1 + 19 records).
  const auto crv = lines(LUCURV);
  const std::size_t kind0 = 14, kind1 = 1 + 5 * 35, kind23 = 1 + 5 * 21;
  const std::size_t group = kind0 + kind1 + 2 * kind23;
  ASSERT_EQ(crv.size(), 1 + 2 * group);
  EXPECT_EQ(crv[0], "         2         3         1");
  EXPECT_EQ(crv[1], "         1         4         0");
  EXPECT_EQ(crv[1 + kind0], "         1         5         1");
  EXPECT_EQ(crv[1 + kind0 + kind1], "         1         5         2");
  EXPECT_EQ(crv[1 + kind0 + kind1 + kind23], "         1         5         3");
  EXPECT_EQ(crv[1 + group], "         2         4         0");
  EXPECT_EQ(crv[1 + group + kind0], "         2         5         1");
  // Group 2's head coordinates.
  EXPECT_EQ(crv[1 + group + 2].substr(26, 16), "   72.000000    ");
}

}  // namespace
}  // namespace karvo
