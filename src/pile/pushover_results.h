// Pile results of a pushover point, for both model dimensions: per pile
// group the block of the results data file and the eight records of the pile
// result scratch file; then, over all pile groups, the extremes of the
// pile-head values in pile axes and of the along-pile quantities (each with
// the group where it occurs, and along the piles its depth), and the list of
// the plastic hinges formed in the piles. A pushover point prints no per-pile
// tables in the reports.
//
// The plane model differs in its columns only: three pile-head values per set
// (axial, lateral, rotation; axial force, lateral force, moment and the
// stress), the plane along-pile columns, one bending direction for the hinges
// and the layouts of its extremes tables.
//
// Threads: each group's work is two sections, its data-file block and its
// scratch records with its hinge tables, formatted on worker threads and
// written in group order by the caller's thread (group_reports.h), so the
// files hold the same bytes for any thread count.
#pragma once

#include "model/farray.h"
#include "pile/along_pile.h"
#include "pile/pile_records.h"

namespace karvo {

// The whole writer of one point: ndim 3 (the spatial model) or 2 (plane).
// Reads the pile-head values PTOPG, PTOPL and the along-pile results PRES of
// the result pass just made, the case's print option KPRINT and switches;
// writes the results data file, the pile result scratch file, the summary and
// results reports, the hinge tables HINGZ, NHINGZ (and in the spatial model
// HINGY, NHINGY) and TPRNT. Caller's thread, outside the parallel loops.
void pushover_pile_results(int ndim);

// MINMAXP: MINMAX with a companion value: cv(k) is kept in cmin(k) or cmax(k)
// whenever v(k) becomes the minimum or the maximum (i = 1 starts the
// tracking; later values replace only when strictly beyond).
void MINMAXP(int i, int m, int* imin, int* imax, const double* v, double* vmin, double* vmax,
             const double* cv, double* cmin, double* cmax);

// Hinge table of group g in one bending direction: quantity q (28: bending
// in z, 29: in y) of R at slots 4..nn copied into row g of H, then of every
// run of consecutive positive slots only the first kept. Returns the number
// of hinges (runs); 0 when nn < 4. Writes only row g (any thread).
int pack_hinges(int g, int nn, int q, const along_table& R, r2& H);

// WRHINGE: the hinge lines in z of every group with NHINGZ(g) > 0 (each with
// its own property's slots and increment) on the summary report and, with a
// print option above 1, the results report; the direction text is "Z-DIR"
// in the spatial model, blank in the plane one. nl, nh and h are not read.
void WRHINGE(int nl, int nh, double h);

// WRPTOPP: one extremes table of the point from the records of npile groups:
// ktab 2 the pile-head values in pile axes (ksel 1 displacements, 2 forces),
// ktab 3 along the piles (ksel 1 minima, 2 maxima, the columns of sw), on the
// summary report and, as the print option kprint asks, the results report.
void WRPTOPP(int ktab, int ksel, const pres_records& pres, int npile, int ndim, const print_switches& sw,
             int kprint);

}  // namespace karvo
