// Distributed-load and soil-movement sets, pile groups and pile properties of
// the input data file (sections 6 to 9).
#include <cstdio>
#include <string>

#include "model/input.h"
#include "model/options.h"
#include "model/status.h"
#include "model/storage.h"
#include "runctl/readin_parts.h"

namespace karvo {

namespace {

constexpr int MXINC = 200;  // increments of a pile (201 nodes)

// A distance as message text (shortest form).
std::string distance_text(double d) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", d);
  return buf;
}

void read_sets(readin_state& st, const char* section, int& nsets, i1& npts, r3& pts) {
  free_reader& in = st.in;
  read_heading(st, section);
  in.record("SET COUNT", nsets);
  const int n = in.count(nsets, npts.extent(0), "SETS");
  for (int s = 1; s <= n; ++s) {
    in.at("SET", s);
    in.record("POINT COUNT", npts(s));
    const int np = in.count(npts(s), pts.extent(1), "POINTS");
    for (int k = 1; k <= np; ++k) {
      in.at2("POINT", k);
      in.record("POINT", pts(s, k, 1), pts(s, k, 2));
      // The values along a pile are interpolated between ascending distances.
      if (k > 1 && !(pts(s, k, 1) > pts(s, k - 1, 1)))
        in.fail(ST_INPUT_SET_ORDER, "DISTANCES OF A SET MUST ASCEND",
                distance_text(pts(s, k - 1, 1)) + " THEN " + distance_text(pts(s, k, 1)));
    }
  }
}

}  // namespace

// Sections 6 and 7: distributed-load and soil-movement sets (depth, value)
// into the set tables of WORK. Main thread.
void read_load_sets(readin_state& st) {
  read_sets(st, "DISTRIBUTED-LOAD SETS", INPUT.NDLSET, WORK.NPDLSET, WORK.DLSET);
  read_sets(st, "SOIL-MOVEMENT SETS", INPUT.NSMSET, WORK.NPSMSET, WORK.SMSET);
}

// Section 8: the pile-group rows of the model's dimension into TBDI2/TBDR2
// or TBDI3/TBDR3 of WORK; the property sets and curves they name are checked
// once the file is read. Main thread.
void read_pile_groups(readin_state& st) {
  free_reader& in = st.in;
  input_tables& t = INPUT;
  work_storage& w = WORK;
  read_heading(st, "PILE GROUPS");
  if (OPT.NDIM == 2) {
    in.record("GROUP COUNT", t.NTBD2);
    const int n = in.count(t.NTBD2, MXGI, "PILE GROUPS");
    if (n < 1) in.fail(ST_INPUT_NO_PILES, "A MODEL NEEDS AT LEAST ONE PILE GROUP", in.written(t.NTBD2));
    for (int g = 1; g <= n; ++g) {
      in.at("GROUP", g);
      in.begin("GROUP INTEGERS");
      for (int c = 1; c <= 7; ++c) in.get(w.TBDI2(g, c));
      st.defer(ref_kind::property_set, w.TBDI2(g, 3));
      st.defer(ref_kind::user_py_set, w.TBDI2(g, 4));
      st.defer(ref_kind::user_ls_curve, w.TBDI2(g, 5));
      st.defer(ref_kind::rf_set, w.TBDI2(g, 6));
      in.begin("GROUP FIRST REALS");
      for (int c = 1; c <= 5; ++c) in.get(w.TBDR2(g, c));
      in.begin("GROUP SECOND REALS");
      for (int c = 6; c <= 9; ++c) in.get(w.TBDR2(g, c));
    }
  } else if (OPT.NDIM == 3) {
    in.record("PILE COUNT", t.NTBD3);
    const int n = in.count(t.NTBD3, MXGI, "PILES");
    if (n < 1) in.fail(ST_INPUT_NO_PILES, "A MODEL NEEDS AT LEAST ONE PILE", in.written(t.NTBD3));
    for (int g = 1; g <= n; ++g) {
      in.at("PILE", g);
      in.begin("PILE INTEGERS");
      for (int c = 1; c <= 10; ++c) in.get(w.TBDI3(g, c));
      st.defer(ref_kind::property_set, w.TBDI3(g, 3));
      st.defer(ref_kind::user_py_set, w.TBDI3(g, 4));
      st.defer(ref_kind::user_ls_curve, w.TBDI3(g, 5));
      st.defer(ref_kind::user_tr_curve, w.TBDI3(g, 6));
      st.defer(ref_kind::rf_set, w.TBDI3(g, 7));
      in.begin("PILE FIRST REALS");
      for (int c = 1; c <= 7; ++c) in.get(w.TBDR3(g, c));
      in.begin("PILE SECOND REALS");
      for (int c = 8; c <= 14; ++c) in.get(w.TBDR3(g, c));
    }
  }
}

// Section 9: pile property sets and their segments; 1 to 200 increments per
// pile. Writes the property tables of INPUT. Main thread.
void read_pile_properties(readin_state& st) {
  free_reader& in = st.in;
  input_tables& t = INPUT;
  read_heading(st, "PILE PROPERTIES");
  in.record("SET COUNT", t.NPPROP);
  const int n = in.count(t.NPPROP, MXPROP, "PROPERTY SETS");
  for (int p = 1; p <= n; ++p) {
    in.at("PROPERTY SET", p);
    in.record("NUMBERING", t.PPNUM(p), t.NPSEG(p));
    const int ns = in.count(t.NPSEG(p), MXPSEG, "SEGMENTS");
    in.record("PILE", t.NPINC(p), t.PPLEN(p), t.PPTYPE(p));
    in.in_range(t.NPINC(p), 1, MXINC, ST_INPUT_COUNT, "INCREMENTS ALONG THE PILE");
    t.PSFROM(p, 0) = 0.0;
    for (int j = 1; j <= ns; ++j) {
      in.at2("SEGMENT", j);
      in.record("SEGMENT", t.PSFROM(p, j), t.PSTO(p, j), t.IPSECT(p, j));
      st.defer(ref_kind::cross_section, t.IPSECT(p, j));
    }
  }
}

}  // namespace karvo
