// Test support for the input reader: runs READIN (and CONVIN) on a deck
// given as text, in a temporary directory, with the start-up channels opened
// directly.
#pragma once

#include <cstdint>
#include <string>

namespace karvo::test {

struct reader_run {
  int istat = -1;
  std::string runtime;  // content of the runtime file
  std::string results;  // content of the output results file
  std::string dir;      // the temporary directory
  bool curve_open = false, curve_unformatted = false;  // curve export channel after READIN
};

// Reads the deck with READIN; with convert, also runs CONVIN when READIN
// succeeded. Every channel is closed on return; the working tables that the
// reader writes stay allocated until the next call.
// With hole > 0 the input file is extended by that many bytes without
// storage (a sparse tail of zero bytes and no line end), and removed after
// the reading.
reader_run run_reader(const std::string& deck, bool convert = false, std::uintmax_t hole = 0);

// Releases the working tables that run_reader leaves allocated (for their
// values to be inspected), before a whole run allocates the full catalogue.
void release_reader_tables();

// The content of a file ("" when missing).
std::string slurp(const std::string& path);

// The lines of a text.
std::string line_of(const std::string& text, int n);  // 1-based; "" past the end

// The "READING " lines of a runtime text, each cut to 21 characters
// ("     READING " and the first 8 characters of the heading), one per line.
std::string reading_lines(const std::string& runtime);

}  // namespace karvo::test

namespace karvo::test {

// A small valid deck built from the 24 option integers. Headings are
// "S02 ...", "S03 ..." by section number so the READING lines name the
// sections present. Section bodies can be replaced by the caller.
struct deck_spec {
  int opt[25] = {0, 1, 3};  // opt[1..24]; IUNITS 1, NDIM 3 by default
  int nsect = 1;            // NSECT of section 10 (default body: that many constant elastic sections)
  std::string cap_extra;        // records after the cap record (for KCAPEMB / NPLATE)
  std::string predefined;       // predefined movement record (KREDF 3, 4)
  std::string s10;              // body of section 10 when set (replaces the default)
  std::string s18, s19, s20;    // bodies of sections 18 to 20 when set
  std::string tail;             // text after the last section
};
std::string make_deck(const deck_spec& d);

}  // namespace karvo::test
