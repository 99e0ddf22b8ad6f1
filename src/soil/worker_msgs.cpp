// Statuses and message blocks of pile solutions on worker threads, merged in
// pile-group order after the parallel loop, in the worker state WORKER.
//
// Each group's slot is written only by the thread that solves the group; the
// slots are sized on the main thread before the loop (worker_begin) and read
// on the main thread after it. A warning is a failure path: its lines are
// kept in memory only when one is written.
#include <omp.h>

#include <string>
#include <vector>

#include "model/files.h"
#include "model/reportstate.h"
#include "model/workerstate.h"
#include "runctl/channels.h"
#include "runctl/format_items.h"
#include "soil/soil.h"

namespace karvo {

namespace {

// The mark of a kept block that refuses an attempt and is held (no channel).
constexpr int LU_HELD = -1;

// Whether the block holds a warning line.
bool is_warning(const std::vector<std::string>& lines) {
  for (const std::string& l : lines)
    if (l.find("WARNING") != std::string::npos) return true;
  return false;
}

// The text that names a warning block in its count line: the first line
// that holds the warning mark, without the mark, or when the mark stands
// alone on its line the next line that is not empty; blanks trimmed.
std::string warning_name(const std::vector<std::string>& lines) {
  auto trimmed = [](const std::string& l) {
    const std::size_t a = l.find_first_not_of(' ');
    if (a == std::string::npos) return std::string();
    return l.substr(a, l.find_last_not_of(' ') - a + 1);
  };
  bool marked = false;
  for (const std::string& l : lines) {
    if (!marked) {
      const std::size_t at = l.find("WARNING");
      if (at == std::string::npos) continue;
      marked = true;
      // the mark: stars, blanks, colons around the word
      std::size_t end = at + 7;
      while (end < l.size() && (l[end] == '*' || l[end] == ' ' || l[end] == ':' || l[end] == '-')) ++end;
      std::string rest = trimmed(l.substr(end));
      if (!rest.empty()) return rest;
      continue;
    }
    std::string t = trimmed(l);
    if (!t.empty()) return t;
  }
  return std::string();
}

// Writes a block on channel lu, or counts it when it repeats a warning that
// the report or the log already holds from the current case. The message
// buffer of the force evaluations (emptied at each one) is never counted.
// Main thread.
void write_block(int lu, const std::vector<std::string>& lines) {
  if (lu == LU_HELD) {
    FAILED_STEP.keep(lines, true, true);
    return;
  }
  worker_state& w = WORKER;
  if (w.case_open && (lu == LURES || lu == LURUN) && is_warning(lines)) {
    std::string key = std::to_string(lu);
    for (const std::string& l : lines) {
      key += '\n';
      key += l;
    }
    const auto [at, fresh] = w.warning_at.try_emplace(key, w.warnings.size());
    if (!fresh) {
      ++w.warnings[at->second].count;
      return;
    }
    w.warnings.push_back(case_warning{lu, lines, 1});
  }
  chan_block(lu, lines.data(), lines.size());
}

}  // namespace

void worker_begin(int ngroups) {
  const std::size_t n = ngroups > 0 ? std::size_t(ngroups) + 1 : 1;
  WORKER.status.assign(n, 0);
  WORKER.kept.assign(n, {});
}

int& worker_status(int g) {
  // A group outside the loop's range is a caller fault: its status goes to a
  // per-thread sink instead of another group's slot.
  if (g < 1 || std::size_t(g) >= WORKER.status.size()) return WORKER_SINK;
  return WORKER.status[std::size_t(g)];
}

int worker_merge_status() {
  for (std::size_t g = 1; g < WORKER.status.size(); ++g)
    if (WORKER.status[g] != 0) return WORKER.status[g];
  return 0;
}

void worker_flush() {
  for (auto& blocks : WORKER.kept) {
    for (const kept_block& b : blocks) write_block(b.lu, b.lines);
    blocks.clear();
  }
}

worker_scope::worker_scope(int g) : prev_(WORKER_GROUP) { WORKER_GROUP = g; }
worker_scope::~worker_scope() { WORKER_GROUP = prev_; }

void worker_block(int lu, const std::vector<std::string>& lines) {
  const int g = WORKER_GROUP;
  if (g > 0 && std::size_t(g) < WORKER.kept.size()) {
    WORKER.kept[std::size_t(g)].push_back(kept_block{lu, lines});
    return;
  }
  // (a thread of a parallel region outside a worker scope writes at once:
  // only the main thread counts, and keeps)
  if (omp_in_parallel()) chan_block(lu == LU_HELD ? LURES : lu, lines.data(), lines.size());
  else write_block(lu, lines);
}

void attempt_block(const std::vector<std::string>& lines) {
  worker_block(held_by_attempt() ? LU_HELD : LURES, lines);
}

void warnings_case_begin() {
  worker_state& w = WORKER;
  w.warnings.clear();
  w.warning_at.clear();
  w.case_open = true;
}

void warnings_case_end() {
  worker_state& w = WORKER;
  for (const case_warning& c : w.warnings) {
    if (c.count < 2) continue;
    const std::string out[] = {"", "     ** WARNING **  THE WARNING ABOVE OCCURRED" + fmt_i(10, c.count) +
                                       " TIMES IN THIS CASE: " + warning_name(c.lines)};
    chan_block(c.lu, out, 2);
  }
  w.warnings.clear();
  w.warning_at.clear();
  w.case_open = false;
}

}  // namespace karvo
