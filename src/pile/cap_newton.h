// The Newton iteration of one load step of a rigid cap, shared by the plane
// (3 degrees of freedom) and the spatial cap equilibrium (6): what an
// iteration does with its full Newton increment, and when the iteration of a
// step has converged. The callers evaluate the pile forces and the tangent of
// their own model and solve the increment; this driver decides. Whether a
// balanced state is kept on the load path, and what follows a step that is
// not, is the path's (pile/cap_path.h).
//
// Acceptance. A step keeps only a state whose own out-of-balance it has
// computed: an increment that passes the model's displacement test (or
// stands at the floor, below) is taken, and the force evaluation of the
// state it leads to verifies it; that state is kept when it balances within
// the gate (cap_balance_gate), else the iteration goes on from it.
//
// Pile closure. The pile solutions close to a length (TOLLLP), and no cap
// test converges below their noise. When the full increments stop shrinking
// near the answer, or a state that passed the displacement test does not
// balance, the pile solutions close CAP_TIGHTEN times tighter, at most
// CAP_TIGHTEN_MAX times. The next step starts at the closure the last one was
// accepted at, and so does the result pass.
//
// Floor. At the tightest closure, a full increment that has stopped
// shrinking but does not grow, within CAP_FLOOR_REL of the cap's whole
// movement, is taken and verified like one that passed the test.
//
// Swings. Near a kink or a cusp of the pile forces the full increments turn
// back on each other; after CAP_SWING_TURNS turn-backs in a row the iteration
// bisects between the last two states, and takes the midpoint once the ends
// lie within the cap tolerance of the movement.
//
// Overshoots. An iterate that lands on a singular tangent while the step's
// start was regular has overshot: the iteration bisects the increment's line
// between a part short of the answer (at first the state it left) and one
// beyond it (at first the overshoot). A cut state with a regular tangent is
// kept when Newton from it lands between the two; one whose Newton lands
// beyond the far end becomes the near end; one whose Newton points back past
// the state the increment left is kept when its out-of-balance is below that
// state's, else it becomes the far end, as a singular one does. A singular
// tangent at the step's start, CAP_LINE_CUTS cuts without a state kept, or
// the CAP_OVERSHOOTS-th overshoot fails the step.
//
// Unresolved at rest. Soft clay (cube-root p-y curves) has no finite
// stiffness at rest: under a load that barely moves the cap the differenced
// tangent is a chord far softer than the soil, and a bisection closes within
// the tolerance on a state out of balance by CAP_UNRESOLVED_PART of its
// forces or more, within the difference length of rest, after halving on
// below the tolerance (CAP_REST_HALVINGS). The second such close ends the
// step at once (cap_newton::unresolved).
//
// Reach. A step's iterates are held within its reach (cap_step_reach): an
// iterate beyond it is cut back to it along the step's movement, so that a
// tangent that misjudged the step returns to the path. Iterates that keep
// pressing against the reach (CAP_REACH_PRESSES in a row) lift it for the
// rest of the step: the state they converge to is judged by the path
// (continuity), never refused by the reach alone.
//
// Threads: no state of its own; the main thread after the force sums.
#pragma once

#include <limits>
#include <string>
#include <vector>

#include "pile/cap_balance.h"

namespace karvo {

// What the iteration does next.
enum class cap_verdict {
  iterate,    // take the increment (possibly shortened) and iterate on
  verify,     // take the full increment; the next force evaluation decides
  back_off,   // an overshoot: half of the last increment back (cap_newton_cut_note says why)
  runaway,    // the step fails: the cap ran away
  singular,   // the step fails: the tangent is singular
  no_descent, // the step fails: cutting the increment back does not reduce the out-of-balance
};

// How a step was accepted.
enum class cap_accept { none, converged, floor };

// Tightenings of the pile closure, each by CAP_TIGHTEN, CAP_TIGHTEN_MAX
// times at the most over the whole analysis (the part never falls below
// CAP_CLOSURE_PART_MIN: far below that the pile solutions close on the
// round-off of their deflections, not on the soil).
inline constexpr int CAP_TIGHTEN_MAX = 4;
inline constexpr double CAP_TIGHTEN = 0.1;
inline constexpr double CAP_CLOSURE_PART_MIN = 1.0e-4;
// A stall tightens the closure only near the answer: the increment within
// this part of the larger of the step's and the whole movement.
inline constexpr double CAP_TIGHTEN_NEAR = 0.1;
// A state that passed the displacement test but not the balance tightens the
// closure only when its out-of-balance has stopped falling: above this part
// of that of the force evaluation before it. Still falling faster, it is
// Newton's own convergence, not the noise of the pile solutions.
inline constexpr double CAP_NOISE_FALL = 0.5;
// The iterates of a step are still closing where the second half of the
// iteration limit came this part nearer balance than the first, or nearer
// (cap_newton_closing): only then may more iterations carry the step.
inline constexpr double CAP_CLOSING_GAIN = 0.5;
// ... judged only where the limit allows this many iterations or more: a
// handful in each half tell a wandering from a slow closing no better than
// chance (the layered group with 8 iterations a step ended 4.5 % short of
// where 100 carried it).
inline constexpr int CAP_CLOSING_LEAST = 20;
// Cuts of an overshooting increment's line before the overshoot is given up:
// its bisection finds a stretch of the path a five-hundredth of its length
// wide (the stiff rise of a curve between a creep and its flat top).
inline constexpr int CAP_LINE_CUTS = 10;
// Overshoots onto a singular tangent met in one step before it fails: a
// group that keeps meeting them as Newton goes on is collapsing.
inline constexpr int CAP_OVERSHOOTS = 3;

// A bisection that closes within the cap tolerance on a state out of
// balance by at least this part of its force flow ...
inline constexpr double CAP_UNRESOLVED_PART = 0.1;
// ... for this many times in a step has met a response that the iteration
// cannot resolve. Once is not enough: a swing about the kink of a lightly
// loaded group can close a third of its flow out of balance, and Newton from
// the midpoint then converges.
inline constexpr int CAP_UNRESOLVED_CLOSES = 2;
// A bisection that closes out of balance within the difference length of
// rest for the CAP_HALVING_FROM-th time in a step (the first time, Newton
// from the midpoint mostly converges) is not left at once: curves without a finite slope at rest balance a
// small load far inside the swing (the sway of two pipes in stiff clay
// without free water under a millionth of their vertical load lies some
// 1e-11 m from rest, the swing 1e-9 m wide). It halves on below the
// tolerance, each midpoint verified, at most this many times, while each
// halving shortens the swing by this part at least (round-off stops it
// sooner) and the out-of-balance keeps falling: one of the last
// CAP_HALVING_STALE midpoints has the least of the halving. Where the
// halving stops without a balanced state, the close counts as above.
inline constexpr int CAP_REST_HALVINGS = 60;
inline constexpr int CAP_HALVING_STALE = 3;
inline constexpr int CAP_HALVING_FROM = 2;
inline constexpr double CAP_HALVING_SHRINK = 0.75;

// The reach of a load step. Along a load path the cap's movement per unit of
// load changes gradually from step to step: under a cube-root p-y curve the
// second of two equal steps from rest moves the cap seven times as far as the
// first. An iterate CAP_REACH times as far as the step before moved for the
// same load is cut back to that reach; CAP_REACH_PRESSES such cuts in a row
// lift it for the rest of the step.
inline constexpr double CAP_REACH = 10.0;
inline constexpr int CAP_REACH_PRESSES = 4;
// A step before that moved the cap by less than this many difference
// lengths of rest sets no reach: it tells nothing of the path's direction.
inline constexpr double CAP_REACH_REST = 100.0;

// Why an iteration cut its increment along its line.
enum class cap_cut { none, singular, no_fall, ahead };

// Why a step ended without a state to keep.
enum class cap_end {
  none,        // not ended (or ended by the model: a pile solution that did not close)
  limit,       // the iteration limit (CASEST.MAXCAP) was reached
  runaway,     // the cap ran away
  singular,    // the tangent is singular
  no_descent,  // cutting the increment back did not reduce the out-of-balance
  unresolved,  // a swing at rest closed out of balance (unresolved at rest)
  against,     // the balanced state moves the cap against the load added
  crossed,     // piles passed the end of their axial or torque curves in the step
  flipped,     // the cap's tangent stiffness has a negative pivot at the state
  buckled,     // piles buckle with their heads held at the state (negative pivots of their own systems)
  event,       // a pile passed a peak or a valley of its axial or torque curve in a step that can still be cut
  snap,        // a pile passed the peak of its curve and landed above it on a far branch
  jump,        // the balanced state lies beyond the step's reach, and half the step does not move it less
};

// The state of the iteration of one load step.
struct cap_newton {
  int n = 6;                  // degrees of freedom: 3 or 6
  int iter = 0;               // iterations of the step so far
  bool pending = false;       // the increment taken is verified by the next evaluation ...
  cap_accept pending_how = cap_accept::none;  // ... as a converged one or at the floor
  double prev_inc = 0.0;      // length of the full increment before (0: none since the start or a tightening)
  bool lining = false;        // cutting the last increment back along its line ...
  int cuts = 0;               // ... halvings so far
  double line_d[6] = {};      // ... the overshooting increment (frame) ...
  double line_t = 0.0;        // ... the part of it the state stands at ...
  double line_lo = 0.0, line_hi = 0.0;  // ... between a part short of the answer and one beyond it
  int overshoots = 0;         // overshoots onto a singular tangent in the step
  double from_merit = -1.0;   // ... out-of-balance (cap_newton_merit) of the state the increment left
  double take_merit = -1.0;   // out-of-balance of the state the last increment was taken from
  double last_merit = -1.0;   // out-of-balance of the state of the last force evaluation (-1: none)
  cap_cut why = cap_cut::none;  // the cut of the last iteration
  int damped = 0;             // iterations in a row whose increment was cut at the run-away bound
  int turns = 0;              // full increments in a row that turned back on the one before (cap_swing)
  double prev_full[6] = {};   // the full Newton increment of the iteration before (frame)
  bool bracket = false;       // bisecting between two states whose increments point at each other ...
  double a[6] = {}, b[6] = {};  // ... the two (frame)
  double last_du[6] = {};     // the increment taken last (frame)
  double run_t = 0.0, run_r = 0.0;  // the movement of a run-away iterate (frame)
  double last_ratio = -1.0;   // balance of the force evaluation before (-1: none in the step)
  // The least balance ratio of the step's evaluations in the first half of
  // the iteration limit and in the second (infinite: none there).
  double early_best = std::numeric_limits<double>::infinity();
  double late_best = std::numeric_limits<double>::infinity();
  double swing_len = 0.0;     // length of the bisected swing when its midpoint was taken (frame)
  int rest_closes = 0;        // bisections closed out of balance at rest
  int deep = 0;               // halvings of a swing at rest below the tolerance ...
  double deep_len = 0.0;      // ... the swing's length at the last of them (frame) ...
  double deep_best = 0.0;     // ... the least balance ratio of their midpoints ...
  int deep_stale = 0;         // ... and the halvings in a row that did not lower it
  int unresolved_closes = 0;  // bisections closed CAP_UNRESOLVED_PART or more out of balance
  bool unresolved = false;    // the step ends: a closed bisection left CAP_UNRESOLVED_PART or more ...
  double unresolved_part = 0.0;  // ... of the force flow out of balance (this part)
  cap_end end = cap_end::none;  // why the step ended without a state
  double rest_len = 0.0;      // the length over which the tangent is differenced (translations, model units)
  double L = 0.0;             // model length of the frame (from cap_newton_next)
  double from_rest = 0.0;     // distance from rest, along the swing, of a closed swing's state (frame)
  double state_len = 0.0;     // ... and that state's whole movement from rest (frame length)
  double reach = 0.0;         // the longest movement the step may make (frame length; 0: no bound)
  int reached = 0;            // iterations in a row cut back to the reach
  bool reach_lifted = false;  // the iterates pressed against the reach: no more cuts in this step
};

// The reach of a step that adds the part dt of the load after the step
// before moved the cap by last_len (frame length) for the part last_dt;
// rest_len: the difference length of rest. 0 (no bound) without a step
// before, or where that step barely left rest.
double cap_step_reach(double last_len, double last_dt, double dt, double rest_len);

// A fresh state for a step of an n-degree cap, its pile closure at the part
// closure_part of the step's (CASEST.TOLLLT; 1 the user's).
cap_newton cap_newton_start(int n, double closure_part);

// The verification of a taken increment at the force evaluation of the state
// it led to: true when w.pending and the state balances (ratio:
// cap_balance_ratio of the state, at most 1). Otherwise the iteration goes
// on; a state that passed the displacement test but does not balance, and
// whose out-of-balance no longer falls (CAP_NOISE_FALL), tightens the pile
// closure. Called at every force evaluation of the step, pending or not. A
// bisection that closed on a state out of balance by CAP_UNRESOLVED_PART of
// its flow or more sets w.unresolved: the caller ends the step.
bool cap_newton_verify(cap_newton& w, double ratio);

// Whether the iterates of the step were still closing on a state: the
// second half of the iteration limit came at least CAP_CLOSING_GAIN nearer
// balance than the first. Iterates that wander about a load no state near
// them carries gain nothing there, and more iterations would not help. True
// where the step did not reach the second half, or the limit is below
// CAP_CLOSING_LEAST.
bool cap_newton_closing(const cap_newton& w);

// What to do with the full Newton increment du (frame; in/out: out, the
// increment to take) at the state u (frame) with the step's movement dus
// (frame, before du). passes: the model's displacement test passed on du (from
// the second iteration on). f: the frame. singular: the tangent at u is
// singular (du not used). A failure sets w.end.
cap_verdict cap_newton_next(cap_newton& w, double* du, const double* u, const double* dus, bool passes,
                            const cap_frame& f, bool singular);

// The size of the out-of-balance Rc (frame) of the state just evaluated,
// kept for the line search of an overshoot: the norm of the forces and of
// the moments over the model length. Unlike the balance ratio it does not
// change its scale with the force flow, which an overshoot changes most.
void cap_newton_merit(cap_newton& w, const double* Rc, const cap_frame& f);

// The words of the runtime log for an iteration that cut its increment
// (after "ITERATION nnnn "); empty when it did not.
std::string cap_newton_cut_note(const cap_newton& w);

// Movements in the frame: the length of v (n), translations plus rotations
// times L, and the scalar product of u and v with the same weights.
double cap_move_length(int n, const double* v, double L);

// The model's length unit, as the reports name it (blanks trimmed).
std::string cap_length_unit();

}  // namespace karvo
