// Flexibility of the foundation at the cap origin, measured degree of freedom
// by degree of freedom: the headings and the skip of a degree of freedom
// without load (CFLXDOF), the load-displacement and flexibility tables of a
// degree of freedom (CAPCURV), and the stiffness matrix of every load level
// obtained by inverting the measured flexibility matrix (CFLXEND).
//
// The group analyses leave one record on the flexibility scratch file and
// two on the cap response scratch file per level (layout in
// runctl/scratch_records.cpp), and keep the same values in memory (FLXMEM):
// where a file cannot be read back record by record, the values in memory
// serve and a warning says so. Main thread, between group analyses.
#include <cmath>
#include <string>

#include "control/control_parts.h"
#include "model/files.h"
#include "model/pointplan.h"
#include "model/units.h"
#include "model/runstate.h"
#include "pile/dense.h"
#include "pile/group_reports.h"
#include "runctl/runctl.h"
#include "runctl/unitconv.h"

namespace karvo {

namespace {

// Smallest reference load of a degree of freedom that is analysed.
const double PREF_TINY = 1.0E-12;

template <int N>
std::string lab(const ftext<N>& t) {
  return std::string(t.c, std::size_t(N));
}
std::string ufr() { return lab(UNITS.UNFRK3); }
std::string ulen() { return lab(UNITS.UNLEN2); }
std::string urad() { return lab(UNITS.UNRAD); }
std::string uslsh() { return lab(UNITS.UNSLSH); }
std::string udash() { return lab(UNITS.UNDASH); }

// A format line: the blanks a layout would leave after its last item are
// not written.
void fline(int lu, const std::string& s) {
  const std::size_t e = s.find_last_not_of(' ');
  chan_line(lu, e == std::string::npos ? std::string() : s.substr(0, e + 1));
}

void warn_line(const std::string& text) {
  for (int lu : {LURES, LURUN}) {
    chan_line(lu, "");
    chan_line(lu, "     ** WARNING **  " + text);
  }
  chan_flush(LURUN);
}

// Record of level k read back from channel lu (n values), or false.
bool read_record(int lu, int& k, double* v, int n) {
  std::string line;
  return chan_getline(lu, line) && read_scratch_record(line, k, v, n);
}

// ---------------------------------------------------------------------------
// Cap response records of one degree-of-freedom point: per level the
// integer, record A (load and displacements) and record B (the column),
// from the file when it reads back whole, else from memory.
struct point_records {
  int n = 0;
  int k[MXPFACT] = {};
  double a[MXPFACT][7] = {};
  double b[MXPFACT][6] = {};
};

bool read_point_file(point_records& r, int nlev, int ndof) {
  if (chan_lost(LUCAPR) || !chan_open(LUCAPR, FILES.FNCAPR, open_kind::keep)) return false;
  bool ok = true;
  for (int l = 0; l < nlev && ok; ++l) {
    int kb = 0;
    ok = read_record(LUCAPR, r.k[l], r.a[l], ndof + 1) && read_record(LUCAPR, kb, r.b[l], ndof);
  }
  chan_close(LUCAPR);
  return ok;
}

void point_from_memory(point_records& r, int nlev, int ndof) {
  for (int l = 0; l < nlev; ++l) {
    const bool has = FLXMEM.has_rec[l];
    r.k[l] = has ? FLXMEM.KREC[l] : -(l + 1);
    for (int i = 0; i <= ndof; ++i) r.a[l][i] = has ? FLXMEM.RECA[l][i] : 0.0;
    for (int i = 0; i < ndof; ++i) r.b[l][i] = has ? FLXMEM.RECB[l][i] : 0.0;
  }
}

// Heading of the load-displacement table of degree of freedom d.
void curve_heading(bool plane, int d) {
  chan_line(LURES, "");
  if (!plane) {
    if (d <= 3) fline(LURES, fmt_x(5) + "    N" + fmt_x(5) + "FORCE," + ufr() + " ");
    else fline(LURES, fmt_x(5) + "    N" + fmt_x(2) + "MOMENT," + ufr() + udash() + ulen());
    std::string s = fmt_x(5) + "     ";
    for (const char* t : {"DISP X,", "DISP Y,", "DISP Z,"}) s += fmt_x(5) + t + ulen() + " ";
    s += fmt_x(5) + "ROT X," + urad() + " " + fmt_x(5) + "ROT Y," + urad() + " " + fmt_x(5) + "ROT Z," + urad();
    fline(LURES, s);
    return;
  }
  const std::string tail = "VERT. DISP," + ulen() + fmt_x(4) + "HOR. DISP Y," + ulen() + fmt_x(4) +
                           "ROTATION Z," + urad();
  if (d <= 2) fline(LURES, fmt_x(5) + "    N" + fmt_x(7) + "FORCE," + ufr() + fmt_x(5) + tail);
  else fline(LURES, fmt_x(5) + "    N" + fmt_x(5) + "MOMENT," + ufr() + udash() + ulen() + fmt_x(3) + tail);
}

// Heading and unit line of the flexibility-coefficient table of d on lu.
void coefficient_heading(int lu, bool plane_form, bool plane, int d, int ndof) {
  chan_line(lu, "");
  std::string h = fmt_x(5) + "    N" + (plane_form ? fmt_x(2) : "");
  for (int i = 1; i <= ndof; ++i)
    h += fmt_x(9) + "S" + fmt_i(1, i) + fmt_i(1, d) + (plane_form ? fmt_x(6) : fmt_x(3));
  fline(lu, h);
  const std::string fl = ulen() + uslsh() + ufr(), fr = urad() + uslsh() + ufr();
  const std::string ml = ulen() + uslsh() + ulen() + udash() + ufr(), mr = urad() + uslsh() + ulen() + udash() + ufr();
  std::string u;
  if (!plane && d <= 3) {
    u = " " + fmt_x(7) + " ";
    for (int i = 1; i <= 3; ++i) u += fmt_x(7) + fl + fmt_x(2);
    for (int i = 4; i <= 6; ++i) u += fmt_x(6) + fr + fmt_x(2);
  } else if (!plane) {
    u = " " + fmt_x(7) + " ";
    for (int i = 1; i <= 3; ++i) u += fmt_x(5) + ml + " ";
    for (int i = 4; i <= 6; ++i) u += fmt_x(5) + mr;
  } else if (d <= 2) {
    u = fmt_x(15) + fmt_x(5) + fl + fmt_x(7) + fmt_x(5) + fl + fmt_x(7) + fmt_x(4) + fr;
  } else {
    u = fmt_x(15) + fmt_x(4) + ml + fmt_x(9) + ml + fmt_x(8) + mr;
  }
  fline(lu, u);
}

// A point that stopped short of its load (t: the part reached).
bool short_point(double t) { return t < 1.0 - RUN.YMIN; }

// The line under a table row of a point that stopped short at the part t of
// its load, saying what the row holds.
std::string stopped_mark(double t, const char* what) {
  return fmt_x(15) + "* POINT STOPPED AT" + fmt_f(8, 2, 100.0 * t) + "% OF ITS LOAD: " + what + " *";
}

}  // namespace

// ---------------------------------------------------------------------------
void CFLXDOF(int&, int& d, int& ndim, int& nlev, int& ndof, cap_loads& pref, int& kskip) {
  kskip = 0;
  static constexpr const char* heading[7] = {"",
                                             "DOF   : 1 (FORCE X)",
                                             "DOF   : 2 (FORCE Y)",
                                             "DOF   : 3 (FORCE Z)",
                                             "DOF   : 4 (MOMENT X)",
                                             "DOF   : 5 (MOMENT Y)",
                                             "DOF   : 6 (MOMENT Z)"};
  static constexpr const char* label[7] = {"",
                                           "CAP FLEX., 1, FORCE X",
                                           "CAP FLEX., 2, FORCE Y",
                                           "CAP FLEX., 3, FORCE Z",
                                           "CAP FLEX., 4, MOMENT X",
                                           "CAP FLEX., 5, MOMENT Y",
                                           "CAP FLEX., 6, MOMENT Z"};
  if (d < 1 || d > 6) return;
  const bool mz3 = d == 3 && ndim == 2;
  const std::string h = mz3 ? "DOF   : 3 (MOMENT Z)" : heading[d];
  for (int lu : {LURES, LUSUM}) {
    chan_line(lu, "");
    chan_line(lu, "     " + h);
  }
  chan_line(LUDATA, std::string("     ") + (mz3 ? "CAP FLEX., 3, MOMENT Z" : label[d]));
  if (std::fabs(pref(d)) >= PREF_TINY) return;

  // The degree of freedom carries no load: not analysed, marked by the unit
  // vector as its flexibility column.
  for (int lu : {LURES, LUSUM}) {
    chan_line(lu, "");
    chan_line(lu, "             DOF NOT CONSIDERED SINCE APPLIED FORCE AT CAP IS ZERO");
  }
  for (int p = 1; p <= nlev; ++p) {
    chan_line(LUSTAT, "      DOF : " + fmt_i(5, d) + " POINT : " + fmt_i(5, p));
    chan_line(LUSTAT, "    5 ANALYSIS SKIPPPED APPLIED FORCE AT CAP IS ZERO");
  }
  double unit[6] = {};
  unit[d - 1] = 1.0;
  const double zero[7] = {};
  for (int p = 1; p <= nlev && p <= MXPFACT; ++p) {
    if (chan_is_open(LUFLEX)) chan_line(LUFLEX, scratch_record(p, unit, ndof));
    FLXMEM.keep(d, p, -p, zero, zero, unit);
    chan_put(LUDATA, fmt_x(5) + fmt_i(5, -p) + fmt_x(2));
    WRBLNK(LUDATA, 2);
    WRREAL(LUDATA, 18, 8, 0.0);
    WREOL(LUDATA);
  }
  kskip = 1;
}

// ---------------------------------------------------------------------------
void CAPCURV(int& mode, int& d, int& nlev, int& ndim, int& ndof, int& kcapr) {
  if (mode != 2) return;
  chan_close(LUCAPR);
  kcapr = 0;
  const bool plane = ndim == 2;
  if (nlev > MXPFACT) nlev = MXPFACT;
  point_records r;
  if (!read_point_file(r, nlev, ndof)) {
    warn_line("THE CAP RESPONSE SCRATCH FILE CANNOT BE READ BACK, VALUES KEPT IN MEMORY ARE USED");
    point_from_memory(r, nlev, ndof);
  }

  // The part of its load each level reached (from memory, which every
  // analysis writes beside the scratch files).
  double reached[MXPFACT];
  for (int l = 0; l < nlev; ++l) reached[l] = FLXMEM.has_rec[l] && FLXMEM.RECT[l] > 0.0 ? FLXMEM.RECT[l] : 1.0;

  // Load-displacement table, and every level on the data file.
  curve_heading(plane, d);
  const std::string nc = "NO CONVERGENCE ON PILE CAP";
  for (int l = 0; l < nlev; ++l) {
    const int N = r.k[l];
    const double F = r.a[l][0];
    const double* U = r.a[l] + 1;
    if (N < 1) {
      chan_line(LURES, fmt_x(5) + fmt_i(5, -N) + fmt_x(5) + nc);
    } else if (!plane) {
      WRBLNK(LURES, 5);
      WRINT(LURES, 5, N);
      WRREAL(LURES, 15, 5, CVLB2K(F));
      WREOL(LURES);
      WRBLNK(LURES, 10);
      for (int i = 0; i < ndof; ++i) WRREAL(LURES, 15, 5, U[i]);
      WREOL(LURES);
    } else {
      chan_put(LURES, fmt_x(5) + fmt_i(5, N) + fmt_x(2));
      WRBLNK(LURES, 5);
      WRREAL(LURES, 14, 5, CVLB2K(F));
      WREOL(LURES);
      WRBLNK(LURES, 29);
      for (int i = 0; i < ndof; ++i) {
        WRREAL(LURES, 14, 5, U[i]);
        WRBLNK(LURES, 4);
      }
      WREOL(LURES);
    }
    if (N >= 1 && short_point(reached[l]))
      chan_line(LURES, stopped_mark(reached[l], "THE FORCE ABOVE IS THE FORCE REACHED"));
    chan_put(LUDATA, fmt_x(5) + fmt_i(5, N) + fmt_x(2));
    WRBLNK(LUDATA, 2);
    WRREAL(LUDATA, 18, 8, F);
    WRBLNK(LUDATA, 4);
    WRREAL(LUDATA, 18, 8, d >= 1 && d <= ndof ? U[d - 1] : 0.0);
    WRBLNK(LUDATA, 4);
    for (int i = 0; i < ndof; ++i) {
      WRREAL(LUDATA, 18, 8, U[i]);
      WRBLNK(LUDATA, 4);
    }
    WREOL(LUDATA);
    if (N >= 1 && short_point(reached[l])) chan_line(LUDATA, partial_data_line(reached[l]));
  }

  // Flexibility coefficients of the degree of freedom.
  coefficient_heading(LURES, plane, plane, d, ndof);
  coefficient_heading(LUSUM, true, plane, d, ndof);
  for (int l = 0; l < nlev; ++l) {
    const int N = r.k[l];
    for (int lu : {LURES, LUSUM}) {
      if (N < 1) {
        chan_line(lu, fmt_x(5) + fmt_i(5, -N) + fmt_x(5) + nc);
      } else if (!plane) {
        WRBLNK(lu, 5);
        WRINT(lu, 5, N);
        for (int i = 0; i < ndof; ++i) WRREAL(lu, 15, 5, CVK2LB(r.b[l][i]));
        WREOL(lu);
      } else {
        chan_put(lu, fmt_x(5) + fmt_i(5, N) + fmt_x(2));
        WRBLNK(lu, 5);
        for (int i = 0; i < ndof; ++i) {
          WRREAL(lu, 14, 5, CVK2LB(r.b[l][i]));
          WRBLNK(lu, 4);
        }
        WREOL(lu);
      }
      if (N >= 1 && short_point(reached[l]))
        chan_line(lu, stopped_mark(reached[l], "THE FLEXIBILITY AT THE FORCE REACHED, NOT AT THE POINT'S LOAD"));
    }
  }
  FLXMEM.clear_point();
}

}  // namespace karvo
