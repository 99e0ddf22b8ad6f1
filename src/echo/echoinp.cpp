// ECHOINP: the echo report of the input and the preparation of the model for
// the analysis, with the report header, Table B (pile cap options) and the
// effective cap width.
#include <cmath>

#include "echo/echo.h"
#include "echo/echo_stages.h"
#include "model/files.h"
#include "model/input.h"
#include "model/options.h"
#include "model/prepared.h"
#include "model/runstate.h"
#include "model/units.h"
#include "runctl/fieldwriters.h"
#include "runctl/format_items.h"
#include "runctl/unitconv.h"

namespace karvo {

namespace {

constexpr double CAP_GIVEN = 1.0e-10;  // cap dimensions summing to more are printed

}  // namespace

// ECHOINP: writes the echo report "INPUT INFORMATION" with its lettered
// tables and prepares the working model on the way, stage by stage in a fixed
// order; a stage that leaves a non-zero status ends the preparation at once
// (the driver then skips the analysis).
//   istat (in/out) run status: 0 on entry; left 0 when the model is ready,
//     else the code of the failing stage (soil lookups 22 to 27, curve
//     generation 32 to 35, model checks of our band 970 to 989, 904 when
//     the t-z curve list file cannot be opened).
// Reads the input tables (internal units) and the options; writes the
// prepared model (PREP), the per-group arrays of WORK, NPILE, the effective
// CAPWID, ENDWRD and PI. Caller's thread, before any parallel loop.
void ECHOINP(int& istat) {
  if (istat != 0) return;
  // The prepared tables start from zero: reset_model() clears them at the
  // start of every run.
  RUN.ENDWRD.set("END ");
  // Counts and references the stages index their tables with.
  check_model_limits(istat);
  if (istat != 0) return;
  // Header, Table B, effective cap width; Table C.
  echo_header();
  echo_cap_options();
  effective_cap_width();
  echo_load_cases();
  // Table D: groups and the cap member; Table E: properties and sections.
  echo_pile_groups();
  echo_pile_properties();
  echo_cross_section_details();
  echo_cross_section_tables();
  build_section_rows();
  // Pile types and stiffnesses, before anything is computed from them.
  check_pile_sections(istat);
  if (istat != 0) return;
  // Pile lengths and node spacings, before a node is laid.
  check_pile_lengths(istat);
  if (istat != 0) return;
  // Working soil profile and Table F with its estimates.
  build_soil_profile();
  echo_soil_data(istat);
  if (istat != 0) return;
  // Soil layers and curve numbers, before any curve is generated.
  check_soil_and_curves(istat);
  if (istat != 0) return;
  // Pile heads below the soil top, against the imaginary nodes above them.
  check_pile_heads(istat);
  if (istat != 0) return;
  // Pile tips against the bottom of the soil profile.
  check_pile_tips(istat);
  if (istat != 0) return;
  // User p-y curves against the deepest node that uses them.
  check_user_curve_reach(istat);
  if (istat != 0) return;
  // Curve tables G, H, I; moment-curvature sets J, J1, J2; Table K.
  echo_curve_tables(istat);
  if (istat != 0) return;
  echo_moment_curvature();
  echo_reduction_factors(istat);
}

// Report header: title, model type, the options that change the preparation,
// and the unit system.
void echo_header() {
  echo_blank(3);
  echo_blank(3);
  echo_line(fmt_x(16) + "*****" + fmt_x(5) + "INPUT INFORMATION" + fmt_x(5) + "*****");
  echo_blank(2);
  echo_line(fmt_x(5) + std::string(INPUT.TITLE.c, 80));
  echo_blank(1);
  echo_line(fmt_x(5) + "ANALYSIS TYPE = " + fmt_i(1, OPT.NDIM) + "D ANALYSIS" + fmt_x(5));
  if (OPT.KBATTER == 1) {
    echo_blank(1);
    echo_line(fmt_x(5) + "ADJUST DEPTH FOR BATTER PILES");
  }
  if (OPT.IGENLD == 1) {
    echo_blank(1);
    echo_line(fmt_x(5) + "GENERATE LOAD-DISP (AND T-R) CURVES BASED ON SOIL PROFILE");
    echo_line(fmt_x(5) + "EXTEND INTERPOLATION FOR L-DP (AND T-R) CURVES");
  }
  if (OPT.INSYMEI == 1) {
    echo_blank(1);
    echo_line(fmt_x(5) + "CONSIDER NON SYMMETRIC SECTIONS FOR NONLINEAR EI");
  }
  // A unit-system code outside 1 to 3 is shown as "????".
  const char* word = OPT.IUNITS == 1   ? "ENGL"
                     : OPT.IUNITS == 2 ? "METR"
                     : OPT.IUNITS == 3 ? "OPEN"
                                       : "????";
  echo_blank(1);
  echo_line(fmt_x(5) + "UNITS SYSTEM  = " + word);
}

// Table B: the cap dimensions as the input holds them and the treatment of
// an embedded cap. Written when the cap is embedded or has dimensions.
void echo_cap_options() {
  const input_tables& t = INPUT;
  if (!(OPT.KCAPEMB >= 1 || t.CAPLEN + t.CAPWID + t.CAPTHK > CAP_GIVEN)) return;
  const std::string ll = label(UNITS.UNLNL2);
  const std::string x5 = fmt_x(5);
  echo_blank(3);
  echo_line(x5 + "* TABLE B *  PILE CAP OPTIONS");
  echo_blank(1);
  echo_line(x5 + "LENGTH,YY    ( " + ll + " ) = " + fmt_g(12, 4, CVIN2FT(t.CAPLEN), true) + "   ");
  echo_line(x5 + "WIDTH, ZZ    ( " + ll + " ) = " + fmt_g(12, 4, CVIN2FT(t.CAPWID), true) + "   ");
  echo_line(x5 + "THICKNESS,XX ( " + ll + " ) = " + fmt_g(12, 4, CVIN2FT(t.CAPTHK), true));
  if (t.CAPDEQ > 0.0)
    echo_line(x5 + "EQ. DIAMETER ( " + ll + " ) = " + fmt_g(12, 4, CVIN2FT(t.CAPDEQ), true));
  if (OPT.KCAPEMB < 1) {
    echo_blank(1);
    echo_line(x5 + "* PILE CAP DIMENSIONS ARE NOT CONSIDERED");
    echo_line(x5 + "  FOR THE PILE GROUP ANALYSIS ");
    echo_blank(1);
    return;
  }
  echo_blank(1);
  echo_line(x5 + "* PILE CAP IS EMBEDDED AND PASSIVE EARTH");
  echo_line(x5 + "  RESISTANCE IN FRONT OF PILE CAP WILL BE CONSIDERED");
  echo_blank(1);
  if (OPT.KCAPEMB != 2 && OPT.KCAPEMB != 3) return;
  if (t.IPASM != 0) {
    echo_line(x5 + (OPT.KCAPEMB == 2 ? "- USING EQUIVALENT LATERAL SPRINGS"
                                     : "- USING EQUIVALENT LATERAL SPRING"));
    echo_line(x5 + "  INCREMENTS = " + fmt_i(5, t.NPASIN));
  } else {
    echo_line(x5 + "- USING EQUIVALENT LATERAL LOAD");
  }
  if (OPT.KCAPEMB != 3) return;
  if (t.IPASMD == 0) {
    echo_line(x5 + "- USE SOIL MODEL FROM SOIL DATA");
  } else if (t.IPASMD == 1) {
    echo_line(x5 + "- USE FHD MODEL BASED ON SOIL PARAMETERS");
  } else {
    const std::string f3 = label(UNITS.UNFRC3), l2 = label(UNITS.UNLEN2);
    echo_line(x5 + "- USE FHD MODEL, PARAMETERS:    ");
    echo_line(x5 + "  K50    (" + f3 + "/" + l2 + "/" + l2 + ") = " + fmt_g(12, 4, t.K50, true) +
              "   ");
    echo_line(x5 + "  F ULT  (" + f3 + "/" + l2 + ")    = " + fmt_g(12, 4, t.FULT, true) + "   ");
    echo_line(x5 + "  Y MAX  (" + l2 + ")        = " + fmt_g(12, 4, t.YMAX, true));
  }
}

// Effective cap width: the diagonal of the cap in a three-dimensional model;
// the equivalent diameter of an embedded cap when one is given. The width as
// read stays in CAPWRD for the plate model of the cap.
void effective_cap_width() {
  input_tables& t = INPUT;
  t.CAPWRD = t.CAPWID;
  if (OPT.NDIM == 3) t.CAPWID = std::sqrt(t.CAPLEN * t.CAPLEN + t.CAPWID * t.CAPWID);
  if (OPT.KCAPEMB > 0 && t.CAPDEQ > 0.0) t.CAPWID = t.CAPDEQ;
}

}  // namespace karvo
