// Result writer of the plane model: placeholder until built (it writes
// nothing yet).
#include "group2d/group2d.h"

namespace karvo {

void ENVEWR2D(int, int) {}

}  // namespace karvo
