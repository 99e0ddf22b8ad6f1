// Report text in memory.
#include "runctl/report_text.h"

#include <algorithm>
#include <cmath>

#include "runctl/fieldwriters.h"
#include "runctl/format_items.h"

namespace karvo {

// The linear search keeps bad_ in order of first appearance; a bad value that comes before the
// first what() call is filed under tag 0.
void report_text::check(double x) {
  if (std::isfinite(x)) return;
  if (std::find(bad_.begin(), bad_.end(), what_) == bad_.end()) bad_.push_back(what_);
}

void report_text::real(int w, int nd, double x, int lower_exp) {
  check(x);
  s_ += real_field(w, nd, x, lower_exp);
}

// Only f reaches the text; x serves the check alone.
void report_text::field(const std::string& f, double x) {
  check(x);
  s_ += f;
}

void report_text::integer(int w, long long i) { s_ += fmt_i(w, i); }

// Without the guard a negative n would turn into a huge std::size_t.
void report_text::blanks(int n) {
  if (n > 0) s_.append(static_cast<std::size_t>(n), ' ');
}

void report_text::a6(std::string_view s) {
  s_.push_back(' ');
  s_ += fmt_a(s, 6);
  s_.push_back(' ');
}

void report_text::a10(std::string_view s) {
  s_.push_back(' ');
  s_ += fmt_a(s, 10);
  s_.push_back(' ');
}

void report_text::text(std::string_view s) { s_.append(s); }

// Leaves a blank before the line end, which line() does not.
void report_text::eol() { s_ += " \n"; }

void report_text::line(std::string_view s) {
  s_.append(s);
  s_.push_back('\n');
}

void report_text::empty(int n) {
  for (int i = 0; i < n; ++i) s_.push_back('\n');
}

// The tag falls back to 0 as well, so what() must be called again before the next values.
void report_text::clear() {
  s_.clear();
  what_ = 0;
  bad_.clear();
}

}  // namespace karvo
