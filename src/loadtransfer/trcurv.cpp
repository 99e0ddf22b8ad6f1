// Torque-rotation curve of a pile from the soil profile: for nine assumed
// rotations of the tip, a march up the pile increment by increment adds the
// torque that the side resistance of the t-z curves gives at the surface
// displacement (rotation times radius) and the twist of the increment under
// its torque (GJ of the sections).
#include <array>
#include <cmath>
#include <string>

#include "loadtransfer/axial_rules.h"
#include "loadtransfer/curve_gen.h"
#include "loadtransfer/loadtransfer.h"
#include "model/files.h"
#include "model/options.h"
#include "model/prepared.h"
#include "model/status.h"
#include "model/storage.h"
#include "model/units.h"
#include "runctl/runctl.h"
#include "soil/soil.h"

namespace karvo {

namespace {

constexpr double LAYER_OFFSET_IN = double(0.1f);     // curve offset from a boundary (inches)
constexpr double LAYER_OFFSET_M = double(0.00254f);  // the same in metres
constexpr double FIRST_TMAX = double(1.0e-6f);       // capacity of the first curve of a set
constexpr double GJ_MIN = double(1.0e-6f);           // a section at or below it has no GJ
constexpr double CHECK_MIN = 1.0e-14;                // eps50 and Q_t of a driven clay tip
constexpr double QT_GIVEN = 1.0e-10;                 // a given tip resistance from this on

// Curve i at the coordinate x with soil code `code`: capacity (given, else
// the default of the pile type with the beta depth x - x1), 1.0E-6 for the
// first curve of a set, the angle from SBPHI, the shape.
void tq_curve(gen::curve_set& c, int i, double x, int code, double zb, double x1, int iptype,
              double d1, double pangle, bool first, int& status) {
  c.dep[i - 1] = x;
  c.code[i - 1] = code;
  c.tmx[i - 1] = axial::side_capacity(x, zb, x - x1, code, iptype, pangle, OPT.KBATTER,
                                      status);
  if (status != 0) return;
  if (first) c.tmx[i - 1] = FIRST_TMAX;
  c.ph[i - 1] = SBPHI(x, status) * gen::DEG_PER_RAD;
  if (status != 0) return;
  TZSHAPE(iptype, code, d1, i, c.T(), c.Z(), c.TMAX(), c.PHI());
}

// Tip checks of a driven pile in clay-like soil (stage 5). Returns false with
// the status set (34, 35 or a lookup code).
bool tip_checks(int ip, int kpass, int iptype, double xt, int& status) {
  const int code = TIPSOIL(xt);
  double e50 = SE50(xt);
  const double ct = SCOHES(xt, status);
  if (status != 0) return false;
  // A missing eps50 comes from the cohesion (soft-clay classes, always positive).
  if (e50 <= 0.0) E50AXL(ct, e50, 1, OPT.IUNITS == 2 ? 2 : 1);
  const double at = kpass == 1 ? axial::square_inches(axial::PULL_TIP_AREA_IN2)
                                : PREP.ARBOT(ip, PREP.NSECP(ip));
  const bool clay = code <= 3 || code == 10 || code == 13 || code == 14;
  double qt = 0.0;
  if (clay) {
    qt = axial::clay_tip(ct) * at;
  } else {
    (void)SPHI(xt, status);
    if (status != 0) return false;
    (void)GAMAVG(xt, status);
    if (status != 0) return false;
    if (code == 6 || code == 9) {
      qt = SQTMAX(xt, status) * at;
      if (status != 0) return false;
      if (qt < QT_GIVEN) qt = axial::clay_tip(ct) * at;
    }
  }
  if (iptype != 1 || !(clay || code == 6)) return true;
  if (std::fabs(e50) < CHECK_MIN) {
    status = ST_TORQUE_NO_E50;
    gen::write_tip_warning("THE VALUE OF E50 AT TIP OF PILE IS EQUAL TO ZERO, TR CURVE", true);
    return false;
  }
  if (std::fabs(qt) < CHECK_MIN) {
    status = ST_TORQUE_NO_COHESION;
    gen::write_tip_warning("THE VALUE OF COHESION AT TIP OF PILE IS EQUAL TO ZERO, TR CURVE",
                           true);
    return false;
  }
  return true;
}

void write_tq_list(int jcurve, gen::curve_set& c, double r) {
  const std::string l = std::string(UNITS.UNLENL.c, 3), f = std::string(UNITS.UNFRC3.c, 3),
                    u = std::string(UNITS.UNLEN.c, 3);
  chan_line(LUTRAN, "");
  chan_line(LUTRAN, "");
  chan_line(LUTRAN, fmt_x(5) + "T-q CURVES, PILE PROPERTY:" + fmt_i(3, jcurve));
  chan_line(LUTRAN, "");
  chan_line(LUTRAN, fmt_x(10) + "CURVE" + fmt_x(3) + "N. POINTS" + fmt_x(5) + "DEPTH" + fmt_x(11) +
                        "T Value" + fmt_x(9) + "q Value");
  chan_line(LUTRAN, fmt_x(32) + "(" + l + ")" + fmt_x(10) + "(" + f + "/" + u + ")" + fmt_x(9) +
                        "(RAD)");
  gen::write_curve_rows(LUTRAN, c, r, r > 0.0 ? 1.0 / r : 0.0);
}

void write_tq_table(int kpass, const std::array<double, 9>& tq, const std::array<double, 9>& rot,
                    const std::array<double, 9>& tip) {
  const std::string f = std::string(UNITS.UNFRC3.c, 3), u = std::string(UNITS.UNLEN.c, 3);
  const double sg = kpass == 1 ? -1.0 : 1.0;
  for (int i = 0; i < 3; ++i) chan_line(LUTRAN, "");
  chan_line(LUTRAN, fmt_x(8) + "TOP  MOM.     TOP MOVEMENT     TIP MOVEMENT" + fmt_x(5) +
                        "TIP  MOM.");
  chan_line(LUTRAN, fmt_x(9) + f + "-" + u + fmt_x(11) + "RAD" + fmt_x(14) + "RAD" + fmt_x(9) + u +
                        "-" + f);
  for (int k = 0; k < 9; ++k)
    chan_line(LUTRAN, fmt_e(17, 4, sg * tq[k]) + fmt_e(16, 4, sg * rot[k]) +
                          fmt_e(16, 4, sg * tip[k]) + fmt_e(16, 4, 0.0));
}

}  // namespace

// TRCURV: one pass of the torque-rotation curve of pile property IPROP placed
// at pile group IG (see loadtransfer.h). The segment iteration repeats until
// the middle rotation changes by no more than 1.0E-4, at most 100 times;
// NCAP counts the segments that reached the bound (their last values are
// kept). A section without torsional stiffness adds no twist. Writes the
// load-transfer report (t-q list in the first pass, the torque-rotation
// table), the GJ message and the tip warnings. Any thread: it reads the
// prepared model and writes only its outputs and report lines (a worker
// keeps them in a chan_capture).
void TRCURV(int IPROP, int KPASS, int JCURVE, int IG, int& ISTAT, int& NBRPT,
            std::array<double, 9>& TQHEAD, std::array<double, 9>& ROTHEAD, int& NCAP) {
  const prepared_model& p = PREP;
  NBRPT = gen::NSTEP;
  NCAP = 0;
  if (ISTAT != 0) return;
  chan_flush(LURUN);
  const int ip = IPROP, iptype = p.IPTYPE(ip), ninc = p.NINC(ip);
  const double xhead = WORK.XHEAD(IG), ground = WORK.GROUND(IG);
  const double d1 = p.DIATOP(ip, 1);
  const double lenv = OPT.KBATTER == 1 ? p.PLEN(ip) * std::cos(WORK.PANGLE(IG)) : p.PLEN(ip);
  const double h = lenv / ninc, dl = p.PLEN(ip) / ninc;

  // Stage 1: layer curves, three per layer; stage 2: their list.
  {
    gen::curve_set lay;
    const double d = axial::si_units() ? LAYER_OFFSET_M : LAYER_OFFSET_IN;
    lay.n = 3 * p.NLAYER;
    const double x1 = xhead + ground + d;
    for (int k = 1; k <= p.NLAYER; ++k) {
      const double top = k == 1 ? x1 : p.XLTOP(k) + d;
      const double x[3] = {top, (top + p.XLBOT(k)) / 2.0, p.XLBOT(k) - d};
      for (int m = 0; m < 3; ++m) {
        const int i = 3 * k - 2 + m;
        tq_curve(lay, i, x[m], p.ISOIL(k), x[m] - ground - xhead, x1, iptype, d1,
                 WORK.PANGLE(IG), i == 1, ISTAT);
        if (ISTAT != 0) return;
      }
    }
    if (KPASS == 1) write_tq_list(JCURVE, lay, d1 / 2.0);
  }
  chan_flush(LURUN);

  // Stage 3: node curves; nodes above the ground or without soil resist
  // nothing; a node within NODE_ON_BOUNDARY of the pile length of a layer
  // boundary lies on it.
  gen::curve_set nod;
  nod.n = ninc + 1;
  for (int n = 1; n <= nod.n; ++n) {
    const double x = node_depth(xhead + (n - 1) * h, NODE_ON_BOUNDARY * std::fabs(p.PLEN(ip)));
    const double z = x - ground - xhead;
    int code = SOILTYP(x);
    if (z < 0.0) code = 0;
    if (code == 0) {  // the given value is still looked up (its status counts)
      (void)SFSMAX(x, ISTAT);
      if (ISTAT != 0) return;
      nod.dep[n - 1] = x;
      nod.code[n - 1] = 0;
      nod.tmx[n - 1] = nod.ph[n - 1] = 0.0;
      TZSHAPE(iptype, 0, d1, n, nod.T(), nod.Z(), nod.TMAX(), nod.PHI());
      continue;
    }
    tq_curve(nod, n, x, code, z, xhead, iptype, d1, WORK.PANGLE(IG), n == 1, ISTAT);
    if (ISTAT != 0) return;
  }
  nod.check_order();
  chan_flush(LURUN);

  // Stage 4: sections without torsional stiffness.
  for (int s = 1; s <= p.NSECP(ip); ++s) {
    if (p.GJTOP(ip, s) > GJ_MIN) continue;
    const std::string v[5] = {"", "", "       ERROR!!!     GJ(TORSIONAL RIGIDITY) IS ZERO", "", ""};
    chan_block(LURES, v, 5);
    chan_block(LURUN, v, 5);
  }

  // Stage 5: tip checks.
  if (!tip_checks(ip, KPASS, iptype, xhead + lenv, ISTAT)) return;

  // Stage 6: the march for each tip rotation.
  const gen::section_list sec(ip);
  const double r = d1 / 2.0;
  const std::array<double, gen::NSTEP> tipw = gen::tip_movements(0.0);
  std::array<double, gen::NSTEP> theta{};
  for (int k = 0; k < gen::NSTEP; ++k) {
    // The ninth tip displacement is 2 inches (SI 0.0508 m) whatever the diameter.
    theta[k] = r > 0.0 ? tipw[k] / r : 0.0;
    double T = 0.0, th = theta[k];
    for (int m = 1; m <= ninc; ++m) {
      const double sm = p.PLEN(ip) - (m - 0.5) * dl;
      const double xm = xhead + lenv - (m - 0.5) * h;
      const double per = sec.at(sec.per, sm), gj = sec.at(sec.gj, sm);
      const double flex = gj > 0.0 ? dl / gj : 0.0;  // twist per unit torque of the increment
      double ths = th, Tn = T, thn = th;
      for (int rep = 1;; ++rep) {
        const double dT = nod.t_at(xm, r * ths) * per * dl * r;
        Tn = T + dT;
        const double tmid = T + dT / 2.0;
        thn = th + tmid * flex;
        const double thmid = th + ((T + tmid) / 2.0) * (flex / 2.0);
        if (std::fabs(thmid - ths) <= gen::ROT_TOL) break;
        if (rep == gen::MXREP) {  // bound reached: the last values stand
          ++NCAP;
          break;
        }
        ths = thmid;
      }
      T = Tn;
      th = thn;
    }
    TQHEAD[k] = T;
    ROTHEAD[k] = th;
  }

  // Stage 7: the torque-rotation table of the pass.
  write_tq_table(KPASS, TQHEAD, ROTHEAD, theta);
}

}  // namespace karvo
