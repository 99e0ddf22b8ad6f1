// The single instances of the small model areas.
#include "model/options.h"
#include "model/units.h"

namespace karvo {

run_options OPT;
unit_labels UNITS;

}  // namespace karvo
