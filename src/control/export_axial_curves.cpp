// Place of the t-z (kind 2) and torsion (kind 3) blocks of the curve export
// in the per-group sequence. The writers belong to the axial and torsional
// load transfer and are not built yet: nothing is written for them.
#include "control/control_parts.h"

namespace karvo {

void export_tz_curves(int /*g*/, int& /*istat*/) {}

void export_torsion_curves(int /*g*/, int& /*istat*/) {}

}  // namespace karvo
