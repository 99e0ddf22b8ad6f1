// The first soil moduli and the closure rule of the lateral pile solutions
// (see lateral_passes.h).
#include "pile/lateral_passes.h"

#include <cmath>

#include "model/casestate.h"
#include "model/options.h"
#include "model/prepared.h"
#include "model/pystate.h"
#include "model/storage.h"
#include "pile/cap_balance.h"
#include "soil/soil.h"

namespace karvo {

llp_closure llp_closure_now() {
  llp_closure c;
  c.length = pile_closure_length();
  c.user = pile_closure_user();
  const double t = CASEST.TOLLLT;
  c.part = t > 0.0 && t < 1.0 ? t : 1.0;
  return c;
}

namespace {

// One direction of a pass into the measures: the largest finite deflection,
// the largest finite change, and whether any deflection or change is not
// finite.
void measure_line(const double* yp, const double* y, int T, double& m, double& d, bool& finite,
                  bool& settled) {
  for (int s = HEAD; s <= T; ++s) {
    const double a = std::fabs(y[s]), b = std::fabs(yp[s]), c = std::fabs(yp[s] - y[s]);
    if (!std::isfinite(a)) finite = false;
    else if (a > m) m = a;
    if (std::isfinite(b) && b > m) m = b;
    if (!std::isfinite(c)) settled = false;
    else if (c > d) d = c;
  }
}

}  // namespace

llp_pass_test llp_test_pass(const llp_closure& c, const double* yp, const double* y,
                            const double* zp, const double* z, int T, double& ymax,
                            double& change) {
  llp_pass_test r;
  double m = 0.0, d = 0.0;
  bool finite = true, settled = true;
  measure_line(yp, y, T, m, d, finite, settled);
  if (z) measure_line(zp, z, T, m, d, finite, settled);
  ymax = m;
  change = d;
  if (!finite) {
    r.finite = r.closed = r.user = false;
    return r;
  }
  // The closure in force: the length, or the part of the largest deflection
  // if smaller; round-off of the largest deflection always settles. The cap
  // iteration's tightening never asks for less than LLP_PART_TIGHTEST of the
  // part of the deflection (a short length in a small load step would
  // otherwise ask for round-off), and never for more than the user's. Every
  // change meets a bound when the largest does.
  const double own = std::fmin(c.user, LLP_CLOSURE_PART * m);
  const double tightened = std::fmin(c.length, LLP_CLOSURE_PART * c.part * m);
  const double tight = std::fmin(own, std::fmax(tightened, LLP_CLOSURE_PART * LLP_PART_TIGHTEST * m));
  const double noise = LLP_CLOSURE_ROUNDOFF * m;
  r.closed = settled && (d < tight || d <= noise);
  r.user = settled && (d < c.user || d <= noise);
  return r;
}

llp_next llp_after_pass(const llp_pass_test& r, int pass, int maxllp) {
  // The first pass runs on moduli that the soil has not shaped: never closed.
  if (!r.finite) return llp_next::failed;
  if (pass > 1 && r.closed) return llp_next::closed;
  if (pass + 1 > maxllp) return pass > 1 && r.user ? llp_next::closed : llp_next::failed;
  return llp_next::more;
}

void llp_start_moduli(int ig, int N, double* k) {
  // Walk the nodes from the head with a layer counter that advances at most
  // once per node: no modulus above the top of the first layer.
  int L = 1;
  const double ground = WORK.GROUND(ig) + WORK.XHEAD(ig);
  for (int n = 1; n <= N + 1; ++n) {
    const double x = WORK.XNODV(ig, n);
    if (L <= PREP.NLAYER && x >= PREP.XLTOP(L)) ++L;
    k[n + 3] = L == 1 ? 0.0 : SKPYDEF(x) * (x - ground);
  }
}

}  // namespace karvo

namespace karvo {

namespace {

// Row of a group: y by slot, z by slot, the Newton moduli of the y and z
// lines and their coupling by slot, the rate, the state of the moduli
// (K_NONE, K_KEPT, K_PENDING) and the head movement of the shape.
constexpr int ROW_Z = NSLOT + 1;
constexpr int ROW_KY = 2 * (NSLOT + 1);
constexpr int ROW_KZ = 3 * (NSLOT + 1);
constexpr int ROW_KC = 4 * (NSLOT + 1);
constexpr int ROW_RATE = 5 * (NSLOT + 1);
constexpr int ROW_HAS_K = ROW_RATE + 1;
constexpr int ROW_U = ROW_HAS_K + 1;
constexpr int ROW = ROW_U + 6;
constexpr double K_NONE = 0.0, K_KEPT = 1.0, K_PENDING = 2.0, K_KEPT_FALLS = 3.0;
// Largest rate a start trusts: slower iterations start their neighbours cold.
constexpr double RATE_MAX = 0.95;
// Smallest rate a start trusts (see llp_tangent_passes).
constexpr double RATE_MIN = 0.25;

struct llp_shape_area {
  farray<double, 2> REC{"LLPSHAPE", std::pair{1, MXG}, std::pair{1, ROW}};
  farray<int, 1> STAMP{"LLPSTAMP", std::pair{1, MXG}};  // analysis of the row
  int analysis = 0;  // number of the current analysis (never 0 while serving)
  bool serving = false;
};
llp_shape_area LLPSHAPES;

}  // namespace

void llp_shapes_begin() {
  llp_shape_area& a = LLPSHAPES;
  a.serving = false;
  // The store's tables are held for one analysis (zero pages until a worker
  // writes a row); they are not tables of the run's catalogue and do not
  // count in its allocations (nor in its fault injection).
  const bool held = alloc_fault::set_aside(
      [&] { return a.REC.allocated() || (a.REC.allocate() && a.STAMP.allocate()); });
  if (!held) {
    llp_shapes_end();
    return;  // no room: every solution starts cold
  }
  ++a.analysis;
  if (a.analysis <= 0) {  // after the last number: forget every stamp
    a.STAMP.zero();
    a.analysis = 1;
  }
  a.serving = OPT.KNLEI <= 0;
}

void llp_shapes_end() {
  llp_shape_area& a = LLPSHAPES;
  a.serving = false;
  a.REC.release();
  a.STAMP.release();
}

bool llp_shapes_serving() { return LLPSHAPES.serving; }

llp_shape llp_kept_shape(int ig) {
  const llp_shape_area& a = LLPSHAPES;
  llp_shape s;
  if (!a.serving || ig < 1 || ig > MXG || a.STAMP(ig) != a.analysis) return s;
  const double* row = &a.REC(ig, 1);
  s.y = row;
  s.z = row + ROW_Z;
  s.rate = row[ROW_RATE];
  if (row[ROW_HAS_K] == K_KEPT || row[ROW_HAS_K] == K_KEPT_FALLS) {
    s.falls = row[ROW_HAS_K] == K_KEPT_FALLS;
    s.ky = row + ROW_KY;
    s.kz = row + ROW_KZ;
    s.kc = row + ROW_KC;
  }
  s.pending = row[ROW_HAS_K] == K_PENDING;
  s.u = row + ROW_U;
  return s;
}

bool llp_kept_at(int ig, const double* u) {
  const llp_shape s = llp_kept_shape(ig);
  if (!s.y || !(s.ky || s.pending)) return false;
  for (int j = 0; j < 6; ++j)
    if (!(s.u[j] == u[j])) return false;
  return true;
}

void llp_keep_shape(int ig, const double* y, const double* z, int T, double rate) {
  llp_shape_area& a = LLPSHAPES;
  if (!a.serving || ig < 1 || ig > MXG || T > NSLOT) return;
  double* row = &a.REC(ig, 1);
  // A pile at rest keeps nothing: a start from no deflection would put every
  // node at the origin of its curve, where the soft clays' secant has no
  // bound; the cold start is made for it.
  bool moved = false;
  for (int s = HEAD; s <= T; ++s) moved = moved || y[s] != 0.0 || (z && z[s] != 0.0);
  if (!moved) {
    a.STAMP(ig) = 0;
    return;
  }
  if (a.STAMP(ig) != a.analysis) row[ROW_RATE] = 0.0;
  for (int s = 0; s < HEAD; ++s) row[s] = row[ROW_Z + s] = 0.0;
  for (int s = HEAD; s <= T; ++s) {
    row[s] = y[s];
    row[ROW_Z + s] = z ? z[s] : 0.0;
  }
  if (rate > 0.0) row[ROW_RATE] = rate;
  row[ROW_HAS_K] = K_NONE;
  for (int j = 0; j < 6; ++j) row[ROW_U + j] = std::nan("");
  a.STAMP(ig) = a.analysis;
}

namespace {

// The row of group ig when it holds a shape of this analysis, else nullptr.
double* kept_row(int ig) {
  llp_shape_area& a = LLPSHAPES;
  if (!a.serving || ig < 1 || ig > MXG || a.STAMP(ig) != a.analysis) return nullptr;
  return &a.REC(ig, 1);
}

}  // namespace

void llp_keep_pending(int ig, const double* u) {
  double* row = kept_row(ig);
  if (!row) return;
  row[ROW_HAS_K] = K_PENDING;
  for (int j = 0; j < 6; ++j) row[ROW_U + j] = u ? u[j] : std::nan("");
}

void llp_keep_moduli(int ig, const double* ky, const double* kz, const double* kc, int T,
                     bool falls) {
  double* row = kept_row(ig);
  if (!row || T > NSLOT) return;
  for (int s = 0; s <= NSLOT; ++s) {
    const bool node = s >= HEAD && s <= T;
    row[ROW_KY + s] = node ? ky[s] : 0.0;
    row[ROW_KZ + s] = node ? kz[s] : 0.0;
    row[ROW_KC + s] = node && kc ? kc[s] : 0.0;
  }
  row[ROW_HAS_K] = falls ? K_KEPT_FALLS : K_KEPT;
}

void llp_forget_shape(int ig) {
  llp_shape_area& a = LLPSHAPES;
  if (!a.serving || ig < 1 || ig > MXG) return;
  a.STAMP(ig) = 0;
}

double llp_rate(double d0, double d1, double d2, double noise) {
  // The changes must stand well clear of round-off to measure anything.
  const double floor = 100.0 * noise;
  if (!(d1 > floor) || !(d2 > 0.0)) return 0.0;
  const double r = d0 > floor ? std::sqrt(d2 / d0) : d2 / d1;
  return std::isfinite(r) && r > 0.0 ? r : 0.0;
}

bool llp_closed_on_change(const double* yb, const double* y, const double* zb, const double* z,
                          int T, double change, double ymax) {
  double moved = 0.0;
  for (int s = HEAD; s <= T; ++s) {
    moved = std::fmax(moved, std::fabs(y[s] - yb[s]));
    if (z && zb) moved = std::fmax(moved, std::fabs(z[s] - zb[s]));
  }
  return change < LLP_CLOSURE_PART * moved || change <= LLP_CLOSURE_ROUNDOFF * ymax;
}

int llp_tangent_passes(double rate, int maxllp) {
  if (!(rate > 0.0) || rate >= RATE_MAX || maxllp < 2) return 0;
  // The rate measured at the end of the base's closure can be that of its
  // fastest modes (a short stiff pile closes its last passes at a rate of a
  // few hundredths while the difference still carries several percent after
  // two passes): no rate below RATE_MIN is trusted, and one more pass is run.
  const double r = std::fmax(rate, RATE_MIN);
  const int n = 1 + static_cast<int>(std::ceil(std::log(LLP_TANGENT_PART) / std::log(r)));
  return n < 2 ? 2 : (n > maxllp ? maxllp : n);
}

llp_shape llp_start_for(int ig, llp_from from, int maxllp, int& least) {
  least = 0;
  if (from != llp_from::base) return llp_shape{};
  const llp_shape s = llp_kept_shape(ig);
  if (!s.y) return s;
  if (s.ky || s.pending) {
    least = 1;
    return s;
  }
  least = llp_tangent_passes(s.rate, maxllp);
  return least > 0 ? s : llp_shape{};
}

int llp_newton_sweeps(const double* ky, const double* kz, const double* kc, int T) {
  // The local ratio of the coupling to the lines' own moduli bounds what a
  // sweep leaves of the coupled response (the beam's stiffness only adds to
  // the lines' diagonal): the first sweep leaves about rho of it, every
  // further one rho squared.
  double rho = 0.0;
  for (int m = HEAD; m <= T; ++m) {
    const double d = ky[m] * kz[m], c = kc[m];
    if (c != 0.0) rho = d > 0.0 ? std::fmax(rho, std::fabs(c) / std::sqrt(d)) : 1.0;
  }
  if (!(rho > LLP_NEWTON_COUPLED)) return 1;
  rho = std::fmin(rho, 0.9);
  const int n = 1 + static_cast<int>(std::ceil(std::log(LLP_NEWTON_COUPLED / rho) / std::log(rho * rho)));
  return n < 2 ? 2 : (n > LLP_NEWTON_SWEEPS ? LLP_NEWTON_SWEEPS : n);
}

namespace {

// The secant moduli E of the p-y curves of group ig at the deflections d
// (slots 4..T), with the soil movement s1, s2; m and r receive what the
// evaluation gives besides. The evaluations read the slot layout (user
// curves) or the nodes from the head (generated curves). False when the
// evaluation set the status.
bool curves_at(int ig, int p, int N, bool user, double* d, double* s1, double* s2, double* E, double* m,
               double* r, int& status) {
  auto slots = [](double* a) { return node_view{a + 1, NSLOT}; };
  auto nodes = [N](double* a) { return node_view{a + HEAD, N + 1}; };
  if (user) {
    PYUSER(ig, slots(d), slots(E), slots(s1), slots(s2), slots(m), slots(r));
    return true;
  }
  PYSOIL(p, status, ig, ig, nodes(d), nodes(E), nodes(s1), nodes(s2), nodes(m), nodes(r));
  return status == 0;
}

}  // namespace

bool llp_curve_slopes(int ig, int p, int N, int T, bool user, const double* d, double* s1,
                      double* s2, double* ks, double* kt, bool& falls, int& status) {
  falls = false;
  double dp[NSLOT + 1], dm[NSLOT + 1], Ep[NSLOT + 1], Em[NSLOT + 1];
  double mp[NSLOT + 1], mm[NSLOT + 1], rp[NSLOT + 1], rm[NSLOT + 1];
  for (double* a : {dp, dm, Ep, Em, mp, mm, rp, rm})
    for (int s = 0; s <= NSLOT; ++s) a[s] = 0.0;
  for (int s = HEAD; s <= T; ++s) {
    dp[s] = d[s] * (1.0 + LLP_NEWTON_STEP);
    dm[s] = d[s] * (1.0 - LLP_NEWTON_STEP);
  }
  if (!curves_at(ig, p, N, user, dp, s1, s2, Ep, mp, rp, status)) return false;
  if (!curves_at(ig, p, N, user, dm, s1, s2, Em, mm, rm, status)) return false;
  for (int s = HEAD; s <= T; ++s) {
    ks[s] = kt[s] = Ep[s];
    if (d[s] != 0.0) {
      const double Pp = Ep[s] * dp[s], Pm = Em[s] * dm[s];
      ks[s] = 0.5 * (Pp + Pm) / d[s];
      kt[s] = (Pp - Pm) / (dp[s] - dm[s]);
      if (kt[s] < 0.0) falls = true;
    }
    if (!std::isfinite(ks[s]) || !std::isfinite(kt[s])) return false;
  }
  return true;
}

bool llp_steep_at_rest(int ig, double h) {
  const int p = WORK.IPROP(ig);
  if (p < 1 || p > PREP.NINC.upper(0) || !(h > 0.0)) return false;
  const int N = PREP.NINC(p), T = N + HEAD;
  if (N < 1 || T > NSLOT) return false;
  const bool user = OPT.KPYUSR == 1 && WORK.IPYCRV(ig) > 0;
  double d1[NSLOT + 1], d2[NSLOT + 1], E1[NSLOT + 1], E2[NSLOT + 1];
  double s1[NSLOT + 1], s2[NSLOT + 1], m[NSLOT + 1], r[NSLOT + 1];
  for (double* a : {d1, d2, E1, E2, s1, s2, m, r})
    for (int s = 0; s <= NSLOT; ++s) a[s] = 0.0;
  for (int s = HEAD; s <= T; ++s) {
    d1[s] = h;
    d2[s] = 2.0 * h;
  }
  // Read as the analysis reads the curves, relative to the soil, and leave
  // the words the evaluation writes of the group as the analysis left them.
  const int kpyout = PYST.KPYOUT, kpykeep = PYST.KPYKEEP, ierrg = PYST.IERRG;
  const double pcap = WORK.PCAP(ig), xgsurf = WORK.XGSURF(ig);
  PYST.KPYOUT = 0;
  PYST.KPYKEEP = 0;
  int status = 0;
  const bool read = curves_at(ig, p, N, user, d1, s1, s2, E1, m, r, status) &&
                    curves_at(ig, p, N, user, d2, s1, s2, E2, m, r, status);
  PYST.KPYOUT = kpyout;
  PYST.KPYKEEP = kpykeep;
  PYST.IERRG = ierrg;
  WORK.PCAP(ig) = pcap;
  WORK.XGSURF(ig) = xgsurf;
  if (!read) return false;
  for (int s = HEAD; s <= T; ++s)
    if (E1[s] > 0.0 && std::isfinite(E1[s]) && E2[s] < LLP_STEEP_CHORD * E1[s]) return true;
  return false;
}

}  // namespace karvo
