// Format items: the exact text of one edit descriptor.
//
// Every number in a report passes through these: Iw, Fw.d, Ew.d (optionally
// with the scale prefix 1P), Gw.d, and the free-format items of list lines.
// The text never depends on the process locale. A value that does not fit its
// field gives w asterisks.
#pragma once

#include <string>
#include <string_view>

namespace karvo {

// Iw: integer right-aligned in w columns.
std::string fmt_i(int w, long long v);
// Iw for a value that fits in w columns; a wider value takes as many columns
// as its digits (and sign) instead of w asterisks: a count or label whose
// field must never hide it, in a layout kept for the values that fit.
std::string fmt_i_wide(int w, long long v);
// Fw.d: rounded to d decimals, 0 before the point when the integer part is 0;
// the decimal point is written also when d is 0 ("12346.").
std::string fmt_f(int w, int d, double x);
// Fw.d for a value that fits in w columns; a wider finite value takes as
// many columns as its text instead of w asterisks (a value that is not
// finite still gives w asterisks).
std::string fmt_f_wide(int w, int d, double x);
// Ew.d: 0.ddddE+xx; with one_p (1PEw.d): d.ddddE+xx. A three-digit exponent
// is written as its sign and three digits without the letter E.
std::string fmt_e(int w, int d, double x, bool one_p = false);
// Gw.d (one_p: 1PGw.d for the E form).
std::string fmt_g(int w, int d, double x, bool one_p = false);
// Aw: the first w characters of s, or s padded with blanks to w.
std::string fmt_a(std::string_view s, int w);
// nX.
inline std::string fmt_x(int n) { return std::string(n > 0 ? n : 0, ' '); }

// Free-format (list) items: an integer or a real in a form that a free-format
// reader reads back exactly.
std::string list_int(long long v);
std::string list_real(double x);

// Right-aligns text in w columns, or w asterisks when it is longer.
std::string fit_field(std::string_view s, int w);

}  // namespace karvo
