// The group analyses and envelope routines that the analysis stage calls.
// The cap equilibria of both model dimensions, the three-dimensional
// envelope routines and the plane envelope reset are built; the plane
// envelope tables are not yet: until they are, that call writes nothing.
#include "control/control_parts.h"
#include "group2d/group2d.h"
#include "group3d/group3d.h"

namespace karvo {

group_stages library_group_stages() {
  return {CAPEQ, CAPEQ2D, ENVINI,
          ENVINI2D, ENVEWR, ENVEWR2D};
}

group_stages GROUP_STAGES = library_group_stages();

namespace {

// The plane cap equilibrium writes its pushover lines with the writer of the
// three-dimensional model (three of the six entries used).
void plane_pushover_line(int kp, int ndim, int ip, double pf, const double* FC, const double* UC) {
  cap_loads f, u;
  for (int i = 1; i <= 6; ++i) {
    f(i) = FC[i - 1];
    u(i) = UC[i - 1];
  }
  WRPUSH(kp, ndim, ip, pf, f, u);
}

}  // namespace

const bool PLANE_WRPUSH_WIRED = (PLANE_WRPUSH = plane_pushover_line, true);

}  // namespace karvo
