// p-y print requests and Tables G, H, I: user p-y curves, axial and
// torque-rotation curves with the generation of curves. Empty until the
// curve tables are built; the status is left as it is.
#include "echo/echo_stages.h"

namespace karvo {

void echo_curve_tables(int& istat) { (void)istat; }

}  // namespace karvo
