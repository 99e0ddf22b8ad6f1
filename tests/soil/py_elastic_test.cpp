// Elastic subgrade: p = k b y at every deflection, optionally capped at ST b.
#include <gtest/gtest.h>

#include "model/files.h"
#include "model/input.h"
#include "model/options.h"
#include "model/prepared.h"
#include "model/pystate.h"
#include "model/storage.h"
#include "soil/soil.h"
#include "soil/soil_fixture.h"

namespace karvo {
namespace {

constexpr double K = 150.0, B = 24.0;

class Elastic : public ::testing::Test {
 protected:
  void SetUp() override {
    test::soil_setup();
    test::set_english_labels();
    // ST (cohesion column) 0: no limit.
    const test::layer_spec L[] = {{0, 600, 12, 0, 0, 0.03, 0.03, 0, 0, 0, 0, K, K, 0, 0}};
    test::set_profile(L, 1);
    test::set_pile(1, 1, 0.0, 0.0, 11, 60.0, B);
  }
  void TearDown() override { test::soil_teardown(); }
  test::pile_arrays run_all(double y) {
    test::pile_arrays a(11);
    for (int i = 1; i <= 11; ++i) a.Y(i) = y;
    EXPECT_EQ(a.run(1, 1), 0);
    return a;
  }
};

TEST_F(Elastic, LinearAtEveryDeflection) {
  for (double y : {1.0e-20, 1.0e-15, 1.0e-3, 0.5, 3.0, 250.0}) {
    test::pile_arrays a = run_all(y);
    for (int n = 2; n <= 11; ++n) {
      EXPECT_NEAR(-a.PN(n), K * B * y, 1e-12 * K * B * y) << y;
      EXPECT_NEAR(a.ES(n), K * B, 1e-9) << y;
    }
    EXPECT_EQ(a.ES(1), 0.0);  // at the ground surface
    EXPECT_EQ(WORK.PUINT(1, 1), 0.0);
  }
}

TEST_F(Elastic, LimitingPressureAndZeroDeflection) {
  PREP.SCOH(1) = PREP.SCOH(2) = 30.0;  // ST: limit deflection vy = 30/150 = 0.2
  WORK.PFACY(1) = 0.5;
  WORK.YFACY(1) = 2.0;
  struct c_t { double y, p; } cases[] = {{0.1, K * B * 0.1}, {0.2, 30.0 * B}, {1.0, 30.0 * B}};
  for (const auto& c : cases) {
    test::pile_arrays a = run_all(c.y);
    EXPECT_NEAR(-a.PN(4), 0.5 * c.p, 1e-9) << c.y;
    EXPECT_NEAR(a.ES(4), 0.5 * c.p / (2.0 * c.y), 1e-9) << c.y;
  }
  test::pile_arrays z = run_all(0.0);
  EXPECT_NEAR(z.ES(4), K * B / 2.0, 1e-9);  // b k / YFACY, without the p-multiplier
  EXPECT_EQ(z.PN(4), 0.0);
}

// The limit deflection is vy = ST / k whatever the sign of k: a negative k
// puts it below zero, so every deflection is at or beyond it and p = b ST.
// With k = 0 it is never reached (p = b k v = 0).
TEST_F(Elastic, LimitDeflectionOfANonPositiveModulus) {
  PREP.SCOH(1) = PREP.SCOH(2) = 30.0;
  PREP.SKMOD(1) = PREP.SKMOD(2) = -150.0;
  for (double y : {0.1, 2.0}) {
    test::pile_arrays a = run_all(y);
    EXPECT_NEAR(-a.PN(4), 30.0 * B, 1e-9) << y;
    EXPECT_NEAR(a.ES(4), 30.0 * B / y, 1e-9) << y;
  }
  test::pile_arrays z = run_all(0.0);  // zero deflection: the modulus b k, p = b ST
  EXPECT_NEAR(z.ES(4), -150.0 * B, 1e-9);
  EXPECT_NEAR(z.PN(4), 30.0 * B, 1e-9);
  PREP.SKMOD(1) = PREP.SKMOD(2) = 0.0;
  test::pile_arrays a = run_all(0.1);
  EXPECT_EQ(a.PN(4), 0.0);
}

TEST_F(Elastic, DefaultPointsAndNoPrintingInKeepMode) {
  PYST.KPYOUT = 1;
  PYST.KPYKEEP = 1;
  OPT.KPYOP = 1;
  WORK.NDLAY2(1, 1) = 1;
  WORK.XNODV(1, 1) = 120.0;
  run_all(0.0);
  EXPECT_EQ(PYST.KPYCODE, 6);
  // 0.003125 widths (a single-precision constant) per point
  EXPECT_NEAR(PYST.PYKY[17], 16 * 0.003125 * B, 1e-7);
  EXPECT_NEAR(PYST.PYKP[17], K * B * PYST.PYKY[17], 1e-9);
  PREP.SCOH(1) = PREP.SCOH(2) = 30.0;
  run_all(0.0);
  EXPECT_NEAR(PYST.PYKY[11], 0.2, 1e-12);  // the limit at the eleventh point
  EXPECT_NEAR(PYST.PYKP[11], 30.0 * B, 1e-9);
  EXPECT_EQ(test::file_text(LUECHO), "");
  EXPECT_EQ(test::file_text(LUPLOT), "");
}

TEST_F(Elastic, PrintHeading) {
  PYST.KPYOUT = 1;
  OPT.KPYOP = 1;
  PYST.NPYUSR = 1;
  PYST.IPYREQ = 2;
  INPUT.PYPRT(2, 1) = 0.5;
  WORK.NDLAY2(1, 1) = 1;
  WORK.XNODV(1, 1) = 120.0;
  run_all(0.0);
  const std::string echo = test::file_text(LUECHO);
  const std::string head =
      "\n"
      "          DEPTH BELOW GS     DIAM        ST           ES\n"
      "                FT            IN      LBS/IN**2     LBS/IN**3 \n"
      "               10.00         24.000   0.00E+00      0.15E+03\n"
      "\n"
      "                                      Y                   P\n"
      "                                      IN               LBS/IN\n";
  EXPECT_EQ(echo.substr(0, head.size()), head);
  const std::string plot = test::file_text(LUPLOT);
  EXPECT_NE(plot.find("  \n"), std::string::npos);  // (1P,1X,2(G15.8,2X)): trailing blanks
}

}  // namespace
}  // namespace karvo
