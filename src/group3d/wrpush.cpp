// Cap line of a pushover point (WRPUSH) and the per-pile blocks of the
// equivalent stiffness file of a stiffness-estimation level (WREQSTF).
// Main thread only.
#include <string>

#include "group3d/group3d.h"
#include "model/files.h"
#include "model/options.h"
#include "model/prepared.h"
#include "model/storage.h"
#include "model/units.h"
#include "runctl/runctl.h"
#include "runctl/unitconv.h"

namespace karvo {

namespace {

template <int N>
std::string lab(const ftext<N>& t) {
  return std::string(t.c, std::size_t(N));
}

// Label lines of the cap load and the cap displacement (12 blanks first).
std::string force_labels(int ndof) {
  const std::string f = lab(UNITS.UNFRK3), m = f + lab(UNITS.UNDASH) + lab(UNITS.UNLEN2);
  if (ndof == 3) return fmt_x(12) + "   FX," + f + fmt_x(6) + "   FY," + f + fmt_x(2) + "   MZ," + m;
  return fmt_x(12) + "   FX," + f + fmt_x(6) + "   FY," + f + fmt_x(6) + "   FZ," + f + fmt_x(4) +
         "   MX," + m + fmt_x(3) + "   MY," + m + fmt_x(3) + "   MZ," + m;
}
std::string disp_labels(int ndof) {
  const std::string l = lab(UNITS.UNLEN2), r = lab(UNITS.UNRAD);
  if (ndof == 3) return fmt_x(12) + "   UX," + l + fmt_x(7) + "   UY," + l + fmt_x(7) + "   RZ," + r;
  return fmt_x(12) + "   UX," + l + fmt_x(7) + "   UY," + l + fmt_x(7) + "   UZ," + l + fmt_x(7) +
         "   RX," + r + fmt_x(6) + "   RY," + r + fmt_x(6) + "   RZ," + r;
}

// Heading line "   N:" with the point and its factor.
std::string point_line(int ip, double pf) {
  return fmt_x(4) + "   N:" + fmt_i(5, ip) + "  FACTOR :" + fmt_f(10, 4, pf);
}

// A data-file line of the values in internal units.
void data_values(const cap_loads& v, int ndof) {
  WRBLNK(LUDATA, 7);
  for (int k = 1; k <= ndof; ++k) {
    WRREAL(LUDATA, 18, 8, v(k));
    WRBLNK(LUDATA, 5);
  }
  WREOL(LUDATA);
}

// The load and displacement tables of the point on a report file.
void report_tables(int lu, const cap_loads& FC, const cap_loads& UC, int ndof) {
  chan_line(lu, "");
  chan_line(lu, fmt_x(6) + "* EQUIVALENT CONCENTRATED LOAD AT ORIGIN *");
  chan_line(lu, force_labels(ndof));
  WRBLNK(lu, 7);
  for (int k = 1; k <= ndof; ++k) WRREAL(lu, 15, 5, CVLB2K(FC(k)));
  WREOL(lu);
  chan_line(lu, "");
  chan_line(lu, fmt_x(6) + "* DISPLACEMENT OF PILE CAP AT ORIGIN *");
  chan_line(lu, disp_labels(ndof));
  WRBLNK(lu, 7);
  for (int k = 1; k <= ndof; ++k) WRREAL(lu, 15, 5, UC(k));
  WREOL(lu);
}

}  // namespace

void WRPUSH(int&, int& ndim, int& ip, double& pf, cap_loads& FC, cap_loads& UC) {
  const int ndof = ndim == 2 ? 3 : 6;
  for (int lu : {LUSUM, LURES}) {
    chan_line(lu, "");
    chan_line(lu, point_line(ip, pf));
  }
  chan_line(LUDATA, fmt_x(4) + "    1" + "   N:" + fmt_i(5, ip) + "  FACTOR :" + fmt_f(10, 4, pf));
  chan_line(LUDATA, fmt_x(6) + "* COMPUTATION ON PILE CAP *");
  chan_line(LUDATA, fmt_x(6) + "* EQUIVALENT CONCENTRATED LOAD AT ORIGIN *");
  data_values(FC, ndof);
  chan_line(LUDATA, fmt_x(6) + "* DISPLACEMENT OF PILE CAP AT ORIGIN *");
  data_values(UC, ndof);
  report_tables(LURES, FC, UC, ndof);
  report_tables(LUSUM, FC, UC, ndof);
}

void WREQSTF() {
  const work_storage& w = WORK;
  for (int g = 1; g <= OPT.NPILE; ++g) {
    const int nl = PREP.NINC(w.IPROP(g)) + 4;
    chan_line(LUEQVS, "* PILE GROUP *" + fmt_i(6, g));
    chan_line(LUEQVS, fmt_x(7) + "* PILE TOP EQUIVALENT STIFFNESSES");
    for (int j = 1; j <= 3; ++j) WRREAL(LUEQVS, 17, 8, w.EQSTFT(g, j));
    WREOL(LUEQVS);
    chan_line(LUEQVS, fmt_x(7) + "* EQUIVALENT STIFFNESSES ALONG PILE");
    WRBLNK(LUEQVS, 6);
    WRREAL(LUEQVS, 16, 8, w.EQSTFT(g, 4));
    WREOL(LUEQVS);
    for (int n = 4; n <= nl; ++n) {
      WRBLNK(LUEQVS, 6);
      WRREAL(LUEQVS, 16, 8, w.EQSTFN(g, n, 1));
      WRREAL(LUEQVS, 17, 8, w.EQSTFN(g, n, 2));
      WRREAL(LUEQVS, 17, 8, w.EQSTFN(g, n, 3));
      WREOL(LUEQVS);
    }
  }
}

}  // namespace karvo
