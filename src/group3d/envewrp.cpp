// Pile results of a pushover point of the spatial model (the writer shared
// with the plane model). Caller's thread, after the result pass of the point
// and its cap line.
#include "group3d/group3d.h"
#include "pile/pushover_results.h"

namespace karvo {

void ENVEWRP() { pushover_pile_results(3); }

}  // namespace karvo
