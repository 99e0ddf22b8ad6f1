#include "runctl/reader_support.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "model/files.h"
#include "model/reset_model.h"
#include "model/storage.h"
#include "runctl/channels.h"
#include "runctl/runctl.h"

namespace karvo::test {

namespace {

void allocate_work() {
  for (int stage = 0; stage < 3; ++stage) {
    int n = 0;
    const work_storage::any_table* t = WORK.stage(stage, n);
    for (int i = 0; i < n; ++i) {
      if (!t[i].allocated(t[i].table)) {
        t[i].allocate(t[i].table);
      }
    }
  }
}

void release_work() {
  for (int stage = 0; stage < 3; ++stage) {
    int n = 0;
    const work_storage::any_table* t = WORK.stage(stage, n);
    for (int i = 0; i < n; ++i) t[i].release(t[i].table);
  }
}

}  // namespace

std::string slurp(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

std::string line_of(const std::string& text, int n) {
  std::istringstream is(text);
  std::string l;
  for (int i = 1; std::getline(is, l); ++i)
    if (i == n) return l;
  return "";
}

std::string reading_lines(const std::string& runtime) {
  std::istringstream is(runtime);
  std::string l, out;
  while (std::getline(is, l))
    if (l.rfind("     READING ", 0) == 0) out += l.substr(0, 21) + "\n";
  return out;
}

reader_run run_reader(const std::string& deck, bool convert) {
  reader_run r;
  char tmpl[] = "/tmp/karvo_reader_XXXXXX";
  const char* d = mkdtemp(tmpl);
  r.dir = d ? d : "/tmp";
  reset_model();
  release_work();
  allocate_work();
  FILES.VERTXT.set("1.0.0");
  FILES.FNINP = r.dir + "/case.inp";
  FILES.FNECHO = r.dir + "/case.echo";
  FILES.FNRES = r.dir + "/case.res";
  FILES.FNSUM = r.dir + "/case.sum";
  FILES.FNPLOT = r.dir + "/case.plot";
  FILES.FNRUN = r.dir + "/case.run";
  FILES.FNDATA = r.dir + "/case.data";
  FILES.FNCURV = r.dir + "/case.curv";
  {
    std::ofstream f(FILES.FNINP, std::ios::binary);
    f << deck;
  }
  chan_open(LUINP, FILES.FNINP, open_kind::read_only);
  chan_open(LURUN, FILES.FNRUN, open_kind::keep);
  chan_open(LURES, FILES.FNRES, open_kind::keep, true);
  chan_open(LUDATA, FILES.FNDATA, open_kind::keep, true);
  chan_open(LUECHO, FILES.FNECHO, open_kind::keep);
  chan_open(LUSUM, FILES.FNSUM, open_kind::keep);
  int istat = 0;
  READIN(istat);
  if (istat == 0 && convert) CONVIN(istat);
  r.istat = istat;
  chan_close_all();
  r.runtime = slurp(FILES.FNRUN);
  r.results = slurp(FILES.FNRES);
  return r;
}

}  // namespace karvo::test
