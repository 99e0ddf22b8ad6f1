// The group analyses and envelope routines that the analysis stage calls:
// the cap equilibria, envelope resets and result writers of both model
// dimensions.
#include "control/control_parts.h"
#include "group2d/group2d.h"
#include "group3d/group3d.h"

namespace karvo {

group_stages library_group_stages() {
  return {CAPEQ, CAPEQ2D, ENVINI,
          ENVINI2D, ENVEWR, ENVEWR2D};
}

group_stages GROUP_STAGES = library_group_stages();

// The plane cap equilibrium writes its pushover lines with the writer of the
// three-dimensional model (three of the six entries used).
const bool PLANE_WRPUSH_WIRED = (PLANE_WRPUSH = WRPUSH, true);

}  // namespace karvo
