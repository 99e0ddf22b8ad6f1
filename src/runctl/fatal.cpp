/*
 * Records a fatal error in the caller's status and the open reports, then returns, so stopping is
 * left to the caller.
 */
#include "runctl/fatal.h"

#include <string>

#include "model/files.h"
#include "model/status.h"
#include "runctl/channels.h"

namespace karvo {

void FATAL(int& istat, int code, std::initializer_list<std::string_view> lines) {
  set_status(istat, code);
  for (int lu : {LURUN, LURES}) {
    // With both channels closed, istat alone carries the error.
    if (!chan_is_open(lu)) continue;
    chan_line(lu, "");
    chan_line(lu, "     **** FATAL ERROR ****");
    for (std::string_view s : lines) chan_line(lu, "     " + std::string(s));
  }
  chan_flush(LURUN);
}

}  // namespace karvo
