// Unit conversions (hand values, operation order, conditions) and the unit
// labels of the report headings.
#include <gtest/gtest.h>

#include <string>

#include "model/options.h"
#include "model/units.h"
#include "runctl/runctl.h"
#include "runctl/unitconv.h"

namespace karvo {
namespace {

template <int N>
std::string s(const ftext<N>& t) {
  return std::string(t.c, N);
}

void units(int iunits, int ikips) {
  OPT.reset();
  OPT.IUNITS = iunits;
  OPT.IKIPS = ikips;
}

TEST(UnitConversion, HandValuesOfEachKind) {
  units(1, 0);
  EXPECT_EQ(CVFT2IN(50.0), 600.0);
  EXPECT_EQ(CVPSF2PSI(1440.0), 10.0);
  EXPECT_EQ(CVPCF2PCI(120.0), 120.0 / 12.0 / 12.0 / 12.0);
  EXPECT_NEAR(CVPCF2PCI(120.0), 0.0694444444, 1e-9);
  EXPECT_EQ(CVIN2FT(600.0), 50.0);
  EXPECT_EQ(CVPSI2PSF(10.0), 1440.0);
  EXPECT_EQ(CVPCI2PCF(1.0), 1728.0);
  EXPECT_EQ(CVMM2M(600.0), 600.0);  // English: section lengths stay
  EXPECT_EQ(CVLB2K(5000.0), 5000.0);  // no kips option
  units(2, 0);
  EXPECT_EQ(CVMM2M(600.0), 0.6);
  EXPECT_EQ(CVMM2M2(2.0E6), 2.0);
  EXPECT_EQ(CVMM2M4(1.0E12), 1.0);
  EXPECT_EQ(CVM2MM(0.6), 600.0);
  EXPECT_EQ(CVM2MM2(2.0), 2.0E6);
  EXPECT_EQ(CVM2MM4(1.0), 1.0E12);
  EXPECT_EQ(CVFT2IN(50.0), 50.0);  // SI: depths stay in metres
  EXPECT_EQ(CVPSF2PSI(20.0), 20.0);
  units(3, 1);  // generic: converted like English, never in kips
  EXPECT_EQ(CVFT2IN(50.0), 600.0);
  EXPECT_EQ(CVLB2K(5000.0), 5000.0);
  units(2, 1);
  EXPECT_EQ(CVLB2K(5000.0), 5000.0);
  units(1, 1);
  EXPECT_EQ(CVLB2K(5000.0), 5.0);
  EXPECT_EQ(CVK2LB(5.0), 5000.0);
}

TEST(UnitConversion, OperationsOneAtATime) {
  // Values where x/12/12 and x/144 round differently show the order is kept.
  units(1, 0);
  int differ = 0;
  for (int i = 1; i <= 2000; ++i) {
    const double x = 0.1 * i + 1.0 / 3.0;
    EXPECT_EQ(CVPSF2PSI(x), x / 12.0 / 12.0);
    EXPECT_EQ(CVPCF2PCI(x), x / 12.0 / 12.0 / 12.0);
    differ += x / 12.0 / 12.0 != x / 144.0;
  }
  EXPECT_GT(differ, 0);
}

TEST(UnitLabels, EnglishSiAndKips) {
  UNITLB(1, 1);
  UNITHD(3);
  EXPECT_EQ(s(UNITS.UNFRC), " LBS");
  EXPECT_EQ(s(UNITS.UNFRC3), "LBS");
  EXPECT_EQ(s(UNITS.UNFRCK), "KIPS");
  EXPECT_EQ(s(UNITS.UNFRK3), "KIP");
  EXPECT_EQ(s(UNITS.UNLP3[9]), "  KIP-IN  ");
  EXPECT_EQ(s(UNITS.UNLA3), "    FT    ");
  EXPECT_EQ(s(UNITS.UNLB3), " x(IN)");
  UNITLB(-1, 1);  // SI: the kips flag has no effect
  UNITHD(3);
  EXPECT_EQ(s(UNITS.UNFRCK), "  KN");
  EXPECT_EQ(s(UNITS.UNFRK3), " KN");
  EXPECT_EQ(s(UNITS.UNLP3[9]), "   KN- M  ");
  EXPECT_EQ(s(UNITS.UNLP3[19]), "  KN/ M**2");
  EXPECT_EQ(s(UNITS.UNLP3[15]), "   KN/ M  ");
  EXPECT_EQ(s(UNITS.UNLB3), " x( M)");
  EXPECT_EQ(s(UNITS.UNLA3), "     M    ");
  EXPECT_EQ(s(UNITS.UNSTRS), " KPA ");
}

TEST(UnitLabels, TwoDimensionalHeadingsLeaveUnusedColumnsBlank) {
  UNITLB(1, 0);
  UNITHD(3);
  UNITHD(2);  // a 2-D run after a 3-D one shows no stale headings
  const int unused[] = {3, 4, 7, 8, 10, 11, 13, 14, 16, 17, 21, 23, 27, 29};
  for (int k : unused) {
    EXPECT_EQ(s(UNITS.UNLP1[k]), std::string(10, ' ')) << k;
    EXPECT_EQ(s(UNITS.UNLP3[k]), std::string(10, ' ')) << k;
  }
  EXPECT_EQ(s(UNITS.UNLP3[19]), " LBS/IN**2");  // stress, not the rigidity beside it
  EXPECT_EQ(s(UNITS.UNLP3[20]), " LBS-IN**2");
  EXPECT_EQ(s(UNITS.UNLP1[9]), "  BENDING ");
  EXPECT_EQ(s(UNITS.UNLP3[26]), "   RAD    ");
}

TEST(UnitLabels, GenericSystemDefinesEveryLabel) {
  UNITLB(-1, 0);  // a previous SI run
  UNITLB(0, 1);
  UNITHD(3);
  EXPECT_EQ(s(UNITS.UNLEN), "  L");
  EXPECT_EQ(s(UNITS.UNLENS), "  L");
  EXPECT_EQ(s(UNITS.UNFRC), "   F");
  EXPECT_EQ(s(UNITS.UNLNL2), " L");
  EXPECT_EQ(s(UNITS.UNLNS2), " L");
  EXPECT_EQ(s(UNITS.UNFRC3), "  F");
  EXPECT_EQ(s(UNITS.UNFRCK), "   F");
  EXPECT_EQ(s(UNITS.UNFRK3), "  F");
  EXPECT_EQ(s(UNITS.UNSTRS), "F/L^2");
  EXPECT_EQ(s(UNITS.UNLP3[9]), "    F- L  ");
  EXPECT_EQ(s(UNITS.UNLA3), "     L    ");
  for (int k = 1; k <= 29; ++k) {
    EXPECT_EQ(s(UNITS.UNLP3[k]).size(), 10u);
    EXPECT_EQ(s(UNITS.UNLP3[k]).find("KN"), std::string::npos) << k;
  }
}

}  // namespace
}  // namespace karvo
