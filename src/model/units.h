// Unit-label block and the column headings of the along-pile result tables.
//
// Filled once per run by UNITLB and UNITHD after the option line has been
// read; every report heading reads them and none writes them.
#pragma once

#include "model/farray.h"

namespace karvo {

struct unit_labels {
  ftext<3> UNLEN;   // length unit of dimensions
  ftext<4> UNFRC;   // force unit, never in kips
  ftext<2> UNLEN2;  // short length unit in compound labels
  ftext<3> UNFRC3;  // short force unit, never in kips
  ftext<1> UNSLSH, UNDASH;
  ftext<2> UNPOW;
  ftext<1> UNSQ, UNCUB;
  ftext<2> UNBLK2;
  ftext<1> UNQUAD;
  ftext<3> UNRAD, UNDEG;
  ftext<1> UNHAT;
  ftext<5> UNSTRS;  // stress unit
  ftext<1> MKBLNK, MKSTAR;
  ftext<3> UNLENL;  // large length unit (depths, positions)
  ftext<3> UNLENS;  // small length unit (section dimensions)
  ftext<2> UNLNL2, UNLNS2;
  ftext<4> UNFRCK;  // force unit that follows IKIPS
  ftext<3> UNFRK3;

  // Along-pile headings: rows 1..3, quantity k = 1..29 (index 0 unused).
  ftext<10> UNLP1[30], UNLP2[30], UNLP3[30];
  ftext<10> UNLA1, UNLA2, UNLA3, UNLA4;  // leading depth column
  ftext<6> UNLB1, UNLB2, UNLB3, UNLB4;   // leading pile column

  void reset() { *this = unit_labels(); }
};

extern unit_labels UNITS;

}  // namespace karvo
