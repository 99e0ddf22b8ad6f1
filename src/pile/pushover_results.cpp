// Pile results of a pushover point: the group blocks, the extremes tables and
// the hinge list.
#include "pile/pushover_results.h"

#include <omp.h>

#include <algorithm>
#include <string>
#include <vector>

#include "model/casestate.h"
#include "model/files.h"
#include "model/options.h"
#include "model/prepared.h"
#include "model/runstate.h"
#include "model/storage.h"
#include "model/units.h"
#include "pile/group_reports.h"
#include "runctl/channels.h"
#include "runctl/runctl.h"
#include "runctl/unitconv.h"

namespace karvo {

namespace {

constexpr int Q_HINGE_Z = 28;  // plastic-hinge indicator, bending in z
constexpr int Q_HINGE_Y = 29;  // the same, bending in y (spatial model)

template <int N>
std::string lab(const ftext<N>& t) {
  return std::string(t.c, std::size_t(N));
}

using group_set = group_result_set;

// Section 1: the scratch records of the group, then its hinge tables (only
// row g and the group's counts are written).
void record_section(report_text& t, const group_set& w, int ndim) {
  if (ndim == 2) top_records(t, w.g, w.G, w.L, PLANE_DISP, PLANE_FORCE, 3);
  else top_records(t, w.g, w.G, w.L);
  WRPILE(t, w.g, w.nn, ndim, w.h, w.R);
  WORK.NHINGZ(w.g) = pack_hinges(w.g, w.nn, Q_HINGE_Z, w.R, WORK.HINGZ);
  if (ndim != 2) WORK.NHINGY(w.g) = pack_hinges(w.g, w.nn, Q_HINGE_Y, w.R, WORK.HINGY);
}

// One hinge line: group, direction text, depth in display length units.
void hinge_line(report_text& t, int g, const char* dir, double depth) {
  t.blanks(5);
  t.integer(6, g);
  t.blanks(5);
  t.text(dir);
  t.blanks(5);
  t.what(TAG_DEPTH);
  t.real(13, 4, CVIN2FT(depth));
  t.eol();
}

// The hinge lines of one direction for every group with hinges.
void hinge_lines(report_text& t, const r2& H, const i1& NH, const char* dir) {
  for (int g = 1; g <= OPT.NPILE; ++g) {
    if (NH(g) <= 0) continue;
    int nn = 0;
    double h = 0.0;
    group_slots(g, nn, h);
    for (int k = 4; k <= std::min(nn, MXNOD); ++k)
      if (H(g, k) > 0.0) hinge_line(t, g, dir, (k - 4) * h);
  }
}

void both(const report_text& t, bool res) {
  chan_text(LUSUM, t.str());
  if (res) chan_text(LURES, t.str());
}

}  // namespace

void MINMAXP(int i, int m, int* imin, int* imax, const double* v, double* vmin, double* vmax,
             const double* cv, double* cmin, double* cmax) {
  if (m < 1) return;
  if (i == 1)
    for (int k = 0; k < m; ++k) {
      imin[k] = imax[k] = 1;
      vmin[k] = vmax[k] = v[k];
      cmin[k] = cmax[k] = cv[k];
    }
  for (int k = 0; k < m; ++k) {
    if (v[k] < vmin[k]) {
      vmin[k] = v[k];
      imin[k] = i;
      cmin[k] = cv[k];
    }
    if (v[k] > vmax[k]) {
      vmax[k] = v[k];
      imax[k] = i;
      cmax[k] = cv[k];
    }
  }
}

int pack_hinges(int g, int nn, int q, const along_table& R, r2& H) {
  if (nn < 4) return 0;
  nn = std::min(nn, MXNOD);
  int runs = 0;
  bool above = false;  // the slot above was positive in the copied values
  for (int k = 4; k <= nn; ++k) {
    const double v = R(k, q);
    const bool on = v > 0.0;
    H(g, k) = on && above ? 0.0 : v;
    if (on && !above) ++runs;
    above = on;
  }
  return runs;
}

void WRHINGE(int, int, double) {
  report_text t;
  hinge_lines(t, WORK.HINGZ, WORK.NHINGZ, OPT.NDIM == 2 ? "     " : "Z-DIR");
  both(t, CASEST.KPRINT >= 2);
}

void WRPTOPP(int ktab, int ksel, const pres_records& pres, int npile, int ndim, const print_switches& sw,
             int kprint) {
  const bool plane = ndim == 2;
  const std::string L = lab(UNITS.UNLEN2), R = lab(UNITS.UNRAD), F = lab(UNITS.UNFRK3);
  const std::string M = F + lab(UNITS.UNDASH) + L;
  report_text head;
  // 1. Title and column line of the pile-head tables, the heading rows of the
  // first along-pile table.
  if (ktab == 2) {
    head.empty();
    head.line(ksel == 1 ? "       * PILE TOP DISPLACEMENTS, LOCAL *" : "       * PILE TOP REACTIONS, LOCAL *");
    std::string cols;
    if (plane) {
      const std::string S = F + lab(UNITS.UNSLSH) + L + lab(UNITS.UNPOW) + lab(UNITS.UNSQ);
      head.empty();
      cols = "       PILE GROUP " + (ksel == 1 ? " DISP. x," + L + "   DISP. y," + L + "   ROT. z," + R
                                               : "  AXIAL," + F + "   LAT. y," + F + "   MOM z," + M +
                                                     "  STRESS," + S);
    } else if (ksel == 1) {
      cols = fmt_x(18) + " DISP. x," + L + "   DISP. y," + L + "   DISP. z," + L + "   ROT. x," + R +
             "   ROT. y," + R + "   ROT. z," + R;
    } else {
      cols = fmt_x(17) + "  AXIAL," + F + "    LAT. y," + F + "   LAT. z," + F + "  MOM x," + M + " MOM y," + M +
             " MOM z," + M;
    }
    head.line(cols);
    both(head, kprint >= 1);
  } else if (ktab == 3 && ksel == 1) {
    unit_heading(head, 4, sw);
    chan_text(LUSUM, head.str());
    if (kprint >= 2) {
      report_text res;
      unit_heading(res, 3, sw);
      chan_text(LURES, res.str());
    }
  }

  // 2. The records of every group; the group's place in the file is its
  // number in the tracking.
  report_text t;
  if (ktab == 2) {
    // Spatial: six values of records 3 and 4 (not the stress); plane: three
    // displacements, or the forces and the stress.
    const int n = plane ? (ksel == 1 ? 3 : 4) : 6;
    const int rec = ksel == 1 ? 3 : 4;
    double v[7] = {}, vmin[7] = {}, vmax[7] = {};
    int imin[7] = {1, 1, 1, 1, 1, 1, 1}, imax[7] = {1, 1, 1, 1, 1, 1, 1};
    for (int i = 1; i <= npile; ++i) {
      if (plane) pres_top_values_2d(pres.record(i, rec), n, v);
      else pres_top_values(pres.record(i, rec), n, v);
      MINMAX(i, n, imin, imax, v, vmin, vmax);
    }
    if (plane) {
      plane_top_extremes(t, n, vmin, imin, vmax, imax);
    } else {
      auto extremes = [&](const char* label, const double* x, const int* ig) {
        t.blanks(5);
        t.text(label);
        for (int j = 0; j < n; ++j) t.real(13, 4, x[j]);
        t.eol();
        t.text("       Pile N.     ");
        for (int j = 0; j < n; ++j) {
          if (j > 0) t.blanks(7);
          t.integer(6, ig[j]);
        }
        t.eol();
      };
      extremes("  MINIMUM  ", vmin, imin);
      extremes("  MAXIMUM  ", vmax, imax);
    }
  } else if (ktab == 3) {
    const int rv = ksel == 1 ? 5 : 7;
    double v[NQ_ALONG] = {}, d[NQ_ALONG] = {}, vmin[NQ_ALONG] = {}, vmax[NQ_ALONG] = {};
    double cmin[NQ_ALONG] = {}, cmax[NQ_ALONG] = {};
    int imin[NQ_ALONG], imax[NQ_ALONG];
    std::fill(imin, imin + NQ_ALONG, 1);
    std::fill(imax, imax + NQ_ALONG, 1);
    std::string label = "     ";
    for (int i = 1; i <= npile; ++i) {
      pres_along_values(pres.record(i, rv), v);
      label = pres_depth_values(pres.record(i, rv + 1), d);
      MINMAXP(i, NQ_ALONG, imin, imax, v, vmin, vmax, d, cmin, cmax);
    }
    const double* x = ksel == 1 ? vmin : vmax;
    const double* c = ksel == 1 ? cmin : cmax;
    const int* ig = ksel == 1 ? imin : imax;
    t.blanks(10);
    t.text(ksel == 1 ? "Min." : "Max.");
    for (int q = 1; q <= NQ_ALONG; ++q)
      if (sw.on(q)) t.real(12, 4, x[q - 1]);
    t.eol();
    t.blanks(7);
    t.text("Pile N.  ");
    for (int q = 1; q <= NQ_ALONG; ++q)
      if (sw.on(q)) {
        t.integer(6, ig[q - 1]);
        t.blanks(6);
      }
    t.eol();
    t.blanks(9);
    t.text(label);
    for (int q = 1; q <= NQ_ALONG; ++q)
      if (sw.on(q)) t.real(12, 4, c[q - 1]);
    t.eol();
  }
  // The extremes of the pile heads go wherever their headings went (print
  // option 1 and up); those along the piles from option 2.
  both(t, ktab == 2 ? kprint >= 1 : kprint >= 2);
}

void pushover_pile_results(int ndim) {
  const int npile = OPT.NPILE;
  const int kprint = CASEST.KPRINT;
  // 1. Axial-curve flag: -1 when a group has a generated load-settlement curve.
  int axflag = 1;
  for (int g = 1; g <= npile; ++g)
    if (WORK.ILSCRV(g) <= 0) {
      axflag = -1;
      break;
    }
  chan_line(LUDATA, "      * COMPUTATION ON INDIVIDUAL PILE *");

  // 2. The groups' blocks and records in two sections per group, formatted
  // in parallel and written in group order.
  chan_open(LUPRES, FILES.FNPRES, open_kind::emptied, true);
  const int nthr = thread_count_rule(CASEST.NTHREQ, omp_get_num_procs(), npile, 0, RUN.NTHCAS, RUN.NTHRUN);
  const std::string pres_text =
      write_group_reports(npile, 2, nthr, ndim, 0, [&](const group_set& w, int section, group_texts& x) {
        if (section == 0) group_data_block(x.data, PUSHOVER_DATA_TITLES, w, ndim);
        else record_section(x.pres, w, ndim);
      });
  chan_close(LUPRES);
  int nhgz = 0, nhgy = 0;
  for (int g = 1; g <= npile; ++g) {
    nhgz += WORK.NHINGZ(g) > 0;
    if (ndim != 2) nhgy += WORK.NHINGY(g) > 0;
  }

  // 3. The extremes of the pile-head values in pile axes, then along the
  // piles, with the switches of the case or combination.
  print_switches sw;
  PRSW(0, axflag, CASEST.KAXDIST, ndim, sw);
  const pres_records pres = split_pres(pres_text);
  WRPTOPP(2, 1, pres, npile, ndim, sw, kprint);
  WRPTOPP(2, 2, pres, npile, ndim, sw, kprint);
  report_text t;
  t.empty();
  t.line("       * EFFECTS FOR LATERALLY LOADED PILE *   ");
  both(t, kprint >= 2);
  WRPTOPP(3, 1, pres, npile, ndim, sw, kprint);
  WRPTOPP(3, 2, pres, npile, ndim, sw, kprint);

  // 4. The hinges: the depths are converted to feet whenever the system is
  // not SI (WRHINGE), but the heading says "(FT)" in the English system
  // alone and "(M)" in every other one.
  if (nhgz + nhgy <= 0) return;
  const bool feet = OPT.IUNITS == 1;
  t.clear();
  t.empty();
  t.line("       * FORMATION OF PLASTIC HINGES IN PILES *   ");
  t.empty();
  if (ndim == 2)
    t.line(feet ? "        PILE                  DEPTH  (FT)         " : "        PILE                  DEPTH  (M)          ");
  else
    t.line(feet ? "        PILE     DIR          DEPTH  (FT)         " : "        PILE     DIR          DEPTH  (M)          ");
  both(t, kprint >= 2);
  WRHINGE(0, nhgz, 0.0);
  if (ndim == 2) return;
  t.clear();
  hinge_lines(t, WORK.HINGY, WORK.NHINGY, "Y-DIR");
  both(t, kprint >= 2);
}

}  // namespace karvo
