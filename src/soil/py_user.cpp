// User-defined p-y curves: the springs of a pile, or of a soil layer of code
// 5, interpolated in the curves that the user gave at a set of depths.
//
// Each curve is interpolated linearly in deflection (flat beyond its last
// point, straight from rest to a first point off rest); between the two curves that bracket a node the secant modulus is
// interpolated linearly in depth, and above the first curve it is
// extrapolated from the first two (never below zero). A set of one curve
// uses that curve at every depth. A node deeper than the deepest curve of a
// set of two or more stops the pile solution: the "DO NOT EXTEND" message is
// kept for the pile and the problem word IERRG is set to 5, which the group
// analyses treat like a lateral solution that did not close. Depths are
// vertical coordinates, those of the curves as those of the nodes: a node of
// a battered pile lies at the head's depth plus its distance along the axis
// times the cosine of the batter when the depths are adjusted for batter
// (KBATTER = 1), as the layers place it, and a node within NODE_ON_BOUNDARY
// of the pile length of a curve's depth lies on that curve.
//
// PYUSER serves a whole pile (the 207-slot arrays of the pile solutions, pile
// head in slot 4); PYUSRL is the generator of layers of code 5 in the p-y
// frame. Both run on the worker threads of the parallel sums, one pile each;
// they write only the pile's own entries and the atomic IERRG.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "model/files.h"
#include "model/input.h"
#include "model/options.h"
#include "model/prepared.h"
#include "model/pystate.h"
#include "model/runstate.h"
#include "model/storage.h"
#include "runctl/runctl.h"
#include "soil/py_cache.h"
#include "soil/pyframe.h"
#include "soil/soil.h"

namespace karvo {

namespace {

// The cap pass of an embedded cap searches the curves just above the head.
const double CAP_DEPTH_FACTOR = double(0.99f);
// Slot of the pile head in the arrays of the pile solutions.
constexpr int HEAD_SLOT = 4;

// Number of usable curves of set s (0 for a set number outside the tables).
int curves_of(int s) {
  if (s < 1 || s > MXPYS) return 0;
  return std::clamp(PREP.NPYUCV(s), 0, MXPYC);
}

// Curve value at deflection v of curve j of set s: linear between points,
// the last point's resistance beyond the last point. Below a first point
// that lies off rest the curve runs straight from (0, 0) to it: soil at
// rest resists nothing, and a curve carried back along its first segment
// would hold a resistance at zero deflection, an infinite secant there.
double curve_value(int s, int j, double v) {
  const int n = std::clamp(PREP.NPYUPT(s, j), 0, MXPYP);
  if (n >= 1) {
    const double y1 = PREP.PYUY(s, j, 1);
    if (y1 > 0.0 && v < y1) return PREP.PYUP(s, j, 1) * v / y1;
  }
  for (int k = 2; k <= n; ++k) {
    const double yk = PREP.PYUY(s, j, k);
    if (yk < v) continue;
    if (yk == v) return PREP.PYUP(s, j, k);
    const double y0 = PREP.PYUY(s, j, k - 1), dy = yk - y0;
    if (!(dy > 0.0)) return PREP.PYUP(s, j, k);
    const double p0 = PREP.PYUP(s, j, k - 1);
    return p0 + (PREP.PYUP(s, j, k) - p0) * (v - y0) / dy;
  }
  return PREP.PYUP(s, j, n);
}

// The curves that bracket depth x: lower curve m (the cursor, carried down
// the pile) and upper curve u. False when the curves do not reach x. A node
// whose depth, a sum of increments, lies within tol of a curve's depth lies
// on that curve (the rule of a node on a layer boundary), so that curves
// given down to the tip reach it whatever the round-off of its depth.
struct bracket {
  int s = 0;        // set
  int nc = 0;       // usable curves of the set
  int m = 2;        // lower curve (cursor)
  int u = 1;        // upper curve
  double x = 0.0;
  double tol = 0.0;  // a node within tol of a curve lies on it (length, >= 0)

  bool find(double xs) {
    x = xs;
    if (nc == 1) {  // one curve serves every depth
      m = u = 1;
      return true;
    }
    if (nc < 2) return false;
    while (m <= nc && PREP.PYUY(s, m, 0) < x && !lies_on(x, PREP.PYUY(s, m, 0), tol)) ++m;
    if (m > nc) return false;
    if (lies_on(x, PREP.PYUY(s, m, 0), tol)) x = PREP.PYUY(s, m, 0);
    u = PREP.PYUY(s, m, 0) == x ? m : m - 1;
    return true;
  }
  // q at x from its values at the lower and upper curves; an extrapolated
  // value above the first curve is never negative.
  double interp(double qm, double qu) const {
    if (u == m) return qm;
    const double dm = PREP.PYUY(s, m, 0), du = PREP.PYUY(s, u, 0);
    if (!(dm != du)) return qm;
    const double q = qm - (dm - x) * (qm - qu) / (dm - du);
    return x < du ? std::max(q, 0.0) : q;
  }
};

// The message of curves that do not reach the node, on the results report (as
// the refused attempt's while the cap steps its load, attempt_block) and the
// runtime log (kept for the pile on a worker), and the problem word.
void curves_too_short(int ig) {
  const std::vector<std::string> lines = {
      "", "", "  -  P-Y CURVES DO NOT EXTEND THE LENGTH OF THE PILE, PILE GROUP = " + fmt_i(5, ig)};
  attempt_block(lines);
  worker_block(LURUN, lines);
  ierrg_raise(IERRG_SHORT_CURVES);
}

// Secant modulus of curve j at v with the multipliers of group g and the
// depth factors (pf / yf when they apply); pm receives the curve value.
double curve_secant(int s, int j, double v, int g, bool factors, double pf, double yf, double& pm) {
  pm = curve_value(s, j, v);
  double es = pm * WORK.PFACY(g) / (v * WORK.YFACY(g));
  if (factors) es = es * pf / yf;
  return es;
}

}  // namespace

// ---------------------------------------------------------------------------
// PYUSER: springs of the whole pile of group IG from its user set.
//   IG      in   pile group (its IPROP, HINC, XHEAD, IPYCRV, multipliers)
//   YNODE   in   deflection of each slot (resultant of both directions)
//   ESNODE  out  secant modulus p/y, slots 4..NINC+4 (those the arrays hold)
//   YSNOD1/2 in  soil movement of each slot in the two lateral directions
//   PMNODE  out  modulus times the movement (analysis with soil movement)
//   PNODE   out  signed soil reaction (the lower curve's, with multipliers)
// Reads PREP user curves, PLEN, WORK per-group data (PANGLE with KBATTER),
// OPT.KCAPEMB / KPYOP / KRFDEP / KBATTER, INPUT.NSMPT, PYST.CAPDEF, RUN.YMIN. Writes XGSURF(IG) (the ground level
// relative to node 1, as PYSOIL leaves it: the earth-pressure block of an
// embedded cap reads its height from it whichever routine served the pile),
// PCAP(IG) (cap pass, KCAPEMB = 1) and IERRG. Worker threads.
void PYUSER(int IG, const node_view& YNODE, const node_view& ESNODE, const node_view& YSNOD1,
            const node_view& YSNOD2, const node_view& PMNODE, const node_view& PNODE) {
  // The ground level relative to node 1, the pile head, formed as PYSOIL
  // forms it (node 1 lies at XHEAD; the cap member's entry needs no node
  // table for it).
  if (OPT.KPYOP == 0 || OPT.KPYOP == 1) {
    const double ground = WORK.GROUND(IG) + WORK.XHEAD(IG);
    WORK.XGSURF(IG) = ground - WORK.XHEAD(IG);
  }
  const int p = WORK.IPROP(IG);
  if (p < 1 || p > MXPRP) return;
  // Slots the caller's arrays hold (never indexed past them).
  const int held = std::min({YNODE.n, ESNODE.n, YSNOD1.n, YSNOD2.n, PMNODE.n, PNODE.n});
  const int last = std::min({PREP.NINC(p) + HEAD_SLOT, MXNOD, held});
  const double hinc = PREP.HINC(p);
  // The node's depth steps by the vertical spacing, as the layers' and the
  // curves' depths are vertical coordinates (the pile's length along its
  // axis when the depths are not adjusted for batter).
  const double hv = vertical_node_spacing(IG, hinc);
  const bool movement = INPUT.NSMPT >= 1 || WORK.NSMNOD(IG) >= 1;
  const bool cap_embedded = OPT.KCAPEMB == 1;

  bracket br;
  br.s = std::abs(WORK.IPYCRV(IG));
  br.nc = curves_of(br.s);
  br.tol = NODE_ON_BOUNDARY * std::fabs(PREP.PLEN(p));

  // Pass 1 (embedded cap): the head slots at the cap; pass 2: the whole pile.
  for (int pass = OPT.KCAPEMB >= 1 ? 1 : 2; pass <= 2; ++pass) {
    const int iend = pass == 1 ? std::min(HEAD_SLOT + 1, held) : last;
    const bool cap = pass == 1 && cap_embedded;
    for (int i = HEAD_SLOT; i <= iend; ++i) {
      // Position and depth factors (looked up at the distance from the head).
      const double d = (i - HEAD_SLOT) * hinc;
      double pf = 1.0, yf = 1.0;
      int set = 0;
      if (OPT.KRFDEP == 1 && WORK.IRFLSET(IG) > 0) RFDEPTH(IG, set, d, pf, yf);
      const bool factors = OPT.KRFDEP == 1 && set > 0;
      const double x = WORK.XHEAD(IG) + (i - HEAD_SLOT) * hv;
      if (x < 0.0) {  // above the origin: no resistance
        ESNODE(i) = 0.0;
        continue;
      }
      if (!br.find(cap ? CAP_DEPTH_FACTOR * WORK.XHEAD(IG) : x)) {
        curves_too_short(IG);
        return;
      }

      // Deflection, relative to the soil movement when there is one.
      double v = std::fabs(YNODE(i)), ys = 0.0;
      if (movement) {
        ys = std::sqrt(YSNOD1(i) * YSNOD1(i) + YSNOD2(i) * YSNOD2(i));
        v = std::fabs(YNODE(i) - ys);
      }
      if (v < RUN.YMIN) v = RUN.YMIN;
      if (cap) v = std::max(PYST.CAPDEF, RUN.YMIN);

      // Both curves, the modulus interpolated in depth.
      double pm = 0.0, pu = 0.0;
      const double esm = curve_secant(br.s, br.m, v, IG, factors, pf, yf, pm);
      double esu = esm;
      pu = pm;
      if (br.u != br.m) esu = curve_secant(br.s, br.u, v, IG, factors, pf, yf, pu);
      ESNODE(i) = br.interp(esm, esu);
      if (OPT.KPYOP == 0 && movement) PMNODE(i) = ESNODE(i) * ys;
      double r = pm * WORK.PFACY(IG);
      if (factors) r *= pf;
      PNODE(i) = YNODE(i) > ys ? -r : r;
      if (cap) WORK.PCAP(IG) = br.interp(pm, pu);
    }
  }
}

// ---------------------------------------------------------------------------
// PYUSRL: the generator of a layer of code 5 (user curves of the pile's set
// |IPYCRV(IG)|) in the p-y frame. Departures from the frame: no depth below
// ground, no skip above the ground (PYSOIL clears those nodes), no width,
// soil values or equivalent depth, no curve-mode output; a deflection below
// YMIN is evaluated at YMIN; the modulus is interpolated in depth between the
// bracketing curves; the resistance integral adds the largest resistance of
// the curves, interpolated in depth, times the increment length HINC for
// every node.
namespace {

class user_layer final : public py_model {
 public:
  explicit user_layer(const py_call& c) : py_model(c) {
    traits.eq_depth = false;
    traits.ground_skip = false;
    traits.kpycode = false;
    traits.curve_output = false;
    traits.warn_below_ymin = false;
    br_.s = std::abs(WORK.IPYCRV(c.IG));
    br_.nc = curves_of(br_.s);
    if (c.ITYP >= 1 && c.ITYP <= MXPRP) br_.tol = NODE_ON_BOUNDARY * std::fabs(PREP.PLEN(c.ITYP));
  }

  int kpycode() const override { return 5; }

  void call_start() override {
    if (OPT.KPYOP == 0 || OPT.KPYOP == 1)
      WORK.XGSURF(call.IG) = WORK.GROUND(call.IG) + WORK.XHEAD(call.IG);
  }

  // The bracketing curves of the node (the cap pass searches just above the
  // head). Curves that do not reach the node stop the frame.
  bool node_values(py_node& nd) override {
    const bool cap = nd.pass == 1 && OPT.KCAPEMB == 1;
    if (br_.find(cap ? CAP_DEPTH_FACTOR * WORK.XHEAD(call.IG) : nd.x)) return true;
    WORK.PUINT(call.IG, call.LAY) = pusum();
    curves_too_short(call.IG);
    return false;
  }

  // Integrand: the largest resistance of the curves (their last points).
  void node_curve(py_node& nd) override {
    nd.q = br_.interp(last_p(br_.m), last_p(br_.u));
    nd.esmin = 0.0;
  }

  double integral_increment(const py_node& nd) override {
    return PREP.HINC(call.ITYP) * nd.q;
  }

  void secant(const py_node& nd, double v, double& p, double& es, double& pcap) const override {
    if (v < RUN.YMIN) v = RUN.YMIN;
    double pm = curve_value(br_.s, br_.m, v), pu = pm;
    const double esm = secant_of(nd, pm, v);
    double esu = esm;
    if (br_.u != br_.m) {
      pu = curve_value(br_.s, br_.u, v);
      esu = secant_of(nd, pu, v);
    }
    es = br_.interp(esm, esu);
    p = pm;
    pcap = br_.interp(pm, pu);
  }

  void print_heading(const py_node&) override {}
  double p_of_v(double v) const override { return curve_value(br_.s, br_.m, v); }
  bool cached_state(py_state_io& s) override {
    s.words(br_.s, br_.nc, br_.m, br_.u, br_.x);
    return true;
  }

  double default_point(int) const override { return 0.0; }

 private:
  double last_p(int j) const {
    return PREP.PYUP(br_.s, j, std::clamp(PREP.NPYUPT(br_.s, j), 0, MXPYP));
  }
  bracket br_;
};

}  // namespace

// PYUSRL: springs of the nodes of layer c.LAY (code 5) for the pile of group
// c.IG from its user set |IPYCRV(IG)|. Arguments as every generator
// (pyframe.h; ISTAT is not used). Writes the node arrays, XGSURF(IG) on entry,
// PUINT(IG, LAY), PCAP(IG) on the cap pass and IERRG (5 when the curves do not
// reach a node). Worker threads, one pile each.
void PYUSRL(const py_call& c) {
  user_layer m(c);
  py_frame(m);
}

}  // namespace karvo
