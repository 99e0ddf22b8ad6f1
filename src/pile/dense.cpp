// Dense vector and matrix routines of the cap degrees of freedom (see dense.h).
#include "pile/dense.h"

#include <cmath>
#include <utility>

namespace karvo {

void NORM6(const double* V, double& TN, double& RN) {
  TN = std::sqrt(V[0] * V[0] + V[1] * V[1] + V[2] * V[2]);
  RN = std::sqrt(V[3] * V[3] + V[4] * V[4] + V[5] * V[5]);
}

void MAXABS6(const double* V, double& TM, double& RM) {
  TM = std::fmax(std::fabs(V[0]), std::fmax(std::fabs(V[1]), std::fabs(V[2])));
  RM = std::fmax(std::fabs(V[3]), std::fmax(std::fabs(V[4]), std::fabs(V[5])));
}

void NEG6(const double* X, double* Y) {
  for (int i = 0; i < 6; ++i) Y[i] = -X[i];
}

namespace {

// Y(:, j) = A * X(:, j) for an n x n matrix A, column by column; the column of
// X is copied first so that Y may be X.
template <int n>
void matv_block(double* Y, const double* A, const double* X, int N) {
  for (int j = 0; j < N; ++j) {
    double x[n];
    for (int k = 0; k < n; ++k) x[k] = X[n * j + k];
    for (int i = 0; i < n; ++i) {
      double s = 0.0;
      for (int k = 0; k < n; ++k) s += A[i + n * k] * x[k];
      Y[n * j + i] = s;
    }
  }
}

}  // namespace

void MATV3B(double* Y, const double* A, const double* X, int N) { matv_block<3>(Y, A, X, N); }
void MATV6(double* Y, const double* A, const double* X, int N) { matv_block<6>(Y, A, X, N); }
void MATV6B(double* Y, const double* A, const double* X, int N) { matv_block<6>(Y, A, X, N); }
void MATV12(double* Y, const double* A, const double* X) { matv_block<12>(Y, A, X, 1); }

int ISTORS(const double* P) {
  if (!(std::fabs(P[3]) > TORS_ZERO)) return 0;
  for (int i : {0, 1, 2, 4, 5})
    if (std::fabs(P[i]) > TORS_ZERO) return 0;
  return 1;
}

namespace {

// Gauss-Jordan inversion with full pivoting in place (GAUSSJ). s: null for
// the exact-zero pivot test, else the unit scales of gaussj_scaled.
void gauss_jordan(double* A, int N, int L, const double* s, int& IERR) {
  IERR = 0;
  if (N < 1) return;
  if (N > MXGJ || L < N) {
    IERR = 1;
    return;
  }
  auto a = [A, L](int i, int j) -> double& { return A[cm_at(i, j, L)]; };
  // Pivot bookkeeping of this call: count per column, row and column of each pass.
  int ipiv[MXGJ + 1], indxr[MXGJ + 1], indxc[MXGJ + 1];
  for (int j = 1; j <= N; ++j) ipiv[j] = 0;
  // Scaled test: the equation held by each row (rows are swapped), and the
  // largest scaled entry before elimination. A row not yet pivoted holds,
  // in the columns not yet pivoted, the reduced equation of its original
  // row, in that equation's units.
  int eq[MXGJ + 1];
  double amax = 0.0;
  if (s) {
    for (int i = 1; i <= N; ++i) eq[i] = i;
    for (int j = 1; j <= N; ++j)
      for (int i = 1; i <= N; ++i) amax = std::fmax(amax, std::fabs(a(i, j)) * s[i - 1] * s[j - 1]);
  }

  for (int pass = 1; pass <= N; ++pass) {
    // Pivot: the largest remaining magnitude, the last of equal ones.
    double big = 0.0;
    int irow = 1, icol = 1;
    for (int j = 1; j <= N; ++j) {
      if (ipiv[j] == 1) continue;
      for (int k = 1; k <= N; ++k) {
        if (ipiv[k] == 0) {
          if (std::fabs(a(j, k)) >= big) {
            big = std::fabs(a(j, k));
            irow = j;
            icol = k;
          }
        } else if (ipiv[k] > 1) {
          IERR = 1;
          return;
        }
      }
    }
    ++ipiv[icol];
    if (s) {
      const double piv = std::fabs(a(irow, icol)) * s[eq[irow] - 1] * s[icol - 1];
      // (A pivot that is not a number is left to the exact test below.)
      if (std::isfinite(piv) && !(piv > PIVOT_NEGLIGIBLE * amax)) {
        IERR = 1;
        return;
      }
      std::swap(eq[irow], eq[icol]);
    }
    // Bring the pivot onto the diagonal by a row swap.
    if (irow != icol)
      for (int m = 1; m <= N; ++m) std::swap(a(irow, m), a(icol, m));
    indxr[pass] = irow;
    indxc[pass] = icol;
    if (a(icol, icol) == 0.0) {
      IERR = 1;
      return;
    }
    // Scale the pivot row and clear the pivot column in every other row.
    const double pivinv = 1.0 / a(icol, icol);
    a(icol, icol) = 1.0;
    for (int m = 1; m <= N; ++m) a(icol, m) *= pivinv;
    for (int l = 1; l <= N; ++l) {
      if (l == icol) continue;
      const double d = a(l, icol);
      a(l, icol) = 0.0;
      for (int m = 1; m <= N; ++m) a(l, m) -= a(icol, m) * d;
    }
  }
  // Undo the row swaps as column swaps, last pass first.
  for (int l = N; l >= 1; --l)
    if (indxr[l] != indxc[l])
      for (int k = 1; k <= N; ++k) std::swap(a(k, indxr[l]), a(k, indxc[l]));
}

}  // namespace

void GAUSSJ(double* A, int N, int L, int& IERR) { gauss_jordan(A, N, L, nullptr, IERR); }
void GAUSSJ2(double* A, int N, int L, int& IERR) { GAUSSJ(A, N, L, IERR); }
void GAUSSJ3(double* A, int N, int L, int& IERR) { GAUSSJ(A, N, L, IERR); }

void gaussj_scaled(double* A, int N, int L, const double* s, int& IERR) {
  gauss_jordan(A, N, L, s, IERR);
}

bool singular_scaled(const double* A, int N, const double* s) {
  if (N < 1) return false;
  if (N > MXGJ) return true;
  double W[MXGJ * MXGJ];
  for (int k = 0; k < N * N; ++k) W[k] = A[k];
  int ierr = 0;
  gauss_jordan(W, N, N, s, ierr);
  return ierr != 0;
}

namespace {

// Eliminates the first NC - N variables of A in order. A zero pivot either
// stops the elimination (skip_zero false: returns -1) or has its row and
// column set to zero and is passed over (skip_zero true: counted).
int eliminate_leading(double* A, int NC, int N, bool skip_zero) {
  auto a = [A, NC](int i, int j) -> double& { return A[cm_at(i, j, NC)]; };
  int zeros = 0;
  for (int k = 1; k <= NC - N; ++k) {
    if (a(k, k) == 0.0) {
      if (!skip_zero) return -1;
      for (int m = 1; m <= NC; ++m) a(k, m) = a(m, k) = 0.0;
      ++zeros;
      continue;
    }
    for (int i = k + 1; i <= NC; ++i) {
      const double f = a(i, k) / (-a(k, k));
      for (int m = k; m <= NC; ++m) a(i, m) += f * a(k, m);
    }
  }
  return zeros;
}

// The trailing N x N block of A into B.
void trailing_block(const double* A, double* B, int NC, int N) {
  const int ne = NC - N;
  for (int j = 1; j <= N; ++j)
    for (int i = 1; i <= N; ++i) B[cm_at(i, j, N)] = A[cm_at(ne + i, ne + j, NC)];
}

}  // namespace

void GJINV(double* A, double* B, int NC, int N, int& IERR) {
  IERR = 0;
  for (int i = 0; N > 0 && i < N * N; ++i) B[i] = 0.0;
  if (N < 0 || N > NC) {
    IERR = 1;
    return;
  }
  if (eliminate_leading(A, NC, N, false) < 0) {
    IERR = 1;
    return;
  }
  trailing_block(A, B, NC, N);
}

void condense_passing_zero(double* A, double* B, int NC, int N, int& nzero) {
  nzero = 0;
  if (N < 0 || N > NC) {
    for (int i = 0; N > 0 && i < N * N; ++i) B[i] = 0.0;
    return;
  }
  nzero = eliminate_leading(A, NC, N, true);
  trailing_block(A, B, NC, N);
}

}  // namespace karvo
