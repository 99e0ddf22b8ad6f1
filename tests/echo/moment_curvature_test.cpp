// Working moment-curvature sets: kinds (two-branch symmetric and non-
// symmetric, tabulated), the section sets appended after the user sets, the
// mark of sets that cannot give a secant stiffness, and Tables J, J1, J2.
#include <gtest/gtest.h>

#include <fstream>

#include "echo/echo_stages.h"
#include "model/mcsets.h"
#include "prep_fixture.h"
#include "table_support.h"

namespace karvo {
namespace {

using test::numbers;

class MomentCurvature : public test::prep_test {
 protected:
  // User set i, curve r at axial load p with the given (moment, curvature) points.
  void user_curve(int i, int r, double p, std::initializer_list<std::pair<double, double>> pts) {
    input_tables& t = INPUT;
    t.NMCSET = std::max(t.NMCSET, i);
    t.NMCCRV(i, 0) = std::max(t.NMCCRV(i, 0), r);
    t.MCMOM(i, r, 0) = p;
    int k = 0;
    for (const auto& [m, c] : pts) {
      ++k;
      t.MCMOM(i, r, k) = m;
      t.MCCUR(i, r, k) = c;
    }
    t.NMCCRV(i, r) = k;
  }
  // Nonlinear cross section s of type `type` with one curve of two points
  // about each axis (moments scaled by f), in the curves of the sections.
  void section(int s, int type, double f) {
    input_tables& t = INPUT;
    t.NSECT = std::max(t.NSECT, s);
    t.NMCN = std::max(t.NMCN, s);
    t.SECI(s, 4) = 1;
    t.ISEC(s, 1) = type;
    for (auto* nc : {&t.NMCNC, &t.NMCNC2}) {
      (*nc)(s, 0) = 1;
      (*nc)(s, 1) = 2;
    }
    for (int k = 1; k <= 2; ++k) {
      t.MCNP1(s, 1, k) = t.MCNQ1(s, 1, k) = f * k;
      t.MCNP2(s, 1, k) = t.MCNQ2(s, 1, k) = 1.0e-4 * k;
    }
    t.MCNA(s, 1) = 10.0 * f;
  }
  std::vector<std::string> run() {
    echo_moment_curvature();
    return lines(LUECHO);
  }
};

// Symmetric sections: (0, 0), (m, c1), (m, c2) is two-branch with the end of
// the first branch at (m, c1); a fourth point or a first moment of 1e-300
// makes the set tabulated.
TEST_F(MomentCurvature, SymmetricTwoBranchPatternAndItsNearMisses) {
  OPT.KNLEI = 1;
  user_curve(1, 1, 0.0, {{0.0, 0.0}, {500.0, 2.0e-4}, {500.0, 9.0e-4}});
  user_curve(1, 2, 100.0, {{0.0, 0.0}, {700.0, 3.0e-4}, {700.0, 9.0e-4}});
  user_curve(2, 1, 0.0, {{0.0, 0.0}, {500.0, 2.0e-4}, {500.0, 9.0e-4}, {500.0, 1.0e-3}});
  user_curve(3, 1, 0.0, {{1.0e-300, 0.0}, {500.0, 2.0e-4}, {500.0, 9.0e-4}});
  run();
  const mc_working_sets& w = MCW;
  EXPECT_EQ(w.MPKIND(1), 1);
  EXPECT_EQ(w.MPBM1(1, 2), 700.0);
  EXPECT_EQ(w.MPBC1(1, 2), 3.0e-4);
  EXPECT_EQ(w.MPDEGEN(1), 0);
  EXPECT_EQ(w.MPKIND(2), 0);
  EXPECT_EQ(w.MPKIND(3), 0);
  // Working points: the origin, then the given points from point 2.
  EXPECT_EQ(w.NMPPT(2, 1), 4);
  EXPECT_EQ(w.MPCUR(2, 1, 1), 0.0);
  EXPECT_EQ(w.MPCUR(2, 1, 5), 1.0e-3);
  EXPECT_EQ(w.MPAXL(1, 2), 100.0);
  // Given point 1 repeats the origin and the rest rise: usable.
  EXPECT_EQ(w.MPDEGEN(2), 0);
  EXPECT_EQ(w.MPDEGEN(3), 0);
}

// Non-symmetric sections: five points with the origin third, equal moments
// on points 1, 2 and on 4, 5.
TEST_F(MomentCurvature, NonSymmetricTwoBranchPattern) {
  OPT.KNLEI = 1;
  OPT.INSYMEI = 1;
  user_curve(1, 1, 0.0,
             {{-400.0, -9.0e-4}, {-400.0, -1.5e-4}, {0.0, 0.0}, {600.0, 2.5e-4}, {600.0, 9.0e-4}});
  user_curve(2, 1, 0.0, {{0.0, 0.0}, {500.0, 2.0e-4}, {500.0, 9.0e-4}});
  run();
  EXPECT_EQ(MCW.MPKIND(1), 1);
  EXPECT_EQ(MCW.MPBM1(1, 1), -400.0);
  EXPECT_EQ(MCW.MPBC1(1, 1), -1.5e-4);
  EXPECT_EQ(MCW.MPBM2(1, 1), 600.0);
  EXPECT_EQ(MCW.MPBC2(1, 1), 2.5e-4);
  EXPECT_EQ(MCW.MPDEGEN(1), 0);
  EXPECT_EQ(MCW.MPKIND(2), 0);  // the symmetric pattern is tabulated here
}

// Sets that would divide by zero in the stiffness update are marked: no
// curve, repeated curvatures, a two-branch end at zero curvature; every set
// number never built is marked too.
TEST_F(MomentCurvature, UnusableSetsAreMarked) {
  OPT.KNLEI = 1;
  INPUT.NMCSET = 5;                                                // set 1: no curve
  user_curve(2, 1, 0.0, {{100.0, 1.0e-4}, {150.0, 1.0e-4}});      // repeated curvature
  user_curve(3, 1, 0.0, {{0.0, 0.0}, {0.0, 0.0}, {0.0, 0.0}});     // two-branch at zero
  user_curve(4, 1, 0.0, {{0.0, 0.0}, {100.0, 1.0e-4}, {150.0, 3.0e-4}, {160.0, 5.0e-4}});
  user_curve(5, 1, 0.0, {{0.0, 0.0}});                             // only the origin
  run();
  const mc_working_sets& w = MCW;
  EXPECT_EQ(w.MPKIND(1), 1);  // no curve: two-branch by the rule, yet unusable
  const int want[7] = {1, 1, 1, 0, 1, 1, 1};
  for (int s = 1; s <= 7; ++s) EXPECT_EQ(w.MPDEGEN(s), want[s - 1]) << s;
  EXPECT_EQ(w.MPKIND(3), 1);
  EXPECT_EQ(w.MPDEGEN(MXMPSET), 1);
}

// Without the nonlinear option the user sets are neither copied nor shown,
// but the section sets are numbered after them: about z, then about y, in
// cross-section order, skipping elastic sections and user-given stiffness.
// The moment-curvature file is copied line by line, an empty line as a blank.
TEST_F(MomentCurvature, SectionSetsNumberedAfterTheUserSetsAndFileCopied) {
  user_curve(1, 1, 0.0, {{0.0, 0.0}, {500.0, 2.0e-4}, {500.0, 9.0e-4}});
  user_curve(2, 1, 0.0, {{0.0, 0.0}, {500.0, 2.0e-4}, {500.0, 9.0e-4}});
  section(1, 2, 1.0);
  section(2, 10, 2.0);   // user-given stiffness: no set
  section(3, 1, 3.0);
  INPUT.NSECT = 4;       // section 4 elastic
  INPUT.ISEC(3, 36) = 1;  // two-branch, the first branch ending at point 2
  INPUT.IMCXA(3, 1) = 2;
  INPUT.MCXP1(3, 1, 2) = 6.0;
  INPUT.MCXP2(3, 1, 2) = 2.0e-4;
  const std::string f = (dir_ / "mphi").string();
  std::ofstream(f) << "SECTION 1 CURVES   \n\n  last line\n";
  chan_open(LUMPHI, f, open_kind::read_only);
  const auto v = run();
  chan_close(LUMPHI);
  const mc_working_sets& w = MCW;
  EXPECT_EQ(w.NMPUSR, 2);
  EXPECT_EQ(w.NMPSET, 6);
  EXPECT_EQ(w.NMPRNG(1), 0);  // not copied
  EXPECT_EQ(w.MPDEGEN(1), 1);
  EXPECT_EQ(w.MPAXL(3, 1), 10.0);  // section 1 about z, then y
  EXPECT_EQ(w.MPMOM(4, 1, 3), 2.0);
  EXPECT_EQ(w.MPAXL(5, 1), 30.0);  // section 3
  EXPECT_EQ(w.MPKIND(3), 0);
  EXPECT_EQ(w.MPKIND(5), 1);
  EXPECT_EQ(w.MPBM1(5, 1), 6.0);
  EXPECT_EQ(w.MPBC1(5, 1), 2.0e-4);
  EXPECT_EQ(w.MPKIND(6), 1);       // second axis of a two-branch section
  EXPECT_EQ(w.MPBC1(6, 1), 0.0);   // no branch point given about y
  EXPECT_EQ(w.MPDEGEN(6), 1);
  for (int s : {3, 4, 5}) EXPECT_EQ(w.MPDEGEN(s), 0) << s;
  EXPECT_LT(find(v, "     * TABLE J *"), 0);
  const int c = find(v, "       INTERNALLY GENERATED MOMENT CURVATURE");
  ASSERT_GE(c, 0);
  EXPECT_EQ(v[c + 2], "SECTION 1 CURVES ");
  EXPECT_EQ(v[c + 3], " ");
  EXPECT_EQ(v[c + 4], "  last line ");
}

// A plane model appends one set per section; Table J shows the user sets.
TEST_F(MomentCurvature, TableJOfAUserSetInAPlaneModel) {
  TearDown();
  setup(1, 2);
  OPT.KNLEI = 1;
  user_curve(1, 1, -2000.0, {{0.0, 0.0}, {500.0, 2.0e-4}, {500.0, 9.0e-4}});
  section(1, 2, 1.0);
  const auto v = run();
  EXPECT_EQ(MCW.NMPSET, 2);
  EXPECT_GE(find(v, "     * TABLE J *   MOMENT CURVATURE SETS"), 0);
  EXPECT_GE(find(v, "       NUM OF SETS :  1"), 0);
  EXPECT_GE(find(v, "       CURVE SET  1          NUM OF CURVES  1"), 0);
  EXPECT_GE(find(v, "        CURVE  1              AXIAL LOAD    -0.200E+04 LBS"), 0);
  const int p = find(v, "            POINT              MOMENT             CURVATURE");
  ASSERT_GE(p, 0);
  EXPECT_EQ(v[p + 1], std::string(31, ' ') + "LBS-IN             RADIAN/IN");
  EXPECT_EQ(numbers(v[p + 3]), (std::vector<double>{2, 500.0, 2.0e-4}));
}

// Table J1 lists each set's own points; Table J2 the profile, depths in feet
// and movements as stored.
TEST_F(MomentCurvature, DepthFactorsAndMovementProfile) {
  OPT.KRFDEP = 1;
  OPT.ISMPROF = 1;
  input_tables& t = INPUT;
  t.NRFSET = 2;
  t.NRFPT(1) = 2;
  t.NRFPT(2) = 1;
  t.RFDEP(1, 2) = 120.0;
  t.RFP(1, 2) = 0.5;
  t.RFY(1, 2) = 2.0;
  t.RFDEP(2, 1) = 24.0;
  t.NSMPT = 1;
  t.SMPDEP(1) = 36.0;
  t.SMPY(1) = 0.5;
  t.SMPZ(1) = -0.25;
  const auto v = run();
  const int s1 = find(v, "          SET  1          NUM OF POINTS  2");
  const int s2 = find(v, "          SET  2          NUM OF POINTS  1");
  ASSERT_GE(s1, 0);
  ASSERT_GE(s2, 0);
  EXPECT_EQ(numbers(v[s1 + 4]), (std::vector<double>{10.0, 0.5, 2.0}));
  EXPECT_EQ(numbers(v[s2 + 3]), (std::vector<double>{2.0, 0.0, 0.0}));
  EXPECT_EQ(s2 + 4, find(v, "", s2 + 4));  // nothing more of set 2
  const int j2 = find(v, "     * TABLE J2 *  SOIL MOVEMENT DATA");
  ASSERT_GE(j2, 0);
  EXPECT_EQ(v[j2 + 1], "            POINT         DEPTH             MOVE Y-DIR             MOVE Z-DIR");
  EXPECT_EQ(numbers(v[j2 + 3]), (std::vector<double>{1, 3.0, 0.5, -0.25}));
}

}  // namespace
}  // namespace karvo
