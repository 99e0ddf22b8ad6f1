// Analysis control: the analysis stage of a run. Every load case in input
// order, then every combination, each with its headings, loads, points and
// timing; the envelopes of both series; the printed p-y curves and the curve
// export at the end.
#include <algorithm>
#include <string>

#include "control/control.h"
#include "control/control_parts.h"
#include "model/casestate.h"
#include "model/files.h"
#include "model/input.h"
#include "model/options.h"
#include "model/runstate.h"
#include "runctl/runctl.h"

namespace karvo {

namespace {

// Start of the stage: the runtime note, the report headings with the title.
void write_stage_headings() {
  const std::string title(INPUT.TITLE.c, 80);
  for (int i = 0; i < 3; ++i) chan_line(LURUN, "");
  chan_line(LURUN, "     COMPUTATION IS PROCEEDING......");
  for (int lu : {LURES, LUSUM}) {
    for (int i = 0; i < 4; ++i) chan_line(lu, "");
    chan_line(lu, "                 *****     COMPUTATION RESULTS     *****");
    for (int i = 0; i < 3; ++i) chan_line(lu, "");  // the banner's record end, then two
    chan_line(lu, "     " + title);
  }
  chan_line(LUDATA, "** COMPUTATION RESULTS **");
  chan_line(LUDATA, title);
  chan_line(LUSTAT, "COMPUTATION RESULTS");
  chan_line(LUSTAT, title);
}

// Closes the cap response scratch file when the point plan left it open.
void close_cap_response() {
  if (CASEST.KCAPR == 1) {
    chan_close(LUCAPR);
    CASEST.KCAPR = 0;
  }
}

}  // namespace

// RUNCASES (kpy, istat).
//   kpy    in      the p-y print option that the driver saved before setting
//                  KPYOP to 0 for the analyses; restored at the end.
//   istat  in/out  0 on entry; leaves 0, 4 (stopped through the cancel file)
//                  or the code of a failed analysis or curve writer.
// A stop request or a failed analysis ends the stage at once: no envelope, no
// p-y curves, no export; the stiffness matrix file and the cap response
// scratch file are closed. Reads the case and combination tables of INPUT;
// writes the current-case state CASEST, the case timers of RUN and KPYOP.
// Caller's thread; every line here is written between group analyses.
void RUNCASES(int& kpy, int& istat) {
  istat = 0;
  stage_vectors sv;
  write_stage_headings();
  sv.LASTFLAG = 0;
  CASEST.KCAPR = 0;
  CASEST.NENVS = 0;
  CASEST.ICOMB = 0;
  sv.NDOF = OPT.NDIM == 2 ? 3 : 6;
  // The counts were checked against the tables by the reader.
  const int ncase = std::min(INPUT.NLCASE, MXCASE);
  const int ncomb = std::min(INPUT.NLCOMB, MXCOMB);

  // The load cases, with the stiffness matrix file open for the stiffness
  // estimations.
  chan_open(LUKMAT, FILES.FNSTMX, open_kind::keep);
  for (int ic = 1; ic <= ncase; ++ic) {
    analyse_load_case(ic, sv, istat);
    if (istat != 0) {
      close_cap_response();
      chan_close(LUKMAT);
      return;
    }
  }
  chan_close(LUKMAT);
  if (INPUT.KENVC > 0) write_series_envelopes(ENV_CASES, ncase > 0 && CASEST.NENVS > 1);

  // The combinations.
  for (int ib = 1; ib <= ncomb; ++ib) {
    analyse_load_comb(ib, sv, istat);
    if (istat != 0) {
      close_cap_response();
      return;
    }
  }
  if (INPUT.KENVB > 0) write_series_envelopes(ENV_COMBS, ncomb > 0 && CASEST.NENVS > 1);

  write_run_curves(kpy, istat);
  RUN.IPHASE = 0;
}

}  // namespace karvo
