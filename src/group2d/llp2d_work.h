// Working arrays of one lateral solution of the plane model and the result
// pass that reads them. Private to one call (automatic storage, never shared).
#pragma once

#include "pile/beam_column.h"

namespace karvo {

struct llp2d_work {
  int ig = 0, p = 0, N = 0;
  double P = 0.0;          // axial head force
  bool moves = false;      // the soil moves at this pile
  bc_frame f;
  slot_array y, yp;        // deflections of this and the previous pass
  slot_array EI, EI2;      // bending stiffness in use and its second copy
  slot_array Es, Q;        // secant soil modulus, axial force
  slot_array q, qd;        // load term, distributed load
  slot_array ys, ys2;      // soil movement (the second direction stays zero)
  slot_array r, pr, pm;    // p-y evaluation: deflection, reaction, reaction under movement
  slot_array W_, N_;       // axial displacement and force along the pile
  int hinge[NSLOT + 1];    // plastic-hinge indicators
  bc_rows c;               // recursion rows
  slot_array S, Mw, Vs;    // slope, moment and shear after closure
};

// Result pass of a closed solution (IPHASE 1: pile-top rows, along-pile
// record and envelopes; 2: equivalent stiffnesses).
void llp2d_results(llp2d_work& w, double th, double V, double M, const double* uh,
                   const double* T3);

}  // namespace karvo
