// p-y state: the mode and problem words around the p-y evaluation, the
// loading words of the current case that the soil curves read, and the
// buffers of the curve export.
//
// One instance, PYST. The mode words are written on the main thread only (the
// group analyses, the p-y report, the curve export) and read by the curves on
// any thread. The three words that worker threads may write are atomic:
// IERRG (user curves), CYCLES (some soil models set it to 1) and, in the run
// constants, PI.
#pragma once

#include "model/atomic_word.h"

namespace karvo {

inline constexpr int MXPYK = 25;  // points of a kept curve (export deflections)

struct py_state {
  // Curve mode: 0 analysis (group analyses set it at their start), 1 curve
  // mode (p-y report, curve export).
  int KPYOUT = 0;
  // In curve mode: 1 keep the points in PYKY/PYKP for the curve export, 0
  // print them (p-y report).
  int KPYKEEP = 0;
  // 1 while the embedded cap itself is solved as an extra pile: the curves use
  // the cap width (cap-as-pile solvers, around their PYSOIL call).
  int KCAPDIA = 0;
  // Deflections of the curve being generated: 0 the model's default set, else
  // the number of user deflections (p-y report, curve export).
  int NPYUSR = 0;
  // Row of the print requests PYPRT whose deflections are used (p-y report).
  int IPYREQ = 0;

  // Curve-export buffers, written in keep mode only (main thread).
  double PYKY[MXPYK + 1] = {};  // (k) deflection of point k of the last curve, 1-based
  double PYKP[MXPYK + 1] = {};  // (k) soil reaction of point k of the last curve
  double PYKDEP = 0.0;          // depth below ground of the curve's node
  int KBGCUR = 0;               // 1 when that depth is at least 1.0E-6
  int KPYCODE = 0;              // curve code of the generator for the host

  // Problem word of the force evaluation, kept as flags so that a later code
  // never hides an earlier one of the same evaluation: code c (1 a lateral
  // pile solution did not close, 3 some piles may fail, 4 the axial model did
  // not converge, 5 user curves too short) is the bit ierrg_bit(c). Worker
  // threads raise codes with ierrg_raise; the group analyses reset the word
  // before an evaluation and test it with ierrg_has.
  atomic_word<int> IERRG = 0;
  // Magnitude of the lateral cap displacement (group analyses, main thread).
  double CAPDEF = 0.0;

  // Current load case or combination (analysis control, before each one).
  int KLOAD = 0;                  // 1 static, 0 cyclic
  atomic_word<double> CYCLES = 0.0;  // load cycles; some soil models store 1.0

  void reset();
};

extern py_state PYST;

// Problem codes of IERRG.
inline constexpr int IERRG_NO_CLOSURE = 1;      // a lateral pile solution did not close
inline constexpr int IERRG_SINGULAR = 2;       // singular cap stiffness (group analysis)
inline constexpr int IERRG_PILES_MAY_FAIL = 3;  // buffered pile warnings (group analysis)
inline constexpr int IERRG_AXIAL = 4;           // the run-time axial model did not converge
inline constexpr int IERRG_SHORT_CURVES = 5;    // user p-y curves do not reach a node

// Bit of problem code c (1..30) in IERRG.
constexpr int ierrg_bit(int c) { return 1 << c; }
// Raises problem code c in IERRG (atomic; any thread).
inline void ierrg_raise(int c) { PYST.IERRG.set_bits(ierrg_bit(c)); }
// True when problem code c was raised since the last reset of IERRG.
inline bool ierrg_has(int c) { return (PYST.IERRG.load() & ierrg_bit(c)) != 0; }

}  // namespace karvo
