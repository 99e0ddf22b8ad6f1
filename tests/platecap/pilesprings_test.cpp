// Pile springs of the plate: the plate's rigid motion reaches the pile head
// as the same rigid motion of the cap in the pile group's axes, and the
// pile's forces and stiffness come back by the same transformation.
#include <omp.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "model/casestate.h"
#include "model/runstate.h"
#include "model/status.h"
#include "platecap/plate_support.h"
#include "platecap/platecap.h"

namespace karvo {
namespace {

// Records the head displacement and returns fixed forces and a diagonal
// tangent.
struct recording_pile : plate_pile_service {
  double u[6] = {};
  double F[6] = {1.0, 2.0, 3.0, 4.0, 5.0, 6.0};
  double k[6] = {10.0, 20.0, 30.0, 40.0, 50.0, 60.0};
  void forces(int, const double (&uh)[6], double (&f)[6], int&, bool&) override {
    for (int i = 0; i < 6; ++i) {
      u[i] = uh[i];
      f[i] = F[i];
    }
  }
  void tangent(int, const double (&)[6], double (&K)[6][6], int&, bool&) override {
    for (int i = 0; i < 6; ++i)
      for (int j = 0; j < 6; ++j) K[i][j] = i == j ? -k[i] : 0.0;
  }
};

class pile_springs_pass : public test::plate_dir {
 protected:
  // One 2 x 2 element with a pile point at its corner (2, 2), node 4, which
  // is the model's point (X, Y, Z) = (0, 2, 2).
  void SetUp() override {
    plate_dir::SetUp();
    test::rect_plate m;
    m.a = m.b = 2.0;
    m.build();
    plate_data& p = PLATE;
    p.NCTSTI = 1;
    p.KPILE = 1;
    p.ICTSTI.release();
    p.XCTSTI.release();
    p.ICTSTI.declare("ICTSTI", std::pair{1, 1});
    ASSERT_TRUE(p.ICTSTI.allocate());
    p.XCTSTI.declare("XCTSTI", std::pair{1, 2});
    ASSERT_TRUE(p.XCTSTI.allocate());
    p.ICTSTI(1) = 1;
    p.XCTSTI(1) = p.XCTSTI(2) = 1.0;
    p.PILES = &pile;
  }
  recording_pile pile;
};

// A rigid motion of the cap: translation t and rotation w = (wx, wy, wz)
// about the model's axes, X vertical. In the plate (x = Z, y = Y, z = -X):
// u = tz + wx y, v = ty - wx x, w = -(tx + wy x - wz y), theta1 = dw/dx =
// -wy, theta2 = dw/dy = wz, thetaz = -wx. The pile at (0, 2, 2) must see
// t + w x r with the rotations w.
TEST_F(pile_springs_pass, RigidMotionForcesAndStiffnessInThePileAxes) {
  plate_data& p = PLATE;
  const double t[3] = {0.01, -0.02, 0.03}, w[3] = {0.004, -0.005, 0.006};
  for (int n = 1; n <= p.NPOIN; ++n) {
    const double x = p.XPOIN(2 * n - 1), y = p.XPOIN(2 * n);
    const double v[6] = {t[2] + w[0] * y, t[1] - w[0] * x, -(t[0] + w[1] * x - w[2] * y), -w[1], w[2], -w[0]};
    for (int i = 0; i < 6; ++i) p.ASDIS(6 * (n - 1) + i + 1) = v[i];
  }
  // The pass without the pile, then with it.
  p.KPILE = 0;
  p.ELFOR.zero();
  ASSERT_EQ(SHELSTF(), ST_OK);
  const std::vector<double> f0(p.ELFOR.data(), p.ELFOR.data() + p.ELFOR.size());
  const std::vector<double> k0(p.ELSTF.data(), p.ELSTF.data() + p.ELSTF.size());
  p.KPILE = 1;
  p.ELFOR.zero();
  ASSERT_EQ(SHELSTF(), ST_OK);
  const double Y = 2.0, Z = 2.0;
  const double want[6] = {t[0] + w[1] * Z - w[2] * Y, t[1] - w[0] * Z, t[2] + w[0] * Y, w[0], w[1], w[2]};
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(pile.u[i], want[i], 1.0E-15) << i;
  // Forces: node 4 (local node 3) receives T F = (F3, F2, -F1, -F5, F6,
  // -F4), the other nodes nothing; a pile force +1 along X is -1 along z.
  const double fp[6] = {3.0, 2.0, -1.0, -5.0, 6.0, -4.0};
  for (int i = 1; i <= 24; ++i) {
    const double expect = i > 12 && i <= 18 ? fp[i - 13] : 0.0;
    EXPECT_NEAR(p.ELFOR(i) - f0[static_cast<std::size_t>(i - 1)], expect, 1.0E-12) << i;
  }
  // Stiffness: the diagonal of the node's block grows by (k3, k2, k1, k5,
  // k6, k4), nothing else changes.
  const double kp[6] = {30.0, 20.0, 10.0, 50.0, 60.0, 40.0};
  for (int r = 1; r <= 24; ++r)
    for (int c = 1; c <= 24; ++c) {
      const double d = p.ELSTF((r - 1) * 24 + c) - k0[static_cast<std::size_t>((r - 1) * 24 + c - 1)];
      const double expect = r == c && r > 12 && r <= 18 ? kp[r - 13] : 0.0;
      EXPECT_NEAR(d, expect, 1.0E-9) << r << " " << c;
    }
}

// Records the size of the team that runs each pile point (each point writes
// only its own entry); no force, no stiffness.
struct team_recording_pile : plate_pile_service {
  int team[8] = {};
  void forces(int g, const double (&)[6], double (&f)[6], int&, bool&) override {
    for (double& x : f) x = 0.0;
    team[g - 1] = omp_get_num_threads();
  }
  void tangent(int, const double (&)[6], double (&K)[6][6], int&, bool&) override {
    for (auto& row : K)
      for (double& x : row) x = 0.0;
  }
};

// The pile points of a plate pass are solved by as many threads as the
// case's thread request allows, whatever the process offers: the request
// capped by the processors and by the number of pile points (6 here), an
// automatic request (0) the processors less 2 above 3, less 1 at 2 or 3; a
// negative request one thread. The case's and the run's peak words rise to
// the count, and the count stays set for the parallel regions that follow.
TEST_F(pile_springs_pass, CaseThreadRequestSetsTheWorkersOfThePilePass) {
  plate_data& p = PLATE;
  constexpr int NPOINTS = 6;
  p.NCTSTI = NPOINTS;
  p.ICTSTI.release();
  p.XCTSTI.release();
  p.ICTSTI.declare("ICTSTI", std::pair{1, NPOINTS});
  ASSERT_TRUE(p.ICTSTI.allocate());
  p.XCTSTI.declare("XCTSTI", std::pair{1, 2 * NPOINTS});
  ASSERT_TRUE(p.XCTSTI.allocate());
  for (int k = 1; k <= NPOINTS; ++k) {
    p.ICTSTI(k) = 1;
    p.XCTSTI(2 * k - 1) = -0.9 + 0.3 * k;
    p.XCTSTI(2 * k) = 0.1 * k - 0.5;
  }
  team_recording_pile team;
  p.PILES = &team;
  const int procs = omp_get_num_procs();
  const int automatic = procs > 3 ? procs - 2 : procs > 1 ? procs - 1 : 1;
  const struct {
    int request, threads;
    bool raises;
  } cases[] = {{1, 1, true},
               {2, std::min(procs, 2), true},
               {3, std::min(procs, 3), true},
               {100, std::min(procs, NPOINTS), true},
               {0, std::min(automatic, NPOINTS), true},
               {-1, 1, false}};
  const int host = omp_get_max_threads(), request = CASEST.NTHREQ;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.request);
    // The process offers 5 threads (as OMP_NUM_THREADS may); both peak
    // words stand at 1.
    omp_set_num_threads(5);
    CASEST.NTHREQ = c.request;
    RUN.NTHCAS = 1;
    RUN.NTHRUN = 1;
    for (int& t : team.team) t = 0;
    ASSERT_EQ(pile_point_pass(), ST_OK);
    for (int k = 0; k < NPOINTS; ++k) EXPECT_EQ(team.team[k], c.threads) << k + 1;
    EXPECT_EQ(RUN.NTHCAS, c.raises ? c.threads : 1);
    EXPECT_EQ(RUN.NTHRUN, c.raises ? c.threads : 1);
    EXPECT_EQ(omp_get_max_threads(), c.threads);
  }
  omp_set_num_threads(host);
  CASEST.NTHREQ = request;
  RUN.NTHCAS = RUN.NTHRUN = 1;
  p.PILES = nullptr;
}


// A linear pile with a full symmetric head stiffness that couples all six
// freedoms: F = K u, the tangent K.
struct coupled_linear_pile : plate_pile_service {
  double K[6][6] = {};
  coupled_linear_pile() {
    for (int i = 0; i < 6; ++i)
      for (int j = 0; j < 6; ++j) K[i][j] = i == j ? -1.0E4 * (i + 2) : 150.0 * (i + 1) * (j + 1) / (1.0 + i + j);
  }
  void forces(int, const double (&u)[6], double (&f)[6], int&, bool&) override {
    for (int i = 0; i < 6; ++i) {
      f[i] = 0.0;
      for (int j = 0; j < 6; ++j) f[i] += K[i][j] * u[j];
    }
  }
  void tangent(int, const double (&)[6], double (&k)[6][6], int&, bool&) override {
    for (int i = 0; i < 6; ++i)
      for (int j = 0; j < 6; ++j) k[i][j] = K[i][j];
  }
};

// One 8-node element 2 x 1.5 on a linear pile of full stiffness at the local
// point (s, t).
class pile_point_in_element : public test::plate_dir {
 protected:
  void build(double s, double t) {
    test::rect_plate m;
    m.nnode = 8;
    m.a = 2.0;
    m.b = 1.5;
    m.build();
    plate_data& p = PLATE;
    p.NCTSTI = 1;
    p.KPILE = 1;
    p.ICTSTI.release();
    p.XCTSTI.release();
    p.ICTSTI.declare("ICTSTI", std::pair{1, 1});
    ASSERT_TRUE(p.ICTSTI.allocate());
    p.XCTSTI.declare("XCTSTI", std::pair{1, 2});
    ASSERT_TRUE(p.XCTSTI.allocate());
    p.ICTSTI(1) = 1;
    p.XCTSTI(1) = s;
    p.XCTSTI(2) = t;
    p.PILES = &pile;
    // Some displacement of every freedom.
    for (int v = 1; v <= 6 * p.NPOIN; ++v) p.ASDIS(v) = 1.0E-3 * std::sin(1.7 * v + 0.3);
  }
  // The pile's share of the element matrix and vector: a pass with the pile
  // less a pass without it.
  void pile_share(std::vector<double>& k, std::vector<double>& f) {
    plate_data& p = PLATE;
    p.KPILE = 0;
    p.ELFOR.zero();
    ASSERT_EQ(SHELSTF(), ST_OK);
    const std::vector<double> f0(p.ELFOR.data(), p.ELFOR.data() + p.ELFOR.size());
    const std::vector<double> k0(p.ELSTF.data(), p.ELSTF.data() + p.ELSTF.size());
    p.KPILE = 1;
    p.ELFOR.zero();
    ASSERT_EQ(SHELSTF(), ST_OK);
    k.assign(p.ELSTF.data(), p.ELSTF.data() + p.ELSTF.size());
    f.assign(p.ELFOR.data(), p.ELFOR.data() + p.ELFOR.size());
    for (std::size_t i = 0; i < k.size(); ++i) k[i] -= k0[i];
    for (std::size_t i = 0; i < f.size(); ++i) f[i] -= f0[i];
  }
  coupled_linear_pile pile;
};

// The pile force is taken from the displacement interpolated at the point,
// so for a linear pile it is exactly minus the tangent the pass adds times
// the element's displacements: the added matrix is the derivative of the
// added force, coupling the nodes of the element by N_a N_b K. A pile point
// at a node (the mid-side node 5, (0, -1)) gets a spring on that node alone.
TEST_F(pile_point_in_element, TangentIsTheDerivativeOfThePileForce) {
  const struct {
    double s, t;
    bool at_node;
  } cases[] = {{0.3, -0.45, false}, {0.0, 0.0, false}, {-0.8, 0.9, false}, {0.0, -1.0, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.s);
    SCOPED_TRACE(c.t);
    build(c.s, c.t);
    std::vector<double> k, f;
    pile_share(k, f);
    const plate_data& p = PLATE;
    const int nev = p.NEVAB;
    double scale = 0.0;
    for (double x : k) scale = std::max(scale, std::fabs(x));
    ASSERT_GT(scale, 0.0);
    std::vector<double> u(static_cast<std::size_t>(nev));
    for (int a = 1; a <= 8; ++a)
      for (int i = 1; i <= 6; ++i)
        u[static_cast<std::size_t>(6 * (a - 1) + i - 1)] = p.ASDIS(6 * (p.IELNOD(a) - 1) + i);
    for (int r = 0; r < nev; ++r) {
      double ku = 0.0;
      for (int c2 = 0; c2 < nev; ++c2) ku += k[static_cast<std::size_t>(r * nev + c2)] * u[static_cast<std::size_t>(c2)];
      EXPECT_NEAR(f[static_cast<std::size_t>(r)], -ku, 1.0E-12 * scale) << r;
    }
    // Coupling between different nodes only inside the element.
    double coupling = 0.0;
    for (int r = 0; r < nev; ++r)
      for (int c2 = 0; c2 < nev; ++c2)
        if (r / 6 != c2 / 6) coupling = std::max(coupling, std::fabs(k[static_cast<std::size_t>(r * nev + c2)]));
    if (c.at_node) {
      EXPECT_EQ(coupling, 0.0);
      for (int r = 0; r < nev; ++r)
        for (int c2 = 0; c2 < nev; ++c2) {
          if (r / 6 != 4 || c2 / 6 != 4) {
            EXPECT_EQ(k[static_cast<std::size_t>(r * nev + c2)], 0.0) << r << " " << c2;
          }
        }
    } else {
      EXPECT_GT(coupling, 1.0E-3 * scale);
    }
    PLATE.PILES = nullptr;
    PLATE.reset();
  }
}

}  // namespace
}  // namespace karvo
