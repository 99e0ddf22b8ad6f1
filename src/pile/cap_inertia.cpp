// The inertia of the cap's tangent stiffness: the sign of its determinant
// for the load path's verdict, and the count of its non-positive pivots for
// the warning that a state may depend on the increments (pile/cap_path.h).
#include <cmath>
#include <utility>
#include <string>
#include <vector>

#include "pile/cap_path.h"
#include "runctl/format_items.h"

namespace karvo {

namespace {

// Components of the two kinds: forces first, then the moments.
int forces_of(int n) { return n == 3 ? 2 : 3; }

// The stiffness Kc (n x n by columns) scaled so that every entry is a force
// per length: A = D K D, D = 1 for the translations and 1 / L for the
// rotations (positive factors: signs, pivots' signs and inertia are K's).
// Returns the largest entry in magnitude; 0 for a tangent that is nil or
// not finite.
double scaled_tangent(int n, const double* Kc, double L, double (&A)[6][6]) {
  const int nf = forces_of(n);
  double big = 0.0;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      A[i][j] = Kc[i + n * j] * (i < nf ? 1.0 : 1.0 / L) * (j < nf ? 1.0 : 1.0 / L);
      if (!std::isfinite(A[i][j])) return 0.0;
      big = std::fmax(big, std::fabs(A[i][j]));
    }
  return big;
}

}  // namespace

int cap_det_sign(int n, const double* Kc, double L) {
  double A[6][6];
  const double big = scaled_tangent(n, Kc, L, A);
  if (!(big > 0.0)) return 0;
  // Gauss's elimination with row exchanges: the determinant is the product
  // of the pivots, each exchange turning its sign.
  const double tiny = CAP_DEFINITE_TOL * big;
  int sign = 1;
  for (int k = 0; k < n; ++k) {
    int p = k;
    for (int i = k + 1; i < n; ++i)
      if (std::fabs(A[i][k]) > std::fabs(A[p][k])) p = i;
    if (!(std::fabs(A[p][k]) > tiny)) return 0;
    if (p != k) {
      for (int j = 0; j < n; ++j) std::swap(A[k][j], A[p][j]);
      sign = -sign;
    }
    if (A[k][k] < 0.0) sign = -sign;
    for (int i = k + 1; i < n; ++i) {
      const double f = A[i][k] / A[k][k];
      for (int j = k + 1; j < n; ++j) A[i][j] -= f * A[k][j];
    }
  }
  return sign;
}

int cap_negative_pivots(int n, const double* Kc, double L) {
  double A[6][6];
  const double big = scaled_tangent(n, Kc, L, A);
  if (!(big > 0.0)) return -1;
  // Gauss's elimination with the rows and columns exchanged alike: the
  // pivot is the largest diagonal term left (the stiffest freedom first, a
  // negative one only when no positive one is left). On a symmetric tangent
  // any such order counts its negative eigenvalues (Sylvester).
  const double tiny = CAP_DEFINITE_TOL * big;
  int idx[6], neg = 0;
  for (int i = 0; i < n; ++i) idx[i] = i;
  for (int k = 0; k < n; ++k) {
    int p = k;
    for (int i = k + 1; i < n; ++i) {
      const double a = A[idx[i]][idx[i]], b = A[idx[p]][idx[p]];
      if (b > tiny ? a > b : std::fabs(a) > std::fabs(b)) p = i;
    }
    std::swap(idx[k], idx[p]);
    const int r = idx[k];
    const double piv = A[r][r];
    if (!(std::fabs(piv) > tiny)) return -1;
    if (piv < 0.0) ++neg;
    for (int i = k + 1; i < n; ++i) {
      const double f = A[idx[i]][r] / piv;
      for (int j = k + 1; j < n; ++j) A[idx[i]][idx[j]] -= f * A[r][idx[j]];
    }
  }
  return neg;
}

int cap_tangent_negatives(int n, const double* Kc, double L, const double* u, double rest) {
  // The degrees of freedom judged: those that moved (all without u).
  const int moved = cap_moved_freedoms(n, L, u, rest);
  int dof[6], m = 0;
  for (int i = 0; i < n; ++i)
    if (moved & (1 << i)) dof[m++] = i;
  if (m == 0) return 0;
  // The tangent itself, scaled: A = D K D, D = 1 for the translations and
  // 1 / L for the rotations.
  const int nf = forces_of(n);
  double A[6][6], big = 0.0;
  for (int a = 0; a < m; ++a)
    for (int b = 0; b < m; ++b) {
      const int i = dof[a], j = dof[b];
      const double d = (i < nf ? 1.0 : 1.0 / L) * (j < nf ? 1.0 : 1.0 / L);
      A[a][b] = Kc[i + n * j] * d;
      if (!std::isfinite(A[a][b])) return -1;
      big = std::fmax(big, std::fabs(A[a][b]));
    }
  // Gauss's elimination in the order of the freedoms, without exchanges:
  // each pivot is the stiffness of its freedom with the ones before it left
  // free and the ones after it held, and the count of those not positive is
  // the inertia of a symmetric stiffness (Sylvester). A pivot of round-off
  // counts, and goes on as the slightly negative one that it stands for (the
  // stiffness less a round-off on its diagonal), so that the elimination
  // can.
  if (!(big > 0.0)) return m;
  const double tiny = CAP_DEFINITE_TOL * big;
  int neg = 0;
  for (int k = 0; k < m; ++k) {
    if (A[k][k] <= tiny) {
      ++neg;
      if (A[k][k] > -tiny) A[k][k] = -tiny;
    }
    for (int i = k + 1; i < m; ++i) {
      const double f = A[i][k] / A[k][k];
      for (int j = k + 1; j < m; ++j) A[i][j] -= f * A[k][j];
    }
  }
  return neg;
}

std::vector<std::string> cap_definiteness_warning(double t0, double t1) {
  // Worded as what is measured: the sign count of the pivots of the
  // differenced tangent. A limit or a bifurcation point changes it, but so
  // may a cusp of the pile forces that the path passes without losing
  // capacity.
  return {"THE PILE CAP'S TANGENT STIFFNESS CHANGED THE SIGN OF A PIVOT",
          "BETWEEN LOAD FRACTIONS" + fmt_f(8, 4, t0) + " AND" + fmt_f(8, 4, t1) +
              ": THE STATE REACHED MAY DEPEND ON THE LOAD INCREMENTS;",
          "COMPARE A RUN WITH SMALLER INCREMENTS"};
}

int cap_moved_freedoms(int n, double L, const double* u, double rest) {
  const int nf = forces_of(n);
  int mask = 0;
  for (int i = 0; i < n; ++i)
    if (!u || std::fabs(u[i]) * (i < nf ? 1.0 : L) > rest) mask |= 1 << i;
  return mask;
}

void cap_frame_stiffness(const cap_frame& f, int n, const double* K, double sign, double* Kc) {
  cap_frame_tangent(f, K, Kc);
  for (int i = 0; i < n * n; ++i) Kc[i] *= sign;
}

void cap_point_first_tangent(int n, double* Kc) {
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i)
      if (i != j) Kc[i + n * j] = 0.0;
}

bool cap_first_tangent_symmetric(int n, double L, const double* u, double rest) {
  return cap_moved_freedoms(n, L, u, rest) == 0;
}

bool cap_definiteness_step(cap_definiteness& d, int neg, double t0, double t1, int judged) {
  if (neg < 0) return false;
  if (judged != d.judged) {
    // Another set of freedoms: a count of its own.
    d.judged = judged;
    d.negatives = neg;
    d.pending = -1;
    return false;
  }
  if (d.negatives < 0) {
    d.negatives = neg;
    return false;
  }
  if (d.pending >= 0) {
    const bool kept = neg == d.pending;
    d.pending = -1;
    if (kept) {
      d.negatives = neg;
      if (d.told) return false;
      d.told = true;
      return true;
    }
  }
  if (neg != d.negatives) {
    d.pending = neg;
    d.t0 = t0;
    d.t1 = t1;
  }
  return false;
}

bool cap_definiteness_end(cap_definiteness& d) {
  const bool tell = d.pending >= 0 && !d.told;
  d.pending = -1;
  if (tell) d.told = true;
  return tell;
}

}  // namespace karvo
