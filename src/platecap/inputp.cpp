// Plate data file input: the mesh, restraints, materials, loads, supports and
// pile points after the time line, echoed to the plate listing file, checked,
// and with the point items located in their elements.
//
// Records are free-format (blanks or commas; a record may run over several
// lines and the rest of its last line is skipped). A record that cannot be
// read, or that names an element, node or material outside the model (the
// tables have no room for it), ends the input with ST_PLATE_DATA and its
// message in the listing; the data checks end it with ST_PLATE_CHECK.
#include <initializer_list>
#include <string>

#include "model/platedata.h"
#include "model/status.h"
#include "platecap/plate_msgs.h"
#include "platecap/platecap.h"
#include "runctl/channels.h"
#include "runctl/format_items.h"
#include "runctl/freeformat.h"

namespace karvo {

namespace {

constexpr int FIELDS_PER_LINE = 12;  // integer fields of an element echo line

void line(const std::string& s) { chan_line(LUPLST, s); }
void two_empty() {
  line("");
  line("");
}

// Step 1: the control values. Each field keeps its width for a value that
// fits and grows by the columns a wider one needs (five-digit node and
// element counts, times of 1.0E+05 and more), so that no value is hidden.
void echo_controls(const plate_data& p) {
  const std::string b4 = fmt_x(4);
  const auto i4 = [](int v) { return fmt_i_wide(4, v); };
  const auto f10 = [](double t) { return fmt_f_wide(10, 4, t); };
  two_empty();
  line(" NPOIN =" + i4(p.NPOIN) + b4 + " NELEM =" + i4(p.NELEM) + b4 + " NVFIX =" + i4(p.NVFIX) + b4 +
       " NCASE =" + i4(p.NCASE) + b4 + " NTYPE =" + i4(p.NTYPE) + b4 + " NNODE =" + i4(p.NNODE) + b4 +
       " NDOFN =" + i4(p.NDOFN));
  line("");
  line(" NMATS =" + i4(p.NMATS) + b4 + " NPROP =" + i4(p.NPROP) + b4 + " NGAUS =" + i4(p.NGAUS) + b4 +
       " NDIME =" + i4(p.NDIME) + b4 + " NSTRE =" + i4(p.NSTRE) + b4 + " NEVAB =" + i4(p.NEVAB));
  line("");
  line(" NNLOD =" + i4(p.NNLOD) + b4 + " NNSTI =" + i4(p.NNSTI) + b4 + " NDLOD =" + i4(p.NDLOD) + b4 +
       " NDSTI =" + i4(p.NDSTI) + b4 + " NCLOD =" + i4(p.NCLOD) + b4 + " NCSTI =" + i4(p.NCSTI) +
       " NCTSTI =" + i4(p.NCTSTI));
  line("");
  line("    DT =" + f10(p.DT) + b4 + "  TINI =" + f10(p.TINI) + b4 + " TEND  =" + f10(p.TEND) + b4 +
       " DTMIN =" + f10(p.DTMIN) + b4 + " MAXITER =" + fmt_i_wide(5, p.MAXITER));
}

// A number read from a record that must lie in 1..hi.
void in_model(free_reader& in, int v, int hi, const char* what) {
  if (v < 1 || v > hi)
    in.fail(ST_PLATE_DATA, std::string(what) + " NUMBER OUTSIDE 1 TO " + int_text(hi), int_text(v));
}

// A real of a message: its list item without the leading blanks.
std::string value_text(double x) {
  const std::string s = list_real(x);
  const std::size_t a = s.find_first_not_of(' ');
  return a == std::string::npos ? s : s.substr(a);
}

// The reals of one item, e.g. "0.10000E+01 ..." as exp(w, d) fields.
std::string reals(const farray<double, 1>& v, int first, int n, int w, int d) {
  std::string s;
  for (int j = 0; j < n; ++j) s += fmt_e(w, d, v(first + j));
  return s;
}

// Step 3: elements, placed by their number.
void read_elements(free_reader& in, plate_data& p) {
  p.IELNOD.zero();
  p.IELMAT.zero();
  p.ELMLAB.zero();
  two_empty();
  line(" ELEMENT" + fmt_x(3) + "PROPERTY" + fmt_x(6) + "NODE NUMBERS");
  for (int k = 1; k <= p.NELEM; ++k) {
    in.at("ELEMENT RECORD", k);
    in.begin("ELEMENT NUMBER, LABEL, MATERIAL AND NODES");
    int n = 0, label = 0, mat = 0, nodes[MXNODE] = {};
    in.get(n);
    in.get(label);
    in.get(mat);
    for (int a = 0; a < p.NNODE; ++a) in.get(nodes[a]);
    in_model(in, n, p.NELEM, "ELEMENT");
    p.ELMLAB(n) = label;
    p.IELMAT(n) = mat;
    for (int a = 1; a <= p.NNODE; ++a) p.IELNOD((n - 1) * p.NNODE + a) = nodes[a - 1];
    // Echo: label, material, nodes, twelve fields a line.
    std::string s = fmt_i(8, label) + fmt_i(8, mat);
    int fields = 2;
    for (int a = 0; a < p.NNODE; ++a) {
      if (fields == FIELDS_PER_LINE) {
        line(s);
        s.clear();
        fields = 0;
      }
      s += fmt_i(8, nodes[a]);
      ++fields;
    }
    line(s);
  }
}

// Step 4: nodes, until the record of node NPOIN.
void read_nodes(free_reader& in, plate_data& p) {
  p.XPOIN.zero();
  p.NODLAB.zero();
  for (int k = 1;; ++k) {
    in.at("NODE RECORD", k);
    in.begin("NODE NUMBER, LABEL, X AND Y");
    int n = 0, label = 0;
    double x = 0.0, y = 0.0;
    in.get(n);
    in.get(label);
    in.get(x);
    in.get(y);
    in_model(in, n, p.NPOIN, "NODE");
    p.XPOIN(2 * n - 1) = x;
    p.XPOIN(2 * n) = y;
    p.NODLAB(n) = label;
    if (n == p.NPOIN) break;
  }
  two_empty();
  line("   NODAL POINT COORDINATES");
  line("     NODE" + fmt_x(10) + "X" + fmt_x(12) + "Y");
  for (int n = 1; n <= p.NPOIN; ++n)
    line(" " + fmt_i(8, p.NODLAB(n)) + fmt_f(13, 4, p.XPOIN(2 * n - 1)) + fmt_f(13, 4, p.XPOIN(2 * n)));
}

// Step 5: restrained nodes. A node number outside the mesh is kept for the
// mesh check (which reports it) and echoed as read.
void read_restraints(free_reader& in, plate_data& p) {
  two_empty();
  line(" RESTRAINED NODES");
  line("    NODF" + fmt_x(1) + " CODF " + fmt_x(6) + "FIXED VALUES");
  for (int k = 1; k <= p.NVFIX; ++k) {
    in.at("RESTRAINED NODE", k);
    in.begin("NODE, RESTRAINT CODES AND PRESCRIBED VALUES");
    int n = 0;
    in.get(n);
    for (int d = 1; d <= p.NDOFN; ++d) in.get(p.KVFIX((k - 1) * p.NDOFN + d));
    for (int d = 1; d <= p.NDOFN; ++d) in.get(p.VVFIX((k - 1) * p.NDOFN + d));
    p.IVFIX(k) = n;
    std::string s = " " + fmt_i(7, n >= 1 && n <= p.NPOIN ? p.NODLAB(n) : n) + fmt_x(2);
    for (int d = 1; d <= p.NDOFN; ++d) s += fmt_i(1, p.KVFIX((k - 1) * p.NDOFN + d));
    line(s + reals(p.VVFIX, (k - 1) * p.NDOFN + 1, p.NDOFN, 13, 5));
  }
}

// Step 6: materials, placed by their number. VMATS is cleared first: a
// material that gets no record keeps a modulus of 0, which the mesh check
// refuses.
void read_materials(free_reader& in, plate_data& p) {
  p.VMATS.zero();
  two_empty();
  line("  MATERIAL PROPERTIES");
  line("  NUMBER" + fmt_x(7) + "YOUNG MODULUS POISSON RATIO" + "   THICKNESS   ");
  for (int k = 1; k <= p.NMATS; ++k) {
    in.at("MATERIAL RECORD", k);
    in.begin("MATERIAL NUMBER AND PROPERTIES");
    int m = 0;
    double v[3] = {};
    in.get(m);
    for (double& x : v) in.get(x);
    in_model(in, m, p.NMATS, "MATERIAL");
    // The plate bends with E t^3: a modulus or a thickness of zero or below
    // gives no plate.
    if (!(v[0] > 0.0)) in.fail(ST_PLATE_DATA, "THE YOUNG'S MODULUS MUST BE POSITIVE", value_text(v[0]));
    if (!(v[2] > 0.0)) in.fail(ST_PLATE_DATA, "THE THICKNESS MUST BE POSITIVE", value_text(v[2]));
    // The rigidities divide by 1 - nu^2 and 1 + nu.
    if (!(v[1] > -1.0 && v[1] < 1.0))
      in.fail(ST_PLATE_DATA, "THE POISSON'S RATIO MUST LIE ABOVE -1 AND BELOW 1", value_text(v[1]));
    for (int j = 1; j <= p.NPROP; ++j) p.VMATS(p.NPROP * (m - 1) + j) = j <= 3 ? v[j - 1] : 0.0;
    line(" " + fmt_i(5, m) + fmt_x(7) + reals(p.VMATS, p.NPROP * (m - 1) + 1, p.NPROP, 14, 6));
  }
}

// Section heading of step 7: two empty lines, title, column line.
void heading(const char* title, const std::string& columns) {
  two_empty();
  line(title);
  line(columns);
}

const std::string VALUES = fmt_x(6) + "     VALUES";

// Nodal or distributed items: a node (or element) number and NDOFN values.
void read_numbered(free_reader& in, plate_data& p, int count, const char* title, bool by_element,
                   farray<int, 1>& at, farray<double, 1>& val) {
  if (count <= 0) return;
  heading(title, (by_element ? "  ELEMENT" : "    NODE,") + VALUES);
  for (int k = 1; k <= count; ++k) {
    in.at(title + 1, k);
    in.begin(by_element ? "ELEMENT AND VALUES" : "NODE AND VALUES");
    int n = 0;
    in.get(n);
    for (int d = 1; d <= p.NDOFN; ++d) in.get(val((k - 1) * p.NDOFN + d));
    in_model(in, n, by_element ? p.NELEM : p.NPOIN, by_element ? "ELEMENT" : "NODE");
    at(k) = n;
    const int label = by_element ? p.ELMLAB(n) : p.NODLAB(n);
    line(" " + fmt_i(7, label) + fmt_x(2) + reals(val, (k - 1) * p.NDOFN + 1, p.NDOFN, 13, 5));
  }
}

// Point items: x, y and, unless val is null, NDOFN values; then the points
// are located in the mesh. A point in no element would be skipped by every
// later pass: a concentrated stiffness there (warn set) is reported and
// skipped; the others are refused once the mesh is checked
// (refuse_unlocated).
void read_points(free_reader& in, plate_data& p, int count, const char* title, const char* item, bool warn,
                 farray<double, 1>& pos, farray<int, 1>& elem, farray<double, 1>* val) {
  if (count <= 0) return;
  heading(title, val ? "     X        Y " + VALUES : std::string("       X          Y "));
  for (int k = 1; k <= count; ++k) {
    in.at(item, k);
    in.begin(val ? "X, Y AND VALUES" : "X AND Y");
    in.get(pos(2 * k - 1));
    in.get(pos(2 * k));
    if (val)
      for (int d = 1; d <= p.NDOFN; ++d) in.get((*val)((k - 1) * p.NDOFN + d));
    std::string s = " " + fmt_f(10, 4, pos(2 * k - 1)) + fmt_f(10, 4, pos(2 * k));
    if (val) s += fmt_x(2) + reals(*val, (k - 1) * p.NDOFN + 1, p.NDOFN, 13, 5);
    line(s);
  }
  LOCPNT(count, pos, elem);
  if (!warn) return;
  for (int k = 1; k <= count; ++k)
    if (elem(k) < 1) {
      line("");
      line(std::string(" *** WARNING: ") + item + fmt_i(5, k) + " AT X =" + fmt_f(10, 4, pos(2 * k - 1)) +
           "  Y =" + fmt_f(10, 4, pos(2 * k)) + " LIES IN NO ELEMENT AND IS SKIPPED");
    }
}

// A point item that carries load (a concentrated load, or a pile point with
// its pile's share of the cap loads) and lies in no element of the checked
// mesh: its load would be lost without a word, so the plate data are
// refused, the first such item named in the listing with lost (what would be
// lost). Returns 0 or ST_PLATE_DATA.
int refuse_unlocated(int count, const char* item, const char* lost, const farray<double, 1>& pos,
                     const farray<int, 1>& elem) {
  for (int k = 1; k <= count; ++k)
    if (elem(k) < 1)
      return plate_listing_message(ST_PLATE_DATA, {std::string(item) + fmt_i(5, k) + " AT X =" +
                                                       fmt_e(13, 5, pos(2 * k - 1)) + "  Y =" + fmt_e(13, 5, pos(2 * k)) +
                                                       " LIES IN NO ELEMENT OF THE PLATE",
                                                   lost});
  return ST_OK;
}

// Edge items: element, side (1 to 4), freedom (1 to NDOFN) and 3 values.
void read_edges(free_reader& in, plate_data& p, int count, const char* title, farray<int, 1>& ids,
                farray<double, 1>& val) {
  if (count <= 0) return;
  heading(title, "   ELEM    SIDE    DOF  " + VALUES);
  for (int k = 1; k <= count; ++k) {
    in.at(title + 1, k);
    in.begin("ELEMENT, SIDE, FREEDOM AND VALUES");
    for (int j = 1; j <= 3; ++j) in.get(ids(3 * (k - 1) + j));
    for (int j = 1; j <= 3; ++j) in.get(val(3 * (k - 1) + j));
    in_model(in, ids(3 * k - 2), p.NELEM, "ELEMENT");
    in_model(in, ids(3 * k - 1), 4, "SIDE");
    in_model(in, ids(3 * k), p.NDOFN, "FREEDOM");
    line(fmt_i(8, ids(3 * k - 2)) + fmt_i(8, ids(3 * k - 1)) + fmt_i(8, ids(3 * k)) + fmt_x(2) +
         reals(val, 3 * (k - 1) + 1, 3, 13, 5));
  }
}

}  // namespace

// INPUTP: the plate data after the time line.
// Precondition: the controls are read and the sizes fixed
// (read_plate_controls), the work arrays obtained (obtain_plate_arrays), the
// plate data file positioned after the time line, the plate listing and
// progress files open. Writes every input array of PLATE, the located point
// items, the Gauss rule, MAXFRT and the check counters. Returns 0,
// ST_PLATE_CHECK, or ST_PLATE_DATA (also for a concentrated load or a pile
// point that lies on no element of the checked mesh); nothing further of the
// plate analysis may then run.
int INPUTP() {
  plate_data& p = PLATE;
  echo_controls(p);                                      // step 1
  if (const int st = CHECK1(); st != ST_OK) return st;   // step 2
  free_reader in(LUPDAT);
  in.section("PLATE DATA FILE");
  try {
    read_elements(in, p);    // step 3
    read_nodes(in, p);       // step 4
    read_restraints(in, p);  // step 5
    read_materials(in, p);   // step 6
    // Step 7: loads, supports and pile points.
    read_numbered(in, p, p.NNLOD, " NODAL LOADS", false, p.INLOD, p.VNLOD);
    read_numbered(in, p, p.NNSTI, " NODAL STIFFNESSES", false, p.INSTI, p.VNSTI);
    read_numbered(in, p, p.NDLOD, " DISTRIBUTED LOADS", true, p.IDLOD, p.VDLOD);
    read_numbered(in, p, p.NDSTI, " DISTRIBUTED STIFFNESSES", true, p.IDSTI, p.VDSTI);
    read_points(in, p, p.NCLOD, " CONCENTRATED LOADS", "CONCENTRATED LOAD", false, p.XCLOD, p.ICLOD, &p.VCLOD);
    read_points(in, p, p.NCSTI, " CONCENTRATED STIFFNESSES", "CONCENTRATED STIFFNESS", true, p.XCSTI, p.ICSTI,
                &p.VCSTI);
    read_edges(in, p, p.NELOD, " EDGE LOADS", p.IELOD, p.VELOD);
    read_edges(in, p, p.NESTI, " EDGE STIFFNESS", p.IESTI, p.VESTI);
    read_points(in, p, p.NCTSTI, " CONCENTRATED TOTAL STIFFNESSES", "PILE POINT", false, p.XCTSTI, p.ICTSTI,
                nullptr);
  } catch (const input_error& e) {
    return plate_read_error(e);
  }
  GAUSPW();  // step 8
  if (const int st = CHECK2(); st != ST_OK) return st;  // step 9
  // Loads that a point off the plate would lose.
  if (const int st = refuse_unlocated(p.NCLOD, "CONCENTRATED LOAD",
                                      "ITS LOAD WOULD BE LOST: A CONCENTRATED LOAD MUST LIE ON THE PLATE", p.XCLOD,
                                      p.ICLOD);
      st != ST_OK)
    return st;
  return refuse_unlocated(p.NCTSTI, "PILE POINT", "ITS PILE WOULD CARRY NOTHING: A PILE POINT MUST LIE ON THE PLATE",
                          p.XCTSTI, p.ICTSTI);
}

}  // namespace karvo
