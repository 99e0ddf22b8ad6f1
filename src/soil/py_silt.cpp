// p-y curves of silt, a soil with cohesion and internal friction (the c-phi
// soil criterion): a frictional ultimate resistance as in the
// sand criterion, a cohesive part that enters the characteristic resistance,
// and a curve built like the sand curve (initial line k z', parabola,
// straight line, plateau) in one of three shapes.
//
//   PYSILT  code 7
//
// Also KSILT, the default p-y modulus of silt.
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
#include "model/storage.h"
#include "runctl/channels.h"
#include "runctl/format_items.h"
#include "runctl/unitconv.h"
#include "soil/py_labels.h"
#include "soil/py_cache.h"
#include "soil/pyframe.h"

namespace karvo {

namespace {

constexpr double PI_DOUBLE = 3.141592653589793;
constexpr double K0 = double(0.4f);        // earth pressure at rest
constexpr double ANGLE_ZERO = double(1.0e-10f);  // friction-angle and ground-slope tests
// Cohesive part: Np = 3 + gamma z'/c + 0.5 z'/b, at most 9.
constexpr double NP_SURFACE = double(3.0f);
constexpr double NP_DEPTH = double(0.5f);
constexpr double NP_MAX = double(9.0f);
constexpr double YU_NUM = 3.0, YU_DEN = 80.0;  // yu = 3 b / 80
constexpr double YM_DIVISOR = 60.0;        // ym = b / 60
constexpr double PM_FACTOR = double(1.5f); // pm = 1.5 ps + pc
// Default points: fractions of yi (shape 2, points 2 to 8), beyond yu
// (shape 2, points 16 and 17) and beyond yp (shape 3, points 14 to 17); the
// split of shape 1 at 0.75 ym; the last point 1.2 yu.
constexpr double SHAPE2_FRACTION[7] = {double(0.125f), double(0.25f), double(0.375f),
                                       double(0.5f),   double(0.625f), double(0.875f), 1.0};
constexpr double SHAPE2_BEYOND[2] = {double(1.1f), double(1.2f)};
constexpr double SHAPE3_BEYOND[4] = {double(1.05f), double(1.1f), double(1.15f), double(1.2f)};
constexpr double SHAPE1_SPLIT = double(0.75f);
constexpr double LAST_FACTOR = double(1.2f);

// Default modulus: frictional part added to the clay k by unit weight and
// friction-angle class (lb/in3 English, kN/m3 SI).
constexpr double HEAVY_PCI = double(0.045f);
constexpr double HEAVY_KNM3 = double(12.225f);
constexpr double PHI_CLASS1 = 30.0, PHI_CLASS2 = 36.0;  // degrees
constexpr double K_HEAVY_PCI[3] = {25.0, 90.0, 225.0};
constexpr double K_HEAVY_SI[3] = {double(6786.18f), double(24430.24f), double(61075.6f)};
constexpr double K_LIGHT_PCI[3] = {20.0, 60.0, 125.0};
constexpr double K_LIGHT_SI[3] = {double(5428.94f), double(16286.83f), double(33930.9f)};

std::vector<std::string> warning_lines(const char* l1, const char* l2, const char* l3) {
  return {fmt_x(7) + l1, fmt_x(7) + l2, fmt_x(7) + l3};
}

class silt final : public py_model {
 public:
  explicit silt(const py_call& c) : py_model(c) {
    traits.values_before_ground = true;
    traits.warn_below_ymin = false;
  }

  int kpycode() const override { return 7; }

  void pass_start(int /*pass*/) override { pu_prev_ = 0.0; }

  // Soil values and the two friction-angle checks (before the ground skip).
  bool node_values(py_node& nd) override {
    int& st = call.ISTAT;
    gam_ = GAMAVG(nd.x, st);
    if (st != 0) return false;
    cu_ = SCOHES(nd.x, st);
    if (st != 0) return false;
    phi_ = SPHI(nd.x, st);
    if (st != 0) return false;
    if (!nd.first && phi_ < ANGLE_ZERO) {
      std::vector<std::string> w = {""};
      for (auto& l : warning_lines("--------------------WARNING----------------------",
                                   "THE FRICTION ANGLE IS 0 FOR SILT ACCORING TO THE INPUT",
                                   "DATA. PLEASE ENTER THE CORRECT VALUE AND RUN IT AGAIN."))
        w.push_back(l);
      worker_block(LUECHO, w);
      worker_block(LURUN, w);
      set_status(st, ST_SILT_NO_PHI);
      return false;
    }
    alpha_ = phi_ / 2.0;
    beta_ = PI_DOUBLE / 4.0 + phi_ / 2.0;
    const double cp = std::cos(phi_);
    if (1.0 - cp * cp < ANGLE_ZERO) {
      std::vector<std::string> w = {"", ""};
      for (auto& l : warning_lines("WARNING-------The Angle of the slope can not",
                                   "              be greater than the internal  ",
                                   "              friction angle of the silt.   "))
        w.push_back(l);
      w.push_back("");
      worker_block(LURUN, w);
      worker_block(LUECHO, w);
      set_status(st, ST_SILT_SLOPE);
      return false;
    }
    const double t = std::tan(PI_DOUBLE / 4.0 - alpha_);
    ka_ = t * t;
    friction_eq_args(eq, cu_, gam_, phi_, alpha_, beta_, ka_, nd.z);
    return true;
  }


  void node_curve(py_node& nd) override {
    if (nd.first) pu_prev_ = 0.0;
    b_ = nd.b;
    zeq_ = nd.zeq;
    double k = SKPY(nd.x);
    if (k <= 0.0) KSILT(gam_, cu_, phi_, k, OPT.IUNITS, PYST.KLOAD);
    kx_ = k * zeq_;
    frictional(nd.z);
    // cohesive part (a zero cohesion gives none)
    pc_ = 0.0;
    if (cu_ > 0.0) {
      const double np = NP_SURFACE + gam_ * zeq_ / cu_ + NP_DEPTH * zeq_ / b_;
      pc_ = np < NP_MAX ? np * cu_ * b_ : NP_MAX * cu_ * b_;
    }
    // coefficients at z'
    const bool stat = PYST.KLOAD == 1;
    const double* ta = stat ? SANDAS : SANDAC;
    const double* tb = stat ? SANDBS : SANDBC;
    const double xg = WORK.XGSURF(call.IG) + zeq_;
    if (OPT.KCAPEMB > 0 && nd.pass == 1) {
      a_ = ABTAB2(call.IG, call.ITYP, xg, b_, ta, SANDXB);
      bcoef_ = ABTAB2(call.IG, call.ITYP, xg, b_, tb, SANDXB);
    } else {
      a_ = ABTAB(call.IG, call.ITYP, xg, ta, SANDXB);
      bcoef_ = ABTAB(call.IG, call.ITYP, xg, tb, SANDXB);
    }
    yu_ = YU_NUM * b_ / YU_DEN;
    ym_ = b_ / YM_DIVISOR;
    pu_ = a_ * ps_;
    pm_ = PM_FACTOR * ps_ + pc_;
    nd.q = pu_;
    shape_of_curve();
    nd.esmin = shape_ != 0 ? kx_ : 0.0;
  }

  // Trapezoid over consecutive nodes of the frictional resistance.
  double integral_increment(const py_node& nd) override {
    const double d = 0.5 * (pu_prev_ + pu_) * nd.weight;
    pu_prev_ = pu_;
    return d;
  }

  double p_of_v(double v) const override {
    const double line = kx_ * v;
    double p = 0.0;
    switch (shape_) {
      case 1:
        if (v <= yk_) p = line;
        else if (v <= ym_) p = cp_ * std::pow(v, 1.0 / n_);
        else if (v <= yu_) p = pm_ + m_ * (v - ym_);
        else p = pu_;
        break;
      case 2:
        if (v <= yi_) p = line;
        else if (v <= yu_) p = kx_ * yi_ + m_ * (v - yi_);
        else p = pu_;
        break;
      case 3:
        p = pu_;
        break;
      default:
        return 0.0;
    }
    return std::min(p, line);
  }

  bool cached_state(py_state_io& s) override {
    s.words(shape_, kx_, yk_, yi_, ym_, yu_, cp_, n_, m_, pm_, pu_);
    return true;
  }

  double default_point(int k) const override {
    if (k == 1) return 0.0;
    if (shape_ == 2) {
      if (k <= 8) return SHAPE2_FRACTION[k - 2] * yi_;
      if (k == 9) return yi_;
      if (k <= 14) return yi_ + (yu_ - yi_) * (k - 9) / 6.0;
      if (k == 15) return yu_;
      return SHAPE2_BEYOND[k - 16] * yu_;
    }
    if (shape_ == 3) {
      if (k <= 12) return yp_ * (k - 1) / 12.0;
      if (k == 13) return yp_;
      return SHAPE3_BEYOND[k - 14] * yp_;
    }
    // shape 1 (also the zero curve)
    if (!(yk_ > SHAPE1_SPLIT * ym_)) {
      if (k == 2) return yk_ / 2.0;
      if (k <= 12) return yk_ + (ym_ - yk_) * (k - 3) / 10.0;
    } else {
      if (k <= 6) return yk_ * (k - 1) / 6.0;
      if (k == 7) return yk_;
      if (k <= 12) return yk_ + (ym_ - yk_) * (k - 7) / 6.0;
    }
    if (k == 13) return ym_;
    if (k == 14) return (yu_ + 2.0 * ym_) / 3.0;
    if (k == 15) return (2.0 * yu_ + ym_) / 3.0;
    if (k == 16) return yu_;
    return LAST_FACTOR * yu_;
  }

  void print_heading(const py_node& nd) override {
    using namespace py_labels;
    chan_line(LUECHO, "");
    chan_line(LUECHO, "");
    chan_line(LUECHO, fmt_x(5) + "DEPTH" + fmt_x(6) + "DIAM" + fmt_x(6) + "PHI" + fmt_x(2) +
                          "GAMMA AVG" + fmt_x(8) + "A" + fmt_x(9) + "B" + fmt_x(5) + "Puc" +
                          fmt_x(7) + "Puf");
    chan_line(LUECHO, fmt_x(7) + large() + fmt_x(8) + small() + fmt_x(12) + weight() +
                          fmt_x(22) + force_per_length() + fmt_x(4) + force_per_length());
    chan_line(LUECHO, fmt_f(10, 2, CVIN2FT(nd.z)) + fmt_f(10, 2, CVM2MM(b_)) +
                          fmt_f(10, 1, phi_ * 180.0 / PI_DOUBLE) +
                          fmt_e(10, 3, CVLB2K(CVPCI2PCF(gam_))) + fmt_f(10, 2, a_) +
                          fmt_f(10, 2, bcoef_) + fmt_e(10, 3, CVLB2K(pc_)) +
                          fmt_e(10, 3, CVLB2K(ps_)));
    chan_line(LUECHO, fmt_x(13) + "EQ. DEPTH =" + fmt_f(8, 2, CVIN2FT(zeq_)) + fmt_x(1) + large());
    chan_line(LUECHO, "");
    chan_line(LUECHO, fmt_x(37) + "Y" + fmt_x(19) + "P");
    chan_line(LUECHO, fmt_x(37) + defl() + fmt_x(16) + force_per_length());
  }

  // Plot record with two blanks before each value.
  void print_point(double y, double p) const override { py_labels::print_point_2x(y, p); }

 private:
  // Wedge resistance (z outside, z' inside the brackets), flow resistance at
  // z, and their minimum ps.
  void frictional(double z) {
    const double tp = std::tan(phi_), tb = std::tan(beta_), ta = std::tan(alpha_);
    const double sb = std::sin(beta_), tbp = std::tan(beta_ - phi_);
    pst_ = gam_ * z *
           (K0 * zeq_ * tp * sb / (tbp * std::cos(alpha_)) + tb * (b_ + zeq_ * tb * ta) / tbp +
            K0 * zeq_ * tb * (tp * sb - ta) - ka_ * b_);
    const double tb4 = std::pow(tb, 4);
    psd_ = gam_ * z * b_ * (ka_ * (tb4 * tb4 - 1.0) + K0 * tp * tb4);
    ps_ = std::min(pst_, psd_);
  }

  // Shape 1, 2 or 3 of the curve and its parameters; 0 for no resistance
  // (z' = 0, a zero ultimate resistance, or parameters without a value).
  void shape_of_curve() {
    shape_ = 0;
    yk_ = yi_ = yp_ = 0.0;
    if (!(zeq_ > 0.0) || !(pu_ > 0.0) || !std::isfinite(pu_) || !std::isfinite(pm_)) return;
    m_ = (pu_ - pm_) / (yu_ - ym_);
    if (m_ == 0.0 || !(kx_ > 0.0)) {  // a flat line, or no initial line: the plateau
      yp_ = kx_ > 0.0 ? pu_ / kx_ : yu_;
      shape_ = kx_ > 0.0 ? 3 : 0;
      return;
    }
    n_ = pm_ / (std::fabs(m_) * ym_);
    cp_ = pm_ / std::pow(ym_, 1.0 / n_);
    yk_ = std::pow(cp_ / kx_, n_ / (n_ - 1.0));
    if (!std::isfinite(n_) || !std::isfinite(cp_)) return;
    if (yk_ >= 0.0 && yk_ < ym_) {
      shape_ = 1;
      return;
    }
    yi_ = (pm_ - ym_ * m_) / (kx_ - m_);
    if (ym_ <= yi_ && yi_ < yu_) {
      shape_ = 2;
      return;
    }
    yp_ = pu_ / kx_;
    shape_ = yu_ <= yp_ ? 3 : 1;
    if (shape_ == 1 && std::isnan(yk_)) shape_ = 0;
  }

  double gam_ = 0.0, cu_ = 0.0, phi_ = 0.0, alpha_ = 0.0, beta_ = 0.0, ka_ = 0.0;
  double b_ = 0.0, zeq_ = 0.0, kx_ = 0.0;
  double pst_ = 0.0, psd_ = 0.0, ps_ = 0.0, pc_ = 0.0, a_ = 0.0, bcoef_ = 0.0;
  double yu_ = 0.0, ym_ = 0.0, pu_ = 0.0, pm_ = 0.0, pu_prev_ = 0.0;
  int shape_ = 0;
  double m_ = 0.0, n_ = 0.0, cp_ = 0.0, yk_ = 0.0, yi_ = 0.0, yp_ = 0.0;
};

}  // namespace

// Default p-y modulus of silt: the stiff-clay k of the cohesion class and
// loading (replacing k; iu 1 or 2 and kload 0 or 1 only), plus a frictional
// part by unit weight (bound 0.045 pci or 12.225 kN/m3) and friction angle
// (classes to 30, to 36 and above 36 degrees; iu 1 or 2 only). gam unit
// weight, cu cohesion, phi radians; k (in/out) in pci or kN/m3. Pure; any thread.
void KSILT(double gam, double cu, double phi, double& k, int iu, int kload) {
  const double deg = phi * 180.0 / PI_DOUBLE;
  KSTCLAY(cu, k, iu, kload);
  if (iu != 1 && iu != 2) return;
  const bool heavy = gam > (iu == 1 ? HEAVY_PCI : HEAVY_KNM3);
  const int c = deg <= PHI_CLASS1 ? 0 : (deg <= PHI_CLASS2 ? 1 : 2);
  if (iu == 1) k += heavy ? K_HEAVY_PCI[c] : K_LIGHT_PCI[c];
  else k += heavy ? K_HEAVY_SI[c] : K_LIGHT_SI[c];
}

// Generator of soil code 7 (silt): the p-y curve of every node of layer
// c.LAY of group c.IG, in the analysis or as point lists. Reads the prepared
// soil tables (GAMAVG, SCOHES, SPHI, SKPY), KLOAD and IUNITS; writes what the
// frame writes. Sets c.ISTAT through a failed lookup (22 to 24), to 28 for a
// zero friction angle below the layer's first node, or to 29 where the
// friction angle is zero (or a multiple of pi) by the ground-slope test, each
// with its warning. Runs on the pile's worker.
void PYSILT(const py_call& c) {
  silt m(c);
  py_frame(m);
}

}  // namespace karvo
