// Messages of a failed load step and the notes of states reached in part
// (see step_reports.h).
#include "pile/step_reports.h"

#include <utility>

#include "model/capresults.h"
#include "model/files.h"
#include "model/input.h"
#include "model/pilestate.h"
#include "model/status.h"
#include "runctl/channels.h"
#include "runctl/format_items.h"
#include "soil/soil.h"

namespace karvo {

failed_step_report FAILED_STEP;

void failed_step_clear() {
  FAILED_STEP.blocks.clear();
  FAILED_STEP.records.clear();
  FAILED_STEP.records_to_results = false;
}

void failed_step_block(std::vector<std::string> lines, bool counted) {
  for (failed_step_report::block& b : FAILED_STEP.blocks)
    if (b.lines == lines) {
      ++b.times;
      return;
    }
  FAILED_STEP.blocks.push_back({std::move(lines), counted, 1});
}

void failed_step_write(bool counting) {
  for (const failed_step_report::block& b : FAILED_STEP.blocks) {
    if (counting && b.counted)
      for (int i = 0; i < b.times; ++i) worker_block(LURES, b.lines);
    else
      for (const std::string& l : b.lines) chan_line(LURES, l);
  }
}

void failed_step_flush() {
  failed_step_write(true);
  FAILED_STEP.blocks.clear();
}

bool read_pile_records(int n, int width, std::vector<std::string>& out) {
  out.clear();
  if (n <= 0) return true;
  if (!chan_open(LUMSG, FILES.FNMSG, open_kind::keep)) return false;
  bool whole = true;
  std::string line;
  for (int i = 0; i < 3 * n; ++i) {
    if (!chan_getline(LUMSG, line)) {
      whole = false;
      break;
    }
    line.resize(std::size_t(width), ' ');
    out.push_back(line);
  }
  chan_close(LUMSG);
  return whole;
}

void buffered_pass(const std::function<void()>& pass, int& istat) {
  PILEST.NWBEAR.store(0);
  PILEST.NWPULL.store(0);
  PILEST.NWTORS.store(0);
  if (!chan_open(LUMSG, FILES.FNMSG, open_kind::emptied)) {
    if (istat == 0) istat = ST_MSG_BUFFER_FILE;
    pass();
    return;
  }
  PILEST.KWBUF = 1;
  pass();
  PILEST.KWBUF = 0;
  chan_close(LUMSG);
}

void soil_movement_at(double t) {
  for (int i = 1; i <= INPUT.NSMPT; ++i) {
    INPUT.SMPY(i) = INPUT.SMPCY(i) * t;
    INPUT.SMPZ(i) = INPUT.SMPCZ(i) * t;
  }
}

void envelope_partial_member(int number, double tconv) { CAPRES.PARTIAL.push_back({number, tconv}); }

std::vector<std::string> envelope_partial_note(int kind) {
  std::vector<std::string> out;
  if (CAPRES.PARTIAL.empty()) return out;
  out.push_back("     ** WARNING **  THIS ENVELOPE HOLDS RESULTS FOR PART OF THE LOAD OF");
  for (const cap_results::partial_member& m : CAPRES.PARTIAL)
    out.push_back(fmt_x(20) + (kind == 1 ? "LOAD CASE " : "LOAD COMB ") + fmt_i(5, m.number) +
                  ": RESULTS ARE FOR " + fmt_f(8, 2, 100.0 * m.tconv) + "% OF THE TOTAL LOAD");
  return out;
}

void envelope_partial_log(int kind, const std::string& number, const std::string& which) {
  const std::vector<std::string> note = envelope_partial_note(kind);
  if (note.empty()) return;
  chan_line(LURUN, "");
  chan_line(LURUN, "     " + number + "  " + which);
  for (const std::string& l : note) chan_line(LURUN, l);
  chan_flush(LURUN);
}

}  // namespace karvo
