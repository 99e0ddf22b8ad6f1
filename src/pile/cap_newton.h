// The Newton iteration of one load step of a rigid cap, shared by the plane
// (3 degrees of freedom) and the spatial cap equilibrium (6): what an
// iteration does with its full Newton increment, and when a step has
// converged. The callers evaluate the pile forces and the tangent of their
// own model and solve the increment; this driver decides.
//
// Acceptance. A step keeps only a state whose own out-of-balance it has
// computed. An increment that passes the displacement test of the model (or
// stands at the floor of the force evaluation, below) is taken, and the
// force evaluation of the state it leads to verifies the step: that state
// is kept when it balances its load within the gate (cap_balance_gate);
// otherwise the iteration goes on from it. So the state reported is always
// the state whose balance was tested, never one a further increment away.
//
// Pile closure. The pile solutions close to a length (TOLLLP), so the pile
// forces carry a noise of their own, and no cap test converges below it.
// When the full increments stop shrinking near the answer, or a state that
// passed the displacement test does not balance, the pile solutions close
// ten times tighter (CASEST.TOLLLT), at most CAP_TIGHTEN_MAX times, and the
// iteration goes on. The next step starts at the closure the last one was
// accepted at, and so does the result pass.
//
// Floor. At the tightest closure, a full increment that has stopped
// shrinking but does not grow, within CAP_FLOOR_REL of the cap's whole
// movement, is taken and verified like one that passed the test.
//
// Swings. Where the forces have a kink or a cusp near the answer (a pile's
// deflected line crossing zero at a node in soft clay, whose cube-root
// curve is infinitely stiff there; the corner of an axial curve), the full
// Newton increments turn back on each other and the iterates swing between
// two states that straddle the answer. After CAP_SWING_TURNS turn-backs in
// a row the iteration bisects between the last two states: the next state is
// the midpoint, which replaces the end whose increment points the same way
// as its own (Bolzano's bisection along the segment). When the two ends lie
// within the cap tolerance of the movement, the midpoint is taken and
// verified; a midpoint that does not balance ends the bisection, and Newton
// goes on from there.
//
// Overshoots. An iterate that lands on a singular tangent while the step's
// start was regular has overshot (onto the flat end of the axial curves of
// every pile, say, where the vertical stiffness is nil): the increment that
// led there is cut back along its line by halves, a line search on the
// out-of-balance, until the tangent is regular and the out-of-balance is
// below that of the state the increment left; Newton goes on from there. A
// singular tangent at the step's start, one that CAP_LINE_CUTS halvings
// cannot leave with a smaller out-of-balance, or the CAP_OVERSHOOTS-th
// overshoot of a step, fails the step, and the step is halved: a collapse is
// found in a bounded number of iterations.
//
// Unresolved at rest. Soil whose p-y curves rise as the cube root of the
// deflection (soft clay) has no finite stiffness at rest. Under a load so
// small that the cap barely leaves rest laterally, the tangent, differenced
// over a step far longer than the movement it should resolve, is a chord
// much softer than the soil at the answer: the iterates swing about the
// answer over a length of the order of the difference step, and the
// bisection of the swing closes within the cap tolerance on a state whose
// out-of-balance is a large part of all the forces on the cap (ten thousand
// times the gate). Smaller load steps only leave the cap nearer rest. Such a
// step ends at once (cap_newton::unresolved) and its warning says what was
// measured (cap_unresolved_warning), instead of spending the iteration limit
// at every halving of the load. Only at rest: the state closed on lies, along
// the swing, within the length over which the tangent is differenced
// (cap_newton::rest_len) of rest. Elsewhere a closed swing out of balance
// lets Newton go on, and a step that still fails is halved like any other.
//
// The step's verdict. A state that balances is kept only when the step is
// also on its path: cap_newton_verify judges the step's movement against the
// load it added (cap_moves_against_load, where the loads alone move the cap),
// and refuses a step in which piles pass the end of their axial curves. Past
// its end a pile's axial force falls to zero: the step has crossed a limit of
// the path and its state lies on the far side of a jump, which a smaller step
// must find. Under loads that grow in proportion, a step that turns the cap
// back on the movement of the step before (their scalar product, rotations
// times the cap's length, below zero) has passed a limit or a bifurcation
// point of the path, and the first step of a case, which has no step before,
// has done so where its tangent lost a pivot that was positive at rest
// (cap_tangent_negatives): both are refused alike. Two slender piles under
// 3000 kN, past their sway limit near 28 % of it, balanced the whole load in
// one step with the cap 4 cm against the lateral load on a lateral tangent of
// -258 kN/m; by quarters, the second step landed there, within its reach. The
// pivots of later steps are not judged: on soft clay a tangent differenced
// near a cusp of the pile forces turns a pivot for that one state, and a path
// that goes on smoothly stopped at 35 % where its limit lies above 50 %.
// Halved down to the smallest increment and still crossing, the path ends
// there, as a partial solution on the branch it followed, and says what was
// measured. A step is also held within its reach (cap_step_reach, below): ten
// times the movement of the step before for the same load; iterates beyond it
// are cut back to it, and a step whose iterates keep pressing against it has
// met a jump of the path (or a tangent that misjudged it) and fails like one
// that does not converge. The runtime log writes the acceptance of a step
// only for a step that is kept. A step that fails records why
// (cap_newton::end), and its warning (cap_failure_warning) says what ended
// it: the iteration limit only when the limit was reached.
//
// Threads: no state of its own; the main thread after the force sums.
#pragma once

#include <string>
#include <vector>

#include "pile/cap_balance.h"

namespace karvo {

// How a step ended, or why the iteration goes on.
enum class cap_verdict {
  iterate,    // take the increment (possibly shortened) and iterate on
  verify,     // take the full increment; the next force evaluation decides
  back_off,   // an overshoot: half of the last increment back (cap_newton_cut_note says why)
  runaway,    // the step fails: the cap ran away
  singular,   // the step fails: the tangent is singular
  no_descent, // the step fails: cutting the increment back does not reduce the out-of-balance
  jump,       // the step fails: the cap keeps pressing beyond the reach of the step
};

// How a step was accepted.
enum class cap_accept { none, converged, floor };

// Tightenings of the pile closure, each by CAP_TIGHTEN, CAP_TIGHTEN_MAX
// times at the most over the whole analysis (the part never falls below
// CAP_TIGHTEN to that power, 1e-4: far below that the pile solutions close
// on the round-off of their deflections, not on the soil).
inline constexpr int CAP_TIGHTEN_MAX = 4;
inline constexpr double CAP_TIGHTEN = 0.1;
inline constexpr double CAP_CLOSURE_PART_MIN = 1.0e-4;
// A stall tightens the closure only near the answer: the increment within
// this part of the larger of the step's and the whole movement.
inline constexpr double CAP_TIGHTEN_NEAR = 0.1;
// A state that passed the displacement test but not the balance tightens the
// closure only when its out-of-balance has stopped falling: above this part
// of that of the force evaluation before it. Still falling faster, it is
// Newton's own convergence, not the noise of the pile solutions, and the
// next increment settles it; a tighter closure would only make every later
// pile solution dearer.
inline constexpr double CAP_NOISE_FALL = 0.5;
// Halvings of an increment along its line before an overshoot is given up
// (1/64 of the increment).
inline constexpr int CAP_LINE_CUTS = 6;
// Overshoots onto a singular tangent met in one step before it fails: a
// group that keeps meeting them as Newton goes on is collapsing.
inline constexpr int CAP_OVERSHOOTS = 3;

// A bisection that closes within the cap tolerance on a state out of
// balance by at least this part of its force flow ...
inline constexpr double CAP_UNRESOLVED_PART = 0.1;
// ... for the second time in a step (Newton from the first midpoint swung
// back into the same swing) has met a response that the iteration cannot
// resolve (unresolved at rest, above). Once is not enough: a swing about the
// kink of a lightly loaded group can close a third of its flow out of
// balance, and Newton from the midpoint then converges.
inline constexpr int CAP_UNRESOLVED_CLOSES = 2;

// Why an iteration cut its increment along its line.
enum class cap_cut { none, singular, no_fall };

// Why a step ended without a state to keep.
enum class cap_end {
  none,        // not ended (or ended by the model: a pile solution that did not close)
  limit,       // the iteration limit (CASEST.MAXCAP) was reached
  runaway,     // the cap ran away
  singular,    // the tangent is singular
  no_descent,  // cutting the increment back did not reduce the out-of-balance
  unresolved,  // a swing at rest closed out of balance (unresolved at rest)
  against,     // the balanced state moves the cap against the load added
  crossed,     // piles passed the end of their axial curves in the step: across a limit of the path
  jump,        // the cap kept pressing beyond the reach of the step: across a limit of the path
  turned,      // the balanced state lies past a limit or bifurcation point: the path turned back, or
               // the first step's tangent lost a positive pivot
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
  double swing_len = 0.0;     // length of the bisected swing when its midpoint was taken (frame)
  int unresolved_closes = 0;  // bisections closed CAP_UNRESOLVED_PART or more out of balance
  bool unresolved = false;    // the step ends: a closed bisection left CAP_UNRESOLVED_PART or more ...
  double unresolved_part = 0.0;  // ... of the force flow out of balance (this part)
  bool against = false;       // the step balanced on a state that moved the cap against its load
  cap_end end = cap_end::none;  // why the step ended without a state
  double rest_len = 0.0;      // the length over which the tangent is differenced (translations, model units)
  double L = 0.0;             // model length of the frame (from cap_newton_next)
  double from_rest = 0.0;     // distance from rest, along the swing, of a closed swing's state (frame)
  int crossed = 0;            // piles that passed the end of their axial curves in a refused step
  bool turned_back = false;   // a refused step turned back on the step before (else a pivot turned)
  double reach = 0.0;         // the longest movement the step may make (frame length; 0: no bound)
  int reached = 0;            // iterations in a row cut back to the reach
};

// The reach of a load step. Along a load path the cap's movement per unit
// of load changes gradually from step to step: under a cube-root p-y curve
// (soft clay, the steepest rise of all) the second of two equal steps from
// rest moves the cap seven times as far as the first, and a smaller step
// changes the ratio less. A step whose iterates or whose balanced state lie
// CAP_REACH times as far as the movement of the step before for the same
// load has left the path: a tangent that misjudged the step (an iterate on
// a spurious branch, metres away), or a path that ends in a jump, where
// the cap leaves for a far state at no extra load. The iterates are cut
// back to the reach, so that Newton returns to the path where it goes on;
// a step whose iterates keep pressing against it (CAP_REACH_PRESSES in a
// row) fails and is halved, and at the smallest increment the path ends
// there, as a partial solution that says so.
inline constexpr double CAP_REACH = 10.0;
inline constexpr int CAP_REACH_PRESSES = 4;
// A step before that moved the cap by less than this many difference
// lengths of rest sets no reach: it tells nothing of the path's direction.
inline constexpr double CAP_REACH_REST = 100.0;
// The reach of a step that adds the part dt of the load after the step
// before moved the cap by last_len (frame length) for the part last_dt;
// rest_len: the difference length of rest. 0 (no bound) without a step
// before, or where that step barely left rest.
double cap_step_reach(double last_len, double last_dt, double dt, double rest_len);
// The movement of the path's last accepted step, from which the next
// step's reach follows; the same bookkeeping for the plane and the spatial
// cap.
struct cap_path_reach {
  double len = 0.0;    // movement of the last accepted step (frame length) ...
  double dt = 0.0;     // ... for this part of the load (0: none yet)
  double last[6] = {};  // ... and the movement itself (frame)
  bool whole = false;  // the next step is the rest of the load tried in one step at rest: no reach
  // The reach of a step that adds the part dt of the load (cap_step_reach);
  // clears whole.
  double next(double step_dt, double rest_len);
  // After a step accepted: its movement dus (n, frame) for the part dt.
  void kept(int n, const double* dus, double L, double step_dt);
};
// The runtime log's line of a step that failed against its reach.
std::string cap_reach_line(int step, const cap_newton& w);

// What a step did, for its verdict: the loads P (n; the whole case's, forces
// then moments, in the axes of dU), the step's movement dU (n) and the part
// dt of the loads that the step added. judged: the loads alone move the cap
// (cap_loads_alone) and no displacement is given at a point; otherwise the
// movement is not judged against the load.
struct cap_step_work {
  const double* P = nullptr;
  const double* dU = nullptr;
  double dt = 0.0;
  bool judged = false;
  // The piles past the end of their axial curves (PILEST.NWBEAR + NWPULL of
  // a force evaluation) at the step's start and at the state verified; ends
  // judged where passing the end drops a pile's axial force to zero
  // (KLSEND not 1).
  int ends_start = 0, ends_now = 0;
  bool ends_judged = false;
  // The step's movement and that of the step before (n, frame; before null
  // for the first step of a case).
  const double* moved = nullptr;
  const double* before = nullptr;
  // The first step of a case: the non-positive pivots (cap_tangent_negatives)
  // of its first tangent, differenced at rest, and of its last, over the
  // freedoms the state verified has moved (cap_first_step_pivots); -1: not
  // counted.
  int pivots_start = -1, pivots_now = -1;
};

// The cap's stiffness Kc (n x n, in the frame f) from a tangent K at the
// origin; sign -1 where K is the derivative of the piles' forces on the cap
// (the spatial tangent as assembled), 1 where it is the stiffness itself.
void cap_frame_stiffness(const cap_frame& f, int n, const double* K, double sign, double* Kc);
// The pivots of the first step of a case for its verdict: those of its
// first tangent K_start and of its last K_last (both at the origin, signed
// as for cap_frame_stiffness) over the freedoms that the state U (origin)
// has moved from rest (rest as for cap_tangent_negatives).
void cap_first_step_pivots(const cap_frame& f, int n, const double* K_start, const double* K_last, double sign,
                           const double* U, double rest, cap_step_work& work);

// The outcome of a verification.
enum class cap_check { go_on, accepted, refused };

// A fresh state for a step of an n-degree cap, its pile closure at the part
// closure_part of the step's (CASEST.TOLLLT; 1 the user's).
cap_newton cap_newton_start(int n, double closure_part);

// The verification of a taken increment at the force evaluation of the state
// it led to: true, and the step is accepted, when w.pending and the state
// balances (ratio: cap_balance_ratio of the state, at most 1). Otherwise the
// iteration goes on; a state that passed the displacement test but does not
// balance, and whose out-of-balance no longer falls (CAP_NOISE_FALL),
// tightens the pile closure (when it can still be tightened). Called at every
// force evaluation of the step, pending or not. A bisection that closed on a
// state out of balance by CAP_UNRESOLVED_PART of its flow or more sets
// w.unresolved: the caller ends the step without halving the load.
bool cap_newton_verify(cap_newton& w, double ratio);
// The same with the step's verdict: a state that balances is accepted when
// the step's work (above) is on the path; refused (w.end = against) when it
// moves the cap against the load added. go_on: the iteration goes on (or
// ends, w.unresolved).
cap_check cap_newton_verify(cap_newton& w, double ratio, const cap_step_work& work);

// The warning lines (after the warning marker) of a step that ended without
// a state for a reason of its iteration (w.end; none is taken as the
// iteration limit): empty for a singular tangent, whose warning is written
// where it is met. Lpile: the run-away bound's pile length (frame units).
std::vector<std::string> cap_failure_warning(const cap_newton& w, double Lpile);

// The runtime log's line of a step whose balanced state was verified at
// iteration w.iter: accepted, or not accepted and why.
std::string cap_verdict_line(int step, const cap_newton& w, cap_accept how, double ratio);

// The runtime log's line of a step unresolved at rest that is made again
// with the rest of the load.
std::string cap_whole_rest_line(int step);

// True when the soil that the piles meet first below their heads is soft
// clay (a cube-root p-y curve, with no finite stiffness at rest) for some
// pile group.
bool cap_heads_in_soft_clay();

// What to do with the full Newton increment du (frame; in/out: out, the
// increment to take) at the state u (frame) with the step's movement dus
// (frame, before du). passes: the model's displacement test passed on du (from
// the second iteration on). f: the frame. singular: the tangent at u is
// singular (du not used).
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

// The warning lines (after the warning marker) of a step whose equilibrium
// could not be resolved at rest (cap_newton::unresolved): the swing's length
// len and the state's distance from rest along it (frame, length units of the
// model), the part of the force flow left out of balance, and the soil: soft
// clay is named only where the heads stand in it.
std::vector<std::string> cap_unresolved_warning(double len, double part, double from, bool soft_clay);

// The work of the load added. Along a load path whose tangent stays
// positive definite, the load a step adds does positive work on the cap's
// movement in the step (the work of P on K^-1 P). A state that balances the
// step's load but moved the cap against it (negative work) lies on another
// branch of the equilibrium, reached past a limit point of the path, such as
// piles toppled under their own axial load: the step is not accepted and is
// halved like one that does not converge, and a path that cannot go on ends
// as a partial solution that says so. Only where the loads alone move the
// cap: soil that moves, distributed loads on the piles and displacements
// given at a point do work of their own.
// The negative work must exceed this part of the sum of the magnitudes of
// its terms, so that round-off of a step that hardly moves tells nothing.
inline constexpr double CAP_AGAINST_PART = 1.0e-3;
// A step that adds less than this part of the load (the last step of a
// path whose fractions summed to just below the whole load) moves the cap by
// round-off, in no direction the load sets: it is not judged.
inline constexpr double CAP_AGAINST_LEAST = 1.0e-9;
// True when the step that added the part dt of the loads P (n = 3 or 6:
// forces, then moments) did negative work with them on its movement dU
// (translations, then rotations) beyond CAP_AGAINST_PART; false for a step
// of less than CAP_AGAINST_LEAST of the load.
bool cap_moves_against_load(int n, const double* P, const double* dU, double dt);
// True when nothing but the cap loads moves the cap in the current case: no
// soil movement and no distributed loads on any pile group.
bool cap_loads_alone();
// The warning lines (after the warning marker) of a path that ended on such
// a step.
std::vector<std::string> cap_against_warning();

// The line of the runtime log of an accepted step: how it was accepted, at
// which iteration, its balance and, when tightened, its pile closure part.
std::string cap_accept_line(int step, const cap_newton& w, cap_accept how, double ratio);

}  // namespace karvo

namespace karvo {

// Definiteness of the cap's stiffness along the load path. A rigid cap on
// piles whose soil still stiffens has a tangent whose pivots are all
// positive; where their signs change between two accepted steps, the load
// path has passed a limit point (the group softens under more load, and the
// determinant passes zero) or a bifurcation (a second branch, often with a
// movement that the load does not ask for, such as a twist of a symmetric
// group), and the state reached may depend on the size of the steps.
// The pivots are those of the tangent itself, not of its symmetric part:
// away from rest the tangent of a group is unsymmetric by a good part of its
// terms (a battered pile, the axial forces bending the piles), and where the
// axial stiffness of the piles holds the cap to a mechanism the symmetric
// part turned indefinite on smooth soft-clay paths that every step size
// followed to the same state, while the tangent's own pivots stayed
// positive. On a symmetric tangent the count is that of its eigenvalues
// that are not positive (Sylvester's law of inertia).
// The number of pivots of Gauss's elimination of the stiffness Kc (n x n by
// columns, in the frame, cap_frame_stiffness; rotations scaled by L so that
// every entry is a force per length), in the order of the freedoms, that are
// not positive:
// at or below CAP_DEFINITE_TOL of its largest entry in magnitude; -1 for a
// tangent that is not finite. With the state u (frame, n; may be null),
// only the degrees of freedom that have left rest by more than rest
// (translations, and rotations times L) are judged: a freedom that the load
// leaves at rest (a rotation under a central vertical load, a free
// rotation of a linear model) has a tangent differenced about rest, whose
// sign tells nothing of the path.
inline constexpr double CAP_DEFINITE_TOL = 1.0e-10;
int cap_tangent_negatives(int n, const double* Kc, double L, const double* u = nullptr, double rest = 0.0);
// The set of freedoms cap_tangent_negatives judges at the state u: bit i for
// degree i (all n without u).
int cap_moved_freedoms(int n, double L, const double* u, double rest);

// Whether the first iteration of a step takes the symmetric part of the
// tangent, at the cap's state u (frame, n): only while every freedom stands
// within rest of rest. At rest the differenced tangent of soft-clay curves
// (cube roots, without a finite slope there) carries a lopsided coupling of
// the step, not of the soil, and its mean is the better first guess. Away
// from rest the coupling is the group's own: a battered pile turns a lateral
// movement into an axial one, an axial force bends the piles, and the
// tangent is unsymmetric by a good part of its terms (2.2e5 against 1.2e5
// kN/m between the vertical and the lateral degree of two piles on soft
// clay). Where the axial stiffness of the piles holds the cap to a
// mechanism (two piles that carry little axial force while the cap turns
// and sways), the mean shifts the direction of that mechanism: the first
// increment of every step pressed the piles 4.5 mm further along their axes
// than the load asked, their axial forces grew by 3500 kN, and Newton went
// off and stopped a path that one step follows to the full load.
bool cap_first_tangent_symmetric(int n, double L, const double* u, double rest);

// The warning lines (after the warning marker) of a tangent whose count
// changed between the accepted load fractions t0 and t1.
std::vector<std::string> cap_definiteness_warning(double t0, double t1);

// The count along the path of one case. A change is told once, and only when
// it persists: the next accepted step has the same count, or the path ends
// on it. A pile force with a cusp (a soft-clay node crossing zero
// deflection, where the curve rises as the cube root) can turn the smallest
// eigenvalue for the one step that straddles it, by a percent of the
// largest, and the path goes on as before; past a limit or bifurcation point
// the new count stays, however small the eigenvalue that changed.
struct cap_definiteness {
  int negatives = -1;           // the path's count (-1: none yet)
  int pending = -1;             // a changed count not yet confirmed (-1: none)
  double t0 = 0.0, t1 = 0.0;    // the load fractions between which it changed
  bool told = false;            // the warning has been written
  int judged = -1;              // the freedoms the path's count judged (cap_moved_freedoms; -1: any)
};
// After an accepted step whose tangent has count neg (-1: not finite), the
// step from load fraction t0 to t1: true when a change is confirmed now
// (write cap_definiteness_warning(d.t0, d.t1)).
// judged: the freedoms the count neg judged (cap_moved_freedoms); where
// they differ from those of the path's count, the counts are not comparable
// and the path's count starts again from this one.
bool cap_definiteness_step(cap_definiteness& d, int neg, double t0, double t1, int judged = -1);
// At the end of the path: true when a change was still pending (it lasted to
// the last accepted step).
bool cap_definiteness_end(cap_definiteness& d);

}  // namespace karvo
