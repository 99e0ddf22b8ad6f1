// Report state of the three-dimensional results: the print controls of the
// case being reported and the envelopes of the cap load and displacement at
// the origin over the current series of load cases or combinations.
//
// One instance, REPST. Written on the main thread only: the print controls
// by the cap equilibrium just before it reports a case, the cap envelopes by
// every result pass, cleared before each series.
#pragma once

#include "model/capvec.h"

namespace karvo {

struct report_state {
  int KPRCUR = 0;  // print option of the case being reported (copy of KPRINT)
  int NPRCUR = 0;  // its node interval along the piles (copy of NPRSTP)
  // Envelopes of the cap load (vertical, horizontal Y and Z, moments about
  // X, Y, Z) and of the cap displacement at the origin.
  cap_loads CLDMAX, CLDMIN, CDSMAX, CDSMIN;

  void reset() { *this = report_state(); }
};

extern report_state REPST;

}  // namespace karvo
