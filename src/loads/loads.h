// Loads of the current load case or combination: the load type names, the
// loads at the cap origin, and the distributed loads and soil movements laid
// onto the piles.
//
// All of it runs on the caller's thread, outside the parallel loops, between
// group analyses. Case numbers are 1..NLCASE and combination numbers
// 1..NLCOMB; the input reader keeps every count, pile number and set number
// of the case tables in range.
#pragma once

#include "model/capvec.h"
#include "model/farray.h"

namespace karvo {

// ---------------------------------------------------------------------------
// Load type names.

// LTYPNAME (code, name): the name of load type code (0 "Dead, DL" .. 11
// "Temperature, Tm"; any other value "Special, Sp"), blank-padded to all 32
// characters of name.
void LTYPNAME(int code, ftext<32>& name);

// ---------------------------------------------------------------------------
// Loads at the cap origin. Cap vectors: forces along X (vertical, downwards),
// Y, Z, then moments about X, Y, Z. A plane model (NDIM = 2) uses slots 1, 2
// and 6 (the moment in the plane); the other slots stay 0. The moment of a
// force F at the point r is r x F, so a load at the origin adds no moment.

// EQLOAD (lc, R): the resultant at the origin of the concentrated loads of
// case lc times its scale factor LCSCALE; zero for a case given at a point
// (LCSPEC = 1) and for a case without loads. EQLOADB is the same routine
// under the name the echo uses.
void EQLOAD(int lc, cap_loads& R);
void EQLOADB(int lc, cap_loads& R);

// EQLOADCB (ib, R): the resultant of combination ib: the sum over its members
// of the member's load factor times the member case's EQLOAD (a member given
// at a point adds nothing); zero without members.
void EQLOADCB(int ib, cap_loads& R);

// SPECDOF (lc, R, PL, PD, XP, IDOF): a case given by loads or displacements at
// one point of the cap. R, PL, PD and XP are zeroed; for LCSPEC(lc) = 0 that
// is all (IDOF is left as it was). Otherwise, per degree of freedom, the
// choice ISPEC (0 displacement given, 1 load given, other: both kept) selects
// from the pairs of SPECV; PL the kept loads at the point, R those loads moved
// to the origin, PD the kept displacements, XP(1..3) the point, IDOF the
// choices; R, PL and PD times LCSCALE. Plane model: PL(3) holds the moment,
// R(6), PD(6) and IDOF(6) the moment, rotation and choice of the rotation.
void SPECDOF(int lc, cap_loads& R, cap_loads& PL, cap_loads& PD, cap_loads& XP, cap_flags& IDOF);
// SPECDOF3: the three-dimensional branch of SPECDOF, same arguments.
void SPECDOF3(int lc, cap_loads& R, cap_loads& PL, cap_loads& PD, cap_loads& XP, cap_flags& IDOF);

// GLOBAXL (R): adds to R the axial head loads DLAXHD of global distributed
// loads (built by DLOADLC / DLOADCB of the same case or combination), each
// acting along its pile's axis at its pile head, with their moments about the
// origin. Nothing when KDLAXH <= 0 or there is no pile group. Stores pi into
// RUN.PI.
void GLOBAXL(cap_loads& R);

// ---------------------------------------------------------------------------
// Distributed loads and soil movements along the piles. For every pile group
// g a node table of NINC + 1 entries of its property set: DLDEP(g, k) the
// distance (k - 1) PLEN / NINC from the head, DLNODY / DLNODZ(g, k) the load
// per unit length in the pile's lateral axes y and z (plane model: y only);
// NDLNOD(g) entries, 0 for a group without load. The same for the soil
// movements in NSMNOD, SMDEP, SMNODY, SMNODZ.

// DLOADLC (lc): KDLAXH = 0, tables cleared, then the entries of case lc times
// LCSCALE(lc). SMOVELC (lc): the same for the soil movements.
void DLOADLC(int lc);
void SMOVELC(int lc);
// DLOADCB (ib), SMOVECB (ib): the same for combination ib: every member case
// with its scale factor times its load factor.
void DLOADCB(int ib);
void SMOVECB(int ib);
// DLOADPIL (lc, f), SMOVEPIL (lc, f): add the entries of case lc times f into
// the tables. An entry applies set SET_Y (times FACTOR_Y) and SET_Z (times
// FACTOR_Z) to the groups INI_PILE to END_PILE by INC_PILE. Distributed loads:
// AXIS 0 in the pile's axes, any other value in global axes (rotated into the
// pile's axes); with LCTYPE(lc, 7) = 1 the axial part of a global load is
// integrated along the pile into DLAXHD and KDLAXH set to 1. Soil movements:
// AXIS 1 in the pile's axes, any other value global.
void DLOADPIL(int lc, double f);
void SMOVEPIL(int lc, double f);
// DLOADZER: the distributed-load tables of groups 1..NPILE cleared (all 201
// entries), NDLNOD and DLAXHD = 0. SMOVEZER: the soil-movement tables.
void DLOADZER();
void SMOVEZER();
// SCLDLOAD (f), SCLSMOVE (f): the node tables of groups 1..NPILE times f
// (DLAXHD untouched).
void SCLDLOAD(double f);
void SCLSMOVE(double f);
// SMPROFSC (lc): the soil-movement profile of the current case: SMPCY / SMPCZ
// = SMPBY / SMPBZ times LCSCALE(lc), or times 1 when lc < 1 (combinations).
void SMPROFSC(int lc);

// Value of a distributed-load or soil-movement set at the distance x from the
// pile head: linear between the set's points; the first or last point's value
// within 1.0E-8 of its distance; 0 outside the set, for a set of fewer than two
// points and for a set number outside 1..nsets.
double set_value(const farray<int, 1>& npts, const farray<double, 3>& pts, int nsets, int s, double x);

}  // namespace karvo
