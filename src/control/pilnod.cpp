// Linear pile-head stiffness of a plane pile on the secant springs of a load
// level: the beam-column element BMSTF2, the condensation PILNOD and the
// pile-to-cap matrices PILTRM of the plane model.
//
// The plane counterpart of the space pile (pheadk3.cpp): the same chain of
// equal Euler-Bernoulli elements on lateral nodal springs, condensed from the
// tip to the head by the same kernel, in the plane of the lateral
// displacement and the rotation about z.
#include <algorithm>
#include <cmath>

#include "control/stiffness_estimation.h"
#include "model/prepared.h"
#include "model/storage.h"
#include "pile/pile.h"
#include "soil/soil.h"

namespace karvo {

void BMSTF2(const double& EI, const double& EA, const double& L, const double& P, const int& sw,
            double* Ke) {
  for (int i = 0; i < 36; ++i) Ke[i] = 0.0;
  auto s = [Ke](int i, int j, double v) { Ke[cm_at(i, j, 6)] += v; };
  const double k1 = EA / L, k2 = 12.0 * EI / (L * L * L), k3 = 6.0 * EI / (L * L),
               k4 = 4.0 * EI / L, k5 = 2.0 * EI / L;
  s(1, 1, k1), s(1, 4, -k1), s(4, 4, k1);
  s(2, 2, k2), s(2, 3, -k3), s(2, 5, -k2), s(2, 6, -k3), s(3, 3, k4), s(3, 5, k3), s(3, 6, k5);
  s(5, 5, k2), s(5, 6, k3), s(6, 6, k4);
  if (sw == WITH_AXIAL_FORCE) {
    const double q = P / L, p10 = P / 10.0, pl15 = 2.0 * P * L / 15.0, pl30 = P * L / 30.0;
    s(2, 2, -q), s(2, 3, p10), s(2, 5, q), s(2, 6, p10), s(3, 3, -pl15), s(3, 5, -p10);
    s(3, 6, pl30), s(5, 5, -q), s(5, 6, -p10), s(6, 6, -pl15);
  }
  mirror_upper(Ke, 6);
}

void pilnod_kernel(int g, int kaxldp, double* Kh, head_trouble& trouble) {
  constexpr int nd = HEAD_DOF_2D;
  // Step 1: the pile's data (the reader holds NINC to 200).
  const int p = WORK.IPROP(g);
  const int N = std::clamp(PREP.NINC(p), 0, MXNOD - 1);
  const double h = PREP.HINC(p), P = WORK.STKAXF(g);
  // Steps 2 and 3: bending stiffness at the node above (the head at its own)
  // and the node springs.
  double EI[MXNOD], S[MXNOD];
  for (int i = 1; i <= N + 1; ++i) EI[i - 1] = PEIZ(g, p, WORK.XNODV(g, std::max(i - 1, 1)));
  PCOLGET(g, S);
  // Step 5: the element chain; springs on the lateral displacement.
  const int lat[] = {2};
  double Kr[nd * nd];
  condense_pile_chain<nd>(
      N, S, lat, 1,
      [&](int k, double* Ke) {
        BMSTF2(0.5 * (EI[k - 1] + EI[k]), UNIT_RIGIDITY, h, P, kaxldp, Ke);
      },
      Kr, trouble);
  // Step 6: the head connection.
  head_connection(Kr, nd, 2, 3, WORK.ICONZ(g), WORK.SPZ(g), trouble);
  // Step 7: the axial term from the level's secant value.
  for (int i = 0; i < nd * nd; ++i) Kh[i] = Kr[i];
  for (int m = 1; m <= nd; ++m) Kh[cm_at(1, m, nd)] = Kh[cm_at(m, 1, nd)] = 0.0;
  Kh[cm_at(1, 1, nd)] = WORK.STKAX(g);
}

void PILNOD(const int& g, const int& KAXLDP, int& ISTAT, double* Kh) {
  (void)ISTAT;
  head_trouble trouble;
  head_diag_block(g, false);
  pilnod_kernel(g, KAXLDP, Kh, trouble);
  head_trouble_warnings(g, trouble);
}

void PILTRM(const int& g, double* T1, double* T2, double* T3, double* T4) {
  const double th = WORK.PANGLE(g), c = std::cos(th), s = std::sin(th);
  const double x = WORK.XHEAD(g), y = WORK.YHEAD(g);
  // Rows of T1: (1, 0, 0), (0, 1, 0), (-y, x, 1); of T2: (c, -s, 0), (s, c, 0), (0, 0, 1).
  const double t1[3][3] = {{1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}, {-y, x, 1.0}};
  const double t2[3][3] = {{c, -s, 0.0}, {s, c, 0.0}, {0.0, 0.0, 1.0}};
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) {
      T1[cm_at(i, j, 3)] = T3[cm_at(j, i, 3)] = t1[i - 1][j - 1];
      T2[cm_at(i, j, 3)] = T4[cm_at(j, i, 3)] = t2[i - 1][j - 1];
    }
}

}  // namespace karvo
