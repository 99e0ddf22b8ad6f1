// Pile result scratch file: eight records per pile group, written in group
// order while a report formats its per-group tables, then read back by the
// summary pile-top tables and the tables of extremes along the piles.
//
//   1  group; head displacements and rotations, global axes (6 values)
//   2  group; forces and moments, global axes, then the stress (7 values)
//   3  group; displacements and rotations, pile axes (6)
//   4  group; forces and moments, pile axes, then the stress (7)
//   5  group; smallest value over the pile's nodes of each quantity (29)
//   6  depth of each smallest value
//   7  group; largest value of each quantity (29)
//   8  depth of each largest value
//
// Records 1 to 4 have general 12-column fields of 5 digits, records 5 and 7
// exponent fields, records 6 and 8 fixed fields of 4 decimals; forces,
// moments and stresses in display units, depths in display length units.
// A plane model writes 3 and 4 values in records 1 to 4.
//
// The writers format into a report_text (any thread); the summary tables
// read the records from the file's text on the caller's thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "pile/along_pile.h"
#include "runctl/report_text.h"

namespace karvo {

// Tags of the pile-head values in the report texts: global value j (1..13)
// is TAG_TOP_G + j, value j in pile axes TAG_TOP_L + j.
inline constexpr int TAG_TOP_G = 100;
inline constexpr int TAG_TOP_L = 200;
// The name of such a tag, or of an along-pile quantity, in warnings.
std::string value_tag_name(int tag);

// Slots of a pile group's head values (index 0 unused): displacements and
// rotations, forces and moments, and the stress of the global set in
// SLOT_STRESS. The plane model fills the slots of its quantities: its two
// translations and the rotation (1, 2, 6), its two forces and the moment
// (7, 8, 12).
inline constexpr int SPACE_DISP[6] = {1, 2, 3, 4, 5, 6}, SPACE_FORCE[6] = {7, 8, 9, 10, 11, 12};
inline constexpr int PLANE_DISP[3] = {1, 2, 6}, PLANE_FORCE[3] = {7, 8, 12};
inline constexpr int SLOT_STRESS = 13;

// Records 1 to 4 of group g from its head values in global axes G(1..13)
// and pile axes L(1..12) of the three-dimensional model, internal units.
void top_records(report_text& t, int g, const double* G, const double* L);
// The same with the columns chosen: the displacements G[disp[k]] (L[...])
// and forces G[force[k]], k < n, then the stress G[13] in records 2 and 4.
// The plane model writes (1, 2, 6) and (7, 8, 12): its two translations and
// the rotation, its two forces and the moment.
void top_records(report_text& t, int g, const double* G, const double* L, const int* disp,
                 const int* force, int n);

// WRPILE: records 5 to 8 of group g from its result table: extremes over the
// node slots 4..nn (ties keep the shallower node) and their depths.
void WRPILE(report_text& t, int g, int nn, int ndim, double h, const along_table& R);

// MINMAX: running extremes over the groups: i = 1 starts them at v; later
// values replace only when strictly beyond (the earlier group stays on ties).
void MINMAX(int i, int n, int* imin, int* imax, const double* v, double* vmin, double* vmax);

// The scratch file's text as written, split into its records; read back from
// the file FNPRES when a writer did not keep it. Returns false when the file
// cannot be read.
struct pres_records {
  std::vector<std::string_view> lines;
  // Record r (1..8) of the i-th group block, or an empty view when missing.
  std::string_view record(int i, int r) const;
  int groups() const { return static_cast<int>(lines.size() / 8); }
};
pres_records split_pres(const std::string& text);
bool read_pres_file(std::string& text);

// Decoders of the reader layouts: the group number and up to seven values of
// records 1 to 4 (three-dimensional fields of 14 columns from column 16;
// blank fields are 0), and the 29 values of records 5 to 8.
int pres_top_values(std::string_view rec, int n, double* v);
// The plane layout: 12-column fields from column 18 every 14 columns; returns
// the group number of columns 6 to 11.
int pres_top_values_2d(std::string_view rec, int n, double* v);
int pres_along_values(std::string_view rec, double* v);
std::string pres_depth_values(std::string_view rec, double* v);

// WRPTOPH: the summary pile-top tables of all groups and the tables of
// extremes along the piles, on the summary report and the summary scratch
// file, from the records of npile groups. ndim 2: the plane model's tables
// (three displacements, or two forces, the moment and the stress, in the
// plane layout; no separate stress table).
void WRPTOPH(const pres_records& pres, int npile, const print_switches& sw, int ndim = 3);
// WRPTOP: one of those tables (k1 1 global, 2 pile axes, 3 along the piles;
// k2 1 displacements or minima, 2 reactions or maxima, 3 the stress of the
// three-dimensional model).
void WRPTOP(int k1, int k2, const pres_records& pres, int npile, const print_switches& sw,
            int ndim = 3);

// The four closing lines of a plane pile-head table over n columns: the
// minima and the groups that hold them, the maxima and theirs, from position
// 20 every 13 columns.
void plane_top_extremes(report_text& t, int n, const double* vmin, const int* imin, const double* vmax,
                        const int* imax);

}  // namespace karvo
