// Along-pile results of one pile group in the reports: the 29 quantities at
// every node from the pile head (slot 4) to the tip (slot nn), as the table
// "EFFECTS FOR LATERALLY LOADED PILE" of the results report (columns chosen
// by print switches, rows thinned to a node interval), as the complete block
// of the results data file, and as the heading rows of the tables of
// extremes. Both model dimensions use these writers; the columns a table
// shows are its caller's switch vector.
//
// Every writer formats into a report_text (any thread); PRSW and WRUNITH act
// on the run state and channels (caller's thread). No state is kept between calls.
#pragma once

#include <string>

#include "model/storage.h"
#include "runctl/report_text.h"

namespace karvo {

inline constexpr int NQ_ALONG = NRESQ;  // quantities along a pile (29)

// Result table of one pile group: node slots 1..207 by quantities 1..29,
// laid out as one group's rows of PRES.
struct along_table {
  double v[MXNOD * NRESQ];
  double& operator()(int s, int q) { return v[(s - 1) * NRESQ + (q - 1)]; }
  double operator()(int s, int q) const { return v[(s - 1) * NRESQ + (q - 1)]; }
  // Copies slots 1..nn of group g of a PRES-shaped array (PRES, PRESMN,
  // PRESMX); the rest is zero.
  void load(const r3& a, int g, int nn);
};

// Column switches: a column q (1..29) is shown when sw[q] > 0 (sw[0] unused).
struct print_switches {
  int sw[NQ_ALONG + 1] = {};
  bool on(int q) const { return sw[q] > 0; }
};

// Quantity q is shown divided for display (forces, moments, stresses,
// rigidities: CVLB2K) when true.
bool along_force_unit(int q);
// Tags of the values in the report texts (report_text::what) and their
// names in warnings: quantity q along the pile is tag q, its depth tag 0.
inline constexpr int TAG_DEPTH = 0;
// The name of quantity q in warnings: its two heading rows, trimmed.
std::string along_name(int q);

// PRSW: the switches of a table: the envelope switch lists (envflag non-zero)
// or the current case's or combination's own list, then the columns that
// the model, the axial curve (code <= 0 with KAXDIST non-zero shows the axial
// columns) and a load case (no demand/capacity ratios) do not have are
// switched off. Reads CASEST.ILC, ICOMB and the input switch lists.
void PRSW(int envflag, int curve, int kaxdist, int ndim, print_switches& sw);

// Heading rows of a table with one column per switched-on quantity: code 0
// the along-pile table of the results report; 1, 2 the tables of extremes of
// the summary report and the summary scratch file; 3, 4 the same tables of
// the pushover report (no asterisk row).
void unit_heading(report_text& t, int code, const print_switches& sw);
// WRUNITH: unit_heading written to the channel of the code (LUSUM for 1 and
// 4, LUSUMS for 2, LURES otherwise).
void WRUNITH(int ndim, int code, const print_switches& sw);

// WRALONG: rows of the along-pile table: the head, then every slot reached
// by adding min(nn - 4, m) (the head alone when that is 0 or less); each
// row 1 blank, the depth and the switched-on values, display units, 12-column
// fields of 4 digits. Nothing when nn < 4.
void WRALONG(report_text& t, const print_switches& sw, int nn, int m, double h,
             const along_table& R);

// WRDIRS: the along-pile block of the results data file: the column flag
// line and one line per node slot 4..nn with the depth and every flagged
// quantity, internal units, 16-column general fields of 8 digits.
void WRDIRS(report_text& t, int nn, int curve, int kaxdist, int icomb, int ndim, double h,
            const along_table& R);

}  // namespace karvo
