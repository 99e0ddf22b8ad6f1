// Elimination order of the frontal solver.
//
// The frontal solver's work grows with its front: the equations of the nodes
// that the elements added so far share with the elements still to come.
// Added in number order, a mesh numbered along its long side (as the plate
// cap generator numbers a cap meshed more finely along its length) carries a
// front as wide as that side: time grows with the square and the stored
// equations with the width of the front. The solver therefore adds the
// elements in an order of its own: of a few candidate orders, the one with
// the smallest largest front (the front as Irons 1970 defines it for his
// frontal method). The candidates are the number order itself and sweeps of
// the plan by a straight line: elements ordered by the position of their
// centroid along a direction, those on one line across it (a column of a
// structured mesh) by their position along that line.
// The directions are the two plate axes and the principal axis of the
// element centroids (the long axis of a mesh lying askew in the plan). On a
// tie the earlier candidate is kept, the number order first, so that a mesh
// already numbered across its narrow side is solved exactly as numbered.
// The order changes only the round-off of the solution, never the files or
// the numbering that the listings show.
#include <algorithm>
#include <cmath>
#include <vector>

#include "model/platedata.h"
#include "platecap/platecap.h"

namespace karvo {

namespace {

// Centroids closer than this fraction of the smallest element extent along
// the sweep direction lie on one line across it: coordinates typed with a
// few digits, or summed step by step, differ by far less than that.
constexpr double SAME_LINE = 1.0E-6;

// Centroid (x, y) of every element over its nodes in the mesh (node numbers
// outside 1 to NPOIN, which the mesh check refuses, are passed over).
void element_centroids(const plate_data& p, std::vector<double>& cx, std::vector<double>& cy) {
  cx.assign(static_cast<std::size_t>(p.NELEM), 0.0);
  cy.assign(static_cast<std::size_t>(p.NELEM), 0.0);
  for (int e = 1; e <= p.NELEM; ++e) {
    double sx = 0.0, sy = 0.0;
    int m = 0;
    for (int a = 1; a <= p.NNODE; ++a) {
      const int n = std::abs(p.IELNOD((e - 1) * p.NNODE + a));
      if (n < 1 || n > p.NPOIN) continue;
      sx += p.XPOIN(2 * n - 1);
      sy += p.XPOIN(2 * n);
      ++m;
    }
    if (m > 0) {
      cx[static_cast<std::size_t>(e - 1)] = sx / m;
      cy[static_cast<std::size_t>(e - 1)] = sy / m;
    }
  }
}

// The sweep along the unit direction (dx, dy): elements by the position s
// of their centroid along it; a run of elements within the line tolerance
// of the run's first s forms one line across, ordered by the position t
// along (-dy, dx), then by number.
std::vector<int> sweep_order(const plate_data& p, const std::vector<double>& cx, const std::vector<double>& cy,
                             double dx, double dy) {
  const int nelem = p.NELEM;
  std::vector<double> s(static_cast<std::size_t>(nelem)), t(s);
  // The line tolerance: the smallest extent of an element along the sweep.
  double hmin = 0.0;
  for (int e = 1; e <= nelem; ++e) {
    const std::size_t i = static_cast<std::size_t>(e - 1);
    s[i] = cx[i] * dx + cy[i] * dy;
    t[i] = -cx[i] * dy + cy[i] * dx;
    double lo = 0.0, hi = 0.0;
    bool any = false;
    for (int a = 1; a <= p.NNODE; ++a) {
      const int n = std::abs(p.IELNOD((e - 1) * p.NNODE + a));
      if (n < 1 || n > p.NPOIN) continue;
      const double sn = p.XPOIN(2 * n - 1) * dx + p.XPOIN(2 * n) * dy;
      lo = any ? std::min(lo, sn) : sn;
      hi = any ? std::max(hi, sn) : sn;
      any = true;
    }
    if (hi > lo && (hmin == 0.0 || hi - lo < hmin)) hmin = hi - lo;
  }
  const double tol = SAME_LINE * hmin;
  std::vector<int> order(static_cast<std::size_t>(nelem));
  for (int e = 1; e <= nelem; ++e) order[static_cast<std::size_t>(e - 1)] = e;
  auto at = [](const std::vector<double>& v, int e) { return v[static_cast<std::size_t>(e - 1)]; };
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return at(s, a) < at(s, b); });
  for (std::size_t i = 0; i < order.size();) {
    std::size_t j = i + 1;
    while (j < order.size() && at(s, order[j]) - at(s, order[i]) <= tol) ++j;
    std::stable_sort(order.begin() + static_cast<long>(i), order.begin() + static_cast<long>(j),
                     [&](int a, int b) { return at(t, a) < at(t, b); });
    i = j;
  }
  return order;
}

}  // namespace

// front_of_order: the largest front of the frontal solver when the elements
// are added in the given order.
//   p     (in) NPOIN, NELEM, NNODE, NDOFN and IELNOD (marks ignored); node
//              numbers outside 1 to NPOIN are passed over
//   order (in) the NELEM element numbers, each once, in the order of addition
// A node enters the front with its NDOFN variables at the element of its
// first appearance and leaves it after the element of its last; the result
// is the largest count of variables in the front, 0 for no element. Serial.
int front_of_order(const plate_data& p, const std::vector<int>& order) {
  const int nelem = static_cast<int>(order.size());
  std::vector<int> first(static_cast<std::size_t>(std::max(p.NPOIN, 0)) + 1, 0), last(first);
  for (int k = 1; k <= nelem; ++k) {
    const int e = order[static_cast<std::size_t>(k - 1)];
    for (int a = 1; a <= p.NNODE; ++a) {
      const int n = std::abs(p.IELNOD((e - 1) * p.NNODE + a));
      if (n < 1 || n > p.NPOIN) continue;
      if (first[static_cast<std::size_t>(n)] == 0) first[static_cast<std::size_t>(n)] = k;
      last[static_cast<std::size_t>(n)] = k;
    }
  }
  // Change of the front at each step of the order.
  std::vector<int> step(static_cast<std::size_t>(nelem) + 2, 0);
  for (int n = 1; n <= p.NPOIN; ++n) {
    if (first[static_cast<std::size_t>(n)] == 0) continue;
    step[static_cast<std::size_t>(first[static_cast<std::size_t>(n)])] += p.NDOFN;
    step[static_cast<std::size_t>(last[static_cast<std::size_t>(n)]) + 1] -= p.NDOFN;
  }
  int largest = 0, running = 0;
  for (int k = 1; k <= nelem; ++k) {
    running += step[static_cast<std::size_t>(k)];
    largest = std::max(largest, running);
  }
  return largest;
}

// choose_front_order: the order in which the frontal solver adds the
// elements, into PLATE.front_order; returns its largest front (variables).
// Reads NPOIN, NELEM, NNODE, NDOFN, XPOIN, IELNOD. Candidates, in this
// order: the number order, sweeps along the plate x and y axes, and the
// sweep along the principal axis of the element centroids; the first with
// the smallest largest front is taken. Serial; called by the mesh check.
int choose_front_order() {
  plate_data& p = PLATE;
  const int nelem = std::max(p.NELEM, 0);
  std::vector<int> best(static_cast<std::size_t>(nelem));
  for (int e = 1; e <= nelem; ++e) best[static_cast<std::size_t>(e - 1)] = e;
  int best_front = front_of_order(p, best);
  if (nelem > 1) {
    std::vector<double> cx, cy;
    element_centroids(p, cx, cy);
    // Principal axis of the centroids: the direction of the larger second
    // moment about their mean.
    double mx = 0.0, my = 0.0;
    for (int i = 0; i < nelem; ++i) {
      mx += cx[static_cast<std::size_t>(i)];
      my += cy[static_cast<std::size_t>(i)];
    }
    mx /= nelem;
    my /= nelem;
    double sxx = 0.0, syy = 0.0, sxy = 0.0;
    for (int i = 0; i < nelem; ++i) {
      const double u = cx[static_cast<std::size_t>(i)] - mx, w = cy[static_cast<std::size_t>(i)] - my;
      sxx += u * u;
      syy += w * w;
      sxy += u * w;
    }
    const double theta = 0.5 * std::atan2(2.0 * sxy, sxx - syy);
    const double dirs[3][2] = {{1.0, 0.0}, {0.0, 1.0}, {std::cos(theta), std::sin(theta)}};
    for (const auto& d : dirs) {
      std::vector<int> order = sweep_order(p, cx, cy, d[0], d[1]);
      const int front = front_of_order(p, order);
      if (front < best_front) {
        best_front = front;
        best.swap(order);
      }
    }
  }
  p.front_order.swap(best);
  return best_front;
}

}  // namespace karvo
