// p-y curves of stiff clay below free water (Reese, Cox and Koop 1975): the
// ultimate resistance is the smaller of a wedge and a flow value; the static
// and cyclic curve shapes are scaled by the empirical coefficients As and Ac
// over the ratio of depth to diameter, and an initial straight line k z'
// bounds the curve from above.
//
//   PYSTCLW  code 2
//
// Also the coefficient lookups ASTIFF, ACSTIFF, ASTIFF2 and ACSTIFF2, shared
// with the equivalent depth of layered soil.
//
// Runs in the generator frame (pyframe.h) on the worker thread of its pile.
#include <algorithm>
#include <cmath>

#include "model/files.h"
#include "model/options.h"
#include "model/prepared.h"
#include "model/pystate.h"
#include "model/runstate.h"
#include "model/storage.h"
#include "runctl/channels.h"
#include "runctl/format_items.h"
#include "runctl/unitconv.h"
#include "soil/py_cohesion_average.h"
#include "soil/py_labels.h"
#include "soil/py_cache.h"
#include "soil/pyframe.h"

namespace karvo {

namespace {

// As (static) over r = 0..5 and Ac (cyclic) over r = 0..3 (single precision).
constexpr double AS_R[6] = {0.0, 1.0, 2.0, 3.0, 4.0, 5.0};
constexpr double AS_V[6] = {double(0.223f), double(0.46f), double(0.55f),
                            double(0.59f),  double(0.6f),  double(0.6f)};
constexpr double AC_R[4] = {0.0, 1.0, 2.0, 3.0};
constexpr double AC_V[4] = {double(0.2f), double(0.29f), double(0.3f), double(0.3f)};

// Ultimate resistance: pct = 2 ca b + g b z' + 2.83 ca z', pcd = 11 cu b.
constexpr double WEDGE_CA_B = double(2.0f);
constexpr double WEDGE_CA_Z = double(2.83f);
constexpr double FLOW_NC = double(11.0f);
// Static curve.
constexpr double HALF = double(0.5f);
constexpr double STATIC_DROP = double(0.055f);   // 0.055 pc ((v - ya)/ya)^1.25
constexpr double STATIC_EXP = double(1.25f);
constexpr double STATIC_6 = double(6.0f);        // 6 As
constexpr double STATIC_18 = double(18.0f);      // 18 As y50
constexpr double STATIC_0411 = double(0.411f);
constexpr double STATIC_SLOPE = double(0.0625f); // 0.0625 pc / y50
constexpr double STATIC_075 = double(0.75f);     // final 0.75 As pc
constexpr double STATIC_1225 = double(1.225f);   // residual ratio 1.225 sqrt(As)
// Cyclic curve.
constexpr double CYCLIC_YP = double(4.1f);       // yp = 4.1 As y50
constexpr double CYCLIC_PEAK = double(0.45f);    // peak at 0.45 yp
constexpr double CYCLIC_EXP = double(2.5f);
constexpr double CYCLIC_06 = double(0.6f);
constexpr double CYCLIC_18 = double(1.8f);
constexpr double CYCLIC_0936 = double(0.936f);
constexpr double CYCLIC_SLOPE = double(0.085f);  // 0.085 pc / y50
constexpr double CYCLIC_FINAL = double(0.102f);  // 0.102 pc yp / y50
constexpr double CYCLIC_0418 = double(0.418f);

// Default points: static multiples of As y50, cyclic fractions of yp.
constexpr double STATIC_POINT[17] = {
    0.0,          double(0.5f), 1.0,          double(1.5f), 2.0,  double(2.5f),
    3.0,          double(3.5f), 4.0,          double(4.5f), 5.0,  double(5.5f),
    6.0,          10.0,         14.0,         18.0,         26.0};
constexpr double CYCLIC_POINT[17] = {
    0.0,           double(0.05f), double(0.10f), double(0.15f), double(0.20f), double(0.25f),
    double(0.30f), double(0.35f), double(0.40f), double(0.45f), double(0.50f), double(0.55f),
    double(0.60f), 1.0,           double(1.4f),  double(1.8f),  10.0};

// Piecewise linear table value; beyond the last abscissa the last segment.
template <int N>
double coef_at(double r, const double (&X)[N], const double (&V)[N]) {
  int i = 2;
  while (i < N && !(X[i - 1] > r)) ++i;
  return V[i - 2] + (r - X[i - 2]) * (V[i - 1] - V[i - 2]) / (X[i - 1] - X[i - 2]);
}

double ratio(int ig, double xq, double d) { return d > 0.0 ? (xq - WORK.XGSURF(ig)) / d : 0.0; }

class stiff_clay_water final : public py_model {
 public:
  explicit stiff_clay_water(const py_call& c) : py_model(c) { traits.warn_below_ymin = false; }

  int kpycode() const override { return 2; }

  void pass_start(int /*pass*/) override { avg_.start(); }

  // Cohesion, average cohesion, unit weight, e50 and k at x.
  bool node_values(py_node& nd) override {
    int& st = call.ISTAT;
    cu_ = SCOHES(nd.x, st);
    if (st != 0) return false;
    if (call.LAY == 1) {
      ca_ = SCAVG(nd.x, st);  // its status is caught after GAMAVG
    } else if (!nd.analysis) {
      const double top = SCOHES(PREP.XLTOP(call.LAY), st);
      if (st != 0) return false;
      ca_ = (cu_ + top) / 2.0;
    } else {
      ca_ = avg_.next(nd.first, nd.x, cu_);
    }
    g_ = GAMAVG(nd.x, st);
    if (st != 0) return false;
    e50_ = SE50(nd.x);
    if (e50_ <= 0.0) E50STCL(cu_, e50_, OPT.IUNITS);
    k_ = SKPY(nd.x);
    if (k_ <= 0.0) KSTCLAY(cu_, k_, OPT.IUNITS, PYST.KLOAD);
    if (k_ < 0.0) k_ = 0.0;  // no default (generic units): no initial line, no resistance
    eq.b = nd.b;
    eq.c = cu_;
    eq.ca = ca_;
    eq.gam = g_;
    return true;
  }

  void node_curve(py_node& nd) override {
    b_ = nd.b;
    zeq_ = nd.zeq;
    const double xq = zeq_ + WORK.XGSURF(call.IG);
    if (OPT.KCAPEMB > 0 && nd.pass == 1) {
      as_ = ASTIFF2(call.IG, call.ITYP, xq, b_);
      ac_ = ACSTIFF2(call.IG, call.ITYP, xq, b_);
    } else {
      as_ = ASTIFF(call.IG, call.ITYP, xq);
      ac_ = ACSTIFF(call.IG, call.ITYP, xq);
    }
    const double pct = WEDGE_CA_B * ca_ * b_ + g_ * b_ * zeq_ + WEDGE_CA_Z * ca_ * zeq_;
    const double pcd = FLOW_NC * cu_ * b_;
    pc_ = pct < pcd ? pct : pcd;
    kz_ = k_ * zeq_;
    y50_ = e50_ * b_;
    ya_ = as_ * y50_;
    yp_ = CYCLIC_YP * as_ * y50_;
    nd.q = pc_;
    nd.esmin = kz_;
  }

  // The node's share: the trapezoid of pc over the node weight times the
  // residual ratio R of the loading (R pc is the resistance at large deflections).
  double integral_increment(const py_node& nd) override {
    const double r = PYST.KLOAD == 1
                         ? STATIC_1225 * std::sqrt(as_) - STATIC_0411 - STATIC_075 * as_
                         : CYCLIC_0936 * ac_ - CYCLIC_0418 * as_;
    const double d = nd.weight * (pc_prev_ + pc_) / 2.0 * r;
    pc_prev_ = pc_;
    return d;
  }

  double p_of_v(double v) const override {
    if (!(y50_ > 0.0) || !(as_ > 0.0)) return 0.0;  // no strain given: no curve
    double p;
    if (PYST.KLOAD == 1) {
      const double top = HALF * pc_ * std::sqrt(STATIC_6 * as_) - STATIC_0411 * pc_;
      if (v <= ya_) p = HALF * pc_ * std::sqrt(v / y50_);
      else if (v <= STATIC_6 * ya_)
        p = HALF * pc_ * std::sqrt(v / y50_) -
            STATIC_DROP * pc_ * std::pow((v - ya_) / ya_, STATIC_EXP);
      else if (v <= STATIC_18 * ya_) p = top - STATIC_SLOPE * (pc_ / y50_) * (v - STATIC_6 * ya_);
      else p = top - STATIC_075 * as_ * pc_;
    } else {
      const double yc = CYCLIC_PEAK * yp_;
      if (v <= CYCLIC_06 * yp_) p = ac_ * pc_ * (1.0 - std::pow(std::fabs((v - yc) / yc), CYCLIC_EXP));
      else if (v <= CYCLIC_18 * yp_)
        p = CYCLIC_0936 * ac_ * pc_ - CYCLIC_SLOPE * pc_ * (v - CYCLIC_06 * yp_) / y50_;
      else p = CYCLIC_0936 * ac_ * pc_ - CYCLIC_FINAL * pc_ * yp_ / y50_;
    }
    return std::min(p, kz_ * v);
  }

  bool cached_state(py_state_io& s) override {
    s.words(y50_, as_, ac_, pc_, ya_, yp_, kz_);
    return true;
  }

  double default_point(int k) const override {
    return PYST.KLOAD == 1 ? STATIC_POINT[k - 1] * as_ * y50_ : CYCLIC_POINT[k - 1] * yp_;
  }

  void print_heading(const py_node& nd) override {
    using namespace py_labels;
    chan_line(LUECHO, "");
    chan_line(LUECHO, fmt_x(9) + "DEPTH BELOW GS" + fmt_x(6) + "DIAM" + fmt_x(8) + "C" +
                          fmt_x(9) + "CAVG" + fmt_x(6) + "GAMMA" + fmt_x(8) + "E50");
    chan_line(LUECHO, fmt_x(15) + large() + fmt_x(13) + small() + fmt_x(5) + stress() + fmt_x(2) +
                          stress() + fmt_x(2) + weight());
    chan_line(LUECHO, fmt_x(9) + fmt_f(10, 2, CVIN2FT(nd.z)) + fmt_x(5) +
                          fmt_f(10, 3, CVM2MM(b_)) + fmt_x(1) +
                          fmt_e(10, 2, CVLB2K(CVPSI2PSF(cu_))) + fmt_x(1) +
                          fmt_e(10, 2, CVLB2K(CVPSI2PSF(ca_))) + fmt_x(1) +
                          fmt_e(10, 2, CVLB2K(CVPCI2PCF(g_))) + fmt_e(12, 4, e50_));
    chan_line(LUECHO, fmt_x(9) + "AS =" + fmt_f(5, 2, as_) + "," + fmt_x(4) + "AC =" +
                          fmt_f(5, 2, ac_) + "," + fmt_x(4) + "EQ. DEPTH =" +
                          fmt_f(8, 2, CVIN2FT(zeq_)) + fmt_x(1) + large());
    chan_line(LUECHO, "");
    chan_line(LUECHO, fmt_x(37) + "Y," + defl() + fmt_x(13) + "P," + force_per_length());
  }

 private:
  double cu_ = 0.0, ca_ = 0.0, g_ = 0.0, e50_ = 0.0, k_ = 0.0;
  double b_ = 0.0, zeq_ = 0.0, as_ = 0.0, ac_ = 0.0, pc_ = 0.0, kz_ = 0.0;
  double y50_ = 0.0, ya_ = 0.0, yp_ = 0.0;
  double pc_prev_ = 0.0;  // pc of the evaluation before this one in the call
  cohesion_average avg_;  // average cohesion of layers below the first
};

}  // namespace

// As (static) and Ac (cyclic) at the vertical coordinate xq of group ig: the
// ratio r = (xq - XGSURF(ig)) / d with d the section diameter PDIAM(ig, ityp,
// xq), or the d given to the ...2 forms. Linear in the table, the first
// segment extended below 0, flat beyond the last point. XGSURF(ig) must hold
// the absolute ground level (inside PYSOIL). Read only; any thread.
double ASTIFF(int ig, int ityp, double xq) {
  return coef_at(ratio(ig, xq, PDIAM(ig, ityp, xq)), AS_R, AS_V);
}
double ACSTIFF(int ig, int ityp, double xq) {
  return coef_at(ratio(ig, xq, PDIAM(ig, ityp, xq)), AC_R, AC_V);
}
double ASTIFF2(int ig, int /*ityp*/, double xq, double d) {
  return coef_at(ratio(ig, xq, d), AS_R, AS_V);
}
double ACSTIFF2(int ig, int /*ityp*/, double xq, double d) {
  return coef_at(ratio(ig, xq, d), AC_R, AC_V);
}

// Generator of soil code 2 (stiff clay below free water): the p-y curve of
// every node of layer c.LAY of group c.IG, in the analysis or as point lists.
// Reads the prepared soil tables (SCOHES, SCAVG, GAMAVG, SE50, SKPY), KLOAD
// and IUNITS; writes what the frame writes. Sets c.ISTAT only through a
// failed lookup (22, 23). Runs on the pile's worker.
void PYSTCLW(const py_call& c) {
  stiff_clay_water m(c);
  py_frame(m);
}

}  // namespace karvo
