// Section properties at a point along the pile.
#include <gtest/gtest.h>

#include "model/prepared.h"
#include "model/storage.h"
#include "soil/soil.h"
#include "soil/soil_fixture.h"

namespace karvo {
namespace {

class SectionLookup : public ::testing::Test {
 protected:
  void SetUp() override {
    test::soil_setup();
    // Property 3: head of group 2 at x = 100; sections 0-120 (diameter 24 -> 36),
    // 120-360 (36 -> 36), with per-section codes.
    WORK.XHEAD(2) = 100.0;
    PREP.PLEN(3) = 360.0;
    PREP.NSECP(3) = 2;
    PREP.SECTOP(3, 1) = 0.0;
    PREP.SECBOT(3, 1) = 120.0;
    PREP.SECTOP(3, 2) = 120.0;
    PREP.SECBOT(3, 2) = 360.0;
    PREP.DIATOP(3, 1) = 24.0;
    PREP.DIABOT(3, 1) = 36.0;
    PREP.DIATOP(3, 2) = 36.0;
    PREP.DIABOT(3, 2) = 30.0;
    PREP.EIZTOP(3, 1) = 1.0e9;
    PREP.EIZBOT(3, 1) = 2.0e9;
    PREP.EIZTOP(3, 2) = 3.0e9;
    PREP.EIZBOT(3, 2) = 4.0e9;
    PREP.ESTOP(3, 1) = 29.0e6;
    PREP.ESTOP(3, 2) = 4.0e6;
    PREP.ISHAPE(3, 1) = 1;
    PREP.ISHAPE(3, 2) = 2;
    PREP.set_section_sentinels();
  }
  void TearDown() override { test::soil_teardown(); }
};

TEST_F(SectionLookup, LinearRuleAndBoundaries) {
  struct c_t { double s, dia, eiz; } cases[] = {
      {-10.0, 24.0, 1.0e9},   // above the head: top of section 1
      {0.0, 24.0, 1.0e9},
      {60.0, 30.0, 1.5e9},    // middle of section 1
      {120.0, 36.0, 2.0e9},   // boundary: bottom of the upper section
      {240.0, 33.0, 3.5e9},   // middle of section 2
      {360.0, 30.0, 4.0e9},
      {400.0, 30.0, 4.0e9},   // below the tip: bottom of the last section
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(PDIAM(2, 3, 100.0 + c.s), c.dia) << c.s;
    EXPECT_DOUBLE_EQ(PEIZ(2, 3, 100.0 + c.s), c.eiz) << c.s;
  }
}

TEST_F(SectionLookup, SectionRulesAtABoundary) {
  // by bottoms: the upper section; by tops: the lower section
  EXPECT_EQ(PSHAPE(2, 3, 220.0), 1);
  EXPECT_DOUBLE_EQ(PEMOD(2, 3, 220.0), 4.0e6);
  EXPECT_EQ(PSHAPE(2, 3, 219.0), 1);
  EXPECT_DOUBLE_EQ(PEMOD(2, 3, 219.0), 29.0e6);
  EXPECT_EQ(PSHAPE(2, 3, 50.0), 1);           // above the head
  EXPECT_DOUBLE_EQ(PEMOD(2, 3, 50.0), 29.0e6);
  EXPECT_EQ(PSHAPE(2, 3, 1000.0), 2);         // below the tip
  EXPECT_DOUBLE_EQ(PEMOD(2, 3, 1000.0), 4.0e6);  // beyond the sentinel: last section
}

TEST_F(SectionLookup, SentinelAndSmallDiameter) {
  EXPECT_DOUBLE_EQ(PREP.SECTOP(3, 3), 360.0 * 1.2000000476837158);
  EXPECT_DOUBLE_EQ(PREP.EIZTOP(3, 3), 3.0e9);
  // A zero diameter (tabulated or reached by interpolation) gives the top
  // diameter of the last section.
  PREP.DIATOP(3, 1) = 0.0;
  PREP.DIABOT(3, 1) = 0.0;
  EXPECT_DOUBLE_EQ(PDIAM(2, 3, 160.0), 36.0);
}

TEST_F(SectionLookup, SingleAndZeroLengthSections) {
  PREP.NSECP(4) = 1;
  PREP.PLEN(4) = 0.0;
  PREP.SECTOP(4, 1) = 0.0;
  PREP.SECBOT(4, 1) = 0.0;  // zero length: no division by zero
  PREP.DIATOP(4, 1) = 12.0;
  PREP.DIABOT(4, 1) = 18.0;
  EXPECT_DOUBLE_EQ(PDIAM(2, 4, 100.0), 12.0);
  EXPECT_DOUBLE_EQ(PDIAM(2, 4, 200.0), 18.0);
  EXPECT_DOUBLE_EQ(PDIAM(2, 4, 0.0), 12.0);
}

}  // namespace
}  // namespace karvo
