// Fuzz target of the input reader: the bytes become the input data file of a
// run; READIN (and CONVIN when the reading succeeds) must end in a status,
// never in a crash, a hang or an access outside a table (every table index is
// checked in this build).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "model/files.h"
#include "model/reset_model.h"
#include "model/storage.h"
#include "runctl/channels.h"
#include "runctl/runctl.h"

namespace {

std::string work_dir() {
  char tmpl[] = "/tmp/karvo_fuzz_XXXXXX";
  const char* d = mkdtemp(tmpl);
  return d ? d : "/tmp";
}

// The working storage, allocated once for the whole fuzzing session.
bool allocate_work() {
  for (int stage = 0; stage < 3; ++stage) {
    int n = 0;
    const karvo::work_storage::any_table* t = karvo::WORK.stage(stage, n);
    for (int i = 0; i < n; ++i)
      if (!t[i].allocated(t[i].table) && !t[i].allocate(t[i].table)) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace karvo;
  static const std::string dir = work_dir();
  static const bool allocated = allocate_work();
  if (!allocated) return 0;

  reset_model();
  FILES.VERTXT.set("fuzz");
  FILES.FNINP = dir + "/case.inp";
  FILES.FNECHO = dir + "/case.echo";
  FILES.FNRES = dir + "/case.res";
  FILES.FNSUM = dir + "/case.sum";
  FILES.FNPLOT = dir + "/case.plot";
  FILES.FNRUN = dir + "/case.run";
  FILES.FNDATA = dir + "/case.data";
  FILES.FNCURV = dir + "/case.curv";
  if (std::FILE* f = std::fopen(FILES.FNINP.c_str(), "wb")) {
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
  } else {
    return 0;
  }
  chan_open(LUINP, FILES.FNINP, open_kind::read_only);
  chan_open(LURUN, FILES.FNRUN, open_kind::emptied);
  chan_open(LURES, FILES.FNRES, open_kind::emptied, true);
  chan_open(LUDATA, FILES.FNDATA, open_kind::emptied, true);
  chan_open(LUECHO, FILES.FNECHO, open_kind::emptied);
  chan_open(LUSUM, FILES.FNSUM, open_kind::emptied);
  int istat = 0;
  READIN(istat);
  if (istat == 0) CONVIN(istat);
  chan_close_all();
  return 0;
}
