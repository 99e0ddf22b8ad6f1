// The inertia of the cap's tangent stiffness: the count of its pivots that
// are not positive, for the load path's verdict and for the warning that a
// state may depend on the increments (pile/cap_path.h).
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

}  // namespace

int cap_inertia(int n, const double* Kc, double L, int judged) {
  // The freedoms judged, and the tangent over them scaled: A = D K D, D = 1
  // for the translations and 1 / L for the rotations (positive factors:
  // the signs of the pivots are K's).
  const int nf = forces_of(n);
  int dof[6], m = 0;
  for (int i = 0; i < n; ++i)
    if (judged & (1 << i)) dof[m++] = i;
  if (m == 0) return 0;
  double A[6][6], big = 0.0;
  for (int a = 0; a < m; ++a)
    for (int b = 0; b < m; ++b) {
      const int i = dof[a], j = dof[b];
      A[a][b] = Kc[i + n * j] * (i < nf ? 1.0 : 1.0 / L) * (j < nf ? 1.0 : 1.0 / L);
      if (!std::isfinite(A[a][b])) return -1;
      big = std::fmax(big, std::fabs(A[a][b]));
    }
  if (!(big > 0.0)) return m;
  // Gauss's elimination with the rows and columns exchanged alike, the
  // largest diagonal term left in magnitude as the pivot.
  const double tiny = CAP_DEFINITE_TOL * big;
  int idx[6], neg = 0;
  for (int i = 0; i < m; ++i) idx[i] = i;
  for (int k = 0; k < m; ++k) {
    int p = k;
    for (int i = k + 1; i < m; ++i)
      if (std::fabs(A[idx[i]][idx[i]]) > std::fabs(A[idx[p]][idx[p]])) p = i;
    std::swap(idx[k], idx[p]);
    const int r = idx[k];
    // A nil pivot: a stiffness that is not positive, taken as the slightly
    // negative one it stands for.
    if (!(A[r][r] > tiny)) {
      ++neg;
      if (A[r][r] > -tiny) A[r][r] = -tiny;
    }
    const double piv = A[r][r];
    for (int i = k + 1; i < m; ++i) {
      const double f = A[idx[i]][r] / piv;
      for (int j = k + 1; j < m; ++j) A[idx[i]][idx[j]] -= f * A[r][idx[j]];
    }
  }
  return neg;
}

int cap_tangent_negatives(int n, const double* Kc, double L, const double* u, double rest) {
  return cap_inertia(n, Kc, L, cap_moved_freedoms(n, L, u, rest));
}

int cap_hold_at_rest(int n, double L, const double* u, double* du, double rest, int balanced, int driven) {
  if (!cap_piles_in_steep_soil(rest) || !cap_loads_alone(rest)) return 0;
  const int nf = forces_of(n);
  int at_rest = 0, held = 0;
  for (int i = 0; i < n; ++i) {
    const double s = i < nf ? 1.0 : L;
    if (std::fabs(u[i]) * s <= rest) at_rest |= 1 << i;
    if ((at_rest & (1 << i)) && (balanced & (1 << i)) && std::fabs(u[i] + du[i]) * s <= rest) held |= 1 << i;
  }
  if (at_rest & driven) return 0;
  for (int i = 0; i < n; ++i)
    if (held & (1 << i)) du[i] = 0.0;
  return held;
}

int cap_driven_components(int n, const double* P, double arm) {
  const int nf = forces_of(n);
  const double a = arm > 0.0 ? arm : 1.0;
  double big = 0.0;
  for (int i = 0; i < n; ++i) big = std::fmax(big, std::fabs(P[i]) / (i < nf ? 1.0 : a));
  int bits = 0;
  // A component the balance gate cannot see (below its part of the
  // smallest scale it holds a component to) drives nothing: the cap
  // balances it at rest.
  const double nil = std::fmax(CAP_DRIVEN_NIL, cap_balance_gate() * CAP_BALANCE_CROSS);
  for (int i = 0; i < n; ++i)
    if (std::fabs(P[i]) / (i < nf ? 1.0 : a) > nil * big) bits |= 1 << i;
  return bits;
}

int cap_verdict_freedoms(int n, double L, const double* u, double rest) {
  if (!cap_piles_in_steep_soil(rest)) return (1 << n) - 1;
  return cap_moved_freedoms(n, L, u, CAP_RESOLVED * rest);
}

int cap_verdict_inertia(int n, const double* Kc, double L, const double* u, double rest, int free) {
  free &= (1 << n) - 1;
  const int coupled = cap_verdict_freedoms(n, L, u, rest) & free;
  int neg = cap_inertia(n, Kc, L, coupled);
  if (neg < 0) return neg;
  // The freedoms at rest, each through its own diagonal: the chord of the
  // cube-root curves over the difference step is the stiffest the soil
  // has, and what can still take it to zero is the axial load on the piles
  // standing above the ground (a sway of the whole group under a vertical
  // load, which never leaves rest until it buckles). The couplings of such
  // a freedom are chords of the step's own size, not slopes.
  const int nf = forces_of(n);
  double big = 0.0;
  for (int i = 0; i < n * n; ++i) {
    const int r = i % n, c = i / n;
    const double a = Kc[i] * (r < nf ? 1.0 : 1.0 / L) * (c < nf ? 1.0 : 1.0 / L);
    if (!std::isfinite(a)) return -1;
    big = std::fmax(big, std::fabs(a));
  }
  for (int i = 0; i < n; ++i) {
    if ((coupled & (1 << i)) || !(free & (1 << i))) continue;
    const double d = Kc[i + n * i] * (i < nf ? 1.0 : 1.0 / (L * L));
    if (!(d > CAP_DEFINITE_TOL * big)) ++neg;
  }
  return neg;
}

std::vector<std::string> cap_definiteness_warning(double t0, double t1) {
  // Worded as what is measured: the sign count of the pivots of the
  // differenced tangent. A limit or a bifurcation point changes it, but so
  // may a cusp of the pile forces that the path passes without losing
  // capacity.
  return {"THE PILE CAP'S TANGENT STIFFNESS CHANGED THE SIGN OF A PIVOT",
          cap_fractions_between(t0, t1) +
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
