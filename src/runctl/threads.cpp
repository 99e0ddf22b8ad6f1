// The thread-count rule of the parallel regions of the group analyses.
#include <algorithm>

#include "runctl/runctl.h"

namespace karvo {

int thread_count_rule(int nthreq, int nprocs, int nitems, int capflag, int& ncas, int& nrun) {
  // A negative request runs on one thread and leaves the peak words as they
  // are (a count below 1 is one thread).
  if (nthreq < 0) return 1;
  // A request of 0 is automatic; a runtime that reports no processors, or no
  // items, still leaves one thread.
  int n;
  if (nthreq > 0) {
    n = std::min(nprocs, nthreq);
  } else if (nprocs > 3) {
    n = nprocs - 2;
  } else if (nprocs >= 2) {
    n = nprocs - 1;
  } else {
    n = nprocs;
  }
  n = std::min(n, nitems);
  if (capflag == 1) n = std::min(n, 2);
  n = std::max(n, 1);
  ncas = std::max(ncas, n);
  nrun = std::max(nrun, n);
  return n;
}

}  // namespace karvo
