/*
 * Builds the catalogue of the run's working tables and defines the one global object that holds
 * them. The constructor gives each table its name and index ranges, then records it in one of
 * three stage lists. Each record pairs the table's address with three function pointers, so tables
 * of different rank and element type share one entry type. A caller fetches a list through stage()
 * and runs allocation or release by calling those pointers; the constructor itself calls neither.
 */
#include "model/storage.h"

namespace karvo {

work_storage WORK;

template <class A>
void work_storage::add(int which, A& a) {
  // The lambdas capture nothing, so they convert to plain function pointers. Each casts back to
  // the exact type A, so the address stored beside them must be that of an A. The entry refers to
  // the table in place, and copied entries would still point at the original object's tables.
  any_table t{[](void* p) { return static_cast<A*>(p)->allocate(); },
              [](void* p) { static_cast<A*>(p)->release(); },
              [](const void* p) { return static_cast<const A*>(p)->allocated(); }, &a};
  // Appends without testing for a full list. The constructor uses 22 of 64, 54 of 80 and 16 of 24
  // entries; raise the array size in the header if a new table would exceed it.
  if (which == 0) res_[nres_++] = t;
  else if (which == 1) pil_[npil_++] = t;
  else crv_[ncrv_++] = t;
}

// The entries in use are 0 to count - 1. As in add, a number other than 0 or 1 selects the third
// list.
const work_storage::any_table* work_storage::stage(int which, int& count) const {
  if (which == 0) { count = nres_; return res_; }
  if (which == 1) { count = npil_; return pil_; }
  count = ncrv_;
  return crv_;
}

work_storage::work_storage() {
  using P = std::pair<int, int>;
  const P g{1, MXG}, gi{1, MXGI}, nod{1, MXNOD}, lnod{1, MXLNOD}, cpt{1, MXCPT}, lay{1, MXLAY};

  // Takes one range per dimension, so the number of pairs must match the table's rank. The order
  // of these calls becomes the order of the stage list.
  auto decl = [&](int which, auto& a, const char* n, auto... d) {
    a.declare(n, d...);
    add(which, a);
  };

  // ALLOCRES, in the order of allocation.
  decl(0, PTOPGX, "PTOPGX", g, P{1, 13});
  decl(0, PTOPLX, "PTOPLX", g, P{1, 13});
  decl(0, PTOPGN, "PTOPGN", g, P{1, 13});
  decl(0, PTOPLN, "PTOPLN", g, P{1, 13});
  decl(0, PTOPG, "PTOPG", g, P{1, 13});
  decl(0, PTOPL, "PTOPL", g, P{1, 13});
  decl(0, EQSTFT, "EQSTFT", g, P{1, 4});
  // The envelopes share the extents of PRES, so along_table::load can read any of the three. Each
  // spans 2501 x 207 x 29 = 15,013,503 values.
  decl(0, PRESMX, "PRESMX", g, nod, P{1, NRESQ});
  decl(0, PRESMN, "PRESMN", g, nod, P{1, NRESQ});
  decl(0, PRES, "PRES", g, nod, P{1, NRESQ});
  decl(0, EQSTFN, "EQSTFN", g, nod, P{1, 3});
  decl(0, STKNOD, "STKNOD", g, nod);
  decl(0, STKAX, "STKAX", g);
  decl(0, STKTOR, "STKTOR", g);
  decl(0, STKAXF, "STKAXF", g);
  decl(0, DLSET, "DLSET", gi, lnod, P{1, 2});
  decl(0, NPDLSET, "NPDLSET", gi);
  decl(0, SMSET, "SMSET", gi, lnod, P{1, 2});
  decl(0, NPSMSET, "NPSMSET", gi);
  decl(0, SMGDEP, "SMGDEP", g, P{1, MXSMP});
  decl(0, SMGMVY, "SMGMVY", g, P{1, MXSMP});
  decl(0, SMGMVZ, "SMGMVZ", g, P{1, MXSMP});

  // ALLOCPIL.
  decl(1, PFACY, "PFACY", g);
  decl(1, YFACY, "YFACY", g);
  decl(1, PFACZ, "PFACZ", g);
  decl(1, YFACZ, "YFACZ", g);
  decl(1, PFACY0, "PFACY0", g);
  decl(1, YFACY0, "YFACY0", g);
  decl(1, NOPILE, "NOPILE", g);
  decl(1, XCOOR, "XCOOR", g);
  decl(1, YCOOR, "YCOOR", g);
  decl(1, ZCOOR, "ZCOOR", g);
  decl(1, ANG4, "ANG4", g);
  decl(1, BETA, "BETA", g);
  decl(1, ALPHA, "ALPHA", g);
  decl(1, SPZ, "SPZ", g);
  decl(1, SPY, "SPY", g);
  decl(1, FAXLD, "FAXLD", g);
  decl(1, GROUND, "GROUND", g);
  decl(1, XHEAD, "XHEAD", g);
  decl(1, YHEAD, "YHEAD", g);
  decl(1, PANGLE, "PANGLE", g);
  decl(1, THETA, "THETA", g);
  decl(1, DLAXHD, "DLAXHD", g);
  decl(1, SPACING, "SPACING", g);
  decl(1, DLDEP, "DLDEP", gi, lnod);
  decl(1, DLNODY, "DLNODY", gi, lnod);
  decl(1, DLNODZ, "DLNODZ", gi, lnod);
  decl(1, SMDEP, "SMDEP", gi, lnod);
  decl(1, SMNODY, "SMNODY", gi, lnod);
  decl(1, SMNODZ, "SMNODZ", gi, lnod);
  // Tables declared with gi end at 2500 and have no row for entry 2501, so a loop over the g range
  // must not index them.
  decl(1, HINGZ, "HINGZ", gi, nod);
  decl(1, HINGY, "HINGY", gi, nod);
  decl(1, XNODV, "XNODV", gi, nod);
  decl(1, XNODP, "XNODP", gi, nod);
  decl(1, IPROP, "IPROP", g);
  decl(1, ILSCRV, "ILSCRV", g);
  decl(1, IPYCRV, "IPYCRV", g);
  decl(1, ITRCRV, "ITRCRV", g);
  decl(1, IRFLSET, "IRFLSET", g);
  decl(1, ILSGEN, "ILSGEN", g);
  decl(1, ITRGEN, "ITRGEN", g);
  decl(1, LSLISW, "LSLISW", g);
  decl(1, TRLISW, "TRLISW", g);
  decl(1, ICONZ, "ICONZ", g);
  decl(1, ICONY, "ICONY", g);
  decl(1, NDLNOD, "NDLNOD", g);
  decl(1, NSMNOD, "NSMNOD", g);
  decl(1, NHINGZ, "NHINGZ", g);
  decl(1, NHINGY, "NHINGY", g);
  decl(1, TBDR2, "TBDR2", g, P{1, 9});
  decl(1, TBDR3, "TBDR3", g, P{1, 14});
  decl(1, TBDI2, "TBDI2", g, P{1, 7});
  decl(1, TBDI3, "TBDI3", g, P{1, 10});
  decl(1, LSLIST, "LSLIST", g);
  decl(1, TRLIST, "TRLIST", g);

  // ALLOCCRV.
  decl(2, XEQ, "XEQ", g, lay);
  decl(2, PUINT, "PUINT", g, lay);
  decl(2, XGSURF, "XGSURF", g);
  decl(2, PCAP, "PCAP", g);
  decl(2, NDLAY1, "NDLAY1", g, lay);
  decl(2, NDLAY2, "NDLAY2", g, lay);
  decl(2, LSTOPW, "LSTOPW", g, cpt);
  decl(2, LSTOPL, "LSTOPL", g, cpt);
  decl(2, LSTIPW, "LSTIPW", g, cpt);
  decl(2, LSTIPL, "LSTIPL", g, cpt);
  decl(2, LSDISP, "LSDISP", g, cpt);
  decl(2, LSLOAD, "LSLOAD", g, cpt);
  decl(2, NLSPT, "NLSPT", g);
  decl(2, TRROT, "TRROT", g, cpt);
  decl(2, TRTORQ, "TRTORQ", g, cpt);
  decl(2, NTRPT, "NTRPT", g);
}

}  // namespace karvo
