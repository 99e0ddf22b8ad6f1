// The load path of a rigid cap, shared by the plane and the spatial cap
// equilibrium: whether a balanced state of a load step is kept on the path,
// and what follows a step that is not.
//
// A state that balances is kept only when the step that reached it stays on
// the load path. It is measured on the states a step would keep:
// - Work. The load added does positive work on the step's movement along a
//   path whose tangent stays positive definite; a state that moved the cap
//   against it lies on another branch (cap_end::against). The work per unit
//   of load, w = P.du / dt, of the first step over that of the last is the
//   path's stiffness parameter: 1 at the start, falling to 0 at a limit.
// - Inertia. At rest no pile carries an axial load and every soil curve
//   rises: the stiffness of the whole foundation, the cap on its piles, is
//   positive definite. Its negative eigenvalues are counted by the additivity
//   of inertia (Haynsworth): those of every pile's own lateral system with
//   its head held (the negative pivots of its elimination, PILEST.NNEGPV),
//   plus those of the cap's stiffness, the piles condensed to their heads
//   (cap_inertia). A state whose count is not zero has passed a limit or a
//   bifurcation point (a buckling of the piles with their heads held:
//   cap_end::buckled; of the cap on its piles, a sway that never leaves
//   rest, a pile pushed past the peak of a softening axial curve:
//   cap_end::flipped). The piles' count is of the secant system the pass
//   closed on, measured at the state itself. The cap's is of the whole
//   foundation's tangent differenced afresh at the state itself, at one
//   amplitude for every freedom (cap_count_tangent), and read once over
//   every freedom together: a sway that turns the cap is counted as one that
//   does not. Where displacements are given at a point the count is over
//   the freedoms left free there.
// - Continuity. A kink and a jump both make the movement per unit of load
//   grow by a large factor; halving a step at a kink halves its movement,
//   while across a jump the movement stays finite however small the step. A
//   balanced state beyond the step's judged reach (cap_judged_reach: ten
//   times the movement of the step before, never less than the difference
//   step resolves, so that it holds at every scale; a movement is that of
//   the farthest pile head, cap_head_movement, which no length of the model
//   weighs) is refused once and the step halved; the half step is kept
//   when it moves the cap CAP_SHRINK times as far or less (a kink: the path
//   goes on, however soft), and refused again when it does not
//   (cap_end::jump).
// - Curve ends. Piles that pass the end of their axial or torque curves in
//   the step, where their force falls to zero, have crossed a jump
//   (cap_end::crossed).
// - Events. A pile whose axial or torque movement passes a peak of its
//   curve, or a valley after one, within a step has changed its state.
//   Where the foundation holds it on its fall (cap_foundation_holds) and it
//   did not land on a far branch, the step is kept at any size: the other
//   piles carry what it sheds, and the state is the one smaller steps
//   reach. Otherwise the step is cut (cap_end::event) until the crossing
//   lies within the smallest increment. There it is kept where the other
//   verdicts hold (the group carries on), and refused where the pile lands
//   above that peak on a far branch of its curve and the foundation cannot
//   hold it there (cap_end::snap): a step across a fall of the curve jumps
//   over the states between, which no loading reaches in order unless the
//   other piles carry what the crossing one sheds.
// The work is judged where the loads alone move the cap; the inertia, the
// curve ends and the continuity whatever moves it.
// A step refused for any of these, or whose iteration failed, is halved
// (cap_path_refused); a step refused at the smallest increment is still
// probed once by half of it (a jump or curve ends by halves down to
// CAP_PROBE_DEPTH: a soft stretch of the path narrower than the increment
// looks like a jump until a step stays on its near side), and after such a
// probe the step of the probe's size is tried again before the path ends.
// At the smallest increment the case ends partial on the branch it
// followed, and the warning
// (cap_path_end_warning) says what was measured between which load
// fractions; a step that failed with nothing measured ends as non-convergence
// of the cap.
//
// Threads: main thread only.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "pile/cap_newton.h"

namespace karvo {

// A half step that moves the cap this part of the step it halves, or less,
// lies on a continuous path (a kink): the movement shrank with the step.
inline constexpr double CAP_SHRINK = 0.75;
// A refusal for a jump or for curve ends at the smallest increment is
// probed by halves down to this part of it, wherever the jump's comparison
// was made; any other refusal once.
inline constexpr double CAP_PROBE_DEPTH = 64.0;
// ... from a state that fewer than this many probes in a row reached: a
// soft stretch a few deepest probes wide is crossed one probe at a time,
// and the path does not creep toward a true jump by the deepest probe for
// long (each probe by halves costs a handful of attempts).
inline constexpr int CAP_PROBE_STATES = 4;

// The work of the load added: the negative work must exceed this part of the
// sum of the magnitudes of its terms, so that round-off of a step that
// hardly moves tells nothing.
inline constexpr double CAP_AGAINST_PART = 1.0e-3;
// A step that adds less than this part of the load (the last step of a path
// whose fractions summed to just below the whole load) moves the cap by
// round-off, in no direction the load sets: it is not judged.
inline constexpr double CAP_AGAINST_LEAST = 1.0e-9;

// A pivot at or below this part of the largest entry of the scaled tangent
// (rotations times L) is nil: a stiffness that is not positive.
inline constexpr double CAP_DEFINITE_TOL = 1.0e-10;
// A state that has moved this many difference lengths from rest has left
// it: the warning of a step unresolved at rest says then that only the
// freedoms of the swing stand within rest.
inline constexpr double CAP_RESOLVED = 100.0;
// A pile's event in a step (head_curve_crossing): the first pile group in
// group order whose head passed an extremum of its axial or torque curve, or
// the first that snapped where one did.
struct cap_event {
  int group = 0;         // 0: none
  bool torque = false;   // the torque curve (else the axial curve)
  bool snap = false;     // it landed beyond the extremum on a far branch
  bool cycled = false;   // iterates of a step that found no state crossed it, the foundation not holding it
  double x = 0.0, y = 0.0;  // the extremum: movement (length or radians) and force or torque
};
// The axial movement and twist (pile axes) of the head of group g for the
// cap movement U (origin; 3 or 6 by the model).
using cap_head_axial = void (*)(int g, const double* U, double& axial, double& twist);
// The events of the step from the cap movement U0 to U1 over all pile
// groups; torque: the model has torque curves (pinned heads carry none).
// Main thread.
cap_event cap_pile_events(const double* U0, const double* U1, cap_head_axial head, bool torque);

// The path of one case: what the next step is judged against.
struct cap_path {
  // The reach: the movement of the last accepted step (frame length) for its
  // part of the load (0: none yet).
  double len = 0.0, dt = 0.0;
  // The movement of that step's pile heads (cap_head_movement), which the
  // reach of continuity is taken from.
  double head_len = 0.0;
  bool whole = false;      // the next step is the rest of the load tried in one step at rest: no reach
  bool whole_tried = false;  // that was tried in this case
  double w_first = 0.0;    // the work per unit of load of the first judged step (0: none)
  double w_last = 0.0;     // ... and of the last
  // The farthest pile head's movement per unit of load of the first judged
  // step and of the last (0: none), and how nearly the last moved along the
  // load: the load's work in it over the forces' magnitude times that
  // movement (1 along a force, 0 across every force).
  double m_first = 0.0, m_last = 0.0;
  double along_last = 1.0;
  // Continuity: the movement of a step from probe_from refused beyond its
  // reach, which its half step is compared with (probe_from < 0: none).
  double probe_from = -1.0, probe_len = 0.0;
  double restore_dt = 0.0;  // > 0: a probe below the smallest increment; the increment after it
  // > 0: after a probe past piles that passed their curve ends, the increment
  // the path grows back to, doubling the step at each state kept.
  double regrow_dt = 0.0;
  int ends = 0;             // piles past the end of their curves at the state kept
  double t0 = 0.0, t1 = 0.0;  // the fractions of the attempt that ended the path
  double moved_len = 0.0;     // ... the movement of its state (frame length; jump)
  double moved_reach = 0.0;   // ... and the reach that movement passed
  // ... and, where it ends on a jump compared with the step twice as large
  // from the same state, that step's movement (0: no such step was taken).
  double twice_len = 0.0;
  int crossed = 0;            // ... the piles that passed the end of their curves in it
  int buckled = 0;            // ... the first pile group buckled with its head held (buckled)
  cap_event event;            // ... the pile's event (event, snap)
  // Events: the increment of the first step cut at an event (0: none), the
  // increment the path goes on with once the step that crosses it is kept,
  // and whether the state accepted last crossed one.
  double event_dt = 0.0;
  bool crossing = false;
  // Probes below the smallest increment: the state a refused step was last
  // probed from by half (-1: none) ...
  double half_from = -1.0;
  // ... and the step after a probe's state, back at the increment before
  // the probe, not yet tried at the probe's size.
  bool restored = false;
  // The states in a row, up to the one kept last, that probes below the
  // smallest increment reached (CAP_PROBE_STATES).
  int probe_states = 0;
  // The refusal a probe below the smallest increment was made for, and the
  // fraction its step tried: a probe that fails in its iteration ends the
  // path on that refusal, which measured something (none: the probe was
  // made for another failure).
  cap_end probed = cap_end::none;
  double probed_t1 = 0.0;
  // The last count of the foundation's inertia that refused a step from the
  // state kept last (buckled, flipped; none), and the fraction that step
  // tried: a path whose smaller steps then fail in their iteration ends on
  // the limit that count measured, not on the iteration's failure.
  cap_end counted = cap_end::none;
  double counted_t1 = 0.0;
  // An iterate of the step being made, at the smallest increment, whose
  // pile crossed an extremum of its curve where the foundation cannot hold
  // it on its fall (group 0: none): a step that then fails in its iteration
  // ends the path on that crossing, which its iterates measured, not on the
  // iteration's failure.
  cap_event iterate_event;
  // What ended the path (cap_path_refused), for its warning: the failed
  // step's own end, or the refusal its probe was made for.
  cap_end ended = cap_end::none;
  // The reach the continuity verdict reads for the step being made
  // (cap_judged_reach; 0: none).
  double judged_reach = 0.0;
  // Where the path ended: what the piles' axial curves can still carry
  // beyond the state kept, over what the failed step asked of them
  // (cap_axial_room; -1: not measured).
  double spare = -1.0;
  // ... pile by pile, and how near their peaks they stand (cap_axial_room).
  double spare_least = -1.0;
  int least_group = 0;
  double least_utilised = -1.0;
  double utilised = -1.0;
  double at_peaks = -1.0;
  // The reach of a step that adds the part dt of the load, which bounds its
  // iterates (cap_step_reach), and the reach its state is judged against
  // (judged_reach); clears whole.
  double next_reach(double step_dt, double rest_len);
};

// The reach the continuity of a step's state is judged against: CAP_REACH
// times the movement of the step before for the same load, that movement
// taken as CAP_REACH_REST difference lengths of rest (rest_len) where it was
// less. Below that a movement is not resolved by the tangent's difference
// step and tells nothing of the path's direction, but a state that far
// beyond it is still a jump, at any scale of the curves. 0 (no verdict)
// without a step before. The iterates of the step are bounded by
// cap_step_reach, which sets no bound after such a step: the cube-root
// curves move the cap from rest by steps that grow sevenfold.
double cap_judged_reach(double last_len, double last_dt, double dt, double rest_len);

// What the axial curves of the piles can still carry beyond the cap
// movement U (origin; head: the head movement of a group), over what the
// step from load fraction t0 to t1 asks of them: the sum over the piles of
// the most each curve carries ahead of its head, less what it carries
// there, over the sum of what they carry times (t1 - t0) / t0. Below 1 the
// piles cannot carry the step: the group has reached its axial capacity.
// Large where they can (a curve that creeps and rises again, on which
// smaller steps go on). -1 where nothing is carried or measured. And the
// same pile by pile, and how near their peaks the piles stand.
struct cap_axial_room {
  double spare = -1.0;   // the ratio above
  // The least over the piles that carry a force of what each pile's curve
  // can still carry over its own share of the step ((most - value) / (value
  // (t1 - t0) / t0)), and the pile group of that least (0: none). Below 1
  // that pile cannot carry its share: a pile, or a row of them, that is
  // done while the others have room.
  double least = -1.0;
  int least_group = 0;
  double least_utilised = -1.0;  // ... what that pile carries over the most ahead on its curve
  // What the piles carry over the most their curves carry ahead of them
  // (1: every pile at its peak; -1: not measured).
  double utilised = -1.0;
  // ... and over the peaks next ahead of them on their curves, where the
  // curves may rise again beyond a dip (1: every pile at the peak it meets
  // next).
  double at_peaks = -1.0;
};
cap_axial_room cap_axial_room_at(const double* U, cap_head_axial head, double t0, double t1);
// The path's record of where it ended (spare, spare_least, least_group,
// utilised) from r.
inline void cap_path_room(cap_path& p, const cap_axial_room& r) {
  p.spare = r.spare;
  p.spare_least = r.least;
  p.least_group = r.least_group;
  p.least_utilised = r.least_utilised;
  p.utilised = r.utilised;
  p.at_peaks = r.at_peaks;
}

// What a step did, for its verdict, at a state that balances.
struct cap_step_work {
  const double* P = nullptr;  // the loads of the case (n; forces then moments, axes of dU)
  const double* dU = nullptr;  // the step's movement (n, same axes)
  double dt = 0.0;             // the part of the loads the step added
  // The loads alone move the cap (cap_loads_alone) and no displacement is
  // given at a point: the work is judged.
  bool judged = false;
  // The cap's inertia (count) is judged. Both cap models judge it
  // at every state, where displacements are given at a point over the
  // freedoms left free there; false leaves the verdict to the piles' count
  // and the work of the load.
  bool cap_judged = false;
  double tconv = 0.0;          // the load fraction the step started from
  const double* moved = nullptr;  // the step's movement in the frame (n)
  double L = 0.0;              // the frame's model length
  // The frame, whose pile heads measure the movement that continuity
  // judges (cap_head_movement; null: translations and rotations times L).
  const cap_frame* frame = nullptr;
  int ends_now = 0;            // piles past the end of their curves at the state (axial, torque) ...
  bool ends_judged = false;    // ... judged where the force falls to zero past the end (KLSEND not 1)
  // The count of the foundation's tangent at the state itself
  // (cap_count_inertia; -1: not known), made when the verdict reaches it.
  std::function<int()> count;
  int pile_negatives = 0;      // negative pivots of the piles' lateral systems at the state (PILEST.NNEGPV) ...
  int pile_group = 0;          // ... the first pile group that has any (PILEST.NEGPVG)
  // The piles' events: the cap's movement at the step's start and at the
  // state, and the head movement of a group (null: not judged).
  const double* U0 = nullptr;
  const double* U1 = nullptr;
  cap_head_axial head = nullptr;
  bool torque = false;         // the model has torque curves
  double dtmin = 0.0;          // the smallest increment: a step twice as large or more is cut at an event the foundation does not hold
  // The cap's stiffness that the count was read off (frame, n x n by
  // columns), the state in the frame and the difference length, for the
  // snap verdict (has_K false: not known).
  bool has_K = false;
  double K[36] = {};
  double u[6] = {};
  double rest = 0.0;
  int free = 63;               // the freedoms not held by a displacement given at a point
};

// Whether the foundation holds the piles that crossed an extremum of their
// curves in the step of work (its U0, U1, head, torque, frame and K): the
// cap's stiffness with each of them on the slope that follows its extremum
// (the fall of a peak) in place of the slope it landed on, counted as the
// over every freedom not held at a point (cap_inertia). Where the count stays zero the
// other piles carry what the crossing ones shed and the cap passes through
// the crossing in order, however the step jumped it: no snap of the
// foundation. A lone pile under a load never holds. True where nothing
// crossed; false where the stiffness is not known (a head within the
// difference length of its extremum, whose slope the tangent differenced
// across it).
// UK: where given, the cap movement (origin) at which work.K was
// differenced, whose slopes of the crossing piles it holds (null: the
// slopes they landed on, a tangent differenced at the state itself).
bool cap_foundation_holds(const cap_step_work& work, const double* UK = nullptr);

// The length (cap_move_length, frame) of the cap's jump across the dips
// that the piles of the step of work snapped over: what their curves lose
// past the peak before they turn again, shed on the cap and taken up by
// its tangent work.K, and no farther than carries the snapping pile that
// moves least past its dip's width back to its peak's value (where a pile
// regains its load, the cap stops jumping). Infinite where it is not known:
// no tangent, a singular one, a fall to the end of a curve, no pile that
// snapped.
double cap_snap_jump(const cap_step_work& work);

// The outcome of a verification.
enum class cap_check { go_on, accepted, refused };

// The verification of a force evaluation with the step's verdict: a state
// that balances (cap_newton_verify) is accepted when the step stays on the
// path p (above), refused otherwise (w.end says why). go_on: the iteration
// goes on (or ends, w.unresolved).
cap_check cap_newton_verify(cap_newton& w, double ratio, const cap_step_work& work, cap_path& p);

// After a step accepted: its movement dus (n, frame) for the part step_dt
// of the load, the loads P and movement dU of the work (n, null: not
// judged), the frame whose heads measure the movement continuity judges
// (null: as cap_move_length). Returns the increment of the next step: dt, or the increment
// before a continuity probe below the smallest increment.
double cap_path_kept(cap_path& p, int n, const double* dus, double L, double step_dt, double dt, const double* P,
                     const double* dU, const cap_frame* frame = nullptr);

// What follows a step that was not kept.
enum class cap_next { retry, whole, end };
// A step from tconv to tcur that failed or was refused (w.end, w.unresolved);
// dt: its increment, halved here; tcur: where the next attempt goes. retry:
// the step is made again from tconv; whole: the rest of the load in one step
// at rest (after a step unresolved at rest); end: the path ends at tconv.
cap_next cap_path_refused(cap_path& p, const cap_newton& w, double tconv, double& tcur, double& dt, double dtmin,
                          double ymin);

// The negative pivots of the cap's stiffness Kc (n x n by columns, frame),
// rotations scaled by L, over the freedoms of the set judged (bit i for
// degree i): Gauss's elimination with its rows and columns exchanged alike,
// the largest diagonal term left in magnitude first, so that the count does
// not depend on the order of the freedoms. A nil pivot (CAP_DEFINITE_TOL)
// counts as not positive and stands for a slightly negative one, so that the
// elimination goes on: a block [[0, a], [a, 0]] counts one. The product of
// the pivots is the determinant over the freedoms judged, and on a symmetric
// stiffness the count is that of its negative eigenvalues (Sylvester): four
// piles of a doubly symmetric group buckle sideways in both directions at
// one load, two eigenvalues turn together and the determinant stays
// positive, but the count is two. -1 for an entry that is not finite; 0 for
// no freedom judged.
int cap_inertia(int n, const double* Kc, double L, int judged);
// The count of the whole foundation at a state. Its tangent, the cap on its
// piles condensed to the cap's freedoms, is differenced afresh at the state
// itself, at one amplitude for every freedom: each freedom is moved so that
// the farthest point of the piles moves by the same small length, a part of
// the foundation's own size (cap_foundation_size), whatever the units, the
// origin or the freedom. Read once, over every freedom together, it counts
// the modes that have lost their stiffness, a sway that turns the cap as
// well as one that does not. Where the soil has no
// finite slope at rest (the cube-root curves of soft clay) the quotient is
// the chord over that amplitude, the same for every freedom and every size
// of the same foundation.
inline constexpr double CAP_COUNT_PART = 1.0e-10;
inline constexpr double CAP_COUNT_ARM_MIN = 1.0e-2;
// The difference steps of the count's tangent in the frame f (n): the
// translations CAP_COUNT_PART times the foundation's size, the rotations
// that length over the reach of the farthest head (cap_heads_reach), at
// least CAP_COUNT_ARM_MIN of the size.
void cap_count_steps(const cap_frame& f, double* step);
// The force on the cap at a neighbour of the state: vc the cap movement in
// the frame, fc (out) the force in the frame. False where it failed.
using cap_force_at = std::function<bool(const double* vc, double* fc)>;
// The count's tangent K (n x n by columns, frame) at the frame state uc by
// central differences of force over cap_count_steps; sign -1 where force is
// what the piles exert on the cap (the stiffness is its opposite), 1 where
// it is what resists the movement. False where an evaluation failed or a
// term is not finite.
bool cap_count_tangent(const cap_frame& f, const double* uc, double sign, const cap_force_at& force, double* K);
// The count of K: its pivots that are not positive over the freedoms free
// (bit i for degree i), rotations scaled by size (cap_inertia).
int cap_count_inertia(int n, const double* K, double size, int free);
// The count of the foundation at the cap movement U (origin): its tangent
// differenced about U in the frame at (cap_count_tangent, sign and force
// as there), counted over the freedoms free at the foundation's size. -1
// where a neighbour could not be evaluated.
int cap_count_at(const cap_frame& at, const double* U, double sign, const cap_force_at& force, int free);
// The piles' words of a state (their negative pivots, curve ends and
// problem codes), kept while the count evaluates its neighbours and put
// back when it goes out of scope: the verdict and the reports read the
// state's own.
class cap_state_words {
 public:
  cap_state_words();
  ~cap_state_words();
  cap_state_words(const cap_state_words&) = delete;
  cap_state_words& operator=(const cap_state_words&) = delete;

 private:
  int negpv_, negpvg_, ierrg_, bear_, pull_, tors_;
};

// The cap's stiffness Kc (n x n, in the frame f) from a tangent K at the
// origin; sign -1 where K is the derivative of the piles' forces on the cap
// (the spatial tangent as assembled), 1 where it is the stiffness itself.
void cap_frame_stiffness(const cap_frame& f, int n, const double* K, double sign, double* Kc);

// True when the step that added the part dt of the loads P (n = 3 or 6:
// forces, then moments) did negative work with them on its movement dU
// (translations, then rotations) beyond CAP_AGAINST_PART; false for a step
// of less than CAP_AGAINST_LEAST of the load.
bool cap_moves_against_load(int n, const double* P, const double* dU, double dt);
// True when nothing but the cap loads moves the cap in the current case: no
// distributed load on any pile group but of zero size, and no soil movement
// beyond rest (the difference length of the cap's tangent; 0: none at all).
bool cap_loads_alone(double rest = 0.0);
// True when some pile group stands, near rest, on soil whose p-y curves
// have no slope that the cap's difference step rest resolves
// (llp_steep_at_rest): soft clay (cube roots) and stiff clay without free
// water (quarter powers), wherever they lie along the pile and under a crust
// of sand or of stiff clay a few diameters deep, which still leaves them most
// of the lateral stiffness near rest. A tangent differenced there is a chord
// whose size is the step's. Read off the curves once a case (CASEST.KSTEEP),
// after the first sums have laid out the piles' nodes.
bool cap_piles_in_steep_soil(double rest);

// "BETWEEN LOAD FRACTIONS a AND b", a and b with four decimals, or with as
// many more (up to eight) as tell them apart: a smallest increment below
// 1e-4 once printed a limit "BETWEEN 0.6600 AND 0.6600".
std::string cap_fractions_between(double t0, double t1);

// Messages. The runtime log's line of a verified state: accepted, or not
// accepted and why.
std::string cap_verdict_line(int step, const cap_newton& w, const cap_path& p, cap_accept how, double ratio);
std::string cap_accept_line(int step, const cap_newton& w, cap_accept how, double ratio);
// The runtime log's line of an attempt that failed in its iteration (w.end,
// or the model's word: IERRG_NO_CLOSURE, IERRG_SHORT_CURVES, else 0); empty
// for an attempt whose verdict line told it.
std::string cap_attempt_line(int step, const cap_newton& w, int word);
// The runtime log's line of a step unresolved at rest that is made again
// with the rest of the load.
std::string cap_whole_rest_line(int step);
// The warning lines (after the warning marker) of a path that ended on a
// step of its own reason (w.end not none, limit or singular; none is taken as
// the iteration limit).
std::vector<std::string> cap_failure_warning(const cap_newton& w, const cap_path& p, double Lpile);
// The warning of a step whose equilibrium could not be resolved at rest.
// moved: the whole movement of the state closed on (frame length), which
// where it is CAP_RESOLVED difference lengths (rest) or more says that only
// the freedoms of the swing stand within rest.
std::vector<std::string> cap_unresolved_warning(double len, double part, double from, bool soft_clay,
                                                double moved = 0.0, double rest = 0.0);
// The warning of a path ended on a step that moved the cap against its load.
std::vector<std::string> cap_against_warning();
// The warning that ends the path, by the step's end or the model's word
// (as cap_attempt_line), through failed_step_warning (pile/step_reports.h):
// reached, a load step was accepted before. A singular tangent is told where
// it was met: nothing more, unless the path's stiffness had fallen to the
// group's capacity, which is named then as at the iteration limit.
void cap_path_end_warning(const cap_newton& w, const cap_path& p, int word, double Lpile, bool reached);
// True when the path ended on the refusal a probe below the smallest
// increment was made for, the probe itself having failed in its iteration
// (w: the probe's). What the probe met (a singular tangent, piles that did
// not close) is then no word of the step that ended the path: the caller
// forgets it, and the warning names what the larger step measured.
bool cap_path_ends_on_probe(const cap_newton& w, const cap_path& p);

// Definiteness of the cap's stiffness along the load path, for the warning
// that the state may depend on the increments: the count of cap_inertia of
// Kc (n x n by columns, frame; rotations scaled by L); -1 for a tangent that
// is not finite. With the state u (frame; may be null) only the freedoms that
// have left rest by more than rest (translations, and rotations times L) are
// judged: a freedom that the load leaves at rest has a tangent differenced
// about rest, whose sign tells nothing of the path.
int cap_tangent_negatives(int n, const double* Kc, double L, const double* u = nullptr, double rest = 0.0);
// The set of freedoms cap_tangent_negatives judges at the state u: bit i for
// degree i (all n without u).
int cap_moved_freedoms(int n, double L, const double* u, double rest);

// Whether the first iteration of a step takes the symmetric part of the
// tangent, at the cap's state u (frame, n): only while every freedom stands
// within rest of rest. At rest the differenced tangent of soft-clay curves
// (cube roots, without a finite slope there) carries a lopsided coupling of
// the step, not of the soil, and its mean is the better first guess. Away
// from rest the coupling is the group's own (a battered pile, the axial
// forces bending the piles), and where the axial stiffness of the piles holds
// the cap to a mechanism the mean turns that mechanism and Newton goes off.
bool cap_first_tangent_symmetric(int n, double L, const double* u, double rest);

// The first tangent of a plane case with displacements given at a point, at
// rest (Kc: n x n by columns, frame): its coupling terms dropped, the
// diagonal kept. At rest the coupling of the differenced tangent is the difference
// step's (soft clay has no finite slope there), and a displacement given at
// the point, many difference lengths long, drives the loaded freedoms
// through it: a lateral displacement of 28 mm given in the first step turned
// the cap 0.014 rad, and Newton swung about a kink of the axial curves and
// left for a state past their ends. The given displacement is imposed, the
// loaded freedoms take their own stiffness, and the next tangent is
// differenced where the cap then stands. (The spatial model keeps its
// coupling limited to half the diagonal: four short piles pushed 15 in
// across met a singular tangent where the given displacement had carried
// them, at every halving of the first step.)
void cap_point_first_tangent(int n, double* Kc);

// The warning lines (after the warning marker) of a tangent whose count
// changed between the accepted load fractions t0 and t1.
std::vector<std::string> cap_definiteness_warning(double t0, double t1);

// The count along the path of one case. A change is told once, and only when
// it persists: the next accepted step has the same count, or the path ends
// on it (a cusp of the pile forces can turn a pivot for the one step that
// straddles it).
struct cap_definiteness {
  int negatives = -1;           // the path's count (-1: none yet)
  int pending = -1;             // a changed count not yet confirmed (-1: none)
  double t0 = 0.0, t1 = 0.0;    // the load fractions between which it changed
  bool told = false;            // the warning has been written
  int judged = -1;              // the freedoms the path's count judged (cap_moved_freedoms; -1: any)
};
// After an accepted step whose tangent has count neg (-1: not finite), the
// step from load fraction t0 to t1: true when a change is confirmed now
// (write cap_definiteness_warning(d.t0, d.t1)). judged: the freedoms the
// count judged; where they differ from those of the path's count, the path's
// count starts again from this one.
bool cap_definiteness_step(cap_definiteness& d, int neg, double t0, double t1, int judged = -1);
// At the end of the path: true when a change was still pending.
bool cap_definiteness_end(cap_definiteness& d);

}  // namespace karvo
