// Balance and run-away tests of a rigid cap (pile/cap_balance.h).
#include "pile/cap_balance.h"

#include <cmath>
#include <limits>

#include "model/casestate.h"
#include "model/input.h"
#include "model/options.h"
#include "model/prepared.h"
#include "model/storage.h"
#include "model/units.h"
#include "runctl/format_items.h"

namespace karvo {

namespace {

// Components of the two kinds: forces first, then the moments.
int forces_of(int n) { return n == 3 ? 2 : 3; }

// The largest distance of a pile head (nd = 2: XHEAD, YHEAD; 3: XCOOR,
// YCOOR, ZCOOR) from about (the origin when null); 0 without heads.
double farthest_head(int nd, const double* about) {
  // The third coordinate is read only when nd is 3, so a caller in the plane may pass a two-entry
  // point.
  const double o[3] = {about ? about[0] : 0.0, about ? about[1] : 0.0, about && nd == 3 ? about[2] : 0.0};
  double a = 0.0;
  const bool heads = WORK.XCOOR.data() && WORK.XHEAD.data();
  for (int g = 1; heads && g <= OPT.NPILE; ++g) {
    double d = 0.0;
    if (nd == 3) {
      const double x = WORK.XCOOR(g) - o[0], y = WORK.YCOOR(g) - o[1], z = WORK.ZCOOR(g) - o[2];
      d = std::sqrt(x * x + y * y + z * z);
    } else {
      d = std::hypot(WORK.XHEAD(g) - o[0], WORK.YHEAD(g) - o[1]);
    }
    // A head with a coordinate that is not finite is left out, so the result stays finite;
    // std::fmax alone would let an infinite distance through.
    if (std::isfinite(d)) a = std::fmax(a, d);
  }
  return a;
}

}  // namespace

// With nd = 0, as cap_longest_pile passes it, the heads are taken from XHEAD and YHEAD; xp must
// hold nd coordinates.
double cap_model_length(const double* xp, int nd, const double* about) {
  const double o[3] = {about ? about[0] : 0.0, about ? about[1] : 0.0, about && nd == 3 ? about[2] : 0.0};
  double L = std::fmax(std::fabs(INPUT.CAPLEN), std::fabs(INPUT.CAPWID));
  const bool heads = WORK.IPROP.data() && WORK.XCOOR.data() && WORK.XHEAD.data();
  for (int g = 1; heads && g <= OPT.NPILE; ++g) {
    const int p = WORK.IPROP(g);
    // A property number outside PLEN adds no pile length, but the head of that group still counts
    // below.
    if (p >= 1 && p <= PREP.PLEN.upper(0)) L = std::fmax(L, std::fabs(PREP.PLEN(p)));
    // The heads of the plane model are XHEAD, YHEAD; of the spatial one
    // XCOOR, YCOOR, ZCOOR.
    if (nd == 3) {
      const double x = WORK.XCOOR(g) - o[0], y = WORK.YCOOR(g) - o[1], z = WORK.ZCOOR(g) - o[2];
      L = std::fmax(L, std::sqrt(x * x + y * y + z * z));
    } else {
      L = std::fmax(L, std::hypot(WORK.XHEAD(g) - o[0], WORK.YHEAD(g) - o[1]));
    }
  }
  if (xp) {
    double d = 0.0;
    for (int i = 0; i < nd; ++i) d += (xp[i] - o[i]) * (xp[i] - o[i]);
    L = std::fmax(L, std::sqrt(d));
  }
  // One infinite length or distance turns the whole result into 1, where farthest_head merely
  // leaves that head out. Callers divide by this length, so it must stay positive and finite.
  return std::isfinite(L) && L > 1.0 ? L : 1.0;
}

double cap_balance_gate() {
  const double g = CAP_GATE_TOLS * CASEST.TOLCAP;
  // The negated comparison also sends a NaN tolerance to the lower limit. TOLCAP = 0 gives 1e-6,
  // and TOLCAP = 1e-2 gives 0.1, cut to 1e-2 below.
  if (!(g > CAP_GATE_MIN)) return CAP_GATE_MIN;
  return std::fmin(g, CAP_BALANCE_TOL);
}

double cap_heads_arm(int nd, const double* about) {
  // For one pile with its head at the point about and a model length of 20, the farthest head
  // gives 0 and the floor 0.05 * 20 = 1.
  return std::fmax(farthest_head(nd, about), CAP_ARM_MIN_PART * cap_model_length(nullptr, nd, about));
}

double cap_balance_ratio(int n, const double* R, const double* mag, const int* skip, double arm) {
  const int nf = forces_of(n);
  const double inf = std::numeric_limits<double>::infinity();
  double fmax = 0.0;
  // This pass covers the skipped components too: a value that is not finite there still fails the
  // balance, and their force flow still counts in fmax.
  for (int i = 0; i < n; ++i) {
    if (!std::isfinite(R[i]) || !std::isfinite(mag[i])) return inf;
    if (i < nf) fmax = std::fmax(fmax, mag[i]);
  }
  const double gate = cap_balance_gate();
  double ratio = 0.0;
  for (int i = 0; i < n; ++i) {
    if (skip && skip[i] != 0) continue;
    const bool force = i < nf;
    const double r = std::fabs(R[i]);
    // The nil test must come before the scale: a component with neither residual nor force flow
    // would otherwise reach the infinite return below.
    if (r <= CAP_BALANCE_NIL * (force ? 1.0 : std::fmax(arm, 1.0))) continue;
    // With a gate of 1e-4, a largest force flow of 1000 and no flow in this force component, the
    // scale is 1e-3 * 1000 = 1; a residual of 5e-5 then gives a ratio of 0.5 and passes.
    const double scale = std::fmax(mag[i], CAP_BALANCE_CROSS * fmax * (force ? 1.0 : arm));
    if (!(scale > 0.0)) return inf;
    ratio = std::fmax(ratio, r / (gate * scale));
  }
  return ratio;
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
    // A NaN would compare false in both tests at the end and pass as within the bound, so it is
    // caught here.
    if (!std::isfinite(U[i])) return true;
    if (i < nf) t += U[i] * U[i];
    else r += U[i] * U[i];
  }
  // The bound itself is still allowed: with Lpile = 20, translations of 12 and 16 have the norm 20
  // and have not run away.
  return std::sqrt(t) > CAP_RUNAWAY_LENGTHS * Lpile || std::sqrt(r) > CAP_RUNAWAY_ROTATION;
}

cap_frame cap_frame_at_piles(int n, const double* xp) {
  cap_frame f;
  f.n = n;
  const int nd = n == 3 ? 2 : 3;
  const bool heads = WORK.XCOOR.data() && WORK.XHEAD.data();
  int count = 0;
  double s[3] = {};
  for (int g = 1; heads && g <= OPT.NPILE; ++g) {
    const double p[3] = {nd == 3 ? WORK.XCOOR(g) : WORK.XHEAD(g), nd == 3 ? WORK.YCOOR(g) : WORK.YHEAD(g),
                         nd == 3 ? WORK.ZCOOR(g) : 0.0};
    // The whole head is dropped from both the sum and the count, so the centroid is that of the
    // remaining heads. If none remain, f.c keeps its zeros and the frame point is the origin.
    if (!std::isfinite(p[0]) || !std::isfinite(p[1]) || !std::isfinite(p[2])) continue;
    for (int i = 0; i < 3; ++i) s[i] += p[i];
    ++count;
  }
  for (int i = 0; i < 3 && count > 0; ++i) f.c[i] = s[i] / count;
  // L and arm are measured about f.c, so the centroid must be set before these calls.
  f.L = cap_model_length(xp, nd, f.c);
  f.arm = cap_heads_arm(nd, f.c);
  f.Lpile = cap_longest_pile();
  return f;
}

namespace {

// T of the frame (n x n by columns): the origin's movement is T times the
// frame point's. Space: u_o = u_c + c x theta; plane: vertical u_c + y
// theta, horizontal v_c - x theta (c = x, y).
void frame_matrix(const cap_frame& f, double sign, double* T) {
  const int n = f.n;
  for (int i = 0; i < n * n; ++i) T[i] = 0.0;
  for (int i = 0; i < n; ++i) T[i + n * i] = 1.0;
  // The coupling block only feeds rotations into translations, so the matrix for -c is the exact
  // inverse of the one for c; sign = -1 therefore gives the way back without a solve.
  const double x = sign * f.c[0], y = sign * f.c[1], z = sign * f.c[2];
  if (n == 3) {
    // For c = (2, 3) and a rotation of 0.01 the origin moves by 0.03 more vertically and 0.02 less
    // horizontally than the frame point.
    T[0 + 3 * 2] = y;
    T[1 + 3 * 2] = -x;
    return;
  }
  // c x theta = S(c) theta, S(c) = [[0, -z, y], [z, 0, -x], [-y, x, 0]].
  const double S[3][3] = {{0.0, -z, y}, {z, 0.0, -x}, {-y, x, 0.0}};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) T[r + 6 * (c + 3)] = S[r][c];
}

// y = A x (n x n by columns), or A' x.
void mat_vec(int n, const double* A, const double* x, double* y, bool transposed) {
  // The product is gathered here first, so y may be the same array as x. The size limits n to 6.
  double t[6];
  for (int i = 0; i < n; ++i) {
    double a = 0.0;
    for (int j = 0; j < n; ++j) a += (transposed ? A[j + n * i] : A[i + n * j]) * x[j];
    t[i] = a;
  }
  for (int i = 0; i < n; ++i) y[i] = t[i];
}

// B = T' A T (n x n by columns).
void congruence(int n, const double* T, const double* A, double* B) {
  double AT[36];
  // A T is formed completely before B is written, so B may be the same array as A, but not as T.
  for (int j = 0; j < n; ++j) mat_vec(n, A, T + n * j, AT + n * j, false);
  for (int j = 0; j < n; ++j) mat_vec(n, T, AT + n * j, B + n * j, true);
}

}  // namespace

void cap_frame_disp(const cap_frame& f, const double* Uo, double* Uc) {
  double T[36];
  frame_matrix(f, -1.0, T);
  mat_vec(f.n, T, Uo, Uc, false);
}

void cap_frame_disp_back(const cap_frame& f, const double* Uc, double* Uo) {
  double T[36];
  frame_matrix(f, 1.0, T);
  mat_vec(f.n, T, Uc, Uo, false);
}

double cap_head_movement(const cap_frame& f, const double* Uc) {
  const int nd = f.n == 3 ? 2 : 3;
  const bool heads = WORK.XCOOR.data() && WORK.XHEAD.data();
  double most = -1.0;
  for (int g = 1; heads && g <= OPT.NPILE; ++g) {
    // The head seen from the frame point: its movement is that of a frame
    // point there, carried from the frame point of f as from an origin.
    cap_frame h;
    h.n = f.n;
    h.c[0] = (nd == 3 ? WORK.XCOOR(g) : WORK.XHEAD(g)) - f.c[0];
    h.c[1] = (nd == 3 ? WORK.YCOOR(g) : WORK.YHEAD(g)) - f.c[1];
    h.c[2] = nd == 3 ? WORK.ZCOOR(g) - f.c[2] : 0.0;
    if (!std::isfinite(h.c[0]) || !std::isfinite(h.c[1]) || !std::isfinite(h.c[2])) continue;
    double u[6];
    // The disp transfer subtracts h.c x theta, which is the same as adding theta x h.c, the rigid
    // movement of the head.
    cap_frame_disp(h, Uc, u);
    double m = 0.0;
    for (int i = 0; i < nd; ++i) m += u[i] * u[i];
    m = std::sqrt(m);
    // Returned at once, because std::fmax would drop a NaN and hide it behind the other heads.
    if (!std::isfinite(m)) return m;
    most = std::fmax(most, m);
  }
  // The start value of -1 tells heads that did not move (0) from no usable head at all, which
  // falls through to the estimate with f.L.
  if (most >= 0.0) return most;
  double t = 0.0, r = 0.0;
  for (int i = 0; i < nd; ++i) t += Uc[i] * Uc[i];
  for (int i = nd; i < f.n; ++i) r += Uc[i] * Uc[i];
  return std::sqrt(t) + f.L * std::sqrt(r);
}

double cap_heads_reach(const cap_frame& f) { return farthest_head(f.n == 3 ? 2 : 3, f.c); }

double cap_foundation_size(const cap_frame& f) {
  const double s = std::fmax(cap_heads_reach(f), f.Lpile);
  return std::isfinite(s) && s > 0.0 ? s : 1.0;
}

void cap_frame_force(const cap_frame& f, const double* Fo, double* Fc) {
  double T[36];
  frame_matrix(f, 1.0, T);
  // Loads take the transpose of the matrix that carries displacements, which keeps the work the
  // same at both points. In the plane with c = (2, 3) the moment becomes M + 3 V - 2 H, V and H
  // being the vertical and horizontal forces.
  mat_vec(f.n, T, Fo, Fc, true);
}

void cap_frame_tangent(const cap_frame& f, const double* Ko, double* Kc) {
  double T[36];
  frame_matrix(f, 1.0, T);
  congruence(f.n, T, Ko, Kc);
}

void cap_frame_tangent_back(const cap_frame& f, const double* Kc, double* Ko) {
  double T[36];
  // The negative sign gives the inverse of the T used in cap_frame_tangent, so the two calls undo
  // each other up to round-off.
  frame_matrix(f, -1.0, T);
  congruence(f.n, T, Kc, Ko);
}

double cap_measures::err(int k) const {
  const double d = std::fmax(step[k], total[k]);
  // An increment of 1e-4 with a step movement of 1e-3 and a whole movement of 0.1 gives 1e-3, not
  // 0.1. With no movement the result is an absolute size, not a ratio.
  return d == 0.0 ? inc[k] : inc[k] / d;
}

double cap_measures::moved(double L) const {
  return std::fmax(step[0], total[0]) + L * std::fmax(step[1], total[1]);
}

cap_measures cap_measure(int n, const double* du, const double* dus, const double* u) {
  const int nf = forces_of(n);
  cap_measures m;
  for (int i = 0; i < n; ++i) {
    // Translations and rotations are summed apart because their units differ; they meet only in
    // moved, through L.
    const int k = i < nf ? 0 : 1;
    m.inc[k] += du[i] * du[i];
    m.step[k] += dus[i] * dus[i];
    m.total[k] += u[i] * u[i];
    m.largest[k] = std::fmax(m.largest[k], std::fabs(du[i]));
  }
  for (int k = 0; k < 2; ++k) {
    m.inc[k] = std::sqrt(m.inc[k]);
    m.step[k] = std::sqrt(m.step[k]);
    m.total[k] = std::sqrt(m.total[k]);
  }
  return m;
}

double cap_damp_to_bound(int n, const double* u, double* du, double Lpile) {
  double part = 1.0;
  double v[6];
  // From u = 0 with du = 50 and Lpile = 20, the trials 50 and 25 are beyond the bound and 12.5 is
  // within it, so a quarter is kept. The cut applies to all components alike, which keeps the
  // direction of the increment; the count ends the loop when no trial gets within the bound.
  for (int halvings = 0; halvings <= 60; ++halvings) {
    for (int i = 0; i < n; ++i) v[i] = u[i] + part * du[i];
    if (!cap_runaway(n, v, Lpile)) break;
    part *= 0.5;
  }
  if (part < 1.0)
    for (int i = 0; i < n; ++i) du[i] *= part;
  return part;
}

std::vector<std::string> cap_runaway_warning(double tr, double rot, double Lpile, double last_len) {
  std::string len(UNITS.UNLEN.c, UNITS.UNLEN.length());
  while (!len.empty() && len.front() == ' ') len.erase(len.begin());
  while (!len.empty() && len.back() == ' ') len.pop_back();
  const std::string unit = len.empty() ? std::string() : " " + len;
  // The bound passed by the larger part of it.
  const double tb = Lpile * CAP_RUNAWAY_LENGTHS;
  // Each part is compared as a multiple of its own bound: 30 against 20 (1.5) outweighs a rotation
  // of 1.2. A tie names the translation, and a bound of zero names the rotation without dividing
  // by it.
  const bool translation = tb > 0.0 && tr / tb >= rot / CAP_RUNAWAY_ROTATION;
  std::vector<std::string> t = {
      "PILE CAP RUNS AWAY: AN ITERATE OF THE STEP PASSED THE BOUND OF ITS " +
      (translation ? "TRANSLATION," + fmt_e(12, 5, tb) + unit + " (THE LONGEST PILE)"
                   : "ROTATION," + fmt_e(12, 5, CAP_RUNAWAY_ROTATION) + " RAD")};
  std::string l2 = "THE ITERATION DIVERGED, ITS ITERATES ARE NO STATE OF THE CAP";
  if (last_len > 0.0) l2 += "; THE LAST STEP KEPT MOVED THE PILE HEADS BY UP TO" + fmt_e(12, 5, last_len) + unit;
  t.push_back(l2);
  return t;
}

void pile_closure_at(double t) {
  // Zero, negative and NaN values fail the comparison and give the full part, 1.
  CASEST.TOLLLF = t > 0.0 && t < 1.0 ? t : 1.0;
  CASEST.TOLLLT = 1.0;
}

double pile_closure_length() { return CASEST.TOLLLP * CASEST.TOLLLF * CASEST.TOLLLT; }

double pile_closure_user() { return CASEST.TOLLLP * CASEST.TOLLLF; }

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
  // A zero increment has no direction; without this test two zeros would satisfy both comparisons
  // below and count as a swing.
  if (!(now > 0.0) || !(prev > 0.0)) return false;
  now = std::sqrt(now);
  prev = std::sqrt(prev);
  // After an increment of 1, one of -0.6 is a swing: -0.6 is below -0.5 * 0.6, and 0.6 is at least
  // 0.5. One of -0.4 also turns back but is short enough to be closing.
  return dot <= CAP_SWING_COSINE * now * prev && now >= CAP_SWING_LENGTH * prev;
}

void cap_unit_scales(int n, const double* K, double L, const int* IDOF, double* s) {
  const int nf = forces_of(n);
  for (int i = 0; i < n; ++i) s[i] = i < nf ? 1.0 : 1.0 / L;
  // Without IDOF only the first n entries of s are written, so s may be that short.
  if (!IDOF) return;
  double k = 0.0;
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) k = std::fmax(k, std::fabs(K[i + n * j]) * s[i] * s[j]);
  // The fallback keeps the multiplier scales below positive and finite.
  if (!(k > 0.0) || !std::isfinite(k)) k = 1.0;
  for (int i = 0; i < n; ++i) {
    // These scales bring the added rows to the size k of the scaled tangent: the unit diagonal
    // becomes sqrt(k) * sqrt(k), and the diagonal entry of a given rotation k L * 1 / L, both k.
    if (IDOF[i] != 0) s[n + i] = std::sqrt(k);
    else s[n + i] = i < nf ? k : k * L;
  }
}

void cap_loads_at_point(int n, const double* R, const double* xp, double* y) {
  // The forces are unchanged by the transfer, and the moments below read only the forces and their
  // own entry of R, so y may be the same array as R.
  for (int i = 0; i < n; ++i) y[i] = R[i];
  if (n == 3) {
    // At the point (2, 3), forces of 10 vertically and 5 horizontally with no moment at the origin
    // give 0 - 2 * 5 + 3 * 10 = 20, the same rule as cap_frame_force.
    y[2] = R[2] - xp[0] * R[1] + xp[1] * R[0];
    return;
  }
  const double x = xp[0], yy = xp[1], z = xp[2];
  y[3] = R[3] - yy * R[2] + z * R[1];
  y[4] = R[4] - z * R[0] + x * R[2];
  y[5] = R[5] - x * R[1] + yy * R[0];
}

}  // namespace karvo

