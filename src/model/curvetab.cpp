// The curve tables.
#include "model/curvetab.h"

namespace karvo {

curve_tables CURVT;

namespace {
using P = std::pair<int, int>;
// CURVT above is constructed before this line is reached; the pairs are ready because their
// constant initializers take effect before constructors run. Keep them constant expressions.
const P crv{1, MXUCT}, pts{1, MXUCP};
}  // namespace

curve_tables::curve_tables()
    : NLSTAB("NLSTAB", crv), LSDTAB("LSDTAB", crv, pts), LSLTAB("LSLTAB", crv, pts),
      NTRTAB("NTRTAB", crv), TRATAB("TRATAB", crv, pts), TRTTAB("TRTTAB", crv, pts) {}

void curve_tables::reset() {
  NPYCT = NLSCT = NTRCT = NLSGEN = NTRGEN = NPTLS = 0;
  NLSTAB.zero();
  NTRTAB.zero();
  for (auto* t : {&LSDTAB, &LSLTAB, &TRATAB, &TRTTAB}) t->zero();
}

}  // namespace karvo
