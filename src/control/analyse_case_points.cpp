// The points of the current load case or combination and their group
// analyses. A point is a load level; each point is one or more analyses, each
// analysis one call of the group analysis of the model's dimension.
//
// The plan of a case follows from its estimation option KEST and its
// pushover option:
//   plain (KEST 0): one point, one analysis under the case's loads;
//   flexibility (KEST 1..10): one point per cap degree of freedom, loading
//     that degree of freedom alone at every level of the factor list, then
//     the measured flexibility turned into stiffness and a point under the
//     case's loads;
//   stiffness at the origin (KEST 11 or more): one point per level, scaled
//     from the case's loads and, in target mode, repeated until the target
//     degree of freedom moves by its target; the pile springs of every level
//     are reloaded and the equivalent stiffness at the origin is formed; then
//     a point under the case's loads;
//   pushover (pushover option > 0, KEST 0): one point per pushover factor,
//     scaling the load components that are not held, then a point under the
//     case's loads.
// A combination always has one point of one analysis.
//
// Caller's thread only, between group analyses.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "control/control.h"
#include "control/control_parts.h"
#include "control/stiffness_estimation.h"
#include "loads/loads.h"
#include "model/capstate2d.h"
#include "model/casestate.h"
#include "model/files.h"
#include "model/input.h"
#include "model/options.h"
#include "model/pointplan.h"
#include "model/reportstate.h"
#include "pile/group_reports.h"
#include "pile/step_reports.h"
#include "runctl/runctl.h"

namespace karvo {

namespace {

// Copies slots 1 to NDOF.
void copy_dofs(cap_loads& to, const cap_loads& from, int ndof) {
  for (int k = 1; k <= ndof; ++k) to(k) = from(k);
}

void lines_to(std::initializer_list<int> lus, const std::string& s) {
  for (int lu : lus) chan_line(lu, s);
}

// Loads of a point rebuilt from case ic: the resultant, a point's loads, the
// loads along the piles with their axial head loads; then the reference
// loads (plane model: the moment moved to slot 3).
void rebuild_case_loads(int ic, stage_vectors& sv) {
  const bool at_point = INPUT.LCSPEC(ic) == 1;
  EQLOAD(ic, sv.PAPP);
  if (at_point) SPECDOF(ic, sv.PAPP, sv.PL, sv.PD, sv.XP, sv.IDOF);
  DLOADLC(ic);
  GLOBAXL(sv.PAPP);
  SMOVELC(ic);
  sv.PREF = sv.PAPP;
  if (at_point) sv.PDREF = sv.PD;
  if (OPT.NDIM == 2) {
    sv.PREF(3) = sv.PAPP(6);
    if (at_point) {
      sv.PDREF(3) = sv.PD(6);
      sv.IDOF(3) = sv.IDOF(6);
    }
  }
}

// Hold flag of cap load component k. The flags follow the order of the
// input's load components (force X, force Y, moment Z, force Z, moment Y,
// moment X: the plane model's three first), as the echo report labels them;
// in the plane model component 3 is the moment and flag 3 holds it.
int hold_flag(int k) {
  static constexpr int FLAG_3D[6] = {1, 2, 4, 6, 5, 3};
  return OPT.NDIM == 2 ? k : FLAG_3D[k - 1];
}

// Values local to the case's plan.
struct case_plan {
  int ic = 0;
  int nflev = 0;   // load levels of the factor list
  int mode = 0;    // stiffness estimation: 1 target deflection, 0 total applied load
  int kskip = 0;   // flexibility point skipped
  // Control value Pk of a stiffness estimation (0 when the list has none).
  double P(int k) const { return stiffness_control(CASEST.FACTC, CASEST.NFACTC, nflev, k); }
};

// PUSHHEAD: heading of a pushover analysis.
void PUSHHEAD() {
  const std::string h = "     * INCREMENTAL/PUSHOVER ANALYSIS *";
  for (int lu : {LURES, LUSUM}) {
    chan_line(lu, "");
    chan_line(lu, "");
    chan_line(lu, h);
  }
  chan_line(LUDATA, h);
  chan_line(LURUN, "");
  chan_line(LURUN, h);
  chan_flush(LURUN);
}

// Headings of the final point of an estimation or pushover case.
void total_load_headings() {
  chan_line(LURUN, "");
  chan_line(LURUN, "     ANALYSIS DUE TO TOTAL LOAD");
  chan_flush(LURUN);
  chan_line(LUTRC, "     ANALYSIS DUE TO TOTAL LOAD");
  chan_flush(LUTRC);
  for (int lu : {LURES, LUSUM}) {
    chan_line(lu, "");
    chan_line(lu, "");
    chan_line(lu, "     * ANALYSIS DUE TO TOTAL LOAD *");
    chan_line(lu, "");
  }
}

// Case set-up: the plan's counts and the case's factor lists, then the
// headings of a flexibility estimation or the diagnostic line of a
// stiffness estimation.
void plan_setup(case_plan& c, int ndof) {
  const int ic = c.ic;
  c.nflev = std::min(INPUT.NFACT(ic), MXPFACT);
  if (c.nflev > NCTLVAL) c.nflev -= NCTLVAL;
  CASEST.NFACTC = std::min(INPUT.NFACT(ic), MXPFACT);
  CASEST.NPUSHC = INPUT.LCPUSH(ic);
  CASEST.NPPTSC = std::min(INPUT.LCNPP(ic), MXPFACT);
  const int kest = CASEST.KEST;
  if (kest > 0)
    for (int k = 1; k <= CASEST.NFACTC; ++k) CASEST.FACTC[k - 1] = INPUT.FACT(ic, k);
  CASEST.NPOINT = kest <= 0 ? 1 : (kest <= 10 ? ndof + 1 : c.nflev + 1);
  // Estimation and pushover together are refused when the input is read;
  // a pushover runs only in a case without estimation.
  if (CASEST.NPUSHC > 0 && kest == 0) {
    for (int k = 1; k <= CASEST.NPPTSC; ++k) PLAN.PFACTC(k) = INPUT.PFACT(ic, k);
    for (int k = 1; k <= NPHOLD; ++k) PLAN.IPHOLDC(k) = INPUT.IPHOLD(ic, k);
    CASEST.NPOINT += CASEST.NPPTSC;
  } else {
    CASEST.NPUSHC = 0;
  }

  if (kest >= 1 && kest <= 10 && CASEST.NPOINT > 1) {
    const std::string h = "     * PILE CAP FLEXIBILITY ESTIMATION *";
    for (int lu : {LURES, LUSUM}) {
      chan_line(lu, "");
      chan_line(lu, "");
      chan_line(lu, h);
    }
    lines_to({LUDATA, LURUN}, h);
    chan_flush(LURUN);
    FLXMEM.reset();
    if (!chan_open(LUFLEX, FILES.FNFLEX, open_kind::emptied)) {
      chan_line(LURUN, "     ** WARNING **  THE FLEXIBILITY SCRATCH FILE CANNOT BE OPENED, VALUES KEPT IN MEMORY ARE USED");
      chan_flush(LURUN);
    }
  }
  PLAN.KAXLDP = 0;
  if (kest >= 11) {
    PLAN.KAXLDP = c.P(11) > 0.0 ? 1 : 0;
    c.mode = static_cast<int>(c.P(1));
    chan_line(LUDIAG, "     LOAD CASE=" + fmt_i(5, ic) + "     NPOINTS=" + fmt_i(5, CASEST.NPOINT - 1));
  }
}

// The plane cap equilibrium keeps its own copies of the words of a
// stiffness level and a pushover point; they follow the plan's, and the
// target state comes back from it. The displacement of the target degree of
// freedom is taken from the cap displacements it returns.
void run_analysis(int ic, stage_vectors& sv, int& istat) {
  const bool plane = OPT.NDIM == 2;
  if (plane) {
    CAP2D.ITARG = PLAN.ITARG;
    CAP2D.ITSTAT = PLAN.ITSTAT;
    CAP2D.PFACT = CASEST.IPUSH == 1 ? PLAN.PFACTC(CASEST.IPOINT) : 0.0;
  }
  PLAN.KEQVS = 0;
  run_one_analysis(KIND_CASE, ic, sv, istat);
  if (plane) {
    PLAN.ITSTAT = CAP2D.ITSTAT;
    if (PLAN.ITDOF >= 1 && PLAN.ITDOF <= 3) CASEST.DCOMP = sv.UC(PLAN.ITDOF);
  }
}

// ---------------------------------------------------------------------------
// Point IPOINT of a plain, flexibility or pushover case. Returns at once on a
// non-zero status.
void plain_or_flex_point(case_plan& c, stage_vectors& sv, int& istat) {
  const int ic = c.ic, ndof = sv.NDOF;
  int ndim = OPT.NDIM;
  const bool final_point = CASEST.IPOINT == CASEST.NPOINT;
  if (CASEST.KEST > 0 && CASEST.NPOINT > 1 && final_point) {
    int kprt = INPUT.LCTYPE(ic, 3), kdiag = INPUT.LCTYPE(ic, 4), nlev = CASEST.NFACTC, lda = 6;
    int nd = ndof;
    CFLXEND(kprt, kdiag, nlev, nd, lda, CASEST.FACTC);
    chan_close(LUFLEX);
  }
  CASEST.IPUSH = 0;
  CASEST.KESTMD = 0;
  if (final_point) {
    CASEST.NITPT = 1;
    rebuild_case_loads(ic, sv);
  } else if (CASEST.KEST > 0) {
    DLOADZER();
    SMOVEZER();
    CASEST.NITPT = CASEST.NFACTC;
    CASEST.KESTMD = 2;
    int mode = 2, nd = ndof, nlev = CASEST.NFACTC;
    CFLXDOF(mode, CASEST.IPOINT, ndim, nlev, nd, sv.PREF, c.kskip);
    if (c.kskip == 1) return;
    FLXMEM.clear_point();
    if (!chan_open(LUCAPR, FILES.FNCAPR, open_kind::emptied)) {
      chan_line(LURUN, "     ** WARNING **  THE CAP RESPONSE SCRATCH FILE CANNOT BE OPENED, VALUES KEPT IN MEMORY ARE USED");
      chan_flush(LURUN);
    }
    CASEST.KCAPR = 1;
  } else if (CASEST.NPUSHC > 0) {
    CASEST.IPUSH = 1;
    if (CASEST.IPOINT == 1) PUSHHEAD();
    CASEST.NITPT = 1;
    rebuild_case_loads(ic, sv);
  }
  PLAN.NTHIST = 0;

  const bool at_point = INPUT.LCSPEC(ic) == 1;
  for (CASEST.ITLEV = 1; CASEST.ITLEV <= CASEST.NITPT; ++CASEST.ITLEV) {
    if (CASEST.KESTMD == 2) {
      const int d = CASEST.IPOINT;
      for (int k = 1; k <= ndof; ++k) sv.PAPP(k) = 0.0;
      sv.PAPP(d) = CASEST.FACTC[(std::min(CASEST.ITLEV, MXPFACT)) - 1] * sv.PREF(d);
      const std::string l = "DOF : " + fmt_i(5, d) + " POINT : " + fmt_i(5, CASEST.ITLEV);
      chan_line(LURUN, "     " + l);
      chan_flush(LURUN);
      chan_line(LUSTAT, "      " + l);
    } else {
      copy_dofs(sv.PAPP, sv.PREF, ndof);
      if (at_point) copy_dofs(sv.PD, sv.PDREF, ndof);
      if (CASEST.IPUSH == 1) {
        const double f = PLAN.PFACTC(CASEST.IPOINT);
        for (int k = 1; k <= ndof; ++k) {
          if (PLAN.IPHOLDC(hold_flag(k)) != 0) continue;
          sv.PAPP(k) *= f;
          if (at_point) sv.PD(k) *= f;
        }
        if (PLAN.IPHOLDC(7) == 0) SCLDLOAD(f);
        if (PLAN.IPHOLDC(8) == 0) SCLSMOVE(f);
        const std::string l = "INCREMENTAL/PUSHOVER ANALYSIS, POINT : " + fmt_i(4, CASEST.IPOINT) + "/" +
                              fmt_i(4, CASEST.NPOINT - 1) + " FACTOR : " + fmt_f(12, 5, f);
        chan_line(LURUN, "");
        chan_line(LURUN, "     " + l);
        chan_flush(LURUN);
        chan_line(LUSTAT, "      " + l);
      } else {
        if (CASEST.IPOINT > 1) total_load_headings();
        chan_line(LUSTAT, "      ANALYSIS DUE TO TOTAL LOAD");
      }
    }
    run_analysis(ic, sv, istat);
    if (istat != 0) return;
  }

  int kestmd = CASEST.KESTMD, nlev = CASEST.NITPT, nd = ndof;
  CAPCURV(kestmd, CASEST.IPOINT, nlev, ndim, nd, CASEST.KCAPR);
  if (CASEST.IPUSH == 1) chan_line(LUDIAG, "     POINT=" + fmt_i(5, CASEST.IPOINT));
}

// ---------------------------------------------------------------------------
// Stiffness estimation: set-up of level l = IPOINT (runtime, status and
// results lines included).
void level_setup(case_plan& c, stage_vectors& sv) {
  const int l = CASEST.IPOINT, ndof = sv.NDOF;
  const bool plane = OPT.NDIM == 2;
  CASEST.NITPT = 1;
  CASEST.DREACH = 1.0;
  CASEST.DASKED = 0.0;
  if (l == 1) {
    PLAN.ITARG = 0;
    int mode = c.mode, ndim = OPT.NDIM;
    CSTFHEAD(mode, ndim);
  }
  PLAN.ITARG = 1;
  if (c.mode == 1) {
    // A level with no analysis asked for runs one; the history bounds the
    // number of analyses that can be recorded.
    CASEST.NITPT = std::max(1, static_cast<int>(c.P(10)));
    PLAN.TTOL = c.P(9);
  } else {
    PLAN.TTOL = 1.0;
  }
  if (l > 1) {
    PLAN.NTHIST = 1;
    PLAN.THDISP(1) = PLAN.THDSP0;
    PLAN.THFACT(1) = PLAN.THFAC0;
    PLAN.THPART(1) = 0;
  } else {
    PLAN.NTHIST = 0;
  }
  // The history holds MXTHIST pairs, one per analysis after the seed of a
  // later level: the analyses of a level are bounded by it.
  const int room = MXTHIST - (l > 1 ? 1 : 0);
  if (CASEST.NITPT > room) {
    chan_line(LURUN, "");
    chan_line(LURUN, "     ** WARNING **  STIFFNESS ESTIMATION: THE TARGET HISTORY HOLDS " + fmt_i(2, MXTHIST) +
                         " PAIRS, LEVEL " + fmt_i(4, l) + " RUNS AT MOST " + fmt_i(2, room) + " ANALYSES");
    chan_flush(LURUN);
    CASEST.NITPT = room;
  }
  PLAN.ITDOF = static_cast<int>(c.P(2));
  if (plane && PLAN.ITDOF == 6) PLAN.ITDOF = 3;
  if (PLAN.ITDOF > ndof) PLAN.ITDOF = 0;
  PLAN.ITSCAL = c.mode != 0 ? static_cast<int>(c.P(12)) : 0;
  PLAN.TFACT = CASEST.FACTC[l - 1];
  // The target of the plane rotation is the rotation-about-Z slot (P8), as
  // the echo report prints it.
  const int slot = plane && PLAN.ITDOF == 3 ? 6 : PLAN.ITDOF;
  CASEST.DTARG = PLAN.ITDOF >= 1 ? c.P(2 + slot) * PLAN.TFACT : 0.0;
  // Reference loads of the level from the case's resultant.
  const double m = sv.PAPP(6);
  if (PLAN.ITSCAL == 0) {
    for (int k = 1; k <= ndof; ++k) sv.PREF(k) = sv.PAPP(k) * PLAN.TFACT;
    if (plane) sv.PREF(3) = m * PLAN.TFACT;
  } else {
    copy_dofs(sv.PREF, sv.PAPP, ndof);
    if (plane) sv.PREF(3) = m;
    if (PLAN.ITDOF >= 1) {
      const double base = plane && PLAN.ITDOF == 3 ? m : sv.PAPP(PLAN.ITDOF);
      sv.PREF(PLAN.ITDOF) = base * PLAN.TFACT;
    }
  }
  const std::string l1 = "STIFFNESS ESTIMATION, POINT : " + fmt_i(4, l) + "/" + fmt_i(4, CASEST.NPOINT - 1) +
                         " FACTOR : " + fmt_f(12, 5, PLAN.TFACT);
  chan_line(LURUN, "");
  chan_line(LURUN, "     " + l1);
  chan_flush(LURUN);
  chan_line(LUSTAT, "      " + l1);
  chan_line(LURES, "");
  chan_line(LURES, fmt_x(4) + "   N:" + fmt_i(5, l) + "  FACTOR :" + fmt_f(10, 4, PLAN.TFACT));
}

// Target step before an analysis of a level. Returns true when this
// analysis is the level's last: a bracket of equal displacements cannot
// steer the factor any further, and the level ends as at its maximum
// number of iterations; it is asked at the factor of the analysis that
// came nearest the target so far (nearest, when > 0). again > 0: that
// factor, asked as the level's last.
bool target_step(const case_plan& c, stage_vectors& sv, double nearest, double again = 0.0) {
  bool last = false;
  const int ndof = sv.NDOF;
  if (c.mode != 1) {
    copy_dofs(sv.PAPP, sv.PREF, ndof);
  } else {
    PLAN.TFACT = 1.0;
    if (PLAN.NTHIST == 1 && again <= 0.0) {
      copy_dofs(sv.PAPP, sv.PREF, ndof);
    } else {
      if (again > 0.0) {
        PLAN.TFACT = again;
        last = true;
      } else if (!TFACTUPD()) {
        chan_line(LURUN, "");
        chan_line(LURUN, "     ** WARNING **  STIFFNESS ESTIMATION: EQUAL DISPLACEMENTS BRACKET THE TARGET, "
                         "MAXIMUM ITERATIONS ASSUMED");
        last = true;
      } else if (CASEST.DREACH < 1.0 && PLAN.TFACT == CASEST.DASKED) {
        // The analysis before stopped short at this very factor: it would
        // stop at the same state again, and tell the search nothing new.
        chan_line(LURUN, "");
        chan_line(LURUN, "     ** WARNING **  STIFFNESS ESTIMATION: THE FACTOR OF THE ANALYSIS BEFORE, WHICH STOPPED "
                         "SHORT, IS ASKED AGAIN: MAXIMUM ITERATIONS ASSUMED");
        last = true;
      }
      if (last && again <= 0.0 && nearest > 0.0) PLAN.TFACT = nearest;
      PLAN.ITSCAL = static_cast<int>(c.P(12));
      copy_dofs(sv.PAPP, sv.PREF, ndof);
      if (PLAN.ITSCAL == 0) {
        for (int k = 1; k <= ndof; ++k) sv.PAPP(k) = sv.PREF(k) * PLAN.TFACT;
      } else if (PLAN.ITDOF >= 1) {
        sv.PAPP(PLAN.ITDOF) = sv.PREF(PLAN.ITDOF) * PLAN.TFACT;
      }
    }
    const std::string l = "STIFFNESS ESTIMATION, ITER : " + fmt_i(5, PLAN.NTHIST) + " FACTOR : " +
                          fmt_f(12, 5, PLAN.TFACT);
    chan_line(LURUN, "");
    chan_line(LURUN, "     " + l);
    chan_line(LURUN, "");
    std::string ld = "     LOAD : ";
    for (int k = 1; k <= 6; ++k) ld += fmt_e(13, 5, sv.PAPP(k));
    chan_line(LURUN, ld);
    chan_flush(LURUN);
    chan_line(LUTRC, "     " + l);
    chan_flush(LUTRC);
  }
  chan_line(LUSTAT, "      STIFFNESS ESTIMATION, ITER : " + fmt_i(5, PLAN.NTHIST) + " FACTOR : " +
                        fmt_f(12, 5, PLAN.TFACT));
  const int n = CASEST.NITPT, it = CASEST.ITLEV;
  if (n > 1) PLAN.ITSTAT = n > it && !last ? 2 : 1;
  else PLAN.ITSTAT = c.mode == 0 ? 3 : 0;
  return last;
}

// The level's history holds a pair of a state short of the target.
bool level_holds_a_state_below() {
  for (int k = 1; k <= std::min(PLAN.NTHIST, MXTHIST); ++k)
    if (PLAN.THPART(k) != 2 && std::isfinite(PLAN.THDISP(k)) && PLAN.THDISP(k) < CASEST.DTARG) return true;
  return false;
}

// Record step after an analysis of a level: false when the level's
// analyses end. none: the analysis reached no state (recorded so, the
// level going on).
bool record_step(bool& stopped_short, bool none) {
  if (PLAN.ITSTAT <= 0 && !none) return false;
  // An analysis that stopped short measured its displacement under the part
  // of its load it carried: the pair is that part's, or the search would
  // read the displacement of a smaller load as the answer to the whole and
  // extrapolate far past what the piles carry.
  const bool part = CASEST.DREACH > 0.0 && CASEST.DREACH < 1.0;
  const double carried = part ? PLAN.TFACT * CASEST.DREACH : PLAN.TFACT;
  if (none) {
    // No state at this factor: the pair marks the factor the piles do not
    // carry, beyond any displacement (the search halves back toward it).
    if (PLAN.NTHIST >= MXTHIST) return false;
    PLAN.NTHIST += 1;
    PLAN.THDISP(PLAN.NTHIST) = std::numeric_limits<double>::infinity();
    PLAN.THFACT(PLAN.NTHIST) = PLAN.TFACT;
    PLAN.THPART(PLAN.NTHIST) = 2;
    return true;
  }
  if (PLAN.NTHIST == 0) {
    PLAN.THDSP0 = CASEST.DCOMP;
    PLAN.THFAC0 = carried;
  }
  if (PLAN.NTHIST >= MXTHIST) {
    // The history is full: the level ends with its last analysis.
    stopped_short = true;
    return false;
  }
  // Nor do the piles carry the factor asked of an analysis that stopped
  // short: a factor that reached no state above it comes down to it.
  for (int k = 1; part && k <= PLAN.NTHIST; ++k)
    if (PLAN.THPART(k) == 2 && PLAN.THFACT(k) > PLAN.TFACT) PLAN.THFACT(k) = PLAN.TFACT;
  PLAN.NTHIST += 1;
  PLAN.THDISP(PLAN.NTHIST) = CASEST.DCOMP;
  PLAN.THFACT(PLAN.NTHIST) = carried;
  PLAN.THPART(PLAN.NTHIST) = part ? 1 : 0;
  return CASEST.ITLEV + 1 <= CASEST.NITPT;
}

// The note of a stiffness level whose search failed (PLAN.ITSTAT < 0), on
// the results and summary reports as a pushover point without a state has
// it: the level's line "N:" (on the summary; the results report wrote it as
// the level began), "SOLUTION NOT ACHIEVED" and why, the status of
// its last analysis where that reached no state, else the piles of the
// state it measured past the end of their curves.
void failed_level_note(int l, double factor) {
  std::string why = REPST.last_status;
  const std::size_t text = why.find_first_not_of(" 0123456789");
  why = REPST.last_reached_no_state()
            ? why.substr(text == std::string::npos ? why.size() : text)
            : std::string("THE TARGET SEARCH STOPPED: PILES OF THE STATE IT MEASURED PASS THE END OF THEIR CURVES");
  while (!why.empty() && why.back() == ' ') why.pop_back();
  // (the results report has the level's line from its start)
  for (int lu : {LURES, LUSUM}) {
    chan_line(lu, "");
    if (lu == LUSUM) chan_line(lu, fmt_x(4) + "   N:" + fmt_i(5, l) + "  FACTOR :" + fmt_f(10, 4, factor));
    chan_line(lu, "    ** SOLUTION NOT ACHIEVED ");
    chan_line(lu, "    ** " + why);
  }
}

// End of level l: the pile springs reloaded and the equivalent stiffness at
// the origin, or the line of a failed level.
void level_end(stage_vectors& sv, int& istat) {
  const int l = CASEST.IPOINT;
  double fl = CASEST.FACTC[l - 1];
  const std::string failed = fmt_x(4) + "   -1" + "   N:" + fmt_i(5, l) + "  FACTOR :" + fmt_f(10, 4, fl);
  if (PLAN.ITSTAT < 0) {
    chan_line(LUDATA, failed);
    level_data_mark_out();
    failed_level_note(l, fl);
    return;
  }
  bool have = false;
  if (PLAN.KEQVS == 1) {
    // A write lost on the file is known until it is opened again.
    have = !chan_lost(LUEQVS) && chan_open(LUEQVS, FILES.FNEQST, open_kind::keep) && RDSTATE();
    chan_close(LUEQVS);
    if (!have) {
      chan_line(LURUN, "");
      chan_line(LURUN, "     ** WARNING **  THE EQUIVALENT STIFFNESS FILE CANNOT BE READ BACK, "
                       "VALUES KEPT IN MEMORY ARE USED");
      chan_flush(LURUN);
      reload_springs_from_memory();
      have = true;
    }
  }
  if (!have) {
    // No equivalent-stiffness pass ran (a single analysis in target mode):
    // the level has nothing to reload and is marked failed.
    for (int lu : {LURES, LURUN}) {
      chan_line(lu, "");
      chan_line(lu, "     ** WARNING **  STIFFNESS LEVEL " + fmt_i(5, l) +
                        " LEFT NO EQUIVALENT STIFFNESSES, STIFFNESS NOT ESTIMATED");
    }
    chan_flush(LURUN);
    chan_line(LUDATA, failed);
    level_data_mark_out();
    return;
  }
  chan_line(LUDIAG, "     POINT=" + fmt_i(5, l));
  int nflev = CASEST.NPOINT - 1;
  double K[36];
  CAPTSTF(istat, PLAN.KAXLDP, nflev, CASEST.IPOINT, fl, sv.FC, sv.UC, K);
}

// Point IPOINT of a stiffness estimation.
void stiffness_point(case_plan& c, stage_vectors& sv, int& istat) {
  const int ic = c.ic;
  CASEST.KESTMD = 0;
  CASEST.IPUSH = 0;
  rebuild_case_loads(ic, sv);
  if (CASEST.IPOINT == CASEST.NPOINT) {
    PLAN.ITARG = 0;
    CASEST.NITPT = 1;
    rebuild_case_loads(ic, sv);
    chan_line(LURUN, "");
    chan_line(LURUN, "     ANALYSIS DUE TO TOTAL LOAD");
    chan_flush(LURUN);
    chan_line(LUSTAT, "      ANALYSIS DUE TO TOTAL LOAD");
    for (int lu : {LURES, LUSUM}) {
      chan_line(lu, "");
      chan_line(lu, "");
      chan_line(lu, "     * ANALYSIS DUE TO TOTAL LOAD *");
      chan_line(lu, "");
    }
    CASEST.ITLEV = 1;
    copy_dofs(sv.PAPP, sv.PREF, sv.NDOF);
    run_analysis(ic, sv, istat);
    return;
  }

  level_setup(c, sv);
  bool stopped_short = false;
  // The analysis of the level whose state came nearest the target. Where
  // the search has met the limit of the path, its last analysis is not the
  // level's: trials past the limit stop short at states of their own, and
  // the last need not be the nearest. The level ends at the nearest, asked
  // again: it reaches the same state, and the level's matrix and reports
  // are of it.
  double best_err = std::numeric_limits<double>::infinity(), best_factor = 0.0;
  int best_at = 0;
  bool held = false;
  // The factor where a trial bracketed the limit of the path (0: none).
  double limit_factor = 0.0;
  for (CASEST.ITLEV = 1; CASEST.ITLEV <= CASEST.NITPT; ++CASEST.ITLEV) {
    const bool last = target_step(c, sv, best_factor);
    held = c.mode == 1 && PLAN.ITSTAT == 1 && !last && CASEST.NITPT > 1 && PLAN.history_met_the_limit();
    if (held) PLAN.ITSTAT = 2;
    CASEST.DREACH = 1.0;
    CASEST.DASKED = PLAN.TFACT;
    run_analysis(ic, sv, istat);
    if (istat != 0) return;
    const double err =
        PLAN.ITSTAT >= 1 ? std::fabs(CASEST.DCOMP - CASEST.DTARG) : std::numeric_limits<double>::infinity();
    if (err < best_err) {
      best_err = err;
      best_factor = PLAN.TFACT;
      best_at = PLAN.NTHIST;
    }
    // A trial that reached no state, with trials left and a state of the
    // level below the target: the search goes on, halving back toward the
    // trials that reached one, and the level ends at a state.
    const bool none = PLAN.ITSTAT < 0 && REPST.last_reached_no_state() && CASEST.ITLEV < CASEST.NITPT && !last &&
                      level_holds_a_state_below();
    if (none) {
      PLAN.ITSTAT = 2;
      CASEST.DREACH = 0.0;
      chan_line(LURUN, "");
      chan_line(LURUN, "     ** WARNING **  STIFFNESS ESTIMATION: NO STATE WAS REACHED AT FACTOR " +
                           fmt_f(12, 5, PLAN.TFACT) + ", THE SEARCH GOES BACK TOWARD THE STATES IT REACHED");
      chan_flush(LURUN);
    }
    const bool recorded = record_step(stopped_short, none);
    if (!recorded || last) break;
    // A trial that stopped short of the target within twice the smallest
    // increment of its load (the step that ended it is at least the
    // smallest and less than twice it): the limit of the path lies between
    // what it carried and what it was asked, as close as the stepping can
    // tell, and the target beyond it. No factor reaches the target: the
    // search ends there, at the largest load a trial carried short of the
    // target (trials stepped otherwise may have carried a little more than
    // this one), asked as the last.
    if (c.mode == 1 && CASEST.DREACH > 0.0 && CASEST.DREACH < 1.0 && 1.0 - CASEST.DREACH <= 2.0 * CASEST.DTMINC &&
        std::fabs(CASEST.DCOMP) < std::fabs(CASEST.DTARG)) {
      limit_factor = PLAN.TFACT * CASEST.DREACH;
      for (int k = 1; k <= std::min(PLAN.NTHIST, MXTHIST); ++k)
        if (PLAN.THPART(k) != 2 && std::isfinite(PLAN.THDISP(k)) &&
            std::fabs(PLAN.THDISP(k)) < std::fabs(CASEST.DTARG))
          limit_factor = std::fmax(limit_factor, PLAN.THFACT(k));
      chan_line(LURUN, "");
      chan_line(LURUN, "     ** WARNING **  STIFFNESS ESTIMATION: THE LIMIT OF THE PATH LIES WITHIN THE SMALLEST INCREMENT "
                       "OF FACTOR " + fmt_f(12, 5, PLAN.TFACT) + ", SHORT OF THE TARGET: THE SEARCH ENDS");
      chan_flush(LURUN);
      PLAN.ITSTAT = 2;
      break;
    }
  }
  // The search ran out of analyses, or of room, without the level's own,
  // or its last reached no state: the nearest is asked again as the last.
  // A search that bracketed the limit of the path ends at the limit.
  const bool failed_here = PLAN.ITSTAT < 0 && REPST.last_reached_no_state();
  if (c.mode == 1 && limit_factor > 0.0) {
    chan_line(LURUN, "");
    chan_line(LURUN, "     ** WARNING **  STIFFNESS ESTIMATION: THE LEVEL ENDS AT THE LIMIT OF THE PATH, FACTOR : " +
                         fmt_f(12, 5, limit_factor) + ", THE LARGEST LOAD A TRIAL CARRIED");
    chan_flush(LURUN);
    best_factor = limit_factor;
  } else if (c.mode == 1 && best_at > 0 && (PLAN.ITSTAT == 2 || (held && failed_here))) {
    chan_line(LURUN, "");
    chan_line(LURUN, "     ** WARNING **  STIFFNESS ESTIMATION: THE LEVEL ENDS AT THE ANALYSIS NEAREST ITS TARGET, ITER : " +
                         fmt_i(5, best_at) + " FACTOR : " + fmt_f(12, 5, best_factor) + ", ASKED AGAIN");
    chan_flush(LURUN);
  }
  if (c.mode == 1 && (limit_factor > 0.0 || (best_at > 0 && (PLAN.ITSTAT == 2 || (held && failed_here))))) {
    CASEST.ITLEV = std::min(CASEST.ITLEV, CASEST.NITPT);
    target_step(c, sv, best_factor, best_factor);
    PLAN.ITSTAT = 1;
    CASEST.DREACH = 1.0;
    CASEST.DASKED = PLAN.TFACT;
    run_analysis(ic, sv, istat);
    if (istat != 0) return;
  }
  if (stopped_short) {
    chan_line(LURUN, "");
    chan_line(LURUN, "     ** WARNING **  STIFFNESS ESTIMATION: THE TARGET HISTORY IS FULL, NO MORE PAIRS ARE KEPT");
    chan_flush(LURUN);
  }
  int kestmd = 0, nitpt = CASEST.NITPT, ndim = OPT.NDIM, nd = sv.NDOF;
  CAPCURV(kestmd, CASEST.IPOINT, nitpt, ndim, nd, CASEST.KCAPR);
  level_end(sv, istat);
}

}  // namespace

// Case ic: its points in order, each with its analyses. istat: 0 on entry;
// the code of a failed analysis ends the plan at once.
void analyse_case_points(int ic, stage_vectors& sv, int& istat) {
  case_plan c;
  c.ic = ic;
  plan_setup(c, sv.NDOF);
  for (CASEST.IPOINT = 1; CASEST.IPOINT <= CASEST.NPOINT; ++CASEST.IPOINT) {
    if (CASEST.KEST >= 11) stiffness_point(c, sv, istat);
    else plain_or_flex_point(c, sv, istat);
    if (istat != 0) return;
  }
  CASEST.IPOINT = CASEST.NPOINT;
  PLAN.ITARG = 0;
}

// Combination ib: its loads rebuilt with the axial head loads, one analysis.
void analyse_comb_point(int ib, stage_vectors& sv, int& istat) {
  CASEST.IPOINT = 1;
  CASEST.KESTMD = 0;
  CASEST.IPUSH = 0;
  CASEST.NITPT = 1;
  EQLOADCB(ib, sv.PAPP);
  DLOADCB(ib);
  GLOBAXL(sv.PAPP);
  SMOVECB(ib);
  sv.PREF = sv.PAPP;
  if (OPT.NDIM == 2) sv.PREF(3) = sv.PAPP(6);
  CASEST.ITLEV = 1;
  copy_dofs(sv.PAPP, sv.PREF, sv.NDOF);
  chan_line(LUSTAT, "      ANALYSIS DUE TO TOTAL LOAD");
  run_one_analysis(KIND_COMB, ib, sv, istat);
}

// kind KIND_CASE (ic the case) or KIND_COMB. istat: set to 0, then the
// analysis's code.
void run_one_analysis(int kind, int ic, stage_vectors& sv, int& istat) {
  const bool is_case = kind == KIND_CASE;
  // The equivalent stiffness file is rewritten for every analysis of a case.
  if (is_case && chan_open(LUEQVS, FILES.FNEQST, open_kind::keep))
    chan_line(LUEQVS, "LOAD CASE : " + fmt_i(5, ic));
  istat = 0;
  if (INPUT.NSMPT > 0) SMPROFSC(is_case ? ic : 0);
  int k = kind;
  // The warnings of the attempts that the stepping refuses are held for the
  // failed step's report, not written above the tables of the state kept.
  const failed_step_scope held;
  if (OPT.NDIM == 2) {
    GROUP_STAGES.capeq2d(k, sv.LASTFLAG, istat, sv.FC, sv.UC, sv.PAPP, sv.PL, sv.PD, sv.XP, sv.IDOF);
    if (is_case) chan_flush(LURUN);
  } else {
    GROUP_STAGES.capeq(k, sv.LASTFLAG, istat, sv.FC, sv.UC, sv.PAPP, sv.PL, sv.PD, sv.XP, sv.IDOF);
  }
  if (is_case) chan_close(LUEQVS);
}

}  // namespace karvo
