// The single instances of the small model areas.
#include "model/options.h"
#include "model/units.h"

namespace karvo {

run_options OPT;
unit_labels UNITS;

}  // namespace karvo

#include "model/capstate2d.h"
namespace karvo {
cap_state_2d CAP2D;
}  // namespace karvo
