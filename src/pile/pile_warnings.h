// Once-per-run warnings of the pile solutions.
//
// A pile solution on a worker thread only raises a mark (atomic); the group
// analysis writes the warning of every raised mark once per run on the main
// thread after its parallel loop, so that the reports do not depend on which
// thread met the condition first.
#pragma once

namespace karvo {

// A demand/capacity ratio or the total stress met a divisor at or below
// 1.0E-14 (missing capacity, zero resistance factor, zero area).
inline constexpr int PILE_WARN_DIVISOR = 1;
// A moment-curvature set had a zero or negative divisor: the node kept the
// bending stiffness it came with.
inline constexpr int PILE_WARN_MPSET = 2;

// Raises mark kind (any thread).
void raise_pile_warning(int kind);
// Writes the warning of every mark raised and not yet written this run to the
// results report and the runtime log. Main thread, outside the parallel loops.
void pile_run_warnings();

}  // namespace karvo
