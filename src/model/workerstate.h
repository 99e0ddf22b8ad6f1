// Worker state: the statuses and message blocks that pile solutions on worker
// threads leave for the main thread, merged in pile-group order after the
// parallel loop (soil/worker_msgs.cpp holds the routines).
//
// One instance, WORKER. Its tables are sized on the main thread before the
// loop and read on the main thread after it; between the two, group g's slots
// are written only by the thread that solves group g. The two thread-local
// words belong to the calling thread alone.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

namespace karvo {

// Lines kept for one channel while a group is solved on a worker thread.
struct kept_block {
  int lu;
  std::vector<std::string> lines;
};

// A warning written to a report in the current load case, and the number of
// times it was met there (the first included).
struct case_warning {
  int lu;
  std::vector<std::string> lines;
  long long count;
};

struct worker_state {
  std::vector<int> status;                    // (g) status left by the pile of group g
  std::vector<std::vector<kept_block>> kept;  // (g) blocks written while solving group g

  // Warnings of the current load case (main thread only): each distinct
  // warning block of the results report and the runtime log is written once
  // per case and counted after that; the counts are written when the case
  // ends. Inactive (nothing counted) outside a case.
  bool case_open = false;
  std::vector<case_warning> warnings;                   // in the order first written
  std::unordered_map<std::string, std::size_t> warning_at;  // channel and text -> index

  // Empties both tables and the calling thread's words.
  void reset();
};

extern worker_state WORKER;

// Group solved by the calling thread (0 outside a worker scope).
extern thread_local int WORKER_GROUP;
// Status slot of a calling thread that names no group of the loop.
extern thread_local int WORKER_SINK;

}  // namespace karvo
