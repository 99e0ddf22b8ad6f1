// Stages of the analysis control, shared between its files (not for other
// subsystems). All run on the caller's thread, between group analyses.
#pragma once

namespace karvo {

// Kinds of analysis that the group analyses receive.
inline constexpr int KIND_CASE = 0;  // a load case
inline constexpr int KIND_COMB = 1;  // a load combination

// One load case ic, or one combination ib: cancel poll, progress message,
// skip, controls, analysis, end of the case. istat (in/out): 0 on entry;
// leaves 0, 4 (stop requested) or the code of a failed analysis, and the loop
// must then return at once.
void analyse_load_case(int ic, int& istat);
void analyse_load_comb(int ib, int& istat);

// The points of the current case or combination and their group analyses
// (kind KIND_CASE or KIND_COMB). istat: 0 on entry, the analysis's code on
// return. Analyses nothing until the group analyses are built.
void analyse_case_points(int kind, int& istat);

// End of the run: the printed p-y curves when kpy is non-zero, then the curve
// export when it is asked for. istat is passed to the writers and never
// tested between them.
void write_run_curves(int kpy, int& istat);

// Blocks of the curve export that the axial and torsional load transfer
// writes for group g: t-z curves (kind 2) and torsion curves (kind 3, three-
// dimensional model). Write nothing until the axial curve writers are built.
void export_tz_curves(int g, int& istat);
void export_torsion_curves(int g, int& istat);

}  // namespace karvo
