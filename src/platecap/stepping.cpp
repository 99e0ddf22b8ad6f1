// Pseudo-time stepping of the plate model with full Newton iteration.
//
// The loads grow with the pseudo-time from TINI to TEND. Each step is solved
// at its end time by Newton iterations (element pass, loads, frontal solve);
// a step that does not converge within its iteration limit, or whose pile
// springs met a lateral pile solution that did not close or forces or
// stiffness that are not finite, is made again
// from the last accepted state with half the increment, and the increment is
// never enlarged again. The last step is shortened to land on TEND (a time
// within round-off of TEND is TEND); a
// halving always goes forward from the last accepted time.
//
// An iteration converges when its correction is small against the step's
// own increment (or a norm is negligible), or against the total movement of
// the plate: so a small step converges as a large one does. Where the
// corrections stop shrinking on the noise of the pile forces, the pile
// solutions are closed tighter, tenfold at a time down to a bound; at the
// tightest closure a stalled iteration is accepted at the floor only when
// the state it keeps balances the cap load in every component. Corrections
// that turn back on each other (a two-state cycle) are taken halfway.
//
// An iteration whose displacements are not finite or have run away far past
// any size the plate could take fails like one that did not converge, so a
// diverging plate is halved and stopped, never iterated on. A stepping that
// ends short of TEND (the increment halved below DTMIN, or a first step that
// already ends after TEND) is no completed analysis: with no accepted step it
// fails, after some accepted steps it ends with the partial solution of the
// last one. A zero pivot of the unloaded plate (the first solution of the
// analysis) is a mechanism and ends the analysis at once; later, the
// tangent depends on the state reached (piles past their capacity carry
// nothing more), and a zero pivot fails the iteration like a divergence.
// The cancel file is polled at every step and every iteration, and within
// the elimination of the frontal solver.
#include <algorithm>
#include <cmath>
#include <iterator>
#include <new>
#include <string>
#include <vector>

#include "model/casestate.h"
#include "model/platedata.h"
#include "model/status.h"
#include "pile/cap_balance.h"
#include "platecap/plate_msgs.h"
#include "platecap/platecap.h"
#include "runctl/channels.h"
#include "runctl/format_items.h"
#include "runctl/freeformat.h"
#include "runctl/runctl.h"

namespace karvo {

namespace {

constexpr double SMALL = 1.0E-10;  // a norm at or below it passes the convergence test
// Bounds of a time line that can end within a working day: its times and
// increments in size, and its steps of the increment or the minimum one.
// A time line is a pseudo-time, normally 0 to 1 in steps of 0.01 or more.
constexpr double MAX_PLATE_TIME = 1.0E6;
constexpr double MAX_PLATE_STEPS = 1.0E5;
// A run-away state: a translation beyond RUNAWAY_EXTENTS times the plate's
// largest plan dimension, or a rotation beyond RUNAWAY_ROTATION radians. A
// plate cap bends by a small fraction of its size; these bounds lie orders
// of magnitude above anything a converging plate reaches and orders below
// where a singular or diverging iteration ends.
constexpr double RUNAWAY_EXTENTS = 1.0E2;
constexpr double RUNAWAY_ROTATION = 1.0E2;
// The floor of the force evaluation. The pile springs are only as exact as
// the pile solutions close (the lateral solution to an absolute deflection,
// the axial model to a fraction of its head movement): where a lateral
// solution needs one pass more or less, the pile forces jump by up to the
// pile's stiffness times its closure length, and the full Newton
// corrections settle at a floor, or cycle between two states, instead of
// shrinking. Within a small step that floor is a sizeable part of the step's
// own movement, so the test against the step's increment alone can never
// pass. Besides that test, a kind of movement (translations, rotations)
// has converged when its correction is within TOL of the total movement of
// the plate (ASDIS + TSDIS), the measure a single step to the same load
// would use.
//
// A kind of movement has stalled when, at least STALL_ITER iterations after
// the start of the attempt or after the last tightening of the pile
// closure, its correction is no smaller than STALL_RATIO times the smallest
// correction of that kind since then and within FLOOR_MOVE of the total
// movement of that kind (far from the answer a slow iteration is no stall).
// When both kinds have stalled, or one has and the other has converged,
// the pile solutions close
// tenfold tighter (CLOSURE_TIGHTEN), down to CLOSURE_TIGHTEST of the
// closure the user asked for, and the attempt iterates on: a tighter
// closure lowers the noise of the pile forces, and the corrections shrink
// again. Only at the tightest closure may a stalled attempt be accepted at
// the floor, and then only
// - when no stalled correction is more than FLOOR_GROWTH times the smallest
//   correction of its kind since the last tightening (a growing correction
//   is no floor), and
// - when the state accepted balances the cap load in every component (the
//   balance gate below). The state tested is the iterate whose forces the
//   residual was formed from, before this iteration's correction, and that
//   is the state kept: the accepted displacements are ASDIS + TSDIS without
//   the last correction.
// Measured on a four-pile cap (20 eight-node elements, lateral closure
// 1.0E-5 m, head deflections of 2.6E-5 m at a tenth of the load) stepped by
// 0.01: where a lateral solution changes its pass count the corrections
// cycle between two states at 1.0E-2 of the total translation and 4.0E-3 of
// the total rotation; FLOOR_MOVE is twice that.
constexpr int STALL_ITER = 3;
constexpr double STALL_RATIO = 0.5;
constexpr double FLOOR_MOVE = 2.0E-2;
constexpr double FLOOR_GROWTH = 2.0;
constexpr double CLOSURE_TIGHTEN = 0.1;
constexpr double CLOSURE_TIGHTEST = 1.0E-4;
// The balance gate. The out-of-balance of the cap is the resultant of the
// residual over the free freedoms (load minus the forces of the elements,
// the support springs and the pile springs; prescribed freedoms carry their
// reactions), reduced to the centre of the pile points: forces along and
// moments about the three axes of the pile group model. The elements'
// own forces form no resultant, so this is the load against the pile-head
// forces and the plate's reactions. Each component i is held against its
// own force flow, the sum of the magnitudes of the terms that meet in it:
// the loads' (their forces, and for a moment their forces times their arms
// about the centre), the support springs' (their forces k U at the nodes,
// likewise) and the pile heads' (likewise, the arm being the
// spread of the pile heads about the centre). A component is balanced when
// its out-of-balance is within BALANCE_TOLS times TOL (never less than
// BALANCE_MIN, never more than BALANCE_MAX) of its flow, or is nil: at most
// BALANCE_NIL times the largest flow of the state (a moment's flow divided
// by the plate's extent, so that forces and moments compare, and a
// moment's nil times the extent). A component that no term meets (a moment
// about the centre of a load through it, on springs under it) holds only
// the round-off of the residual, which is some 1.0E-16 of the element
// forces that cancel in it: a load through the centre of a plate of 1,281
// nodes on four corner springs leaves 1.0E-9 (kN, m) in every component,
// 7.0E-13 of the flow.
// An absolute nil would judge the same state by the units of the file and
// the size of the load. With TOL 1.0E-4 the
// gate is 2.5E-3 of the flow; in the vertical the flow is twice the load,
// so that is the 5.0E-3 of the load that a test on the norm of the nodal
// residual allowed before, while the horizontal forces and the moments,
// which such a norm let through by many percent, are now each held to
// their own load. The gate must pass an iteration at the noise that a pile
// solution cannot close below: with a pile force exact to k c (stiffness
// times an absolute resolution c), four piles can only meet the load to
// within 2 k c, 1.7E-3 of the flow of a first step that is 1.5E-3 of the
// load carried.
constexpr double BALANCE_TOLS = 25.0;
constexpr double BALANCE_MIN = 1.0E-3;
constexpr double BALANCE_MAX = 2.5E-3;
constexpr double BALANCE_NIL = 1.0E-9;
// Two corrections turn back on each other when the angle between them is
// wider than that of this cosine (120 degrees) and the later one is at
// least SWING_LENGTH of the earlier (rotations counted times the plate's
// extent): the iterates then swing between two states about the answer,
// and the next iterate is the midpoint of the two (half the correction).
constexpr double SWING_COSINE = -0.5;
constexpr double SWING_LENGTH = 0.5;
// A time within LANDING times the span TEND - TINI of TEND is TEND: the
// times are sums of increments, and ten steps of 0.1 come to 1 - 1.1E-16,
// which would leave an eleventh step of round-off. The sums of the most
// steps a time line may have (MAX_PLATE_STEPS) stay far within it, and the
// smallest increment a time line may have, (TEND - TINI) / MAX_PLATE_STEPS,
// lies far above it.
constexpr double LANDING = 1.0E-9;

// A line to the standard error stream, the plate progress file and the
// plate trace file.
void three_ways(const std::string& s) {
  plate_stderr_line(s);
  chan_line(LUPLOG, s);
  chan_line(LUPTRC, s);
}

// Trace of a nodal vector: int(5) node, six values sci(13,5).
void trace_vector(const char* title, const farray<double, 1>& v, const farray<double, 1>* plus) {
  const plate_data& p = PLATE;
  chan_line(LUPTRC, std::string(" ") + title);
  for (int n = 1; n <= p.NPOIN; ++n) {
    std::string s = fmt_i(5, n);
    for (int i = 1; i <= 6; ++i) {
      const int k = 6 * (n - 1) + i;
      s += fmt_e(13, 5, v(k) + (plus ? (*plus)(k) : 0.0));
    }
    chan_line(LUPTRC, s);
  }
}

// The norms of one iteration: the printed measures, and for the test
// against the total movement ASDIS + TSDIS.
struct norms {
  double rhs = 0, rrhs = 0, d = 0, r = 0, u = 0, ru = 0, err1 = 0, err2 = 0;
  double tt = 0, tr = 0;  // total movement: translations, rotations
};

// The balance of the state an iteration started from (the one its residual
// was formed at), in the axes of the pile group model about the centre of
// the pile points: out-of-balance R and force flow, forces X, Y, Z, then
// moments about X, Y, Z.
struct cap_balance_state {
  double R[6] = {}, flow[6] = {};
  double extent = 1.0;  // the plate's largest plan dimension (> 0)
  // The nil of component i: BALANCE_NIL of the largest flow, the moments'
  // flows divided by the extent (and a moment's nil times it).
  double nil(int i) const {
    double s = 0.0;
    for (int j = 0; j < 6; ++j) s = std::max(s, j < 3 ? flow[j] : flow[j] / extent);
    return BALANCE_NIL * s * (i < 3 ? 1.0 : extent);
  }
  // The largest ratio |R(i)| / flow(i) (0 where R(i) is nil).
  double worst() const {
    double w = 0.0;
    for (int i = 0; i < 6; ++i)
      if (!(std::fabs(R[i]) <= nil(i))) w = std::max(w, flow[i] > 0.0 ? std::fabs(R[i]) / flow[i] : HUGE_VAL);
    return w;
  }
};

// What the stepping keeps for its tests: which freedoms are prescribed
// (restraint code 1), the centre of the pile points and their positions (in
// the pile group's axes: X vertical, Y along the plate's y, Z along its x),
// the resultant and the flow of the full load (load factor 1) over the free
// freedoms about that centre, and the previous correction of the attempt.
struct step_work {
  std::vector<char> prescribed;  // by global variable, 1-based
  std::vector<double> pile_yz;   // (Y, Z) of pile point k at 2(k - 1)
  double cy = 0, cz = 0;         // the centre: Y, Z
  double extent = 1.0;           // the plate's largest plan dimension (1 for a plate of none)
  double load_R[6] = {}, load_flow[6] = {};
  bool loads_set = false;
  std::vector<double> prev;      // previous correction, by global variable, 1-based
  bool have_prev = false;
};

// One kind of movement of one iteration: the test of the step (err against
// the step's increment, or an absolute norm at most SMALL) and the test
// against the total movement.
struct kind_test {
  double err, corr, step, res, total;
  bool plain() const { return err <= PLATE.TOL || corr <= SMALL || step <= SMALL || res <= SMALL; }
  bool total_ok() const { return corr <= PLATE.TOL * total; }
};

// The balance gate: the part of its flow within which a component of the
// out-of-balance must lie.
double balance_gate() { return std::min(BALANCE_MAX, std::max(BALANCE_TOLS * PLATE.TOL, BALANCE_MIN)); }

void iteration_lines(const norms& m) {
  const plate_data& p = PLATE;
  plate_stderr_line("ITER =" + fmt_i(5, p.ITER) + " ERR1 =" + fmt_e(11, 4, m.err1) + " ERR2 = " +
                    fmt_e(11, 4, m.err2));
  const std::string l1 = "ITER =" + fmt_i(5, p.ITER) + " ERR1 =" + fmt_e(11, 4, m.err1) + " D = " +
                         fmt_e(11, 4, m.d) + " U =" + fmt_e(11, 4, m.u) + " RHS = " + fmt_e(11, 4, m.rhs);
  const std::string l2 = std::string(11, ' ') + " ERR2 =" + fmt_e(11, 4, m.err2) + " R = " + fmt_e(11, 4, m.r) +
                         " RU=" + fmt_e(11, 4, m.ru) + " RRHS= " + fmt_e(11, 4, m.rrhs);
  for (int lu : {LUPLOG, LUPTRC}) {
    chan_line(lu, l1);
    chan_line(lu, l2);
  }
}

enum class outcome { accepted, failed, fatal };

// The largest plan dimension of the mesh (x or y extent of the nodes).
double plate_extent() {
  const plate_data& p = PLATE;
  if (p.NPOIN < 1) return 0.0;
  double lo[2] = {p.XPOIN(1), p.XPOIN(2)}, hi[2] = {lo[0], lo[1]};
  for (int n = 1; n <= p.NPOIN; ++n)
    for (int i = 0; i < 2; ++i) {
      const double x = p.XPOIN(2 * (n - 1) + 1 + i);
      lo[i] = std::min(lo[i], x);
      hi[i] = std::max(hi[i], x);
    }
  return std::max(hi[0] - lo[0], hi[1] - lo[1]);
}

// Whether the displacements ASDIS + TSDIS are finite and within the bounds
// of a physical state (translations against the plate's extent).
bool physical_state(double extent) {
  const plate_data& p = PLATE;
  const double tmax = RUNAWAY_EXTENTS * extent;
  for (int n = 1; n <= p.NPOIN; ++n)
    for (int i = 1; i <= 6; ++i) {
      const int k = 6 * (n - 1) + i;
      const double u = p.ASDIS(k) + p.TSDIS(k);
      if (!std::isfinite(u) || std::fabs(u) > (i <= 3 ? tmax : RUNAWAY_ROTATION)) return false;
    }
  return true;
}

// The stop that the cancel file asked for, or that a run that lost a write
// (a full disk, a file-size limit) makes: the message in the progress file
// and the listing (each as far as it can still be written), ST_STOPPED or
// ST_WRITE_LOST in st.
void tell_stop(int& st) {
  const std::string lost = chan_first_lost();
  const std::string msg = lost.empty() ? " ANALYSIS STOPPED BY THE USER" : " CANNOT WRITE FILE " + lost;
  three_ways(msg);
  chan_line(LUPLST, "");
  chan_line(LUPLST, msg);
  st = lost.empty() ? ST_STOPPED : ST_WRITE_LOST;
}

// Polls the cancel file: when a stop is due, tells it (tell_stop).
bool stop_asked(int& st) {
  if (!cancel_requested()) return false;
  tell_stop(st);
  return true;
}

// Norms of the translations and rotations of the nodal vector a (+ b), over
// every freedom or, with skip, over those it does not mark.
void kind_norms(const farray<double, 1>& a, const farray<double, 1>* b, const std::vector<char>* skip, double& t,
                double& r) {
  const plate_data& p = PLATE;
  double st = 0.0, sr = 0.0;
  for (int n = 1; n <= p.NPOIN; ++n)
    for (int i = 1; i <= 6; ++i) {
      const int k = 6 * (n - 1) + i;
      if (skip && (*skip)[static_cast<std::size_t>(k)]) continue;
      const double v = a(k) + (b ? (*b)(k) : 0.0);
      (i <= 3 ? st : sr) += v * v;
    }
  t = std::sqrt(st);
  r = std::sqrt(sr);
}

// The terms of a force g (pile group axes) at (Y, Z) of the plate plane
// (X = 0) in the resultant about the centre (cy, cz), into R, and their
// magnitudes into flow.
void add_terms(const double (&g)[6], double y, double z, double cy, double cz, double (&R)[6], double (&flow)[6]) {
  const double dy = y - cy, dz = z - cz;
  const double t[6][3] = {{g[0], 0.0, 0.0}, {g[1], 0.0, 0.0}, {g[2], 0.0, 0.0},
                          {g[3], dy * g[2], -dz * g[1]}, {g[4], dz * g[0], 0.0}, {g[5], -dy * g[0], 0.0}};
  for (int i = 0; i < 6; ++i)
    for (double x : t[i]) {
      R[i] += x;
      flow[i] += std::fabs(x);
    }
}

// The resultant about the centre of the nodal vector v over the free
// freedoms, into R, and the magnitudes of its terms into flow.
void free_resultant(const step_work& w, const farray<double, 1>& v, double (&R)[6], double (&flow)[6]) {
  const plate_data& p = PLATE;
  for (int n = 1; n <= p.NPOIN; ++n) {
    double up[6], ug[6];
    for (int i = 1; i <= 6; ++i) {
      const int k = 6 * (n - 1) + i;
      up[i - 1] = w.prescribed[static_cast<std::size_t>(k)] ? 0.0 : v(k);
    }
    plate_to_pile_axes(up, ug);
    add_terms(ug, p.XPOIN(2 * n), p.XPOIN(2 * n - 1), w.cy, w.cz, R, flow);
  }
}

// The stepping's work: the prescribed freedoms, the pile points' positions
// and centre, the store of the previous correction. Returns 0 or
// ST_PLATE_NOMEM (message in the listing).
int set_step_work(step_work& w) {
  plate_data& p = PLATE;
  const std::size_t nvar = static_cast<std::size_t>(p.NDOFN * p.NPOIN) + 1;
  try {
    w.prescribed.assign(nvar, 0);
    w.prev.assign(nvar, 0.0);
    w.pile_yz.assign(2 * static_cast<std::size_t>(std::max(p.NCTSTI, 0)), 0.0);
  } catch (const std::bad_alloc&) {
    return plate_listing_message(ST_PLATE_NOMEM, {"NOT ENOUGH MEMORY FOR THE CONVERGENCE TEST OF THE PLATE"});
  }
  for (int k = 1; k <= p.NVFIX; ++k)
    for (int i = 1; i <= p.NDOFN; ++i) {
      const int v = (p.IVFIX(k) - 1) * p.NDOFN + i;
      if (p.KVFIX((k - 1) * p.NDOFN + i) == 1) w.prescribed[static_cast<std::size_t>(v)] = 1;
    }
  // The pile points (Y = y, Z = x of the plate) and their centre; without
  // any, the centre of the plate's nodes.
  int used = 0;
  double sy = 0.0, sz = 0.0;
  for (int k = 1; k <= p.NCTSTI; ++k) {
    const int e = p.ICTSTI(k);
    if (e < 1) continue;
    QSHAPE(p.XCTSTI(2 * k - 1), p.XCTSTI(2 * k), p.NNODE);
    double x = 0.0, y = 0.0;
    for (int a = 1; a <= p.NNODE; ++a) {
      const int n = p.IELNOD((e - 1) * p.NNODE + a);
      x += p.SHPVAL(a) * p.XPOIN(2 * n - 1);
      y += p.SHPVAL(a) * p.XPOIN(2 * n);
    }
    w.pile_yz[2 * static_cast<std::size_t>(k - 1)] = y;
    w.pile_yz[2 * static_cast<std::size_t>(k - 1) + 1] = x;
    sy += y;
    sz += x;
    ++used;
  }
  if (used == 0) {
    for (int n = 1; n <= p.NPOIN; ++n) {
      sy += p.XPOIN(2 * n);
      sz += p.XPOIN(2 * n - 1);
    }
    used = std::max(p.NPOIN, 1);
  }
  w.cy = sy / used;
  w.cz = sz / used;
  const double extent = plate_extent();
  w.extent = extent > 0.0 ? extent : 1.0;
  return ST_OK;
}

// The resultant and flow of the full load (load factor 1) over the free
// freedoms, once per stepping, after an iteration has evaluated the loads
// without fault. Uses ELFOR and RNODE as scratch: the first iteration of an
// attempt is never accepted, and the next one rebuilds both. Returns 0 or
// the status of PLOADV.
int set_load_scale(step_work& w) {
  plate_data& p = PLATE;
  const int nvar = p.NDOFN * p.NPOIN;
  w.loads_set = true;
  VFILL(p.ELFOR, static_cast<int>(p.ELFOR.size()), 0.0);
  if (const int st = PLOADV(p.TEND); st != ST_OK) return st;
  VFILL(p.RNODE, nvar, 0.0);
  ASSEMV(p.ELFOR, p.RNODE);
  free_resultant(w, p.RNODE, w.load_R, w.load_flow);
  VFILL(p.ELFOR, static_cast<int>(p.ELFOR.size()), 0.0);
  VFILL(p.RNODE, nvar, 0.0);
  return ST_OK;
}

// The balance of the state of the latest element pass: the out-of-balance
// from the residual RNODE (before the solution), the flow from the loads at
// the load factor tf, the support springs' forces SPRFOR on the free
// freedoms and the pile-head forces of PPOINT.
void state_balance(const step_work& w, double tf, cap_balance_state& b) {
  const plate_data& p = PLATE;
  double unused[6] = {};
  free_resultant(w, p.RNODE, b.R, unused);
  for (int i = 0; i < 6; ++i) b.flow[i] = tf * w.load_flow[i];
  b.extent = w.extent;
  double ignore_springs[6] = {};
  free_resultant(w, p.SPRFOR, ignore_springs, b.flow);
  const int n = std::min(p.NCTSTI, static_cast<int>(p.PPOINT.size()));
  for (int k = 1; k <= n; ++k) {
    const plate_pile_point& q = p.PPOINT[static_cast<std::size_t>(k - 1)];
    if (!q.used) continue;
    double ignore[6] = {};
    add_terms(q.fg, w.pile_yz[2 * static_cast<std::size_t>(k - 1)], w.pile_yz[2 * static_cast<std::size_t>(k - 1) + 1],
              w.cy, w.cz, ignore, b.flow);
  }
}

// One Newton iteration of the current attempt: status in st, the norms in m,
// the balance of the state it started from in b (once the load's scale is
// known). Returns false when the iteration failed (a lateral pile solution
// did not close, a pile solution gave forces or stiffness that are not
// finite, a zero pivot of a loaded state, or the displacements are not
// finite or ran away past the bounds for a plate of the given extent) and
// the attempt must be halved; singular then tells whether it failed on a
// zero pivot.
bool iterate(int& st, norms& m, double extent, const step_work& w, bool& singular, cap_balance_state& b,
             bool verify, bool& verified) {
  plate_data& p = PLATE;
  const int nvar = p.NDOFN * p.NPOIN;
  // The cancel file, before every iteration (so also at the start of every
  // step and of every attempt).
  if (stop_asked(st)) return true;
  // Steps 1 and 2: element matrices and vectors at ASDIS + TSDIS.
  VFILL(p.ELFOR, static_cast<int>(p.ELFOR.size()), 0.0);
  VFILL(p.DSDIS, nvar, 0.0);
  if ((st = SHELSTF()) != ST_OK) return true;
  if (p.PNOCLS) {
    three_ways(" PILE SOLUTION DID NOT CLOSE, ITERATION FAILED");
    return false;
  }
  if (p.PNOFIN > 0) {
    three_ways(" PILE FORCES OR STIFFNESS NOT FINITE AT PILE POINT" + fmt_i(5, p.PNOFIN) + ", ITERATION FAILED");
    return false;
  }
  // Step 3.
  chan_line(LUPTRC, " ITER = " + int_text(p.ITER) + " " + int_text(p.ISTEP));
  // Steps 4 and 5: loads at TCUR, the residual and its norms; the balance
  // of this state.
  if ((st = PLOADV(p.TCUR)) != ST_OK) return true;
  VFILL(p.RNODE, nvar, 0.0);
  ASSEMV(p.ELFOR, p.RNODE);
  NORMNOD(p.RNODE, m.rhs, m.rrhs, nvar);
  if (w.loads_set) state_balance(w, plate_load_factor(p.TCUR), b);
  // A state reached by a correction that passed the test is kept when it
  // balances the cap load (the caller takes back the correction solved
  // below, which also gives the reactions of this state).
  verified = verify && w.loads_set && b.worst() <= balance_gate();
  // Step 6: the correction and the reactions.
  VFILL(p.RNODE, nvar, 0.0);
  if ((st = FRSOLV(plate_load_factor(p.TCUR))) != ST_OK) {
    // A stop heard within the elimination.
    if (st == ST_STOPPED) {
      tell_stop(st);
      return true;
    }
    // The first solution of the analysis is the unloaded plate: a zero
    // pivot there is a mechanism, whatever the load. Any later state may
    // have lost supports that a smaller step keeps.
    if (st != ST_PLATE_PIVOT || (p.ISTEP == 1 && p.ITER == 0)) return true;
    st = ST_OK;
    singular = true;
    three_ways(" ZERO PIVOT IN THE PLATE EQUATIONS, ITERATION FAILED");
    return false;
  }
  // Steps 7 and 8.
  trace_vector("DSDIS", p.DSDIS, nullptr);
  VADD(p.TSDIS, p.DSDIS, nvar);
  trace_vector("TSDIS", p.TSDIS, nullptr);
  trace_vector("ASDIS + TSDIS", p.ASDIS, &p.TSDIS);
  if (!physical_state(extent)) {
    three_ways(" DISPLACEMENTS NOT FINITE OR RUN AWAY, ITERATION FAILED");
    return false;
  }
  // Step 9: the measures.
  NORMNOD(p.DSDIS, m.d, m.r, nvar);
  NORMNOD(p.TSDIS, m.u, m.ru, nvar);
  kind_norms(p.ASDIS, &p.TSDIS, nullptr, m.tt, m.tr);
  ++p.ITER;
  m.err1 = m.u == 0.0 ? m.d : m.d / m.u;
  m.err2 = m.ru == 0.0 ? m.r : m.r / m.ru;
  // Step 10.
  iteration_lines(m);
  return true;
}

// True when this iteration's correction DSDIS turns back on the previous
// one of the attempt (SWING_COSINE, SWING_LENGTH; rotations times the
// plate's extent); keeps DSDIS as the previous correction.
bool turns_back(step_work& w, double extent) {
  const plate_data& p = PLATE;
  const int nvar = p.NDOFN * p.NPOIN;
  const double len = extent > 0.0 ? extent : 1.0;
  double dot = 0.0, a2 = 0.0, b2 = 0.0;
  for (int k = 1; k <= nvar; ++k) {
    const double s = ((k - 1) % 6) < 3 ? 1.0 : len;
    const double a = s * p.DSDIS(k), b = s * w.prev[static_cast<std::size_t>(k)];
    dot += a * b;
    a2 += a * a;
    b2 += b * b;
    w.prev[static_cast<std::size_t>(k)] = p.DSDIS(k);
  }
  const bool had = w.have_prev;
  w.have_prev = true;
  if (!had || !(a2 > 0.0) || !(b2 > 0.0) || !std::isfinite(dot)) return false;
  return dot <= SWING_COSINE * std::sqrt(a2 * b2) && a2 >= SWING_LENGTH * SWING_LENGTH * b2;
}

// The time t, or TEND when t lies within round-off of it (LANDING).
double landed(double t) {
  const plate_data& p = PLATE;
  return std::fabs(t - p.TEND) <= LANDING * (p.TEND - p.TINI) ? p.TEND : t;
}

// Adds f times DSDIS to TSDIS.
void add_correction(double f) {
  plate_data& p = PLATE;
  const int nvar = p.NDOFN * p.NPOIN;
  for (int k = 1; k <= nvar; ++k) p.TSDIS(k) += f * p.DSDIS(k);
}

// One attempt of the current step: iterations until convergence, failure or
// a fatal status.
outcome attempt(int& st, double extent, step_work& w, bool& singular) {
  plate_data& p = PLATE;
  const int nvar = p.NDOFN * p.NPOIN;
  p.ITER = 0;
  three_ways("");
  // DT is the increment this attempt takes, TCUR - TCONV: the nominal DTCUR
  // except for a step cut to land on TEND.
  three_ways("STEP " + fmt_i_wide(5, p.ISTEP) + "   TCUR   =" + fmt_f_wide(10, 4, p.TCUR) + "  DT = " +
             fmt_f_wide(10, 4, p.TCUR - p.TCONV));
  VFILL(p.TSDIS, nvar, 0.0);
  singular = false;
  w.have_prev = false;
  // The pile springs of the attempt close their pile solutions to the
  // closure length times the load factor at TCUR, as the rigid cap's steps
  // do, untightened.
  const double tf = plate_load_factor(p.TCUR);
  pile_closure_at(tf);
  // The smallest corrections, translations and rotations, and the
  // iterations, since the start of the attempt or the last tightening.
  double dmin = HUGE_VAL, rmin = HUGE_VAL;
  int since = 0;
  bool pending = false;  // the last correction passed the test: this pass verifies its state
  // The last iteration whose passing correction is verified: one pass past
  // the iteration limit may verify, never more (a correction that passes
  // again after its state failed the balance is then the attempt's end).
  const int last_verified = std::max(2, p.MAXITER + 1);
  for (;;) {
    norms m;
    cap_balance_state b;
    bool verified = false;
    if (!iterate(st, m, extent, w, singular, b, pending, verified)) return outcome::failed;
    if (st != ST_OK) return outcome::fatal;
    if (verified) {
      add_correction(-1.0);
      return outcome::accepted;
    }
    pending = false;
    if (!w.loads_set && (st = set_load_scale(w)) != ST_OK) return outcome::fatal;
    ++since;
    const bool stall = since >= STALL_ITER;
    // A stall on the noise of the pile forces: near the answer (within
    // FLOOR_MOVE of the total movement), no longer shrinking. Far from it a
    // slow Newton iteration is still finding its way, and a tighter closure
    // would only change the forces it is finding its way on.
    const bool stall_t = stall && m.d >= STALL_RATIO * dmin && m.d <= FLOOR_MOVE * m.tt;
    const bool stall_r = stall && m.r >= STALL_RATIO * rmin && m.r <= FLOOR_MOVE * m.tr;
    const bool grown_t = m.d > FLOOR_GROWTH * dmin, grown_r = m.r > FLOOR_GROWTH * rmin;
    dmin = std::min(dmin, m.d);
    rmin = std::min(rmin, m.r);
    const bool back = turns_back(w, extent);
    if (p.ITER == 1) continue;  // the first iteration is never accepted
    const kind_test tr{m.err1, m.d, m.u, m.rhs, m.tt};
    const kind_test ro{m.err2, m.r, m.ru, m.rrhs, m.tr};
    const bool ok_t = tr.plain() || tr.total_ok();
    const bool ok_r = ro.plain() || ro.total_ok();
    if (ok_t && ok_r && p.ITER <= last_verified) {
      // Kept only on its own balance, which the next pass computes (even
      // past the iteration limit).
      pending = true;
      continue;
    }
    // Both kinds have stalled, or one has stalled and the other converged:
    // the noise of the pile forces holds both; a kind still shrinking is
    // still converging.
    if ((stall_t || ok_t) && (stall_r || ok_r)) {
      if (CASEST.TOLLLT > CLOSURE_TIGHTEST * (1.0 + 1.0E-6)) {
        // Tighten the pile closure and iterate on from this iterate.
        CASEST.TOLLLT *= CLOSURE_TIGHTEN;
        three_ways(" CORRECTIONS STALLED, PILE CLOSURE TIGHTENED TO" + fmt_e(11, 4, pile_closure_length()));
        dmin = rmin = HUGE_VAL;
        since = 1;
        w.have_prev = false;
      } else {
        // At the tightest closure: the floor, on the balance of the state
        // the residual was formed at, which is then the state kept.
        const bool ft = ok_t || !grown_t;
        const bool fr = ok_r || !grown_r;
        const double worst = b.worst();
        if (ft && fr && worst <= balance_gate()) {
          add_correction(-1.0);
          three_ways(" ACCEPTED AT THE FLOOR OF THE PILE SOLUTIONS BEFORE ITERATION" + fmt_i(5, p.ITER) +
                     ", OUT OF BALANCE" + fmt_e(11, 4, worst) + " OF THE FORCE FLOW");
          return outcome::accepted;
        }
      }
    }
    if (back) {
      // Two states swinging about the answer: go to their midpoint.
      add_correction(-0.5);
      chan_line(LUPTRC, " CORRECTION TURNED BACK: HALF OF IT TAKEN");
    }
    if (p.ITER <= p.MAXITER) continue;
    return outcome::failed;
  }
}

}  // namespace

int check_plate_time() {
  const plate_data& p = PLATE;
  // A step that is not positive never carries the time past its end, and a
  // halving would never fall below a minimum that is not positive. Times
  // and increments beyond MAX_PLATE_TIME in size, or a time line of more
  // than MAX_PLATE_STEPS steps of the increment or of the minimum increment
  // (the most steps the halvings can lead to), would run for ever in
  // practice: each step is a set of frontal solutions of the whole plate.
  const double t[] = {p.DT, p.TINI, p.TEND, p.DTMIN};
  const char* why = nullptr;
  if (!(p.DT > 0.0 && p.DTMIN > 0.0 && p.TEND > p.TINI))
    why = "THE INCREMENT AND THE MINIMUM INCREMENT MUST BE POSITIVE AND TEND AFTER TINI";
  else if (std::any_of(std::begin(t), std::end(t), [](double x) { return !(std::fabs(x) <= MAX_PLATE_TIME); }))
    why = "ITS TIMES AND INCREMENTS MUST BE FINITE AND AT MOST 1.0E+06 IN SIZE";
  else if (!((p.TEND - p.TINI) / p.DT <= MAX_PLATE_STEPS && (p.TEND - p.TINI) / p.DTMIN <= MAX_PLATE_STEPS))
    why = "(TEND - TINI) / DT AND (TEND - TINI) / DTMIN MUST NOT EXCEED 100000 STEPS";
  if (why == nullptr) return ST_OK;
  const std::string msg = "THE TIME LINE COULD NEVER END: DT =" + fmt_e(12, 4, p.DT) + " TINI =" +
                          fmt_e(12, 4, p.TINI) + " TEND =" + fmt_e(12, 4, p.TEND) + " DTMIN =" +
                          fmt_e(12, 4, p.DTMIN);
  plate_stderr_line(msg);
  chan_line(LUPLOG, msg);
  return plate_listing_message(ST_PLATE_TIME, {msg, why});
}

// The stepping ended short of TEND: with no accepted step the analysis
// fails (on a zero pivot when the last attempt ended on one: the plate is
// not supported under any load the steps could reach), otherwise it ends
// with the partial solution of the last accepted step. The outcome goes to
// the listing after the accepted steps.
int short_of_end(const std::string& why, bool singular = false) {
  const plate_data& p = PLATE;
  chan_line(LUPLST, "");
  chan_line(LUPLST, "     " + why);
  if (p.ISTEP <= 1) {
    chan_line(LUPLST, "     NO STEP OF THE PLATE ANALYSIS CONVERGED: THERE ARE NO RESULTS");
    return singular ? ST_PLATE_PIVOT : ST_PLATE_NO_STEP;
  }
  chan_line(LUPLST, "     THE RESULTS ARE THOSE OF STEP " + int_text(p.ISTEP - 1) + " AT TIME" + fmt_f_wide(10, 4, p.TCONV) +
                        ", " + fmt_f(8, 2, 100.0 * plate_load_factor(p.TCONV)) + " % OF THE TOTAL LOAD");
  return ST_PLATE_PARTIAL;
}

// plate_stepping: the whole pseudo-time stepping.
// Precondition: the plate data are read and checked, the work arrays
// obtained, TOL set, the plate listing, step data, progress and trace files
// and the scratch files open. Writes the stepping state, ASDIS, TSDIS,
// DSDIS, ELFOR, ELSTF, RNODE and the step output of every accepted step.
// Returns 0 when the stepping reached TEND; ST_PLATE_PARTIAL when it ended
// short of TEND after some accepted steps (TCONV is then the time of the
// last, ASDIS its state), ST_PLATE_NO_STEP when no step was accepted (the
// increment halved below DTMIN, or TINI + DT after TEND), with the message
// in the listing, the progress file and on the standard error stream;
// ST_PLATE_PIVOT when the unloaded plate is a mechanism, or when no step was
// accepted and the last attempt failed on a zero pivot; ST_PLATE_TIME for a
// time line that could never end (before any step), ST_STOPPED when the
// cancel file asked for a stop, ST_WRITE_LOST when a write to a file of the
// run was lost (the file named in the progress file, the listing and on
// the standard error stream), or the fatal status of the element pass,
// the load vector, the solver, the pile springs or the step output.
int plate_stepping() {
  plate_data& p = PLATE;
  if (const int st = check_plate_time(); st != ST_OK) return st;
  const int nvar = p.NDOFN * p.NPOIN;
  const double extent = plate_extent();
  p.TCUR = landed(p.TINI + p.DT);
  p.DTCUR = p.DT;
  p.ISTEP = 1;
  p.TCONV = p.TINI;
  VFILL(p.ASDIS, nvar, 0.0);
  VFILL(p.TSDIS, nvar, 0.0);
  VFILL(p.DSDIS, nvar, 0.0);
  step_work w;
  if (const int st = set_step_work(w); st != ST_OK) return st;
  // The whole closure length again once the stepping ends.
  const pile_closure_scope closure;
  if (p.TCUR > p.TEND) {
    const std::string msg = "error, THE FIRST STEP ENDS AFTER TEND: NO STEP WAS RUN";
    plate_stderr_line(msg);
    chan_line(LUPLOG, msg);
    return short_of_end("THE FIRST STEP TINI + DT ENDS AFTER TEND");
  }
  while (p.TCUR <= p.TEND) {
    int st = ST_OK;
    bool singular = false;
    const outcome o = attempt(st, extent, w, singular);
    if (o == outcome::fatal) return st;
    if (o == outcome::accepted) {
      // Accept, report, advance (landing exactly on TEND).
      VADD(p.ASDIS, p.TSDIS, nvar);
      DISOUT(p.ASDIS, p.RNODE);
      if ((st = pile_force_table()) != ST_OK) return st;
      if ((st = STROUT()) != ST_OK) return st;
      p.TCONV = p.TCUR;
      // The landing asks whether the accepted step itself lay before TEND:
      // recomputed as t - DTCUR it may round below TEND after a landed step
      // and land there again and again.
      const double t = landed(p.TCUR + p.DTCUR);
      p.TCUR = (t > p.TEND && p.TCUR < p.TEND) ? p.TEND : t;
      ++p.ISTEP;
      continue;
    }
    // Halve and make the step again from the last accepted state.
    const double tried = p.TCUR - p.TCONV;
    p.DTCUR *= 0.5;
    if (p.DTCUR < p.DTMIN) {
      const std::string msg = "error, REQUIRED INCREMENT LESS THAN MINIMUM SPECIFIED";
      plate_stderr_line(msg);
      chan_line(LUPLOG, msg);
      return short_of_end("REQUIRED INCREMENT LESS THAN MINIMUM SPECIFIED AT TIME" + fmt_f_wide(10, 4, p.TCUR), singular);
    }
    // The new attempt goes forward from the last accepted time by the halved
    // increment, or by half the step that failed when that was a last step
    // shortened to land on TEND (never a step back in time).
    p.TCUR = landed(p.TCONV + std::min(p.DTCUR, 0.5 * tried));
  }
  return ST_OK;
}

}  // namespace karvo
