// ENVINI2D: start of an envelope series of the plane model. The cap
// envelopes (3 entries), the pile-top envelopes (columns 1 to 7) and the
// along-pile envelopes (every slot and quantity) of pile groups 1..NPILE are
// cleared; the row of the cap member and the entries the plane model does not
// use keep their values. The series counter NENVS is set by the caller, so the
// first result of the series takes its own values as minimum and maximum; the
// zeros are what a series without results shows. Caller's thread.
#include "group2d/group2d.h"
#include "model/capresults.h"
#include "model/options.h"
#include "model/storage.h"

namespace karvo {

namespace {
constexpr int CAP_DOF_2D = 3;     // cap vector entries of the plane model
constexpr int TOP_COLUMNS_2D = 7; // pile-top columns of the plane model
}  // namespace

void ENVINI2D() {
  for (int k = 1; k <= CAP_DOF_2D; ++k)
    CAPRES.CLDMAX(k) = CAPRES.CDSMAX(k) = CAPRES.CLDMIN(k) = CAPRES.CDSMIN(k) = 0.0;
  CAPRES.clear_passive();
  for (int g = 1; g <= OPT.NPILE; ++g)
    for (int j = 1; j <= TOP_COLUMNS_2D; ++j)
      WORK.PTOPLN(g, j) = WORK.PTOPGN(g, j) = WORK.PTOPLX(g, j) = WORK.PTOPGX(g, j) = 0.0;
  for (int g = 1; g <= OPT.NPILE; ++g)
    for (int k = 1; k <= MXNOD; ++k)
      for (int q = 1; q <= NRESQ; ++q) WORK.PRESMN(g, k, q) = WORK.PRESMX(g, k, q) = 0.0;
}

}  // namespace karvo
