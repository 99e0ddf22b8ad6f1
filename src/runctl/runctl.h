// Services of run control that the other subsystems call.
#pragma once

#include "runctl/channels.h"
#include "runctl/fieldwriters.h"
#include "runctl/format_items.h"

namespace karvo {

// Run driver: runs the stages of one analysis under the status word.
void ANLDRV(int& istat);

}  // namespace karvo
