// p-y curves of sand after the API recommended practice for offshore
// platforms (API RP 2A, after O'Neill and Murchison 1983): an ultimate
// resistance from the coefficients C1, C2 and C3, a factor A for static or
// cyclic loading, and a hyperbolic-tangent curve p = A pu tanh(k z' y / (A pu)).
//
//   PYAPISD  code 8
//
// Runs in the generator frame (pyframe.h) on the worker thread of its pile.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "model/files.h"
#include "model/options.h"
#include "model/pystate.h"
#include "model/runstate.h"
#include "model/status.h"
#include "runctl/channels.h"
#include "runctl/format_items.h"
#include "runctl/unitconv.h"
#include "soil/py_labels.h"
#include "soil/py_cache.h"
#include "soil/pyframe.h"

namespace karvo {

namespace {

constexpr double PI_DOUBLE = 3.141592653589793;  // stored into the run constant PI
constexpr double K0 = double(0.4f);              // earth pressure at rest
constexpr double PHI_ZERO = double(1.0e-10f);     // a smaller friction angle counts as zero
constexpr double DEPTH_ZERO = double(1.0e-10f);   // below this z' the curve is zero
// Factor A: 3 - 0.8 z'/b under static loading, not below 0.9; 0.9 cyclic.
constexpr double A_SURFACE = double(3.0f);
constexpr double A_SLOPE = double(0.8f);
constexpr double A_MIN = double(0.9f);
// Deflections where tanh reaches about 0.95, 0.99 and 0.9999, over yr.
constexpr double Y95 = double(1.8317807f);
constexpr double Y99 = double(2.6466529f);
constexpr double Y9999 = double(4.9516358f);
constexpr double DEFAULT_LAST = double(1.2f);

class api_sand final : public py_model {
 public:
  explicit api_sand(const py_call& c) : py_model(c) {
    traits.values_before_ground = true;
    traits.warn_below_ymin = false;
  }

  int kpycode() const override { return 8; }

  // Unit weight, cohesion and friction angle at x (before the ground skip);
  // a zero friction angle below the layer's first node stops the run.
  bool node_values(py_node& nd) override {
    int& st = call.ISTAT;
    gam_ = GAMAVG(nd.x, st);
    if (st != 0) return false;
    const double c = SCOHES(nd.x, st);
    if (st != 0) return false;
    phi_ = SPHI(nd.x, st);
    if (st != 0) return false;
    if (!nd.first && phi_ < PHI_ZERO) {
      const std::vector<std::string> w = {
          "", fmt_x(7) + "--------------------WARNING----------------------",
          fmt_x(7) + "THE FRICTION ANGLE IS 0 FOR SAND ACCORING TO THE INPUT",
          fmt_x(7) + "DATA. PLEASE ENTER THE CORRECT VALUE AND RUN IT AGAIN."};
      worker_block(LURUN, w);
      worker_block(LUECHO, w);
      set_status(st, ST_SAND_NO_PHI);
      return false;
    }
    alpha_ = phi_ / 2.0;
    beta_ = PI_DOUBLE / 4.0 + phi_ / 2.0;
    const double t = std::tan(PI_DOUBLE / 4.0 - phi_ / 2.0);
    ka_ = t * t;
    friction_eq_args(eq, c, gam_, phi_, alpha_, beta_, ka_, nd.z);
    return true;
  }


  void node_curve(py_node& nd) override {
    b_ = nd.b;
    zeq_ = nd.zeq;
    double k = SKPY(nd.x);
    if (k <= 0.0) KAPISD(phi_, gam_, k, OPT.IUNITS);
    const double tp = std::tan(phi_), tb = std::tan(beta_), ta = std::tan(alpha_);
    const double tb2 = tb * tb;
    const double c1 = tb * (K0 * (tp * std::sin(beta_) * (1.0 / std::cos(alpha_) + 1.0) - ta) +
                            tb2 * ta);
    const double c2 = tb2 - ka_;
    const double c3 = tb2 * tb2 * (K0 * tp + tb2) - ka_;
    const double zt = (c3 - c2) * b_ / c1;
    pus_ = gam_ * nd.z * (c1 * zeq_ + c2 * b_);
    pud_ = gam_ * nd.z * c3 * b_;
    pu_ = zeq_ > zt ? pud_ : pus_;
    a_ = PYST.KLOAD == 1 ? std::max(A_SURFACE - A_SLOPE * zeq_ / b_, A_MIN) : A_MIN;
    nd.q = a_ * pu_;
    // a zero friction angle (first node) or unit weight leaves no resistance
    const double kz = k * zeq_;
    const bool resists = phi_ >= PHI_ZERO && pu_ > 0.0 && std::isfinite(pu_);
    yr_ = zeq_ >= DEPTH_ZERO && resists ? a_ * pu_ / kz : 0.0;
    live_ = zeq_ >= DEPTH_ZERO && resists && yr_ > 0.0 && std::isfinite(yr_);
    if (!resists) nd.q = 0.0;
    if (!std::isfinite(yr_)) yr_ = 0.0;
    nd.esmin = resists && kz > 0.0 && std::isfinite(kz) ? kz : 0.0;
  }

  double p_of_v(double v) const override {
    return live_ ? a_ * pu_ * std::tanh(v / yr_) : 0.0;
  }

  double p_small(const py_node& /*nd*/, double v) const override { return p_of_v(v); }

  bool cached_state(py_state_io& s) override {
    s.words(live_, a_, pu_, yr_);
    return true;
  }

  double default_point(int k) const override {
    const double y95 = Y95 * yr_, y99 = Y99 * yr_, y9999 = Y9999 * yr_;
    if (k == 1) return 0.0;
    if (k <= 10) return y95 * (k - 1) / 10.0;
    if (k == 11) return y95;
    if (k == 12) return (y95 + y99) / 2.0;
    if (k == 13) return y99;
    if (k == 14) return (2.0 * y99 + y9999) / 3.0;
    if (k == 15) return (y99 + 2.0 * y9999) / 3.0;
    if (k == 16) return y9999;
    return DEFAULT_LAST * y9999;
  }

  void print_heading(const py_node& nd) override {
    using namespace py_labels;
    chan_line(LUECHO, "");
    chan_line(LUECHO, "");
    chan_line(LUECHO, fmt_x(5) + "DEPTH" + fmt_x(6) + "DIAM" + fmt_x(6) + "PHI" + fmt_x(2) +
                          "GAMMA AVG" + fmt_x(8) + "A" + fmt_x(9) + "B" + fmt_x(5) + "PCT" +
                          fmt_x(7) + "PCD");
    chan_line(LUECHO, fmt_x(7) + large() + fmt_x(8) + small() + fmt_x(12) + weight());
    chan_line(LUECHO, fmt_f(10, 2, CVIN2FT(nd.z)) + fmt_f(10, 2, CVM2MM(b_)) +
                          fmt_f(10, 1, phi_ * 180.0 / RUN.PI) +
                          fmt_e(10, 3, CVLB2K(CVPCI2PCF(gam_))) + fmt_f(10, 2, a_) +
                          fmt_f(10, 2, 0.0) + fmt_e(10, 3, CVLB2K(pus_)) +
                          fmt_e(10, 3, CVLB2K(pud_)));
    chan_line(LUECHO, fmt_x(13) + "EQ. DEPTH =" + fmt_f(8, 2, CVIN2FT(zeq_)) + fmt_x(1) + large());
    chan_line(LUECHO, "");
    chan_line(LUECHO, fmt_x(37) + "Y" + fmt_x(19) + "P");
    chan_line(LUECHO, fmt_x(37) + defl() + fmt_x(16) + force_per_length());
  }

  // Plot record with two blanks before each value.
  void print_point(double y, double p) const override { py_labels::print_point_2x(y, p); }

 private:
  double gam_ = 0.0, phi_ = 0.0, alpha_ = 0.0, beta_ = 0.0, ka_ = 0.0;
  double b_ = 0.0, zeq_ = 0.0, pus_ = 0.0, pud_ = 0.0, pu_ = 0.0, a_ = 0.0, yr_ = 0.0;
  bool live_ = false;  // the curve has a resistance (else p = 0 everywhere)
};

}  // namespace

// Generator of soil code 8 (API sand): the p-y curve of every node of layer
// c.LAY of group c.IG, in the analysis or as point lists. Reads the prepared
// soil tables (GAMAVG, SCOHES, SPHI, SKPY), KLOAD and IUNITS; stores its own
// pi into the run constant PI; writes what the frame writes. Sets c.ISTAT
// through a failed lookup (22 to 24) or to 30 for a zero friction angle below
// the layer's first node (warning on the runtime log and the echo file).
// Runs on the pile's worker.
void PYAPISD(const py_call& c) {
  RUN.PI = PI_DOUBLE;  // on entry, whether or not the layer has nodes to evaluate
  api_sand m(c);
  py_frame(m);
}

}  // namespace karvo
