// Along-pile table, its print switches, heading rows and data-file block.
#include "pile/along_pile.h"

#include <algorithm>
#include <cmath>

#include "model/casestate.h"
#include "model/files.h"
#include "model/input.h"
#include "model/units.h"
#include "runctl/channels.h"
#include "runctl/format_items.h"
#include "runctl/unitconv.h"

namespace karvo {

namespace {

// Columns the plane model does not compute.
constexpr int PLANE_OFF[] = {3, 4, 7, 8, 10, 11, 13, 14, 16, 17, 21, 23};
// The same in the data-file block, with the second rotation and hinge flag.
constexpr int PLANE_OFF_DATA[] = {3, 4, 7, 8, 10, 11, 13, 14, 16, 17, 21, 23, 27, 29};
// Axial displacement, global displacements and axial force: shown only with
// the axial load-transfer model along a pile of a generated curve.
constexpr int AXIAL_COLS[] = {1, 5, 6, 7, 8, 18};
constexpr int SWITCHES_READ = 25;  // switches of a case or combination record

// Covers all N characters, padding blanks included, and points into t, which must outlive the
// view.
template <int N>
std::string_view view(const ftext<N>& t) {
  return std::string_view(t.c, std::size_t(N));
}

// An all-blank text gives an empty string, because both ends meet before substr is called.
std::string trimmed(std::string_view s) {
  std::size_t a = 0, b = s.size();
  while (a < b && s[a] == ' ') ++a;
  while (b > a && s[b - 1] == ' ') --b;
  return std::string(s.substr(a, b - a));
}

// Shared by PRSW and WRDIRS so that report and data file drop the same axial columns. Curve 0 with
// kaxdist 1 shows them; curve 2 hides them whatever kaxdist is.
bool axial_shown(int curve, int kaxdist) { return curve < 1 && kaxdist != 0; }

}  // namespace

// Zeroes the whole table first, so a reused table keeps no rows of a longer pile. An nn above 207
// is cut to 207, and nn below 1 leaves only zeros.
void along_table::load(const r3& a, int g, int nn) {
  std::fill(std::begin(v), std::end(v), 0.0);
  const int top = std::min(nn, MXNOD);
  for (int s = 1; s <= top; ++s)
    for (int q = 1; q <= NRESQ; ++q) (*this)(s, q) = a(g, s, q);
}

bool along_force_unit(int q) { return q >= 9 && q <= 23; }

std::string along_name(int q) {
  return trimmed(view(UNITS.UNLP1[q])) + " " + trimmed(view(UNITS.UNLP2[q]));
}

// Starts with every column off, copies one switch list, then only clears, so the later rules
// override what the input asked for. With envflag 0 and no current case (ILC below 1) every column
// stays off.
void PRSW(int envflag, int curve, int kaxdist, int ndim, print_switches& sw) {
  for (int q = 0; q <= NQ_ALONG; ++q) sw.sw[q] = 0;
  const input_tables& in = INPUT;
  if (envflag != 0) {
    for (int q = 1; q <= NQ_ALONG; ++q) sw.sw[q] = CASEST.ICOMB != 0 ? in.PSWENB(q) : in.PSWENC(q);
  } else if (CASEST.ILC >= 1) {
    for (int q = 1; q <= SWITCHES_READ; ++q)
      sw.sw[q] = CASEST.ICOMB == 0 ? in.LCPRSW(CASEST.ILC, q) : in.CBPRSW(CASEST.ILC, q);
  }
  // The envelope lists are copied for all 29 columns, so 26 to 29 have to be cleared here; a case
  // or combination list fills only 1 to 25.
  for (int q = 26; q <= 29; ++q) sw.sw[q] = 0;
  if (ndim == 2)
    for (int q : PLANE_OFF) sw.sw[q] = 0;
  if (!axial_shown(curve, kaxdist))
    for (int q : AXIAL_COLS) sw.sw[q] = 0;
  if (CASEST.ICOMB == 0) sw.sw[24] = sw.sw[25] = 0;
}

void unit_heading(report_text& t, int code, const print_switches& sw) {
  t.eol();
  const ftext<10>* rows[3] = {UNITS.UNLP1, UNITS.UNLP2, UNITS.UNLP3};
  const std::string_view lead10[3] = {view(UNITS.UNLA1), view(UNITS.UNLA2), view(UNITS.UNLA3)};
  const std::string_view lead6[3] = {view(UNITS.UNLB1), view(UNITS.UNLB2), view(UNITS.UNLB2)};
  for (int r = 0; r < 3; ++r) {
    if (code == 0) {
      t.blanks(2);
      t.a10(lead10[r]);
    } else {
      t.blanks(code >= 3 ? 7 : 3);
      t.a6(lead6[r]);
    }
    for (int q = 1; q <= NQ_ALONG; ++q)
      if (sw.on(q)) t.a10(view(rows[r][q]));
    t.eol();
  }
  if (code >= 3) return;
  if (code == 0) {
    t.blanks(2);
    t.a10(view(UNITS.UNLA4));
  } else {
    t.blanks(3);
    t.a6(view(UNITS.UNLB4));
  }
  // Repeats the same text under each shown column, using the same switch test as the rows above so
  // the columns stay matched.
  for (int q = 1; q <= NQ_ALONG; ++q)
    if (sw.on(q)) t.a10(view(UNITS.UNLA4));
  t.eol();
}

void WRUNITH(int, int code, const print_switches& sw) {
  report_text t;
  unit_heading(t, code, sw);
  chan_text(code == 1 || code == 4 ? LUSUM : code == 2 ? LUSUMS : LURES, t.str());
}

void WRALONG(report_text& t, const print_switches& sw, int nn, int m, double h,
             const along_table& R) {
  if (nn < 4) return;
  // Limits the interval to the pile length: nn = 24 with m = 5 prints slots 4, 9, 14, 19 and 24,
  // while m = 100 gives a step of 20 and prints only head and tip. With nn = 25 and m = 5 the last
  // row is still slot 24.
  const int step = std::min(nn - 4, m);
  for (int k = 4; k <= nn; k += step) {
    t.blanks(1);
    t.what(TAG_DEPTH);
    t.real(12, 4, CVIN2FT((k - 4) * h), 3);
    for (int q = 1; q <= NQ_ALONG; ++q) {
      if (!sw.on(q)) continue;
      t.what(q);
      t.real(12, 4, along_force_unit(q) ? CVLB2K(R(k, q)) : R(k, q), 3);
    }
    t.line("");
    // A pile of one slot (nn = 4) or an m of 0 or less gives a step that never passes nn, so the
    // loop must stop after the head row.
    if (step <= 0) break;
  }
}

void WRDIRS(report_text& t, int nn, int curve, int kaxdist, int icomb, int ndim, double h,
            const along_table& R) {
  // Flags start at 1 and do not consult the print switches, so the block holds every quantity the
  // model, axial curve and combination allow, including 26 to 29 outside the plane model.
  int d[NQ_ALONG + 1];
  std::fill(std::begin(d), std::end(d), 1);
  if (ndim == 2)
    for (int q : PLANE_OFF_DATA) d[q] = 0;
  if (!axial_shown(curve, kaxdist))
    for (int q : AXIAL_COLS) d[q] = 0;
  if (icomb == 0) d[24] = d[25] = 0;
  // The count and all 29 flags come first, so a reader can tell which quantity each value of the
  // later lines belongs to.
  t.integer(10, NQ_ALONG);
  for (int q = 1; q <= NQ_ALONG; ++q) t.integer(5, d[q]);
  t.line("");
  if (nn < 4) return;
  auto g16 = [&](double x) {
    // Finite magnitudes below 1.0E-50 are written as zero, for example -3.0E-60; infinities and
    // NaN pass through unchanged.
    if (std::isfinite(x) && std::fabs(x) < 1.0E-50) x = 0.0;
    t.field(fmt_g(16, 8, x, true), x);
  };
  for (int k = 4; k <= nn; ++k) {
    t.blanks(6);
    t.what(TAG_DEPTH);
    g16((k - 4) * h);
    for (int q = 1; q <= NQ_ALONG; ++q) {
      if (d[q] != 1) continue;
      t.what(q);
      g16(R(k, q));
    }
    t.line("");
  }
}

}  // namespace karvo
