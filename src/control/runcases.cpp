// Analysis control: stand-in that analyses no case and leaves the status at
// 0 until the loops over load cases and combinations are built. Like the
// real control it gives the p-y print option back at its end.
#include "control/control.h"
#include "model/options.h"

namespace karvo {

void RUNCASES(int& kpy, int& istat) {
  (void)istat;
  OPT.KPYOP = kpy;
}

}  // namespace karvo
