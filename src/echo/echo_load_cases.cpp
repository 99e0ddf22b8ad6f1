// Table C: load cases, their envelope options, load combinations, and the
// distributed-load and soil-movement sets. Empty until the load-case echo is
// built; the current-case controls are untouched meanwhile.
#include "echo/echo_stages.h"

namespace karvo {

void echo_load_cases() {}

}  // namespace karvo
