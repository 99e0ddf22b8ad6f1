// Cap envelope of a series: placeholder until built with the loads given at
// a point. The first result of a series sets both bounds, later ones widen
// them element by element.
#include "group3d/group3d.h"
#include "model/casestate.h"
#include "model/reportstate.h"

namespace karvo {

void CAPENV(const cap_loads& P, const cap_loads& U) {
  report_state& r = REPST;
  for (int i = 1; i <= 6; ++i) {
    if (CASEST.NENVS == 1) {
      r.CLDMAX(i) = r.CLDMIN(i) = P(i);
      r.CDSMAX(i) = r.CDSMIN(i) = U(i);
    }
    if (P(i) > r.CLDMAX(i)) r.CLDMAX(i) = P(i);
    if (P(i) < r.CLDMIN(i)) r.CLDMIN(i) = P(i);
    if (U(i) > r.CDSMAX(i)) r.CDSMAX(i) = U(i);
    if (U(i) < r.CDSMIN(i)) r.CDSMIN(i) = U(i);
  }
}

}  // namespace karvo
