// Per-group blocks that every pile result writer shares (the results of a
// case, of an envelope and of a pushover point, in either model dimension):
// the group's block of the results data file, and the warnings about values
// that could not be printed.
//
// Pile-head values come in the thirteen slots of the three-dimensional set
// (index 0 unused): displacements and rotations from slot 1, forces and
// moments from slot 7, the stress in slot 13 of the global set. A plane model
// fills the first three of each part (its two translations and the rotation,
// its two forces and the moment) and passes nvals = 3.
#pragma once

#include <omp.h>

#include <algorithm>

#include "pile/along_pile.h"
#include "runctl/report_text.h"

namespace karvo {

// The working set of one pile group while its results are written: the
// group, its last node slot nn, its axial curve code and increment h, its
// pile-head values in the slots above (global G, pile axes L) and its
// along-pile results R.
struct group_result_set {
  int g = 0, nn = 0, curve = 0;
  double h = 0.0;
  double G[14] = {}, L[14] = {};
  along_table R;
};

// Title lines of the data-file block: the writers differ only in their
// leading blanks.
struct data_block_titles {
  const char* group;    // followed by the group number in 6 columns
  const char* global;   // before the values in global axes
  const char* local;    // before the values in pile axes
  const char* effects;  // before the along-pile block
};
// The titles of the results of a case or an envelope, and of a pushover point.
extern const data_block_titles CASE_DATA_TITLES;
extern const data_block_titles PUSHOVER_DATA_TITLES;

// The data-file block of group g: the group line, the pile-head values in
// global axes G and pile axes L (internal units; 15-column fields of 8 digits,
// the global stress last on both lines), then the along-pile block (WRDIRS of
// the group's own axial curve code). Any thread.
void pile_data_block(report_text& t, const data_block_titles& titles, int g, const double* G,
                     const double* L, int nvals, int nn, int curve, int kaxdist, int icomb, int ndim,
                     double h, const along_table& R);

// One warning line per quantity of group g that had a value that is not a
// finite number in any of the n texts (each quantity once, in order of
// appearance), on the results report and the runtime log. Caller's thread.
void warn_unprintable(int g, const report_text* const* texts, int n);

// The groups 1..npile formatted on nthr worker threads, at most `batch` at a
// time, and handed to the caller's thread in group order: format(g, slot,
// thread) on a worker (slot 0..batch-1: the group's place in its batch, for
// the caller's per-slot texts; thread: the worker's number, for its working
// set), then write(g, slot) for the batch's groups in order. The written
// result is the same for any thread count. Returns the wall time.
template <class Format, class Write>
double groups_in_order(int npile, int nthr, int batch, Format&& format, Write&& write) {
  const double t0 = omp_get_wtime();
  for (int first = 1; first <= npile; first += batch) {
    const int last = std::min(npile, first + batch - 1);
#pragma omp parallel for schedule(dynamic, 1) num_threads(nthr)
    for (int g = first; g <= last; ++g) format(g, g - first, omp_get_thread_num());
    for (int g = first; g <= last; ++g) write(g, g - first);
  }
  return omp_get_wtime() - t0;
}

}  // namespace karvo
