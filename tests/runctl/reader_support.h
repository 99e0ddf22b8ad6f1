// Test support for the input reader: runs READIN (and CONVIN) on a deck
// given as text, in a temporary directory, with the start-up channels opened
// directly.
#pragma once

#include <string>

namespace karvo::test {

struct reader_run {
  int istat = -1;
  std::string runtime;  // content of the runtime file
  std::string results;  // content of the output results file
  std::string dir;      // the temporary directory
};

// Reads the deck with READIN; with convert, also runs CONVIN when READIN
// succeeded. Every channel is closed on return.
reader_run run_reader(const std::string& deck, bool convert = false);

// The content of a file ("" when missing).
std::string slurp(const std::string& path);

// The lines of a text.
std::string line_of(const std::string& text, int n);  // 1-based; "" past the end

// The "READING " lines of a runtime text, each cut to 21 characters
// ("     READING " and the first 8 characters of the heading), one per line.
std::string reading_lines(const std::string& runtime);

}  // namespace karvo::test
