// Pile result scratch file: records, reader and summary pile-top tables.
#include "pile/pile_records.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>

#include "model/files.h"
#include "model/units.h"
#include "runctl/channels.h"
#include "runctl/format_items.h"
#include "runctl/unitconv.h"

namespace karvo {

namespace {

// The eight lines of a group come in a fixed order that the readers below count on: 1 and 2 hold
// displacements and forces in global axes, 3 and 4 the same in pile axes, 5 and 6 the minima along
// the pile and their depths, 7 and 8 the maxima and their depths. Adding or moving a line means
// changing the record numbers in the table routines too.
constexpr int RECORDS = 8;  // records per pile group

template <int N>
std::string lab(const ftext<N>& t) {
  return std::string(t.c, std::size_t(N));
}

// Columns count from 1, as in a print layout. A field that starts beyond the end of the line comes
// back empty and one that runs over the end is cut, so a short line never fails; field_real then
// turns an empty field into 0.
std::string_view cols(std::string_view s, int first, int width) {
  const std::size_t a = static_cast<std::size_t>(first - 1);
  if (a >= s.size()) return {};
  return s.substr(a, static_cast<std::size_t>(width));
}

// A real read from a field as a formatted read does: blanks are nothing, an
// all-blank field is 0; the exponent may be written with E or D or, with
// three digits, as a bare sign and digits. A field that holds no number
// (asterisks of a value that was not printable) reads as 0.
double field_real(std::string_view f) {
  std::string s;
  // Blanks go wherever they stand, inside the number too, and a D exponent becomes E because
  // strtod does not read D.
  for (char c : f)
    if (c != ' ') s.push_back(c == 'D' || c == 'd' ? 'E' : c);
  if (s.empty()) return 0.0;
  // Bare exponent sign after the mantissa: 1.23450+103.
  for (std::size_t i = 1; i < s.size(); ++i)
    if ((s[i] == '+' || s[i] == '-') && std::isdigit(static_cast<unsigned char>(s[i - 1]))) {
      // The scan starts at the second character, so a leading sign is left alone, and a sign that
      // follows E has no digit before it. 1.23450+103 becomes 1.23450E+103, while 1.2345E+03 stays
      // as it is.
      s.insert(i, 1, 'E');
      break;
    }
  char* end = nullptr;
  const double x = std::strtod(s.c_str(), &end);
  // The whole field must be used up: 12.5 passes, but 12.5* leaves a character over and gives 0.
  // Infinities and NaN, which strtod accepts as words, give 0 as well.
  if (end == s.c_str() || *end != '\0' || !std::isfinite(x)) return 0.0;
  return x;
}

// Goes through the real reader, so a blank or absent group number gives 0; lround rounds to the
// nearest integer where a cast alone would cut towards zero.
int field_int(std::string_view f) { return static_cast<int>(std::lround(field_real(f))); }

// Names of the pile-head values 1..13 in global axes and in pile axes.
constexpr const char* TOP_NAME_G[14] = {"",       "DISP. X", "DISP. Y", "DISP. Z", "ROT. X",
                                        "ROT. Y", "ROT. Z",  "FOR. X",  "FOR. Y",  "FOR. Z",
                                        "MOM X",  "MOM Y",   "MOM Z",   "STRESS"};
constexpr const char* TOP_NAME_L[14] = {"",       "DISP. x", "DISP. y", "DISP. z", "ROT. x",
                                        "ROT. y", "ROT. z",  "AXIAL",   "LAT. y",  "LAT. z",
                                        "MOM x",  "MOM y",   "MOM z",   "STRESS"};

// General 12-column field of 5 digits (records 1 to 4).
void g12(report_text& t, double x) { t.field(fmt_g(12, 5, x, true), x); }

}  // namespace

// A pile-top tag is a base plus the value number 1 to 13, so the difference indexes the name table
// directly. The base itself names nothing, and a tag outside the three ranges falls through to
// DEPTH.
std::string value_tag_name(int tag) {
  if (tag > TAG_TOP_L && tag <= TAG_TOP_L + 13) return std::string("PILE TOP ") + TOP_NAME_L[tag - TAG_TOP_L];
  if (tag > TAG_TOP_G && tag <= TAG_TOP_G + 13) return std::string("PILE TOP ") + TOP_NAME_G[tag - TAG_TOP_G];
  if (tag >= 1 && tag <= NQ_ALONG) return along_name(tag);
  return "DEPTH";
}

void top_records(report_text& t, int g, const double* G, const double* L, const int* disp,
                 const int* force, int n) {
  // The parameter cols is the index list and hides the function of that name inside this lambda.
  auto rec = [&](int tag0, const double* v, const int* cols, bool forces) {
    t.blanks(5);
    t.integer(6, g);
    t.blanks(6);
    for (int k = 0; k < n; ++k) {
      if (k > 0) t.blanks(2);
      t.what(tag0 + cols[k]);
      g12(t, forces ? CVLB2K(v[cols[k]]) : v[cols[k]]);
    }
    if (forces) {
      t.blanks(2);
      // The stress follows the n force columns on both force lines, and also on the pile-axis line
      // it comes from G with the global tag. With n = 6 it lands in columns 102 to 113, the
      // seventh value of pres_top_values.
      t.what(TAG_TOP_G + 13);
      g12(t, CVLB2K(G[13]));
    }
    t.line("");
  };
  rec(TAG_TOP_G, G, disp, false);
  rec(TAG_TOP_G, G, force, true);
  rec(TAG_TOP_L, L, disp, false);
  rec(TAG_TOP_L, L, force, true);
}

void top_records(report_text& t, int g, const double* G, const double* L) {
  top_records(t, g, G, L, SPACE_DISP, SPACE_FORCE, 6);
}

void WRPILE(report_text& t, int g, int nn, int, double h, const along_table& R) {
  double vmin[NQ_ALONG + 1] = {}, vmax[NQ_ALONG + 1] = {};
  double dmin[NQ_ALONG + 1] = {}, dmax[NQ_ALONG + 1] = {};
  for (int k = 4; k <= nn; ++k) {
    const double depth = (k - 4) * h;
    for (int q = 1; q <= NQ_ALONG; ++q) {
      const double v = R(k, q);
      // The head slot seeds both extremes, so the zeros of the declarations do not compete with
      // the values. The comparisons are strict, so of several equal extremes the one nearest the
      // head keeps its depth.
      if (k == 4 || v < vmin[q]) {
        vmin[q] = v;
        dmin[q] = depth;
      }
      if (k == 4 || v > vmax[q]) {
        vmax[q] = v;
        dmax[q] = depth;
      }
    }
  }
  for (int q = 1; q <= NQ_ALONG; ++q) {
    if (along_force_unit(q)) {
      vmin[q] = CVLB2K(vmin[q]);
      vmax[q] = CVLB2K(vmax[q]);
    }
    dmin[q] = CVIN2FT(dmin[q]);
    dmax[q] = CVIN2FT(dmax[q]);
  }
  const std::string label = "x(" + lab(UNITS.UNLNL2) + ")";
  // A row of the extreme values, led by the group, or of their depths, led
  // by the depth label.
  auto row = [&](bool depth, const double* v) {
    // Both kinds of row put a value every 14 columns. A value row has 1 + 8 + 2 + 2 = 13 columns
    // before its first number, which starts at 14. A depth row has 5 + 5 + 1 + 3 = 14, so its
    // number starts at 15; this holds only while the label is five characters wide.
    if (depth) {
      t.blanks(5);
      t.text(label);
      t.blanks(1);
    } else {
      t.blanks(1);
      t.integer(8, g);
      t.blanks(2);
    }
    for (int q = 1; q <= NQ_ALONG; ++q) {
      t.blanks(depth ? 3 : 2);
      t.what(depth ? TAG_DEPTH : q);
      t.field(depth ? fmt_f(11, 4, v[q]) : fmt_e(12, 5, v[q]), v[q]);
    }
    t.line("");
  };
  row(false, vmin);
  row(true, dmin);
  row(false, vmax);
  row(true, dmax);
}

// Running extremes of n values over the piles, fed one pile at a time. The call with i = 1 seeds
// the arrays, so it must come first. What is kept in imin and imax is the position i, not the
// group number read from the record. Ties stay with the earlier pile: for 3, 5, 5 the maximum
// belongs to i = 2.
void MINMAX(int i, int n, int* imin, int* imax, const double* v, double* vmin, double* vmax) {
  if (i == 1)
    for (int k = 0; k < n; ++k) {
      imin[k] = imax[k] = 1;
      vmin[k] = vmax[k] = v[k];
    }
  for (int k = 0; k < n; ++k) {
    if (v[k] > vmax[k]) {
      vmax[k] = v[k];
      imax[k] = i;
    }
    if (v[k] < vmin[k]) {
      vmin[k] = v[k];
      imin[k] = i;
    }
  }
}

// Cuts the text at the line ends. Empty lines are kept, since dropping one would shift the record
// count of the groups after it. A last line without a line end still counts, and a line end at the
// very end adds no empty line.
pres_records split_pres(const std::string& text) {
  pres_records p;
  std::size_t a = 0;
  while (a < text.size()) {
    std::size_t b = text.find('\n', a);
    if (b == std::string::npos) b = text.size();
    std::string_view l(text.data() + a, b - a);
    if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
    p.lines.push_back(l);
    a = b + 1;
  }
  return p;
}

// Record r of the i-th group, both from 1: i = 2, r = 5 gives index 8 + 4 = 12. Beyond the last
// line the result is an empty view, whose fields then read as 0. An i of 0 wraps to a huge index
// and ends there too.
std::string_view pres_records::record(int i, int r) const {
  const std::size_t k = static_cast<std::size_t>((i - 1) * RECORDS + (r - 1));
  return k < lines.size() ? lines[k] : std::string_view();
}

// The text is cleared before the open, so a false return leaves it empty and not with old content.
// Each line gets its line end back, which split_pres needs to separate the records.
bool read_pres_file(std::string& text) {
  text.clear();
  if (!chan_open(LUPRES, FILES.FNPRES, open_kind::read_only)) return false;
  std::string line;
  while (chan_getline(LUPRES, line)) {
    text += line;
    text.push_back('\n');
  }
  chan_close(LUPRES);
  return true;
}

// Reads n values from a pile-top record and returns its group number. Each field of 14 columns
// takes in the two blanks before the number: the first covers 16 to 29, of which the number fills
// 18 to 29. n = 7 on a force record also reads the stress.
int pres_top_values(std::string_view rec, int n, double* v) {
  for (int j = 0; j < n; ++j) v[j] = field_real(cols(rec, 16 + 14 * j, 14));
  return field_int(cols(rec, 6, 6));
}

int pres_top_values_2d(std::string_view rec, int n, double* v) {
  for (int j = 0; j < n; ++j) v[j] = field_real(cols(rec, 18 + 14 * j, 12));
  return field_int(cols(rec, 6, 6));
}

// Value q, from 0, sits in the 12 columns from 14 + 14 q, matching the value row of WRPILE. v is
// indexed from 0 here, while the quantities and print switches count from 1.
int pres_along_values(std::string_view rec, double* v) {
  for (int q = 0; q < NQ_ALONG; ++q) v[q] = field_real(cols(rec, 14 + 14 * q, 12));
  return field_int(cols(rec, 1, 9));
}

// The depth fields start one column later and are one narrower than the value fields, as WRPILE
// writes them. The label is padded to five characters so that the table columns stay in line even
// when the record is missing.
std::string pres_depth_values(std::string_view rec, double* v) {
  for (int q = 0; q < NQ_ALONG; ++q) v[q] = field_real(cols(rec, 15 + 14 * q, 11));
  std::string label(cols(rec, 6, 5));
  label.resize(5, ' ');
  return label;
}

namespace {

// Column titles of the pile-top tables.
std::string top_titles(int k1, int k2) {
  const std::string L = lab(UNITS.UNLEN2), R = lab(UNITS.UNRAD), F = lab(UNITS.UNFRK3);
  const std::string M = F + lab(UNITS.UNDASH) + L;
  const std::string S = F + lab(UNITS.UNSLSH) + L + lab(UNITS.UNPOW) + lab(UNITS.UNSQ);
  const bool g = k1 == 1;
  if (k2 == 1)
    return std::string(g ? " DISP. X," : " DISP. x,") + L + "   " + (g ? "DISP. Y," : "DISP. y,") + L +
           "   " + (g ? "DISP. Z," : "DISP. z,") + L + "   " + (g ? "ROT. X," : "ROT. x,") + R + "   " +
           (g ? "ROT. Y," : "ROT. y,") + R + "   " + (g ? "ROT. Z," : "ROT. z,") + R + "  ";
  if (k2 == 2 && g)
    return " FOR. X," + F + "   FOR. Y," + F + "   FOR. Z," + F + " MOM X," + M + " MOM Y," + M +
           " MOM Z," + M;
  if (k2 == 2)
    return "  AXIAL," + F + "    LAT. y," + F + "   LAT. z," + F + " MOM x," + M + " MOM y," + M +
           " MOM z," + M;
  return "  STRESS," + S;
}

// One pile-top table of the space model: k1 is 1 for global and 2 for pile axes, k2 is 1 for
// displacements, 2 for reactions and 3 for stress. The full table goes to LUSUM; LUSUMS gets only
// the headings and the extremes, and nothing for the stress.
void top_table(int k1, int k2, const pres_records& pres, int npile) {
  const bool stress = k2 == 3;
  const char* const TITLE_SUM[3] = {"* PILE TOP DISPLACEMENTS *", "* PILE TOP REACTIONS *", ""};
  const char* const TITLE_SUMS[2][2] = {
      {"* PILE TOP DISPLACEMENTS, GLOBAL *", "* PILE TOP REACTIONS, GLOBAL *"},
      {"* PILE TOP DISPLACEMENTS, LOCAL *", "* PILE TOP REACTIONS, LOCAL *"}};
  report_text sum, sums;
  // The stress table has no title of its own, and TITLE_SUMS has no third column, so k2 = 3 must
  // not reach that lookup.
  if (!stress) {
    if (k2 == 2) sum.empty();
    sum.line(std::string(7, ' ') + TITLE_SUM[k2 - 1]);
    sums.empty();
    sums.line(std::string(7, ' ') + TITLE_SUMS[k1 - 1][k2 - 1]);
  }
  // The titles AXIAL and STRESS begin with two blanks, the others with one. The shorter lead makes
  // up for it: 12 + 2 and 13 + 1 both put the first title after 14 characters.
  const std::string lead = k1 == 2 && k2 >= 2 ? " PILE GROUP " : " PILE GROUP  ";
  const std::string titles = top_titles(k1, k2);
  sum.empty();
  sum.line("     " + lead + titles);
  std::string stars = std::string(6, ' ') + std::string(10, '*');
  if (stress) {
    stars += "  " + std::string(16, '*');
  } else {
    for (int j = 0; j < 6; ++j) stars += "  " + std::string(11, '*');
  }
  sum.line(stars);
  if (!stress) {
    sums.line("     " + std::string(lead.size(), ' ') + titles);
    std::string row = std::string(16, ' ');
    for (int j = 0; j < 6; ++j) row += "  " + std::string(11, '*');
    sums.line(row);
  }

  // The stress has no record of its own. For pile axes, k2 = 3 is held to 2 and gives record 4,
  // the force record, whose seven values are read and only the last printed, from j0 = 6 on.
  const int rec = k1 == 1 ? k2 : 2 + std::min(k2, 2);
  const int n = stress ? 7 : 6;
  const int j0 = stress ? 6 : 0;  // first printed value
  double v[7], vmin[7] = {}, vmax[7] = {};
  int imin[7] = {1, 1, 1, 1, 1, 1, 1}, imax[7] = {1, 1, 1, 1, 1, 1, 1};
  for (int i = 1; i <= npile; ++i) {
    const int g = pres_top_values(pres.record(i, rec), n, v);
    MINMAX(i, n, imin, imax, v, vmin, vmax);
    sum.blanks(5);
    sum.integer(6, g);
    sum.blanks(5);
    for (int j = j0; j < n; ++j) sum.real(13, 4, v[j]);
    sum.eol();
  }
  sum.empty();
  report_text lines;
  // The extremes are built once in lines and sent to both files. Five blanks and the 11 characters
  // of the label make 16, the same width as the 5 + 6 + 5 before the values of a group row, so the
  // numbers stand under their columns.
  auto summary = [&](const char* what, const double* x, const int* ig) {
    lines.blanks(5);
    lines.text(what);
    for (int j = j0; j < n; ++j) lines.real(13, 4, x[j]);
    lines.eol();
    // Group numbers in 6 columns and 7 blanks each; the seventh value's (the
    // stress, printed alone) in 7 columns.
    lines.text("       Pile N.     ");
    for (int j = j0; j < n; ++j) {
      lines.integer(j < 6 ? 6 : 7, ig[j]);
      if (j < 6) lines.blanks(7);
    }
    lines.eol();
  };
  summary("  MINIMUM  ", vmin, imin);
  summary("  MAXIMUM  ", vmax, imax);
  chan_text(LUSUM, sum.str());
  chan_text(LUSUM, lines.str());
  if (!stress) {
    chan_text(LUSUMS, sums.str());
    chan_text(LUSUMS, lines.str());
  }
}

// Table of the extremes along the piles, k2 = 1 for minima and 2 for maxima. Each group gives two
// lines, its values and their depths, and the closing lines give the extreme over the groups. The
// switches choose what is printed; the search still runs over every quantity, so the positions in
// the arrays do not shift.
void along_table_of_extremes(int k2, const pres_records& pres, int npile, const print_switches& sw) {
  report_text sum, sums;
  sum.empty();
  sum.line(std::string(7, ' ') + (k2 == 1 ? "* MINIMUM VALUES AND LOCATIONS *" : "* MAXIMUM VALUES AND LOCATIONS *"));
  unit_heading(sum, 1, sw);
  // LUSUMS gets its column heading with the minima only. The maxima line follows under the same
  // heading, so the minima table has to be written first.
  if (k2 == 1) unit_heading(sums, 2, sw);
  // Values are in record 5 or 7 and their depths in the next one.
  const int rv = k2 == 1 ? 5 : 7;
  double v[NQ_ALONG], d[NQ_ALONG], vmin[NQ_ALONG] = {}, vmax[NQ_ALONG] = {};
  int imin[NQ_ALONG], imax[NQ_ALONG];
  for (int q = 0; q < NQ_ALONG; ++q) imin[q] = imax[q] = 1;
  // MINMAX updates both extremes on each call, but only the pair that belongs to k2 is printed
  // below.
  for (int i = 1; i <= npile; ++i) {
    const int g = pres_along_values(pres.record(i, rv), v);
    MINMAX(i, NQ_ALONG, imin, imax, v, vmin, vmax);
    sum.blanks(1);
    sum.integer(8, g);
    sum.blanks(1);
    for (int q = 1; q <= NQ_ALONG; ++q)
      if (sw.on(q)) sum.real(12, 4, v[q - 1]);
    sum.eol();
    const std::string label = pres_depth_values(pres.record(i, rv + 1), d);
    sum.blanks(5);
    sum.text(label);
    for (int q = 1; q <= NQ_ALONG; ++q)
      if (sw.on(q)) sum.real(12, 4, d[q - 1]);
    sum.eol();
  }
  sum.empty();
  const double* x = k2 == 1 ? vmin : vmax;
  const int* ig = k2 == 1 ? imin : imax;
  report_text lines;
  lines.blanks(6);
  lines.text(k2 == 1 ? "Min." : "Max.");
  for (int q = 1; q <= NQ_ALONG; ++q)
    if (sw.on(q)) lines.real(12, 4, x[q - 1]);
  lines.eol();
  lines.text("   Pile N.  ");
  for (int q = 1; q <= NQ_ALONG; ++q)
    if (sw.on(q)) {
      lines.integer(6, ig[q - 1]);
      lines.blanks(6);
    }
  lines.eol();
  chan_text(LUSUM, sum.str());
  chan_text(LUSUM, lines.str());
  chan_text(LUSUMS, sums.str());
  chan_text(LUSUMS, lines.str());
}

// Pile-top table of the plane model (k1 1 global, 2 pile axes; k2 1 the
// three displacements, 2 the two forces, the moment and the stress): a line
// per group, its columns from position 20 every 13, then the extremes over
// the groups read (the table stops where the records end).
void top_table_2d(int k1, int k2, const pres_records& pres, int npile) {
  const std::string L = lab(UNITS.UNLEN2), R = lab(UNITS.UNRAD), F = lab(UNITS.UNFRK3);
  const std::string M = F + lab(UNITS.UNDASH) + L;
  const std::string S = F + lab(UNITS.UNSLSH) + L + lab(UNITS.UNPOW) + lab(UNITS.UNSQ);
  const bool glob = k1 == 1, disp = k2 == 1;
  const char* const TITLE_SUMS[2][2] = {
      {"* PILE TOP DISPLACEMENTS, GLOBAL *", "* PILE TOP REACTIONS, GLOBAL *"},
      {"* PILE TOP DISPLACEMENTS, LOCAL *", "* PILE TOP REACTIONS, LOCAL *"}};
  const std::string titles =
      disp ? std::string(glob ? " DISP. X," : " DISP. x,") + L + "   " + (glob ? "DISP. Y," : "DISP. y,") + L +
                 "   " + (glob ? "ROT. Z," : "ROT. z,") + R
           : std::string(glob ? " FOR. X," : "  AXIAL,") + F + "   " + (glob ? "FOR. Y," : "LAT. y,") + F +
                 "   " + (glob ? "MOM Z," : "MOM z,") + M + "  STRESS," + S;
  const std::string stars = disp ? "  " + std::string(11, '*') + "  " + std::string(11, '*') + "  " + std::string(11, '*')
                                 : "  " + std::string(11, '*') + "  " + std::string(11, '*') + "  " +
                                       std::string(12, '*') + "  " + std::string(16, '*');
  report_text sum, sums;
  if (!disp) sum.empty();
  sum.line(std::string(7, ' ') + (disp ? "* PILE TOP DISPLACEMENTS *" : "* PILE TOP REACTIONS *"));
  sum.empty();
  sum.line(std::string(6, ' ') + " PILE GROUP " + titles);
  sum.line(std::string(7, ' ') + std::string(10, '*') + stars);
  sums.empty();
  sums.line(std::string(7, ' ') + TITLE_SUMS[k1 - 1][k2 - 1]);
  sums.line(std::string(18, ' ') + titles);
  sums.line(std::string(17, ' ') + stars);

  // Records 1 and 2 are global, 3 and 4 in pile axes. The fourth value of a force record is the
  // stress, so the plane model prints it as a column of the reactions table.
  const int rec = glob ? k2 : 2 + k2;
  const int n = disp ? 3 : 4;
  double v[4], vmin[4] = {}, vmax[4] = {};
  int imin[4] = {1, 1, 1, 1}, imax[4] = {1, 1, 1, 1};
  // Without this limit the records that are not there would read as 0 and could become the minimum
  // or maximum.
  const int groups = std::min(npile, pres.groups());
  for (int i = 1; i <= groups; ++i) {
    const int g = pres_top_values_2d(pres.record(i, rec), n, v);
    MINMAX(i, n, imin, imax, v, vmin, vmax);
    sum.blanks(7);
    sum.integer(6, g);
    sum.blanks(6);
    for (int j = 0; j < n; ++j) {
      sum.real(11, 4, v[j]);
      sum.blanks(2);
    }
    sum.eol();
  }
  sum.empty();
  report_text lines;
  plane_top_extremes(lines, n, vmin, imin, vmax, imax);
  chan_text(LUSUM, sum.str());
  chan_text(LUSUM, lines.str());
  chan_text(LUSUMS, sums.str());
  chan_text(LUSUMS, lines.str());
}

}  // namespace

// Writes the two extremes and the piles they belong to for the plane tables. Label and blanks take
// 7 + 10 + 2 = 19 columns, so the values begin in column 20 like those of the group rows; the pile
// numbers use 6 columns and 7 blanks to keep the same step of 13.
void plane_top_extremes(report_text& t, int n, const double* vmin, const int* imin, const double* vmax,
                        const int* imax) {
  auto extremes = [&](const char* what, const double* x, const int* ig) {
    t.blanks(7);
    t.text(what);
    t.blanks(2);
    for (int j = 0; j < n; ++j) {
      t.real(11, 4, x[j]);
      t.blanks(2);
    }
    t.eol();
    t.blanks(7);
    t.text("  Pile G. ");
    t.blanks(2);
    for (int j = 0; j < n; ++j) {
      t.integer(6, ig[j]);
      if (j < n - 1) t.blanks(7);
    }
    t.eol();
  };
  extremes("  MINIMUM ", vmin, imin);
  extremes("  MAXIMUM ", vmax, imax);
}

// k1 = 3 is tested first because the records along the pile have one layout for both models; only
// the pile-top tables depend on ndim.
void WRPTOP(int k1, int k2, const pres_records& pres, int npile, const print_switches& sw, int ndim) {
  if (k1 == 3) along_table_of_extremes(k2, pres, npile, sw);
  else if (ndim == 2) top_table_2d(k1, k2, pres, npile);
  else top_table(k1, k2, pres, npile);
}

// Writes the whole summary in reading order. The first two section headings go to LUSUM alone,
// since the LUSUMS tables name their axes in their own titles; the last heading goes to both.
void WRPTOPH(const pres_records& pres, int npile, const print_switches& sw, int ndim) {
  const std::string rule = std::string(7, ' ') + std::string(39, '-');
  report_text t;
  t.empty(2);
  t.line("       THE GLOBAL STRUCTURAL COORDINATE SYSTEM");
  t.line(rule);
  t.empty();
  chan_text(LUSUM, t.str());
  WRPTOP(1, 1, pres, npile, sw, ndim);
  WRPTOP(1, 2, pres, npile, sw, ndim);
  t.clear();
  t.empty(2);
  t.line("       THE PILE COORDINATE SYSTEM (LOCAL AXES)");
  t.line(rule);
  t.empty();
  chan_text(LUSUM, t.str());
  WRPTOP(2, 1, pres, npile, sw, ndim);
  WRPTOP(2, 2, pres, npile, sw, ndim);
  // The plane model already has its stress in the reactions table, and top_table_2d has no case
  // for k2 = 3.
  if (ndim != 2) WRPTOP(2, 3, pres, npile, sw, ndim);
  t.clear();
  t.empty();
  t.line("       * EFFECTS FOR LATERALLY LOADED PILE *   ");
  chan_text(LUSUM, t.str());
  chan_text(LUSUMS, t.str());
  // Minima before maxima: the first call writes the LUSUMS column heading that serves both.
  WRPTOP(3, 1, pres, npile, sw, ndim);
  WRPTOP(3, 2, pres, npile, sw, ndim);
}

}  // namespace karvo
