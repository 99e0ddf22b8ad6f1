// READIN: the input reader. Reads the input data file into the model in one
// pass, section by section, echoing each section heading to the runtime file.
#include <cctype>
#include <iterator>

#include "model/casestate.h"
#include "model/files.h"
#include "model/input.h"
#include "model/options.h"
#include "model/platedata.h"
#include "model/runstate.h"
#include "model/status.h"
#include "model/storage.h"
#include "runctl/fatal.h"
#include "runctl/headers.h"
#include "runctl/readin_parts.h"
#include "runctl/runctl.h"

namespace karvo {

namespace {

// Run constants set before the title.
const double PI_SINGLE = double(3.14159f);
constexpr double YMIN_VALUE = 1.0E-14;
constexpr double TOLDEP_VALUE = 1.0E-6;
constexpr double TOLPRF_VALUE = 1.0E-5;
constexpr int NEXPTZ_VALUE = 19;  // points of a t-z or torsion export record
constexpr int MAX_PASSIVE_INCREMENTS = 200;  // increments of the cap member

// Switches of the option line whose only meaning is "= 1".
void check_switch(free_reader& in, const int& v, const char* name) {
  if (v != 0 && v != 1) in.fail(ST_INPUT_OPTION, std::string(name) + " MUST BE 0 OR 1", in.written(v));
}

void read_options(readin_state& st) {
  free_reader& in = st.in;
  run_options& o = OPT;
  read_heading(st, "OPTIONS");
  in.record("OPTION LINE", o.IUNITS, o.NDIM, o.KCAPEMB, o.NPLATE, o.KPYUSR, o.IOPTLS, o.IOPTTR,
            o.KREDF, o.KNLEI, o.INSYMEI, o.KFAXLD, o.KPYOP, skip_int, o.KAVDIA, o.KBATTER,
            o.KEQDEP, o.KEQSAM, o.IGENLD, o.KLSEND, o.IKIPS, o.KRFDEP, o.ISMPROF, o.IEXPRT,
            o.IEXBIN);
  if (o.NDIM != 2 && o.NDIM != 3)
    in.fail(ST_INPUT_OPTION, "MODEL DIMENSION NDIM MUST BE 2 OR 3", in.written(o.NDIM));
  // The plate model of the cap is a model of the three-dimensional group
  // analysis only: the plane model has no cap plate to give it.
  if (o.NPLATE > 0 && o.NDIM == 2)
    in.fail(ST_INPUT_OPTION, "A PLATE MODEL OF THE CAP (NPLATE > 0) NEEDS A THREE-DIMENSIONAL MODEL",
            in.written(o.NPLATE));
  check_switch(in, o.KPYUSR, "KPYUSR");
  check_switch(in, o.IOPTLS, "IOPTLS");
  check_switch(in, o.IOPTTR, "IOPTTR");
  check_switch(in, o.INSYMEI, "INSYMEI");
  check_switch(in, o.KBATTER, "KBATTER");
  check_switch(in, o.IGENLD, "IGENLD");
  check_switch(in, o.IKIPS, "IKIPS");
  check_switch(in, o.KRFDEP, "KRFDEP");
  check_switch(in, o.ISMPROF, "ISMPROF");
  check_switch(in, o.IEXPRT, "IEXPRT");

  // Predefined movement orienting the reductions for closely spaced piles.
  o.SMPREY = 1.0;
  o.SMPREZ = 1.0;
  if (o.KREDF == 3 || o.KREDF == 4) in.record("PREDEFINED MOVEMENT", o.SMPREY, o.SMPREZ);
  RUN.NEXPTZ = NEXPTZ_VALUE;

  // The curve export file, opened in every run. A failure is a fault of the
  // run files, not of the input: its message names the file.
  const open_kind kind = o.IEXBIN != 0 ? open_kind::unformatted : open_kind::keep;
  if (!chan_open(LUCURV, FILES.FNCURV, kind))
    throw run_file_error{"THE CURVE EXPORT FILE (LINE 24 OF Names.dat) CANNOT BE OPENED:", FILES.FNCURV};

  const int isys = o.IUNITS == 1 ? 1 : (o.IUNITS == 2 ? -1 : 0);
  UNITLB(isys, o.IKIPS);
  UNITHD(o.NDIM);
  CASEST.KEST = 1;  // start value of the estimation option of the current case
}

void read_cap(readin_state& st) {
  free_reader& in = st.in;
  input_tables& t = INPUT;
  read_heading(st, "PILE CAP");
  int sw = 0;
  in.record("CAP RECORD", t.CAPLEN, t.CAPWID, t.CAPTHK, t.CAPDEQ, skip_real, sw);
  if (sw == 1) {  // a block of records that is read and not stored
    // Counts of records read and not stored: each record is a line of the
    // file, and the loops stop below the largest integer.
    int ngroups = 0;
    in.record("SKIPPED BLOCK COUNT", ngroups);
    for (int g = 0; g < ngroups; ++g) {
      in.at("SKIPPED GROUP", g + 1);
      int m = 0;
      in.record("SKIPPED GROUP COUNT", m);
      for (int k = 0; k < m; ++k) in.record("SKIPPED VALUE", skip_real);
    }
    in.at(nullptr, 0);
  }
  t.IPASM = 0;
  t.NPASIN = 2;
  if (OPT.KCAPEMB == 2) {
    in.record("PASSIVE RESISTANCE", t.IPASM, t.NPASIN);
  } else if (OPT.KCAPEMB > 2) {
    in.record("PASSIVE RESISTANCE, EXTENDED", t.IPASM, t.IPASMD, t.NPASIN, t.K50, t.FULT, t.YMAX);
  }
  // The cap as an extra pile needs a member of 1 to 200 increments (the node
  // slots of a pile).
  if (OPT.KCAPEMB >= 2 && t.IPASM == 1 && (t.NPASIN < 1 || t.NPASIN > MAX_PASSIVE_INCREMENTS))
    in.fail(ST_INPUT_PASSIVE_INCREMENTS, "THE CAP MEMBER NEEDS 1 TO 200 INCREMENTS", in.written(t.NPASIN));
  if (OPT.NPLATE > 0) {
    in.record("PLATE RECORD", t.PLX0, t.PLY0, t.PLNX, t.PLNY, t.PLE, t.PLNU);
    // The mesh has 1 to MAX_PLATE_DIVISIONS elements along each side, and no
    // more elements and nodes than the plate analysis takes.
    for (const int n : {t.PLNX, t.PLNY})
      if (n < 1 || n > MAX_PLATE_DIVISIONS)
        in.fail(ST_INPUT_COUNT,
                "THE PLATE ELEMENTS ALONG THE CAP LENGTH AND WIDTH MUST BE 1 TO " + int_text(MAX_PLATE_DIVISIONS),
                int_text(n));
    if (!generated_plate_fits(t.PLNX, t.PLNY))
      in.fail(ST_INPUT_COUNT,
              "THE PLATE MESH MAY HAVE AT MOST " + int_text(MAX_PLATE_ELEMENTS) + " ELEMENTS AND " +
                  int_text(MAX_PLATE_COUNT) + " NODES",
              int_text(t.PLNX) + " X " + int_text(t.PLNY));
    // The plate bends with its modulus and the cap thickness: neither can be
    // zero or negative.
    if (!(t.PLE > 0.0))
      in.fail(ST_INPUT_MEANINGLESS, "THE YOUNG'S MODULUS OF THE CAP PLATE MUST BE POSITIVE", real_text(t.PLE));
    if (!(t.CAPTHK > 0.0))
      in.fail(ST_INPUT_MEANINGLESS, "THE CAP THICKNESS (THE PLATE THICKNESS) MUST BE POSITIVE",
              real_text(t.CAPTHK));
    // Its rigidities divide by 1 - nu^2 and 1 + nu: a Poisson's ratio of -1
    // or below, or of 1 or above, leaves no plate.
    if (!(t.PLNU > -1.0 && t.PLNU < 1.0))
      in.fail(ST_INPUT_MEANINGLESS, "THE POISSON'S RATIO OF THE CAP PLATE MUST LIE ABOVE -1 AND BELOW 1",
              real_text(t.PLNU));
  }
}

}  // namespace

void read_heading(readin_state& st, const char* section) {
  st.in.section(section);
  text80 h;
  st.in.line80(h, "HEADING LINE");
  chan_line(LURUN, "     READING " + std::string(h.c, 80));
  st.headings.push_back({st.in.line(), section, std::string(h.c, 80)});
}

namespace {

// Place in SECTION_ORDER of the section a heading names: the longest name
// that its text holds, in any case and spacing; -1 when it names none.
int named_section(const std::string& heading) {
  std::string h;
  for (char c : heading) {
    const char u = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (u == ' ' && (h.empty() || h.back() == ' ')) continue;
    h.push_back(u);
  }
  int best = -1;
  std::size_t best_len = 0;
  for (int k = 0; k < static_cast<int>(std::size(SECTION_ORDER)); ++k) {
    const std::string name = SECTION_ORDER[k];
    if (name.size() > best_len && h.find(name) != std::string::npos) {
      best = k;
      best_len = name.size();
    }
  }
  return best;
}

int section_place(const char* section) {
  for (int k = 0; k < static_cast<int>(std::size(SECTION_ORDER)); ++k)
    if (std::string(section) == SECTION_ORDER[k]) return k;
  return -1;
}

// Where a section seems missing: the first heading read that names a later
// section than the one it was read for (headings are taken by their place,
// so after a missing section each one is read for the section before its
// own). Empty when every heading names its own section or none.
std::string missing_section_line(const readin_state& st) {
  for (const heading_read& h : st.headings) {
    const int own = section_place(h.section), named = named_section(h.text);
    if (own >= 0 && named > own)
      return "INPUT LINE " + int_text(h.line) + " NAMES A LATER SECTION THAN " + h.section +
             ", WHOSE HEADING IT WAS TAKEN FOR: THAT SECTION IS MISSING ABOVE IT";
  }
  return std::string();
}

}  // namespace

void read_title_options_cap(readin_state& st) {
  free_reader& in = st.in;
  // Section 1: the two title lines.
  in.section("TITLE");
  in.line80(INPUT.TITLE, "TITLE LINE 1");
  in.line80(INPUT.TITLE2, "TITLE LINE 2");
  chan_line(LURUN, "");
  chan_line(LURUN, std::string(12, ' ') + std::string(INPUT.TITLE.c, 80));
  chan_line(LURUN, "");
  chan_line(LURUN, "");
  chan_line(LURUN, "     READING * TITLE AND VERSION");
  // Sections 2 and 3.
  read_options(st);
  read_cap(st);
}

// READIN: reads the input data file on LUINP into the model.
//   istat (in/out) run status; 0 on a complete reading, else a status of
//         the reader's band (920-959), ST_INPUT_OVERFLOW (a length in feet
//         too large in inches) or ST_FILE_OPEN, with the fatal block
//         written to the runtime and results files.
// Needs the start-up files open and the working storage allocated. Writes the
// report headers, the run constants (RUN), OPT, INPUT, UNITS, CASEST.KEST and
// the input tables of WORK. Main thread only.
void READIN(int& istat) {
  // Step 1: report headers.
  write_report_headers();
  // Step 2: run constants and the group reduction factors.
  RUN.ENDWRD.set("END ");
  RUN.PI = PI_SINGLE;
  RUN.YMIN = YMIN_VALUE;
  RUN.TOLDEP = TOLDEP_VALUE;
  RUN.TOLPRF = TOLPRF_VALUE;
  for (r1* f : {&WORK.PFACY, &WORK.YFACY, &WORK.PFACZ, &WORK.YFACZ, &WORK.PFACY0, &WORK.YFACY0})
    if (f->allocated()) f->fill(1.0);

  readin_state st(LUINP);
  try {
    // Steps 3 to 7: the sections in their order.
    read_title_options_cap(st);
    read_cases(st);
    read_combinations(st);
    read_load_sets(st);
    read_pile_groups(st);
    read_pile_properties(st);
    read_cross_sections(st);
    read_soil_and_curves(st);
    read_mphi_and_profiles(st);
    check_references(st);
    check_perimeters(st);
    // A length in feet that inches cannot hold is refused here, where the
    // reader still knows how the file wrote it and on which line.
    length_overflow big;
    first_length_overflow(big);
    if (big.field != nullptr)
      st.in.fail_value(*big.field, ST_INPUT_OVERFLOW, big.section, big.item,
                       "A LENGTH TOO LARGE ONCE CONVERTED FROM FEET TO INCHES");
  } catch (const run_file_error& e) {
    FATAL(istat, ST_FILE_OPEN, {e.what, e.name});
    return;
  } catch (const input_error& e) {
    // An empty file has no line to name.
    const std::string line = e.line > 0 ? "INPUT LINE " + int_text(e.line) + ": " + e.detail : e.detail;
    // A file that ends with sections still to be read may be whole but for
    // a section missing higher up: its place is named.
    const std::string missing = e.code == ST_INPUT_EOF ? missing_section_line(st) : std::string();
    if (missing.empty())
      FATAL(istat, e.code,
            {"IN THE INPUT DATA FILE, SECTION " + e.section, "WHILE READING " + e.item, line,
             "OFFENDING TEXT: " + e.text});
    else
      FATAL(istat, e.code,
            {"IN THE INPUT DATA FILE, SECTION " + e.section, "WHILE READING " + e.item, line,
             "OFFENDING TEXT: " + e.text, missing});
    return;
  }
  istat = ST_OK;
}

}  // namespace karvo
