// The single pile seen from the cap (see pilesol.h).
#include "pile/pilesol.h"

#include <cmath>

#include "model/options.h"
#include "model/pilestate.h"
#include "model/storage.h"
#include "pile/head_response.h"
#include "pile/lateral_passes.h"
#include "pile/pile.h"

namespace karvo {

namespace {

// Head connection code of a pinned head.
constexpr int PINNED = 1;

// The head movement uh (global axes) in the axes of the pile of group ig,
// ul, and the matrix M3 that turns the pile's head forces into global axes.
void head_in_pile_axes(int ig, const double* uh, double* ul, double* M3) {
  double M1[36], M2[36], M4[36];
  PTRAN3(ig, M1, M2, M3, M4);
  MATV6(ul, M4, uh, 1);
}

}  // namespace

void pilesol_passes(int ig, double* F, const double* uh, int& status, axial_work& work,
                    int force, int& passes, llp_from from) {
  passes = 0;
  for (int i = 0; i < 6; ++i) F[i] = 0.0;
  double ul[6], M3[36];
  head_in_pile_axes(ig, uh, ul, M3);

  // Axial response, scaled by the group's factor; the axial distribution
  // along the pile when the run-time model runs.
  double DAX[MXNOD + 1], PAX[MXNOD + 1];
  double Fax = 0.0;
  AXPILE(ig, Fax, ul, DAX, PAX, status, work);
  Fax *= WORK.FAXLD(ig);

  // Torque: computed (and its curve-end record written) even when a pinned
  // head then drops it.
  double T = 0.0;
  TORSPIL(ig, T, ul);
  if (WORK.ICONZ(ig) == PINNED || WORK.ICONY(ig) == PINNED) T = 0.0;

  PILDISC(ig, status);
  if (status != 0) return;

  double Vy = 0.0, Vz = 0.0, Mz = 0.0, My = 0.0;
  llp3d_passes(ig, ul[1], -ul[5], ul[2], ul[4], Fax, T, Vy, Vz, Mz, My, status, ul, M3, DAX,
               PAX, force, passes, from);
  if (status != 0) {
    passes = 0;
    return;
  }

  // The pile's head forces (Fax, Vy, Vz, T, -My, Mz) in pile axes turned
  // into those on the cap, for all the piles the group stands for.
  const double N = WORK.NOPILE(ig);
  const double Fl[6] = {-N * Fax, -N * Vy, -N * Vz, -N * T, N * My, -N * Mz};
  MATV6(F, M3, Fl, 1);
}

void PILESOL(int ig, double* F, const double* uh, int& status, axial_work& work) {
  // Started cold; where the analysis keeps the piles' shapes, the closed
  // shape is left for a head stiffness at the same head movement.
  int passes = 0;
  pilesol_passes(ig, F, uh, status, work, 0, passes, llp_from::kept);
}

void PILESOL_NEIGHBOUR(int ig, double* F, const double* uh, int& status, axial_work& work) {
  int passes = 0;
  pilesol_passes(ig, F, uh, status, work, 0, passes, llp_from::base);
}

void STPSCL(const double* d, double& hu, double& hr, int kf, int n) {
  if (kf == 1) return;
  if (n < 3) {
    hu *= 1.0e-4;
    return;
  }
  double dt = 0.0, dr = 0.0;
  NORM6(d, dt, dr);
  if (100.0 * hu > dt) hu *= 1.0e-4;
  if (100.0 * hr > dr) hr *= 0.01;
}

void phstif_steps(const double* d, int n, int kf, double& hu, double& hr) {
  hu = OPT.IUNITS == 2 ? STEP_T_SI : STEP_T_ENGLISH;
  hr = STEP_R;
  STPSCL(d, hu, hr, kf, n);
}

void PHSTIF(int ig, double* K, const double* uh, const double* d, int n, int kf, int& status,
            axial_work& work) {
  double hu = 0.0, hr = 0.0;
  phstif_steps(d, n, kf, hu, hr);
  // The first two iterations of a step difference over the base step
  // itself, not over the shortened one (1e-4 of it), every translation
  // that moves the head along the pile. Such a translation changes the
  // pile's axial force, and with it the axial-force terms of the lateral
  // beam: every coefficient of its system changes, and the lateral head
  // forces carry a new round-off of the solution, about 1e-9 of themselves
  // (the bending terms are 1e8 times the soil springs). Over 1e-11 in that
  // round-off, divided by the step, made the lateral rows of the vertical
  // column as large as the lateral stiffness itself (2e4 against a true 85
  // kN/m on a lone pipe pile in sand): the first increment of every load
  // step then predicted a hundred times the movement of the step before, and
  // Newton went off to a far branch and stopped a smooth path. Over the base
  // step the round-off stays below 1e-4 of the true coupling. A translation
  // across the pile leaves its axial force and its beam as they are, and
  // keeps the short step: near rest the soft clays' curves rise as the cube
  // root of the deflection, and a group that stands at rest laterally by
  // symmetry keeps its lateral noise small on their steep short chord.
  // A head that has left rest across its pile differences its across
  // translations over the base step as well: its curves have a finite slope
  // there, and over 1e-4 of the step the round-off of the lateral solution
  // (1e-9 of the head forces) made the coupling of a sway into the cap's
  // moment a hundred times the true one and of the other sign (-3400
  // against 18 on four short piles in soft clay 6 cm across): the first
  // increment of a step from a kept state turned the cap the wrong way,
  // and Newton went off where one step from rest converged.
  // Later iterations keep the rule of the converging iteration.
  //
  // A head at rest on the first iteration differences every translation
  // over the base step: at rest every node stands at the origin of its
  // curves, where the cube root has no finite slope, and a central
  // difference measures its step, not the soil (stiffer by the power 2/3 as
  // the step shrinks). Over the first iteration's 1e-11 in, the lateral
  // stiffness of a group on soft clay comes out a thousand times its
  // stiffness under the service load, and Newton creeps up the curve from a
  // thousandth of the movement.
  double M1[36], M2[36], M3[36], M4[36];
  PTRAN3(ig, M1, M2, M3, M4);
  double ht[3] = {hu, hu, hu};
  if (kf != 1 && n < 3) {
    double base = 0.0, base_r = 0.0;
    phstif_steps(d, n, 1, base, base_r);
    bool rest = n == 1;
    for (int j = 0; j < 6; ++j) rest = rest && uh[j] == 0.0;
    // A head that has moved across its pile by more than HEAD_ACROSS_REST
    // base steps stands where its curves have a finite slope.
    double ul[6];
    MATV6(ul, M4, uh, 1);
    const bool moved = std::hypot(ul[1], ul[2]) > HEAD_ACROSS_REST * base;
    for (int j = 0; j < 3; ++j) {
      // M4 turns global head movements into pile axes, the axial first; a
      // direction cosine of round-off (cos 90 degrees) is across.
      const bool along = std::fabs(M4[cm_at(1, j + 1, 6)]) > 1.0e-9;
      if (rest || along || moved) ht[j] = base;
    }
  }
  const double h[6] = {ht[0], ht[1], ht[2], hr, hr, hr};

  // Within an analysis that keeps the piles' shapes, the twelve start from
  // the shape of the pile closed at the head movement itself (its base) and
  // run Newton passes: each closes by the rule of every solution, and the
  // differences are those of the closed solutions, not of a secant iteration
  // cut short (which, started from anywhere, carries its error into the
  // difference to the power of its passes). The base is normally the force
  // evaluation that the iteration has just made at this very head movement;
  // otherwise it is solved here, started cold. Without the store (nonlinear
  // bending stiffness, no room) the twelve start cold.
  llp_from begin = llp_from::cold;
  int solved = 0, spent = 0;
  if (llp_shapes_serving()) {
    double ul[6];
    MATV6(ul, M4, uh, 1);
    if (!llp_kept_at(ig, ul)) {
      llp_forget_shape(ig);
      double Fb[6];
      int nb = 0;
      pilesol_passes(ig, Fb, uh, status, work, 0, nb, llp_from::kept);
      solved += nb > 0;
      spent += nb;
    }
    begin = llp_from::base;
  }

  // The + solutions of every column, then the - solutions.
  double U[6], Fp[6][6], Fm[6][6];
  int np[6], nm[6];
  for (int j = 0; j < 6; ++j) U[j] = uh[j];
  for (int j = 0; j < 6; ++j) {
    U[j] = uh[j] + h[j];
    pilesol_passes(ig, Fp[j], U, status, work, 0, np[j], begin);
    U[j] = uh[j];
  }
  for (int j = 0; j < 6; ++j) {
    U[j] = uh[j] - h[j];
    pilesol_passes(ig, Fm[j], U, status, work, 0, nm[j], begin);
    U[j] = uh[j];
  }
  for (int j = 0; j < 6; ++j) {
    solved += (np[j] > 0) + (nm[j] > 0);
    spent += np[j] + nm[j];
  }

  // Both sides at the larger pass count where they closed after different
  // counts. The side that took the larger count repeats its own passes
  // exactly when forced to them, so only the other side is solved again.
  for (int j = 0; j < 6; ++j) {
    if (np[j] == 0 || nm[j] == 0 || np[j] == nm[j]) continue;
    const bool plus_short = np[j] < nm[j];
    const int m = plus_short ? nm[j] : np[j];
    int got = 0;
    U[j] = plus_short ? uh[j] + h[j] : uh[j] - h[j];
    pilesol_passes(ig, plus_short ? Fp[j] : Fm[j], U, status, work, m, got, begin);
    U[j] = uh[j];
    PILEST.NSTREDO.add(1);
    solved += got > 0;
    spent += got;
  }

  PILEST.NSTSOL.add(solved);
  PILEST.NSTPAS.add(spent);

  for (int j = 0; j < 6; ++j)
    for (int i = 0; i < 6; ++i) K[cm_at(i + 1, j + 1, 6)] = ((Fp[j][i] - Fm[j][i]) / h[j]) * 0.5;
}

}  // namespace karvo
