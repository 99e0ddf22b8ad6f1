// Soil layers and the curve sections of the input data file (sections 11 to
// 17): layers, p-y print requests, user p-y curves, the lists of groups with
// generated axial and torque curves, user axial and torque curves.
#include <string>

#include "model/input.h"
#include "model/options.h"
#include "model/status.h"
#include "model/storage.h"
#include "model/files.h"
#include "runctl/channels.h"
#include "runctl/format_items.h"
#include "runctl/readin_parts.h"

namespace karvo {

namespace {

// Columns of a layer's property record.
constexpr int COL_GAMMA = 1, COL_COHESION = 2, COL_PHI = 3, COL_K = 4, COL_ER = 5, COL_E50 = 6, COL_RQD = 7;
constexpr double PHI_LIMIT = 90.0;   // degrees: at 90 no wedge of soil can slide
constexpr double RQD_LIMIT = 100.0;  // percent: the rock quality designation is a share of the core
constexpr double E50_LIMIT = 1.0;    // strain at half the strength: a fraction, below 1
constexpr int ELASTIC_SUBGRADE = 12, WEAK_ROCK = 9;
constexpr int FIRST_SOIL_MODEL = 1, LAST_SOIL_MODEL = 14;  // the soil model codes

// A warning of the reader: after an empty line, 5 blanks, "** WARNING **  "
// and the text, in the runtime file and the output results file.
void reader_warning(const std::string& text) {
  for (int lu : {LURUN, LURES}) {
    if (!chan_is_open(lu)) continue;
    chan_line(lu, "");
    chan_line(lu, "     ** WARNING **  " + text);
  }
}

// Whether a strain e50 of zero or below is replaced by a default from the
// cohesion in a layer of soil model code (1 to 14): the soft clays and silt
// (codes 1, 7, 13, 14) in every unit system; the stiff clays (2, 3, 10) in
// English and SI units only.
// Other codes hold no e50 in this column (sand, user curves) or their own
// value (krm of weak rock, the constant of vuggy limestone).
enum class e50_use { replaced, used_as_is, not_e50 };
e50_use e50_rule(int code) {
  switch (code) {
    case 1: case 7: case 13: case 14: return e50_use::replaced;
    case 2: case 3: case 10:
      return OPT.IUNITS == 1 || OPT.IUNITS == 2 ? e50_use::replaced : e50_use::used_as_is;
    default: return e50_use::not_e50;
  }
}

// Whether a subgrade modulus k of zero or below is replaced by a default in
// a layer of soil model code: the stiff clays with free water or with k (2,
// 10), the modified soft clay with k (14), sand and API sand (4, 8) and silt
// (7) take one in English and SI units only; the elastic subgrade (12) uses
// k as given. Other codes read no k.
enum class k_use { replaced, used_as_is, not_k };
k_use k_rule(int code) {
  switch (code) {
    case 2: case 4: case 7: case 8: case 10: case 14:
      return OPT.IUNITS == 1 || OPT.IUNITS == 2 ? k_use::replaced : k_use::used_as_is;
    case ELASTIC_SUBGRADE: return k_use::used_as_is;
    default: return k_use::not_k;
  }
}

std::string record_name(int i, int k) { return "LAYER " + int_text(i) + (k == 1 ? ", TOP" : ", BOTTOM"); }

// The rock values of a weak-rock layer: the modulus of the rock mass Er and
// the strain factor krm scale the initial line and the curve (zero is the
// model's own limit, a negative value turns the resistance round), and the
// rock quality designation is a percentage of the core.
void check_weak_rock(free_reader& in, int nval, const double& er, const double& krm, const double& rqd) {
  if (nval >= COL_ER && er < 0.0)
    in.fail(ST_INPUT_MEANINGLESS, "THE MODULUS OF THE ROCK MASS ER CANNOT BE NEGATIVE", in.written(er));
  if (nval >= COL_E50 && krm < 0.0)
    in.fail(ST_INPUT_MEANINGLESS, "THE STRAIN FACTOR KRM OF A WEAK ROCK CANNOT BE NEGATIVE", in.written(krm));
  if (nval >= COL_RQD && !(rqd >= 0.0 && rqd <= RQD_LIMIT))
    in.fail(ST_INPUT_MEANINGLESS, "THE ROCK QUALITY DESIGNATION MUST LIE IN 0 TO 100 %", in.written(rqd));
}

// The values of one property record of layer i that have no physical
// meaning: a negative unit weight, a negative cohesion (or rock strength;
// in an elastic subgrade the column holds the limiting pressure, where zero
// or below means no limit), a friction angle outside 0 to below 90 degrees
// (no soil model gives a negative angle a meaning), a negative e50 or
// subgrade modulus k that no default replaces, an e50 of 1 or more (a strain
// at half the strength: 100 % and more is no soil), and the rock values of a
// weak rock. A negative e50 or k that a default replaces is kept with a
// warning.
void check_layer_record(free_reader& in, int i, int k, int nval) {
  const input_tables& t = INPUT;
  const auto v = [&](int c) -> const double& { return t.LYPROP(i, k, c); };
  const int code = t.LYSOIL(i);
  if (nval >= COL_GAMMA && v(COL_GAMMA) < 0.0)
    in.fail(ST_INPUT_MEANINGLESS, "A UNIT WEIGHT CANNOT BE NEGATIVE", in.written(v(COL_GAMMA)));
  if (nval >= COL_COHESION && v(COL_COHESION) < 0.0 && code != ELASTIC_SUBGRADE)
    in.fail(ST_INPUT_MEANINGLESS, "A COHESION (ROCK STRENGTH) CANNOT BE NEGATIVE", in.written(v(COL_COHESION)));
  if (nval >= COL_PHI && !(v(COL_PHI) >= 0.0 && v(COL_PHI) < PHI_LIMIT))
    in.fail(ST_INPUT_MEANINGLESS, "A FRICTION ANGLE MUST LIE IN 0 TO BELOW 90 DEGREES", in.written(v(COL_PHI)));
  if (nval >= COL_E50 && v(COL_E50) >= E50_LIMIT && e50_rule(code) != e50_use::not_e50)
    in.fail(ST_INPUT_MEANINGLESS, "AN E50 (A STRAIN) MUST BE BELOW 1", in.written(v(COL_E50)));
  if (nval >= COL_E50 && v(COL_E50) < 0.0) {
    const e50_use u = e50_rule(code);
    if (u == e50_use::used_as_is)
      in.fail(ST_INPUT_MEANINGLESS, "A NEGATIVE E50 HAS NO DEFAULT IN THIS UNIT SYSTEM", in.written(v(COL_E50)));
    if (u == e50_use::replaced)
      reader_warning(record_name(i, k) + ": THE NEGATIVE E50 " + in.written(v(COL_E50)) +
                     " IS REPLACED BY THE DEFAULT FROM THE COHESION");
  }
  if (nval >= COL_K && v(COL_K) < 0.0) {
    const k_use u = k_rule(code);
    if (u == k_use::used_as_is)
      in.fail(ST_INPUT_MEANINGLESS,
              code == ELASTIC_SUBGRADE ? "A MODULUS OF SUBGRADE REACTION K CANNOT BE NEGATIVE"
                                       : "A NEGATIVE SUBGRADE MODULUS K HAS NO DEFAULT IN THIS UNIT SYSTEM",
              in.written(v(COL_K)));
    if (u == k_use::replaced)
      reader_warning(record_name(i, k) + ": THE NEGATIVE SUBGRADE MODULUS K " + in.written(v(COL_K)) +
                     " IS REPLACED BY THE DEFAULT OF THE SOIL MODEL");
  }
  if (code == WEAK_ROCK) check_weak_rock(in, nval, v(COL_ER), v(COL_E50), v(COL_RQD));
}

void read_layers(readin_state& st) {
  free_reader& in = st.in;
  input_tables& t = INPUT;
  read_heading(st, "SOIL LAYERS");
  in.record("LAYER COUNT", t.NLAYIN);
  const int n = in.count(t.NLAYIN, MXLAYIN, "SOIL LAYERS");
  for (int i = 1; i <= n; ++i) {
    in.at("LAYER", i);
    in.record("SOIL MODEL", skip_int, t.LYSOIL(i));
    // A code outside the models would give the layer soft clay's p-y curves
    // with no soil named in the echo and no axial defaults: half a soil.
    if (t.LYSOIL(i) < FIRST_SOIL_MODEL || t.LYSOIL(i) > LAST_SOIL_MODEL)
      in.fail(ST_INPUT_OPTION, "THE SOIL MODEL CODE MUST BE 1 TO 14", in.written(t.LYSOIL(i)));
    in.record("DEPTHS", t.LYTOP(i), t.LYBOT(i));
    in.record("SHAPE", t.NLYREC(i), t.NLYVAL(i));
    const int nrec = in.count(t.NLYREC(i), MXLYREC, "PROPERTY RECORDS");
    const int nval = in.count(t.NLYVAL(i), MXLYVAL, "VALUES PER PROPERTY RECORD");
    for (int k = 1; k <= nrec; ++k) {
      in.begin(k == 1 ? "TOP PROPERTIES" : "BOTTOM PROPERTIES");
      for (int v = 1; v <= nval; ++v) in.get(t.LYPROP(i, k, v));
      check_layer_record(in, i, k, nval);
    }
    // A layer given with one record is uniform: the bottom takes the top values.
    if (nrec == 1)
      for (int v = 1; v <= MXLYVAL; ++v) t.LYPROP(i, 2, v) = t.LYPROP(i, 1, v);
  }
}

void read_py_print(readin_state& st) {
  free_reader& in = st.in;
  input_tables& t = INPUT;
  read_heading(st, "P-Y CURVES TO PRINT");
  in.record("REQUEST COUNT", t.NPYPRT);
  const int n = in.count(t.NPYPRT, MXPYPR, "PRINT REQUESTS");
  for (int r = 1; r <= n; ++r) {
    in.at("REQUEST", r);
    in.record("POSITION", t.IPYPIL(r), t.PYPRT(r, 0));
    st.defer(ref_kind::pile_group, t.IPYPIL(r));
    in.record("DEFLECTION COUNT", t.NPYDEF(r));
    const int nd = in.count(t.NPYDEF(r), MXPYDEF, "DEFLECTIONS");
    if (nd > 0) {
      in.begin("DEFLECTIONS");
      for (int k = 1; k <= nd; ++k) in.get(t.PYPRT(r, k));
    }
  }
}

void read_user_py(readin_state& st) {
  free_reader& in = st.in;
  input_tables& t = INPUT;
  read_heading(st, "USER P-Y CURVES");
  in.record("SET COUNT", t.NPYSET);
  const int n = in.count(t.NPYSET, MXPYSET, "USER P-Y SETS");
  for (int i = 1; i <= n; ++i) {
    in.at("SET", i);
    in.record("SET", t.PYSID(i), t.NPYRAW(i, 0));
    const int nc = in.count(t.NPYRAW(i, 0), MXPYCRV, "CURVES OF THE SET");
    for (int j = 1; j <= nc; ++j) {
      in.at2("CURVE", j);
      in.record("CURVE DEPTH", t.PYRAW1(i, j, 0));
      in.record("POINT COUNT", t.NPYRAW(i, j));
      const int np = in.count(t.NPYRAW(i, j), MXPYPT, "POINTS OF THE CURVE");
      for (int k = 1; k <= np; ++k) {
        in.record("POINT", t.PYRAW1(i, j, k), t.PYRAW2(i, j, k));
        // Deflections ascend: each value is interpolated between two of them.
        if (k > 1 && !(t.PYRAW2(i, j, k) > t.PYRAW2(i, j, k - 1)))
          in.fail(ST_INPUT_CURVE_ORDER,
                  "THE DEFLECTIONS OF CURVE " + int_text(j) + " DO NOT STRICTLY INCREASE AT POINT " + int_text(k),
                  in.written(t.PYRAW2(i, j, k - 1)) + " THEN " + in.written(t.PYRAW2(i, j, k)));
      }
    }
  }
}

void read_group_list(readin_state& st, const char* section, int& count, i1& list) {
  free_reader& in = st.in;
  read_heading(st, section);
  in.record("LIST LENGTH", count);
  const int n = in.count(count, list.extent(0), "LIST ENTRIES");
  for (int j = 1; j <= n; ++j) {
    in.at("ENTRY", j);
    in.record("PILE GROUP", list(j));
    st.defer(ref_kind::pile_group, list(j));
  }
}

// A user curve whose abscissae (v2: settlements, rotations) do not strictly
// increase is refused: every reader of the curve divides by their differences.
// Its ordinates (v1: loads, torques) may fall after a peak: a shaft friction
// that softens past its peak is physical, the head force follows the curve
// down, and the head stiffness is taken from the first segment at or beyond
// the origin.
void read_user_curves(readin_state& st, const char* section, const char* abscissa, int& count,
                      ftable<int, 1>& npts, ftable<double, 2>& v1, ftable<double, 2>& v2) {
  free_reader& in = st.in;
  read_heading(st, section);
  in.record("CURVE COUNT", count);
  const int n = in.count(count, MXUCRV, "USER CURVES");
  for (int u = 1; u <= n; ++u) {
    in.at("CURVE", u);
    in.record("CURVE", skip_int, npts(u));
    const int np = in.count(npts(u), MXUPT, "POINTS OF THE CURVE");
    for (int k = 1; k <= np; ++k) {
      in.record("POINT", v1(u, k), v2(u, k));
      if (k > 1 && !(v2(u, k) > v2(u, k - 1)))
        in.fail(ST_INPUT_CURVE_ORDER,
                std::string("THE ") + abscissa + " OF CURVE " + int_text(u) +
                    " DO NOT STRICTLY INCREASE AT POINT " + int_text(k),
                in.written(v2(u, k - 1)) + " THEN " + in.written(v2(u, k)));
    }
  }
}

}  // namespace

// Sections 11 to 17, each as its option asks: soil layers, p-y print
// requests, user p-y curves, the lists of groups with generated axial and
// torque curves (into WORK), user axial and torque curves. Main thread.
void read_soil_and_curves(readin_state& st) {
  input_tables& t = INPUT;
  read_layers(st);                                   // 11
  if (OPT.KPYOP == 1) read_py_print(st);             // 12
  if (OPT.KPYUSR == 1) read_user_py(st);             // 13
  read_group_list(st, "GROUPS WITH GENERATED AXIAL CURVES", t.NGENAX, WORK.LSLIST);  // 14
  if (OPT.NDIM == 3)                                                                 // 15
    read_group_list(st, "GROUPS WITH GENERATED TORQUE-ROTATION CURVES", t.NGENTR, WORK.TRLIST);
  if (OPT.IOPTLS == 1)                               // 16
    read_user_curves(st, "USER AXIAL LOAD-SETTLEMENT CURVES", "SETTLEMENTS", t.NLSUSR, t.LSUNP, t.LSUL, t.LSUD);
  if (OPT.IOPTTR == 1)                               // 17
    read_user_curves(st, "USER TORQUE-ROTATION CURVES", "ROTATIONS", t.NTRUSR, t.TRUNP, t.TRUT, t.TRUA);
}

}  // namespace karvo
