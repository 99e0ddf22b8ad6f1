// The t-z (kind 2) and torsion (kind 3) blocks of the curve export in the
// per-group sequence: written by the load-transfer writers.
#include "control/control_parts.h"
#include "loadtransfer/loadtransfer.h"

namespace karvo {

void export_tz_curves(int g, int& istat) { WRTZPLT(g, istat); }

void export_torsion_curves(int g, int& istat) { WRTQPLT(g, istat); }

}  // namespace karvo
