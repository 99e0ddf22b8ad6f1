// Cap-vector routines of the plane model: the pile-to-cap transformation,
// the bordered system of displacements given at a point, and the small
// vector routines of the cap iteration. Caller's thread.
#include <cmath>

#include "group2d/group2d.h"
#include "model/capresults.h"
#include "model/casestate.h"
#include "model/storage.h"
#include "model/units.h"
#include "pile/bordered.h"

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

namespace {

// Rigid transfer (3 x 3, by columns) from the cap origin to the point XP
// (1 vertical, 2 horizontal): the point moves by u - y theta vertically and
// v + x theta horizontally, and turns by theta.
void point_transfer_2d(const double* XP, double* T) {
  const double t[9] = {1.0, 0.0, 0.0, 0.0, 1.0, 0.0, -XP[1], XP[0], 1.0};
  for (int k = 0; k < 9; ++k) T[k] = t[k];
}

}  // namespace

void MIXSYS(double* A, const double* S, const double* XP, const int* IDOF) {
  double T[9];
  point_transfer_2d(XP, T);
  bordered_matrix(A, 3, S, T, IDOF);
}

// The targets are applied in full at every step.
void MIXRHS(double* b, double* w, const double* R, const double* F, const double* PD,
            const double* U, const double* XP, const int* IDOF) {
  double T[9];
  point_transfer_2d(XP, T);
  bordered_rhs(b, w, 3, R, F, PD, U, T, IDOF);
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
  cap_results& c = CAPRES;
  for (int k = 1; k <= 3; ++k) {
    if (CASEST.NENVS == 1) {
      c.CLDMAX(k) = c.CLDMIN(k) = P[k - 1];
      c.CDSMAX(k) = c.CDSMIN(k) = U[k - 1];
    }
    if (P[k - 1] > c.CLDMAX(k)) c.CLDMAX(k) = P[k - 1];
    if (P[k - 1] < c.CLDMIN(k)) c.CLDMIN(k) = P[k - 1];
    if (U[k - 1] > c.CDSMAX(k)) c.CDSMAX(k) = U[k - 1];
    if (U[k - 1] < c.CDSMIN(k)) c.CDSMIN(k) = U[k - 1];
  }
}

}  // namespace karvo
