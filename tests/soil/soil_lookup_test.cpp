// Soil values at a depth, averages, warnings and statuses below the tables.
#include <gtest/gtest.h>

#include <cmath>

#include "model/files.h"
#include "model/options.h"
#include "model/prepared.h"
#include "model/storage.h"
#include "runctl/format_items.h"
#include "soil/soil.h"
#include "soil/soil_fixture.h"

namespace karvo {
namespace {

class SoilLookup : public ::testing::Test {
 protected:
  void SetUp() override {
    test::soil_setup();
    // Layer 1, 0-120: c 5 -> 7, gamma 0.03 -> 0.04, J 0.5, k not given.
    // Layer 2, 120-240: c 10, gamma 0.05, phi 30 deg, k 100 -> 200, J 0.25.
    const test::layer_spec L[] = {
        {0, 120, 1, 5, 7, 0.03, 0.04, 0, 0, 0.01, 0.01, 0, 0, 0.5, 0.5},
        {120, 240, 3, 10, 10, 0.05, 0.05, 0.5236, 0.5236, 0, 0, 100, 200, 0.25, 0.25}};
    test::set_profile(L, 2);
  }
  void TearDown() override { test::soil_teardown(); }
};

TEST_F(SoilLookup, LayerCodeAndColumns) {
  EXPECT_EQ(SOILTYP(120.0), 1);  // boundary: upper layer
  EXPECT_EQ(SOILTYP(121.0), 3);
  EXPECT_EQ(SOILTYP(-1.0), 0);
  EXPECT_EQ(SOILTYP(241.0), 0);
  // Doubled depth: the value that is given, else the mean.
  EXPECT_DOUBLE_EQ(SKPY(120.0), 100.0);
  EXPECT_DOUBLE_EQ(SE50(120.0), 0.01);
  EXPECT_DOUBLE_EQ(SJFACT(120.0), 0.375);
  EXPECT_DOUBLE_EQ(SKRM(120.0), 0.375);
  EXPECT_DOUBLE_EQ(SKPY(180.0), 150.0);
  EXPECT_DOUBLE_EQ(SKPY(300.0), 200.0);  // below the table: last value, no report
}

// A node within the tolerance of a layer boundary lies on it: its depth is
// the boundary's to the last bit, so that every lookup then applies its rule
// for a boundary (the layer code of the upper layer, the doubled depth's
// choice of the columns); a node farther away keeps its own depth, and the
// nearest boundary wins where two are within reach.
TEST_F(SoilLookup, NodeWithinToleranceOfABoundaryLiesOnIt) {
  const double tol = NODE_ON_BOUNDARY * 480.0;  // a pile of 480
  const double eps = 120.0 * 4.0e-16;           // a few units of round-off
  for (double x : {120.0 - eps, 120.0 + eps, 120.0 - 0.9 * tol, 120.0 + 0.9 * tol}) {
    EXPECT_EQ(node_depth(x, tol), 120.0) << x;
    EXPECT_EQ(SOILTYP(node_depth(x, tol)), 1) << x;
    EXPECT_DOUBLE_EQ(SKPY(node_depth(x, tol)), 100.0) << x;
  }
  for (double x : {0.5 * tol, 240.0 - 0.5 * tol}) EXPECT_EQ(node_depth(x, tol), std::round(x)) << x;
  for (double x : {120.0 - 2.0 * tol, 120.0 + 2.0 * tol, 60.0}) EXPECT_EQ(node_depth(x, tol), x) << x;
  EXPECT_EQ(node_depth(120.0 + eps, 0.0), 120.0 + eps);  // no tolerance: only the boundary itself
  // The nearest of two boundaries within reach.
  PREP.XLTOP(2) = PREP.XLBOT(1) = 120.0;
  EXPECT_EQ(node_depth(120.0 + 0.3 * tol, 10.0 * tol), 120.0);
  EXPECT_EQ(node_depth(240.0 - 0.3 * tol, 10.0 * tol), 240.0);
}

TEST_F(SoilLookup, CohesionAtBoundaryAndJustBelowTheTable) {
  int st = 0;
  EXPECT_DOUBLE_EQ(SCOHES(120.0, st), 10.0);  // lower layer
  EXPECT_DOUBLE_EQ(SCOHES(60.0, st), 6.0);
  EXPECT_DOUBLE_EQ(SCOHES(240.0 + 1.0e-9, st), 10.0);
  EXPECT_DOUBLE_EQ(SFSMAX(240.0 + 1.0e-9, st), 0.0);
  EXPECT_DOUBLE_EQ(SPHI(240.0 + 1.0e-9, st), 0.5236);
  EXPECT_EQ(st, 0);
  // The axial strength curve and the average cohesion report it.
  EXPECT_EQ(SBPHI(240.0 + 1.0e-9, st), 0.0);
  EXPECT_EQ(st, 27);
  st = 0;
  EXPECT_EQ(SCAVG(240.0 + 1.0e-9, st), 0.0);
  EXPECT_EQ(st, 23);
  EXPECT_EQ(test::file_text(LURUN).find("AVERAGE COHESION"), std::string::npos);
  EXPECT_NE(test::file_text(LURES).find("     INPUT FOR AVERAGE COHESION"), std::string::npos);
}

TEST_F(SoilLookup, WarningBlockAndStatusBelowTheTables) {
  struct c_t { double (*f)(double, int&); int status; const char* text; bool log; } cases[] = {
      {GAMAVG, 22, "     THE VALUE OF X = 0.241E+03IS BEYOND THE EXTENT OF\n"
                   "     THE INPUT CURVE FOR UNIT WEIGHT\n", true},
      {SCOHES, 23, "     THE VALUE OF X = 0.241E+03 IS BEYOND THE EXTENT OF\n"
                   "     THE INPUT FOR COHESION\n", true},
      {SPHI, 24, "     THE VALUE OF X = 0.241E+03 IS BEYOND THE EXTENT OF\n"
                 "     THE INPUT PHI CURVE\n", true},
      {SFSMAX, 25, "     THE VALUE OF X = 0.241E+03 IS BEYOND THE EXTENT OF\n"
                   "     THE INPUT MAXIMUM SKIN FRICTION\n", true},
      {SQTMAX, 26, "     THE VALUE OF X = 0.241E+03IS BEYOND THE EXTENT OF\n"
                   "     THE INPUT MAXIMUM TIP RESISTANCE\n", true},
      {SCAVG, 23, "     THE VALUE OF X = 0.241E+03IS BEYOND THE EXTENT OF THE\n"
                  "     INPUT FOR AVERAGE COHESION\n", false},
  };
  for (const auto& c : cases) {
    test::soil_teardown();
    test::soil_setup();
    const test::layer_spec L[] = {
        {0, 120, 1, 5, 7, 0.03, 0.04, 0, 0, 0.01, 0.01, 0, 0, 0.5, 0.5},
        {120, 240, 3, 10, 10, 0.05, 0.05, 0.5236, 0.5236, 0, 0, 100, 200, 0.25, 0.25}};
    test::set_profile(L, 2);
    int st = 0;
    EXPECT_EQ(c.f(241.0, st), 0.0);
    EXPECT_EQ(st, c.status);
    const std::string block = "\n" + std::string(29, ' ') + "**** WARNING ****\n" + c.text;
    EXPECT_EQ(test::file_text(LURES), block) << c.text;
    const std::string log = test::file_text(LURUN);
    EXPECT_EQ(log.find(block) != std::string::npos, c.log) << c.text;
  }
}

TEST_F(SoilLookup, CohesionReportLinesOnTheRuntimeLog) {
  // The cohesion lookup frames its warning on the runtime log with the depth
  // and the table's limit before it, the point count and last depth after it.
  int st = 0;
  SCOHES(241.0, st);
  const std::string block = "\n" + std::string(29, ' ') + "**** WARNING ****\n" +
                            "     THE VALUE OF X = 0.241E+03 IS BEYOND THE EXTENT OF\n" +
                            "     THE INPUT FOR COHESION\n";
  EXPECT_EQ(test::file_text(LURUN), " " + list_real(241.0) + list_real(240.0 + double(1.0e-8f)) +
                                        "\n" + block + " " + list_int(4) + list_real(240.0) + "\n");
}

TEST_F(SoilLookup, AverageUnitWeightAndCohesion) {
  int st = 0;
  EXPECT_DOUBLE_EQ(GAMAVG(-5.0, st), 0.0);
  EXPECT_DOUBLE_EQ(GAMAVG(0.0, st), 0.03);        // surface: first positive value
  EXPECT_NEAR(GAMAVG(60.0, st), 0.0325, 1e-15);   // mean of the line 0.03 -> 0.035
  EXPECT_NEAR(GAMAVG(180.0, st), (0.035 * 120 + 0.05 * 60) / 180, 1e-15);
  EXPECT_NEAR(SCAVG(60.0, st), 5.5, 1e-13);
  EXPECT_DOUBLE_EQ(SCAVG(0.0, st), 5.0);
  EXPECT_EQ(st, 0);
}

TEST_F(SoilLookup, DefaultModulusFromCohesion) {
  EXPECT_DOUBLE_EQ(SKPYDEF(180.0), 150.0);  // given
  EXPECT_DOUBLE_EQ(SKPYDEF(0.0), 100.0);    // 5 psi
  EXPECT_DOUBLE_EQ(SKPYDEF(-1.0), 0.0);     // above the table
  OPT.IUNITS = 2;
  PREP.SCOH(1) = 100.0;  // 14.5 psi
  EXPECT_DOUBLE_EQ(SKPYDEF(0.0), 1000.0 * 271.5);
}

TEST_F(SoilLookup, NodeCoordinatesAndHypot) {
  WORK.XNODV(7, 1) = 10.0;
  WORK.XNODV(7, 2) = 22.0;
  WORK.XNODP(7, 1) = 10.0;
  WORK.XNODP(7, 2) = 23.0;
  EXPECT_DOUBLE_EQ(XNODEA(7, 0), -2.0);
  EXPECT_DOUBLE_EQ(XNODEB(7, -1), -16.0);
  EXPECT_DOUBLE_EQ(XNODEA(7, 2), 22.0);
  EXPECT_DOUBLE_EQ(HYPOT2(3.0, 4.0), 5.0);
  EXPECT_DOUBLE_EQ(HYPOT2(1.0e-25, 0.0), 0.0);
}

}  // namespace
}  // namespace karvo
