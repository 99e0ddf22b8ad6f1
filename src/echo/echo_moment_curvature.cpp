// Working moment-curvature sets with Tables J, J1, J2. Empty until built.
#include "echo/echo_stages.h"

namespace karvo {

void echo_moment_curvature() {}

}  // namespace karvo
