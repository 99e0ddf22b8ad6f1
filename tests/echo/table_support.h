// Helpers of the echo-table tests: the numbers of a report line.
#pragma once

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace karvo::test {

// Every blank-separated token of s that reads wholly as a number.
inline std::vector<double> numbers(const std::string& s) {
  std::istringstream in(s);
  std::vector<double> v;
  std::string tok;
  while (in >> tok) {
    char* end = nullptr;
    const double x = std::strtod(tok.c_str(), &end);
    if (end != tok.c_str() && *end == '\0') v.push_back(x);
  }
  return v;
}

}  // namespace karvo::test
