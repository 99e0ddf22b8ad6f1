// Load cases and load combinations of the input data file (sections 4, 5).
#include <cmath>
#include <string>

#include "model/input.h"
#include "model/status.h"
#include "runctl/format_items.h"
#include "runctl/readin_parts.h"

namespace karvo {

namespace {

// Integer controls of a case or combination: loading code 1 static or
// 0 cyclic, and a cyclic loading needs at least one cycle.
void check_loading(free_reader& in, int loading, int cycles) {
  if (loading != 0 && loading != 1)
    in.fail(ST_INPUT_OPTION, "LOADING CODE MUST BE 0 (CYCLIC) OR 1 (STATIC)", int_text(loading));
  if (loading == 0 && cycles < 1)
    in.fail(ST_INPUT_OPTION, "A CYCLIC LOADING NEEDS AT LEAST 1 CYCLE", int_text(cycles));
}

// A real as message text (the free-format item without its leading blanks).
std::string real_text(double x) {
  const std::string s = list_real(x);
  const std::size_t a = s.find_first_not_of(' ');
  return a == std::string::npos ? s : s.substr(a);
}

// Load stepping of a case or combination that can end: finite increments
// with 0 < smallest <= first, and at least one cap iteration per step.
void check_stepping(free_reader& in, double first, double smallest, int maxcap) {
  // (The reader takes no value that is not finite; the test keeps it so.)
  if (!std::isfinite(first) || !std::isfinite(smallest) || !(smallest > 0.0 && smallest <= first))
    in.fail(ST_INPUT_STEP_ORDER, "LOAD INCREMENTS MUST SATISFY 0 < MINIMUM <= FIRST",
            real_text(first) + " " + real_text(smallest));
  if (maxcap < 1)
    in.fail(ST_INPUT_CAP_ITERATIONS, "AT LEAST 1 CAP ITERATION PER LOAD STEP IS NEEDED", int_text(maxcap));
}

// Control values that close the factor list of a stiffness estimation.
constexpr int NCTL = 12;

// Target option of a stiffness estimation (estimation option 11 or more):
// its first control value, truncated, is 1 (target deflection) or 0 (total
// applied load). nf values in the list; p1 the first control value.
void check_target_mode(free_reader& in, int kest, int nf, double p1) {
  if (kest < 11 || nf <= NCTL) return;
  const double m = std::trunc(p1);
  if (m != 0.0 && m != 1.0)
    in.fail(ST_INPUT_OPTION, "THE TARGET OPTION OF A STIFFNESS ESTIMATION MUST BE 0 OR 1", real_text(p1));
}

// Distributed-load or soil-movement entries of case i. Their pile groups
// (columns 3 and 4: none above the number of groups) and sets (columns 6 and
// 7) are checked once the groups and sets are read.
void read_entries(readin_state& st, int i, int n, ftable<int, 3>& ient, ftable<double, 3>& rent,
                  const char* item, ref_kind sets) {
  free_reader& in = st.in;
  for (int e = 1; e <= n; ++e) {
    in.at2("ENTRY", e);
    in.record(item, ient(i, e, 1), ient(i, e, 2), ient(i, e, 3), ient(i, e, 4), ient(i, e, 5),
              ient(i, e, 6), rent(i, e, 1), ient(i, e, 7), rent(i, e, 2));
    st.defer(ref_kind::pile_group_or_0, ient(i, e, 3));
    st.defer(ref_kind::pile_group_or_0, ient(i, e, 4));
    st.defer(sets, ient(i, e, 6));
    st.defer(sets, ient(i, e, 7));
  }
}

void read_one_case(readin_state& st, int i) {
  free_reader& in = st.in;
  input_tables& t = INPUT;
  in.at("CASE", i);
  in.begin("INTEGER CONTROLS");
  for (int c = 1; c <= 7; ++c) in.get(t.LCICTL(i, c));
  check_loading(in, t.LCICTL(i, 4), t.LCICTL(i, 5));
  in.begin("REAL CONTROLS");
  for (int c = 1; c <= 4; ++c) in.get(t.LCRCTL(i, c));
  check_stepping(in, t.LCRCTL(i, 3), t.LCRCTL(i, 4), t.LCICTL(i, 6));
  in.line80(t.LCNAME(i), "CASE NAME");
  in.begin("LOAD TYPE");
  for (int c = 1; c <= 7; ++c) in.get(t.LCTYPE(i, c));
  in.get(t.LCSPEC(i));
  in.record("CASE OPTIONS", t.LCPRTO(i), t.LCPRTN(i), t.LCSCALE(i), t.LCALTT(i), t.LCATOD(i),
            t.LCATOR(i), t.LCAXVR(i), t.LCSKIP(i), t.LCEIPR(i), t.LCPUSH(i), t.LCNPP(i));
  in.record("SPARE", skip_int);
  in.begin("PRINT SWITCHES");
  for (int c = 1; c <= NPRSW; ++c) in.get(t.LCPRSW(i, c));

  in.record("LOAD COUNT", t.NCLOAD(i));
  const int nl = in.count(t.NCLOAD(i), MXCLD, "LOADS");
  for (int n = 1; n <= nl; ++n) {
    in.at2("LOAD", n);
    in.begin("CONCENTRATED LOAD");
    for (int c = 1; c <= 9; ++c) in.get(t.CLOAD(i, n, c));
  }
  in.at("CASE", i);
  in.record("DISTRIBUTED COUNT", t.NDLOAD(i));
  read_entries(st, i, in.count(t.NDLOAD(i), MXCLD, "DISTRIBUTED-LOAD ENTRIES"), t.IDLOAD, t.RDLOAD,
               "DISTRIBUTED-LOAD ENTRY", ref_kind::dl_set_or_0);
  in.at("CASE", i);
  in.record("LEVEL COUNT", t.NFACT(i));
  const int nf = in.count(t.NFACT(i), MXFACT, "LOAD LEVELS");
  for (int k = 1; k <= nf; ++k) in.record("LOAD LEVEL", t.FACT(i, k));
  check_target_mode(in, t.LCTYPE(i, 2), nf, nf > NCTL ? t.FACT(i, nf - NCTL + 1) : 0.0);
  if (t.LCSPEC(i) == 1) {
    in.begin("SPECIFIED POINT CHOICES");
    for (int c = 1; c <= 6; ++c) in.get(t.ISPEC(i, c));
    for (int c = 1; c <= 6; ++c)
      if (t.ISPEC(i, c) != 0 && t.ISPEC(i, c) != 1)
        in.fail(ST_INPUT_OPTION, "A SPECIFIED-POINT CHOICE MUST BE 0 (DISPLACEMENT) OR 1 (LOAD)",
                int_text(t.ISPEC(i, c)));
    in.begin("SPECIFIED POINT FIRST VALUES");
    for (int c = 1; c <= 6; ++c) in.get(t.SPECV(i, c));
    in.begin("SPECIFIED POINT SECOND VALUES");
    for (int c = 7; c <= 12; ++c) in.get(t.SPECV(i, c));
    in.begin("SPECIFIED POINT COORDINATES");
    for (int c = 13; c <= 15; ++c) in.get(t.SPECV(i, c));
  }
  in.record("PUSHOVER COUNT", t.LCNPP(i));
  if (t.LCTYPE(i, 2) != 0 && t.LCPUSH(i) > 0)
    in.fail(ST_INPUT_PLAN_MIX, "A CASE WITH AN ESTIMATION OPTION CANNOT HAVE PUSHOVER POINTS",
            int_text(t.LCTYPE(i, 2)) + " " + int_text(t.LCPUSH(i)));
  const int np = in.count(t.LCNPP(i), MXFACT, "PUSHOVER FACTORS");
  if (np > 0) {
    for (int k = 1; k <= np; ++k) in.record("PUSHOVER FACTOR", t.PFACT(i, k));
    in.begin("PUSHOVER HOLDS");
    for (int c = 1; c <= 8; ++c) in.get(t.IPHOLD(i, c));
  }
  in.record("MOVEMENT COUNT", t.NSMOVE(i));
  read_entries(st, i, in.count(t.NSMOVE(i), MXCLD, "SOIL-MOVEMENT ENTRIES"), t.ISMOVE, t.RSMOVE,
               "SOIL-MOVEMENT ENTRY", ref_kind::sm_set_or_0);
}

void read_one_combination(readin_state& st, int b) {
  free_reader& in = st.in;
  input_tables& t = INPUT;
  in.at("COMBINATION", b);
  in.begin("INTEGER CONTROLS");
  for (int c = 1; c <= 7; ++c) in.get(t.CBICTL(b, c));
  check_loading(in, t.CBICTL(b, 4), t.CBICTL(b, 5));
  in.begin("REAL CONTROLS");
  for (int c = 1; c <= 4; ++c) in.get(t.CBRCTL(b, c));
  check_stepping(in, t.CBRCTL(b, 3), t.CBRCTL(b, 4), t.CBICTL(b, 6));
  in.line80(t.CBNAME(b), "COMBINATION NAME");
  in.record("FACTORS", t.CBRF(b, 1), t.CBRF(b, 2), t.NCBMEM(b));
  // The options record: the eight fields listed.
  in.record("COMBINATION OPTIONS", t.CBIPRT(b, 1), t.CBIPRT(b, 2), t.CBIPRT(b, 3), t.CBATOD(b),
            t.CBATOR(b), t.CBAXVR(b), t.CBSKIP(b), t.CBEIPR(b));
  in.record("SPARE", skip_int);
  in.begin("PRINT SWITCHES");
  for (int c = 1; c <= NPRSW; ++c) in.get(t.CBPRSW(b, c));
  in.record("MEMBER COUNT", t.NCBMEM(b));
  const int nm = in.count(t.NCBMEM(b), MXCBM, "MEMBERS");
  for (int m = 1; m <= nm; ++m) {
    in.at2("MEMBER", m);
    in.record("MEMBER", t.CBCASE(b, m), t.CBFACT(b, m));
    if (t.CBCASE(b, m) < 1 || t.CBCASE(b, m) > t.NLCASE)
      in.fail(ST_INPUT_REFERENCE, "NO SUCH LOAD CASE (THERE ARE " + int_text(t.NLCASE > 0 ? t.NLCASE : 0) + ")",
              int_text(t.CBCASE(b, m)));
  }
}

}  // namespace

// Section 4: the case header, the envelope switches and every case with its
// controls, loads, load levels, specified point, pushover factors and
// movement entries. Writes the case tables of INPUT; every count is checked
// against its table before the records it governs. Main thread.
void read_cases(readin_state& st) {
  free_reader& in = st.in;
  input_tables& t = INPUT;
  read_heading(st, "LOAD CASES");
  in.record("CASE HEADER", t.NLCASE, t.KENVC, t.KPRENC, t.NPRENC, skip_int);
  const int n = in.count(t.NLCASE, MXCASE, "LOAD CASES");
  if (t.KENVC > 0) {
    in.begin("CASE ENVELOPE SWITCHES");
    for (int c = 1; c <= NPRSW; ++c) in.get(t.PSWENC(c));
  }
  for (int i = 1; i <= n; ++i) read_one_case(st, i);
}

// Section 5: the combination header, envelope switches and every
// combination with its members; a member must name a case of section 4.
// Writes the combination tables of INPUT. Main thread.
void read_combinations(readin_state& st) {
  free_reader& in = st.in;
  input_tables& t = INPUT;
  read_heading(st, "LOAD COMBINATIONS");
  in.record("COMBINATION HEADER", t.NLCOMB, t.KENVB, t.KPRENB, t.NPRENB, skip_int);
  const int n = in.count(t.NLCOMB, MXCOMB, "LOAD COMBINATIONS");
  if (t.KENVB > 0) {
    in.begin("COMBINATION ENVELOPE SWITCHES");
    for (int c = 1; c <= NPRSW; ++c) in.get(t.PSWENB(c));
  }
  for (int b = 1; b <= n; ++b) read_one_combination(st, b);
}

}  // namespace karvo
