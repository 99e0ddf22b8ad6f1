// Pile property and section tables: the copy, the defaults (0.0491 D^4 for a
// missing inertia), capacities by dimension, moment-curvature set numbers,
// the cap member and the Table E lists.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "echo/echo_stages.h"
#include "prep_fixture.h"

namespace karvo {
namespace {

class PileProperties : public test::prep_test {
 protected:
  // Elastic cross section s with diameter d, area a, Iz, Iy, GJ, Mz, V, E,
  // perimeter, My, V2 at the top and the same at the bottom scaled by f.
  void section(int s, double d, double iz, double iy, double f = 1.0, int nonlinear = 0) {
    input_tables& t = INPUT;
    t.NSECT = std::max(t.NSECT, s);
    t.SECI(s, 4) = nonlinear;
    t.SECI(s, 10) = 1;  // specified moment capacity
    const double top[18] = {d, 0, 0, 0, 0, 0, 0, 0, 0, 10.0, iz, iy, 0, 5.0, 3.0, 6.0, 100.0, 0};
    for (int c = 1; c <= 18; ++c) {
      t.SECA(s, c) = top[c - 1];
      t.SECA(s, 18 + c) = top[c - 1] * f;
    }
    t.SECA(s, 38) = 7.0, t.SECA(s, 39) = 7.0 * f;
    t.SECA(s, 40) = 4.0, t.SECA(s, 41) = 4.0 * f;
    t.SECA(s, 42) = 8.0, t.SECA(s, 43) = 8.0 * f;
  }
  void property(int p, int type, double len, int ninc, std::initializer_list<int> secs) {
    input_tables& t = INPUT;
    t.NPPROP = std::max(t.NPPROP, p);
    t.PPLEN(p) = len;
    t.NPINC(p) = ninc;
    t.PPTYPE(p) = type;
    int j = 0;
    for (int s : secs) {
      ++j;
      t.IPSECT(p, j) = s;
      t.PSFROM(p, j) = (j - 1) * len / secs.size();
      t.PSTO(p, j) = j * len / secs.size();
    }
    t.NPSEG(p) = j;
  }
  void run() {
    echo_pile_properties();
    build_section_rows();
  }
};

TEST_F(PileProperties, SectionRowsDefaultsAndCapacities3D) {
  INPUT.CAPTHK = 48.0;
  INPUT.CAPWID = 120.0;
  INPUT.NPASIN = 6;
  section(1, 2.0, 0.0, 1.0e-10, 2.0);  // zero Iz: 0.0491 D^4; a small positive Iy stays
  property(1, 1, 600.0, 50, {1});
  run();
  const prepared_model& pp = PREP;
  EXPECT_EQ(pp.NSECP(1), 1);
  EXPECT_EQ(pp.NINC(1), 50);
  EXPECT_EQ(pp.PLEN(1), 600.0);
  EXPECT_EQ(pp.IPTYPE(1), 1);
  EXPECT_EQ(pp.ISECNO(1, 1), 1);
  EXPECT_EQ(pp.SECBOT(1, 1), 600.0);
  EXPECT_NEAR(pp.PIZTOP(1, 1), 0.0491 * 16.0, 1e-7);
  EXPECT_NEAR(pp.PIZBOT(1, 1), 0.0491 * 256.0, 1e-6);  // the bottom diameter 4
  EXPECT_EQ(pp.PIYTOP(1, 1), 1.0e-10);
  EXPECT_EQ(pp.ESTOP(1, 1), 100.0);
  EXPECT_EQ(pp.ESBOT(1, 1), 200.0);
  EXPECT_NEAR(pp.EIZTOP(1, 1), 0.0491 * 16.0 * 100.0, 1e-5);
  EXPECT_NEAR(pp.EIYBOT(1, 1), 2.0e-10 * 200.0, 1e-20);
  EXPECT_EQ(pp.ARTOP(1, 1), 10.0);
  EXPECT_EQ(pp.GJBOT(1, 1), 10.0);
  EXPECT_EQ(pp.PERTOP(1, 1), 7.0);
  EXPECT_EQ(pp.DIABOT(1, 1), 4.0);
  EXPECT_EQ(pp.MNZTOP(1, 1), 3.0);
  EXPECT_EQ(pp.MNYTOP(1, 1), 4.0);
  EXPECT_EQ(pp.MNTOP(1, 1), 5.0);    // sqrt(3^2 + 4^2)
  EXPECT_EQ(pp.VNTOP(1, 1), 10.0);   // sqrt(6^2 + 8^2)
  EXPECT_EQ(pp.MNBOT(1, 1), 10.0);
  EXPECT_NEAR(pp.PHZTOP(1, 1), 3.0 / pp.EIZTOP(1, 1), 1e-15);
  EXPECT_NEAR(pp.PHYTOP(1, 1), 4.0 / pp.EIYTOP(1, 1), 1e-3);
  // Cap member: property 2, one section, the cap thickness and width.
  EXPECT_EQ(pp.NSECP(2), 1);
  EXPECT_EQ(pp.NINC(2), 6);
  EXPECT_EQ(pp.PLEN(2), 48.0);
  EXPECT_EQ(pp.IPTYPE(2), 0);
  EXPECT_EQ(pp.SECBOT(2, 1), 48.0);
  EXPECT_EQ(pp.DIATOP(2, 1), 120.0);
  EXPECT_EQ(pp.PIZTOP(2, 1), 120.0);
  EXPECT_EQ(pp.PIYBOT(2, 1), 120.0);
  EXPECT_EQ(pp.EIZTOP(2, 1), 0.0);
  EXPECT_EQ(pp.ARTOP(2, 1), 0.0);
  // The extra slot after the last section holds the sentinel top; increment lengths set.
  EXPECT_EQ(pp.SECTOP(1, 2), double(1.2f) * 600.0);
  EXPECT_EQ(pp.EIZTOP(1, 2), pp.EIZTOP(1, 1));
  EXPECT_EQ(pp.SECTOP(2, 2), double(1.2f) * 48.0);
  EXPECT_EQ(pp.HINC(1), 12.0);
  EXPECT_EQ(pp.HINC(2), 8.0);
}

// The solid-circle coefficient is the decimal 0.0491 itself (not pi/64 and
// not its single-precision neighbour 0.04910000041).
TEST_F(PileProperties, MissingInertiaIsExactlyTheDecimalCoefficientTimesD4) {
  section(1, 3.0, 0.0, 0.0, 2.0);  // D = 3 at the top, 6 at the bottom; E 100 / 200
  property(1, 1, 600.0, 50, {1});
  run();
  const prepared_model& pp = PREP;
  EXPECT_DOUBLE_EQ(pp.PIZTOP(1, 1), 0.0491 * 81.0);
  EXPECT_DOUBLE_EQ(pp.PIYTOP(1, 1), 0.0491 * 81.0);
  EXPECT_DOUBLE_EQ(pp.PIZBOT(1, 1), 0.0491 * 1296.0);
  EXPECT_DOUBLE_EQ(pp.EIYBOT(1, 1), 0.0491 * 1296.0 * 200.0);
}

// Only a value not above zero is missing: a small section keeps its own
// inertia at any size of model (a pipe 9 mm across, 8.1e-11 m4, once took
// the solid bar's 3.2e-10 from a floor of 1e-10 in model units).
TEST_F(PileProperties, AnyPositiveInertiaStandsAsGiven) {
  const double circle = 0.0491 * 0.009 * 0.009 * 0.009 * 0.009;
  const struct {
    double given, expected;
  } rows[] = {{8.1e-11, 8.1e-11}, {1.0e-20, 1.0e-20}, {0.0, circle}, {-1.0, circle}};
  setup(2, 2);
  for (int s = 1; s <= 4; ++s) section(s, 0.009, rows[s - 1].given, rows[s - 1].given);
  property(1, 1, 0.6, 50, {1, 2, 3, 4});
  run();
  for (int j = 1; j <= 4; ++j) {
    EXPECT_DOUBLE_EQ(PREP.PIZTOP(1, j), rows[j - 1].expected) << rows[j - 1].given;
    EXPECT_DOUBLE_EQ(PREP.EIZTOP(1, j), rows[j - 1].expected * 100.0) << rows[j - 1].given;
  }
}

TEST_F(PileProperties, TwoDimensionalCapacitiesAndNoCurvatureWithoutCapacity) {
  setup(1, 2);
  section(1, 2.0, 5.0, 5.0);
  INPUT.SECI(1, 10) = 0;
  property(1, 2, 600.0, 50, {1});
  run();
  const prepared_model& pp = PREP;
  EXPECT_EQ(pp.MNTOP(1, 1), 3.0);  // the capacity about z
  EXPECT_EQ(pp.VNTOP(1, 1), 6.0);  // the input shear capacity
  EXPECT_EQ(pp.MNYTOP(1, 1), 0.0);
  EXPECT_EQ(pp.PHZTOP(1, 1), 0.0);
  EXPECT_EQ(pp.PHYBOT(1, 1), 0.0);
}

TEST_F(PileProperties, MomentCurvatureSetNumbers) {
  INPUT.NMCSET = 2;
  for (int s = 1; s <= 5; ++s) section(s, 2.0, 5.0, 5.0, 1.0, s == 3 || s == 4 || s == 5);
  INPUT.ISEC(3, 1) = 2;
  INPUT.ISEC(4, 1) = 10;  // user-defined bending stiffness: its own set numbers
  INPUT.ISEC(4, 28) = 1;
  INPUT.ISEC(4, 29) = 2;
  INPUT.ISEC(5, 1) = 4;
  property(1, 1, 300.0, 30, {1, 3, 4, 5});
  run();
  EXPECT_EQ(INPUT.ISEC(3, 28), 3);
  EXPECT_EQ(INPUT.ISEC(3, 29), 4);
  EXPECT_EQ(INPUT.ISEC(5, 28), 5);
  EXPECT_EQ(INPUT.ISEC(5, 29), 6);
  const prepared_model& pp = PREP;
  EXPECT_EQ(pp.IMPHZ(1, 1), 0);  // elastic
  EXPECT_EQ(pp.IMPHZ(1, 2), 3);
  EXPECT_EQ(pp.IMPHY(1, 2), 4);
  EXPECT_EQ(pp.IMPHZ(1, 3), 1);
  EXPECT_EQ(pp.IMPHY(1, 4), 6);
  EXPECT_EQ(pp.ISNONL(1, 2), 1);
  // Two-dimensional: one set per nonlinear section.
  setup(1, 2);
  INPUT.NMCSET = 2;
  for (int s = 1; s <= 5; ++s) section(s, 2.0, 5.0, 5.0, 1.0, s == 3 || s == 5);
  property(1, 1, 300.0, 30, {3, 5});
  run();
  EXPECT_EQ(INPUT.ISEC(3, 28), 3);
  EXPECT_EQ(INPUT.ISEC(5, 28), 4);
  EXPECT_EQ(INPUT.ISEC(5, 29), 0);
}

TEST_F(PileProperties, TableEListsAndNoProperty) {
  section(1, 2.0, 5.0, 5.0);
  property(1, 2, 720.0, 60, {1, 1});
  run();
  const auto v = lines(LUECHO);
  const int h = find(v, "     * TABLE E *   PILE GEOMETRY AND PROPERTIES ");
  ASSERT_EQ(h, 3);
  EXPECT_EQ(v[h + 5], "       PROP   SECTS   INC     PILE TYPE      LENGTH, FT    ");
  EXPECT_EQ(v[h + 7], "         1      2      60          2             60.000 ");
  EXPECT_EQ(v[h + 9], "     * PILE SECTIONS *");
  EXPECT_EQ(v[h + 12], "       PROP    SECT      FROM,FT         TO,FT    CROSS SECT  ");
  EXPECT_EQ(v[h + 14], "         1       1        0.00000        30.0000       1 ");
  EXPECT_EQ(v[h + 15], "         1       2        30.0000        60.0000       1 ");
  // Without properties the cap member is property 1 and the lists hold headings only.
  setup(1, 3);
  INPUT.CAPTHK = 30.0;
  run();
  EXPECT_EQ(PREP.NSECP(1), 1);
  EXPECT_EQ(PREP.PLEN(1), 30.0);
  const auto w = lines(LUECHO);
  EXPECT_EQ(w.size(), 16u);
}

}  // namespace
}  // namespace karvo
