// Table C: load cases with their loads and controls, the envelope print
// options, load combinations, and the distributed-load and soil-movement
// sets. On the way it writes the defaults of the stiffness-estimation levels
// and of the pushover factors into the case records (the case loop relies on
// them) and passes every case's and combination's controls through the
// current-case state as the case loop does.
#include <cmath>
#include <string>

#include "loads/loads.h"
#include "echo/echo_stages.h"
#include "model/casestate.h"
#include "model/files.h"
#include "model/input.h"
#include "model/options.h"
#include "model/pystate.h"
#include "model/runstate.h"
#include "model/storage.h"
#include "model/units.h"
#include "runctl/channels.h"
#include "runctl/fieldwriters.h"
#include "runctl/format_items.h"
#include "runctl/unitconv.h"

namespace karvo {

namespace {

constexpr int DEFAULT_LEVELS = 10;   // stiffness levels / pushover points written when none are given
constexpr double FIRST_LEVEL = 0.1;  // the first of them
constexpr int CONTROL_COUNT = 12;    // estimation controls P1..P12 after the levels
constexpr int MEMBER_NAME_W = 26;    // case-name width in the member list

const std::string X5 = fmt_x(5), X9 = fmt_x(9);

void put(const std::string& s) { chan_put(LUECHO, s); }

// Labels used throughout.
std::string frc() { return label(UNITS.UNFRK3); }
std::string mom() { return label(UNITS.UNFRK3) + label(UNITS.UNDASH) + label(UNITS.UNLEN2); }
std::string len2() { return label(UNITS.UNLEN2); }
std::string lnl2() { return label(UNITS.UNLNL2); }

// Heading, unit line, load rows and equivalent load of the concentrated loads.
void concentrated_loads(int lc) {
  const input_tables& t = INPUT;
  echo_blank(1);
  echo_line(X5 + "* CONCENTRATED LOADS *");
  echo_blank(1);
  cap_loads r;
  if (OPT.NDIM != 2) {
    echo_line(fmt_x(4) + "NL " + " VERT.LOAD HR.LOAD Y HR.LOAD Z" + "  MOMENT X  MOMENT Y  MOMENT Z" +
              "   COORD X   COORD Y   COORD Z");
    std::string u = fmt_x(4) + fmt_x(3);
    for (int k = 0; k < 3; ++k) u += fmt_x(4) + a_right(frc(), 3) + fmt_x(3);
    for (int k = 0; k < 3; ++k) u += fmt_x(3) + mom() + fmt_x(1);
    for (int k = 0; k < 3; ++k) u += fmt_x(5) + lnl2() + fmt_x(3);
    echo_line(u);
    for (int n = 1; n <= t.NCLOAD(lc); ++n) {
      WRBLNK(LUECHO, 2);
      WRINT(LUECHO, 4, n);
      WRBLNK(LUECHO, 1);
      // Heading order: vertical, Y, Z, moment X, moment Y, moment Z.
      for (int k : {1, 2, 4, 6, 5, 3}) WRREAL(LUECHO, 10, 2, CVLB2K(t.CLOAD(lc, n, k)));
      for (int k : {7, 8, 9}) WRREAL(LUECHO, 10, 2, CVIN2FT(t.CLOAD(lc, n, k)));
      WREOL(LUECHO);
    }
    EQLOAD(lc, r);
    echo_blank(2);
    echo_line(X5 + "* EQUIVALENT CONCENTRATED LOAD AT ORIGIN *");
    echo_blank(1);
    echo_line(fmt_x(11) + " VER.LOAD X," + frc() + fmt_x(5) + "HOR.LOAD Y," + frc() + fmt_x(5) +
              "HOR.LOAD Z," + frc());
    WRBLNK(LUECHO, 8);
    for (int i : {1, 2, 3}) WRREAL(LUECHO, 18, 5, CVLB2K(r(i)));
    WREOL(LUECHO);
    echo_blank(1);
    echo_line(fmt_x(11) + " MOMENT X," + mom() + fmt_x(3) + " MOMENT Y," + mom() + fmt_x(3) +
              " MOMENT Z," + mom());
    WRBLNK(LUECHO, 8);
    for (int i : {4, 5, 6}) WRREAL(LUECHO, 18, 5, CVLB2K(r(i)));
    WREOL(LUECHO);
    return;
  }
  echo_line(X5 + "  NL     VERT.LOAD     HOR.LOAD      " + "MOMENT      COORD X      COORD Y");
  echo_line(fmt_x(6) + "          " + fmt_x(1) + frc() + "       " + fmt_x(3) + frc() + fmt_x(7) +
            fmt_x(2) + mom() + "    " + "    " + fmt_x(2) + lnl2() + fmt_x(10) + lnl2());
  for (int n = 1; n <= t.NCLOAD(lc); ++n) {
    WRBLNK(LUECHO, 5);
    WRINT(LUECHO, 4, n);
    WRBLNK(LUECHO, 1);
    for (int k : {1, 2, 3}) WRREAL(LUECHO, 13, 5, CVLB2K(t.CLOAD(lc, n, k)));
    for (int k : {7, 8}) WRREAL(LUECHO, 13, 5, CVIN2FT(t.CLOAD(lc, n, k)));
    WREOL(LUECHO);
  }
  EQLOAD(lc, r);
  echo_blank(2);
  echo_line(X5 + "* EQUIVALENT CONCENTRATED LOAD AT ORIGIN *");
  echo_blank(1);
  echo_line(fmt_x(13) + " VER.LOAD X," + frc() + fmt_x(3) + " HOR.LOAD Y," + frc() + fmt_x(3) +
            " MOMENT," + mom());
  WRBLNK(LUECHO, 8);
  for (int i : {1, 2, 6}) WRREAL(LUECHO, 18, 5, CVLB2K(r(i)));
  WREOL(LUECHO);
}

// One degree of freedom of a case given at a point: the displacement text
// (ISPEC = 0) or the load text, then the value.
struct dof_row {
  int ispec;            // ISPEC column
  const char* disp;     // displacement text
  bool disp_labelled;   // the displacement text takes the length label
  int vdisp;            // SPECV column of the displacement
  const char* load;     // load text
  bool moment;          // the load is a moment
  int vload;            // SPECV column of the load
};

void specified_dof(int lc, int d, const dof_row& r) {
  const input_tables& t = INPUT;
  put(X5 + "- DOF " + std::to_string(d) + " , ");
  if (t.ISPEC(lc, r.ispec) == 0) {
    put(X5 + r.disp + (r.disp_labelled ? a_right(len2(), 3) : std::string()) + fmt_x(5));
    WRBLNK(LUECHO, 5);
    WRREAL(LUECHO, 13, 5, t.SPECV(lc, r.vdisp));
  } else if (r.moment) {
    put(X5 + r.load + mom() + fmt_x(2));
    WRBLNK(LUECHO, 2);
    WRREAL(LUECHO, 13, 5, CVLB2K(t.SPECV(lc, r.vload)));
  } else {
    put(X5 + r.load + frc() + fmt_x(5));
    WRBLNK(LUECHO, 5);
    WRREAL(LUECHO, 13, 5, CVLB2K(t.SPECV(lc, r.vload)));
  }
  WREOL(LUECHO);
}

void specified_point(int lc) {
  const input_tables& t = INPUT;
  echo_blank(1);
  echo_line(X5 + "* SPECIFIED DISPLACEMENTS/LOADS *");
  echo_blank(1);
  static constexpr dof_row ROWS3[6] = {
      {1, "VERT. DISP,", true, 1, "VERT. LOAD,", false, 2},
      {2, "HOR.DISP Y,", true, 3, "HOR.LOAD Y,", false, 4},
      {4, "HOR.DISP Z,", true, 7, "HOR.LOAD Z,", false, 8},
      {6, "ROTATION X,RAD", false, 11, "  MOMENT X,", true, 12},
      {5, "ROTATION Y,RAD", false, 9, "  MOMENT Y,", true, 10},
      {3, "ROTATION Z,RAD", false, 5, "  MOMENT Z,", true, 6}};
  static constexpr dof_row ROWS2[3] = {
      {1, "VERT. DISP,", true, 1, "VERT. LOAD,", false, 2},
      {2, "HOR. DISP.,", true, 3, "HOR. LOAD ,", false, 4},
      {3, " ROTATION, RAD", false, 5, " MOMENT Z, ", true, 6}};
  const bool plane = OPT.NDIM == 2;
  const int nd = plane ? 3 : 6;
  for (int d = 1; d <= nd; ++d) specified_dof(lc, d, plane ? ROWS2[d - 1] : ROWS3[d - 1]);
  const char* coord[3] = {"  COORD. X,", "  COORD. Y,", "  COORD. Z,"};
  for (int k = 0; k < (plane ? 2 : 3); ++k) {
    put(X5 + "- LOCATION");
    put(X5 + coord[k] + a_right(lnl2(), 3) + fmt_x(5));
    WRBLNK(LUECHO, 5);
    WRREAL(LUECHO, 13, 5, CVIN2FT(t.SPECV(lc, 13 + k)));
    WREOL(LUECHO);
  }
}

// Distributed-load (loads = true) or soil-movement entries of a case: AXIS 1
// reads "GLOBAL" for loads and "LOCAL " for movements, as the analysis
// applies them.
void entries(int lc, int n, const ftable<int, 3>& ient, const ftable<double, 3>& rent,
             bool loads) {
  const bool plane = OPT.NDIM == 2;
  echo_line(X5 + "  NL    AXIS    INI_PILE  END_PILE" + "  INC_PILE    SET_Y " +
            (plane ? "   FACTOR_Y" : "   FACTOR_Y     SET_Z    FACTOR_Z"));
  for (int e = 1; e <= n; ++e) {
    const bool one = ient(lc, e, 2) == 1;
    const char* axis = loads ? (one ? "GLOBAL" : "LOCAL ") : (one ? "LOCAL " : "GLOBAL");
    std::string s = X5 + fmt_i(4, e) + fmt_x(3) + axis;
    for (int c : {3, 4, 5}) s += fmt_i(8, ient(lc, e, c)) + fmt_x(2);
    put(s + fmt_x(4));
    WRBLNK(LUECHO, 2);
    WRINT(LUECHO, 8, ient(lc, e, 6));
    WRREAL(LUECHO, 14, 4, rent(lc, e, 1));
    if (!plane) {
      WRINT(LUECHO, 8, ient(lc, e, 7));
      WRREAL(LUECHO, 14, 4, rent(lc, e, 2));
    }
    WREOL(LUECHO);
  }
}

void distributed_loads(int lc) {
  const input_tables& t = INPUT;
  echo_blank(1);
  echo_line(X5 + "* DISTRIBUTED LOADS *");
  echo_blank(1);
  entries(lc, t.NDLOAD(lc), t.IDLOAD, t.RDLOAD, true);
  bool global = false;
  for (int e = 1; e <= t.NDLOAD(lc); ++e) global = global || t.IDLOAD(lc, e, 2) == 1;
  if (global && t.LCTYPE(lc, 7) == 1) {
    echo_blank(1);
    echo_line(X5 + "NOTE: FOR GLOBAL LOADING, AXIAL " + "COMPONENT IS CONSIDERED AS " +
              "CONCENTRATED LOAD AT PILE HEAD");
  }
}

// A numbered list of levels or factors under its column heading.
void level_list(const char* heading, const ftable<double, 2>& v, int lc, int n) {
  echo_line(X5 + heading);
  for (int i = 1; i <= n; ++i) {
    put(X5 + fmt_i(4, i) + fmt_x(4));
    WRREAL(LUECHO, 13, 5, v(lc, i));
    WREOL(LUECHO);
  }
}

// Stiffness-estimation data of a case with KEST >= 1; writes the default
// levels into the case record when none are given.
void estimation_data(int lc) {
  input_tables& t = INPUT;
  if (t.NFACT(lc) == 0) {
    t.NFACT(lc) = DEFAULT_LEVELS;
    t.FACT(lc, 1) = FIRST_LEVEL;
    for (int i = 2; i <= DEFAULT_LEVELS; ++i) t.FACT(lc, i) = std::log10(double(i));
  }
  const int nf = t.NFACT(lc);
  if (nf <= CONTROL_COUNT) {
    echo_blank(1);
    echo_line(X5 + "* DATA FOR FOUNDATION STIFFNESS *");
    echo_line(X5 + "COMPUTED FOR EQUIVALENT " + X5 + "CONCENTRATED LOAD AT ORIGIN");
    echo_blank(1);
    echo_blank(1);
    echo_line(X5 + "* FOUNDATION STIFFNESS LOAD LEVELS *");
    echo_blank(1);
    level_list("  NL       LOAD LEVEL", t.FACT, lc, nf);
    return;
  }
  const int nl = nf - CONTROL_COUNT;
  auto p = [&](int k) { return t.FACT(lc, nl + k); };
  echo_blank(1);
  echo_line(X5 + "* DATA FOR FOUNDATION STIFFNESS *");
  if (p(11) == 1.0) {
    echo_blank(1);
    echo_line(X5 + "- CONSIDER AXIAL LOADS IN PILES");
  }
  const bool by_load = p(1) == 0.0;
  echo_blank(1);
  if (by_load) {
    echo_line(X5 + "- BASED ON TOTAL APPLIED LOAD  ");
  } else {
    echo_line(X5 + "- BASED ON TARGET DEFLECTION   ");
    // Target: displacement X, Y, Z (rotation Z in a plane model), rotation X, Y, Z.
    const int d = static_cast<int>(p(2));
    const bool plane = OPT.NDIM == 2;
    const char* text = nullptr;
    int col = 0;
    bool labelled = false;
    switch (d) {
      case 1: text = "  DISPLACEMENT X = "; col = 3; labelled = true; break;
      case 2: text = "  DISPLACEMENT Y = "; col = 4; labelled = true; break;
      case 3:
        if (plane) { text = "  ROTATION Z     = "; col = 8; }
        else { text = "  DISPLACEMENT Z = "; col = 5; labelled = true; }
        break;
      case 4: text = "  ROTATION X     = "; col = 6; break;
      case 5: text = "  ROTATION Y     = "; col = 7; break;
      case 6: text = "  ROTATION Z     = "; col = 8; break;
      default: break;
    }
    if (text) {
      echo_blank(1);
      put(X5 + text);
      WRREAL(LUECHO, 13, 5, p(col));
      if (labelled) put(" " + len2());
    }
    WREOL(LUECHO);
  }
  put(X5 + "  TOLERANCE (%)  = ");
  WRREAL(LUECHO, 12, 4, p(9));
  WREOL(LUECHO);
  put(X5 + "  ITERATIONS     = ");
  WRINT(LUECHO, 5, static_cast<int>(p(10)));
  WREOL(LUECHO);
  echo_blank(1);
  echo_line(X5 + (by_load ? "* FOUNDATION STIFFNESS LOAD LEVELS *"
                          : "* FOUNDATION STIFFNESS DISPLACEMENT LEVELS *"));
  echo_blank(1);
  level_list(by_load ? "  NL       LOAD LEVEL" : "  NL       DISP. LEVEL", t.FACT, lc, nl);
}

// WRDOFVAR: one line saying whether a component is scaled by the pushover
// factor (flag 0) or kept constant.
void WRDOFVAR(const int& flag, const char* name) {
  echo_line("  -  " + fmt_a(name, 10) +
            (flag != 0 ? "WILL BE KEPT CONSTANT FOR THE ANALYSIS" : "WILL CHANGE FOR THE ANALYSIS"));
}

// Pushover data of a case with LCPUSH > 0; writes the default factors into
// the case record when none are given.
void pushover_data(int lc) {
  input_tables& t = INPUT;
  if (t.LCNPP(lc) == 0) {
    t.LCNPP(lc) = DEFAULT_LEVELS;
    t.PFACT(lc, 1) = FIRST_LEVEL;
    for (int i = 2; i <= DEFAULT_LEVELS; ++i) t.PFACT(lc, i) = double(i) / 10.0;
  }
  echo_blank(1);
  echo_line(X5 + "* DATA FOR INCREMENTAL/PUSHOVER " + "ANALYSIS *");
  echo_blank(1);
  WRDOFVAR(t.IPHOLD(lc, 1), "UX, FX");
  WRDOFVAR(t.IPHOLD(lc, 2), "UY, FY");
  WRDOFVAR(t.IPHOLD(lc, 3), "RZ, MZ");
  if (OPT.NDIM != 2) {
    WRDOFVAR(t.IPHOLD(lc, 4), "UZ, FZ");
    WRDOFVAR(t.IPHOLD(lc, 5), "RY, MY");
    WRDOFVAR(t.IPHOLD(lc, 6), "RX, MX");
  }
  WRDOFVAR(t.IPHOLD(lc, 7), "D. LOAD");
  WRDOFVAR(t.IPHOLD(lc, 8), "SOIL MOVE");
  echo_blank(1);
  echo_line(X5 + "* INCREMENTAL/PUSHOVER LOAD FACTORS *");
  echo_blank(1);
  level_list("  NL       LOAD FACTOR", t.PFACT, lc, t.LCNPP(lc));
}

void soil_movements(int lc) {
  const input_tables& t = INPUT;
  echo_blank(1);
  echo_line(X5 + "* SOIL MOVEMENT *");
  echo_blank(1);
  entries(lc, t.NSMOVE(lc), t.ISMOVE, t.RSMOVE, false);
}

// Print-option lines of the current KPRINT / NPRSTP. node_gap: the blank
// before "NODE(S)" (load cases and envelopes have it, combinations not).
void print_option(bool node_gap) {
  const case_state& c = CASEST;
  if (c.KPRINT == 0) {
    echo_line(X9 + "PRINT RESULTS ONLY AT PILE CAP");
  } else if (c.KPRINT == 1) {
    echo_line(X9 + "PRINT RESULTS AT PILE CAP AND PILE HEADS");
  } else {
    echo_line(X9 + "PRINT RESULTS AT PILE CAP, PILE HEADS AND" + " ALONG PILES");
  }
  if (c.KPRINT == 2)
    echo_line(X9 + "PRINT RESULTS EVERY " + fmt_i(5, c.NPRSTP) + (node_gap ? " NODE(S)" : "NODE(S)"));
}

// Loading and control lines of the current-case controls.
void controls(bool node_gap) {
  const case_state& c = CASEST;
  if (PYST.KLOAD == 0) {
    echo_blank(2);
    echo_line(X5 + "* THE LOADING IS CYCLIC *");
    echo_blank(1);
    echo_line(X5 + "NO. OF CYCLES =" + fmt_f(10, 0, PYST.CYCLES));
  } else if (PYST.KLOAD == 1) {
    echo_blank(2);
    echo_line(X5 + "* THE LOADING IS STATIC *");
  }
  const std::string eq = fmt_x(4) + " = ";
  auto g = [](double x) { return fmt_g(12, 5, x, true); };
  echo_blank(2);
  echo_line(X5 + "* CONTROL PARAMETERS *");
  echo_line(X9 + "TOLERANCE ON CONVERGENCE OF PILE CAP MOVEMENT   " + eq + g(c.TOLCAP));
  if (c.KALTOL != 0) {
    echo_line(X9 + "ALTER. TOLERANCE CONVERGENCE PILE CAP DEFLECTION" + eq + g(c.TOLDSP) +
              label(UNITS.UNLEN));
    echo_line(X9 + "ALTER. TOLERANCE CONVERGENCE PILE CAP ROTATION  " + eq + g(c.TOLROT));
  }
  echo_line(X9 + "TOLERANCE ON DETERMINATION OF PILE DEFLECTIONS  " + eq + g(c.TOLLLP) +
            label(UNITS.UNLEN));
  echo_line(X9 + "MAX NO OF ITERATIONS ALLOWED FOR FOUNDATION ANALYSIS =" + fmt_i(9, c.MAXCAP));
  echo_line(X9 + "MAXIMUM NO OF ITERATIONS ALLOWED FOR PILE ANALYSIS   =" + fmt_i(9, c.MAXLLP));
  echo_line(X9 + "FACTOR TO APPLY THE LOAD IN INCREMENTS" + fmt_x(14) + " = " + g(c.DTINI));
  echo_line(X9 + "MINIMUM FACTOR FOR LOAD INCREMENTS    " + fmt_x(14) + " = " + g(c.DTMINC));
  if (c.KAXDIST > 0) {
    echo_line(X9 + "INCLUDE VARIATION OF AXIAL LOAD AT PILES");
    echo_line(X9 + "* NOT FOR USER DEFINED LOAD SETTL. CURVE");
  }
  if (c.KEIPRV > 0) echo_line(X9 + "USE EI FROM PREVIOUS ITERATION          ");
  print_option(node_gap);
}

void one_case(int lc) {
  input_tables& t = INPUT;
  echo_blank(2);
  echo_line(X5 + "LOAD CASE    : " + fmt_i(5, lc));
  echo_line(X5 + "CASE NAME    : " + label(t.LCNAME(lc)));
  ftext<32> name;
  LTYPNAME(t.LCTYPE(lc, 1), name);
  echo_line(X5 + "LOAD TYPE    : " + label(name));
  put(X5 + "SCALE FACTOR : ");
  WRREAL(LUECHO, 12, 4, t.LCSCALE(lc));
  WREOL(LUECHO);
  if (t.LCSKIP(lc) == 1) echo_line(X5 + "NOTE: LOAD CASE WILL NOT BE ANALYZED");
  if (t.NCLOAD(lc) > 0) concentrated_loads(lc);
  if (t.LCSPEC(lc) > 0) specified_point(lc);
  if (t.NDLOAD(lc) > 0) distributed_loads(lc);
  if (t.LCTYPE(lc, 2) >= 1) estimation_data(lc);
  if (t.LCPUSH(lc) > 0) pushover_data(lc);
  if (t.NSMOVE(lc) > 0) soil_movements(lc);
  // The case's controls, after the defaults above, as the case loop copies them.
  CASEST.copy_case(lc);
  RUN.NTHCAS = 1;
  controls(true);
}

void one_combination(int b) {
  const input_tables& t = INPUT;
  echo_blank(1);
  echo_line(X5 + "LOAD COMB. : " + fmt_i(5, b));
  echo_line(X5 + "COMB. NAME : " + label(t.CBNAME(b)));
  if (t.CBSKIP(b) == 1) echo_line(X5 + "NOTE: LOAD COMB. WILL NOT BE ANALYZED");
  echo_line(X5 + "BENDING RF : " + fmt_g(12, 5, t.CBRF(b, 1), true));
  echo_line(X5 + "SHEAR RF   : " + fmt_g(12, 5, t.CBRF(b, 2), true));
  echo_blank(1);
  if (t.NCBMEM(b) > 0) {
    echo_line(X5 + "  NL     LOAD NUMBER         LOAD NAME" + "                  LOAD FACTOR");
    for (int m = 1; m <= t.NCBMEM(b); ++m) {
      const int lc = t.CBCASE(b, m);
      const std::string name =
          lc >= 1 && lc <= MXCASE ? label(t.LCNAME(lc)).substr(0, MEMBER_NAME_W) : fmt_x(MEMBER_NAME_W);
      put(X5 + fmt_i(4, m) + fmt_i(10, lc) + fmt_x(10) + name + X5);
      WRREAL(LUECHO, 12, 5, t.CBFACT(b, m));
      WREOL(LUECHO);
    }
  }
  CASEST.copy_comb(b);
  RUN.NTHCAS = 1;
  controls(false);
}

void envelope(const char* title, int kpr, int npr) {
  echo_blank(2);
  echo_line(X5 + title);
  echo_blank(1);
  CASEST.KPRINT = kpr;
  CASEST.NPRSTP = npr;
  print_option(true);
}

// Points of the distributed-load (loads = true) or soil-movement sets.
void sets(bool loads) {
  const input_tables& t = INPUT;
  const int n = loads ? t.NDLSET : t.NSMSET;
  const r3& v = loads ? WORK.DLSET : WORK.SMSET;
  const i1& np = loads ? WORK.NPDLSET : WORK.NPSMSET;
  echo_blank(3);
  echo_line(X5 + (loads ? "** SETS OF DISTRIBUTED LOAD **" : "** SETS OF SOIL MOVEMENT **"));
  echo_blank(1);
  echo_blank(1);
  echo_line(X5 + "NUMBER OF SETS :" + fmt_i(5, n));
  for (int s = 1; s <= n; ++s) {
    echo_blank(1);
    echo_line(X5 + (loads ? "DIST. LOAD SET : " : "SOIL MOVE. SET : ") + fmt_i(5, s));
    if (np(s) <= 0) continue;
    if (loads) {
      echo_line(X5 + "  NL           DEPTH         LOAD ");
      echo_line(X5 + fmt_x(15) + "(" + lnl2() + ")" + fmt_x(8) + "(" + frc() + "/" + len2() + ")");
    } else {
      echo_line(X5 + "  NL           DEPTH         MOVE ");
      echo_line(X5 + fmt_x(15) + "(" + lnl2() + ")" + fmt_x(10) + "(" + len2() + ")");
    }
    for (int k = 1; k <= np(s); ++k) {
      WRBLNK(LUECHO, 5);
      WRINT(LUECHO, 4, k);
      WRBLNK(LUECHO, 4);
      WRREAL(LUECHO, 12, 4, CVIN2FT(v(s, k, 1)));
      WRBLNK(LUECHO, 2);
      WRREAL(LUECHO, 12, 4, loads ? CVLB2K(v(s, k, 2)) : v(s, k, 2));
      WREOL(LUECHO);
    }
  }
}

}  // namespace

// Table C. Reads the case, combination and set tables (internal units);
// writes NFACT / FACT and LCNPP / PFACT of cases that need their defaults,
// and leaves in the current-case controls (CASEST, the loading words of PYST
// and NTHCAS) what the last case, combination or envelope wrote.
void echo_load_cases() {
  const input_tables& t = INPUT;
  echo_blank(3);
  echo_line(X5 + "* TABLE C *  LOAD AND CONTROL PARAMETERS");
  if (t.NLCASE > 0) {
    echo_blank(2);
    echo_line(X5 + "** LOAD CASES **");
    echo_blank(1);
    echo_blank(1);
    echo_line(X5 + "NUMBER OF LOAD CASES :" + fmt_i(5, t.NLCASE));
  }
  for (int lc = 1; lc <= t.NLCASE; ++lc) one_case(lc);
  if (t.KENVC > 0) envelope("** LOAD CASES ENVELOPES **", t.KPRENC, t.NPRENC);
  if (t.NLCOMB > 0) {
    echo_blank(3);
    echo_line(X5 + "** LOAD COMBINATIONS **");
    echo_blank(1);
    echo_blank(1);
    echo_line(X5 + "NUMBER OF LOAD COMB. :" + fmt_i(5, t.NLCOMB));
    for (int b = 1; b <= t.NLCOMB; ++b) one_combination(b);
  }
  if (t.KENVB > 0) envelope("** LOAD COMBINATION ENVELOPES **", t.KPRENB, t.NPRENB);
  if (t.NDLSET > 0) sets(true);
  if (t.NSMSET > 0) sets(false);
}

}  // namespace karvo
