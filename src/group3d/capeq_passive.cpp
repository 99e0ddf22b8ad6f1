// Passive resistance of an embedded cap in the three-dimensional model: the
// soil in front of the cap resists its horizontal movement. Two models, by
// IPASM:
//   0  an earth-pressure block on the cap face whose intensity is the mean of
//      the cap-level soil reactions PCAP that the lateral pile solutions
//      leave (CAPPASV), with its tangent by central differences (CAPPASK);
//   1  the cap as an extra pile: the rigid cap member NPILE + 1 on p-y
//      springs of the soil profile (PILSUM, PILHEAD), with its tangent by
//      central differences (CAPJFD).
// The cap equilibrium adds the force and tangent to the pile forces and the
// pile tangent in every Newton iteration (capeq_passive) and reports them in
// the passive-resistance table of the result pass.
//
// Main thread only; the parallelism is inside the force sums FVEC.
#include <cmath>
#include <string>

#include "group3d/capeq_parts.h"
#include "group3d/results_writer.h"
#include "model/capresults.h"
#include "model/capstate2d.h"
#include "model/files.h"
#include "model/input.h"
#include "model/options.h"
#include "model/pystate.h"
#include "model/storage.h"
#include "model/units.h"
#include "pile/dense.h"
#include "pile/pile.h"
#include "pile/pilesol.h"
#include "runctl/channels.h"
#include "runctl/fieldwriters.h"
#include "runctl/format_items.h"
#include "runctl/unitconv.h"

namespace karvo {

namespace {

// A horizontal cap movement above this magnitude meets the block.
constexpr double MOVES = 1.0e-14;

// Central differences of a passive force evaluation over the six cap
// displacements: KP(:, i) = (FP(U + h_i e_i) - FP(U - h_i e_i)) / (2 h_i),
// the + evaluations first, then the - ones, each preceded by a pile force sum
// at the same displacement whose result is not used (it leaves the pile state
// of that displacement). The steps are those of the pile-head tangents.
template <class Eval>
void passive_tangent(double* KP, const double* U, const double* DU, int ITER, int KSTEP,
                     int& istat, Eval eval) {
  double hu = 0.0, hr = 0.0;
  phstif_steps(DU, ITER, KSTEP, hu, hr);
  const double h[6] = {hu, hu, hu, hr, hr, hr};
  double V[6], Fp[6][6], Fm[6][6], scratch[6];
  for (int i = 0; i < 6; ++i) V[i] = U[i];
  for (int side = 0; side < 2; ++side) {
    for (int i = 0; i < 6; ++i) {
      V[i] = U[i] + (side == 0 ? h[i] : -h[i]);
      FVEC(scratch, V, istat);
      eval(side == 0 ? Fp[i] : Fm[i], V, istat);
      V[i] = U[i];
    }
  }
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 6; ++j) KP[cm_at(j + 1, i + 1, 6)] = (Fp[i][j] - Fm[i][j]) / (2.0 * h[i]);
}

}  // namespace

// CAPPASV: the block at U. The pile force sum refreshes PCAP and XGSURF of
// every group; CAPPYB and CAPPYA are their means; the block's bottom is the
// head level XCOOR(NPILE) of the last group. The block is split between Y
// and Z in proportion to |U(2)| : |U(3)|, each part opposing its movement.
// Writes CAPPYA, CAPPYB (shared with the plane model's block) and CAPDEF.
void CAPPASV(double* FP, const double* U, int& istat) {
  double scratch[6];
  FVEC(scratch, U, istat);
  const int n = OPT.NPILE;
  double sb = 0.0, sa = 0.0;
  for (int g = 1; g <= n; ++g) {
    sb += WORK.XGSURF(g);
    sa += WORK.PCAP(g);
  }
  CAP2D.CAPPYB = n > 0 ? sb / n : 0.0;
  CAP2D.CAPPYA = n > 0 ? sa / n : 0.0;
  double F = 0.0, M = 0.0;
  if (n > 0) earth_pressure_block(CAP2D.CAPPYA, CAP2D.CAPPYB, INPUT.CAPTHK, WORK.XCOOR(n), F, M);
  for (int i = 0; i < 6; ++i) FP[i] = 0.0;
  PYST.CAPDEF = std::sqrt(U[1] * U[1] + U[2] * U[2]);
  if (!(PYST.CAPDEF > MOVES)) return;
  const double r = std::fabs(U[1]) / (std::fabs(U[1]) + std::fabs(U[2]));
  const double sy = U[1] >= 0.0 ? -1.0 : 1.0, sz = U[2] >= 0.0 ? -1.0 : 1.0;
  FP[1] = F * r * sy;
  FP[5] = -M * r * sy;
  FP[2] = F * (1.0 - r) * sz;
  FP[4] = M * (1.0 - r) * sz;
}

// CAPPASK: tangent of CAPPASV at U (24 pile force sums).
void CAPPASK(double* KP, const double* U, const double* DU, int ITER, int KSTEP, int& istat) {
  passive_tangent(KP, U, DU, ITER, KSTEP, istat,
                  [](double* FP, const double* V, int& st) { CAPPASV(FP, V, st); });
}

// PILHEAD: head forces F (global axes) of the cap member for the head
// displacement UH (global axes). The member resists laterally only: the
// axial displacement and the twist are not used. F = 0 unless the layout
// and the soil routines succeed; the layout keeps its own status and never
// clears one set before it.
void PILHEAD(double* F, const double* UH, int& istat) {
  for (int i = 0; i < 6; ++i) F[i] = 0.0;
  if (!cap_member_ready()) return;
  const int g = OPT.NPILE + 1;
  double M1[36], M2[36], M3[36], M4[36], UL[6];
  PTRAN3(g, M1, M2, M3, M4);
  MATV6B(UL, M4, UH, 1);
  const int st = CHKPLEN();
  if (st != 0) {
    if (istat == 0) istat = st;
    return;
  }
  double VY = 0.0, VZ = 0.0, MZ = 0.0, MY = 0.0;
  int sst = 0;
  PILELAT(UL[1], UL[5], UL[2], UL[4], VY, VZ, MZ, MY, sst);
  if (sst != 0) {
    if (istat == 0) istat = sst;
    return;
  }
  const double m = WORK.NOPILE(g);
  const double FL[6] = {0.0, m * VY, m * VZ, 0.0, m * MY, m * MZ};
  MATV6B(F, M3, FL, 1);
}

// PILSUM: force of the cap member on the cap at the origin for the cap
// displacement U (0 when the member's evaluation failed).
void PILSUM(double* FP, const double* U, int& istat) {
  for (int i = 0; i < 6; ++i) FP[i] = 0.0;
  const int g = OPT.NPILE + 1;
  double M1[36], M2[36], M3[36], M4[36], UH[6], FH[6];
  PTRAN3(g, M1, M2, M3, M4);
  MATV6B(UH, M2, U, 1);
  int st = 0;
  PILHEAD(FH, UH, st);
  if (st != 0) {
    if (istat == 0) istat = st;
    return;
  }
  MATV6B(FP, M1, FH, 1);
}

// CAPJFD: tangent of PILSUM at U (12 pile force sums and 12 member
// evaluations); U is restored.
void CAPJFD(double* KP, double* U, const double* DU, int ITER, int KSTEP, int& istat) {
  double U0[6];
  for (int i = 0; i < 6; ++i) U0[i] = U[i];
  passive_tangent(KP, U0, DU, ITER, KSTEP, istat,
                  [](double* FP, const double* V, int& st) { PILSUM(FP, V, st); });
  for (int i = 0; i < 6; ++i) U[i] = U0[i];
}

void capeq_passive_force(capeq_state& s, double* F, int& istat) {
  for (int i = 0; i < 6; ++i) s.FPAS[i] = 0.0;
  if (OPT.KCAPEMB <= 0 || (INPUT.IPASM != 0 && INPUT.IPASM != 1)) return;
  if (INPUT.IPASM == 0) CAPPASV(s.FPAS, s.U.v, istat);
  else PILSUM(s.FPAS, s.U.v, istat);
  for (int i = 0; i < 6; ++i) F[i] += s.FPAS[i];
  if (std::fabs(s.FPAS[1]) > 0.0) s.PASPOS = s.FPAS[5] / s.FPAS[1];
  else if (std::fabs(s.FPAS[2]) > 0.0) s.PASPOS = -s.FPAS[4] / s.FPAS[2];
  else s.PASPOS = OPT.NPILE > 0 ? WORK.XCOOR(OPT.NPILE) : 0.0;
}

void capeq_passive_tangent(capeq_state& s, int& istat) {
  if (OPT.KCAPEMB <= 0 || (INPUT.IPASM != 0 && INPUT.IPASM != 1)) return;
  double KP[36];
  if (INPUT.IPASM == 0) CAPPASK(KP, s.U.v, s.DU.v, s.ITER, s.KSTEP, istat);
  else CAPJFD(KP, s.U.v, s.DU.v, s.ITER, s.KSTEP, istat);
  for (int i = 0; i < 36; ++i) s.K[i] += KP[i];
}

void write_passive_table(const capeq_state& s) {
  if (!passive_reported()) return;
  auto lab = [](const auto& t) { return std::string(t.c, sizeof(t.c)); };
  const std::string head = fmt_x(5) + "* PASSIVE RESISTANCE IN PILE CAP *";
  const std::string labels = fmt_x(5) + fmt_x(8) + "HOR. LOAD Y," + lab(UNITS.UNFRK3) + fmt_x(4) +
                             "HOR. LOAD Z," + lab(UNITS.UNFRK3) + fmt_x(6) + "POSITION," +
                             lab(UNITS.UNLENL) + fmt_x(6) + "EQ. DIAM," + lab(UNITS.UNLENL);
  const double fy = std::fabs(s.FPAS[1]), fz = std::fabs(s.FPAS[2]);
  for (int lu : {LURES, LUSUM}) {
    chan_line(lu, "");
    chan_line(lu, "");
    chan_line(lu, head);
    chan_line(lu, "");
    chan_line(lu, labels);
    WRBLNK(lu, 5);
    for (double x : {CVLB2K(fy), CVLB2K(fz), CVIN2FT(s.PASPOS), CVIN2FT(INPUT.CAPWID)})
      WRREAL(lu, 19, 5, x);
    WREOL(lu);
  }
  write_passive_data(fy, fz, s.PASPOS);
  CAPRES.passive_envelope(fy, fz, s.PASPOS);
}

bool passive_reported() { return OPT.KCAPEMB >= 1 && INPUT.IPASM <= 1; }

void write_passive_data(double fy, double fz, double pos) {
  chan_line(LUDATA, "* PASSIVE RESISTANCE IN PILE CAP *");
  for (double x : {fy, fz, pos}) {
    WRREAL(LUDATA, 18, 8, x);
    WRBLNK(LUDATA, 5);
  }
  WREOL(LUDATA);
}

void write_passive_point(const capeq_state& s) {
  if (!passive_reported()) return;
  write_passive_data(std::fabs(s.FPAS[1]), std::fabs(s.FPAS[2]), s.PASPOS);
}

}  // namespace karvo
