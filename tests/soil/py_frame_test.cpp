// The generator frame: multipliers, depth factors, minimum deflection, soil
// movement, ground, cap pass, modes and the mends of out-of-range nodes.
// Soft clay (static) serves as the model: p = 0.5 pu (y/y50)^(1/3).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "model/files.h"
#include "model/input.h"
#include "model/options.h"
#include "model/prepared.h"
#include "model/pystate.h"
#include "model/storage.h"
#include "runctl/fieldwriters.h"
#include "runctl/format_items.h"
#include "soil/pyframe.h"
#include "soil/soil.h"
#include "soil/soil_fixture.h"

namespace karvo {
namespace {

constexpr double C = 5.0, GAM = 0.03, E50 = 0.01, B = 24.0;
constexpr double Y50 = 2.5 * E50 * B;

double pu_at(double z, double b = B) { return std::min(3.0 + GAM * z / C + 0.5 * z / b, 9.0) * C * b; }
double p_static(double z, double y, double b = B) {
  const double y50 = 2.5 * E50 * b;
  return y >= 8 * y50 ? pu_at(z, b) : 0.5 * pu_at(z, b) * std::cbrt(y / y50);
}

class Frame : public ::testing::Test {
 protected:
  void SetUp() override {
    test::soil_setup();
    test::set_english_labels();
    PYST.KLOAD = 1;
    const test::layer_spec L[] = {{-200, 600, 1, C, C, GAM, GAM, 0, 0, E50, E50, 0, 0, 0.5, 0.5}};
    test::set_profile(L, 1);
    test::set_pile(1, 1, 0.0, 0.0, 11, 60.0, B);
  }
  void TearDown() override { test::soil_teardown(); }
  test::pile_arrays run_all(double y, int expect_status = 0) {
    test::pile_arrays a(11);
    for (int i = 1; i <= 11; ++i) a.Y(i) = y;
    EXPECT_EQ(a.run(1, 1), expect_status);
    return a;
  }
};

TEST_F(Frame, GroupMultipliersAndDepthFactors) {
  WORK.PFACY(1) = 0.5;
  WORK.YFACY(1) = 2.0;
  OPT.KRFDEP = 1;
  WORK.IRFLSET(1) = 1;
  INPUT.NRFPT(1) = 3;
  const double dep[] = {50, 100, 400}, rp[] = {1.0, 0.5, 0.8}, ry[] = {1.0, 1.0, 2.0};
  for (int j = 1; j <= 3; ++j) {
    INPUT.RFDEP(1, j) = dep[j - 1];
    INPUT.RFP(1, j) = rp[j - 1];
    INPUT.RFY(1, j) = ry[j - 1];
  }
  const double y = 1.0;
  test::pile_arrays a = run_all(y);
  struct c_t { int node; double pf, yf; } cases[] = {
      {2, 0.9, 1.0},                            // x = 60: between points 1 and 2
      {6, 0.5 + 0.3 * 200.0 / 300.0, 1.0 + 200.0 / 300.0},  // x = 300
      {8, 1.0, 1.0},                            // x = 420: below the set
  };
  for (const auto& c : cases) {
    const double z = 60.0 * (c.node - 1);
    const double p = p_static(z, y);
    EXPECT_NEAR(a.ES(c.node), p * 0.5 / (y * 2.0) * c.pf / c.yf, 1e-9) << c.node;
    EXPECT_NEAR(a.PN(c.node), -p * 0.5 * c.pf, 1e-9) << c.node;
  }
  // At a table depth exactly: that point's factors.
  int set = 0;
  double pf = 0, yf = 0;
  RFDEPTH(1, set, 100.0, pf, yf);
  EXPECT_EQ(set, 1);
  EXPECT_EQ(pf, 0.5);
  RFDEPTH(1, set, 400.0, pf, yf);
  EXPECT_EQ(yf, 2.0);
  RFDEPTH(1, set, 49.0, pf, yf);
  EXPECT_EQ(pf, 1.0);
}

TEST_F(Frame, MinimumDeflectionAndSign) {
  test::pile_arrays a = run_all(0.0);
  const double pu = pu_at(120.0);
  EXPECT_NEAR(a.ES(3), 0.5 * pu / Y50 * std::pow(Y50 / 1.0e-14, 2.0 / 3.0), 1e-6 * a.ES(3));
  EXPECT_EQ(a.PN(3), 0.0);
  test::pile_arrays b = run_all(-1.0);  // a negative deflection gets a positive reaction
  EXPECT_NEAR(b.PN(3), p_static(120.0, 1.0), 1e-9);
}

TEST_F(Frame, SoilMovementGivesTheRelativeDeflection) {
  WORK.NSMNOD(1) = 1;
  test::pile_arrays a(11);
  for (int i = 1; i <= 11; ++i) {
    a.Y(i) = 1.7;
    a.YS1(i) = 0.3;
    a.YS2(i) = 0.4;  // |ys| = 0.5
  }
  ASSERT_EQ(a.run(1, 1), 0);
  const double p = p_static(240.0, 1.2);
  EXPECT_NEAR(a.ES(5), p / 1.2, 1e-9);
  EXPECT_NEAR(a.PM(5), a.ES(5) * 0.5, 1e-9);
  EXPECT_NEAR(a.PN(5), -p, 1e-9);
}

TEST_F(Frame, NodesAtAndAboveTheGround) {
  WORK.GROUND(1) = 120.0;  // ground at node 3
  test::pile_arrays a(11);
  for (int i = 1; i <= 11; ++i) {
    a.Y(i) = 1.0;
    a.ES(i) = -1.0;  // what the caller left
  }
  ASSERT_EQ(a.run(1, 1), 0);
  EXPECT_EQ(a.ES(1), 0.0);   // above the ground: cleared
  EXPECT_EQ(a.ES(2), 0.0);
  EXPECT_EQ(a.ES(3), -1.0);  // exactly at the ground: not evaluated
  EXPECT_NEAR(a.ES(4), p_static(60.0, 1.0), 1e-9);
  EXPECT_DOUBLE_EQ(WORK.XGSURF(1), 120.0);  // relative to node 1 on return
}

TEST_F(Frame, CapPassUsesTheCapWidthWithoutMultipliers) {
  OPT.KCAPEMB = 1;
  INPUT.CAPWID = 120.0;
  WORK.GROUND(1) = -12.0;  // ground 12 in above the head
  WORK.PFACY(1) = 0.5;
  test::pile_arrays a = run_all(1.0);
  EXPECT_NEAR(WORK.PCAP(1), p_static(12.0, 1.0, 120.0), 1e-9);
  EXPECT_NEAR(a.ES(1), p_static(12.0, 1.0) * 0.5, 1e-9);  // the node pass overwrites node 1
  OPT.KCAPEMB = 2;  // the cap pass still runs but stores nothing
  WORK.PCAP(1) = -3.0;
  run_all(1.0);
  EXPECT_EQ(WORK.PCAP(1), -3.0);
}

// Ground 200 in (more than three increments) above the head: the layer
// starts at the imaginary node -2 above the head, as the pile layout leaves
// it; the cap pass still evaluates the head, at its depth below the ground.
TEST_F(Frame, CapPassUnderADeeplyEmbeddedCap) {
  OPT.KCAPEMB = 1;
  INPUT.CAPWID = 120.0;
  WORK.GROUND(1) = -200.0;
  WORK.NDLAY1(1, 1) = -2;
  test::pile_arrays a = run_all(1.0);
  EXPECT_NEAR(WORK.PCAP(1), p_static(200.0, 1.0, 120.0), 1e-9);
  EXPECT_NEAR(a.ES(1), p_static(200.0, 1.0), 1e-9);  // the node pass overwrites node 1
  EXPECT_NEAR(a.ES(2), p_static(260.0, 1.0), 1e-9);
  // The cap as an extra pile stores nothing, and the nodes are those of a
  // free cap.
  OPT.KCAPEMB = 2;
  WORK.PCAP(1) = -3.0;
  test::pile_arrays b = run_all(1.0);
  EXPECT_EQ(WORK.PCAP(1), -3.0);
  OPT.KCAPEMB = 0;
  test::pile_arrays c = run_all(1.0);
  for (int i = 1; i <= 11; ++i) {
    EXPECT_EQ(a.ES(i), c.ES(i)) << i;
    EXPECT_EQ(b.ES(i), c.ES(i)) << i;
    EXPECT_EQ(a.PN(i), c.PN(i)) << i;
  }
}

TEST_F(Frame, InactiveLayerAndTipOnlyLayer) {
  // Two layers: the second holds only the tip node (x = 600).
  const test::layer_spec L[] = {{-200, 500, 1, C, C, GAM, GAM, 0, 0, E50, E50, 0, 0, 0.5, 0.5},
                                {500, 700, 1, C, C, GAM, GAM, 0, 0, E50, E50, 0, 0, 0.5, 0.5}};
  test::set_profile(L, 2);
  WORK.NDLAY1(1, 1) = 1;
  WORK.NDLAY2(1, 1) = 10;
  WORK.NDLAY1(1, 2) = 11;
  WORK.NDLAY2(1, 2) = 11;
  run_all(1.0);
  // The tip node carries one node spacing (60), taken from nodes 1 and 2.
  EXPECT_NEAR(WORK.PUINT(1, 2), 60.0 * pu_at(600.0), 1e-9);
  // A layer whose first and last nodes are 0 is inactive.
  WORK.NDLAY1(1, 2) = 0;
  WORK.NDLAY2(1, 2) = 0;
  WORK.PUINT(1, 2) = -1.0;
  run_all(1.0);
  EXPECT_EQ(WORK.PUINT(1, 2), -1.0);
  // Head 150 below the ground, inside the one layer: imaginary nodes 0 and
  // -1 above the head count in the resistance integral (at zero deflection)
  // but never index a node array (the views are bounds-checked); the real
  // nodes keep their springs.
  const test::layer_spec one[] = {{-200, 900, 1, C, C, GAM, GAM, 0, 0, E50, E50, 0, 0, 0.5, 0.5}};
  test::set_profile(one, 1);
  test::set_pile(1, 1, 0.0, -150.0, 11, 60.0, B);
  test::pile_arrays r = run_all(1.0);
  const double pu_real = WORK.PUINT(1, 1);
  WORK.NDLAY1(1, 1) = -1;
  test::pile_arrays a = run_all(1.0);
  EXPECT_GT(WORK.PUINT(1, 1), pu_real);
  for (int i = 1; i <= 11; ++i) EXPECT_EQ(a.ES(i), r.ES(i)) << i;
  EXPECT_GT(a.ES(1), 0.0);
}

TEST_F(Frame, EquivalentDepthOffUsesTheTrueDepthOfTheLayerTop) {
  const test::layer_spec L[] = {{-200, 300, 1, C, C, GAM, GAM, 0, 0, E50, E50, 0, 0, 0.5, 0.5},
                                {300, 700, 1, C, C, GAM, GAM, 0, 0, E50, E50, 0, 0, 0.5, 0.5}};
  test::set_profile(L, 2);
  test::set_pile(1, 1, 0.0, 0.0, 11, 60.0, B);
  test::pile_arrays a = run_all(1.0);
  EXPECT_DOUBLE_EQ(WORK.XEQ(1, 2), 300.0);
  EXPECT_NEAR(a.ES(8), p_static(420.0, 1.0), 1e-9);
}

TEST_F(Frame, EquivalentDepthIsComputedOnceInTheAnalysis) {
  const test::layer_spec L[] = {{-200, 300, 1, C, C, GAM, GAM, 0, 0, E50, E50, 0, 0, 0.5, 0.5},
                                {300, 700, 13, C, C, GAM, GAM, 0, 0, E50, E50, 0, 0, 0.5, 0.5}};
  test::set_profile(L, 2);
  test::set_pile(1, 1, 0.0, 0.0, 11, 60.0, B);
  OPT.KEQDEP = 1;
  run_all(1.0);
  const double xeq = WORK.XEQ(1, 2);
  EXPECT_GT(xeq, 0.0);
  WORK.XEQ(1, 2) = 123.0;  // a later case keeps the stored value, whatever its loading
  PYST.KLOAD = 0;
  test::pile_arrays a = run_all(1.0);
  EXPECT_EQ(WORK.XEQ(1, 2), 123.0);
  // node 8 (x = 420) is measured from the stored depth of the layer top
  const double zeq = 123.0 - 300.0 + 420.0;
  const double pu = std::min(3.0 + GAM * zeq / C + 0.5 * zeq / B, 9.0) * C * B;
  EXPECT_NEAR(-a.PN(8), 0.5 * pu * std::cbrt(1.0 / Y50), 1e-9);
}

TEST_F(Frame, CapMemberUsesTheCapWidth) {
  INPUT.CAPWID = 96.0;
  PYST.KCAPDIA = 1;
  test::pile_arrays a = run_all(1.0);
  EXPECT_NEAR(-a.PN(4), p_static(180.0, 1.0, 96.0), 1e-9);
}

TEST_F(Frame, ModifiedSoftClayKeepsTheCapValueBelowYmin) {
  PREP.ISOIL(1) = 14;
  PREP.SKMOD(1) = PREP.SKMOD(2) = 10.0;
  OPT.KCAPEMB = 1;
  INPUT.CAPWID = 120.0;
  WORK.GROUND(1) = -12.0;
  WORK.PCAP(1) = -3.0;
  run_all(0.0);
  EXPECT_EQ(WORK.PCAP(1), -3.0);  // below YMIN the stored cap value stays
  PREP.ISOIL(1) = 1;
  run_all(0.0);
  EXPECT_EQ(WORK.PCAP(1), 0.0);  // the soft clay stores v ESMIN = 0
}

TEST_F(Frame, ShortNodeArraysAreNeverIndexedPastTheirEnd) {
  test::pile_arrays a(6);  // the caller's arrays hold 6 of the pile's 11 nodes
  for (int i = 1; i <= 6; ++i) a.Y(i) = 1.0;
  EXPECT_EQ(a.run(1, 1), 0);
  EXPECT_NEAR(a.ES(6), p_static(300.0, 1.0), 1e-9);
}

// Curve mode: the p-y report moves node 1 to the requested depth and marks its layer.
class CurveMode : public Frame {
 protected:
  void SetUp() override {
    Frame::SetUp();
    PYST.KPYOUT = 1;
    OPT.KPYOP = 1;
    WORK.XNODV(1, 1) = WORK.XNODP(1, 1) = 120.0;
    WORK.XNODV(1, 2) = WORK.XNODP(1, 2) = 180.0;
    WORK.NDLAY1(1, 1) = 1;
    WORK.NDLAY2(1, 1) = 1;
  }
};

TEST_F(CurveMode, KeepModeStoresTheDefaultPoints) {
  PYST.KPYKEEP = 1;
  run_all(0.0);
  const double f[] = {0, 0.00025, 0.0025, 0.0075, 0.02, 0.04, 0.06, 0.1, 0.15,
                      0.225, 0.3, 0.4, 0.5, 0.65, 0.8, 1.0, 1.2};
  for (int k = 1; k <= 17; ++k) {
    const double y = f[k - 1] * 8 * Y50;
    EXPECT_NEAR(PYST.PYKY[k], y, 1e-7 * y) << k;
    EXPECT_NEAR(PYST.PYKP[k], p_static(120.0, y), 1e-6 * pu_at(120.0)) << k;
  }
  EXPECT_EQ(PYST.KPYCODE, 1);
  EXPECT_EQ(PYST.KBGCUR, 1);
  EXPECT_EQ(PYST.PYKDEP, 120.0);
  EXPECT_EQ(test::file_text(LUECHO), "");  // nothing printed in keep mode
}

TEST_F(CurveMode, ExportDeflectionsWithMultipliers) {
  PYST.KPYKEEP = 1;
  PYST.NPYUSR = 2;
  INPUT.EXPDEF(1) = 0.3;
  INPUT.EXPDEF(2) = 0.6;
  WORK.PFACY(1) = 0.8;
  WORK.YFACY(1) = 1.5;
  run_all(0.0);
  EXPECT_DOUBLE_EQ(PYST.PYKY[2], 0.6 * 1.5);
  EXPECT_NEAR(PYST.PYKP[2], 0.8 * 0.5 * pu_at(120.0), 1e-9);
}

TEST_F(CurveMode, CapZoneBelongsToTheCapPass) {
  OPT.KCAPEMB = 1;
  INPUT.CAPTHK = 200.0;
  INPUT.CAPWID = 120.0;
  WORK.XHEAD(1) = 150.0;  // node 1 (x = 120) lies in the cap, head at 150
  WORK.GROUND(1) = -150.0;
  PYST.KPYKEEP = 1;
  PYST.NPYUSR = 1;
  INPUT.EXPDEF(1) = 1.0;
  WORK.PFACY(1) = 0.5;
  run_all(0.0);
  // only the cap pass reports the node: cap width, no multipliers
  EXPECT_NEAR(PYST.PYKP[1], p_static(120.0, 1.0, 120.0), 1e-9);
  WORK.XHEAD(1) = 100.0;  // node 1 below the cap: the node pass reports it
  WORK.GROUND(1) = -100.0;
  PYST.PYKP[1] = -1.0;
  run_all(0.0);
  EXPECT_NEAR(PYST.PYKP[1], 0.5 * p_static(120.0, 1.0), 1e-9);
}

TEST_F(CurveMode, SoftClayWithJPrintsTheJColumn) {
  PREP.ISOIL(1) = 13;
  PYST.NPYUSR = 1;
  PYST.IPYREQ = 1;
  INPUT.PYPRT(1, 1) = 1.0;
  run_all(0.0);
  const std::string echo = test::file_text(LUECHO);
  EXPECT_NE(echo.find("         DEPTH BELOW GS      DIAM         C         GAMMA         E50           J\n"),
            std::string::npos);
  EXPECT_NE(echo.find(fmt_e(12, 4, 0.01) + fmt_e(12, 4, 0.5) + "\n"), std::string::npos);
}

TEST_F(CurveMode, PrintModeHeadingPointsAndWarning) {
  PYST.NPYUSR = 2;
  PYST.IPYREQ = 1;
  INPUT.PYPRT(1, 1) = 0.0;
  INPUT.PYPRT(1, 2) = 1.0e-15;
  run_all(0.0);
  const double pu = pu_at(120.0);
  const double esmin = 0.5 * pu / Y50 * std::cbrt(Y50 / 1.0e-14) * std::cbrt(Y50 / 1.0e-14);
  std::string points;
  for (double y : {0.0, 1.0e-15}) {
    points += std::string(21, ' ') + real_field(20, 5, y) + real_field(20, 5, y * esmin) + " \n";
  }
  const std::string expect =
      "\n"
      "         DEPTH BELOW GS      DIAM         C         GAMMA         E50\n"
      "               FT             IN       LBS/FT**2    LBS/FT**3\n" +
      fmt_x(8) + fmt_f(10, 2, 10.0) + fmt_x(6) + fmt_f(10, 3, 24.0) + fmt_x(3) +
      fmt_e(11, 4, 720.0) + fmt_x(2) + fmt_e(11, 4, 0.03 * 1728) + fmt_x(1) + fmt_e(12, 4, 0.01) +
      "\n             EQ. DEPTH =   10.00 FT\n\n"
      "                                     Y,IN             P,LBS/IN\n" +
      points + "\n" + std::string(29, ' ') + "**** WARNING ****\n" +
      "     DEFLECTION IS LESS THAN 1.0E-14.  THE PROGRAM\n" +
      "     USED A SOIL MODULUS OF " + fmt_e(12, 4, esmin) + "\n";
  EXPECT_EQ(test::file_text(LUECHO), expect);
  const std::string plot = test::file_text(LUPLOT);
  EXPECT_EQ(plot.substr(0, plot.find('\n')), " " + list_real(120.0));
}

}  // namespace
}  // namespace karvo
