// Report state of the three-dimensional results: the print controls of the
// case being reported (the cap envelopes are in CAPRES).
//
// One instance, REPST. Written on the main thread only, by the cap
// equilibrium just before it reports a case.
#pragma once

namespace karvo {

struct report_state {
  int KPRCUR = 0;  // print option of the case being reported (copy of KPRINT)
  int NPRCUR = 0;  // its node interval along the piles (copy of NPRSTP)

  void reset() { *this = report_state(); }
};

extern report_state REPST;

}  // namespace karvo
