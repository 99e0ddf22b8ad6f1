// The worker state.
#include "model/workerstate.h"

namespace karvo {

worker_state WORKER;
thread_local int WORKER_GROUP = 0;
thread_local int WORKER_SINK = 0;

void worker_state::reset() {
  status.clear();
  kept.clear();
  case_open = false;
  // The map stores positions in this vector, so both must be emptied together or lookups would
  // find stale indices.
  warnings.clear();
  warning_at.clear();
  WORKER_GROUP = 0;
  WORKER_SINK = 0;
}

}  // namespace karvo
