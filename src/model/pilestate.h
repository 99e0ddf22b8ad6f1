// Pile-solution state: the words of the group analysis that the single-pile
// solutions write or read, and the once-per-run warning marks of the pile
// results.
//
// One instance, PILEST. The group analysis resets the words it owns before a
// force evaluation and reads them after it (main thread); the pile solutions
// on the worker threads write them atomically.
#pragma once

#include "model/atomic_word.h"

namespace karvo {

struct pile_state {
  // Error word of the bending-stiffness update: every update stores 0.
  atomic_word<int> IERREI = 0;
  // 1 while the pile warnings of a force evaluation go to the message buffer
  // file (group analysis, main thread).
  int KWBUF = 0;
  // Buffered pile warnings of one force evaluation: bearing, pull-out,
  // torsion (pile solutions on worker threads; group analysis resets them).
  atomic_word<int> NWBEAR = 0, NWPULL = 0, NWTORS = 0;
  // Columns of the head stiffness whose + and - solutions closed after
  // different numbers of passes and were redone at the larger count (pile
  // solutions on worker threads; the group analysis resets it and writes it
  // to the iteration trace).
  atomic_word<int> NSTREDO = 0;
  // Negative pivots of the lateral eliminations of the piles with their heads
  // held, at the solutions of one force evaluation (not the differenced
  // neighbours of a tangent), and the first pile group that had any (0:
  // none). Zero while every pile stands; the group analysis resets them
  // before a force evaluation and judges the state with them (pile
  // solutions on worker threads add to them).
  atomic_word<int> NNEGPV = 0, NEGPVG = 0;
  // Lateral pile solutions closed in the run and their passes, all of them
  // and those of the head stiffnesses (pile solutions on worker threads; read
  // by the benchmarks to watch the cost of the passes).
  atomic_word<long long> NLLSOL = 0, NLLPAS = 0, NSTSOL = 0, NSTPAS = 0;

  // Once-per-run marks (worker threads; the first thread to raise one writes
  // the warning): a demand/capacity ratio or the total stress met a divisor at
  // or below 1.0E-14; a moment-curvature set had a zero or negative divisor.
  atomic_word<int> KWDIVR = 0;
  atomic_word<int> KWMPSET = 0;

  void reset();
};

extern pile_state PILEST;

}  // namespace karvo
