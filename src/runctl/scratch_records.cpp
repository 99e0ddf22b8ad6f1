// Records of the flexibility and cap response scratch files: the group
// analyses write them, the flexibility estimation reads them back. One
// record is one text line: 5 blanks, an integer as I5, 2 blanks, then the
// values, each in the general form 1PG18.8, separated by 3 blanks, with no
// blank after the last. The reader takes the line free-format (an integer,
// then reals separated by blanks), so only the order and the count matter.
#include <charconv>
#include <cstdlib>
#include <string>

#include "runctl/format_items.h"
#include "runctl/runctl.h"

namespace karvo {

std::string scratch_record(int k, const double* v, int n) {
  std::string s = fmt_x(5) + fmt_i(5, k) + fmt_x(2);
  for (int i = 0; i < n; ++i) {
    if (i > 0) s += fmt_x(3);
    s += fmt_g(18, 8, v[i], true);
  }
  // The general form of a fixed value ends in 4 blanks; the line does not.
  const std::size_t e = s.find_last_not_of(' ');
  s.resize(e == std::string::npos ? 0 : e + 1);
  return s;
}

namespace {

// Next blank-separated item of line from position p, or an empty view.
std::string_view next_item(const std::string& line, std::size_t& p) {
  while (p < line.size() && (line[p] == ' ' || line[p] == '\t')) ++p;
  const std::size_t a = p;
  while (p < line.size() && line[p] != ' ' && line[p] != '\t') ++p;
  return std::string_view(line).substr(a, p - a);
}

}  // namespace

bool read_scratch_record(const std::string& line, int& k, double* v, int n) {
  std::size_t p = 0;
  std::string_view it = next_item(line, p);
  if (it.empty() || it.front() == '+') it.remove_prefix(it.empty() ? 0 : 1);
  auto r = std::from_chars(it.data(), it.data() + it.size(), k);
  if (it.empty() || r.ec != std::errc() || r.ptr != it.data() + it.size()) return false;
  for (int i = 0; i < n; ++i) {
    it = next_item(line, p);
    if (!it.empty() && it.front() == '+') it.remove_prefix(1);
    auto q = std::from_chars(it.data(), it.data() + it.size(), v[i]);
    if (it.empty() || q.ec != std::errc() || q.ptr != it.data() + it.size()) return false;
  }
  return true;
}

}  // namespace karvo
