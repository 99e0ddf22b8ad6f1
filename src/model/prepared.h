// Prepared model: the tables that the model preparation writes from the input
// and that the soil and section lookups, the p-y curves and the pile solvers
// read.
//
// One instance, PREP. Every table is written by the preparation (echo stage)
// before the first load case is analysed and is not changed during the
// analysis, except where a field says otherwise. Lengths are internal units
// (inches or metres), forces pounds or kilonewtons, angles radians. Depths of
// the soil tables are vertical coordinates, positive downwards from the model
// origin (the coordinate of the node table XNODV).
#pragma once

#include "model/farray.h"
#include "model/storage.h"

namespace karvo {

inline constexpr int MXPRP = 102;     // pile property sets: the input sets, then the cap as one more
inline constexpr int MXSEC = 20;      // sections of a property set
inline constexpr int MXSECS = 21;     // section slots: one more for the sentinel top
inline constexpr int MXSOILP = 80;    // points of the soil-property and unit-weight tables
inline constexpr int MXPYS = 50;      // user p-y sets
inline constexpr int MXPYC = 20;      // curves of a user p-y set
inline constexpr int MXPYP = 49;      // points of a user p-y curve

// The sentinel top of the section after the last one lies this many pile
// lengths below the head (single precision, 1.2000000476837158).
inline constexpr double SECTION_SENTINEL_FACTOR = double(1.2f);

struct prepared_model {
  prepared_model();
  prepared_model(const prepared_model&) = delete;
  prepared_model& operator=(const prepared_model&) = delete;

  // --- Working layer table (preparation; the p-y report sets NLAYER = NLAYIN) ---
  int NLAYER = 0;                     // layers, at most 40
  ftable<double, 1> XLTOP, XLBOT;     // (L) top and bottom of layer L, vertical coordinate
  ftable<int, 1> ISOIL;               // (L) soil-model code 1..14 (others evaluate as soft clay)

  // --- Soil-property table: two points per layer, 2L-1 at its top, 2L at its bottom ---
  int NSOILP = 0;                     // points, 2 NLAYER, at most 80
  ftable<double, 1> XSOIL;            // (j) vertical coordinate of point j
  ftable<double, 1> SCOH;             // (j) cohesion (force/length^2); rock: uniaxial strength
  ftable<double, 1> SPHIA;            // (j) friction angle, radians
  ftable<double, 1> SE50A;            // (j) strain at 50 % of the strength; weak rock: krm
  ftable<double, 1> SQTIP;            // (j) maximum unit tip resistance (force/length^2)
  ftable<double, 1> SJKRM;            // (j) J factor of the soft clays; weak rock: RQD in percent
  ftable<double, 1> SFSKIN;           // (j) maximum unit skin friction (force/length^2)
  ftable<double, 1> SKMOD;            // (j) p-y modulus k (force/length^3)
  ftable<double, 1> SCOLR;            // (j) rock column; weak rock: modulus of the rock mass Er

  // --- Unit-weight table: the same two points per layer ---
  int NGAMP = 0;                      // points, at most 80
  ftable<double, 1> XGAM;             // (j) vertical coordinate of point j
  ftable<double, 1> GAMEFF;           // (j) effective unit weight (force/length^3)

  // --- Per pile property p (input sets, then the cap as a set of one section) ---
  ftable<double, 1> PLEN;             // (p) pile length along its axis
  ftable<int, 1> NINC;                // (p) increments; nodes 1..NINC+1 (at most 200)
  ftable<int, 1> NSECP;               // (p) sections, 1..20
  ftable<int, 1> IPTYPE;              // (p) pile type: 1 driven pile, 2 drilled shaft, 0 the cap
  // (p) increment length PLEN/NINC. Written once before any parallel loop
  // (set_increment_lengths, or the pile discretisation on the main thread).
  ftable<double, 1> HINC;

  // --- Section tables (p, j), j = 1..NSECP(p); slot NSECP+1 of SECTOP, EIZTOP
  // and EIYTOP holds the sentinel written by set_section_sentinels ---
  ftable<double, 2> SECTOP, SECBOT;   // distance from the pile head to the top / bottom of section j
  ftable<double, 2> DIATOP, DIABOT;   // diameter (width) at top / bottom
  ftable<double, 2> ARTOP, ARBOT;     // cross-section area
  ftable<double, 2> PERTOP, PERBOT;   // perimeter
  ftable<double, 2> GJTOP, GJBOT;     // torsional stiffness
  ftable<double, 2> PIZTOP, PIZBOT;   // moment of inertia about z
  ftable<double, 2> PIYTOP, PIYBOT;   // moment of inertia about y
  ftable<double, 2> EIZTOP, EIZBOT;   // bending stiffness about z
  ftable<double, 2> EIYTOP, EIYBOT;   // bending stiffness about y
  ftable<double, 2> MNZTOP, MNZBOT;   // nominal moment capacity about z
  ftable<double, 2> MNYTOP, MNYBOT;   // nominal moment capacity about y
  ftable<double, 2> MNTOP, MNBOT;     // nominal moment capacity (3-D: both directions combined)
  ftable<double, 2> VNTOP, VNBOT;     // nominal shear capacity
  ftable<double, 2> PHZTOP, PHZBOT;   // curvature at the nominal moment, about z
  ftable<double, 2> PHYTOP, PHYBOT;   // curvature at the nominal moment, about y (3-D)
  ftable<double, 2> PP10TOP, PP10BOT; // shear capacity, first direction (no writer: zero)
  ftable<double, 2> PP12TOP, PP12BOT; // shear capacity, second direction (no writer: zero)
  ftable<double, 2> ESTOP;            // elastic modulus of the section (at its top)
  ftable<double, 2> ESBOT;            // elastic modulus at the bottom of the section
  ftable<int, 2> ISECNO;              // cross section (1..NSECT) of the section; 0 for the cap
  ftable<double, 2> FIBZ, FIBY;       // section depths for bending about z / y (no writer: zero)
  ftable<int, 2> ISHAPE;              // shape code, 2 or more non-circular
  ftable<int, 2> ISNONL;              // 1 nonlinear, 0 elastic cross section
  ftable<int, 2> IMPHZ, IMPHY;        // moment-curvature set about z / y (0 elastic)
  ftable<int, 2> IMNDAT;              // > 0 when the section carries nominal capacity data

  // --- Embedded pile cap (preparation, pile-group stage) ---
  double PCTOP = 0.0;                 // vertical coordinate of the top of the cap
  double PCHGT = 0.0;                 // cap height (thickness)
  double PCWID = 0.0;                 // effective width of the cap face

  // --- User p-y curves, copied unchanged from the input (s = set, j = curve) ---
  ftable<int, 1> NPYUCV;              // (s) curves of set s, at most 20
  ftable<int, 2> NPYUPT;              // (s, j) points of curve j, at most 49
  ftable<double, 3> PYUY;             // (s, j, 0..49): 0 depth of curve j (vertical
                                      //   coordinate), k deflection of point k
  ftable<double, 3> PYUP;             // (s, j, 0..49): k soil resistance of point k (0 unused)

  // Sentinel top of the section after the last one of every property set,
  // SECTOP(p, NSECP+1) = 1.2 PLEN(p), and the copies EIZTOP(p, NSECP+1) =
  // EIZTOP(p, NSECP), EIYTOP likewise. Main thread, once after the section
  // tables are written and before any parallel loop; the lookups then only read.
  void set_section_sentinels();
  // HINC(p) = PLEN(p) / NINC(p) for every set with NINC > 0. Main thread, before any loop.
  void set_increment_lengths();

  // Restores the load-time state: every count and table zero.
  void reset();
};

extern prepared_model PREP;

// Imaginary nodes that the node layout may lay above a pile head below the
// soil top: the layers of the working table times the node slots of a pile
// solution. A head deeper below the soil top than this many vertical node
// spacings is refused by the preparation.
inline constexpr int MXIMAG = MXLAY * MXNOD;

// Vertical node spacing of the pile of group ig for its node spacing h along
// the pile: h, or h cos(PANGLE(ig)) with the batter adjustment (KBATTER = 1).
// Reads OPT.KBATTER and WORK.PANGLE. Worker threads: yes.
double vertical_node_spacing(int ig, double h);
// Whether the vertical spacing hv of nodes h apart along the pile advances
// down the pile: a finite number above the rounding of h (a horizontal pile,
// whose cosine is the rounding of zero, does not advance). Worker threads: yes.
bool node_spacing_advances(double h, double hv);

}  // namespace karvo
