// Analysis control: the loop over all load cases, then all load combinations,
// and the end of the run with the printed p-y curves and the curve export.
#include <algorithm>

#include "control/control.h"
#include "control/control_parts.h"
#include "model/casestate.h"
#include "model/input.h"

namespace karvo {

// RUNCASES: analyses the load cases in input order, then the combinations,
// skipping those marked to skip. A stop request found at a poll of the cancel
// file (status 4) or a failed analysis ends the stage at once, with no p-y
// curves and no export. Otherwise the stage ends with the p-y curves and the
// curve export (write_run_curves), which restores KPYOP from kpy.
//
// kpy (in): the p-y print option that the driver saved before setting KPYOP
// to 0 for the analyses. istat (in/out): 0 on entry; leaves 0, 4 or the code
// of a failed analysis or curve writer. Reads the case and combination tables
// of INPUT; writes the current-case state CASEST, the loading words of PYST
// and the case timers of RUN. Caller's thread.
void RUNCASES(int& kpy, int& istat) {
  istat = 0;
  CASEST.ICOMB = 0;
  // The counts were checked against the tables by the reader.
  const int ncase = std::min(INPUT.NLCASE, MXCASE);
  const int ncomb = std::min(INPUT.NLCOMB, MXCOMB);
  for (int ic = 1; ic <= ncase; ++ic) {
    analyse_load_case(ic, istat);
    if (istat != 0) return;
  }
  for (int ib = 1; ib <= ncomb; ++ib) {
    analyse_load_comb(ib, istat);
    if (istat != 0) return;
  }
  write_run_curves(kpy, istat);
}

}  // namespace karvo
