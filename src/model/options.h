// Option line of the input data file and the words set right after it.
//
// Written by the input reader (section 2); read by every stage. 32-bit
// integers as read; "= 1" switches hold for the value 1 only.
#pragma once

namespace karvo {

struct run_options {
  int IUNITS = 0;   // 1 English, 2 SI, 3 generic (converted like English)
  int NDIM = 0;     // 2 or 3
  int KCAPEMB = 0;  // > 0 embedded cap (passive resistance); 2, > 2 extra cap records
  int NPLATE = 0;   // 0 rigid cap; 2 generate plate model only; other > 0 plate analysis
  int KPYUSR = 0;   // 1 user p-y curves given
  int IOPTLS = 0;   // 1 user axial load-settlement curves given
  int IOPTTR = 0;   // 1 user torque-rotation curves given
  int KREDF = 0;    // closely spaced piles: < 1 none; 1, 2 by cap displacement; 3, 4 by movement
  int KNLEI = 0;    // > 0 nonlinear bending stiffness from moment-curvature data
  int INSYMEI = 0;  // 1 non-symmetric sections
  int KFAXLD = 0;   // non-zero: axial load factor per group
  int KPYOP = 0;    // p-y print option (driver sets 0 during the cases)
  int KAVDIA = 0;   // 1 mean diameter of a pair in the spacing ratio
  int KBATTER = 0;  // 1 batter adjustment of axial and torsional curve depths
  int KEQDEP = 0;   // equivalent-depth option of layered soil
  int KEQSAM = 0;   // skip equivalent depth below a layer of the same model
  int IGENLD = 0;   // 1 generated load-displacement curves, extended interpolation
  int KLSEND = 0;   // 1 "MAXIMUM LOAD REACHED" warnings, else "APPARENT FAILURE"
  int IKIPS = 0;    // 1 English forces shown in kips
  int KRFDEP = 0;   // 1 reduction factors along depth given
  int ISMPROF = 0;  // 1 soil-movement profile given
  int IEXPRT = 0;   // 1 curve export written
  int IEXBIN = 0;   // non-zero: curve export in unformatted records

  double SMPREY = 0.0, SMPREZ = 0.0;  // predefined movements orienting the reductions (1.0 default)

  // Number of pile groups of the model (conversion stage; preparation).
  int NPILE = 0;

  void reset() { *this = run_options(); }
};

extern run_options OPT;

}  // namespace karvo
