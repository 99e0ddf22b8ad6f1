// p-y curves of soft clay (Matlock 1970): a cube-root rise to the ultimate
// resistance under static loading; under cyclic loading a plateau at 0.72 pu
// and, above the transition depth xr, a loss of resistance at large
// deflections.
//
//   PYSCLAY  code 1 (and every code outside 1..14): J = 0.5
//   PYSCLJ   code 13: the layer's own J
//   PYMSCLK  code 14: the layer's J, the curve capped by an initial modulus k z'
//
// Runs in the generator frame (pyframe.h) on the worker thread of its pile.
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "model/files.h"
#include "model/options.h"
#include "model/prepared.h"
#include "model/pystate.h"
#include "model/runstate.h"
#include "model/units.h"
#include "runctl/channels.h"
#include "runctl/format_items.h"
#include "runctl/unitconv.h"
#include "soil/py_cache.h"
#include "soil/pyframe.h"

namespace karvo {

namespace {

// Coefficients of the criterion (single precision).
constexpr double J_MATLOCK = double(0.5f);      // J of PYSCLAY
constexpr double NP_SURFACE = double(3.0f);     // Np at the surface
constexpr double NP_MAX = double(9.0f);         // Np at and below xr
constexpr double Y50_FACTOR = double(2.5f);     // y50 = 2.5 e50 b
constexpr double HALF = double(0.5f);           // p = 0.5 pu (y/y50)^(1/3)
constexpr double CYCLIC_PLATEAU = double(0.72f);
constexpr double XR_FACTOR = double(6.0f);      // xr = 6 c b / (gamma b + J c)
constexpr double Y_CYCLIC_START = double(3.0f);  // cyclic curve leaves the cube root at 3 y50
constexpr double Y_STATIC_PU = double(8.0f);    // static curve reaches pu at 8 y50
constexpr double Y_CYCLIC_RESIDUAL = double(15.0f);  // residual reached at 15 y50
// Default points: fractions of 8 y50.
constexpr double POINT_FRACTION[17] = {
    0.0, double(0.00025f), double(0.0025f), double(0.0075f), double(0.02f), double(0.04f),
    double(0.06f), double(0.1f), double(0.15f), double(0.225f), double(0.3f), double(0.4f),
    double(0.5f), double(0.65f), double(0.8f), double(1.0f), double(1.2f)};

enum class variant { matlock, with_j, with_k };

std::string lab(const char* c, int n) { return std::string(c, std::size_t(n)); }
template <int N>
std::string lab(const ftext<N>& t) {
  return lab(t.c, N);
}

class soft_clay final : public py_model {
 public:
  soft_clay(const py_call& c, variant v) : py_model(c), v_(v) {}

  int kpycode() const override { return 1; }

  // Cohesion, average unit weight, e50 (default from the cohesion), J and,
  // for the modified criterion, k (default of stiff clay).
  bool node_values(py_node& nd) override {
    int& st = call.ISTAT;
    c_ = SCOHES(nd.x, st);
    if (st != 0) return false;
    gam_ = GAMAVG(nd.x, st);
    if (st != 0) return false;
    e50_ = SE50(nd.x);
    if (e50_ <= 0.0) E50CLAY(c_, e50_, PREP.ISOIL(call.LAY), OPT.IUNITS);
    j_ = v_ == variant::matlock ? J_MATLOCK : SJFACT(nd.x);
    if (v_ == variant::with_k) {
      k_ = SKPY(nd.x);
      if (k_ <= 0.0) KSTCLAY(c_, k_, OPT.IUNITS, PYST.KLOAD);
    }
    eq.b = nd.b;
    eq.c = c_;
    eq.ca = c_;
    eq.gam = gam_;
    eq.j = j_;
    return true;
  }

  // Ultimate resistance pu = min(3 + gamma z'/c + J z'/b, 9) c b and the
  // curve parameters at z'.
  void node_curve(py_node& nd) override {
    b_ = nd.b;
    z_ = nd.z;
    zeq_ = nd.zeq;
    const double np = c_ > 0.0 ? NP_SURFACE + gam_ * zeq_ / c_ + j_ * zeq_ / b_ : 0.0;
    pu_ = std::min(np, NP_MAX) * c_ * b_;
    y50_ = Y50_FACTOR * e50_ * b_;
    pc_ = CYCLIC_PLATEAU * pu_;
    // Without unit weight and J (gamma b + J c = 0) Np never grows with
    // depth: a positive strength has no finite xr (no node lies below it and
    // the residual pc z'/xr is 0).
    const double den = gam_ * b_ + j_ * c_;
    const double num = XR_FACTOR * c_ * b_;
    if (den != 0.0) xr_ = num / den;
    else xr_ = num > 0.0 ? std::numeric_limits<double>::infinity() : 0.0;
    if (xr_ < RUN.TOLDEP) xr_ = b_;
    pr_ = pc_ * zeq_ / xr_;
    kz_ = k_ * zeq_;
    if (v_ == variant::with_k) {
      nd.esmin = kz_;
    } else if (y50_ > 0.0) {
      const double r = std::cbrt(y50_ / RUN.YMIN);
      nd.esmin = HALF * pu_ / y50_ * r * r;
    } else {
      nd.esmin = 0.0;
    }
    nd.q = PYST.KLOAD == 1 ? pu_ : (PYST.KLOAD == 0 ? pc_ : 0.0);
  }

  double p_of_v(double v) const override {
    double p = cube_root(v);
    if (v > Y_CYCLIC_START * y50_) {
      if (PYST.KLOAD == 1) {
        if (v > Y_STATIC_PU * y50_) p = pu_;
      } else if (zeq_ >= xr_) {
        p = pc_;
      } else if (v > Y_CYCLIC_RESIDUAL * y50_) {
        p = pr_;
      } else {
        const double span = (Y_CYCLIC_RESIDUAL - Y_CYCLIC_START) * y50_;
        p = pc_ + (v - Y_CYCLIC_START * y50_) * (pr_ - pc_) / span;
      }
    }
    if (v_ == variant::with_k) p = std::min(p, kz_ * v);
    return p;
  }

  // Below YMIN the modified criterion keeps its curve (capped by k z' v).
  double p_small(const py_node& nd, double v) const override {
    return v_ == variant::with_k ? p_of_v(v) : v * nd.esmin;
  }
  bool store_pcap(const py_node& /*nd*/, double v) const override {
    return v_ != variant::with_k || v >= RUN.YMIN;
  }

  bool cached_state(py_state_io& s) override {
    s.words(pu_, y50_, pc_, xr_, pr_, kz_, zeq_);
    return true;
  }

  double default_point(int k) const override {
    return POINT_FRACTION[k - 1] * Y_STATIC_PU * y50_;
  }

  void print_heading(const py_node& nd) override {
    const unit_labels& u = UNITS;
    const bool with_j = v_ != variant::matlock;
    const std::string stress = lab(u.UNFRK3) + lab(u.UNSLSH) + lab(u.UNLNL2) + lab(u.UNPOW);
    chan_line(LUECHO, "");
    chan_line(LUECHO, fmt_x(9) + "DEPTH BELOW GS" + fmt_x(6) + "DIAM" + fmt_x(9) + "C" + fmt_x(9) +
                          "GAMMA" + fmt_x(9) + "E50" + (with_j ? fmt_x(11) + "J" : ""));
    chan_line(LUECHO, fmt_x(15) + lab(u.UNLNL2) + fmt_x(13) + lab(u.UNLNS2) + fmt_x(7) + stress +
                          lab(u.UNSQ) + fmt_x(4) + stress + lab(u.UNCUB));
    std::string values = fmt_x(8) + fmt_f(10, 2, CVIN2FT(nd.z)) + fmt_x(6) +
                         fmt_f(10, 3, CVM2MM(b_)) + fmt_x(3) +
                         fmt_e(11, 4, CVLB2K(CVPSI2PSF(c_))) + fmt_x(2) +
                         fmt_e(11, 4, CVLB2K(CVPCI2PCF(gam_))) + fmt_x(1) + fmt_e(12, 4, e50_);
    if (with_j) values += fmt_e(12, 4, j_);
    chan_line(LUECHO, values);
    chan_line(LUECHO, fmt_x(13) + "EQ. DEPTH =" + fmt_f(8, 2, CVIN2FT(zeq_)) + fmt_x(1) +
                          lab(u.UNLNL2));
    chan_line(LUECHO, "");
    chan_line(LUECHO, fmt_x(37) + "Y," + lab(u.UNLEN2) + fmt_x(13) + "P," + lab(u.UNFRK3) +
                          lab(u.UNSLSH) + lab(u.UNLEN2));
  }

 private:
  // The cube-root curve 0.5 pu (v/y50)^(1/3).
  double cube_root(double v) const { return y50_ > 0.0 ? HALF * pu_ * std::cbrt(v / y50_) : pu_; }

  variant v_;
  double c_ = 0.0, gam_ = 0.0, e50_ = 0.0, j_ = 0.0, k_ = 0.0;
  double b_ = 0.0, z_ = 0.0, zeq_ = 0.0;
  double pu_ = 0.0, y50_ = 0.0, pc_ = 0.0, xr_ = 0.0, pr_ = 0.0, kz_ = 0.0;
};

}  // namespace

void PYSCLAY(const py_call& c) {
  soft_clay m(c, variant::matlock);
  py_frame(m);
}

void PYSCLJ(const py_call& c) {
  soft_clay m(c, variant::with_j);
  py_frame(m);
}

void PYMSCLK(const py_call& c) {
  soft_clay m(c, variant::with_k);
  py_frame(m);
}

}  // namespace karvo
