// Dense vector and matrix routines of the cap degrees of freedom.
//
// Fixed-size products, norms and inversions for the six cap degrees of
// freedom (translations X, Y, Z in entries 1..3, rotations about X, Y, Z in
// entries 4..6) and for the twelve variables of a cap with conditions given
// at a point. The single-pile solutions, the cap equilibrium of both
// dimensions, the cap as an extra pile, the stiffness and flexibility
// estimations and the plate cap all call them.
//
// Storage: every matrix is stored column by column (the first index runs
// fastest). Element (i, j), counted from 1, of a matrix with leading
// dimension L is entry (i - 1) + L * (j - 1) of its storage (cm_at below).
// A block of N vectors of length n is an n x N matrix: vector j is column j.
//
// They sit with the single-pile analysis, the lowest library that calls
// them: every other caller (group analyses, plate cap, analysis control)
// already builds on it, so no library reaches up for them.
//
// Threads: no routine keeps state or touches model data; all may run inside
// the parallel loops over pile groups.
#pragma once

namespace karvo {

// Entry of element (i, j) (1-based) in column storage of leading dimension l.
constexpr int cm_at(int i, int j, int l) { return (i - 1) + l * (j - 1); }

// Largest order the inversions accept (their pivot bookkeeping).
inline constexpr int MXGJ = 50;

// Load components of magnitude at most this count as absent in the
// pure-torsion test.
inline constexpr double TORS_ZERO = 1.0E-14;

// TN = |V(1..3)|, RN = |V(4..6)| (Euclidean norms of translations and rotations).
void NORM6(const double* V, double& TN, double& RN);
// TM = max |V(1..3)|, RM = max |V(4..6)|.
void MAXABS6(const double* V, double& TM, double& RM);
// Y = -X (6 entries); X is read first, Y may be X.
void NEG6(const double* X, double* Y);

// Y(:, j) = A * X(:, j), j = 1..N, for A 3 x 3 (MATV3B) or 6 x 6 (MATV6,
// MATV6B). Nothing happens when N < 1. Each column of X is read whole before
// that column of Y is written, so Y may be the same storage as X.
void MATV3B(double* Y, const double* A, const double* X, int N);
void MATV6(double* Y, const double* A, const double* X, int N);
void MATV6B(double* Y, const double* A, const double* X, int N);
// Y = A * X for A 12 x 12. Callers keep Y apart from X.
void MATV12(double* Y, const double* A, const double* X);

// 1 when P (6 loads) is a pure torsion about the vertical axis X: |P(4)| >
// TORS_ZERO and every other component at most TORS_ZERO; else 0.
int ISTORS(const double* P);

// In-place inverse of the N x N matrix A (leading dimension L) by
// Gauss-Jordan elimination with full pivoting (Press et al., Numerical
// Recipes, 1986). The pivot of a pass is the candidate of largest magnitude;
// among equal magnitudes the last in row-then-column order wins.
//   IERR (out): 0 done (also for N < 1, A untouched); 1 singular: an exactly
//   zero pivot (A left as far as it was reduced), or a matrix the routine
//   cannot hold (N > MXGJ or L < N; A untouched).
// The three names serve different callers and do the same computation.
void GAUSSJ(double* A, int N, int L, int& IERR);
void GAUSSJ2(double* A, int N, int L, int& IERR);
void GAUSSJ3(double* A, int N, int L, int& IERR);

// A pivot at or below this fraction of the largest entry of the matrix, both
// taken in consistent units, is zero: the matrix is singular up to round-off.
inline constexpr double PIVOT_NEGLIGIBLE = 1.0e-12;

// The inverse of GAUSSJ (the same elimination, pivots and arithmetic) with a
// singular test that does not depend on the units. s (in, N, positive)
// brings equation and variable i to one unit: the entry (i, j) times
// s(i) s(j) is in the same unit for every i, j (for a cap tangent: 1 for the
// translations, 1 / length for the rotations, so that forces and moments
// compare). A pivot is zero when it is not above PIVOT_NEGLIGIBLE times the
// largest scaled entry of A, each measured with the scales of its equation
// and its variable; an exactly zero matrix is singular.
//   IERR (out): as GAUSSJ; A left as far as it was reduced when singular.
void gaussj_scaled(double* A, int N, int L, const double* s, int& IERR);

// True when the N x N matrix A (leading dimension N, N <= MXGJ, left
// untouched) is singular by the test of gaussj_scaled with the scales s.
bool singular_scaled(const double* A, int N, const double* s);

// Condensation of the NC x NC matrix A (leading dimension NC) onto its last
// N variables: B (N x N, leading dimension N) receives the Schur complement
// of the first NC - N variables, eliminated in order without pivoting or
// scaling; the upper rows of A are left in their reduced form.
//   IERR (out): 0 done; 1 when an eliminated pivot A(k, k) is exactly zero,
//   or N outside 0..NC (B then all zero when N >= 1).
void GJINV(double* A, double* B, int NC, int N, int& IERR);

// The same condensation, but an eliminated pivot that is exactly zero has its
// row and column of A set to zero and is passed over: that variable carries
// no stiffness and takes no part in the Schur complement. The pile-head
// stiffness models use it so that one degree of freedom without stiffness
// does not clear the others.
//   nzero (out): the zero pivots passed over (0 also when N is outside
//   0..NC; B is then all zero for N >= 1).
void condense_passing_zero(double* A, double* B, int NC, int N, int& nzero);

}  // namespace karvo
