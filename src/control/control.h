// Services of the analysis control.
#pragma once

#include "model/farray.h"

namespace karvo {

// Analyses all load cases, then all load combinations, and at the end of the
// run writes the requested p-y curves and the curve export. kpy (input): the
// p-y print option that the driver saved before setting KPYOP to 0; it is
// stored back into KPYOP at the end. istat: run status, in and out; leaves 0,
// 4 (stopped by the user) or an analysis code. Caller's thread.
void RUNCASES(int& kpy, int& istat);

// Resultant at the cap origin of the concentrated loads of load case lc,
// times its scale factor: R = (Fx, Fy, Fz, Mx, My, Mz); zeros for a case
// given at a point. EQLOADB is the same routine under a second name. Any thread.
void EQLOAD(const int& lc, double R[6]);
void EQLOADB(const int& lc, double R[6]);

// Name of a load type code, blank-padded to 32 characters.
void LTYPNAME(const int& code, ftext<32>& name);

}  // namespace karvo
