// Load cases and load combinations of the input data file (sections 4, 5).
#include <cmath>
#include <string>
#include <vector>

#include "model/input.h"
#include "model/options.h"
#include "model/status.h"
#include "runctl/format_items.h"
#include "runctl/readin_parts.h"
#include "runctl/unitconv.h"

namespace karvo {

namespace {

// Integer controls of a case or combination: loading code 1 static or
// 0 cyclic, and a cyclic loading needs at least one cycle.
void check_loading(free_reader& in, const int& loading, const int& cycles) {
  if (loading != 0 && loading != 1)
    in.fail(ST_INPUT_OPTION, "LOADING CODE MUST BE 0 (CYCLIC) OR 1 (STATIC)", in.written(loading));
  if (loading == 0 && cycles < 1)
    in.fail(ST_INPUT_OPTION, "A CYCLIC LOADING NEEDS AT LEAST 1 CYCLE", in.written(cycles));
}

// Iteration limits of a case or combination (integer controls 6 and 7): a
// step needs at least one cap iteration and a pile solution at least one
// pass; above MAX_ITERATIONS a limit only lets a run that cannot converge go
// on without end (the cap limit plus one must not overflow either).
void check_iteration_limits(free_reader& in, const int& maxcap, const int& maxllp) {
  if (maxcap < 1)
    in.fail(ST_INPUT_ITERATION_LIMIT, "AT LEAST 1 CAP ITERATION PER LOAD STEP IS NEEDED", in.written(maxcap));
  if (maxcap > MAX_ITERATIONS)
    in.fail(ST_INPUT_ITERATION_LIMIT,
            "AT MOST " + int_text(MAX_ITERATIONS) + " CAP ITERATIONS PER LOAD STEP ARE ALLOWED", in.written(maxcap));
  if (maxllp < 1 || maxllp > MAX_ITERATIONS)
    in.fail(ST_INPUT_ITERATION_LIMIT,
            "THE PILE ITERATION LIMIT MUST LIE IN 1 TO " + int_text(MAX_ITERATIONS), in.written(maxllp));
}

// Load stepping of a case or combination that can end: finite increments
// with 0 < smallest <= first, neither below MIN_LOAD_INCREMENT (the load
// fraction grows by the current increment, which only halves: the smallest
// one bounds the number of steps). The cap tolerance is relative (increment
// over total displacement): at 1 or more any second iteration passes. No
// change of a displacement is below zero, so a negative tolerance of the cap
// can never be met, and zero is a tolerance of its own (the cap test is not
// strict). The pile deflections close when every change is strictly below
// their tolerance: at zero or below no pile solution ever closes.
void check_stepping(free_reader& in, const double& tolcap, const double& tolllp, const double& first,
                    const double& smallest) {
  // (The reader takes no value that is not finite; the test keeps it so.)
  if (!std::isfinite(first) || !std::isfinite(smallest) || !(smallest > 0.0 && smallest <= first))
    in.fail(ST_INPUT_STEP_ORDER, "LOAD INCREMENTS MUST SATISFY 0 < MINIMUM <= FIRST",
            in.written(first) + " " + in.written(smallest));
  if (first < MIN_LOAD_INCREMENT)
    in.fail(ST_INPUT_STEP_SIZE,
            "THE FIRST LOAD INCREMENT MUST BE AT LEAST " + std::string(MIN_LOAD_INCREMENT_TEXT) + " OF THE LOAD",
            in.written(first));
  if (smallest < MIN_LOAD_INCREMENT)
    in.fail(ST_INPUT_STEP_SIZE,
            "THE MINIMUM LOAD INCREMENT MUST BE AT LEAST " + std::string(MIN_LOAD_INCREMENT_TEXT) + " OF THE LOAD",
            in.written(smallest));
  if (!(tolcap < 1.0))
    in.fail(ST_INPUT_TOLERANCE, "THE RELATIVE TOLERANCE OF THE CAP MOVEMENT MUST BE BELOW 1", in.written(tolcap));
  if (tolcap < 0.0)
    in.fail(ST_INPUT_TOLERANCE, "THE TOLERANCE OF THE CAP MOVEMENT CANNOT BE NEGATIVE", in.written(tolcap));
  if (!(tolllp > 0.0))
    in.fail(ST_INPUT_TOLERANCE, "THE TOLERANCE OF THE PILE DEFLECTIONS MUST BE POSITIVE", in.written(tolllp));
}

// The absolute tolerances of the cap deflection and rotation, read always
// and used when the alternative-tolerance switch is 1: then a negative one
// can never be met.
void check_alternative_tolerances(free_reader& in, int kaltol, const double& toldsp, const double& tolrot) {
  if (kaltol != 1) return;
  if (toldsp < 0.0)
    in.fail(ST_INPUT_TOLERANCE, "THE ALTERNATIVE TOLERANCE OF THE CAP DEFLECTION CANNOT BE NEGATIVE",
            in.written(toldsp));
  if (tolrot < 0.0)
    in.fail(ST_INPUT_TOLERANCE, "THE ALTERNATIVE TOLERANCE OF THE CAP ROTATION CANNOT BE NEGATIVE",
            in.written(tolrot));
}

// Option 9 of a case or combination: with nonlinear bending the pile
// solution takes the bending stiffness from the deflections of the previous
// pass (1) or of the pass just solved (0); any other value would leave the
// stiffness of the first pass in force for the whole case, unannounced.
void check_previous_stiffness(free_reader& in, int keiprv) {
  if (keiprv != 0 && keiprv != 1)
    in.fail(ST_INPUT_OPTION, "THE PREVIOUS-ITERATION BENDING STIFFNESS SWITCH MUST BE 0 OR 1", int_text(keiprv));
}

// Largest component magnitude of the load resultant of case i at the cap
// origin in internal units, with the case scale: the concentrated loads, or
// the loads given at a point for a case given at a point. Coordinates are
// still as read (feet become inches here as the conversion will make them).
// A sum that overflows gives infinity.
double case_resultant(int i) {
  const input_tables& t = INPUT;
  double r[6] = {};
  const auto add = [&r](double px, double py, double pz, double mx, double my, double mz, double x, double y,
                        double z) {
    r[0] += px;
    r[1] += py;
    r[2] += pz;
    r[3] += mx + pz * y - py * z;
    r[4] += my + px * z - pz * x;
    r[5] += mz + py * x - px * y;
  };
  if (t.LCSPEC(i) == 1) {
    // Pairs (displacement, load) of freedoms 1, 2, 6, 3, 5, 4; a load where the choice is 1.
    double p[7] = {};
    const int dof[6] = {1, 2, 6, 3, 5, 4};
    for (int j = 1; j <= 6; ++j)
      if (t.ISPEC(i, j) == 1) p[dof[j - 1]] = t.SPECV(i, 2 * j);
    add(p[1], p[2], p[3], p[4], p[5], p[6], CVFT2IN(t.SPECV(i, 13)), CVFT2IN(t.SPECV(i, 14)),
        CVFT2IN(t.SPECV(i, 15)));
  } else {
    const int nl = t.NCLOAD(i) > 0 ? t.NCLOAD(i) : 0;
    for (int n = 1; n <= nl; ++n) {
      // Columns: 1 vertical, 2 Y, 3 moment Z (2-D) or Z force (3-D), then moments, coordinates.
      const auto c = [&](int k) { return t.CLOAD(i, n, k); };
      if (OPT.NDIM == 2)
        add(c(1), c(2), 0.0, 0.0, 0.0, c(3), CVFT2IN(c(7)), CVFT2IN(c(8)), 0.0);
      else
        add(c(1), c(2), c(4), c(6), c(5), c(3), CVFT2IN(c(7)), CVFT2IN(c(8)), CVFT2IN(c(9)));
    }
  }
  double m = 0.0;
  for (double x : r) m = std::isnan(x) ? HUGE_VAL : std::fmax(m, std::fabs(x));
  return m * std::fabs(t.LCSCALE(i));
}

// Refuses a load resultant (already scaled by every factor that applies)
// beyond MAX_LOAD_RESULTANT. The message shows, as the file writes it and
// with its line, the value of largest magnitude among `values` (the loads,
// coordinates, scale and factors that make the resultant).
void check_resultant(free_reader& in, double r, const char* what, const std::vector<const double*>& values) {
  if (r <= MAX_LOAD_RESULTANT) return;
  const double* largest = nullptr;
  for (const double* v : values)
    if (largest == nullptr || std::fabs(*v) > std::fabs(*largest)) largest = v;
  in.fail(ST_INPUT_LOAD_SIZE,
          std::string("THE RESULTANT OF THE ") + what + " AT THE CAP ORIGIN EXCEEDS " + MAX_LOAD_RESULTANT_TEXT +
              " IN INTERNAL UNITS",
          largest != nullptr ? in.written(*largest) : std::string("AN OVERFLOW"));
}

// The values that make the resultant of case i: its concentrated loads
// (force, moment and coordinate columns) or its point values, and its scale.
std::vector<const double*> case_values(int i) {
  const input_tables& t = INPUT;
  std::vector<const double*> v = {&t.LCSCALE(i)};
  if (t.LCSPEC(i) == 1) {
    for (int c = 1; c <= 15; ++c) v.push_back(&t.SPECV(i, c));
  } else {
    for (int n = 1; n <= t.NCLOAD(i); ++n)
      for (int c = 1; c <= 9; ++c) v.push_back(&t.CLOAD(i, n, c));
  }
  return v;
}

// Control values that close the factor list of a stiffness estimation.
constexpr int NCTL = 12;
constexpr double PERCENT = 100.0;  // the target tolerance is given in percent

// Target option of a stiffness estimation (estimation option 11 or more):
// its first control value, truncated, is 1 (target deflection) or 0 (total
// applied load). In target mode the second value names the degree of
// freedom (1 to 6; in the plane model 1, 2 and the rotation 3 or 6), the
// ninth the relative tolerance in percent (below 100) and the tenth the
// iteration limit (1 to MAX_ITERATIONS), each truncated as the plan takes
// it. P holds the twelve control values P(1)..P(12) of the row of case i.
void check_target_mode(free_reader& in, int kest, int nf, const ftable<double, 2>& fact, int i) {
  if (kest < 11 || nf <= NCTL) return;
  const auto P = [&](int k) -> const double& { return fact(i, nf - NCTL + k); };
  const double m = std::trunc(P(1));
  if (m != 0.0 && m != 1.0)
    in.fail(ST_INPUT_OPTION, "THE TARGET OPTION OF A STIFFNESS ESTIMATION MUST BE 0 OR 1", in.written(P(1)));
  if (m != 1.0) return;
  const double d = std::trunc(P(2));
  const bool plane = OPT.NDIM == 2;
  const bool dof_ok = plane ? (d == 1.0 || d == 2.0 || d == 3.0 || d == 6.0) : (d >= 1.0 && d <= 6.0);
  if (!dof_ok)
    in.fail(ST_INPUT_OPTION,
            plane ? "THE TARGET DEGREE OF FREEDOM OF A PLANE MODEL MUST BE 1, 2, 3 OR 6"
                  : "THE TARGET DEGREE OF FREEDOM MUST BE 1 TO 6",
            in.written(P(2)));
  if (!(P(9) < PERCENT))
    in.fail(ST_INPUT_TOLERANCE, "THE TARGET TOLERANCE MUST BE BELOW 100 %", in.written(P(9)));
  const double n = std::trunc(P(10));
  if (!(n >= 1.0 && n <= MAX_ITERATIONS))
    in.fail(ST_INPUT_ITERATION_LIMIT, "THE TARGET ITERATIONS MUST LIE IN 1 TO " + int_text(MAX_ITERATIONS),
            in.written(P(10)));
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
  check_iteration_limits(in, t.LCICTL(i, 6), t.LCICTL(i, 7));
  in.begin("REAL CONTROLS");
  for (int c = 1; c <= 4; ++c) in.get(t.LCRCTL(i, c));
  check_stepping(in, t.LCRCTL(i, 1), t.LCRCTL(i, 2), t.LCRCTL(i, 3), t.LCRCTL(i, 4));
  in.line80(t.LCNAME(i), "CASE NAME");
  in.begin("LOAD TYPE");
  for (int c = 1; c <= 7; ++c) in.get(t.LCTYPE(i, c));
  in.get(t.LCSPEC(i));
  // A case is given by its concentrated loads (0) or at a point (1); any
  // other code would drop its loads and analyse the cap under none.
  if (t.LCSPEC(i) != 0 && t.LCSPEC(i) != 1)
    in.fail(ST_INPUT_OPTION, "A CASE IS GIVEN BY CONCENTRATED LOADS (0) OR AT A POINT (1)",
            in.written(t.LCSPEC(i)));
  in.record("CASE OPTIONS", t.LCPRTO(i), t.LCPRTN(i), t.LCSCALE(i), t.LCALTT(i), t.LCATOD(i),
            t.LCATOR(i), t.LCAXVR(i), t.LCSKIP(i), t.LCEIPR(i), t.LCPUSH(i), t.LCNPP(i));
  check_alternative_tolerances(in, t.LCALTT(i), t.LCATOD(i), t.LCATOR(i));
  check_previous_stiffness(in, t.LCEIPR(i));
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
  if (t.LCSPEC(i) != 1) check_resultant(in, case_resultant(i), "CONCENTRATED LOADS", case_values(i));
  in.at("CASE", i);
  in.record("DISTRIBUTED COUNT", t.NDLOAD(i));
  read_entries(st, i, in.count(t.NDLOAD(i), MXCLD, "DISTRIBUTED-LOAD ENTRIES"), t.IDLOAD, t.RDLOAD,
               "DISTRIBUTED-LOAD ENTRY", ref_kind::dl_set_or_0);
  in.at("CASE", i);
  in.record("LEVEL COUNT", t.NFACT(i));
  const int nf = in.count(t.NFACT(i), MXFACT, "LOAD LEVELS");
  for (int k = 1; k <= nf; ++k) in.record("LOAD LEVEL", t.FACT(i, k));
  check_target_mode(in, t.LCTYPE(i, 2), nf, t.FACT, i);
  if (t.LCSPEC(i) == 1) {
    in.begin("SPECIFIED POINT CHOICES");
    for (int c = 1; c <= 6; ++c) in.get(t.ISPEC(i, c));
    for (int c = 1; c <= 6; ++c)
      if (t.ISPEC(i, c) != 0 && t.ISPEC(i, c) != 1)
        in.fail(ST_INPUT_OPTION, "A SPECIFIED-POINT CHOICE MUST BE 0 (DISPLACEMENT) OR 1 (LOAD)",
                in.written(t.ISPEC(i, c)));
    in.begin("SPECIFIED POINT FIRST VALUES");
    for (int c = 1; c <= 6; ++c) in.get(t.SPECV(i, c));
    in.begin("SPECIFIED POINT SECOND VALUES");
    for (int c = 7; c <= 12; ++c) in.get(t.SPECV(i, c));
    in.begin("SPECIFIED POINT COORDINATES");
    for (int c = 13; c <= 15; ++c) in.get(t.SPECV(i, c));
    check_resultant(in, case_resultant(i), "LOADS GIVEN AT THE POINT", case_values(i));
  }
  in.record("PUSHOVER COUNT", t.LCNPP(i));
  if (t.LCTYPE(i, 2) != 0 && t.LCPUSH(i) > 0)
    in.fail(ST_INPUT_PLAN_MIX, "A CASE WITH AN ESTIMATION OPTION CANNOT HAVE PUSHOVER POINTS",
            int_text(t.LCTYPE(i, 2)) + " " + int_text(t.LCPUSH(i)));
  const int np = in.count(t.LCNPP(i), MXFACT, "PUSHOVER FACTORS");
  if (np > 0) {
    double fmax = 1.0;
    for (int k = 1; k <= np; ++k) {
      in.record("PUSHOVER FACTOR", t.PFACT(i, k));
      fmax = std::fmax(fmax, std::fabs(t.PFACT(i, k)));
    }
    std::vector<const double*> values = case_values(i);
    for (int k = 1; k <= np; ++k) values.push_back(&t.PFACT(i, k));
    check_resultant(in, case_resultant(i) * fmax, "LOADS TIMES THE LARGEST PUSHOVER FACTOR", values);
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
  check_iteration_limits(in, t.CBICTL(b, 6), t.CBICTL(b, 7));
  in.begin("REAL CONTROLS");
  for (int c = 1; c <= 4; ++c) in.get(t.CBRCTL(b, c));
  check_stepping(in, t.CBRCTL(b, 1), t.CBRCTL(b, 2), t.CBRCTL(b, 3), t.CBRCTL(b, 4));
  in.line80(t.CBNAME(b), "COMBINATION NAME");
  in.record("FACTORS", t.CBRF(b, 1), t.CBRF(b, 2), t.NCBMEM(b));
  // The options record: the eight fields listed.
  in.record("COMBINATION OPTIONS", t.CBIPRT(b, 1), t.CBIPRT(b, 2), t.CBIPRT(b, 3), t.CBATOD(b),
            t.CBATOR(b), t.CBAXVR(b), t.CBSKIP(b), t.CBEIPR(b));
  check_alternative_tolerances(in, t.CBIPRT(b, 3), t.CBATOD(b), t.CBATOR(b));
  check_previous_stiffness(in, t.CBEIPR(b));
  in.record("SPARE", skip_int);
  in.begin("PRINT SWITCHES");
  for (int c = 1; c <= NPRSW; ++c) in.get(t.CBPRSW(b, c));
  in.record("MEMBER COUNT", t.NCBMEM(b));
  const int nm = in.count(t.NCBMEM(b), MXCBM, "MEMBERS");
  double total = 0.0, largest_term = -1.0;
  const double* largest_factor = nullptr;
  for (int m = 1; m <= nm; ++m) {
    in.at2("MEMBER", m);
    in.record("MEMBER", t.CBCASE(b, m), t.CBFACT(b, m));
    if (t.CBCASE(b, m) < 1 || t.CBCASE(b, m) > t.NLCASE)
      in.fail(ST_INPUT_REFERENCE, "NO SUCH LOAD CASE (THERE ARE " + int_text(t.NLCASE > 0 ? t.NLCASE : 0) + ")",
              in.written(t.CBCASE(b, m)));
    // The factored member loads add up to the combination's loads.
    // The factor of the largest member term stands for the members.
    const double term = std::fabs(t.CBFACT(b, m)) * case_resultant(t.CBCASE(b, m));
    if (!(term <= largest_term)) {
      largest_term = term;
      largest_factor = &t.CBFACT(b, m);
    }
    total += term;
    check_resultant(in, total, "FACTORED MEMBER LOADS", {largest_factor});
  }
}

}  // namespace

std::string real_text(double x) {
  const std::string s = list_real(x);
  const std::size_t a = s.find_first_not_of(' ');
  return a == std::string::npos ? s : s.substr(a);
}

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
