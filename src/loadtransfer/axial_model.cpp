// Run-time axial model of one pile: node t-z curves (TZPILE), the tip q-w
// curve (QWPILE) and the search for the tip movement whose march up the pile
// reproduces the head displacement (AXDIST).
//
// The march is the load-transfer method of Coyle and Reese (1966): from the
// tip up, each segment adds the side friction of its middle movement and
// shortens elastically under the mean of its end forces.
//
// Threads: every routine runs inside the parallel force and stiffness loops,
// one pile per call. They read the model, write only the caller's work area
// and output arrays, raise IERRG atomically and keep their warning lines with
// the pile's group (worker_block). No allocation on the normal path, no static
// state.
#include <cmath>
#include <string>
#include <vector>

#include "loadtransfer/axial_rules.h"
#include "loadtransfer/loadtransfer.h"
#include "model/casestate.h"
#include "model/files.h"
#include "model/options.h"
#include "model/pilestate.h"
#include "model/prepared.h"
#include "model/pystate.h"
#include "model/status.h"
#include "model/storage.h"
#include "runctl/format_items.h"
#include "soil/soil.h"

namespace karvo {

namespace {

constexpr int HEAD_SLOT = 4;                          // slot of node 1 in DAX / PAX
constexpr double DEG_PER_RAD = double(180.0f) / double(3.1416f);
constexpr double HEAD_TMAX = double(1.0e-6f);         // capacity of the two head nodes
constexpr double QT_GIVEN = 1.0e-10;                  // a tip capacity from this value on
constexpr double CU_CLAY = double(0.1f);              // a tip with more cohesion than this ...
constexpr double PHI_CLAY = 1.0e-4;                   // ... and a smaller angle is clay
constexpr double CLAY_TIP_FACTOR = 9.0;               // Skempton: 9 cu
constexpr int MID_MAXREP = 100;                       // repetitions of a segment's iteration
constexpr double DW_STEP_IN = 1.0e-6;                 // tip movement step of the Newton slope (in)
constexpr int MAX_UPDATES = 25;                       // updates of the tip movement
constexpr int LS_FIRST = 1, LS_LAST = 19;             // points of the 19-point table

// Vertical length of the pile of group ig with property ip.
double vertical_length(int ig, int ip) {
  const double len = PREP.PLEN(ip);
  return OPT.KBATTER == 1 ? len * std::cos(WORK.PANGLE(ig)) : len;
}

// Tip defaults that differ from those of the load-settlement curves: the
// bearing factor for every code outside the clay group, and no cohesion
// term on a silt tip.
bool clay_group_tip(int code) {
  return (code >= 0 && code <= 3) || code == 10 || code == 13 || code == 14;
}

void tip_warning(const char* text) {
  const std::vector<std::string> lines{"", fmt_x(29) + "**** WARNING ****", fmt_x(5) + text};
  worker_block(LURES, lines);
  worker_block(LURUN, lines);
}

// Warning record of the axial model in the message buffer file, kept with
// the pile's group; only while the group analysis collects pile warnings.
void model_record(int ig, const char* text, double uaxh, double uhead, double fhead) {
  if (PILEST.KWBUF != 1) return;
  const std::vector<std::string> lines{
      "",
      fmt_x(5) + "** WARNING **  " + text + fmt_x(2) + "PILE GROUP" + fmt_i(5, ig),
      fmt_x(20) + "AX. DISP.=" + fmt_e(12, 4, uaxh) + fmt_x(5) + "HEAD MVT.=" +
          fmt_e(12, 4, uhead) + fmt_x(5) + "AX. FORCE=" + fmt_e(12, 4, fhead)};
  worker_block(LUMSG, lines);
}

// Value of list v at the distance s: linear between the first entry e
// (2..n) whose position is not less than s and entry e - 1 (the last pair
// when none is); an entry pair of one position gives the value at e.
double section_value(const axial_work& W, const double* v, double s) {
  const int n = W.NSP;
  int e = n;
  for (int i = 2; i <= n; ++i)
    if (W.SPX[i - 1] >= s) {
      e = i;
      break;
    }
  const double xa = W.SPX[e - 2], xb = W.SPX[e - 1];
  if (xb == xa) return v[e - 1];
  return v[e - 2] + (v[e - 1] - v[e - 2]) * (s - xa) / (xb - xa);
}

}  // namespace

// ---------------------------------------------------------------------------
// TZPILE: section lists, node coordinates and node t-z curves (loadtransfer.h).
void TZPILE(int IG, int IP, int& ISTAT, axial_work& W) {
  const prepared_model& p = PREP;
  const int N = p.NINC(IP);
  const int ns = p.NSECP(IP);
  W.NTZ = 0;
  W.NSP = 0;
  W.XASC = false;
  if (N < 1 || N + 1 > MXTZN || ns < 1 || 2 * ns > MXSPX) return;  // bounded by the preparation

  // Step 1: section pairs, top and bottom of each section.
  for (int s = 1; s <= ns; ++s) {
    const int a = 2 * s - 2, b = 2 * s - 1;
    W.SPX[a] = s == 1 ? 0.0 : p.SECBOT(IP, s - 1);
    W.SPX[b] = p.SECBOT(IP, s);
    W.SPEA[a] = p.ESTOP(IP, s) * p.ARTOP(IP, s);
    W.SPEA[b] = p.ESBOT(IP, s) * p.ARBOT(IP, s);
    W.SPPER[a] = p.PERTOP(IP, s);
    W.SPPER[b] = p.PERBOT(IP, s);
    W.SPDIA[a] = p.DIATOP(IP, s);
    W.SPDIA[b] = p.DIABOT(IP, s);
  }
  W.NSP = 2 * ns;

  // Step 2: node coordinates, node 1 at the head.
  const double xhead = WORK.XHEAD(IG);
  const double zground = xhead + WORK.GROUND(IG);
  const double hv = vertical_length(IG, IP) / N;
  W.NTZ = N + 1;
  // (a node within NODE_ON_BOUNDARY of the pile length of a layer boundary on it)
  const double on_boundary = NODE_ON_BOUNDARY * std::fabs(p.PLEN(IP));
  for (int k = 1; k <= N + 1; ++k) W.XTZ[k - 1] = node_depth(xhead + (k - 1) * hv, on_boundary);
  W.XASC = never_decreasing(W.X(), W.NTZ);

  // Step 3: the curve of every node.
  const double d1 = p.DIATOP(IP, 1);
  for (int k = 1; k <= N + 1; ++k) {
    const double x = W.XTZ[k - 1];
    const bool in_ground = x - zground >= 0.0;
    const int code = in_ground ? SOILTYP(x) : 0;
    W.TZMAX[k - 1] = TZFMAX(x, zground, code, p.IPTYPE(IP), WORK.PANGLE(IG), OPT.KBATTER, ISTAT);
    if (ISTAT != 0) return;
    W.TZPHI[k - 1] = 0.0;
    if (in_ground && code != 0) {
      if (k <= 2) W.TZMAX[k - 1] = HEAD_TMAX;
      W.TZPHI[k - 1] = SBPHI(x, ISTAT) * DEG_PER_RAD;
      if (ISTAT != 0) return;
    }
    W.TZNPT[k - 1] = NTZPT;
    TZSHAPE(p.IPTYPE(IP), code, d1, k, W.T(), W.Z(), W.TMAX(), W.PHI());
  }
}

// ---------------------------------------------------------------------------
// QWPILE: tip capacity and tip curve (loadtransfer.h).
void QWPILE(int IG, int IP, double UAXH, int& ISTAT, axial_work& W) {
  const prepared_model& p = PREP;
  const int ns = p.NSECP(IP);
  const int iptype = p.IPTYPE(IP);
  for (int k = 1; k <= NTZPT; ++k) W.QW.w(k) = W.QW.q(k) = 0.0;
  if (W.NTZ < 2) return;

  // Step 1: tip coordinate, embedded length and tip code.
  const double lv = vertical_length(IG, IP);
  const double xt = WORK.XHEAD(IG) + lv;
  const double le = lv - WORK.GROUND(IG);
  int code = TIPSOIL(xt);

  // Step 2: tip area.
  const double area =
      UAXH < 0.0 ? axial::square_inches(axial::PULL_TIP_AREA_IN2) : p.ARBOT(IP, ns);

  // Step 3: eps50, cohesion, given capacity and angle at the tip.
  double eps50 = SE50(xt);
  const double cu = SCOHES(xt, ISTAT);
  if (ISTAT != 0) return;
  if (eps50 <= 0.0) E50AXL(cu, eps50, code, OPT.IUNITS == 2 ? 2 : 1);
  double q = SQTMAX(xt, ISTAT) * area;
  if (ISTAT != 0) return;
  const double phi = SPHI(xt, ISTAT);
  if (ISTAT != 0) return;
  if (cu > CU_CLAY && phi < PHI_CLAY) code = 3;

  // Step 4: defaults of the run-time model.
  if (q < QT_GIVEN) {
    if (clay_group_tip(code)) {
      q = CLAY_TIP_FACTOR * cu * area;
    } else {
      const double gam = GAMAVG(xt, ISTAT);
      if (ISTAT != 0) return;
      q = iptype == 1 ? axial::bearing_nq(phi) * gam * le * area
                      : axial::drilled_tip_unit(phi) * area;
      if (code == 5 || code == 6 || code == 9 || code == 11) {
        q = SQTMAX(xt, ISTAT) * area;
        if (ISTAT != 0) return;
        if (q < QT_GIVEN) q = CLAY_TIP_FACTOR * cu * area;
      }
    }
  }

  // Step 5: the tip curve of the pile type (none for other types).
  if (iptype != 1 && iptype != 2) return;
  QWCURVE(code, iptype, q, p.DIATOP(IP, 1), p.DIATOP(IP, ns), eps50, W.TZPHI[W.NTZ - 1], W.QW,
          ST_LS_NO_E50, ST_LS_NO_COHESION, ISTAT);
  if (ISTAT == ST_LS_NO_E50)
    tip_warning("THE VALUE OF E50 AT TIP OF PILE IS EQUAL TO ZERO, LS CURVE");
  else if (ISTAT == ST_LS_NO_COHESION)
    tip_warning("THE VALUE OF COHESION AT TIP OF PILE IS EQUAL TO ZERO, LS CURVE");
}

// ---------------------------------------------------------------------------
// AXDIST: the tip movement that gives the head displacement (loadtransfer.h).
namespace {

struct march_state {
  int ig, ip, N;
  double len, h, lv, hv, xhead;
  double mid_tol = 0.0;  // middle movement settled (internal length)
  int capped = 0;  // segments whose middle iteration reached its bound
};

// One march for the tip movement v >= 0; stores node k in slot k + 3 with
// the sign sg and returns the head movement (unsigned).
double march(march_state& m, axial_work& W, double v, double sg, double* DAX, double* PAX) {
  const int N = m.N;
  double M = v;
  double P = v <= W.QW.w(1) ? 0.0 : qw_at(W.QW, v);
  DAX[N + HEAD_SLOT] = sg * M;
  PAX[N + HEAD_SLOT] = sg * P;
  const tz_table T = W.T(), Z = W.Z();
  const tz_values X = W.X();
  for (int k = N; k >= 1; --k) {
    const double s = m.len - m.h / 2.0 - (N - k) * m.h;
    const double zc = m.xhead + m.lv - m.hv / 2.0 - (N - k) * m.hv;
    const double per = section_value(W, W.SPPER, s);
    const double ea = section_value(W, W.SPEA, s);
    // Middle movement iterated from the lower node's movement; the middle
    // lies between the curves of nodes k and k + 1.
    double mid = M, Pn = P, Mn = M;
    for (int rep = 1;; ++rep) {
      const double t = W.XASC ? tz_between_ascending(T, Z, X, W.NTZ, zc, mid, k)
                              : tz_between(T, Z, X, W.NTZ, zc, mid);
      const double F = t * per * m.h;
      Pn = P + F;
      Mn = M + (P + F / 2.0) * m.h / ea;
      const double mid_new = M + (P + (P + Pn) / 2.0) * (m.h / 4.0) / ea;
      if (!(std::fabs(mid_new - mid) > m.mid_tol)) break;
      if (rep == MID_MAXREP) {
        ++m.capped;
        break;
      }
      mid = mid_new;
    }
    M = Mn;
    P = Pn;
    DAX[k + HEAD_SLOT - 1] = sg * M;
    PAX[k + HEAD_SLOT - 1] = sg * P;
  }
  return M;
}

}  // namespace

void AXDIST(int IG, int IP, double UAXH, double* DAX, double* PAX, axial_work& W) {
  const work_storage& t = WORK;
  march_state m{IG, IP, PREP.NINC(IP), PREP.PLEN(IP), 0.0, vertical_length(IG, IP), 0.0,
                WORK.XHEAD(IG)};
  if (m.N < 1 || W.NTZ != m.N + 1 || W.NSP < 2) return;  // curves not built
  m.h = m.len / m.N;
  m.hv = m.lv / m.N;
  m.mid_tol = axial::inches(axial::MID_MOVE_TOL_IN);
  const double dw_step = axial::inches(DW_STEP_IN);

  // Step 1: starting tip movement and bracket from the 19-point table.
  int range = 0;
  double w = 0.0, d_lo = 0.0, w_lo = 0.0, d_hi = 0.0, w_hi = 0.0;
  if (UAXH < t.LSTOPW(IP, LS_FIRST)) {
    range = 1;
    w = t.LSTIPW(IP, LS_FIRST);
  } else if (UAXH > t.LSTOPW(IP, LS_LAST)) {
    range = 2;
    w = t.LSTIPW(IP, LS_LAST);
  } else {
    int j = LS_LAST;
    for (int i = LS_FIRST + 1; i <= LS_LAST; ++i)
      if (t.LSTOPW(IP, i) > UAXH) {
        j = i;
        break;
      }
    d_lo = t.LSTOPW(IP, j - 1);
    w_lo = t.LSTIPW(IP, j - 1);
    d_hi = t.LSTOPW(IP, j);
    w_hi = t.LSTIPW(IP, j);
    w = d_hi == d_lo ? w_hi : w_lo + (w_hi - w_lo) * (UAXH - d_lo) / (d_hi - d_lo);
  }

  // Steps 2 to 4: three marches per iteration, then the update, to the
  // head-movement tolerances at the cap iteration's tightening; an update
  // limit reached within the user's tolerances is no failure.
  const axial::head_tolerance tol = axial::head_movement_tolerance(UAXH, CASEST.TOLLLT);
  for (int updates = 0;;) {
    const double dw = std::fabs(w) < dw_step ? 0.5 * std::fabs(w) : dw_step;
    const double sg = w > 0.0 ? 1.0 : -1.0;
    const double M1 = march(m, W, std::fabs(w) - dw, sg, DAX, PAX);
    const double M2 = march(m, W, std::fabs(w) + dw, sg, DAX, PAX);
    const double M3 = march(m, W, std::fabs(w), sg, DAX, PAX);
    const double u1 = sg * M1, u2 = sg * M2, u3 = sg * M3;
    const double r = UAXH - u3;
    if (range != 0) break;
    if (axial::head_settled(tol, r, updates)) break;
    if (++updates > MAX_UPDATES) {
      if (axial::head_within_user(tol, r)) break;
      ierrg_raise(IERRG_AXIAL);
      model_record(IG, "AXIAL LOAD TRANSFER NOT CONVERGED", UAXH, u3, PAX[HEAD_SLOT]);
      break;
    }
    if (u3 > UAXH) {
      d_hi = u3;
      w_hi = w;
    } else {
      d_lo = u3;
      w_lo = w;
    }
    // Regula falsi in the bracket; Newton's step when it stays inside.
    const double w_rf =
        d_hi == d_lo ? 0.5 * (w_lo + w_hi) : w_lo + (UAXH - d_lo) * (w_hi - w_lo) / (d_hi - d_lo);
    double w_next = w_rf;
    if (u2 != u1) {
      const double w_n = w + 2.0 * dw * r / (M2 - M1);
      if (w_lo <= w_n && w_n <= w_hi) w_next = w_n;
    }
    w = w_next;
  }
  if (m.capped > 0)
    model_record(IG, "AXIAL SEGMENT MOVEMENT NOT SETTLED", UAXH, DAX[HEAD_SLOT], PAX[HEAD_SLOT]);
}

}  // namespace karvo
