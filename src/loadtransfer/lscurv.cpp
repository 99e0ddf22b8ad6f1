// Load-settlement curve of a pile from the soil profile: for nine assumed
// movements of the tip, a march up the pile element by element adds the side
// friction of the t-z curves and the elastic shortening of each element
// (Coyle and Reese, 1966, load-transfer method).
#include <array>
#include <cmath>

#include "loadtransfer/axial_rules.h"
#include "loadtransfer/curve_gen.h"
#include "loadtransfer/loadtransfer.h"
#include "model/files.h"
#include "model/options.h"
#include "model/prepared.h"
#include "model/status.h"
#include "model/storage.h"
#include "runctl/runctl.h"
#include "runctl/unitconv.h"
#include "soil/soil.h"

namespace karvo {

namespace {

constexpr double LAYER_OFFSET_IN = double(0.1f);       // curve offset from a boundary (inches)
constexpr double LAYER_OFFSET_M = double(0.00254f);    // the same in metres
constexpr double SURFACE_TMAX = double(1.0e-6f);       // capacity of the two ground curves
constexpr int LS_MID = 10;                             // origin point of the 19-point tables

// Geometry of one pile property at the position of one pile group.
struct pile_geo {
  int ip, ig, iptype, ninc;
  double len, lenv, h, hv, d1, dt, xhead, zg, pangle;
};

pile_geo geometry(int ip, int ig) {
  const prepared_model& p = PREP;
  pile_geo g{};
  g.ip = ip;
  g.ig = ig;
  g.iptype = p.IPTYPE(ip);
  g.ninc = p.NINC(ip);
  g.len = p.PLEN(ip);
  g.pangle = WORK.PANGLE(ig);
  g.lenv = OPT.KBATTER == 1 ? g.len * std::cos(g.pangle) : g.len;
  g.h = g.len / g.ninc;
  g.hv = g.lenv / g.ninc;
  g.d1 = p.DIATOP(ip, 1);
  g.dt = p.DIATOP(ip, p.NSECP(ip));
  g.xhead = WORK.XHEAD(ig);
  g.zg = g.xhead + WORK.GROUND(ig);
  return g;
}

// Curve i of the set at the coordinate z with the soil code of its place:
// capacity by TZFMAX (0 above the pile's ground or without soil), the angle
// from SBPHI where there is soil, the shape by pile type and code.
void build_curve(gen::curve_set& c, int i, double z, int code, const pile_geo& g, bool surface,
                 int& status) {
  const bool above = z - g.zg < 0.0;
  if (above) code = 0;
  c.dep[i - 1] = z;
  c.code[i - 1] = code;
  c.tmx[i - 1] = TZFMAX(z, g.zg, code, g.iptype, g.pangle, OPT.KBATTER, status);
  if (status != 0) return;
  c.ph[i - 1] = 0.0;
  if (!above && code != 0) {
    if (surface) c.tmx[i - 1] = SURFACE_TMAX;
    c.ph[i - 1] = SBPHI(z, status) * gen::DEG_PER_RAD;
    if (status != 0) return;
  }
  TZSHAPE(g.iptype, code, g.d1, i, c.T(), c.Z(), c.TMAX(), c.PHI());
}

// Step 2: the layer curves of the listing, 3 NLAYER + 2.
void layer_curves(gen::curve_set& c, const pile_geo& g, int& status) {
  const prepared_model& p = PREP;
  const double d = axial::si_units() ? LAYER_OFFSET_M : LAYER_OFFSET_IN;
  c.n = 3 * p.NLAYER + 2;
  for (int i = 1; i <= 2; ++i) {
    build_curve(c, i, g.zg, p.ISOIL(1), g, true, status);
    if (status != 0) return;
  }
  for (int k = 1; k <= p.NLAYER; ++k) {
    const double top = (k == 1 ? g.zg : p.XLTOP(k)) + d;
    const double z[3] = {top, (top + p.XLBOT(k)) / 2.0, p.XLBOT(k) - d};
    for (int m = 0; m < 3; ++m) {
      build_curve(c, 3 * k + m, z[m], p.ISOIL(k), g, false, status);
      if (status != 0) return;
    }
  }
}

// Step 3: one curve per node, node 1 at the head (a node within
// NODE_ON_BOUNDARY of the pile length of a layer boundary on it).
void node_curves(gen::curve_set& c, const pile_geo& g, int& status) {
  c.n = g.ninc + 1;
  for (int i = 1; i <= c.n; ++i) {
    const double x = node_depth(g.xhead + (i - 1) * g.hv, NODE_ON_BOUNDARY * std::fabs(g.len));
    build_curve(c, i, x, SOILTYP(x), g, false, status);
    if (status != 0) return;
  }
}

}  // namespace

// One pass of the load-settlement curve of pile property ip placed at pile
// group IG, without the store into the 19-point tables of the property (see
// LSCURV): the head loads and movements, the assumed tip movements and the
// tip loads of the nine steps in s (signs of the pass not applied), and the
// report lines. Returns true when the pass completed (status 0). Any thread:
// it reads the prepared model and writes only s, ncap and its report lines.
bool ls_pass(int ip, int KPASS, int JCURVE, int IG, int& status, ls_steps& s, int& NCAP) {
  NCAP = 0;
  if (status != 0) return false;
  std::array<double, gen::NSTEP>& LDHEAD = s.ld;
  std::array<double, gen::NSTEP>& MVHEAD = s.mv;
  const pile_geo g = geometry(ip, IG);
  const gen::section_list sec(ip);  // step 1

  // Step 2: the layer curves, listed in the pull-out pass.
  {
    gen::curve_set lay;
    layer_curves(lay, g, status);
    if (status != 0) return false;
    if (KPASS == 1) {
      gen::write_tz_title(LUTRAN, JCURVE, 2);
      gen::write_tz_heading(LUTRAN);
      gen::write_curve_rows(LUTRAN, lay, 1.0, 1.0);
    }
  }

  // Step 3: the node curves, listed on the t-z curve list file in the pull-out pass.
  gen::curve_set nod;
  node_curves(nod, g, status);
  if (status != 0) return false;
  nod.check_order();
  if (KPASS == 1) {
    gen::write_tz_title(LUTZL, JCURVE, 2);
    WRLIST(LUTZL, {list_real(CVIN2FT(g.len)), list_real(CVIN2FT(g.xhead)),
                   list_real(CVIN2FT(WORK.GROUND(IG)))});
    chan_line(LUTZL, "");
    gen::write_tz_heading(LUTZL);
    gen::write_curve_rows(LUTZL, nod, 1.0, 1.0);
  }

  // Step 4: the tip curve; a driven clay tip needs eps50 and a capacity.
  const double zt = g.xhead + g.lenv;
  const double area = KPASS == 1 ? axial::square_inches(axial::PULL_TIP_AREA_IN2)
                                  : PREP.ARBOT(ip, PREP.NSECP(ip));
  int tipcode = TIPSOIL(zt);
  double qt = 0.0, eps50 = 0.0;
  QWCAP(zt, tipcode, area, g.lenv - WORK.GROUND(IG), g.iptype, qt, eps50, status);
  if (status != 0) return false;
  qw_curve tip;
  QWCURVE(tipcode, g.iptype, qt, g.d1, g.dt, eps50, nod.ph[g.ninc], tip, ST_LS_NO_E50,
          ST_LS_NO_COHESION, status);
  if (status == ST_LS_NO_E50)
    gen::write_tip_warning("THE VALUE OF E50 AT TIP OF PILE IS EQUAL TO ZERO, LS CURVE", false);
  if (status == ST_LS_NO_COHESION)
    gen::write_tip_warning("THE VALUE OF COHESION AT TIP OF PILE IS EQUAL TO ZERO, LS CURVE",
                           false);
  if (status != 0) return false;
  if (KPASS == 2) gen::write_qw_curve(JCURVE, tip);
  if (KPASS == 1) gen::write_axl_header(JCURVE, g.ninc, g.h);

  // Steps 5 and 6: the march from the tip to the head for each tip movement.
  const std::array<double, gen::NSTEP> tipw = gen::tip_movements(g.d1);
  std::array<double, gen::NSTEP> tipq{};
  const double sg = KPASS == 1 ? -1.0 : 1.0;
  const double mid_tol = axial::inches(axial::MID_MOVE_TOL_IN);
  for (int m = 0; m < gen::NSTEP; ++m) {
    tipq[m] = qw_at(tip, tipw[m]);
    double P = tipq[m], u = tipw[m];
    gen::write_axl_heading();
    for (int e = 1; e <= g.ninc; ++e) {
      const double sm = g.len - (e - 0.5) * g.h;
      const double zm = g.xhead + g.lenv - (e - 0.5) * g.hv;
      const double per = sec.at(sec.per, sm), ea = sec.at(sec.ea, sm);
      double w = u, Pn = P, un = u;
      for (int rep = 1;; ++rep) {
        const double dF = nod.t_at(zm, w) * per * g.h;
        Pn = P + dF;
        un = u + (P + dF / 2.0) * g.h / ea;
        const double wn = u + (P + (P + Pn) / 2.0) * g.h / (4.0 * ea);
        if (std::fabs(wn - w) <= mid_tol) break;
        if (rep == gen::MXREP) {  // bound reached: the last values stand
          ++NCAP;
          break;
        }
        w = wn;
      }
      gen::write_axl_row(e, g.len - (e - 1) * g.h, sg * P, sg * u);
      if (e == g.ninc) gen::write_axl_row(g.ninc + 1, g.len - g.ninc * g.h, sg * Pn, sg * un);
      P = Pn;
      u = un;
    }
    LDHEAD[m] = P;
    MVHEAD[m] = u;
  }

  // Step 7: summary of the pass.
  s.tipw = tipw;
  s.tipq = tipq;
  gen::write_ls_summary(KPASS, LDHEAD, MVHEAD, tipw, tipq);
  return true;
}

// Step 7 of LSCURV: points 1..9 (pull-out pass, negated) or 11..19
// (compression pass) of row ip of LSTOPW, LSTOPL, LSTIPW, LSTIPL.
void store_ls_tables(int ip, int KPASS, const ls_steps& s) {
  work_storage& w = WORK;
  const double sg = KPASS == 1 ? -1.0 : 1.0;
  for (int m = 1; m <= gen::NSTEP; ++m) {
    const int k = KPASS == 1 ? LS_MID - m : LS_MID + m;
    w.LSTOPW(ip, k) = sg * s.mv[m - 1];
    w.LSTOPL(ip, k) = sg * s.ld[m - 1];
    w.LSTIPW(ip, k) = sg * s.tipw[m - 1];
    w.LSTIPL(ip, k) = sg * s.tipq[m - 1];
  }
}

// LSCURV: one pass of the load-settlement curve of pile property ip placed at
// pile group IG (see loadtransfer.h). The element iteration repeats until the
// middle movement changes by no more than 1.0E-4 inches (its metre value in
// SI), at most 100 times; NCAP counts the elements that reached the bound (their last values
// are kept). Writes the 19-point tables of row ip, the load-transfer report,
// the axial load distribution file and (pull-out pass) the t-z curve list
// file. Caller's thread (the tables of the property are shared by its groups).
void LSCURV(int ip, int KPASS, int JCURVE, int IG, int& status, int& NBRPT,
            std::array<double, 9>& LDHEAD, std::array<double, 9>& MVHEAD, int& NCAP) {
  NBRPT = gen::NSTEP;
  ls_steps s;
  if (!ls_pass(ip, KPASS, JCURVE, IG, status, s, NCAP)) return;
  store_ls_tables(ip, KPASS, s);
  LDHEAD = s.ld;
  MVHEAD = s.mv;
}

}  // namespace karvo
