// The pile-solution state words.
#include "model/pilestate.h"

namespace karvo {

// Defines the shared state and its word-by-word reset.
pile_state PILEST;

// Also clears KWDIVR and KWMPSET, so their once-per-run warnings can appear again.
void pile_state::reset() {
  IERREI = 0;
  KWBUF = 0;
  NWBEAR = 0;
  NWPULL = 0;
  NWTORS = 0;
  NSTREDO = 0;
  NNEGPV = 0;
  NEGPVG = 0;
  NLLSOL = 0;
  NLLPAS = 0;
  NSTSOL = 0;
  NSTPAS = 0;
  KWDIVR = 0;
  KWMPSET = 0;
}

}  // namespace karvo
