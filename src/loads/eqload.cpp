// Loads of a case or combination as one load vector at the cap origin, the
// point to which the cap equilibrium refers every force: the resultant of the
// concentrated loads, a case given at a point of the cap, and the axial head
// loads of global distributed loads. The moment of a force F applied at r is
// r x F. None of these routines keeps state or fails: empty tables give zeros.
#include <cmath>

#include "loads/loads.h"
#include "model/casestate.h"
#include "model/input.h"
#include "model/options.h"
#include "model/runstate.h"
#include "model/storage.h"

namespace karvo {

namespace {

// Columns of a concentrated load (CLOAD) and of the values given at a point
// (SPECV pairs): the three quantities of a plane model first.
constexpr int C_PX = 1, C_PY = 2, C_MZ = 3, C_PZ = 4, C_MY = 5, C_MX = 6, C_X = 7, C_Y = 8, C_Z = 9;
// Cap degree of freedom of the j-th pair of SPECV and the j-th choice of ISPEC.
constexpr int SPEC_DOF[6] = {1, 2, 6, 3, 5, 4};

// Adds the force (px, py, pz) and the moment (mx, my, mz) acting at (x, y, z)
// into R as the equivalent load at the origin.
void add_at_origin(cap_loads& R, double px, double py, double pz, double mx, double my, double mz,
                   double x, double y, double z) {
  R(1) += px;
  R(2) += py;
  R(3) += pz;
  R(4) += mx + pz * y - py * z;
  R(5) += my + px * z - pz * x;
  R(6) += mz + py * x - px * y;
}

// The pairs of case lc given at a point, per cap degree of freedom: the kept
// displacement d, the kept load p and the choice f.
void kept_pairs(int lc, cap_loads& d, cap_loads& p, cap_flags& f) {
  const input_tables& in = INPUT;
  for (int j = 1; j <= 6; ++j) {
    const int k = SPEC_DOF[j - 1];
    d(k) = in.SPECV(lc, 2 * j - 1);
    p(k) = in.SPECV(lc, 2 * j);
    f(k) = in.ISPEC(lc, j);
    if (f(k) == 0) p(k) = 0.0;       // displacement given
    else if (f(k) == 1) d(k) = 0.0;  // load given
  }
}

void scale(cap_loads& v, double s) {
  for (int k = 1; k <= 6; ++k) v(k) *= s;
}

}  // namespace

// lc (in) case number; R (out). Reads NCLOAD, CLOAD, LCSPEC, LCSCALE, NDIM.
void EQLOAD(int lc, cap_loads& R) {
  const input_tables& in = INPUT;
  R.zero();
  if (in.LCSPEC(lc) == 1) return;
  for (int n = 1; n <= in.NCLOAD(lc); ++n) {
    auto c = [&](int k) { return in.CLOAD(lc, n, k); };
    if (OPT.NDIM == 2) {
      // Plane model: vertical and horizontal force and the moment in the plane.
      R(1) += c(C_PX);
      R(2) += c(C_PY);
      R(6) += c(C_MZ) + c(C_PY) * c(C_X) - c(C_PX) * c(C_Y);
    } else {
      add_at_origin(R, c(C_PX), c(C_PY), c(C_PZ), c(C_MX), c(C_MY), c(C_MZ), c(C_X), c(C_Y), c(C_Z));
    }
  }
  scale(R, in.LCSCALE(lc));
}

void EQLOADB(int lc, cap_loads& R) { EQLOAD(lc, R); }

// ib (in) combination number; R (out). Reads NCBMEM, CBCASE, CBFACT and the
// member cases.
void EQLOADCB(int ib, cap_loads& R) {
  const input_tables& in = INPUT;
  R.zero();
  for (int m = 1; m <= in.NCBMEM(ib); ++m) {
    cap_loads member;
    EQLOAD(in.CBCASE(ib, m), member);
    for (int k = 1; k <= 6; ++k) R(k) += in.CBFACT(ib, m) * member(k);
  }
}

// lc (in); R, PL, PD, XP (out); IDOF (out, left unchanged for a case not
// given at a point). Reads LCSPEC, SPECV, ISPEC, LCSCALE, NDIM.
void SPECDOF(int lc, cap_loads& R, cap_loads& PL, cap_loads& PD, cap_loads& XP, cap_flags& IDOF) {
  const input_tables& in = INPUT;
  R.zero();
  PL.zero();
  PD.zero();
  XP.zero();
  if (in.LCSPEC(lc) == 0) return;
  if (OPT.NDIM != 2) {
    SPECDOF3(lc, R, PL, PD, XP, IDOF);
    return;
  }
  // Plane model: degrees of freedom 1, 2 and 6 (the rotation in the plane);
  // the point moment goes to PL(3), the moved moment to R(6).
  cap_loads d, p;
  cap_flags f;
  kept_pairs(lc, d, p, f);
  const double x = in.SPECV(lc, 13), y = in.SPECV(lc, 14);
  R(1) = p(1);
  R(2) = p(2);
  R(6) = p(6) + p(2) * x - p(1) * y;
  PL(1) = p(1);
  PL(2) = p(2);
  PL(3) = p(6);
  PD(1) = d(1);
  PD(2) = d(2);
  PD(6) = d(6);
  XP(1) = x;
  XP(2) = y;
  for (int k : {1, 2, 6}) IDOF(k) = f(k);
  scale(R, in.LCSCALE(lc));
  scale(PL, in.LCSCALE(lc));
  scale(PD, in.LCSCALE(lc));
}

void SPECDOF3(int lc, cap_loads& R, cap_loads& PL, cap_loads& PD, cap_loads& XP, cap_flags& IDOF) {
  const input_tables& in = INPUT;
  R.zero();
  PL.zero();
  PD.zero();
  XP.zero();
  cap_loads d, p;
  kept_pairs(lc, d, p, IDOF);
  for (int k = 1; k <= 3; ++k) XP(k) = in.SPECV(lc, 12 + k);
  PL = p;
  PD = d;
  add_at_origin(R, p(1), p(2), p(3), p(4), p(5), p(6), XP(1), XP(2), XP(3));
  scale(R, in.LCSCALE(lc));
  scale(PL, in.LCSCALE(lc));
  scale(PD, in.LCSCALE(lc));
}

// R (in/out). Reads KDLAXH, NPILE, DLAXHD and the head positions and angles of
// the groups.
void GLOBAXL(cap_loads& R) {
  RUN.PI = PI_FULL;
  if (CASEST.KDLAXH <= 0 || OPT.NPILE < 1) return;
  const work_storage& w = WORK;
  for (int g = 1; g <= OPT.NPILE; ++g) {
    const double a = w.DLAXHD(g);
    const double x = w.XCOOR(g), y = w.YCOOR(g), z = w.ZCOOR(g);
    if (OPT.NDIM == 2) {
      const double fx = a * std::cos(w.PANGLE(g)), fy = a * std::sin(w.PANGLE(g));
      R(1) += fx;
      R(2) += fy;
      R(6) += x * fy - y * fx;
    } else {
      // The force along the pile's axis.
      const double cb = std::cos(w.BETA(g));
      add_at_origin(R, a * std::sin(w.BETA(g)), a * cb * std::cos(w.ALPHA(g)), a * cb * std::sin(w.ALPHA(g)),
                    0.0, 0.0, 0.0, x, y, z);
    }
  }
}

}  // namespace karvo
