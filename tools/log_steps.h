#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "status_file.h"

namespace karvo_runner {

// The load steps that a run completed, read from its runtime log as it
// grows. The progress file holds only the latest message, so a reader that
// samples it misses most ends of steps; the runtime log keeps every line.
// The group analyses write there, for every attempt of a load step, the line
// "STEP n, TCUR t, DTCUR d" (t the load fraction the attempt goes to; a step
// made again after a halving keeps its number n at a smaller t), and for an
// attempt that converged and was kept, "STEP n ACCEPTED AT ITERATION ...".
// Above them stand the headings of the case loop: "LOAD CASE : n" or
// "LOAD COMB. : n", and for the analyses of a point plan
// "INCREMENTAL/PUSHOVER ANALYSIS, POINT : i/ m FACTOR : f",
// "STIFFNESS ESTIMATION, POINT : i/ m FACTOR : f" with its target iterations
// "STIFFNESS ESTIMATION, ITER : k FACTOR : f", "DOF : i POINT : j" of a
// flexibility run, and "ANALYSIS DUE TO TOTAL LOAD" of the analysis after an
// estimation.
//
// log_steps takes the text appended to the log, in pieces cut anywhere (a
// line may arrive in parts), and gives one line per accepted step, in the
// log's order, each once: "LOAD CASE 1, STEP 10 COMPLETED, TCUR 0.8500",
// "LOAD COMB. 2, POINT 3/8, STEP 1 COMPLETED, TCUR 1.0000". What it gives
// depends on the text alone, not on how it was cut. Header-only: the runner
// is one program.
class log_steps {
 public:
  // Takes the next piece of the log; returns the lines of the steps
  // accepted in the lines it completes.
  std::vector<std::string> feed(const std::string& piece) {
    std::vector<std::string> done;
    for (char c : piece) {
      if (c != '\n') {
        // A log line of ours is short; a longer one is read as its start.
        if (line_.size() < MAX_KEPT) line_ += c;
        continue;
      }
      take(squeezed(line_), done);
      line_.clear();
    }
    return done;
  }

 private:
  static constexpr std::size_t MAX_KEPT = 256;  // characters of a line kept

  static bool starts(const std::string& s, const char* with, std::string& rest) {
    const std::string w = with;
    if (s.compare(0, w.size(), w) != 0) return false;
    rest = s.substr(w.size());
    return true;
  }

  // The number that opens s (digits only), or an empty text.
  static std::string leading_number(const std::string& s) {
    std::size_t n = 0;
    while (n < s.size() && s[n] >= '0' && s[n] <= '9') ++n;
    return s.substr(0, n);
  }

  // "i/ m" of a point heading, its blanks removed: the text before " FACTOR".
  static std::string point_of(const std::string& rest) {
    std::string p;
    for (char c : rest.substr(0, rest.find(" FACTOR")))
      if (c != ' ') p += c;
    return p;
  }

  void take(const std::string& s, std::vector<std::string>& done) {
    std::string rest;
    if (starts(s, "LOAD CASE : ", rest) || starts(s, "LOAD COMB. : ", rest)) {
      analysis_ = s.substr(0, s.find(" : ")) + " " + leading_number(rest);
      point_.clear();
      level_.clear();
      step_.clear();
    } else if (starts(s, "INCREMENTAL/PUSHOVER ANALYSIS, POINT : ", rest) ||
               starts(s, "STIFFNESS ESTIMATION, POINT : ", rest)) {
      point_ = "POINT " + point_of(rest);
      level_.clear();
    } else if (starts(s, "STIFFNESS ESTIMATION, ITER : ", rest)) {
      level_ = "ITER " + leading_number(rest);
    } else if (starts(s, "DOF : ", rest)) {
      const std::size_t at = rest.find(" POINT : ");
      point_ = "DOF " + leading_number(rest);
      if (at != std::string::npos) point_ += " POINT " + leading_number(rest.substr(at + 9));
      level_.clear();
    } else if (s == "ANALYSIS DUE TO TOTAL LOAD") {
      point_.clear();
      level_.clear();
    } else if (starts(s, "STEP ", rest)) {
      const std::string n = leading_number(rest);
      if (n.empty()) return;
      std::string t;
      if (starts(rest.substr(n.size()), ", TCUR ", t)) {  // an attempt
        step_ = n;
        tcur_ = t.substr(0, t.find(','));
      } else if (rest.compare(n.size(), 9, " ACCEPTED") == 0 && n == step_) {
        const std::string within = point_ + (point_.empty() || level_.empty() ? "" : " ") + level_;
        std::string line;
        for (const std::string& part : {analysis_, within})
          if (!part.empty()) line += part + ", ";
        done.push_back(line + "STEP " + n + " COMPLETED, TCUR " + tcur_);
        step_.clear();
      }
    }
  }

  std::string line_;      // the line being read (its first MAX_KEPT characters)
  std::string analysis_;  // "LOAD CASE 1", "LOAD COMB. 2"
  std::string point_;     // "POINT 3/8", "DOF 2 POINT 1", or empty
  std::string level_;     // "ITER 2" of a stiffness target iteration, or empty
  std::string step_;      // number of the step being attempted (empty: none)
  std::string tcur_;      // the load fraction it goes to, as the log prints it
};

}  // namespace karvo_runner
