// Working pieces of the generated axial and torque-rotation curves of a pile
// (LSCURV, TRCURV) and the t-z blocks of the curve export: the section lists
// along the pile, a set of t-z curves with their depths, and the report lines
// of the load-transfer, axial load distribution and t-z curve list files.
// Internal to the subsystem. Main thread (preparation, export).
#pragma once

#include <array>

#include "loadtransfer/loadtransfer.h"
#include "model/prepared.h"
#include "model/storage.h"

namespace karvo::gen {

inline constexpr int NSTEP = 9;          // assumed tip movements of one branch
inline constexpr int MXREP = 100;        // repetitions of an element iteration
inline constexpr int MXCSET = MXLNOD;    // curves of a set: nodes 1..NINC+1, or 3 NLAYER + 2
inline constexpr double ROT_TOL = 1.0e-4;   // change of the middle rotation accepted (radians)
inline constexpr double DEG_PER_RAD = double(180.0f) / double(3.1416f);

// Section list along the pile: entry 2j-1 the top, 2j the bottom of section j
// (distance from the head, SECBOT of the section above or 0, and SECBOT(j)),
// with one value per entry for each quantity.
struct section_list {
  int n = 0;                                      // entries, 2 NSECP
  std::array<double, 2 * MXSEC> pos{};
  std::array<double, 2 * MXSEC> ea{}, per{}, gj{};
  // The list of property ip: axial rigidity E A, perimeter and GJ at both ends.
  explicit section_list(int ip);
  // The value of v at the distance s from the head: linear between the first
  // entry e (2..n) whose position is not less than s and entry e - 1; beyond
  // the last section the bottom value of the last section; a section of no
  // length gives its bottom value.
  double at(const std::array<double, 2 * MXSEC>& v, double s) const;
};

// A set of up to MXCSET t-z curves with their depths (vertical coordinates),
// soil codes, capacities and angles (degrees), in the layout of the t-z rules.
struct curve_set {
  int n = 0;
  std::array<double, MXTZROW * MXCSET> tv{}, zv{};
  std::array<double, MXCSET> dep{}, tmx{}, ph{};
  std::array<int, MXCSET> code{};
  tz_table T() { return {tv.data(), MXCSET}; }
  tz_table Z() { return {zv.data(), MXCSET}; }
  tz_values TMAX() { return {tmx.data(), MXCSET}; }
  tz_values PHI() { return {ph.data(), MXCSET}; }
  tz_values DEPTH() { return {dep.data(), n}; }
  bool ascending = false;  // the depths 1..n never decrease (see check_order)
  // Notes whether the depths of the curves 1..n never decrease (a pile's
  // nodes from the head down), for the bisection of t_at; call it once the
  // set is built.
  void check_order() { ascending = never_decreasing(DEPTH(), n); }
  // Unit side friction at the coordinate x and the movement w between the
  // curves 1..n (0 above the first, the deepest at or below it).
  double t_at(double x, double w) {
    return ascending ? tz_between_ascending(T(), Z(), DEPTH(), n, x, w)
                     : tz_between(T(), Z(), DEPTH(), n, x, w);
  }
};

// The nine assumed tip movements (inches; SI metres) for the top diameter d1.
std::array<double, NSTEP> tip_movements(double d1);

// --- Report lines ------------------------------------------------------------
// Curve list: the rows of curves 1..n (depth through CVIN2FT), each point as
// t * tscale and z * zscale.
void write_curve_rows(int lu, curve_set& c, double tscale, double zscale);
// The two column heading lines of the t-z lists.
void write_tz_heading(int lu);
// "T-Z CURVES, PILE PROPERTY:" with its empty lines before and after; nblank
// empty lines before it.
void write_tz_title(int lu, int jcurve, int nblank);
// Tip curve on the load-transfer report.
void write_qw_curve(int jcurve, const qw_curve& c);
// Pile-head summary of one pass on the load-transfer report (sign turned in
// the pull-out pass).
void write_ls_summary(int kpass, const std::array<double, NSTEP>& ld,
                      const std::array<double, NSTEP>& mv, const std::array<double, NSTEP>& tw,
                      const std::array<double, NSTEP>& tq);
// Axial load distribution file: header of a curve, heading of a step, one row.
void write_axl_header(int jcurve, int ninc, double h);
void write_axl_heading();
void write_axl_row(int e, double dist, double load, double mov);
// Warning of a driven clay tip without eps50 or cohesion: lines to the output
// results file and then the runtime file; trailing_blank adds an empty line.
void write_tip_warning(const char* text, bool trailing_blank);

}  // namespace karvo::gen
