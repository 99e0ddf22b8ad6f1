// Linear pile-head stiffness of a space pile on the secant springs of a load
// level: the space-frame beam element BEAMK12 and the condensation PHEADK3.
//
// The pile is a chain of NINC equal beam elements (Euler-Bernoulli, cubic
// shape functions; the geometric stiffness of the axial force with the
// translational coefficient 1) on lateral nodal springs acting alike along y
// and z, condensed from the tip to the head (head_condensation.h). Unit axial
// and torsional rigidities keep those degrees of freedom regular during the
// condensation; the head takes its axial and torsional stiffness from the
// level's secant values instead.
#include <algorithm>

#include "control/stiffness_estimation.h"
#include "model/prepared.h"
#include "model/storage.h"
#include "soil/soil.h"

namespace karvo {

void BEAMK12(const double& EIz, const double& EIy, const double& EA, const double& GJ,
             const double& L, const double& P, const int& sw, double* Ke) {
  for (int i = 0; i < 144; ++i) Ke[i] = 0.0;
  // Upper triangle, mirrored at the end.
  auto s = [Ke](int i, int j, double v) { Ke[cm_at(i, j, 12)] += v; };
  const double a = EA / L, t = GJ / L;
  const double kz2 = 12.0 * EIz / (L * L * L), kz3 = 6.0 * EIz / (L * L), kz4 = 4.0 * EIz / L,
               kz5 = 2.0 * EIz / L;
  const double ky2 = 12.0 * EIy / (L * L * L), ky3 = 6.0 * EIy / (L * L), ky4 = 4.0 * EIy / L,
               ky5 = 2.0 * EIy / L;
  // Axial and torsion.
  s(1, 1, a), s(1, 7, -a), s(7, 7, a);
  s(4, 4, t), s(4, 10, -t), s(10, 10, t);
  // v and the rotation about z.
  s(2, 2, kz2), s(2, 6, -kz3), s(2, 8, -kz2), s(2, 12, -kz3), s(6, 6, kz4), s(6, 8, kz3);
  s(6, 12, kz5), s(8, 8, kz2), s(8, 12, kz3), s(12, 12, kz4);
  // w and the rotation about y.
  s(3, 3, ky2), s(3, 5, ky3), s(3, 9, -ky2), s(3, 11, ky3), s(5, 5, ky4), s(5, 9, -ky3);
  s(5, 11, ky5), s(9, 9, ky2), s(9, 11, -ky3), s(11, 11, ky4);
  if (sw == WITH_AXIAL_FORCE) {
    const double q = P / L, p10 = P / 10.0, pl15 = 2.0 * P * L / 15.0, pl30 = P * L / 30.0;
    s(2, 2, -q), s(2, 6, p10), s(2, 8, q), s(2, 12, p10), s(6, 6, -pl15), s(6, 8, -p10);
    s(6, 12, pl30), s(8, 8, -q), s(8, 12, -p10), s(12, 12, -pl15);
    s(3, 3, -q), s(3, 5, -p10), s(3, 9, q), s(3, 11, -p10), s(5, 5, -pl15), s(5, 9, p10);
    s(5, 11, pl30), s(9, 9, -q), s(9, 11, p10), s(11, 11, -pl15);
  }
  mirror_upper(Ke, 12);
}

void pheadk3_kernel(int g, int kaxldp, double* Kh, head_trouble& trouble) {
  constexpr int nd = HEAD_DOF_3D;
  // Step 1: the pile's data (the reader holds NINC to 200).
  const int p = WORK.IPROP(g);
  const int N = std::clamp(PREP.NINC(p), 0, MXNOD - 1);
  const double h = PREP.HINC(p), P = WORK.STKAXF(g);
  // Steps 2 and 3: node bending stiffnesses, each at the node above it (the
  // head node at its own), and the node springs.
  double EIz[MXNOD], EIy[MXNOD], S[MXNOD];
  for (int i = 1; i <= N + 1; ++i) {
    const double x = WORK.XNODP(g, std::max(i - 1, 1));
    EIz[i - 1] = PEIZ(g, p, x);
    EIy[i - 1] = PEIY(g, p, x);
    S[i - 1] = WORK.STKNOD(g, i);
  }
  // Step 5: the element chain; springs along y and z.
  const int lat[] = {2, 3};
  double Kr[nd * nd];
  condense_pile_chain<nd>(
      N, S, lat, 2,
      [&](int k, double* Ke) {
        const double ez = 0.5 * (EIz[k - 1] + EIz[k]), ey = 0.5 * (EIy[k - 1] + EIy[k]);
        BEAMK12(ez, ey, UNIT_RIGIDITY, UNIT_RIGIDITY, h, P, kaxldp, Ke);
      },
      Kr, trouble);
  // Steps 6 and 7: the head connection about z (v, rotation about z), then
  // about y (w, rotation about y).
  head_connection(Kr, nd, 2, 6, WORK.ICONZ(g), WORK.SPZ(g), trouble);
  head_connection(Kr, nd, 3, 5, WORK.ICONY(g), WORK.SPY(g), trouble);
  // Step 8: the axial and torsional terms from the level's secant values.
  for (int i = 0; i < nd * nd; ++i) Kh[i] = Kr[i];
  for (int m = 1; m <= nd; ++m) {
    Kh[cm_at(1, m, nd)] = Kh[cm_at(m, 1, nd)] = 0.0;
    Kh[cm_at(4, m, nd)] = Kh[cm_at(m, 4, nd)] = 0.0;
  }
  Kh[cm_at(1, 1, nd)] = WORK.STKAX(g);
  Kh[cm_at(4, 4, nd)] = WORK.STKTOR(g);
}

void PHEADK3(const int& g, const int& KAXLDP, int& ISTAT, double* Kh) {
  (void)ISTAT;
  head_trouble trouble;
  head_diag_block(g, true);
  pheadk3_kernel(g, KAXLDP, Kh, trouble);
  head_trouble_warnings(g, trouble);
}

}  // namespace karvo
