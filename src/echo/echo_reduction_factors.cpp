// Table K: group reduction factors for closely spaced piles. Empty until built.
#include "echo/echo_stages.h"

namespace karvo {

void echo_reduction_factors() {}

}  // namespace karvo
