// EIUPDT and EISECT: secant bending stiffness of nonlinear pile sections.
//
// The bending stiffness of a node follows the curvature of the deflection
// line: EI = M / phi on the section's moment-curvature relation at the
// node's curvature phi = y'' (second difference). Three kinds of section:
//   - a section with only a nominal moment capacity Mn at curvature phiN:
//     elastic-perfectly plastic, EI = Mn / phiN up to phiN, Mn / phi beyond;
//   - a two-branch set (bilinear relation): the branch end (phiB, MB) takes
//     the place of (phiN, Mn), interpolated to zero axial load between the
//     curves that bracket it; a non-symmetric section has a first branch for
//     negative and a second for positive curvature;
//   - a set of points per axial-load level: the secant of the point curve at
//     phi, blended linearly in axial load between the two curves that
//     bracket the pile's axial force; beyond the last point the secant of the
//     last point (the stiffness does not fall further).
// The plastic-hinge indicator is 1 beyond the first branch or beyond the
// nominal curvature.
//
// Every divisor is guarded: a set the preparation marked degenerate (MPDEGEN),
// a set number outside the sets, a zero or negative curvature step, or curves
// out of axial-load order leave the node with the stiffness it came with and
// raise the once-per-run mark of a degenerate set.
//
// Reads IPROP, XNODP, NINC, HINC, INSYMEI, the section lookups and the working
// moment-curvature sets; writes the caller's arrays and IERREI (0). Worker
// threads: yes.
#include <cmath>

#include "model/mcsets.h"
#include "model/options.h"
#include "model/pilestate.h"
#include "model/prepared.h"
#include "model/storage.h"
#include "pile/pile.h"
#include "pile/pile_warnings.h"
#include "soil/soil.h"

namespace karvo {

namespace {

// Curvatures below this magnitude count as 0.
constexpr double CURVATURE_ZERO = 1.0e-15;

int curves_of(int s) {
  const int n = MCW.NMPRNG(s);
  return n > MXMPCRV ? MXMPCRV : n;
}

// Secant stiffness of curve r of set s at phi; ei is the stiffness the node
// came with. False when the curve has no usable divisor.
bool curve_secant(int s, int r, double phi, double ei, double& e) {
  int n = MCW.NMPPT(s, r);
  if (n < 1) {
    e = ei;
    return true;
  }
  if (n + 1 > MXMPPT) n = MXMPPT - 1;
  const auto cur = [&](int k) { return MCW.MPCUR(s, r, k); };
  const auto mom = [&](int k) { return MCW.MPMOM(s, r, k); };
  if (phi <= cur(2)) {  // up to the first point after the origin
    if (cur(2) != 0.0) {
      e = mom(2) / cur(2);
      return true;
    }
    if (n < 2 || cur(3) == 0.0) return false;
    e = mom(3) / cur(3);
    return true;
  }
  for (int k = 2; k <= n; ++k) {
    if (phi <= cur(k + 1)) {
      const double d = cur(k + 1) - cur(k);
      if (!(d > 0.0) || phi == 0.0) return false;
      const double m = mom(k) + (phi - cur(k)) * (mom(k + 1) - mom(k)) / d;
      e = m / phi;
      return true;
    }
  }
  if (cur(n + 1) == 0.0) return false;  // beyond the last point: its secant
  e = mom(n + 1) / cur(n + 1);
  return true;
}

// Stiffness of a set given by points at phi for the axial force P.
bool point_set(int s, double P, double phi, double& ei) {
  const int nr = curves_of(s);
  if (nr < 1) return false;
  int r = 0;
  if (nr == 1 || P <= MCW.MPAXL(s, 1)) r = 1;
  else if (P >= MCW.MPAXL(s, nr)) r = nr;
  else
    for (int j = 1; j < nr; ++j)
      if (MCW.MPAXL(s, j) <= P && P < MCW.MPAXL(s, j + 1)) {
        r = j;
        break;
      }
  if (r == 0) return false;  // curves out of axial-load order
  double e1 = 0.0;
  if (!curve_secant(s, r, phi, ei, e1)) return false;
  if (r < nr && P > MCW.MPAXL(s, r)) {
    double e2 = 0.0;
    if (!curve_secant(s, r + 1, phi, e1, e2)) return false;
    const double d = MCW.MPAXL(s, r + 1) - MCW.MPAXL(s, r);
    if (!(d > 0.0)) return false;
    ei = e2 - (MCW.MPAXL(s, r + 1) - P) * (e2 - e1) / d;
    return true;
  }
  ei = e1;
  return true;
}

}  // namespace

void EISECT(int, int s, double, double phi, double& EIs, int& fs) {
  // Step 1: the curves that bracket zero axial load.
  const int nr = curves_of(s);
  int lo = 1, hi = 1;
  if (nr <= 1 || MCW.MPAXL(s, 1) >= 0.0) {
    lo = hi = 1;
  } else if (MCW.MPAXL(s, nr) <= 0.0) {
    lo = hi = nr;
  } else {
    for (int r = 1; r < nr; ++r)
      if (MCW.MPAXL(s, r) <= 0.0 && 0.0 < MCW.MPAXL(s, r + 1)) {
        lo = r;
        hi = r + 1;
        break;
      }
  }
  double t = 0.0;
  if (lo != hi) t = -MCW.MPAXL(s, lo) / (MCW.MPAXL(s, hi) - MCW.MPAXL(s, lo));
  const auto v = [&](const ftable<double, 2>& a) { return a(s, lo) + t * (a(s, hi) - a(s, lo)); };

  double e = EIs;
  int f = 0;
  bool ok = true;
  const auto secant = [&](double M, double c) {
    if (c == 0.0) ok = false;
    else e = M / c;
  };
  if (OPT.INSYMEI == 0) {  // Step 2: symmetric section
    const double pb = v(MCW.MPBC1), mb = v(MCW.MPBM1);
    if (pb > phi) secant(mb, pb);
    else {
      secant(mb, phi);
      f = 1;
    }
  } else if (phi < 0.0) {  // Step 3: non-symmetric, first branch
    const double pb = v(MCW.MPBC1), mb = v(MCW.MPBM1);
    if (phi <= pb) {
      secant(mb, phi);
      f = 1;
    } else {
      secant(mb, pb);
    }
  } else {  // second branch
    const double pb = v(MCW.MPBC2), mb = v(MCW.MPBM2);
    if (pb > phi) secant(mb, pb);
    else {
      secant(mb, phi);
      f = 1;
    }
  }
  if (!ok) {
    raise_pile_warning(PILE_WARN_MPSET);
    fs = 0;
    return;
  }
  EIs = e;
  fs = f;
}

void EIUPDT(int ig, int plane, double P, double* EI, const double* y, int* f) {
  PILEST.IERREI = 0;
  const int p = WORK.IPROP(ig);
  const int N = PREP.NINC(p);
  const double h = PREP.HINC(p);
  for (int m = HEAD; m <= N + HEAD; ++m) {
    // Curvature of the deflection line.
    double cv = (y[m + 1] - 2.0 * y[m] + y[m - 1]) / (h * h);
    if (OPT.INSYMEI != 1) cv = std::fabs(cv);
    const double phi = std::fabs(cv) < CURVATURE_ZERO ? 0.0 : cv;

    const double x = WORK.XNODP(ig, m - 3);
    const int s = plane == 0 ? PIMPHZ(ig, p, x) : PIMPHY(ig, p, x);
    if (s == 0) {  // nominal capacity only, or elastic
      if (PIMNDAT(ig, p, x) == 0) {
        f[m] = 0;
        continue;
      }
      const double mn = plane == 0 ? PMNZ(ig, p, x) : PMNY(ig, p, x);
      const double pn = plane == 0 ? PPHZ(ig, p, x) : PPHY(ig, p, x);
      if (pn > phi) {
        f[m] = 0;
        if (pn > 0.0) EI[m] = mn / pn;
      } else {
        f[m] = 1;
        if (phi > 0.0) EI[m] = mn / phi;
      }
      continue;
    }
    if (s < 1 || s > MXMPSET || s > MCW.NMPSET || MCW.MPDEGEN(s) == 1) {  // no usable set
      raise_pile_warning(PILE_WARN_MPSET);
      continue;
    }
    if (MCW.MPKIND(s) == 1) {
      EISECT(ig, s, P, phi, EI[m], f[m]);
      continue;
    }
    double e = EI[m];
    if (point_set(s, P, phi, e)) EI[m] = e;
    else raise_pile_warning(PILE_WARN_MPSET);
  }
}

}  // namespace karvo
