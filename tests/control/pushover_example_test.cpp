// The pushover example through the host runner: four reinforced concrete
// shafts under an embedded cap, pushed sideways with the vertical load held.
// Its pushover curve is monotone and softening, every point converges, the
// shafts yield at their heads at the last two points (and only there), the
// extremes table of a point is the extreme of its pile rows, and the
// envelopes of the load cases hold the two ordinary analyses only, never a
// pushover point; every point balances its load by hand with the passive
// force of the cap. The plane example: its points in the plane columns, and
// the same bytes in every file with one thread or four.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "runctl/rundir.h"
#include "runner_env.h"

namespace karvo {
namespace {

using test::read_file;
using test::read_lines;

class pushover_example : public test::run_dir {};

std::vector<double> numbers(const std::string& s) {
  std::istringstream in(s);
  std::vector<double> v;
  for (double x; in >> x;) v.push_back(x);
  return v;
}

// The value lines that follow every line equal to `title`.
std::vector<std::vector<double>> after(const std::vector<std::string>& v, const std::string& title) {
  std::vector<std::vector<double>> r;
  for (std::size_t i = 0; i + 1 < v.size(); ++i)
    if (v[i] == title) r.push_back(numbers(v[i + 1]));
  return r;
}

TEST_F(pushover_example, CurveHingesExtremesAndEnvelopes) {
  test::write_file(dir_ / "ex.inp", read_file(std::string(KARVO_SOURCE_DIR) + "/examples/group3d_pushover.inp"));
  ASSERT_EQ(std::system((test::runner_env() + KARVO_RUNNER + " ex.inp > runner.out 2>&1").c_str()), 0);
  const auto dat = read_lines(dir_ / "ex.dat");
  const auto sum = read_lines(dir_ / "ex.sum");
  const auto sta = read_lines(dir_ / "ex.sta");

  // Every analysis completed: the service case, eight points, the total load.
  int done = 0;
  for (const auto& s : sta) done += s == "    1 ANALYSIS COMPLETED";
  ASSERT_EQ(done, 10) << read_file(dir_ / "ex.run");

  // The curve: the lateral load is the factor times 100 kips, the vertical
  // load stays; the cap moves further at every point and the secant
  // stiffness never rises.
  const double factor[8] = {0.1, 0.5, 1.0, 2.0, 4.0, 6.0, 6.5, 7.0};
  const auto F = after(dat, "      * EQUIVALENT CONCENTRATED LOAD AT ORIGIN *");
  const auto U = after(dat, "      * DISPLACEMENT OF PILE CAP AT ORIGIN *");
  ASSERT_EQ(F.size(), 8u);
  ASSERT_EQ(U.size(), 8u);
  for (std::size_t p = 0; p < 8; ++p) {
    ASSERT_EQ(F[p].size(), 6u);
    EXPECT_NEAR(F[p][0], 600000.0, 1e-3);
    EXPECT_NEAR(F[p][1], 100000.0 * factor[p], 1e-3);
    if (p == 0) continue;
    EXPECT_GT(U[p][1], U[p - 1][1]) << p;
    EXPECT_LE(F[p][1] / U[p][1], F[p - 1][1] / U[p - 1][1] * (1.0 + 1e-9)) << p;
  }

  // Hinges: the four heads at the last two points, in feet.
  std::vector<int> at;
  for (std::size_t i = 0; i < sum.size(); ++i)
    if (sum[i] == "       * FORMATION OF PLASTIC HINGES IN PILES *   ") at.push_back(static_cast<int>(i));
  ASSERT_EQ(at.size(), 2u);
  const auto point_of = [&](int line) {
    int n = 0;
    for (int i = 0; i < line; ++i) n += sum[static_cast<std::size_t>(i)].rfind("       N:", 0) == 0;
    return n;
  };
  EXPECT_EQ(point_of(at[0]), 7);
  EXPECT_EQ(point_of(at[1]), 8);
  for (int h : at) {
    EXPECT_EQ(sum[static_cast<std::size_t>(h + 2)], "        PILE     DIR          DEPTH  (FT)         ");
    for (int g = 1; g <= 4; ++g)
      EXPECT_EQ(sum[static_cast<std::size_t>(h + 2 + g)], "          " + std::to_string(g) + "     Z-DIR            0.0000 ");
  }

  // Pile-head extremes of the last point: the largest lateral force in pile
  // axes is that of the pile rows of the data file.
  const auto local = after(dat, "      * PILE TOP DISP. AND REACT. LOCAL");
  ASSERT_EQ(local.size(), 32u);
  double lat = -1e300;
  int pile = 0;
  for (int g = 0; g < 4; ++g)
    if (local[static_cast<std::size_t>(28 + g)][7] > lat) {
      lat = local[static_cast<std::size_t>(28 + g)][7];
      pile = g + 1;
    }
  int t = -1;
  for (std::size_t i = 0; i < sum.size(); ++i)
    if (sum[i] == "       * PILE TOP REACTIONS, LOCAL *") t = static_cast<int>(i);
  ASSERT_GE(t, 0);
  const auto& mx = sum[static_cast<std::size_t>(t + 4)];
  ASSERT_EQ(mx.rfind("       MAXIMUM  ", 0), 0u) << mx;
  EXPECT_NEAR(std::stod(mx.substr(16 + 13, 13)), lat, 5e-4 * lat);
  EXPECT_EQ(std::stoi(sum[static_cast<std::size_t>(t + 5)].substr(19 + 13, 6)), pile);

  // Envelopes: the blocks of the service case, the total load of the
  // pushover case, then the minimum and the maximum envelope, in this order.
  const auto global = after(dat, "       * PILE TOP DISP. AND REACT. GLOBAL");
  ASSERT_EQ(global.size(), 16u);
  const auto pushed = after(dat, "      * PILE TOP DISP. AND REACT. GLOBAL");
  ASSERT_EQ(pushed.size(), 32u);
  for (int g = 0; g < 4; ++g) {
    const auto &service = global[static_cast<std::size_t>(g)], &total = global[static_cast<std::size_t>(4 + g)];
    const auto &lo = global[static_cast<std::size_t>(8 + g)], &hi = global[static_cast<std::size_t>(12 + g)];
    for (std::size_t j = 0; j < 13; ++j) {
      EXPECT_DOUBLE_EQ(lo[j], std::min(service[j], total[j])) << g << " " << j;
      EXPECT_DOUBLE_EQ(hi[j], std::max(service[j], total[j])) << g << " " << j;
    }
    // The last point pushed the heads much further than the envelope holds.
    EXPECT_GT(pushed[static_cast<std::size_t>(28 + g)][1], 2.0 * hi[1]) << g;
  }
}

// The pushover data file balances by hand at every point: the load at the
// origin equals the pile-head forces of the four shafts (the forces the cap
// exerts on them, global axes, carried to the origin from their heads at
// X = 0, Y = Z = -+36 in) plus the passive force of the embedded cap, which
// opposes the cap's movement and acts at its printed level X (a force F
// along Y at level X has the moment X F about Z; along Z, -X F about Y).
// Without the passive force the lateral balance misses by far more than the
// tolerance. The envelopes of the load cases carry the element-wise
// extremes of the passive blocks of the two ordinary analyses.
TEST_F(pushover_example, EveryPointBalancesWithThePassiveForce) {
  test::write_file(dir_ / "ex.inp", read_file(std::string(KARVO_SOURCE_DIR) + "/examples/group3d_pushover.inp"));
  ASSERT_EQ(std::system((test::runner_env() + KARVO_RUNNER + " ex.inp > runner.out 2>&1").c_str()), 0);
  const auto dat = read_lines(dir_ / "ex.dat");
  const std::string passive_title = "* PASSIVE RESISTANCE IN PILE CAP *";
  const double head_y[4] = {-36.0, 36.0, -36.0, 36.0}, head_z[4] = {-36.0, -36.0, 36.0, 36.0};

  // The values on the line after the first line equal to `title` at or
  // after line i (empty when none).
  const auto next_after = [&](std::size_t i, const std::string& title, std::size_t& at) {
    for (at = i; at + 1 < dat.size(); ++at)
      if (dat[at] == title) return numbers(dat[at + 1]);
    return std::vector<double>();
  };
  int points = 0;
  for (std::size_t i = 0; i < dat.size(); ++i) {
    if (dat[i].find("   N:") == std::string::npos || dat[i].find("FACTOR :") == std::string::npos) continue;
    ++points;
    SCOPED_TRACE(dat[i]);
    std::size_t at = 0, pas_at = 0, pile_at = 0;
    const auto P = next_after(i, "      * EQUIVALENT CONCENTRATED LOAD AT ORIGIN *", at);
    const auto U = next_after(i, "      * DISPLACEMENT OF PILE CAP AT ORIGIN *", at);
    const auto pas = next_after(i, passive_title, pas_at);
    ASSERT_EQ(P.size(), 6u);
    ASSERT_EQ(U.size(), 6u);
    ASSERT_EQ(pas.size(), 3u);
    // The passive block belongs to the point: before its pile blocks.
    next_after(i, "      * COMPUTATION ON INDIVIDUAL PILE *", pile_at);
    ASSERT_LT(pas_at, pile_at);
    const double sy = U[1] >= 0.0 ? 1.0 : -1.0, sz = U[2] >= 0.0 ? 1.0 : -1.0;
    const double fy = sy * pas[0], fz = sz * pas[1], level = pas[2];
    double sum[6] = {0.0, fy, fz, 0.0, -level * fz, level * fy};
    double flow = std::fabs(P[0]) + std::fabs(P[1]) + std::fabs(P[2]) + pas[0] + pas[1];
    std::size_t from = pile_at;
    for (int g = 0; g < 4; ++g) {
      const auto row = next_after(from, "      * PILE TOP DISP. AND REACT. GLOBAL", at);
      from = at + 1;
      ASSERT_EQ(row.size(), 13u) << g;
      const double Fx = row[6], Fy = row[7], Fz = row[8], y = head_y[g], z = head_z[g];
      sum[0] += Fx;
      sum[1] += Fy;
      sum[2] += Fz;
      sum[3] += row[9] + y * Fz - z * Fy;
      sum[4] += row[10] + z * Fx;
      sum[5] += row[11] - y * Fx;
      flow += std::fabs(Fx) + std::fabs(Fy) + std::fabs(Fz);
    }
    // Forces to 1.0E-6 of the force flow; moments with a lever arm of the
    // cap's half width and more (the shafts' head moments).
    const double tol = 1.0e-6 * flow, arm = 10.0 * 36.0;
    for (int k = 0; k < 6; ++k) EXPECT_NEAR(sum[k], P[static_cast<std::size_t>(k)], k < 3 ? tol : tol * arm) << k;
    // The passive force is a real part of the balance here.
    EXPECT_GT(std::fabs(sum[1] - fy - P[1]), 100.0 * tol);
  }
  EXPECT_EQ(points, 8);

  // Passive blocks: the service case, the eight points, the total load of
  // the pushover case, then the minimum and the maximum envelope.
  std::vector<std::vector<double>> blocks;
  for (std::size_t i = 0; i + 1 < dat.size(); ++i)
    if (dat[i] == passive_title) blocks.push_back(numbers(dat[i + 1]));
  ASSERT_EQ(blocks.size(), 12u);
  for (std::size_t j = 0; j < 3; ++j) {
    EXPECT_DOUBLE_EQ(blocks[10][j], std::min(blocks[0][j], blocks[9][j])) << j;
    EXPECT_DOUBLE_EQ(blocks[11][j], std::max(blocks[0][j], blocks[9][j])) << j;
  }
}

// The files of the plane example run with the thread request `threads`,
// without the lines that carry the date and time of the run.
std::vector<std::string> plane_run(const std::filesystem::path& dir, int threads) {
  std::string deck = read_file(std::string(KARVO_SOURCE_DIR) + "/examples/group2d_pushover.inp");
  const std::string ctl = "0 0 0 1 1 100 100\n";
  const std::size_t at = deck.find(ctl);
  if (at != std::string::npos) deck.replace(at, ctl.size(), "0 0 " + std::to_string(threads) + " 1 1 100 100\n");
  test::write_file(dir / "ex.inp", deck);
  if (std::system((test::runner_env() + KARVO_RUNNER + " ex.inp > runner.out 2>&1").c_str()) != 0) return {};
  std::vector<std::string> out;
  for (const char* ext : {".dat", ".sum", ".res", ".sta"}) {
    std::string kept;
    for (const std::string& l : read_lines(dir / (std::string("ex") + ext)))
      if (l.find("Date:") == std::string::npos) kept += l + "\n";
    out.push_back(kept);
  }
  return out;
}

TEST_F(pushover_example, PlaneExampleInItsColumnsAndTheSameBytesForAnyThreadCount) {
  const auto one = plane_run(dir_, 1);
  const auto four = plane_run(dir_, 4);
  ASSERT_EQ(one.size(), 4u) << read_file(dir_ / "ex.run");
  ASSERT_EQ(four.size(), 4u);
  for (std::size_t i = 0; i < one.size(); ++i) EXPECT_EQ(one[i], four[i]) << i;

  const auto dat = read_lines(dir_ / "ex.dat");
  const auto sum = read_lines(dir_ / "ex.sum");
  int done = 0;
  for (const auto& s : read_lines(dir_ / "ex.sta")) done += s == "    1 ANALYSIS COMPLETED";
  EXPECT_EQ(done, 5);
  // Three degrees of freedom per cap line; the horizontal load follows the
  // factors, the vertical load is held, the cap moves further each time.
  const double factor[4] = {0.5, 1.0, 2.0, 3.0};
  const auto F = after(dat, "      * EQUIVALENT CONCENTRATED LOAD AT ORIGIN *");
  const auto U = after(dat, "      * DISPLACEMENT OF PILE CAP AT ORIGIN *");
  ASSERT_EQ(F.size(), 4u);
  for (std::size_t p = 0; p < 4; ++p) {
    ASSERT_EQ(F[p].size(), 3u);
    EXPECT_NEAR(F[p][0], 3000.0, 1e-6);
    EXPECT_NEAR(F[p][1], 450.0 * factor[p], 1e-6);
    if (p > 0) {
      EXPECT_GT(U[p][1], U[p - 1][1]);
    }
  }
  // Per point two group blocks of three pile-head values per set and the stress.
  const auto local = after(dat, "      * PILE TOP DISP. AND REACT. LOCAL");
  ASSERT_EQ(local.size(), 8u);
  EXPECT_EQ(local[0].size(), 7u);
  int tables = 0;
  for (const auto& s : sum) tables += s == "       PILE GROUP   AXIAL, KN   LAT. y, KN   MOM z, KN- M  STRESS, KN/ M**2";
  EXPECT_EQ(tables, 5);  // the four points and the total load
}

}  // namespace
}  // namespace karvo
