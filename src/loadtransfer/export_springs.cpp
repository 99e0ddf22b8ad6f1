// Curve export blocks of the axial springs (t-z, kind 2) and of the torsional
// springs (kind 3) of one pile group: one 19-point curve at each of the
// NEXINC + 1 stations of the export, the resistance of the half segments next
// to the station, antisymmetric about the origin; at the tip the axial block
// adds the tip load on the compression side.
#include <array>
#include <cmath>

#include "loadtransfer/axial_rules.h"
#include "loadtransfer/curve_gen.h"
#include "loadtransfer/loadtransfer.h"
#include "model/files.h"
#include "model/input.h"
#include "model/options.h"
#include "model/prepared.h"
#include "model/pystate.h"
#include "model/runstate.h"
#include "model/status.h"
#include "model/storage.h"
#include "soil/export_records.h"
#include "soil/soil.h"

namespace karvo {

namespace {

constexpr int KIND_TZ = 2, KIND_TORSION = 3;
constexpr double GROUND_TOL = double(1.0e-6f);  // a segment middle this deep has soil
constexpr double PI_SINGLE = double(3.1415927f);
constexpr double QT_GIVEN = 1.0e-10;            // a given tip resistance from this on
constexpr double CU_CLAY = double(0.1f);        // a tip with more cohesion ...
constexpr double PHI_CLAY = 1.0e-4;             // ... and less friction is clay

// Tip capacity of the export at the tip coordinate xt: code st (in/out, the
// code of the last segment's middle; 3 for a tip with cohesion and no
// friction angle), area A, embedded length le. Defaults: 9 cu A in clay;
// otherwise Nq gamma Le A (driven) or the drilled-shaft unit values; then
// codes 5, 6, 9 and 11 take the given value again, else 9 cu A.
double tip_capacity(double xt, int& st, double area, double le, int iptype, double& eps50,
                    int& istat) {
  eps50 = SE50(xt);
  const double cu = SCOHES(xt, istat);
  if (istat != 0) return 0.0;
  if (eps50 <= 0.0) E50AXL(cu, eps50, st, OPT.IUNITS == 2 ? 2 : 1);
  double qt = SQTMAX(xt, istat) * area;
  if (istat != 0) return 0.0;
  const double phi = SPHI(xt, istat);
  if (istat != 0) return 0.0;
  if (cu > CU_CLAY && phi < PHI_CLAY) st = 3;
  if (qt >= QT_GIVEN) return qt;
  if (st <= 3 || st == 10 || st == 13 || st == 14) return axial::clay_tip(cu) * area;
  if (iptype == 1) {
    const double gam = GAMAVG(xt, istat);
    if (istat != 0) return 0.0;
    qt = axial::bearing_nq(phi) * gam * le * area;
  } else {
    qt = axial::drilled_tip_unit(phi) * area;
  }
  if (st == 5 || st == 6 || st == 9 || st == 11) {
    qt = SQTMAX(xt, istat) * area;
    if (istat != 0) return 0.0;
    if (qt < QT_GIVEN) qt = axial::clay_tip(cu) * area;
  }
  return qt;
}

// Own curve of the segment below a station, its middle at xm (zm below the
// ground): the t-z shape of the place, as the force of half a segment (axial)
// or as rotation and torque of half a segment (torsion). phi (out): the
// curve's angle in degrees; sc (out): the soil code at xm.
bool own_curve(int ig, int ip, double xm, double zm, double h, int kind, export_curve& c,
               double& phi, int& sc, int& istat) {
  const prepared_model& p = PREP;
  sc = TIPSOIL(xm);
  const double ds = PDIAM(ig, ip, xm);
  double tmax[1] = {axial::side_capacity(xm, zm, zm, sc, p.IPTYPE(ip), WORK.PANGLE(ig),
                                         OPT.KBATTER, istat)};
  if (istat != 0) return false;
  double ph[1] = {SBPHI(xm, istat) * gen::DEG_PER_RAD};
  if (istat != 0) return false;
  phi = ph[0];
  std::array<double, MXTZROW> t{}, z{};
  TZSHAPE(p.IPTYPE(ip), sc, p.DIATOP(ip, 1), 1, {t.data(), 1}, {z.data(), 1}, {tmax, 1}, {ph, 1});
  RUN.PI = PI_SINGLE;
  for (int k = 1; k <= NTZPT; ++k) {
    if (kind == KIND_TZ) {
      c.y[k] = z[k - 1];
      c.p[k] = t[k - 1] * (ds * PI_SINGLE * h) / 2.0;
    } else {
      c.y[k] = ds > 0.0 ? z[k - 1] / (ds / 2.0) : 0.0;
      c.p[k] = t[k - 1] * PI_SINGLE * ds * (h / 2.0) * (ds / 2.0);
    }
  }
  return true;
}

// The 19 rows of a written curve: the negated points 10..2, then 1..10 with
// the tip load added when a tip curve is given.
void write_rows(const export_curve& c, const qw_curve* tip) {
  int r = 0;
  for (int k = NTZPT; k >= 2; --k) export_point(++r, -c.y[k], -c.p[k]);
  for (int k = 1; k <= NTZPT; ++k)
    export_point(++r, c.y[k], c.p[k] + (tip ? qw_at(*tip, c.y[k]) : 0.0));
}

// One block of kind 2 or 3 for pile group ig.
void write_spring_block(int ig, int& istat, int kind) {
  const prepared_model& p = PREP;
  const work_storage& w = WORK;
  const int ip = w.IPROP(ig), nexinc = INPUT.NEXINC;
  const int nsta = nexinc >= 0 ? nexinc + 1 : 0;
  const double h = nexinc > 0 ? p.PLEN(ip) / nexinc : 0.0;
  export_ints(ig, nexinc + 1, kind);
  PYST.KBGCUR = 0;
  export_curve saved, own;
  qw_curve tip;
  double xs = w.XCOOR(ig), xm = w.XCOOR(ig) + h / 2.0;
  for (int s = 1; s <= nsta; ++s, xs += h, xm += h) {
    const int kbgprv = PYST.KBGCUR;
    PYST.KBGCUR = 0;
    export_station(s, xs);
    const double zm = xm - w.GROUND(ig) - w.XHEAD(ig);
    const bool has = zm >= GROUND_TOL;
    if (s == nsta && s > 1) {
      // The tip: the lower half of the last segment, with its tip load (axial).
      // Without a curve at the station above there is nothing to write.
      const bool tip_curve = has && kbgprv == 1;
      PYST.KBGCUR = tip_curve ? 1 : 0;
      export_count(tip_curve ? 1 : 0, tip_curve ? RUN.NEXPTZ : 0);
      if (tip_curve) write_rows(saved, kind == KIND_TZ ? &tip : nullptr);
      return;
    }
    if (!has || s > nexinc) {
      saved = export_curve();
      export_count(0, 0);
      continue;
    }
    PYST.KBGCUR = 1;
    export_count(1, RUN.NEXPTZ);
    if (istat != 0) return;
    double phi = 0.0;
    int sc = 0;
    own = export_curve();
    if (!own_curve(ig, ip, xm, zm, h, kind, own, phi, sc, istat)) return;
    const export_curve written = kbgprv == 1 ? export_sum(saved, own, NTZPT) : own;
    saved = own;
    if (kind == KIND_TZ && s == nexinc) {
      // Tip curve: the code of the last segment's middle, the values at the tip.
      const double xt = w.XCOOR(ig) + nexinc * h, le = xt - w.GROUND(ig) - w.XHEAD(ig);
      const int ns = p.NSECP(ip);
      double eps50 = 0.0;
      const double qt = tip_capacity(xt, sc, p.ARBOT(ip, ns), le, p.IPTYPE(ip), eps50, istat);
      if (istat != 0) return;
      QWCURVE(sc, p.IPTYPE(ip), qt, p.DIATOP(ip, 1), p.DIABOT(ip, ns), eps50, phi, tip,
              ST_LS_NO_E50, ST_LS_NO_COHESION, istat);
      if (istat == ST_LS_NO_E50)
        gen::write_tip_warning("THE VALUE OF E50 AT TIP OF PILE IS EQUAL TO ZERO, LS CURVE", false);
      if (istat == ST_LS_NO_COHESION)
        gen::write_tip_warning("THE VALUE OF COHESION AT TIP OF PILE IS EQUAL TO ZERO, LS CURVE",
                               false);
      if (istat != 0) return;
    }
    write_rows(written, nullptr);
  }
}

}  // namespace

// WRTZPLT: the t-z block (kind 2) of pile group IG on the curve export file.
// Stations s = 1..NEXINC+1 at XCOOR + (s-1) h, h = PLEN / NEXINC along the
// pile; a station whose segment middle lies at least 1.0E-6 below the ground
// has a curve: the force F = t x (pi Ds h) / 2 of the upper half of its
// segment, plus the lower half of the segment above when that station had a
// curve; the tip station carries the lower half of the last segment and, on
// its compression side, the tip load. A failing lookup or a non-zero ISTAT
// ends the block after the station's count record; a driven clay tip without
// eps50 or capacity sets 32 or 33 with its warning. Main thread, after the
// analysis; writes PYST.KBGCUR and RUN.PI (3.1415927).
void WRTZPLT(int IG, int& ISTAT) { write_spring_block(IG, ISTAT, KIND_TZ); }

// WRTQPLT: the torsion block (kind 3) of pile group IG: as WRTZPLT with each
// point as rotation z / (Ds / 2) and torque t x pi Ds (h / 2) (Ds / 2), and
// no tip load. Three-dimensional models. Main thread, after the analysis.
void WRTQPLT(int IG, int& ISTAT) { write_spring_block(IG, ISTAT, KIND_TORSION); }

}  // namespace karvo
