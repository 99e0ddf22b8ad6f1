// p-y curves of vuggy limestone (soil code 6).
//
// Criterion: vuggy limestone, a strong rock whose resistance does not depend
// on depth, made of straight segments from the rock strength su = qu/2 and
// the pile width b: the initial slope Ki = 2000 su up to y1 = 0.0004 b, then
// the slope 100 su up to the resistance b su at y2. Beyond y2 the resistance
// stays at b su (a plateau). A rock without strength gives no resistance.
//
// Departures from the frame: one pass (no cap pass, always the pile
// diameter), no equivalent depth and no depth in the criterion; the layer
// adds nothing to the layered-soil integral (PUINT stays 0); no
// minimum-deflection warning; its own print lines.
//
// Runs on the worker thread that solves the pile.
#include <string>
#include <vector>

#include "model/files.h"
#include "model/units.h"
#include "runctl/runctl.h"
#include "runctl/unitconv.h"
#include "soil/py_labels.h"
#include "soil/py_cache.h"
#include "soil/pyframe.h"

namespace karvo {

namespace {

using py_labels::lab;

// Constants of the criterion (single precision).
const double KI_FACTOR = double(2000.0f);   // Ki = 2000 su
const double Y1_FRACTION = double(0.0004f); // y1 = 0.0004 b
const double SLOPE2 = double(100.0f);       // second segment: slope 100 su
const double POINT_STEP = double(15.0f);    // default points at y2/15

class vuggy_limestone final : public py_model {
 public:
  explicit vuggy_limestone(const py_call& c) : py_model(c) {
    traits.cap = false;
    traits.eq_depth = false;
    traits.warn_below_ymin = false;
  }

  int kpycode() const override { return 6; }

  bool node_values(py_node& nd) override {
    int& st = call.ISTAT;
    const double qu = SCOHES(nd.x, st);
    if (st != 0) return false;
    su_ = qu / 2.0;
    SCAVG(nd.x, st);   // for its status only
    GAMAVG(nd.x, st);  // for its status only
    return st == 0;
  }

  void node_curve(py_node& nd) override {
    const double b = nd.b;
    y1_ = Y1_FRACTION * b;
    if (su_ > 0.0) {
      ki_ = KI_FACTOR * su_;
      p1_ = ki_ * y1_;
      pmax_ = b * su_;
      y2_ = y1_ + (pmax_ - p1_) / (SLOPE2 * su_);
    } else {
      // No strength: a zero curve; the default points keep the spacing that
      // any strength gives (y2 does not depend on su).
      ki_ = p1_ = pmax_ = 0.0;
      y2_ = y1_ + (b - KI_FACTOR * y1_) / SLOPE2;
    }
    nd.q = 0.0;
    nd.esmin = ki_;
    z_ = nd.z;
    b_ = b;
  }

  double p_of_v(double v) const override {
    if (su_ <= 0.0) return 0.0;
    if (v < y1_) return ki_ * v;
    if (v < y2_) return p1_ + SLOPE2 * su_ * (v - y1_);
    return pmax_;
  }

  // The layer adds nothing to the layered-soil integral.
  double integral_increment(const py_node&) override { return 0.0; }

  bool cached_state(py_state_io& s) override {
    s.words(su_, ki_, y1_, p1_, y2_, pmax_);
    return true;
  }

  double default_point(int k) const override { return (k - 1) * y2_ / POINT_STEP; }

  void print_heading(const py_node&) override {
    const unit_labels& u = UNITS;
    const std::vector<std::string> lines = {
        "",
        fmt_x(10) + "DEPTH BELOW GS" + fmt_x(5) + "DIAM" + fmt_x(8) + "C" + fmt_x(7),
        fmt_x(16) + lab(u.UNLNL2) + fmt_x(12) + lab(u.UNLNS2) + fmt_x(5) + lab(u.UNFRK3) +
            lab(u.UNSLSH) + lab(u.UNLEN2) + lab(u.UNPOW) + lab(u.UNSQ) + fmt_x(1),
        fmt_x(10) + fmt_f(10, 2, CVIN2FT(z_)) + fmt_x(5) + fmt_f(10, 3, CVM2MM(b_)) +
            fmt_e(10, 1, CVLB2K(su_)),
        fmt_x(38) + "Y" + fmt_x(19) + "P",
        fmt_x(38) + lab(u.UNLEN2) + fmt_x(15) + lab(u.UNFRK3) + lab(u.UNSLSH) + lab(u.UNLEN2)};
    chan_block(LUECHO, lines.data(), lines.size());
  }

  // The frame's echo line; the plot record (1P,1X,2(G15.8,2X)).
  void print_point(double y, double p) const override {
    WRBLNK(LUECHO, 21);
    WRREAL(LUECHO, 20, 5, y);
    WRREAL(LUECHO, 20, 5, CVLB2K(p));
    WREOL(LUECHO);
    chan_line(LUPLOT, fmt_x(1) + fmt_g(15, 8, y, true) + fmt_x(2) + fmt_g(15, 8, p, true) + fmt_x(2));
  }

 private:
  double su_ = 0.0, ki_ = 0.0, y1_ = 0.0, p1_ = 0.0, y2_ = 0.0, pmax_ = 0.0, z_ = 0.0, b_ = 0.0;
};

}  // namespace

// PYVUGGY: p-y springs of the nodes of layer c.LAY (vuggy limestone) for the
// pile of group c.IG, or its points in the curve modes. Arguments as every
// generator (pyframe.h). Reads the strength (cohesion column) and the group's
// multipliers and depth factors; writes the node arrays, PUINT(IG, LAY) = 0,
// the curve-export buffers in keep mode, and ISTAT only for a failed lookup.
// Worker threads, one pile each.
void PYVUGGY(const py_call& c) {
  vuggy_limestone m(c);
  py_frame(m);
}

}  // namespace karvo
