// Words of the plane cap equilibrium shared with the analysis control and the
// reports: the means of the earth-pressure block of an embedded cap, the
// factor on nodal soil movements, and the estimation and pushover words of
// the current point. Caller's thread only.
#pragma once

namespace karvo {

struct cap_state_2d {
  double CAPPYA = 0.0;  // mean soil resistance at cap level over the groups
  double CAPPYB = 0.0;  // mean ground-surface coordinate over the groups
  double SMFACT = 1.0;  // factor on nodal soil movements (1 during the cap analysis)
  int ITARG = 0;        // 1 while a stiffness-estimation level runs
  int ITSTAT = 0;       // target iteration state; -1 after a failed analysis
  double PFACT = 0.0;   // factor of the current pushover point
  void reset() { *this = cap_state_2d(); }
};

extern cap_state_2d CAP2D;

}  // namespace karvo
