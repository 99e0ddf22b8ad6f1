// p-y curves of weak rock (soil code 9).
//
// Criterion: weak rock. The ultimate resistance grows with
// depth down to three pile widths and is constant below, reduced by the rock
// quality designation; the initial modulus follows from the modulus of the
// rock mass; the curve rises with the quarter power of the deflection to half
// the ultimate resistance at yrm = krm b and reaches it at 16 yrm.
//
// Departures from the frame: one pass (no cap pass, always the pile
// diameter), no equivalent depth (the criterion uses the depth below ground),
// the initial line Kir v below the deflection ya where it meets the curve
// (this replaces the minimum-deflection rule), no minimum-deflection warning,
// and its own print lines. The layer adds its ultimate resistance to the
// layered-soil integral by the frame's rule.
//
// Runs on the worker thread that solves the pile; the running average of the
// strength lives in the model object of the call.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "model/files.h"
#include "model/prepared.h"
#include "model/pystate.h"
#include "model/runstate.h"
#include "model/status.h"
#include "model/storage.h"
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
const double RQD_DIVISOR = double(150.0f);      // alpha_r = 1 - RQD/150
const double ZERO_STRENGTH = double(1.0e-10f);  // su below: no strength
const double DEPTH_OFFSET = double(1.0e-8f);    // added to the depth below ground
const double DEPTH_LIMIT = double(3.0f);        // shallow zone, pile widths
const double PU_SHALLOW_A = double(2.0f);       // pur = 2 alpha_r s (b + 1.4 xr)
const double PU_SHALLOW_B = double(1.4f);
const double PU_DEEP = double(10.4f);           // pur = 10.4 alpha_r s b (5.2 alpha_r qu b)
const double KIR_BASE = double(100.0f);         // Kir = (100 + 400/3 xr/b) Er
const double KIR_SLOPE = double(400.0f / 3.0f);
const double KIR_DEEP = double(500.0f);         // Kir = 500 Er below three widths
const double EXP_CURVE = double(0.25f);         // p = 0.5 pur (y/yrm)^0.25
const double EXP_YA = double(4.0f / 3.0f);
const double HALF = double(0.5f);

// Default deflections of the curve modes, multiples of yrm.
const double DEFAULT_POINTS[17] = {
    double(0.0005f), double(0.001f), double(0.003f), double(0.006f), double(0.009f),
    double(0.02f),   double(0.04f),  double(0.06f),  double(0.08f),  double(0.1f),
    double(0.25f),   double(0.5f),   double(0.75f),  double(1.0f),   double(4.0f),
    double(8.0f),    double(12.0f)};

class weak_rock final : public py_model {
 public:
  explicit weak_rock(const py_call& c) : py_model(c) {
    traits.cap = false;
    traits.eq_depth = false;
    traits.warn_below_ymin = false;
  }

  int kpycode() const override { return 9; }

  // A case given no load cycles counts one (the same value from every thread).
  void call_start() override {
    if (PYST.CYCLES == 0.0) PYST.CYCLES = 1.0;
  }

  bool node_values(py_node& nd) override {
    int& st = call.ISTAT;
    const double qu = SCOHES(nd.x, st);
    if (st != 0) return false;
    su_ = qu / 2.0;
    alpha_ = 1.0 - SKRM(nd.x) / RQD_DIVISOR;
    if (!nd.first && su_ < ZERO_STRENGTH) {
      zero_strength_warning();
      set_status(st, ST_WEAK_ROCK_NO_STRENGTH);
      return false;
    }

    // Average strength from the layer's first evaluated node down.
    if (!started_ || nd.first) {
      started_ = true;
      sum_ = 0.0;
      sbar_ = su_;
      x_first_ = nd.x;
    } else {
      sum_ += (su_prev_ + su_) / 2.0 * (nd.x - x_prev_);
      sbar_ = nd.x > x_first_ ? sum_ / (nd.x - x_first_) : su_;
    }
    su_prev_ = su_;
    x_prev_ = nd.x;
    if (!nd.analysis) {  // curve mode: each node stands alone
      const double qtop = SCOHES(PREP.XLTOP(call.LAY), st);
      if (st != 0) return false;
      sbar_ = (su_ + qtop / 2.0) / 2.0;
    }
    const double cavg = SCAVG(nd.x, st);
    gam_ = GAMAVG(nd.x, st);
    if (st != 0) return false;
    if (call.LAY == 1) sbar_ = cavg / 2.0;  // the first layer: average from the soil top
    krm_ = SE50(nd.x);
    er_ = SCOL8(nd.x);
    return true;
  }

  void node_curve(py_node& nd) override {
    const double b = nd.b;
    const double xr = nd.z + DEPTH_OFFSET;
    if (xr <= DEPTH_LIMIT * b) {
      pur_ = alpha_ * PU_SHALLOW_A * sbar_ * (b + PU_SHALLOW_B * xr);
      kir_ = (KIR_BASE + KIR_SLOPE * xr / b) * er_;
    } else {
      pur_ = PU_DEEP * alpha_ * sbar_ * b;
      kir_ = KIR_DEEP * er_;
    }
    yrm_ = krm_ * b;
    // ya: where the initial line Kir v meets 0.5 pur (v/yrm)^0.25; without
    // bound when Kir or yrm is zero (the curve is then the initial line).
    const double d = 2.0 * std::pow(yrm_, EXP_CURVE) * kir_;
    ya_ = d > 0.0 ? std::pow(std::fmax(pur_ / d, 0.0), EXP_YA)
                  : std::numeric_limits<double>::infinity();
    nd.q = pur_;
    nd.esmin = kir_;
    z_ = nd.z;
    b_ = b;
  }

  double p_of_v(double v) const override {
    if (v < ya_) return kir_ * v;
    return std::fmin(pur_, HALF * pur_ * std::pow(v / yrm_, EXP_CURVE));
  }

  // Below ya the initial modulus, without multipliers; above it the frame's
  // secant p / v (no minimum-deflection rule). Only a deflection of exactly 0
  // at or above ya (ya = 0: no strength at the layer's first node) takes the
  // secant at YMIN, so the modulus stays finite there.
  void secant(const py_node& nd, double v, double& p, double& es, double& pcap) const override {
    if (v < ya_) {
      p = kir_ * v;
      es = kir_;
    } else {
      p = p_of_v(v);
      es = v > 0.0 ? secant_of(nd, p, v) : secant_of(nd, p_of_v(RUN.YMIN), RUN.YMIN);
    }
    pcap = p;
  }

  bool cached_state(py_state_io& s) override {
    s.words(ya_, kir_, pur_, yrm_);
    return true;
  }

  double default_point(int k) const override { return DEFAULT_POINTS[k - 1] * yrm_; }

  void print_heading(const py_node&) override {
    const unit_labels& u = UNITS;
    const std::string stress = lab(u.UNFRK3) + lab(u.UNSLSH) + lab(u.UNLEN2) +
                               lab(u.UNPOW) + lab(u.UNSQ) + " ";
    const std::string force = lab(u.UNFRK3) + lab(u.UNSLSH) + lab(u.UNLEN2) + "   " + " ";
    const std::string weight = lab(u.UNFRK3) + lab(u.UNSLSH) + lab(u.UNLNL2) +
                               lab(u.UNPOW) + lab(u.UNCUB) + " ";
    const std::vector<std::string> lines = {
        "",
        "",
        fmt_x(14) + "DEPTH" + fmt_x(5) + "DIAM" + fmt_x(7) + "C" + fmt_x(8) + " PU " + fmt_x(3) +
            "GAMMA AVG" + fmt_x(6) + "KRM",
        fmt_x(16) + lab(u.UNLNL2) + fmt_x(7) + lab(u.UNLNS2) + fmt_x(4) + stress + force + weight,
        fmt_x(10) + fmt_f(10, 2, CVIN2FT(z_)) + fmt_f(10, 3, CVM2MM(b_)) + fmt_e(10, 2, CVLB2K(su_)) +
            fmt_e(10, 2, CVLB2K(pur_)) + fmt_e(10, 2, CVLB2K(CVPCI2PCF(gam_))) + fmt_e(12, 3, krm_),
        fmt_x(37) + "Y" + fmt_x(19) + "P",
        fmt_x(37) + lab(u.UNLEN2) + fmt_x(16) + lab(u.UNFRK3) + lab(u.UNSLSH) + lab(u.UNLEN2)};
    chan_block(LUECHO, lines.data(), lines.size());
  }

  void print_point(double y, double p) const override {
    chan_line(LUECHO, fmt_x(21) + fmt_e(20, 3, y) + fmt_e(20, 3, CVLB2K(p)));
    chan_line(LUPLOT, fmt_x(2) + fmt_g(15, 8, y, true) + fmt_x(2) + fmt_g(15, 8, p, true));
  }

 private:
  // Zero strength below the layer's first node: the warning on the echo
  // report and the runtime log (kept for the pile on a worker thread).
  static void zero_strength_warning() {
    const std::vector<std::string> lines = {
        "", fmt_x(7) + "--------------------WARNING----------------------",
        fmt_x(7) + "THE UNIAXIAL COMPRESION STRENGTH IS 0 FOR WEAK ROCK ",
        fmt_x(7) + "ACCORDING TO THE INPUT DATA.",
        fmt_x(7) + "PLEASE ENTER THE CORRECT VALUE AND RUN IT AGAIN."};
    worker_block(LUECHO, lines);
    worker_block(LURUN, lines);
  }

  // Values of the node.
  double su_ = 0.0, alpha_ = 1.0, sbar_ = 0.0, gam_ = 0.0, krm_ = 0.0, er_ = 0.0;
  double pur_ = 0.0, kir_ = 0.0, yrm_ = 0.0, ya_ = 0.0, z_ = 0.0, b_ = 0.0;
  // Running average of the strength over the nodes of the call.
  bool started_ = false;
  double sum_ = 0.0, su_prev_ = 0.0, x_prev_ = 0.0, x_first_ = 0.0;
};

}  // namespace

// PYWROCK: p-y springs of the nodes of layer c.LAY (weak rock) for the pile
// of group c.IG, or its points in the curve modes. Arguments as every
// generator (pyframe.h). Reads the soil-property table (strength, RQD, krm,
// Er, unit weight) and the group's multipliers and depth factors; writes the
// node arrays, PUINT(IG, LAY), CYCLES (1 when 0), the curve-export buffers in
// keep mode, and ISTAT (21 for zero strength below the layer's first node, or
// a lookup's status). Worker threads, one pile each.
void PYWROCK(const py_call& c) {
  weak_rock m(c);
  py_frame(m);
}

}  // namespace karvo
