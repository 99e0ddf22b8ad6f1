// Vuggy limestone: the segments of the curve computed by hand, the plateau
// beyond y2, independence of depth, zero strength and the layer integral.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "model/files.h"
#include "model/options.h"
#include "model/prepared.h"
#include "model/pystate.h"
#include "model/storage.h"
#include "runctl/fieldwriters.h"
#include "soil/py_test_pile.h"
#include "soil/soil_fixture.h"

namespace karvo {
namespace {

constexpr double D = 24.0;  // pile diameter

class Vuggy : public ::testing::Test {
 protected:
  void SetUp() override {
    test::soil_setup();
    // qu 2000: su 1000, Ki 2e6, y1 0.0096, p1 19200, y2 0.0096 + 4800/1e5 = 0.0576.
    const test::layer_spec L[2] = {{0, 120, 6, 2000, 2000, 0.08, 0.08, 0, 0, 0.0005, 0.0005, 0, 0, 0, 0},
                                   {120, 600, 6, 2000, 2000, 0.08, 0.08, 0, 0, 0.0005, 0.0005, 0, 0, 0, 0}};
    test::set_profile(L, 2);
    test::set_pile(1, 1, 0.0, 0.0, 51, 12.0, D);
  }
  void TearDown() override { test::soil_teardown(); }
  int st = 0;
};

TEST_F(Vuggy, SegmentsAndPlateau) {
  struct row {
    double v, p, es;
  };
  const row rows[] = {
      {0.0, 0.0, 2.0e6},                   // zero deflection: Ki
      {0.005, 10000.0, 2.0e6},             // first segment
      {0.0096, 19200.0, 19200.0 / 0.0096}, // at y1 the second segment starts at p1
      {0.03, 21240.0, 21240.0 / 0.03},     // 19200 + 1e5 (0.03 - 0.0096)
      {0.0576, 24000.0, 24000.0 / 0.0576}, // at y2: b su
      {0.2, 24000.0, 24000.0 / 0.2},       // beyond: the plateau
  };
  for (const row& r : rows) {
    test::gen_arrays a(51);
    a.fill_y(r.v);
    a.call(PYVUGGY, 1, 1, st, 1, 1);
    a.call(PYVUGGY, 1, 2, st, 1, 1);
    ASSERT_EQ(st, 0);
    for (int n : {2, 6, 11, 30, 51}) {  // every depth: the same curve
      EXPECT_NEAR(-a.P(n), r.p, 1e-3) << r.v << " node " << n;
      EXPECT_NEAR(a.ES(n), r.es, 1e-6 * r.es) << r.v << " node " << n;
    }
  }
  EXPECT_EQ(WORK.PUINT(1, 1), 0.0);  // nothing for the layers below
  EXPECT_EQ(WORK.PUINT(1, 2), 0.0);
}

TEST_F(Vuggy, ZeroStrengthGivesZeroCurve) {
  for (int j = 1; j <= 4; ++j) PREP.SCOH(j) = 0.0;
  for (double v : {0.0, 0.005, 0.2}) {
    test::gen_arrays a(51);
    a.fill_y(v);
    a.call(PYVUGGY, 1, 1, st, 1, 1);
    ASSERT_EQ(st, 0);
    EXPECT_EQ(a.ES(5), 0.0) << v;
    EXPECT_EQ(a.P(5), 0.0) << v;
  }
}

// Keep mode: 17 points from 0 to 16 y2/15, the last two on the plateau.
TEST_F(Vuggy, KeepModeDefaultPoints) {
  OPT.KPYOP = 1;
  PYST.KPYOUT = 1;
  PYST.KPYKEEP = 1;
  WORK.NDLAY1(1, 1) = WORK.NDLAY2(1, 1) = 5;
  test::gen_arrays a(51);
  a.call(PYVUGGY, 1, 1, st, 1, 1);
  ASSERT_EQ(st, 0);
  const double y2 = 0.0576;
  for (int k = 1; k <= 17; ++k) {
    const double v = (k - 1) * y2 / 15.0;
    const double p = v < 0.0096 ? 2.0e6 * v : v < y2 ? 19200.0 + 1.0e5 * (v - 0.0096) : 24000.0;
    EXPECT_NEAR(PYST.PYKY[k], v, 1e-6 * y2) << k;
    EXPECT_NEAR(PYST.PYKP[k], p, 1e-6 * 24000.0) << k;
  }
  EXPECT_EQ(PYST.KPYCODE, 6);
}

// Print mode: heading with the unit labels, su in the "C" column, points.
TEST_F(Vuggy, PrintLines) {
  test::set_english_labels();
  OPT.KPYOP = 1;
  PYST.KPYOUT = 1;
  PYST.KPYKEEP = 0;
  WORK.NDLAY1(1, 1) = WORK.NDLAY2(1, 1) = 5;  // 4 ft
  test::gen_arrays a(51);
  a.call(PYVUGGY, 1, 1, st, 1, 1);
  const std::string echo = test::file_text(LUECHO);
  const std::string head = "\n" + std::string(10, ' ') + "DEPTH BELOW GS     DIAM        C       \n" +
                           std::string(16, ' ') + "FT" + std::string(12, ' ') + "IN     LBS/IN**2 \n" +
                           std::string(16, ' ') + "4.00         24.000   0.1E+04\n";
  EXPECT_NE(echo.find(head), std::string::npos) << echo;
  // Point 2 at y2/15 = 0.00384 on the first segment: 7680.
  EXPECT_NE(echo.find("\n" + std::string(21, ' ') + real_field(20, 5, 0.0576 / 15.0) +
                      real_field(20, 5, 2.0e6 * 0.0576 / 15.0)),
            std::string::npos);
  const std::string plot = test::file_text(LUPLOT);
  // (1P,1X,2(G15.8,2X)): zero in fixed form, then E or fixed by magnitude.
  EXPECT_NE(plot.find("\n   0.0000000        0.0000000      \n"), std::string::npos) << plot;
  EXPECT_NE(plot.find("\n  3.84000031E-03    7680.0006      \n"), std::string::npos) << plot;
}

}  // namespace
}  // namespace karvo
