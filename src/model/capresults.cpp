// Cap results of the three-dimensional analysis.
#include "model/capresults.h"

namespace karvo {

cap_results CAPRES;

void cap_results::clear_envelope() {
  CLDMAX.zero();
  CLDMIN.zero();
  CDSMAX.zero();
  CDSMIN.zero();
}

}  // namespace karvo
