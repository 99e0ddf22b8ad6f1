// Input tables: the model as the input data file gives it.
//
// Every value the input reader (runctl/readin*.cpp) takes from the file and
// that is not a working array of WORK lands here, in the units of the input;
// the conversion stage (runctl/convin.cpp) then converts the lengths, areas,
// stresses and unit weights in place. Later stages read these tables; none
// writes them except where its own routine header says so. Tables keep the
// index ranges of the file layout (1-based, entry 0 where a table starts at
// 0). Text tables hold blank-padded 80-character values.
//
// Sections of the file: 1 title, 2 options, 3 cap, 4 load cases,
// 5 combinations, 6/7 distributed-load and soil-movement sets (tables in WORK),
// 8 pile groups (tables in WORK), 9 pile properties, 10 cross sections,
// 11 soil layers, 12 p-y print requests, 13 user p-y curves, 14/15 lists of
// groups with generated curves (tables in WORK), 16/17 user axial and torque
// curves, 18-20 moment-curvature data, 21 reduction factors along depth,
// 22 soil-movement profile, 23 curve export settings.
#pragma once

#include "model/farray.h"

namespace karvo {

// Extents of the input tables: the limits of the model.
inline constexpr int MXCASE = 100;    // load cases
inline constexpr int MXCOMB = 100;    // load combinations
inline constexpr int MXCLD = 100;     // loads / distributed / movement entries per case
inline constexpr int MXFACT = 25;     // stiffness load levels and pushover factors per case
inline constexpr int MXCBM = 100;     // members per combination
inline constexpr int MXSETS = 2500;   // distributed-load and soil-movement sets
inline constexpr int MXSETP = 201;    // points of such a set
inline constexpr int MXPROP = 50;     // pile property sets
inline constexpr int MXPSEG = 20;     // segments of a property set
inline constexpr int MXSECT = 100;    // cross sections
inline constexpr int MXREB = 100;     // rebars, strands, extra values of a nonlinear section
inline constexpr int MXLAYIN = 20;    // input soil layers
inline constexpr int MXLYREC = 2;     // property records of a layer (top, bottom)
inline constexpr int MXLYVAL = 9;     // values of a layer property record
inline constexpr int MXPYPR = 50;     // p-y print requests
inline constexpr int MXPYDEF = 25;    // deflections of a print request
inline constexpr int MXPYSET = 50;    // user p-y sets
inline constexpr int MXPYCRV = 20;    // curves of a user p-y set
inline constexpr int MXPYPT = 49;     // points of a user p-y curve
inline constexpr int MXUCRV = 50;     // user axial / torque curves
inline constexpr int MXUPT = 50;      // points of a user axial / torque curve
inline constexpr int MXMCSET = 150;   // user moment-curvature sets
inline constexpr int MXMCN = 100;     // moment-curvature sets of the cross sections
inline constexpr int MXMCCRV = 25;    // curves of a moment-curvature set
inline constexpr int MXMCPT = 399;    // points of a moment-curvature curve
inline constexpr int MXRFSET = 100;   // sets of reduction factors along depth
inline constexpr int MXRFPT = 50;     // points of such a set
inline constexpr int MXSMPT = 28;     // points of the soil-movement profile tables
inline constexpr int MXEXDEF = 25;    // user deflections of the curve export
inline constexpr int MXEXSEG = 1000;  // segments per pile of the curve export (bounds its size)
inline constexpr int NPSW = 29;       // print switches of the envelopes (1..25 read)
inline constexpr int NPRSW = 25;      // print switches of a case or combination

using text80 = ftext<80>;

struct input_tables {
  input_tables();
  input_tables(const input_tables&) = delete;
  input_tables& operator=(const input_tables&) = delete;

  // --- Section 1, title (reader) ---
  text80 TITLE;   // problem title, printed in the report headings
  text80 TITLE2;  // second title line, stored only

  // --- Section 3, pile cap (reader; lengths feet / metres, converted) ---
  double CAPLEN = 0, CAPWID = 0, CAPTHK = 0;  // cap length along Y, width along Z, thickness along X
  double CAPDEQ = 0;                          // equivalent diameter of the cap
  double CAPWRD = 0;  // cap width as read (converted), kept when the preparation widens CAPWID
  int IPASM = 0;    // passive resistance: 0 equivalent load, other equivalent springs (0 when absent)
  int NPASIN = 0;   // increments of the passive resistance (2 when absent)
  int IPASMD = 0;   // passive soil model: 0 soil data, 1 FHD from parameters, other FHD given
  double K50 = 0, FULT = 0, YMAX = 0;  // FHD model values of the passive resistance
  double PLX0 = 0, PLY0 = 0;           // plate mesh offsets
  int PLNX = 0, PLNY = 0;              // plate elements along x and y
  double PLE = 0, PLNU = 0;            // plate Young's modulus and Poisson's ratio

  // --- Section 4, load cases (reader); i = 1..100 ---
  int NLCASE = 0, KENVC = 0, KPRENC = 0, NPRENC = 0;  // count, envelope switch, print option, node interval
  ftable<int, 1> PSWENC;   // (29) envelope print switches of the cases, 1..25 read
  ftable<int, 2> LCICTL;   // (i, 7) integer controls: 3 threads, 4 loading, 5 cycles, 6/7 iteration limits
  ftable<double, 2> LCRCTL;  // (i, 4) tolerances cap / pile, load increment factor, minimum factor
  ftable<text80, 1> LCNAME;  // (i) case name
  ftable<int, 2> LCTYPE;   // (i, 7) 1 load type, 2 estimation option, 3/4 estimation controls, 7 axial DL at head
  ftable<int, 1> LCSPEC;   // (i) 0 concentrated loads, 1 specified point
  ftable<int, 1> LCPRTO, LCPRTN;    // (i) print option, node interval
  ftable<double, 1> LCSCALE;        // (i) load scale factor
  ftable<int, 1> LCALTT;            // (i) alternative tolerances switch
  ftable<double, 1> LCATOD, LCATOR; // (i) alternative cap tolerances, deflection / rotation
  ftable<int, 1> LCAXVR, LCSKIP, LCEIPR, LCPUSH;  // (i) axial variation, skip, previous EI, pushover
  ftable<int, 1> LCNPP;             // (i) pushover factors (second reading governs)
  ftable<int, 2> LCPRSW;            // (i, 25) print switches along the piles
  ftable<int, 1> NCLOAD;            // (i) concentrated loads
  // (i, n, 9) concentrated load n, its columns in the order of the input
  // record: 1 vertical load Px, 2 horizontal load Py, 3 moment Mz, 4 horizontal
  // load Pz, 5 moment My, 6 moment Mx (the three quantities of a plane model
  // first), 7..9 its point X, Y, Z (ft / m, converted).
  ftable<double, 3> CLOAD;
  ftable<int, 1> NDLOAD;            // (i) distributed-load entries
  ftable<int, 3> IDLOAD;            // (i, n, 7) 2 axes, 3/4/5 groups from / to / step, 6/7 sets Y / Z
  ftable<double, 3> RDLOAD;         // (i, n, 2) factors on the Y and Z sets
  ftable<int, 1> NSMOVE;            // (i) soil-movement entries
  ftable<int, 3> ISMOVE;            // (i, n, 7) as IDLOAD, naming soil-movement sets
  ftable<double, 3> RSMOVE;         // (i, n, 2) as RDLOAD
  ftable<int, 1> NFACT;             // (i) stiffness load levels
  ftable<double, 2> FACT;           // (i, 25) load levels of the stiffness estimation
  ftable<int, 2> ISPEC;             // (i, 6) specified point: 0 displacement, other load
  ftable<double, 2> SPECV;          // (i, 15) specified values; 13..15 point X, Y, Z (ft / m)
  ftable<double, 2> PFACT;          // (i, 25) pushover load factors
  ftable<int, 2> IPHOLD;            // (i, 8) pushover holds per component

  // --- Section 5, load combinations (reader); b = 1..100 ---
  int NLCOMB = 0, KENVB = 0, KPRENB = 0, NPRENB = 0;
  ftable<int, 1> PSWENB;            // (29) envelope print switches of the combinations
  ftable<int, 2> CBICTL;            // (b, 7) as LCICTL
  ftable<double, 2> CBRCTL;         // (b, 4) as LCRCTL
  ftable<text80, 1> CBNAME;         // (b) combination name
  ftable<double, 2> CBRF;           // (b, 2) reduction factors on bending, shear
  ftable<int, 1> NCBMEM;            // (b) members (second reading governs)
  ftable<int, 2> CBIPRT;            // (b, 3) print option, node interval, alternative tolerances
  ftable<double, 1> CBATOD, CBATOR; // (b) alternative tolerances
  ftable<int, 1> CBAXVR, CBSKIP, CBEIPR;  // (b) as LCAXVR, LCSKIP, LCEIPR
  ftable<int, 2> CBPRSW;            // (b, 25) print switches
  ftable<int, 2> CBCASE;            // (b, m) load case of member m
  ftable<double, 2> CBFACT;         // (b, m) load factor of member m

  // --- Sections 6 to 8: counts (tables in WORK) ---
  int NDLSET = 0;  // distributed-load sets (at most 2500)
  int NSMSET = 0;  // soil-movement sets (at most 2500)
  int NTBD2 = 0;   // pile groups of a 2-D model (at most 2500)
  int NTBD3 = 0;   // piles of a 3-D model (at most 2500)

  // --- Section 9, pile properties (reader); p = 1..50, j = 1..20 ---
  int NPPROP = 0;                   // property sets
  ftable<int, 1> PPNUM;             // (p) set number as written
  ftable<int, 1> NPSEG;             // (p) segments
  ftable<int, 1> NPINC;             // (p) increments along the pile (1..200 used)
  ftable<double, 1> PPLEN;          // (p) pile length (ft / m)
  ftable<int, 1> PPTYPE;            // (p) 1 driven pile, 2 drilled shaft
  ftable<double, 2> PSFROM;         // (p, 0:20) segment start from the head (ft / m); entry 0 = 0
  ftable<double, 2> PSTO;           // (p, j) segment end (ft / m)
  ftable<int, 2> IPSECT;            // (p, j) cross section of segment j

  // --- Section 10, cross sections (reader); s = 1..100, j = 1..100 ---
  int NSECT = 0;                    // cross sections
  ftable<int, 2> SECI;              // (s, 10) 1 number, 2 shape, 3 tapered, 4 nonlinear, 5..9 AISC, 10 moment capacity
  ftable<text80, 1> SECNAM;         // (s) section name
  ftable<double, 2> SECA;           // (s, 43) 1..18 top, 19..36 bottom, 37..43 further (in / mm)
  ftable<text80, 1> SECAIS;         // (s) AISC section name
  ftable<int, 2> ISEC;              // (s, 36) integer data of a nonlinear section
  ftable<double, 2> SECB;           // (s, 38) dimensions and materials of a nonlinear section
  ftable<text80, 1> SECEMB;         // (s) embedded steel section name
  ftable<int, 2> IREB;              // (s, j) rebar integer (not used)
  ftable<double, 2> REBA, REBD;     // (s, j) rebar area, diameter
  ftable<double, 3> REBC;           // (s, 2, j) rebar y, z
  ftable<int, 2> ISTR;              // (s, j) strand integer (not used)
  ftable<double, 2> STRA, STRD;     // (s, j) strand area, diameter
  ftable<double, 3> STRC;           // (s, 2, j) strand y, z
  ftable<double, 2> SECLST;         // (s, j) extra list (not used further)

  // --- Section 11, soil layers (reader); i = 1..20 ---
  int NLAYIN = 0;                   // soil layers
  ftable<int, 1> LYSOIL;            // (i) soil model code 1..14
  ftable<double, 1> LYTOP, LYBOT;   // (i) top and bottom depth (ft / m)
  ftable<int, 1> NLYREC;            // (i) property records, 1 or 2
  ftable<int, 1> NLYVAL;            // (i) values per record, up to 9
  ftable<double, 3> LYPROP;         // (i, k, 9) 1 unit weight (pcf), 2 cohesion (psf), 3 phi (deg), 4 k,
                                    // 5 Er, 6 e50 / krm, 7 J / RQD, 8 side friction (psf), 9 tip (psf)

  // --- Section 12, p-y print requests (reader, KPYOP = 1); n = 1..50 ---
  int NPYPRT = 0;                   // requests
  ftable<int, 1> IPYPIL;            // (n) pile group
  ftable<double, 2> PYPRT;          // (n, 0:25) 0 depth (ft / m), 1.. deflections
  ftable<int, 1> NPYDEF;            // (n) deflections given (0: the model's own)

  // --- Section 13, user p-y curves (reader, KPYUSR = 1); i = 1..50, j = 1..20 ---
  int NPYSET = 0;                   // sets
  ftable<int, 1> PYSID;             // (i) set number as written
  ftable<int, 2> NPYRAW;            // (i, 0:20) 0 curves of the set, j points of curve j (<= 49)
  ftable<double, 3> PYRAW1;         // (i, j, 0:49) 0 depth (ft / m), k p of point k
  ftable<double, 3> PYRAW2;         // (i, j, 0:49) k y of point k

  // --- Sections 14, 15: list lengths (lists LSLIST, TRLIST in WORK) ---
  int NGENAX = 0;  // groups with generated axial curves
  int NGENTR = 0;  // groups with generated torque-rotation curves

  // --- Sections 16, 17: user axial and torque curves (reader); u = 1..50 ---
  int NLSUSR = 0;
  ftable<int, 1> LSUNP;             // (u) points
  ftable<double, 2> LSUL, LSUD;     // (u, k) load, settlement
  int NTRUSR = 0;
  ftable<int, 1> TRUNP;             // (u) points
  ftable<double, 2> TRUT, TRUA;     // (u, k) torque, rotation

  // --- Section 18, user moment-curvature sets (reader); i = 1..150, j = 1..25 ---
  int NMCSET = 0;
  ftable<int, 1> MCSID;             // (i) set number as written
  ftable<int, 2> NMCCRV;            // (i, 0:25) 0 curves, j points of curve j (<= 399)
  ftable<double, 3> MCMOM;          // (i, j, 0:399) 0 axial load, k moment
  ftable<double, 3> MCCUR;          // (i, j, 0:399) k curvature

  // --- Section 19, moment-curvature curves of the cross sections (reader); i = 1..100 ---
  int NMCN = 0;
  ftable<int, 1> MCNID, MCNID2;       // (i) set number as written, first / second axis
  ftable<int, 2> NMCNC, NMCNC2;       // (i, 0:25) 0 curves, j points
  ftable<double, 2> MCNA, MCNB;       // (i, j) axial load, second value, first axis
  ftable<double, 2> MCNA2, MCNB2;     // (i, j) the same, second axis
  ftable<double, 3> MCNP1, MCNP2;     // (i, j, 0:399) moment (0: extra value), curvature, first axis
  ftable<double, 3> MCNQ1, MCNQ2;     // (i, j, 0:399) the same, second axis

  // --- Section 20, moment-curvature curves with branch points (reader) ---
  int NMCX = 0;
  ftable<int, 1> MCXID, MCXID2;
  ftable<int, 2> NMCXC, NMCXC2;       // (i, 0:25)
  ftable<double, 2> MCXA, MCXB, MCXA2, MCXB2;  // (i, j)
  ftable<int, 2> IMCXA, IMCXB;        // (i, j) last points of the first and second branch
  ftable<int, 2> IMCXA2, IMCXB2;      // (i, j) the same, second axis
  ftable<double, 3> MCXP1, MCXP2;     // (i, j, 0:399)
  ftable<double, 3> MCXQ1, MCXQ2;     // (i, j, 0:399)

  // --- Section 21, reduction factors along depth (reader, KRFDEP = 1); s = 1..100 ---
  int NRFSET = 0;
  ftable<int, 1> RFSID;             // (s) set number as written
  ftable<int, 1> NRFPT;             // (s) points (<= 50)
  ftable<double, 2> RFDEP, RFP, RFY;  // (s, p) depth (ft / m), p-multiplier, y-multiplier

  // --- Section 22, soil-movement profile (reader, ISMPROF = 1); j = 1..28 (25 used) ---
  int NSMPT = 0;                    // points (0: no profile)
  ftable<double, 1> SMPDEP, SMPY, SMPZ;  // (j) depth (ft / m), movement in Y and Z
  ftable<double, 1> SMPBY, SMPBZ;   // (j) movements as read, unscaled
  ftable<double, 1> SMPCY, SMPCZ;   // (j) movements of the current case (analysis control scales)

  // --- Section 23, curve export settings (reader, IEXPRT = 1) ---
  int NEXINC = 0;                   // divisions of each pile (NEXINC + 1 stations)
  int KEXDEF = 0;                   // 1: user deflections follow
  int NEXDEF = 0;                   // user deflections (<= 25)
  ftable<double, 1> EXPDEF;         // (k) user deflections

  // Restores the load-time state: every table zero, every text blank.
  void reset();
};

extern input_tables INPUT;

}  // namespace karvo
