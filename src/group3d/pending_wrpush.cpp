// Line of a pushover point in the pushover cap table: placeholder until
// built (it writes nothing yet).
#include "group3d/group3d.h"

namespace karvo {

void WRPUSH(int, int, int, double, const double*, const double*) {}

}  // namespace karvo
