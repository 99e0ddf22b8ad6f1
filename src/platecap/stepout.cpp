// Step output of the plate model: the displacements and reactions of an
// accepted pseudo-time step, the stress resultants at the Gauss points with
// their extremes, and the block of the step data file (nodal displacements
// and stress resultants averaged onto the nodes).
#include <cstring>
#include <string>

#include "model/platedata.h"
#include "model/status.h"
#include "platecap/platecap.h"
#include "runctl/channels.h"
#include "runctl/format_items.h"

namespace karvo {

namespace {

void line(const std::string& s) { chan_line(LUPLST, s); }

// The six values of node n of a nodal vector, each exp(14,6), after int(10) n.
void node_line(const farray<double, 1>& v, int n) {
  std::string s = fmt_i(10, n);
  for (int i = 1; i <= 6; ++i) s += fmt_e(14, 6, v(6 * (n - 1) + i));
  line(s);
}

// Column titles of the Gauss-point table after its first three (point, x, y).
const std::string STRESS_TITLES = "   SIGMA_XX    SIGMA_YY    SIGMA_XY   X-MOMENT    Y-MOMENT   XY-MOMENT  "
                                  "XZ-S,FORCE  YZ-S,FORCE";

// One block of extremes: values, element labels, Gauss points.
void extremes(const char* title, const double (&v)[8], const int (&el)[8], const int (&ip)[8]) {
  line("");
  line(std::string(10, ' ') + title);
  line("");
  line(std::string(25, ' ') + STRESS_TITLES);
  std::string s = std::string(10, ' ') + "STRESS" + std::string(9, ' ');
  for (double x : v) s += fmt_e(13, 5, x);
  line(s);
  for (int r = 0; r < 2; ++r) {
    const int(&k)[8] = r == 0 ? el : ip;
    s = std::string(10, ' ') + (r == 0 ? "ELEM. " : "IP    ") + std::string(9, ' ') + fmt_i(6, k[0]);
    for (int i = 1; i < 8; ++i) s += fmt_i(12, k[i]);
    line(s);
  }
}

}  // namespace

// DISOUT: displacements and reactions of the accepted step.
//   asdis (in) displacements of the accepted steps, six per node
//   rnode (in) reactions of the converging iteration, six per node
// Reads ISTEP, TCUR, NPOIN; writes the plate listing file.
void DISOUT(const farray<double, 1>& asdis, const farray<double, 1>& rnode) {
  const plate_data& p = PLATE;
  line("   STEP =" + fmt_i_wide(5, p.ISTEP) + "   TIME =" + fmt_f_wide(10, 4, p.TCUR));
  line("");
  line("      DISPLACEMENTS");
  line("");
  line("      NODE     X-DISP        Y-DISP       Z-DISP        XZ-ROT.       YZ-ROT.       Z-ROT");
  for (int n = 1; n <= p.NPOIN; ++n) node_line(asdis, n);
  line("");
  line("      REACTIONS");
  line("");
  line("      NODE    X-FORCE       Y-FORCE       Z-FORCE      XZ-MOMENT      YZ-MOMENT     Z-MOMENT");
  for (int n = 1; n <= p.NPOIN; ++n) node_line(rnode, n);
}

// STROUT: stress resultants of the accepted step.
// Reads the element stress records of the latest element pass (ELSREC, the
// copy of "fort3" in memory), XPOIN, ASDIS, IELNOD, NODLAB, ELMLAB, ISTEP;
// uses STNOD, CTNOD as work space; writes the plate listing file and one
// block of the step data file. The eight values of a Gauss point are the
// membrane stresses (per unit thickness) and the five plate resultants.
// A node's averages weight every Gauss point of its elements by the inverse
// squared distance; a node of no element gets averages of 0, and a Gauss
// point on a node (impossible for points inside an element) gives no weight.
// Returns 0, or ST_PLATE_FILE when the stress records are missing.
int STROUT() {
  plate_data& p = PLATE;
  if (p.ELSREC.size() < static_cast<std::size_t>(STRREC) * static_cast<std::size_t>(p.NELEM)) {
    line(" *** THE ELEMENT STRESS RECORDS CANNOT BE READ");
    return ST_PLATE_FILE;
  }
  // Step 1: heading.
  line("");
  line("          STRESSES");
  line("");
  line("");
  line(" G,P.  X-COORD.  Y-COORD." + STRESS_TITLES);
  // Step 2.
  VFILL(p.STNOD, static_cast<int>(p.STNOD.size()), 0.0);
  VFILL(p.CTNOD, static_cast<int>(p.CTNOD.size()), 0.0);
  double smax[8] = {}, smin[8] = {};
  int emax[8] = {}, emin[8] = {}, gmax[8] = {}, gmin[8] = {};
  const int nn = p.NNODE;
  // Step 3: elements.
  for (int e = 1; e <= p.NELEM; ++e) {
    // The record back into the stress matrices of the element pass.
    const double* rec = &p.ELSREC((e - 1) * STRREC + 1);
    std::memcpy(p.STRMP.data(), rec, sizeof(double) * p.STRMP.size());
    rec += p.STRMP.size();
    std::memcpy(p.STRMM.data(), rec, sizeof(double) * p.STRMM.size());
    rec += p.STRMM.size();
    for (int g = 1; g <= MXGAUS * MXGAUS; ++g)
      for (int d = 1; d <= 2; ++d) p.GPTXY(d, g) = *rec++;
    line("");
    line("     ELEMENT NO.=" + fmt_i(5, p.ELMLAB(e)));
    for (int k = 1; k <= p.NGAUS * p.NGAUS; ++k) {
      double s[8] = {};
      for (int m = 1; m <= nn; ++m) {
        const int n = p.IELNOD((e - 1) * nn + m);
        for (int i = 1; i <= 3; ++i)
          for (int f = 1; f <= 2; ++f) s[i - 1] += p.STRMM(k, 2 * (m - 1) + f, i) * p.ASDIS(6 * (n - 1) + f);
        for (int i = 1; i <= 5; ++i)
          for (int f = 1; f <= 3; ++f) s[i + 2] += p.STRMP(k, 3 * (m - 1) + f, i) * p.ASDIS(6 * (n - 1) + 2 + f);
      }
      std::string l = fmt_i(5, k) + fmt_f(10, 4, p.GPTXY(1, k)) + fmt_f(10, 4, p.GPTXY(2, k));
      for (double x : s) l += fmt_e(13, 5, x);
      line(l);
      // Extremes: ties keep the earliest point.
      const bool first = e == 1 && k == 1;
      for (int i = 0; i < 8; ++i) {
        if (first || s[i] > smax[i]) {
          smax[i] = s[i];
          emax[i] = p.ELMLAB(e);
          gmax[i] = k;
        }
        if (first || s[i] < smin[i]) {
          smin[i] = s[i];
          emin[i] = p.ELMLAB(e);
          gmin[i] = k;
        }
      }
      // Nodal sums, inverse squared distance.
      for (int m = 1; m <= nn; ++m) {
        const int n = p.IELNOD((e - 1) * nn + m);
        const double dx = p.XPOIN(2 * n - 1) - p.GPTXY(1, k), dy = p.XPOIN(2 * n) - p.GPTXY(2, k);
        const double d2 = dx * dx + dy * dy;
        if (!(d2 > 0.0)) continue;
        const double w = 1.0 / d2;
        for (int i = 0; i < 8; ++i) p.STNOD(8 * (n - 1) + i + 1) += w * s[i];
        p.CTNOD(n) += w;
      }
    }
  }
  // Steps 4 and 5: extremes.
  extremes("MAXIMUM STRESSES", smax, emax, gmax);
  extremes("MINIMUM STRESSES", smin, emin, gmin);
  // Step 6: the step data block.
  if (p.ISTEP == 1) {
    chan_line(LUSTEP, "STEP_DATA");
    chan_line(LUSTEP, "14");
    chan_line(LUSTEP, "UX UY UZ ROTX ROTY ROTZ SXX SYY SXY MOM_X MOM_Y MOM_XY SH_XZ SH_YZ");
  }
  chan_line(LUSTEP, "STEP" + fmt_i(8, p.ISTEP));
  // Step 7: nodal averages.
  for (int n = 1; n <= p.NPOIN; ++n) {
    std::string l = fmt_i(5, p.NODLAB(n));
    for (int i = 1; i <= 6; ++i) l += fmt_e(12, 4, p.ASDIS(6 * (n - 1) + i));
    const double c = p.CTNOD(n);
    for (int i = 1; i <= 8; ++i) l += fmt_e(12, 4, c > 0.0 ? p.STNOD(8 * (n - 1) + i) / c : 0.0);
    chan_line(LUSTEP, l);
  }
  return ST_OK;
}

}  // namespace karvo
