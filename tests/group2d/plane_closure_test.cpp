// The lateral pile solutions close on the pile's own deflections: single
// piles in clay under a rigid cap, run through the runner in the plane and
// the spatial model. At the usual pile closure of 1e-5 m the plane model's
// head movement is within 1 % of its answer at 1e-8 m, and within 1 % of
// the spatial model's: a short stiff pile, whose deflected line hardly
// changes between passes while its soil moduli still do, may not close
// before the soil has acted.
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

// One fixed-head steel pipe 1200 x 30 mm (E as given), L m long in n
// increments, in one soft clay layer (c 60 kPa, gamma' 6 kN/m3, e50 0.02), on
// a linear user axial curve, under V, H, M at the head; pile closure tol.
struct pile_case {
  const char* name;
  double V, H, M, E, L;
  int n;
};

std::string deck(int ndim, const pile_case& c, const char* tol) {
  std::ostringstream d;
  d << std::fixed << std::setprecision(3);
  d << "One fixed-head steel pipe 1200 x 30 in clay\nSingle pile, SI units\nOPTIONS\n";
  d << "2 " << ndim << " 0 0 0 1 0 0 0 0 0 0 0 0 0 0 0 1 0 0 0 0 0 0\n";
  d << "PILE CAP\n4.0 10.0 1.5 0.0 0.0 0\nLOAD CASES\n1 0 0 0 0\n0 0 0 1 1 100 100\n";
  d << "1.0E-5 " << tol << " 1.0 0.05\nHead load\n0 0 0 0 0 0 0 0\n2 5 1.0 0 0.0 0.0 0 0 0 0 0\n0\n25*1\n1\n";
  d << c.V << " " << c.H << " " << c.M << " 0.0 0.0 0.0 0.0 0.0 0.0\n0\n0\n0\n0\n";
  d << "LOAD COMBINATIONS\n0 0 0 0 0\nDISTRIBUTED-LOAD SETS\n0\nSOIL-MOVEMENT SETS\n0\nPILE GROUPS\n1\n";
  if (ndim == 2)
    d << "2 1 1 0 1 0 0\n0.0 2.4 1.0 1.0 1.0\n0.0 0.0 0.0 0.0\n";
  else
    d << "2 2 1 0 1 0 0 0 0 1\n0.0 0.0 1.0 1.0 1.0 1.0 1.0\n0.0 0.0 0.0 0.0 90.0 0.0 0.0\n";
  d << "PILE PROPERTIES\n1\n1 1\n" << c.n << " " << c.L << " 1\n0.0 " << c.L << " 1\n";
  d << "PILE CROSS SECTIONS\n1\n1 1 1 0\n'PIPE 1200 x 30'\n1200.0 1140.0 0.0 0.0 0.0 0.0 0.0 0.0\n";
  d << "7.7E7 1.10270E5 1.88851E10 1.88851E10 0.0 2.9083E6 0.0 0.0 " << c.E
    << " 0.0 3769.91 0 0.0 0.0 0\n12 0 30.0 0 0 0\nNONE\n";
  d << "SOIL LAYERS\n1\n1 1\n0.0 60.0\n2 9\n6.0 60.0 0.0 0.0 0.0 0.02 0.5 0.0 0.0\n"
       "6.0 60.0 0.0 0.0 0.0 0.02 0.5 0.0 0.0\n";
  d << "GROUPS WITH GENERATED AXIAL CURVES\n0\n";
  if (ndim == 3) d << "GROUPS WITH GENERATED TORQUE-ROTATION CURVES\n1\n1\n";
  d << "USER AXIAL LOAD-SETTLEMENT CURVES\n1\n1 3\n-1000000.0 -10.0\n0.0 0.0\n1000000.0 10.0\n";
  d << "MOMENT-CURVATURE SETS\n0\nMOMENT-CURVATURE CURVES OF THE CROSS SECTIONS\n0\n"
       "MOMENT-CURVATURE CURVES WITH BRANCH POINTS\n0\n";
  return d.str();
}

class plane_closure : public test::run_dir {
 protected:
  // Runs the deck; the lateral movement and the rotation of the cap.
  struct head {
    double u = 0.0, t = 0.0;
  };
  head run(const std::string& name, const std::string& text, int ndim) {
    test::write_file(dir_ / (name + ".inp"), text);
    const std::string cmd = test::runner_env() + KARVO_RUNNER + " " + name + ".inp > " + name + ".out 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << test::read_file(dir_ / (name + ".run"));
    const auto dat = read_lines(dir_ / (name + ".dat"));
    head h;
    for (std::size_t i = 0; i + 1 < dat.size(); ++i)
      if (dat[i] == "* DISPLACEMENT OF PILE CAP AT ORIGIN *") {
        std::istringstream in(dat[i + 1]);
        std::vector<double> v;
        double x;
        while (in >> x) v.push_back(x);
        if (v.size() == std::size_t(ndim == 2 ? 3 : 6)) {
          h.u = v[1];
          h.t = v[ndim == 2 ? 2 : 5];
        }
        break;
      }
    EXPECT_NE(h.u, 0.0) << name << ": no cap displacement in the results data file";
    return h;
  }
};

TEST_F(plane_closure, SinglePilesAtTheUsualClosureMatchTightAndSpatialAnswers) {
  const pile_case cases[] = {
      {"H", 0.0, 62.5, 0.0, 2.0e8, 5.0, 20},        // the short pipe under a shear alone
      {"VHM", 125.0, 62.5, 375.0, 2.0e8, 5.0, 20},  // ... under V, H and M
      {"stiff", 125.0, 62.5, 375.0, 2.0e9, 5.0, 20},
      {"long", 125.0, 250.0, 750.0, 2.0e8, 30.0, 60},  // a long flexible pile
  };
  for (const pile_case& c : cases) {
    const head p5 = run(std::string(c.name) + "_p5", deck(2, c, "1.0E-5"), 2);
    const head p8 = run(std::string(c.name) + "_p8", deck(2, c, "1.0E-8"), 2);
    const head s5 = run(std::string(c.name) + "_s5", deck(3, c, "1.0E-5"), 3);
    EXPECT_NEAR(p5.u, p8.u, 0.01 * std::fabs(p8.u)) << c.name;
    EXPECT_NEAR(p5.t, p8.t, 0.01 * std::fabs(p8.t)) << c.name;
    EXPECT_NEAR(p5.u, s5.u, 0.01 * std::fabs(s5.u)) << c.name;
    EXPECT_NEAR(p5.t, s5.t, 0.01 * std::fabs(s5.t)) << c.name;
  }
}

}  // namespace
}  // namespace karvo
