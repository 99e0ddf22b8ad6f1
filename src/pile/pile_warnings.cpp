// Once-per-run warnings of the pile solutions (see pile_warnings.h).
#include "pile/pile_warnings.h"

#include "model/files.h"
#include "model/pilestate.h"
#include "runctl/channels.h"

namespace karvo {

namespace {

constexpr int MARK_RAISED = 1;
// Shares the word with MARK_RAISED, so a later raise leaves it set and the warning stays silent.
constexpr int MARK_WRITTEN = 2;

// A mark goes from 0 to 1 (raised) to 3 (written), and only 1 prints. Test and set are separate
// steps, so one thread at a time may call this.
void write_once(atomic_word<int>& mark, const char* text) {
  if ((mark.load() & MARK_RAISED) == 0 || (mark.load() & MARK_WRITTEN) != 0) return;
  mark.set_bits(MARK_WRITTEN);
  const std::string lines[] = {"", text};
  chan_block(LURES, lines, 2);
  chan_block(LURUN, lines, 2);
}

}  // namespace

// Repeated raises of one kind change nothing further; an unknown kind is ignored.
void raise_pile_warning(int kind) {
  if (kind == PILE_WARN_DIVISOR) PILEST.KWDIVR.set_bits(MARK_RAISED);
  else if (kind == PILE_WARN_MPSET) PILEST.KWMPSET.set_bits(MARK_RAISED);
}

// The call order here fixes the order of the warnings, whichever was raised first.
void pile_run_warnings() {
  write_once(PILEST.KWDIVR,
             "     ** WARNING **  A SECTION WITHOUT CAPACITY, RESISTANCE FACTOR OR AREA: "
             "ITS DEMAND/CAPACITY RATIO OR STRESS IS SHOWN AS 0");
  write_once(PILEST.KWMPSET,
             "     ** WARNING **  A MOMENT-CURVATURE SET WITHOUT A USABLE CURVATURE OR "
             "AXIAL-LOAD STEP: THE NODES KEEP THEIR BENDING STIFFNESS");
}

}  // namespace karvo
