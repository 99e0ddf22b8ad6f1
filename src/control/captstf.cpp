// Equivalent stiffness of the foundation at the cap origin after a level of
// a stiffness estimation (CAPTSTF), with the level's load, displacement and
// target lines (EQVLDWR, TARGWR).
//
// Each pile group's linear head stiffness (space: PHEADK3 kernel, plane:
// PILNOD kernel) is turned into global axes and carried to the cap origin by
// the congruence transformation of the rigid cap, K_g = A Kh A' with A the
// head-to-origin transfer times the pile-to-global rotation. The terms are
// computed in parallel, one group per iteration, each into its own slot, and
// added in group order on the calling thread, so K is the serial sum to the
// last digit for any thread count. The loop sets no thread count of its own:
// it runs with the count the level's group analysis last set.
#include <omp.h>

#include <string>
#include <vector>

#include "control/stiffness_estimation.h"
#include "model/casestate.h"
#include "model/files.h"
#include "model/options.h"
#include "model/storage.h"
#include "model/units.h"
#include "pile/group_reports.h"
#include "pile/pile.h"
#include "runctl/channels.h"
#include "runctl/fieldwriters.h"
#include "runctl/format_items.h"
#include "runctl/unitconv.h"

namespace karvo {

namespace {

std::string label(const char* c, std::size_t n) { return std::string(c, n); }

// The 6 x 6 term of plane group g at the cap origin (the upper-left 3 x 3
// used), NOPILE(g) piles of it.
void plane_group_term(int g, int kaxldp, double* term, head_trouble& trouble) {
  double Kh[9], W[9], T1[9], T2[9], T3[9], T4[9];
  PILTRM(g, T1, T2, T3, T4);
  pilnod_kernel(g, kaxldp, Kh, trouble);
  MATV3B(W, T2, Kh, 3);
  MATV3B(Kh, W, T4, 3);
  MATV3B(W, T1, Kh, 3);
  MATV3B(Kh, W, T3, 3);
  for (int i = 0; i < 36; ++i) term[i] = 0.0;
  for (int j = 1; j <= 3; ++j)
    for (int i = 1; i <= 3; ++i) term[cm_at(i, j, 6)] = WORK.NOPILE(g) * Kh[cm_at(i, j, 3)];
}

// The 6 x 6 term M1 M3 Kh M4 M2 of space group g at the cap origin.
void space_group_term(int g, int kaxldp, double* term, head_trouble& trouble) {
  double M1[36], M2[36], M3[36], M4[36], Kh[36], A[36], B[36];
  PTRAN3(g, M1, M2, M3, M4);
  pheadk3_kernel(g, kaxldp, Kh, trouble);
  MATV6(A, M4, M2, 6);
  MATV6(B, Kh, A, 6);
  MATV6(A, M3, B, 6);
  MATV6(term, M1, A, 6);
}

// Rows of K on a report file: "  " + i in 5 columns + the terms in 15 / 5,
// forces through CVLB2K.
void report_row(int lu, int i, int ndof, const double* K) {
  WRBLNK(lu, 2);
  WRINT(lu, 5, i);
  for (int j = 1; j <= ndof; ++j) WRREAL(lu, 15, 5, CVLB2K(K[cm_at(i, j, 6)]));
  WREOL(lu);
}

// "  " + "  DOF" + 1..ndof each in 11 columns, 4 blanks between.
std::string dof_heading(int ndof) {
  std::string s = "    DOF";
  for (int i = 1; i <= ndof; ++i) s += fmt_i(11, i) + (i < ndof ? fmt_x(4) : "");
  return s;
}

// One line of ndof values on the results data file: lead blanks, then each
// value in 18 columns with 8 digits followed by gap blanks.
void data_values(int lead, const double* v, int ndof, int stride, int gap) {
  WRBLNK(LUDATA, lead);
  for (int i = 0; i < ndof; ++i) {
    WRREAL(LUDATA, 18, 8, v[i * stride]);
    WRBLNK(LUDATA, gap);
  }
  WREOL(LUDATA);
}

// The matrix on the four files after the level's lines. A stiffness matrix
// file that could not be opened costs only that file: the matrix still goes
// to the reports, and a warning says so.
void write_matrix_kmat(int ndof, const double* K) {
  if (!chan_is_open(LUKMAT)) {
    const std::string lines[] = {"", "     ** WARNING **  THE STIFFNESS MATRIX FILE IS NOT OPEN: "
                                     "THE EQUIVALENT STIFFNESS MATRIX IS IN THE REPORTS ONLY"};
    chan_block(LURES, lines, 2);
    chan_block(LURUN, lines, 2);
    return;
  }
  chan_line(LUKMAT, "     * EQV. STIFFNESS MATRIX AT ORIGIN *");
  for (int i = 1; i <= ndof; ++i) {
    WRBLNK(LUKMAT, 5);
    for (int j = 1; j <= ndof; ++j) WRREAL(LUKMAT, 19, 5, K[cm_at(i, j, 6)]);
    WREOL(LUKMAT);
  }
}

void write_matrix_reports(int ndof, const double* K) {
  chan_line(LURES, "");
  chan_line(LURES, "          * EQUIVALENT STIFFNESS MATRIX AT ORIGIN *");
  chan_line(LUSUM, "");
  chan_line(LUSUM, "          * EQV. STIFFNESS MATRIX AT ORIGIN *");
  chan_line(LURES, dof_heading(ndof));
  chan_line(LUSUM, dof_heading(ndof));
  for (int i = 1; i <= ndof; ++i) {
    report_row(LURES, i, ndof, K);
    report_row(LUSUM, i, ndof, K);
  }
}

void write_matrix_data(int ndof, const double* K) {
  data_values(14, K, ndof, 7, 4);  // the diagonal
  for (int i = 1; i <= ndof; ++i) {
    WRBLNK(LUDATA, 5);
    WRINT(LUDATA, 5, i);
    WRBLNK(LUDATA, 4);
    for (int j = 1; j <= ndof; ++j) {
      WRREAL(LUDATA, 18, 8, K[cm_at(i, j, 6)]);
      WRBLNK(LUDATA, 4);
    }
    WREOL(LUDATA);
  }
}

// " LOAD" / " DISP" line of a report file; loads through CVLB2K.
void load_disp_lines(int lu, int ndof, const cap_loads& FC, const cap_loads& UC) {
  WRBLNK(lu, 2);
  chan_put(lu, " LOAD");
  for (int i = 1; i <= ndof; ++i) WRREAL(lu, 15, 5, CVLB2K(FC(i)));
  WREOL(lu);
  WRBLNK(lu, 2);
  chan_put(lu, " DISP");
  for (int i = 1; i <= ndof; ++i) WRREAL(lu, 15, 5, UC(i));
  WREOL(lu);
}

}  // namespace

void TARGWR(int lu, const int& NFLEV, const int& NDIM, const double& DCOMP, const double& DTARG,
            const double* FACTC, const int& NFACTC) {
  // Step 1: an estimation on the total applied load has no target (nor has
  // a factor list without control values).
  if (stiffness_control(FACTC, NFACTC, NFLEV, 1) == 0.0) return;
  // Step 2: the target degree of freedom.
  const double p2 = stiffness_control(FACTC, NFACTC, NFLEV, 2);
  const int d = (p2 > -2.0e9 && p2 < 2.0e9) ? int(p2) : 0;
  const std::string len = " " + label(UNITS.UNLEN2.c, UNITS.UNLEN2.length());
  // Step 3: the opening by degree of freedom.
  const char* text = nullptr;
  bool translation = false;
  switch (d) {
    case 1: text = "  DISPLACEMENT X,", translation = true; break;
    case 2: text = "  DISPLACEMENT Y,", translation = true; break;
    case 3:
      if (NDIM == 2) text = "      ROTATION Z,";
      else text = "  DISPLACEMENT Z,", translation = true;
      break;
    case 4: text = "      ROTATION X,"; break;
    case 5: text = "      ROTATION Y,"; break;
    case 6: text = "      ROTATION Z,"; break;
    default: break;
  }
  if (text != nullptr) {
    chan_put(lu, fmt_x(5) + text + "  TARGET =");
    WRREAL(lu, 13, 5, DTARG);
    if (translation) chan_put(lu, len);
  }
  // Step 4: the computed value, always.
  chan_put(lu, " , COMPUTED =");
  WRREAL(lu, 13, 5, DCOMP);
  if (translation) chan_put(lu, len);
  WREOL(lu);
}

void EQVLDWR(const int& NFLEV, const int& NDIM, const int& level, const double& factor,
             const double& DCOMP, const double& DTARG, const double* FACTC, const int& NFACTC,
             const cap_loads& FC, const cap_loads& UC) {
  const int ndof = NDIM == 2 ? 3 : 6;
  const std::string lf = fmt_i(5, level) + "  FACTOR :" + fmt_f(10, 4, factor);
  // Steps 1 and 2: the level's heading lines.
  chan_line(LUSUM, "");
  chan_line(LUSUM, "       N:" + lf);
  chan_line(LUDATA, "        1   N:" + lf);
  level_data_mark_out();
  // Step 3: the target lines.
  TARGWR(LURES, NFLEV, NDIM, DCOMP, DTARG, FACTC, NFACTC);
  TARGWR(LUSUM, NFLEV, NDIM, DCOMP, DTARG, FACTC, NFACTC);
  // Steps 4 and 5: load and displacement on the results data file.
  chan_line(LUDATA, "       * EQUIVALENT CONCENTRATED LOAD AT ORIGIN *");
  data_values(7, &FC.v[0], ndof, 1, 5);
  chan_line(LUDATA, "       * DISPLACEMENT OF PILE CAP AT ORIGIN *");
  data_values(7, &UC.v[0], ndof, 1, 5);
  // Steps 6 and 7: the same on the results and summary files.
  load_disp_lines(LURES, ndof, FC, UC);
  load_disp_lines(LUSUM, ndof, FC, UC);
}

void CAPTSTF(int& ISTAT, const int& KAXLDP, const int& NFLEV, const int& level,
             const double& factor, const cap_loads& FC, const cap_loads& UC, double* K) {
  (void)ISTAT;
  const bool space = OPT.NDIM != 2;
  const int ndof = space ? 6 : 3;
  // Step 1: clear the used block.
  for (int j = 1; j <= ndof; ++j)
    for (int i = 1; i <= ndof; ++i) K[cm_at(i, j, 6)] = 0.0;
  // Step 2: the group count on the diagnostic file.
  const int n = OPT.NPILE > 0 ? OPT.NPILE : 0;
  chan_line(LUDIAG, "     NPILES=" + fmt_i(5, OPT.NPILE));
  // Step 3: the groups' terms in parallel, each in its own slot, then added
  // in group order.
  std::vector<double> term(std::size_t(n) * 36, 0.0);
  std::vector<head_trouble> trouble(std::size_t(n), head_trouble{});
  const int kaxldp = KAXLDP;
  double* t = term.data();
  head_trouble* tr = trouble.data();
#pragma omp parallel for schedule(static)
  for (int g = 1; g <= n; ++g) {
    double* tg = t + std::size_t(g - 1) * 36;
    if (space) space_group_term(g, kaxldp, tg, tr[g - 1]);
    else plane_group_term(g, kaxldp, tg, tr[g - 1]);
  }
  for (int g = 1; g <= n; ++g) {
    const double* tg = t + std::size_t(g - 1) * 36;
    for (int j = 1; j <= ndof; ++j)
      for (int i = 1; i <= ndof; ++i) K[cm_at(i, j, 6)] += tg[cm_at(i, j, 6)];
  }
  // The groups' diagnostic blocks and warnings, in group order.
  for (int g = 1; g <= n; ++g) {
    head_diag_block(g, space);
    head_trouble_warnings(g, trouble[std::size_t(g - 1)]);
  }
  // Steps 4 to 7: the four files.
  write_matrix_kmat(ndof, K);
  EQVLDWR(NFLEV, OPT.NDIM, level, factor, CASEST.DCOMP, CASEST.DTARG, CASEST.FACTC, CASEST.NFACTC, FC,
          UC);
  write_matrix_reports(ndof, K);
  write_matrix_data(ndof, K);
}

}  // namespace karvo
