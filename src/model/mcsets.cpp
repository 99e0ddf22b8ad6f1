// The working moment-curvature sets.
#include "model/mcsets.h"

namespace karvo {

// Defines the one shared instance, whose tables get their bounds at construction and are zeroed by
// reset.
mc_working_sets MCW;

namespace {
using P = std::pair<int, int>;
// Constant initialization gives these bounds their values before the constructor of MCW, defined
// above them, runs.
const P set{1, MXMPSET}, crv{1, MXMPCRV}, pts{1, MXMPPT};
}  // namespace

mc_working_sets::mc_working_sets()
    : NMPRNG("NMPRNG", set), MPAXL("MPAXL", set, crv), NMPPT("NMPPT", set, crv),
      MPMOM("MPMOM", set, crv, pts), MPCUR("MPCUR", set, crv, pts), MPKIND("MPKIND", set),
      MPBM1("MPBM1", set, crv), MPBC1("MPBC1", set, crv), MPBM2("MPBM2", set, crv),
      MPBC2("MPBC2", set, crv), MPDEGEN("MPDEGEN", set) {}

void mc_working_sets::reset() {
  NMPUSR = 0;
  NMPSET = 0;
  // A braced list needs one pointer type, so tables are grouped by element type and rank.
  for (auto* t : {&NMPRNG, &MPKIND, &MPDEGEN}) t->zero();
  NMPPT.zero();
  for (auto* t : {&MPAXL, &MPBM1, &MPBC1, &MPBM2, &MPBC2}) t->zero();
  MPMOM.zero();
  MPCUR.zero();
}

}  // namespace karvo
