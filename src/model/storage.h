// Working storage: the allocatable arrays of a run.
//
// Every array has fixed extents (2501 pile-group entries, the last one for the
// pile cap as an extra member; 207 node slots; 50 curve points; 40 layers) and
// is allocated zero-filled at the start of a run by ALLOCALL and released at
// its end by FREEALL (runctl/storage.cpp). Indices start at 1. The pile group
// is always the first (slowest) index, so one group's data is contiguous.
#pragma once

#include "model/farray.h"

namespace karvo {

inline constexpr int MXG = 2501;    // pile groups plus the cap member
inline constexpr int MXGI = 2500;   // pile groups / input sets
inline constexpr int MXNOD = 207;   // node slots of the pile solutions (head in slot 4)
inline constexpr int MXLNOD = 201;  // nodes of the current case's load tables
inline constexpr int MXCPT = 50;    // points of a generated curve
inline constexpr int MXLAY = 40;    // layers of the working layer table
inline constexpr int NRESQ = 29;    // quantities along the pile
inline constexpr int MXSMP = 25;    // points of the projected soil-movement profile

using r1 = farray<double, 1>;
using r2 = farray<double, 2>;
using r3 = farray<double, 3>;
using i1 = farray<int, 1>;
using i2 = farray<int, 2>;

struct work_storage {
  work_storage();

  // --- ALLOCRES: results, envelopes, input sets, reloaded stiffnesses ---
  r2 PTOPGX, PTOPLX, PTOPGN, PTOPLN;  // (g, 13) envelopes of PTOPG / PTOPL
  r2 PTOPG;                           // (g, 13) pile-head results, global axes
  r2 PTOPL;                           // (g, 13) pile-head results, local axes
  r2 EQSTFT;                          // (g, 4) pile-top equivalent stiffnesses
  r3 PRESMX, PRESMN;                  // (g, n, q) envelopes of PRES
  r3 PRES;                            // (g, n, q) results along the pile
  r3 EQSTFN;                          // (g, n, 3) equivalent stiffnesses along the pile
  r2 STKNOD;                          // (g, n) reloaded nodal stiffness
  r1 STKAX, STKTOR, STKAXF;           // (g) reloaded pile-head values
  r3 DLSET;                           // (s, k, 2) distributed-load sets (reader)
  i1 NPDLSET;                         // (s) points of a distributed-load set (reader)
  r3 SMSET;                           // (s, k, 2) soil-movement sets (reader)
  i1 NPSMSET;                         // (s) points of a soil-movement set (reader)
  r2 SMGDEP, SMGMVY, SMGMVZ;          // (g, 25) projected soil-movement profile

  // --- ALLOCPIL: per-group model data, case loads on the nodes, node coordinates ---
  r1 PFACY, YFACY, PFACZ, YFACZ, PFACY0, YFACY0;  // (g) closely spaced pile multipliers
  r1 NOPILE;                                      // (g) piles a group stands for
  r1 XCOOR, YCOOR, ZCOOR;                         // (g) pile-head coordinates
  r1 ANG4, BETA, ALPHA;                           // (g) orientation angles, radians
  r1 SPZ, SPY;                                    // (g) head rotational restraints
  r1 FAXLD;                                       // (g) axial response factor
  r1 GROUND;                                      // (g) head to ground surface distance
  r1 XHEAD, YHEAD;                                // (g) head coordinates used by the analyses
  r1 PANGLE, THETA;                               // (g) inclination and angle THETA, radians
  r1 DLAXHD;                                      // (g) axial distributed-load component at head
  r1 SPACING;                                     // (g) spacing of the piles of a 2-D group
  r2 DLDEP, DLNODY, DLNODZ;                       // (g, 201) case distributed loads on nodes
  r2 SMDEP, SMNODY, SMNODZ;                       // (g, 201) case soil movement on nodes
  r2 HINGZ, HINGY;                                // (g, 207) plastic-hinge indicators
  r2 XNODV, XNODP;                                // (g, 207) node coordinates (node 1 = head)
  i1 IPROP, ILSCRV, IPYCRV, ITRCRV, IRFLSET, ILSGEN, ITRGEN;  // (g) curve and property numbers
  i1 LSLISW, TRLISW;                              // (j) working copies of LSLIST, TRLIST
  i1 ICONZ, ICONY;                                // (g) head connection codes
  i1 NDLNOD, NSMNOD, NHINGZ, NHINGY;              // (g) node counts and hinge flags
  r2 TBDR2;                                       // (g, 9) 2-D pile-group row reals (reader)
  r2 TBDR3;                                       // (g, 14) 3-D pile-group row reals (reader)
  i2 TBDI2;                                       // (g, 7) 2-D pile-group row integers (reader)
  i2 TBDI3;                                       // (g, 10) 3-D pile-group row integers (reader)
  i1 LSLIST, TRLIST;                              // (j) groups with generated curves (reader)

  // --- ALLOCCRV: layer tables per pile, generated curves ---
  r2 XEQ, PUINT;              // (g, 40) equivalent depth and resistance integral per layer
  r1 XGSURF, PCAP;            // (g) ground position in node coordinates, cap-level reaction
  i2 NDLAY1, NDLAY2;          // (g, 40) first and last node in a layer (0 = none)
  r2 LSTOPW, LSTOPL, LSTIPW, LSTIPL;  // (j, 50) 19-point tables of generated axial curves
  r2 LSDISP, LSLOAD;          // (j, 50) generated axial load-displacement curves
  i1 NLSPT;                   // (j) points of generated axial curve j
  r2 TRROT, TRTORQ;           // (j, 50) generated torque-rotation curves
  i1 NTRPT;                   // (j) points of generated torque-rotation curve j

  // A reference to any table of the catalogue, for the allocation stages.
  struct any_table {
    bool (*allocate)(void*);
    void (*release)(void*);
    bool (*allocated)(const void*);
    void* table;
  };
  // The tables of one allocation stage (0 ALLOCRES, 1 ALLOCPIL, 2 ALLOCCRV) in
  // their order of allocation; count receives the number of entries.
  const any_table* stage(int which, int& count) const;

 private:
  any_table res_[64], pil_[80], crv_[24];
  int nres_ = 0, npil_ = 0, ncrv_ = 0;
  template <class A>
  void add(int which, A& a);
};

extern work_storage WORK;

}  // namespace karvo
