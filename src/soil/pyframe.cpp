// The p-y generator frame: the loop that every lateral soil model runs in.
//
// For one layer of one pile it evaluates the model at the pile's nodes in the
// layer (and, for an embedded cap, once at the pile head with the cap width),
// either at the current deflection of each node (analysis: secant modulus,
// reaction and soil-movement force) or at a list of deflections (curve mode:
// points printed for the p-y report or kept for the curve export). The model
// supplies its soil values, ultimate resistance, curve, minimum-deflection
// modulus, default points and print lines (pyframe.h).
//
// Runs on the worker thread that solves the pile: it writes the node arrays
// of the call and the per-group entries PUINT(IG, LAY), XEQ(IG, LAY) and
// PCAP(IG) of its own pile. The curve-mode buffers and print lines are used
// on the main thread only.
#include <algorithm>
#include <cmath>
#include <string>

#include "model/files.h"
#include "model/input.h"
#include "model/options.h"
#include "model/prepared.h"
#include "model/pystate.h"
#include "model/runstate.h"
#include "model/storage.h"
#include "runctl/channels.h"
#include "runctl/fieldwriters.h"
#include "runctl/format_items.h"
#include "runctl/unitconv.h"
#include "soil/py_cache.h"
#include "soil/pyframe.h"

namespace karvo {

namespace {

// A node at or above this depth below the ground gets no resistance; an
// equivalent depth below it counts as not yet computed.
constexpr double GROUND_TOL = 1.0e-6;
// Points of a curve when the model's default set is used.
constexpr int DEFAULT_POINTS = 17;

// Node spacing of the pile at the layer's first node. A layer whose only node
// is the pile tip has no node below it: the spacing of nodes 1 and 2 is used.
double node_spacing(int ig, int first, int nnod) {
  if (nnod < 2) return 0.0;
  const int f = first + 1 <= nnod ? first : 1;
  return XNODEA(ig, f + 1) - XNODEA(ig, f);
}

// Equivalent depth of the top of a layer below the first (computed once per
// group and layer, at the layer's first node in the analysis).
void equivalent_depth(py_model& m, const py_node& nd) {
  const py_call& c = m.call;
  double& xeq = WORK.XEQ(c.IG, c.LAY);
  if (!(nd.first && nd.analysis && xeq < GROUND_TOL)) return;
  const bool same_model = OPT.KEQSAM == 1 && PREP.ISOIL(c.LAY - 1) == PREP.ISOIL(c.LAY);
  if (OPT.KEQDEP == 0 || same_model)
    xeq = PREP.XLTOP(c.LAY) - WORK.GROUND(c.IG) - WORK.XHEAD(c.IG);
  else
    EQDEPTH(c.IG, c.LAY, c.ITYP, m.eq);
}

// Node weight of the resistance integral: the interval above the node,
// clipped at the layer top, and for the last node the rest of the layer.
double node_weight(int lay, double x, double h) {
  const double a = PREP.XLTOP(lay) > x - h ? x - PREP.XLTOP(lay) : h;
  const double r = x + h > PREP.XLBOT(lay) ? PREP.XLBOT(lay) - x : 0.0;
  return a + r;
}

// The deflection of point k in curve mode.
double curve_deflection(const py_model& m, int k) {
  if (PYST.NPYUSR == 0) return m.default_point(k);
  if (PYST.KPYKEEP == 0) return INPUT.PYPRT(PYST.IPYREQ, k);
  return INPUT.EXPDEF(k);
}

// The warning of a printed point below YMIN.
void warn_below_ymin(double esmin) {
  chan_line(LUECHO, "");
  chan_line(LUECHO, fmt_x(29) + "**** WARNING ****");
  chan_line(LUECHO, fmt_x(5) + "DEFLECTION IS LESS THAN 1.0E-14.  THE PROGRAM");
  chan_line(LUECHO, fmt_x(5) + "USED A SOIL MODULUS OF " + fmt_e(12, 4, esmin));
}

// Frame steps 3 to 6 of one node: position, spacing, depth factors,
// multiplier group, depth below ground, modes and soil movement.
// h is the layer's node spacing (node_spacing, the same for every node).
void node_setup(const py_model& m, py_node& nd, int n, int pass, int first, double h) {
  const py_call& c = m.call;
  nd = py_node{};
  nd.n = n;
  nd.pass = pass;
  nd.first = n == first;
  nd.x = XNODEA(c.IG, n);
  nd.xp = XNODEB(c.IG, n);
  nd.h = h;
  if (OPT.KRFDEP == 1) {
    RFDEPTH(c.IG, nd.set, nd.x, nd.pf, nd.yf);
    nd.factors = nd.set > 0;
  }
  nd.analysis = PYST.KPYOUT == 0;
  nd.gm = OPT.KPYOP == 0 ? c.IG : c.IGM;
  nd.z = nd.x - WORK.GROUND(c.IG) - WORK.XHEAD(c.IG);
  nd.movement = INPUT.NSMPT > 0 || WORK.NSMNOD(c.IG) > 0;
}

// The equivalent depth of the layer, computed at the layer's first node
// before the cap pass when that node is an imaginary one above the head:
// the cap pass evaluates the head (node 1) ahead of the node pass, and the
// cap-level reaction must be measured from the same equivalent depth as the
// layer's nodes (a clay split into identical layers gives the reaction of
// one layer). The first node is taken exactly as the node pass takes it:
// pile width (or CAPWID while the cap is solved as a pile), no resistance
// above it in the layer, the ground skip; the model restarts its running
// values for the pass. Analysis only, and only while XEQ is not computed.
// Returns false when the model's lookups fail (call.ISTAT is set).
bool equivalent_depth_before_cap(py_model& m, int first, double spacing) {
  const py_call& c = m.call;
  const py_traits& t = m.traits;
  if (!(t.eq_depth && c.LAY > 1 && PYST.KPYOUT == 0 && WORK.XEQ(c.IG, c.LAY) < GROUND_TOL))
    return true;
  py_node nd;
  node_setup(m, nd, first, 2, first, spacing);
  m.pass_start(2);
  if (t.values_before_ground && !m.node_values(nd)) return false;
  if (t.ground_skip && nd.z < GROUND_TOL) return true;
  nd.b = PDIAM(c.IG, c.ITYP, nd.xp);
  if (t.cap && PYST.KCAPDIA == 1) nd.b = INPUT.CAPWID;
  m.eq.b = nd.b;
  if (!t.values_before_ground && !m.node_values(nd)) return false;
  m.eq.pusum = 0.0;
  equivalent_depth(m, nd);
  return true;
}

// Whether the cap zone rule of curve mode skips the node.
bool cap_zone_skip(const py_node& nd, const py_call& c) {
  if (nd.analysis || OPT.KCAPEMB <= 0) return false;
  const double head = WORK.XHEAD(c.IG);
  const bool in_cap = head - INPUT.CAPTHK <= nd.x && nd.x <= head;
  return nd.pass == 1 ? !in_cap : in_cap;
}

// Frame steps 13 to 19: the points of one node.
void node_points(py_model& m, py_node& nd) {
  const py_call& c = m.call;
  const int n = nd.n;
  const bool cap_pass = nd.pass == 1 && OPT.KCAPEMB == 1;
  const double ynode = c.YNODE(n);
  c.ESNODE(n) = 0.0;
  nd.ys = nd.movement ? std::sqrt(c.YSNOD1(n) * c.YSNOD1(n) + c.YSNOD2(n) * c.YSNOD2(n)) : 0.0;
  int npt = PYST.NPYUSR > 0 ? PYST.NPYUSR : DEFAULT_POINTS;
  if (npt > MXPYK) npt = MXPYK;
  const double pfac = WORK.PFACY(nd.gm), yfac = WORK.YFACY(nd.gm);
  for (int k = 1; k <= npt; ++k) {
    double v;
    if (nd.analysis) {
      v = nd.movement ? std::fabs(ynode - nd.ys) : std::fabs(ynode);
      v = m.analysis_deflection(nd, v);
    } else {
      v = curve_deflection(m, k);
    }
    double p = 0.0, es = 0.0, pcap = 0.0;
    m.secant(nd, v, p, es, pcap);
    c.ESNODE(n) = es;
    if (cap_pass && m.store_pcap(nd, v)) WORK.PCAP(c.IG) = pcap;
    if (nd.analysis && nd.movement) c.PMNODE(n) = es * nd.ys;
    double pn = p * pfac * (nd.factors ? nd.pf : 1.0);
    if (ynode > nd.ys) pn = -pn;
    c.PNODE(n) = pn;
    if (nd.analysis) return;
    if (!m.traits.curve_output) continue;
    double yo = v * yfac * (nd.factors ? nd.yf : 1.0);
    double po = p * pfac * (nd.factors ? nd.pf : 1.0);
    if (cap_pass && !m.traits.cap_point_multipliers) {
      yo = v;
      po = p;
    }
    if (PYST.KPYKEEP == 1) {
      PYST.PYKY[k] = yo;
      PYST.PYKP[k] = po;
    } else {
      m.print_point(yo, po);
      if (k >= 2 && yo < RUN.YMIN && m.traits.warn_below_ymin) warn_below_ymin(nd.esmin);
    }
  }
}

// Keeps the model-only values of node nd (after its share of the resistance
// integral, the layer's running sum pusum) as the next record of a layer
// being filled; a record past the group's room spoils the layer.
void keep_node(py_model& m, const py_node& nd, double pusum, py_cache_layer& cache, int words) {
  if (cache.spoiled || cache.next + words > cache.end) {
    cache.spoiled = true;
    return;
  }
  double* r = cache.next;
  cache.next += words;
  r[0] = nd.b;
  r[1] = nd.zeq;
  r[2] = nd.q;
  r[3] = nd.esmin;
  r[4] = nd.weight;
  r[5] = pusum;
  py_state_io out(r + PY_CACHE_FRAME_WORDS, words - PY_CACHE_FRAME_WORDS, false);
  m.cached_state(out);
}

}  // namespace

double py_model::secant_of(const py_node& nd, double p, double v) {
  double es = p * WORK.PFACY(nd.gm) / (v * WORK.YFACY(nd.gm));
  if (nd.factors) es *= nd.pf / nd.yf;
  return es;
}

void py_model::secant(const py_node& nd, double v, double& p, double& es, double& pcap) const {
  if (v < RUN.YMIN) {
    p = p_small(nd, v);
    es = nd.esmin;
  } else {
    p = p_of_v(v);
    es = secant_of(nd, p, v);
  }
  pcap = p;
}

void py_echo_point(double y, double p) {
  WRBLNK(LUECHO, 21);
  WRREAL(LUECHO, 20, 5, y);
  WRREAL(LUECHO, 20, 5, CVLB2K(p));
  WREOL(LUECHO);
}

void py_print_point_frame(double y, double p) {
  py_echo_point(y, p);
  std::string rec(1, ' ');
  rec += fmt_g(15, 8, y, true);
  rec += ' ';
  rec += fmt_g(15, 8, p, true);
  chan_line(LUPLOT, rec);
}

void py_model::print_point(double y, double p) const { py_print_point_frame(y, p); }

void py_plot_x(double x) {
  std::string rec(1, ' ');
  rec += list_real(x);
  chan_line(LUPLOT, rec);
}

// py_frame: evaluates model m over the nodes NDLAY1..NDLAY2 of layer
// m.call.LAY of group m.call.IG (with the cap pass on node 1 first when the
// cap is embedded, the model has one and the layer holds the head). Analysis mode (KPYOUT = 0): one
// evaluation per node at its current deflection into ESNODE, PNODE and, with
// soil movement, PMNODE. Curve mode: the points of the default set or of the
// requested deflections, kept in PYKY/PYKP (KPYKEEP = 1) or printed. Writes
// PUINT(IG, LAY), XEQ(IG, LAY) (once per run) and PCAP(IG) of its own group.
// Returns at once, with call.ISTAT set, when the model's lookups fail. A
// layer whose first and last nodes are both 0 is inactive; imaginary nodes
// (numbers below 1, above a head below the soil top) count in the resistance
// integral only; nodes past the pile's NINC+1 or past the caller's arrays
// are never read. Worker threads: yes.
void py_frame(py_model& m) {
  const py_call& c = m.call;
  const int nnod = PREP.NINC(c.ITYP) + 1;
  // Nodes the caller's arrays hold (never indexed past them).
  const int held = std::min({c.YNODE.n, c.ESNODE.n, c.YSNOD1.n, c.YSNOD2.n, c.PMNODE.n, c.PNODE.n});
  const int first = WORK.NDLAY1(c.IG, c.LAY);
  int last = WORK.NDLAY2(c.IG, c.LAY);
  if (last > nnod) last = nnod;
  if (last > held) last = held;
  // A layer without nodes is inactive; imaginary first nodes count in the
  // analysis only (a curve station has node 1 alone).
  if ((first == 0 && last == 0) || last < first) return;
  if (first < 1 && PYST.KPYOUT != 0) return;
  const py_traits& t = m.traits;
  const bool print_mode = PYST.KPYOUT == 1 && PYST.KPYKEEP == 0 && t.curve_output;
  m.call_start();
  // The model-only values of the layer's nodes: read from the run's cache
  // when they are there, else computed (and kept when the cache serves).
  py_state_io probe(nullptr, 0, false);
  py_cache_layer cache;
  if (m.cached_state(probe)) cache = py_cache_open(c, first, last, nnod);
  const int words = PY_CACHE_FRAME_WORDS + probe.count();
  const bool reading = cache.how == py_cache_layer::mode::read;
  // The cap pass evaluates the pile head, node 1, in the layer that holds it.
  // Under an embedded cap whose ground lies more than one increment above the
  // head the layer starts at an imaginary node above the head: the pass then
  // evaluates the head alone, so that the cap-level reaction of the
  // earth-pressure block is stored however deep the cap is embedded, after
  // the layer's equivalent depth has been computed at its first node.
  const bool head_below_imaginary = OPT.KCAPEMB == 1 && first < 1 && last >= 1;
  const double spacing = node_spacing(c.IG, first, nnod);
  for (int pass = 1; pass <= 2; ++pass) {
    if (pass == 1 && !(t.cap && OPT.KCAPEMB > 0 && (first == 1 || head_below_imaginary))) continue;
    if (pass == 1 && head_below_imaginary && !reading &&
        !equivalent_depth_before_cap(m, first, spacing))
      return;
    m.pass_start(pass);
    const int from = pass == 1 ? 1 : first;
    const int end = pass == 1 ? 1 : last;
    for (int n = from; n <= end; ++n) {
      py_node nd;
      node_setup(m, nd, n, pass, first, spacing);
      if (nd.first) {  // layer start
        m.pusum_ = 0.0;
        WORK.PUINT(c.IG, c.LAY) = 0.0;
      }
      // An imaginary node above a head below the soil top (n < 1) takes part
      // in the layer start, the equivalent depth and the resistance integral
      // only, at zero deflection: it never indexes a node array.
      const bool imaginary = n < 1;
      if (t.clear_es_first && !imaginary) c.ESNODE(n) = 0.0;
      if (!reading && t.values_before_ground && !m.node_values(nd)) return;
      if (PYST.KPYKEEP == 1 && t.kpycode) {
        PYST.KPYCODE = m.kpycode();
        PYST.KBGCUR = nd.z >= GROUND_TOL ? 1 : 0;
        PYST.PYKDEP = nd.z;
      }
      if (t.ground_skip && nd.z < GROUND_TOL) continue;
      if (t.cap && cap_zone_skip(nd, c)) continue;
      if (reading && cache.next + words <= cache.end) {
        // the node's record: the frame's words, then the model's
        double* r = cache.next;
        cache.next += words;
        nd.b = r[0];
        nd.zeq = r[1];
        nd.q = r[2];
        nd.esmin = r[3];
        nd.weight = r[4];
        m.pusum_ = r[5];
        py_state_io in(r + PY_CACHE_FRAME_WORDS, words - PY_CACHE_FRAME_WORDS, true);
        m.cached_state(in);
        WORK.PUINT(c.IG, c.LAY) = m.pusum_;
        if (imaginary) continue;
        node_points(m, nd);
        continue;
      }
      // (a layer read back holds a record for every node that reaches here:
      // the same words give the same nodes; past its records it is computed)
      if (reading && t.values_before_ground && !m.node_values(nd)) return;
      nd.b = PDIAM(c.IG, c.ITYP, nd.xp);
      if (t.cap && ((pass == 1 && OPT.KCAPEMB > 0) || PYST.KCAPDIA == 1)) nd.b = INPUT.CAPWID;
      m.eq.b = nd.b;
      if (!t.values_before_ground && !m.node_values(nd)) return;
      // equivalent depth z'
      nd.zeq = nd.z;
      if (t.eq_depth && c.LAY > 1) {
        m.eq.pusum = m.pusum_;
        equivalent_depth(m, nd);
        nd.zeq = nd.z < GROUND_TOL
                     ? 0.0
                     : WORK.XEQ(c.IG, c.LAY) - PREP.XLTOP(c.LAY) + nd.x;
      }
      m.node_curve(nd);
      if (print_mode && !imaginary) {
        m.print_heading(nd);
        py_plot_x(nd.x);
      }
      // resistance integral
      nd.weight = node_weight(c.LAY, nd.x, nd.h);
      m.pusum_ += m.integral_increment(nd);
      WORK.PUINT(c.IG, c.LAY) = m.pusum_;
      if (cache.how == py_cache_layer::mode::fill) keep_node(m, nd, m.pusum_, cache, words);
      if (imaginary) continue;
      node_points(m, nd);
      if (!nd.analysis) m.curve_end(nd);
    }
  }
  py_cache_close(c, cache, first, last, nnod);
}

}  // namespace karvo
