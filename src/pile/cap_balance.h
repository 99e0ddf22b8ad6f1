// Balance of a rigid cap at the end of a Newton step, shared by the plane
// (3 degrees of freedom: X, Y, rotation about Z) and the spatial cap
// equilibrium (6: forces X, Y, Z, moments X, Y, Z).
//
// The displacement measures of the cap iteration (increment over total, tiny
// increments) say only that the cap has stopped moving; a state that has run
// away (a jump to 1e8 m, then a step of 87 m) passes them. A converged state
// is therefore also required to balance its load: the out-of-balance force
// R (cap load plus the forces on the cap, at the origin) must be small, in
// every component, against the forces that meet at the cap. Their scale is
// the sum of the magnitudes of the load and of each pile group's force
// (mag), so a case without load but with loaded piles (soil movement) still
// has one; forces and moments share it through a length of the model, so a
// component that carries nothing is held to the size of the others.
//
// Threads: no state; the main thread after the force sums.
#pragma once

namespace karvo {

// A relative out-of-balance above this fails the balance. The converged
// states of the examples and tests stay below 2e-6 of the scale (with the
// cap tolerance 1e-5); a state that cannot carry its load is out by a
// sizeable part of it.
inline constexpr double CAP_BALANCE_TOL = 1.0e-2;
// An out-of-balance at or below this (force, or moment per unit length) is
// nil whatever the scale: a cap with no load and no pile force.
inline constexpr double CAP_BALANCE_NIL = 1.0e-10;
// A cap translation beyond this many lengths of the longest pile, or a
// rotation beyond this many radians, has run away: the piles' small-
// displacement model describes no such state (a cap that has sunk or slid by
// a pile's length, or turned by a radian, has collapsed), and the step that
// reaches it fails, however well it balances.
inline constexpr double CAP_RUNAWAY_LENGTHS = 1.0;
inline constexpr double CAP_RUNAWAY_ROTATION = 1.0;

// The length of the model that relates forces to moments and bounds the
// translations: the largest of the pile lengths, the distances of the pile
// heads from the origin, the cap's length and width and, when xp is given,
// the distance of a point of the cap (nd coordinates). Never below 1.
double cap_model_length(const double* xp, int nd);

// True when every component i of R (n = 3 or 6) is within CAP_BALANCE_TOL of
// the scale of its kind, or at most CAP_BALANCE_NIL; components with
// skip[i] != 0 are not tested (a displacement given there, whose reaction
// closes the balance). mag(i): the sum of the magnitudes of the forces on
// the cap in component i. L: cap_model_length. False for a value that is not
// finite.
bool cap_balanced(int n, const double* R, const double* mag, const int* skip, double L);

// The length of the longest pile of the model, the measure of a run-away
// translation; cap_model_length(nullptr, 0) when no pile has a length.
double cap_longest_pile();

// True when a cap displacement U (n = 3 or 6) is not finite or has run away:
// the norm of its translations above CAP_RUNAWAY_LENGTHS times Lpile
// (cap_longest_pile), or that of its rotations above CAP_RUNAWAY_ROTATION.
bool cap_runaway(int n, const double* U, double Lpile);

// A Newton increment that turns back on the previous one without being much
// shorter has met a swing: the iteration goes back and forth about the
// answer instead of closing on it. That happens where a pile's deflected
// shape crosses zero at a node in soft clay: the curve (a cube root)
// stiffens without bound towards zero deflection, so the tangent on either
// side is a fraction of the secant across zero, the Newton step from either
// side overshoots to the other, and the rest of the group holds the
// iteration in a steady swing. A Newton iteration that closes normally
// shortens its increments far more than CAP_SWING_LENGTH at each turn, and
// never meets the test.
// An increment turns back when its angle with the previous one is wider than
// the angle of this cosine (120 degrees) ...
inline constexpr double CAP_SWING_COSINE = -0.5;
// ... and is a swing when it is also at least this part of the previous one.
inline constexpr double CAP_SWING_LENGTH = 0.5;
// After a swing a Newton increment is taken back by halves to no less than
// this part of itself.
inline constexpr double CAP_SWING_BACK_MIN = 1.0 / 1024.0;

// True when the increment du of a cap (n = 3 or 6) swings back on the
// previous increment dprev of the same step: du . dprev <= CAP_SWING_COSINE
// |du| |dprev| and |du| >= CAP_SWING_LENGTH |dprev|, the rotations counted
// times L (cap_model_length) so that both kinds are lengths. False when
// either is zero or a value is not finite.
bool cap_swing(int n, const double* du, const double* dprev, double L);

// The size of an out-of-balance R (n = 3 or 6): the Euclidean norm of the
// forces and of the moments divided by L (cap_model_length).
double cap_out_of_balance(int n, const double* R, double L);

// The Newton iteration of one load step of a cap after a swing: a line
// search by halves (Armijo's backtracking, 1966, with the plain decrease
// test). Each Newton increment from a base state is a trial; when the
// out-of-balance of the trial state is not smaller than the base's, the cap
// goes back half of the way to the base, down to CAP_SWING_BACK_MIN of the
// increment, where the state reached becomes the new base. Against a cube
// root the Newton step lands at twice the distance on the other side, worse;
// half of it lands at half the distance, better: the iteration closes by
// halves instead of swinging. Before the first swing of the step the
// increments are the plain Newton increments.
struct cap_swing_state {
  bool swung = false;       // the step has met a swing
  double prev[6] = {};      // the increment taken in the iteration before
  double base_du[6] = {};   // after a swing: the Newton increment from the base state
  double base_r = 0.0;      // the out-of-balance of the base state (cap_out_of_balance)
  double part = 1.0;        // the part of base_du at which the cap stands
};

// One iteration of the rule above (n = 3 or 6, the cap's degrees of
// freedom). du: in, the Newton increment at the current state; out, the
// increment to take (the Newton increment, or the way back towards the base
// state). R: the out-of-balance at the current state. L: cap_model_length.
// w: the state of the step, a fresh cap_swing_state at each step start.
void cap_swing_step(cap_swing_state& w, int n, double* du, const double* R, double L);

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
