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

  // Problem word of the force evaluation: 5 when the user curves do not reach
  // a node (worker threads; group analyses reset it).
  atomic_word<int> IERRG = 0;
  // Magnitude of the lateral cap displacement (group analyses, main thread).
  double CAPDEF = 0.0;

  // Current load case or combination (analysis control, before each one).
  int KLOAD = 0;                  // 1 static, 0 cyclic
  atomic_word<double> CYCLES = 0.0;  // load cycles; some soil models store 1.0

  void reset();
};

extern py_state PYST;

}  // namespace karvo
