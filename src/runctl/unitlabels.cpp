// Unit labels of the report headings (UNITLB) and the column headings of the
// along-pile result tables (UNITHD).
#include "model/units.h"
#include "runctl/runctl.h"

namespace karvo {

namespace {

template <int N>
void put(ftext<N>& t, const char* s) {
  t.set(s);
}

}  // namespace

// UNITLB: fills the unit-label block.
//   isys  (in) system code: < 0 SI, 0 generic, > 0 English.
//   ikips (in) 1: English forces in kips (UNFRCK, UNFRK3 only).
// Writes UNITS (the label block); runs once per run on the main thread.
// Every label is set in every system, so no label of an earlier run
// survives; the generic system uses "L", "F" and "F/L^2".
void UNITLB(const int& isys, const int& ikips) {
  unit_labels& u = UNITS;
  // Step 1: labels common to every system.
  put(u.UNDASH, "-");
  put(u.UNSLSH, "/");
  put(u.UNPOW, "**");
  put(u.UNSQ, "2");
  put(u.UNCUB, "3");
  put(u.UNBLK2, "  ");
  put(u.UNQUAD, "4");
  put(u.UNRAD, "RAD");
  put(u.UNDEG, "DEG");
  put(u.UNHAT, "^");
  put(u.MKBLNK, " ");
  put(u.MKSTAR, "*");

  if (isys < 0) {  // Step 2: SI; the kips flag is not looked at.
    put(u.UNLEN, "  M");
    put(u.UNFRC, "  KN");
    put(u.UNLEN2, " M");
    put(u.UNFRC3, " KN");
    put(u.UNSTRS, " KPA ");
    put(u.UNLENL, "  M");
    put(u.UNLENS, " MM");
    put(u.UNLNL2, " M");
    put(u.UNLNS2, "MM");
    put(u.UNFRCK, "  KN");
    put(u.UNFRK3, " KN");
    return;
  }
  if (isys == 0) {  // Step 3: generic lengths L and forces F.
    put(u.UNLEN, "  L");
    put(u.UNLENL, "  L");
    put(u.UNLENS, "  L");
    put(u.UNFRC, "   F");
    put(u.UNLEN2, " L");
    put(u.UNFRC3, "  F");
    put(u.UNSTRS, "F/L^2");
    put(u.UNLNL2, " L");
    put(u.UNLNS2, " L");
    put(u.UNFRCK, "   F");
    put(u.UNFRK3, "  F");
    return;
  }
  // Step 4: English.
  put(u.UNLEN, " IN");
  put(u.UNFRC, " LBS");
  put(u.UNLEN2, "IN");
  put(u.UNFRC3, "LBS");
  put(u.UNSTRS, " PSI ");
  put(u.UNLENL, " FT");
  put(u.UNLENS, " IN");
  put(u.UNLNL2, "FT");
  put(u.UNLNS2, "IN");
  if (ikips == 1) {
    put(u.UNFRCK, "KIPS");
    put(u.UNFRK3, "KIP");
  } else {
    put(u.UNFRCK, " LBS");
    put(u.UNFRK3, "LBS");
  }
}

namespace {

// Unit-row patterns of the along-pile headings, 10 characters each.
enum class unit_row { length, force, moment, per_length, stress, rigidity, radian, none };

std::string unit_text(unit_row k) {
  const unit_labels& u = UNITS;
  auto s = [](const auto& t) { return std::string(t.c, t.length()); };
  switch (k) {
    case unit_row::length: return "    " + s(u.UNLEN2) + "    ";
    case unit_row::force: return "    " + s(u.UNFRK3) + "   ";
    case unit_row::moment: return "  " + s(u.UNFRK3) + s(u.UNDASH) + s(u.UNLEN2) + "  ";
    case unit_row::per_length: return "  " + s(u.UNFRK3) + s(u.UNSLSH) + s(u.UNLEN2) + "  ";
    case unit_row::stress: return " " + s(u.UNFRK3) + s(u.UNSLSH) + s(u.UNLEN2) + s(u.UNPOW) + s(u.UNSQ);
    case unit_row::rigidity: return " " + s(u.UNFRK3) + s(u.UNDASH) + s(u.UNLEN2) + s(u.UNPOW) + s(u.UNSQ);
    case unit_row::radian: return "   RAD    ";
    case unit_row::none: break;
  }
  return std::string(10, ' ');
}

struct column {
  int k;
  const char* row1;
  const char* row2;
  unit_row unit;
};

using U = unit_row;
const column COLUMNS_3D[] = {
    {1, "  DISPL.  ", "   x-DIR  ", U::length},     {2, "  DISPL.  ", "   y-DIR  ", U::length},
    {3, "  DISPL.  ", "   z-DIR  ", U::length},     {4, "  DISPL.  ", "  y-z-DIR ", U::length},
    {5, "  DISPL.  ", "   X-DIR  ", U::length},     {6, "  DISPL.  ", "   Y-DIR  ", U::length},
    {7, "  DISPL.  ", "   Z-DIR  ", U::length},     {8, "  DISPL.  ", "  Y-Z-DIR ", U::length},
    {9, "  MOMENT  ", "   z-DIR  ", U::moment},     {10, "  MOMENT  ", "   y-DIR  ", U::moment},
    {11, "  MOMENT  ", "  y-z-DIR ", U::moment},    {12, "   SHEAR  ", "   y-DIR  ", U::force},
    {13, "   SHEAR  ", "   z-DIR  ", U::force},     {14, "   SHEAR  ", "  y-z-DIR ", U::force},
    {15, "SOIL REACT", "   y-DIR  ", U::per_length}, {16, "SOIL REACT", "   z-DIR  ", U::per_length},
    {17, "SOIL REACT", "  y-z-DIR ", U::per_length}, {18, " AXIAL F. ", "   x-DIR  ", U::force},
    {19, "   TOTAL  ", "  STRESS  ", U::stress},    {20, "FLEX. RIG.", "   z-DIR  ", U::rigidity},
    {21, "FLEX. RIG.", "   y-DIR  ", U::rigidity},  {22, "DIST. LOAD", "   y-DIR  ", U::per_length},
    {23, "DIST. LOAD", "   z-DIR  ", U::per_length}, {24, " DEM./CAP.", "  MOMENT  ", U::none},
    {25, " DEM./CAP.", "   SHEAR  ", U::none},      {26, " ROTATION ", "   z-DIR  ", U::radian},
    {27, " ROTATION ", "   y-DIR  ", U::radian},    {28, "  HINGE   ", "   z-DIR  ", U::none},
    {29, "  HINGE   ", "   y-DIR  ", U::none},
};
const column COLUMNS_2D[] = {
    {1, "  DISPL.  ", "   x-DIR  ", U::length},     {2, "  DISPL.  ", "   y-DIR  ", U::length},
    {5, "  DISPL.  ", "   X-DIR  ", U::length},     {6, "  DISPL.  ", "   Y-DIR  ", U::length},
    {9, "  BENDING ", "  MOMENT  ", U::moment},     {12, "   SHEAR  ", "   FORCE  ", U::force},
    {15, "   SOIL   ", " REACTION ", U::per_length}, {18, "   AXIAL  ", "   FORCE  ", U::force},
    {19, "   TOTAL  ", "  STRESS  ", U::stress},    {20, " FLEXURAL ", " RIGIDITY ", U::rigidity},
    {22, "DISTRIBUT.", "   LOAD   ", U::per_length}, {24, " DEM./CAP.", "  MOMENT  ", U::none},
    {25, " DEM./CAP.", "   SHEAR  ", U::none},      {26, " ROTATION ", "   z-DIR  ", U::radian},
    {28, "  HINGE   ", "   z-DIR  ", U::none},
};

}  // namespace

// UNITHD: fills the three heading rows of the along-pile tables.
//   ndim (in) model dimension: 2 fills the columns of the 2-D tables, any
//        other value all 29 columns.
// Reads UNLEN2, UNLNL2, UNFRK3, UNDASH, UNSLSH, UNPOW, UNSQ (UNITLB first);
// writes UNLP1..3, UNLA1..4, UNLB1..4. Main thread, once per run.
void UNITHD(const int& ndim) {
  unit_labels& u = UNITS;
  // Step 1: every column blank.
  for (int k = 0; k < 30; ++k) {
    u.UNLP1[k].set("");
    u.UNLP2[k].set("");
    u.UNLP3[k].set("");
  }
  // Step 2: leading depth and pile columns.
  const std::string len2(u.UNLEN2.c, 2), lnl2(u.UNLNL2.c, 2);
  u.UNLA1.set("     x    ");
  u.UNLA2.set("          ");
  u.UNLA3.set(("    " + lnl2 + "    ").c_str());
  u.UNLA4.set("**********");
  u.UNLB1.set(" PILE ");
  u.UNLB2.set("      ");
  u.UNLB3.set((" x(" + len2 + ")").c_str());
  u.UNLB4.set("******");
  // Step 3: the columns of the dimension.
  auto fill = [&](const column* c, int n) {
    for (int i = 0; i < n; ++i) {
      u.UNLP1[c[i].k].set(c[i].row1);
      u.UNLP2[c[i].k].set(c[i].row2);
      u.UNLP3[c[i].k].set(unit_text(c[i].unit).c_str());
    }
  };
  if (ndim == 2)
    fill(COLUMNS_2D, int(sizeof(COLUMNS_2D) / sizeof(COLUMNS_2D[0])));
  else
    fill(COLUMNS_3D, int(sizeof(COLUMNS_3D) / sizeof(COLUMNS_3D[0])));
}

}  // namespace karvo
