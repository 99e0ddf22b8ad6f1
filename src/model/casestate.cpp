// Copies of the case and combination controls into the current-case state.
#include "model/casestate.h"

#include "model/input.h"
#include "model/pointplan.h"
#include "model/pystate.h"

namespace karvo {

case_state CASEST;

double stiffness_control(const double* factc, int nfact, int nflev, int k) {
  // A list of 15 values with 3 levels puts P1 at factc[3] (i = 4) and P12 at factc[14] (i = 15); a
  // list of 12 or fewer gives 0 for each k.
  if (nfact <= NCTLVAL || k < 1 || k > NCTLVAL) return 0.0;
  const int i = nflev + k;
  return (i >= 1 && i <= MXPFACT && i <= nfact) ? factc[i - 1] : 0.0;
}

void case_state::copy_case(int ic) {
  const input_tables& in = INPUT;
  // Marks the steepness as not read yet, so the answer found for the previous case is not reused.
  KSTEEP = -1;
  TOLCAP = in.LCRCTL(ic, 1);
  TOLLLP = in.LCRCTL(ic, 2);
  DTINI = in.LCRCTL(ic, 3);
  DTMINC = in.LCRCTL(ic, 4);
  NTHREQ = in.LCICTL(ic, 3);
  PYST.KLOAD = in.LCICTL(ic, 4);
  PYST.CYCLES = static_cast<double>(in.LCICTL(ic, 5));
  MAXCAP = in.LCICTL(ic, 6);
  MAXLLP = in.LCICTL(ic, 7);
  KPRINT = in.LCPRTO(ic);
  NPRSTP = in.LCPRTN(ic);
  KALTOL = in.LCALTT(ic);
  TOLDSP = in.LCATOD(ic);
  TOLROT = in.LCATOR(ic);
  KAXDIST = in.LCAXVR(ic);
  KEIPRV = in.LCEIPR(ic);
  // Overwrites the resistance factors that an earlier copy_comb may have left.
  RFBEND = 1.0;
  RFSHEAR = 1.0;
  KEST = in.LCTYPE(ic, 2);
  NFACTC = in.NFACT(ic);
  NPUSHC = in.LCPUSH(ic);
  NPPTSC = in.LCNPP(ic);
}

void case_state::copy_comb(int ib) {
  const input_tables& in = INPUT;
  KSTEEP = -1;
  TOLCAP = in.CBRCTL(ib, 1);
  TOLLLP = in.CBRCTL(ib, 2);
  DTINI = in.CBRCTL(ib, 3);
  DTMINC = in.CBRCTL(ib, 4);
  NTHREQ = in.CBICTL(ib, 3);
  PYST.KLOAD = in.CBICTL(ib, 4);
  PYST.CYCLES = static_cast<double>(in.CBICTL(ib, 5));
  MAXCAP = in.CBICTL(ib, 6);
  MAXLLP = in.CBICTL(ib, 7);
  KPRINT = in.CBIPRT(ib, 1);
  NPRSTP = in.CBIPRT(ib, 2);
  KALTOL = in.CBIPRT(ib, 3);
  TOLDSP = in.CBATOD(ib);
  TOLROT = in.CBATOR(ib);
  KAXDIST = in.CBAXVR(ib);
  KEIPRV = in.CBEIPR(ib);
  // Taken as they stand: the input reset leaves CBRF at 0, so a combination without reduction
  // needs 1.0 stored.
  RFBEND = in.CBRF(ib, 1);
  RFSHEAR = in.CBRF(ib, 2);
}

}  // namespace karvo
