// Unit labels of the p-y curve headings, built from the unit-label block as
// the heading lines of the sand, silt and stiff-clay curves show them (each
// label keeps the full width of its fields, trailing blanks included), and the
// point line of the curves whose plot record departs from the frame's.
#pragma once

#include <string>

#include "model/farray.h"
#include "model/files.h"
#include "model/units.h"
#include "runctl/channels.h"
#include "runctl/fieldwriters.h"
#include "runctl/format_items.h"
#include "runctl/unitconv.h"

namespace karvo::py_labels {

template <int N>
std::string lab(const ftext<N>& t) {
  return std::string(t.c, std::size_t(N));
}
// Large length unit (FT / M).
inline std::string large() { return lab(UNITS.UNLNL2); }
// Small length unit (IN / MM).
inline std::string small() { return lab(UNITS.UNLNS2); }
// Deflection unit of the point tables (IN / M).
inline std::string defl() { return lab(UNITS.UNLEN2); }
// Stress: force / large length ** 2 (LBS/FT**2), 9 characters.
inline std::string stress() {
  return lab(UNITS.UNFRK3) + lab(UNITS.UNSLSH) + lab(UNITS.UNLNL2) + lab(UNITS.UNPOW) +
         lab(UNITS.UNSQ);
}
// Unit weight: force / large length ** 3 (LBS/FT**3).
inline std::string weight() {
  return lab(UNITS.UNFRK3) + lab(UNITS.UNSLSH) + lab(UNITS.UNLNL2) + lab(UNITS.UNPOW) +
         lab(UNITS.UNCUB);
}
// Force per deflection length (LBS/IN), the unit of p.
inline std::string force_per_length() {
  return lab(UNITS.UNFRK3) + lab(UNITS.UNSLSH) + lab(UNITS.UNLEN2);
}

// One printed point of the API sand and silt curves: the echo line of the
// frame, and a plot record (1P,2(2X,G15.8)) with two blanks before each value.
inline void print_point_2x(double y, double p) {
  WRBLNK(LUECHO, 21);
  WRREAL(LUECHO, 20, 5, y);
  WRREAL(LUECHO, 20, 5, CVLB2K(p));
  WREOL(LUECHO);
  chan_line(LUPLOT, fmt_x(2) + fmt_g(15, 8, y, true) + fmt_x(2) + fmt_g(15, 8, p, true));
}

}  // namespace karvo::py_labels
