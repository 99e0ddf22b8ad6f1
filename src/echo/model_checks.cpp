// Checks of the model that the preparation makes before it builds anything
// that the analysis would divide by or index with: each failure ends the run
// with a fatal message naming the item, and a status of our own band.
#include <algorithm>
#include <cmath>
#include <string>

#include "echo/echo_stages.h"
#include "model/input.h"
#include "model/mcsets.h"
#include "model/options.h"
#include "model/prepared.h"
#include "model/status.h"
#include "model/storage.h"
#include "model/units.h"
#include "runctl/format_items.h"
#include "runctl/fatal.h"
#include "runctl/unitconv.h"
#include "soil/soil.h"

namespace karvo {

namespace {

constexpr int MAX_INC = 200;  // increments of a pile (node arrays of 207 slots)
constexpr int ISEC_USER_EI = 10;  // nonlinear type with user-given bending stiffness

std::string num(int i) { return std::to_string(i); }

// A length in internal units with its unit label, e.g. "-0.100E+02( IN)".
std::string length(double x) { return fmt_e(10, 3, x) + "(" + std::string(UNITS.UNLEN.c, 3) + ")"; }

constexpr double DEG_PER_RAD = 57.29577951308232;

// Why the depth of a battered pile's tip is its head depth plus its length.
constexpr const char* BATTER_NOT_ADJUSTED =
    "THE PILE IS BATTERED AND ITS DEPTHS ARE NOT ADJUSTED FOR BATTER (OPTION 15 IS NOT 1):";
constexpr const char* TIP_HEAD_PLUS_LENGTH = "ITS TIP DEPTH IS ITS HEAD DEPTH PLUS ITS LENGTH.";

// The group's pile-group row integer of column c3 (3-D) or c2 (2-D).
int row_int(int g, int c3, int c2) {
  return OPT.NDIM == 2 ? WORK.TBDI2(g, c2) : WORK.TBDI3(g, c3);
}

bool outside(int v, int lo, int hi) { return v < lo || v > hi; }

// Whether a pile group uses pile property p. Reads IPROP.
bool property_in_use(int p) {
  for (int g = 1; g <= OPT.NPILE; ++g)
    if (WORK.IPROP(g) == p) return true;
  return false;
}

// True when group g needs the soil layers: lateral p-y curves from the soil
// (no user p-y set) or a generated axial or torque curve.
bool needs_soil(int g) {
  const work_storage& w = WORK;
  if (!(OPT.KPYUSR == 1 && w.IPYCRV(g) > 0)) return true;
  if (w.ILSCRV(g) == 0) return true;
  return OPT.NDIM != 2 && w.ITRCRV(g) == 0;
}

// One kind of curve of group g: user curve ucrv (0 = generated curve gen),
// nuser user curves and ngen generated ones. Returns false after the fatal.
bool usable_curve(int g, const char* kind, int ucrv, int gen, int nuser, int ngen, int& istat) {
  if (ucrv == 0 && outside(gen, 1, ngen)) {
    FATAL(istat, ST_PREP_NO_CURVE,
          {"PILE GROUP " + num(g) + " USES A GENERATED " + kind + " CURVE,",
           "BUT ITS GENERATED-CURVE NUMBER " + num(gen) + " IS NOT BETWEEN 1 AND " + num(ngen) +
               ",",
           "THE NUMBER OF GENERATED " + std::string(kind) + " CURVES."});
    return false;
  }
  if (ucrv != 0 && outside(ucrv, 1, nuser)) {
    FATAL(istat, ST_PREP_NO_CURVE,
          {"PILE GROUP " + num(g) + " NAMES USER " + kind + " CURVE " + num(ucrv) + ",",
           "BUT " + num(nuser) + " USER " + kind + " CURVES ARE GIVEN."});
    return false;
  }
  return true;
}

// Whether pile group g is among the first n entries of a generation list.
bool listed(const farray<int, 1>& list, int n, int g) {
  for (int j = 1; j <= n; ++j)
    if (list(j) == g) return true;
  return false;
}

// Whether a load case or combination follows the axial load along its piles
// (the load-transfer model of the piles on generated axial curves).
bool axial_model_in_a_case() {
  const input_tables& t = INPUT;
  for (int c = 1; c <= t.NLCASE; ++c)
    if (t.LCAXVR(c) == 1) return true;
  for (int b = 1; b <= t.NLCOMB; ++b)
    if (t.CBAXVR(b) == 1) return true;
  return false;
}

// What reads the soil at the tip of group g's pile, at the vertical
// coordinate of the tip: the p-y curves from the layers (the node layout of
// the lateral solution), the generated axial and torque curves made at the
// group's place, and the axial load-transfer model of a pile on a generated
// axial curve. nullptr when all of the group's curves are the user's.
const char* soil_at_tip_use(int g, bool axial_model) {
  const work_storage& w = WORK;
  if (!(OPT.KPYUSR == 1 && w.IPYCRV(g) > 0)) return "ITS P-Y CURVES COME FROM THE SOIL LAYERS";
  if (listed(w.LSLIST, INPUT.NGENAX, g))
    return "AN AXIAL LOAD-SETTLEMENT CURVE IS GENERATED FROM THE SOIL AT ITS PLACE";
  if (OPT.NDIM != 2 && listed(w.TRLIST, INPUT.NGENTR, g))
    return "A TORQUE-ROTATION CURVE IS GENERATED FROM THE SOIL AT ITS PLACE";
  if (w.ILSCRV(g) <= 0 && axial_model)
    return "A LOAD CASE FOLLOWS THE AXIAL LOAD ALONG IT ON ITS GENERATED AXIAL CURVE";
  return nullptr;
}

// The vertical coordinate of the tip of group g's pile as the soil lookups
// reach it: the deeper of the node layout's walk from the head, one vertical
// node spacing per increment, and the head plus the vertical length, where
// the axial and torque curves put the tip. Both stand for the same depth;
// they differ only by rounding.
double tip_coordinate(int g) {
  const prepared_model& pp = PREP;
  const int p = WORK.IPROP(g);
  const double head = OPT.NDIM == 2 ? WORK.XHEAD(g) : WORK.XCOOR(g);
  const double hv = vertical_node_spacing(g, pp.HINC(p));
  double walk = head;
  for (int i = 1; i <= pp.NINC(p); ++i) walk += hv;
  const double lenv = OPT.KBATTER == 1 ? pp.PLEN(p) * std::cos(WORK.PANGLE(g)) : pp.PLEN(p);
  return std::max(walk, head + lenv);
}

// Two depths in display units with the fewest decimals (3 to 9) that tell
// them apart, each followed by the large length unit.
void depth_texts(double a, double b, std::string& ta, std::string& tb) {
  std::string unit(UNITS.UNLENL.c, 3);
  unit.erase(0, unit.find_first_not_of(' '));
  const auto text = [&](double x, int d) {
    std::string s = fmt_f(24, d, CVIN2FT(x));
    s.erase(0, s.find_first_not_of(' '));
    return s + " " + unit;
  };
  for (int d = 3; d <= 9; ++d) {
    ta = text(a, d);
    tb = text(b, d);
    if (ta != tb) return;
  }
}

}  // namespace

// Counts and references that the preparation indexes its tables with: pile
// groups (at most 2500, leaving room for the cap member), pile properties,
// their segments and increments (at least one of each where a group uses the
// property), cross-section numbers, the property of every
// group, the input soil layers and the groups of the generation lists.
//   istat (in/out): ST_PREP_LIMITS with a fatal message naming the item.
// Reads INPUT and the pile-group rows. Main thread.
void check_model_limits(int& istat) {
  const input_tables& t = INPUT;
  const int ngroups = OPT.NDIM == 2 ? t.NTBD2 : t.NTBD3;
  if (outside(ngroups, 0, MXGI)) {
    FATAL(istat, ST_PREP_LIMITS, {num(ngroups) + " PILE GROUPS, AT MOST " + num(MXGI) + " ALLOWED."});
    return;
  }
  if (outside(t.NPPROP, 0, MXPROP) || outside(t.NSECT, 0, MXSECT) ||
      outside(t.NLAYIN, 0, MXLAYIN)) {
    FATAL(istat, ST_PREP_LIMITS,
          {num(t.NPPROP) + " PILE PROPERTIES, " + num(t.NSECT) + " CROSS SECTIONS, " +
               num(t.NLAYIN) + " SOIL LAYERS:",
           "AT MOST " + num(MXPROP) + ", " + num(MXSECT) + " AND " + num(MXLAYIN) + " ALLOWED."});
    return;
  }
  // Sections and increments fit their tables; a property that a group uses
  // has at least one of each (an unused one may be empty).
  bool used[MXPROP + 1] = {};
  for (int g = 1; g <= ngroups; ++g) {
    const int p = row_int(g, 3, 3);
    if (p >= 1 && p <= t.NPPROP) used[p] = true;
  }
  for (int p = 1; p <= t.NPPROP; ++p) {
    const int lo = used[p] ? 1 : 0;
    if (outside(t.NPSEG(p), lo, MXPSEG) || outside(t.NPINC(p), lo, MAX_INC)) {
      FATAL(istat, ST_PREP_LIMITS,
            {"PILE PROPERTY " + num(p) + " HAS " + num(t.NPSEG(p)) + " SECTIONS AND " +
                 num(t.NPINC(p)) + " INCREMENTS:",
             "1 TO " + num(MXPSEG) + " SECTIONS AND 1 TO " + num(MAX_INC) +
                 " INCREMENTS ALLOWED."});
      return;
    }
    for (int j = 1; j <= t.NPSEG(p); ++j)
      if (outside(t.IPSECT(p, j), 1, t.NSECT)) {
        FATAL(istat, ST_PREP_LIMITS,
              {"PILE PROPERTY " + num(p) + ", SECTION " + num(j) + " NAMES CROSS SECTION " +
                   num(t.IPSECT(p, j)) + ",",
               "BUT " + num(t.NSECT) + " CROSS SECTIONS ARE GIVEN."});
        return;
      }
  }
  for (int g = 1; g <= ngroups; ++g) {
    const int p = row_int(g, 3, 3);
    if (outside(p, 1, t.NPPROP)) {
      FATAL(istat, ST_PREP_LIMITS,
            {"PILE GROUP " + num(g) + " NAMES PILE PROPERTY " + num(p) + ",",
             "BUT " + num(t.NPPROP) + " PILE PROPERTIES ARE GIVEN."});
      return;
    }
  }
  // Moment-curvature sets: the user's, then one per bending axis of every
  // nonlinear cross section with curves (not of user-given stiffness).
  int nsets = t.NMCSET;
  for (int s = 1; s <= t.NSECT; ++s)
    if (t.SECI(s, 4) == 1 && t.ISEC(s, 1) != ISEC_USER_EI) nsets += OPT.NDIM == 3 ? 2 : 1;
  if (nsets > MXMPSET) {
    FATAL(istat, ST_PREP_LIMITS,
          {num(t.NMCSET) + " USER MOMENT-CURVATURE SETS AND THE SETS OF THE NONLINEAR",
           "CROSS SECTIONS MAKE " + num(nsets) + " SETS, AT MOST " + num(MXMPSET) + " ALLOWED."});
    return;
  }
  const int nlist[2] = {t.NGENAX, OPT.NDIM == 2 ? 0 : t.NGENTR};
  const farray<int, 1>* lists[2] = {&WORK.LSLIST, &WORK.TRLIST};
  const char* names[2] = {"AXIAL", "TORQUE"};
  for (int k = 0; k < 2; ++k) {
    if (outside(nlist[k], 0, MXGI)) {
      FATAL(istat, ST_PREP_LIMITS, {num(nlist[k]) + " GENERATED " + names[k] + " CURVES, AT MOST " +
                                    num(MXGI) + " ALLOWED."});
      return;
    }
    for (int j = 1; j <= nlist[k]; ++j)
      if (outside((*lists[k])(j), 1, ngroups)) {
        FATAL(istat, ST_PREP_LIMITS,
              {"GENERATED " + std::string(names[k]) + " CURVE " + num(j) + " NAMES PILE GROUP " +
                   num((*lists[k])(j)) + ",",
               "BUT THE MODEL HAS " + num(ngroups) + " PILE GROUPS."});
        return;
      }
  }
}

// Pile types and section stiffnesses of the pile properties that a group
// uses (a property no group uses is listed in Table E and never analysed, so
// it is not checked): the pile must be a driven pile (1) or a drilled shaft
// (2); every section must have positive bending stiffness E Iz, axial
// stiffness E A and, in the three-dimensional model, E Iy and torsional
// stiffness GJ, at both ends (the pile solutions divide by them).
//   istat (in/out): ST_PREP_PILE_TYPE or ST_PREP_STIFFNESS with a fatal
//   message naming the property and section.
// Reads the property and section tables and IPROP. Main thread.
void check_pile_sections(int& istat) {
  const prepared_model& pp = PREP;
  const int np = INPUT.NPPROP;
  for (int p = 1; p <= np; ++p)
    if (property_in_use(p) && pp.IPTYPE(p) != 1 && pp.IPTYPE(p) != 2) {
      FATAL(istat, ST_PREP_PILE_TYPE,
            {"PILE PROPERTY " + num(p) + " HAS PILE TYPE " + num(pp.IPTYPE(p)) + ";",
             "THE PILE TYPE MUST BE 1 (DRIVEN PILE) OR 2 (DRILLED SHAFT)."});
      return;
    }
  const bool three_d = OPT.NDIM != 2;
  for (int p = 1; p <= np; ++p) {
    if (!property_in_use(p)) continue;
    for (int j = 1; j <= pp.NSECP(p); ++j) {
      const char* what = nullptr;
      if (pp.EIZTOP(p, j) <= 0.0 || pp.EIZBOT(p, j) <= 0.0) what = "BENDING STIFFNESS E*IZ";
      else if (three_d && (pp.EIYTOP(p, j) <= 0.0 || pp.EIYBOT(p, j) <= 0.0))
        what = "BENDING STIFFNESS E*IY";
      else if (pp.ARTOP(p, j) * pp.ESTOP(p, j) <= 0.0 || pp.ARBOT(p, j) * pp.ESBOT(p, j) <= 0.0)
        what = "AXIAL STIFFNESS E*A";
      else if (three_d && (pp.GJTOP(p, j) <= 0.0 || pp.GJBOT(p, j) <= 0.0))
        what = "TORSIONAL STIFFNESS GJ";
      if (what == nullptr) continue;
      FATAL(istat, ST_PREP_STIFFNESS,
            {"PILE PROPERTY " + num(p) + ", SECTION " + num(j) + " (CROSS SECTION " +
                 num(pp.ISECNO(p, j)) + "):",
             std::string("THE ") + what + " IS ZERO OR NEGATIVE."});
      return;
    }
  }
}

// Soil layers and curves of the groups, before any curve is generated: a
// model whose groups need soil (p-y curves from the soil, generated axial or
// torque curves) must have layers; a group with a generated axial curve must
// name one of the generated curves, a group with a user curve one of the user
// curves; likewise for torque curves in the three-dimensional model.
//   istat (in/out): ST_PREP_NO_SOIL or ST_PREP_NO_CURVE with a fatal message.
// Reads the per-group arrays (curve numbers as read), the counts of user and
// generated curves and NLAYER. Main thread.
void check_soil_and_curves(int& istat) {
  const work_storage& w = WORK;
  const input_tables& t = INPUT;
  if (PREP.NLAYER == 0)
    for (int g = 1; g <= OPT.NPILE; ++g)
      if (needs_soil(g)) {
        FATAL(istat, ST_PREP_NO_SOIL,
              {"NO SOIL LAYERS ARE DEFINED, BUT PILE GROUP " + num(g) + " NEEDS THEM",
               "(P-Y CURVES FROM THE SOIL OR GENERATED AXIAL OR TORQUE CURVES)."});
        return;
      }
  const int nls = OPT.IOPTLS == 1 ? t.NLSUSR : 0;
  const int ntr = OPT.IOPTTR == 1 ? t.NTRUSR : 0;
  for (int g = 1; g <= OPT.NPILE; ++g) {
    if (!usable_curve(g, "AXIAL", w.ILSCRV(g), w.ILSGEN(g), nls, t.NGENAX, istat)) return;
    if (OPT.NDIM != 2 &&
        !usable_curve(g, "TORQUE", w.ITRCRV(g), w.ITRGEN(g), ntr, t.NGENTR, istat))
      return;
  }
}

// Pile lengths and node spacings: every pile property that a group uses has
// a positive, finite length, and the vertical node spacing of every group's
// pile advances down the pile (with the batter adjustment a pile at 90
// degrees or more from the vertical does not). The node layout of the pile
// solutions walks by that spacing.
//   istat (in/out): ST_PREP_PILE_LENGTH naming the property, or
//   ST_PREP_NODE_SPACING naming the group, with a fatal message.
// Reads PLEN, HINC, IPROP, PANGLE and KBATTER. Main thread.
void check_pile_lengths(int& istat) {
  const prepared_model& pp = PREP;
  for (int g = 1; g <= OPT.NPILE; ++g) {
    const int p = WORK.IPROP(g);
    if (!(std::isfinite(pp.PLEN(p)) && pp.PLEN(p) > 0.0)) {
      FATAL(istat, ST_PREP_PILE_LENGTH,
            {"PILE PROPERTY " + num(p) + " (OF PILE GROUP " + num(g) + ") HAS THE LENGTH " +
                 length(pp.PLEN(p)) + ";",
             "A PILE LENGTH MUST BE A POSITIVE NUMBER."});
      return;
    }
  }
  for (int g = 1; g <= OPT.NPILE; ++g) {
    const double h = pp.HINC(WORK.IPROP(g));
    const double hv = vertical_node_spacing(g, h);
    if (node_spacing_advances(h, hv)) continue;
    FATAL(istat, ST_PREP_NODE_SPACING,
          {"PILE GROUP " + num(g) + ", INCLINED " + fmt_f(8, 3, WORK.PANGLE(g) * DEG_PER_RAD) +
               " DEGREES FROM THE VERTICAL WITH THE DEPTHS ADJUSTED FOR BATTER:",
           "ITS VERTICAL NODE SPACING " + length(hv) + " DOES NOT ADVANCE DOWN THE PILE."});
    return;
  }
}

// Heads below the soil top: the node layout lays imaginary nodes from the
// head up to the top of the soil, one vertical node spacing apart, and holds
// at most MXIMAG of them; a head deeper below the soil top than MXIMAG - 2
// spacings (a margin for the rounding of the walk) is refused. Groups on user
// p-y curves lay no such nodes.
//   istat (in/out): ST_PREP_NODE_SPACING naming the group, with a fatal
//   message.
// Reads XHEAD, HINC, IPROP, PANGLE, IPYCRV, KPYUSR, KBATTER, NLAYER and
// XLTOP(1); call after check_pile_lengths. Main thread.
void check_pile_heads(int& istat) {
  if (PREP.NLAYER < 1) return;
  const double top = PREP.XLTOP(1);
  for (int g = 1; g <= OPT.NPILE; ++g) {
    if (OPT.KPYUSR == 1 && WORK.IPYCRV(g) > 0) continue;
    const double depth = WORK.XHEAD(g) - top;
    if (!(depth > 0.0)) continue;
    const double hv = vertical_node_spacing(g, PREP.HINC(WORK.IPROP(g)));
    if (depth / hv <= MXIMAG - 2) continue;
    FATAL(istat, ST_PREP_NODE_SPACING,
          {"PILE GROUP " + num(g) + ": ITS HEAD LIES " + length(depth) + " BELOW THE TOP OF THE SOIL,",
           "MORE THAN " + num(MXIMAG - 2) + " VERTICAL NODE SPACINGS OF " + length(hv) + ";",
           "THE NODES ABOVE THE HEAD WOULD NOT FIT THE MODEL'S TABLES."});
    return;
  }
}

// Piles that reach below the soil profile where the run reads the soil: the
// soil lookups answer no depth below the bottom of the deepest layer (beyond
// a rounding margin), so such a pile would end the analysis with a lookup
// status (3, 13, 22 to 27) far from its cause. Depths are vertical
// coordinates from the model's origin, the coordinate of the layers: the head
// coordinate plus the length, times the cosine of the batter angle when the
// depths are adjusted for batter. The curve export, when it is written, reads
// every pile down to its length below the head. A pile ending exactly at the
// bottom is accepted.
//   istat (in/out): ST_PREP_PILE_TIP naming the group, its tip and the bottom
//   of the profile in display units, with a fatal message.
// Reads the per-group arrays, PLEN, HINC, NINC, NLAYER, XLBOT, the generation
// lists, the cases' axial-model switches, KPYUSR, KBATTER, IEXPRT and NEXINC.
// Call after check_pile_lengths and check_soil_and_curves, before any curve is
// generated. Main thread.
void check_pile_tips(int& istat) {
  const prepared_model& pp = PREP;
  if (pp.NLAYER < 1) return;
  const double bottom = pp.XLBOT(pp.NLAYER);
  const double limit = bottom + SOIL_BELOW_LAST;
  const bool axial_model = axial_model_in_a_case();
  for (int g = 1; g <= OPT.NPILE; ++g) {
    const char* use = soil_at_tip_use(g, axial_model);
    double tip = tip_coordinate(g);
    bool along_pile = false;
    if (use == nullptr || !(tip > limit)) {
      // The curve export takes the length along the pile as depth.
      if (OPT.IEXPRT != 1 || INPUT.NEXINC < 1) continue;
      tip = WORK.XCOOR(g) + pp.PLEN(WORK.IPROP(g));
      if (!(tip > limit)) continue;
      use = "THE CURVE EXPORT READS THE SOIL ALONG THE PILE DOWN TO ITS LENGTH BELOW THE HEAD";
      along_pile = true;
    }
    std::string t_tip, t_bottom;
    depth_texts(tip, bottom, t_tip, t_bottom);
    const std::string where = "PILE GROUP " + num(g) + ": ITS TIP LIES AT A DEPTH OF " + t_tip +
                              ", BELOW THE BOTTOM OF THE SOIL PROFILE";
    const std::string why = "AT " + t_bottom + " (THE BOTTOM OF LAYER " + num(pp.NLAYER) + "), AND " + use + ".";
    const char* depths = "DEPTHS ARE VERTICAL COORDINATES FROM THE ORIGIN OF THE MODEL, LIKE THOSE OF THE SOIL LAYERS.";
    const char* remedy = "EXTEND THE DEEPEST LAYER DOWN TO THE TIP OR ADD A LAYER BELOW IT.";
    if (!along_pile && OPT.KBATTER != 1 && WORK.PANGLE(g) != 0.0)
      FATAL(istat, ST_PREP_PILE_TIP,
            {where, why, depths, BATTER_NOT_ADJUSTED, TIP_HEAD_PLUS_LENGTH, remedy});
    else
      FATAL(istat, ST_PREP_PILE_TIP, {where, why, depths, remedy});
    return;
  }
}

// The deepest curve of user p-y set s (a depth, internal units), or false
// when the set's curves serve every depth (one curve) or the set is none.
bool deepest_user_curve(int s, double& depth) {
  const input_tables& t = INPUT;
  if (s < 1 || s > t.NPYSET || s > MXPYSET) return false;
  const int nc = std::clamp(t.NPYRAW(s, 0), 0, MXPYCRV);
  if (nc < 2) return false;
  depth = t.PYRAW1(s, nc, 0);
  return true;
}

// The deepest node of group g that its user p-y set serves, and where the
// set serves it: the whole pile (a positive set with the option of user
// curves), at the depths the pile solution gives its nodes (head plus the
// vertical node spacing per increment); or the layers of model 5 the pile
// reaches, at the node depths of the layer walk (nodes on a boundary as
// there). Returns false when the set serves no node of the pile.
bool deepest_user_node(int g, double& x, const char*& where) {
  const prepared_model& pp = PREP;
  const int p = WORK.IPROP(g);
  const int n = pp.NINC(p);
  const double head = OPT.NDIM == 2 ? WORK.XHEAD(g) : WORK.XCOOR(g);
  const double hv = vertical_node_spacing(g, pp.HINC(p));
  if (OPT.KPYUSR == 1 && WORK.IPYCRV(g) > 0) {
    x = head + n * hv;
    where = "THE WHOLE PILE FOLLOWS THE SET";
    return true;
  }
  // Layers of model 5: the deepest node at or below the top of such a layer
  // and above the top of the next.
  const double tol = NODE_ON_BOUNDARY * std::fabs(pp.PLEN(p));
  bool found = false;
  double sum = head;
  for (int i = 1; i <= n + 1; ++i, sum += hv) {
    const double xi = node_depth(sum, tol);
    for (int L = 1; L <= pp.NLAYER; ++L) {
      if (pp.ISOIL(L) != 5 || xi < pp.XLTOP(L)) continue;
      if (L < pp.NLAYER && xi >= pp.XLTOP(L + 1)) continue;
      x = xi;
      found = true;
    }
  }
  where = "THE NODES IN LAYERS OF MODEL 5 (USER P-Y CURVES) FOLLOW THE SET";
  return found;
}

// User p-y curves that do not reach every node that uses them: the pile
// solution would stop at the first node below the deepest curve ("P-Y
// CURVES DO NOT EXTEND LENGTH OF PILE(S)") at every load, a data error
// known before the analysis. Depths are compared as the pile solution
// compares them: vertical coordinates, a node within NODE_ON_BOUNDARY of the
// pile length of the deepest curve lying on it (curves given down to the tip
// reach it whatever the round-off of the tip's depth).
//   istat (in/out): ST_PREP_USER_CURVES_SHORT naming the group, its set,
//   the depth of the deepest curve and of the deepest node, with a fatal
//   message.
// Reads the per-group arrays, the user p-y tables of the input (depths in
// internal units), PLEN, HINC, NINC, the layer table, KPYUSR, KBATTER and
// NDIM. Call after check_pile_lengths and check_soil_and_curves. Main
// thread.
void check_user_curve_reach(int& istat) {
  for (int g = 1; g <= OPT.NPILE; ++g) {
    const int s = std::abs(WORK.IPYCRV(g));
    double deepest = 0.0, x = 0.0;
    const char* where = nullptr;
    if (!deepest_user_curve(s, deepest) || !deepest_user_node(g, x, where) || !(x > deepest)) continue;
    const double tol = NODE_ON_BOUNDARY * std::fabs(PREP.PLEN(WORK.IPROP(g)));
    if (lies_on(x, deepest, tol)) continue;
    std::string t_node, t_curve;
    depth_texts(x, deepest, t_node, t_curve);
    const std::string curves =
        "PILE GROUP " + num(g) + ": ITS USER P-Y CURVES (SET " + num(s) + ") END AT A DEPTH OF " + t_curve + ",";
    const std::string node = "ABOVE ITS DEEPEST NODE THAT USES THEM, AT " + t_node + ":";
    const std::string use = std::string(where) + ".";
    const char* depths = "DEPTHS ARE VERTICAL COORDINATES FROM THE ORIGIN OF THE MODEL, LIKE THOSE OF THE CURVES.";
    const char* remedy = "ADD A CURVE AT OR BELOW THAT DEPTH TO THE SET.";
    if (OPT.KBATTER != 1 && WORK.PANGLE(g) != 0.0)
      FATAL(istat, ST_PREP_USER_CURVES_SHORT,
            {curves, node, use, depths, BATTER_NOT_ADJUSTED, TIP_HEAD_PLUS_LENGTH, remedy});
    else
      FATAL(istat, ST_PREP_USER_CURVES_SHORT, {curves, node, use, depths, remedy});
    return;
  }
}

}  // namespace karvo
