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

}  // namespace karvo
