// Fuzz target of the plate data file: the bytes become a plate data file;
// its input, checks and point location, and when they accept it one element
// pass, load vector and solution, must end in a status, never in a crash, a
// hang or an access outside a table (every table index is checked in this
// build).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "model/options.h"
#include "model/platedata.h"
#include "model/reset_model.h"
#include "platecap/platecap.h"
#include "runctl/channels.h"

namespace {

std::string work_dir() {
  char tmpl[] = "/tmp/karvo_plate_fuzz_XXXXXX";
  const char* d = mkdtemp(tmpl);
  return d ? d : "/tmp";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace karvo;
  static const std::string dir = work_dir();
  reset_model();
  OPT.NPILE = 2;
  const std::string name = dir + "/case.pdt";
  if (std::FILE* f = std::fopen(name.c_str(), "wb")) {
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
  } else {
    return 0;
  }
  chan_open(LUPDAT, name, open_kind::read_only);
  chan_open(LUPLST, dir + "/case.pls", open_kind::emptied);
  chan_open(LUPLOG, dir + "/case.ppg", open_kind::emptied);
  int st = read_plate_controls();
  if (st == 0 && !obtain_plate_arrays()) st = 1;
  if (st == 0) st = INPUTP();
  if (st == 0 && PLATE.NELEM * PLATE.NEVAB <= 5000) {
    PLATE.ELFOR.zero();
    st = SHELSTF();
    if (st == 0) st = PLOADV(1.0);
    if (st == 0) st = FRSOLV(1.0);
  }
  chan_close_all();
  PLATE.reset();
  return 0;
}
