// References between sections of the input data file that can only be
// checked once the whole file is read.
#include <climits>
#include <string>

#include "model/input.h"
#include "model/options.h"
#include "model/status.h"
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
    input_error e;
    e.code = ST_INPUT_REFERENCE;
    e.section = r.section;
    e.item = r.item;
    e.line = r.line;
    e.text = int_text(r.value);
    e.detail = std::string("NO SUCH ") + q.what + " (THERE ARE " + int_text(q.hi > 0 ? q.hi : 0) + ")";
    throw e;
  }
}

}  // namespace karvo
