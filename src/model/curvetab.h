// Curve tables: the user axial and torque curves as the analysis reads them,
// and the counts of the user and generated curves.
//
// One instance, CURVT. Written once per run by the curve-table stage of the
// preparation (echo), before the first load case; read by the axial and
// torsional pile responses. The generated curves themselves (NLSPT, LSLOAD,
// LSDISP, NTRPT, TRTORQ, TRROT, the 19-point tables LSTOPW, LSTOPL, LSTIPW,
// LSTIPL of each pile property, the lists LSLISW, TRLISW) are working arrays
// of WORK. Units internal: lengths inches or metres, forces pounds or
// kilonewtons, rotations radians.
#pragma once

#include "model/farray.h"

namespace karvo {

inline constexpr int MXUCT = 50;   // user axial / torque curves
inline constexpr int MXUCP = 50;   // points of a user axial / torque curve

struct curve_tables {
  curve_tables();
  curve_tables(const curve_tables&) = delete;
  curve_tables& operator=(const curve_tables&) = delete;

  int NPYCT = 0;               // user p-y sets copied (the sets are in PREP)
  int NLSCT = 0;               // user axial curves copied (bounds the echo only)
  ftable<int, 1> NLSTAB;       // (u) points of user axial curve u
  ftable<double, 2> LSDTAB;    // (u, k) pile-head displacement, increasing in k
  ftable<double, 2> LSLTAB;    // (u, k) pile-head axial load
  int NTRCT = 0;               // user torque curves copied (bounds the echo only)
  ftable<int, 1> NTRTAB;       // (u) points of user torque curve u
  ftable<double, 2> TRATAB;    // (u, k) rotation, radians, increasing in k
  ftable<double, 2> TRTTAB;    // (u, k) torque
  int NLSGEN = 0;              // generated axial curves (entries of LSLISW)
  int NTRGEN = 0;              // generated torque curves (entries of TRLISW)
  int NPTLS = 0;               // points of the 19-point property tables (19 once set)

  // Restores the load-time state: every count and table zero.
  void reset();
};

extern curve_tables CURVT;

}  // namespace karvo
