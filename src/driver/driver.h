// The run driver: the top of the engine, above every subsystem. The exported
// entry (ikarvo.cpp) calls it; it calls the stages of the subsystems in
// order. Nothing below it calls it.
#pragma once

namespace karvo {

// Run driver: runs the stages of one analysis under the status word istat
// (in/out; 0 on entry). Leaves the result of the release of the working
// storage, or the run's status when the runtime file could not be opened.
void ANLDRV(int& istat);

}  // namespace karvo
