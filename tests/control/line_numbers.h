// The numbers of a report or scratch-file line, read free-format.
#pragma once

#include <sstream>
#include <string>
#include <vector>

namespace karvo::test {

// The numbers of line s after its first `skip` items.
inline std::vector<double> numbers(const std::string& s, int skip = 0) {
  std::istringstream in(s);
  std::vector<double> v;
  std::string t;
  for (int i = 0; in >> t; ++i)
    if (i >= skip) v.push_back(std::stod(t));
  return v;
}

}  // namespace karvo::test
