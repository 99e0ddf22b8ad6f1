// The p-y state words.
#include "model/pystate.h"

namespace karvo {

py_state PYST;

void py_state::reset() {
  KPYOUT = 0;
  KPYKEEP = 0;
  KCAPDIA = 0;
  NPYUSR = 0;
  IPYREQ = 0;
  // The bound is inclusive because both arrays hold MXPYK + 1 elements, so slots 0 to 25 are
  // cleared.
  for (int k = 0; k <= MXPYK; ++k) PYKY[k] = PYKP[k] = 0.0;
  PYKDEP = 0.0;
  KBGCUR = 0;
  KPYCODE = 0;
  IERRG = 0;
  CAPDEF = 0.0;
  KLOAD = 0;
  CYCLES = 0.0;
}

}  // namespace karvo
