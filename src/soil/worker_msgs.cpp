// Statuses and message blocks of pile solutions on worker threads, merged in
// pile-group order after the parallel loop.
//
// Each group's slot is written only by the thread that solves the group; the
// slots are sized on the main thread before the loop (worker_begin) and read
// on the main thread after it. A warning is a failure path: its lines are
// kept in memory only when one is written.
#include <string>
#include <utility>
#include <vector>

#include "runctl/channels.h"
#include "soil/soil.h"

namespace karvo {

namespace {

struct kept_block {
  int lu;
  std::vector<std::string> lines;
};

// The worker area of the current loop (main thread sizes and drains it).
struct worker_area {
  std::vector<int> status;                    // (g) status left by the pile of group g
  std::vector<std::vector<kept_block>> kept;  // (g) blocks written while solving group g
};

worker_area WORKER_AREA;

// Group solved by the calling thread (0 outside a worker_scope).
thread_local int current_group = 0;
// Status slot of a calling thread that names no group of the loop.
thread_local int status_sink = 0;

}  // namespace

void worker_begin(int ngroups) {
  const std::size_t n = ngroups > 0 ? std::size_t(ngroups) + 1 : 1;
  WORKER_AREA.status.assign(n, 0);
  WORKER_AREA.kept.assign(n, {});
}

int& worker_status(int g) {
  // A group outside the loop's range is a caller fault: its status goes to a
  // per-thread sink instead of another group's slot.
  if (g < 1 || std::size_t(g) >= WORKER_AREA.status.size()) return status_sink;
  return WORKER_AREA.status[std::size_t(g)];
}

int worker_merge_status() {
  for (std::size_t g = 1; g < WORKER_AREA.status.size(); ++g)
    if (WORKER_AREA.status[g] != 0) return WORKER_AREA.status[g];
  return 0;
}

void worker_flush() {
  for (auto& blocks : WORKER_AREA.kept) {
    for (const kept_block& b : blocks) chan_block(b.lu, b.lines.data(), b.lines.size());
    blocks.clear();
  }
}

worker_scope::worker_scope(int g) : prev_(current_group) { current_group = g; }
worker_scope::~worker_scope() { current_group = prev_; }

void worker_block(int lu, const std::vector<std::string>& lines) {
  const int g = current_group;
  if (g > 0 && std::size_t(g) < WORKER_AREA.kept.size()) {
    WORKER_AREA.kept[std::size_t(g)].push_back(kept_block{lu, lines});
    return;
  }
  chan_block(lu, lines.data(), lines.size());
}

}  // namespace karvo
