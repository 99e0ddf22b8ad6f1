// Balance and run-away tests of a rigid cap (pile/cap_balance.h).
#include "pile/cap_balance.h"

#include <cmath>

#include "model/input.h"
#include "model/options.h"
#include "model/prepared.h"
#include "model/storage.h"

namespace karvo {

namespace {

// Components of the two kinds: forces first, then the moments.
int forces_of(int n) { return n == 3 ? 2 : 3; }

}  // namespace

double cap_model_length(const double* xp, int nd) {
  double L = std::fmax(std::fabs(INPUT.CAPLEN), std::fabs(INPUT.CAPWID));
  const bool heads = WORK.IPROP.data() && WORK.XCOOR.data() && WORK.XHEAD.data();
  for (int g = 1; heads && g <= OPT.NPILE; ++g) {
    const int p = WORK.IPROP(g);
    if (p >= 1 && p <= PREP.PLEN.upper(0)) L = std::fmax(L, std::fabs(PREP.PLEN(p)));
    const double x = WORK.XCOOR(g), y = WORK.YCOOR(g), z = WORK.ZCOOR(g);
    L = std::fmax(L, std::sqrt(x * x + y * y + z * z));
    L = std::fmax(L, std::hypot(WORK.XHEAD(g), WORK.YHEAD(g)));
  }
  if (xp) {
    double d = 0.0;
    for (int i = 0; i < nd; ++i) d += xp[i] * xp[i];
    L = std::fmax(L, std::sqrt(d));
  }
  return std::isfinite(L) && L > 1.0 ? L : 1.0;
}

bool cap_balanced(int n, const double* R, const double* mag, const int* skip, double L) {
  const int nf = forces_of(n);
  double sf = 0.0, sm = 0.0;
  for (int i = 0; i < n; ++i) {
    if (!std::isfinite(R[i]) || !std::isfinite(mag[i])) return false;
    if (i < nf) sf = std::fmax(sf, mag[i]);
    else sm = std::fmax(sm, mag[i]);
  }
  const double fscale = std::fmax(sf, sm / L), mscale = std::fmax(sm, sf * L);
  for (int i = 0; i < n; ++i) {
    if (skip && skip[i] != 0) continue;
    const double r = std::fabs(R[i]);
    const bool force = i < nf;
    if (r <= CAP_BALANCE_NIL * (force ? 1.0 : L)) continue;
    if (r > CAP_BALANCE_TOL * (force ? fscale : mscale)) return false;
  }
  return true;
}

double cap_longest_pile() {
  double L = 0.0;
  const bool groups = WORK.IPROP.data() != nullptr;
  for (int g = 1; groups && g <= OPT.NPILE; ++g) {
    const int p = WORK.IPROP(g);
    if (p >= 1 && p <= PREP.PLEN.upper(0)) L = std::fmax(L, std::fabs(PREP.PLEN(p)));
  }
  return std::isfinite(L) && L > 0.0 ? L : cap_model_length(nullptr, 0);
}

bool cap_runaway(int n, const double* U, double Lpile) {
  const int nf = forces_of(n);
  double t = 0.0, r = 0.0;
  for (int i = 0; i < n; ++i) {
    if (!std::isfinite(U[i])) return true;
    if (i < nf) t += U[i] * U[i];
    else r += U[i] * U[i];
  }
  return std::sqrt(t) > CAP_RUNAWAY_LENGTHS * Lpile || std::sqrt(r) > CAP_RUNAWAY_ROTATION;
}

bool cap_swing(int n, const double* du, const double* dprev, double L) {
  const int nf = forces_of(n);
  double dot = 0.0, now = 0.0, prev = 0.0;
  for (int i = 0; i < n; ++i) {
    const double w = i < nf ? 1.0 : L;
    const double a = du[i] * w, p = dprev[i] * w;
    dot += a * p;
    now += a * a;
    prev += p * p;
  }
  if (!std::isfinite(dot) || !std::isfinite(now) || !std::isfinite(prev)) return false;
  if (!(now > 0.0) || !(prev > 0.0)) return false;
  now = std::sqrt(now);
  prev = std::sqrt(prev);
  return dot <= CAP_SWING_COSINE * now * prev && now >= CAP_SWING_LENGTH * prev;
}

double cap_out_of_balance(int n, const double* R, double L) {
  const int nf = forces_of(n);
  double r = 0.0;
  for (int i = 0; i < n; ++i) {
    const double x = i < nf ? R[i] : R[i] / L;
    r += x * x;
  }
  return std::sqrt(r);
}

void cap_swing_step(cap_swing_state& w, int n, double* du, const double* R, double L) {
  const double r = cap_out_of_balance(n, R, L);
  if (w.swung && !(r < w.base_r) && w.part > CAP_SWING_BACK_MIN) {
    // The trial is no better than the base: half of the way back.
    w.part *= 0.5;
    for (int i = 0; i < n; ++i) du[i] = -w.part * w.base_du[i];
  } else {
    if (!w.swung) w.swung = cap_swing(n, du, w.prev, L);
    if (w.swung) {
      // The current state is the base of the next trial.
      w.base_r = r;
      w.part = 1.0;
      for (int i = 0; i < n; ++i) w.base_du[i] = du[i];
    }
  }
  for (int i = 0; i < n; ++i) w.prev[i] = du[i];
}

void cap_unit_scales(int n, const double* K, double L, const int* IDOF, double* s) {
  const int nf = forces_of(n);
  for (int i = 0; i < n; ++i) s[i] = i < nf ? 1.0 : 1.0 / L;
  if (!IDOF) return;
  double k = 0.0;
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) k = std::fmax(k, std::fabs(K[i + n * j]) * s[i] * s[j]);
  if (!(k > 0.0) || !std::isfinite(k)) k = 1.0;
  for (int i = 0; i < n; ++i) {
    if (IDOF[i] != 0) s[n + i] = std::sqrt(k);
    else s[n + i] = i < nf ? k : k * L;
  }
}

void cap_loads_at_point(int n, const double* R, const double* xp, double* y) {
  for (int i = 0; i < n; ++i) y[i] = R[i];
  if (n == 3) {
    y[2] = R[2] - xp[0] * R[1] + xp[1] * R[0];
    return;
  }
  const double x = xp[0], yy = xp[1], z = xp[2];
  y[3] = R[3] - yy * R[2] + z * R[1];
  y[4] = R[4] - z * R[0] + x * R[2];
  y[5] = R[5] - x * R[1] + yy * R[0];
}

}  // namespace karvo

