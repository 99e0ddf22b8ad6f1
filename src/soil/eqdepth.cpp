// STAND-IN, to be replaced by the layered-soil equivalent depth (the
// inversion of the resistance integrals of the layers above, per soil model).
//
// Until then the equivalent depth of a layer top is its true depth below the
// ground, so the curves of every layer are measured from the ground surface
// as without the equivalent-depth option.
#include "model/prepared.h"
#include "model/storage.h"
#include "soil/pyframe.h"

namespace karvo {

void EQDEPTH(int IG, int LAY, int /*ITYP*/, const eqdepth_args& /*a*/) {
  WORK.XEQ(IG, LAY) = PREP.XLTOP(LAY) - WORK.GROUND(IG) - WORK.XHEAD(IG);
}

}  // namespace karvo
