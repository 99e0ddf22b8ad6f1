// Names of the load types.
#include "control/control.h"

namespace karvo {

// LTYPNAME: the name of load type code (0..11), "Special, Sp" for any other
// code, negative ones included; name receives all 32 characters, blank-padded.
void LTYPNAME(const int& code, ftext<32>& name) {
  static constexpr const char* NAMES[12] = {
      "Dead, DL", "Live, LL",      "Seismic, EQ", "Impact, IM", "Wind, WN", "Water, WT",
      "Ice, IC",  "Soils, Hsl",    "Roof Live, Lr", "Rain, Rn", "Snow, Sn", "Temperature, Tm"};
  const char* s = (code >= 0 && code <= 11) ? NAMES[code] : "Special, Sp";
  name.set(s);
}

}  // namespace karvo
