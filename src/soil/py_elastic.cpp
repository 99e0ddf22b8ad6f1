// p-y curve of an elastic subgrade (code 12): a linear subgrade reaction
// p = k b y, with k the modulus of subgrade reaction of the soil table and b
// the pile width, optionally capped at the limiting soil pressure ST times b
// (ST is held in the cohesion column; ST <= 0 means no limit).
//
// Departures from the frame: one pass with the pile diameter (no cap pass,
// no cap width), no equivalent depth, no resistance integral (PUINT of the
// layer stays 0), no YMIN rule (only an exact zero deflection is special) and
// no warning; ESNODE is cleared before the ground test.
//
// Runs in the generator frame (pyframe.h) on the worker thread of its pile.
#include <string>

#include "model/files.h"
#include "model/units.h"
#include "model/storage.h"
#include "runctl/channels.h"
#include "runctl/fieldwriters.h"
#include "runctl/format_items.h"
#include "runctl/unitconv.h"
#include "soil/py_cache.h"
#include "soil/pyframe.h"

namespace karvo {

namespace {

// Spacing of the default points without a limit, in pile widths, and the
// number of spacings to the limit deflection with one (single precision).
constexpr double POINT_STEP_WIDTHS = double(0.003125f);
constexpr double POINTS_TO_LIMIT = double(10.0f);

template <int N>
std::string lab(const ftext<N>& t) {
  return std::string(t.c, std::size_t(N));
}

class elastic_subgrade final : public py_model {
 public:
  explicit elastic_subgrade(const py_call& c) : py_model(c) {
    traits.cap = false;
    traits.eq_depth = false;
    traits.clear_es_first = true;
    traits.warn_below_ymin = false;
  }

  int kpycode() const override { return 6; }

  // Limiting pressure ST (cohesion column), modulus k, and the unit weight
  // (looked up for its status only).
  bool node_values(py_node& nd) override {
    int& st = call.ISTAT;
    st_ = SCOHES(nd.x, st);
    if (st != 0) return false;
    k_ = SKPY(nd.x);
    GAMAVG(nd.x, st);
    return st == 0;
  }

  void node_curve(py_node& nd) override {
    b_ = nd.b;
    // A limit ST > 0 is reached at vy = ST / k (below zero for a negative
    // k, so that every deflection is beyond it). With k = 0 it is never
    // reached and the points keep the spacing of the unlimited curve.
    limited_ = st_ > 0.0 && k_ != 0.0;
    vy_ = limited_ ? st_ / k_ : 0.0;
    dv_ = limited_ ? vy_ / POINTS_TO_LIMIT : POINT_STEP_WIDTHS * b_;
    nd.q = 0.0;
    nd.esmin = b_ * k_;
  }

  double p_of_v(double v) const override {
    if (limited_ && v >= vy_) return b_ * st_;
    return b_ * k_ * v;
  }

  bool cached_state(py_state_io& s) override {
    s.words(limited_, vy_, b_, st_, k_);
    return true;
  }

  double default_point(int k) const override { return (k - 1) * dv_; }

  // Secant modulus p / y; at an exact zero deflection the initial modulus
  // b k, divided by the y-multiplier only.
  void secant(const py_node& nd, double v, double& p, double& es, double& pcap) const override {
    if (v == 0.0) {
      p = p_of_v(v);
      es = b_ * k_ / WORK.YFACY(nd.gm);
      if (nd.factors) es *= nd.pf / nd.yf;
    } else {
      p = p_of_v(v);
      es = secant_of(nd, p, v);
    }
    pcap = p;
  }

  void print_heading(const py_node& nd) override {
    const unit_labels& u = UNITS;
    const std::string per = lab(u.UNFRK3) + lab(u.UNSLSH) + lab(u.UNLEN2) + lab(u.UNPOW);
    chan_line(LUECHO, "");
    chan_line(LUECHO, fmt_x(10) + "DEPTH BELOW GS" + fmt_x(5) + "DIAM" + fmt_x(8) + "ST" +
                          fmt_x(11) + "ES");
    chan_line(LUECHO, fmt_x(16) + lab(u.UNLNL2) + fmt_x(12) + lab(u.UNLNS2) + fmt_x(6) + per +
                          lab(u.UNSQ) + fmt_x(5) + per + lab(u.UNCUB) + fmt_x(1));
    chan_line(LUECHO, fmt_x(10) + fmt_f(10, 2, CVIN2FT(nd.z)) + fmt_x(5) +
                          fmt_f(10, 3, CVM2MM(b_)) + fmt_e(11, 2, CVLB2K(st_)) + fmt_x(3) +
                          fmt_e(11, 2, CVLB2K(k_)));
    chan_line(LUECHO, "");
    chan_line(LUECHO, fmt_x(38) + "Y" + fmt_x(19) + "P");
    chan_line(LUECHO, fmt_x(38) + lab(u.UNLEN2) + fmt_x(15) + lab(u.UNFRK3) + lab(u.UNSLSH) +
                          lab(u.UNLEN2));
  }

  // Point lines: the frame's line on the echo file; on the plot file
  // (1P,1X,2(G15.8,2X)).
  void print_point(double y, double p) const override {
    py_echo_point(y, p);
    std::string rec(1, ' ');
    rec += fmt_g(15, 8, y, true);
    rec += "  ";
    rec += fmt_g(15, 8, p, true);
    rec += "  ";
    chan_line(LUPLOT, rec);
  }

 private:
  double st_ = 0.0, k_ = 0.0, b_ = 0.0, vy_ = 0.0, dv_ = 0.0;
  bool limited_ = false;
};

}  // namespace

void PYELAST(const py_call& c) {
  elastic_subgrade m(c);
  py_frame(m);
}

}  // namespace karvo
