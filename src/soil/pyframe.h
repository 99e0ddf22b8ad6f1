// The p-y generator frame: the common loop of every lateral soil model.
//
// PYSOIL walks the layers that a pile crosses and calls, per layer, the
// generator of the layer's soil code. Every generator is one small model class
// (derived from py_model, in its own file) and a generator function that runs
// it through py_frame:
//
//   void PYSCLAY(const py_call& c) {
//     soft_clay m(c, ...);          // the model's per-call state lives here
//     py_frame(m);
//   }
//
// py_frame owns everything common to the models, in this order per node:
// passes (the cap pass on node 1 for an embedded cap, then the layer's
// nodes), layer start (PUSUM, PUINT), position x / xp and node spacing h,
// depth factors pf / yf (RFDEPTH), multiplier group, depth below ground z and
// the export words (KPYCODE, KBGCUR, PYKDEP), the skip of nodes at or above
// the ground, the cap zone in curve mode, the width b (PDIAM or CAPWID),
// [model: node_values], the equivalent depth z' (XEQ, EQDEPTH), [model:
// node_curve], [model: print_heading] and the plot record of x in print mode,
// the resistance integral PUINT, the node deflection and soil movement, the
// points (analysis deflection, default point set, print / export
// deflections), [model: p_of_v], the secant modulus with the
// minimum-deflection rule, PCAP, PMNODE, PNODE, and the point output (kept,
// or printed with the warning below YMIN).
//
// A model supplies only its own steps (the virtual functions below) and says
// where it departs from the frame through py_traits and the overridable
// hooks. It never writes the frame's loop again. How the known departures
// map onto the interface:
//   - reaction below YMIN other than v ESMIN (stiff clays, PYMSCLK): p_small;
//   - no warning below YMIN in print mode: traits.warn_below_ymin = false;
//   - lookups and checks before the ground skip (sand, API sand, silt):
//     traits.values_before_ground (nd.b is then set after node_values; the
//     model reads the width in node_curve, and the frame puts it in eq.b);
//   - checks that skip the layer's first node (zero friction angle, zero
//     strength): test nd.first in node_values, set call.ISTAT, return false;
//   - running values over the nodes of a call (average cohesion, previous
//     node's resistance): members of the model, restarted when nd.first;
//   - an integral other than w q (trapezoids, HINC weights, none): set nd.q
//     or override integral_increment (nd.weight and nd.h are available);
//   - one pass with the pile diameter (weak rock, vuggy limestone, elastic
//     subgrade): traits.cap = false; no equivalent depth: traits.eq_depth = false;
//   - a secant rule of its own (elastic subgrade, weak rock, liquefied sand,
//     user curves): override secant (use secant_of for the multiplied p/y);
//   - deflection of the analysis other than |y| or |y - ys| (liquefied sand):
//     analysis_deflection; multipliers on cap-pass points: traits.cap_point_multipliers;
//   - plot-file point layouts other than (1P,2(1X,G15.8)): print_point;
//   - lines after the points (liquefied sand): curve_end; words set at the
//     start of the call or of a pass (CYCLES, PI, XGSURF): call_start / pass_start;
//   - user-curve layers: traits.ground_skip = false, traits.curve_output =
//     false, traits.kpycode = false.
// Each model's file defines its generator (PYSTCLW, ...).
//
// Threads: a generator runs on the worker thread that solves the pile. The
// model object is local to the call; it may keep per-call running values
// (averages, previous node values) as members. No static state.
#pragma once

#include "soil/soil.h"

namespace karvo {

class py_state_io;

// One generator call: the argument list of the generators.
struct py_call {
  int ITYP;       // pile property set (section lookups)
  int LAY;        // layer to evaluate
  int& ISTAT;     // run status; set only by failed lookups and model checks
  int IG;         // group whose nodes and per-group values are used
  int IGM;        // group whose multipliers apply in curve mode
  node_view YNODE, ESNODE, YSNOD1, YSNOD2, PMNODE, PNODE;  // node arrays, 1..NINC+1
};

// Values of the node being evaluated. The frame fills the fields marked
// "frame" before the model's steps run; the model fills the fields marked
// "model" in node_values / node_curve.
struct py_node {
  int n = 0;            // frame: node number, 1..NINC+1
  int pass = 2;         // frame: 1 cap pass (node 1, embedded cap), 2 node pass
  bool first = false;   // frame: n is the layer's first node NDLAY1(IG, LAY)
  double x = 0.0;       // frame: vertical coordinate (soil lookups)
  double xp = 0.0;      // frame: coordinate along the pile axis (section lookups)
  double h = 0.0;       // frame: node spacing of the pile
  double z = 0.0;       // frame: depth below the ground surface
  double zeq = 0.0;     // frame: depth used by the criterion, z' (z in layer 1)
  double b = 0.0;       // frame: width (PDIAM, or CAPWID in the cap pass / KCAPDIA = 1)
  int gm = 0;           // frame: multiplier group (IG in the analysis, IGM in curve mode)
  int set = 0;          // frame: depth-factor set (0 none)
  double pf = 1.0;      // frame: depth p-factor
  double yf = 1.0;      // frame: depth y-factor
  bool factors = false; // frame: depth factors apply (KRFDEP = 1 and set > 0)
  bool analysis = true; // frame: analysis mode (KPYOUT = 0), else curve mode
  bool movement = false;  // frame: soil movement active (NSMPT > 0 or NSMNOD(IG) > 0)
  double ys = 0.0;      // frame: magnitude of the soil movement of the node
  double weight = 0.0;  // frame: node weight w of the resistance integral
  double q = 0.0;       // model: integrand of the resistance integral (ultimate resistance)
  double esmin = 0.0;   // model: secant modulus at YMIN (minimum-deflection rule)
};

// Values a model hands to the layered-soil equivalent depth at the layer's
// first node (each model sets those its branch reads).
struct eqdepth_args {
  double b = 0.0;       // width (the frame sets it)
  double c = 0.0;       // cohesion at the node
  double ca = 0.0;      // average cohesion of the layer down to the node
  double gam = 0.0;     // average effective unit weight down to the node
  double phi = 0.0;     // friction angle, radians
  double alpha = 0.0;   // phi / 2
  double beta = 0.0;    // pi/4 + phi/2
  double k0 = 0.0;      // 0.4
  double ka = 0.0;      // tan^2(pi/4 - phi/2)
  double t = 0.0;       // tan^2(beta)
  double zn = 0.0;      // depth of the node below the ground
  double j = 0.0;       // J factor of the soft clays
  double pusum = 0.0;   // running resistance sum of the layer
  const double* xb = nullptr;  // x/b abscissae of the sand coefficient tables (10 values)
};

// Departures of a model from the frame.
struct py_traits {
  bool cap = true;            // cap pass and cap width (false: one pass, always PDIAM)
  bool eq_depth = true;       // equivalent depth in layers below the first (false: z' = z)
  bool values_before_ground = false;  // node_values runs before the ground skip
  bool ground_skip = true;    // skip nodes with z < 1.0E-6 (false: user-curve layers)
  bool clear_es_first = false;  // ESNODE(n) = 0 before the ground skip
  bool kpycode = true;        // write KPYCODE / KBGCUR / PYKDEP in keep mode
  bool curve_output = true;   // curve mode produces points (false: user-curve layers)
  bool warn_below_ymin = true;  // print the warning below YMIN in print mode
  bool cap_point_multipliers = false;  // cap-pass points carry the multipliers too
};

// A lateral soil model plugged into the frame.
class py_model {
 public:
  explicit py_model(const py_call& c) : call(c) {}
  virtual ~py_model() = default;
  py_model(const py_model&) = delete;
  py_model& operator=(const py_model&) = delete;

  const py_call& call;   // the generator's arguments
  py_traits traits;      // departures from the frame (set in the constructor)
  eqdepth_args eq;       // values for EQDEPTH (set in node_values)

  // Curve code written to KPYCODE for the curve export.
  virtual int kpycode() const = 0;

  // --- Model steps (required) ---
  // Soil values of the node (lookups at nd.x; nd.b is set unless
  // values_before_ground). Returns false when call.ISTAT was set (a failed
  // lookup or a model check): the frame then returns at once.
  virtual bool node_values(py_node& nd) = 0;
  // Ultimate resistance and curve parameters at nd.zeq; sets nd.q (integrand
  // of the resistance integral) and nd.esmin.
  virtual void node_curve(py_node& nd) = 0;
  // Print mode: the heading, value, "EQ. DEPTH =" and point-heading lines of
  // the node on LUECHO (the frame then writes the plot record of x).
  virtual void print_heading(const py_node& nd) = 0;
  // Curve value p at a deflection v >= 0.
  virtual double p_of_v(double v) const = 0;
  // Deflection of default point k = 1..17 (curve mode, NPYUSR = 0).
  virtual double default_point(int k) const = 0;

  // --- Hooks with the frame's behaviour (override to depart) ---
  // Start of the generator call, and of each pass that runs.
  virtual void call_start() {}
  virtual void pass_start(int /*pass*/) {}
  // Reaction below YMIN (minimum-deflection rule): v esmin.
  virtual double p_small(const py_node& nd, double v) const { return v * nd.esmin; }
  // Share of the node in the resistance integral: w q.
  virtual double integral_increment(const py_node& nd) { return nd.weight * nd.q; }
  // Deflection at which the analysis evaluates the curve (v already relative
  // to the soil movement when it is active).
  virtual double analysis_deflection(const py_node& /*nd*/, double v) const { return v; }
  // Reaction p, secant modulus es and cap-level reaction pcap at v: the frame's
  // rule (below YMIN p_small and esmin, else p_of_v and secant_of).
  virtual void secant(const py_node& nd, double v, double& p, double& es, double& pcap) const;
  // Whether the cap pass stores PCAP at this deflection.
  virtual bool store_pcap(const py_node& /*nd*/, double /*v*/) const { return true; }
  // One printed point (print mode): LUECHO and LUPLOT lines.
  virtual void print_point(double y, double p) const;
  // After the points of a node in curve mode.
  virtual void curve_end(const py_node& /*nd*/) {}
  // The model's curve state for the run's p-y cache (py_cache.h): lists, in
  // s.words(...), the members that its steps at the node's deflection read in
  // the analysis (p_of_v, p_small, secant, analysis_deflection, store_pcap).
  // Running values over the nodes need no listing: a node read back skips
  // node_values, node_curve and integral_increment, and the frame keeps the
  // layer's running resistance sum itself. Returns false (the default) for a
  // model that is always computed afresh.
  virtual bool cached_state(py_state_io& /*s*/) { return false; }

  // --- Services for the models ---
  // Secant modulus with the group multipliers and depth factors:
  // p PFACY(gm) / (v YFACY(gm)), times pf / yf when the factors apply.
  static double secant_of(const py_node& nd, double p, double v);
  // The layer's running resistance sum PUSUM before this node's share.
  double pusum() const { return pusum_; }

 private:
  friend void py_frame(py_model& m);
  double pusum_ = 0.0;
};

// Runs a model over the nodes of layer call.LAY.
void py_frame(py_model& m);

// The frame's point lines: LUECHO 21 blanks and two 20-column reals of 5
// digits (deflection, p in display force), LUPLOT (1P,2(1X,G15.8)).
void py_print_point_frame(double y, double p);
// The echo line of a printed point alone: 21 blanks and two 20-column reals
// of 5 digits (deflection, p in display force).
void py_echo_point(double y, double p);
// The plot record of a node (one list-directed record holding x).
void py_plot_x(double x);

// Layered-soil equivalent depth of the top of layer LAY for group IG into XEQ(IG, LAY).
void EQDEPTH(int IG, int LAY, int ITYP, const eqdepth_args& a);

// Generators by soil code (one file each).
void PYSCLAY(const py_call& c);  // 1 and codes outside 1..14: soft clay, J = 0.5
void PYSTCLW(const py_call& c);  // 2 stiff clay with free water
void PYSTCL(const py_call& c);   // 3 stiff clay without free water
void PYSAND(const py_call& c);   // 4 sand
void PYUSRL(const py_call& c);   // 5 user-defined curves of the layer (ISTAT unused)
void PYVUGGY(const py_call& c);  // 6 vuggy limestone
void PYSILT(const py_call& c);   // 7 silt (c-phi soil)
void PYAPISD(const py_call& c);  // 8 API sand
void PYWROCK(const py_call& c);  // 9 weak rock
void PYSTCLK(const py_call& c);  // 10 stiff clay without free water, initial k
void PYLIQSD(const py_call& c);  // 11 liquefied sand
void PYELAST(const py_call& c);  // 12 elastic subgrade
void PYSCLJ(const py_call& c);   // 13 soft clay with the layer's J
void PYMSCLK(const py_call& c);  // 14 modified soft clay with initial k

// Model name printed after "P-Y CURVE COMPUTED USING " for a code (nullptr
// for codes outside the table and for code 5).
const char* py_model_name(int code);

}  // namespace karvo
