// The report state and the messages of a failed load step.
#include "model/reportstate.h"

#include <cstdlib>
#include <utility>

#include "model/runstate.h"

namespace karvo {

report_state REPST;
failed_step_report FAILED_STEP;

bool report_state::last_reached_no_state() const {
  // atoi reads the leading number and ignores the text after it; an empty line gives 0, so the
  // answer is false before any status is stored.
  const int code = std::atoi(last_status.c_str());
  return code == 3 || code == 6 || code == 7;
}

void failed_step_report::keep(std::vector<std::string> lines, bool counted, bool results) {
  // Blocks match on their lines alone, so a repeat keeps the flags of its first occurrence.
  for (block& b : blocks)
    if (b.lines == lines) {
      ++b.times;
      return;
    }
  blocks.push_back({std::move(lines), counted, results, 1});
}

void failed_step_report::clear() {
  blocks.clear();
  records.clear();
  records_to_results = false;
  diverged = false;
  summary.clear();
}

bool held_by_attempt() { return FAILED_STEP.open && RUN.IPHASE == 0; }

}  // namespace karvo
