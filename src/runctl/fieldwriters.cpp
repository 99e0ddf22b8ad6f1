// Report field writers.
//
// Number rule of a real field of width w with nd digits: zero (or a value
// below 1.0E-50 in magnitude) in fixed notation with nd decimals; a value
// strictly between the single-precision bounds lo = 10**(1-nd) and
// hi = 10**nd in fixed notation with nd - k decimals, k the decade of the
// value (k = 0 for 0.1 < |x| < 10, -2 for 0.01 < |x| <= 0.1), unless that
// asks for more than nd + 2 decimals; scientific (1PEw.nd) otherwise.
#include "runctl/fieldwriters.h"

#include <cmath>

#include "runctl/channels.h"
#include "runctl/format_items.h"

namespace karvo {

namespace {

// 10.0 raised to an integer power in single precision, widened.
double single_pow10(int n) {
  float p = 1.0f;
  for (int i = 0; i < std::abs(n); ++i) p *= 10.0f;
  if (n < 0) p = 1.0f / p;
  return static_cast<double>(p);
}

}  // namespace

std::string real_field(int w, int nd, double x, int lower_exp) {
  const double ax = std::fabs(x);
  if (x == 0.0 || ax < 1.0E-50) return fmt_f(w, nd, 0.0);
  const double lo = single_pow10(lower_exp - nd);
  const double hi = single_pow10(nd);
  if (lo < ax && ax < hi) {
    int k = static_cast<int>(std::log10(ax));  // truncated toward zero
    if (k < 0) k = k - 1;
    const int d = nd - k;
    if (d <= nd + 2) return fmt_f(w, d, x);
  }
  return fmt_e(w, nd, x, true);
}

void WRREAL(int lu, int w, int nd, double x) { chan_put(lu, real_field(w, nd, x, 1)); }

void WRINT(int lu, int w, int i) { chan_put(lu, fmt_i(w, i)); }

void WRBLNK(int lu, int n) {
  if (n > 0) chan_put(lu, std::string(n, ' '));
}

namespace {
// One blank, the first w characters of s (blank-padded), one blank.
std::string framed(std::string_view s, int w) {
  std::string f(1, ' ');
  f += fmt_a(s, w);
  f.push_back(' ');
  return f;
}
}  // namespace

void WRA10(int lu, std::string_view s) { chan_put(lu, framed(s, 10)); }
void WRA6(int lu, std::string_view s) { chan_put(lu, framed(s, 6)); }
void WRA1(int lu, std::string_view s) { chan_put(lu, fmt_a(s, 1)); }
void WRA2(int lu, std::string_view s) { chan_put(lu, fmt_a(s, 2)); }
void WRA3(int lu, std::string_view s) { chan_put(lu, fmt_a(s, 3)); }

void WRTRIM(int lu, std::string_view s) {
  std::size_t n = s.size();
  while (n > 0 && s[n - 1] == ' ') --n;
  if (n > 0) chan_put(lu, s.substr(0, n));
}

void WREOL(int lu) {
  chan_put(lu, " ");
  chan_endl(lu);
}

namespace {
void put_at(std::string& line, int p, const std::string& field) {
  const std::size_t need = static_cast<std::size_t>(p) + field.size();
  if (line.size() < need) line.resize(need, ' ');
  line.replace(static_cast<std::size_t>(p), field.size(), field);
}
}  // namespace

void BFREAL(std::string& line, int w, int nd, double x, int& p) {
  put_at(line, p, real_field(w, nd, x, 3));
  p += w;
}

void BFBLNK(std::string& line, int n, int& p) {
  if (n <= 0) return;
  put_at(line, p, std::string(n, ' '));
  p += n;
}

void WRLIST(int lu, std::initializer_list<std::string_view> items) {
  std::string line = " ";
  for (std::string_view s : items) line.append(s);
  chan_line(lu, line);
}

}  // namespace karvo
