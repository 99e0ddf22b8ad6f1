// Target-deflection iteration of a stiffness-estimation level (TFACTUPD) and
// the reload of the equivalent stiffnesses of the level from the equivalent
// stiffness file (RDSTATE).
//
// Main thread, between group analyses.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "control/control_parts.h"
#include "model/casestate.h"
#include "model/files.h"
#include "model/options.h"
#include "model/pointplan.h"
#include "model/prepared.h"
#include "model/storage.h"
#include "runctl/runctl.h"

namespace karvo {

// TFACTUPD: the factor of the next analysis of a level, from the history of
// (displacement, factor) pairs of the level and the target DTARG.
//   n = 0: factor 0.
//   n >= 2: the newest pair is first moved to its place by factor (before
//   the first pair of a strictly greater factor; equal factors keep the
//   newest after the older); then the bracket is the neighbouring pair
//   (a, a + 1) chosen by displacement: a = 1 below the history, a = n - 1
//   above it, else the first j with THDISP(j) >= DTARG gives a = j - 1; the
//   factor is the linear inter- or extrapolation on that pair.
//   A bracket of equal displacements has no slope: the factor of its upper
//   pair is kept and false is returned (the level cannot be steered further).
//   A bracket around the target whose upper pair is that of an analysis
//   that stopped short (THPART) is halved by factor instead: that pair lies
//   near the limit of its path, where the displacement grows fast, and a
//   line through it creeps toward the target from one side. Above the
//   history such a pair is extrapolated from as any other: the analysis
//   carried that part of its load, and the limit may lie beyond it. A
//   bracket with the pair of an analysis that reached no state (THPART 2,
//   its displacement infinite) is halved by factor too.
// Returns true when a factor was found. Reads and reorders PLAN's history,
// writes PLAN.TFACT.
bool TFACTUPD() {
  point_plan_state& p = PLAN;
  const int n = std::min(p.NTHIST, MXTHIST);
  if (n <= 0) {
    p.TFACT = 0.0;
    return true;
  }
  if (n >= 2) {
    for (int k = 1; k <= n - 1; ++k) {
      if (!(p.THFACT(k) > p.THFACT(n))) continue;
      const double dn = p.THDISP(n), fn = p.THFACT(n);
      const int pn = p.THPART(n);
      for (int m = n; m > k; --m) {
        p.THDISP(m) = p.THDISP(m - 1);
        p.THFACT(m) = p.THFACT(m - 1);
        p.THPART(m) = p.THPART(m - 1);
      }
      p.THDISP(k) = dn;
      p.THFACT(k) = fn;
      p.THPART(k) = pn;
      break;
    }
  }
  if (n == 1) {  // one pair: the plan runs the level's own factor
    p.TFACT = 1.0;
    return true;
  }
  int a;
  if (p.THDISP(1) >= CASEST.DTARG) {
    a = 1;
  } else if (CASEST.DTARG >= p.THDISP(n)) {
    a = n - 1;
  } else {
    a = n - 1;
    for (int j = 2; j <= n; ++j)
      if (p.THDISP(j) >= CASEST.DTARG) {
        a = j - 1;
        break;
      }
  }
  if (p.THPART(a) == 2 || p.THPART(a + 1) == 2 ||
      (p.THPART(a + 1) == 1 && p.THPART(a) == 0 && p.THDISP(a + 1) > CASEST.DTARG)) {
    p.TFACT = 0.5 * (p.THFACT(a) + p.THFACT(a + 1));
    return true;
  }
  const double dd = p.THDISP(a + 1) - p.THDISP(a);
  if (dd == 0.0) {
    p.TFACT = p.THFACT(a + 1);
    return false;
  }
  p.TFACT = p.THFACT(a) + (CASEST.DTARG - p.THDISP(a)) * (p.THFACT(a + 1) - p.THFACT(a)) / dd;
  return true;
}

namespace {

// Real of the 17-column field f (0-based) of line, blanks read as 0;
// false when the field holds something that is not a number.
bool field_real(const std::string& line, std::size_t from, std::size_t width, double& x) {
  x = 0.0;
  if (from >= line.size()) return true;
  std::string f = line.substr(from, width);
  const std::size_t a = f.find_first_not_of(' ');
  if (a == std::string::npos) return true;
  const std::size_t b = f.find_last_not_of(' ');
  f = f.substr(a, b - a + 1);
  if (f.front() == '+') f.erase(0, 1);
  auto r = std::from_chars(f.data(), f.data() + f.size(), x);
  return r.ec == std::errc() && r.ptr == f.data() + f.size();
}

// The springs of node n (1..N + 1) of group g from the stiffnesses per unit
// length ky, kz (the larger governs; plane model ky alone) and the increment
// length h: the node's length share, half at the head and the tip.
void store_node_spring(int g, int n, int N, double h, double ky, double kz, bool plane) {
  const double share = (n == 1 || n == N + 1) ? 0.5 * h : h;
  WORK.STKNOD(g, n) = (plane ? ky : std::max(ky, kz)) * share;
}

bool skip_lines(int n) {
  std::string s;
  for (int i = 0; i < n; ++i)
    if (!chan_getline(LUEQVS, s)) return false;
  return true;
}

}  // namespace

// RDSTATE: the axial, torsional and nodal lateral springs of every pile
// group, read back from the equivalent stiffness file of the level's last
// analysis (open on LUEQVS by the caller). Returns false when the file ends
// early or holds a value that is not a number (no equivalent-stiffness pass
// ran); the arrays then keep what was read. Writes STKAXF, STKAX, STKTOR,
// STKNOD.
bool RDSTATE() {
  work_storage& w = WORK;
  const bool plane = OPT.NDIM == 2;
  const int ndof = plane ? 3 : 6;
  if (!skip_lines(2 + ndof)) return false;
  std::string s;
  for (int g = 1; g <= OPT.NPILE; ++g) {
    const int N = PREP.NINC(w.IPROP(g));
    if (!skip_lines(2) || !chan_getline(LUEQVS, s)) return false;
    double a = 0.0, b = 0.0, c = 0.0;
    if (!field_real(s, 0, 17, a) || !field_real(s, 17, 17, b) || (!plane && !field_real(s, 34, 17, c)))
      return false;
    w.STKAXF(g) = a;
    w.STKAX(g) = b;
    if (!plane) w.STKTOR(g) = c;
    if (!skip_lines(1) || !chan_getline(LUEQVS, s)) return false;
    double h = 0.0;
    if (!field_real(s, 0, s.size(), h)) return false;
    for (int n = 1; n <= N + 1; ++n) {
      if (!chan_getline(LUEQVS, s)) return false;
      double ky = 0.0, kz = 0.0;
      if (!field_real(s, 23, 17, ky) || (!plane && !field_real(s, 40, 17, kz))) return false;
      store_node_spring(g, n, N, h, ky, kz, plane);
    }
  }
  return true;
}

// The same springs from the equivalent stiffnesses kept in memory by the
// level's equivalent-stiffness pass (EQSTFT, EQSTFN), when the file cannot
// be read back.
void reload_springs_from_memory() {
  work_storage& w = WORK;
  const bool plane = OPT.NDIM == 2;
  for (int g = 1; g <= OPT.NPILE; ++g) {
    const int N = PREP.NINC(w.IPROP(g));
    w.STKAXF(g) = w.EQSTFT(g, 1);
    w.STKAX(g) = w.EQSTFT(g, 2);
    if (!plane) w.STKTOR(g) = w.EQSTFT(g, 3);
    // The plane pile keeps its increment length in the third value.
    const double h = plane ? w.EQSTFT(g, 3) : w.EQSTFT(g, 4);
    for (int n = 1; n <= N + 1; ++n)
      store_node_spring(g, n, N, h, w.EQSTFN(g, n + 3, 2), plane ? 0.0 : w.EQSTFN(g, n + 3, 3), plane);
  }
}

}  // namespace karvo
