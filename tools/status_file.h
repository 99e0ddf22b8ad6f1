#pragma once

#include <cctype>
#include <istream>
#include <string>
#include <vector>

#include "bounded_lines.h"
#include "runctl/input_text.h"  // the line bound

namespace karvo_runner {

// The status file of a run, as the host runner reads it. The engine writes,
// per load case and combination, a heading at the start of the line
// ("LOAD CASE :     1", "LOAD COMB. :     2"), then for each analysis of it (a
// load level, a pushover point, a degree of freedom of a flexibility run, a
// plate analysis) an indented sub-heading and a code line: blanks, the code,
// one blank and its text. The lines are read by that form alone, so any code
// line under any heading counts. Header-only: the runner is one program.

// Codes of an analysis that reached its full solution: 1, and 10, a level of
// a stiffness target iteration that the next iteration refines.
constexpr int SOLVED = 1;
constexpr int TARGET_LEVEL = 10;
// Codes of an analysis that the input asks not to run: 5, a degree of
// freedom of a flexibility run with no applied force, and 9, a load case or
// combination marked to be skipped. Neither is a failure.
constexpr int ZERO_FORCE_SKIPPED = 5;
constexpr int NOT_PERFORMED = 9;

// The text with its surrounding blanks removed and every inner run of blanks
// made one blank.
inline std::string squeezed(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == ' ' || c == '\t' || c == '\r') {
      if (!out.empty() && out.back() != ' ') out += ' ';
    } else {
      out += c;
    }
  }
  if (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// The code of a code line (blanks, digits, then a blank or the end), or -1.
inline int status_code(const std::string& line) {
  std::size_t i = line.find_first_not_of(' ');
  if (i == 0 || i == std::string::npos || !std::isdigit(static_cast<unsigned char>(line[i]))) return -1;
  long code = 0;
  for (; i < line.size() && std::isdigit(static_cast<unsigned char>(line[i])); ++i) {
    code = code * 10 + (line[i] - '0');
    if (code > 99999) return -1;
  }
  if (i < line.size() && line[i] != ' ') return -1;
  return static_cast<int>(code);
}

// The name of a heading "WORDS : NUMBER" in lower case ("load case 1"), or
// the heading itself when it has no number.
inline std::string heading_name(const std::string& line) {
  std::string name = squeezed(line);
  const std::size_t colon = name.rfind(" : ");
  if (colon != std::string::npos) {
    const std::string number = name.substr(colon + 3);
    if (!number.empty() && number.find_first_not_of("0123456789") == std::string::npos)
      name = name.substr(0, colon) + " " + number;
  }
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name;
}

// A sub-heading of a trial of a stiffness level's target search
// ("STIFFNESS ESTIMATION, ITER : n FACTOR : f"). The level's result is its
// last trial; the trials before it are steps of the search, whose status
// lines say how far each went, not whether the level was reached.
inline bool is_target_trial(const std::string& line) {
  const std::string s = squeezed(line);
  return s.find(" ITER : ") != std::string::npos || s.rfind("ITER : ", 0) == 0;
}

// One line per load case or combination of the status file with an analysis
// that ended without its full solution: "load case 1: 7 SINGULAR STIFFNESS
// MATRIX", the status line of its first such analysis, followed by the count
// when there are more. A stiffness level counts as one analysis, told by
// its last trial. Returns false when the file cannot be read.
inline bool unsolved_cases(std::istream& in, std::vector<std::string>& found) {
  if (!in) return false;
  struct heading {
    std::string name, first;
    int unsolved = 0, analyses = 0;
  };
  std::vector<heading> seen;
  std::string line;
  bool title_next = false;
  // The code line of the latest trial of a target search, counted once the
  // search is over (another sub-heading or heading, or the end of the file).
  bool in_trial = false;
  std::string trial;
  auto count = [&](const std::string& code_line) {
    if (seen.empty()) seen.push_back({"run", "", 0, 0});
    heading& h = seen.back();
    ++h.analyses;
    const int code = status_code(code_line);
    if (code == SOLVED || code == TARGET_LEVEL || code == ZERO_FORCE_SKIPPED || code == NOT_PERFORMED) return;
    if (h.unsolved++ == 0) h.first = squeezed(code_line);
  };
  auto level_over = [&]() {
    if (!trial.empty()) count(trial);
    trial.clear();
  };
  while (bounded_getline(in, line, karvo::MAX_LINE)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // The run's banner is followed by the title line of the input.
    if (title_next) {
      title_next = false;
      continue;
    }
    if (squeezed(line) == "COMPUTATION RESULTS") {
      title_next = true;
      continue;
    }
    if (!line.empty() && line[0] != ' ') {
      level_over();
      in_trial = false;
      seen.push_back({heading_name(line), "", 0, 0});
      continue;
    }
    const int code = status_code(line);
    if (code < 0) {  // a sub-heading of the next analysis
      if (is_target_trial(line)) {
        trial.clear();  // the trial before was a step of the search
        in_trial = true;
      } else {
        level_over();
        in_trial = false;
      }
      continue;
    }
    if (in_trial) trial = line;
    else count(line);
  }
  level_over();
  for (const heading& h : seen) {
    if (h.unsolved == 0) continue;
    std::string s = h.name + ": " + h.first;
    if (h.unsolved > 1)
      s += " (" + std::to_string(h.unsolved) + " of its " + std::to_string(h.analyses) + " analyses unsolved)";
    found.push_back(s);
  }
  return !in.bad();
}

}  // namespace karvo_runner
