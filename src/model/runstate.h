// Run state: timers, thread counts, pass words and run constants.
//
// Process-wide, one instance (RUN). Written by the run driver, the input
// reader and the analysis stages as each field says; reset() restores the
// load-time state at the start of every run.
#pragma once

#include "model/atomic_word.h"
#include "model/farray.h"

namespace karvo {

// pi in full double precision, as the routines that store their own pi into
// the run constant PI give it.
inline constexpr double PI_FULL = 3.141592653589793;

struct run_state {
  // Timers, wall-clock seconds (omp_get_wtime). TRUN: start time of the run,
  // then its elapsed time (driver). TCASE: elapsed time of the case just
  // analysed (analysis control). TPREV: elapsed run time at the end of the
  // previous case. TPARA, TPRNT, TSERI: parallel, printing and serial time of
  // the current case.
  double TRUN = 0.0, TCASE = 0.0, TPREV = 0.0, TPARA = 0.0, TPRNT = 0.0, TSERI = 0.0;
  // Thread counts: NTHMAX offered by the runtime (driver); NTHCAS largest count
  // of the current case and NTHRUN of the run (thread-count rule).
  int NTHMAX = 0, NTHCAS = 1, NTHRUN = 1;
  // Pass word of the group analyses (0 while iterating); driver sets 0.
  int IPHASE = 0;
  // Solution-method switch (2) and transformation switch (1); file set-up.
  int METHOD = 0, ITRANS = 0;

  // Run constants set by the input reader before the title.
  ftext<4> ENDWRD;                        // "END "
  atomic_word<double> PI = 0.0;           // 3.14159f widened; some routines store their own pi
  double YMIN = 0.0;                      // smallest deflection for a secant modulus, 1.0E-14
  double TOLDEP = 0.0;                    // depth tolerance, 1.0E-6
  double TOLPRF = 0.0;                    // profile tolerance, 1.0E-5
  int NEXPTZ = 0;                         // points of a t-z or torsion export record (19)

  void reset();
};

extern run_state RUN;

}  // namespace karvo
