// Results writer of a case and of the envelopes of a series: per pile group
// the block of the results data file, the pile-top and along-pile tables of
// the results report and the eight records of the pile result scratch file;
// then the summary pile-top tables read back from those records.
//
// Threads (write_group_reports): the groups' texts are formatted in memory
// on worker threads, a batch of groups at a time, each group into its own slots; the caller's
// thread then writes the batch to the three files in group order through
// their buffers. The files therefore hold the same bytes for any thread
// count. Values that are not finite numbers print as asterisks and are
// named in a warning per pile group and quantity, in group order.
#include <omp.h>

#include <algorithm>
#include <string>
#include <vector>

#include "group3d/group3d.h"
#include "group3d/results_writer.h"
#include "model/capresults.h"
#include "model/casestate.h"
#include "model/files.h"
#include "model/input.h"
#include "model/options.h"
#include "model/prepared.h"
#include "model/reportstate.h"
#include "model/runstate.h"
#include "model/storage.h"
#include "model/units.h"
#include "pile/along_pile.h"
#include "pile/group_reports.h"
#include "pile/pile_records.h"
#include "pile/step_reports.h"
#include "runctl/channels.h"
#include "runctl/format_items.h"
#include "runctl/runctl.h"
#include "runctl/unitconv.h"

namespace karvo {

namespace {

template <int N>
std::string lab(const ftext<N>& t) {
  return std::string(t.c, std::size_t(N));
}

// What the sections of every group share.
struct report_plan {
  int kind = 0, bound = 0;
  int print = 0;     // print option of the report
  int interval = 0;  // node interval of its along-pile tables
  int envflag = 0;
};

using group_set = group_result_set;

// The pile-top tables of the results report.
void top_tables(report_text& t, const group_set& w) {
  const std::string L = lab(UNITS.UNLEN2), R = lab(UNITS.UNRAD), F = lab(UNITS.UNFRK3);
  const std::string M = F + lab(UNITS.UNDASH) + L;
  const std::string S = F + lab(UNITS.UNSLSH) + L + lab(UNITS.UNPOW) + lab(UNITS.UNSQ);
  const std::string rule = std::string(7, ' ') + std::string(39, '-');
  auto values = [&](const double* v, int first, int n, bool force, int tag0) {
    t.blanks(3);
    for (int j = first; j < first + n; ++j) {
      t.what(tag0 + j);
      t.real(13, 4, force ? CVLB2K(v[j]) : v[j]);
    }
    t.eol();
  };
  auto disp_heading = [&](bool global) {
    const char* a = global ? "XYZ" : "xyz";
    t.empty();
    t.line(std::string("      DISP. ") + a[0] + "," + L + "   DISP. " + a[1] + "," + L + "   DISP. " + a[2] +
           "," + L + "   ROT. " + a[0] + "," + R + "   ROT. " + a[1] + "," + R + "   ROT. " + a[2] + "," + R +
           "  ");
  };
  auto stress = [&]() {
    t.empty();
    t.line("     STR," + S);
    values(w.G, 13, 1, true, TAG_TOP_G);
  };
  t.empty(2);
  t.text("       * PILE GROUP *");
  t.integer(6, w.g);
  t.line("");
  t.empty(2);
  t.line("        * PILE TOP DISPLACEMENTS AND REACTIONS *");
  // The tables of one set of axes.
  auto axes = [&](bool global) {
    const double* v = global ? w.G : w.L;
    const int tag = global ? TAG_TOP_G : TAG_TOP_L;
    t.line(global ? "       THE GLOBAL STRUCTURAL COORDINATE SYSTEM" : "       THE PILE COORDINATE SYSTEM (LOCAL AXES)");
    t.line(rule);
    t.empty();
    disp_heading(global);
    values(v, 1, 6, false, tag);
    t.empty();
    if (global)
      t.line("      FOR. X," + F + "   FOR. Y," + F + "   FOR. Z," + F + "  MOM X," + M + " MOM Y," + M + " MOM Z," + M);
    else
      t.line("       AXIAL," + F + "   LAT. y," + F + "   LAT. z," + F + "  MOM x," + M + " MOM y," + M + " MOM z," + M);
    values(v, 7, 6, true, tag);
    stress();
  };
  t.empty(2);
  axes(true);
  t.empty(2);
  axes(false);
}

// Section 1: scratch records 1 to 4, the tables of the results report, then
// records 5 to 8.
void report_block(group_texts& x, const group_set& w, const report_plan& plan, const print_switches* sw) {
  top_records(x.pres, w.g, w.G, w.L);
  if (plan.print > 0) top_tables(x.res, w);
  const bool along = plan.kind == 2 ? plan.print > 1 : plan.print > 0;
  along_part(x, w.g, w.nn, w.h, w.R, along, *sw, plan.interval, OPT.NDIM);
}

// The envelope's headings, cap table and Table M heading (bound > 0).
void envelope_heading(int kind, int bound) {
  const envelope_texts e = envelope_title(kind, bound);
  const cap_loads& P = bound == 1 ? CAPRES.CLDMIN : CAPRES.CLDMAX;
  const cap_loads& U = bound == 1 ? CAPRES.CDSMIN : CAPRES.CDSMAX;
  // An envelope that holds states reached in part says so under its name.
  const std::vector<std::string> note = envelope_partial_note(kind);
  for (int lu : {LURES, LUSUM}) {
    report_text t;
    t.empty(3);
    t.line("     " + e.number);
    t.line("     " + e.name);
    if (!note.empty()) {
      t.empty();
      for (const std::string& l : note) t.line(l);
    }
    t.empty(3);
    t.line("     * TABLE L *   COMPUTATION ON PILE CAP");
    cap_table_blocks(t, P, U, lu == LURES ? cap_row_layout{8, 18, 5} : cap_row_layout{5, 19, 4});
    t.empty(3);
    t.line("     * TABLE M *   COMPUTATION ON INDIVIDUAL PILE");
    chan_text(lu, t.str());
  }
  chan_line(LUDATA, e.number);
  envelope_status(e);
  envelope_partial_log(kind, e.number, e.which);
  chan_text(LUSUMS, "\n     * TABLE M *   COMPUTATION ON INDIVIDUAL PILE\n");
  report_text d;
  cap_table_data(d, P, U);
  chan_text(LUDATA, d.str());
  // The element-wise extremes of the passive resistance, as the cap's.
  if (passive_reported() && CAPRES.PASSET) {
    const double* v = bound == 1 ? CAPRES.PASMIN : CAPRES.PASMAX;
    write_passive_data(v[0], v[1], v[2]);
  }
}

}  // namespace

// The along-pile envelopes of a group are one contiguous block of each table
// (the group is the slowest index): they are zeroed block by block, the
// groups on the case's threads, which also shares the first touch of these
// large tables among them.
void ENVINI() {
  CAPRES.clear_envelope();
  const int n = OPT.NPILE;
  int ncas = 0, nrun = 0;  // the run's thread figures count the analyses, not this
  const int nth = thread_count_rule(CASEST.NTHREQ, omp_get_num_procs(), n, 0, ncas, nrun);
  constexpr std::size_t block = std::size_t(MXNOD) * NRESQ;
#pragma omp parallel for num_threads(nth) schedule(static)
  for (int g = 1; g <= n; ++g) {
    for (int j = 1; j <= 13; ++j)
      WORK.PTOPLN(g, j) = WORK.PTOPGN(g, j) = WORK.PTOPLX(g, j) = WORK.PTOPGX(g, j) = 0.0;
    std::fill_n(&WORK.PRESMN(g, 1, 1), block, 0.0);
    std::fill_n(&WORK.PRESMX(g, 1, 1), block, 0.0);
  }
}

void ENVEWR(int kind, int bound) {
  const int npile = OPT.NPILE;
  int axflag = 1;
  for (int g = 1; g <= npile; ++g)
    if (WORK.ILSCRV(g) <= 0) axflag = -1;
  if (bound > 0) envelope_heading(kind, bound);
  chan_line(LUDATA, "* TABLE M *   COMPUTATION ON INDIVIDUAL PILE");

  report_plan plan;
  plan.kind = kind;
  plan.bound = bound;
  plan.envflag = kind == 0 ? 0 : 1;
  plan.print = kind == 0 ? REPST.KPRCUR : kind == 1 ? INPUT.KPRENC : INPUT.KPRENB;
  plan.interval = kind == 0 ? REPST.NPRCUR : kind == 1 ? INPUT.NPRENC : INPUT.NPRENB;

  // Print switches of each group's along-pile table: they depend on the
  // group only through its axial curve code.
  print_switches sw_user, sw_gen;
  PRSW(plan.envflag, 1, CASEST.KAXDIST, OPT.NDIM, sw_user);
  PRSW(plan.envflag, 0, CASEST.KAXDIST, OPT.NDIM, sw_gen);

  chan_open(LUPRES, FILES.FNPRES, open_kind::emptied, true);
  SETTHR3D(CASEST.NTHREQ, RUN.NTHCAS, RUN.NTHRUN, npile, 0);
  const int nthr = std::max(1, omp_get_max_threads());
  const std::string pres_text =
      write_group_reports(npile, 1, nthr, 3, bound, [&](const group_set& w, int, group_texts& x) {
        group_data_block(x.data, CASE_DATA_TITLES, w, 3);
        report_block(x, w, plan, w.curve > 0 ? &sw_user : &sw_gen);
      });
  chan_close(LUPRES);

  print_switches sw;
  PRSW(plan.envflag, axflag, CASEST.KAXDIST, OPT.NDIM, sw);
  WRPTOPH(split_pres(pres_text), npile, sw);
}

}  // namespace karvo
