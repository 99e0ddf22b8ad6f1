// Table E, cross-section property tables. Empty until they are built.
#include "echo/echo_stages.h"

namespace karvo {

void echo_cross_section_tables() {}

}  // namespace karvo
