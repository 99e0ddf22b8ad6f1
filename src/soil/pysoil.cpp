// p-y evaluation of one pile: the walk over the soil layers, the dispatch by
// soil code, and the depth factors along the pile.
#include <algorithm>

#include "model/input.h"
#include "model/options.h"
#include "model/prepared.h"
#include "model/storage.h"
#include "soil/pyframe.h"

namespace karvo {

namespace {

// Generator of a soil code; codes outside 1..14 evaluate as soft clay.
void (*generator(int code))(const py_call&) {
  switch (code) {
    case 2: return PYSTCLW;
    case 3: return PYSTCL;
    case 4: return PYSAND;
    case 5: return PYUSRL;
    case 6: return PYVUGGY;
    case 7: return PYSILT;
    case 8: return PYAPISD;
    case 9: return PYWROCK;
    case 10: return PYSTCLK;
    case 11: return PYLIQSD;
    case 12: return PYELAST;
    case 13: return PYSCLJ;
    case 14: return PYMSCLK;
    default: return PYSCLAY;
  }
}

// Model names of the p-y report by code (index 0 and 5 have none).
constexpr const char* MODEL_NAMES[15] = {
    nullptr,
    "SOFT CLAY CRITERIA",
    "STIFF CLAY WITH FREE WATER CRITERIA",
    "STIFF CLAY WITHOUT FREE WATER CRITERIA",
    "SAND CRITERIA",
    nullptr,
    "VUGGY LIMESTONE CRITERIA",
    "SILT CRITERIA",
    "API SAND CRITERIA",
    "WEAK ROCK CRITERIA",
    "STIFF CLAY W/O FREE WATER, WITH INITIAL K VALUE",
    "LIQUEFIED SAND CRITERIA",
    "ELASTIC SUBGRADE CRITERIA",
    "SOFT CLAY WITH USER DEFINED J CRITERIA",
    "MOD. SOFT CLAY WITH INITIAL K VALUE CRITERIA",
};

}  // namespace

const char* py_model_name(int code) {
  return code >= 1 && code <= 14 ? MODEL_NAMES[code] : nullptr;
}

// PYSOIL: soil springs of one pile. Calls the generator of every layer that
// the pile reaches (a layer is active when its first node is set, or outside
// the curve option when either of its node marks is set; the frame ignores a
// layer whose first node is 0), then clears the moduli of the nodes above the
// ground. XGSURF(IG) holds the absolute ground level while the generators run
// and the level relative to node 1 on return. The status is not tested
// between layers: a failed lookup leaves it set and every later generator
// returns at its first lookup. Worker threads: writes the node arrays and the
// per-group entries of IG only.
void PYSOIL(int ITYP, int& ISTAT, int IG, int IGM, const node_view& YNODE, const node_view& ESNODE,
            const node_view& YSNOD1, const node_view& YSNOD2, const node_view& PMNODE,
            const node_view& PNODE) {
  WORK.XGSURF(IG) = WORK.GROUND(IG) + WORK.XHEAD(IG);
  for (int L = 1; L <= PREP.NLAYER; ++L) {
    const int n1 = WORK.NDLAY1(IG, L), n2 = WORK.NDLAY2(IG, L);
    const bool active = n1 != 0 || (OPT.KPYOP != 1 && n2 != 0);
    if (!active) continue;
    const py_call c{ITYP, L, ISTAT, IG, IGM, YNODE, ESNODE, YSNOD1, YSNOD2, PMNODE, PNODE};
    generator(PREP.ISOIL(L))(c);
  }
  if (ISTAT != 0) return;
  const int nnod = std::min(PREP.NINC(ITYP) + 1, ESNODE.n);
  for (int n = 1; n <= nnod; ++n)
    if (WORK.XNODV(IG, n) < WORK.XGSURF(IG)) ESNODE(n) = 0.0;
  WORK.XGSURF(IG) -= WORK.XNODV(IG, 1);
}

// RFDEPTH: p- and y-factors of group IG at the vertical coordinate x, linear
// in depth between the points of its set; 1 outside the set's depths or
// without a set. A segment of no length gives the factors of its lower point.
void RFDEPTH(int IG, int& set, double x, double& pf, double& yf) {
  set = WORK.IRFLSET(IG);
  pf = yf = 1.0;
  if (set < 1 || set > MXRFSET) return;
  const int n = INPUT.NRFPT(set) < MXRFPT ? INPUT.NRFPT(set) : MXRFPT;
  if (n < 1) return;
  if (x < INPUT.RFDEP(set, 1) || x > INPUT.RFDEP(set, n)) return;
  if (x == INPUT.RFDEP(set, 1)) {
    pf = INPUT.RFP(set, 1);
    yf = INPUT.RFY(set, 1);
    return;
  }
  if (x == INPUT.RFDEP(set, n)) {
    pf = INPUT.RFP(set, n);
    yf = INPUT.RFY(set, n);
    return;
  }
  int j = 2;
  while (j < n && INPUT.RFDEP(set, j) < x) ++j;
  const double d0 = INPUT.RFDEP(set, j - 1), d1 = INPUT.RFDEP(set, j);
  if (d1 == d0) {
    pf = INPUT.RFP(set, j);
    yf = INPUT.RFY(set, j);
    return;
  }
  const double f = (x - d0) / (d1 - d0);
  pf = INPUT.RFP(set, j - 1) + f * (INPUT.RFP(set, j) - INPUT.RFP(set, j - 1));
  yf = INPUT.RFY(set, j - 1) + f * (INPUT.RFY(set, j) - INPUT.RFY(set, j - 1));
}

}  // namespace karvo
