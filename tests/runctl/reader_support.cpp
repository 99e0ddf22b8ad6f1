/*
 * Runs the input reader on a deck given as text and hands back what it left behind, and also
 * builds such decks from option integers. The model, file names and channels are global, so each
 * run resets them, allocates the working tables, writes the deck to a scratch directory, opens the
 * channels, reads, optionally converts, closes the channels and only then loads the output files
 * into the result. The tables outlive the run so that a test can inspect them, and a test listener
 * frees them when that test ends.
 */
#include "runctl/reader_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "model/files.h"
#include "model/reset_model.h"
#include "model/storage.h"
#include "runctl/channels.h"
#include "runctl/runctl.h"
#include "scratch_dir.h"

namespace karvo::test {

namespace {

// The working tables that the reader writes, allocated zeroed for one run and
// released after it (a whole run allocates the full catalogue itself).
template <class F>
void reader_tables(F f) {
  // Allocation and release both walk this one list, so a table added here is covered by both.
  work_storage& w = WORK;
  f(w.DLSET); f(w.SMSET);
  f(w.NPDLSET); f(w.NPSMSET); f(w.LSLIST); f(w.TRLIST);
  f(w.PFACY); f(w.YFACY); f(w.PFACZ); f(w.YFACZ); f(w.PFACY0); f(w.YFACY0);
  f(w.TBDR2); f(w.TBDR3); f(w.TBDI2); f(w.TBDI3);
}

void allocate_work() {
  reader_tables([](auto& t) { t.allocate(); });
}

void release_work() {
  reader_tables([](auto& t) { t.release(); });
}

}  // namespace

void release_reader_tables() { release_work(); }

namespace {

// Releases the reader's tables after every test, so that a later test of the
// same program that allocates the whole catalogue finds nothing allocated.
struct release_after_test : ::testing::EmptyTestEventListener {
  void OnTestEnd(const ::testing::TestInfo&) override { release_work(); }
};

// Initialised at namespace scope, so the listener is registered before the tests run without any
// call from them. The listener list takes ownership of the object, hence no delete.
const bool listener_added = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new release_after_test);
  return true;
}();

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
  // A blank line n also gives "", the same as a line past the end; n below 1 matches nothing.
  for (int i = 1; std::getline(is, l); ++i)
    if (i == n) return l;
  return "";
}

std::string reading_lines(const std::string& runtime) {
  std::istringstream is(runtime);
  std::string l, out;
  while (std::getline(is, l))
    if (l.rfind("     READING ", 0) == 0) out += l.substr(0, 21) + "\n";
  // The matched prefix has 13 characters, so 8 of the heading remain: "     READING * TITLE AND
  // VERSION" becomes "     READING * TITLE ". A shorter line is kept whole.
  return out;
}

reader_run run_reader(const std::string& deck, bool convert, std::uintmax_t hole) {
  reader_run r;
  // Removed when the test ends, with what the reader wrote there.
  r.dir = scratch_dir("karvo_reader").string();
  if (r.dir.empty()) r.dir = std::filesystem::temp_directory_path().string();
  reset_model();
  // Release comes first because an earlier call in the same test leaves its tables allocated.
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
    // The inner scope closes the stream, so the whole deck is on disk before the file is resized
    // or opened by the reader.
    std::ofstream f(FILES.FNINP, std::ios::binary);
    f << deck;
  }
  // resize_file takes the total size, not the increase: "TITLE\n" with a hole of 1073741824 gives
  // 1073741830 bytes.
  if (hole > 0) std::filesystem::resize_file(FILES.FNINP, deck.size() + hole);
  chan_open(LUINP, FILES.FNINP, open_kind::read_only);
  chan_open(LURUN, FILES.FNRUN, open_kind::keep);
  chan_open(LURES, FILES.FNRES, open_kind::keep, true);
  chan_open(LUDATA, FILES.FNDATA, open_kind::keep, true);
  chan_open(LUECHO, FILES.FNECHO, open_kind::keep);
  chan_open(LUSUM, FILES.FNSUM, open_kind::keep);
  int istat = 0;
  READIN(istat);
  // Conversion reuses istat, so a failure there is reported just like a reading failure.
  if (istat == 0 && convert) CONVIN(istat);
  r.istat = istat;
  // The curve channel must be queried before chan_close_all, which would hide its state.
  r.curve_open = chan_is_open(LUCURV);
  r.curve_unformatted = chan_is_unformatted(LUCURV);
  chan_close_all();
  r.runtime = slurp(FILES.FNRUN);
  r.results = slurp(FILES.FNRES);
  if (hole > 0) std::filesystem::remove(FILES.FNINP);
  return r;
}

}  // namespace karvo::test

namespace karvo::test {

// Caller-supplied bodies are inserted as they are, so each must end with its own newline or the
// next heading joins its last line. The default spec yields sections 2 to 11, 14, 15 and 18 to 20.
std::string make_deck(const deck_spec& d) {
  const int* o = d.opt;
  const int ndim = o[2];
  std::string s = "TITLE OF THE TEST DECK\nSECOND TITLE LINE\n";
  s += "S02 OPTIONS\n";
  for (int i = 1; i <= 24; ++i) s += std::to_string(o[i]) + (i < 24 ? " " : "\n");
  s += d.predefined;
  s += "S03 PILE CAP\n10.0 10.0 3.0 0.0 0.0 0\n" + d.cap_extra;
  s += "S04 LOAD CASES\n1 0 0 0 0\n0 0 0 1 1 100 100\n1E-5 1E-5 1.0 0.05\nCASE ONE\n"
       "0 0 0 0 0 0 0 0\n2 5 1.0 0 0.0 0.0 0 0 0 0 0\n0\n25*1\n1\n100000. 10000. 0 0 0 0 0 0 0\n"
       "0\n0\n0\n0\n";
  s += "S05 LOAD COMBINATIONS\n0 0 0 0 0\n";
  s += "S06 DISTRIBUTED-LOAD SETS\n0\n";
  s += "S07 SOIL-MOVEMENT SETS\n0\n";
  s += "S08 PILE GROUPS\n";
  if (ndim == 3) s += "1\n2 2 1 0 0 0 0 0 0 0\n0 0 1 1 1 1 1\n0 0 0 0 90 0 0\n";
  if (ndim == 2) s += "1\n2 3 1 0 0 0 0\n0 6 1 1 1\n0 0 0 0\n";
  // Without cross sections the property set has no segment to name one.
  s += d.nsect > 0 ? "S09 PILE PROPERTIES\n1\n1 1\n40 40.0 1\n0 40.0 1\n" : "S09 PILE PROPERTIES\n1\n1 0\n40 40.0 1\n";
  s += "S10 CROSS SECTIONS\n";
  // A custom body replaces only this section; nsect still decides the property set above and
  // whether sections 19 and 20 appear, so it has to agree with the body.
  if (!d.s10.empty()) {
    s += d.s10;
  } else {
    s += std::to_string(d.nsect) + "\n";
    for (int i = 1; i <= d.nsect; ++i)
      s += "1 1 1 0\nPIPE\n24 23 0 0 0 0 0 0\n11.2E6 36.9 2549 2549 0 5.7E10 0 0 29E6 0 75.4 0 0 0 0\n"
           "0 0 0.5 0 0 0\nNONE\n";
  }
  s += "S11 SOIL LAYERS\n1\n0 1\n0.0 100.0\n1 9\n50 500 0 0 0 0.02 0.5 0 0\n";
  if (o[12] == 1) s += "S12 P-Y PRINT\n1\n1 5.0\n0\n";
  if (o[5] == 1) s += "S13 USER P-Y\n0\n";
  s += "S14 AXIAL LIST\n0\n";
  if (ndim == 3) s += "S15 TORQUE LIST\n0\n";
  if (o[6] == 1) s += "S16 USER AXIAL\n0\n";
  if (o[7] == 1) s += "S17 USER TORQUE\n0\n";
  s += "S18 M-PHI SETS\n" + (d.s18.empty() ? std::string("0\n") : d.s18);
  // With nsect 0 these two sections are left out even when s19 or s20 is set.
  if (d.nsect > 0) {
    s += "S19 M-PHI SECTIONS\n" + (d.s19.empty() ? std::string("0\n") : d.s19);
    s += "S20 M-PHI BRANCHES\n" + (d.s20.empty() ? std::string("0\n") : d.s20);
  }
  if (o[21] == 1) s += "S21 DEPTH FACTORS\n0\n";
  if (o[22] == 1) s += "S22 MOVEMENT PROFILE\n0\n";
  if (o[23] == 1) s += "S23 EXPORT\n10 0 0\n";
  return s + d.tail;
}

}  // namespace karvo::test
