#include "model/runstate.h"

namespace karvo {

run_state RUN;

void run_state::reset() {
  // The run constants are zero until the reader sets them; a run starts from
  // the load-time state.
  run_state fresh;
  TRUN = fresh.TRUN; TCASE = fresh.TCASE; TPREV = fresh.TPREV;
  TPARA = fresh.TPARA; TPRNT = fresh.TPRNT; TSERI = fresh.TSERI;
  NTHMAX = fresh.NTHMAX; NTHCAS = fresh.NTHCAS; NTHRUN = fresh.NTHRUN;
  IPHASE = fresh.IPHASE; METHOD = fresh.METHOD; ITRANS = fresh.ITRANS;
  ENDWRD = fresh.ENDWRD; PI = 0.0; YMIN = fresh.YMIN; TOLDEP = fresh.TOLDEP;
  TOLPRF = fresh.TOLPRF; NEXPTZ = fresh.NEXPTZ;
}

}  // namespace karvo
