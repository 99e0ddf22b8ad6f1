// Load-time state of the model areas.
#pragma once

namespace karvo {

// Restores every global model area to the state it had when the library was
// loaded, so that a run never sees a value left by an earlier run of the same
// process. Called by the entry at the start of every run, before the working
// storage is allocated. Main thread only.
void reset_model();

}  // namespace karvo
