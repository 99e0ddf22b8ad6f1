// The group analyses and envelope routines that the analysis stage calls.
// The three-dimensional cap equilibrium is built; the two-dimensional one and
// the envelope writers are not yet: until they are, each such call is an
// empty stage that analyses nothing, writes nothing and leaves the status as
// it found it.
#include "control/control_parts.h"
#include "group3d/group3d.h"

namespace karvo {

namespace {

void no_group_analysis(int&, int&, int&, cap_loads&, cap_loads&, cap_loads&, cap_loads&, cap_loads&,
                       cap_loads&, cap_flags&) {}
void no_envelope_reset() {}
void no_envelope_tables(int, int) {}

}  // namespace

group_stages library_group_stages() {
  return {CAPEQ, no_group_analysis, no_envelope_reset,
          no_envelope_reset, no_envelope_tables, no_envelope_tables};
}

group_stages GROUP_STAGES = library_group_stages();

}  // namespace karvo
