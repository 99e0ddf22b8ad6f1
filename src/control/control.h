// Services of the analysis control.
#pragma once

#include "model/capvec.h"
#include "model/farray.h"

namespace karvo {

// Analyses all load cases, then all load combinations, and at the end of the
// run writes the requested p-y curves and the curve export. kpy (input): the
// p-y print option that the driver saved before setting KPYOP to 0; it is
// stored back into KPYOP at the end. istat: run status, in and out; leaves 0,
// 4 (stopped by the user) or an analysis code. Caller's thread.
void RUNCASES(int& kpy, int& istat);

// Stiffness estimation at the cap origin.
// CAPTSTF: the equivalent stiffness matrix K (6 x 6 by columns) of the
// foundation at the cap origin after stiffness level lev (factor fact, of
// nflev levels) from the reloaded pile-head springs, with the level's cap
// loads FC and displacements UC; kaxldp 1 adds the axial-force terms.
// CSTFHEAD: the heading of the estimation report, mode 1 target deflection,
// 0 total applied load. Main thread.
void CAPTSTF(int& istat, int& kaxldp, int& nflev, int& lev, double& fact, cap_loads& FC,
             cap_loads& UC, double* K);
void CSTFHEAD(int& mode, int& ndim);

}  // namespace karvo
