// Run driver: the stages of one analysis in their fixed order under one
// status word.
//
// Stage order: allocation, file set-up, input, conversion, echo and
// preparation, analysis of all load cases and combinations, closing stage,
// release. A stage runs only while the status is 0 (the allocation: stop when
// it is greater than 0); the closing stage and the release run on every path
// that got past the allocation. Caller's thread.
#include <omp.h>

#include <new>

#include "control/control.h"
#include "driver/driver.h"
#include "echo/echo.h"
#include "model/files.h"
#include "model/options.h"
#include "model/runstate.h"
#include "model/status.h"
#include "runctl/fatal.h"
#include "runctl/runctl.h"

namespace karvo {

namespace {

// Runs the stages between the file set-up and the analysis. Memory that runs
// out inside one of them (a table or a line too large for the process) ends
// the run like any other fault: the status becomes 909 with its message, and
// the driver goes on to the thread counts, the elapsed time, the closing
// stage and the release, so the closing message carries this run's time and
// thread counts and the entry returns the release result.
template <class Stages>
void run_stages(int& istat, Stages&& stages) {
  try {
    stages();
  } catch (const std::bad_alloc&) {
    try {
      FATAL(istat, ST_RUN_NOMEM, {"THE PROCESS RAN OUT OF MEMORY DURING THE RUN"});
    } catch (const std::bad_alloc&) {
      set_status(istat, ST_RUN_NOMEM);
    }
  }
}

}  // namespace

// ANLDRV (istat): runs one analysis.
//   istat  out  run status: the release result (0 when every table was
//               returned, also after memory ran out during the run: 909 in
//               the closing message), the allocator's code (41, 151) when the
//               storage could not be had, or the run's status when the
//               runtime file could not be opened or written (900 band).
// Writes TRUN, TPREV, TPARA, TSERI, TPRNT, NTHMAX, NTHCAS, NTHRUN, IPHASE and
// (around RUNCASES) KPYOP. Never inside the parallel loops.
void ANLDRV(int& istat) {
  // Steps 1 and 2: status and timers.
  istat = 0;
  // The thread count the process offers now: the thread-count rule of the
  // analyses lowers the runtime's count for its loops, and the run hands it
  // back at its end, so that every run of the process (and the host) finds
  // the process's own count.
  const int process_threads = omp_get_max_threads();
  RUN.TRUN = omp_get_wtime();
  RUN.TPREV = 0.0;
  RUN.TPARA = 0.0;
  RUN.TSERI = 0.0;
  RUN.TPRNT = 0.0;

  // Step 3: working storage; a failure returns its code with no file touched.
  ALLOCALL(istat);
  if (istat > 0) return;

  // Steps 4 and 5: run files and input. After each stage a write to a run
  // file that was lost ends the run.
  run_stages(istat, [&] {
    OPENFL(istat);
    check_writes(istat);
    if (istat == 0) READIN(istat);
    check_writes(istat);
  });

  // Step 6: thread counts, whatever the status.
  RUN.NTHMAX = process_threads;
  RUN.NTHCAS = 1;
  RUN.NTHRUN = 1;

  // Steps 7 to 9: conversion, echo and preparation, the analysis. The p-y
  // print option reads 0 while the cases run; RUNCASES restores it.
  run_stages(istat, [&] {
    if (istat == 0) CONVIN(istat);
    if (istat == 0) ECHOINP(istat);
    check_writes(istat);
    if (istat == 0) {
      int kpy = OPT.KPYOP;
      OPT.KPYOP = 0;
      RUN.IPHASE = 0;
      RUNCASES(kpy, istat);
    }
  });

  // Steps 10 to 12: elapsed time, closing stage, release. When the runtime
  // file could not be opened or lost a write the host has no other way to
  // learn the outcome: then the status, not the release result, is returned.
  RUN.TRUN = omp_get_wtime() - RUN.TRUN;
  const bool no_log = !chan_is_open(LURUN);
  FINMSG(istat);
  const int outcome = istat;
  const bool untold = no_log || chan_lost(LURUN);
  FREEALL(istat);
  if (untold && outcome != 0) istat = outcome;
  omp_set_num_threads(process_threads);
}

}  // namespace karvo
