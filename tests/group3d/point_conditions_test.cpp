// Loads or displacements given at a point of the cap: the bordered system of
// one Newton step against its defining equations, the transfer of the cap
// state to the point, the markers of the point tables and the cap envelope.
#include <gtest/gtest.h>

#include <cmath>

#include "cap_vector_support.h"
#include "group3d/group3d.h"
#include "model/capresults.h"
#include "model/casestate.h"
#include "pile/dense.h"
#include "prep_fixture.h"

namespace karvo {
namespace {

using point_test = test::prep_test;

using test::rigid_at;
using test::six;
using test::six_flags;

// A symmetric, diagonally dominant cap tangent with coupling terms.
void tangent(double* K) {
  for (int j = 1; j <= 6; ++j)
    for (int i = 1; i <= 6; ++i)
      K[cm_at(i, j, 6)] = i == j ? 100.0 * i : 3.0 / (i + j) - (i == 2 && j == 6 ? 4.0 : 0.0);
  K[cm_at(6, 2, 6)] = K[cm_at(2, 6, 6)];
}

TEST_F(point_test, TheBorderedStepSatisfiesEquilibriumAndTheGivenDisplacements) {
  // Mixed conditions at a point off every axis, from a displaced cap.
  double K[36];
  tangent(K);
  const cap_loads XP = six({0.7, -1.3, 2.1});
  const cap_loads U = six({0.01, -0.02, 0.005, 0.001, -0.002, 0.0015});
  const cap_loads PD = six({0.03, 0.0, -0.01, 0.0, 0.004, 0.0});
  const double R[6] = {5.0, -7.0, 2.0, 11.0, -3.0, 6.0};
  const double F[6] = {-1.0, 2.0, -3.0, 4.0, -5.0, 6.0};
  for (const cap_flags& IDOF : {six_flags({0, 1, 0, 1, 0, 1}), six_flags({0, 0, 0, 0, 0, 0}),
                                six_flags({1, 2, 0, 1, 1, 0})}) {
    double A[144], B[12], Q[12], X[12];
    MIXSYS3D(A, K, XP, IDOF);
    for (int i = 1; i <= 12; ++i)
      for (int j = 1; j <= 12; ++j) ASSERT_EQ(A[cm_at(i, j, 12)], A[cm_at(j, i, 12)]);
    MIXRHS3D(B, Q, R, F, PD, U, XP, IDOF);
    int ierr = 0;
    GAUSSJ(A, 12, 12, ierr);
    ASSERT_EQ(ierr, 0);
    MATV12(X, A, B);
    cap_loads dU, Unew, lam;
    for (int i = 1; i <= 6; ++i) {
      dU(i) = X[i - 1];
      Unew(i) = U(i) + dU(i);
      lam(i) = X[i + 5];
      EXPECT_EQ(Q[i - 1], F[i - 1]);
      EXPECT_EQ(Q[i + 5], IDOF(i) == 0 ? PD(i) : 0.0);
    }
    // After the step the point sits at its given displacements; the
    // multiplier of a given load is zero.
    const cap_loads up = rigid_at(Unew, XP);
    for (int i = 1; i <= 6; ++i) {
      if (IDOF(i) == 0) EXPECT_NEAR(up(i), PD(i), 1e-14) << i;
      else EXPECT_NEAR(lam(i), 0.0, 1e-12) << i;
    }
    // Equilibrium at the origin: K dU plus the reactions of the point (a
    // force lam(1..3) at XP and the moments lam(4..6)) equals R.
    cap_loads react = lam;
    react(4) += XP(2) * lam(3) - XP(3) * lam(2);
    react(5) += XP(3) * lam(1) - XP(1) * lam(3);
    react(6) += XP(1) * lam(2) - XP(2) * lam(1);
    for (int i = 1; i <= 6; ++i) {
      double s = react(i);
      for (int j = 1; j <= 6; ++j) s += K[cm_at(i, j, 6)] * dU(j);
      EXPECT_NEAR(s, R[i - 1], 1e-10) << i;
    }
  }
}

TEST_F(point_test, EdgeCasesOfTheBorderedSystem) {
  double K[36];
  tangent(K);
  double A[144], B[12], Q[12];
  // Every load given: identity block, zero right-hand side below, and the
  // plain six-equation step.
  const cap_loads XP = six({1.0, 2.0, 3.0}), U = six({1e-3, 0, 0, 0, 2e-4, 0});
  const double R[6] = {1, 2, 3, 4, 5, 6}, F[6] = {};
  MIXSYS3D(A, K, XP, six_flags({1, 1, 1, 1, 1, 1}));
  MIXRHS3D(B, Q, R, F, six({9, 9, 9, 9, 9, 9}), U, XP, six_flags({1, 1, 1, 1, 1, 1}));
  for (int i = 7; i <= 12; ++i) {
    EXPECT_EQ(B[i - 1], 0.0);
    for (int j = 1; j <= 12; ++j) EXPECT_EQ(A[cm_at(i, j, 12)], i == j ? 1.0 : 0.0);
  }
  int ierr = 0;
  GAUSSJ(A, 12, 12, ierr);
  double X[12], Ki[36], dU[6];
  MATV12(X, A, B);
  for (int i = 0; i < 36; ++i) Ki[i] = K[i];
  GAUSSJ2(Ki, 6, 6, ierr);
  MATV6(dU, Ki, R, 1);
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(X[i], dU[i], 1e-15);

  // Displacement X given at (0, 2, 0): row and column 7 hold 1 and -2 only.
  MIXSYS3D(A, K, six({0, 2, 0}), six_flags({0, 1, 1, 1, 1, 1}));
  for (int j = 1; j <= 12; ++j) {
    const double want = j == 1 ? 1.0 : (j == 6 ? -2.0 : 0.0);
    EXPECT_EQ(A[cm_at(7, j, 12)], want) << j;
    EXPECT_EQ(A[cm_at(j, 7, 12)], want) << j;
  }
  for (int i = 8; i <= 12; ++i)
    for (int j = 1; j <= 12; ++j) EXPECT_EQ(A[cm_at(i, j, 12)], i == j ? 1.0 : 0.0);
  // The given displacement from a cap at rest.
  MIXRHS3D(B, Q, R, F, six({0.01}), cap_loads(), six({0, 2, 0}), six_flags({0, 1, 1, 1, 1, 1}));
  EXPECT_EQ(B[6], 0.01);
}

TEST_F(point_test, CapStateCarriedToThePoint) {
  cap_loads UP = six({7, 7, 7, 7, 7, 7}), FP = UP, F = six({1, 2, 3, 4, 5, 6});
  int IPT = 9;
  // At the origin: nothing is carried, nothing touched.
  PTTRANS(six({1, 1, 1, 1, 1, 1}), F, cap_loads(), UP, FP, cap_loads(), six_flags({1, 1, 1, 1, 1, 1}), IPT);
  EXPECT_EQ(IPT, 0);
  for (int i = 1; i <= 6; ++i) EXPECT_EQ(UP(i) + FP(i) + F(i), 14.0 + i);

  // A twist about Z moves a point at y = 2 against X.
  PTTRANS(six({0, 0, 0, 0, 0, 0.001}), F, six({0, 2, 0}), UP, FP, cap_loads(), six_flags({0, 0, 0, 0, 0, 0}), IPT);
  EXPECT_EQ(IPT, 1);
  EXPECT_DOUBLE_EQ(UP(1), -0.002);
  EXPECT_EQ(UP(6), 0.001);

  // General point: the moments about the point are M - r x F; a given load
  // (IDOF 1) is reported as given, forces also at the origin; IDOF 2 is not.
  const cap_loads r = six({0.5, -1.5, 2.0}), U = six({1e-3, 2e-3, -1e-3, 1e-4, -2e-4, 3e-4});
  const cap_loads F0 = six({100, -20, 30, 40, -50, 60}), PLS = six({11, 12, 13, 14, 15, 16});
  F = F0;
  PTTRANS(U, F, r, UP, FP, PLS, six_flags({1, 2, 0, 0, 1, 1}), IPT);
  const cap_loads ur = rigid_at(U, r);
  for (int i = 1; i <= 6; ++i) EXPECT_NEAR(UP(i), ur(i), 1e-18) << i;
  const double m4 = F0(4) - (r(2) * F0(3) - r(3) * F0(2));
  EXPECT_DOUBLE_EQ(FP(1), 11.0);
  EXPECT_EQ(F(1), 11.0);
  EXPECT_EQ(FP(2), F0(2));
  EXPECT_EQ(F(2), F0(2));
  EXPECT_EQ(FP(3), F0(3));
  EXPECT_NEAR(FP(4), m4, 1e-12);
  EXPECT_EQ(FP(5), 15.0);
  EXPECT_EQ(FP(6), 16.0);
  EXPECT_EQ(F(5), F0(5));  // moments at the origin keep their value
}

TEST_F(point_test, MarkersStarTheGivenValues) {
  ftext<6> mkl, mkd;
  DOFMARK(six_flags({1, 0, 1, 0, 0, 1}), mkl, mkd);
  EXPECT_EQ(std::string(mkl.c, 6), "* *  *");
  EXPECT_EQ(std::string(mkd.c, 6), " * ** ");
  DOFMARK(six_flags({2, 0, 0, 0, 0, 0}), mkl, mkd);  // any value but 0 is a given load
  EXPECT_EQ(std::string(mkl.c, 6), "*     ");
}

TEST_F(point_test, CapEnvelopeOfASeries) {
  CASEST.NENVS = 1;
  CAPRES.CLDMIN(1) = -99.0;  // left from an earlier series
  const cap_loads P1 = six({100, -5, 3, 0, 1, -2}), U1 = six({0.1, 0, -0.01, 0, 0, 0.001});
  CAPENV(P1, U1);
  for (int i = 1; i <= 6; ++i) {
    EXPECT_EQ(CAPRES.CLDMAX(i), P1(i));
    EXPECT_EQ(CAPRES.CLDMIN(i), P1(i));
    EXPECT_EQ(CAPRES.CDSMAX(i), U1(i));
    EXPECT_EQ(CAPRES.CDSMIN(i), U1(i));
  }
  CASEST.NENVS = 2;
  CAPENV(six({60, -5, 3, 0, 1, -2}), six({0.05, 0, -0.01, 0, 0, 0.001}));
  EXPECT_EQ(CAPRES.CLDMAX(1), 100.0);
  EXPECT_EQ(CAPRES.CLDMIN(1), 60.0);
  EXPECT_EQ(CAPRES.CDSMIN(1), 0.05);
  EXPECT_EQ(CAPRES.CDSMAX(1), 0.1);
}

}  // namespace
}  // namespace karvo
