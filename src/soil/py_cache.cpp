// The run's cache of the model-only part of the p-y evaluation (py_cache.h).
//
// Layout: per group a row of ROOM words. A layer's records start with a
// header of the words the evaluation read around the model (property set,
// node range, node count, cap width flag, loading, cycles) and the length of
// its node records; the layers of a group follow each other in the order the
// worker first completed them in this analysis. STAMP(g, L) holds the number
// of the analysis in which layer L of group g was completed, OFF(g, L) where
// its header starts; a stamp of another analysis means "not written".
#include "soil/py_cache.h"

#include "model/options.h"
#include "model/pystate.h"
#include "model/storage.h"

namespace karvo {

namespace {

constexpr int HEAD_WORDS = 8;              // layer header
constexpr int ROOM = MXNOD * 24 + MXLAY * HEAD_WORDS;  // words per group

struct py_cache_area {
  farray<double, 2> REC{"PYCREC", std::pair{1, MXG}, std::pair{1, ROOM}};
  farray<int, 2> STAMP{"PYCSTAMP", std::pair{1, MXG}, std::pair{1, MXLAY}};
  farray<int, 2> OFF{"PYCOFF", std::pair{1, MXG}, std::pair{1, MXLAY}};
  farray<int, 1> USED{"PYCUSED", std::pair{1, MXG}};    // words in use in the row
  farray<int, 1> GSTAMP{"PYCGSTAMP", std::pair{1, MXG}};  // analysis of USED
  int analysis = 0;   // number of the current analysis (never 0 while serving)
  bool serving = false;
};
py_cache_area PYCACHE;

// The words read around the model, as the header keeps them.
void context(const py_call& c, int first, int last, int nnod, double* h) {
  h[0] = c.ITYP;
  h[1] = first;
  h[2] = last;
  h[3] = nnod;
  h[4] = PYST.KCAPDIA;
  h[5] = PYST.KLOAD;
  h[6] = PYST.CYCLES.load();
}

bool same_context(const double* a, const double* b) {
  return std::memcmp(a, b, sizeof(double) * 7) == 0;
}

void release(py_cache_area& a) {
  a.REC.release();
  a.STAMP.release();
  a.OFF.release();
  a.USED.release();
  a.GSTAMP.release();
}

bool in_tables(const py_call& c) {
  return c.IG >= 1 && c.IG <= MXG && c.LAY >= 1 && c.LAY <= MXLAY;
}

}  // namespace

void py_cache_begin() {
  py_cache_area& a = PYCACHE;
  a.serving = false;
  // The cache's tables are held for one analysis (zero pages until a worker
  // writes them); they are not tables of the run's catalogue and do not
  // count in its allocations (nor in its fault injection).
  const bool held = alloc_fault::set_aside([&] {
    return a.REC.allocated() || (a.REC.allocate() && a.STAMP.allocate() && a.OFF.allocate() &&
                                 a.USED.allocate() && a.GSTAMP.allocate());
  });
  if (!held) {
    release(a);
    return;  // no room: every evaluation computes afresh
  }
  ++a.analysis;
  if (a.analysis <= 0) {  // after the last number: forget every stamp
    a.STAMP.zero();
    a.GSTAMP.zero();
    a.analysis = 1;
  }
  a.serving = true;
}

void py_cache_end() {
  py_cache_area& a = PYCACHE;
  a.serving = false;
  release(a);
}

bool py_cache_serving() { return PYCACHE.serving; }

py_cache_layer py_cache_open(const py_call& c, int first, int last, int nnod) {
  py_cache_area& a = PYCACHE;
  py_cache_layer h;
  // (a status set before the call makes the fresh evaluation stop at its
  // first lookup: such a call is never served)
  if (!a.serving || PYST.KPYOUT != 0 || c.ISTAT != 0 || !in_tables(c)) return h;
  const int g = c.IG, L = c.LAY;
  if (a.GSTAMP(g) != a.analysis) {
    a.GSTAMP(g) = a.analysis;
    a.USED(g) = 0;
  }
  double* row = &a.REC(g, 1);
  double now[HEAD_WORDS];
  context(c, first, last, nnod, now);
  if (a.STAMP(g, L) == a.analysis) {
    double* head = row + (a.OFF(g, L) - 1);
    if (same_context(head, now)) {
      h.how = py_cache_layer::mode::read;
      h.next = head + HEAD_WORDS;
      h.end = h.next + static_cast<int>(head[7]);
      return h;
    }
    a.STAMP(g, L) = 0;  // written under other words: written again below
  }
  if (a.USED(g) + HEAD_WORDS >= ROOM) return h;
  h.how = py_cache_layer::mode::fill;
  h.next = row + a.USED(g) + HEAD_WORDS;
  h.end = row + ROOM;
  return h;
}

void py_cache_close(const py_call& c, const py_cache_layer& h, int first, int last, int nnod) {
  if (h.how != py_cache_layer::mode::fill || h.spoiled) return;
  py_cache_area& a = PYCACHE;
  const int g = c.IG, L = c.LAY;
  double* head = &a.REC(g, 1) + a.USED(g);
  context(c, first, last, nnod, head);
  head[7] = static_cast<double>(h.next - (head + HEAD_WORDS));
  a.OFF(g, L) = a.USED(g) + 1;
  a.STAMP(g, L) = a.analysis;
  a.USED(g) = static_cast<int>(h.next - &a.REC(g, 1));
}

}  // namespace karvo
