// Conversion of the model to internal units: stand-in that leaves the model
// and the status untouched until the conversions are built.
#include "runctl/runctl.h"

namespace karvo {

void CONVIN(int& istat) { (void)istat; }

}  // namespace karvo
