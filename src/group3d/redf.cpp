// Reduction factors of closely spaced piles during the cap iteration.
//
// A pile that leads in the direction of the cap movement is reduced
// differently from one that trails, and a skewed movement combines the
// factors of the two lateral directions: PFACY and YFACY, which the p-y
// curves apply, become the root of the sum of squares of the Y factors
// (PFACY0, YFACY0) and the Z factors (PFACZ, YFACZ), weighted by the
// direction cosines of the lateral cap movement.
#include <array>
#include <cmath>
#include <vector>

#include "group3d/group3d.h"
#include "model/options.h"
#include "model/runstate.h"
#include "model/storage.h"
#include "soil/soil.h"

namespace karvo {

namespace {

// Sense of a movement component: -1 when negative, else +1.
double sense(double w) { return w < 0.0 ? -1.0 : 1.0; }

// The estimates of one cap equilibrium, per direction (Y, Z) and sense (-, +):
// each is a loop over all pairs of piles, and the iterations and their
// perturbed states ask for the same four again and again. They depend on the
// layout only, which stays as it is during a cap equilibrium.
struct kept_estimates {
  bool held[2][2] = {};
  std::vector<double> pf[2][2], yf[2][2];
};
kept_estimates KEPT;

// The estimate of direction dir (0 Y, 1 Z) for the sense of s into the
// direction's PFAC / YFAC arrays: computed once, then copied from the kept
// values. Returns the estimate's status (a failed one is not kept).
int estimate(int dir, double s) {
  const int k = s < 0.0 ? 0 : 1;
  auto& pf = dir == 0 ? WORK.PFACY : WORK.PFACZ;
  auto& yf = dir == 0 ? WORK.YFACY : WORK.YFACZ;
  const int n = OPT.NPILE;
  std::vector<double>& kp = KEPT.pf[dir][k];
  std::vector<double>& ky = KEPT.yf[dir][k];
  if (KEPT.held[dir][k] && kp.size() == std::size_t(n)) {
    for (int g = 1; g <= n; ++g) {
      pf(g) = kp[std::size_t(g - 1)];
      yf(g) = ky[std::size_t(g - 1)];
    }
    return 0;
  }
  const int st = dir == 0 ? CSFACY(s, false) : CSFACZ(s, false);
  if (st != 0) return st;
  kp.resize(std::size_t(n));
  ky.resize(std::size_t(n));
  for (int g = 1; g <= n; ++g) {
    kp[std::size_t(g - 1)] = pf(g);
    ky[std::size_t(g - 1)] = yf(g);
  }
  KEPT.held[dir][k] = true;
  return 0;
}

// The directional factors for movement in the senses sy, sz; the Y factors
// are kept as PFACY0, YFACY0. Returns the estimates' status.
int directional_factors(double sy, double sz) {
  int st = estimate(0, sy);
  if (st == 0) st = estimate(1, sz);
  for (int g = 1; g <= OPT.NPILE; ++g) {
    WORK.PFACY0(g) = WORK.PFACY(g);
    WORK.YFACY0(g) = WORK.YFACY(g);
  }
  return st;
}

}  // namespace

void redf_forget() {
  for (auto& d : KEPT.held)
    for (bool& h : d) h = false;
}

int REDFPIL(const double* W, const double* P, int ITER, int TORS) {
  const int kredf = OPT.KREDF;
  int st = 0;
  if (kredf == 1) st = directional_factors(sense(W[1]), sense(W[2]));
  if (kredf == 3) st = directional_factors(sense(OPT.SMPREY), sense(OPT.SMPREZ));
  if (st != 0) return st;

  // Direction weights: the lateral cap translation, else the lateral loads,
  // else Y alone; a predefined movement, else both equally.
  double a = std::fabs(W[1]), b = std::fabs(W[2]);
  if (a == 0.0 && b == 0.0) {
    a = std::fabs(P[1]);
    b = std::fabs(P[2]);
    if (a == 0.0 && b == 0.0) {
      a = 1.0;
      b = 0.0;
    }
  }
  if (kredf == 3 || kredf == 4) {
    a = std::fabs(OPT.SMPREY);
    b = std::fabs(OPT.SMPREZ);
    if (a == 0.0 && b == 0.0) a = b = 1.0;
  }
  // A pure torsion that has not settled in 20 iterations: both directions.
  if (ITER >= 21 && TORS == 1) {
    if (kredf == 1) {
      st = directional_factors(1.0, 1.0);
      if (st != 0) return st;
      a = b = 1.0;
    } else if (kredf == 2) {
      a = b = 1.0;
    }
  }
  const double r = std::sqrt(a * a + b * b);
  const double wy = a / r, wz = b / r;
  for (int g = 1; g <= OPT.NPILE; ++g) {
    WORK.PFACY(g) = std::hypot(wy * WORK.PFACY0(g), wz * WORK.PFACZ(g));
    WORK.YFACY(g) = std::hypot(wy * WORK.YFACY0(g), wz * WORK.YFACZ(g));
  }
  return 0;
}

namespace {

// The factor arrays that a state's pile solutions read, in the order kept.
std::array<r1*, 6> factor_arrays() {
  return {&WORK.PFACY, &WORK.YFACY, &WORK.PFACY0, &WORK.YFACY0, &WORK.PFACZ, &WORK.YFACZ};
}

}  // namespace

void redf_keep(std::vector<double>& kept) {
  const int n = OPT.NPILE;
  kept.resize(std::size_t(6 * n));
  std::size_t k = 0;
  for (r1* a : factor_arrays())
    for (int g = 1; g <= n; ++g) kept[k++] = (*a)(g);
}

void redf_restore(const std::vector<double>& kept) {
  const int n = OPT.NPILE;
  if (kept.size() != std::size_t(6 * n)) return;
  std::size_t k = 0;
  for (r1* a : factor_arrays())
    for (int g = 1; g <= n; ++g) (*a)(g) = kept[k++];
}

void REDFITER(double* KR, const double* U, const double* DU, const double* P, int ITER,
              int KSTEP, int TORS, int& istat) {
  // Difference steps: translation and rotation, as for the pile-head stiffness.
  double ht = OPT.IUNITS == 2 ? 2.54E-9 : 1.0E-7;
  double hr = 1.0E-11;
  if (KSTEP != 1) {
    if (ITER <= 2) {
      ht *= 1.0E-4;
    } else {
      const double du = std::sqrt(DU[0] * DU[0] + DU[1] * DU[1] + DU[2] * DU[2]);
      const double dr = std::sqrt(DU[3] * DU[3] + DU[4] * DU[4] + DU[5] * DU[5]);
      if (100.0 * ht > du) ht *= 1.0E-4;
      if (dr < 1.0E-9) hr = 1.0E-13;
    }
  }
  double Fp[6][6], Fm[6][6], V[6];
  for (int i = 0; i < 6; ++i) V[i] = U[i];
  for (int pass = 0; pass < 2; ++pass) {
    for (int j = 0; j < 6; ++j) {
      const double h = j < 3 ? ht : hr;
      V[j] = U[j] + (pass == 0 ? h : -h);
      // A failed estimate of the factors ends the differences at once.
      const int st = REDFPIL(V, P, ITER, TORS);
      if (st != 0) {
        if (istat == 0) istat = st;
        for (int i = 0; i < 36; ++i) KR[i] = 0.0;
        return;
      }
      FVEC(pass == 0 ? Fp[j] : Fm[j], V, istat);
      V[j] = U[j];
    }
  }
  for (int j = 0; j < 6; ++j) {
    const double h = j < 3 ? ht : hr;
    for (int i = 0; i < 6; ++i) KR[i + 6 * j] = (Fp[j][i] - Fm[j][i]) / (2.0 * h);
  }
}

}  // namespace karvo
