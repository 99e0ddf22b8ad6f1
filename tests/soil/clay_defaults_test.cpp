// Clay parameter defaults: classes by the cohesion in ksf.
#include <gtest/gtest.h>

#include "soil/soil.h"

namespace karvo {
namespace {

struct case_t {
  double cu;
  int iu;
  double k_cyc, k_sta, e50_stiff, e50_clay;
};

TEST(ClayDefaults, ClassesAndThresholds) {
  const double one_ksf_psi = 1000.0 / 144.0;  // 6.9444444..., just below 6.9444447
  const case_t cases[] = {
      {0.0, 1, 100, 250, 0.011, 0.02},
      {-3.0, 1, 100, 250, 0.011, 0.02},
      {one_ksf_psi, 1, 100, 250, 0.011, 0.01},          // 1000 psf stays below one ksf
      {double(6.9444447f), 1, 200, 500, 0.007, 0.005},  // exactly one ksf: upper class
      {30.0, 1, 800, 2000, 0.004, 0.004},               // 4.32 ksf
      {100.0, 2, 108578.84, 271447.12, 0.005, 0.005},   // 2.09 ksf in SI
  };
  for (const case_t& c : cases) {
    double kc = -1, ks = -1, es = -1, ec = -1;
    KSTCLAY(c.cu, kc, c.iu, 0);
    KSTCLAY(c.cu, ks, c.iu, 1);
    E50STCL(c.cu, es, c.iu);
    E50CLAY(c.cu, ec, 1, c.iu);
    EXPECT_NEAR(kc, c.k_cyc, 1e-2) << c.cu;
    EXPECT_NEAR(ks, c.k_sta, 1e-2) << c.cu;
    EXPECT_NEAR(es, c.e50_stiff, 1e-9) << c.cu;
    EXPECT_NEAR(ec, c.e50_clay, 1e-9) << c.cu;
  }
}

TEST(ClayDefaults, GenericUnitsAndOtherCodes) {
  double k = 7.0, e = 0.3, ec = 0.0;
  KSTCLAY(10.0, k, 3, 1);
  E50STCL(10.0, e, 3);
  E50CLAY(10.0, ec, 1, 3);
  EXPECT_EQ(k, 7.0);
  EXPECT_EQ(e, 0.3);
  EXPECT_DOUBLE_EQ(ec, double(0.001f));
  KSTCLAY(10.0, k, 1, 2);  // loading code other than 0 or 1: unchanged
  EXPECT_EQ(k, 7.0);
  double e1 = 0, e2 = 0;
  E50CLAY(20.0, e1, 1, 1);
  E50CLAY(20.0, e2, 9, 1);
  EXPECT_EQ(e1, e2);
}

}  // namespace
}  // namespace karvo
