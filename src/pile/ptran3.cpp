// PTRAN3 and ROTANG: carrying displacements and forces between the
// cap origin, the pile head and the pile's own axes.
//
// Global axes: X vertical (downward), Y and Z horizontal. Pile axes: x along
// the pile from head to tip, y and z transverse. A 6-vector holds three
// components along the axes, then three about them. Matrices are 6 x 6 by
// columns. Reads XCOOR, YCOOR, ZCOOR, ALPHA, BETA, THETA of the group; writes
// only the caller's storage. Worker threads: yes.
#include <cmath>

#include "model/storage.h"
#include "pile/pile.h"

namespace karvo {

namespace {

inline double& at(double* m, int r, int c) { return m[(r - 1) + 6 * (c - 1)]; }

}  // namespace

void PTRAN3(int ig, double* M1, double* M2, double* M3, double* M4) {
  // Step 1: zero.
  for (int i = 0; i < 36; ++i) M1[i] = M2[i] = M3[i] = M4[i] = 0.0;

  // Step 2: the shifts between the pile head r = (X, Y, Z) and the origin.
  // M1 = [[I, 0], [S(r), I]], M2 = M1', with S(r) f = r x f.
  for (int i = 1; i <= 6; ++i) at(M1, i, i) = at(M2, i, i) = 1.0;
  const double X = WORK.XCOOR(ig), Y = WORK.YCOOR(ig), Z = WORK.ZCOOR(ig);
  const double S[3][3] = {{0.0, -Z, Y}, {Z, 0.0, -X}, {-Y, X, 0.0}};
  for (int r = 1; r <= 3; ++r)
    for (int c = 1; c <= 3; ++c) {
      at(M1, r + 3, c) = S[r - 1][c - 1];
      at(M2, c, r + 3) = S[r - 1][c - 1];
    }

  // Step 3: rotation T from pile axes to global axes (its columns are the
  // pile axes x, y, z in global components), in both diagonal blocks.
  const double sa = std::sin(WORK.ALPHA(ig)), ca = std::cos(WORK.ALPHA(ig));
  const double sb = std::sin(WORK.BETA(ig)), cb = std::cos(WORK.BETA(ig));
  const double st = std::sin(WORK.THETA(ig)), ct = std::cos(WORK.THETA(ig));
  const double T[3][3] = {
      {sb, -cb * ct, cb * st},
      {ca * cb, ca * sb * ct - sa * st, -(ca * sb * st + sa * ct)},
      {sa * cb, sa * sb * ct + ca * st, ca * ct - sa * sb * st}};
  for (int r = 1; r <= 3; ++r)
    for (int c = 1; c <= 3; ++c) {
      at(M3, r, c) = at(M3, r + 3, c + 3) = T[r - 1][c - 1];
      at(M4, c, r) = at(M4, c + 3, r + 3) = T[r - 1][c - 1];
    }
}

void ROTANG(int g, double ua, double ya, double za, double& X, double& Y, double& Z) {
  const double th = WORK.THETA(g), be = WORK.BETA(g), al = WORK.ALPHA(g);
  // Step 1: turn the transverse components by theta about the pile axis.
  const double y1 = ya * std::cos(th) - za * std::sin(th);
  const double z1 = ya * std::sin(th) + za * std::cos(th);
  // Step 2: tilt by beta in the vertical plane of the pile.
  X = ua * std::sin(be) - y1 * std::cos(be);
  const double t = ua * std::cos(be) + y1 * std::sin(be);
  // Step 3: turn by alpha about the vertical.
  Y = t * std::cos(al) - z1 * std::sin(al);
  Z = t * std::sin(al) + z1 * std::cos(al);
}

}  // namespace karvo
