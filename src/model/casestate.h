// Current-case state: the controls of the load case or combination being
// analysed and the words that name it.
//
// One instance, CASEST. Written by the analysis control on the main thread
// before each case or combination (copy_case / copy_comb) and between group
// analyses only, so that the worker threads of an analysis see it unchanged;
// the echo may pass each case's controls through it in the same way. Read by
// the group analyses, the pile solvers and the report writers. The loading
// words that the soil curves read, KLOAD and CYCLES, live in the p-y state
// (PYST) and are written by the same copies.
#pragma once

namespace karvo {

struct case_state {
  // --- Which analysis is current ---
  int ILC = 0;    // number of the case (case loop) or combination (combination loop) being analysed
  int ICOMB = 0;  // number of the current combination, 0 while the load cases run
  int NPOINT = 0; // points (load levels) of the current case; 1 for a combination

  // --- Controls copied from the case or combination records ---
  int KEST = 0;     // estimation option: 0 plain, 1..10 flexibility, 11+ stiffness at the origin (cases only)
  int NFACTC = 0;   // values in the case's factor list (cases only)
  int NPUSHC = 0;   // pushover option (cases only)
  int NPPTSC = 0;   // pushover points (cases only)
  int NTHREQ = 0;   // requested thread count, 0 automatic, negative one thread
  int MAXCAP = 0;   // cap iterations per load step
  int MAXLLP = 0;   // pass limit of a single-pile lateral solution
  int KPRINT = 0;   // print option of the results
  int NPRSTP = 0;   // print every n-th node along the piles
  int KALTOL = 0;   // 1: the absolute tolerances TOLDSP / TOLROT are tested too
  int KAXDIST = 0;  // 1: axial load-transfer model along the pile
  int KEIPRV = 0;   // 1: bending stiffness of the previous iteration
  double TOLCAP = 0.0;   // convergence tolerance of the cap movement
  double TOLLLP = 0.0;   // closure tolerance of the pile deflections (length)
  // Part of TOLLLP to which the pile solutions close in the load step being
  // solved: the step's load fraction, so that a small step's forces are
  // resolved as finely as the full load's (the cap equilibrium sets it per
  // step and puts 1 back when it returns).
  double TOLLLF = 1.0;
  // Further part of it that the cap iteration asks for when its Newton
  // increments stop shrinking on the noise of the pile forces (1, or a
  // power of ten below it; the cap equilibria set it and put 1 back). A
  // pile solution that cannot close this tightly but meets TOLLLP times
  // TOLLLF has not failed.
  double TOLLLT = 1.0;
  double DTINI = 0.0;    // first load increment of the load stepping (fraction)
  double DTMINC = 0.0;   // smallest load increment (fraction)
  double TOLDSP = 0.0;   // absolute tolerance on the cap displacement change (length)
  double TOLROT = 0.0;   // absolute tolerance on the cap rotation change (radians)
  double RFBEND = 1.0;   // bending resistance factor, 1.0 for load cases
  double RFSHEAR = 1.0;  // shear resistance factor, 1.0 for load cases

  // --- Points of the current case (analysis control, between analyses) ---
  int IPOINT = 0;  // current point, 1..NPOINT
  int ITLEV = 0;   // current analysis within the point
  int NITPT = 0;   // analyses of the current point
  int KESTMD = 0;  // 2 while a flexibility point runs, else 0
  int IPUSH = 0;   // 1 while a pushover point runs, else 0
  int KCAPR = 0;   // 1 while the cap response scratch file is open

  // --- Envelope series (analysis control sets 1 before a series; the group
  // analyses count one more after every result pass that enters it) ---
  int NENVS = 0;

  // --- What the cap's verdicts read of the soil in this case (the cap
  // equilibria, main thread) ---
  int KSTEEP = -1;      // piles held near rest by curves without a finite slope there: 1, 0 no, -1 not read yet
  double HSTEEP = 0.0;  // the difference step it was read over

  // --- Loads along the piles of the current case or combination ---
  int KDLAXH = 0;  // 1 when an axial head load DLAXHD was built from global distributed loads

  // --- Stiffness estimation (point plan writes FACTC and DTARG before a
  // level; the group analysis writes DCOMP after it; CAPTSTF reads all three) ---
  double FACTC[25] = {};  // FACTC(k) = FACTC[k - 1]: the case's factor list (levels, then P1..P12)
  double DTARG = 0.0;     // target displacement of the current level
  double DCOMP = 0.0;     // displacement of the target degree of freedom found by the last analysis
  double DREACH = 1.0;    // the part of its load that analysis carried where it stopped short (1: the whole)
  double DASKED = 0.0;    // the factor that analysis ran at, within a level

  // Copies the controls of load case ic (1..NLCASE) from the case tables of
  // the input, with KEST = LCTYPE(ic, 2), RFBEND = RFSHEAR = 1, and KLOAD /
  // CYCLES into PYST. Writes neither ILC nor ICOMB nor NPOINT.
  void copy_case(int ic);
  // Copies the controls of combination ib (1..NLCOMB) from the combination
  // tables; KEST, NFACTC, NPUSHC and NPPTSC are not combination controls and
  // keep their values (the loop sets KEST = 0 first). KLOAD / CYCLES into PYST.
  void copy_comb(int ib);

  // Restores the load-time state.
  void reset() { *this = case_state(); }
};

extern case_state CASEST;

// Control value Pk (k = 1..12) of a stiffness estimation, read from a factor
// list of nfact values (factc[i - 1] holds value i, at most 25) whose first
// nflev values are the load levels: factc(nflev + k) when the list closes
// with the twelve control values (nfact > 12), else 0. A list without them
// thus runs on the total applied load, with no target degree of freedom, no
// axial-force terms and all components scaled, whatever an earlier case left
// in the slots after its levels. The point plan and the level reports read
// the controls through this one rule.
double stiffness_control(const double* factc, int nfact, int nflev, int k);

}  // namespace karvo
