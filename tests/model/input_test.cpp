// The input tables: bounds as the file layout indexes them, and a reset that
// restores the load-time state (zeros and blank texts).
#include <gtest/gtest.h>

#include "model/input.h"

namespace karvo {
namespace {

TEST(InputTables, LowerBoundsFollowTheFileLayout) {
  EXPECT_EQ(INPUT.PSFROM.lower(1), 0);
  EXPECT_EQ(INPUT.PSFROM.upper(1), 20);
  EXPECT_EQ(INPUT.NPYRAW.lower(1), 0);
  EXPECT_EQ(INPUT.PYRAW1.upper(2), 49);
  EXPECT_EQ(INPUT.MCMOM.upper(2), 399);
  EXPECT_EQ(INPUT.PYPRT.upper(1), 25);
  EXPECT_EQ(INPUT.SMPDEP.upper(0), 28);
}

TEST(InputTables, ResetClearsValuesTextsAndLargeTables) {
  INPUT.NLCASE = 3;
  INPUT.CAPLEN = 12.5;
  INPUT.CLOAD(100, 100, 9) = 7.0;
  INPUT.MCMOM(150, 25, 399) = 1.0;  // a renewed (large) table
  INPUT.SECNAM(1).set("PIPE24");
  INPUT.TITLE.set("A TITLE");
  INPUT.reset();
  EXPECT_EQ(INPUT.NLCASE, 0);
  EXPECT_EQ(INPUT.CAPLEN, 0.0);
  EXPECT_EQ(INPUT.CLOAD(100, 100, 9), 0.0);
  EXPECT_EQ(INPUT.MCMOM(150, 25, 399), 0.0);
  EXPECT_EQ(std::string(INPUT.SECNAM(1).c, 80), std::string(80, ' '));
  EXPECT_EQ(INPUT.TITLE.trimmed_length(), 0u);
}

}  // namespace
}  // namespace karvo
