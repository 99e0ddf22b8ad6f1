// Axial load transfer: the soil-spring rules that every axial and torsional
// curve generator shares (t-z shapes for side friction, q-w curves for the
// tip, default unit side friction and tip capacities, reading a curve), and
// the estimated unit side friction and tip resistance of the soil table.
//
// Units are internal: inches, pounds and psi (English and generic systems),
// metres, kilonewtons and kPa (SI). The generic system holds inches and
// pounds, so every rule that picks a grid, a factor or a depth conversion by
// the unit system treats it as English.
//
// The rules read the prepared model (soil lookups) and write only their
// outputs; they keep no state and may run on any thread.
#pragma once

#include <array>

namespace karvo {

inline constexpr int NTZPT = 10;   // points of a t-z or q-w curve, (0, 0) first
inline constexpr int MXTZROW = 50; // rows of the t-z curve tables (1..10 used)

// ---------------------------------------------------------------------------
// t-z curve tables of one pile: column I (1..ncol) holds curve I, rows 1..50.
// A view on the caller's storage of 50 * ncol reals (no allocation), column I
// contiguous; every index is checked in the test build.
struct tz_table {
  double* base = nullptr;
  int ncol = 0;
  double& operator()(int k, int i) const;
};
// Per-curve values (t_max, phi in degrees) on the caller's storage, 1..n.
struct tz_values {
  double* base = nullptr;
  int n = 0;
  double& operator()(int i) const;
};

// A q-w tip curve: point k = 1..10 (tip movement w, tip load q), (0, 0) first.
struct qw_curve {
  std::array<double, NTZPT> wv{}, qv{};
  double& w(int k);
  double& q(int k);
  double w(int k) const;
  double q(int k) const;
};

// The accessors are inline: the curve marches read them in their innermost loops.
inline double& tz_table::operator()(int k, int i) const {
#ifdef KARVO_BOUNDS_CHECK
  if (!base || k < 1 || k > MXTZROW || i < 1 || i > ncol) __builtin_trap();
#endif
  return base[static_cast<long>(i - 1) * MXTZROW + (k - 1)];
}
inline double& tz_values::operator()(int i) const {
#ifdef KARVO_BOUNDS_CHECK
  if (!base || i < 1 || i > n) __builtin_trap();
#endif
  return base[i - 1];
}
inline int qw_slot(int k) {
#ifdef KARVO_BOUNDS_CHECK
  if (k < 1 || k > NTZPT) __builtin_trap();
#endif
  return k - 1;
}
inline double& qw_curve::w(int k) { return wv[std::size_t(qw_slot(k))]; }
inline double& qw_curve::q(int k) { return qv[std::size_t(qw_slot(k))]; }
inline double qw_curve::w(int k) const { return wv[std::size_t(qw_slot(k))]; }
inline double qw_curve::q(int k) const { return qv[std::size_t(qw_slot(k))]; }

// ---------------------------------------------------------------------------
// The five t-z shapes. Each fills rows 1..10 of column I of the movement
// table Z and the unit side friction table T from the capacity TMAX(I).
//   D: pile diameter (length, > 0 for a meaningful grid).
// O'Neill and Reese (1999) for drilled shafts in clay and sand, the API
// RP 2A curve for driven piles in user-curve and elastic soils, Coyle and
// Reese (1966) for driven piles in clay, Coyle and Sulaiman (1967) hyperbola
// for driven piles in sand.
void TZDSCL(int I, double D, const tz_table& T, const tz_table& Z, const tz_values& TMAX);
void TZDSSD(int I, double D, const tz_table& T, const tz_table& Z, const tz_values& TMAX);
void TZAPI(int I, double D, const tz_table& T, const tz_table& Z, const tz_values& TMAX);
void TZDRCL(int I, const tz_table& T, const tz_table& Z, const tz_values& TMAX);
// Writes 0.001 into TMAX(I) when it is not above 1.0E-15. PHI(I) in degrees.
void TZDRSD(int I, const tz_table& T, const tz_table& Z, const tz_values& TMAX,
            const tz_values& PHI);

// Shape of the t-z curve I by pile type (1 driven, 2 drilled) and soil code;
// phi in degrees (PHI(I)), D the diameter.
void TZSHAPE(int iptype, int isoil, double D, int I, const tz_table& T, const tz_table& Z,
             const tz_values& TMAX, const tz_values& PHI);

// Unit side friction capacity t_max at the vertical coordinate z.
//   zground: ground coordinate of the pile (XHEAD + GROUND);
//   isoil: soil code at z (0 = no soil); iptype: 1 driven, 2 drilled;
//   pangle: inclination of the pile from the vertical (radians);
//   kbatter: 1 = batter term of driven piles in sand;
//   istat: run status (22 to 27 from a failing lookup; then the result is 0).
double TZFMAX(double z, double zground, int isoil, int iptype, double pangle, int kbatter,
              int& istat);

// Tip soil code: the code of the first layer whose bottom lies below zt, the
// last layer's code when none does, 0 without layers.
int TIPSOIL(double zt);

// Tip capacity at the tip coordinate zt.
//   isoil (in/out): tip soil code; becomes 3 when the tip is clay-like by its
//     values (cu > 0.1 and phi < 1.0E-4);
//   area: tip area; elen: embedded length; iptype: 1 driven, 2 drilled;
//   qt (out): tip capacity (force); eps50 (out): strain at 50 % at the tip;
//   istat: run status (22 to 27 from a failing lookup).
void QWCAP(double zt, int& isoil, double area, double elen, int iptype, double& qt, double& eps50,
           int& istat);

// Tip curve. isoil the tip code as left by QWCAP; d1 the diameter at the top
// of the first section, dt at the top of the last; phit the curve angle of the
// last node (degrees). A driven tip in clay-like soil (not code 5) with
// |eps50| < 1.0E-14 sets istat = code_e50, with |qt| < 1.0E-14 istat = code_coh,
// and returns with the curve unfilled (the caller writes the warning).
void QWCURVE(int isoil, int iptype, double qt, double d1, double dt, double eps50, double phit,
             qw_curve& c, int code_e50, int code_coh, int& istat);

// Reading the curves.
// t on curve I at the movement w (flat beyond point 10).
double tz_at(const tz_table& T, const tz_table& Z, int I, double w);
// t at the coordinate z and movement w between ncurv curves at the coordinates
// zc(1..ncurv), ascending: 0 above the first, the deepest at or below it.
double tz_between(const tz_table& T, const tz_table& Z, const tz_values& zc, int ncurv, double z,
                  double w);
// The same for coordinates zc that never decrease (the caller knows): the
// pair of curves around z found by bisection, the same pair and value as
// tz_between gives; a guess i that is the pair's first curve (zc(i) <= z <
// zc(i + 1)) is taken without the search.
double tz_between_ascending(const tz_table& T, const tz_table& Z, const tz_values& zc, int ncurv,
                            double z, double w, int guess = 0);
// Whether the coordinates v(1..n) never decrease (none not a number): then
// tz_between_ascending may read between curves at those coordinates.
bool never_decreasing(const tz_values& v, int n);
// Q at the tip movement w (the last segment extended beyond point 10).
double qw_at(const qw_curve& c, double w);

// ---------------------------------------------------------------------------
// Generated curves of a pile property ip placed at pile group IG (its head
// coordinate XHEAD, ground distance GROUND and inclination PANGLE), one
// branch per pass: KPASS 1 pull-out (negative rotation), 2 compression
// (positive rotation); JCURVE the number of the generated curve (headings).
// Each returns NBRPT = 9 values per branch in increasing order and NCAP, the
// number of elements whose iteration reached its bound of 100 repetitions
// (the last values kept; the caller warns). status: run status, 0 on entry;
// lookups 22 to 27, LSCURV 32/33, TRCURV 34/35; outputs incomplete then.
//
// LSCURV: pile-head loads LDHEAD and movements MVHEAD for the assumed tip
// movements; writes row ip of LSTOPW, LSTOPL, LSTIPW, LSTIPL (points 1..9 in
// pass 1, negated, 11..19 in pass 2) and its report lines.
void LSCURV(int ip, int KPASS, int JCURVE, int IG, int& status, int& NBRPT,
            std::array<double, 9>& LDHEAD, std::array<double, 9>& MVHEAD, int& NCAP);
// LSCURV in two parts, for a generation over many groups on worker threads:
// ls_pass computes one pass with its report lines and may run on any thread
// (it reads the prepared model and writes only its outputs); store_ls_tables
// writes the pass into row ip of the 19-point tables, which the groups of one
// property share (caller's thread, in curve order). ls_pass returns true when
// the pass completed (status 0 on return).
struct ls_steps {
  std::array<double, 9> ld{}, mv{};      // head loads and movements of the nine steps
  std::array<double, 9> tipw{}, tipq{};  // assumed tip movements and the tip loads
};
bool ls_pass(int ip, int KPASS, int JCURVE, int IG, int& status, ls_steps& s, int& NCAP);
void store_ls_tables(int ip, int KPASS, const ls_steps& s);
// TRCURV: pile-head torques TQHEAD and rotations ROTHEAD (radians) for the
// assumed tip rotations; both passes return the same values. Three-
// dimensional models only.
void TRCURV(int IPROP, int KPASS, int JCURVE, int IG, int& ISTAT, int& NBRPT,
            std::array<double, 9>& TQHEAD, std::array<double, 9>& ROTHEAD, int& NCAP);

// Curve export blocks of pile group IG: t-z springs (kind 2) and torsional
// springs (kind 3), 19 points per station; ISTAT in/out (lookups 22 to 27,
// the tip's 32 and 33 in WRTZPLT). Main thread, after the analysis.
void WRTZPLT(int IG, int& ISTAT);
void WRTQPLT(int IG, int& ISTAT);

// ---------------------------------------------------------------------------
// Estimated ultimate unit side friction and tip resistance at the vertical
// coordinate XD of the soil table, for soil code KSOIL: KFEST = 1 when the side
// values FSDRV (driven) and FSDRL (drilled) are estimates, KQEST = 1 when the
// tip values QTDRV and QTDRL are. ISTAT: run status from a failing lookup.
void ESTFRIC(int KSOIL, double XD, int& KFEST, double& FSDRV, double& FSDRL, int& KQEST,
             double& QTDRV, double& QTDRL, int& ISTAT);


// ---------------------------------------------------------------------------
// Run-time axial model of one pile: t-z springs at its nodes, a q-w spring at
// its tip, and the tip movement whose march up the pile (Coyle and Reese,
// 1966, load-transfer method) reproduces the axial displacement of the head.

inline constexpr int MXTZN = 212;  // node curves of the work area (nodes 1..NINC+1)
inline constexpr int MXSPX = 250;  // entries of the section lists (2 per section)

// Work area of the model, owned by the caller: one per thread, filled by
// TZPILE, QWPILE and AXDIST in that order for one pile; nothing survives
// between piles. About 180 KB: keep it in per-thread storage, not on a
// small stack.
struct axial_work {
  double TZZ[MXTZROW * MXTZN];  // column k: movements of the t-z curve of node k
  double TZT[MXTZROW * MXTZN];  // column k: unit side resistances of that curve
  int TZNPT[MXTZN];             // (k-1) points of the curve of node k: 10
  double TZMAX[MXTZN];          // (k-1) ultimate unit side friction of node k
  double TZPHI[MXTZN];          // (k-1) friction angle of node k, degrees (0 without soil)
  double XTZ[MXTZN];            // (k-1) vertical coordinate of node k
  double SPX[MXSPX];            // (e-1) section list: 2s-1 top, 2s bottom of section s (distance)
  double SPEA[MXSPX];           // (e-1) axial rigidity E A at those ends
  double SPPER[MXSPX];          // (e-1) perimeter at those ends
  double SPDIA[MXSPX];          // (e-1) diameter at those ends
  qw_curve QW;                  // tip curve: movements QWW, loads QWQ, points 1..10
  int NTZ = 0;                  // node curves built: NINC + 1
  int NSP = 0;                  // section list entries: 2 NSECP
  bool XASC = false;            // XTZ(1..NTZ) never decreases: curves read by bisection

  tz_table T() { return {TZT, MXTZN}; }
  tz_table Z() { return {TZZ, MXTZN}; }
  tz_values TMAX() { return {TZMAX, MXTZN}; }
  tz_values PHI() { return {TZPHI, MXTZN}; }
  tz_values X() { return {XTZ, NTZ}; }
};

// Node curves of the pile of group IG (property IP = IPROP(IG)): section
// lists, node coordinates XHEAD + (k - 1) HV (HV the vertical increment, the
// pile's inclination counted when KBATTER = 1), and per node the capacity by
// TZFMAX (0 above the ground or without soil), 1.0E-6 at nodes 1 and 2 when
// they lie in the soil, the angle SBPHI in degrees, and the shape TZSHAPE
// with the diameter at the top of the first section. ISTAT: run status, a
// failing soil lookup (22 to 27) ends the call with it.
void TZPILE(int IG, int IP, int& ISTAT, axial_work& W);
// Tip curve of that pile: tip area 1.0E-4 in pull-out (UAXH < 0), else the
// area at the bottom of the last section; capacity from the given unit tip
// resistance, else 9 cu A in the clay group (codes 0-3, 10, 13, 14), the
// bearing-factor default elsewhere (codes 5, 6, 9, 11 taking 9 cu A), and
// the q-w curve of the pile type. A driven tip in clay-like soil without
// eps50 sets ISTAT = 32, without capacity 33, each with its warning lines to
// the results and runtime files (kept with the pile's group).
void QWPILE(int IG, int IP, double UAXH, int& ISTAT, axial_work& W);
// Axial movement DAX and force PAX (slots 4..NINC+4 written, indexed by slot,
// MXNOD + 1 entries) for the head displacement UAXH, by a search for the tip
// movement that starts in the 19-point table of property IP (LSTOPW,
// LSTIPW); beyond either end of the table the end's tip movement is marched
// once. Converged when the head movement is within 1.0E-4 |UAXH| (1.0E-3
// after ten updates); after 25 updates it raises IERRG code 4 and keeps the
// last march. A segment whose middle movement has not settled after 100
// repetitions keeps its last values. Either event writes one warning record
// to the message buffer file while KWBUF = 1.
void AXDIST(int IG, int IP, double UAXH, double* DAX, double* PAX, axial_work& W);

}  // namespace karvo
