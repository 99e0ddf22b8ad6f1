// Stiffness of the foundation at the cap origin from the measured
// flexibility (CFLXEND): for every load level the flexibility matrix is
// assembled from the columns of the degrees of freedom, inverted and
// printed with its units; degrees of freedom without a measured column are
// marked and listed in a warning.
//
// Main thread, between group analyses.
#include <string>

#include "control/control_parts.h"
#include "model/casestate.h"
#include "model/files.h"
#include "model/pointplan.h"
#include "model/runstate.h"
#include "model/units.h"
#include "pile/dense.h"
#include "runctl/runctl.h"
#include "runctl/unitconv.h"

namespace karvo {

namespace {

template <int N>
std::string lab(const ftext<N>& t) {
  return std::string(t.c, std::size_t(N));
}

void fline(int lu, const std::string& s) {
  const std::size_t e = s.find_last_not_of(' ');
  chan_line(lu, e == std::string::npos ? std::string() : s.substr(0, e + 1));
}

// Unit labels: force per length, force per radian, force alone, moment per
// radian.
struct labels {
  std::string f = lab(UNITS.UNFRK3);
  std::string fl = f + lab(UNITS.UNSLSH) + lab(UNITS.UNLEN2);
  std::string fr = f + lab(UNITS.UNSLSH) + lab(UNITS.UNRAD);
  std::string mr = f + lab(UNITS.UNDASH) + lab(UNITS.UNLEN2) + lab(UNITS.UNSLSH) + lab(UNITS.UNRAD);
};

// Line of the degree-of-freedom numbers over the full matrix.
std::string dof_line(bool plane, int ndof) {
  std::string s = plane ? fmt_x(5) + " DOF " + fmt_x(4) : fmt_x(2) + "  DOF";
  for (int i = 1; i <= ndof; ++i) s += plane ? fmt_i(9, i) + fmt_x(9) : fmt_i(11, i) + fmt_x(4);
  return s;
}

// Line of the "Kii" titles over the diagonal.
std::string diag_line(bool plane, int ndof) {
  std::string s = plane ? fmt_x(5) + "     " + fmt_x(3) : fmt_x(7);
  for (int i = 1; i <= ndof; ++i)
    s += (plane ? fmt_x(7) : fmt_x(9)) + "K" + fmt_i(1, i) + fmt_i(1, i) + (plane ? fmt_x(8) : fmt_x(3));
  return s;
}

// The units table (step 3 of the estimation) on lu.
void units_table(int lu, bool plane, bool diag, int ndof) {
  const labels u;
  chan_line(lu, "");
  chan_line(lu, "    UNITS");
  if (diag) {
    fline(lu, diag_line(plane, ndof));
    if (plane) {
      fline(lu, fmt_x(18) + u.fl + fmt_x(12) + u.fl + fmt_x(10) + u.mr);
    } else {
      fline(lu, fmt_x(14) + u.fl + fmt_x(9) + u.fl + fmt_x(9) + u.fl + fmt_x(7) + u.mr + fmt_x(5) + u.mr +
                    fmt_x(5) + u.mr);
    }
    return;
  }
  fline(lu, dof_line(plane, ndof));
  if (plane) {
    for (int i = 1; i <= 2; ++i)
      fline(lu, fmt_x(5) + fmt_i(5, i) + fmt_x(8) + u.fl + fmt_x(12) + u.fl + fmt_x(13) + u.fr);
    fline(lu, fmt_x(5) + fmt_i(5, 3) + fmt_x(10) + u.f + fmt_x(15) + u.f + fmt_x(11) + u.mr);
    return;
  }
  for (int i = 1; i <= 3; ++i)
    fline(lu, fmt_x(2) + fmt_i(5, i) + fmt_x(3) + fmt_x(4) + u.fl + fmt_x(9) + u.fl + fmt_x(9) + u.fl +
                  fmt_x(9) + u.fr + fmt_x(8) + u.fr + fmt_x(8) + u.fr);
  for (int i = 4; i <= 6; ++i)
    fline(lu, fmt_x(2) + fmt_i(5, i) + fmt_x(3) + fmt_x(6) + u.f + fmt_x(12) + u.f + fmt_x(12) + u.f +
                  fmt_x(8) + u.mr + fmt_x(5) + u.mr + fmt_x(5) + u.mr);
}

// Column of degree of freedom j at level L (1-based) from the flexibility
// scratch file open for reading; false when a record cannot be read.
bool read_column(int j, int L, int nlev, int ndof, double* v) {
  (void)j;
  for (int k = 1; k <= nlev; ++k) {
    std::string line;
    int n = 0;
    double w[6] = {};
    if (!chan_getline(LUFLEX, line) || !read_scratch_record(line, n, w, ndof)) return false;
    if (k == L)
      for (int i = 0; i < ndof; ++i) v[i] = w[i];
  }
  return true;
}

// Column of j at level L from memory: the unit vector when none was kept.
void memory_column(int j, int L, int ndof, double* v) {
  const bool has = FLXMEM.has_col[j - 1][L - 1];
  for (int i = 0; i < ndof; ++i) v[i] = has ? FLXMEM.COL[j - 1][L - 1][i] : (i == j - 1 ? 1.0 : 0.0);
}

// The flexibility matrix A (by columns, leading dimension lda) of level L,
// with the marks of the degrees of freedom not estimated. Returns false when
// the file could not be read and memory served.
bool level_matrix(int L, int nlev, int ndof, int lda, bool diag, double* A, bool* marked) {
  bool from_file = !chan_lost(LUFLEX) && chan_open(LUFLEX, FILES.FNFLEX, open_kind::keep);
  double cols[6][6] = {};
  for (int j = 1; j <= ndof && from_file; ++j) from_file = read_column(j, L, nlev, ndof, cols[j - 1]);
  chan_close(LUFLEX);
  if (!from_file)
    for (int j = 1; j <= ndof; ++j) memory_column(j, L, ndof, cols[j - 1]);
  for (int j = 1; j <= ndof; ++j) {
    const double* v = cols[j - 1];
    marked[j - 1] = v[j - 1] == 1.0;
    for (int i = 1; i <= ndof; ++i) A[cm_at(i, j, lda)] = (!diag || i == j) ? v[i - 1] : 0.0;
  }
  return from_file;
}

// The stiffness report of one level on lu.
void level_report(int lu, bool plane, bool diag, int ndof, int lda, const double* K) {
  if (diag) {
    fline(lu, diag_line(plane, ndof));
    if (plane) {
      WRBLNK(lu, 14);
      for (int i = 1; i <= ndof; ++i) {
        WRREAL(lu, 14, 5, CVLB2K(K[cm_at(i, i, lda)]));
        WRBLNK(lu, 4);
      }
    } else {
      WRBLNK(lu, 7);
      for (int i = 1; i <= ndof; ++i) WRREAL(lu, 15, 5, CVLB2K(K[cm_at(i, i, lda)]));
    }
    WREOL(lu);
    return;
  }
  fline(lu, dof_line(plane, ndof));
  for (int j = 1; j <= ndof; ++j) {
    if (plane) {
      chan_put(lu, fmt_x(5) + fmt_i(5, j) + fmt_x(2));
      WRBLNK(lu, 2);
    } else {
      WRBLNK(lu, 2);
      WRINT(lu, 5, j);
    }
    for (int i = 1; i <= ndof; ++i) {
      WRREAL(lu, plane ? 14 : 15, 5, CVLB2K(K[cm_at(j, i, lda)]));
      if (plane) WRBLNK(lu, 4);
    }
    WREOL(lu);
  }
}

// The results data file lines of one level: the diagonal, then every row.
void level_data(int ndof, int lda, const double* K) {
  chan_put(LUDATA, fmt_x(12));
  WRBLNK(LUDATA, 2);
  for (int i = 1; i <= ndof; ++i) {
    WRREAL(LUDATA, 18, 8, K[cm_at(i, i, lda)]);
    WRBLNK(LUDATA, 4);
  }
  WREOL(LUDATA);
  for (int j = 1; j <= ndof; ++j) {
    chan_put(LUDATA, fmt_x(5) + fmt_i(5, j) + fmt_x(2));
    WRBLNK(LUDATA, 2);
    for (int i = 1; i <= ndof; ++i) {
      WRREAL(LUDATA, 18, 8, K[cm_at(j, i, lda)]);
      WRBLNK(LUDATA, 4);
    }
    WREOL(LUDATA);
  }
}

// Warning of the degrees of freedom without a measured stiffness.
void marked_warning(const bool* marked, int ndof) {
  std::string list;
  bool any = false;
  for (int j = 1; j <= ndof; ++j) {
    if (!marked[j - 1]) continue;
    if (any) list += ", ";
    list += "K" + fmt_i(1, j) + fmt_i(1, j);
    any = true;
  }
  if (!any) return;
  for (int lu : {LUSUM, LURES}) {
    chan_line(lu, "");
    chan_line(lu, "     WARNING : STIFFNESS VALUES FOR COMPONENT(S): " + list);
    chan_line(lu, "     WERE NOT ESTIMATED SINCE THERE WAS NO CONVERGENCE ON PILE CAP OR APPLIED FORCE AT CAP IS ZERO");
    chan_line(lu, "     VALUE OF 1.0 IS PRINTED FOR THE STIFFNESS(ES)");
    chan_line(lu, "");
  }
}

// Warning of a level whose matrix takes in the flexibility of points that
// stopped short of their loads (FLXMEM.REACHED): their columns are the
// flexibility at the force reached, so the matrix is not the stiffness at
// the level's loads in those degrees of freedom.
void short_points_warning(int L, int ndof) {
  std::string list;
  for (int j = 1; j <= ndof; ++j) {
    const double t = FLXMEM.has_col[j - 1][L - 1] ? FLXMEM.REACHED[j - 1][L - 1] : 1.0;
    if (!(t < 1.0 - RUN.YMIN)) continue;
    list += (list.empty() ? "" : ", ") + std::string("DOF") + fmt_i(2, j) + " AT" + fmt_f(8, 2, 100.0 * t) + "%";
  }
  if (list.empty()) return;
  for (int lu : {LUSUM, LURES, LURUN}) {
    chan_line(lu, "");
    chan_line(lu, "     ** WARNING **  THE STIFFNESS OF LEVEL" + fmt_i(5, L) + " TAKES IN POINTS THAT STOPPED SHORT OF THEIR LOADS: " +
                      list);
    chan_line(lu, fmt_x(20) + "ITS COLUMNS THERE ARE THE FLEXIBILITY AT THE FORCE REACHED, NOT AT THE LEVEL'S LOAD");
  }
  chan_flush(LURUN);
}

}  // namespace

void CFLXEND(int& kprt, int& kdiag, int& nlev, int& ndof, int& lda, const double* fact) {
  if (kprt != 1) return;
  for (int lu : {LURES, LUSUM}) {
    chan_line(lu, "");
    chan_line(lu, "");
    chan_line(lu, "     * PILE CAP STIFFNESS ESTIMATION *");
  }
  for (int lu : {LUDATA, LURUN}) chan_line(lu, "     * PILE CAP STIFFNESS ESTIMATION *");
  chan_flush(LURUN);
  chan_close(LUFLEX);
  const bool plane = ndof == 3, diag = kdiag == 1;
  for (int lu : {LURES, LUSUM}) units_table(lu, plane, diag, ndof);
  const int nl = nlev < MXPFACT ? nlev : MXPFACT;
  bool warned = false;

  for (int L = 1; L <= nl; ++L) {
    double A[36] = {};
    bool marked[6] = {};
    if (!level_matrix(L, nl, ndof, lda, diag, A, marked) && !warned) {
      for (int lu : {LURES, LURUN}) {
        chan_line(lu, "");
        chan_line(lu, "     ** WARNING **  THE FLEXIBILITY SCRATCH FILE CANNOT BE READ BACK, VALUES KEPT IN MEMORY ARE USED");
      }
      warned = true;
    }
    // A singular flexibility matrix gives no stiffness: zeros and a warning,
    // never a matrix reduced half-way.
    int ierr = 0;
    GAUSSJ3(A, ndof, lda, ierr);
    if (ierr != 0)
      for (double& a : A) a = 0.0;
    const double f = fact[L - 1];
    const std::string head = fmt_x(4) + "   N:" + fmt_i(5, L) + "  FACTOR :" + fmt_f(10, 4, f);
    for (int lu : {LURES, LUSUM}) {
      chan_line(lu, "");
      chan_line(lu, head);
    }
    chan_line(LUDATA, head);
    if (!plane) level_data(ndof, lda, A);
    // Display: a marked stiffness prints as 1.0 in every unit system.
    for (int j = 1; j <= ndof; ++j)
      if (marked[j - 1] && CVLB2K(1.0) < 0.1) A[cm_at(j, j, lda)] *= 1000.0;
    for (int lu : {LURES, LUSUM}) level_report(lu, plane, diag, ndof, lda, A);
    if (ierr != 0) {
      for (int lu : {LUSUM, LURES, LURUN}) {
        chan_line(lu, "");
        chan_line(lu, "     ** WARNING **  FLEXIBILITY MATRIX IS SINGULAR, STIFFNESS NOT ESTIMATED");
      }
      chan_flush(LURUN);
    }
    marked_warning(marked, ndof);
    short_points_warning(L, ndof);
    if (plane) level_data(ndof, lda, A);
  }
}

}  // namespace karvo
