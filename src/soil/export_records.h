// Records of the curve export file, in the form the file was opened with:
// text lines, or unformatted records of little-endian 32-bit integers and
// 64-bit reals framed by their 4-byte length. And the station curve of two
// half segments that every export block of springs writes. Main thread only.
#pragma once

#include "model/pystate.h"

namespace karvo {

// Block header or curve header: three I10, or three 32-bit integers.
void export_ints(int a, int b, int c);
// Count record: two I10, or two 32-bit integers.
void export_count(int a, int b);
// Value record of n reals: 10 blanks and per value one blank and 1PG15.8, or
// n 64-bit reals.
void export_values(const double* v, int n);
// Station record: I10, F10.4, or a 32-bit integer and a 64-bit real.
void export_station(int i, double x);
// Point record: I10 and two reals (one blank and 1PG15.8 each), or a 32-bit
// integer and two 64-bit reals.
void export_point(int k, double a, double b);

// A curve of at most MXPYK points, 1-based (abscissa x, value v).
struct export_curve {
  double y[MXPYK + 1] = {}, p[MXPYK + 1] = {};
};
// Value of curve c (n points) at the abscissa v: linear between points j-1
// and j, j the first point from the second upwards whose abscissa is at
// least v (beyond the last point the last segment is extended).
double export_curve_at(const export_curve& c, int n, double v);
// Station curve of two half segments, the upper a and the lower b: the
// abscissae of the curve that ends at the smaller largest abscissa (b on a
// tie), the other curve's value read there, the two values added.
export_curve export_sum(const export_curve& a, const export_curve& b, int n);

}  // namespace karvo
