// Pile cross sections of the input data file (section 10): elastic sections,
// constant or tapered, and nonlinear sections with their reinforcement.
#include "model/input.h"
#include "model/status.h"
#include "runctl/readin_parts.h"

namespace karvo {

namespace {

constexpr int NTOP = 18;  // columns of the top values of SECA; the bottom ones follow
constexpr int COL_DIA = 1, COL_DIA_BOT = 19;  // diameter at the top and at the bottom
constexpr int COL_PER = 38, COL_PER_BOT = 39;  // perimeter at the top and at the bottom

// Every soil resistance and the reductions for closely spaced piles scale
// with the pile diameter: the top diameter of a section must be positive. A
// tapered section may narrow to a point (the diameter lookups then take the
// last section's), never below.
void check_diameter(free_reader& in, int s, bool bottom) {
  const double& d = INPUT.SECA(s, bottom ? COL_DIA_BOT : COL_DIA);
  if (bottom ? d < 0.0 : !(d > 0.0))
    in.fail(ST_INPUT_MEANINGLESS,
            bottom ? "THE BOTTOM DIAMETER OF A TAPERED SECTION CANNOT BE NEGATIVE"
                   : "THE DIAMETER OF A PILE SECTION MUST BE POSITIVE",
            in.written(d));
}

// The shaft friction of a section acts on its perimeter: a negative one has
// no meaning. A top perimeter of zero is refused later, where an axial or
// torque curve is generated from the section (check_perimeters); a tapered
// section may narrow to none at its bottom, as its diameter may.
void check_perimeter(readin_state& st, int s, bool bottom) {
  const double& per = INPUT.SECA(s, bottom ? COL_PER_BOT : COL_PER);
  if (per < 0.0) st.in.fail(ST_INPUT_MEANINGLESS, "THE PERIMETER OF A PILE SECTION CANNOT BE NEGATIVE", st.in.written(per));
  if (!bottom) st.keep(s, per);
}

void clear_sections(int nsect) {
  input_tables& t = INPUT;
  for (int s = 1; s <= nsect; ++s) {
    for (int c = 1; c <= 43; ++c) t.SECA(s, c) = 0.0;
    for (int c = 1; c <= 38; ++c) t.SECB(s, c) = 0.0;
    for (int j = 1; j <= MXREB; ++j) {
      t.IREB(s, j) = 0;
      t.REBA(s, j) = t.REBD(s, j) = t.REBC(s, 1, j) = t.REBC(s, 2, j) = 0.0;
      t.ISTR(s, j) = 0;
      t.STRA(s, j) = t.STRD(s, j) = t.STRC(s, 1, j) = t.STRC(s, 2, j) = 0.0;
      t.SECLST(s, j) = 0.0;
    }
  }
}

void read_elastic(readin_state& st, int s) {
  free_reader& in = st.in;
  input_tables& t = INPUT;
  in.begin("TOP DIMENSIONS");
  for (int c = 1; c <= 8; ++c) in.get(t.SECA(s, c));
  check_diameter(in, s, false);
  in.begin("TOP STIFFNESS");
  for (int c = 9; c <= 18; ++c) in.get(t.SECA(s, c));
  in.get(t.SECA(s, 38));
  in.get(t.SECI(s, 10));
  in.get(t.SECA(s, 40));
  in.get(t.SECA(s, 42));
  in.get(t.SECI(s, 3));
  check_perimeter(st, s, false);
  if (t.SECI(s, 3) > 0) {  // tapered: the bottom values are given
    in.begin("BOTTOM DIMENSIONS");
    for (int c = 19; c <= 26; ++c) in.get(t.SECA(s, c));
    check_diameter(in, s, true);
    in.begin("BOTTOM STIFFNESS");
    for (int c = 27; c <= 36; ++c) in.get(t.SECA(s, c));
    in.get(t.SECA(s, 39));
    in.get(t.SECA(s, 41));
    in.get(t.SECA(s, 43));
    check_perimeter(st, s, true);
  } else {  // constant: the bottom takes the top values
    for (int k = 1; k <= NTOP; ++k) t.SECA(s, NTOP + k) = t.SECA(s, k);
    t.SECA(s, 39) = t.SECA(s, 38);
    t.SECA(s, 41) = t.SECA(s, 40);
    t.SECA(s, 43) = t.SECA(s, 42);
  }
  in.record("AISC DATA", t.SECI(s, 5), t.SECI(s, 6), t.SECA(s, 37), t.SECI(s, 7), t.SECI(s, 8),
            t.SECI(s, 9));
  in.record("AISC NAME", t.SECAIS(s));
}

// Rebars or strands: area, coordinates y and z, diameter.
void read_bars(free_reader& in, int s, int n, const char* item, ftable<int, 2>& id, ftable<double, 2>& area,
               ftable<double, 3>& yz, ftable<double, 2>& dia) {
  for (int j = 1; j <= n; ++j) {
    in.at2(item, j);
    in.record(item, id(s, j), area(s, j), yz(s, 1, j), yz(s, 2, j), dia(s, j));
  }
}

void read_nonlinear(readin_state& st, int s) {
  free_reader& in = st.in;
  input_tables& t = INPUT;
  in.record("STIFFNESS", t.SECA(s, 1), t.SECA(s, 10), t.SECA(s, 11), t.SECA(s, 12), t.SECA(s, 14),
            t.SECA(s, 15), t.SECA(s, 16), t.SECA(s, 17), t.SECA(s, 38));
  check_diameter(in, s, false);
  check_perimeter(st, s, false);
  // A nonlinear section is never tapered.
  t.SECA(s, 19) = t.SECA(s, 1);
  const int top[] = {10, 11, 12, 14, 15, 16, 17, 38};
  const int bot[] = {28, 29, 30, 32, 33, 34, 35, 39};
  for (int k = 0; k < 8; ++k) t.SECA(s, bot[k]) = t.SECA(s, top[k]);

  in.begin("SHAPE");
  in.get(t.ISEC(s, 1));
  for (int c = 1; c <= 10; ++c) in.get(t.SECB(s, c));
  in.begin("MATERIALS");
  for (int c = 11; c <= 16; ++c) in.get(t.SECB(s, c));
  for (int c = 2; c <= 5; ++c) in.get(t.ISEC(s, c));
  in.record("EMBEDDED STEEL", t.SECEMB(s));
  in.begin("REINFORCEMENT");
  for (int c = 6; c <= 10; ++c) in.get(t.ISEC(s, c));
  for (int c = 17; c <= 21; ++c) in.get(t.SECB(s, c));
  in.get(t.ISEC(s, 11));
  in.begin("TRANSVERSE REINFORCEMENT");
  for (int c = 12; c <= 17; ++c) in.get(t.ISEC(s, c));
  for (int c = 22; c <= 25; ++c) in.get(t.SECB(s, c));
  read_bars(in, s, in.count(t.ISEC(s, 10), MXREB, "REBARS"), "REBAR", t.IREB, t.REBA, t.REBC, t.REBD);
  in.at2(nullptr, 0);
  in.begin("STRANDS");
  for (int c = 18; c <= 22; ++c) in.get(t.ISEC(s, c));
  for (int c = 26; c <= 30; ++c) in.get(t.SECB(s, c));
  read_bars(in, s, in.count(t.ISEC(s, 22), MXREB, "STRANDS"), "STRAND", t.ISTR, t.STRA, t.STRC, t.STRD);
  in.at2(nullptr, 0);
  in.begin("EXTRA LIST HEADER");
  for (int c = 23; c <= 25; ++c) in.get(t.ISEC(s, c));
  in.get(t.SECB(s, 31));
  in.get(t.SECB(s, 32));
  const int nx = in.count(t.ISEC(s, 23), MXREB, "EXTRA LIST VALUES");
  for (int j = 1; j <= nx; ++j) in.record("EXTRA LIST VALUE", t.SECLST(s, j));
  in.begin("HARDENING");
  for (int c = 26; c <= 33; ++c) in.get(t.ISEC(s, c));
  for (int c = 33; c <= 35; ++c) in.get(t.SECB(s, c));
  in.get(t.ISEC(s, 34));
  for (int c = 36; c <= 38; ++c) in.get(t.SECB(s, c));
  in.get(t.ISEC(s, 36));
}

}  // namespace

// Section 10: clears the tables of the sections given, then reads each
// elastic (constant or tapered) or nonlinear section; constant and nonlinear
// sections get their bottom columns from the top ones. Writes the section
// tables of INPUT. Main thread.
void read_cross_sections(readin_state& st) {
  free_reader& in = st.in;
  input_tables& t = INPUT;
  read_heading(st, "PILE CROSS SECTIONS");
  in.record("SECTION COUNT", t.NSECT);
  const int n = in.count(t.NSECT, MXSECT, "CROSS SECTIONS");
  clear_sections(n);
  for (int s = 1; s <= n; ++s) {
    in.at("SECTION", s);
    in.record("NUMBERING", t.SECI(s, 1), t.SECI(s, 1), t.SECI(s, 2), t.SECI(s, 4));
    // Kind 0 is elastic and 1 nonlinear; the moment-curvature sets are
    // numbered for kind 1 only, so another kind would be a nonlinear
    // section without curves.
    if (t.SECI(s, 4) != 0 && t.SECI(s, 4) != 1)
      in.fail(ST_INPUT_OPTION, "THE KIND OF A CROSS SECTION MUST BE 0 (ELASTIC) OR 1 (NONLINEAR)",
              int_text(t.SECI(s, 4)));
    in.record("SECTION NAME", t.SECNAM(s));
    if (t.SECI(s, 4) == 0)
      read_elastic(st, s);
    else
      read_nonlinear(st, s);
  }
}

}  // namespace karvo
