// Services of the input echo and model preparation.
#pragma once

namespace karvo {

// Writes the echo report of the input and prepares the model for the
// analysis. istat: run status, in and out; leaves 0 or the code of a failed
// curve generation. Caller's thread.
void ECHOINP(int& istat);

}  // namespace karvo
