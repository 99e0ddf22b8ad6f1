// The plate cap on the model's own pile solutions: a symmetric plate on four
// symmetric linear piles under a central load, and the same analysis on one
// and on four threads.
#include <gtest/gtest.h>
#include <omp.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "model/casestate.h"
#include "model/curvetab.h"
#include "model/platedata.h"
#include "model/status.h"
#include "pile/pile_fixture.h"
#include "pile/pilesol.h"
#include "platecap/pileservice.h"
#include "platecap/platecap.h"
#include "platecap/plate_support.h"
#include "runctl/channels.h"

namespace karvo::test {
namespace {

class plate_on_piles : public pile_test {
 protected:
  static constexpr double EI = 1.0e5, B = 1.0, KS = 4.0e4;  // kN m2, m, kN/m3
  static constexpr double KA = 1.0e6, KT = 5.0e3;           // axial kN/m, torsional kN m/rad
  static constexpr double L = 15.0;
  static constexpr int NI = 60;
  static constexpr double P = 400.0;  // central load, kN, along the vertical X

  void SetUp() override {
    pile_test::SetUp();
    // The solver brings its scratch files back to their start by their bare
    // names: they belong in the test's directory.
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
    PLATE.reset();
    // Elastic subgrade without a limit (modulus KS), straight curves (KA, KT).
    linear_soil_and_curves(KS, KA, KT);
    // Four fixed-head piles of one property, one per pile group.
    for (int g = 1; g <= 4; ++g) linear_group(g, L, NI, B, EI, 2);
  }
  void TearDown() override {
    close_plate_files();
    chan_close_all();
    PLATE.reset();
    std::filesystem::current_path(old_);
    pile_test::TearDown();
  }
  std::filesystem::path old_;

  std::string path(const char* name) const { return (dir_ / name).string(); }

  // A 2 x 2 plate of unit 4-node elements over [0, 2] x [0, 2], 0.5 thick,
  // in-plane restrained at the centre node 5, which carries the load P along
  // the vertical X (-P along the plate's z); pile points 1 to 4 at the
  // corners (0, 0), (2, 0), (0, 2), (2, 2), or with inside set inside the
  // four elements at (0.3, 0.3), (1.7, 0.3), (0.3, 1.7), (1.7, 1.7). One step.
  // With rotation set, every node is instead moved rigidly by the rotation
  // (wx, wy, wz) about the model's axes through the origin, and no load.
  static std::string plate_text(const double* rotation = nullptr, bool inside = false) {
    std::ostringstream f;
    f.precision(17);
    f << "PLATE ON FOUR PILES\n";
    f << "9 4 1 4 2 " << (rotation ? 9 : 1) << " " << (rotation ? 0 : 1) << " 0 0 0 0 0 0 0 4 1\n";
    f << "1.0 0.0 1.0 0.1 10 0.0\n";
    f << unit_mesh_2x2();
    if (rotation) {
      // Plate x along Z, y along Y, z against X: u = wx y, v = -wx x,
      // w = -(wy x - wz y), theta1 = -wy, theta2 = wz, thetaz = -wx.
      const double wx = rotation[0], wy = rotation[1], wz = rotation[2];
      for (int n = 1; n <= 9; ++n) {
        const double x = (n - 1) % 3, y = (n - 1) / 3;
        f << n << " 1 1 1 1 1 1 " << wx * y << " " << -wx * x << " " << -(wy * x - wz * y) << " " << -wy << " "
          << wz << " " << -wx << "\n";
      }
    } else {
      f << "5 1 1 0 0 0 1 0 0 0 0 0 0\n";
    }
    f << "1 3.0E7 0.2 0.5\n";
    if (!rotation) f << "5 0 0 " << -P << " 0 0 0\n";
    f << (inside ? "0.3 0.3\n1.7 0.3\n0.3 1.7\n1.7 1.7\n" : "0.0 0.0\n2.0 0.0\n0.0 2.0\n2.0 2.0\n");
    return f.str();
  }

  // Reads the plate, runs the stepping on the model's pile solutions with n
  // threads (the case's thread request) and the iteration tolerance tol;
  // the status, and ASDIS in disp.
  int run(int nthreads, std::vector<double>& disp, const double* rotation = nullptr, bool inside = false,
          double tol = 1.0E-4) {
    PLATE.reset();
    std::ofstream(path("p.pdt")) << plate_text(rotation, inside);
    EXPECT_TRUE(chan_open(LUPDAT, path("p.pdt"), open_kind::read_only));
    for (auto [lu, name] : {std::pair{LUPLST, "p.pls"}, {LUSTEP, "p.pst"}, {LUPLOG, "p.ppg"}, {LUPTRC, "p.ptr"}})
      EXPECT_TRUE(chan_open(lu, path(name), open_kind::emptied));
    for (auto [lu, name] : {std::pair{LUFRNT, "fort2"}, {LUSTRS, "fort3"}, {LURESL, "fort4"}})
      EXPECT_TRUE(chan_open(lu, path(name), open_kind::unformatted));
    int st = read_plate_controls();
    if (st == ST_OK && !obtain_plate_arrays()) st = ST_PLATE_NOMEM;
    if (st == ST_OK) st = INPUTP();
    chan_close(LUPDAT);
    if (st != ST_OK) return st;
    PLATE.TOL = tol;
    pile_solution_service piles;
    PLATE.PILES = &piles;
    const int before = omp_get_max_threads(), request = CASEST.NTHREQ;
    CASEST.NTHREQ = nthreads;
    st = plate_stepping();
    CASEST.NTHREQ = request;
    omp_set_num_threads(before);
    PLATE.PILES = nullptr;
    disp.clear();
    for (std::size_t i = 1; i <= PLATE.ASDIS.size(); ++i) disp.push_back(PLATE.ASDIS(static_cast<int>(i)));
    close_plate_files();
    return st;
  }
};

// Head displacement of the pile at plate node n: (-w, v, u, -thetaz,
// -theta1, theta2).
std::array<double, 6> head_of(const std::vector<double>& d, int n) {
  const double* u = &d[static_cast<std::size_t>(6 * (n - 1))];
  return {-u[2], u[1], u[0], -u[5], -u[3], u[4]};
}

// Four equal pile forces carry the central load; the plate settles, and the
// analysis is the same, digit for digit, on one thread and on four.
TEST_F(plate_on_piles, FourEqualPileForcesBalanceTheCentralLoad) {
  std::vector<double> d1, d4;
  ASSERT_EQ(run(1, d1), ST_OK);
  ASSERT_EQ(run(4, d4), ST_OK);
  ASSERT_EQ(d1.size(), 54u);
  for (std::size_t i = 0; i < d1.size(); ++i) EXPECT_EQ(d1[i], d4[i]) << i;
  // The pile forces at the converged heads (corner nodes 1, 3, 7, 9).
  axial_work w;
  double sum = 0.0;
  std::array<double, 6> F[4];
  const int corner[4] = {1, 3, 7, 9};
  for (int k = 0; k < 4; ++k) {
    const std::array<double, 6> u = head_of(d1, corner[k]);
    EXPECT_GT(u[0], 0.0);  // the head moves down (X vertical)
    int st = 0;
    PILESOL(k + 1, F[k].data(), u.data(), st, w);
    ASSERT_EQ(st, 0);
    sum += F[k][0];
  }
  // Equilibrium in X: the piles push back P; each takes a quarter.
  EXPECT_NEAR(sum, -P, 1.0E-4 * P);
  for (int k = 0; k < 4; ++k) EXPECT_NEAR(F[k][0], -P / 4.0, 1.0E-4 * P) << k;
  // The axial pile is a spring of slope KA: the settlement is P / (4 KA).
  EXPECT_NEAR(head_of(d1, 1)[0], P / (4.0 * KA), 1.0E-3 * P / (4.0 * KA));
}

// A cap of fixed-head piles turned rigidly by small angles about the three
// axes: every pile head sees the rigid cap's motion, translation w x r and
// the same rotations, and its head forces and moments are those of the pile
// solution for that motion.
TEST_F(plate_on_piles, RigidlyRotatedCapGivesTheRigidCapsHeadMoments) {
  const double w[3] = {2.0E-4, -3.0E-4, 5.0E-4};
  std::vector<double> d;
  ASSERT_EQ(run(2, d, w), ST_OK);
  const double xy[4][2] = {{0.0, 0.0}, {2.0, 0.0}, {0.0, 2.0}, {2.0, 2.0}};
  axial_work work;
  for (int k = 1; k <= 4; ++k) {
    // The model point of plate (x, y) is (X, Y, Z) = (0, y, x).
    const double x = xy[k - 1][0], y = xy[k - 1][1];
    const double u[6] = {w[1] * x - w[2] * y, -w[0] * x, w[0] * y, w[0], w[1], w[2]};
    double F[6] = {};
    int st = 0;
    PILESOL(k, F, u, st, work);
    ASSERT_EQ(st, 0);
    const plate_pile_point& q = PLATE.PPOINT[static_cast<std::size_t>(k - 1)];
    for (int i = 0; i < 6; ++i) {
      EXPECT_NEAR(q.ug[i], u[i], 1.0E-12) << k << " " << i;
      EXPECT_NEAR(q.fg[i], F[i], 1.0E-6 * (std::fabs(F[i]) + 1.0)) << k << " " << i;
    }
    // Fixed heads: the rotations bring moments about all three axes.
    for (int i = 3; i < 6; ++i) EXPECT_GT(std::fabs(F[i]), 1.0E-3) << k << " " << i;
  }
}


// The pile points inside the elements, at (0.3, 0.3) and its mirror images:
// the pile force comes from the displacement interpolated at the point, and
// the reported state is the root of that residual, the same whatever
// tangent leads there. The pile forces of the analysis at the plate's
// tolerance are those of the same analysis iterated to 1e-9, to the digit
// the plate listing prints (E14.6), and the four equal vertical forces
// carry the central load.
TEST_F(plate_on_piles, PilesInsideElementsReachTheRootOfTheResidual) {
  std::vector<double> d;
  std::vector<std::string> table[2];
  for (int r = 0; r < 2; ++r) {
    ASSERT_EQ(run(2, d, nullptr, true, r == 0 ? 1.0E-4 : 1.0E-9), ST_OK);
    ASSERT_EQ(PLATE.ISTEP, 2);  // one step, accepted
    // The pile-head forces of the accepted step in the plate listing.
    std::ifstream in(path("p.pls"));
    std::string line;
    int row = -1;  // lines after the heading: an empty line, the column line, four rows
    while (std::getline(in, line) && row < 6) {
      if (line.find("PILE-HEAD FORCES ON THE CAP") != std::string::npos)
        row = 0;
      else if (row >= 0 && ++row >= 3)
        table[r].push_back(line);
    }
    ASSERT_EQ(table[r].size(), 4u);
    double sum = 0.0;
    for (int k = 0; k < 4; ++k) {
      std::istringstream v(table[r][static_cast<std::size_t>(k)]);
      int point = 0, group = 0;
      double fx = 0.0;
      v >> point >> group >> fx;
      EXPECT_EQ(point, k + 1);
      EXPECT_NEAR(fx, -P / 4.0, 1.0E-4 * P) << k;
      sum += fx;
    }
    EXPECT_NEAR(sum, -P, 1.0E-4 * P);
  }
  EXPECT_EQ(table[0], table[1]);
}

}  // namespace
}  // namespace karvo::test
