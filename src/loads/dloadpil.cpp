// Distributed loads and soil movements of the current case or combination on
// the nodes of every pile group, and the scaled soil-movement profile.
//
// An entry of a case applies a set of (distance from the pile head, value)
// points, times a factor, to a range of pile groups, either in the pile's own
// lateral axes or in global axes (then rotated into the pile's axes). Entries
// that reach the same group add up, and so do the member cases of a
// combination. Caller's thread, between group analyses.
#include <cmath>

#include "loads/loads.h"
#include "model/casestate.h"
#include "model/input.h"
#include "model/options.h"
#include "model/prepared.h"
#include "model/runstate.h"
#include "model/storage.h"
#include "soil/soil.h"

namespace karvo {

namespace {

// A node within this distance of a set's first or last point takes that
// point's value.
constexpr double SET_END_TOLERANCE = 1.0e-8;

// The node tables that one kind of entry fills.
struct pile_tables {
  i1& nnod;
  r2& dep;
  r2& ny;
  r2& nz;
};

pile_tables load_tables() { return {WORK.NDLNOD, WORK.DLDEP, WORK.DLNODY, WORK.DLNODZ}; }
pile_tables movement_tables() { return {WORK.NSMNOD, WORK.SMDEP, WORK.SMNODY, WORK.SMNODZ}; }

// The entries of one kind of a case: counts, integer and real columns, sets.
struct entry_source {
  const ftable<int, 1>& count;
  const ftable<int, 3>& ient;
  const ftable<double, 3>& rent;
  const i1& npts;
  const r3& pts;
  int nsets;
  int local_axis;  // AXIS code of entries in the pile's own axes; any other is global
};

entry_source load_entries() {
  return {INPUT.NDLOAD, INPUT.IDLOAD, INPUT.RDLOAD, WORK.NPDLSET, WORK.DLSET, INPUT.NDLSET, 0};
}
entry_source movement_entries() {
  return {INPUT.NSMOVE, INPUT.ISMOVE, INPUT.RSMOVE, WORK.NPSMSET, WORK.SMSET, INPUT.NSMSET, 1};
}

void clear_tables(const pile_tables& t) {
  for (int g = 1; g <= OPT.NPILE; ++g) {
    for (int k = 1; k <= MXLNOD; ++k) {
      t.ny(g, k) = 0.0;
      t.nz(g, k) = 0.0;
    }
    t.nnod(g) = 0;
  }
}

void scale_tables(const pile_tables& t, double f) {
  for (int g = 1; g <= OPT.NPILE; ++g)
    for (int k = 1; k <= MXLNOD; ++k) {
      t.ny(g, k) *= f;
      t.nz(g, k) *= f;
    }
}

// Adds the entries of case lc times f into the tables; with axial true the
// axial part of global entries goes to DLAXHD when the case asks for it.
void add_entries(int lc, double f, const entry_source& src, const pile_tables& t, bool axial) {
  const bool plane = OPT.NDIM == 2;
  const bool axial_at_head = axial && INPUT.LCTYPE(lc, 7) == 1;
  work_storage& w = WORK;
  for (int n = 1; n <= src.count(lc); ++n) {
    // Step 2: the entry's range of groups, sets and factors.
    const int axis = src.ient(lc, n, 2);
    const int ini = src.ient(lc, n, 3);
    const int end = src.ient(lc, n, 4) == 0 ? ini : src.ient(lc, n, 4);
    const int inc = src.ient(lc, n, 5);
    const int sety = src.ient(lc, n, 6), setz = src.ient(lc, n, 7);
    const double fy = src.rent(lc, n, 1) * f, fz = src.rent(lc, n, 2) * f;
    const int lo = ini < end ? ini : end, hi = ini < end ? end : ini;
    const int step = inc != 0 ? inc : (hi == lo ? 1 : hi - lo);
    const bool local = axis == src.local_axis;
    // Step 3: every group of the range; a group number below 1 ends the entry
    // (the reader keeps the numbers at or below NPILE).
    for (long gl = lo; gl <= hi && gl >= 1 && gl <= OPT.NPILE; gl += step) {
      const int g = static_cast<int>(gl);
      const int p = w.IPROP(g);
      const int nn = PREP.NINC(p);
      if (nn < 1) continue;
      const double h = PREP.PLEN(p) / nn;
      t.nnod(g) = nn + 1;
      double qy0 = 0.0, qz0 = 0.0;  // values of the previous node, before rotation
      for (int k = 1; k <= nn + 1; ++k) {
        const double x = (k - 1) * h;
        t.dep(g, k) = x;
        const double qy = set_value(src.npts, src.pts, src.nsets, sety, x) * fy;
        const double qz = plane ? 0.0 : set_value(src.npts, src.pts, src.nsets, setz, x) * fz;
        if (local) {
          t.ny(g, k) += qy;
          if (!plane) t.nz(g, k) += qz;
        } else {
          double ly = 0.0, lz = 0.0;
          pile_lateral_axes(g, qy, qz, ly, lz);
          t.ny(g, k) += ly;
          if (!plane) t.nz(g, k) += lz;
          // The axial part over the element k-1..k by the trapezoidal rule.
          if (axial_at_head && k >= 2) {
            if (plane)
              w.DLAXHD(g) += 0.5 * h * std::sin(w.PANGLE(g)) * (qy0 + qy);
            else
              w.DLAXHD(g) += 0.5 * h * std::cos(w.BETA(g)) *
                             ((qy0 + qy) * std::cos(w.ALPHA(g)) + (qz0 + qz) * std::sin(w.ALPHA(g)));
            CASEST.KDLAXH = 1;
          }
        }
        qy0 = qy;
        qz0 = qz;
      }
    }
  }
}

}  // namespace

double set_value(const farray<int, 1>& npts, const farray<double, 3>& pts, int nsets, int s, double x) {
  if (s < 1 || s > nsets || npts(s) < 2) return 0.0;
  const int n = npts(s);
  const double d1 = pts(s, 1, 1), dn = pts(s, n, 1);
  if (std::fabs(x - d1) < SET_END_TOLERANCE) return pts(s, 1, 2);
  if (std::fabs(x - dn) < SET_END_TOLERANCE) return pts(s, n, 2);
  if (x < d1 || x > dn) return 0.0;
  for (int k = 2; k <= n; ++k) {
    const double dk = pts(s, k, 1);
    if (dk > x) {
      const double dp = pts(s, k - 1, 1), vp = pts(s, k - 1, 2);
      return vp + (x - dp) * (pts(s, k, 2) - vp) / (dk - dp);
    }
  }
  return 0.0;
}

void DLOADPIL(int lc, double f) {
  RUN.PI = PI_FULL;
  add_entries(lc, f, load_entries(), load_tables(), true);
}

void SMOVEPIL(int lc, double f) { add_entries(lc, f, movement_entries(), movement_tables(), false); }

void DLOADZER() {
  clear_tables(load_tables());
  for (int g = 1; g <= OPT.NPILE; ++g) WORK.DLAXHD(g) = 0.0;
}

void SMOVEZER() { clear_tables(movement_tables()); }

void DLOADLC(int lc) {
  CASEST.KDLAXH = 0;
  DLOADZER();
  DLOADPIL(lc, INPUT.LCSCALE(lc));
}

void SMOVELC(int lc) {
  SMOVEZER();
  SMOVEPIL(lc, INPUT.LCSCALE(lc));
}

void DLOADCB(int ib) {
  CASEST.KDLAXH = 0;
  DLOADZER();
  for (int m = 1; m <= INPUT.NCBMEM(ib); ++m) {
    const int lc = INPUT.CBCASE(ib, m);
    DLOADPIL(lc, INPUT.LCSCALE(lc) * INPUT.CBFACT(ib, m));
  }
}

void SMOVECB(int ib) {
  SMOVEZER();
  for (int m = 1; m <= INPUT.NCBMEM(ib); ++m) {
    const int lc = INPUT.CBCASE(ib, m);
    SMOVEPIL(lc, INPUT.LCSCALE(lc) * INPUT.CBFACT(ib, m));
  }
}

void SCLDLOAD(double f) { scale_tables(load_tables(), f); }

void SCLSMOVE(double f) { scale_tables(movement_tables(), f); }

void SMPROFSC(int lc) {
  input_tables& in = INPUT;
  const double s = lc < 1 ? 1.0 : in.LCSCALE(lc);
  for (int i = 1; i <= in.NSMPT; ++i) {
    in.SMPCY(i) = in.SMPBY(i) * s;
    in.SMPCZ(i) = in.SMPBZ(i) * s;
  }
}

}  // namespace karvo
