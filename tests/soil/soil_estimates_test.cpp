// Estimated k and e50 of the echo and the axial curves, at the class
// thresholds of the cohesion (one ksf and half a ksf, single precision).
#include <gtest/gtest.h>

#include "soil/soil.h"

namespace karvo {
namespace {

constexpr double KSF = double(6.9444447f);       // psi
constexpr double HALF_KSF = double(3.4722223f);  // psi
constexpr double PHI35 = 35.0 * 3.141592653589793 / 180.0;

struct k_case {
  int code, iu;
  double cu, kin;
  double k1, k2;
  int kest, ktwo;
};

TEST(SoilEstimates, KForTheEcho) {
  double ksand = 0.0;
  KAPISD(PHI35, 0.04, ksand, 1);
  double ksilt1 = 0.0, ksilt2 = 0.0;
  KSILT(0.04, KSF, PHI35, ksilt1, 1, 1);
  KSILT(0.04, KSF, PHI35, ksilt2, 1, 0);
  const k_case cases[] = {
      {2, 1, KSF, 0.0, 500, 200, 1, 1},              // at the threshold: upper class
      {2, 1, 1000.0 / 144.0, 0.0, 250, 100, 1, 1},   // 1000 psf: just below it
      {10, 1, 30.0, 0.0, 2000, 800, 1, 1},
      {14, 2, 100.0, -5.0, 271447.12, 108578.84, 1, 1},  // negative k: estimated
      {7, 1, KSF, 0.0, ksilt1, ksilt2, 1, 1},
      {4, 1, 0.0, 0.0, ksand, 0.0, 1, 0},
      {8, 1, 0.0, 0.0, ksand, 0.0, 1, 0},
      {1, 1, 5.0, 0.0, 0.0, 0.0, 1, 0},              // no rule: kin, still estimated
      {4, 1, 0.0, 77.0, 77.0, 77.0, 0, 0},           // given: unchanged
      {2, 3, KSF, 0.0, 0.0, 0.0, 1, 1},              // generic units: nothing
  };
  for (const k_case& c : cases) {
    double k1 = -1, k2 = -1;
    int kest = -1, ktwo = -1;
    KECHO(c.cu, PHI35, 0.04, c.kin, k1, k2, c.iu, c.code, kest, ktwo);
    EXPECT_NEAR(k1, c.k1, 1e-6 * (1 + c.k1)) << c.code << " " << c.cu;
    EXPECT_NEAR(k2, c.k2, 1e-6 * (1 + c.k2)) << c.code << " " << c.cu;
    EXPECT_EQ(kest, c.kest) << c.code;
    EXPECT_EQ(ktwo, c.ktwo) << c.code;
  }
  EXPECT_NE(ksilt1, ksilt2);  // the silt values differ in their cohesive part
}

struct e_case {
  int code, iu;
  double cu, e50in, e50;
  int eest;
};

TEST(SoilEstimates, E50ForTheEchoAndTheTip) {
  const e_case cases[] = {
      {1, 1, HALF_KSF, 0.0, 0.01, 1},     // soft: at half a ksf, second class
      {1, 1, 8 * HALF_KSF, 0.0, 0.004, 1},
      {13, 1, 2 * HALF_KSF, 0.0, 0.005, 1},
      {7, 1, 7.9 * HALF_KSF, 0.0, 0.005, 1},
      {14, 1, 0.0, 0.0, 0.02, 1},
      {3, 1, KSF, 0.0, 0.007, 1},         // stiff: at one ksf, second class
      {2, 1, 1000.0 / 144.0, 0.0, 0.011, 1},
      {10, 1, 4 * KSF, 0.0, 0.004, 1},
      {1, 3, 5.0, 0.0, 0.001, 1},         // generic units: soft 0.001
      {3, 3, 5.0, 0.0, 0.0, 1},           // stiff stays
      {4, 1, 5.0, 0.0, 0.0, 1},           // sand: no table
      {1, 1, 5.0, 0.03, 0.03, 0},         // given
  };
  for (const e_case& c : cases) {
    double e50 = -1;
    int eest = -1;
    E50EST(c.cu, c.e50in, e50, c.iu, c.code, eest);
    EXPECT_NEAR(e50, c.e50, 1e-8) << c.code << " " << c.cu;
    EXPECT_EQ(eest, c.eest);
    if (c.e50in > 0) continue;
    double tip = 0.123;  // unchanged where no table applies
    E50AXL(c.cu, tip, c.code, c.iu);
    const bool table = c.code != 4 && !(c.iu == 3 && c.code == 3);
    EXPECT_NEAR(tip, table ? c.e50 : 0.123, 1e-8) << c.code;
  }
}

}  // namespace
}  // namespace karvo
