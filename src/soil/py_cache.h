// The run's cache of the model-only part of the p-y evaluation.
//
// In the analysis, every pile solution evaluates the soil curves of every
// node of its pile at the node's current deflection. Only the last step (the
// point of the curve at that deflection) depends on the deflection: the soil
// values at the node (unit weight, strength, friction angle), the width, the
// equivalent depth, the ultimate resistance, the curve's parameters, the
// minimum-deflection modulus and the resistance integral depend on the model
// alone. The cache keeps, per pile group and layer, those values of every
// node as the frame and the model computed them at the first evaluation of
// the analysis, and later evaluations read them back instead of computing
// them again: the same bits, so the same curves.
//
// Each group's records are written and read only by the worker thread that
// solves the group (the group is the slowest index of the tables). A layer's
// records serve only while the words the evaluation reads around the model
// are the same as when they were written (property set, node range, cap
// width flag, loading and cycles); otherwise the layer is evaluated and
// written again.
//
// The cache serves between py_cache_begin and py_cache_end (one analysis of
// a load case on the main thread, where the soil model, the nodes and the
// case words do not change); outside it every evaluation computes afresh.
// py_cache_begin forgets everything written before.
#pragma once

#include <cstring>

#include "model/farray.h"
#include "soil/pyframe.h"

namespace karvo {

// Copies a model's curve state to or from one node record of the cache: the
// members that its steps at the node's deflection read. One list, in the
// model's cached_state, serves both directions, so what is read back is what
// was written.
class py_state_io {
 public:
  py_state_io(double* w, int room, bool load) : w_(w), room_(room), load_(load) {}

  template <class... T>
  void words(T&... v) {
    (one(v), ...);
  }
  // Words the list needs, also past the room (the record is then unusable).
  int count() const { return n_; }
  bool fits() const { return n_ <= room_; }

 private:
  void one(double& v) {
    if (n_ < room_) {
      if (load_) std::memcpy(&v, w_ + n_, sizeof v);
      else std::memcpy(w_ + n_, &v, sizeof v);
    }
    ++n_;
  }
  void one(bool& v) {
    double d = v ? 1.0 : 0.0;
    one(d);
    if (load_) v = d != 0.0;
  }
  void one(int& v) {
    double d = v;
    one(d);
    if (load_) v = static_cast<int>(d);
  }

  double* w_;
  int room_;
  bool load_;
  int n_ = 0;
};

// The frame's handle on one layer of one group during one generator call.
struct py_cache_layer {
  enum class mode { off, fill, read } how = mode::off;
  double* next = nullptr;  // next node record
  double* end = nullptr;   // end of the room of the group
  bool spoiled = false;    // a record did not fit: the layer is not kept
};

// Words of the frame in a node record (before the model's own words).
inline constexpr int PY_CACHE_FRAME_WORDS = 6;

// Starts an analysis in which the cache serves (main thread, before the sums);
// forgets what was written before. Without memory for the tables the cache
// does not serve.
void py_cache_begin();
// Ends it and gives the tables' memory back: evaluations compute afresh again.
void py_cache_end();
// Whether the cache serves now.
bool py_cache_serving();

// Opens layer c.LAY of group c.IG for the frame over nodes first..last of a
// pile of nnod nodes: read when the layer's records of this analysis hold for
// the current words, fill when they can be written now, off otherwise.
py_cache_layer py_cache_open(const py_call& c, int first, int last, int nnod);
// Marks a filled layer as complete (the frame ran to the layer's end).
void py_cache_close(const py_call& c, const py_cache_layer& h, int first, int last, int nnod);

// Scope of an analysis in which the cache serves.
struct py_cache_scope {
  py_cache_scope() { py_cache_begin(); }
  ~py_cache_scope() { py_cache_end(); }
  py_cache_scope(const py_cache_scope&) = delete;
  py_cache_scope& operator=(const py_cache_scope&) = delete;
};

}  // namespace karvo
