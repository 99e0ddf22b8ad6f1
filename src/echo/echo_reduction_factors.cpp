// Table K: the reductions for closely spaced piles, set for the analysis by
// the option of the model (as entered, or estimated from the pile layout for
// a direction of movement) and echoed.
#include <cmath>
#include <string>

#include "loads/loads.h"
#include "echo/echo_stages.h"
#include "model/files.h"
#include "model/options.h"
#include "model/prepared.h"
#include "model/storage.h"
#include "model/units.h"
#include "runctl/channels.h"
#include "runctl/fieldwriters.h"
#include "runctl/format_items.h"
#include "runctl/unitconv.h"
#include "soil/soil.h"

namespace karvo {

namespace {

// Options of the reductions (KREDF).
constexpr int RED_NONE = 0;        // not considered
constexpr int RED_LOAD = 1;        // estimated for the direction of load case 1
constexpr int RED_CAP = 2;         // as entered; the analysis estimates from the cap movement
constexpr int RED_MOVE = 3;        // estimated for the predefined movement
constexpr int RED_MOVE_CAP = 4;    // as entered; the analysis estimates from the movement

const std::string X7 = fmt_x(7);
const char* const TITLE = "REDUCTION FACTORS FOR CLOSELY-SPACED PILE GROUPS";

double sign_of(double v) { return v < 0.0 ? -1.0 : 1.0; }
const char* sign_text(double s) { return s < 0.0 ? "(-)" : "(+)"; }

void heading() {
  echo_blank(3);
  echo_line(fmt_x(5) + "* TABLE K *   REDUCTION FACTORS        ");
}

// Diameter line: section 1 of the property of pile group 1, converted to the
// small display length (display = true) or left in the internal length.
void diameter_line(bool display) {
  const int p = WORK.IPROP(1);
  const double d = (p >= 1 && p <= MXPRP) ? PREP.DIATOP(p, 1) : 0.0;
  echo_blank(1);
  echo_line(X7 + "PILE DIAMETER = " + fmt_f(10, 3, display ? CVM2MM(d) : d) + fmt_x(1) +
            (display ? label(UNITS.UNLENS) : label(UNITS.UNLEN)));
}

// Column heading and the rows of the multipliers pf, yf; lead: an empty
// line first.
void rows(const r1& pf, const r1& yf, bool lead = true) {
  if (lead) echo_blank(1);
  echo_line(X7 + fmt_x(33));
  echo_line(X7 + "     GROUP NO     P-FACTOR     Y-FACTOR        ");
  echo_blank(1);
  for (int g = 1; g <= OPT.NPILE; ++g) {
    WRBLNK(LUECHO, 12);
    WRINT(LUECHO, 5, g);
    WRBLNK(LUECHO, 5);
    WRREAL(LUECHO, 12, 4, pf(g));
    WRBLNK(LUECHO, 1);
    WRREAL(LUECHO, 12, 4, yf(g));
    WREOL(LUECHO);
  }
}

// Block of one direction (dir 'Y' or 'Z') of a three-dimensional model; s the
// sign of the movement the factors were estimated for (options 1 and 3).
void block(char dir, double s, const r1& pf, const r1& yf) {
  const std::string d(1, dir);
  echo_blank(1);
  echo_line(X7 + TITLE + fmt_x(1) + "ALONG " + d + "-DIRECTION");
  if (OPT.KREDF == RED_LOAD) {
    echo_blank(1);
    echo_line(X7 + "ESTIMATED ASSUMING MOVEMENT IN" + fmt_x(1) + "THE DIRECTION OF " + d +
              "-FORCE " + sign_text(s));
  } else if (OPT.KREDF == RED_MOVE) {
    echo_blank(1);
    echo_line(X7 + "ESTIMATED BASED ON DEFINED MOVEMENT IN" + fmt_x(1) + "THE " + d +
              "-DIRECTION OF " + sign_text(s));
  }
  rows(pf, yf);
}

// Combination of the two directions for movement with direction cosines
// proportional to (a, b): PFACY = sqrt((PFACY0 cy)^2 + (PFACZ cz)^2), YFACY
// likewise; the Y values are kept in PFACY0 / YFACY0. Both weights zero
// count as equal weights.
void combine(double a, double b) {
  work_storage& w = WORK;
  if (a == 0.0 && b == 0.0) a = b = 1.0;
  const double r = std::sqrt(a * a + b * b);
  const double cy = a / r, cz = b / r;
  for (int g = 1; g <= OPT.NPILE; ++g) {
    w.PFACY0(g) = w.PFACY(g);
    w.YFACY0(g) = w.YFACY(g);
    w.PFACY(g) = std::sqrt(std::pow(w.PFACY0(g) * cy, 2) + std::pow(w.PFACZ(g) * cz, 2));
    w.YFACY(g) = std::sqrt(std::pow(w.YFACY0(g) * cy, 2) + std::pow(w.YFACZ(g) * cz, 2));
  }
}

// Option 0: the reductions are not estimated, but the multipliers entered
// with the pile groups still scale every p-y curve (PFACY, YFACY; in a
// three-dimensional model the Z-direction values are not used). When one of
// them differs from 1 they are listed as entered, in the rows of the table;
// otherwise the table says the reductions are not considered.
void not_considered() {
  bool entered = false;
  for (int g = 1; g <= OPT.NPILE && !entered; ++g)
    entered = WORK.PFACY(g) != 1.0 || WORK.YFACY(g) != 1.0;
  heading();
  echo_blank(1);
  echo_line(X7 + TITLE);
  if (entered) {
    echo_line(X7 + "ARE AS ENTERED FOR THE PILE GROUPS        ");
    rows(WORK.PFACY, WORK.YFACY, false);
    return;
  }
  echo_line(X7 + "ARE NOT CONSIDERED        ");
  echo_blank(1);
}

void table_k_3d(int& istat) {
  work_storage& w = WORK;
  const int k = OPT.KREDF;
  if (k == RED_NONE) {
    not_considered();
    return;
  }
  if (k == RED_CAP || k == RED_MOVE_CAP) {
    heading();
    block('Y', 1.0, w.PFACY0, w.YFACY0);
    block('Z', 1.0, w.PFACZ, w.YFACZ);
    return;
  }
  if (k != RED_LOAD && k != RED_MOVE) return;  // no table; the entered factors stay
  double sy, sz, a, b;
  if (k == RED_LOAD) {
    cap_loads r;
    EQLOADB(1, r);
    sy = sign_of(r(2));
    sz = sign_of(r(3));
    a = std::fabs(r(2));
    b = std::fabs(r(3));
    if (a == 0.0 && b == 0.0) {
      a = std::fabs(r(6));
      b = std::fabs(r(5));
    }
  } else {
    sy = sign_of(OPT.SMPREY);
    sz = sign_of(OPT.SMPREZ);
    a = std::fabs(OPT.SMPREY);
    b = std::fabs(OPT.SMPREZ);
  }
  istat = CSFACY(sy);
  if (istat != 0) return;
  istat = CSFACZ(sz);
  if (istat != 0) return;
  heading();
  if (k == RED_LOAD) {
    if (OPT.KAVDIA != 0) {
      echo_blank(1);
      echo_line(X7 + "AVERAGE DIAMETER IS USED TO GET RATIO S/B");
    } else {
      diameter_line(true);
    }
  } else if (OPT.KAVDIA == 0) {
    diameter_line(false);
  }
  block('Y', sy, w.PFACY, w.YFACY);
  block('Z', sz, w.PFACZ, w.YFACZ);
  combine(a, b);
}

void table_k_2d(int& istat) {
  const int k = OPT.KREDF;
  if (k == RED_NONE) {
    not_considered();
    return;
  }
  cap_loads r;
  EQLOADB(1, r);
  double s = sign_of(r(2));
  if (k == RED_MOVE) s = sign_of(OPT.SMPREY);
  if (k == RED_LOAD || k == RED_MOVE) {
    istat = CSFACY(s);
    if (istat != 0) return;
  }
  heading();
  if ((k == RED_LOAD || k == RED_MOVE) && OPT.KAVDIA == 0) diameter_line(true);
  echo_blank(1);
  echo_line(X7 + TITLE);
  rows(WORK.PFACY, WORK.YFACY, false);
}

}  // namespace

// Table K. Reads KREDF, KAVDIA, SMPREY / SMPREZ, NDIM, load case 1 and the
// group layout; writes PFACY, YFACY (the factors the p-y curves use), PFACZ,
// YFACZ and, when the two directions are combined, PFACY0, YFACY0.
//   istat (out) the status of the estimators (more individual piles than
//     the estimate allows); 0 otherwise.
void echo_reduction_factors(int& istat) {
  if (OPT.NDIM == 2)
    table_k_2d(istat);
  else
    table_k_3d(istat);
}

}  // namespace karvo
