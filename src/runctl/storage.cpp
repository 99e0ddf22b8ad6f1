// Working storage: allocation and release of the catalogue of work tables.
//
// Every table of WORK has fixed extents and is taken zero-filled (lazily, from
// calloc) in one stage at the start of a run and returned in one stage at its
// end. Result codes of one table: 0 success, 41 not enough memory, 151
// already allocated, 153 (release) not allocated.
//
// Two departures from the plain stage-by-stage scheme keep one failure from
// poisoning the process: a failed allocation returns whatever this call had
// allocated before it gives back its code, so the next run starts clean; a
// release goes on past a table that is not allocated, returns every table it
// can and reports the first error code.
//
// Caller's thread only, outside the parallel loops.
#include "model/status.h"
#include "model/storage.h"
#include "runctl/runctl.h"

namespace karvo {

namespace {

enum stage_id { STAGE_RES = 0, STAGE_PIL = 1, STAGE_CRV = 2 };

// Returns the first `count` tables of a stage (in reverse order).
void release_first(int which, int count) {
  int n = 0;
  const work_storage::any_table* t = WORK.stage(which, n);
  for (int i = (count < n ? count : n) - 1; i >= 0; --i) t[i].release(t[i].table);
}

// Allocates the tables of one stage in their catalogue order. On the first
// failure the tables taken by this call are returned and the code is left in
// istat.
void alloc_stage(int which, int& istat) {
  int n = 0;
  const work_storage::any_table* t = WORK.stage(which, n);
  for (int i = 0; i < n; ++i) {
    if (t[i].allocated(t[i].table)) {
      istat = ST_ALREADY_ALLOCATED;
    } else {
      istat = t[i].allocate(t[i].table) ? ST_OK : ST_NOMEM;
    }
    if (istat != ST_OK) {
      release_first(which, i);
      return;
    }
  }
}

// Returns the tables of one stage; a table that is not allocated gives 153
// but the release goes on. Leaves the first error code, or 0.
void free_stage(int which, int& istat) {
  int n = 0;
  const work_storage::any_table* t = WORK.stage(which, n);
  int first = ST_OK;
  for (int i = 0; i < n; ++i) {
    if (!t[i].allocated(t[i].table)) {
      if (first == ST_OK) first = ST_NOT_ALLOCATED;
      continue;
    }
    t[i].release(t[i].table);
  }
  istat = first;
}

}  // namespace

// ALLOCRES, ALLOCPIL, ALLOCCRV (istat): allocate the tables of one stage in
// catalogue order; istat (out) 0, 41 or 151 at the first failure, after the
// tables this call took are returned. ALLOCALL runs the three in order and
// returns, on a failure, the stages that had succeeded.
// FREECRV, FREEPIL, FREERES (istat): return the tables of one stage; istat
// (out) 0 or 153 when a table was not allocated (the others are returned).
// FREEALL runs the three and reports the first error code.
void ALLOCRES(int& istat) { alloc_stage(STAGE_RES, istat); }
void ALLOCPIL(int& istat) { alloc_stage(STAGE_PIL, istat); }
void ALLOCCRV(int& istat) { alloc_stage(STAGE_CRV, istat); }

void ALLOCALL(int& istat) {
  int n = 0;
  ALLOCRES(istat);
  if (istat != ST_OK) return;
  ALLOCPIL(istat);
  if (istat != ST_OK) {
    WORK.stage(STAGE_RES, n);
    release_first(STAGE_RES, n);
    return;
  }
  ALLOCCRV(istat);
  if (istat != ST_OK) {
    WORK.stage(STAGE_PIL, n);
    release_first(STAGE_PIL, n);
    WORK.stage(STAGE_RES, n);
    release_first(STAGE_RES, n);
  }
}

void FREECRV(int& istat) { free_stage(STAGE_CRV, istat); }
void FREEPIL(int& istat) { free_stage(STAGE_PIL, istat); }
void FREERES(int& istat) { free_stage(STAGE_RES, istat); }

void FREEALL(int& istat) {
  // Every stage runs, so that no table outlives the run; the first error
  // code of the three is reported.
  int crv = 0, pil = 0, res = 0;
  FREECRV(crv);
  FREEPIL(pil);
  FREERES(res);
  istat = crv != ST_OK ? crv : (pil != ST_OK ? pil : res);
}

void release_all_storage() {
  for (int which : {STAGE_CRV, STAGE_PIL, STAGE_RES}) {
    int n = 0;
    WORK.stage(which, n);
    release_first(which, n);
  }
}

}  // namespace karvo
