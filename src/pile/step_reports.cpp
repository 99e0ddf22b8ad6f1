// Messages of a failed load step and the notes of states reached in part
// (see step_reports.h).
#include "pile/step_reports.h"

#include <utility>

#include "model/capresults.h"
#include "model/casestate.h"
#include "model/files.h"
#include "model/input.h"
#include "model/options.h"
#include "model/pilestate.h"
#include "model/reportstate.h"
#include "model/status.h"
#include "model/units.h"
#include "pile/head_response.h"
#include "runctl/channels.h"
#include "runctl/format_items.h"
#include "soil/soil.h"

namespace karvo {

namespace {

// The close of a limit warning that has a state before the limit, and its
// words when the first load step met the limit.
constexpr const char* STATE_BEFORE = "THE STATE REPORTED IS THE LAST ONE ON THE PATH BEFORE IT";
constexpr const char* NO_STATE_BEFORE = "NO STATE ON THE PATH BEFORE IT WAS REACHED";
// Pile groups named one by one in the warning of no state reached.
constexpr int NAMED_GROUPS = 5;

const std::string WARN = "     ** WARNING **  ";

// A plain case or combination, whose results report tells the stepping.
bool plain_results() { return CASEST.KEST < 1 && CASEST.IPUSH <= 0; }

// The model's short length unit, trimmed.
std::string short_length_unit() {
  std::string u(UNITS.UNLEN2.c, UNITS.UNLEN2.length());
  while (!u.empty() && u.front() == ' ') u.erase(u.begin());
  while (!u.empty() && u.back() == ' ') u.pop_back();
  return u;
}

// Lines naming the groups whose axial curve lacks a side that the piles of
// the failed step passed: pullout true the pull-out side (no point below zero
// displacement), else the bearing side (none above zero).
void missing_side(std::vector<std::string>& out, bool pullout) {
  std::vector<std::string> named;
  int more = 0;
  const std::string unit = short_length_unit();
  for (int g = 1; g <= OPT.NPILE; ++g) {
    double first = 0.0, last = 0.0;
    if (!axial_curve_ends(g, first, last)) continue;
    const double end = pullout ? first : last;
    if (pullout ? end < 0.0 : end > 0.0) continue;
    if (int(named.size()) >= NAMED_GROUPS) {
      ++more;
      continue;
    }
    named.push_back(fmt_x(20) + "THE AXIAL CURVE OF PILE GROUP" + fmt_i(5, g) + " HAS NO " +
                    (pullout ? "PULL OUT" : "BEARING") + " SIDE: ITS " + (pullout ? "FIRST" : "LAST") +
                    " POINT IS AT A DISPLACEMENT OF" + fmt_e(12, 4, end) + (unit.empty() ? "" : " " + unit));
  }
  if (named.empty()) return;
  out.push_back(fmt_x(20) + (pullout ? "PILES WERE PULLED PAST THE FIRST POINT" : "PILES WERE PUSHED PAST THE LAST POINT") +
                " OF THEIR AXIAL CURVES, WHERE THEY CARRY NOTHING, AND");
  out.insert(out.end(), named.begin(), named.end());
  if (more > 0) out.push_back(fmt_x(20) + "(AND THAT OF" + fmt_i(5, more) + " OTHER PILE GROUPS)");
  out.push_back(fmt_x(20) + (pullout ? "GIVE THE CURVE POINTS OF NEGATIVE DISPLACEMENT: THE PILE'S RESISTANCE TO PULL OUT"
                                     : "GIVE THE CURVE POINTS OF POSITIVE DISPLACEMENT: THE PILE'S RESISTANCE IN BEARING"));
}

}  // namespace

failed_step_scope::failed_step_scope() {
  FAILED_STEP.clear();
  FAILED_STEP.open = true;
}

failed_step_scope::~failed_step_scope() { FAILED_STEP.open = false; }

void failed_step_clear() { FAILED_STEP.clear(); }

void failed_step_block(std::vector<std::string> lines, bool counted) {
  FAILED_STEP.keep(std::move(lines), counted, true);
}

void failed_step_warning(std::vector<std::string> text, bool reached) {
  if (text.empty()) return;
  if (!reached)
    for (std::string& l : text) {
      const std::size_t at = l.find(STATE_BEFORE);
      if (at != std::string::npos) l.replace(at, std::string(STATE_BEFORE).size(), NO_STATE_BEFORE);
    }
  std::vector<std::string> block = {"", "", WARN + text[0]};
  for (std::size_t i = 1; i < text.size(); ++i) block.push_back(fmt_x(20) + text[i]);
  block.push_back("");
  for (const std::string& l : block) chan_line(LURUN, l);
  chan_flush(LURUN);
  FAILED_STEP.keep(std::move(block), false, plain_results());
}

void failed_step_write(int lu, bool point) {
  for (const failed_step_report::block& b : FAILED_STEP.blocks)
    if (point || b.results)
      for (const std::string& l : b.lines) chan_line(lu, l);
}

void diverged_records_heading() {
  if (!FAILED_STEP.diverged) return;
  for (int lu : {LURES, LURUN}) {
    chan_line(lu, "");
    chan_line(lu, fmt_x(20) + "  " + DIVERGED_RECORDS);
  }
}

void failed_step_flush() {
  for (const failed_step_report::block& b : FAILED_STEP.blocks) {
    if (!b.results) continue;
    if (b.counted)
      for (int i = 0; i < b.times; ++i) worker_block(LURES, b.lines);
    else
      for (const std::string& l : b.lines) chan_line(LURES, l);
  }
  FAILED_STEP.blocks.clear();
}

namespace {

// The lines of the warning that no state was reached (no_state_warning).
std::vector<std::string> no_state_lines() {
  std::vector<std::string> w = {
      "", WARN + "NO STATE WAS REACHED: EVERY ATTEMPT OF THE FIRST LOAD STEP FAILED, DOWN TO THE SMALLEST INCREMENT,",
      fmt_x(20) + "AND NO RESULTS ARE REPORTED"};
  if (PILEST.NWPULL.load() > 0) missing_side(w, true);
  if (PILEST.NWBEAR.load() > 0) missing_side(w, false);
  w.push_back("");
  return w;
}

}  // namespace

namespace {

// The reason the failed step ended and what to try (FAILED_STEP.summary), on
// the summary report.
void summary_lines() {
  for (const std::string& l : FAILED_STEP.summary) chan_line(LUSUM, fmt_x(20) + l);
}

}  // namespace

void no_state_warning() {
  std::vector<std::string> w = no_state_lines();
  for (int lu : {LURES, LURUN}) {
    if (lu == LURES && !plain_results()) continue;
    for (const std::string& l : w) chan_line(lu, l);
  }
  // The summary report, which most users read, says it too, with why and
  // what to try.
  if (plain_results()) {
    if (!w.empty() && w.back().empty()) w.pop_back();
    for (const std::string& l : w) chan_line(LUSUM, l);
    summary_lines();
    chan_line(LUSUM, "");
  }
  chan_flush(LURUN);
}

void pushover_no_state_note(int ip, double pf, const char* why) {
  const std::string head = fmt_x(4) + "   N:" + fmt_i(5, ip) + "  FACTOR :" + fmt_f(10, 4, pf);
  for (int lu : {LUSUM, LURES}) {
    chan_line(lu, "");
    chan_line(lu, head);
    chan_line(lu, "    ** SOLUTION NOT ACHIEVED ");
    chan_line(lu, std::string("    ** ") + why);
  }
  summary_lines();
  for (const std::string& l : no_state_lines()) chan_line(LURES, l);
  // The data file's block of the point, marked as one without a state.
  chan_line(LUDATA, fmt_x(4) + "   -1" + head.substr(4));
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
