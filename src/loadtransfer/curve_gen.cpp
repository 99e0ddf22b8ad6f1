// Section lists, assumed tip movements and the report lines of the generated
// axial and torque-rotation curves.
#include "loadtransfer/curve_gen.h"

#include <algorithm>
#include <string>
#include <vector>

#include "loadtransfer/axial_rules.h"
#include "model/files.h"
#include "model/units.h"
#include "runctl/runctl.h"
#include "runctl/unitconv.h"

namespace karvo::gen {

namespace {

// Assumed tip movements in inches; the ninth is at least 0.05 D1.
constexpr double TIPW_IN[NSTEP] = {double(1.0e-4f), double(0.001f), double(0.005f),
                                   double(0.01f),   double(0.05f),  double(0.1f),
                                   double(0.5f),    double(1.0f),   double(2.0f)};
// The float literal widened to double is not bit-equal to the exact axial::M_PER_INCH, so swapping
// one for the other shifts the generated SI movements in their late digits.
constexpr double M_PER_IN = double(0.0254f);
constexpr double TIPW_LAST_M = double(0.0508f);
constexpr double TIPW_DIA = double(0.05f);

template <int N>
std::string lab(const ftext<N>& t) {
  // Takes exactly N characters whatever they hold, so the padding of a unit label stays and the
  // heading columns keep their width.
  return std::string(t.c, N);
}

}  // namespace

section_list::section_list(int ip) {
  const prepared_model& p = PREP;
  // The cap keeps the 2 * ns entries inside arrays of 2 * MXSEC.
  const int ns = std::min(p.NSECP(ip), MXSEC);
  n = 2 * ns;
  for (int j = 1; j <= ns; ++j) {
    // Zero-based slots of the top and bottom of section j: section 2 fills 2 and 3. Its top
    // repeats the position of slot 1, so a jump in stiffness or perimeter between two sections is
    // kept, not smoothed.
    const int a = 2 * j - 2, b = 2 * j - 1;
    pos[a] = j == 1 ? 0.0 : p.SECBOT(ip, j - 1);
    pos[b] = p.SECBOT(ip, j);
    ea[a] = p.ARTOP(ip, j) * p.ESTOP(ip, j);
    ea[b] = p.ARBOT(ip, j) * p.ESBOT(ip, j);
    per[a] = p.PERTOP(ip, j);
    per[b] = p.PERBOT(ip, j);
    gj[a] = p.GJTOP(ip, j);
    gj[b] = p.GJBOT(ip, j);
  }
}

// At a boundary shared by two sections the upper one wins. With positions 0, 10, 10, 30, s = 10
// stops at e = 2 and gives v[1], while s = 20 stops at e = 4 and gives the mean of v[2] and v[3].
double section_list::at(const std::array<double, 2 * MXSEC>& v, double s) const {
  // An empty list would otherwise index before the start of the arrays.
  if (n < 2) return 0.0;
  int e = n;  // 1-based entry
  // Starting at 2 guarantees an entry e - 1 to interpolate from; if no position reaches s, e stays
  // at n and the last bottom value is returned.
  for (int k = 2; k <= n; ++k)
    if (pos[k - 1] >= s) {
      e = k;
      break;
    }
  const double pa = pos[e - 2], pb = pos[e - 1];
  // The first test also keeps a section of no length from dividing by zero below.
  if (pb <= pa || s >= pb) return v[e - 1];
  return v[e - 2] + (v[e - 1] - v[e - 2]) * (s - pa) / (pb - pa);
}

std::array<double, NSTEP> tip_movements(double d1) {
  std::array<double, NSTEP> w{};
  const bool si = axial::si_units();
  for (int m = 0; m < NSTEP - 1; ++m) w[m] = si ? TIPW_IN[m] * M_PER_IN : TIPW_IN[m];
  // The diameter governs above 40 inches: d1 = 60 gives 3 inches, d1 = 30 stays at 2. The floor of
  // 2 inches keeps the last movement above the eighth, so the list always ascends.
  w[NSTEP - 1] = std::max(si ? TIPW_LAST_M : TIPW_IN[NSTEP - 1], TIPW_DIA * d1);
  return w;
}

// --- Report lines ------------------------------------------------------------

void write_curve_rows(int lu, curve_set& c, double tscale, double zscale) {
  // Both tables are views into the storage of c and count points and curves from 1, whereas c.dep
  // is read from 0.
  const tz_table T = c.T(), Z = c.Z();
  for (int i = 1; i <= c.n; ++i) {
    chan_line(lu, fmt_x(8) + fmt_i(5, i) + fmt_i(11, NTZPT) + fmt_e(16, 4, CVIN2FT(c.dep[i - 1])));
    for (int k = 1; k <= NTZPT; ++k)
      chan_line(lu, fmt_x(40) + fmt_e(17, 4, T(k, i) * tscale) + fmt_e(16, 4, Z(k, i) * zscale));
  }
}

void write_tz_heading(int lu) {
  chan_line(lu, fmt_x(10) + "CURVE" + fmt_x(3) + "N. POINTS" + fmt_x(5) + "DEPTH" + fmt_x(11) +
                    "T Value" + fmt_x(9) + "Z Value");
  // The blanks of 5, 3, 9 and 5 match the widths of CURVE, its gap, N. POINTS and its gap, which
  // puts the depth unit under DEPTH.
  chan_line(lu, fmt_x(10) + fmt_x(5) + fmt_x(3) + fmt_x(9) + fmt_x(5) + "(" + lab(UNITS.UNLENL) +
                    ")" + fmt_x(11) + "(" + lab(UNITS.UNSTRS) + ")" + fmt_x(10) + "(" +
                    lab(UNITS.UNLEN) + ")");
}

void write_tz_title(int lu, int jcurve, int nblank) {
  for (int i = 0; i < nblank; ++i) chan_line(lu, "");
  chan_line(lu, fmt_x(5) + "T-Z CURVES, PILE PROPERTY:" + fmt_i(3, jcurve));
  chan_line(lu, "");
}

void write_qw_curve(int jcurve, const qw_curve& c) {
  chan_line(LUTRAN, "");
  chan_line(LUTRAN, fmt_x(5) + "Q-W CURVE, PILE PROPERTY:" + fmt_i(3, jcurve));
  chan_line(LUTRAN, "");
  chan_line(LUTRAN, fmt_x(9) + "Q Value" + fmt_x(12) + "W Value");
  chan_line(LUTRAN, fmt_x(10) + "(" + lab(UNITS.UNFRC3) + ")" + fmt_x(14) + "(" +
                        lab(UNITS.UNLEN) + ")");
  for (int k = 1; k <= NTZPT; ++k) chan_line(LUTRAN, fmt_e(18, 4, c.q(k)) + fmt_e(19, 4, c.w(k)));
}

void write_ls_summary(int kpass, const std::array<double, NSTEP>& ld,
                      const std::array<double, NSTEP>& mv, const std::array<double, NSTEP>& tw,
                      const std::array<double, NSTEP>& tq) {
  // Pass 1 is the pull-out pass; the one factor turns loads and movements alike, so the four
  // columns stay consistent.
  const double sg = kpass == 1 ? -1.0 : 1.0;
  for (int i = 0; i < 3; ++i) chan_line(LUTRAN, "");
  chan_line(LUTRAN, fmt_x(8) + "TOP  LOAD     TOP MOVEMENT     TIP MOVEMENT" + fmt_x(5) +
                        "TIP  LOAD");
  const std::string f3 = lab(UNITS.UNFRC3), l3 = lab(UNITS.UNLEN);
  chan_line(LUTRAN, fmt_x(11) + f3 + fmt_x(13) + l3 + fmt_x(14) + l3 + fmt_x(12) + f3);
  for (int m = 0; m < NSTEP; ++m)
    chan_line(LUTRAN, fmt_x(5) + fmt_e(15, 7, sg * ld[m]) + fmt_e(15, 7, sg * mv[m]) +
                          fmt_e(15, 7, sg * tw[m]) + fmt_e(15, 7, sg * tq[m]));
}

void write_axl_header(int jcurve, int ninc, double h) {
  chan_line(LUAXLD, "");
  chan_line(LUAXLD, fmt_x(5) + "T-Z CURVES, PILE PROPERTY:" + fmt_i(5, jcurve));
  chan_line(LUAXLD, "");
  WRLIST(LUAXLD, {list_int(NSTEP), list_int(1), list_int(NSTEP), list_int(ninc), list_real(h)});
}

void write_axl_heading() {
  chan_line(LUAXLD, "");
  chan_line(LUAXLD, fmt_x(5) + "  N  " + "  DEPTH " + fmt_x(5) + "AXIAL LOAD" + fmt_x(11) +
                        "MOVEMENT");
  chan_line(LUAXLD, fmt_x(13) + lab(UNITS.UNLEN) + fmt_x(12) + lab(UNITS.UNFRC3) + fmt_x(16) +
                        lab(UNITS.UNLEN));
}

void write_axl_row(int e, double dist, double load, double mov) {
  chan_line(LUAXLD, fmt_x(3) + fmt_i(5, e) + fmt_f(10, 3, dist) + fmt_x(2) + fmt_e(15, 7, load) +
                        fmt_x(5) + fmt_e(15, 7, mov));
}

// The text is joined to a string, so it must not be null. One list of lines serves both files,
// which keeps their wording identical.
void write_tip_warning(const char* text, bool trailing_blank) {
  std::vector<std::string> v = {"", fmt_x(29) + "**** WARNING ****", fmt_x(5) + text};
  if (trailing_blank) v.emplace_back();
  chan_block(LURES, v.data(), v.size());
  chan_block(LURUN, v.data(), v.size());
  // Only the runtime file is flushed here, after its block is complete.
  chan_flush(LURUN);
}

}  // namespace karvo::gen
