// Single-pile services: the node layout of a pile, the pile-to-cap
// transformations, the case loads on the nodes, the bending-stiffness update,
// the lateral beam-column of the three-dimensional model and the pile results.
//
// Every routine here may run on the worker threads of the parallel force and
// stiffness sums over pile groups (one whole pile per thread) unless its
// comment says otherwise. A worker writes only the per-group rows of the pile
// it solves; shared words are atomic.
#pragma once

#include "pile/dense.h"

namespace karvo {

// Slots of the pile solutions: 207 per pile, head in slot 4, tip in NINC+4.
inline constexpr int NSLOT = 207;
inline constexpr int HEAD = 4;

// ---------------------------------------------------------------------------
// Node layout of the pile of group ig: XNODP / XNODV of nodes 1..NINC+1 and
// the first and last node NDLAY1 / NDLAY2 of every layer (imaginary nodes
// above a head below the soil top are numbered 0, -1, ...). A node below the
// deepest layer by more than 1.0E-8 writes the fatal message and sets status
// 3; a head that would need more than MXIMAG imaginary nodes (a vertical
// spacing that does not advance) writes its fatal message and sets
// ST_PREP_NODE_SPACING. The status is never cleared. Reads HINC (set by the
// preparation).
void PILDISC(int ig, int& status);
// The same layout for a head at the coordinate head_x; the fatal condition
// sets status to fatal_code (the plane model has its own code).
void pile_layout(int ig, double head_x, int fatal_code, int& status);

// The four 6 x 6 matrices (by columns, element (r, c) at m[r-1 + 6 (c-1)])
// of group ig: M1 head forces to the cap origin, M2 = M1' cap displacements
// to the head, M3 pile axes to global axes, M4 = M3'.
void PTRAN3(int ig, double* M1, double* M2, double* M3, double* M4);
// Pile-axis components (ua along the axis, ya, za lateral) of group g in
// global components X, Y, Z.
void ROTANG(int g, double ua, double ya, double za, double& X, double& Y, double& Z);

// ---------------------------------------------------------------------------
// Case loads on the nodes of group g: v[n-1] = value at node n, n = 1..NINC+1,
// interpolated in the group's profile (0 outside it; a one-point profile
// gives its value at its abscissa only). p is not read.
void DLOADY(int p, int g, double* v);
void DLOADZ(int p, int g, double* v);
void SMOVY(int p, int g, double* v);
void SMOVZ(int p, int g, double* v);
// v[n-1] = 0 for n = 1..NINC+1 of group g.
void ZNODES1(int g, double* v);
void ZNODES2(int g, double* v);
void ZNODES3(int g, double* v);

// ---------------------------------------------------------------------------
// Secant bending stiffness of the nodes of group ig in one plane (0 about
// local z, deflection y; 1 about local y, deflection z) at the curvature of
// the deflection line y (slots), for the axial force P. EI (slots 4..T) is
// updated, f receives the plastic-hinge indicators. Stores 0 in IERREI.
void EIUPDT(int ig, int plane, double P, double* EI, const double* y, int* f);
// Secant stiffness EIs and indicator fs of the two-branch set s at curvature phi.
void EISECT(int ig, int s, double P, double phi, double& EIs, int& fs);

// ---------------------------------------------------------------------------
// Lateral solution of the pile of group ig (three-dimensional model) for the
// head deflections yt, zt and the head rotation terms ty, tz (a fixed head
// holds dy/dx = -ty, dz/dx = -tz), axial head force P and torque T. Returns
// the head shears Vy, Vz and moments Mz, My (each 0 unless the solution
// closes). u: head displacement in pile axes (6), M3: pile to global axes,
// DAX / PAX: axial movement and force by slot (207 each, read only).
void LLP3D(int ig, double yt, double ty, double zt, double tz, double P, double T, double& Vy,
           double& Vz, double& Mz, double& My, int& status, const double* u, const double* M3,
           const double* DAX, const double* PAX);
// Where a lateral solution starts (the kept shapes of lateral_passes.h):
// cold (the first moduli of the soil; nothing kept), kept (cold, and its
// closed shape kept: the base of a head stiffness or of a cap tangent), base
// (from the kept shape, nothing kept: the differenced neighbours, by Newton
// passes with the kept shape's Newton moduli; where the soil moves, by
// secant passes, at least those that the kept rate of the iteration asks
// for; cold without a shape). A solution that is not a differenced
// neighbour always starts cold, so that its forces are a function of its
// head movement alone and the state that a result pass reports carries the
// forces its cap balanced.
enum class llp_from { cold, kept, base };
// LLP3D with control of the passes: force > 0 runs exactly that many passes
// (no closure test before it; it must not exceed MAXLLP), force = 0 runs to
// closure. passes (out): the passes of the
// returned solution, 0 when there is none (no closure, a status, a value
// that is not finite).
void llp3d_passes(int ig, double yt, double ty, double zt, double tz, double P, double T,
                  double& Vy, double& Vz, double& Mz, double& My, int& status, const double* u,
                  const double* M3, const double* DAX, const double* PAX, int force,
                  int& passes, llp_from from = llp_from::cold);

// ---------------------------------------------------------------------------
// Pile results (rows of group g of the result arrays in the working storage).
// Packed table of the 29 quantities of the 207 slots: R[(q-1) * 207 + s-1].
inline constexpr int NPACK = 29 * NSLOT;
// Envelopes and current results of slots 4..n of group g from R.
void ALNGENV(int g, int n, double a3, double a4, const double* R);
// Pile-head rows: S head stress, ug / ul head displacements and Fg / Fl head
// forces in global and pile axes (6 each).
void TOPENV(int g, double S, const double* ug, const double* ul, const double* Fg,
            const double* Fl);
// Initial slope of the group's axial load-displacement and torque-rotation curves.
void AXSLOPE(int g, double a2, double& slope);
void TQSLOPE(int g, double a2, double& slope);
// v[n-1] = STKNOD(g, n), n = 1..NINC+1.
void PCOLGET(int g, double* v);


// ---------------------------------------------------------------------------
// The cap member of an embedded cap (group NPILE + 1, property NPPROP + 1):
// a rigid vertical member over the cap thickness PCHGT in NPASIN increments,
// resisted by the p-y curves of the soil profile with the cap width. Caller's
// thread only (outside the parallel sums).
//
// Whether the member's tables can hold it (1 <= NPASIN, NPASIN + 7 slots).
bool cap_member_ready();
// Node coordinates and layer ranges of the member. Returns its own status:
// 0, or 3 after the fatal message when a node lies below the deepest layer
// (not checked with user p-y curves). Never touches a caller's status.
int CHKPLEN();
// Tributary length w and arm a (below the head) of node k = 1..n+1 of a
// member of n increments of length h: h/2 at h/4 for the head, h at (k-1) h
// inside, h/2 at (n - 1/4) h for the bottom node.
void cap_member_weight(int k, int n, double h, double& w, double& a);
// Head shears VY, VZ and moments MZ, MY (member axes) of the soil on the
// member for the head deflections Y, Z and rotations RZ, RY; written only on
// success. status (in/out) receives a failure of the soil routines.
void PILELAT(double Y, double RZ, double Z, double RY, double& VY, double& VZ, double& MZ,
             double& MY, int& status);

// Earth-pressure block of an embedded cap from the mean cap-level reaction a
// (force per length) and the mean ground coordinate b: its force F and
// moment M about the cap origin, the block's bottom at the level Xh, its
// height at most the cap thickness T. F = M = 0 when b >= -1.0E-6.
void earth_pressure_block(double a, double b, double T, double Xh, double& F, double& M);

}  // namespace karvo
