// Point-plan state of the current load case: the level factors, pushover
// factors and hold flags copied from the case, and the words of a
// stiffness-estimation level with its target iteration.
//
// One instance, PLAN. Written by the analysis control on the main thread,
// between group analyses; read by the group analyses of both dimensions. The
// group analysis of a stiffness level writes DCOMP and ITSTAT back. The
// counters of the plan (NPOINT, IPOINT, ITLEV, NITPT, KESTMD, IPUSH, KCAPR),
// the case's factor list FACTC, the target DTARG and the displacement found
// DCOMP live in the current-case state (casestate.h).
#pragma once

#include "model/farray.h"

namespace karvo {

inline constexpr int MXPFACT = 25;  // values of a case's factor list and its pushover factors
inline constexpr int MXTHIST = 20;  // pairs of the target history of one level
inline constexpr int NPHOLD = 8;    // hold flags of a pushover case
inline constexpr int NCTLVAL = 12;  // control values P1..P12 that close a stiffness factor list

struct point_plan_state {
  point_plan_state();
  point_plan_state(const point_plan_state&) = delete;
  point_plan_state& operator=(const point_plan_state&) = delete;

  // --- Copied from the case (never cleared between cases) ---
  ftable<double, 1> PFACTC;  // (MXPFACT) pushover factors of the case
  ftable<int, 1> IPHOLDC;    // (NPHOLD) hold flags: 1..6 cap load components, 7 distributed loads, 8 soil movements; 0 scaled

  // --- Stiffness estimation at the cap origin ---
  int KAXLDP = 0;       // 1: axial-force terms in the pile-head stiffness models (P11 > 0)
  int ITARG = 0;        // 1 while a stiffness level runs
  int ITDOF = 0;        // target degree of freedom (P2; plane model: 6 becomes 3)
  int ITSCAL = 0;       // non-zero: a level scales only the target component
  int ITSTAT = 0;       // target iteration: 3 single pass, 0 single pass in target mode / target met,
                        // 2 more iterations may follow, 1 last iteration, -1 failed analysis
  double TTOL = 1.0;    // tolerance of the target iteration, percent
  double TFACT = 0.0;   // factor of the current level, then of the current target iteration
  int KEQVS = 0;        // 1 when the last analysis ran the equivalent-stiffness pass (group analysis)

  // --- Target history of the current level, ascending factors ---
  int NTHIST = 0;                    // pairs held, 0..MXTHIST
  ftable<double, 1> THDISP;          // (MXTHIST) displacement of the target degree of freedom
  ftable<double, 1> THFACT;          // (MXTHIST) factor of the same analysis
  // (MXTHIST) 1: that analysis stopped short, at the limit of its path; its
  // pair is the part of the factor it carried. 2: it reached no state; its
  // displacement is infinite
  ftable<int, 1> THPART;
  double THDSP0 = 0.0, THFAC0 = 0.0; // first pair of the case's first level (seeds later levels)

  // Restores the load-time state: every word and table zero, TTOL 1.
  void reset();
  // True when the level's history holds a pair of an analysis that stopped
  // short or reached no state: a factor the piles did not carry.
  bool history_met_the_limit() const;
};

extern point_plan_state PLAN;

// The flexibility records of the current flexibility case, kept in memory as
// the group analyses write them to the scratch files, so that the
// estimation can go on when a scratch file cannot be written or read back.
// One instance, FLXMEM; written by the group analyses (main thread, in their
// closing pass), cleared by the point plan when a case or a point starts.
struct flex_memory {
  // Flexibility column of degree of freedom d (1..6) at level k (1..MXPFACT);
  // has_col false: no record was written for it.
  double COL[6][MXPFACT][6] = {};
  bool has_col[6][MXPFACT] = {};
  // The part of its load that the point of d at level k reached (1: whole;
  // below 1, a point that stopped short, whose column is that load's).
  double REACHED[6][MXPFACT] = {};
  // Records A (integer, load, 6 displacements) and B (integer, column) of
  // the current degree-of-freedom point, per level.
  int KREC[MXPFACT] = {};
  double RECA[MXPFACT][7] = {};
  double RECB[MXPFACT][6] = {};
  double RECT[MXPFACT] = {};  // the part of its load the level reached
  bool has_rec[MXPFACT] = {};

  // Keeps the records of level k of degree of freedom d: ka the integer of
  // the cap response records, a (7 values) and b (6) their values, col the
  // flexibility column, reached the part of the point's load reached.
  // Out-of-range d or k keep nothing.
  void keep(int d, int k, int ka, const double* a, const double* b, const double* col, double reached = 1.0);
  void clear_point();
  void reset() { *this = flex_memory(); }
};

extern flex_memory FLXMEM;

}  // namespace karvo
