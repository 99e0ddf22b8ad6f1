// p-y curves of liquefied sand (soil code 11).
//
// Criterion: the empirical power law for fully liquefied sand, fitted in
// metric units: p = A (B y)^C in kN/m for y in millimetres, with A, B and C
// functions of a depth parameter zd in metres, scaled by a diameter factor
// Pd and capped at 15 kN/m, at the value reached at 150 mm and at the value
// reached at half the diameter. The system evaluates it in metric units and
// converts deflections and diameters from inches (25.4 mm) and forces per
// length to pounds per inch (5.7143 lb/in per kN/m) in English runs.
//
// Departures from the frame: no equivalent depth (in layers below the first
// the depth parameter grows with the overburden); every node's modulus is
// cleared before the ground test; the layer integral is the trapezoid rule
// over the nodes; the analysis evaluates the curve at the deflection divided
// by the y-multiplier, and at the first default point when the deflection is
// zero (no minimum-deflection rule); the curve points of the cap pass carry
// the multipliers; its own print lines; two empty lines on standard output
// after every curve of the curve modes (main thread only).
//
// Runs on the worker thread that solves the pile; the curve modes run on the
// main thread.
#include <cmath>
#include <string>
#include <vector>

#include <omp.h>

#include "model/files.h"
#include "model/options.h"
#include "model/prepared.h"
#include "model/pystate.h"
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

// Constants of the power law (single precision).
const double A_COEF = double(3.0e-7f);   // A = 3e-7 (zd + 1)^6.05
const double A_EXP = double(6.05f);
const double B_COEF = double(2.80f);     // B = 2.80 (zd + 1)^0.11
const double B_EXP = double(0.11f);
const double C_COEF = double(2.85f);     // C = 2.85 (zd + 1)^-0.41
const double C_EXP = double(-0.41f);
const double DIA_REF = double(0.3f);     // diameter factor: bm/0.3 below 0.3 m
const double DIA_LOG = double(3.81f);    // else 3.81 ln(bm) + 5.6
const double DIA_CONST = double(5.6f);
const double P_CAP = double(15.0f);      // resistance cap, kN/m
const double Y_CAP = double(150.0f);     // deflection of the second cap, mm
const double HALF_DIA_SI = double(500.0f);   // half the diameter in mm, b in m
const double HALF_DIA_EN = double(12.7f);    // half the diameter in mm, b in inches
const double MM_PER_M = double(1000.0f);
const double MM_PER_IN = double(25.4f);
const double M_PER_IN = double(0.0254f);
const double LBIN_PER_KNM = double(5.7143f);  // lb/in per kN/m
const double STRESS_SI = double(10.0f);       // zd = gamma z / 10 (kPa over 10 kN/m3)
const double STRESS_EN = double(0.6894f);     // zd = 0.6894 gamma z (psi to kPa over 10)

// Default deflections, fractions of ylim.
const double DEFAULT_POINTS[17] = {
    double(0.0001f), double(0.02f), double(0.04f), double(0.08f), double(0.10f), double(0.15f),
    double(0.20f),   double(0.25f), double(0.30f), double(0.40f), double(0.50f), double(0.60f),
    double(0.70f),   double(0.80f), double(0.90f), double(1.0f),  double(1.1f)};

class liquefied_sand final : public py_model {
 public:
  explicit liquefied_sand(const py_call& c) : py_model(c), english_(OPT.IUNITS == 1) {
    traits.eq_depth = false;
    traits.clear_es_first = true;
    traits.warn_below_ymin = false;
    traits.cap_point_multipliers = true;
  }

  int kpycode() const override { return 11; }

  // A case given no load cycles counts one (the same value from every thread).
  void pass_start(int) override {
    if (PYST.CYCLES <= 0.0) PYST.CYCLES = 1.0;
  }

  bool node_values(py_node& nd) override {
    int& st = call.ISTAT;
    SCOHES(nd.x, st);  // for its status only
    if (st != 0) return false;
    SCAVG(nd.x, st);   // for its status only
    if (st != 0) return false;
    gam_ = GAMAVG(nd.x, st);
    return st == 0;
  }

  void node_curve(py_node& nd) override {
    z_ = nd.z;
    b_ = nd.b;
    // Depth parameter (metres): the depth in the first layer, the vertical
    // stress over 10 kN/m3 below it.
    double zd;
    if (call.LAY == 1)
      zd = english_ ? M_PER_IN * z_ : z_;
    else
      zd = english_ ? STRESS_EN * gam_ * z_ : gam_ * z_ / STRESS_SI;
    const double s = zd + 1.0;
    a_ = A_COEF * std::pow(s, A_EXP);
    b_coef_ = B_COEF * std::pow(s, B_EXP);
    c_ = C_COEF * std::pow(s, C_EXP);
    // Diameter factor (the single-precision 0.3 keeps 0.3 m in the first branch).
    const double bm = english_ ? M_PER_IN * b_ : b_;
    pd_ = bm < DIA_REF ? bm / DIA_REF : DIA_LOG * std::log(bm) + DIA_CONST;
    // Ultimate resistance.
    p150_ = pb(Y_CAP);
    const double phalf = pb(english_ ? HALF_DIA_EN * b_ : HALF_DIA_SI * b_);
    pu_ = scale(std::fmin(std::fmin(p150_, P_CAP), phalf));
    // Reference deflection of the default points (metres).
    ylim_ = std::fmin(Y_CAP, std::pow(P_CAP / a_, 1.0 / c_) / b_coef_) / MM_PER_M;
    nd.q = pu_;
    nd.esmin = 0.0;
  }

  double p_of_v(double v) const override {
    const double ymm = english_ ? MM_PER_IN * v : MM_PER_M * v;
    return std::fmin(pu_, scale(std::fmin(std::fmin(p150_, P_CAP), pb(ymm))));
  }

  // Trapezoid rule over the nodes of the call; the last node of the layer
  // also carries the rest of the layer.
  double integral_increment(const py_node& nd) override {
    const double prev = pprev_;
    pprev_ = pu_;
    if (nd.first) return 0.0;
    const int g = call.IG;
    const double h = XNODEA(g, 2) - XNODEA(g, 1);
    double inc = h * (prev + pu_) / 2.0;
    if (nd.n == WORK.NDLAY2(g, call.LAY)) inc += (PREP.XLBOT(call.LAY) - nd.x) * pu_;
    return inc;
  }

  // The analysis divides the deflection by the y-multiplier (not under soil
  // movement); a zero deflection is taken at the first default point.
  double analysis_deflection(const py_node& nd, double v) const override {
    if (!nd.movement) v = v / WORK.YFACY(nd.gm);
    return v == 0.0 ? default_point(1) : v;
  }

  // No minimum-deflection rule: the secant of the power law (at the first
  // default point for a zero deflection of a requested curve point).
  void secant(const py_node& nd, double v, double& p, double& es, double& pcap) const override {
    p = p_of_v(v);
    const double vs = v > 0.0 ? v : default_point(1);
    const double ps = v > 0.0 ? p : p_of_v(vs);
    es = ps * WORK.PFACY(nd.gm) / vs / WORK.YFACY(nd.gm);
    if (nd.factors) es = es * nd.pf / nd.yf;
    pcap = p;
  }

  bool cached_state(py_state_io& s) override {
    s.words(a_, b_coef_, c_, pd_, p150_, pu_, ylim_);
    return true;
  }

  double default_point(int k) const override {
    const double y = ylim_ * DEFAULT_POINTS[k - 1];
    return english_ ? y * MM_PER_M / MM_PER_IN : y;
  }

  void print_heading(const py_node&) override {
    const unit_labels& u = UNITS;
    const std::string cub = lab(u.UNCUB).substr(0, 1);
    const std::vector<std::string> lines = {
        "",
        fmt_x(9) + "Depth below ground surface       = " + fmt_f(12, 3, CVIN2FT(z_)) + " " +
            lab(u.UNLNL2),
        fmt_x(9) + "Diameter                         = " + fmt_f(12, 3, CVM2MM(b_)) + " " +
            lab(u.UNLNS2),
        fmt_x(9) + "Gamma Avg                        = " + fmt_f(12, 5, CVLB2K(CVPCI2PCF(gam_))) +
            " " + lab(u.UNFRK3) + lab(u.UNSLSH) + lab(u.UNLNL2) + lab(u.UNPOW) + cub,
        fmt_x(9) + "Pu                               = " + fmt_f(12, 3, CVLB2K(pu_)) + " " +
            lab(u.UNFRK3) + lab(u.UNSLSH) + lab(u.UNLEN2),
        fmt_x(26) + "         y, " + lab(u.UNLEN2) + "            p, " + lab(u.UNFRK3) +
            lab(u.UNSLSH) + lab(u.UNLEN2),
        fmt_x(30) + "------------       -------------"};
    chan_block(LUECHO, lines.data(), lines.size());
  }

  void print_point(double y, double p) const override {
    WRBLNK(LUECHO, 27);
    WRREAL(LUECHO, 14, 5, y);
    WRREAL(LUECHO, 20, 5, CVLB2K(p));
    WREOL(LUECHO);
    chan_line(LUPLOT, fmt_x(7) + fmt_g(20, 8, y, true) + fmt_g(20, 8, p, true));
  }

  // Two empty lines on standard output after every curve; the curve modes
  // run on the main thread, and nothing is written from inside a parallel region.
  void curve_end(const py_node&) override {
    if (omp_in_parallel()) return;
    const std::string lines[2] = {"", ""};
    chan_block(LUSTDOUT, lines, 2);
  }

 private:
  // Basic curve in kN/m at ymm millimetres.
  double pb(double ymm) const { return a_ * std::pow(b_coef_ * ymm, c_); }
  // kN/m times the diameter factor, in internal units.
  double scale(double p) const { return english_ ? p * LBIN_PER_KNM * pd_ : p * pd_; }

  const bool english_;  // English units (IUNITS = 1): convert from and to inches and pounds
  double gam_ = 0.0, z_ = 0.0, b_ = 0.0;
  double a_ = 0.0, b_coef_ = 0.0, c_ = 0.0, pd_ = 0.0, p150_ = 0.0, pu_ = 0.0, ylim_ = 0.0;
  double pprev_ = 0.0;  // pu of the node evaluated before, in this call
};

}  // namespace

// PYLIQSD: p-y springs of the nodes of layer c.LAY (liquefied sand) for the
// pile of group c.IG, or its points in the curve modes. Arguments as every
// generator (pyframe.h); lengths and forces in the internal units of
// IUNITS. Reads the unit weight (and the cohesion lookups for their status),
// the group's multipliers and depth factors; writes the node arrays,
// PUINT(IG, LAY), PCAP(IG) on the cap pass, CYCLES (1 when not positive), the
// curve-export buffers in keep mode, and ISTAT only for a failed lookup.
// Worker threads, one pile each; the curve modes run on the main thread.
void PYLIQSD(const py_call& c) {
  liquefied_sand m(c);
  py_frame(m);
}

}  // namespace karvo
