// Cap results of the three-dimensional analysis.
#include "model/capresults.h"

#include <cmath>

namespace karvo {

// The constructor leaves PASSET false, so the first passive_envelope call starts the envelope.
cap_results CAPRES;

void cap_results::clear_envelope() {
  CLDMAX.zero();
  CLDMIN.zero();
  CDSMAX.zero();
  CDSMIN.zero();
  clear_passive();
}

void cap_results::passive_envelope(double fy, double fz, double pos) {
  const double v[3] = {fy, fz, pos};
  for (int i = 0; i < 3; ++i) {
    // The first state replaces the cleared zeros; otherwise a series of positive values would keep
    // a minimum of 0.
    PASMAX[i] = PASSET ? std::fmax(PASMAX[i], v[i]) : v[i];
    PASMIN[i] = PASSET ? std::fmin(PASMIN[i], v[i]) : v[i];
  }
  PASSET = true;
}

}  // namespace karvo
