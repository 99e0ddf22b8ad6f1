// A linear plane model answers in proportion to its load at every increment:
// two vertical pipe piles 3 m apart in an elastic subgrade on a linear axial
// curve (5000 kN at 0.01 m), pinned or fixed to the cap, under lateral loads
// from 0.01 to 1000 kN applied in one step or in increments of 0.5, 0.2 and
// 0.1. Every run completes at the one-step answer of its load, and that
// answer is the one at 1 kN scaled by the load (to the beam-column's
// axial force, where fixed heads turn the cap). Under a vertical load or a moment alone the
// answer is closed: the axial springs of the pair, 1e6 kN/m vertically and,
// for pinned heads, 5e5 x 1.5^2 x 2 kN-m/rad in rotation.
//
// Pinned vertical piles pushed sideways come to rest level only to round-off
// (6e-26 m): the tangent's difference of the vertical column must not shrink
// with such a displacement, or the column comes out nil and the step is
// called singular.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

#include "runctl/rundir.h"
#include "runner_env.h"

namespace karvo {
namespace {

using test::read_lines;

struct load_case {
  double V, H, M, dt;
  int head;  // 1 pinned, 2 fixed
};

std::string deck(const load_case& c) {
  std::ostringstream d;
  d << std::setprecision(10);
  d << "Two vertical pipe piles in an elastic subgrade\nEverything linear\nOPTIONS\n"
       "2 2 0 0 0 1 0 0 0 0 0 0 0 0 0 0 0 0 1 0 0 0 0 0\n"
       "PILE CAP\n4.0 2.0 1.0 0.0 0.0 0\nLOAD CASES\n1 0 0 0 0\n0 0 0 1 1 100 100\n";
  d << "1.0E-5 1.0E-5 " << c.dt << " 0.001\nLinear\n0 0 0 0 0 0 0 0\n2 5 1.0 0 0.0 0.0 0 0 0 0 0\n0\n25*1\n1\n";
  d << c.V << " " << c.H << " " << c.M << " 0.0 0.0 0.0 0.0 0.0 0.0\n0\n0\n0\n0\n";
  d << "LOAD COMBINATIONS\n0 0 0 0 0\nDISTRIBUTED-LOAD SETS\n0\nSOIL-MOVEMENT SETS\n0\nPILE GROUPS\n2\n";
  for (const char* y : {"-1.5", "1.5"})
    d << c.head << " 1 1 0 1 0 0\n0.0 1.0 1.0 1.0 1.0\n0.0 " << y << " 0.0 0.0\n";
  d << "PILE PROPERTIES\n1\n1 1\n100 20.0 1\n0.0 20.0 1\n";
  d << "PILE CROSS SECTIONS\n1\n1 1 1 0\n'PIPE 300'\n300.0 280.0 0.0 0.0 0.0 0.0 0.0 0.0\n"
       "7.7E7 9110.0 1.0E8 1.0E8 0.0 1.5E4 0.0 0.0 2.0E8 0.0 942.0 0 0.0 0.0 0\n0 0 0.0 0 0 0\nNONE\n";
  d << "SOIL LAYERS\n1\n1 12\n0.0 40.0\n1 9\n10.0 0.0 0.0 20000.0 0.0 0.0 0.0 0.0 0.0\n";
  d << "GROUPS WITH GENERATED AXIAL CURVES\n0\nUSER AXIAL LOAD-SETTLEMENT CURVES\n1\n1 5\n"
       "-10000.0 -1.0\n-5000.0 -0.01\n0.0 0.0\n5000.0 0.01\n10000.0 1.0\n";
  d << "MOMENT-CURVATURE SETS\n0\nMOMENT-CURVATURE CURVES OF THE CROSS SECTIONS\n0\n"
       "MOMENT-CURVATURE CURVES WITH BRANCH POINTS\n0\n";
  return d.str();
}

class plane_linear : public test::run_dir {
 protected:
  // Runs the deck: the cap movement at the origin (vertical, lateral,
  // rotation); empty when the run did not complete.
  std::vector<double> run(const std::string& name, const load_case& c) {
    test::write_file(dir_ / (name + ".inp"), deck(c));
    const std::string cmd = test::runner_env() + KARVO_RUNNER + " " + name + ".inp > " + name + ".out 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << name;
    const std::string log = test::read_file(dir_ / (name + ".run"));
    const bool whole = log.find("SOLUTION AT") == std::string::npos &&
                       log.find("SINGULAR") == std::string::npos &&
                       log.find("DETERMINANT") == std::string::npos;
    EXPECT_TRUE(whole) << name << ": the linear model did not complete\n" << log;
    if (!whole) return {};
    const auto dat = read_lines(dir_ / (name + ".dat"));
    std::vector<double> v;
    for (std::size_t i = 0; i + 1 < dat.size(); ++i)
      if (dat[i] == "* DISPLACEMENT OF PILE CAP AT ORIGIN *") {
        std::istringstream in(dat[i + 1]);
        double x;
        while (in >> x) v.push_back(x);
        break;
      }
    EXPECT_EQ(v.size(), 3u) << name << ": no cap displacement in the results data file";
    if (v.size() != 3u) v.clear();
    return v;
  }
};

// The movement u against the reference r: translations and the rotation
// times the pair's half-spacing, against the largest of them.
void expect_same_movement(const std::vector<double>& u, const std::vector<double>& r, double part,
                          const std::string& what) {
  ASSERT_EQ(u.size(), 3u) << what;
  ASSERT_EQ(r.size(), 3u) << what;
  const double arm = 1.5;
  const double scale = std::fmax(std::fmax(std::fabs(r[0]), std::fabs(r[1])), arm * std::fabs(r[2]));
  ASSERT_GT(scale, 0.0) << what;
  EXPECT_NEAR(u[0], r[0], part * scale) << what << " vertical";
  EXPECT_NEAR(u[1], r[1], part * scale) << what << " lateral";
  EXPECT_NEAR(arm * u[2], arm * r[2], part * scale) << what << " rotation";
}

TEST_F(plane_linear, LateralLoadsAtAnyIncrementGiveTheScaledOneStepAnswer) {
  for (int head : {1, 2}) {
    const std::string hn = head == 1 ? "pin" : "fix";
    const std::vector<double> unit = run(hn + "_unit", {0.0, 1.0, 0.0, 1.0, head});
    ASSERT_EQ(unit.size(), 3u) << hn;
    ASSERT_GT(unit[1], 0.0) << hn << ": the cap must move with the lateral load";
    for (double H : {0.01, 0.1, 1.0, 10.0, 100.0, 1000.0}) {
      std::ostringstream n;
      n << hn << "_H" << H;
      const std::vector<double> one = run(n.str() + "_one", {0.0, H, 0.0, 1.0, head});
      if (one.empty()) continue;
      // Pinned heads carry no axial force under a lateral load: the answer
      // is the unit one scaled. Fixed heads turn the cap, the pair's axial
      // forces enter the piles' bending (a beam-column), and the answer
      // departs from the scaled one by 3e-5 at 1000 kN.
      expect_same_movement(one, {H * unit[0], H * unit[1], H * unit[2]}, head == 1 ? 1.0e-8 : 1.0e-4,
                           n.str() + " against the unit load");
      for (double dt : {0.5, 0.2, 0.1}) {
        std::ostringstream m;
        m << n.str() << "_dt" << dt;
        const std::vector<double> u = run(m.str(), {0.0, H, 0.0, dt, head});
        if (!u.empty()) expect_same_movement(u, one, 1.0e-8, m.str());
      }
    }
  }
}

TEST_F(plane_linear, VerticalLoadAndMomentMoveThePairOnItsAxialSprings) {
  const double k = 5000.0 / 0.01;  // each pile's axial spring, kN/m
  const double kv = 2.0 * k, kr = 2.0 * k * 1.5 * 1.5;
  for (int head : {1, 2})
    for (double dt : {1.0, 0.2}) {
      const std::string hn = std::string(head == 1 ? "pin" : "fix") + (dt < 1.0 ? "_steps" : "_one");
      const std::vector<double> v = run(hn + "_V", {300.0, 0.0, 0.0, dt, head});
      expect_same_movement(v, {300.0 / kv, 0.0, 0.0}, 1.0e-8, hn + " V");
      // A moment on pinned heads turns the cap on the axial springs alone
      // (fixed heads add the piles' bending).
      if (head != 1) continue;
      const std::vector<double> m = run(hn + "_M", {0.0, 0.0, 100.0, dt, head});
      ASSERT_EQ(m.size(), 3u) << hn << " M";
      expect_same_movement({m[0], m[1], std::fabs(m[2])}, {0.0, 0.0, 100.0 / kr}, 1.0e-8, hn + " M");
    }
}

}  // namespace
}  // namespace karvo
