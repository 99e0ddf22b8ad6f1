// A very thick plate cap against the rigid-cap analysis of the same four-pile
// group: the group analysis is entered three times with the same cap loads,
// for the rigid cap, to generate the plate model and to analyse it, every
// pile being the same linear head spring in both analyses. The thick plate
// moves as a rigid body, so its pile-head forces are those of the rigid cap.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "group3d/group3d.h"
#include "model/casestate.h"
#include "model/files.h"
#include "model/input.h"
#include "model/options.h"
#include "model/pilestate.h"
#include "model/platedata.h"
#include "model/pystate.h"
#include "model/runstate.h"
#include "model/status.h"
#include "model/storage.h"
#include "platecap/platecap.h"
#include "prep_fixture.h"
#include "spring_cap_fixture.h"
#include "runctl/rundir.h"
#include "runctl/channels.h"

namespace karvo {
namespace {

// Head stiffness of every (vertical) pile in the axes of the group model,
// by columns, X vertical: axial, two lateral translations coupled with the
// head rotations of a fixed head. The torsional stiffness is 0: the plate's
// in-plane rotation is tied to nothing, so a plate never twists a pile head,
// and a rigid cap's pile torsion would have no counterpart to compare.
double KH[36];

void init_springs() {
  for (double& k : KH) k = 0.0;
  auto set = [](int i, int j, double v) { KH[i + 6 * j] = KH[j + 6 * i] = v; };
  set(0, 0, 8.0E5);   // axial, kN/m
  set(1, 1, 4.0E4);   // lateral Y
  set(2, 2, 4.0E4);   // lateral Z
  set(4, 4, 9.0E4);   // rotation about Y, kN m/rad
  set(5, 5, 9.0E4);   // rotation about Z
  set(1, 5, -3.0E4);  // Y with the rotation about Z
  set(2, 4, 3.0E4);   // Z with the rotation about Y
}

void spring_forces(const double* uh, double* F) {
  for (int i = 0; i < 6; ++i) {
    F[i] = 0.0;
    for (int j = 0; j < 6; ++j) F[i] -= KH[i + 6 * j] * uh[j];
  }
}

std::vector<std::vector<double>> HEADS;  // (g) head displacement of the last force call

void spring_pilesol(int g, double* F, const double* uh, int&, axial_work&) {
  spring_forces(uh, F);
  HEADS[std::size_t(g)].assign(uh, uh + 6);
}

void spring_phstif(int, double* K, const double*, const double*, int, int, int&, axial_work&) {
  for (int i = 0; i < 36; ++i) K[i] = -KH[i];
}

// The same springs as the plate's pile springs.
struct spring_piles : plate_pile_service {
  void forces(int, const double (&u)[6], double (&F)[6], int&, bool&) override { spring_forces(u, F); }
  void tangent(int, const double (&)[6], double (&K)[6][6], int&, bool&) override {
    for (int i = 0; i < 6; ++i)
      for (int j = 0; j < 6; ++j) K[i][j] = -KH[i + 6 * j];
  }
};

class thick_plate : public test::spring_cap_test {
 protected:
  void SetUp() override {
    spring_setup(2, 1.0E-8, {spring_pilesol, spring_phstif}, "cap.");
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
    PLATE.reset();
    FILES.FNINP = "cap.inp";
    init_springs();
    // A 5.0 (Y) by 3.6 (Z) cap, piles at Y = +-1.8, Z = +-1.2.
    const double yz[4][2] = {{-1.8, -1.2}, {1.8, -1.2}, {-1.8, 1.2}, {1.8, 1.2}};
    for (int g = 1; g <= 4; ++g) {
      vertical_pile(g, yz[g - 1][0], yz[g - 1][1]);
      WORK.ICONZ(g) = 2;
    }
    INPUT.CAPLEN = 5.0;
    INPUT.CAPWRD = 3.6;
    INPUT.CAPWID = std::hypot(5.0, 3.6);
    INPUT.PLNX = 5;
    INPUT.PLNY = 4;
    INPUT.PLE = 3.0E7;
    INPUT.PLNU = 0.2;
  }
  void TearDown() override {
    PLATE.PILES = nullptr;
    PLATE.reset();
    OPT.NPLATE = 0;
    chan_close_all();
    std::filesystem::current_path(old_);
    test::spring_cap_test::TearDown();
  }
  // The group analysis of the case under the cap loads P; its status.
  int group_analysis(const double (&load)[6]) {
    HEADS.assign(std::size_t(OPT.NPILE) + 1, {});
    cap_loads P;
    for (int i = 1; i <= 6; ++i) P(i) = load[i - 1];
    return cap_analysis(P);
  }
  // Pile-head forces of the last accepted step in the plate listing.
  std::vector<std::vector<double>> plate_pile_forces() {
    chan_close_all();
    const std::vector<std::string> lst = test::read_lines(dir_ / "cap.pls");
    std::size_t at = 0;
    for (std::size_t i = 0; i < lst.size(); ++i)
      if (lst[i].find("PILE-HEAD FORCES ON THE CAP") != std::string::npos) at = i;
    std::vector<std::vector<double>> f;
    for (int g = 1; at > 0 && g <= 4 && at + 2 + std::size_t(g) < lst.size(); ++g) {
      std::istringstream in(lst[at + 2 + std::size_t(g)]);
      std::vector<double> v;
      for (double x; in >> x;) v.push_back(x);
      if (v.size() == 8) f.emplace_back(v.begin() + 2, v.end());
    }
    return f;
  }
  std::filesystem::path old_;
};

// Forces, bending moments and the torsion of the cap (carried by lateral
// pile forces): with a plate 10 m thick every pile-head force is within 0.3 %
// of the largest of its kind of the rigid cap's; with the real 1.2 m cap the
// plate bends and the shares differ measurably, so the comparison has teeth.
TEST_F(thick_plate, PileForcesCloseToTheRigidCap) {
  const double P[6] = {3000.0, 200.0, 120.0, 90.0, -250.0, 400.0};
  ASSERT_EQ(group_analysis(P), ST_OK);
  std::vector<std::vector<double>> rigid(4, std::vector<double>(6));
  for (int g = 1; g <= 4; ++g) {
    ASSERT_EQ(HEADS[std::size_t(g)].size(), 6u);
    spring_forces(HEADS[std::size_t(g)].data(), rigid[std::size_t(g - 1)].data());
  }
  double fmax = 0.0, mmax = 0.0;
  for (const auto& f : rigid)
    for (int i = 0; i < 6; ++i) {
      double& m = i < 3 ? fmax : mmax;
      m = std::max(m, std::fabs(f[std::size_t(i)]));
    }

  spring_piles piles;
  double worst[2] = {};  // largest relative difference: 10 m, 1.2 m
  for (int r = 0; r < 2; ++r) {
    SCOPED_TRACE(r);
    INPUT.CAPTHK = r == 0 ? 10.0 : 1.2;
    OPT.NPLATE = 2;
    ASSERT_EQ(group_analysis(P), ST_OK);
    OPT.NPLATE = 1;
    PLATE.PILES = &piles;
    ASSERT_EQ(group_analysis(P), ST_OK);
    const std::vector<std::vector<double>> plate = plate_pile_forces();
    EXPECT_EQ(test::read_lines(dir_ / "cap.sta").back(), "    1 ANALYSIS COMPLETED");
    ASSERT_EQ(plate.size(), 4u);
    for (int g = 0; g < 4; ++g)
      for (int i = 0; i < 6; ++i) {
        const double d = std::fabs(plate[std::size_t(g)][std::size_t(i)] - rigid[std::size_t(g)][std::size_t(i)]);
        worst[r] = std::max(worst[r], d / (i < 3 ? fmax : mmax));
        if (r == 0) {
          EXPECT_LE(d, 3.0E-3 * (i < 3 ? fmax : mmax)) << "pile " << g + 1 << " component " << i + 1;
        }
      }
  }
  EXPECT_GT(worst[1], 10.0 * worst[0]);
}

// A square cap (10 x 10, 1.2 thick) meshed 12 x 4 and 4 x 12: the generator
// numbers both along the cap length, so that in number order the first
// would carry a front across its 12 elements, 6 (2 x 12 + 6) = 180
// variables (8-node elements); the solver adds both across their 4, and
// both listings report 6 (2 x 4 + 6) = 84. The second mesh is the first
// mirrored in the plane Y = Z, and so are the piles (the last two exchanged
// by the mirror, the layout otherwise without symmetry) and the load
// (forces (X, Y, Z) to (X, Z, Y); moments, axial vectors, to -(X, Z, Y)):
// the pile-head forces of the one are those of the other mirrored, to the
// digits of the listing, although the two are solved in different orders.
TEST_F(thick_plate, MeshAlongTheLengthOrTheWidthGivesMirroredPileForces) {
  INPUT.CAPLEN = INPUT.CAPWRD = INPUT.CAPWID = 10.0;
  INPUT.CAPTHK = 1.2;
  const double yz[4][2] = {{-3.5, -3.5}, {3.5, 3.5}, {-3.5, 2.0}, {2.0, -3.5}};
  const int image[4] = {0, 1, 3, 2};  // pile of the mirror image
  for (int g = 1; g <= 4; ++g) vertical_pile(g, yz[g - 1][0], yz[g - 1][1]);
  auto mirror = [](const double* f, double* m) {
    const double t[6] = {f[0], f[2], f[1], -f[3], -f[5], -f[4]};
    for (int i = 0; i < 6; ++i) m[i] = t[i];
  };
  double P[2][6] = {{3000.0, 200.0, 120.0, 90.0, -250.0, 400.0}};
  mirror(P[0], P[1]);
  spring_piles piles;
  std::vector<std::vector<double>> forces[2];
  for (int r = 0; r < 2; ++r) {
    SCOPED_TRACE(r);
    INPUT.PLNX = r == 0 ? 12 : 4;
    INPUT.PLNY = r == 0 ? 4 : 12;
    OPT.NPLATE = 2;
    ASSERT_EQ(group_analysis(P[r]), ST_OK);
    OPT.NPLATE = 1;
    PLATE.PILES = &piles;
    ASSERT_EQ(group_analysis(P[r]), ST_OK);
    forces[r] = plate_pile_forces();
    ASSERT_EQ(forces[r].size(), 4u);
    const std::vector<std::string> lst = test::read_lines(dir_ / "cap.pls");
    EXPECT_NE(std::find(lst.begin(), lst.end(), " MAXIMUM FRONTWIDTH ENCOUNTERED =   84"), lst.end());
  }
  double scale[2] = {};  // largest force, largest moment
  for (const auto& f : forces[0])
    for (int i = 0; i < 6; ++i) scale[i / 3] = std::max(scale[i / 3], std::fabs(f[std::size_t(i)]));
  double spread = 0.0;  // the piles do not share the load alike
  for (int g = 0; g < 4; ++g) {
    double m[6];
    mirror(forces[0][std::size_t(g)].data(), m);
    const std::vector<double>& b = forces[1][std::size_t(image[g])];
    for (int i = 0; i < 6; ++i)
      EXPECT_NEAR(b[std::size_t(i)], m[i], 2.0E-6 * scale[i / 3]) << "pile " << g + 1 << " component " << i + 1;
    spread = std::max(spread, std::fabs(forces[0][std::size_t(g)][0] - forces[0][0][0]));
  }
  EXPECT_GT(spread, 0.01 * scale[0]);
}

// A stop written into the cancel file while the plate analysis of the cap
// runs (here while its only step forms the pile springs of its first
// iteration; the first iteration is never accepted) ends the group analysis
// with the stop, as a stop heard by the rigid cap's iterations does: no
// status-file line of the plate analysis, no accepted step, the second
// iteration never made.
TEST_F(thick_plate, StopDuringThePlateAnalysisStopsTheGroupAnalysis) {
  const double P[6] = {3000.0, 200.0, 120.0, 90.0, -250.0, 400.0};
  INPUT.CAPTHK = 1.2;
  OPT.NPLATE = 2;
  ASSERT_EQ(group_analysis(P), ST_OK);
  struct stopping_piles : spring_piles {
    void forces(int g, const double (&u)[6], double (&F)[6], int& st, bool& nc) override {
      spring_piles::forces(g, u, F, st, nc);
      if (PLATE.ITER == 0 && g == 1) test::write_file(FILES.FNSTOP, "1\n");
    }
  } piles;
  OPT.NPLATE = 1;
  PLATE.PILES = &piles;
  EXPECT_EQ(group_analysis(P), ST_STOPPED);
  chan_close_all();
  for (const std::string& l : test::read_lines(dir_ / "cap.sta")) {
    EXPECT_EQ(l.find("ANALYSIS"), std::string::npos) << l;
    EXPECT_EQ(l.find("SOLUTION"), std::string::npos) << l;
  }
  int steps = 0, iterations = 0;
  for (const std::string& l : test::read_lines(dir_ / "cap.pst")) steps += l.rfind("STEP ", 0) == 0;
  for (const std::string& l : test::read_lines(dir_ / "cap.ppg")) iterations += l.rfind("ITER =", 0) == 0;
  EXPECT_EQ(steps, 0);
  EXPECT_EQ(iterations, 1);
}

}  // namespace
}  // namespace karvo
