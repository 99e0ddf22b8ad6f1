// Result pass of the plane lateral solution: pile-head rows with their
// envelopes, the along-pile record of 29 quantities, or the equivalent
// stiffnesses of a stiffness-estimation level. Runs inside LLP2D on the
// worker thread of pile group ig; writes only the rows of ig (and PI, the
// same value from every thread, atomically).
#include <cmath>
#include <numbers>

#include "group2d/group2d.h"
#include "group2d/llp2d_work.h"
#include "model/casestate.h"
#include "model/input.h"
#include "model/runstate.h"
#include "model/storage.h"
#include "soil/soil.h"

namespace karvo {

namespace {

constexpr double CAPACITY_TINY = 1.0e-14;  // a capacity at or below this gives ratio 0
constexpr double DISP_TINY = 1.0e-14;      // displacements at or below this give stiffness 0

// Quantities of the along-pile record filled by the plane model.
enum : int {
  R_AXDISP = 1, R_DEFL = 2, R_XG = 5, R_YG = 6, R_MOM = 9, R_SHEAR = 12, R_SOIL = 15,
  R_AXFOR = 18, R_STRESS = 19, R_EI = 20, R_LOAD = 22, R_RHOM = 24, R_RHOV = 25, R_SLOPE = 26,
  R_HINGE = 28
};
inline double& cell(double* R, int s, int q) { return R[(q - 1) * NSLOT + (s - 1)]; }

void DMAXI(double& a, double b) {
  if (b > a) a = b;
}
void DMINI(double& a, double b) {
  if (a > b) a = b;
}

// Pile-head rows (columns 1..7) of group ig and their envelopes; the points
// of a pushover analysis stay out of the envelopes.
void TOPENV2D(int ig, const double* G, const double* L) {
  const bool envelope = CASEST.IPUSH <= 0;
  for (int j = 1; j <= 7; ++j) {
    WORK.PTOPG(ig, j) = G[j - 1];
    WORK.PTOPL(ig, j) = L[j - 1];
    if (!envelope) continue;
    if (CASEST.NENVS == 1) {
      WORK.PTOPGX(ig, j) = WORK.PTOPGN(ig, j) = G[j - 1];
      WORK.PTOPLX(ig, j) = WORK.PTOPLN(ig, j) = L[j - 1];
    }
    DMAXI(WORK.PTOPGX(ig, j), G[j - 1]);
    DMINI(WORK.PTOPGN(ig, j), G[j - 1]);
    DMAXI(WORK.PTOPLX(ig, j), L[j - 1]);
    DMINI(WORK.PTOPLN(ig, j), L[j - 1]);
  }
}

}  // namespace

void llp2d_results(llp2d_work& w, double th, double V, double M, const double* uh,
                   const double* T3) {
  const int ig = w.ig, p = w.p, T = w.f.T;
  const double h = w.f.h, P = w.P;
  const bool axial_model = CASEST.KAXDIST == 1 && WORK.ILSCRV(ig) <= 0;

  if (RUN.IPHASE == 2) {
    const double w0 = uh[0];
    WORK.EQSTFT(ig, 1) = P;
    WORK.EQSTFT(ig, 2) = std::fabs(w0) > DISP_TINY ? P / w0 : 0.0;
    WORK.EQSTFT(ig, 3) = h;
    for (int s = HEAD; s <= T; ++s) {
      WORK.EQSTFN(ig, s, 1) = (s - HEAD) * h;
      WORK.EQSTFN(ig, s, 2) = std::fabs(w.y[s]) > DISP_TINY ? w.pr[s] / w.y[s] : 0.0;
    }
    return;
  }

  // Stress and capacity ratios along the pile.
  slot_array sigma = {}, rhoM = {}, rhoV = {};
  for (int s = HEAD; s <= T; ++s) {
    const double x = WORK.XNODP(ig, s - 3);
    const int shape = PSHAPE(ig, p, x), kind = PNONL(ig, p, x);
    double bend = 0.0;
    if (kind == 0) {
      const double I = PINERZ(ig, p, x);
      const double D = shape < 2 ? PDIAM(ig, p, x) : PCFIBZ(ig, p, x);
      bend = I != 0.0 ? std::fabs(w.Mw[s]) * D / (2.0 * I) : 0.0;
    }
    const double A = PAREA(ig, p, x);
    sigma[s] = bend + (A != 0.0 ? std::fabs(w.Q[s]) / A : 0.0);
    const double Mn = PMN(ig, p, x), Vn = PVN(ig, p, x);
    if (CASEST.ICOMB != 0) {
      rhoM[s] = Mn > CAPACITY_TINY ? std::fabs(w.Mw[s]) / Mn / CASEST.RFBEND : 0.0;
      rhoV[s] = Vn > CAPACITY_TINY ? std::fabs(w.Vs[s]) / Vn / CASEST.RFSHEAR : 0.0;
    }
  }

  // Pile-head values in global and pile axes.
  const double F[3] = {P, V, M};
  double Fc[3];
  MATV3(Fc, T3, F, 1);
  const double a = WORK.PANGLE(ig), ca = std::cos(a), sa = std::sin(a);
  const double w0 = uh[0], y4 = w.y[HEAD];
  const double G[7] = {w0 * ca - y4 * sa, w0 * sa + y4 * ca, th, Fc[0], Fc[1], M, sigma[HEAD]};
  const double L[7] = {w0, y4, th, P, V, M, sigma[HEAD]};
  TOPENV2D(ig, G, L);
  RUN.PI.store(std::numbers::pi);

  // The along-pile record.
  const bool moves = w.moves;
  double R[NPACK] = {};
  for (int s = HEAD; s <= T; ++s) {
    const double ax = axial_model ? w.W_[s] : 0.0;
    const double nr = axial_model ? w.N_[s] : P;
    cell(R, s, R_AXDISP) = ax;
    cell(R, s, R_DEFL) = w.y[s];
    cell(R, s, R_XG) = ax * ca - w.y[s] * sa;
    cell(R, s, R_YG) = ax * sa + w.y[s] * ca;
    cell(R, s, R_MOM) = -w.Mw[s];
    cell(R, s, R_SHEAR) = w.Vs[s];
    cell(R, s, R_SOIL) = moves ? w.pm[s] : w.pr[s];
    cell(R, s, R_AXFOR) = nr;
    cell(R, s, R_STRESS) = sigma[s];
    cell(R, s, R_EI) = w.EI[s];
    cell(R, s, R_LOAD) = moves ? w.qd[s] : w.q[s];
    cell(R, s, R_RHOM) = rhoM[s];
    cell(R, s, R_RHOV) = rhoV[s];
    cell(R, s, R_SLOPE) = w.S[s];
    cell(R, s, R_HINGE) = w.hinge[s];
  }
  ALNGENV(ig, T, 2.0, h, R);
}

}  // namespace karvo
