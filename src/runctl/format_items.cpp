#include "runctl/format_items.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace karvo {

std::string fit_field(std::string_view s, int w) {
  if (w <= 0) return std::string();
  if (static_cast<int>(s.size()) > w) return std::string(w, '*');
  std::string out(w - s.size(), ' ');
  out.append(s);
  return out;
}

std::string fmt_i(int w, long long v) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return fit_field(std::string_view(buf, r.ptr - buf), w);
}

std::string fmt_i_wide(int w, long long v) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  const int n = static_cast<int>(r.ptr - buf);
  return fit_field(std::string_view(buf, std::size_t(n)), n > w ? n : w);
}

namespace {

// Fixed text of x with d decimals, correctly rounded.
std::string fixed_text(double x, int d) {
  char buf[400];
  auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed, d);
  if (r.ec != std::errc()) return std::string();
  return std::string(buf, r.ptr - buf);
}

// Scientific digits of |x| with p digits after the point: mantissa digits
// (without the point) and the decimal exponent of the first digit.
void sci_digits(double ax, int p, std::string& digits, int& exp10) {
  char buf[400];
  auto r = std::to_chars(buf, buf + sizeof buf, ax, std::chars_format::scientific, p);
  std::string s(buf, r.ptr - buf);
  std::size_t e = s.find('e');
  exp10 = std::atoi(s.c_str() + e + 1);
  digits.clear();
  for (std::size_t i = 0; i < e; ++i)
    if (s[i] != '.') digits.push_back(s[i]);
}

}  // namespace

namespace {

// The text of Fw.d before it is fitted to its field ("" for a value that
// has none).
std::string f_text(int d, double x) {
  if (!std::isfinite(x)) return std::string();
  if (d < 0) d = 0;
  std::string s = fixed_text(x, d);
  // to_chars gives "0.5" / "-0.5" with the leading zero already; ".5" never.
  // With no decimals the point is still written, as in "12346.".
  if (!s.empty() && d == 0) s.push_back('.');
  return s;
}

}  // namespace

std::string fmt_f(int w, int d, double x) {
  const std::string s = f_text(d, x);
  if (s.empty()) return std::string(w > 0 ? w : 0, '*');
  return fit_field(s, w);
}

std::string fmt_f_wide(int w, int d, double x) {
  const std::string s = f_text(d, x);
  if (s.empty()) return std::string(w > 0 ? w : 0, '*');
  const int n = static_cast<int>(s.size());
  return fit_field(s, n > w ? n : w);
}

// Ew.d (0.ddddE+xx) and 1PEw.d (d.ddddE+xx) built in one buffer: the digits
// of the correctly rounded scientific text, the exponent as E+xx up to 99,
// +xxx up to 999 (the letter dropped), the whole field of asterisks beyond
// or when the text is wider than w.
std::string fmt_e(int w, int d, double x, bool one_p) {
  if (!std::isfinite(x)) return std::string(w > 0 ? w : 0, '*');
  if (d < 0) d = 0;
  char out[512];
  int n = 0;
  if (std::signbit(x) && x != 0.0) out[n++] = '-';
  const double ax = std::fabs(x);
  int e = 0;
  if (ax == 0.0) {
    if (d > 400) return std::string(w > 0 ? w : 0, '*');
    out[n++] = '0';
    out[n++] = '.';
    for (int i = 0; i < d; ++i) out[n++] = '0';
  } else {
    // Mantissa digits (p after the first) and the exponent of the first digit.
    const int p = one_p ? d : (d > 0 ? d - 1 : 0);
    char sci[420];
    const auto r = std::to_chars(sci, sci + sizeof sci, ax, std::chars_format::scientific, p);
    if (r.ec != std::errc()) return std::string(w > 0 ? w : 0, '*');
    const char* const end = r.ptr;
    const char* ep = sci;
    while (ep < end && *ep != 'e') ++ep;
    // The exponent: its sign, then its digits up to the end of the text.
    const char* c = ep + 1;
    const bool neg = c < end && *c == '-';
    if (c < end && (*c == '-' || *c == '+')) ++c;
    for (; c < end; ++c) e = 10 * e + (*c - '0');
    if (neg) e = -e;
    if (one_p) {
      out[n++] = sci[0];
      out[n++] = '.';
      for (const char* c = sci + 1; c < ep; ++c)
        if (*c != '.') out[n++] = *c;
    } else {
      out[n++] = '0';
      out[n++] = '.';
      if (d > 0)
        for (const char* c = sci; c < ep; ++c)
          if (*c != '.') out[n++] = *c;
      e += 1;
    }
  }
  // Exponent.
  const int a = std::abs(e);
  const char sign = e < 0 ? '-' : '+';
  if (a <= 99) {
    out[n++] = 'E';
    out[n++] = sign;
    out[n++] = char('0' + a / 10);
    out[n++] = char('0' + a % 10);
  } else if (a <= 999) {
    out[n++] = sign;
    out[n++] = char('0' + a / 100);
    out[n++] = char('0' + a / 10 % 10);
    out[n++] = char('0' + a % 10);
  } else {
    return std::string(w > 0 ? w : 0, '*');
  }
  return fit_field(std::string_view(out, std::size_t(n)), w);
}

namespace {
// The fixed form of Gw.d: F(w-4).dd and 4 blanks; a value too wide for the
// w - 4 columns fills the whole field with asterisks.
std::string g_fixed(int w, int dd, double x) {
  const std::string f = fmt_f(w - 4, dd, x);
  if (w <= 4 || f.find('*') != std::string::npos) return std::string(w > 0 ? w : 0, '*');
  return f + "    ";
}
}  // namespace

std::string fmt_g(int w, int d, double x, bool one_p) {
  if (!std::isfinite(x)) return std::string(w > 0 ? w : 0, '*');
  // The fixed form is F(w-4).(d-k): it keeps its decimal point with no decimals.
  if (x == 0.0) return g_fixed(w, d > 0 ? d - 1 : 0, 0.0);
  double ax = std::fabs(x);
  // The fixed form applies when the value, rounded to d significant digits,
  // lies in [0.1, 10**d).
  std::string digits;
  int e = 0;
  sci_digits(ax, d > 0 ? d - 1 : 0, digits, e);
  int k = e + 1;  // the rounded value lies in [10**(k-1), 10**k)
  if (k >= 0 && k <= d) {
    return g_fixed(w, d - k, x);
  }
  return fmt_e(w, d, x, one_p);
}

std::string fmt_a(std::string_view s, int w) {
  if (w < 0) return std::string(s);
  std::string out(s.substr(0, static_cast<std::size_t>(w)));
  out.resize(static_cast<std::size_t>(w), ' ');
  return out;
}

std::string list_int(long long v) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return fit_field(std::string_view(buf, r.ptr - buf), 12);
}

std::string list_real(double x) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::general, 17);
  std::string s(buf, r.ptr - buf);
  // A free-format reader needs a real to look like a real.
  if (s.find_first_of(".eEn") == std::string::npos) s += ".0";
  return "  " + s;
}

}  // namespace karvo
