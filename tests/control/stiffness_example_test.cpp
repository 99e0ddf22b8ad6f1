// The stiffness example through the host runner: a linear foundation (elastic
// subgrade, elastic sections, linear head load-settlement and torque curves,
// fixed heads), first measured degree of freedom by degree of freedom, then
// estimated at two levels of target sway. Against theory: the equivalent
// stiffness of each level carries the level's cap displacement into its load,
// the levels reach their targets, the axial stiffness is that of the four
// head curves, the flexibility is symmetric (Maxwell-Betti) and inverts to
// the equivalent stiffness within what separates the finite-difference pile
// solution from the beam elements of the estimation.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "control/line_numbers.h"
#include "runctl/rundir.h"
#include "runner_env.h"

namespace karvo {
namespace {

using test::read_file;
using test::read_lines;

using test::numbers;

// A 6 x 6 matrix of the results data file: the six rows after the diagonal
// line at `at`, each led by its row number; K[i][j] row i, column j.
using mat6 = std::vector<std::vector<double>>;
mat6 rows_after(const std::vector<std::string>& dat, std::size_t at) {
  mat6 K;
  for (std::size_t r = 1; r <= 6 && at + r < dat.size(); ++r) K.push_back(numbers(dat[at + r], 1));
  return K;
}

// Deck values: head load-settlement curve 4.0E6 lbs per 2.0 in on each of
// four piles; target sway along Y 0.05 in times the level factor, 1 %.
constexpr double KAX = 4.0e6 / 2.0;
constexpr double TARGET = 0.05, TOL_PERCENT = 1.0;
const double LEVELS[2] = {0.5, 1.0};

class stiffness_example : public test::run_dir {
 protected:
  void SetUp() override {
    test::run_dir::SetUp();
    test::write_file(dir_ / "ex.inp", read_file(std::string(KARVO_SOURCE_DIR) + "/examples/group3d_stiffness.inp"));
    ASSERT_EQ(std::system((test::runner_env() + KARVO_RUNNER + " ex.inp > runner.out 2>&1").c_str()), 0);
  }
};

TEST_F(stiffness_example, LevelsReachTheirTargetsAndTheirStiffnessCarriesTheirLoads) {
  // Status lines: six measured degrees of freedom and the case's loads; then
  // each level's last analysis and the case's loads.
  const auto sta = read_lines(dir_ / "ex.sta");
  int completed = 0, iterations = 0;
  for (const std::string& s : sta) {
    completed += s == "    1 ANALYSIS COMPLETED";
    iterations += s.rfind("      STIFFNESS ESTIMATION, ITER :", 0) == 0;
  }
  EXPECT_EQ(completed, 7 + 2 + 1);
  EXPECT_GE(iterations, 2 * 2);
  const std::string run = read_file(dir_ / "ex.run");
  EXPECT_NE(run.find("\n     ANALYSIS COMPLETED\n"), std::string::npos);
  EXPECT_EQ(run.find("WARNING"), std::string::npos);

  // Each level's target line on the results file: met within the tolerance.
  const auto res = read_lines(dir_ / "ex.res");
  std::vector<std::vector<double>> targets;
  for (const std::string& s : res) {
    const std::size_t t = s.find("TARGET =");
    if (s.rfind("       DISPLACEMENT Y,", 0) != 0 || t == std::string::npos) continue;
    std::string v = s.substr(t + 8);
    const std::size_t c = v.find(", COMPUTED =");
    ASSERT_NE(c, std::string::npos) << s;
    targets.push_back({std::stod(v.substr(0, c - 3)), std::stod(v.substr(c + 12))});
  }
  ASSERT_EQ(targets.size(), 2u);
  for (int l = 0; l < 2; ++l) {
    const double want = TARGET * LEVELS[l];
    EXPECT_NEAR(targets[std::size_t(l)][0], want, 1e-9) << l;
    EXPECT_NEAR(targets[std::size_t(l)][1], want, TOL_PERCENT / 100.0 * want) << l;
  }

  // The levels on the results data file: load, displacement and stiffness.
  const auto dat = read_lines(dir_ / "ex.dat");
  std::vector<mat6> K;
  for (std::size_t i = 0; i + 12 < dat.size(); ++i) {
    if (dat[i].rfind("        1   N:    ", 0) != 0) continue;
    ASSERT_EQ(dat[i + 1], "       * EQUIVALENT CONCENTRATED LOAD AT ORIGIN *");
    ASSERT_EQ(dat[i + 3], "       * DISPLACEMENT OF PILE CAP AT ORIGIN *");
    const auto F = numbers(dat[i + 2]), U = numbers(dat[i + 4]);
    ASSERT_EQ(F.size(), 6u);
    ASSERT_EQ(U.size(), 6u);
    // The target degree of freedom moved as far as the target line says.
    ASSERT_LT(K.size(), targets.size());
    EXPECT_NEAR(U[1], targets[K.size()][1], 1e-5 * U[1]);
    K.push_back(rows_after(dat, i + 5));
    const mat6& k = K.back();
    ASSERT_EQ(k.size(), 6u);
    for (int r = 0; r < 6; ++r) {
      ASSERT_EQ(k[std::size_t(r)].size(), 6u);
      // K U = F row by row, within 1 % of the row's largest terms.
      double ku = 0.0, scale = 0.0;
      for (int c = 0; c < 6; ++c) {
        const double t = k[std::size_t(r)][std::size_t(c)] * U[std::size_t(c)];
        ku += t;
        scale += std::fabs(t);
        EXPECT_NEAR(k[std::size_t(r)][std::size_t(c)], k[std::size_t(c)][std::size_t(r)],
                    1e-9 * std::sqrt(std::fabs(k[std::size_t(r)][std::size_t(r)] * k[std::size_t(c)][std::size_t(c)])));
      }
      EXPECT_NEAR(ku, F[std::size_t(r)], 0.01 * scale) << "level " << K.size() << " row " << r + 1;
    }
    // Vertical: the four head curves side by side.
    EXPECT_NEAR(k[0][0], 4.0 * KAX, 1e-6 * KAX);
  }
  ASSERT_EQ(K.size(), 2u);
  EXPECT_EQ(read_file(dir_ / "ex.dat").find("       -1   N:"), std::string::npos);
  // A linear foundation: both levels give the same secant stiffness.
  for (int r = 0; r < 6; ++r)
    for (int c = 0; c < 6; ++c)
      EXPECT_NEAR(K[1][std::size_t(r)][std::size_t(c)], K[0][std::size_t(r)][std::size_t(c)],
                  1e-7 * std::sqrt(K[0][std::size_t(r)][std::size_t(r)] * K[0][std::size_t(c)][std::size_t(c)]));
  // Both levels' matrices on the stiffness matrix file.
  int blocks = 0;
  for (const std::string& s : read_lines(dir_ / "ex.kmx")) blocks += s == "     * EQV. STIFFNESS MATRIX AT ORIGIN *";
  EXPECT_EQ(blocks, 2);

  // The measured flexibility (first case) is symmetric, and the stiffness
  // it inverts to is the estimated one within 1 %.
  const auto flx = read_lines(dir_ / "ex.flx");
  ASSERT_EQ(flx.size(), 6u);
  mat6 f;
  for (const std::string& s : flx) f.push_back(numbers(s, 1));
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 6; ++j)
      EXPECT_NEAR(f[std::size_t(j)][std::size_t(i)], f[std::size_t(i)][std::size_t(j)],
                  1e-6 * std::sqrt(f[std::size_t(i)][std::size_t(i)] * f[std::size_t(j)][std::size_t(j)]))
          << i << " " << j;
  std::size_t at = 0;
  while (at < dat.size() && dat[at] != "       N:    1  FACTOR :    1.0000") ++at;
  const mat6 kf = rows_after(dat, at + 1);
  ASSERT_EQ(kf.size(), 6u);
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 6; ++j)
      EXPECT_NEAR(kf[std::size_t(i)][std::size_t(j)], K[0][std::size_t(i)][std::size_t(j)],
                  0.01 * std::sqrt(K[0][std::size_t(i)][std::size_t(i)] * K[0][std::size_t(j)][std::size_t(j)]))
          << i << " " << j;
}

}  // namespace
}  // namespace karvo
