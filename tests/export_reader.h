// Reading the curve export file back in the tests: the unformatted records
// with their framing, and text or unformatted records as integers and reals.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace karvo::test {

// One record of the export file as read back: integers and reals in order.
struct record {
  std::vector<long> ints;
  std::vector<double> reals;
};

// Reads the unformatted file: each record framed by equal 4-byte little-endian
// lengths. layout: for every record, its integer count is given by kind_of.
inline std::vector<std::string> read_records(const std::string& b) {
  std::vector<std::string> recs;
  std::size_t at = 0;
  while (at + 4 <= b.size()) {
    const auto* u = reinterpret_cast<const unsigned char*>(b.data() + at);
    const std::uint32_t n = u[0] | (u[1] << 8) | (u[2] << 16) | (std::uint32_t(u[3]) << 24);
    EXPECT_LE(at + 8 + n, b.size());
    if (at + 8 + n > b.size()) break;
    recs.push_back(b.substr(at + 4, n));
    EXPECT_EQ(std::memcmp(b.data() + at, b.data() + at + 4 + n, 4), 0) << "record framing";
    at += 8 + n;
  }
  EXPECT_EQ(at, b.size());
  return recs;
}

// A binary record of ni 32-bit integers followed by 64-bit reals.
inline record decode(const std::string& r, int ni) {
  record out;
  for (int i = 0; i < ni; ++i) {
    std::int32_t v;
    std::memcpy(&v, r.data() + 4 * i, 4);
    out.ints.push_back(v);
  }
  for (std::size_t at = 4 * ni; at + 8 <= r.size(); at += 8) {
    double d;
    std::memcpy(&d, r.data() + at, 8);
    out.reals.push_back(d);
  }
  EXPECT_EQ(r.size(), 4u * ni + 8u * out.reals.size());
  return out;
}

// A text record: ni integers of 10 columns, then the blank-separated reals
// (a value record starts with 10 blanks and has no integer).
inline record parse(const std::string& s, int ni) {
  record out;
  for (int i = 0; i < ni; ++i) out.ints.push_back(std::stol(s.substr(10 * i, 10)));
  std::istringstream in(s.substr(10 * ni));
  double d;
  while (in >> d) out.reals.push_back(d);
  return out;
}

}  // namespace karvo::test
