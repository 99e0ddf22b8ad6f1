// Load fractions of the rigid cap's load steps, shared by the plane and the
// spatial cap equilibrium: where the next step ends after a step accepted,
// and where a step made again with a halved increment ends. The load goes
// from 0 to exactly 1; a fraction within round-off of 1 is 1.
#pragma once

namespace karvo {

// A load fraction within this of 1 is 1: the round-off of ten thousand
// additions of an increment of 1.0E-4 stays far below it.
inline constexpr double CAP_LANDING = 1.0E-9;

// The load fraction of the step after one accepted at tconv.
//   tconv (in) fraction reached by the step just accepted (0 to 1).
//   dt    (in) the current increment (> 0).
// Returns tconv + dt, or 1 when that passes 1 or lies within CAP_LANDING of
// it; after a step that reached 1, a fraction above 1 (the stepping ends).
// Pure; may run anywhere.
double cap_next_fraction(double tconv, double dt);

// The load fraction of a step made again after its attempt failed.
//   tconv (in) fraction of the last accepted step.
//   tcur  (in) fraction the failed attempt went to (> tconv).
//   dt    (in) the increment already halved.
// Returns tcur - dt, the failed attempt less the halved increment, when the
// failed step was a full one; after a step cut to land on 1 (shorter than
// twice dt), tconv plus half that step: a step made again never starts
// behind the state it goes on from. Pure; may run anywhere.
double cap_retry_fraction(double tconv, double tcur, double dt);

}  // namespace karvo
