// Pile results of a pushover point of the plane model: the writer of the
// spatial model with the plane columns (three pile-head values per set, the
// plane along-pile columns, hinges in the one bending direction).
// Caller's thread, after the result pass of the point.
#include "group2d/group2d.h"
#include "pile/pushover_results.h"

namespace karvo {

void ENVEWR2DP() { pushover_pile_results(2); }

}  // namespace karvo
