// The report state of the three-dimensional results.
#include "model/reportstate.h"

namespace karvo {

report_state REPST;

}  // namespace karvo
