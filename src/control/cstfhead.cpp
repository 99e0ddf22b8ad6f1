// Heading of a stiffness estimation of the foundation at the cap origin: the
// title, the basis of the estimation and the unit layout of the load,
// displacement and stiffness tables that each level prints (captstf.cpp).
// Caller's thread; cannot fail.
#include <string>
#include <vector>

#include "control/stiffness_estimation.h"
#include "model/files.h"
#include "model/units.h"
#include "runctl/channels.h"
#include "runctl/format_items.h"

namespace karvo {

namespace {

template <int N>
std::string label(const ftext<N>& t) {
  return std::string(t.c, std::size_t(N));
}

// The lines of the unit layout, for NDOF = 6 (space) or 3 (plane).
std::vector<std::string> unit_lines(bool space) {
  const unit_labels& u = UNITS;
  const std::string f = label(u.UNFRK3), l = label(u.UNLEN2), r = label(u.UNRAD);
  const std::string fl = f + label(u.UNDASH) + l;     // moment
  const std::string fpl = f + label(u.UNSLSH) + l;    // force per length
  const std::string fpr = f + label(u.UNSLSH) + r;    // force per radian
  const std::string mpr = fl + label(u.UNSLSH) + r;   // moment per radian
  const int ndof = space ? 6 : 3;
  std::vector<std::string> v;
  v.push_back("");
  v.push_back("    UNITS, LOAD AND DISP");
  if (space) {
    v.push_back("   LOAD" + fmt_x(9) + f + fmt_x(12) + f + fmt_x(12) + f + fmt_x(10) + fl + fmt_x(9) +
                fl + fmt_x(9) + fl);
    v.push_back("   DISP" + fmt_x(9) + l + fmt_x(13) + l + fmt_x(13) + l + fmt_x(13) + r + fmt_x(12) +
                r + fmt_x(12) + r);
  } else {
    v.push_back("   LOAD" + fmt_x(9) + f + fmt_x(12) + f + fmt_x(10) + fl);
    v.push_back("   DISP" + fmt_x(9) + l + fmt_x(13) + l + fmt_x(13) + r);
  }
  v.push_back("");
  v.push_back("    UNITS, STIFFNESS");
  std::string dof = "    DOF";
  for (int i = 1; i <= ndof; ++i) dof += fmt_i(11, i) + (i < ndof ? fmt_x(4) : "");
  v.push_back(dof);
  const int ntr = space ? 3 : 2;
  for (int rr = 1; rr <= ndof; ++rr) {
    std::string s = "  " + fmt_i(5, rr);
    if (rr <= ntr) {
      // Force per length against translations, force per radian against rotations.
      s += fmt_x(7);
      for (int c = 1; c <= ntr; ++c) s += (c > 1 ? fmt_x(9) : "") + fpl;
      s += fmt_x(9);
      for (int c = 1; c <= ndof - ntr; ++c) s += (c > 1 ? fmt_x(8) : "") + fpr;
    } else {
      // Moment per length (a force) against translations, moment per radian
      // against rotations.
      s += fmt_x(9);
      for (int c = 1; c <= ntr; ++c) s += (c > 1 ? fmt_x(12) : "") + f;
      s += fmt_x(8);
      for (int c = 1; c <= ndof - ntr; ++c) s += (c > 1 ? fmt_x(5) : "") + mpr;
    }
    v.push_back(s);
  }
  return v;
}

}  // namespace

void CSTFHEAD(const int& basis, const int& NDIM) {
  const char* title = "     * PILE CAP STIFFNESS ESTIMATION *";
  // Steps 1 to 3: the title.
  for (int lu : {LURES, LUSUM}) {
    chan_line(lu, "");
    chan_line(lu, "");
    chan_line(lu, title);
  }
  chan_line(LUDATA, title);
  chan_line(LURUN, "");
  chan_line(LURUN, title);
  chan_flush(LURUN);
  // Step 4: the basis.
  const char* based = basis == 0 ? "     - BASED ON TOTAL APPLIED LOAD  " : "     - BASED ON TARGET DEFLECTION   ";
  chan_line(LURES, based);
  chan_line(LUSUM, based);
  // Steps 5 to 7: the unit layout on the results file, then the summary file.
  const std::vector<std::string> lines = unit_lines(NDIM != 2);
  for (int lu : {LURES, LUSUM})
    for (const std::string& s : lines) chan_line(lu, s);
}

}  // namespace karvo
