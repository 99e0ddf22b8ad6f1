#include "pile/cap_steps.h"

namespace karvo {

double cap_next_fraction(double tconv, double dt) {
  if (tconv >= 1.0) return tconv + dt;
  const double t = tconv + dt;
  return t > 1.0 || 1.0 - t <= CAP_LANDING ? 1.0 : t;
}

double cap_retry_fraction(double tconv, double tcur, double dt) {
  // A full step spans 2 dt up to round-off; only a clearly shorter one was cut.
  const double half = 0.5 * (tcur - tconv);
  return half < dt * (1.0 - CAP_LANDING) ? tconv + half : tcur - dt;
}

}  // namespace karvo
