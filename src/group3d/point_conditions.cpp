// Loads or displacements given at a point of the cap.
//
// A load case may be given at a point of the cap other than its origin: per
// degree of freedom either a load or a displacement at that point. The given
// loads reach the origin with the other loads of the case; the given
// displacements become constraints of the cap equilibrium, whose Newton step
// then solves the bordered system of twelve equations (pile/bordered.h): the
// six cap increments and the six loads the point carries to hold its given
// displacements (zero where the load is given). After the analysis the cap
// state is carried to the point for the point tables, and every reported
// case enters the cap envelope of its series.
//
// Rigid transfer from the origin to the point (x, y, z): the displacement at
// the point is T U with the rows of T
//   (1, 0, 0, 0, z, -y), (0, 1, 0, -z, 0, x), (0, 0, 1, y, -x, 0),
// and the unit rows of the rotations: translation u + theta x r.
//
// Main thread only, outside the parallel loops.
#include <cmath>
#include <string>

#include "group3d/capeq_parts.h"
#include "model/capresults.h"
#include "model/casestate.h"
#include "model/files.h"
#include "model/input.h"
#include "model/units.h"
#include "pile/bordered.h"
#include "pile/cap_balance.h"
#include "pile/cap_path.h"
#include "pile/dense.h"
#include "runctl/channels.h"
#include "runctl/format_items.h"

namespace karvo {

namespace {

// The rigid transfer T (6 x 6, by columns) from the cap origin to XP.
void point_transfer(const cap_loads& XP, double* T) {
  const double x = XP(1), y = XP(2), z = XP(3);
  for (int k = 0; k < 36; ++k) T[k] = 0.0;
  for (int i = 1; i <= 6; ++i) T[cm_at(i, i, 6)] = 1.0;
  T[cm_at(1, 5, 6)] = z;
  T[cm_at(1, 6, 6)] = -y;
  T[cm_at(2, 4, 6)] = -z;
  T[cm_at(2, 6, 6)] = x;
  T[cm_at(3, 4, 6)] = y;
  T[cm_at(3, 5, 6)] = -x;
}

// Trace of one vector of the bordered system: label and twelve values.
void trace12(const char* label, const double* v) {
  std::string s = label;
  for (int i = 0; i < 12; ++i) s += fmt_e(13, 5, v[i]);
  chan_line(LUTRC, s);
}

}  // namespace

void MIXSYS3D(double* A, const double* K, const cap_loads& XP, const cap_flags& IDOF) {
  double T[36];
  point_transfer(XP, T);
  bordered_matrix(A, 6, K, T, IDOF.v);
}

void MIXRHS3D(double* B, double* Q, const double* R, const double* F, const cap_loads& PD,
              const cap_loads& U, const cap_loads& XP, const cap_flags& IDOF) {
  double T[36];
  point_transfer(XP, T);
  bordered_rhs(B, Q, 6, R, F, PD.v, U.v, T, IDOF.v);
}

void PTTRANS(const cap_loads& U, cap_loads& F, const cap_loads& XP, cap_loads& UP, cap_loads& FP,
             const cap_loads& PLS, const cap_flags& IDOF, int& IPT) {
  const double x = XP(1), y = XP(2), z = XP(3);
  if (x == 0.0 && y == 0.0 && z == 0.0) {
    IPT = 0;
    return;
  }
  // Displacement at the point: translation u + theta x r, rotations unchanged.
  UP(1) = U(1) - y * U(6) + z * U(5);
  UP(2) = U(2) - z * U(4) + x * U(6);
  UP(3) = U(3) - x * U(5) + y * U(4);
  for (int i = 4; i <= 6; ++i) UP(i) = U(i);
  // Loads at the point: the forces, and the moments about the point.
  FP(1) = F(1);
  FP(2) = F(2);
  FP(3) = F(3);
  FP(4) = F(4) - y * F(3) + z * F(2);
  FP(5) = F(5) - z * F(1) + x * F(3);
  FP(6) = F(6) - x * F(2) + y * F(1);
  // The given loads are reported as given (a force is the same at the origin).
  for (int i = 1; i <= 6; ++i) {
    if (IDOF(i) != 1) continue;
    FP(i) = PLS(i);
    if (i <= 3) F(i) = PLS(i);
  }
  IPT = 1;
}

void DOFMARK(const cap_flags& IDOF, ftext<6>& MKL, ftext<6>& MKD) {
  for (int i = 1; i <= 6; ++i) {
    const bool disp = IDOF(i) == 0;
    MKL.c[i - 1] = disp ? UNITS.MKBLNK.c[0] : UNITS.MKSTAR.c[0];
    MKD.c[i - 1] = disp ? UNITS.MKSTAR.c[0] : UNITS.MKBLNK.c[0];
  }
}

void CAPENV(const cap_loads& P, const cap_loads& U) {
  cap_results& e = CAPRES;
  if (CASEST.NENVS == 1) {
    e.CLDMAX = e.CLDMIN = P;
    e.CDSMAX = e.CDSMIN = U;
  }
  for (int i = 1; i <= 6; ++i) {
    e.CLDMAX(i) = std::fmax(e.CLDMAX(i), P(i));
    e.CLDMIN(i) = std::fmin(e.CLDMIN(i), P(i));
    e.CDSMAX(i) = std::fmax(e.CDSMAX(i), U(i));
    e.CDSMIN(i) = std::fmin(e.CDSMIN(i), U(i));
  }
}

// ---------------------------------------------------------------------------
// Steps of the cap equilibrium.

void point_setup(capeq_state& s, cap_loads& PL, cap_loads& PD, cap_loads& XP, cap_flags& IDOF) {
  const int lc = CASEST.ILC;
  s.at_point = s.kind == 0 && lc >= 1 && lc <= INPUT.LCSPEC.upper(0) && INPUT.LCSPEC(lc) >= 1;
  if (!s.at_point) return;
  s.PD = &PD;
  s.PL = PL;
  s.XP = XP;
  s.IDOF = IDOF;
}

void point_step_start(capeq_state& s) {
  for (int i = 0; i < 12; ++i) s.X12[i] = s.trace_step[i] = 0.0;
}

void point_step_end(capeq_state& s, bool converged) {
  if (!converged) return;  // the analysis vector falls back to the step start
  for (int i = 0; i < 12; ++i) s.trace_start[i] += s.trace_step[i];
  for (int i = 1; i <= 6; ++i) s.QCONV(i) = s.Q[i - 1];
}

void point_apply_fraction(capeq_state& s) {
  for (int i = 1; i <= 6; ++i) {
    (*s.PD)(i) = s.PD0(i) * s.TCUR;
    s.PLS(i) = s.PL(i) * s.TCUR;
  }
}

bool point_increment(capeq_state& s, double* Ks, const double* R, const double* F) {
  // The system is solved in the frame at the piles, as the plain iteration
  // is: far from the origin the moment terms of a tangent at the origin
  // bury its translation terms in round-off. The point, the state, the
  // out-of-balance and the pile forces are taken to the frame point; the
  // point's own displacements and loads do not depend on where the origin
  // lies.
  const cap_frame& fr = s.frame;
  double Kc[36], Rc[6], Fc[6];
  cap_frame_tangent(fr, Ks, Kc);
  cap_frame_force(fr, R, Rc);
  cap_frame_force(fr, F, Fc);
  cap_loads XPc = s.XP, Uc;
  for (int i = 1; i <= 3; ++i) XPc(i) -= fr.c[i - 1];
  cap_frame_disp(fr, s.U.v, Uc.v);
  auto k = [&Kc](int i, int j) -> double& { return Kc[cm_at(i, j, 6)]; };
  // First iteration of a step: the coupling terms limited to half the
  // diagonal, row by row, each pair kept symmetric.
  if (s.ITER == 1) {
    for (int j = 1; j <= 6; ++j) {
      const double h = 0.5 * std::fabs(k(j, j));
      for (int i = 1; i <= 6; ++i) {
        if (i == j || !(std::fabs(k(j, i)) > h)) continue;
        k(j, i) = k(i, j) = std::copysign(h, k(j, i));
      }
    }
  }
  double A[144];
  MIXSYS3D(A, Kc, XPc, s.IDOF);
  for (int i = 1; i <= 12; ++i) {
    std::string row = "SE " + fmt_i(2, i);
    for (int j = 1; j <= 12; ++j) row += fmt_e(13, 5, A[cm_at(i, j, 12)]);
    chan_line(LUTRC, row);
  }
  int ierr = 0;
  double sc[12];
  cap_unit_scales(6, Kc, fr.L, s.IDOF.v, sc);
  gaussj_scaled(A, 12, 12, sc, ierr);
  if (ierr != 0) return false;

  double B[12];
  MIXRHS3D(B, s.Q, Rc, Fc, *s.PD, Uc, XPc, s.IDOF);
  MATV12(s.X12, A, B);
  // The increment back at the origin; the companion keeps the pile forces
  // at the origin (the cap load reported).
  double res[12];
  for (int i = 0; i < 12; ++i) res[i] = -(B[i] + s.Q[i]);
  cap_frame_disp_back(fr, s.X12, s.DU.v);
  for (int i = 1; i <= 6; ++i) {
    s.X12[i - 1] = s.DU(i);
    s.Q[i - 1] = F[i - 1];
  }

  // Trace: the step vector sums the increments of the step and holds the
  // latest reactions; the analysis vector adds it to the converged steps.
  double an[12];
  for (int i = 0; i < 12; ++i) {
    s.trace_step[i] = i < 6 ? s.trace_step[i] + s.X12[i] : s.X12[i];
    an[i] = s.trace_start[i] + s.trace_step[i];
  }
  trace12("DDUV ", s.X12);
  trace12("DFUV ", B);
  trace12("UDUV ", s.trace_step);
  trace12("DUV  ", an);
  trace12("FFUV ", res);
  trace12("RUV  ", s.Q);
  return true;
}

void point_result_pass(capeq_state& s) {
  cap_results& r = CAPRES;
  r.IPT = 0;
  r.UP.zero();
  r.FP.zero();
  r.XP.zero();
  if (!s.at_point) return;
  for (int i = 1; i <= 6; ++i) {
    s.PLS(i) = s.PL(i) * s.TCONV;
    (*s.PD)(i) = s.PD0(i) * s.TCONV;
  }
  // The cap load is what the piles carry at the converged state: the given
  // loads and the reactions of the given displacements together.
  NEG6(s.QCONV.v, s.P->v);
  r.XP = s.XP;
  PTTRANS(s.U, *s.P, s.XP, r.UP, r.FP, s.PLS, s.IDOF, r.IPT);
  DOFMARK(s.IDOF, r.MKL, r.MKD);
}

}  // namespace karvo
