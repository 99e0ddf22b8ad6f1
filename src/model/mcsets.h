// Working moment-curvature sets: the curves from which the lateral pile
// solutions take the bending stiffness of nonlinear sections.
//
// One instance, MCW. Written once by the preparation (the moment-curvature
// stage of the echo) before the first load case, only read afterwards, also
// by the worker threads of the force and stiffness sums. The user's sets come
// first (1..NMPUSR); the sets of the nonlinear cross sections follow in
// cross-section order (about z, then about y in a three-dimensional model),
// under the numbers the section tables carry in IMPHZ / IMPHY.
//
// Moments in force times the internal length unit, curvatures in radians per
// internal length unit, axial loads in internal force units.
#pragma once

#include "model/farray.h"

namespace karvo {

inline constexpr int MXMPSET = 150;  // working sets
inline constexpr int MXMPCRV = 25;   // curves (axial-load levels) of a set
inline constexpr int MXMPPT = 400;   // working points of a curve: the origin, then 399 given points

struct mc_working_sets {
  mc_working_sets();
  mc_working_sets(const mc_working_sets&) = delete;
  mc_working_sets& operator=(const mc_working_sets&) = delete;

  int NMPUSR = 0;              // user sets (= NMCSET); the section sets follow
  int NMPSET = 0;              // last set number written (user and section sets)
  ftable<int, 1> NMPRNG;       // (s) curves of set s, 0..25
  ftable<double, 2> MPAXL;     // (s, r) axial load of curve r
  ftable<int, 2> NMPPT;        // (s, r) given points of curve r (working points 2..NMPPT+1)
  // (s, r, k): moment and curvature of working point k; point 1 is the origin
  // and is never written, given point k is working point k + 1.
  ftable<double, 3> MPMOM, MPCUR;
  ftable<int, 1> MPKIND;       // (s) 1 two-branch (from the branch ends), 0 tabulated points
  ftable<double, 2> MPBM1, MPBC1;  // (s, r) moment / curvature at the end of the first branch
  ftable<double, 2> MPBM2, MPBC2;  // (s, r) end of the second branch (non-symmetric sections)

  // (s) 1 when set s cannot give a secant stiffness without dividing by
  // zero: it has no curve; or, tabulated (MPKIND 0), a curve without a point
  // or whose curvatures do not rise strictly from the origin (given point 1
  // may repeat the origin when a later point follows); or, two-branch, a
  // curve whose branch end used at zero curvature (MPBC1, or MPBC2 for
  // non-symmetric sections, INSYMEI not 0) is not at a positive curvature.
  // Every set number 1..150 is classified, so a set that was never built is
  // marked too. The bending-stiffness update keeps the incoming stiffness of
  // a section on such a set and reports it once. 0 for a usable set.
  ftable<int, 1> MPDEGEN;

  // Restores the load-time state: every count, kind and flag zero, every
  // curve table zero.
  void reset();
};

extern mc_working_sets MCW;

}  // namespace karvo
