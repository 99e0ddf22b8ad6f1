// The points of the current load case or combination: each point is one or
// more group analyses of the model's dimension. Not built yet: the case loop
// runs through every case and combination without analysing any.
#include "control/control_parts.h"

namespace karvo {

void analyse_case_points(int /*kind*/, int& /*istat*/) {}

}  // namespace karvo
