#pragma once

#include <istream>
#include <string>
#include <vector>

#include "status_file.h"

namespace karvo_runner {

// What the host runner reads from the runtime log and the results report at
// the end of a run, to tell on the terminal what went wrong and what to look
// at. Header-only: the runner is one program.

// The heading line of a fatal-error block in the runtime log and in the
// results report; the block's lines follow it (what was wrong, the section,
// the record and input line, the offending text) up to a blank line.
constexpr const char* FATAL_HEADING = "**** FATAL ERROR ****";

// The text with every control character (a byte below 32, or 127) replaced
// by '?', so that a line quoted from a run file, an offending text from the
// input among them, cannot steer the terminal it is printed on.
inline std::string printable(const std::string& s) {
  std::string out = s;
  for (char& c : out) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7f) c = '?';
  }
  return out;
}

// True when the line holds nothing but blanks (or a carriage return).
inline bool blank_line(const std::string& s) { return s.find_first_not_of(" \t\r") == std::string::npos; }

// The fatal-error blocks of the runtime log, in file order: each the heading
// line and the lines after it up to the first blank line or the end of the
// file, as they stand (less a carriage return at the end).
inline std::vector<std::vector<std::string>> fatal_blocks(std::istream& in) {
  std::vector<std::vector<std::string>> blocks;
  std::string line;
  bool inside = false;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.find("FATAL") != std::string::npos && squeezed(line) == FATAL_HEADING) {
      blocks.push_back({line});
      inside = true;
    } else if (inside && !blank_line(line)) {
      blocks.back().push_back(line);
    } else {
      inside = false;
    }
  }
  return blocks;
}

// True when the line holds a warning mark, in one of the forms the engine
// writes: "** WARNING **  text", the heading "**** WARNING ****" over its
// text lines, "WARNING : text", or a dashed heading ("----WARNING----",
// "WARNING-------text").
inline bool warning_mark(const std::string& line) {
  if (line.find("WARNING") == std::string::npos) return false;  // most lines of a long report
  const std::string s = squeezed(line);
  return s.rfind("** WARNING **", 0) == 0 || s == "**** WARNING ****" || s.rfind("WARNING : ", 0) == 0 ||
         s.find("-WARNING-") != std::string::npos || s.rfind("WARNING-", 0) == 0;
}

// The closing line of a warning that repeated within a load case.
constexpr const char* REPEAT_TEXT = "THE WARNING ABOVE OCCURRED";

// The number of warnings in the results report: a warning is a message of
// one or more lines of which one holds the warning mark. A warning that
// repeats within a load case is written once where it first occurs and once
// more at the end of the case, as its lines (less the empty ones, after one
// empty line) followed by "** WARNING **  THE WARNING ABOVE OCCURRED n TIMES
// IN THIS CASE": that closing block restates a warning already counted and
// adds none.
inline int results_warnings(std::istream& in) {
  int count = 0;
  int block_marks = 0;  // warning marks since the last empty line
  std::string line;
  while (std::getline(in, line)) {
    if (blank_line(line)) {
      block_marks = 0;
      continue;
    }
    if (!warning_mark(line)) continue;
    if (line.find(REPEAT_TEXT) != std::string::npos) {
      // The restatement of a repeated warning: its own marks were counted
      // as they were read; take them back.
      count -= block_marks;
      block_marks = 0;
      continue;
    }
    ++count;
    ++block_marks;
  }
  return count;
}

}  // namespace karvo_runner
