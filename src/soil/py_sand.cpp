// p-y curves of sand (Reese, Cox and Koop 1974): an ultimate resistance from
// a wedge failure near the surface and a flow-around failure at depth, scaled
// by the empirical coefficients A and B of static or cyclic loading, and a
// curve of four pieces (initial straight line k z', parabola, straight line,
// constant pu).
//
//   PYSAND  code 4
//
// Also the coefficient tables over x/b with their lookup (ABTAB, ABTAB2),
// shared by the silt curve and the equivalent depth, and the default initial
// modulus of sand from its friction angle (KAPISD), shared by the API sand.
//
// Runs in the generator frame (pyframe.h) on the worker thread of its pile.
#include <algorithm>
#include <cmath>

#include "model/files.h"
#include "model/options.h"
#include "model/pystate.h"
#include "model/runstate.h"
#include "model/storage.h"
#include "runctl/channels.h"
#include "runctl/format_items.h"
#include "runctl/unitconv.h"
#include "soil/py_cache.h"
#include "soil/py_labels.h"
#include "soil/pyframe.h"

namespace karvo {

// Coefficients A and B over the ratio x/b (single precision).
const double SANDXB[10] = {0.0, double(0.5f), 1.0, double(1.5f), 2.0,
                           double(2.5f), 3.0, 4.0, 5.0, 6.0};
const double SANDAS[10] = {double(2.83f), double(2.48f), double(2.11f), double(1.76f),
                           double(1.48f), double(1.23f), double(1.06f), double(0.90f),
                           double(0.88f), double(0.88f)};
const double SANDBS[10] = {double(2.14f), double(1.83f), double(1.54f), double(1.27f),
                           double(1.05f), double(0.86f), double(0.71f), double(0.53f),
                           double(0.50f), double(0.50f)};
const double SANDAC[10] = {double(0.75f), double(0.93f), double(1.07f), double(1.11f),
                           double(1.03f), double(0.98f), double(0.94f), double(0.90f),
                           double(0.88f), double(0.88f)};
const double SANDBC[10] = {double(0.53f), double(0.72f), double(0.83f), double(0.86f),
                           double(0.82f), double(0.77f), double(0.70f), double(0.55f),
                           double(0.55f), double(0.55f)};

namespace {

constexpr int NTAB = 10;                 // points of a coefficient table
constexpr double K0 = double(0.4f);      // earth pressure at rest
// Below this friction angle (radians) the frictional resistance vanishes
// (its terms cancel to rounding noise): no resistance.
constexpr double PHI_ZERO = double(1.0e-10f);
constexpr double YM_DIVISOR = 60.0;      // ym = b / 60
constexpr double UM_NUM = 3.0, UM_DEN = 80.0;  // um = 3 b / 80
constexpr double DEFAULT_LAST = double(1.2f);  // last default point 1.2 um

// Default initial modulus of sand (pci): light and heavy unit weight.
constexpr double PI_DOUBLE = 3.141592653589793;
constexpr double HEAVY_PCI = double(0.045f);        // unit weight bound, lb/in3
constexpr double HEAVY_KNM3 = double(12.225f);      // unit weight bound, kN/m3
constexpr double PHI_LOW = double(27.6423f);        // degrees
constexpr double PHI_HIGH = 45.0;                   // degrees
constexpr double LIGHT_SLOPE = double(10.206726f);  // k at PHI_LOW, light
constexpr double HEAVY_SLOPE = double(10.206787f);  // k at PHI_LOW, heavy
constexpr double LIGHT_C3 = double(0.0166f), LIGHT_C2 = double(1.55262f),
                 LIGHT_C1 = double(58.42955f), LIGHT_C0 = double(769.18355f);
constexpr double HEAVY_C2 = double(0.4168f), HEAVY_C1 = double(8.1254f),
                 HEAVY_C0 = double(83.664f);
constexpr double LIGHT_MAX = double(228.76556f), HEAVY_MAX = double(394.71298f);
constexpr double LIGHT_MAX_SI = double(62097.758f), HEAVY_MAX_SI = double(107143.71f);
constexpr double PCI_TO_KNM3 = double(271.44714f);

double table_at(double r, const double* V, const double* XB) {
  int i = 2;
  while (i < NTAB && !(XB[i - 1] > r)) ++i;
  return V[i - 2] + (r - XB[i - 2]) * (V[i - 1] - V[i - 2]) / (XB[i - 1] - XB[i - 2]);
}

class sand final : public py_model {
 public:
  explicit sand(const py_call& c) : py_model(c) {
    traits.values_before_ground = true;
    traits.warn_below_ymin = false;
  }

  int kpycode() const override { return 4; }

  // Unit weight and friction angle at x, before the ground skip.
  bool node_values(py_node& nd) override {
    int& st = call.ISTAT;
    gam_ = GAMAVG(nd.x, st);
    if (st != 0) return false;
    phi_ = SPHI(nd.x, st);
    if (st != 0) return false;
    const double pi = RUN.PI;
    alpha_ = phi_ / 2.0;
    beta_ = pi / 4.0 + phi_ / 2.0;
    const double t = std::tan(pi / 4.0 - phi_ / 2.0);
    ka_ = t * t;
    friction_eq_args(eq, 0.0, gam_, phi_, alpha_, beta_, ka_, nd.z);
    return true;
  }


  void node_curve(py_node& nd) override {
    b_ = nd.b;
    z_ = nd.z;
    zeq_ = nd.zeq;
    double k = SKPY(nd.x);
    if (k <= 0.0) KAPISD(phi_, gam_, k, OPT.IUNITS);
    kz_ = k * zeq_;
    // wedge (z') and flow-around (z) resistances
    const double tp = std::tan(phi_), tb = std::tan(beta_), ta = std::tan(alpha_);
    const double sb = std::sin(beta_), tbp = std::tan(beta_ - phi_);
    pst_ = gam_ * zeq_ *
           (K0 * zeq_ * tp * sb / (tbp * std::cos(alpha_)) + tb / tbp * (b_ + zeq_ * tb * ta) +
            K0 * zeq_ * tb * (tp * sb - ta) - ka_ * b_);
    const double tb4 = std::pow(tb, 4);
    psd_ = ka_ * b_ * gam_ * z_ * (tb4 * tb4 - 1.0) + K0 * b_ * gam_ * z_ * tp * tb4;
    const double ps = std::min(pst_, psd_);
    // coefficients at the equivalent depth
    const bool stat = PYST.KLOAD == 1;
    const double* ta_tab = stat ? SANDAS : SANDAC;
    const double* tb_tab = stat ? SANDBS : SANDBC;
    const double xg = WORK.XGSURF(call.IG) + zeq_;
    if (OPT.KCAPEMB > 0 && nd.pass == 1) {
      a_ = ABTAB2(call.IG, call.ITYP, xg, b_, ta_tab, SANDXB);
      bcoef_ = ABTAB2(call.IG, call.ITYP, xg, b_, tb_tab, SANDXB);
    } else {
      a_ = ABTAB(call.IG, call.ITYP, xg, ta_tab, SANDXB);
      bcoef_ = ABTAB(call.IG, call.ITYP, xg, tb_tab, SANDXB);
    }
    pu_ = a_ * ps;
    pm_ = bcoef_ * ps;
    ym_ = b_ / YM_DIVISOR;
    um_ = UM_NUM * b_ / UM_DEN;
    nd.q = pu_;
    // curve parameters; a zero depth, resistance or modulus gives no curve
    yk_ = 2.0 * b_;
    live_ = false;
    if (zeq_ > 0.0) {
      m_ = (pu_ - pm_) / (um_ - ym_);
      n_ = pm_ / (m_ * ym_);
      c_ = pm_ / std::pow(ym_, 1.0 / n_);
      yk_ = std::pow(c_ / kz_, n_ / (n_ - 1.0));
      live_ = phi_ >= PHI_ZERO && pu_ > 0.0 && pm_ > 0.0 && kz_ > 0.0 && std::isfinite(m_) &&
              std::isfinite(n_) &&
              std::isfinite(c_) && !std::isnan(yk_);
      if (std::isnan(yk_)) yk_ = 2.0 * b_;
    }
    nd.esmin = live_ ? kz_ : 0.0;
  }

  double p_of_v(double v) const override {
    if (!live_) return 0.0;
    double p;
    if (v <= yk_ && v < ym_) p = kz_ * v;
    else if (v < ym_) p = c_ * std::pow(v, 1.0 / n_);
    else if (v < um_) p = pm_ + m_ * (v - ym_);
    else p = pu_;
    return std::min(p, kz_ * v);
  }

  double p_small(const py_node& /*nd*/, double v) const override { return p_of_v(v); }

  bool cached_state(py_state_io& s) override {
    s.words(live_, yk_, ym_, um_, kz_, c_, n_, m_, pm_, pu_);
    return true;
  }

  double default_point(int k) const override {
    const double ya = yk_ <= ym_ ? yk_ : ym_ / 10.0;
    if (k == 1) return 0.0;
    if (k == 2) return ya / 2.0;
    if (k == 3) return ya;
    if (k <= 12) return ya + (ym_ - ya) * (k - 3) / 10.0;
    if (k == 13) return ym_;
    if (k == 14) return (um_ + 2.0 * ym_) / 3.0;
    if (k == 15) return (2.0 * um_ + ym_) / 3.0;
    if (k == 16) return um_;
    return DEFAULT_LAST * um_;
  }

  void print_heading(const py_node& nd) override {
    using namespace py_labels;
    chan_line(LUECHO, "");
    chan_line(LUECHO, fmt_x(11) + "DEPTH BELOW GS" + fmt_x(6) + "DIAM" + fmt_x(6) + "PHI" +
                          fmt_x(5) + "GAMMA" + fmt_x(10) + "A" + fmt_x(9) + "B" + fmt_x(15) +
                          "PCT" + fmt_x(7) + "PCD");
    chan_line(LUECHO, fmt_x(17) + large() + fmt_x(13) + small() + fmt_x(13) + weight());
    chan_line(LUECHO, fmt_x(10) + fmt_f(10, 2, CVIN2FT(nd.z)) + fmt_x(5) +
                          fmt_f(10, 2, CVM2MM(b_)) + fmt_f(10, 2, phi_ * 180.0 / RUN.PI) +
                          fmt_e(10, 2, CVLB2K(CVPCI2PCF(gam_))) + fmt_f(10, 2, a_) +
                          fmt_f(10, 2, bcoef_) + fmt_x(10) + fmt_e(10, 2, CVLB2K(pst_)) +
                          fmt_e(10, 2, CVLB2K(psd_)));
    chan_line(LUECHO, fmt_x(13) + "EQ. DEPTH =" + fmt_f(8, 2, CVIN2FT(zeq_)) + fmt_x(1) + large());
    chan_line(LUECHO, "");
    chan_line(LUECHO, fmt_x(38) + "Y" + fmt_x(19) + "P");
    chan_line(LUECHO, fmt_x(38) + defl() + fmt_x(15) + force_per_length());
  }

 private:
  double gam_ = 0.0, phi_ = 0.0, alpha_ = 0.0, beta_ = 0.0, ka_ = 0.0;
  double b_ = 0.0, z_ = 0.0, zeq_ = 0.0, kz_ = 0.0;
  double pst_ = 0.0, psd_ = 0.0, a_ = 0.0, bcoef_ = 0.0, pu_ = 0.0, pm_ = 0.0;
  double ym_ = 0.0, um_ = 0.0, m_ = 0.0, n_ = 0.0, c_ = 0.0, yk_ = 0.0;
  bool live_ = false;  // the curve has a resistance (else p = 0 everywhere)
};

}  // namespace

// Value of the table V (ten points over the x/b abscissae XB) at the ratio
// of the depth below the ground at the vertical coordinate xg to the pile
// diameter there, PDIAM(IG, ITYP, xg). XGSURF(IG) must hold the absolute
// ground level (inside PYSOIL). Read only; any thread.
double ABTAB(int IG, int ITYP, double xg, const double* V, const double* XB) {
  return ABTAB2(IG, ITYP, xg, PDIAM(IG, ITYP, xg), V, XB);
}

// Table value at the ratio of depth below the ground to the width bw.
double ABTAB2(int IG, int /*ITYP*/, double xg, double bw, const double* V, const double* XB) {
  const double r = bw > 0.0 ? (xg - WORK.XGSURF(IG)) / bw : 0.0;
  return table_at(r, V, XB);
}

// Default initial modulus of sand: a fit over the friction angle in degrees,
// for light and heavy unit weight (bound 0.045 pci or 12.225 kN/m3). phi in
// radians; k (out) in pci (iu = 1) or kN/m3 (iu = 2), left unchanged for any
// other unit system. Pure; any thread.
void KAPISD(double phi, double gam, double& k, int iu) {
  if (iu != 1 && iu != 2) return;
  const double deg = phi * 180.0 / PI_DOUBLE;
  const bool heavy = gam > (iu == 1 ? HEAVY_PCI : HEAVY_KNM3);
  double kp;
  if (deg > PHI_HIGH) {
    if (iu == 2) {
      k = heavy ? HEAVY_MAX_SI : LIGHT_MAX_SI;
      return;
    }
    kp = heavy ? HEAVY_MAX : LIGHT_MAX;
  } else if (deg < PHI_LOW) {
    kp = (heavy ? HEAVY_SLOPE : LIGHT_SLOPE) * deg / PHI_LOW;
  } else if (heavy) {
    kp = (HEAVY_C2 * deg - HEAVY_C1) * deg - HEAVY_C0;
  } else {
    kp = ((LIGHT_C3 * deg - LIGHT_C2) * deg + LIGHT_C1) * deg - LIGHT_C0;
  }
  k = iu == 2 ? kp * PCI_TO_KNM3 : kp;
}

// Generator of soil code 4 (sand): the p-y curve of every node of layer
// c.LAY of group c.IG, in the analysis (ESNODE, PNODE, PMNODE) or as point
// lists (curve mode). Reads the prepared soil tables (GAMAVG, SPHI, SKPY),
// KLOAD, IUNITS and the run constant PI; writes what the frame writes. Sets
// c.ISTAT only through a failed lookup (22, 24). Runs on the pile's worker.
void PYSAND(const py_call& c) {
  sand m(c);
  py_frame(m);
}

void friction_eq_args(eqdepth_args& eq, double c, double gam, double phi, double alpha,
                      double beta, double ka, double zn) {
  eq.c = c;
  eq.gam = gam;
  eq.phi = phi;
  eq.alpha = alpha;
  eq.beta = beta;
  eq.k0 = K0;
  eq.ka = ka;
  eq.t = std::pow(std::tan(beta), 2);
  eq.zn = zn;
  eq.xb = SANDXB;
}

}  // namespace karvo
