// References between sections of the input data file that can only be
// checked once the whole file is read.
#include <climits>
#include <string>
#include <utility>

#include "model/input.h"
#include "model/options.h"
#include "model/status.h"
#include "model/storage.h"
#include "runctl/readin_parts.h"

namespace karvo {

namespace {

// Numbers of 0 or less name nothing where a reference may be left out.
constexpr int NONE = INT_MIN;

// Valid range of a reference: lo..hi; active false when the option that
// gives the item is off (the reference is then not used).
struct ref_range {
  int lo, hi;
  bool active;
  const char* what;
};

// True when a soil layer of the input is of code 5 (user-defined p-y curves).
bool has_user_curve_layer() {
  for (int i = 1; i <= INPUT.NLAYIN; ++i)
    if (INPUT.LYSOIL(i) == 5) return true;
  return false;
}

// Throws the fault found in a check after the reading, at the place where
// the value was read.
[[noreturn]] void fail_at(int code, const std::string& section, const std::string& item, long line,
                          const std::string& text, std::string detail) {
  input_error e;
  e.code = code;
  e.section = section;
  e.item = item;
  e.line = line;
  e.text = text;
  e.detail = std::move(detail);
  throw e;
}

ref_range range_of(ref_kind k) {
  const input_tables& t = INPUT;
  const run_options& o = OPT;
  const int npile = o.NDIM == 2 ? t.NTBD2 : t.NTBD3;
  switch (k) {
    case ref_kind::property_set: return {1, t.NPPROP, true, "PILE PROPERTY SET"};
    case ref_kind::cross_section: return {1, t.NSECT, true, "CROSS SECTION"};
    case ref_kind::user_py_set:
      // A layer of soil code 5 takes its curves from the set of every pile
      // that crosses it: then each group must name an existing set.
      if (has_user_curve_layer()) return {1, o.KPYUSR == 1 ? t.NPYSET : 0, true, "USER P-Y CURVE SET"};
      return {0, t.NPYSET, o.KPYUSR == 1, "USER P-Y CURVE SET"};
    case ref_kind::user_ls_curve: return {NONE, t.NLSUSR, true, "USER LOAD-SETTLEMENT CURVE"};
    case ref_kind::user_tr_curve: return {NONE, t.NTRUSR, true, "USER TORQUE-ROTATION CURVE"};
    case ref_kind::rf_set: return {NONE, t.NRFSET, o.KRFDEP == 1, "SET OF REDUCTION FACTORS"};
    case ref_kind::dl_set_or_0: return {NONE, t.NDLSET, true, "DISTRIBUTED-LOAD SET"};
    case ref_kind::sm_set_or_0: return {NONE, t.NSMSET, true, "SOIL-MOVEMENT SET"};
    case ref_kind::pile_group: return {1, npile, true, "PILE GROUP"};
    case ref_kind::pile_group_or_0: return {NONE, npile, true, "PILE GROUP"};
  }
  return {0, 0, false, ""};
}

}  // namespace

// Checks every reference kept while reading against the final counts and
// throws input_error for the first that names nothing (with the section,
// item and line where it was read). Main thread.
void check_references(readin_state& st) {
  for (const pending_ref& r : st.refs) {
    const ref_range q = range_of(r.kind);
    // A user p-y set is named by its magnitude (the sign selects how it is used).
    const long v = r.kind == ref_kind::user_py_set && r.value < 0 ? -long(r.value) : long(r.value);
    if (!q.active || (v >= q.lo && v <= q.hi)) continue;
    fail_at(ST_INPUT_REFERENCE, r.section, r.item, r.line, r.text,
            std::string("NO SUCH ") + q.what + " (THERE ARE " + int_text(q.hi > 0 ? q.hi : 0) + ")");
  }
}

namespace {

// The pile property set of group g and its axial (kind 5) or torque (kind 6,
// three-dimensional model) curve number, as the group rows give them.
int group_property(int g) { return OPT.NDIM == 2 ? WORK.TBDI2(g, 3) : WORK.TBDI3(g, 3); }
int group_curve(int g, bool torque) {
  if (OPT.NDIM == 2) return WORK.TBDI2(g, 5);
  return WORK.TBDI3(g, torque ? 6 : 5);
}

// The first group whose axial (or torque) curves are generated from the
// sections of property set p: a group of the list of generated curves, or a
// group that takes a generated curve (number 0 or less, the run-time axial
// model then works on its own property); 0 when there is none.
int generating_group(int p, bool torque) {
  const input_tables& t = INPUT;
  const int npile = OPT.NDIM == 2 ? t.NTBD2 : t.NTBD3;
  const int nlist = torque ? t.NGENTR : t.NGENAX;
  const i1& list = torque ? WORK.TRLIST : WORK.LSLIST;
  for (int j = 1; j <= nlist; ++j)
    if (group_property(list(j)) == p) return list(j);
  for (int g = 1; g <= npile; ++g)
    if (group_property(g) == p && group_curve(g, torque) <= 0) return g;
  return 0;
}

}  // namespace

// The axial and torque curves generated from the soil profile take the shaft
// friction over the perimeter of the pile's sections: a section with a top
// perimeter of zero that such a curve uses would give a pile without shaft
// resistance and a solution with no meaning. Throws input_error for the first
// one, at the line where the perimeter was read. Runs after
// check_references (every group, property and section number is valid).
// Main thread.
void check_perimeters(readin_state& st) {
  const input_tables& t = INPUT;
  for (const value_read& v : st.perimeters) {
    if (t.SECA(v.index, 38) != 0.0) continue;
    for (int p = 1; p <= t.NPPROP; ++p) {
      bool uses = false;
      for (int j = 1; j <= t.NPSEG(p); ++j) uses = uses || t.IPSECT(p, j) == v.index;
      if (!uses) continue;
      for (const bool torque : {false, true}) {
        if (torque && OPT.NDIM != 3) continue;
        const int g = generating_group(p, torque);
        if (g == 0) continue;
        fail_at(ST_INPUT_MEANINGLESS, v.section, v.item, v.line, v.text,
                std::string("PILE GROUP ") + int_text(g) + " GENERATES ITS " + (torque ? "TORQUE" : "AXIAL") +
                    " CURVE FROM THIS SECTION: ITS PERIMETER MUST BE POSITIVE");
      }
    }
  }
}

}  // namespace karvo
