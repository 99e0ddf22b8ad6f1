// p-y curves of stiff clay above the water table (Welch and Reese 1972): a
// quarter-power curve p = 0.5 pu (y/y50)^0.25 up to the ultimate resistance,
// the smaller of a wedge and a flow value, stretched along the deflection axis
// by the number of load cycles under cyclic loading.
//
//   PYSTCL   code 3: the criterion alone
//   PYSTCLK  code 10: the curve bounded by an initial straight line k z'
//
// Runs in the generator frame (pyframe.h) on the worker thread of its pile.
#include <algorithm>
#include <cmath>

#include "model/files.h"
#include "model/options.h"
#include "model/prepared.h"
#include "model/pystate.h"
#include "model/runstate.h"
#include "runctl/channels.h"
#include "runctl/format_items.h"
#include "runctl/unitconv.h"
#include "soil/py_cohesion_average.h"
#include "soil/py_labels.h"
#include "soil/py_cache.h"
#include "soil/pyframe.h"

namespace karvo {

namespace {

// Ultimate resistance: min((g b + 0.5 ca) z' + 3 ca b, 9 cu b).
constexpr double WEDGE_CA_Z = double(0.5f);
constexpr double WEDGE_CA_B = double(3.0f);
constexpr double FLOW_NC = double(9.0f);
// Curve.
constexpr double Y50_FACTOR = double(2.5f);     // y50 = 2.5 e50 b
constexpr double HALF = double(0.5f);           // p = 0.5 pu (v / y50)^0.25
constexpr double QUARTER = double(0.25f);
constexpr double YU_STATIC = double(16.0f);     // yu = 16 y50
constexpr double YU_CYCLIC = double(9.6f);      // yu = (16 + 9.6 log10 N) y50
constexpr double STRETCH = double(0.6f);        // deflections times 1 + 0.6 log10 N
constexpr double MIN_CYCLES = 1.0;              // a cyclic curve uses at least one cycle
// Default points: fractions of yu.
constexpr double POINT_FRACTION[17] = {
    0.0,           double(0.00025f), double(0.0025f), double(0.0075f), double(0.02f),
    double(0.04f), double(0.06f),    double(0.1f),    double(0.15f),   double(0.225f),
    double(0.3f),  double(0.4f),     double(0.5f),    double(0.65f),   double(0.8f),
    1.0,           double(1.2f)};

class stiff_clay final : public py_model {
 public:
  stiff_clay(const py_call& c, bool with_k) : py_model(c), with_k_(with_k) {
    traits.warn_below_ymin = false;
  }

  int kpycode() const override { return with_k_ ? 10 : 3; }

  void pass_start(int /*pass*/) override { avg_.start(); }

  // Cohesion, average cohesion, unit weight, e50 (and k for code 10) at x.
  bool node_values(py_node& nd) override {
    int& st = call.ISTAT;
    cu_ = SCOHES(nd.x, st);
    if (st != 0) return false;
    const double cavg = SCAVG(nd.x, st);  // its status is caught after GAMAVG
    g_ = GAMAVG(nd.x, st);
    if (st != 0) return false;
    e50_ = SE50(nd.x);
    if (e50_ <= 0.0) E50STCL(cu_, e50_, OPT.IUNITS);
    if (call.LAY == 1) {
      ca_ = cavg;
    } else if (!nd.analysis) {
      const double top = SCOHES(PREP.XLTOP(call.LAY), st);
      if (st != 0) return false;
      ca_ = (cu_ + top) / 2.0;
    } else {
      ca_ = avg_.next(nd.first, nd.x, cu_);
    }
    if (with_k_) {
      k_ = SKPY(nd.x);
      if (k_ <= 0.0) KSTCLAY(cu_, k_, OPT.IUNITS, PYST.KLOAD);
      if (k_ < 0.0) k_ = 0.0;  // no default (generic units): no initial line, no resistance
    }
    eq.b = nd.b;
    eq.c = cu_;
    eq.ca = ca_;
    eq.gam = g_;
    return true;
  }

  void node_curve(py_node& nd) override {
    b_ = nd.b;
    zeq_ = nd.zeq;
    pu_ = std::min((g_ * b_ + WEDGE_CA_Z * ca_) * zeq_ + WEDGE_CA_B * ca_ * b_, FLOW_NC * cu_ * b_);
    nd.q = pu_;
    y50_ = Y50_FACTOR * e50_ * b_;
    cyclic_ = PYST.KLOAD == 0;
    if (PYST.KLOAD == 1) PYST.CYCLES = 1.0;
    double n = PYST.CYCLES;
    if (!(n >= MIN_CYCLES)) n = MIN_CYCLES;
    log_n_ = std::log10(n);
    yu_ = cyclic_ ? (YU_STATIC + YU_CYCLIC * log_n_) * y50_ : YU_STATIC * y50_;
    kz_ = k_ * zeq_;
    if (with_k_) nd.esmin = kz_;
    else nd.esmin = y50_ > 0.0 ? HALF * pu_ * std::pow(RUN.YMIN / y50_, QUARTER) / RUN.YMIN : 0.0;
  }

  double p_of_v(double v) const override {
    double p = 0.0;
    if (y50_ > 0.0) {  // no strain given: no curve
      if (cyclic_) {
        p = std::min(pu_, HALF * pu_ * std::pow(v / ((1.0 + STRETCH * log_n_) * y50_), QUARTER));
      } else {
        p = v <= yu_ ? HALF * pu_ * std::pow(v / y50_, QUARTER) : pu_;
      }
    }
    if (with_k_) p = std::min(p, kz_ * v);
    return p;
  }

  // Below YMIN the reaction is the curve itself.
  double p_small(const py_node& /*nd*/, double v) const override { return p_of_v(v); }

  bool cached_state(py_state_io& s) override {
    s.words(y50_, cyclic_, pu_, log_n_, yu_, kz_);
    return true;
  }

  double default_point(int k) const override { return POINT_FRACTION[k - 1] * yu_; }

  void print_heading(const py_node& nd) override {
    using namespace py_labels;
    chan_line(LUECHO, "");
    chan_line(LUECHO, fmt_x(10) + "DEPTH BELOW GS" + fmt_x(5) + "DIAM" + fmt_x(8) + "C" +
                          fmt_x(7) + "CAVG" + fmt_x(6) + "GAMMA" + fmt_x(7) + "E50");
    chan_line(LUECHO, fmt_x(16) + large() + fmt_x(12) + small() + fmt_x(5) + stress() + fmt_x(1) +
                          stress() + fmt_x(1) + weight() + fmt_x(1));
    chan_line(LUECHO, fmt_x(10) + fmt_f(10, 2, CVIN2FT(nd.z)) + fmt_x(5) +
                          fmt_f(10, 3, CVM2MM(b_)) + fmt_e(10, 2, CVLB2K(CVPSI2PSF(cu_))) +
                          fmt_e(10, 2, CVLB2K(CVPSI2PSF(ca_))) +
                          fmt_e(10, 2, CVLB2K(CVPCI2PCF(g_))) + fmt_e(12, 4, e50_));
    chan_line(LUECHO, fmt_x(13) + "EQ. DEPTH =" + fmt_f(8, 2, CVIN2FT(zeq_)) + fmt_x(1) + large());
    chan_line(LUECHO, "");
    chan_line(LUECHO, fmt_x(38) + "Y" + fmt_x(19) + "P");
    chan_line(LUECHO, fmt_x(38) + defl() + fmt_x(15) + force_per_length());
  }

 private:
  bool with_k_;
  double cu_ = 0.0, ca_ = 0.0, g_ = 0.0, e50_ = 0.0, k_ = 0.0;
  double b_ = 0.0, zeq_ = 0.0, pu_ = 0.0, y50_ = 0.0, yu_ = 0.0, kz_ = 0.0, log_n_ = 0.0;
  bool cyclic_ = false;
  cohesion_average avg_;  // average cohesion of layers below the first
};

}  // namespace

// Generators of soil codes 3 (PYSTCL) and 10 (PYSTCLK, with the initial line
// k z'): the p-y curve of every node of layer c.LAY of group c.IG, in the
// analysis or as point lists. Read the prepared soil tables (SCOHES, SCAVG,
// GAMAVG, SE50, SKPY), KLOAD, CYCLES and IUNITS; under static loading store
// one cycle into CYCLES; write what the frame writes. Set c.ISTAT only through
// a failed lookup (22, 23). Run on the pile's worker.
void PYSTCL(const py_call& c) {
  stiff_clay m(c, false);
  py_frame(m);
}

void PYSTCLK(const py_call& c) {
  stiff_clay m(c, true);
  py_frame(m);
}

}  // namespace karvo
