// The beam-column kernel of the lateral pile solutions.
//
// A pile is a beam-column on springs, EI y'''' + Q y'' + k y = w, written in
// finite differences at the node slots (one slot per increment h, head in
// slot 4, tip in slot T = NINC + 4, three imaginary slots beyond each end).
// The five-diagonal system is never assembled: a forward recursion from the
// head eliminates it into rows
//     y(m) = ra(m) y(m+1) + rb(m) y(m+2) + rc(m),
// the free tip (zero moment, zero shear with the axial-force term) closes it,
// and a back substitution gives the deflections. The drivers (the lateral
// solvers of the three- and two-dimensional models) own the passes with
// their secant moduli and bending stiffness; the kernel owns the rows, the
// recursion, the tip, the back substitution, the forces along the pile and
// the no-closure warning; the first moduli and the closure of a pass are the
// rule of the lateral passes (lateral_passes.h).
//
// Slot arrays have NSLOT + 1 entries: slot s is entry s (entry 0 unused).
// Everything works on the caller's arrays: no allocation, no shared state.
// Worker threads: yes.
#pragma once

#include "pile/pile.h"

namespace karvo {

using slot_array = double[NSLOT + 1];

// The recursion rows of one direction.
struct bc_rows {
  slot_array ra, rb, rc;
};

// What both directions of one pile share in a pass.
struct bc_frame {
  int T = HEAD;              // tip slot, NINC + 4
  double h = 0.0;            // increment length
  const double* Q = nullptr; // axial force by slot (compression positive)
  const double* k = nullptr; // secant soil modulus by slot
};

// One direction: deflection, bending stiffness and load term by slot.
struct bc_line {
  double* y = nullptr;
  const double* R = nullptr;
  const double* w = nullptr;
  bc_rows* c = nullptr;
};

// Head connection codes.
inline constexpr int HEAD_PINNED = 1;
inline constexpr int HEAD_FIXED = 2;

// Head rows of one direction: slots 1, 2 zero, slot 4 the imposed deflection
// yt, slot 3 tied to slot 5 by the connection code (1 pinned: zero moment;
// 2 fixed: slope -t; any other code an elastic rotational restraint of
// stiffness K with the head stiffness R4; K = 0 gives the pinned row). The
// plane solver, whose fixed head holds the slope of the cap rotation theta,
// passes t = -theta.
void bc_head_rows(bc_rows& c, int code, double yt, double t, double h, double R4, double K);

// Forward recursion m = 5..last (last = T + 1 in the three-dimensional
// solver, T in the plane one; the tip rows read up to T). A zero pivot gives
// zero rows. Returns the pivots that are not positive of Gauss's elimination,
// without exchanges, of the pile's system with its head held and its tip
// free: the recursion's own pivots of nodes 5..T-2 and those of nodes T-1
// and T with the tip's ghosts substituted (bc_tip_negatives), the same rows
// in both models. On this symmetric system the count is that of its
// eigenvalues that are not positive (Sylvester). It is zero while the pile
// stands; a pile whose axial force has passed its buckling load with the
// head held counts one or more.
int bc_forward(const bc_frame& f, bc_line& d, int last);
// The pivots of the last two nodes, T-1 and T, eliminated with the free
// tip's ghosts substituted (zero moment, zero shear with the axial-force
// term), after the rows up to T-2: the part of bc_forward's count that a
// tip clamped beyond the pile would hide. A free-standing column with its
// head held turns at Euler's load, a cantilever from the cap; a long pile
// in uniform soil at Hetenyi's 2 sqrt(k EI) where its axial force is carried
// off above the tip, and at sqrt(k EI), the free end's own mode, where the
// force reaches the tip. Needs last >= T - 2.
int bc_tip_negatives(const bc_frame& f, const bc_line& d);
// Tip rows and back substitution y(T+3) .. y(1). A zero tip determinant gives
// y(T+1) = y(T+2) = 0.
void bc_tip_and_back(const bc_frame& f, bc_line& d);

// Slopes S(m) = (y(m+1) - y(m-1)) / 2h and moments M(m) = -R(m) (y(m-1) -
// 2 y(m) + y(m+1)) / h^2 for m = 4..T+1 (M(T+2) = 0); shears V(4) by a
// forward and V(5..T) by a central difference with the axial-force term.
void bc_forces(const bc_frame& f, const double* y, const double* R, double* S, double* M,
               double* V);
// Head shear: trapezoidal sum over m = 4..T of h (p(m) - w(m)), weights 1/2
// at the head and the tip (one slot alone: weight 1/2).
double bc_head_shear(const bc_frame& f, const double* p, const double* w);

// The no-closure warning of pile group ig after maxllp passes: on the results
// report when to_results (as the refused attempt's while the cap steps its
// load, attempt_block), always on the runtime log (kept for the group on a
// worker thread).
void bc_no_closure_warning(int ig, int maxllp, bool to_results);

}  // namespace karvo
