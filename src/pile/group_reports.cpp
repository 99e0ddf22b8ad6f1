// Per-group blocks of a result report, formatted in parallel, written in order.
#include "pile/group_reports.h"

#include <omp.h>

#include <algorithm>
#include <vector>

#include "model/casestate.h"
#include "model/files.h"
#include "model/pointplan.h"
#include "model/prepared.h"
#include "model/reportstate.h"
#include "model/runstate.h"
#include "model/storage.h"
#include "model/units.h"
#include "pile/pile_records.h"
#include "pile/step_reports.h"
#include "runctl/channels.h"
#include "runctl/format_items.h"
#include "runctl/unitconv.h"

namespace karvo {

namespace {

// Groups formatted per batch: bounds the memory of the formatted texts (a
// group of 200 increments is about 100 kB of results data).
constexpr int BATCH = 256;

// Warnings about values that could not be printed, for one group.
void warn_bad(int g, const group_texts& x) {
  // A tag can turn up in more than one of the group's three texts. Each is collected once, in the
  // order met, so one bad value gives one warning per group and not one per text.
  std::vector<int> tags;
  for (const report_text* t : {&x.data, &x.res, &x.pres})
    for (int tag : t->bad())
      if (std::find(tags.begin(), tags.end(), tag) == tags.end()) tags.push_back(tag);
  for (int tag : tags) {
    const std::string line = "     ** WARNING **  VALUE NOT A NUMBER, PRINTED AS ASTERISKS: PILE GROUP" +
                             fmt_i(6, g) + ", " + value_tag_name(tag);
    chan_line(LURES, line);
    chan_line(LURUN, line);
  }
}

}  // namespace

// Works batch by batch: threads format the items of a batch into texts, then the calling thread
// writes those texts and empties them for the next batch. Only the formatting is shared out, so
// part must not write to a channel itself. Returns the LUPRES text of all groups joined in group
// order, empty when npile is below 1.
std::string write_group_reports(int npile, int sections, int nthr, int ndim, int bound,
                                const group_part_fn& part) {
  std::string pres_text;
  if (npile < 1) return pres_text;
  const double t0 = omp_get_wtime();
  // With no section the item count would be 0 and nothing would be formatted; with no thread the
  // list of working sets would be empty.
  sections = std::max(sections, 1);
  nthr = std::max(nthr, 1);
  std::vector<group_texts> texts(static_cast<std::size_t>(std::min(BATCH, npile)));
  // One working set per thread, indexed by thread number, so that a thread can refill its own set
  // without disturbing another's.
  std::vector<group_result_set> sets(static_cast<std::size_t>(nthr));
  // 600 groups, for example, run as 1 to 256, 257 to 512 and 513 to 600; the last batch uses only
  // the front of texts.
  for (int first = 1; first <= npile; first += BATCH) {
    const int last = std::min(npile, first + BATCH - 1);
    const int items = (last - first + 1) * sections;
#pragma omp parallel for schedule(dynamic, 1) num_threads(nthr)
    for (int i = 0; i < items; ++i) {
      // An item is one section of one group. With first = 257 and 3 sections, item 7 is section 1
      // of group 259.
      const int g = first + i / sections, section = i % sections;
      // The sections of one group share this entry and may run at the same time on different
      // threads, so part has to keep them to different texts of x.
      group_texts& x = texts[static_cast<std::size_t>(g - first)];
      group_result_set& w = sets[static_cast<std::size_t>(omp_get_thread_num())];
      // Loaded for each item, not once per group: under dynamic scheduling the thread's previous
      // item may have belonged to another group.
      load_group_set(w, g, ndim, bound);
      part(w, section, x);
    }
    // The parallel loop has ended here, so every text of the batch is complete. Walking the groups
    // by number gives the same output order whichever thread finished first.
    for (int g = first; g <= last; ++g) {
      group_texts& x = texts[static_cast<std::size_t>(g - first)];
      chan_text(LUDATA, x.data.str());
      chan_text(LURES, x.res.str());
      chan_text(LUPRES, x.pres.str());
      pres_text += x.pres.str();
      warn_bad(g, x);
      x.data.clear();
      x.res.clear();
      x.pres.clear();
    }
  }
  RUN.TPRNT += omp_get_wtime() - t0;
  return pres_text;
}

// The two title sets hold the same words and differ only in their blanks, which are written as
// they stand.
const data_block_titles CASE_DATA_TITLES = {"* PILE GROUP *", "       * PILE TOP DISP. AND REACT. GLOBAL",
                                            "       * PILE TOP DISP. AND REACT. LOCAL",
                                            "        * EFFECTS FOR LATERALLY LOADED PILE *   "};
const data_block_titles PUSHOVER_DATA_TITLES = {"      * PILE GROUP *", "      * PILE TOP DISP. AND REACT. GLOBAL",
                                                "      * PILE TOP DISP. AND REACT. LOCAL",
                                                "      * EFFECTS FOR LATERALLY LOADED PILE *"};

void group_data_block(report_text& t, const data_block_titles& titles, const group_result_set& w, int ndim) {
  const bool plane = ndim == 2;
  const int* disp = plane ? PLANE_DISP : SPACE_DISP;
  const int* force = plane ? PLANE_FORCE : SPACE_FORCE;
  const int n = plane ? 3 : 6;
  t.text(titles.group);
  t.integer(6, w.g);
  t.line("");
  t.line(titles.global);
  top_data_line(t, w.G, disp, force, n, TAG_TOP_G, w.G[SLOT_STRESS], TAG_TOP_G + SLOT_STRESS);
  t.line(titles.local);
  // The stress of the local line is also taken from w.G and under the global tag, so a stress that
  // cannot be printed counts as one value and not as two.
  top_data_line(t, w.L, disp, force, n, TAG_TOP_L, w.G[SLOT_STRESS], TAG_TOP_G + SLOT_STRESS);
  t.line(titles.effects);
  WRDIRS(t, w.nn, w.curve, CASEST.KAXDIST, CASEST.ICOMB, ndim, w.h, w.R);
}

// disp and force list the slots of v to print, n of each, which lets the plane and the spatial
// layout share this routine. The tag is set just before each number, so that a value that cannot
// be printed is known by its slot: slot 5 goes under tag0 + 5.
void top_data_line(report_text& t, const double* v, const int* disp, const int* force, int n,
                   int tag0, double stress, int stress_tag) {
  t.blanks(5);
  for (int k = 0; k < n; ++k) {
    t.what(tag0 + disp[k]);
    t.real(15, 8, v[disp[k]]);
    t.blanks(2);
  }
  t.blanks(5);
  for (int k = 0; k < n; ++k) {
    t.what(tag0 + force[k]);
    t.real(15, 8, v[force[k]]);
    t.blanks(2);
  }
  t.what(stress_tag);
  t.real(15, 8, stress);
  t.eol();
}

// The switch along governs only the table on the results report; the text for x.pres is made in
// either case.
void along_part(group_texts& x, int g, int nn, double h, const along_table& R, bool along,
                const print_switches& sw, int step, int ndim) {
  if (along) {
    x.res.empty(2);
    x.res.line("        * EFFECTS FOR LATERALLY LOADED PILE *   ");
    x.res.empty();
    unit_heading(x.res, 0, sw);
    WRALONG(x.res, sw, nn, step, h, R);
  }
  WRPILE(x.pres, g, nn, ndim, h, R);
}

// Kind 1 is a load case, any other a combination; bound 1 is the minimum, any other the maximum.
// Kind 2 with bound 1 gives LOAD COMB. ENV : 1, named MINIMUM ENVELOPE.
envelope_texts envelope_title(int kind, int bound) {
  envelope_texts e;
  e.which = bound == 1 ? "MINIMUM ENVELOPE" : "MAXIMUM ENVELOPE";
  e.number = std::string(kind == 1 ? "LOAD CASE ENV : " : "LOAD COMB. ENV : ") + (bound == 1 ? "1" : "2");
  e.name = std::string(kind == 1 ? "CASE NAME     : " : "COMB. NAME     : ") + e.which;
  return e;
}

void envelope_status(const envelope_texts& e) {
  chan_line(LUSTAT, e.number);
  chan_line(LUSTAT, "      " + e.which);
  chan_line(LUSTAT, "    1 CALCULATED AND PRINTED");
}

// Writes the same warning to three channels but a different account of the failed step to each:
// the results report can take its message blocks and pile records, the summary its short reasons,
// and the log only the records. FAILED_STEP must still describe the failed step when this runs.
// tconv is a fraction: 0.4375 prints as 43.75%.
void partial_load_warning(double tconv, const char* stopped, partial_kind kind, const std::string& who) {
  const std::string p = fmt_f(8, 2, 100.0 * tconv);
  const std::string warning = "     ** WARNING **    KARVO COULD NOT GET SOLUTION FOR 100% OF THE LOAD";
  const std::string part = fmt_x(20) + "  RESULTS ARE FOR " + p + "% OF THE TOTAL LOAD";
  const failed_step_report& f = FAILED_STEP;
  // The step's messages: on the results report those of a plain case, or
  // all for a point or a level; the log wrote them as they came.
  const bool all = kind != partial_kind::plain;
  // Stays false when no block is meant for the results report, so that the report does not
  // announce warnings below that never come.
  bool blocks = false;
  for (const failed_step_report::block& b : f.blocks) blocks = blocks || all || b.results;
  for (int lu : {LURES, LUSUM, LURUN}) {
    const bool here = lu == LURES && blocks;
    const bool records = (lu == LURUN || (lu == LURES && f.records_to_results)) && !f.records.empty();
    chan_line(lu, "");
    if (!who.empty()) chan_line(lu, who);
    chan_line(lu, warning);
    chan_line(lu, part);
    // (the log wrote the step's messages as they came, above this warning;
    // only the pile warnings of its last iteration follow it there)
    const bool above = lu == LURUN && !f.blocks.empty();
    // A reason given by the caller replaces the sentences that point above or below; the blocks
    // and records are still written after it.
    if (stopped != nullptr) chan_line(lu, fmt_x(20) + "  THE NEXT LOAD STEP FAILED: " + stopped);
    else if (above && records)
      chan_line(lu, fmt_x(20) + "  THE NEXT LOAD STEP FAILED, WITH THE WARNINGS ABOVE AND ITS PILE WARNINGS BELOW");
    else if (above) chan_line(lu, fmt_x(20) + "  THE NEXT LOAD STEP FAILED, WITH THE WARNINGS ABOVE");
    else if (here || records) chan_line(lu, fmt_x(20) + "  THE NEXT LOAD STEP FAILED, WITH THE WARNINGS BELOW");
    // The summary report, which most users read, tells why in a line and
    // what to try in another.
    if (lu == LUSUM)
      for (const std::string& l : f.summary) chan_line(lu, fmt_x(20) + "  " + l);
    // (once each: the steps accepted before met them too, as the runtime
    // log counts)
    if (here) failed_step_write(lu, all);
    if (records) {
      chan_line(lu, "");
      chan_line(lu, fmt_x(20) + (f.diverged ? "  " + std::string(DIVERGED_RECORDS)
                                            : std::string("  PILE WARNINGS OF THE LAST ITERATION OF THE STEP THAT FAILED:")));
      for (const std::string& l : f.records) chan_line(lu, l);
    }
    chan_line(lu, "");
  }
  // The closing summary of the cases and combinations (which lists no
  // pushover point) and the results data file mark the state as partial:
  // lines of their own, after the cap's displacement, that a reader of the
  // tables passes over.
  if (kind != partial_kind::pushover) {
    // The pushover kind is left out here but still gets its mark in the data file below.
    chan_line(LUSUMS, "");
    if (!who.empty()) chan_line(LUSUMS, who);
    chan_line(LUSUMS, warning);
    chan_line(LUSUMS, part);
  }
  // (a level's mark waits for the level's own line of the data file)
  if (kind == partial_kind::held_level) REPST.level_data_mark = partial_data_line(tconv);
  else if (kind != partial_kind::flexibility) chan_line(LUDATA, partial_data_line(tconv));
  chan_flush(LURUN);
}

// Clearing the mark after writing it keeps it from appearing again at a later level; with no mark
// pending nothing is written.
void level_data_mark_out() {
  if (REPST.level_data_mark.empty()) return;
  chan_line(LUDATA, REPST.level_data_mark);
  REPST.level_data_mark.clear();
}

std::string partial_data_line(double tconv) {
  return PARTIAL_DATA_MARK + fmt_f(8, 2, 100.0 * tconv) + "% OF THE TOTAL LOAD *";
}

// Degree of freedom 3 in the plane, and 4 and up in space, is a rotation and takes a moment. Both
// loads pass through the same conversion, so they compare in the unit printed.
std::string flexibility_point_line(int d, int k, double reached, double load, int ndim) {
  const bool moment = ndim == 2 ? d == 3 : d >= 4;
  std::string unit = std::string(UNITS.UNFRK3.c, UNITS.UNFRK3.length()) +
                     (moment ? std::string(UNITS.UNDASH.c, UNITS.UNDASH.length()) +
                                   std::string(UNITS.UNLEN2.c, UNITS.UNLEN2.length())
                             : std::string());
  // The unit parts may carry padding blanks, which would otherwise stand inside the joined unit.
  unit.erase(std::remove(unit.begin(), unit.end(), ' '), unit.end());
  return fmt_x(5) + "FLEXIBILITY ESTIMATION, DOF :" + fmt_i(5, d) + " POINT :" + fmt_i(5, k) + ", " +
         (moment ? "MOMENT" : "FORCE") + " REACHED" + fmt_e(12, 5, CVLB2K(reached)) + " OF" +
         fmt_e(12, 5, CVLB2K(load)) + (unit.empty() ? "" : " " + unit);
}

std::string estimation_level_line() {
  if (CASEST.KEST < 11 || CASEST.IPOINT >= CASEST.NPOINT) return std::string();
  return stiffness_level_line(CASEST.IPOINT, PLAN.TFACT);
}

// A fraction within RUN.YMIN of 1 counts as the full load, so round-off in the last step does not
// report a partial solution.
std::string target_trial_status(double tconv, int& code) {
  if (tconv < 1.0 - RUN.YMIN) {
    code = 2;
    return "    2 SOLUTION AT " + fmt_f(8, 2, 100.0 * tconv) + " % OF THE TOTAL LOAD";
  }
  code = 10;
  return "    10 ANALYSIS COMPLETED";
}

// e is a fraction and is printed times 100, while PLAN.TTOL is printed as it stands, already in
// percent.
void target_missed_warning(double computed, double target, double e) {
  const std::string who = stiffness_level_line(CASEST.IPOINT, PLAN.TFACT);
  // Entries 4 and 5 are the advice lines that the cases below replace by index, so a line added or
  // removed before them shifts those indices.
  std::vector<std::string> w = {
      "",
      who,
      "     ** WARNING **  STIFFNESS ESTIMATION: THE TARGET WAS NOT REACHED; THE SEARCH ENDED AT ITER :" +
          fmt_i(5, PLAN.NTHIST),
      fmt_x(20) + "COMPUTED DEF.: " + fmt_f(11, 4, computed) + " TARGET DEF.: " + fmt_f(11, 4, target) +
          " ERROR(%): " + fmt_f(11, 4, 100.0 * e) + ", ABOVE THE TOLERANCE OF" + fmt_f(9, 4, PLAN.TTOL) + " %",
      fmt_x(20) + "THE LEVEL'S MATRIX IS THE SECANT AT THE LAST FACTOR TRIED; MORE TARGET ITERATIONS (CONTROL VALUE 10",
      fmt_x(20) + "OF THE FACTOR LIST) OR A LARGER TOLERANCE (CONTROL VALUE 9) MAY REACH IT",
      ""};
  // Factors of the search that the piles did not carry (stopped short, or
  // no state).
  const bool beyond = PLAN.history_met_the_limit();
  // A last trial stopped short takes precedence over earlier ones; a DREACH of 0 or of 1 and more
  // falls through to the search history.
  if (CASEST.DREACH > 0.0 && CASEST.DREACH < 1.0) {
    // The last trial stopped short: more iterations would not carry it.
    w[4] = fmt_x(20) + "THE LAST FACTOR TRIED CARRIED ONLY " + fmt_f(6, 2, 100.0 * CASEST.DREACH) +
           " % OF ITS LOAD, WHERE ITS PATH ENDED: THE TARGET MAY LIE BEYOND";
    w[5] = fmt_x(20) + "WHAT THE PILES CARRY UNDER THESE LOADS; THE LEVEL'S MATRIX IS THE SECANT AT THE STATE IT REACHED";
  } else if (beyond) {
    w[4] = fmt_x(20) + "OTHER FACTORS TRIED STOPPED SHORT OF THEIR LOADS OR REACHED NO STATE: THE TARGET MAY LIE BEYOND";
    w[5] = fmt_x(20) + "WHAT THE PILES CARRY UNDER THESE LOADS; THE LEVEL'S MATRIX IS THE SECANT AT THE STATE NEAREST IT";
  }
  for (int lu : {LURES, LUSUM, LURUN})
    for (const std::string& l : w) chan_line(lu, l);
  chan_flush(LURUN);
}

std::string target_missed_status(double e) {
  return "  " + std::to_string(TARGET_MISSED_STATUS) + " TARGET NOT REACHED, ERROR(%): " + fmt_f(11, 4, 100.0 * e);
}

std::string stiffness_level_line(int level, double factor) {
  return fmt_x(5) + "STIFFNESS ESTIMATION, POINT :" + fmt_i(5, level) + " FACTOR :" + fmt_f(10, 4, factor);
}

// A group without a property set (p below 1) gets 4 slots and a zero increment, and PREP is not
// read for it. With 200 increments nn is 204.
void group_slots(int g, int& nn, double& h) {
  const int p = WORK.IPROP(g);
  nn = (p >= 1 ? PREP.NINC(p) : 0) + 4;
  h = p >= 1 ? PREP.HINC(p) : 0.0;
}

// Bound 0 takes the results themselves, 1 the minimum and any other value the maximum envelope.
void load_group_set(group_result_set& w, int g, int ndim, int bound) {
  w.g = g;
  group_slots(g, w.nn, w.h);
  w.curve = WORK.ILSCRV(g);
  const r2& G = bound == 0 ? WORK.PTOPG : bound == 1 ? WORK.PTOPGN : WORK.PTOPGX;
  const r2& L = bound == 0 ? WORK.PTOPL : bound == 1 ? WORK.PTOPLN : WORK.PTOPLX;
  // The plane tables are packed: displacements in columns 1 to 3, forces in 4 to 6, stress in 7.
  // They are spread to the slots named by PLANE_DISP and PLANE_FORCE; the other slots keep what
  // they held, so plane readers must go through those lists.
  if (ndim == 2) {
    for (int k = 0; k < 3; ++k) {
      w.G[PLANE_DISP[k]] = G(g, k + 1);
      w.G[PLANE_FORCE[k]] = G(g, k + 4);
      w.L[PLANE_DISP[k]] = L(g, k + 1);
      w.L[PLANE_FORCE[k]] = L(g, k + 4);
    }
    w.G[SLOT_STRESS] = w.L[SLOT_STRESS] = G(g, 7);
  } else {
    // The spatial tables already follow the slot order, counted from 1, so entry 0 is not set.
    for (int j = 1; j <= 13; ++j) {
      w.G[j] = G(g, j);
      w.L[j] = L(g, j);
    }
  }
  // Needs w.nn, so group_slots has to come first.
  w.R.load(bound == 0 ? WORK.PRES : bound == 1 ? WORK.PRESMN : WORK.PRESMX, g, w.nn);
}

}  // namespace karvo
