// Load type names of the load cases, as the case headings and the echo print
// them after "LOAD TYPE : ".
#include "loads/loads.h"

namespace karvo {

namespace {

constexpr const char* LOAD_TYPE_NAMES[12] = {
    "Dead, DL",   "Live, LL", "Seismic, EQ",   "Impact, IM", "Wind, WN",  "Water, WT",
    "Ice, IC",    "Soils, Hsl", "Roof Live, Lr", "Rain, Rn",   "Snow, Sn",  "Temperature, Tm",
};
constexpr const char* SPECIAL_NAME = "Special, Sp";

}  // namespace

// code (in): load type code of the case (LCTYPE(ic, 1)); name (out): all 32
// characters written, the name blank-padded. No state, no status.
void LTYPNAME(int code, ftext<32>& name) {
  name.set(code >= 0 && code <= 11 ? LOAD_TYPE_NAMES[code] : SPECIAL_NAME);
}

}  // namespace karvo
