// The points of the current load case or combination and their group
// analyses. A point is a load level; each point is one or more analyses, each
// analysis one call of the group analysis of the model's dimension.
//
// Built here: the final point under the case's loads, which is the only
// point of a plain case, and the single point of a combination. The
// flexibility, stiffness and pushover points of the estimation and pushover
// cases come before the final point; they are not built yet, so such a case
// is analysed under its total load only.
#include <string>

#include "control/control_parts.h"
#include "loads/loads.h"
#include "model/casestate.h"
#include "model/files.h"
#include "model/input.h"
#include "model/options.h"
#include "runctl/runctl.h"

namespace karvo {

namespace {

// Copies slots 1 to NDOF.
void copy_dofs(cap_loads& to, const cap_loads& from, int ndof) {
  for (int k = 1; k <= ndof; ++k) to(k) = from(k);
}

// Loads of the final point of case ic, rebuilt from the case: the resultant,
// a point's loads, the loads along the piles with their axial head loads;
// then the reference loads (plane model: the moment moved to slot 3).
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

}  // namespace

// Case ic: the final point (IPOINT = NPOINT), one analysis under the total
// load with its status line.
void analyse_case_points(int ic, stage_vectors& sv, int& istat) {
  CASEST.IPOINT = CASEST.NPOINT;
  CASEST.IPUSH = 0;
  CASEST.NITPT = 1;
  CASEST.KESTMD = 0;
  rebuild_case_loads(ic, sv);
  for (CASEST.ITLEV = 1; CASEST.ITLEV <= CASEST.NITPT; ++CASEST.ITLEV) {
    copy_dofs(sv.PAPP, sv.PREF, sv.NDOF);
    if (INPUT.LCSPEC(ic) == 1) copy_dofs(sv.PD, sv.PDREF, sv.NDOF);
    if (CASEST.IPOINT > 1) {
      // The final point of an estimation or pushover case.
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
    chan_line(LUSTAT, "      ANALYSIS DUE TO TOTAL LOAD");
    run_one_analysis(KIND_CASE, ic, sv, istat);
    if (istat != 0) return;
  }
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
  if (OPT.NDIM == 2) {
    GROUP_STAGES.capeq2d(k, sv.LASTFLAG, istat, sv.FC, sv.UC, sv.PAPP, sv.PL, sv.PD, sv.XP, sv.IDOF);
    if (is_case) chan_flush(LURUN);
  } else {
    GROUP_STAGES.capeq(k, sv.LASTFLAG, istat, sv.FC, sv.UC, sv.PAPP, sv.PL, sv.PD, sv.XP, sv.IDOF);
  }
  if (is_case) chan_close(LUEQVS);
}

}  // namespace karvo
