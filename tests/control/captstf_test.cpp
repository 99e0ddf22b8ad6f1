// Equivalent stiffness at the cap origin: the rigid-cap sums of a symmetric
// space group and of plane groups against hand sums, the same matrix and
// files on 1 and 8 threads, the report layouts, the target lines and the
// heading of a stiffness estimation.
#include <gtest/gtest.h>
#include <omp.h>

#include <cmath>
#include <string>
#include <vector>

#include "control/head_stiffness_support.h"
#include "model/casestate.h"
#include "model/pointplan.h"

namespace karvo {
namespace {

using test::head_stiffness_test;

constexpr double EI = 2.0e5, KS = 5.0e2, KAX = 8.0e5, KTOR = 4.0e3;

class cap_stiffness : public head_stiffness_test {
 protected:
  cap_loads FC, UC;
  double K[36] = {};
  void run(int kaxldp = 0) {
    int st = 0;
    CAPTSTF(st, kaxldp, 1, 1, 1.0, FC, UC, K);
    EXPECT_EQ(st, 0);
  }
  // Four vertical piles at (y, z) = (+-Y0, +-Z0).
  static constexpr double Y0 = 2.0, Z0 = 3.0;
  void four_piles() {
    int g = 0;
    for (double y : {-Y0, Y0})
      for (double z : {-Z0, Z0}) winkler_pile(++g, 1, y, z, 30.0, 60, EI, 2, KS, KAX, KTOR);
  }
};

TEST_F(cap_stiffness, FourVerticalPilesAreTheRigidCapSum) {
  four_piles();
  double Kh[36];
  head_trouble tr;
  pheadk3_kernel(1, 0, Kh, tr);
  auto kh = [&](int i, int j) { return at(Kh, i, j, 6); };
  run();
  const double y2 = Y0 * Y0, z2 = Z0 * Z0;
  double E[36] = {};
  auto e = [&](int i, int j) -> double& { return E[cm_at(i, j, 6)]; };
  e(1, 1) = 4 * KAX;
  e(2, 2) = 4 * kh(2, 2);
  e(3, 3) = 4 * kh(3, 3);
  e(4, 4) = 4 * (KTOR + kh(2, 2) * z2 + kh(3, 3) * y2);
  e(5, 5) = 4 * (KAX * z2 + kh(5, 5));
  e(6, 6) = 4 * (KAX * y2 + kh(6, 6));
  e(2, 6) = e(6, 2) = 4 * kh(2, 6);
  e(3, 5) = e(5, 3) = 4 * kh(3, 5);
  const double scale = e(5, 5);
  for (int i = 1; i <= 6; ++i)
    for (int j = 1; j <= 6; ++j) {
      EXPECT_NEAR(at(K, i, j, 6), e(i, j), 1e-12 * scale) << i << "," << j;
      EXPECT_NEAR(at(K, i, j, 6), at(K, j, i, 6), 1e-12 * scale) << i << "," << j;
    }
  // Diagnostic file: the group count, then the blocks in group order.
  const auto d = lines(LUDIAG);
  EXPECT_EQ(d[0], "     NPILES=    4");
  int from = 1;
  for (int g = 1; g <= 4; ++g) {
    const int b = find(d, "     PILE=" + fmt_i(5, g), from);
    ASSERT_GE(b, from) << g;
    from = b + 1;
  }
}

TEST_F(cap_stiffness, SameMatrixAndFilesOnOneAndEightThreads) {
  four_piles();
  for (int g = 1; g <= 4; ++g) WORK.STKAXF(g) = 1.0e3 * g;  // unequal groups
  omp_set_num_threads(1);
  run(1);
  double K1[36];
  for (int i = 0; i < 36; ++i) K1[i] = K[i];
  const std::string kmat1 = text(LUKMAT), diag1 = text(LUDIAG);
  omp_set_num_threads(8);
  run(1);
  for (int i = 0; i < 36; ++i) EXPECT_EQ(K[i], K1[i]) << i;
  EXPECT_EQ(text(LUKMAT), kmat1 + kmat1);
  EXPECT_EQ(text(LUDIAG), diag1 + diag1);
}

TEST_F(cap_stiffness, PlaneGroupsWithBatterAndPileCount) {
  units(2, 2);
  // Group 1: three battered piles at the origin; group 2: one vertical pile
  // at Y = 2.
  const double th = 0.2, c = std::cos(th), s = std::sin(th), y = 2.0;
  winkler_pile(1, 1, 0.0, 0.0, 30.0, 60, EI, 2, KS, KAX);
  WORK.PANGLE(1) = th;
  WORK.NOPILE(1) = 3.0;
  winkler_pile(2, 1, y, 0.0, 30.0, 60, EI, 2, KS, KAX);
  double Kh[9];
  head_trouble tr;
  pilnod_kernel(1, 0, Kh, tr);
  const double a = at(Kh, 2, 2, 3), b = at(Kh, 2, 3, 3), r = at(Kh, 3, 3, 3);
  for (int i = 0; i < 36; ++i) K[i] = -1.0;  // outside the 3 x 3 block: untouched
  run();
  // Battered: axial along (c, s), lateral along (-s, c). Vertical at Y = y:
  // a vertical force at lever y gives the moment -y F.
  const double e11 = 3 * (c * c * KAX + s * s * a) + KAX;
  const double e22 = 3 * (s * s * KAX + c * c * a) + a;
  const double e12 = 3 * (c * s * (KAX - a));
  const double e13 = 3 * (-s * b) - y * KAX;
  const double e23 = 3 * (c * b) + b;
  const double e33 = 3 * r + r + y * y * KAX;
  const double E[3][3] = {{e11, e12, e13}, {e12, e22, e23}, {e13, e23, e33}};
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) EXPECT_NEAR(at(K, i, j, 6), E[i - 1][j - 1], 1e-11 * e33);
  EXPECT_EQ(at(K, 4, 4, 6), -1.0);
  EXPECT_EQ(at(K, 1, 6, 6), -1.0);
  // Three rows and columns on every file.
  const auto km = lines(LUKMAT);
  ASSERT_EQ(km.size(), 4u);
  EXPECT_EQ(km[1].size(), std::size_t(5 + 3 * 19 + 1));
  const auto res = lines(LURES);
  const int h = find(res, "          * EQUIVALENT STIFFNESS MATRIX AT ORIGIN *");
  ASSERT_GE(h, 1);
  EXPECT_EQ(res[std::size_t(h) + 1], "    DOF          1              2              3");
}

TEST_F(cap_stiffness, NoGroupsPrintZeros) {
  OPT.NPILE = 0;
  FC(1) = 1.0;
  UC(2) = 2.0;
  run();
  for (double v : K) EXPECT_EQ(v, 0.0);
  EXPECT_EQ(lines(LUDIAG)[0], "     NPILES=    0");
  const auto km = lines(LUKMAT);
  ASSERT_EQ(km.size(), 7u);
  EXPECT_EQ(km[0], "     * EQV. STIFFNESS MATRIX AT ORIGIN *");
  const auto dat = lines(LUDATA);
  EXPECT_EQ(dat[0], "        1   N:    1  FACTOR :    1.0000");
  EXPECT_EQ(dat[1], "       * EQUIVALENT CONCENTRATED LOAD AT ORIGIN *");
  EXPECT_EQ(dat.size(), std::size_t(5 + 1 + 6));  // level, load, disp, diagonal, 6 rows
  const auto sum = lines(LUSUM);
  EXPECT_EQ(sum[0], "");
  EXPECT_EQ(sum[1], "       N:    1  FACTOR :    1.0000");
  EXPECT_EQ(sum[2].substr(0, 7), "   LOAD");
  EXPECT_EQ(sum[3].substr(0, 7), "   DISP");
  // No target on an estimation on the total applied load.
  EXPECT_EQ(text(LURES).find("COMPUTED"), std::string::npos);
}

TEST_F(cap_stiffness, StiffnessFileThatDidNotOpenCostsOnlyThatFile) {
  four_piles();
  run();
  double K1[36];
  for (int i = 0; i < 36; ++i) K1[i] = K[i];
  chan_close(LUKMAT);
  run();
  for (int i = 0; i < 36; ++i) EXPECT_EQ(K[i], K1[i]);
  EXPECT_NE(text(LURES).find("THE STIFFNESS MATRIX FILE IS NOT OPEN"), std::string::npos);
  EXPECT_NE(text(LURUN).find("THE STIFFNESS MATRIX FILE IS NOT OPEN"), std::string::npos);
  // The reports carry both levels' matrices.
  const auto res = lines(LURES);
  int n = 0;
  for (const std::string& l : res) n += l == "          * EQUIVALENT STIFFNESS MATRIX AT ORIGIN *";
  EXPECT_EQ(n, 2);
}

// The target line by the control values P1 (mode) and P2 (degree of
// freedom). A factor list without control values has none, whatever the
// slots after its levels hold (an earlier case's controls): no line.
TEST_F(cap_stiffness, TargetLines) {
  struct row {
    int ndim;
    double p1, p2;
    bool controls;        // the list closes with the twelve control values
    const char* expect;   // the line, each number (13 columns) as '#'; SI length " M"; nullptr: none
  } rows[] = {
      {3, 1.0, 1.0, true, "       DISPLACEMENT X,  TARGET =#  M , COMPUTED =#  M"},
      {3, 1.0, 3.9, true, "       DISPLACEMENT Z,  TARGET =#  M , COMPUTED =#  M"},
      {2, 1.0, 3.0, true, "           ROTATION Z,  TARGET =# , COMPUTED =#"},
      {3, 1.0, 5.0, true, "           ROTATION Y,  TARGET =# , COMPUTED =#"},
      {3, 2.0, 7.0, true, " , COMPUTED =#"},
      {3, 0.0, 1.0, true, nullptr},
      {3, 1.0, 2.0, false, nullptr},
      {2, 1.0, 3.0, false, nullptr},
  };
  const int nflev = 2;
  for (const row& r : rows) {
    double factc[25] = {};
    factc[nflev] = r.p1;
    factc[nflev + 1] = r.p2;
    TARGWR(LURES, nflev, r.ndim, 0.0125, 0.02, factc, r.controls ? nflev + NCTLVAL : nflev);
  }
  // Numbers by the report writer (13 columns, 5 digits), replaced by '#'.
  const std::string dt = real_field(13, 5, 0.02), dc = real_field(13, 5, 0.0125);
  std::vector<std::string> expect;
  for (const row& r : rows)
    if (r.expect) expect.push_back(std::string(r.expect) + " ");
  std::vector<std::string> got = lines(LURES);
  for (std::string& l : got)
    for (const std::string& n : {dt, dc}) {
      const std::size_t at = l.find(n);
      if (at != std::string::npos) l.replace(at, n.size(), "#");
    }
  EXPECT_EQ(got, expect);
}

TEST_F(cap_stiffness, HeadingOfTheEstimation) {
  units(1, 3, 1);  // English, forces in kips
  CSTFHEAD(0, 3);
  const auto res = lines(LURES);
  const std::string expect[] = {
      "",
      "",
      "     * PILE CAP STIFFNESS ESTIMATION *",
      "     - BASED ON TOTAL APPLIED LOAD  ",
      "",
      "    UNITS, LOAD AND DISP",
      "   LOAD         KIP            KIP            KIP          KIP-IN         KIP-IN         KIP-IN",
      "   DISP         IN             IN             IN             RAD            RAD            RAD",
      "",
      "    UNITS, STIFFNESS",
      "    DOF          1              2              3              4              5              6",
      "      1       KIP/IN         KIP/IN         KIP/IN         KIP/RAD        KIP/RAD        KIP/RAD",
      "      2       KIP/IN         KIP/IN         KIP/IN         KIP/RAD        KIP/RAD        KIP/RAD",
      "      3       KIP/IN         KIP/IN         KIP/IN         KIP/RAD        KIP/RAD        KIP/RAD",
      "      4         KIP            KIP            KIP        KIP-IN/RAD     KIP-IN/RAD     KIP-IN/RAD",
      "      5         KIP            KIP            KIP        KIP-IN/RAD     KIP-IN/RAD     KIP-IN/RAD",
      "      6         KIP            KIP            KIP        KIP-IN/RAD     KIP-IN/RAD     KIP-IN/RAD",
  };
  ASSERT_EQ(res.size(), std::size(expect));
  for (std::size_t i = 0; i < res.size(); ++i) EXPECT_EQ(res[i], expect[i]) << i;
  EXPECT_EQ(lines(LUSUM), res);
  EXPECT_EQ(lines(LUDATA), std::vector<std::string>{"     * PILE CAP STIFFNESS ESTIMATION *"});
  EXPECT_EQ(lines(LURUN), (std::vector<std::string>{"", "     * PILE CAP STIFFNESS ESTIMATION *"}));

  // Plane model in SI, on target deflections: three degrees of freedom; the
  // labels keep their leading blank inside the compound labels.
  units(2, 2);
  CSTFHEAD(-1, 2);
  const auto r2 = lines(LURES);
  ASSERT_EQ(r2.size(), 14u);
  EXPECT_EQ(r2[3], "     - BASED ON TARGET DEFLECTION   ");
  EXPECT_EQ(r2[6], "   LOAD          KN             KN           KN- M");
  EXPECT_EQ(r2[10], "    DOF          1              2              3");
  EXPECT_EQ(r2[11], "      1        KN/ M          KN/ M          KN/RAD");
  EXPECT_EQ(r2[13], "      3          KN             KN         KN- M/RAD");
}

}  // namespace
}  // namespace karvo
