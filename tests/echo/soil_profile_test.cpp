// Working soil profile (depth table with its per-code zeroing) and Table F
// with the estimated side friction and tip resistance marks.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "echo/echo_stages.h"
#include "prep_fixture.h"

namespace karvo {
namespace {

constexpr double PI = 3.141592653589793;

// A token counts only if strtod consumes it to its last character, so marks such as "(P)", units
// such as "(LBS/FT**2)" and the "50%" of the strain label drop out. Indices into the result
// therefore count printed values, not columns.
std::vector<double> numbers(const std::string& s) {
  std::istringstream in(s);
  std::vector<double> v;
  std::string w;
  while (in >> w) {
    char* end = nullptr;
    const double x = std::strtod(w.c_str(), &end);
    if (end != w.c_str() && *end == '\0') v.push_back(x);
  }
  return v;
}

// Tests enter soil with layer() and, where estimates matter, pile types with piles(); only then do
// they build the profile. Some read the built arrays directly, others go through table_f() and
// compare report lines by position relative to a heading.
class SoilProfile : public test::prep_test {
 protected:
  // Groups g = 1..n with properties of the given types, heads at 0, piles 300 long.
  void piles(std::initializer_list<int> types, bool generated = true) {
    int g = 0;
    for (int t : types) {
      ++g;
      PREP.IPTYPE(g) = t;
      PREP.PLEN(g) = 300.0;
      WORK.IPROP(g) = g;
      // A zero here lets the side friction and tip estimates appear; with 1 the table shows the
      // entered values without marks.
      WORK.ILSCRV(g) = generated ? 0 : 1;
    }
    OPT.NPILE = g;
  }
  // Call this after all layers and piles are set: the profile is built first, and the echo then
  // prints from it. The status uses EXPECT because gtest's ASSERT macros cannot be used in a
  // function that returns a value.
  std::vector<std::string> table_f() {
    build_soil_profile();
    int st = 0;
    echo_soil_data(st);
    EXPECT_EQ(st, 0);
    return lines(LUECHO);
  }
};

TEST_F(SoilProfile, DepthTableKeepsWhatEachModelUses) {
  // Every code gets values 2..7 = 2, 30 deg, 4, 5, 6, 7 and side/tip 8, 9.
  const std::vector<double> v = {0.05, 2, 30, 4, 5, 6, 7, 8, 9};
  // Columns SCOH SPHIA SKMOD SCOLR SE50A SJKRM kept (1) or zero (0), by code 0..15.
  const int kept[16][6] = {{1, 1, 1, 1, 1, 1}, {1, 0, 0, 0, 1, 0}, {1, 0, 1, 0, 1, 0},
                           {1, 0, 0, 0, 1, 0}, {0, 1, 1, 0, 0, 0}, {0, 0, 0, 0, 0, 0},
                           {1, 0, 0, 0, 2, 0}, {1, 1, 1, 0, 1, 0}, {0, 1, 1, 0, 0, 0},
                           {1, 0, 0, 1, 1, 1}, {1, 0, 1, 0, 1, 0}, {0, 0, 0, 0, 0, 0},
                           {1, 1, 1, 1, 1, 1}, {1, 0, 0, 0, 1, 1}, {1, 0, 1, 0, 1, 1},
                           {1, 1, 1, 1, 1, 1}};
  for (int code = 0; code <= 15; ++code) {
    setup(1, 3);
    layer(1, code, 10.0, 20.0, v, v);
    build_soil_profile();
    const prepared_model& pp = PREP;
    // One layer yields two profile points, its top and its bottom, which is why the checks below
    // run over p = 1 and 2.
    ASSERT_EQ(pp.NSOILP, 2);
    for (int p = 1; p <= 2; ++p) {
      const double got[6] = {pp.SCOH(p), pp.SPHIA(p), pp.SKMOD(p), pp.SCOLR(p), pp.SE50A(p), pp.SJKRM(p)};
      // The angle is entered in degrees but held in radians, so 30 is expected as about 0.5236.
      const double in[6] = {2, 30 * PI / 180, 4, 5, 6, 7};
      for (int c = 0; c < 6; ++c) {
        // A 2 in the table means the fixed strain replaces the entered one. For code 6 the strain
        // column must be 0.0005 and not 6, while for code 2 the third column keeps its entered 4.
        const double want = kept[code][c] == 2 ? 0.0005 : kept[code][c] ? in[c] : 0.0;
        EXPECT_NEAR(got[c], want, 1e-9) << "code " << code << " column " << c;
      }
      // Unit weight, side friction and tip resistance survive for every code, even 5 and 11, whose
      // six other columns are all zeroed.
      EXPECT_EQ(pp.GAMEFF(p), 0.05);
      EXPECT_EQ(pp.SFSKIN(p), 8.0);
      EXPECT_EQ(pp.SQTIP(p), 9.0);
    }
    EXPECT_EQ(pp.XSOIL(1), 10.0);
    EXPECT_EQ(pp.XGAM(2), 20.0);
    EXPECT_EQ(pp.ISOIL(1), code);
  }
}

// Vuggy limestone stores the strain 0.0005 itself, whatever was entered.
TEST_F(SoilProfile, VuggyLimestoneStrainIsTheDecimalConstant) {
  layer(1, 6, 0.0, 100.0, {0.05, 1000, 0, 0, 0, 0.02}, {0.05, 1000, 0, 0, 0, 0.0});
  build_soil_profile();
  // The depth table test allows 1e-9, which would also pass a single-precision 0.0005 widened to
  // double. This comparison allows only a few units in the last place and tells the two apart.
  EXPECT_DOUBLE_EQ(PREP.SE50A(1), 0.0005);
  EXPECT_DOUBLE_EQ(PREP.SE50A(2), 0.0005);
}

TEST_F(SoilProfile, CapMemberGroundAndNoLayers) {
  PREP.PCTOP = -30.0;
  OPT.NPILE = 2;
  layer(1, 1, 12.0, 100.0, {0.05, 3}, {0.05, 3});
  build_soil_profile();
  // The cap member takes the index after the last pile, NPILE + 1 = 3. Its ground distance is the
  // top of the first layer less the cap elevation: 12 - (-30) = 42.
  EXPECT_EQ(WORK.GROUND(3), 42.0);
  setup(1, 3);
  PREP.PCTOP = 5.0;
  const auto v = table_f();
  EXPECT_EQ(PREP.NLAYER, 0);
  // Without layers the ground counts as depth 0, giving 0 - 5 = -5.
  EXPECT_EQ(WORK.GROUND(1), -5.0);
  EXPECT_EQ(v.back(), "       NO SOIL LAYERS DEFINED");
}

TEST_F(SoilProfile, LinesOfEachModel) {
  piles({1}, false);
  layer(1, 1, 0.0, 120.0, {0.05, 3.0, 25, 100, 0, .01}, {0.05, 4.0, 25, 100, 0, .01});  // phi, k dropped
  layer(2, 4, 120.0, 240.0, {0.06, 0, 30, 60}, {0.06, 0, 30, 60});
  layer(3, 15, 240.0, 360.0, {0.07, 1, 2, 3}, {0.07, 1, 2, 3});           // no model text
  const auto v = table_f();
  int i = find(v, "         LAYER  1");
  // find() gives -1 for a missing line, so stopping here keeps the offsets below from indexing
  // outside the report.
  ASSERT_GT(i, 0);
  EXPECT_EQ(v[i + 1], "         THE SOIL IS A SOFT CLAY");
  EXPECT_EQ(v[i + 2], std::string(54, ' ') + " TOP OF LAYER    BOTTOM OF LAYER ");
  EXPECT_EQ(v[i + 3].substr(0, 50), "         X COORDINATE                         (FT)");
  EXPECT_EQ(v[i + 4].substr(0, 50), "         EFFECTIVE UNIT WEIGHT         (LBS/FT**3)");
  EXPECT_EQ(v[i + 5].substr(0, 50), "         UNDRAINED COHESION, C         (LBS/FT**2)");
  EXPECT_EQ(numbers(v[i + 5]), (std::vector<double>{432.0, 576.0}));  // psi to psf
  EXPECT_EQ(v[i + 6].substr(0, 39), "         STRAIN AT 50% STRESS          ");
  EXPECT_EQ(v[i + 7].substr(0, 50), "         ULTIMATE UNIT SIDE FRICTION   (LBS/FT**2)");
  EXPECT_EQ(v[i + 8].substr(0, 50), "         ULTIMATE UNIT TIP RESISTANCE  (LBS/FT**2)");
  i = find(v, "         LAYER  2");
  EXPECT_EQ(v[i + 1], "         THE SOIL IS A SAND");
  EXPECT_EQ(v[i + 5].substr(0, 50), "         FRICTION ANGLE                  (DEGREES)");
  EXPECT_EQ(numbers(v[i + 5]), (std::vector<double>{30.0, 30.0}));
  EXPECT_EQ(v[i + 6].substr(0, 50), "         P-Y SUBGRADE MODULUS          (LBS/IN**3)");
  // Unlike cohesion, the modulus is printed in the unit it was entered in: 60 stays 60.
  EXPECT_EQ(v[i + 6], "         P-Y SUBGRADE MODULUS          (LBS/IN**3)        60.0000           60.0000 ");
  i = find(v, "         LAYER  3");
  // With no model text the column header moves up to directly follow the layer heading, so each
  // later offset is one less than in layers 1 and 2.
  EXPECT_EQ(v[i + 1], std::string(54, ' ') + " TOP OF LAYER    BOTTOM OF LAYER ");
  EXPECT_EQ(v[i + 4].substr(0, 38), "         ULTIMATE UNIT SIDE FRICTION  ");
  EXPECT_EQ(static_cast<int>(v.size()), i + 6);  // no notes without estimates
  EXPECT_GE(find(v, "         3 LAYER(S) OF SOIL"), 0);
}

TEST_F(SoilProfile, TwelveLayersOverflowTheCountField) {
  piles({1}, false);
  for (int l = 1; l <= 12; ++l) layer(l, 1, 10.0 * (l - 1), 10.0 * l, {0.05, 3}, {0.05, 3});
  const auto v = table_f();
  // The count field is one column wide, and 12 needs two, so it prints as an asterisk in the
  // Fortran manner.
  EXPECT_GE(find(v, "         * LAYER(S) OF SOIL"), 0);
}

TEST_F(SoilProfile, EstimatedSideFrictionAndTipForBothPileKinds) {
  piles({1, 2});
  layer(1, 4, 0.0, 400.0, {0.05, 0, 30, 60}, {0.05, 0, 30, 60});
  const auto v = table_f();
  const int i = find(v, "         ULTIMATE UNIT SIDE FRICTION");
  ASSERT_GT(i, 0);
  // Top of the soil: z = 1; bottom: z = 400. Driven 0.8 sv tan(phi - 0.087),
  // drilled beta sv; shown in psf.
  const double tand = std::tan(30 * PI / 180 - double(0.087f));
  const double drv[2] = {0.8 * 0.05 * tand * 144, 0.8 * 0.05 * 400 * tand * 144};
  // At z = 1 the square-root rule would give about 1.46, so the cap of 1.2 governs. At z = 400 it
  // gives about 0.72, above the floor of 0.25, or roughly 2075 psf after multiplying by 20 psi and
  // 144.
  const double beta[2] = {1.2, std::max(0.25, 1.5 - 0.135 * std::sqrt(400.0 / 12))};
  const double drl[2] = {beta[0] * 0.05 * 144, beta[1] * 0.05 * 400 * 144};
  // Values start at position 51, each 14 columns wide and followed by a 4-column mark, which puts
  // the marks at 65 and 83.
  EXPECT_EQ(v[i].substr(65, 4), " (P)");
  EXPECT_EQ(v[i].substr(83, 4), " (P)");
  auto n = numbers(v[i]);
  ASSERT_EQ(n.size(), 2u);
  EXPECT_NEAR(n[0], drv[0], 1e-5 * drv[0]);
  EXPECT_NEAR(n[1], drv[1], 1e-5 * drv[1]);
  EXPECT_EQ(v[i + 1].substr(0, 52), std::string(51, ' ') + " ");
  EXPECT_EQ(v[i + 1].substr(65, 4), " (S)");
  n = numbers(v[i + 1]);
  EXPECT_NEAR(n[0], drl[0], 1e-5 * drl[0]);
  EXPECT_NEAR(n[1], drl[1], 1e-5 * drl[1]);
  // Tip (the pile tips at 300 lie in the layer): driven (R), drilled (T).
  EXPECT_EQ(v[i + 2].substr(0, 38), "         ULTIMATE UNIT TIP RESISTANCE ");
  EXPECT_EQ(v[i + 2].substr(65, 4), " (R)");
  EXPECT_EQ(v[i + 3].substr(65, 4), " (T)");
  // 30 degrees (0.5235988 rad) lies just below the 0.5236 step: 0.1 psi.
  EXPECT_NEAR(numbers(v[i + 3])[0], 0.1 * 144, 1e-4);
  const int notes = find(v, "       Notes :  Program estimated values for listed parameters");
  ASSERT_GT(notes, 0);
  EXPECT_EQ(v[notes + 2], "                (P) ULTIMATE UNIT SIDE FRICTION for Driven Piles");
  EXPECT_EQ(v[notes + 3], "                (S) ULTIMATE UNIT SIDE FRICTION for Drilled Shafts");
  EXPECT_EQ(v[notes + 4], "                (R) ULTIMATE UNIT TIP RESISTANCE for Driven Piles");
  EXPECT_EQ(v[notes + 5], "                (T) ULTIMATE UNIT TIP RESISTANCE for Drilled Shafts");
  // The four notes must be the last lines, so a note for an estimate that was not made would fail
  // here.
  EXPECT_EQ(static_cast<int>(v.size()), notes + 6);
}

TEST_F(SoilProfile, BottomOnlyEstimateAndLayerWithoutTip) {
  piles({1, 2});
  // Side friction given at the top only; the piles end in layer 1, so layer 2
  // shows its entered (zero) tip resistance without marks.
  layer(1, 1, 0.0, 360.0, {0.05, 3, 0, 0, 0, 0.01, 0, 1.0}, {0.05, 3, 0, 0, 0, 0.01, 0, 0.0});
  layer(2, 1, 360.0, 500.0, {0.05, 3, 0, 0, 0, 0.01}, {0.05, 3, 0, 0, 0, 0.01});
  const auto v = table_f();
  int i = find(v, "         ULTIMATE UNIT SIDE FRICTION");
  EXPECT_EQ(v[i].substr(65, 4), "    ");
  EXPECT_NEAR(numbers(v[i])[0], 144.0, 1e-9);
  EXPECT_EQ(v[i].substr(83, 4), " (P)");
  // The top value was entered, so the drilled-shaft row leaves that column blank. The only number
  // on the row, at index 0 below, is thus the bottom estimate.
  EXPECT_EQ(v[i + 1].substr(0, 69), std::string(69, ' '));
  EXPECT_EQ(v[i + 1].substr(83, 4), " (S)");
  EXPECT_NEAR(numbers(v[i + 1])[0], 0.55 * 3 * 144, 1e-3);
  // The search starts at the heading of layer 2; otherwise it would stop at the tip line of layer
  // 1.
  i = find(v, "         ULTIMATE UNIT TIP RESISTANCE", find(v, "         LAYER  2"));
  EXPECT_EQ(v[i].substr(51), "       0.00000           0.00000 ");
}

TEST_F(SoilProfile, NoMarksWithoutGeneratedCurves) {
  piles({1}, false);
  layer(1, 4, 0.0, 400.0, {0.05, 0, 30, 60}, {0.05, 0, 30, 60});
  const auto v = table_f();
  const int i = find(v, "         ULTIMATE UNIT SIDE FRICTION");
  // The same sand layer gets estimates when the curves are generated; here the entered zeros stay,
  // with blanks in place of the marks.
  EXPECT_EQ(v[i].substr(51), "       0.00000           0.00000 ");
  EXPECT_EQ(find(v, "       Notes"), -1);
}

}  // namespace
}  // namespace karvo

namespace karvo {
namespace {

// The estimated p-y modulus and strain of the soil services, marked in Table F.
TEST_F(SoilProfile, StiffClayModulusAndStrainEstimates) {
  // Modulus and strain are estimated even though no curves are generated, unlike side friction and
  // tip resistance.
  piles({1}, false);
  // cu = 10 psi lies in the second stiff-clay class (1 to 2 ksf): static k 500,
  // cyclic k 200 pci, e50 0.007. k given at the bottom only.
  layer(1, 2, 0.0, 120.0, {0.05, 10.0, 0, 0.0}, {0.05, 10.0, 0, 300.0});
  const auto v = table_f();
  const int i = find(v, "         P-Y SUBGRADE MODULUS");
  ASSERT_GT(i, 0);
  // 10 psi is 1440 psf, or 1.44 ksf, hence the second class. The zero at the top is replaced and
  // marked, while the entered 300 at the bottom prints unmarked.
  EXPECT_EQ(v[i].substr(51), "       500.000 (K)       300.000 ");
  // The cyclic value has a row of its own, which ends after the top column because the bottom
  // modulus was entered.
  EXPECT_EQ(v[i + 1], std::string(51, ' ') + "       200.000 (C) ");
  EXPECT_EQ(v[i + 2].substr(51), "   7.00000E-03 (E)   7.00000E-03 (E) ");
  const int n = find(v, "       Notes");
  ASSERT_GT(n, 0);
  // The strain note comes first, although the strain row follows the modulus rows in the table.
  EXPECT_EQ(v[n + 2], "                (E) STRAIN AT 50% STRESS");
  EXPECT_EQ(v[n + 3], "                (K) P-Y SUBGRADE MODULUS for Static Loading");
  EXPECT_EQ(v[n + 4], "                (C) P-Y SUBGRADE MODULUS for Cyclic Loading");
}

}  // namespace
}  // namespace karvo
