// Pile results: the 29 quantities along a solved pile, the pile-head rows in
// pile and global axes, their running envelopes over a series of cases or
// combinations, and the equivalent stiffnesses of a stiffness-estimation
// level.
//
// Every routine runs on the worker thread that solves pile g and writes only
// the rows of pile g (one pile's rows are contiguous: the pile group is the
// slowest index of every result array). Divisors of the demand/capacity
// ratios and of the total stress at or below 1.0E-14 give 0 and raise a
// once-per-run mark that the group analysis reports after its loop
// (pile_run_warnings).
#include <cmath>
#include <string>
#include <vector>

#include "model/casestate.h"
#include "model/files.h"
#include "model/input.h"
#include "model/options.h"
#include "model/pilestate.h"
#include "model/prepared.h"
#include "model/runstate.h"
#include "model/storage.h"
#include "pile/llp_work.h"
#include "pile/pile_warnings.h"
#include "runctl/channels.h"
#include "soil/soil.h"

namespace karvo {

namespace {

// Divisors at or below this count as missing (capacity, factor, area).
constexpr double DIVISOR_MIN = 1.0e-14;
// Displacements at or below this give the initial slope of a head curve.
constexpr double DISP_MIN = 1.0e-14;
constexpr int NQ = NRESQ;

// Quantity columns.
enum {
  Q_DISPXL = 1, Q_DISPYL, Q_DISPZL, Q_DISPYZL, Q_DISPXG, Q_DISPYG, Q_DISPZG, Q_DISPYZG,
  Q_MOMZ, Q_MOMY, Q_MOMYZ, Q_SHRY, Q_SHRZ, Q_SHRYZ, Q_SOILRY, Q_SOILRZ, Q_SOILRYZ, Q_AXFOR,
  Q_STRTOT, Q_EIZ, Q_EIY, Q_DISTLY, Q_DISTLZ, Q_DCMOM, Q_DCSHR, Q_ROTZ, Q_ROTY, Q_HFLAGZ,
  Q_HFLAGY
};

inline double& cell(double* R, int s, int q) { return R[(q - 1) * NSLOT + (s - 1)]; }
inline double cell(const double* R, int s, int q) { return R[(q - 1) * NSLOT + (s - 1)]; }

// a / b, or 0 with the once-per-run mark when b is missing.
double ratio(double a, double b) {
  if (!(b > DIVISOR_MIN)) {
    raise_pile_warning(PILE_WARN_DIVISOR);
    return 0.0;
  }
  return a / b;
}

// Total stress of the section at slot s: axial over area plus the bending
// stress of an elastic section.
double total_stress(int g, int p, double x, double Q, double Mz, double My) {
  double s = ratio(std::fabs(Q), PAREA(g, p, x));
  if (PNONL(g, p, x) != 0) return s;
  const double Iz = PINERZ(g, p, x), Iy = PINERY(g, p, x);
  if (PSHAPE(g, p, x) < 2) {
    const double D = PDIAM(g, p, x);
    const double sz = ratio(Mz * D, 2.0 * Iz), sy = ratio(My * D, 2.0 * Iy);
    return s + std::sqrt(sz * sz + sy * sy);
  }
  return s + std::fabs(ratio(Mz * PCFIBZ(g, p, x), 2.0 * Iz)) +
         std::fabs(ratio(My * PCFIBY(g, p, x), 2.0 * Iy));
}

// Moment and shear demand over capacity (load combinations only). Missing
// directional shear capacities take the resultant capacity of the section.
void demand_ratios(int g, int p, double x, double Mz, double My, double Vy, double Vz,
                   double& dcm, double& dcs) {
  dcm = dcs = 0.0;
  if (CASEST.ICOMB == 0) return;
  const double mnz = PMNZ(g, p, x), mny = PMNY(g, p, x);
  if (mnz > DIVISOR_MIN && mny > DIVISOR_MIN)
    dcm = ratio(ratio(std::fabs(Mz), mnz), CASEST.RFBEND) +
          ratio(ratio(std::fabs(My), mny), CASEST.RFBEND);
  else
    raise_pile_warning(PILE_WARN_DIVISOR);
  const double vn = PVN(g, p, x);
  if (vn > DIVISOR_MIN) {
    double v10 = PPROP10(g, p, x), v12 = PPROP12(g, p, x);
    if (!(v10 > DIVISOR_MIN)) v10 = vn;
    if (!(v12 > DIVISOR_MIN)) v12 = vn;
    dcs = ratio(ratio(std::fabs(Vy), v10), CASEST.RFSHEAR) +
          ratio(ratio(std::fabs(Vz), v12), CASEST.RFSHEAR);
  } else {
    raise_pile_warning(PILE_WARN_DIVISOR);
  }
}

// Initial slope of a curve given by n points (d(k), l(k)): the segment
// before the first point k >= 2 whose abscissa is not negative.
template <class D, class L>
double initial_slope(int n, D d, L l) {
  if (n < 2) return 0.0;
  int k = 2;
  while (k < n && d(k) < 0.0) ++k;
  const double dd = d(k) - d(k - 1);
  return dd != 0.0 ? (l(k) - l(k - 1)) / dd : 0.0;
}

}  // namespace

void llp3d_results(llp3d_work& w, const double* F, const double* u, const double* M3) {
  const int g = w.ig, p = w.p, T = w.f.T;
  const double h = w.f.h;
  const bool axial_model = CASEST.KAXDIST != 0 && WORK.ILSCRV(g) <= 0;
  double py[NSLOT + 1], pz[NSLOT + 1];
  for (int s = HEAD; s <= T; ++s) {
    py[s] = w.k[s] * w.y[s];
    pz[s] = w.k[s] * w.z[s];
  }

  if (RUN.IPHASE == 2) {  // equivalent stiffnesses of a stiffness-estimation level
    WORK.EQSTFT(g, 1) = w.P;
    if (std::fabs(u[0]) > DISP_MIN) WORK.EQSTFT(g, 2) = w.P / u[0];
    else AXSLOPE(g, 0.0, WORK.EQSTFT(g, 2));
    if (std::fabs(u[3]) > DISP_MIN) WORK.EQSTFT(g, 3) = w.T / u[3];
    else TQSLOPE(g, 0.0, WORK.EQSTFT(g, 3));
    WORK.EQSTFT(g, 4) = h;
    for (int j = 0; j <= w.N; ++j) {
      const int s = HEAD + j;
      WORK.EQSTFN(g, s, 1) = j * h;
      WORK.EQSTFN(g, s, 2) = std::fabs(w.y[s]) <= DISP_MIN ? 0.0 : py[s] / w.y[s];
      WORK.EQSTFN(g, s, 3) = std::fabs(w.z[s]) <= DISP_MIN ? 0.0 : pz[s] / w.z[s];
    }
    return;
  }

  // Result pass of a load case or combination.
  double Fg[6], ug[6];
  MATV6(Fg, M3, F, 1);
  MATV6(ug, M3, u, 1);
  double R[NPACK];
  for (int s = HEAD; s <= T; ++s) {
    const double x = WORK.XNODP(g, s - 3);
    // Soil reaction under soil movement at a node that moves.
    double ry = py[s], rz = pz[s];
    const double m = std::sqrt(w.sy[s] * w.sy[s] + w.sz[s] * w.sz[s]);
    if (w.moves && m > 0.0) {
      ry = -w.pm[s] * w.sy[s] / m;
      rz = -w.pm[s] * w.sz[s] / m;
    }
    const double dax = axial_model ? w.DAXc[s] : 0.0;
    const double pax = axial_model ? w.PAXc[s] : w.P;
    double X, Y, Z;
    ROTANG(g, dax, w.y[s], w.z[s], X, Y, Z);
    double dcm, dcs;
    demand_ratios(g, p, x, w.Mz[s], w.My[s], w.Vy[s], w.Vz[s], dcm, dcs);
    cell(R, s, Q_DISPXL) = dax;
    cell(R, s, Q_DISPYL) = w.y[s];
    cell(R, s, Q_DISPZL) = w.z[s];
    cell(R, s, Q_DISPYZL) = HYPOT2(w.y[s], w.z[s]);
    cell(R, s, Q_DISPXG) = X;
    cell(R, s, Q_DISPYG) = Y;
    cell(R, s, Q_DISPZG) = Z;
    cell(R, s, Q_DISPYZG) = HYPOT2(Y, Z);
    cell(R, s, Q_MOMZ) = -w.Mz[s];
    cell(R, s, Q_MOMY) = -w.My[s];
    cell(R, s, Q_MOMYZ) = HYPOT2(w.Mz[s], w.My[s]);
    cell(R, s, Q_SHRY) = w.Vy[s];
    cell(R, s, Q_SHRZ) = w.Vz[s];
    cell(R, s, Q_SHRYZ) = HYPOT2(w.Vy[s], w.Vz[s]);
    cell(R, s, Q_SOILRY) = ry;
    cell(R, s, Q_SOILRZ) = rz;
    cell(R, s, Q_SOILRYZ) = w.moves ? w.pm[s] : HYPOT2(ry, rz);
    cell(R, s, Q_AXFOR) = pax;
    cell(R, s, Q_STRTOT) = total_stress(g, p, x, w.Q[s], w.Mz[s], w.My[s]);
    cell(R, s, Q_EIZ) = w.Ry[s];
    cell(R, s, Q_EIY) = w.Rz[s];
    cell(R, s, Q_DISTLY) = w.dy[s];
    cell(R, s, Q_DISTLZ) = w.dz[s];
    cell(R, s, Q_DCMOM) = dcm;
    cell(R, s, Q_DCSHR) = dcs;
    cell(R, s, Q_ROTZ) = w.Sy[s];
    cell(R, s, Q_ROTY) = w.Sz[s];
    cell(R, s, Q_HFLAGZ) = w.fy[s];
    cell(R, s, Q_HFLAGY) = w.fz[s];
  }
  TOPENV(g, cell(R, HEAD, Q_STRTOT), ug, u, Fg, F);
  ALNGENV(g, T, 0.0, 0.0, R);
}

void clear_pile_results(int g, int T, int phase) {
  if (phase == 2) {
    for (int j = 1; j <= 4; ++j) WORK.EQSTFT(g, j) = 0.0;
    for (int s = HEAD; s <= T; ++s)
      for (int j = 1; j <= 3; ++j) WORK.EQSTFN(g, s, j) = 0.0;
    return;
  }
  for (int s = HEAD; s <= T; ++s)
    for (int q = 1; q <= NQ; ++q) WORK.PRES(g, s, q) = 0.0;
  for (int j = 1; j <= 13; ++j) WORK.PTOPL(g, j) = WORK.PTOPG(g, j) = 0.0;
}

namespace {
// The envelopes describe the load cases and combinations: a pushover point
// stores its results without entering them.
bool enters_envelope() { return CASEST.IPUSH <= 0; }
}  // namespace

void ALNGENV(int g, int n, double, double, const double* R) {
  if (n < HEAD) return;
  if (n > NSLOT) n = NSLOT;
  if (!enters_envelope()) {
    for (int s = HEAD; s <= n; ++s)
      for (int q = 1; q <= NQ; ++q) WORK.PRES(g, s, q) = cell(R, s, q);
    return;
  }
  if (CASEST.NENVS == 1)
    for (int s = HEAD; s <= n; ++s)
      for (int q = 1; q <= NQ; ++q) WORK.PRESMX(g, s, q) = WORK.PRESMN(g, s, q) = cell(R, s, q);
  for (int s = HEAD; s <= n; ++s)
    for (int q = 1; q <= NQ; ++q) {
      const double v = cell(R, s, q);
      if (v > WORK.PRESMX(g, s, q)) WORK.PRESMX(g, s, q) = v;
      if (v < WORK.PRESMN(g, s, q)) WORK.PRESMN(g, s, q) = v;
      WORK.PRES(g, s, q) = v;
    }
}

void TOPENV(int g, double S, const double* ug, const double* ul, const double* Fg,
            const double* Fl) {
  double L[14], G[14];
  for (int j = 1; j <= 6; ++j) {
    L[j] = ul[j - 1];
    L[j + 6] = Fl[j - 1];
    G[j] = ug[j - 1];
    G[j + 6] = Fg[j - 1];
  }
  L[13] = G[13] = S;
  const bool env = enters_envelope();
  for (int j = 1; j <= 13; ++j) {
    WORK.PTOPL(g, j) = L[j];
    WORK.PTOPG(g, j) = G[j];
    if (!env) continue;
    if (CASEST.NENVS == 1) {
      WORK.PTOPLX(g, j) = WORK.PTOPLN(g, j) = L[j];
      WORK.PTOPGX(g, j) = WORK.PTOPGN(g, j) = G[j];
    }
    if (L[j] > WORK.PTOPLX(g, j)) WORK.PTOPLX(g, j) = L[j];
    if (L[j] < WORK.PTOPLN(g, j)) WORK.PTOPLN(g, j) = L[j];
    if (G[j] > WORK.PTOPGX(g, j)) WORK.PTOPGX(g, j) = G[j];
    if (G[j] < WORK.PTOPGN(g, j)) WORK.PTOPGN(g, j) = G[j];
  }
}

void AXSLOPE(int g, double, double& slope) {
  const int cv = WORK.ILSCRV(g);
  if (cv >= 1)
    slope = initial_slope(INPUT.LSUNP(cv), [&](int k) { return INPUT.LSUD(cv, k); },
                          [&](int k) { return INPUT.LSUL(cv, k); });
  else if (cv < 0)
    slope = initial_slope(WORK.NLSPT(-cv), [&](int k) { return WORK.LSDISP(-cv, k); },
                          [&](int k) { return WORK.LSLOAD(-cv, k); });
  else
    slope = 0.0;
}

void TQSLOPE(int g, double, double& slope) {
  const int cv = WORK.ITRCRV(g);
  if (cv >= 1)
    slope = initial_slope(INPUT.TRUNP(cv), [&](int k) { return INPUT.TRUA(cv, k); },
                          [&](int k) { return INPUT.TRUT(cv, k); });
  else if (cv < 0)
    slope = initial_slope(WORK.NTRPT(-cv), [&](int k) { return WORK.TRROT(-cv, k); },
                          [&](int k) { return WORK.TRTORQ(-cv, k); });
  else
    slope = 0.0;
}

void PCOLGET(int g, double* v) {
  const int nn = PREP.NINC(WORK.IPROP(g)) + 1;
  for (int n = 1; n <= nn; ++n) v[n - 1] = WORK.STKNOD(g, n);
}

}  // namespace karvo
