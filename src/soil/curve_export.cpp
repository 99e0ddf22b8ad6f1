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
#include "soil/export_records.h"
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

// Segment length of group g's pile for the export (0 without segments).
double segment_length(int g) {
  return INPUT.NEXINC > 0 ? PREP.PLEN(WORK.IPROP(g)) / INPUT.NEXINC : 0.0;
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
  export_ints(g, INPUT.NEXINC, KIND_SECTIONS);
  const double len = PREP.PLEN(p);
  export_values(&len, 1);
  const double xyz[3] = {WORK.XCOOR(g), WORK.YCOOR(g), WORK.ZCOOR(g)};
  export_values(xyz, two_d ? 2 : 3);
  if (two_d) {
    // PI as the run holds it, so that the rows match the analysis.
    const double t = double(RUN.PI) * 0.5 - WORK.PANGLE(g);
    const double r1[2] = {std::cos(t), std::sin(t)}, r2[2] = {-std::sin(t), std::cos(t)};
    export_values(r1, 2);
    export_values(r2, 2);
  } else {
    const double a = WORK.ALPHA(g), b = WORK.BETA(g);
    const double r1[3] = {std::sin(b), std::cos(b) * std::cos(a), std::cos(b) * std::sin(a)};
    const double r2[3] = {-std::cos(b), std::sin(b) * std::cos(a), std::sin(b) * std::sin(a)};
    const double r3[3] = {0.0, -std::sin(a), std::cos(a)};
    export_values(r1, 3);
    export_values(r2, 3);
    export_values(r3, 3);
  }
  const double h = segment_length(g);
  for (int i = 1; i <= nseg; ++i) {
    const double x = WORK.XCOOR(g) + (i - 0.5) * h;
    export_station(i, x);
    if (two_d) {
      const double v[4] = {PDIAM(g, p, x), PAREA(g, p, x), PINERZ(g, p, x), PEMOD(g, p, x)};
      export_values(v, 4);
    } else {
      const double v[6] = {PDIAM(g, p, x),  PAREA(g, p, x), PINERZ(g, p, x),
                           PINERY(g, p, x), PEMOD(g, p, x), PGJ(g, p, x)};
      export_values(v, 6);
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
  export_ints(g, INPUT.NEXINC + 1, KIND_PY);
  prime_equivalent_depths(g, istat);

  export_curve saved;  // lower half of the previous segment
  for (int j = 1; j <= nsta; ++j) {
    // Step 1: the previous segment's lower half and its below-ground mark.
    export_curve station = saved;
    saved = export_curve();
    for (int k = 0; k <= MXPYK; ++k) PYST.PYKY[k] = PYST.PYKP[k] = 0.0;
    const int prev_below = j == 1 ? 0 : PYST.KBGCUR;
    PYST.KBGCUR = 0;
    // Step 2: station record.
    const double s = WORK.XCOOR(g) + (j - 1) * h;
    export_station(j, s);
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
      station = prev_below == 1 ? export_sum(station, saved, n) : saved;
    }
    // Steps 4 and 5: curve header and the mirrored points.
    const int below = PYST.PYKDEP >= GROUND_TOL ? 1 : 0;
    export_ints(below, below == 1 ? 2 * n - 1 : 0, PYST.KPYCODE);
    if (below != 1) continue;
    int k = 0;
    for (int i = n; i >= 2; --i) export_point(++k, -station.y[i], -station.p[i]);
    for (int i = 1; i <= n; ++i) export_point(++k, station.y[i], station.p[i]);
  }
}

}  // namespace karvo
