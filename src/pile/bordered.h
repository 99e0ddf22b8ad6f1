// Bordered (Lagrange-multiplier) system of a rigid cap with displacements
// given at a point of the cap.
//
// The cap has n degrees of freedom at its origin (3 in the plane model:
// X, Y, rotation about Z; 6 in space). At a point of the cap each degree of
// freedom has either a given load or a given displacement. With T the n x n
// rigid transfer from the origin to the point (the displacement at the point
// is T U), G the rows of T of the displacement-given degrees of freedom and
// K the n x n cap tangent, one Newton step solves the 2n equations
//   K dU + G' lambda = R            (cap equilibrium at the origin)
//   (G dU)(i)        = d(i)         (each displacement-given degree i)
//   lambda(i)        = 0            (each load-given degree i)
// where R is the force residual at the origin, d the given displacement less
// the current one at the point, and lambda the loads the point must carry to
// hold its given displacements. The matrix is symmetric; it is singular only
// when K is singular on the movements the constraints leave free.
//
// Storage: matrices by columns (pile/dense.h); the unknowns are dU in 1..n
// and lambda in n+1..2n. IDOF(i) = 0 marks a given displacement; any other
// value a given load.
//
// Threads: no state; any thread.
#pragma once

namespace karvo {

// A (out, 2n x 2n, leading dimension 2n): K (in, n x n) in rows and columns
// 1..n; for IDOF(i) = 0 row i of T (in, n x n) in row n + i, columns 1..n,
// and its transpose in column n + i, rows 1..n, with A(n + i, n + i) = 0;
// otherwise A(n + i, n + i) = 1 and the rest of row and column n + i zero.
// n: 1 to 6.
void bordered_matrix(double* A, int n, const double* K, const double* T, const int* IDOF);

// B (out, 2n): the right-hand side of the step, B(1..n) = R; for IDOF(i) = 0
// B(n + i) = PD(i) - (T U)(i), the given displacement PD less the current
// displacement at the point of the cap displacement U; otherwise 0.
// Q (out, 2n): its companion for the iteration trace, Q(1..n) = F (the pile
// force sum) and Q(n + i) = PD(i) where the displacement is given, else 0.
void bordered_rhs(double* B, double* Q, int n, const double* R, const double* F, const double* PD,
                  const double* U, const double* T, const int* IDOF);

}  // namespace karvo
