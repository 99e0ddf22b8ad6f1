// Table E, cross-section details: every cross section of the input with its
// kind, shape and dimensions, materials and, for nonlinear sections, casing,
// embedded steel section, reinforcement, confinement and strands. The text
// reports the input only; nothing here feeds the analysis.
#include <algorithm>
#include <string>

#include "echo/echo_stages.h"
#include "model/files.h"
#include "model/input.h"
#include "model/options.h"
#include "model/units.h"
#include "runctl/channels.h"
#include "runctl/fieldwriters.h"
#include "runctl/format_items.h"
#include "runctl/unitconv.h"

namespace karvo {

namespace {

// Unit classes of the description lines.
enum class unit { L, A, S, M, F, N };

// Left margin shared by the lines of this part. The list headings and the item lines start with it
// too, so a change moves them together.
const std::string X5 = fmt_x(5);

void put(const std::string& s) { chan_put(LUECHO, s); }
void end_line() { chan_endl(LUECHO); }

// Stress, moment and force share the force conversion, because the length part of a stress or
// moment is not rescaled here. Their unit text therefore uses the UNLEN2 label, while plain
// lengths and areas use UNLNS2. A unit::N value passes through unchanged.
double convert(unit u, double x) {
  switch (u) {
    case unit::L: return CVM2MM(x);
    case unit::A: return CVM2MM2(x);
    case unit::S:
    case unit::M:
    case unit::F: return CVLB2K(x);
    case unit::N: break;
  }
  return x;
}

// Every text except that of unit::N starts with one blank, which separates it from the number
// before it. two_values counts on that blank and strips it. unit::N gives an empty string.
std::string unit_text(unit u) {
  const unit_labels& l = UNITS;
  switch (u) {
    case unit::L: return " " + label(l.UNLNS2);
    case unit::A: return " " + label(l.UNLNS2) + label(l.UNPOW) + label(l.UNSQ);
    case unit::S:
      return " " + label(l.UNFRK3) + label(l.UNSLSH) + label(l.UNLEN2) + label(l.UNPOW) +
             label(l.UNSQ);
    case unit::M: return " " + label(l.UNFRK3) + label(l.UNDASH) + label(l.UNLEN2);
    case unit::F: return " " + label(l.UNFRK3);
    case unit::N: break;
  }
  return "";
}

// Value line: label, the converted value, the unit text.
void value(const char* lbl, unit u, double x) {
  put(X5 + lbl);
  WRREAL(LUECHO, 13, 5, convert(u, x));
  put(unit_text(u));
  end_line();
}

// Integer line.
void integer(const char* lbl, int i) {
  put(X5 + lbl);
  WRINT(LUECHO, 13, i);
  WREOL(LUECHO);
}

// Word line after a label; a code without a word leaves the label alone.
void word(const char* lbl, const char* w) {
  put(X5 + lbl);
  // A null w must be tested before the concatenation, since building a string from a null pointer
  // is undefined. layout_word returns null for a code it does not know.
  if (w) put(X5 + w);
  end_line();
}

void text_line(const std::string& s) { echo_line(X5 + s); }

// Two-value line of a tapered section: top value, unit text padded to 10
// columns by the field writers, bottom value, unit text.
void two_values(const char* lbl, unit u, double top, double bot) {
  // Not for unit::N: its empty text would make substr(1) below throw std::out_of_range.
  const std::string ut = unit_text(u);
  put(X5 + lbl);
  WRREAL(LUECHO, 13, 5, convert(u, top));
  WRBLNK(LUECHO, 1);
  put(ut.substr(1));
  // The writer's blank, the text without its own blank and this padding add up to 10 columns. A
  // text of 3 characters such as " mm" gives 1 + 2 + 7, so the bottom values line up whatever the
  // unit.
  WRBLNK(LUECHO, 10 - static_cast<int>(ut.size()));
  WRREAL(LUECHO, 13, 5, convert(u, bot));
  put(ut);
  end_line();
}

// Cuts a name to at most 32 characters; a shorter or empty one is kept whole, since substr from
// position 0 accepts any length.
std::string first32(const text80& t) { return label(t).substr(0, 32); }

// Dimension lines of an elastic section: label and SECA column.
struct dim {
  const char* lbl;
  // Column of the top value, or of the single value when the section is not tapered.
  int col;
};
// D_EQ and D_EXT read the same column 1, so the choice between them changes the label and not the
// number. These columns belong to SECA; SECB, used for nonlinear sections, is laid out
// differently.
constexpr dim D_EQ{" EQUIVALENT DIAMETER : ", 1}, D_EXT{" EXTERNAL DIAMETER   : ", 1},
    D_INT{" INTERNAL DIAMETER   : ", 2}, D_EW{" EXTERNAL WIDTH      : ", 3},
    D_ED{" EXTERNAL DEPTH      : ", 4}, D_IW{" INTERNAL WIDTH      : ", 5},
    D_ID{" INTERNAL DEPTH      : ", 6}, D_FT{" FLANGE THICKNESS    : ", 7},
    D_WT{" WEB THICKNESS       : ", 8};
// For example, the web thickness has its top value in column 8 and its bottom value in column 26.
constexpr int BOTTOM = 18;  // the bottom value of a tapered section is 18 columns on

// Returns null for a code outside 0 to 4. type_line appends the text to a string and cannot take
// null, so callers must limit the code first.
const char* elastic_type_text(int code) {
  switch (code) {
    case 0: return " GENERAL SECTION  ";
    case 1: return " CIRCULAR PIPE    ";
    case 2: return " RECTANGULAR PIPE ";
    case 3: return " I SECTION        ";
    case 4: return " H SECTION        ";
    default: return nullptr;
  }
}

// Unlike elastic_type_text this never returns null: an unlisted family gets the plain AISC text.
const char* aisc_type_text(int family) {
  switch (family) {
    case 0: return " AISC SECTION (W) ";
    case 1: return " AISC SECTION (M) ";
    case 2: return " AISC SECTION (S) ";
    case 3: return " AISC SECTION (HP)";
    case 11: return " AISC SECTION (HSS) ";
    case 12: return " AISC SECTION (PIPE)";
    default: return " AISC SECTION       ";
  }
}

void type_line(const char* text) { echo_line(X5 + " CROSS SECTION TYPE  :" + text); }

// Material and capacity lines that close an elastic description.
void elastic_materials(int s, bool tapered) {
  const input_tables& t = INPUT;
  const bool solid3d = OPT.NDIM == 3;
  // One call serves both layouts: the bottom column is ignored when the section is not tapered.
  auto line = [&](const char* lbl, unit u, int top, int bot) {
    if (tapered)
      two_values(lbl, u, t.SECA(s, top), t.SECA(s, bot));
    else
      value(lbl, u, t.SECA(s, top));
  };
  line(" YOUNG MODULUS       : ", unit::S, 17, 35);
  // The shear modulus is left out for a general section (code 0) and in two-dimensional models.
  // Column 27 is the top column 9 plus 18.
  if (solid3d && t.SECI(s, 2) != 0) line(" SHEAR MODULUS       : ", unit::S, 9, 27);
  if (t.SECI(s, 10) == 1) {
    line(solid3d ? " PLASTIC MOMENT ZZ   : " : " PLASTIC MOMENT      : ", unit::M, 15, 33);
    // This pair breaks the 18-column rule: the bottom value lies in column 41, right after the top
    // one, so it cannot be derived from BOTTOM.
    if (solid3d) line(" PLASTIC MOMENT YY   : ", unit::M, 40, 41);
  }
}

void elastic(int s) {
  const input_tables& t = INPUT;
  if (t.SECI(s, 10) == 0) {
    echo_line(X5 + " TYPE                : " + " ELASTIC");
  } else {
    echo_line(X5 + " TYPE" + fmt_x(16) + ": " + " ELASTIC WITH");
    echo_line(X5 + X5 + fmt_x(16) + fmt_x(2) + " SPEC. MOMENT CAPACITY");
  }
  const int code = t.SECI(s, 2);
  auto one = [&](const dim& d) { value(d.lbl, unit::L, t.SECA(s, d.col)); };
  if (t.SECI(s, 3) == 0) {
    // The range test keeps a null text away from type_line. A code outside 0 to 5 gets no type or
    // dimension lines, but its material lines are still written.
    if (code >= 0 && code <= 4) {
      type_line(elastic_type_text(code));
      if (code == 0) one(D_EQ);
      if (code == 1) { one(D_EXT); one(D_INT); }
      if (code == 2) for (const dim& d : {D_EQ, D_EW, D_ED, D_IW, D_ID}) one(d);
      if (code == 3 || code == 4) for (const dim& d : {D_EQ, D_EW, D_ED, D_FT, D_WT}) one(d);
    } else if (code == 5) {
      const int family = t.SECI(s, 5);
      type_line(aisc_type_text(family));
      echo_line(X5 + " AISC SECTION NAME   : " + first32(t.SECAIS(s)));
      // Both choices print column 1; SECI(s, 7) only decides whether it is called an external or
      // an equivalent diameter.
      one(t.SECI(s, 7) != 0 ? D_EXT : D_EQ);
      // Family 12 (PIPE) takes the pipe dimensions, while 11 (HSS) is still described by width,
      // depth, flange and web. aisc_lines makes the same split for nonlinear sections.
      if (family > 11) {
        one(D_INT);
        value(" THICKNESS           : ", unit::L, t.SECA(s, 37));
      } else {
        for (const dim& d : {D_EW, D_ED, D_FT, D_WT}) one(d);
      }
    }
    elastic_materials(s, false);
    return;
  }
  // Tapered: top and bottom of every dimension.
  type_line(code >= 0 && code <= 3 ? elastic_type_text(code) : elastic_type_text(4));
  // The heading for the paired columns that two_values writes below it.
  echo_line(X5 + " TAPERED SECTION       " + "         TOP                  BOTTOM");
  auto two = [&](const dim& d) {
    // An external width, for example, takes its top value from column 3 and its bottom value from
    // column 21.
    two_values(d.lbl, unit::L, t.SECA(s, d.col), t.SECA(s, d.col + BOTTOM));
  };
  if (code == 0) two(D_EQ);
  else if (code == 1) { two(D_EXT); two(D_INT); }
  else if (code == 2) for (const dim& d : {D_EQ, D_EW, D_ED, D_IW, D_ID}) two(d);
  else for (const dim& d : {D_EQ, D_EW, D_ED, D_FT, D_WT}) two(d);
  elastic_materials(s, true);
}

// --- Nonlinear sections -----------------------------------------------------

double secb(int s, int c) { return INPUT.SECB(s, c); }
void b_len(int s, const char* lbl, int c) { value(lbl, unit::L, secb(s, c)); }
void b_str(int s, const char* lbl, int c) { value(lbl, unit::S, secb(s, c)); }
// The equivalent diameter comes from SECA even for a nonlinear section, whose other dimensions are
// in SECB.
void eq_diameter(int s) { value(" EQUIVALENT DIAMETER : ", unit::L, INPUT.SECA(s, 1)); }
// In SECB the web thickness is column 6 and the flange thickness column 7, against 8 and 7 in
// SECA. The D_ constants must not be used with SECB.
void i_h_lines(int s) {
  b_len(s, " EXTERNAL WIDTH      : ", 1);
  b_len(s, " EXTERNAL DEPTH      : ", 2);
  b_len(s, " FLANGE THICKNESS    : ", 7);
  b_len(s, " WEB THICKNESS       : ", 6);
}
void pipe_lines(int s) {
  b_len(s, " DIAMETER STEEL      : ", 10);
  b_len(s, " THICKNESS STEEL     : ", 11);
}
// AISC steel section: pipe dimensions for the pipe families, else I/H.
void aisc_lines(int s) {
  if (INPUT.ISEC(s, 4) > 11)
    pipe_lines(s);
  else
    i_h_lines(s);
}

// Writes the type line and the outer geometry. Concrete strength, casing, steel and reinforcement
// follow from nonlinear, which calls this first. A type outside 1 to 10 writes nothing here.
void shape(int s, int type) {
  const input_tables& t = INPUT;
  switch (type) {
    case 1:
      type_line(" RECTANGULAR CONCRETE PILE  ");
      eq_diameter(s);
      b_len(s, " EXTERNAL WIDTH      : ", 1);
      b_len(s, " EXTERNAL DEPTH      : ", 2);
      break;
    case 2:
      type_line(" ROUND CONCRETE SHAFT       ");
      b_len(s, " EXTERNAL DIAMETER   : ", 3);
      break;
    case 3:
      type_line(" ROUND CONC. SHAFT, CASING (AND STEEL SECTION)");
      b_len(s, " CONCRETE DIAMETER   : ", 3);
      break;
    case 4:
      type_line(" ROUND PRESTRESSED PILE     ");
      b_len(s, " EXTERNAL DIAMETER   : ", 3);
      b_len(s, " VOID DIAMETER       : ", 4);
      break;
    case 5:
      type_line(" SQUARE PRESTRESSED PILE    ");
      eq_diameter(s);
      b_len(s, " EXTERNAL WIDTH      : ", 1);
      b_len(s, " CORNER CHAMFER      : ", 5);
      b_len(s, " VOID DIAMETER       : ", 4);
      break;
    case 6:
      type_line(" OCTOGONAL PRESTRESSED PILE ");
      eq_diameter(s);
      b_len(s, " EXTERNAL WIDTH      : ", 1);
      b_len(s, " VOID DIAMETER       : ", 4);
      break;
    case 7:
      type_line(" STEEL PIPE PILE            ");
      pipe_lines(s);
      break;
    case 8:
      type_line(t.ISEC(s, 3) == 0 ? " STEEL I SECTION PILE       " : " STEEL H SECTION PILE       ");
      eq_diameter(s);
      i_h_lines(s);
      break;
    case 9:
      type_line(" STEEL AISC SECTION PILE    ");
      echo_line(X5 + " AISC SECTION NAME   : " + first32(t.SECEMB(s)));
      if (t.ISEC(s, 30) == 0) eq_diameter(s);
      aisc_lines(s);
      break;
    // The diameter and modulus of this type are written at the end of nonlinear.
    case 10: type_line(" USER DEFINED EI            "); break;
    default: break;
  }
}

// Casing and embedded steel section of a type-3 shaft.
void casing_and_steel(int s) {
  const input_tables& t = INPUT;
  // A casing needs both a diameter and a thickness above zero. A diameter of 24 with a thickness
  // of 0 is reported as NO CASING, and its ES and FY are not shown.
  if (secb(s, 8) > 0.0 && secb(s, 9) > 0.0) {
    b_len(s, " DIAMETER CASING     : ", 8);
    b_len(s, " THICKNESS CASING    : ", 9);
    b_str(s, " ES CASING           : ", 13);
    b_str(s, " FY CASING           : ", 14);
  } else {
    echo_line(X5 + " DIAMETER CASING     : NO CASING");
  }
  // The steel dimensions are in the same SECB columns as those of the plain steel piles, types 7
  // to 9, so the same helpers print them. The ES and FY of this steel come later, from nonlinear.
  switch (t.ISEC(s, 2)) {
    case 0: text_line(" EMBEDDED STEEL SECT : NONE"); break;
    case 1:
      text_line(" EMBEDDED STEEL SECT : PIPE");
      pipe_lines(s);
      break;
    case 2:
      if (t.ISEC(s, 3) == 0) text_line(" EMBEDDED STEEL SECT : I   ");
      if (t.ISEC(s, 3) == 1) text_line(" EMBEDDED STEEL SECT : H   ");
      i_h_lines(s);
      break;
    case 3:
      text_line(" EMBEDDED STEEL SECT : AISC");
      echo_line(X5 + " AISC SECTION NAME   : " + first32(t.SECEMB(s)));
      aisc_lines(s);
      break;
    default: break;
  }
}

// Bar or strand list: the common layouts give coordinates, the manual one
// area, diameter and coordinates of each.
void bar_list(int n, bool manual, const char* heading_c, const char* heading_m, const char* item,
              int gap, const ftable<double, 2>& area, const ftable<double, 2>& diam,
              const ftable<double, 3>& coord, int s) {
  // n must stay within the bar dimension of the tables; both callers cap it at MXREB.
  const std::string ls = " " + label(UNITS.UNLNS2);
  put(X5 + (manual ? heading_m : heading_c));
  if (manual) {
    WRBLNK(LUECHO, 6);
    put(ls + "^2");
    WRBLNK(LUECHO, 12);
    put(ls);
    // With a unit text of 3 characters these 13 blanks make 16 columns, the pitch of the values
    // below: a 13-column field and 3 blanks.
    WRBLNK(LUECHO, 13);
    put(ls);
    WRBLNK(LUECHO, 13);
    put(ls);
  } else {
    WRBLNK(LUECHO, 7);
    put(ls);
    WRBLNK(LUECHO, 13);
    put(ls);
  }
  WREOL(LUECHO);
  for (int j = 1; j <= n; ++j) {
    // gap evens out the two item names: " - REBAR " has 9 characters and takes 7, " - STRAND " has
    // 10 and takes 6. Both prefixes come to 23 columns, the width of the ordinary value labels.
    put(X5 + item + fmt_i(4, j) + fmt_x(gap) + " : ");
    if (manual) {
      WRREAL(LUECHO, 13, 5, CVM2MM2(area(s, j)));
      WRBLNK(LUECHO, 3);
      WRREAL(LUECHO, 13, 5, CVM2MM(diam(s, j)));
      WRBLNK(LUECHO, 3);
    }
    // The middle index of coord selects the coordinate, 1 or 2, and the last one the bar.
    WRREAL(LUECHO, 13, 5, CVM2MM(coord(s, 1, j)));
    WRBLNK(LUECHO, 3);
    WRREAL(LUECHO, 13, 5, CVM2MM(coord(s, 2, j)));
    WREOL(LUECHO);
  }
}

// Code 1 is the one word that differs: the caller passes RECTANGULAR for bars and SQUARE for
// strands.
const char* layout_word(int code, const char* second) {
  switch (code) {
    case 0: return " CIRCULAR    ";
    case 1: return second;
    case 2: return " MANUAL      ";
    default: return nullptr;
  }
}

void reinforcement(int s) {
  const input_tables& t = INPUT;
  const int nbar = t.ISEC(s, 10), lay = t.ISEC(s, 7);
  if (nbar > 0) {
    integer(" NUMBER REBARS       : ", nbar);
    // Layouts 0 and 1 have one diameter, area and cover for all bars. In a manual layout the
    // diameter and area belong to each bar, so bar_list prints them instead.
    if (lay < 2) {
      b_len(s, " DIAMETER REINF.     : ", 18);
      value(" AREA REINFORCEMENT  : ", unit::A, secb(s, 17));
    }
    b_str(s, " ES REINFORCEMENT    : ", 20);
    b_str(s, " FY REINFORCEMENT    : ", 21);
    word(" REINF. LAYOUT       : ", layout_word(lay, " RECTANGULAR "));
    if (lay < 2) b_len(s, " COVER               : ", 19);
    // The cap applies to the list alone; the count line above still shows the full number given in
    // the input.
    bar_list(std::min(nbar, MXREB), lay >= 2, " REINF. COORDS       : ", " REINF. A , D, COORDS: ",
             " - REBAR ", 7, t.REBA, t.REBD, t.REBC, s);
  }
  // Outside the test on purpose of layout: the modulus is written even for a section without bars.
  value(" EQ. YOUNG MODULUS   : ", unit::S, t.SECA(s, 17));
}

void confinement(int s, int type) {
  const input_tables& t = INPUT;
  text_line(" CONFINED SECTION      ");
  // A round shaft (type 2) is described by its spiral or hoops; the rectangular pile, the other
  // type that gets here, by its legs in two directions.
  if (type == 2) {
    const int k = t.ISEC(s, 12);
    word(" TRANSV. REINF. TYPE : ", k == 0 ? " SPIRAL      " : k == 1 ? " HOOP        " : nullptr);
    integer(" NUMBER TR. REBARS   : ", t.ISEC(s, 15));
  } else {
    integer(" NUMBER LEGS Y       : ", t.ISEC(s, 16));
    integer(" NUMBER LEGS Z       : ", t.ISEC(s, 17));
  }
  b_len(s, " DIAMETER TR. REINF. : ", 23);
  value(" AREA TRANSV. REINF. : ", unit::A, secb(s, 22));
  b_len(s, " SPACING TR. REINF.  : ", 24);
  b_str(s, " FY TRANSV. REINF.   : ", 25);
  if (t.ISEC(s, 33) > 0) {
    text_line(" USE STRAIN HARDENING MODEL ");
    value(" ESH                 : ", unit::N, secb(s, 34));
    value(" ESU                 : ", unit::N, secb(s, 35));
    // Column 36 holds FU/FY here but the initial prestressing force in strands. The two uses do
    // not meet, because confinement is called for types 1 and 2 and strands for types 4 to 6.
    value(" FU/FY               : ", unit::N, secb(s, 36));
  }
}

const char* strand_text(int code) {
  switch (code) {
    case 1: return " GRADE 250 LO-LAX      ";
    case 2: return " GRADE 270 LO-LAX      ";
    case 3: return " GRADE 300 LO-LAX      ";
    case 4: return " SMOOTH 145            ";
    case 5: return " SMOOTH 160            ";
    case 6: return " DEFORMED 150          ";
    case 7: return " DEFORMED 157          ";
    case 8: return " DEFORMED 160          ";
    case 9: return " CARBON FIBER COMPOSITE CABLE(CFCC)";
    default: return " USER-DEFINED          ";
  }
}

// Follows the pattern of reinforcement: shared diameter, area and cover for layouts below 2,
// values per strand otherwise, and the modulus line even when there are no strands.
void strands(int s) {
  const input_tables& t = INPUT;
  const int n = t.ISEC(s, 22), lay = t.ISEC(s, 20);
  if (n > 0) {
    integer(" NUMBER STRANDS      : ", n);
    if (lay < 2) {
      b_len(s, " DIAMETER STRAND     : ", 27);
      value(" AREA STRAND         : ", unit::A, secb(s, 26));
    }
    word(" STRAND TYPE         : ", strand_text(t.ISEC(s, 18)));
    b_str(s, " FU STRAND           : ", 29);
    b_str(s, " ES STRAND           : ", 38);
    // Forces are converted like the other force values, while the loss fraction on the next line
    // is a plain ratio and stays as given.
    value(" INITIAL PRESS. FORCE: ", unit::F, secb(s, 36));
    value(" FRACT. PRESS. LOSSES: ", unit::N, secb(s, 37));
    value(" FORCE AFTER LOSSES  : ", unit::F, secb(s, 30));
    word(" STRAND LAYOUT       : ", layout_word(lay, " SQUARE      "));
    if (lay < 2) b_len(s, " COVER               : ", 28);
    bar_list(std::min(n, MXREB), lay >= 2, " STRAND COORDS       : ", " STRAND A , D, COORDS: ",
             " - STRAND ", 6, t.STRA, t.STRD, t.STRC, s);
  }
  value(" EQ. YOUNG MODULUS   : ", unit::S, t.SECA(s, 17));
}

void nonlinear(int s) {
  const input_tables& t = INPUT;
  const int type = t.ISEC(s, 1);
  echo_line(X5 + " TYPE                : " + " NONLINEAR");
  shape(s, type);
  // Types 1 to 6 are the concrete sections; the steel types 7 to 9 and the user-defined type 10
  // have no concrete strength to show.
  if (type >= 1 && type <= 6) b_str(s, " CONCRETE FC         : ", 12);
  if (type == 3) casing_and_steel(s);
  // A type-3 shaft shows these steel properties only when it has an embedded section. Its casing
  // has its own ES and FY, in columns 13 and 14.
  if (type == 7 || type == 8 || type == 9 || (type == 3 && t.ISEC(s, 2) > 0)) {
    b_str(s, " ES STEEL            : ", 15);
    b_str(s, " FY STEEL            : ", 16);
  }
  if (type >= 1 && type <= 3) reinforcement(s);
  if ((type == 1 || type == 2) && t.ISEC(s, 11) > 0) confinement(s, type);
  if (type >= 4 && type <= 6) strands(s);
  if (type == 10) {
    eq_diameter(s);
    // The modulus is shown when at least one bending direction in use has no set number. With set
    // 4 in ISEC(s, 28) and 0 in ISEC(s, 29), a 3-D model prints it and a 2-D model does not, since
    // the second number counts only in 3-D.
    if (t.ISEC(s, 28) == 0 || (OPT.NDIM == 3 && t.ISEC(s, 29) == 0))
      value(" YOUNG MODULUS       : ", unit::S, t.SECA(s, 17));
  }
}

}  // namespace

// Cross-section details of Table E, for every cross section in order. Reads
// the cross-section input (internal units), shown in display units; writes
// only the echo file.
void echo_cross_section_details() {
  const input_tables& t = INPUT;
  echo_blank(1);
  echo_line(X5 + "* PILE CROSS SECTIONS *");
  // Section numbers start at 1, as in the input tables. With no sections only the title is
  // written.
  for (int s = 1; s <= t.NSECT; ++s) {
    echo_blank(1);
    echo_line(X5 + " CROSS SECTION       : " + fmt_i(5, s));
    echo_line(X5 + " SECTION NAME        : " + first32(t.SECNAM(s)));
    // Selects the tables that describe the section: elastic works from SECI and SECA, nonlinear
    // mainly from ISEC and SECB.
    if (t.SECI(s, 4) == 0)
      elastic(s);
    else
      nonlinear(s);
  }
}

}  // namespace karvo
