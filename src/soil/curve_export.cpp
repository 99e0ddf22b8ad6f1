// Curve export file: the blocks of section properties (kind 0) and of p-y
// curves (kind 1) of one pile group, for the host program that draws the
// soil springs and the pile.
//
// Every record is one text line or one unformatted record (32-bit integers,
// 64-bit reals, each record framed by its 4-byte little-endian length), by how
// the file was opened. All values in internal units. Main thread only, after
// the last analysis.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "model/files.h"
#include "model/input.h"
#include "model/options.h"
#include "model/prepared.h"
#include "model/pystate.h"
#include "model/runstate.h"
#include "model/storage.h"
#include "runctl/runctl.h"
#include "soil/curve_stations.h"
#include "soil/pycurves.h"

namespace karvo {

namespace {

// Depth below which a station counts as below the ground (single precision 1.0E-6).
constexpr double GROUND_TOL = double(1.0e-6f);
// Points of a curve with the model's default set.
constexpr int DEFAULT_POINTS = 17;
// Block kinds of the export file.
constexpr int KIND_SECTIONS = 0;
constexpr int KIND_PY = 1;

bool binary() { return chan_is_unformatted(LUCURV); }

// A real in the text form: one blank and 1PG15.8.
std::string gfield(double v) { return " " + fmt_g(15, 8, v, true); }

// Block header or curve header: three I10, or three 32-bit integers.
void rec_ints(int a, int b, int c) {
  if (binary()) {
    const std::int32_t v[3] = {a, b, c};
    chan_record(LUCURV, v, sizeof v);
  } else {
    chan_line(LUCURV, fmt_i(10, a) + fmt_i(10, b) + fmt_i(10, c));
  }
}

// Value record of n reals: 10 blanks and the values, or n 64-bit reals.
void rec_values(const double* v, int n) {
  if (binary()) {
    chan_record(LUCURV, v, sizeof(double) * static_cast<std::size_t>(n));
    return;
  }
  std::string line = fmt_x(10);
  for (int i = 0; i < n; ++i) line += gfield(v[i]);
  chan_line(LUCURV, line);
}

// Station record: I10, F10.4, or a 32-bit integer and a 64-bit real.
void rec_station(int i, double x) {
  if (binary()) {
    unsigned char b[sizeof(std::int32_t) + sizeof(double)];
    const std::int32_t k = i;
    std::memcpy(b, &k, sizeof k);
    std::memcpy(b + sizeof k, &x, sizeof x);
    chan_record(LUCURV, b, sizeof b);
  } else {
    chan_line(LUCURV, fmt_i(10, i) + fmt_f(10, 4, x));
  }
}

// Point record: I10 and two reals, or a 32-bit integer and two 64-bit reals.
void rec_point(int k, double y, double p) {
  if (binary()) {
    unsigned char b[sizeof(std::int32_t) + 2 * sizeof(double)];
    const std::int32_t kk = k;
    std::memcpy(b, &kk, sizeof kk);
    std::memcpy(b + sizeof kk, &y, sizeof y);
    std::memcpy(b + sizeof kk + sizeof y, &p, sizeof p);
    chan_record(LUCURV, b, sizeof b);
  } else {
    chan_line(LUCURV, fmt_i(10, k) + gfield(y) + gfield(p));
  }
}

// Segment length of group g's pile for the export (0 without segments).
double segment_length(int g) {
  return INPUT.NEXINC > 0 ? PREP.PLEN(WORK.IPROP(g)) / INPUT.NEXINC : 0.0;
}

// A curve of at most MXPYK points, 1-based.
struct half_curve {
  double y[MXPYK + 1] = {}, p[MXPYK + 1] = {};
};

// Reaction of curve c (n points) at deflection v: linear between points j-1
// and j, j the first point from the second upwards whose deflection is at
// least v (before the first point the first two points are extended).
double reaction_at(const half_curve& c, int n, double v) {
  if (n < 2) return c.p[1];
  int j = 2;
  while (j < n && c.y[j] < v) ++j;
  const double dy = c.y[j] - c.y[j - 1];
  if (dy == 0.0) return c.p[j];
  return c.p[j - 1] + (c.p[j] - c.p[j - 1]) * (v - c.y[j - 1]) / dy;
}

// Station curve of two half segments: the abscissae of the curve that ends at
// the smaller largest deflection (the lower half b on a tie), the other
// curve's reaction interpolated there, the two reactions added.
half_curve add_halves(const half_curve& a, const half_curve& b, int n) {
  const bool on_b = b.y[n] <= a.y[n];
  const half_curve& base = on_b ? b : a;
  const half_curve& other = on_b ? a : b;
  half_curve s;
  for (int k = 1; k <= n; ++k) {
    s.y[k] = base.y[k];
    s.p[k] = base.p[k] + reaction_at(other, n, base.y[k]);
  }
  return s;
}

}  // namespace

// WRPSECT: block of kind 0 of group g: header (g, NEXINC, 0), pile length,
// head coordinates, the direction rows of the pile axes, then per segment
// its midpoint and the section properties there. istat: not used by the
// lookups here; kept for the writers' common call.
void WRPSECT(int g, int& /*istat*/) {
  const int p = WORK.IPROP(g);
  const bool two_d = OPT.NDIM == 2;
  const int nseg = INPUT.NEXINC > 0 ? INPUT.NEXINC : 0;
  rec_ints(g, INPUT.NEXINC, KIND_SECTIONS);
  const double len = PREP.PLEN(p);
  rec_values(&len, 1);
  const double xyz[3] = {WORK.XCOOR(g), WORK.YCOOR(g), WORK.ZCOOR(g)};
  rec_values(xyz, two_d ? 2 : 3);
  if (two_d) {
    // PI as the run holds it, so that the rows match the analysis.
    const double t = double(RUN.PI) * 0.5 - WORK.PANGLE(g);
    const double r1[2] = {std::cos(t), std::sin(t)}, r2[2] = {-std::sin(t), std::cos(t)};
    rec_values(r1, 2);
    rec_values(r2, 2);
  } else {
    const double a = WORK.ALPHA(g), b = WORK.BETA(g);
    const double r1[3] = {std::sin(b), std::cos(b) * std::cos(a), std::cos(b) * std::sin(a)};
    const double r2[3] = {-std::cos(b), std::sin(b) * std::cos(a), std::sin(b) * std::sin(a)};
    const double r3[3] = {0.0, -std::sin(a), std::cos(a)};
    rec_values(r1, 3);
    rec_values(r2, 3);
    rec_values(r3, 3);
  }
  const double h = segment_length(g);
  for (int i = 1; i <= nseg; ++i) {
    const double x = WORK.XCOOR(g) + (i - 0.5) * h;
    rec_station(i, x);
    if (two_d) {
      const double v[4] = {PDIAM(g, p, x), PAREA(g, p, x), PINERZ(g, p, x), PEMOD(g, p, x)};
      rec_values(v, 4);
    } else {
      const double v[6] = {PDIAM(g, p, x),  PAREA(g, p, x), PINERZ(g, p, x),
                           PINERY(g, p, x), PEMOD(g, p, x), PGJ(g, p, x)};
      rec_values(v, 6);
    }
  }
}

// WRPYCUR: block of kind 1 of group g: header (g, NEXINC + 1, 1), then per
// station its record, its curve header (below-ground flag, points, curve
// code) and its points, mirrored about the origin. A station's curve is the
// resistance of the half segments next to it, each generated at its
// segment's midpoint in keep mode and scaled by h/2. Sets NLAYER = NLAYIN,
// KPYOUT = 1, NPYUSR; moves the group's first two nodes and its layer marks.
// istat is passed to PYSOIL and not tested.
void WRPYCUR(int g, int& istat) {
  PREP.NLAYER = INPUT.NLAYIN;
  PYST.KPYOUT = 1;
  // A negative count of deflections, for which the reader took none, gives
  // the default set like 0.
  PYST.NPYUSR = INPUT.KEXDEF >= 1 && INPUT.NEXDEF > 0 ? INPUT.NEXDEF : 0;
  int n = PYST.NPYUSR != 0 ? PYST.NPYUSR : DEFAULT_POINTS;
  if (n > MXPYK) n = MXPYK;
  // NEXINC + 1 stations, as the header announces: one at the head without
  // segments, none for a negative count.
  const int nseg = INPUT.NEXINC > 0 ? INPUT.NEXINC : 0;
  const int nsta = INPUT.NEXINC >= 0 ? INPUT.NEXINC + 1 : 0;
  const double h = segment_length(g);
  const int p = WORK.IPROP(g);
  rec_ints(g, INPUT.NEXINC + 1, KIND_PY);
  prime_equivalent_depths(g, istat);

  half_curve saved;  // lower half of the previous segment
  for (int j = 1; j <= nsta; ++j) {
    // Step 1: the previous segment's lower half and its below-ground mark.
    half_curve station = saved;
    saved = half_curve();
    for (int k = 0; k <= MXPYK; ++k) PYST.PYKY[k] = PYST.PYKP[k] = 0.0;
    const int prev_below = j == 1 ? 0 : PYST.KBGCUR;
    PYST.KBGCUR = 0;
    // Step 2: station record.
    const double s = WORK.XCOOR(g) + (j - 1) * h;
    rec_station(j, s);
    PYST.PYKDEP = s;
    // Step 3: the upper half of segment j, generated at its midpoint.
    if (j <= nseg) {
      set_curve_station(g, s + 0.5 * h);
      curve_node_arrays a;
      a.run(p, istat, g);
      for (int k = 1; k <= n; ++k) {
        saved.y[k] = PYST.PYKY[k];
        saved.p[k] = PYST.PYKP[k] * (0.5 * h);
      }
      station = prev_below == 1 ? add_halves(station, saved, n) : saved;
    }
    // Steps 4 and 5: curve header and the mirrored points.
    const int below = PYST.PYKDEP >= GROUND_TOL ? 1 : 0;
    rec_ints(below, below == 1 ? 2 * n - 1 : 0, PYST.KPYCODE);
    if (below != 1) continue;
    int k = 0;
    for (int i = n; i >= 2; --i) rec_point(++k, -station.y[i], -station.p[i]);
    for (int i = 1; i <= n; ++i) rec_point(++k, station.y[i], station.p[i]);
  }
}

}  // namespace karvo
