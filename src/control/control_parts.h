// Stages of the analysis control, shared between its files (not for other
// subsystems). All run on the caller's thread, between group analyses.
#pragma once

#include "model/capvec.h"
#include "model/pointplan.h"

namespace karvo {

// Kinds of analysis that the group analyses receive.
inline constexpr int KIND_CASE = 0;  // a load case
inline constexpr int KIND_COMB = 1;  // a load combination

// Envelope series of the envelope writers.
inline constexpr int ENV_CASES = 1;   // envelope of the load cases
inline constexpr int ENV_COMBS = 2;   // envelope of the load combinations
inline constexpr int ENV_MIN = 1;     // minimum envelope
inline constexpr int ENV_MAX = 2;     // maximum envelope

// The vectors that the analysis stage owns from its start to its end and
// hands to every group analysis.
struct stage_vectors {
  cap_loads PAPP;   // cap loads at the origin applied by the analysis (rebuilt before each)
  cap_loads PREF;   // reference cap loads of the current point
  cap_loads FC, UC; // cap forces and displacements of the analysis just finished
  cap_loads PL;     // loads given at a point (case given at a point)
  cap_loads PD;     // displacements given at that point
  cap_loads XP;     // the point's X, Y, Z in slots 1 to 3
  cap_loads PDREF;  // copy of PD taken when a point is set up
  cap_flags IDOF;   // per degree of freedom: 0 displacement given, other load given
  int LASTFLAG = 0; // handed to the group analyses; nothing here reads it back
  int NDOF = 6;     // cap degrees of freedom: 3 for a plane model, else 6
};

// The group analyses and the envelope routines that the stage calls, by the
// model's dimension: the library's own routines, or the stand-ins that a test
// puts here.
using group_analysis_fn = void (*)(int& kind, int& lastflag, int& istat, cap_loads& FC, cap_loads& UC,
                                   cap_loads& P, cap_loads& PL, cap_loads& PD, cap_loads& XP,
                                   cap_flags& IDOF);
struct group_stages {
  group_analysis_fn capeq;     // three-dimensional cap equilibrium
  group_analysis_fn capeq2d;   // two-dimensional cap equilibrium
  void (*envini)();            // clears the envelopes (three-dimensional)
  void (*envini2d)();          // the same, two-dimensional
  void (*envewr)(int kind, int bound);    // envelope tables (three-dimensional)
  void (*envewr2d)(int kind, int bound);  // the same, two-dimensional
};
// The stages in force: the library's routines unless a test has put its own
// here, before a run.
extern group_stages GROUP_STAGES;
// The stages of the library itself.
group_stages library_group_stages();

// One load case ic, or one combination ib: progress message, cancel poll,
// headings, skip, controls, loads, points, end of the case. istat (in/out): 0
// on entry; leaves 0, 4 (stop requested) or the code of a failed analysis,
// and the loop must then return at once.
void analyse_load_case(int ic, stage_vectors& sv, int& istat);
void analyse_load_comb(int ib, stage_vectors& sv, int& istat);

// The points of the current load case (plain plan: one point under the
// case's loads, one analysis) and the single point of a combination.
// istat: 0 on entry, the analysis's code on return.
void analyse_case_points(int ic, stage_vectors& sv, int& istat);
void analyse_comb_point(int ib, stage_vectors& sv, int& istat);

// One group analysis of kind KIND_CASE (case ic) or KIND_COMB, as the point
// plan asks for it: the equivalent stiffness file around a case's analysis,
// the scaled soil-movement profile, the analysis of the model's dimension.
void run_one_analysis(int kind, int ic, stage_vectors& sv, int& istat);

// Envelopes of one series (ENV_CASES or ENV_COMBS), minimum then maximum.
// A series without results gets a note instead of tables. has_results: the
// series was started and at least one result pass entered it.
void write_series_envelopes(int series, bool has_results);

// End of the run: the printed p-y curves when kpy is non-zero, then the curve
// export when it is asked for. istat is passed to the writers and never
// tested between them.
void write_run_curves(int kpy, int& istat);

// Blocks of the curve export that the axial and torsional load transfer
// writes for group g: t-z curves (kind 2) and torsion curves (kind 3, three-
// dimensional model). Write nothing until the axial curve writers are built.
void export_tz_curves(int g, int& istat);
void export_torsion_curves(int g, int& istat);

// ---------------------------------------------------------------------------
// Flexibility estimation (flexibility.cpp, flexibility_stiffness.cpp).
// CFLXDOF: headings of degree-of-freedom point d (mode 2) and, when its
//   reference load pref(d) is below 1.0E-12, the skip lines and the unit-vector
//   records of its nlev levels; kskip (out) 1 when skipped.
// CAPCURV: with mode 2, closes the cap response scratch file (kcapr 0) and
//   prints the load-displacement and flexibility tables of point d from it.
// CFLXEND: with kprt 1, the stiffness of every level: the flexibility
//   matrix of the level (kdiag 1: its diagonal only, leading dimension lda)
//   inverted and printed with factor fact[level - 1]; a singular one gives
//   zeros and a warning.
void CFLXDOF(int& mode, int& d, int& ndim, int& nlev, int& ndof, cap_loads& pref, int& kskip);
void CAPCURV(int& mode, int& d, int& nlev, int& ndim, int& ndof, int& kcapr);
void CFLXEND(int& kprt, int& kdiag, int& nlev, int& ndof, int& lda, const double* fact);

// Target iteration and the equivalent stiffness file (target_iteration.cpp).
bool TFACTUPD();
bool RDSTATE();
void reload_springs_from_memory();

}  // namespace karvo
