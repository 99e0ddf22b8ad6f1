// Balance of a rigid cap at the end of a Newton step, shared by the plane
// (3 degrees of freedom: X, Y, rotation about Z) and the spatial cap
// equilibrium (6: forces X, Y, Z, moments X, Y, Z).
//
// The displacement measures of the cap iteration (increment over total, tiny
// increments) say only that the cap has stopped moving; a state that has run
// away (a jump to 1e8 m, then a step of 87 m) passes them. A converged state
// is therefore also required to balance its load: the out-of-balance R
// (cap load plus the forces on the cap, at the frame point) must be small,
// component by component, against that component's own force flow, the sum
// of the magnitudes of the load and of each pile group's force in it (mag),
// so a case without load but with loaded piles (soil movement) still has
// one; a component that carries almost nothing is held to a small part of
// the largest flow.
//
// Threads: no state; the main thread after the force sums.
#pragma once

#include <string>
#include <vector>

namespace karvo {

// The balance gate: the part of its own scale that the out-of-balance of a
// component may reach. It follows the user's cap tolerance, CAP_GATE_TOLS
// times TOLCAP, never looser than CAP_BALANCE_TOL nor tighter than
// CAP_GATE_MIN (a zero tolerance asks for what the force evaluation can
// give). With the examples' tolerance 1e-5 the gate is 1e-4 of each
// component's force flow.
inline constexpr double CAP_BALANCE_TOL = 1.0e-2;
inline constexpr double CAP_GATE_TOLS = 10.0;
inline constexpr double CAP_GATE_MIN = 1.0e-6;
// A component that carries almost nothing (no load, pile forces that cancel
// in sign pairs of round-off) is held to at least this part of the largest
// force flow (times the lever arm of the pile heads for a moment), so that
// the round-off of the large components does not fail it.
inline constexpr double CAP_BALANCE_CROSS = 1.0e-3;
// An out-of-balance at or below this (force, or moment per unit length) is
// nil whatever the scale: a cap with no load and no pile force.
inline constexpr double CAP_BALANCE_NIL = 1.0e-10;
// The least lever arm of the moment floor, as a part of the model's length.
// A single pile, or piles whose heads meet at one point, have no arm about
// their centroid: a moment that carries no load would be held to its own
// out-of-balance (the pile's head moment is that out-of-balance), and would
// pass only below the nil above, after iterations of round-off.
inline constexpr double CAP_ARM_MIN_PART = 5.0e-2;
// A cap translation beyond this many lengths of the longest pile, or a
// rotation beyond this many radians, has run away: the piles' small-
// displacement model describes no such state (a cap that has sunk or slid by
// a pile's length, or turned by a radian, has collapsed), and the step that
// reaches it fails, however well it balances.
inline constexpr double CAP_RUNAWAY_LENGTHS = 1.0;
inline constexpr double CAP_RUNAWAY_ROTATION = 1.0;

// The length of the model that relates forces to moments and bounds the
// translations: the largest of the pile lengths, the distances of the pile
// heads from the point about (the origin when null; nd coordinates), the
// cap's length and width and, when xp is given, the distance of a point of
// the cap from about. Never below 1.
double cap_model_length(const double* xp, int nd, const double* about = nullptr);

// The gate of the current case (CASEST.TOLCAP), as above.
double cap_balance_gate();

// The lever arm of the pile heads about a point: the largest distance of a
// pile head (nd = 2: XHEAD, YHEAD; 3: XCOOR, YCOOR, ZCOOR) from about (the
// origin when null), at least CAP_ARM_MIN_PART of the model's length about
// it (cap_model_length).
double cap_heads_arm(int nd, const double* about);

// The balance of an out-of-balance R (n = 3 or 6) against the gate: the
// largest over the tested components of |R_i| over the gate times the
// component's scale, so that at most 1 passes. The scale of component i is
// its own force flow mag(i) (the magnitudes of the load and of each pile
// group's force in it), and at least CAP_BALANCE_CROSS of the largest force
// flow (times arm for a moment). A component at or below CAP_BALANCE_NIL
// (times arm, at least 1, for a moment) counts as 0; skip[i] != 0 is not
// tested (a displacement given there, whose reaction closes the balance).
// Infinite for a value that is not finite.
double cap_balance_ratio(int n, const double* R, const double* mag, const int* skip, double arm);

// The length of the longest pile of the model, the measure of a run-away
// translation; cap_model_length(nullptr, 0) when no pile has a length.
double cap_longest_pile();

// True when a cap displacement U (n = 3 or 6) is not finite or has run away:
// the norm of its translations above CAP_RUNAWAY_LENGTHS times Lpile
// (cap_longest_pile), or that of its rotations above CAP_RUNAWAY_ROTATION.
// U is the movement of the frame point of the iteration (cap_frame), so the
// bound does not depend on where the model's origin lies.
bool cap_runaway(int n, const double* U, double Lpile);

// The frame of the cap iteration. The reports give the cap's movement and
// loads at the origin of the model, but the origin may lie kilometres from
// the piles (site and grid coordinates): a rotation of 1e-4 rad then moves
// the origin by metres, the moment terms of the tangent grow with the square
// of the distance and bury the translation terms in round-off, and every
// measure of the movement at the origin says more about the distance than
// about the piles. The iteration therefore solves, tests its pivots,
// measures its convergence and bounds its movement at a point among the
// piles, the centroid of the pile heads, and carries the results back to the
// origin. A rigid cap point p moves by u + theta x p in space (u - y theta
// vertically and v + x theta horizontally in the plane); loads carried to
// the frame point keep their forces and take the moment of the forces about
// it.
struct cap_frame {
  int n = 6;           // degrees of freedom: 3 in the plane, 6 in space
  double c[3] = {};    // the frame point from the origin: X, Y (, Z)
  double L = 1.0;      // cap_model_length about the frame point
  double arm = 0.0;    // cap_heads_arm about the frame point
  double Lpile = 1.0;  // the run-away bound of the translations (cap_longest_pile)
};
// The frame at the centroid of the pile heads of the model (n = 3: XHEAD,
// YHEAD; n = 6: XCOOR, YCOOR, ZCOOR); xp (or null) a point of the cap whose
// distance enters L.
cap_frame cap_frame_at_piles(int n, const double* xp);
// The movement of the frame point from the movement Uo of the origin, and
// back.
void cap_frame_disp(const cap_frame& f, const double* Uo, double* Uc);
void cap_frame_disp_back(const cap_frame& f, const double* Uc, double* Uo);
// The largest movement of a pile head (model length) when the frame point
// of f moves by Uc (n): the rigid cap carries each head by the translation
// plus the rotation about the frame point. A measure of the cap's movement
// that owes nothing to a length of the model: a rotation counts by what it
// moves the heads. Without pile heads, the translations and the rotations
// times f.L.
double cap_head_movement(const cap_frame& f, const double* Uc);
// The size of the foundation about the frame point of f: the longest pile
// or the farthest pile head from the frame point, whichever is larger. A
// length of the foundation itself, never of the model's units or origin.
double cap_foundation_size(const cap_frame& f);
// The distance of the farthest pile head from the frame point of f (0: none).
double cap_heads_reach(const cap_frame& f);
// Loads (or the out-of-balance) at the origin carried to the frame point.
void cap_frame_force(const cap_frame& f, const double* Fo, double* Fc);
// A tangent at the origin (n x n by columns) as the tangent of the frame
// point: T' Ko T, T taking the frame point's movement to the origin's.
void cap_frame_tangent(const cap_frame& f, const double* Ko, double* Kc);
// The inverse carriage, for the trace of a tangent formed in the frame.
void cap_frame_tangent_back(const cap_frame& f, const double* Kc, double* Ko);

// Measures of one Newton iteration in the frame, each for the translations
// ([0]) and the rotations ([1]): the norm of the full Newton increment, of
// the movement within the step (the increments of the step so far with this
// one), of the whole movement of the cap since the analysis started (the
// state the increment leads to), and the largest component of the increment.
struct cap_measures {
  double inc[2] = {}, step[2] = {}, total[2] = {}, largest[2] = {};
  // The relative change that the tolerance is held against: the increment
  // over the larger of the step's and the whole movement (the increment
  // itself when both are nil).
  double err(int k) const;
  // The cap's movement the tolerance is also held against: the larger of
  // the step's and the whole movement, translations plus rotations times
  // the model length L.
  double moved(double L) const;
};
// du, dus, u: the increment, the step's movement and the cap's state after
// the increment, all at the frame point.
cap_measures cap_measure(int n, const double* du, const double* dus, const double* u);

// Why a relative change measured against the whole movement as well as
// against the step's: the pile solutions that give the cap its forces close
// to a tolerance of their own (the lateral solution on an absolute length,
// the axial model on a part of its head movement), so the forces, and the
// answer of the cap, are only as exact as those closures. In a small load
// step the step's own movement shrinks with the step, and a test against it
// alone asks for more than the evaluation can give. The step has converged
// when its increment is small against the larger of the two.

// The floor of the force evaluation (pile/cap_newton.h): a full increment
// that has stopped shrinking (at least CAP_FLOOR_STALL of the one before)
// within CAP_FLOOR_REL of the cap's whole movement.
inline constexpr double CAP_FLOOR_REL = 1.0e-2;
inline constexpr double CAP_FLOOR_STALL = 0.5;
// ... from this iteration of the step on (two increments before it).
inline constexpr int CAP_FLOOR_ITER = 3;

// An iterate that the Newton increment would carry beyond the run-away bound
// is not yet a collapse: the increment is cut by halves until the iterate
// stays within the bound. Only a step whose iteration keeps pressing against
// the bound this many iterations in a row has run away.
inline constexpr int CAP_RUNAWAY_DAMPED = 5;
// The increment du (frame) from the state u (frame, within the bound) cut by
// halves until u + du lies within the bound (n = 3 or 6). Returns the part of
// du kept (1 when the iterate stays within the bound as it is).
double cap_damp_to_bound(int n, const double* u, double* du, double Lpile);
// The lines of the warning of a step that ran away (the first after the
// warning marker, the others indented under it): the bound that an iterate
// passed, which the translation tr and the rotation rot of its frame point
// tell (a translation beyond CAP_RUNAWAY_LENGTHS times Lpile, or a rotation
// beyond CAP_RUNAWAY_ROTATION; the one passed by the larger part), and the
// movement of the last step kept, last_len (the largest movement of a pile
// head, as continuity measures a step; 0 when none was kept). The iterate
// itself, where Newton's method diverged, is no state of the cap: it is not
// printed.
std::vector<std::string> cap_runaway_warning(double tr, double rot, double Lpile, double last_len);
// The pile solutions of a load step close to TOLLLP times the step's load
// fraction t (CASEST.TOLLLF): the lateral solution closes on an absolute
// length, which at a tenth of the load is ten times coarser against the
// piles' deflections, and its forces jump where a pass more or less closes
// it; a small step would then meet jumps of the size of its own movement.
// pile_closure_at sets the part (t within (0, 1], else 1) and clears any
// tightening (CASEST.TOLLLT = 1); the scope puts 1 back when it ends.
void pile_closure_at(double t);
// The closure length of the lateral pile solutions now: TOLLLP times the
// step's part times the cap iteration's tightening (CASEST.TOLLLT).
double pile_closure_length();
// The closure the user asked for, at the step's part, without the cap
// iteration's tightening: a pile solution that meets it has not failed.
double pile_closure_user();
struct pile_closure_scope {
  pile_closure_scope() = default;
  pile_closure_scope(const pile_closure_scope&) = delete;
  pile_closure_scope& operator=(const pile_closure_scope&) = delete;
  ~pile_closure_scope() { pile_closure_at(1.0); }
};

// A Newton increment that turns back on the previous one without being much
// shorter has met a swing: the iteration goes back and forth about the
// answer instead of closing on it (pile/cap_newton.h bisects there). That
// happens where a pile's deflected shape crosses zero at a node in soft
// clay: the curve (a cube root) stiffens without bound towards zero
// deflection, so the tangent on either side is a fraction of the secant
// across zero, and the Newton step from either side overshoots to the
// other. A Newton iteration that closes normally shortens its increments far
// more than CAP_SWING_LENGTH at each turn, and never meets the test.
// An increment turns back when its angle with the previous one is wider than
// the angle of this cosine (120 degrees) ...
inline constexpr double CAP_SWING_COSINE = -0.5;
// ... and is a swing when it is also at least this part of the previous one.
inline constexpr double CAP_SWING_LENGTH = 0.5;
// A single turn-back is common where the forces are not smooth (a pile
// solution closing a pass sooner or later); the iteration swings when the
// increments turn back this many times in a row.
inline constexpr int CAP_SWING_TURNS = 2;

// True when the increment du of a cap (n = 3 or 6) swings back on the
// previous increment dprev of the same step: du . dprev <= CAP_SWING_COSINE
// |du| |dprev| and |du| >= CAP_SWING_LENGTH |dprev|, the rotations counted
// times L (cap_model_length) so that both kinds are lengths. False when
// either is zero or a value is not finite.
bool cap_swing(int n, const double* du, const double* dprev, double L);

// Unit scales of a cap tangent K (n x n, n = 3 or 6, columns) for the
// singular test of gaussj_scaled (pile/dense.h): 1 for the translations and
// 1 / L for the rotations, so that each scaled entry is a force per length.
// With IDOF (not null) the scales of the bordered system of conditions at a
// point (pile/bordered.h) follow in s(n + 1..2n): a constraint row of a given
// translation k, of a given rotation k L, and the unit row of a given load
// the square root of k, k being the largest scaled entry of K (1 when K is
// zero). s: out, n or 2n entries. L: cap_model_length.
void cap_unit_scales(int n, const double* K, double L, const int* IDOF, double* s);

// The out-of-balance R at the origin as loads at the point xp of the cap
// (n = 3: vertical, horizontal; n = 6: X, Y, Z): the forces, and the
// moments about the point. y: out.
void cap_loads_at_point(int n, const double* R, const double* xp, double* y);

}  // namespace karvo
