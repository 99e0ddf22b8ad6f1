// Soil values at a depth, averages from the soil surface, node coordinates.
//
// The soil profile is held as two points per layer (top and bottom) in the
// soil-property and unit-weight tables; where one layer ends and the next
// begins two consecutive points share a depth (a doubled depth). The lookups
// read these prepared tables only. Those with a status argument report a
// depth below their table with a four-line warning (one block per file, so
// its lines stay together also when written from a worker thread), set their
// status (22 to 27) and return 0; the caller returns at once.
#include <cmath>
#include <string>
#include <vector>

#include "model/files.h"
#include "model/options.h"
#include "model/prepared.h"
#include "model/runstate.h"
#include "model/status.h"
#include "model/storage.h"
#include "runctl/format_items.h"
#include "soil/soil.h"

namespace karvo {

namespace {

// Tolerances of the table searches.
constexpr double BELOW_LAST = SOIL_BELOW_LAST;   // depth allowed below the last point
constexpr double TINY_VALUE = 1.0e-20;           // a value below it counts as not given
constexpr double K_GIVEN = double(1.0e-4f);      // |k| above it is a given p-y modulus
constexpr double HYPOT_ZERO = 1.0e-24;           // component magnitude counted as zero

// Default p-y modulus from the cohesion (pounds per cubic inch by the cohesion
// in psi), and the conversions of the SI system.
constexpr double KPA_PER_PSI = double(6.895f);
constexpr double C_CLASS1 = double(3.47f), C_CLASS2 = double(6.94f), C_CLASS3 = double(13.9f),
                 C_CLASS4 = double(27.8f);
constexpr double K_CLASS[5] = {50.0, 100.0, 500.0, 1000.0, 2000.0};
constexpr double KNM3_PER_PCI = double(271.5f);

using col = ftable<double, 1>;

// Texts of the warnings.
constexpr const char* EXT_A = "IS BEYOND THE EXTENT OF";
constexpr const char* EXT_B = " IS BEYOND THE EXTENT OF";
constexpr const char* EXT_C = "IS BEYOND THE EXTENT OF THE";

// The warning for a depth below a table: an empty line, the "**** WARNING
// ****" line, the depth with the extent text, the name of the table. Results
// report first, then (when to_log) the runtime log.
void depth_warning(double z, const char* extent, const char* table, bool to_log) {
  const std::vector<std::string> lines = {
      "", fmt_x(29) + "**** WARNING ****",
      fmt_x(5) + "THE VALUE OF X =" + fmt_e(10, 3, z) + extent, fmt_x(5) + table};
  worker_block(LURES, lines);
  if (to_log) worker_block(LURUN, lines);
}

// A free-format line on the runtime log.
void log_list(const std::string& items) { worker_block(LURUN, {" " + items}); }

// Line through points j-1 and j of column V over depths X, at z; a segment of
// no length gives the value at j.
double line(const col& X, const col& V, int j, double z) {
  const double dx = X(j) - X(j - 1);
  if (dx == 0.0) return V(j);
  return V(j - 1) + (V(j) - V(j - 1)) * (z - X(j - 1)) / dx;
}

// Choice at a doubled depth between the upper layer's value a and the lower
// layer's value b: the one that is given, else their mean.
double doubled_choice(double a, double b) {
  if (b < TINY_VALUE) return a;
  if (a < TINY_VALUE) return b;
  return 0.5 * (a + b);
}

// Column rule without status: below the last point the last value.
double column(const col& V, double z) {
  const col& X = PREP.XSOIL;
  const int n = PREP.NSOILP;
  if (n < 1) return 0.0;
  if (n == 1) return V(1);
  int j = 2;
  while (j <= n && X(j) < z) ++j;
  if (j > n) return V(n);
  if (z == X(n)) return V(j);
  if (z == X(j)) {
    if (j < n && X(j + 1) == X(j)) return doubled_choice(V(j), V(j + 1));
    return V(j);
  }
  return line(X, V, j, z);
}

// Rule of the cohesion and the friction angle. beyond is set when z lies more
// than 1.0E-8 below the last point (result 0, nothing written here).
// doubled_mean: at a doubled depth the column rule's choice (friction
// angle), else the lower layer's value unless it is not given (cohesion).
double strength(const col& V, double z, bool doubled_mean, bool& beyond) {
  const col& X = PREP.XSOIL;
  const int n = PREP.NSOILP;
  beyond = false;
  if (n < 1) return 0.0;
  if (n == 1) {
    if (z > X(1) + BELOW_LAST) beyond = true;
    return beyond ? 0.0 : V(1);
  }
  int j = 2;
  while (j <= n && X(j) < z) ++j;
  if (j > n) {
    if (z > X(n) + BELOW_LAST) {
      beyond = true;
      return 0.0;
    }
    j = n;
  }
  if (z == X(n)) return V(j);
  if (z == X(j) && j < n && X(j + 1) == X(j))
    return doubled_mean ? doubled_choice(V(j), V(j + 1))
                        : (V(j + 1) < TINY_VALUE ? V(j) : V(j + 1));
  if (z == X(j)) return V(j);
  return line(X, V, j, z);
}

// The cohesion rule with its report lines (status set by the caller).
double cohesion(double z, bool& beyond) {
  const double c = strength(PREP.SCOH, z, false, beyond);
  if (beyond) {
    const int n = PREP.NSOILP;
    const double xn = n >= 1 ? PREP.XSOIL(n) : 0.0;
    log_list(list_real(z) + list_real(xn + BELOW_LAST));
    depth_warning(z, EXT_B, "THE INPUT FOR COHESION", true);
    log_list(list_int(n) + list_real(xn));
  }
  return c;
}

// Trapezoidal average of column V over depths X from the soil surface down
// to z (d = z - XLTOP(1) > 0). all_above is set when every segment lies above z.
double average(const col& X, const col& V, int n, double z, double d, bool& all_above) {
  double sum = 0.0;
  all_above = false;
  for (int j = 2; j <= n; ++j) {
    if (X(j) <= z) {
      sum += 0.5 * (V(j - 1) + V(j)) * (X(j) - X(j - 1)) / d;
      continue;
    }
    const double seg = X(j) - X(j - 1);
    if (seg >= RUN.TOLDEP) {
      const double u = z - X(j - 1);
      sum += 0.5 * u / d * (2.0 * V(j - 1) + u * (V(j) - V(j - 1)) / seg);
    }
    return sum;
  }
  all_above = true;
  return sum;
}

// Rule of the values for the axial curves: the lower layer's points at a
// boundary; slack: also accept 1.0E-8 below the last point.
double axial_value(const col& V, double z, int& status, bool slack, int code, const char* extent,
                   const char* table) {
  const col& X = PREP.XSOIL;
  const int n = PREP.NSOILP;
  if (n < 2) return n == 1 ? V(1) : 0.0;
  int j = 2;
  while (j <= n && !(X(j) > z)) ++j;
  if (j > n) {
    if (z <= X(n) || (slack && z <= X(n) + BELOW_LAST)) {
      j = n;
    } else {
      depth_warning(z, extent, table, true);
      set_status(status, code);
      return 0.0;
    }
  }
  if (X(j) - X(j - 1) < RUN.TOLDEP) return 0.5 * (V(j - 1) + V(j));
  return line(X, V, j, z);
}

}  // namespace

int SOILTYP(double z) {
  const int nl = PREP.NLAYER;
  if (nl < 1 || z < PREP.XLTOP(1) || z > PREP.XLBOT(nl)) return 0;
  for (int i = 1; i <= nl; ++i)
    if (PREP.XLTOP(i) <= z && z <= PREP.XLBOT(i)) return PREP.ISOIL(i);
  return 0;
}

double GAMAVG(double z, int& status) {
  const col& X = PREP.XGAM;
  const col& G = PREP.GAMEFF;
  const int n = PREP.NGAMP;
  if (n < 1 || PREP.NLAYER < 1) return 0.0;
  if (z < PREP.XLTOP(1)) return 0.0;
  const double d = z - PREP.XLTOP(1);
  if (d < RUN.TOLDEP) {
    for (int j = 1; j <= n; ++j)
      if (G(j) > 0.0) return G(j);
    return G(n);
  }
  bool all_above = false;
  const double sum = average(X, G, n, z, d, all_above);
  if (!all_above || z <= X(n) + BELOW_LAST) return sum;
  depth_warning(z, EXT_A, "THE INPUT CURVE FOR UNIT WEIGHT", true);
  set_status(status, ST_DEPTH_BEYOND_GAMMA);
  return 0.0;
}

double SKPY(double z) { return column(PREP.SKMOD, z); }
double SCOL8(double z) { return column(PREP.SCOLR, z); }
double SE50(double z) { return column(PREP.SE50A, z); }
double SKRM(double z) { return column(PREP.SJKRM, z); }
double SJFACT(double z) { return column(PREP.SJKRM, z); }

double SCOHES(double z, int& status) {
  bool beyond = false;
  const double c = cohesion(z, beyond);
  if (beyond) set_status(status, ST_DEPTH_BEYOND_COHESION);
  return c;
}

double SCAVG(double z, int& status) {
  const int n = PREP.NSOILP;
  if (n < 1 || PREP.NLAYER < 1) return 0.0;
  if (z < PREP.XLTOP(1)) return 0.0;
  const double d = z - PREP.XLTOP(1);
  if (d < RUN.TOLDEP) return SCOHES(z, status);
  bool all_above = false;
  const double sum = average(PREP.XSOIL, PREP.SCOH, n, z, d, all_above);
  if (!all_above || z <= PREP.XSOIL(n)) return sum;
  depth_warning(z, EXT_C, "INPUT FOR AVERAGE COHESION", false);
  set_status(status, ST_DEPTH_BEYOND_COHESION);
  return 0.0;
}

double SPHI(double z, int& status) {
  bool beyond = false;
  const double phi = strength(PREP.SPHIA, z, true, beyond);
  if (beyond) {
    depth_warning(z, EXT_B, "THE INPUT PHI CURVE", true);
    set_status(status, ST_DEPTH_BEYOND_PHI);
  }
  return phi;
}

double SFSMAX(double z, int& status) {
  return axial_value(PREP.SFSKIN, z, status, true, ST_DEPTH_BEYOND_SKIN, EXT_B,
                     "THE INPUT MAXIMUM SKIN FRICTION");
}
double SQTMAX(double z, int& status) {
  return axial_value(PREP.SQTIP, z, status, true, ST_DEPTH_BEYOND_TIP, EXT_A,
                     "THE INPUT MAXIMUM TIP RESISTANCE");
}
double SBPHI(double z, int& status) {
  return axial_value(PREP.SPHIA, z, status, false, ST_DEPTH_BEYOND_PHI_AVG, EXT_A,
                     "THE INPUT STRENGTH CURVE, BPHI");
}

double SKPYDEF(double z) {
  if (PREP.NSOILP < 1 || PREP.XSOIL(1) > z) return 0.0;
  double k = SKPY(z);
  if (std::fabs(k) > K_GIVEN) return k;
  bool beyond = false;
  double c = cohesion(z, beyond);  // a depth below the table reports but sets no status
  if (OPT.IUNITS == 2) c /= KPA_PER_PSI;
  if (c <= C_CLASS1) k = K_CLASS[0];
  else if (c <= C_CLASS2) k = K_CLASS[1];
  else if (c <= C_CLASS3) k = K_CLASS[2];
  else if (c <= C_CLASS4) k = K_CLASS[3];
  else k = K_CLASS[4];
  if (OPT.IUNITS == 2) k *= KNM3_PER_PCI;
  return k;
}

double HYPOT2(double a, double b) {
  if (std::fabs(a) < HYPOT_ZERO) a = 0.0;
  if (std::fabs(b) < HYPOT_ZERO) b = 0.0;
  return std::sqrt(a * a + b * b);
}

double XNODEA(int g, int i) {
  if (i >= 1) return WORK.XNODV(g, i);
  return WORK.XNODV(g, 1) + (i - 1) * (WORK.XNODV(g, 2) - WORK.XNODV(g, 1));
}

double node_depth(double x, double tol) {
  double best = x, gap = tol;
  for (int L = 1; L <= PREP.NLAYER; ++L)
    for (double b : {PREP.XLTOP(L), PREP.XLBOT(L)}) {
      const double d = std::fabs(x - b);
      if (lies_on(x, b, gap)) {
        best = b;
        gap = d;
      }
    }
  return best;
}

double XNODEB(int g, int i) {
  if (i >= 1) return WORK.XNODP(g, i);
  return WORK.XNODP(g, 1) + (i - 1) * (WORK.XNODP(g, 2) - WORK.XNODP(g, 1));
}

}  // namespace karvo
