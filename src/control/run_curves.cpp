// End of the run: the p-y print option is given back. The printed p-y curves
// and the curve export follow here when the soil curves are built.
#include "control/control_parts.h"
#include "model/options.h"

namespace karvo {

void write_run_curves(int kpy, int& /*istat*/) { OPT.KPYOP = kpy; }

}  // namespace karvo
