// Tables G, H and I with user curves only: the copies the analysis reads
// (p and y of a user p-y curve swap their places) and the echo layout.
#include <gtest/gtest.h>

#include "echo/echo_stages.h"
#include "model/curvetab.h"
#include "prep_fixture.h"

namespace karvo {
namespace {

class CurveTables : public test::prep_test {};

TEST_F(CurveTables, UserCurvesAreCopiedAndEchoed) {
  input_tables& t = INPUT;
  OPT.NPILE = 1;
  OPT.KPYUSR = OPT.IOPTLS = OPT.IOPTTR = 1;
  t.NPYSET = 1;
  t.NPYRAW(1, 0) = 1;
  t.NPYRAW(1, 1) = 2;
  t.PYRAW1(1, 1, 0) = 120.0;                               // depth, inches
  t.PYRAW1(1, 1, 1) = 0.0, t.PYRAW2(1, 1, 1) = 0.0;        // p, y
  t.PYRAW1(1, 1, 2) = 50.0, t.PYRAW2(1, 1, 2) = 0.5;
  t.NLSUSR = 1;
  t.LSUNP(1) = 2;
  t.LSUL(1, 2) = 2000.0, t.LSUD(1, 2) = 0.25;              // load, settlement
  t.NTRUSR = 1;
  t.TRUNP(1) = 2;
  t.TRUT(1, 2) = 3000.0, t.TRUA(1, 2) = 0.01;              // torque, rotation
  WORK.ILSCRV(1) = WORK.ITRCRV(1) = 1;                     // user curves: nothing generated
  int st = 0;
  echo_curve_tables(st);
  ASSERT_EQ(st, 0);
  EXPECT_EQ(PREP.PYUY(1, 1, 2), 0.5);
  EXPECT_EQ(PREP.PYUP(1, 1, 2), 50.0);
  EXPECT_EQ(PREP.PYUY(1, 1, 0), 120.0);
  EXPECT_EQ(CURVT.LSDTAB(1, 2), 0.25);
  EXPECT_EQ(CURVT.LSLTAB(1, 2), 2000.0);
  EXPECT_EQ(CURVT.TRATAB(1, 2), 0.01);
  EXPECT_EQ(CURVT.TRTTAB(1, 2), 3000.0);
  EXPECT_EQ(WORK.ILSCRV(1), 1);
  EXPECT_TRUE(lines(LUPLOT).empty());
  const std::vector<std::string> v = lines(LUECHO);
  const int g = find(v, "     * TABLE G *   INPUT P-Y CURVES");
  ASSERT_GE(g, 3);
  EXPECT_EQ(v[g - 1], "");
  // The depth line (10 ft) ends with its label; a line of one blank follows.
  const int c = find(v, "        CURVE       1      DISTANCE FROM ORIGIN (X-COORD.)");
  ASSERT_GT(c, g);
  EXPECT_EQ(v[c].substr(v[c].size() - 13), "   10.0000 FT");
  EXPECT_EQ(v[c + 1], " ");
  // Table H: the user heading, an empty line, the count; Table I: the two
  // lines follow each other.
  const int h = find(v, "     USER DEFINED AXIAL LOAD-DISPLACEMENT CURVES");
  ASSERT_GT(h, c);
  EXPECT_EQ(v[h + 1], "");
  EXPECT_EQ(v[h + 2], "       NUM OF CURVES  1");
  EXPECT_EQ(v[h + 6], "       DISPLACEMENT, IN       AXIAL LOAD,LBS");
  const int i = find(v, "     USER DEFINED TORQUE-ROTATION CURVE");
  ASSERT_GT(i, h);
  EXPECT_EQ(v[i - 2], "     * TABLE I *   TORS. MOM. VS ANGLE ROT. ");
  EXPECT_EQ(v[i + 1], "       NUM OF CURVES  1");
  EXPECT_EQ(v[i + 5], "         ROT. ANGLE,Rad.     TORS.MOMEN,LBS-IN");
}

}  // namespace
}  // namespace karvo
