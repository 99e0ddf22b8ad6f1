// Printed p-y curves: Table N of the echo report and the curve records of the
// plot file, for the print requests of the input (pile group and depth, with
// the user's deflections or the model's default points).
//
// Each request is classified, then refused with a fixed text (at or above the
// ground, below the tip, above the cap or the pile head, outside the soil
// profile, on a pile or in a layer with user-defined curves, a second curve at
// cap level) or generated: a heading, the model line, and the points that the
// layer's generator prints in print mode. Main thread only, after the last
// analysis.
#include <string>

#include "model/files.h"
#include "model/input.h"
#include "model/options.h"
#include "model/prepared.h"
#include "model/pystate.h"
#include "model/storage.h"
#include "model/units.h"
#include "runctl/runctl.h"
#include "runctl/unitconv.h"
#include "soil/curve_stations.h"
#include "soil/pycurves.h"
#include "soil/pyframe.h"
#include "soil/pyprint_parts.h"

namespace karvo {

namespace {

// Depth tolerance of the ground test (single precision 1.0E-6).
constexpr double GROUND_TOL = double(1.0e-6f);
// Points of a curve with the model's default set.
constexpr int DEFAULT_POINTS = 17;
// Layer code of user-defined p-y curves.
constexpr int USER_CURVE_CODE = 5;

// Depth field: F10.2 in display units, one blank and the short large-length label.
std::string depth_field(double x) {
  return fmt_f(10, 2, CVIN2FT(x)) + " " + std::string(UNITS.UNLNL2.c, 2);
}

constexpr const char* INDENT = "         ";  // 9 blanks before every labelled line

// A labelled line: one blank line, then 9 blanks and the text.
void labelled(const std::string& text) {
  chan_line(LUECHO, "");
  chan_line(LUECHO, INDENT + text);
}

// Start of a block: two blank lines and the curve number.
void block_start(int r) {
  chan_line(LUECHO, "");
  chan_line(LUECHO, "");
  labelled("CURVE NUMBER              =" + fmt_i(5, r));
}

// The two lines of a refusal, directly one below the other.
void refusal_lines(const std::string& first, const std::string& second) {
  labelled(first);
  chan_line(LUECHO, INDENT + second);
}

constexpr const char* DEPTH_TEXT = "CURVE NOT GENERATED SINCE REQUIRED DEPTH,  ";
constexpr const char* DEPTH_TEXT_WIDE = "CURVE NOT GENERATED SINCE REQUIRED DEPTH,     ";

// A group index of the model whose pile has a property set.
bool known_group(int g) {
  if (g < 1 || g > MXGI) return false;
  const int p = WORK.IPROP(g);
  return p >= 1 && p <= MXPRP;
}

// Plot file record of request r of group g with npt points.
void plot_record(int r, int g, int npt) { chan_line(LUPLOT, fmt_i(5, r) + fmt_i(5, g) + fmt_i(5, npt)); }

}  // namespace

void classify_py_requests(int* code) {
  const int n = INPUT.NPYPRT < 0 ? 0 : (INPUT.NPYPRT > MXPYPR ? MXPYPR : INPUT.NPYPRT);
  for (int r = 1; r <= n; ++r) {
    const int g = INPUT.IPYPIL(r);
    code[r] = PY_ORDINARY;
    if (!known_group(g)) continue;
    const double x = INPUT.PYPRT(r, 0);
    const double head = WORK.XHEAD(g);
    int c = PY_ORDINARY;
    if (x - head - WORK.GROUND(g) <= GROUND_TOL) c = PY_AT_GROUND;
    if (x > head + PREP.PLEN(WORK.IPROP(g))) c = PY_BELOW_TIP;
    if (OPT.KCAPEMB > 0) {
      if (x <= head - INPUT.CAPTHK) c = PY_ABOVE_CAP;
    } else if (x <= head) {
      c = PY_ABOVE_HEAD;
    }
    code[r] = c;
  }
  if (OPT.KCAPEMB <= 0) return;
  int count = 0;
  for (int r = 1; r <= n; ++r) {
    const int g = INPUT.IPYPIL(r);
    const double x = INPUT.PYPRT(r, 0);
    if (!known_group(g)) continue;
    const double head = WORK.XHEAD(g);
    if (code[r] != PY_ORDINARY || x < head - INPUT.CAPTHK || x > head) continue;
    ++count;
    code[r] = (OPT.KCAPEMB == 1 && count > 1) ? PY_SECOND_CAP : PY_AT_CAP;
  }
}

// Refusal text of request r (group g, depth x) for its code, or of the
// checks against the soil profile and the user curves; returns false when
// the curve can be generated. lay: the layer that generates the curve (0 none).
bool write_py_refusal(int r, int g, double x, int code, int lay) {
  const double head = WORK.XHEAD(g);
  const int nl = PREP.NLAYER;
  if (code == PY_SECOND_CAP) {
    block_start(r);
    labelled("AT PILE CAP LEVEL, DEPTH  =" + depth_field(x));
    refusal_lines("CURVE NOT GENERATED SINCE ONLY ONE CURVE ", "AT PILE CAP LEVEL CAN BE PRINTED ");
    return true;
  }
  std::string first, second;
  const std::string at_x = DEPTH_TEXT + depth_field(x) + ",";
  if (code == PY_AT_GROUND) {
    first = at_x;
    second = "IS ABOVE OR EQUAL TO THE SOIL GROUND FOR REQUIRED PILE, " + depth_field(head + WORK.GROUND(g));
  } else if (code == PY_BELOW_TIP) {
    first = at_x;
    second = "IS BELOW TIP OF REQUIRED PILE, " + depth_field(head + PREP.PLEN(WORK.IPROP(g)));
  } else if (code == PY_ABOVE_CAP) {
    first = at_x;
    second = "IS ABOVE TOP OF PILE CAP, " + depth_field(head - INPUT.CAPTHK);
  } else if (code == PY_ABOVE_HEAD) {
    first = at_x;
    second = "IS ABOVE TOP OF REQUIRED PILE, " + depth_field(head);
  } else if (nl < 1 || x <= PREP.XLTOP(1)) {
    first = at_x;
    second = "IS ABOVE OR EQUAL TO THE DEFINED SOIL TOP, " + depth_field(nl < 1 ? 0.0 : PREP.XLTOP(1));
  } else if (x >= PREP.XLBOT(nl)) {
    first = DEPTH_TEXT_WIDE + depth_field(x) + ",";
    second = "IS BELOW OR EQUAL TO THE DEFINED SOIL BOTTOM, " + depth_field(PREP.XLBOT(nl));
  } else if (WORK.IPYCRV(g) > 0 && OPT.KPYUSR > 0) {
    first = "CURVE NOT GENERATED SINCE A USER DEFINED P-Y CURVE";
    second = "IS SET FOR THIS PILE (" + fmt_i(3, WORK.IPYCRV(g)) + ")";
  } else if (lay > 0 && PREP.ISOIL(lay) == USER_CURVE_CODE) {
    first = DEPTH_TEXT_WIDE + depth_field(x) + ",";
    second = "IS WITHIN LAYER " + fmt_i(3, lay) + ", WHICH IS SET AS USER DEFINED P-Y CURVES";
  } else {
    return false;
  }
  block_start(r);
  labelled("PILE GROUP NUMBER         =" + fmt_i(5, g));
  refusal_lines(first, second);
  return true;
}

// PYPRINT: the report heading, then for every request its refusal or its
// curve. Sets NLAYER = NLAYIN and KPYOUT = 1 (left so), and per request
// NPYUSR, IPYREQ and the station of the requested group (nodes 1 and 2,
// layer marks). istat is passed to PYSOIL and not tested: every request is
// handled.
void PYPRINT(int& istat) {
  PREP.NLAYER = INPUT.NLAYIN;
  PYST.KPYOUT = 1;
  const int nreq = INPUT.NPYPRT < 0 ? 0 : (INPUT.NPYPRT > MXPYPR ? MXPYPR : INPUT.NPYPRT);
  int code[MXPYPR + 1] = {};
  classify_py_requests(code);

  // Heading on the echo and plot files.
  chan_line(LUECHO, "");
  chan_line(LUECHO, "");
  chan_line(LUECHO, "     * GENERATED P-Y CURVES *");
  chan_line(LUECHO, "");
  chan_line(LUECHO, "     NUMBER OF CURVES  :" + fmt_i(5, nreq));
  chan_line(LUPLOT, "     * GENERATED P-Y CURVES *");
  chan_line(LUPLOT, "     " + fmt_i(5, nreq));

  for (int r = 1; r <= nreq; ++r) {
    const int g = INPUT.IPYPIL(r);
    if (!known_group(g)) {  // the reader admits no such request
      plot_record(r, g, 0);
      continue;
    }
    const double x = INPUT.PYPRT(r, 0);
    // A negative count, for which the reader took no deflection, asks for
    // the default set like 0, so that the points match the announced count.
    const int ndef = INPUT.NPYDEF(r) > 0 ? INPUT.NPYDEF(r) : 0;
    const int npt = ndef == 0 ? DEFAULT_POINTS : ndef;
    PYST.NPYUSR = ndef;
    PYST.IPYREQ = r;
    // The equivalent depths first: they move the pile's nodes.
    prime_equivalent_depths(g, istat);
    const int lay = set_curve_station(g, x);
    if (write_py_refusal(r, g, x, code[r], lay)) {
      plot_record(r, g, 0);
      continue;
    }
    block_start(r);
    if (code[r] == PY_AT_CAP) {
      labelled("AT PILE CAP LEVEL, DEPTH  =" + depth_field(x));
    } else {
      labelled("PILE GROUP NUMBER         =" + fmt_i(5, g));
      labelled("DEPTH BELOW ORIGIN        =" + depth_field(x));
    }
    labelled("NUMBER OF POINTS ON CURVE =" + fmt_i(5, npt));
    plot_record(r, g, npt);
    if (const char* name = lay > 0 ? py_model_name(PREP.ISOIL(lay)) : nullptr)
      labelled(std::string("P-Y CURVE COMPUTED USING ") + name);
    curve_node_arrays a;
    a.run(WORK.IPROP(g), istat, g);
  }
}

}  // namespace karvo
