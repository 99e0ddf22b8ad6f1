// Running average of the cohesion of a layer down to the node being
// evaluated, by the trapezoidal rule over the nodes evaluated so far in the
// pass (the stiff-clay curves use it as the average cohesion of layers below
// the first). Local to one generator call.
#pragma once

namespace karvo {

struct cohesion_average {
  // Starts a pass: the next node counts as the layer's first.
  void start() { have_prev = false; }
  // Average at the node (x, cu); the layer's first node (or the first node of
  // the pass that is evaluated) gives its own cohesion.
  double next(bool first, double x, double cu) {
    if (first || !have_prev) {
      integral = 0.0;
      x_first = x_prev = x;
      cu_prev = cu;
      have_prev = true;
      return cu;
    }
    integral += (cu_prev + cu) / 2.0 * (x - x_prev);
    x_prev = x;
    cu_prev = cu;
    return x > x_first ? integral / (x - x_first) : cu;
  }

  bool have_prev = false;
  double integral = 0.0, x_first = 0.0, x_prev = 0.0, cu_prev = 0.0;
};

}  // namespace karvo
