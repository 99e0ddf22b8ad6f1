// Soil services: pile section properties at a point, soil values at a depth,
// node coordinates, the p-y evaluation of a pile, the clay parameter defaults
// and the soil movement at the nodes.
//
// Every routine here may run on the worker threads of the parallel force and
// stiffness sums over pile groups (one whole pile per thread) unless its
// comment says otherwise. They read the prepared model (PREP), the working
// storage (WORK), the input tables (INPUT) and the p-y state (PYST); a worker
// writes only the per-group entries of the pile it evaluates.
#pragma once

#include <cmath>
#include <string>
#include <vector>

namespace karvo {

// ---------------------------------------------------------------------------
// Node arrays of the p-y evaluation: one value per node, indexed 1 to NINC+1
// from the pile head (node 1). A view on the caller's storage (no allocation);
// every index is checked in the test build.
struct node_view {
  double* base = nullptr;  // element of node 1
  int n = 0;               // nodes in the view
  double& operator()(int i) const;
};

// ---------------------------------------------------------------------------
// Pile section properties at a point. g pile group, p its property set, x a
// coordinate along the pile axis of the kind of XHEAD(g) (the local position
// is x - XHEAD(g)). Linear between the top and bottom values of the section;
// above the first section the top value of section 1, below the last the
// bottom value of the last. Read only (the sentinel slot is written once by
// PREP.set_section_sentinels before any loop).
double PDIAM(int g, int p, double x);   // diameter; a result below 1.0E-5 gives DIATOP(p, n)
double PINERZ(int g, int p, double x);  // moment of inertia about z
double PINERY(int g, int p, double x);  // moment of inertia about y
double PAREA(int g, int p, double x);   // area
double PGJ(int g, int p, double x);     // torsional stiffness
double PMN(int g, int p, double x);     // nominal moment capacity
double PVN(int g, int p, double x);     // nominal shear capacity
double PMNZ(int g, int p, double x);    // nominal moment capacity about z
double PPROP10(int g, int p, double x); // shear capacity, first direction
double PMNY(int g, int p, double x);    // nominal moment capacity about y
double PPROP12(int g, int p, double x); // shear capacity, second direction
double PPHZ(int g, int p, double x);    // curvature at the nominal moment about z
double PPHY(int g, int p, double x);    // curvature at the nominal moment about y
double PEIZ(int g, int p, double x);    // bending stiffness about z
double PEIY(int g, int p, double x);    // bending stiffness about y
// One value per section, the section found by its bottom (upper section at a boundary).
double PCFIBZ(int g, int p, double x);
double PCFIBY(int g, int p, double x);
int PSHAPE(int g, int p, double x);
int PNONL(int g, int p, double x);
// One value per section, the section found by its top (lower section at a boundary).
double PEMOD(int g, int p, double x);
int PIMPHZ(int g, int p, double x);
int PIMPHY(int g, int p, double x);
int PIMNDAT(int g, int p, double x);

// ---------------------------------------------------------------------------
// Soil values at a vertical coordinate z. The lookups with a status argument
// report a depth below their table: the four-line warning (results report and,
// but for the average cohesion, runtime log), status 22 to 27, result 0; the
// caller tests the status and returns at once. The status is never cleared.
//
// A depth at most SOIL_BELOW_LAST below the last point of its table (a
// single-precision 1.0E-8 in the internal length unit) is still answered by
// the cohesion, friction angle, skin friction, tip resistance and unit weight
// lookups.
inline constexpr double SOIL_BELOW_LAST = double(1.0e-8f);
int SOILTYP(double z);                   // soil-model code of the layer at z, 0 outside
double GAMAVG(double z, int& status);    // average effective unit weight, surface to z (22)
double SKPY(double z);                   // p-y modulus k
double SKPYDEF(double z);                // k with a default from the cohesion
double SCOHES(double z, int& status);    // cohesion (23)
double SCOL8(double z);                  // rock column (weak rock: Er)
double SE50(double z);                   // strain at 50 % (weak rock: krm)
double SKRM(double z);                   // J column (weak rock: RQD)
double SJFACT(double z);                 // J factor (same column as SKRM)
double SCAVG(double z, int& status);     // average cohesion, surface to z (23)
double SPHI(double z, int& status);      // friction angle, radians (24)
double SFSMAX(double z, int& status);    // maximum unit skin friction (25)
double SQTMAX(double z, int& status);    // maximum unit tip resistance (26)
double SBPHI(double z, int& status);     // friction angle for the axial curves (27)
double HYPOT2(double a, double b);       // length of (a, b); components below 1.0E-24 count 0
double XNODEA(int g, int i);             // vertical coordinate of node i (i < 1 extrapolated)

// A node on a layer boundary. A node's depth is a sum of increments, so a
// node meant to lie on a boundary (a round boundary on a round increment,
// or its twin in the other unit system) lies a few units of round-off above
// or below it, and exact comparisons would put it in either layer. A node
// within NODE_ON_BOUNDARY of its pile's length (along the axis) of a layer
// boundary lies on it: node_depth returns the boundary's depth for it, and
// every node-to-layer assignment and soil lookup then applies its rule for
// a depth on a boundary. In every layer walk (both models, the cap member,
// the equivalent depths) a node on a boundary is the first node of the
// layer below, and a tip on a boundary the last node of the layer above.
inline constexpr double NODE_ON_BOUNDARY = 1.0e-9;
// Whether a node at depth x lies on the depth b by that rule: within tol
// (>= 0, NODE_ON_BOUNDARY times the pile length) of it. The same rule
// places a node on the depth of a user p-y curve.
inline bool lies_on(double x, double b, double tol) { return std::fabs(x - b) <= tol; }
// The depth of node x: the layer top or bottom of the working layer table
// nearest x when within tol (>= 0, a length) of it, else x itself.
double node_depth(double x, double tol);
double XNODEB(int g, int i);             // coordinate of node i along the pile axis

// ---------------------------------------------------------------------------
// Clay parameter defaults (pure functions). cu in psi (iu = 1) or kPa (iu = 2).
// k of stiff clay; written only for iu 1 or 2 and kload 0 or 1.
void KSTCLAY(double cu, double& k, int iu, int kload);
// e50 of stiff clay; written only for iu 1 or 2.
void E50STCL(double cu, double& e50, int iu);
// e50 of clay in general; always written (0.001 outside English and SI).
void E50CLAY(double cu, double& e50, int isoil, int iu);

// ---------------------------------------------------------------------------
// Coefficients of the stiff-clay-below-free-water criterion (Reese, Cox and
// Koop 1975) at the ratio r = (xq - XGSURF(ig)) / d of depth to diameter: As
// (static) and Ac (cyclic). d = PDIAM(ig, ityp, xq); the ...2 forms take d from
// the caller. XGSURF(ig) must hold the absolute ground level (inside PYSOIL).
double ASTIFF(int ig, int ityp, double xq);
double ACSTIFF(int ig, int ityp, double xq);
double ASTIFF2(int ig, int ityp, double xq, double d);
double ACSTIFF2(int ig, int ityp, double xq, double d);

// Coefficient tables of the sand criterion (Reese, Cox and Koop 1974) over
// x/b (SANDXB): A and B, static and cyclic. Ten values each.
extern const double SANDXB[10], SANDAS[10], SANDBS[10], SANDAC[10], SANDBC[10];

struct eqdepth_args;
// Fills the equivalent-depth values of the friction soils (sand, API sand,
// silt) at a node: cohesion c, average unit weight gam, friction angle phi,
// alpha = phi/2, beta, Ka, depth zn below the ground; K0 = 0.4,
// t = tan^2(beta) and the x/b abscissae SANDXB.
void friction_eq_args(eqdepth_args& eq, double c, double gam, double phi, double alpha,
                      double beta, double ka, double zn);
// Value of the 10-point table V over the abscissae XB at the ratio
// r = (xg - XGSURF(IG)) / b, b = PDIAM(IG, ITYP, xg) (ABTAB) or bw (ABTAB2);
// the first and last segments are extended beyond the table.
double ABTAB(int IG, int ITYP, double xg, const double* V, const double* XB);
double ABTAB2(int IG, int ITYP, double xg, double bw, const double* V, const double* XB);
// Default initial modulus k of sand from the friction angle phi (radians) and
// the unit weight gam; written for iu 1 (pci) or 2 (kN/m3) only.
void KAPISD(double phi, double gam, double& k, int iu);
// Default p-y modulus k of silt (c-phi soil): a cohesive part by the clay
// classes (iu 1 or 2, kload 0 or 1) replacing k, plus a frictional part by
// the friction angle and unit weight (iu 1 or 2).
void KSILT(double gam, double cu, double phi, double& k, int iu, int kload);

// ---------------------------------------------------------------------------
// Estimated soil parameters for the input echo and the axial curves (pure
// functions). code is the soil-model code of the layer.
// k: k1 = k2 = kin when kin > 0 (kest = 0); otherwise kest = 1 and k1 (and,
// with ktwo = 1, the cyclic k2) are estimated where the code has a rule.
void KECHO(double cu, double phi, double gam, double kin, double& k1, double& k2, int iu,
           int code, int& kest, int& ktwo);
// e50: e50in when positive (eest = 0); otherwise eest = 1 and the clay table
// of the code (soft clays and silt, stiff clays), else e50in.
void E50EST(double cu, double e50in, double& e50, int iu, int code, int& eest);
// e50 at the pile tip by the table of the code (e50 unchanged for other codes).
void E50AXL(double cu, double& e50, int code, int iu);
// The friction-angle fit of the API sand: the same as KAPISD.
void KAPIEST(double phi, double gam, double& k, int iu);

// ---------------------------------------------------------------------------
// Soil movement at the nodes of group ig from the projected profile SMGDEP,
// SMGMVY / SMGMVZ (NSMPT points): v(i), i = 1..NINC+1, is written for every node
// (never past the length of v).
void SMPRFY(int ig, const node_view& v);
void SMPRFZ(int ig, const node_view& v);

// A global horizontal vector (vy along Y, vz along Z) in the lateral axes of
// the pile of group g: three-dimensional model, with the group's angles
// ALPHA, BETA (pi/2 vertical) and THETA, u = vy cos(ALPHA) + vz sin(ALPHA),
// w = vz cos(ALPHA) - vy sin(ALPHA), ly = u sin(BETA) cos(THETA) + w sin(THETA),
// lz = w cos(THETA) - u sin(BETA) sin(THETA); plane model (NDIM = 2),
// ly = vy cos(PANGLE) and lz = 0. Reads WORK and OPT.NDIM only.
void pile_lateral_axes(int g, double vy, double vz, double& ly, double& lz);

// SMPROFP (ig): projects the current-step soil-movement profile (SMPDEP,
// SMPY, SMPZ; NSMPT points) onto pile group ig: SMGDEP(ig, i) the depth as
// given, SMGMVY / SMGMVZ(ig, i) the movement in the pile's lateral axes.
// Stores pi into RUN.PI; with NSMPT = 0 changes nothing else. Called by the
// lateral pile solutions before they read the profile; a worker writes only
// the rows of its own group.
void SMPROFP(int ig);

// ---------------------------------------------------------------------------
// p-y evaluation of one pile (see pyframe.h for the generators). ITYP the
// pile's property set, ISTAT the run status, IG the group whose nodes and
// per-group values are used, IGM the group whose multipliers apply in curve
// mode. Node arrays 1..NINC(ITYP)+1. The caller clears ESNODE before its first
// call and tests ISTAT afterwards.
void PYSOIL(int ITYP, int& ISTAT, int IG, int IGM, const node_view& YNODE, const node_view& ESNODE,
            const node_view& YSNOD1, const node_view& YSNOD2, const node_view& PMNODE,
            const node_view& PNODE);

// Depth factors of group IG at the vertical coordinate x: set receives
// IRFLSET(IG); pf and yf the p- and y-factors (1 outside the set's depths).
void RFDEPTH(int IG, int& set, double x, double& pf, double& yf);

// ---------------------------------------------------------------------------
// Reductions for closely spaced piles (main thread only, outside the parallel
// sums). s: +1.0 for movement in the positive direction, -1.0 in the negative
// one (any other value counts by its sign). CSFACY writes PFACY(g) (mean over
// the group's piles of the product of the pair factors) and YFACY(g) = 1 for
// g = 1..NPILE, and YHEAD(g) = YCOOR(g) of every group with piles; CSFACZ
// writes PFACZ and YFACZ likewise for movement along Z (3-D models). A group
// without piles keeps 1. kwarn: write the warning of piles standing at one
// place (the preparation; the group analysis, which repeats the estimate at
// every cap state, passes false). Returns 0, or ST_CSFAC_TOO_MANY_PILES (all
// multipliers 1, warning written) when the model has more than 2500
// individual piles.
int CSFACY(const double& s, bool kwarn = true);
int CSFACZ(const double& s, bool kwarn = true);

// ---------------------------------------------------------------------------
// User-defined p-y curves of a whole pile: the springs of group IG from its
// user set |IPYCRV(IG)|, by interpolation in the curves' deflections and
// depths. Arrays in the 207-slot layout of the pile solutions (pile head in
// slot 4; the views start at slot 1); slots 4..NINC+4 are evaluated. Sets
// IERRG = 5 (and keeps the "DO NOT EXTEND" message for the group) when a node
// lies deeper than the deepest curve. Worker threads, one pile each.
void PYUSER(int IG, const node_view& YNODE, const node_view& ESNODE, const node_view& YSNOD1,
            const node_view& YSNOD2, const node_view& PMNODE, const node_view& PNODE);

// ---------------------------------------------------------------------------
// Worker statuses and messages of a parallel loop over pile groups.
//
// A pile solution on a worker thread may set a status and may write warning
// lines. So that the result does not depend on the thread schedule, the loop
// keeps both per pile group and merges them after the loop in group order:
//   worker_begin(ngroups);                        // main thread, before the loop
//   #pragma omp parallel for ...
//   for g: { worker_scope s(g); ... solve ...; worker_status(g) = st; }
//   int st = worker_merge_status();               // lowest failing group wins
//   worker_flush();                               // write the kept lines, group order
// Outside a worker_scope, worker_block writes its lines at once.
void worker_begin(int ngroups);
int& worker_status(int g);
int worker_merge_status();
void worker_flush();
// Marks the calling thread as solving group g (restores the previous mark on exit).
class worker_scope {
 public:
  explicit worker_scope(int g);
  ~worker_scope();
  worker_scope(const worker_scope&) = delete;
  worker_scope& operator=(const worker_scope&) = delete;

 private:
  int prev_;
};
// Writes the lines as one block on channel lu, or keeps them for the group
// of the calling worker_scope. Within a load case a warning block that the
// results report or the runtime log already holds from the case is counted
// instead of written again (see warnings_case_begin).
void worker_block(int lu, const std::vector<std::string>& lines);
// A warning of the results report that refuses the attempt of a load step (a
// pile solution that did not close, user p-y curves too short): written as
// worker_block(LURES, lines) writes it, except while a cap equilibrium steps
// its load (held_by_attempt, model/reportstate.h): then the block is kept in
// FAILED_STEP, as what the attempts after the last accepted step met, and
// not written above the tables of a state it does not belong to. Any thread,
// like worker_block.
void attempt_block(const std::vector<std::string>& lines);

// Repeated warnings of a load case. Between warnings_case_begin and
// warnings_case_end a block written through worker_block (at once on the
// main thread, or by worker_flush in group order) to the results report or
// the runtime log that holds a warning line and is identical to one already
// written there in the case is counted, not written: an iteration that
// fails the same way at every pass writes its warning once. The first
// occurrence is written where it always was. warnings_case_end writes, for
// each warning met more than once, an empty line and its count line
//   "     ** WARNING **  THE WARNING ABOVE OCCURRED" I10 " TIMES IN THIS CASE: " name
// (name: the warning's first line of text, without its mark) on the same
// channel, in the order the warnings were first written, and stops the
// counting. Main thread only, outside the parallel loops.
void warnings_case_begin();
void warnings_case_end();

}  // namespace karvo
