// Cap-vector routines of the plane model: the pile-to-cap transformation,
// the bordered system of displacements given at a point, and the small
// vector routines of the cap iteration. Caller's thread.
#include <cmath>

#include "group2d/group2d.h"
#include "model/capstate2d.h"
#include "model/casestate.h"
#include "model/storage.h"
#include "model/units.h"

namespace karvo {

void pile_to_cap_2d(int g, double* T) {
  const double a = WORK.PANGLE(g), sa = std::sin(a), ca = std::cos(a);
  const double x = WORK.XHEAD(g), y = WORK.YHEAD(g);
  // Columns: axial, lateral, rotation.
  T[0] = ca;
  T[1] = sa;
  T[2] = x * sa - y * ca;
  T[3] = -sa;
  T[4] = ca;
  T[5] = x * ca + y * sa;
  T[6] = 0.0;
  T[7] = 0.0;
  T[8] = 1.0;
}

void MIXSYS(double* A, const double* S, const double* XP, const int* IDOF) {
  auto a = [A](int i, int j) -> double& { return A[(i - 1) + 6 * (j - 1)]; };
  for (int k = 0; k < 36; ++k) A[k] = 0.0;
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) a(i, j) = S[(i - 1) + 3 * (j - 1)];
  if (IDOF[0] == 0) {
    a(4, 1) = a(1, 4) = 1.0;
    a(4, 3) = a(3, 4) = -XP[1];
  } else {
    a(4, 4) = 1.0;
  }
  if (IDOF[1] == 0) {
    a(5, 2) = a(2, 5) = 1.0;
    a(5, 3) = a(3, 5) = XP[0];
  } else {
    a(5, 5) = 1.0;
  }
  if (IDOF[2] == 0) a(6, 3) = a(3, 6) = 1.0;
  else a(6, 6) = 1.0;
}

void MIXRHS(double* b, double* w, const double* R, const double* F, const double* PD,
            const double* U, const double* XP, const int* IDOF) {
  for (int i = 0; i < 3; ++i) {
    b[i] = R[i];
    w[i] = F[i];
    b[i + 3] = w[i + 3] = 0.0;
  }
  // The targets are applied in full at every step.
  if (IDOF[0] == 0) {
    w[3] = PD[0];
    b[3] = PD[0] - (U[0] - XP[1] * U[2]);
  }
  if (IDOF[1] == 0) {
    w[4] = PD[1];
    b[4] = PD[1] - (U[1] + XP[0] * U[2]);
  }
  if (IDOF[2] == 0) {
    w[5] = PD[2];
    b[5] = PD[2] - U[2];
  }
}

void MATV3(double* out, const double* M, const double* in, int n) { MATV3B(out, M, in, n); }

void NORM3(const double* v, double& a, double& r) {
  a = std::sqrt(v[0] * v[0] + v[1] * v[1]);
  r = std::fabs(v[2]);
}

void MAXABS3(const double* v, double& a, double& r) {
  a = std::fabs(v[1]) > std::fabs(v[0]) ? std::fabs(v[1]) : std::fabs(v[0]);
  r = std::fabs(v[2]);
}

void COPY3(const double* src, double* dst) {
  for (int i = 0; i < 3; ++i) dst[i] = src[i];
}

void PTTRANS2D(const double* U, double* P, const double* XP, double* Upt, double* Ppt,
               const double* PL, const int* IDOF, int& flag) {
  flag = 0;
  if (XP[0] == 0.0 && XP[1] == 0.0) return;
  flag = 1;
  Upt[0] = U[0] - XP[1] * U[2];
  Upt[1] = U[1] + XP[0] * U[2];
  Upt[2] = U[2];
  // The moment at the point from the loads at the origin as they came in.
  Ppt[2] = IDOF[2] == 1 ? PL[2] : P[2] - XP[0] * P[1] + XP[1] * P[0];
  for (int k = 0; k < 2; ++k) {
    if (IDOF[k] == 1) P[k] = PL[k];
    Ppt[k] = P[k];
  }
}

void DOFMARK2D(const int* IDOF, char* markL, char* markD) {
  for (int k = 0; k < 3; ++k) {
    const bool load_given = IDOF[k] != 0;
    markL[k] = load_given ? UNITS.MKSTAR.c[0] : UNITS.MKBLNK.c[0];
    markD[k] = load_given ? UNITS.MKBLNK.c[0] : UNITS.MKSTAR.c[0];
  }
}

void CAPENV2D(const double* P, const double* U) {
  cap_state_2d& c = CAP2D;
  for (int k = 0; k < 3; ++k) {
    if (CASEST.NENVS == 1) {
      c.CLDMAX[k] = c.CLDMIN[k] = P[k];
      c.CDSMAX[k] = c.CDSMIN[k] = U[k];
    }
    if (P[k] > c.CLDMAX[k]) c.CLDMAX[k] = P[k];
    if (P[k] < c.CLDMIN[k]) c.CLDMIN[k] = P[k];
    if (U[k] > c.CDSMAX[k]) c.CDSMAX[k] = U[k];
    if (U[k] < c.CDSMIN[k]) c.CDSMIN[k] = U[k];
  }
}

}  // namespace karvo
