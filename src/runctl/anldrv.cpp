// Run driver (placeholder until the stages are built).
#include "runctl/runctl.h"

namespace karvo {

void ANLDRV(int& istat) { istat = 0; }

}  // namespace karvo
