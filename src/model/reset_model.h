// Restores every process-wide model area to its load-time state, so that each
// run starts from a clean model.
#pragma once

namespace karvo {

void reset_model();

}  // namespace karvo
