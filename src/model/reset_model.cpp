// Reset of the model areas at the start of a run.
#include "model/reset_model.h"

#include "model/capresults.h"
#include "model/capstate2d.h"
#include "model/casestate.h"
#include "model/curvetab.h"
#include "model/files.h"
#include "model/input.h"
#include "model/mcsets.h"
#include "model/options.h"
#include "model/pilestate.h"
#include "model/platedata.h"
#include "model/pointplan.h"
#include "model/prepared.h"
#include "model/pystate.h"
#include "model/reportstate.h"
#include "model/runstate.h"
#include "model/units.h"
#include "model/workerstate.h"

namespace karvo {

void reset_model() {
  // RUN and PYST restore their fields one by one, so a field added to either struct must be added
  // to its reset() too, or it carries over into the next run.
  RUN.reset();
  OPT.reset();
  UNITS.reset();
  FILES.reset();
  INPUT.reset();
  PREP.reset();
  MCW.reset();
  PYST.reset();
  CASEST.reset();
  WORKER.reset();
  CURVT.reset();
  CAP2D.reset();
  PILEST.reset();
  PLATE.reset();
  REPST.reset();
  // Unlike clear(), this also drops the open word, so held_by_attempt() is false until an analysis
  // sets it again.
  FAILED_STEP.reset();
  CAPRES.reset();
  PLAN.reset();
  FLXMEM.reset();
}

}  // namespace karvo
