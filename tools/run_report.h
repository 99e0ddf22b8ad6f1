#pragma once

#include <algorithm>
#include <cstdlib>
#include <istream>
#include <string>
#include <vector>

#include "bounded_lines.h"
#include "model/status.h"  // the engine's table of closing messages
#include "runctl/input_text.h"  // how a message shows input text; the line bound
#include "status_file.h"

namespace karvo_runner {

// What the host runner reads from the runtime log and the results report at
// the end of a run, to tell on the terminal what went wrong and what to look
// at. Header-only: the runner is one program.

// The heading line of a fatal-error block in the runtime log and in the
// results report; the block's lines follow it (what was wrong, the section,
// the record and input line, the offending text) up to a blank line.
constexpr const char* FATAL_HEADING = "**** FATAL ERROR ****";

// The text as the engine's fatal block shows an input text: every byte that
// is not printable ASCII (a control byte, DEL, any byte from 0x80 up, the
// 8-bit controls 0x80-0x9F among them) replaced by '?', so that a line quoted
// from a run file, an offending text from the input among them, cannot steer
// the terminal it is printed on.
inline std::string printable(const std::string& s) {
  std::string out = s;
  for (char& c : out) c = karvo::shown_byte(c);
  return out;
}

// True when the line holds nothing but blanks (or a carriage return).
inline bool blank_line(const std::string& s) { return s.find_first_not_of(" \t\r") == std::string::npos; }

// The fatal-error blocks of the runtime log, in file order: each the heading
// line and the lines after it up to the first blank line or the end of the
// file, as they stand (less a carriage return at the end; a line of more
// than MAX_LINE characters cut there).
inline std::vector<std::vector<std::string>> fatal_blocks(std::istream& in) {
  std::vector<std::vector<std::string>> blocks;
  std::string line;
  bool inside = false;
  while (bounded_getline(in, line, karvo::MAX_LINE)) {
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
// repeats within a load case is written once where it first occurs; at the
// end of the case, after an empty line, "** WARNING **  THE WARNING ABOVE
// OCCURRED n TIMES IN THIS CASE: " and the warning's text give its count:
// that line names a warning already counted and adds none (nor do the lines
// of a warning restated before it in the same block, as older reports wrote
// them).
inline int results_warnings(std::istream& in) {
  int count = 0;
  int block_marks = 0;  // warning marks since the last empty line
  std::string line;
  while (bounded_getline(in, line, karvo::MAX_LINE)) {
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

// ---------------------------------------------------------------------------
// The status of a run, told by its closing message: the lines after the
// runtime log's last line of five blanks, which for a failure are the error
// line, the lines of its status and the timing lines. The engine's table of
// closing messages turns those lines back into the status number.

// The lines of a closing message that name the outcome: those before the
// timing lines, less the error line.
inline std::vector<std::string> outcome_lines(const std::vector<std::string>& closing) {
  std::vector<std::string> out;
  const std::string error = squeezed(karvo::ERROR_LINE);
  for (const std::string& l : closing) {
    const std::string s = squeezed(l);
    if (s.rfind("Execution Time", 0) == 0) break;
    if (s != error) out.push_back(s);
  }
  return out;
}

// The soil lookups whose statuses share their closing message name their
// table in the warning that they write to the runtime log before it.
struct lookup_warning {
  int code;
  const char* table;
};
constexpr lookup_warning TWIN_WARNINGS[] = {{24, "THE INPUT PHI CURVE"}, {27, "THE INPUT STRENGTH CURVE, BPHI"}};

// The statuses whose closing message the run's is: the rows of the table
// whose lines begin the outcome lines (the longest such rows; a lost write
// adds the file's name after its row), or the number of a row written for a
// status the table does not hold ("<n>, UNKNOWN CODE"). Twins are told
// apart by the last warning of the runtime log that names one of them.
// Empty when nothing fits.
inline std::vector<int> closing_statuses(const std::vector<std::string>& closing,
                                         const std::vector<std::string>& log) {
  const std::vector<std::string> said = outcome_lines(closing);
  std::vector<int> codes;
  std::size_t best = 0;
  for (const karvo::status_row& r : karvo::status_rows()) {
    std::size_t n = 0;
    while (n < 3 && r.lines[n] != nullptr) ++n;
    if (n == 0 || n > said.size() || n < best) continue;
    bool fits = true;
    for (std::size_t i = 0; i < n && fits; ++i) fits = squeezed(r.lines[i]) == said[i];
    if (!fits) continue;
    if (n > best) codes.clear();
    best = n;
    codes.push_back(r.code);
  }
  if (codes.empty() && !said.empty()) {
    const std::string& s = said[0];
    const std::size_t comma = s.find(", UNKNOWN CODE");
    char* end = nullptr;
    const long v = std::strtol(s.c_str(), &end, 10);
    if (comma != std::string::npos && comma + 14 == s.size() && end == s.c_str() + comma)
      codes.push_back(static_cast<int>(v));
  }
  if (codes.size() < 2) return codes;
  for (std::size_t i = log.size(); i-- > 0;) {
    const std::string s = squeezed(log[i]);
    for (const lookup_warning& w : TWIN_WARNINGS)
      if (s == w.table && std::find(codes.begin(), codes.end(), w.code) != codes.end()) return {w.code};
  }
  return codes;
}

// The line that tells the status of a run that did not complete, e.g.
// "status 923: INPUT DATA FILE: OPTION OUTSIDE ITS VALUES": the status and
// the text of its closing message. Without a closing message the engine's
// result is the status (a run that could not write its runtime log returns
// it) with the text of its row, when it has one. Empty for a completed run
// or a closing message that no status fits.
inline std::string status_line(const std::vector<std::string>& closing, const std::vector<std::string>& log,
                               int result) {
  std::vector<int> codes;
  std::string text;
  if (closing.empty()) {
    if (result == 0) return std::string();
    codes.push_back(result);
    if (const karvo::status_row* r = karvo::find_status_row(result))
      for (const char* l : r->lines)
        if (l != nullptr) text += (text.empty() ? "" : " ") + squeezed(l);
  } else {
    codes = closing_statuses(closing, log);
    if (codes.empty() || (codes.size() == 1 && codes[0] == karvo::ST_OK)) return std::string();
    for (const std::string& l : outcome_lines(closing)) text += (text.empty() ? "" : " ") + l;
  }
  std::string line = "status";
  for (std::size_t i = 0; i < codes.size(); ++i) line += (i == 0 ? " " : " or ") + std::to_string(codes[i]);
  // The row of a status the table does not hold repeats its number.
  const std::string number = std::to_string(codes[0]) + ", ";
  if (text.rfind(number, 0) == 0) text.erase(0, number.size());
  return text.empty() ? line : line + ": " + printable(text);
}

// ---------------------------------------------------------------------------
// The sections read before a fault of the reader. The reader takes each
// heading by its place in the file, so a missing heading shifts every
// section after it: the headings it took, with the lines after them, show
// where the reading went off.

// A section as the reader went through it: its heading line and the line
// after it, with their numbers in the input (first_line 0: the file ends at
// the heading).
struct section_read {
  long line = 0;
  std::string heading;
  long first_line = 0;
  std::string first;
};

// The text without the blanks, tabs and carriage returns that end it.
inline std::string trimmed_end(const std::string& s) {
  const std::size_t e = s.find_last_not_of(" \t\r");
  return e == std::string::npos ? std::string() : s.substr(0, e + 1);
}

// The prefix of a runtime log line that echoes a heading; the title's line
// follows it with "* TITLE AND VERSION".
constexpr const char* READING = "     READING ";
constexpr std::size_t HEADING_WIDTH = 80;  // characters of a heading the reader keeps

// The sections that the runtime log says were read (its "READING " lines
// after the title's), each found in the input lines at or after the second
// line after the previous heading: the reader reads in one pass, after the
// two title lines, and every section holds at least one record line after
// its heading. A heading not found ends the list.
inline std::vector<section_read> sections_read(const std::vector<std::string>& log,
                                               const std::vector<std::string>& input) {
  std::vector<section_read> found;
  std::size_t next = 2;  // index of the first input line a heading may be
  bool title_seen = false;
  for (const std::string& l : log) {
    if (l.rfind(READING, 0) != 0) continue;
    const std::string heading = trimmed_end(l.substr(std::string(READING).size()));
    if (!title_seen) {
      title_seen = heading == "* TITLE AND VERSION";
      continue;
    }
    std::size_t i = next;
    while (i < input.size() && trimmed_end(input[i].substr(0, HEADING_WIDTH)) != heading) ++i;
    if (i >= input.size()) break;
    section_read s;
    s.line = static_cast<long>(i) + 1;
    s.heading = trimmed_end(input[i]);
    if (i + 1 < input.size()) {
      s.first_line = s.line + 1;
      s.first = trimmed_end(input[i + 1]);
    }
    found.push_back(s);
    next = i + 2;
  }
  return found;
}

// The section and input line of a fatal block of the reader ("IN THE INPUT
// DATA FILE, SECTION name", "INPUT LINE n: ..."); false for a block of
// another kind.
inline bool reader_fault(const std::vector<std::string>& block, std::string& section, long& line) {
  const std::string in_section = "IN THE INPUT DATA FILE, SECTION ";
  const std::string input_line = "INPUT LINE ";
  section.clear();
  line = 0;
  for (const std::string& l : block) {
    const std::string s = squeezed(l);
    if (s.rfind(in_section, 0) == 0) section = s.substr(in_section.size());
    // The first such line is the fault's; a later one may name another place.
    if (s.rfind(input_line, 0) == 0 && line == 0) line = std::strtol(s.c_str() + input_line.size(), nullptr, 10);
  }
  return !section.empty() && line > 0;
}

// True when the fatal block of the reader is the end of the file ("INPUT LINE
// n: END OF FILE ..."): the file ends where a line was still to be read.
inline bool end_of_file_fault(const std::vector<std::string>& block) {
  const std::string input_line = "INPUT LINE ";
  for (const std::string& l : block) {
    const std::string s = squeezed(l);
    if (s.rfind(input_line, 0) != 0) continue;
    const std::size_t colon = s.find(": ");
    return colon != std::string::npos && s.compare(colon + 2, 11, "END OF FILE") == 0;
  }
  return false;
}

// The place of a missing section that the reader's block names ("INPUT LINE
// n NAMES A LATER SECTION THAN name, WHOSE HEADING IT WAS TAKEN FOR: ..."):
// n, with the section's name; 0 when the block names none.
inline long missing_section_place(const std::vector<std::string>& block, std::string& name) {
  const std::string input_line = "INPUT LINE ";
  const std::string later = " NAMES A LATER SECTION THAN ";
  name.clear();
  for (const std::string& l : block) {
    const std::string s = squeezed(l);
    if (s.rfind(input_line, 0) != 0) continue;
    const std::size_t at = s.find(later);
    const std::size_t end = s.find(", WHOSE HEADING", at);
    if (at == std::string::npos || end == std::string::npos) continue;
    name = s.substr(at + later.size(), end - at - later.size());
    return std::strtol(s.c_str() + input_line.size(), nullptr, 10);
  }
  return 0;
}

}  // namespace karvo_runner
