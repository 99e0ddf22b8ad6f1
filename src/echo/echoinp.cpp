// Input echo and model preparation: stand-in that writes nothing and leaves
// the status at 0 until the echo tables and the preparation are built.
#include "echo/echo.h"

namespace karvo {

void ECHOINP(int& istat) { (void)istat; }

}  // namespace karvo
