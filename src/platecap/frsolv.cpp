// Frontal solver of the plate equations (Irons' frontal method).
//
// The global matrix is never assembled: elements are added one by one into a
// small set of active equations, the front (symmetric, upper triangle packed
// by columns); a variable is eliminated as soon as the element of its last
// appearance has been added, and after the last element the eliminated
// equations are taken back last to first. The elements are added in the
// order the mesh check chose (front_order), which keeps the front across the
// narrow side of the mesh whatever its numbering. The eliminated equations
// are kept in memory, each at the length of the front it was eliminated
// from; the scratch files stay on disk for the host.
#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "model/platedata.h"
#include "model/status.h"
#include "platecap/plate_msgs.h"
#include "platecap/platecap.h"
#include "runctl/channels.h"
#include "runctl/format_items.h"
#include "runctl/runctl.h"

namespace karvo {

namespace {

constexpr double TINY = 1.0E-30;  // pivot-row entries below this skip their column update
// A pivot at or below this fraction of the diagonal of its own equation as
// assembled (before any elimination) is zero: what the elimination leaves of
// the diagonal of an unsupported mode (a mechanism) is round-off of that
// diagonal, while a supported freedom keeps a good part of it. Each
// equation is measured against itself, so forces and moments in any units,
// and penalty springs far stiffer than the plate, do not hide one another.
constexpr double PIVOT_RATIO = 1.0E-12;
// The cancel file is polled after every CANCEL_POLL elements of the
// elimination: one solution of the largest plate takes minutes (about a
// second per hundred elements of its front), a poll far less than a
// millisecond.
constexpr int CANCEL_POLL = 100;

// The eliminated equations, in elimination order. Each pivot row is kept
// at the used width of the front when it was eliminated (the positions
// beyond it hold zeros), in blocks that are never moved, so that the store
// grows without copying and holds no more than the rows themselves. The
// blocks are the plate data area's (front_store): they stay from one
// solution to the next of the same analysis, each solution writing them
// again from the first, so that the memory is obtained once per analysis.
struct equations {
  static constexpr std::size_t BLOCK = std::size_t(1) << 20;  // values per block (8 MB), at least the front size
  std::vector<std::vector<double>>& blocks;
  std::size_t width;                 // values per block
  std::size_t cur = 0, used = 0;     // block being filled and values used in it
  std::vector<const double*> row;    // pivot row: entry j - 1 for front position j, pivot included
  std::vector<int> len;              // its length
  std::vector<double> rhs;           // right-hand sides
  std::vector<int> pos, var;         // front position and variable number
  equations(std::vector<std::vector<double>>& store, int maxfrt)
      : blocks(store), width(std::max(BLOCK, static_cast<std::size_t>(std::max(maxfrt, 0)))) {}
  // Room for n equations.
  void reserve(std::size_t n) {
    if (!blocks.empty() && blocks.front().size() != width) blocks.clear();
    row.reserve(n);
    len.reserve(n);
    rhs.reserve(n);
    pos.reserve(n);
    var.reserve(n);
  }
  // eq[1] to eq[n]: the pivot row over the used width n (n <= MAXFRT).
  void push(const std::vector<double>& eq, int n, double b, int r, int v) {
    const std::size_t m = static_cast<std::size_t>(n);
    if (blocks.empty()) blocks.emplace_back(width);
    if (used + m > width) {
      ++cur;
      used = 0;
      if (cur == blocks.size()) blocks.emplace_back(width);
    }
    double* dst = blocks[cur].data() + used;
    std::copy(eq.begin() + 1, eq.begin() + 1 + n, dst);
    used += m;
    row.push_back(dst);
    len.push_back(n);
    rhs.push_back(b);
    pos.push_back(r);
    var.push_back(v);
  }
  std::size_t count() const { return rhs.size(); }
};

// Position of front entry (i, j) in the packed upper triangle, i <= j.
std::size_t packed(int i, int j) {
  if (i > j) std::swap(i, j);
  return static_cast<std::size_t>(i) + static_cast<std::size_t>(j) * static_cast<std::size_t>(j - 1) / 2;
}

// Marks the last appearance of every node in the order of addition
// negative in IELNOD.
void mark_last_appearances(plate_data& p, const std::vector<int>& order) {
  std::vector<char> seen(static_cast<std::size_t>(p.NPOIN) + 1, 0);
  for (std::size_t k = order.size(); k-- > 0;)
    for (int a = p.NNODE; a >= 1; --a) {
      const int e = order[k];
      int& n = p.IELNOD((e - 1) * p.NNODE + a);
      if (n >= 1 && n <= p.NPOIN && !seen[static_cast<std::size_t>(n)]) {
        seen[static_cast<std::size_t>(n)] = 1;
        n = -n;
      }
    }
}

void unmark(plate_data& p) {
  for (std::size_t i = 1; i <= p.IELNOD.size(); ++i) {
    int& n = p.IELNOD(static_cast<int>(i));
    if (n < 0) n = -n;
  }
}

}  // namespace

void rewind_plate_scratch() {
  // Reopening a scratch channel keeps the file until the next write, which
  // then rewrites it from its start.
  if (chan_is_open(LUFRNT)) chan_open(LUFRNT, "fort2", open_kind::unformatted);
  if (chan_is_open(LUSTRS)) chan_open(LUSTRS, "fort3", open_kind::unformatted);
  if (chan_is_open(LURESL)) chan_open(LURESL, "fort4", open_kind::unformatted);
}

// FRSOLV: one linear solution of the plate equations.
//   tfact (in) load factor of the current pseudo-time: a prescribed freedom
//         (restraint code 1) is brought to tfact times its value
// Reads ELSTF, ELFOR, IELNOD (marked and restored), IVFIX, KVFIX, VVFIX,
// ASDIS + TSDIS, MAXFRT, front_order (the number order when the mesh check
// has not chosen one for this mesh); writes DSDIS (the increment) and RNODE (reactions
// at code 1, value times solution at code 2, the value at other freedoms of
// restrained nodes, 0 elsewhere). A free variable whose pivot is zero (at
// most PIVOT_RATIO times the diagonal of its own assembled equation) or not
// a number stops the solution with the message in the listing and
// ST_PLATE_PIVOT; a restrained variable is never tested
// (restraining a freedom without stiffness is the cure for its zero pivot),
// and a negative pivot is eliminated like any other. A stop asked for in
// the cancel file (or a lost write) during the elimination ends it with
// ST_STOPPED, nothing written and DSDIS left at 0 (the caller tells the
// stop).
int FRSOLV(double tfact) {
  plate_data& p = PLATE;
  const int mf = p.MAXFRT, nev = p.NEVAB, nvar = p.NPOIN * p.NDOFN;
  equations eq(p.front_store, mf);
  std::vector<double> gstif, gload, equat, vecrv, diag;
  std::vector<int> nacva, iffix, order;
  try {
    // Step 1: work storage.
    gstif.assign(packed(mf, mf) + 1, 0.0);
    gload.assign(static_cast<std::size_t>(mf) + 1, 0.0);
    equat.assign(static_cast<std::size_t>(mf) + 1, 0.0);
    vecrv.assign(static_cast<std::size_t>(mf) + 1, 0.0);
    nacva.assign(static_cast<std::size_t>(mf) + 1, 0);
    iffix.assign(static_cast<std::size_t>(nvar) + 1, 0);
    diag.assign(static_cast<std::size_t>(nvar) + 1, 0.0);
    eq.reserve(static_cast<std::size_t>(nvar));
    if (p.front_order.size() == static_cast<std::size_t>(p.NELEM)) {
      order = p.front_order;
    } else {
      order.resize(static_cast<std::size_t>(p.NELEM));
      for (int e = 1; e <= p.NELEM; ++e) order[static_cast<std::size_t>(e - 1)] = e;
    }
  } catch (const std::bad_alloc&) {
    return plate_listing_message(ST_PLATE_NOMEM, {"NOT ENOUGH MEMORY FOR THE FRONT OF THE SOLVER"});
  }
  p.RNODE.zero();
  p.DSDIS.zero();
  // Step 2: restraints; a prescribed freedom gets the increment that takes
  // it from the total reached to its value at this load factor.
  for (int k = 1; k <= p.NVFIX; ++k)
    for (int i = 1; i <= p.NDOFN; ++i) {
      const int v = (p.IVFIX(k) - 1) * p.NDOFN + i;
      const int code = p.KVFIX((k - 1) * p.NDOFN + i);
      const double val = p.VVFIX((k - 1) * p.NDOFN + i);
      iffix[static_cast<std::size_t>(v)] = code;
      p.RNODE(v) = code == 1 ? tfact * val - (p.ASDIS(v) + p.TSDIS(v)) : val;
    }
  // The scale of every equation: its diagonal term in the assembled matrix
  // (the variable's diagonal summed over its elements).
  for (int e = 1; e <= p.NELEM; ++e) {
    const long long base = static_cast<long long>(e - 1) * nev * nev;
    for (int a = 1; a <= p.NNODE; ++a) {
      const int n = std::abs(p.IELNOD((e - 1) * p.NNODE + a));
      if (n < 1 || n > p.NPOIN) continue;
      for (int i = 1; i <= p.NDOFN; ++i) {
        const int q = (a - 1) * p.NDOFN + i;
        diag[static_cast<std::size_t>((n - 1) * p.NDOFN + i)] += p.ELSTF(static_cast<int>(base + (q - 1) * nev + q));
      }
    }
  }
  // Steps 3 and 4.
  mark_last_appearances(p, order);
  rewind_plate_scratch();
  // Step 5: elements in the order of addition.
  int nfron = 0;
  int locel[MXEVAB + 1], ndest[MXEVAB + 1];
  for (int k = 1; k <= p.NELEM; ++k) {
    if (k % CANCEL_POLL == 0 && cancel_requested()) {
      unmark(p);
      return ST_STOPPED;
    }
    const int e = order[static_cast<std::size_t>(k - 1)];
    const long long base = static_cast<long long>(e - 1) * nev * nev;
    for (int a = 1; a <= p.NNODE; ++a) {
      const int n = p.IELNOD((e - 1) * p.NNODE + a);
      for (int i = 1; i <= p.NDOFN; ++i) {
        const int v = (std::abs(n) - 1) * p.NDOFN + i;
        locel[(a - 1) * p.NDOFN + i] = n < 0 ? -v : v;
      }
    }
    // Destinations in the front.
    for (int q = 1; q <= nev; ++q) {
      const int v = std::abs(locel[q]);
      int d = 0;
      for (int j = 1; j <= nfron && d == 0; ++j)
        if (nacva[static_cast<std::size_t>(j)] == v) d = j;
      for (int j = 1; j <= mf && d == 0; ++j)
        if (nacva[static_cast<std::size_t>(j)] == 0) {
          d = j;
          nacva[static_cast<std::size_t>(j)] = v;
        }
      if (d == 0) {
        unmark(p);
        return plate_listing_message(ST_PLATE_CHECK, {"THE FRONT OF THE SOLVER EXCEEDS " + fmt_i(5, mf) + " VARIABLES"});
      }
      ndest[q] = d;
      if (d > nfron) nfron = d;
    }
    // Element into the front (its lower triangle; the matrix is symmetric).
    for (int q = 1; q <= nev; ++q) {
      gload[static_cast<std::size_t>(ndest[q])] += p.ELFOR((e - 1) * nev + q);
      for (int c = 1; c <= q; ++c)
        gstif[packed(ndest[q], ndest[c])] += p.ELSTF(static_cast<int>(base + (q - 1) * nev + c));
    }
    // Elimination of the variables whose last appearance this is.
    for (int q = 1; q <= nev; ++q) {
      if (locel[q] >= 0) continue;
      const int v = -locel[q];
      int r = 0;
      for (int j = 1; j <= nfron && r == 0; ++j)
        if (nacva[static_cast<std::size_t>(j)] == v) r = j;
      if (r == 0) continue;
      for (int j = 1; j <= nfron; ++j) {
        double& g = gstif[packed(j, r)];
        equat[static_cast<std::size_t>(j)] = g;
        g = 0.0;
      }
      const double b = gload[static_cast<std::size_t>(r)];
      gload[static_cast<std::size_t>(r)] = 0.0;
      try {
        eq.push(equat, nfron, b, r, v);
      } catch (const std::bad_alloc&) {
        unmark(p);
        return plate_listing_message(ST_PLATE_NOMEM, {"NOT ENOUGH MEMORY FOR THE PLATE EQUATIONS"});
      }
      const double pivot = equat[static_cast<std::size_t>(r)];
      const int code = iffix[static_cast<std::size_t>(v)];
      const double dv = std::fabs(diag[static_cast<std::size_t>(v)]);
      if (code != 1 && !(std::fabs(pivot) > PIVOT_RATIO * dv && std::isfinite(pivot))) {
        chan_line(LUPLST, "    NEGATIVE OR ZERO PIVOT ENCOUNTERED FOR VARIABLE NO. " + fmt_i(4, v) + " OF VALUE " +
                              fmt_e(17, 6, pivot));
        if (pivot != 0.0 && std::isfinite(pivot))
          chan_line(LUPLST, "    (NOT ABOVE " + fmt_e(10, 3, PIVOT_RATIO) + " TIMES THE DIAGONAL OF ITS EQUATION" +
                                fmt_e(17, 6, dv) + ")");
        unmark(p);
        return ST_PLATE_PIVOT;
      }
      equat[static_cast<std::size_t>(r)] = 0.0;
      if (code == 1) {
        const double u = p.RNODE(v);
        for (int j = 1; j <= nfron; ++j) gload[static_cast<std::size_t>(j)] -= equat[static_cast<std::size_t>(j)] * u;
      } else {
        for (int j = 1; j <= nfron; ++j) {
          const double ej = equat[static_cast<std::size_t>(j)];
          gload[static_cast<std::size_t>(j)] -= b * ej / pivot;
          if (std::fabs(ej) < TINY) continue;
          // Column j of the packed triangle, rows 1 to j, lies contiguous.
          double* col = &gstif[packed(1, j)];
          const double* ek = &equat[1];
          const double f = ej / pivot;
          for (int i = 0; i < j; ++i) col[i] -= ek[i] * f;
        }
      }
      nacva[static_cast<std::size_t>(r)] = 0;
      while (nfron > 0 && nacva[static_cast<std::size_t>(nfron)] == 0) --nfron;
    }
  }
  // Step 6: back-substitution, last equation first.
  for (std::size_t n = eq.count(); n-- > 0;) {
    const double* row = eq.row[n];  // row[j - 1] for position j, j = 1 to len
    const int len = eq.len[n], r = eq.pos[n], v = eq.var[n];
    const double pivot = row[r - 1];
    const int code = iffix[static_cast<std::size_t>(v)];
    double sum = eq.rhs[n];
    if (code == 1) {
      vecrv[static_cast<std::size_t>(r)] = p.RNODE(v);
      for (int j = 1; j <= len; ++j) sum -= row[j - 1] * vecrv[static_cast<std::size_t>(j)];
      p.DSDIS(v) = vecrv[static_cast<std::size_t>(r)];
      p.RNODE(v) = -sum;
    } else {
      for (int j = 1; j <= len; ++j)
        if (j != r) sum -= row[j - 1] * vecrv[static_cast<std::size_t>(j)];
      const double val = sum / pivot;
      vecrv[static_cast<std::size_t>(r)] = val;
      p.DSDIS(v) = val;
      if (code == 2) p.RNODE(v) *= val;
    }
  }
  // Step 7.
  unmark(p);
  return ST_OK;
}

}  // namespace karvo
