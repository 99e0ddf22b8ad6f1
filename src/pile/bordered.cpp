// Bordered system of a rigid cap with displacements given at a point.
#include "pile/bordered.h"

#include "pile/dense.h"

namespace karvo {

void bordered_matrix(double* A, int n, const double* K, const double* T, const int* IDOF) {
  const int m = 2 * n;
  auto a = [A, m](int i, int j) -> double& { return A[cm_at(i, j, m)]; };
  // The cap tangent in the leading block, zero elsewhere.
  for (int k = 0; k < m * m; ++k) A[k] = 0.0;
  for (int j = 1; j <= n; ++j)
    for (int i = 1; i <= n; ++i) a(i, j) = K[cm_at(i, j, n)];
  // One constraint row and its transpose per given displacement; an identity
  // row keeps the multiplier of a given load at zero.
  for (int i = 1; i <= n; ++i) {
    if (IDOF[i - 1] == 0) {
      for (int j = 1; j <= n; ++j) a(n + i, j) = a(j, n + i) = T[cm_at(i, j, n)];
    } else {
      a(n + i, n + i) = 1.0;
    }
  }
}

void bordered_rhs(double* B, double* Q, int n, const double* R, const double* F, const double* PD,
                  const double* U, const double* T, const int* IDOF) {
  for (int i = 0; i < n; ++i) {
    B[i] = R[i];
    Q[i] = F[i];
  }
  for (int i = 1; i <= n; ++i) {
    double b = 0.0, q = 0.0;
    if (IDOF[i - 1] == 0) {
      // Displacement at the point of the current cap displacement.
      double up = 0.0;
      for (int j = 1; j <= n; ++j) up += T[cm_at(i, j, n)] * U[j - 1];
      b = PD[i - 1] - up;
      q = PD[i - 1];
    }
    B[n + i - 1] = b;
    Q[n + i - 1] = q;
  }
}

}  // namespace karvo
