// Table E, cross sections: the details of elastic, tapered and nonlinear
// sections, and the property tables in their two- and three-dimensional
// layouts.
#include <gtest/gtest.h>

#include "echo/echo_stages.h"
#include "prep_fixture.h"
#include "table_support.h"

namespace karvo {
namespace {

using test::numbers;

class CrossSections : public test::prep_test {
 protected:
  // Elastic section s: diameter d, perimeter, area, Iz, Iy, GJ, Mn, Vn, E
  // at the top; the bottom scaled by f.
  void elastic(int s, double d, double f = 1.0, int tapered = 0) {
    input_tables& t = INPUT;
    t.NSECT = std::max(t.NSECT, s);
    t.SECI(s, 2) = 1;
    t.SECI(s, 3) = tapered;
    t.SECA(s, 2) = 0.5 * d;
    const std::pair<int, double> v[] = {{1, d}, {10, 3.0}, {11, 4.0}, {12, 5.0}, {14, 6.0},
                                        {15, 7.0}, {16, 8.0}, {17, 9.0}};
    for (const auto& [c, x] : v) {
      t.SECA(s, c) = x;
      t.SECA(s, c + 18) = x * f;
    }
    t.SECA(s, 38) = 2.0;
    t.SECA(s, 39) = 2.0 * f;
  }
  // Nonlinear section s of type `type` with the same values as elastic().
  void nonlinear(int s, int type) {
    elastic(s, 1.0);
    INPUT.SECI(s, 4) = 1;
    INPUT.ISEC(s, 1) = type;
  }
  std::vector<std::string> tables() {
    echo_cross_section_tables();
    return lines(LUECHO);
  }
  std::vector<std::string> details() {
    echo_cross_section_details();
    return lines(LUECHO);
  }
};

// Plane model: a plain and a tapered elastic section (TOP and BOT rows lined
// up with the plain row) and the nonlinear table with the index only for
// user-given stiffness.
TEST_F(CrossSections, PropertyTablesOfAPlaneModel) {
  TearDown();
  setup(1, 2);
  elastic(1, 24.0);
  elastic(2, 30.0, 0.5, 1);
  nonlinear(3, 10);
  INPUT.ISEC(3, 28) = 4;
  nonlinear(4, 10);
  nonlinear(5, 2);
  const auto v = tables();
  const int e = find(v, "              ELASTIC SECTIONS");
  ASSERT_GE(e, 0);
  EXPECT_EQ(v[e + 2], "       SECT           DIAM,IN        PERIM,IN    AREA,IN**2      I,IN**4"
                      "     Mn,LBS-IN      Vn,LBS");
  EXPECT_EQ(v[e + 3].substr(0, 16), "         1      ");
  EXPECT_EQ(v[e + 4].substr(0, 16), "         2  TOP ");
  EXPECT_EQ(v[e + 5].substr(0, 16), "            BOT ");
  EXPECT_EQ(numbers(v[e + 3]), (std::vector<double>{1, 24.0, 2.0, 3.0, 4.0, 7.0, 8.0}));
  EXPECT_EQ(numbers(v[e + 5]), (std::vector<double>{15.0, 1.0, 1.5, 2.0, 3.5, 4.0}));
  const int n = find(v, "              NONLINEAR SECTIONS");
  ASSERT_GE(n, 0);
  EXPECT_NE(v[n + 2].find(" EI INDEX "), std::string::npos);
  // Diameter, perimeter, area, shown I, index, Mn, Vn.
  EXPECT_EQ(numbers(v[n + 3]), (std::vector<double>{3, 1.0, 2.0, 3.0, 0.0, 4, 7.0, 8.0}));
  EXPECT_EQ(numbers(v[n + 4]), (std::vector<double>{4, 1.0, 2.0, 3.0, 4.0, 0, 7.0, 8.0}));
  EXPECT_EQ(numbers(v[n + 5]), (std::vector<double>{5, 1.0, 2.0, 3.0, 0.0, 0, 7.0, 8.0}));
}

// Three-dimensional model in SI: millimetre labels and values, GJ and the
// capacities in the force unit with the internal length; a tapered section's
// two rows; the nonlinear row with both set indices.
TEST_F(CrossSections, PropertyTablesOfASpaceModelInSI) {
  TearDown();
  setup(2, 3);
  elastic(1, 0.6, 0.5, 1);
  nonlinear(2, 10);
  INPUT.ISEC(2, 29) = 7;
  const auto v = tables();
  const int e = find(v, "              ELASTIC SECTIONS");
  ASSERT_GE(e, 0);
  EXPECT_EQ(v[e + 2], "    SECT         DIAM,MM     PERIM,MM   AREA,MM**2   Iz,MM**4    Iy,MM**4"
                      "   GJ, KN- M**2   Mn, KN- M    Vn, KN");
  EXPECT_EQ(v[e + 3].substr(0, 12), "      1  TOP");
  EXPECT_EQ(v[e + 4].substr(0, 12), "         BOT");
  EXPECT_EQ(numbers(v[e + 3]),
            (std::vector<double>{1, 600.0, 2000.0, 3.0e6, 4.0e12, 5.0e12, 6.0, 7.0, 8.0}));
  EXPECT_EQ(numbers(v[e + 4]),
            (std::vector<double>{300.0, 1000.0, 1.5e6, 2.0e12, 2.5e12, 3.0, 3.5, 4.0}));
  const int n = find(v, "              NONLINEAR SECTIONS");
  ASSERT_GE(n, 0);
  EXPECT_NE(v[n + 2].find(" EIz IND  EIy IND "), std::string::npos);
  // Iz shown (no z set), Iy hidden behind its set 7.
  EXPECT_EQ(numbers(v[n + 3]),
            (std::vector<double>{2, 1000.0, 2000.0, 3.0e6, 4.0e12, 0.0, 6.0, 0, 7, 7.0, 8.0}));
}

// Only nonlinear sections: no elastic title; no sections: the title alone.
TEST_F(CrossSections, TitlesFollowTheKindsPresent) {
  nonlinear(1, 2);
  auto v = tables();
  EXPECT_LT(find(v, "              ELASTIC SECTIONS"), 0);
  EXPECT_GE(find(v, "              NONLINEAR SECTIONS"), 0);
}

// Details: the two-line kind and plastic moments of a section with a given
// capacity; a tapered H section with top and bottom values and labels.
TEST_F(CrossSections, ElasticDetails) {
  elastic(1, 24.0);
  INPUT.SECI(1, 10) = 1;
  INPUT.SECA(1, 40) = 11.0;
  INPUT.SECNAM(1).set("PIPE WITH CAPACITY AND A NAME LONGER THAN 32");
  elastic(2, 20.0, 0.5, 1);
  INPUT.SECI(2, 2) = 5;  // AISC: tapered, it is listed as an H section
  const auto v = details();
  const int s1 = find(v, "      CROSS SECTION       :     1");
  ASSERT_GE(s1, 0);
  EXPECT_EQ(v[s1 + 1], "      SECTION NAME        : PIPE WITH CAPACITY AND A NAME LO");
  EXPECT_EQ(v[s1 + 2], "      TYPE                :  ELASTIC WITH");
  EXPECT_EQ(v[s1 + 3], std::string(29, ' ') + "SPEC. MOMENT CAPACITY");
  EXPECT_EQ(v[s1 + 4], "      CROSS SECTION TYPE  : CIRCULAR PIPE    ");
  const int pz = find(v, "      PLASTIC MOMENT ZZ   : ");
  ASSERT_GE(pz, 0);
  EXPECT_EQ(v[pz].substr(v[pz].size() - 7), " LBS-IN");
  EXPECT_EQ(v[pz + 1].substr(0, 28), "      PLASTIC MOMENT YY   : ");
  EXPECT_DOUBLE_EQ(numbers(v[pz + 1])[0], 11.0);
  const int s2 = find(v, "      CROSS SECTION       :     2");
  ASSERT_GE(s2, 0);
  EXPECT_EQ(v[s2 + 3], "      CROSS SECTION TYPE  : H SECTION        ");
  EXPECT_EQ(v[s2 + 4], "      TAPERED SECTION                TOP                  BOTTOM");
  EXPECT_EQ(v[s2 + 5].substr(0, 28), "      EQUIVALENT DIAMETER : ");
  const std::string& w = v[s2 + 10];  // Young's modulus after five dimensions
  EXPECT_EQ(w.substr(0, 28), "      YOUNG MODULUS       : ");
  EXPECT_EQ(w.substr(41, 10), " LBS/IN**2");
  EXPECT_EQ(numbers(w), (std::vector<double>{9.0, 4.5}));
  EXPECT_EQ(v[s2 + 5].substr(41, 10), " IN       ");
}

// Nonlinear details: a type-3 shaft without casing or steel section, a
// manual bar layout with area, diameter and coordinates per bar, and the
// equivalent modulus of a section without bars.
TEST_F(CrossSections, NonlinearDetails) {
  TearDown();
  setup(2, 3);
  nonlinear(1, 3);
  input_tables& t = INPUT;
  t.ISEC(1, 10) = 2;
  t.ISEC(1, 7) = 2;  // manual layout
  for (int j = 1; j <= 2; ++j) {
    t.REBA(1, j) = 5.0e-4;
    t.REBD(1, j) = 0.025;
    t.REBC(1, 1, j) = 0.1 * j;
    t.REBC(1, 2, j) = -0.1 * j;
  }
  nonlinear(2, 2);
  t.SECB(2, 3) = 1.0;
  const auto v = details();
  EXPECT_GE(find(v, "      DIAMETER CASING     : NO CASING"), 0);
  EXPECT_GE(find(v, "      EMBEDDED STEEL SECT : NONE"), 0);
  EXPECT_LT(find(v, "      ES CASING"), 0);
  EXPECT_LT(find(v, "      ES STEEL"), 0);
  EXPECT_LT(find(v, "      DIAMETER REINF."), 0);
  EXPECT_GE(find(v, "      REINF. LAYOUT       :       MANUAL      "), 0);
  const int h = find(v, "      REINF. A , D, COORDS: ");
  ASSERT_GE(h, 0);
  EXPECT_EQ(v[h], "      REINF. A , D, COORDS:        MM^2             MM              MM"
                  "              MM ");
  EXPECT_EQ(numbers(v[h + 2]), (std::vector<double>{2, 500.0, 25.0, 200.0, -200.0}));
  int eq = 0;
  for (const std::string& s : v) eq += s.compare(0, 28, "      EQ. YOUNG MODULUS   : ") == 0;
  EXPECT_EQ(eq, 2);  // the section without bars too
  EXPECT_GE(find(v, "      EXTERNAL DIAMETER   :       1000.00 MM"), 0);
}

}  // namespace
}  // namespace karvo
