#pragma once

#include <cstdlib>
#include <string>

#include "status_file.h"

namespace karvo_runner {

// The host runner's reading of the progress file. The engine rewrites the
// file for every message: a message is one or more lines closed by an empty
// line. The group analyses post, per iteration of a load step, line 1 naming
// the case or combination and the processors in use ("- ANALYSIS FOR LOAD
// CASE   1/  3 (  2/  8 proc.)") and line 2 the step ("[DOF: i/ j |
// POINT: i/ j] STEP: n TCUR: t ITERATION: k"); the three-dimensional analysis
// also posts at the end of each step ("STEP: n TCUR: t COMPLETED", t the load
// fraction reached) and after its last step ("STEP: n COMPLETED"). A step
// that fails is made again under the same number with half the increment,
// hence a smaller TCUR; a failed step's end message repeats the step number
// and fraction of the last completed step. The runner samples the file, so
// any message may be missed: the steps completed are read from the runtime
// log instead (log_steps.h), which keeps them all.
//
// progress_view follows the sampled messages of one run for the line that
// shows the latest one, and tells whether the step of the latest message is
// being made again after a halving of its increment. Header-only: the runner
// is one program.

// A whole message read from the file: its first two lines, or false when the
// text is not a whole message (a message being written).
inline bool read_message(const std::string& text, std::string& line1, std::string& line2) {
  if (text.size() < 2 || text.compare(text.size() - 2, 2, "\n\n") != 0) return false;
  std::size_t at = 0;
  line1.clear();
  line2.clear();
  // Line 1 is the first line that is not blank; line 2 the one after it.
  while (at < text.size()) {
    const std::size_t end = text.find('\n', at);
    std::string l = text.substr(at, end - at);
    at = end + 1;
    if (!l.empty() && l.back() == '\r') l.pop_back();
    if (line1.empty()) {
      if (l.find_first_not_of(' ') != std::string::npos) line1 = l;
      continue;
    }
    line2 = l;
    break;
  }
  return !line1.empty();
}

class progress_view {
 public:
  // Takes the next sampled message.
  void take(const std::string& line1, const std::string& line2) {
    const std::string l2 = squeezed(line2);
    text_ = compact(squeezed(line1) + (l2.empty() ? "" : " " + l2));
    short_text_ = compact(analysis_of(line1) + (l2.empty() ? "" : " " + l2));
    halved_note_ = false;
    step_msg m;
    if (!parse(l2, m)) return;  // a message of the case loop or of the start
    const std::string key = analysis_of(line1) + "|" + l2.substr(0, l2.find("STEP:"));
    if (key != key_) {
      key_ = key;
      new_analysis();
    }
    if (m.kind == step_kind::after_loop) {
      new_analysis();  // the next analysis under the same heading starts afresh
      return;
    }
    if (m.kind == step_kind::end_of_step) return;
    // An iteration. A step number below the current one, or the current one
    // at a larger fraction, starts another analysis under the same heading; at
    // a smaller fraction it is the step made again with a halved increment.
    if (step_ > 0 && (m.step < step_ || (m.step == step_ && m.tcur > tcur_))) new_analysis();
    if (m.step == step_) {
      if (m.tcur < tcur_) {
        ++halvings_;
        tcur_ = m.tcur;
      }
      halved_note_ = halvings_ > 0;
      return;
    }
    step_ = m.step;
    tcur_ = m.tcur;
    halvings_ = 0;
  }

  // The message on one line: its runs of blanks made one, none after a
  // slash or an opening parenthesis ("CASE 1/3 (2/8 proc.) STEP: 4 ...").
  const std::string& text() const { return text_; }
  // The same without the processors in use, for a narrow line.
  const std::string& short_text() const { return short_text_; }
  // Times the step of the last message has been made again after a halving
  // of its increment, as far as the samples show (0 when the last message
  // was not an iteration of a step made again).
  int halvings() const { return halved_note_ ? halvings_ : 0; }

 private:
  enum class step_kind { iteration, end_of_step, after_loop };
  struct step_msg {
    step_kind kind = step_kind::iteration;
    int step = 0;
    double tcur = 0.0;
  };
  static std::string compact(const std::string& s) {
    std::string out;
    for (char c : s)
      if (!(c == ' ' && !out.empty() && (out.back() == '/' || out.back() == '('))) out += c;
    return out;
  }

  // Line 1 less the processor count, which rises while an analysis goes on.
  static std::string analysis_of(const std::string& line1) {
    const std::string s = squeezed(line1);
    const std::size_t open = s.rfind(" (");
    return open != std::string::npos && s.find("proc.)", open) != std::string::npos ? s.substr(0, open) : s;
  }

  // The step, load fraction and moment of a line 2; false when it names no
  // step.
  static bool parse(const std::string& l2, step_msg& m) {
    const std::size_t s = l2.find("STEP:");
    if (s == std::string::npos) return false;
    char* end = nullptr;
    const long n = std::strtol(l2.c_str() + s + 5, &end, 10);
    if (end == l2.c_str() + s + 5 || n < 1 || n > 1000000) return false;
    m.step = static_cast<int>(n);
    const std::size_t t = l2.find("TCUR:", s);
    const bool has_t = t != std::string::npos;
    if (has_t) {
      m.tcur = std::strtod(l2.c_str() + t + 5, &end);
      if (end == l2.c_str() + t + 5) return false;
    }
    if (l2.find("ITERATION:", s) != std::string::npos) {
      if (!has_t) return false;
      m.kind = step_kind::iteration;
    } else if (l2.find("COMPLETED", s) != std::string::npos) {
      m.kind = has_t ? step_kind::end_of_step : step_kind::after_loop;
    } else {
      return false;
    }
    return true;
  }

  void new_analysis() {
    step_ = 0;
    tcur_ = 0.0;
    halvings_ = 0;
  }

  std::string text_, short_text_;
  std::string key_;          // the analysis: line 1 less processors, line 2 before "STEP:"
  int step_ = 0;             // step of the latest iteration seen (0: none yet)
  double tcur_ = 0.0;        // its load fraction
  int halvings_ = 0;         // times that step was seen made again
  bool halved_note_ = false;
};

}  // namespace karvo_runner
