// Equivalent stiffness of the foundation at the cap origin after a load
// level of a stiffness estimation, the pile-head stiffness models it sums
// (space piles PHEADK3, plane piles PILNOD) and the report heading of the
// estimation.
//
// Every pile is replaced by a linear model on the secant springs of the level
// (STKAX, STKTOR, STKAXF, STKNOD, loaded back from the equivalent stiffness
// file before the call). Units are internal (pounds or kilonewtons, inches or
// metres, radians). Matrices by columns (pile/dense.h).
#pragma once

#include "control/head_condensation.h"
#include "model/capvec.h"

namespace karvo {

// ---------------------------------------------------------------------------
// Element matrices.

// 12 x 12 stiffness Ke of a space beam element of length L (node 1 first:
// u, v, w, twist, rotation about y, rotation about z; then node 2): bending
// EIz in the plane of v, EIy in the plane of w, axial EA, torsional GJ. With
// sw exactly 1 the terms of the axial force P (compression positive, lowers
// the lateral terms; translational coefficient 1, not 6/5) are added. Every
// term is written.
void BEAMK12(const double& EIz, const double& EIy, const double& EA, const double& GJ,
             const double& L, const double& P, const int& sw, double* Ke);
// 6 x 6 stiffness Ke of a plane beam-column element (node 1: axial,
// lateral, rotation; then node 2), the plane of v of BEAMK12.
void BMSTF2(const double& EI, const double& EA, const double& L, const double& P, const int& sw,
            double* Ke);

// ---------------------------------------------------------------------------
// Pile-head stiffness in the pile's axes of group g on the secant springs of
// the level. KAXLDP = 1 adds the axial-force terms of STKAXF(g) to every
// element. ISTAT is not used and never changed. Worker threads: yes when the
// diagnostic block is left to the caller (the _kernel forms); PHEADK3 and
// PILNOD themselves also write the group's block to the diagnostic file and
// its warnings to the results and runtime files (caller's thread).
//   Kh (out): 6 x 6 (space) or 3 x 3 (plane); the axial (and torsional)
//   terms are STKAX(g) (and STKTOR(g)), uncoupled from the bending terms.
void PHEADK3(const int& g, const int& KAXLDP, int& ISTAT, double* Kh);
void PILNOD(const int& g, const int& KAXLDP, int& ISTAT, double* Kh);
void pheadk3_kernel(int g, int kaxldp, double* Kh, head_trouble& trouble);
void pilnod_kernel(int g, int kaxldp, double* Kh, head_trouble& trouble);
// The group's block of the diagnostic file: "PILE=" and "NNODES=", the
// head values (STKAX, and STKTOR for a space pile), then STKNOD node by node.
void head_diag_block(int g, bool space);
// The warnings of one group's trouble (results and runtime files).
void head_trouble_warnings(int g, const head_trouble& trouble);

// Plane pile of group g: T1 head forces (global) to the cap origin, T2 pile
// axes to global axes, T3 = T1', T4 = T2' (3 x 3 each).
void PILTRM(const int& g, double* T1, double* T2, double* T3, double* T4);

// ---------------------------------------------------------------------------
// Equivalent stiffness K (6 x 6, the leading NDOF x NDOF used) at the cap
// origin after level `level` of a stiffness estimation with NFLEV levels:
// the sum over the pile groups, in parallel and added in group order, of
// every pile-head stiffness carried to the origin; then the stiffness matrix
// file, the level's load, displacement and target lines, the results,
// summary and results data files. FC, UC: the level's load and cap
// displacement at the origin. Reads FACTC, DTARG and DCOMP of the current
// case. Never changes ISTAT; caller's thread.
void CAPTSTF(int& ISTAT, const int& KAXLDP, const int& NFLEV, const int& level,
             const double& factor, const cap_loads& FC, const cap_loads& UC, double* K);
// The level's heading, target, load and displacement lines. FACTC holds the
// case's factor list of NFACTC values.
void EQVLDWR(const int& NFLEV, const int& NDIM, const int& level, const double& factor,
             const double& DCOMP, const double& DTARG, const double* FACTC, const int& NFACTC,
             const cap_loads& FC, const cap_loads& UC);
// The target line of one file; nothing when P1 is 0, the control values
// read by stiffness_control from the factor list FACTC of NFACTC values
// (FACTC[k - 1] holds FACTC(k)): a list without control values has none.
void TARGWR(int lu, const int& NFLEV, const int& NDIM, const double& DCOMP, const double& DTARG,
            const double* FACTC, const int& NFACTC);

// Heading of a stiffness estimation (once per case): title, basis (0 total
// applied load, other target deflection), unit layout of the tables.
void CSTFHEAD(const int& basis, const int& NDIM);

}  // namespace karvo
