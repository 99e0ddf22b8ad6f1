#pragma once

#include <istream>
#include <limits>
#include <string>

namespace karvo_runner {

// Line reading with a bound. The runner reads files it did not write (the
// input data file, and the runtime log, results report and status file that
// the engine wrote from it); a line of any length must not become a string
// of that length. Header-only: the runner is one program.

// Reads the next line of the stream into line without its line end, at most
// max characters of it: the rest of a longer line is passed over unstored
// (cut set true), or, with skip_rest false, left unread, so that a caller
// that stops at such a line reads no further into it. Returns false at the
// end of the stream with nothing read.
inline bool bounded_getline(std::istream& in, std::string& line, std::size_t max, bool* cut = nullptr,
                            bool skip_rest = true) {
  line.clear();
  if (cut != nullptr) *cut = false;
  std::streambuf* sb = in.rdbuf();
  if (sb == nullptr || !in.good()) {
    in.setstate(std::ios::failbit);
    return false;
  }
  using traits = std::char_traits<char>;
  bool any = false;
  for (;;) {
    const traits::int_type c = sb->sbumpc();
    if (traits::eq_int_type(c, traits::eof())) {
      in.setstate(any ? std::ios::eofbit : std::ios::eofbit | std::ios::failbit);
      return any;
    }
    any = true;
    if (traits::to_char_type(c) == '\n') return true;
    line.push_back(traits::to_char_type(c));
    if (line.size() < max) continue;
    // The bound reached: a line end next ends the line as it is.
    const traits::int_type n = sb->sgetc();
    if (traits::eq_int_type(n, traits::eof())) {
      in.setstate(std::ios::eofbit);
      return true;
    }
    if (traits::to_char_type(n) == '\n') {
      sb->sbumpc();
      return true;
    }
    if (cut != nullptr) *cut = true;
    if (skip_rest) in.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    return true;
  }
}

}  // namespace karvo_runner
