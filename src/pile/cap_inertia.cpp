// The inertia of the cap's tangent stiffness: the count of its pivots that
// are not positive, for the load path's verdict and for the warning that a
// state may depend on the increments (pile/cap_path.h).
#include <cmath>
#include <utility>
#include <string>
#include <vector>

#include "model/pilestate.h"
#include "model/pystate.h"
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

void cap_count_steps(const cap_frame& f, double* step) {
  const int nf = forces_of(f.n);
  const double a = CAP_COUNT_PART * cap_foundation_size(f);
  // A rotation moves the farthest head by the same length; about a lone
  // pile, whose head it turns in place, by that length at the arm of
  // CAP_COUNT_ARM_MIN of the foundation's size.
  const double r = std::fmax(cap_heads_reach(f), CAP_COUNT_ARM_MIN * cap_foundation_size(f));
  for (int i = 0; i < f.n; ++i) step[i] = i < nf ? a : a / r;
}

bool cap_count_tangent(const cap_frame& f, const double* uc, double sign, const cap_force_at& force, double* K) {
  const int n = f.n;
  double step[6];
  cap_count_steps(f, step);
  for (int j = 0; j < n; ++j) {
    double v[6], fp[6], fm[6];
    for (int i = 0; i < n; ++i) v[i] = uc[i];
    v[j] = uc[j] + step[j];
    if (!force(v, fp)) return false;
    v[j] = uc[j] - step[j];
    if (!force(v, fm)) return false;
    for (int i = 0; i < n; ++i) {
      const double k = sign * (fp[i] - fm[i]) * 0.5 / step[j];
      if (!std::isfinite(k)) return false;
      K[i + n * j] = k;
    }
  }
  return true;
}

int cap_count_inertia(int n, const double* K, double size, int free) {
  // The tangent as differenced, not its symmetric part: the piles' lateral
  // shear takes the axial force that a vertical movement changes (the
  // P-delta of a swayed pile), while a sway leaves the axial force as it
  // is. The mean of the two couplings is a stiffness no movement has, and
  // near a sway limit under a lateral load it turned negative a quarter of
  // the load before the path's limit (two pinned piles 8 m free in sand).
  return cap_inertia(n, K, size, free & ((1 << n) - 1));
}

int cap_count_at(const cap_frame& at, const double* U, double sign, const cap_force_at& force, int free) {
  double uc[6], K[36];
  cap_frame_disp(at, U, uc);
  if (!cap_count_tangent(at, uc, sign, force, K)) return -1;
  return cap_count_inertia(at.n, K, cap_foundation_size(at), free);
}

cap_state_words::cap_state_words()
    : negpv_(PILEST.NNEGPV.load()),
      negpvg_(PILEST.NEGPVG.load()),
      ierrg_(PYST.IERRG.load()),
      bear_(PILEST.NWBEAR.load()),
      pull_(PILEST.NWPULL.load()),
      tors_(PILEST.NWTORS.load()) {}

cap_state_words::~cap_state_words() {
  PILEST.NNEGPV.store(negpv_);
  PILEST.NEGPVG.store(negpvg_);
  PYST.IERRG.store(ierrg_);
  PILEST.NWBEAR.store(bear_);
  PILEST.NWPULL.store(pull_);
  PILEST.NWTORS.store(tors_);
}

int cap_tangent_negatives(int n, const double* Kc, double L, const double* u, double rest) {
  return cap_inertia(n, Kc, L, cap_moved_freedoms(n, L, u, rest));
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
