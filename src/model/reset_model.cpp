#include "model/reset_model.h"

#include "model/files.h"
#include "model/input.h"
#include "model/options.h"
#include "model/runstate.h"
#include "model/units.h"

namespace karvo {

// Called at the start of every run, on the main thread, before any file is
// opened.
void reset_model() {
  RUN.reset();
  OPT.reset();
  UNITS.reset();
  FILES.reset();
  INPUT.reset();
}

}  // namespace karvo
