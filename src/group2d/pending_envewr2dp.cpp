// Pile results of a pushover point of the plane model: placeholder until
// built (it writes nothing yet).
#include "group2d/group2d.h"

namespace karvo {

void ENVEWR2DP() {}

}  // namespace karvo
