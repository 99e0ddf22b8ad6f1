// Exported entry of the library.
//
// Checks the two guard values agreed with the host, refuses a call while
// another run of the process is in progress, restores the model areas to
// their load-time state and hands one status word to the run driver. No
// exception leaves the entry: an internal fault closes every file, returns
// all working storage and ends the call with a status of our own band.
#include <atomic>
#include <exception>
#include <new>

#include "driver/driver.h"
#include "karvo.h"
#include "model/files.h"
#include "model/reset_model.h"
#include "model/status.h"
#include "runctl/runctl.h"

namespace karvo {
namespace {

// One run at a time per process: set while a call is inside the driver.
std::atomic<bool> run_in_progress{false};

// Clears the in-progress flag when the call ends, on every path.
struct run_guard {
  ~run_guard() { run_in_progress.store(false); }
};

// Last resort after an internal fault: a closing message where the runtime
// file is still open, then every file closed and all storage returned.
int abandon_run(int code) {
  try {
    if (chan_is_open(LURUN)) {
      int st = code;
      FINMSG(st);
    }
  } catch (...) {
  }
  try {
    chan_close_all();
  } catch (...) {
  }
  release_all_storage();
  return code;
}

}  // namespace
}  // namespace karvo

extern "C" KARVO_EXPORT int32_t KARVO_CALL IKARVO(int32_t guard1, int32_t guard2) {
  if (guard1 != KARVO_GUARD1) return 2;
  if (guard2 != KARVO_GUARD2) return 1;
  bool idle = false;
  if (!karvo::run_in_progress.compare_exchange_strong(idle, true)) return KARVO_BUSY;
  karvo::run_guard guard;
  try {
    karvo::reset_model();
    int istat = 0;
    karvo::ANLDRV(istat);
    return istat;
  } catch (const std::bad_alloc&) {
    return karvo::abandon_run(karvo::ST_RUN_NOMEM);
  } catch (...) {
    return karvo::abandon_run(karvo::ST_INTERNAL);
  }
}
