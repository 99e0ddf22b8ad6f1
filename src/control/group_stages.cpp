// The group analyses and envelope routines that the analysis stage calls.
// The cap equilibria of both model dimensions and the three-dimensional
// envelope routines are built; the plane envelope routines are not yet:
// until they are, each such call is an empty stage that writes nothing.
#include "control/control_parts.h"
#include "group2d/group2d.h"
#include "group3d/group3d.h"

namespace karvo {

namespace {

void no_envelope_reset() {}
void no_envelope_tables(int, int) {}

}  // namespace

group_stages library_group_stages() {
  return {CAPEQ, CAPEQ2D, ENVINI,
          no_envelope_reset, ENVEWR, no_envelope_tables};
}

group_stages GROUP_STAGES = library_group_stages();

}  // namespace karvo
