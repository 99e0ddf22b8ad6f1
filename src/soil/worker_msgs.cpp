// Statuses and message blocks of pile solutions on worker threads, merged in
// pile-group order after the parallel loop, in the worker state WORKER.
//
// Each group's slot is written only by the thread that solves the group; the
// slots are sized on the main thread before the loop (worker_begin) and read
// on the main thread after it. A warning is a failure path: its lines are
// kept in memory only when one is written.
#include <string>
#include <vector>

#include "model/workerstate.h"
#include "runctl/channels.h"
#include "soil/soil.h"

namespace karvo {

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
    for (const kept_block& b : blocks) chan_block(b.lu, b.lines.data(), b.lines.size());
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
  chan_block(lu, lines.data(), lines.size());
}

}  // namespace karvo
