// Pile springs of the plate model: at every pile point the plate's
// displacement is the head displacement of one pile group, and the pile's
// head forces and tangent come back as a load and a stiffness on the plate.
// The final pile pass runs the pile once more at the converged state, and
// every accepted step lists the pile-head forces.
//
// The single-pile solution is reached through PLATE.PILES (CAPPLATE installs
// the model's pile solutions there). Without one, a plate model with active
// pile points is refused (ST_PLATE_NO_PILES); plates on supports alone never
// come here.
//
// Axes. The plate's x runs along the model's Z, its y along Y and its z
// against the vertical X. The plate's theta1 is the slope dw/dx, a rotation
// about the model's Y axis of -theta1; theta2 = dw/dy is a rotation about Z
// of +theta2; thetaz is a rotation about X of -thetaz. So the head
// displacement is u_g = T' u_p = (-w, v, u, -thetaz, -theta1, theta2), and
// forces and stiffness return as F_p = T F_g, K_p = T K_g T', which keeps
// the work F_p . u_p = F_g . u_g.
#include <omp.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

#include "model/casestate.h"
#include "model/platedata.h"
#include "model/runstate.h"
#include "model/status.h"
#include "platecap/plate_msgs.h"
#include "platecap/platecap.h"
#include "runctl/channels.h"
#include "runctl/format_items.h"
#include "runctl/freeformat.h"
#include "runctl/runctl.h"
#include "soil/soil.h"

namespace karvo {

namespace {

constexpr double TINY = 1.0E-30;  // smaller stiffness or force entries add nothing
// A shape function within this of 1 (and the others within it of 0) marks a
// point at a node's position.
constexpr double NODE_TOL = 1.0E-10;

// The plate freedom (1 to 6) behind pile freedom j and its sign: u_g(j) =
// sign * u_p(FROM[j]).
constexpr int FROM[6] = {3, 2, 1, 6, 4, 5};
constexpr double SIGN[6] = {-1.0, 1.0, 1.0, -1.0, -1.0, 1.0};

void to_pile(const double (&up)[6], double (&ug)[6]) {
  for (int j = 0; j < 6; ++j) ug[j] = SIGN[j] * up[FROM[j] - 1];
}

// F_p = T F_g (T(FROM[j], j) = SIGN[j]).
void to_plate(const double (&fg)[6], double (&fp)[6]) {
  for (int j = 0; j < 6; ++j) fp[FROM[j] - 1] = SIGN[j] * fg[j];
}

// T K_g (rows in plate freedoms) and K_p = T K_g T'.
void stiffness_to_plate(const double (&kg)[6][6], double (&tk)[6][6], double (&kp)[6][6]) {
  for (int j = 0; j < 6; ++j)
    for (int c = 0; c < 6; ++c) tk[FROM[j] - 1][c] = SIGN[j] * kg[j][c];
  for (int r = 0; r < 6; ++r)
    for (int j = 0; j < 6; ++j) kp[r][FROM[j] - 1] = SIGN[j] * tk[r][j];
}

// Displacement at pile point k of element e from disp (+ plus): shape
// functions at the point's local coordinates.
void point_displacement(const plate_data& p, int k, int e, const farray<double, 1>& disp,
                        const farray<double, 1>* plus, double (&up)[6]) {
  QSHAPE(p.XCTSTI(2 * k - 1), p.XCTSTI(2 * k), p.NNODE);
  for (int i = 0; i < 6; ++i) up[i] = 0.0;
  for (int a = 1; a <= p.NNODE; ++a) {
    const int n = p.IELNOD((e - 1) * p.NNODE + a);
    for (int i = 1; i <= 6; ++i) {
      const int v = 6 * (n - 1) + i;
      up[i - 1] += p.SHPVAL(a) * (disp(v) + (plus ? (*plus)(v) : 0.0));
    }
  }
}

}  // namespace

// plate_to_pile_axes: the signed permutation of the pile springs (to_pile).
void plate_to_pile_axes(const double (&up)[6], double (&ug)[6]) { to_pile(up, ug); }

// point_at_node: true when the point of the last QSHAPE call is the
// position of a local node, that is one shape function is 1 and the others
// are 0, each within NODE_TOL (a located point carries the round-off of the
// point location). Reads SHPVAL and NNODE.
bool point_at_node(const plate_data& p) {
  int ones = 0;
  for (int a = 1; a <= p.NNODE; ++a) {
    const double n = p.SHPVAL(a);
    if (std::fabs(n - 1.0) <= NODE_TOL)
      ++ones;
    else if (std::fabs(n) > NODE_TOL)
      return false;
  }
  return ones == 1;
}

// point_spring: a spring of tangent sign * k (6 x 6, plate freedoms) acting
// at the point of the last QSHAPE call, added to the element matrix ESTIF.
// The spring's force is sign k times the displacement interpolated at the
// point, sum_b N_b U_b, shared out to the nodes by N_a, so its tangent
// couples every pair of local nodes a, b: entry (6(a - 1) + i, 6(b - 1) + j)
// += N_a N_b sign k(i, j). The frontal solver takes the lower triangle of an
// element matrix as the whole symmetric matrix, which is what a node's own
// block of a spring on a node passes on; so that every block of a point
// inside the element passes on that same spring, the coupling uses the lower
// triangle of k mirrored, k(max(i, j), min(i, j)) (a pile-head tangent from
// differences need not be symmetric to the last digit). At a node's position
// (point_at_node) the spring is that node's own: each node's block receives
// N_a sign k(i, j), the same spring to the round-off of the located
// coordinates. Entries with magnitude below 1.0E-30 add nothing. Reads
// SHPVAL and NNODE; serial.
void point_spring(plate_data& p, double sign, const double (&k)[6][6]) {
  const int nn = p.NNODE;
  const bool at_node = point_at_node(p);
  for (int i = 1; i <= 6; ++i)
    for (int j = 1; j <= 6; ++j) {
      if (at_node) {
        const double v = sign * k[i - 1][j - 1];
        if (std::fabs(v) < TINY) continue;
        for (int a = 1; a <= nn; ++a) p.ESTIF(6 * (a - 1) + i, 6 * (a - 1) + j) += p.SHPVAL(a) * v;
        continue;
      }
      const double v = sign * k[std::max(i, j) - 1][std::min(i, j) - 1];
      if (std::fabs(v) < TINY) continue;
      for (int a = 1; a <= nn; ++a) {
        const double na = p.SHPVAL(a);
        for (int b = 1; b <= nn; ++b) p.ESTIF(6 * (a - 1) + i, 6 * (b - 1) + j) += na * p.SHPVAL(b) * v;
      }
    }
}

namespace {

std::string six(const char* tag, const double* v) {
  std::string s = tag;
  for (int i = 0; i < 6; ++i) s += fmt_e(13, 5, v[i]);
  return s;
}

// A failed pile solution of pile group g: message in the listing.
int pile_failed(int g, int status) {
  chan_line(LUPLST, "");
  chan_line(LUPLST, " *** THE PILE SOLUTION OF PILE GROUP" + fmt_i(5, g) + " FAILED WITH STATUS" +
                        fmt_i(5, status) + ": THE PLATE ANALYSIS IS ABANDONED");
  chan_flush(LUPLST);
  return ST_PLATE_PILE;
}

bool piles_active(const plate_data& p) { return p.KPILE > 0 && p.NCTSTI > 0; }

bool all_finite(const double* v, int n) {
  for (int i = 0; i < n; ++i)
    if (!std::isfinite(v[i])) return false;
  return true;
}

// Whether the head forces and the tangent of a pile point are finite: a NaN
// would pass every magnitude test below as no force and no stiffness.
bool finite_point(const plate_pile_point& q) { return all_finite(q.fg, 6) && all_finite(&q.kg[0][0], 36); }

// Head forces of pile group g at an accepted state that are not finite:
// message in the listing.
int pile_not_finite(int g) {
  chan_line(LUPLST, "");
  chan_line(LUPLST, " *** THE HEAD FORCES OF PILE GROUP" + fmt_i(5, g) +
                        " ARE NOT FINITE: THE PLATE ANALYSIS IS ABANDONED");
  chan_flush(LUPLST);
  return ST_PLATE_PILE;
}

int no_pile_solution() {
  chan_line(LUPLST, "");
  chan_line(LUPLST, " *** THE PILE SPRINGS NEED THE PILE SOLUTION, WHICH IS NOT AVAILABLE");
  chan_flush(LUPLST);
  return ST_PLATE_NO_PILES;
}

}  // namespace

// pile_point_pass: the pile points of one element pass. The plate and head
// displacements of every point in an element are formed here on the calling
// thread (the shape functions live in PLATE); the pile solutions, tangent
// then forces, run on worker threads, one pile point per task, each writing
// only its own PPOINT entry, and their warning lines are written in point
// order after the loop, so the pass does not depend on the thread schedule.
// The worker count follows the case's thread request as in the rigid cap's
// sums, with the pile points (NCTSTI) as the items: it reads NTHREQ, raises
// NTHCAS and NTHRUN, and stays the count of later parallel regions.
// Sets PNOCLS when a lateral solution did not close, and PNOFIN to the
// first point in point order whose forces or tangent are not finite (NaN or
// infinite); the stepping fails the iteration on either. Returns 0,
// ST_PLATE_NO_PILES, or ST_PLATE_PILE for the first point in point order
// whose pile status is not 0 (message in the listing).
int pile_point_pass() {
  plate_data& p = PLATE;
  p.PPOINT.clear();
  if (!piles_active(p)) return ST_OK;
  const int n = p.NCTSTI;
  p.PPOINT.assign(static_cast<std::size_t>(n), plate_pile_point{});
  bool any = false;
  for (int k = 1; k <= n; ++k) {
    const int e = p.ICTSTI(k);
    if (e < 1) continue;
    plate_pile_point& q = p.PPOINT[static_cast<std::size_t>(k - 1)];
    q.used = any = true;
    point_displacement(p, k, e, p.ASDIS, &p.TSDIS, q.up);
    to_pile(q.up, q.ug);
  }
  if (!any) return ST_OK;
  if (!p.PILES) return no_pile_solution();
  plate_pile_service* piles = p.PILES;
  plate_pile_point* pts = p.PPOINT.data();
  const int nthr = thread_count_rule(CASEST.NTHREQ, omp_get_num_procs(), n, 0, RUN.NTHCAS, RUN.NTHRUN);
  omp_set_num_threads(nthr);  // before begin_pass, which sizes a work area per thread
  piles->begin_pass();
  worker_begin(n);
#pragma omp parallel for schedule(dynamic, 1) num_threads(nthr)
  for (int k = 1; k <= n; ++k) {
    plate_pile_point& q = pts[k - 1];
    if (!q.used) continue;
    worker_scope scope(k);
    bool nocl = false;
    piles->tangent(k, q.ug, q.kg, q.status, nocl);
    if (q.status == 0) piles->forces(k, q.ug, q.fg, q.status, nocl);
    q.no_closure = nocl;
    worker_status(k) = q.status;
  }
  worker_flush();
  p.PSTAT = 0;
  for (int k = 1; k <= n; ++k) {
    const plate_pile_point& q = pts[k - 1];
    if (q.status != 0) {
      p.PSTAT = q.status;
      return pile_failed(k, q.status);
    }
    if (q.no_closure) p.PNOCLS = true;
    if (p.PNOFIN == 0 && q.used && !finite_point(q)) p.PNOFIN = k;
  }
  return ST_OK;
}

// pile_springs: the pile springs of element e into ESTIF and ELFOR, from the
// pile points of the latest pile_point_pass, in point order; writes the trace
// lines. Returns 0.
int pile_springs(int e) {
  plate_data& p = PLATE;
  if (!piles_active(p)) return ST_OK;
  const int n = std::min(p.NCTSTI, static_cast<int>(p.PPOINT.size()));
  for (int k = 1; k <= n; ++k) {
    if (p.ICTSTI(k) != e) continue;
    const plate_pile_point& q = p.PPOINT[static_cast<std::size_t>(k - 1)];
    if (!q.used) continue;
    QSHAPE(p.XCTSTI(2 * k - 1), p.XCTSTI(2 * k), p.NNODE);
    chan_line(LUPTRC, six("DDD  ", q.up));
    chan_line(LUPTRC, six("DD2  ", q.ug));
    // The tangent in plate axes.
    double tk[6][6], kp[6][6];
    stiffness_to_plate(q.kg, tk, kp);
    for (int i = 0; i < 6; ++i) chan_line(LUPTRC, six(("SS2  " + fmt_i(5, i + 1)).c_str(), tk[i]));
    for (int i = 0; i < 6; ++i) chan_line(LUPTRC, six(("SS   " + fmt_i(5, i + 1)).c_str(), kp[i]));
    // The spring at the point: the force is taken from the displacement
    // interpolated there, so its derivative couples every pair of nodes a,
    // b of the element by N_a N_b (-K_p). A point on a node (N = 1 there,
    // 0 elsewhere) puts the whole spring on that node's own block.
    point_spring(p, -1.0, kp);
    // The force, a load on the plate.
    double fp[6];
    to_plate(q.fg, fp);
    for (int a = 1; a <= p.NNODE; ++a)
      for (int i = 1; i <= 6; ++i)
        if (std::fabs(fp[i - 1]) >= TINY) p.ELFOR((e - 1) * p.NEVAB + 6 * (a - 1) + i) += p.SHPVAL(a) * fp[i - 1];
  }
  return ST_OK;
}

// pile_force_table: the pile-head forces of the accepted step, in the axes of
// the three-dimensional model, in the plate listing: pile point, pile group
// and the six forces the pile exerts on the cap. Returns 0, ST_PLATE_NO_PILES
// or ST_PLATE_PILE (a failed pile solution, or forces that are not finite,
// message in the listing).
int pile_force_table() {
  plate_data& p = PLATE;
  if (!piles_active(p)) return ST_OK;
  if (!p.PILES) return no_pile_solution();
  chan_line(LUPLST, "");
  chan_line(LUPLST, "      PILE-HEAD FORCES ON THE CAP (AXES OF THE PILE GROUP MODEL, X VERTICAL)");
  chan_line(LUPLST, "");
  chan_line(LUPLST, "     POINT GROUP     X-FORCE       Y-FORCE       Z-FORCE      X-MOMENT      Y-MOMENT      Z-MOMENT");
  for (int k = 1; k <= p.NCTSTI; ++k) {
    const int e = p.ICTSTI(k);
    if (e < 1) continue;
    double up[6], ug[6], fg[6] = {};
    point_displacement(p, k, e, p.ASDIS, nullptr, up);
    to_pile(up, ug);
    bool nocl = false;
    p.PSTAT = 0;
    p.PILES->forces(k, ug, fg, p.PSTAT, nocl);
    if (p.PSTAT != 0) return pile_failed(k, p.PSTAT);
    if (!all_finite(fg, 6)) return pile_not_finite(k);
    std::string s = fmt_i(10, k) + fmt_i(6, k);
    for (double f : fg) s += fmt_e(14, 6, f);
    chan_line(LUPLST, s);
  }
  return ST_OK;
}

// PILEFIN: the final pile pass at the displacements of the last accepted
// step. Trace, per pile point: a list-directed line with the point number,
// then "DDD  " with the plate displacement u_p at the point and "DD2  " with
// the head displacement u_g, as the element passes write them. A pile point
// in no element is passed over. The forces are not used; a failed pile
// solution is reported in the listing and ends the pass.
void PILEFIN(const farray<double, 1>& asdis) {
  plate_data& p = PLATE;
  if (!piles_active(p) || !p.PILES) return;
  chan_line(LUPTRC, " ITER = " + int_text(p.ITER));
  for (int k = 1; k <= p.NCTSTI; ++k) {
    const int e = p.ICTSTI(k);
    if (e < 1) continue;
    double up[6], ug[6], fg[6] = {};
    point_displacement(p, k, e, asdis, nullptr, up);
    chan_line(LUPTRC, " " + int_text(k));
    to_pile(up, ug);
    chan_line(LUPTRC, six("DDD  ", up));
    chan_line(LUPTRC, six("DD2  ", ug));
    bool nocl = false;
    int status = 0;
    p.PILES->forces(k, ug, fg, status, nocl);
    if (status != 0) {
      pile_failed(k, status);
      return;
    }
  }
}

}  // namespace karvo
