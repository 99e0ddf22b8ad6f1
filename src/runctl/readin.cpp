// Input data file reader: stand-in that reads nothing and leaves the status
// at 0 until the reader of the input sections is built.
#include "runctl/runctl.h"

namespace karvo {

void READIN(int& istat) { (void)istat; }

}  // namespace karvo
