// Working arrays of one lateral solution of the three-dimensional model, and
// the result pass that reads them. Private to one call (automatic storage of
// the call, never static, never shared).
#pragma once

#include "pile/beam_column.h"

namespace karvo {

struct llp3d_work {
  int ig = 0, p = 0, N = 0;
  double P = 0.0, T = 0.0;        // axial head force and torque
  bool moves = false;             // the soil moves at this pile
  bc_frame f;
  slot_array y, z, yp, zp;        // deflections, this and the previous pass
  slot_array Ry, Rz, Rys, Rzs;    // bending stiffness in use and its second copy
  slot_array Q, k;                // axial force, secant soil modulus
  slot_array wy, wz, dy, dz;      // load terms, distributed loads
  slot_array sy, sz;              // soil movement
  slot_array r, Es, pr, pm;       // p-y evaluation: deflection, modulus, reaction, movement reaction
  slot_array DAXc, PAXc;          // copies of the axial distributions
  int fy[NSLOT + 1], fz[NSLOT + 1];  // plastic-hinge indicators
  bc_rows cy, cz;                 // recursion rows of the two directions
  // Forces along the pile after closure.
  slot_array Sy, Sz, Mz, My, Vy, Vz;
};

// Result pass of a closed solution (IPHASE 1: results and envelopes; 2:
// equivalent stiffnesses). F: head force vector in pile axes (P, Vy, Vz, T,
// -My, Mz); u: head displacement in pile axes; M3: pile to global axes.
void llp3d_results(llp3d_work& w, const double* F, const double* u, const double* M3);
// Rows of pile g of the current results (IPHASE 1) or of the equivalent
// stiffnesses (IPHASE 2) set to 0, slots 4..T: a pile without a solution.
void clear_pile_results(int g, int T, int phase);

}  // namespace karvo
