// Report state of the three-dimensional results: the print controls of the
// case being reported and the envelopes of the cap load and displacement at
// the origin over the current series of load cases or combinations.
//
// One instance, REPST. Written on the main thread only: the print controls
// by the cap equilibrium just before it reports a case, the cap envelopes by
// every result pass, cleared before each series; the point of definition by
// the result pass of a case.
#pragma once

#include "model/capvec.h"
#include "model/farray.h"

namespace karvo {

struct report_state {
  int KPRCUR = 0;  // print option of the case being reported (copy of KPRINT)
  int NPRCUR = 0;  // its node interval along the piles (copy of NPRSTP)
  // Envelopes of the cap load (vertical, horizontal Y and Z, moments about
  // X, Y, Z) and of the cap displacement at the origin.
  cap_loads CLDMAX, CLDMIN, CDSMAX, CDSMIN;

  // Point of definition of the case just reported (a load case given at a
  // point; written by its result pass).
  int IPT = 0;        // 1 when the point differs from the origin (point tables printed), else 0
  cap_loads XP;       // the point: X (vertical), Y, Z from the cap origin in 1..3 (length)
  cap_loads UP;       // cap displacement at the point (length, rad)
  cap_loads FP;       // cap loads at the point, moments about the point (force, force-length)
  ftext<6> MKL, MKD;  // a star beside each given load / given displacement, else blank

  void reset() { *this = report_state(); }
};

extern report_state REPST;

}  // namespace karvo
