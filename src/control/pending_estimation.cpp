// Equivalent stiffness at the cap origin and the heading of the stiffness
// estimation report: placeholder until built (the stiffness levels run, and
// their pile springs are reloaded, without them).
#include "control/control.h"

namespace karvo {

void CAPTSTF(int&, int&, int&, int&, double&, cap_loads&, cap_loads&, double* K) {
  for (int i = 0; i < 36; ++i) K[i] = 0.0;
}

void CSTFHEAD(int&, int&) {}

}  // namespace karvo
