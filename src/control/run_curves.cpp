// End of the run: the printed p-y curves and the curve export file.
#include <algorithm>
#include <cstdint>
#include <string>

#include "control/control_parts.h"
#include "model/files.h"
#include "model/options.h"
#include "model/pystate.h"
#include "model/storage.h"
#include "runctl/runctl.h"
#include "soil/pycurves.h"

namespace karvo {

namespace {

// Header record of the curve export file: NPILE, NDIM, IUNITS as three I10
// fields (text) or three 32-bit integers in one record (unformatted).
void write_export_header() {
  const std::int32_t v[3] = {OPT.NPILE, OPT.NDIM, OPT.IUNITS};
  if (chan_is_unformatted(LUCURV)) {
    chan_record(LUCURV, v, sizeof v);
  } else {
    chan_line(LUCURV, fmt_i(10, v[0]) + fmt_i(10, v[1]) + fmt_i(10, v[2]));
  }
}

}  // namespace

// In this order, with no status test between the calls: KPYOP = kpy; when it
// is non-zero, Table N on the echo file and the printed curves (generators in
// print mode, KPYKEEP = 0); when the export is asked for (IEXPRT = 1), the
// header and, for every group, the section, p-y, t-z and (3-D) torsion blocks
// (generators in keep mode, KPYKEEP = 1, KPYOP = 1); finally KPYOP = 0 when it
// is 1.
void write_run_curves(int kpy, int& istat) {
  OPT.KPYOP = kpy;
  if (OPT.KPYOP != 0) {
    for (int i = 0; i < 5; ++i) chan_line(LUECHO, "");
    chan_line(LUECHO, "     * TABLE N *   PRINTED P-Y CURVES");
    PYST.KPYKEEP = 0;
    PYPRINT(istat);
  }
  if (OPT.IEXPRT == 1) {
    write_export_header();
    PYST.KPYKEEP = 1;
    OPT.KPYOP = 1;
    for (int g = 1; g <= std::min(OPT.NPILE, MXGI); ++g) {
      WRPSECT(g, istat);
      WRPYCUR(g, istat);
      export_tz_curves(g, istat);
      if (OPT.NDIM == 3) export_torsion_curves(g, istat);
    }
  }
  if (OPT.KPYOP == 1) OPT.KPYOP = 0;
}

}  // namespace karvo
