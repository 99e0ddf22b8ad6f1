// Table E, cross-section details (shapes, materials, reinforcement). Empty
// until the cross-section echo is built.
#include "echo/echo_stages.h"

namespace karvo {

void echo_cross_section_details() {}

}  // namespace karvo
