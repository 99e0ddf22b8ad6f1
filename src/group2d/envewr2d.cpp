// ENVEWR2D: the pile results of a plane model, of the current case or
// combination (kind 0) or of the minimum and maximum envelopes of the load
// cases (kind 1) or combinations (kind 2). Per pile group, in group order:
// the block of the results data file, the pile-top and along-pile tables of
// the results report (as the print option asks) and the eight records of the
// pile result scratch file; then the summary pile-top tables and the tables
// of extremes along the piles, read back from that file. An envelope also
// gets its headings, the cap table of its extremes and its status lines.
//
// Threads: each pile group's output is two parts, formatted in memory on at
// most two threads: part 0 the results data file, part 1 the results report
// and the scratch records. Everything is written in group order on the
// caller's thread (write_group_reports), so every file holds the same bytes
// for any thread count. A value that is not a finite number prints as
// asterisks with a warning naming the pile group and the quantity.
#include <omp.h>

#include <string>
#include <vector>

#include "group2d/capeq2d_parts.h"
#include "group2d/group2d.h"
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
#include "runctl/unitconv.h"

namespace karvo {

namespace {

constexpr int PLANE_DIM = 2;
constexpr int PARTS = 2;  // results data file; results report and scratch records

template <int N>
std::string lab(const ftext<N>& t) {
  return std::string(t.c, std::size_t(N));
}

// What the parts of every group share.
struct report_plan {
  int envflag = 0;     // 0 the current case, 1 an envelope
  bool top = false;    // pile-top tables on the results report
  bool along = false;  // along-pile tables on the results report
  int step = 0;        // node step of the along-pile tables
};

using group_set = group_result_set;

// The pile-top tables of the results report: global axes, then pile axes;
// displacements and slope as computed, forces, moment and stress in display
// units.
void top_tables(report_text& t, const group_set& w) {
  const std::string L = lab(UNITS.UNLEN2), F = lab(UNITS.UNFRK3);
  const std::string M = F + lab(UNITS.UNDASH) + L;
  const std::string S = F + lab(UNITS.UNSLSH) + L + lab(UNITS.UNPOW) + lab(UNITS.UNSQ);
  const std::string rule = std::string(7, ' ') + std::string(39, '-');
  t.empty(2);
  t.text("       * PILE GROUP *");
  t.integer(6, w.g);
  t.line("");
  t.empty(2);
  t.line("        * PILE TOP DISPLACEMENTS AND REACTIONS *");
  t.empty();
  for (bool global : {true, false}) {
    const double* v = global ? w.G : w.L;
    const int tag = global ? TAG_TOP_G : TAG_TOP_L;
    t.empty(global ? 1 : 2);
    t.line(global ? "       THE GLOBAL STRUCTURAL COORDINATE SYSTEM" : "       THE PILE COORDINATE SYSTEM (LOCAL AXES)");
    t.line(rule);
    t.empty();
    if (global)
      t.line("        DISP.X," + L + "   DISP.Y," + L + "     SLOPE     FOR.X," + F + "   FOR.Y," + F + "   BM," + M +
             "   STRESS," + S);
    else
      t.line("        DISP.x," + L + "   DISP.y," + L + "     SLOPE     AXIAL," + F + "    LAT," + F + "    BM," + M +
             "   STRESS," + S);
    t.empty();
    t.blanks(6);
    for (int c : PLANE_DISP) {
      t.what(tag + c);
      t.real(12, 4, v[c]);
    }
    for (int c : PLANE_FORCE) {
      t.what(tag + c);
      t.real(12, 4, CVLB2K(v[c]));
    }
    t.blanks(4);
    t.what(TAG_TOP_G + SLOT_STRESS);
    t.real(12, 4, CVLB2K(w.G[SLOT_STRESS]));
    t.eol();
  }
}

// Section 1: scratch records 1 to 4, the tables of the results report, then
// records 5 to 8.
void report_block(group_texts& x, const group_set& w, const report_plan& plan, const print_switches& sw) {
  top_records(x.pres, w.g, w.G, w.L, PLANE_DISP, PLANE_FORCE, 3);
  if (plan.top) top_tables(x.res, w);
  along_part(x, w.g, w.nn, w.h, w.R, plan.along, sw, plan.step, PLANE_DIM);
}

// The envelope's headings, its cap table (the extremes of the series at the
// origin) and the Table M headings.
void envelope_heading(int kind, int bound) {
  const envelope_texts e = envelope_title(kind, bound);
  const cap_loads& P = bound == 1 ? CAPRES.CLDMIN : CAPRES.CLDMAX;
  const cap_loads& U = bound == 1 ? CAPRES.CDSMIN : CAPRES.CDSMAX;
  const double p[3] = {P(1), P(2), P(3)}, u[3] = {U(1), U(2), U(3)};
  // An envelope that holds states reached in part says so under its name.
  const std::vector<std::string> note = envelope_partial_note(kind);
  for (int lu : {LURES, LUSUM}) {
    chan_text(lu, "\n\n\n     " + e.number + "\n     " + e.name + "\n");
    if (!note.empty()) chan_line(lu, "");
    for (const std::string& l : note) chan_line(lu, l);
  }
  chan_line(LUDATA, e.number);
  envelope_status(e);
  envelope_partial_log(kind, e.number, e.which);
  for (int lu : {LURES, LUSUM}) {
    chan_text(lu, "\n\n\n     * TABLE L *   COMPUTATION ON PILE CAP\n");
    cap_origin_table(lu, p, u, 8);
  }
  for (int lu : {LURES, LUSUM}) chan_text(lu, "\n\n\n     * TABLE M *   COMPUTATION ON INDIVIDUAL PILE\n");
  chan_text(LUSUMS, "\n     * TABLE M *   COMPUTATION ON INDIVIDUAL PILE\n");
  cap_origin_data(p, u);
  // The element-wise extremes of the passive resistance, as the cap's.
  if (passive_reported_2d() && CAPRES.PASSET) {
    const double* v = bound == 1 ? CAPRES.PASMIN : CAPRES.PASMAX;
    passive_data(v[0], v[2]);
  }
}

// WRPTOP2DH: the summary tables of the result, from the scratch file read
// back; should it not read back whole, the copy the writer kept (the same
// bytes) serves, and the runtime log says so.
void WRPTOP2DH(const std::string& kept, int npile, const print_switches& sw) {
  std::string text;
  if (!read_pres_file(text) || split_pres(text).groups() < npile) {
    text = kept;
    chan_line(LURUN, "     ** WARNING **  THE PILE RESULT SCRATCH FILE CANNOT BE READ BACK, VALUES KEPT IN MEMORY ARE USED");
    chan_flush(LURUN);
  }
  WRPTOPH(split_pres(text), npile, sw, PLANE_DIM);
}

}  // namespace

void ENVEWR2D(int kind, int bound) {
  const int npile = OPT.NPILE;
  // Axial columns of the summary tables: only when no group has a user curve.
  int curve = 1;
  for (int g = 1; g <= npile; ++g)
    if (WORK.ILSCRV(g) <= 0) {
      curve = -1;
      break;
    }
  if (bound > 0) envelope_heading(kind, bound);
  chan_line(LUDATA, "* TABLE M *   COMPUTATION ON INDIVIDUAL PILE");

  report_plan plan;
  plan.envflag = kind == 0 ? 0 : 1;
  const int print = kind == 0 ? REPST.KPRCUR : kind == 1 ? INPUT.KPRENC : INPUT.KPRENB;
  plan.top = print > 0;
  plan.along = kind == 2 ? print > 1 : print > 0;
  plan.step = kind == 0 ? REPST.NPRCUR : kind == 1 ? INPUT.NPRENC : INPUT.NPRENB;
  // The along-pile columns depend on the group only through its axial curve.
  print_switches sw_user, sw_gen;
  PRSW(plan.envflag, 1, CASEST.KAXDIST, PLANE_DIM, sw_user);
  PRSW(plan.envflag, 0, CASEST.KAXDIST, PLANE_DIM, sw_gen);

  chan_open(LUPRES, FILES.FNPRES, open_kind::emptied, true);
  const int nthr = npile >= 1 ? SETTHR(CASEST.NTHREQ, npile, true, RUN.NTHCAS, RUN.NTHRUN) : 1;
  const std::string kept =
      write_group_reports(npile, PARTS, nthr, PLANE_DIM, bound, [&](const group_set& w, int part, group_texts& x) {
        if (part == 0) group_data_block(x.data, CASE_DATA_TITLES, w, PLANE_DIM);
        else report_block(x, w, plan, w.curve > 0 ? sw_user : sw_gen);
      });
  chan_close(LUPRES);

  print_switches sw;
  PRSW(plan.envflag, curve, CASEST.KAXDIST, PLANE_DIM, sw);
  WRPTOP2DH(kept, npile, sw);
}

}  // namespace karvo
