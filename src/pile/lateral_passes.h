// What the lateral pile solutions of both models share around the passes of
// their secant-modulus iteration: the soil moduli of the first pass and the
// rule that says when a pass has closed.
//
// The closure. A pass has closed when every deflection (head to tip) changed
// from the pass before by less than the smaller of
//   - the closure length in force (TOLLLP times the step's part times the
//     cap iteration's tightening, pile_closure_length()), and
//   - LLP_CLOSURE_PART of the pile's own largest deflection, times the same
//     tightening,
// and never on the first pass, whose moduli the soil has not yet shaped.
// A length alone is not enough: where the head movement is imposed (the cap
// gives it), a short stiff pile keeps nearly the same deflected line from
// pass to pass while its soil moduli, and the forces they give, still change
// by tens of percent; deflections of a millimetre closed to 1e-5 m are
// settled only to a percent. A change at or below LLP_CLOSURE_ROUNDOFF of the
// largest deflection is round-off of the recursion and always counts as
// settled, so that an undeflected pile, or a closure tightened towards zero,
// still closes.
//
// The user's closure is the length alone at the step's part, without the cap
// iteration's tightening (pile_closure_user()). A solution that reaches its
// pass limit having met it has not failed: its last pass stands as closed.
// Only a solution that misses the user's closure at the limit fails.
//
// Worker threads: yes (reads the case state only; writes the caller's data).
#pragma once

#include "pile/beam_column.h"

namespace karvo {

// Part of the largest deflection a pass may still change by. The pile forces
// are sums of the soil moduli times the deflections, and the moduli follow
// the deflections on curves whose secant changes by about the same part. The
// secant iteration closes linearly, so what remains after a pass is a few
// times the change of that pass: a part of 1e-5 leaves the head movement of
// a pile within about 1e-5 of its closed value (1e-4 left a single plane
// pile 1.2e-4 off), at a cost of a pass or two more (the iteration gains
// about a digit every pass or two).
inline constexpr double LLP_CLOSURE_PART = 1.0e-5;
// The cap iteration's tightening (of the part and of the length alike) asks
// for no closer closure than this factor times that part of the largest
// deflection (1e-7 of it): finer than the cap's balance gate can ask (1e-6
// of a force flow at the least), and each further digit costs every pile
// solution a pass or two.
inline constexpr double LLP_PART_TIGHTEST = 1.0e-2;
// Changes at or below this part of the largest deflection are round-off of
// the five-diagonal elimination (about a thousand double-precision units).
inline constexpr double LLP_CLOSURE_ROUNDOFF = 2.0e-13;

// The closures of one solution, taken from the case state at its start.
struct llp_closure {
  double length = 0.0;  // closure length in force (length)
  double user = 0.0;    // the user's closure at the step (length)
  double part = 1.0;    // the cap iteration's tightening (1, or below)
};
llp_closure llp_closure_now();

// What the passes tested so far have met (one pass, every direction).
struct llp_pass_test {
  bool finite = true;  // every deflection is finite
  bool closed = true;  // the closure in force
  bool user = true;    // the user's closure
};

// Tests a pass: the deflections y (and z; nullptr in the plane model)
// against those of the pass before, yp (zp), at m = 4..T, against the
// closures c, with the largest deflection of the pile over every direction.
// Out: ymax, that largest deflection (of this pass and the one before), and
// change, the largest change of a deflection (values that are not finite are
// left out of both; the flags report them).
llp_pass_test llp_test_pass(const llp_closure& c, const double* yp, const double* y,
                            const double* zp, const double* z, int T, double& ymax,
                            double& change);

// How a solution goes on after pass `pass` (1, 2, ...) of at most maxllp.
enum class llp_next { more, closed, failed };
llp_next llp_after_pass(const llp_pass_test& r, int pass, int maxllp);

// Soil moduli of the first pass of pile group ig (N increments) at slots
// 4..N+4 of k, for a pile on generated p-y curves: the modulus of the soil
// at each node times its depth below the ground surface (0 above the top of
// the soil). The p-y curves at zero deflection would give the plane model's
// old straight-line start an unbounded secant towards the tip, where a soft
// clay curve (a cube root) stiffens without bound: the tip was held as if
// pinned and the next passes moved it by amounts far below any closure
// length, however wrong the forces still were.
void llp_start_moduli(int ig, int N, double* k);

}  // namespace karvo

namespace karvo {

// ---------------------------------------------------------------------------
// The shapes the piles last closed to.
//
// A head stiffness solves a pile thirteen times: its base and the twelve
// differenced neighbours, for head movements a step apart. The secant-modulus
// passes close linearly, and a difference taken over solutions that each ran
// k of them carries the iteration's error to the power k whatever the start:
// started cold or from the base's shape, every neighbour paid the whole
// secant iteration again (about fifteen passes on soft clay).
//
// The store keeps, per pile group, the deflected shape of the base (both
// directions, every slot), the rate at which its passes were closing and,
// for the three-dimensional piles, the Newton moduli of the shape: along
// each lateral direction the slope of the soil reaction against that
// direction's deflection, from the slope and the secant of the p-y curve at
// the resultant deflection. A neighbour started from the base then runs
// Newton passes: each solves the beam with the Newton moduli k and the load
// term (k - Es) y of the shape before it, Es its secant moduli. Where the
// pass leaves the shape as it was, the beam stands in equilibrium with the
// secant moduli of that shape, whatever k is: the passes close on the same
// equilibrium as the secant passes, by the same closure rule, and only the
// way there is shorter (two passes from the base: one that carries the
// difference, one that shows it has closed).
//
// A start changes only where the iteration begins and how its passes move:
// every solution still closes by the same rule. The solutions whose forces
// the cap balances and reports start cold: a warm start would make them
// depend on the pile's history, and a result pass would no longer reproduce
// the balanced forces.
//
// A group's row is written and read only by the worker thread that solves the
// group (the group is the slowest index), and the row depends only on the
// solutions of that group, in their order, so the results are the same for
// every thread count. The store serves between llp_shapes_begin and
// llp_shapes_end (one analysis of a load case, on the main thread);
// llp_shapes_begin forgets everything kept before. Outside it, when its
// tables cannot be had, and with nonlinear bending stiffness (whose secant
// stiffness the start would also have to carry), every solution starts cold.
void llp_shapes_begin();
void llp_shapes_end();
// True between llp_shapes_begin and llp_shapes_end when the store serves.
bool llp_shapes_serving();
struct llp_shapes_scope {
  llp_shapes_scope() { llp_shapes_begin(); }
  ~llp_shapes_scope() { llp_shapes_end(); }
  llp_shapes_scope(const llp_shapes_scope&) = delete;
  llp_shapes_scope& operator=(const llp_shapes_scope&) = delete;
};

// The kept shape of group ig: y and z by slot (entry s is slot s, slots
// 4..T of the kept solution), the rate of its passes (0 when unknown) and the
// Newton moduli of the y and z lines by slot (nullptr when not kept).
struct llp_shape {
  const double* y = nullptr;
  const double* z = nullptr;
  double rate = 0.0;
  const double* ky = nullptr;
  const double* kz = nullptr;
  const double* kc = nullptr;
  bool pending = false;        // Newton moduli to be formed by the first start
  bool falls = false;          // a curve of the Newton moduli falls at some node
  const double* u = nullptr;   // head movement of the shape (6, pile axes)
};
// The shape kept for group ig in this analysis; y = z = nullptr when there is
// none (the store not serving, nothing kept, or a pile at rest).
llp_shape llp_kept_shape(int ig);
// Keeps y and z (slots 4..T; z = nullptr for a pile of the plane model,
// kept as zeros) of a closed solution of group ig, without Newton moduli;
// rate > 0 replaces the kept rate, rate = 0 keeps the one before. No effect
// when the store is not serving.
void llp_keep_shape(int ig, const double* y, const double* z, int T, double rate);
// Marks the shape just kept for group ig as one whose Newton moduli the first
// neighbour started from it forms (and keeps), solved at the head movement u
// (6 values in pile axes; nullptr: none to compare).
void llp_keep_pending(int ig, const double* u);
// Keeps the Newton moduli of the shape kept for group ig: ky, kz and their
// coupling kc (nullptr: none, the plane model) by slot, slots 4..T; falls:
// a p-y curve falls at some node of the shape (llp_curve_slopes).
void llp_keep_moduli(int ig, const double* ky, const double* kz, const double* kc, int T,
                     bool falls);
// True when the shape kept for group ig was solved at exactly the head
// movement u (pile axes) and serves Newton starts: a head stiffness at u
// takes it as its base.
bool llp_kept_at(int ig, const double* u);
// Forgets the shape of group ig (its base is about to be solved again).
void llp_forget_shape(int ig);

// Rate of a closing iteration from the largest changes of its last three
// passes (d2 the last): their mean ratio, 0 when the changes are too close to
// round-off (noise) to tell.
double llp_rate(double d0, double d1, double d2, double noise);

// The closure of a differenced neighbour started from its base shape (yb,
// zb; zb and z nullptr in the plane model), after a pass that changed the
// deflections by `change` (the largest, llp_test_pass) to y, z, slots 4..T,
// the pile's largest deflection ymax. The neighbour differs from its base
// by about the difference step (1e-7 in), far below the closure length and
// any part of the pile's whole deflection: measured against those, every
// pass would close, the first one too, however far the neighbour still is
// from its own closed shape. It has closed when the pass changed it by less
// than LLP_CLOSURE_PART of its whole change from the base, or by round-off
// of its largest deflection.
bool llp_closed_on_change(const double* yb, const double* y, const double* zb, const double* z,
                          int T, double change, double ymax);

// Part of its own change that a head-stiffness difference may still miss:
// the differenced neighbours of a pile start from the shape of their base
// and run the passes that its rate needs to bring what the iteration has
// not yet carried of the difference below this part. A Newton tangent off
// by a part q converges, near the answer, by the factor q per iteration on
// top of Newton's own: at 1e-2 the large group kept its iteration count and
// its answers within 3e-6, where 1e-4 (the closure's own depth) spent more
// passes than the cold start (the secant iteration gains about a quarter
// of a digit per pass).
inline constexpr double LLP_TANGENT_PART = 1.0e-3;
// Where a pile deflects skew to its axes the two lines are coupled through
// the soil: the reaction along y answers a deflection along z by the
// coupling (slope - secant) cy cz. A Newton pass solves the lines in turn,
// each with the coupling of the other's latest deflection as a load, in
// sweeps enough to bring what the coupling leaves below this part of the
// response (one sweep where no node is coupled by more than this part).
inline constexpr double LLP_NEWTON_COUPLED = 1.0e-4;
// Most sweeps of one Newton pass.
inline constexpr int LLP_NEWTON_SWEEPS = 12;
// The secant ks and slope kt of the p-y curves of pile group ig (property
// set p, N increments; user curves when user) at the deflections d, slots
// 4..T (the resultant of the spatial model, the signed deflection of the
// plane one): the reactions at d times 1 +- LLP_NEWTON_STEP, their mean over
// d and their central difference. A deflection of zero takes the modulus
// there for both. Past the peak of a softening curve the slope is the
// curve's own, below zero: counted as flat, it made a neighbour's first
// Newton pass stiffer than the soil by the whole fall of the curve (18 to
// 38 % on a head stiffness on a falling user curve), and only further
// passes, at the secant iteration's pace, took that back. falls (out): some
// node's slope is below zero; the beam is then solved on springs that
// soften, and a neighbour does not close on its first pass (its closure is
// measured by a second). s1, s2: the soil movement handed to the
// evaluation. False when the evaluation set the status or gave a value that
// is not finite. Worker threads: writes only the caller's arrays (and what
// the evaluation writes of group ig).
bool llp_curve_slopes(int ig, int p, int N, int T, bool user, const double* d, double* s1,
                      double* s2, double* ks, double* kt, bool& falls, int& status);

// Whether some node of pile group ig below the ground stands on a p-y
// curve without a slope that a difference step of h resolves near rest: its
// chord over 2h below LLP_STEEP_CHORD times its chord over h, where a curve
// with a finite slope at rest gives the same chord over both. Soft clay
// (cube roots) gives 2^(-2/3) = 0.63, stiff clay without free water
// (quarter powers) 0.59; sand, elastic subgrade, rock, user curves and the
// clays with an initial modulus give 1. Such a node counts wherever it lies
// along the pile: a crust of sand or of stiff clay a few diameters deep
// above soft clay leaves the clay most of the pile's stiffness near rest.
// Reads the group's node table as its last pile solution left it, and
// leaves every word the evaluation writes as it found it. Main thread
// only, between the sums.
bool llp_steep_at_rest(int ig, double h);
inline constexpr double LLP_STEEP_CHORD = 0.9;

// Sweeps of each Newton pass with the moduli ky, kz of the lines and their
// coupling kc (slots 4..T): 1 for lines not coupled, else enough for
// LLP_NEWTON_COUPLED, at most LLP_NEWTON_SWEEPS.
int llp_newton_sweeps(const double* ky, const double* kz, const double* kc, int T);

// Relative step of the resultant deflection over which the Newton moduli
// difference the p-y curves (a central difference: its error is of the
// step's square, far below what a Newton pass needs).
inline constexpr double LLP_NEWTON_STEP = 1.0e-4;
// Newton passes a solution runs before it goes on with secant passes: from
// its base a neighbour closes in two; one that has not closed in this many,
// or whose change grew from one pass to the next, is too far from the base's
// shape for its moduli and finishes by the secant passes, which close from
// anywhere.
inline constexpr int LLP_NEWTON_PASSES = 6;
// Passes for a differenced neighbour started from its base with the given
// rate (taken as at least a quarter), one more than bring the rate's power
// below LLP_TANGENT_PART, at least 2 and at most maxllp; 0 when the rate is
// unknown or too slow to trust (the neighbours then start cold).
int llp_tangent_passes(double rate, int maxllp);

// The start of a solution of group ig that begins as `from` says (pile.h):
// for base the kept shape, with its Newton moduli kept or pending (least,
// out: 1: a Newton pass from a closed shape may close at once) or, without
// them, only with a rate to trust (least: the passes the rate asks for);
// nothing (a cold start, least 0) otherwise.
llp_shape llp_start_for(int ig, llp_from from, int maxllp, int& least);


}  // namespace karvo
