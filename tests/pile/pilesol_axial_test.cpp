// The axial column of the head stiffness on the run-time axial model: a
// shaft on linear side and tip springs against the closed form of the
// elastic bar, through the group's axial factor and its number of piles.
#include <gtest/gtest.h>

#include <cmath>

#include "axial_fixture.h"
#include "model/storage.h"
#include "pile/dense.h"
#include "pile/pilesol.h"

namespace karvo {
namespace {

using test::shaft;

class PileSolAxial : public test::axial_test {
 protected:
  void SetUp() override {
    test::axial_test::SetUp();
    prepared_model& p = PREP;
    const double I = 3.141592653589793 * std::pow(shaft::D, 4) / 64.0;
    p.EIZTOP(1, 1) = p.EIZBOT(1, 1) = p.EIYTOP(1, 1) = p.EIYBOT(1, 1) = shaft::E * I;
    p.PIZTOP(1, 1) = p.PIZBOT(1, 1) = p.PIYTOP(1, 1) = p.PIYBOT(1, 1) = I;
    p.set_section_sentinels();
    WORK.BETA(1) = 2.0 * std::atan(1.0);
    WORK.ICONZ(1) = WORK.ICONY(1) = 2;
    for (auto* a : {&WORK.PFACY, &WORK.YFACY, &WORK.PFACZ, &WORK.YFACZ}) (*a)(1) = 1.0;
    WORK.FAXLD(1) = 0.5;
    WORK.NOPILE(1) = 2.0;
    // A generated curve that covers the head movements (the run-time model
    // replaces its values).
    WORK.NLSPT(1) = 3;
    const double gd[] = {-0.05, 0.0, 0.05}, gl[] = {-1.0e5, 0.0, 1.0e5};
    for (int k = 1; k <= 3; ++k) {
      WORK.LSDISP(1, k) = gd[k - 1];
      WORK.LSLOAD(1, k) = gl[k - 1];
    }
    CASEST.KAXDIST = 1;
    CASEST.MAXLLP = 100;
    CASEST.TOLLLP = 1.0e-8;
  }
};

// Linear springs: the secant search of the model is exact on them, so the
// central difference gives the model's head stiffness, which is the elastic
// bar's with the two forced head nodes (first-order march error), below the
// bar with friction along its whole length. FAXLD 0.5 times two piles: the
// cap sees one pile's stiffness.
TEST_F(PileSolAxial, AxialStiffnessOfLinearSprings) {
  const double h = shaft::L / shaft::N, lam = std::sqrt(shaft::c() / shaft::ea());
  const double kt = shaft::kt(shaft::area());
  double u1 = 0.0, u2 = 0.0;
  const double k_zoned = test::bar_head_force(zoned(), shaft::ea(), kt, u1) / u1;
  const double k_full = test::bar_head_force({{shaft::L, shaft::c()}}, shaft::ea(), kt, u2) / u2;
  const double uh[6] = {0.01, 0, 0, 0, 0, 0}, d[6] = {};
  double K[36];
  PHSTIF(1, K, uh, d, 1, 1, st, *work_);
  ASSERT_EQ(st, 0);
  const double k = -K[cm_at(1, 1, 6)];
  EXPECT_NEAR(k, k_zoned, 0.5 * lam * h * k_zoned);
  EXPECT_LT(k, k_full);
  // The head force itself: the model's force at the head movement, halved
  // and doubled, on the cap against the push.
  double F[6];
  PILESOL(1, F, uh, st, *work_);
  EXPECT_NEAR(-F[0], k_zoned * uh[0], 0.5 * lam * h * k_zoned * uh[0]);
  EXPECT_FALSE(ierrg_has(IERRG_AXIAL));
}

}  // namespace
}  // namespace karvo
