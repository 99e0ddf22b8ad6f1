// CONVIN: conversion of the input to internal units.
#include <cmath>
#include <string>

#include "model/input.h"
#include "model/options.h"
#include "model/status.h"
#include "model/storage.h"
#include "runctl/fatal.h"
#include "runctl/freeformat.h"
#include "runctl/readin_parts.h"
#include "runctl/runctl.h"
#include "runctl/unitconv.h"

namespace karvo {

namespace {

constexpr int SOIL_ROCK_A = 6;  // soil models whose value 2 is a rock strength,
constexpr int SOIL_ROCK_B = 9;  // taken in internal units

// A value for a message: its E field without the leading blanks.
std::string value_text(double x) {
  std::string s = fmt_e(24, 15, x);
  return s.substr(s.find_first_not_of(' '));
}

// Lengths in feet become inches: the one conversion that multiplies, so the
// one that can turn a value finite as read into an overflow. The first such
// value is kept for the message; the others are converted as they come. A
// probe (`probe` true) converts nothing and only finds that first value.
struct length_check {
  bool probe = false;
  const char* section = nullptr;  // section of the first value that overflowed
  std::string item;
  double value = 0.0;
  const double* field = nullptr;  // that value's field

  void operator()(double& x, const char* sec, const char* what, int i, int j = 0, int k = 0) {
    const double y = CVFT2IN(x);
    if (!std::isfinite(y) && std::isfinite(x) && section == nullptr) {
      section = sec;
      item = what + int_text(i);
      if (j > 0) item += ", " + int_text(j);
      if (k > 0) item += ", " + int_text(k);
      value = x;
      field = &x;
    }
    if (!probe) x = y;
  }
};

void convert_cases(length_check& ft2in) {
  input_tables& t = INPUT;
  const int ncoord = OPT.NDIM == 2 ? 2 : 3;
  for (int i = 1; i <= t.NLCASE; ++i) {
    for (int n = 1; n <= t.NCLOAD(i); ++n)
      for (int c = 7; c < 7 + ncoord; ++c) ft2in(t.CLOAD(i, n, c), "LOAD CASES", "CASE ", i, n, c);
    if (t.LCSPEC(i) > 0)
      for (int c = 13; c < 13 + ncoord; ++c) ft2in(t.SPECV(i, c), "LOAD CASES", "CASE ", i, c);
  }
}

void convert_sets_and_groups(length_check& ft2in) {
  input_tables& t = INPUT;
  work_storage& w = WORK;
  for (int s = 1; s <= t.NDLSET; ++s)
    for (int k = 1; k <= w.NPDLSET(s); ++k) ft2in(w.DLSET(s, k, 1), "DISTRIBUTED-LOAD SETS", "SET ", s, k);
  for (int s = 1; s <= t.NSMSET; ++s)
    for (int k = 1; k <= w.NPSMSET(s); ++k) ft2in(w.SMSET(s, k, 1), "SOIL-MOVEMENT SETS", "SET ", s, k);
  OPT.NPILE = OPT.NDIM == 2 ? t.NTBD2 : t.NTBD3;
  for (int g = 1; g <= OPT.NPILE; ++g) {
    if (OPT.NDIM == 2) {
      for (int c : {2, 6, 7, 9}) ft2in(w.TBDR2(g, c), "PILE GROUPS", "GROUP ", g, c);
    } else {
      for (int c : {8, 9, 10, 14}) ft2in(w.TBDR3(g, c), "PILE GROUPS", "PILE ", g, c);
    }
  }
  for (int p = 1; p <= t.NPPROP; ++p) ft2in(t.PPLEN(p), "PILE PROPERTIES", "PROPERTY SET ", p);
  for (int p = 1; p <= t.NPPROP; ++p)
    for (int j = 1; j <= t.NPSEG(p); ++j) {
      ft2in(t.PSFROM(p, j), "PILE PROPERTIES", "PROPERTY SET ", p, j);
      ft2in(t.PSTO(p, j), "PILE PROPERTIES", "PROPERTY SET ", p, j);
    }
}

void convert_sections() {
  input_tables& t = INPUT;
  for (int s = 1; s <= t.NSECT; ++s) {
    // SECA lengths (the dimensions at the top and the bottom, the wall
    // thickness of an AISC tube or pipe, the perimeters), then areas and
    // second moments of the model's dimension.
    for (int c = 1; c <= 8; ++c) t.SECA(s, c) = CVMM2M(t.SECA(s, c));
    for (int c = 19; c <= 26; ++c) t.SECA(s, c) = CVMM2M(t.SECA(s, c));
    for (int c : {37, 38, 39}) t.SECA(s, c) = CVMM2M(t.SECA(s, c));
    for (int c : {10, 28}) t.SECA(s, c) = CVMM2M2(t.SECA(s, c));
    for (int c : {11, 29}) t.SECA(s, c) = CVMM2M4(t.SECA(s, c));
    if (OPT.NDIM != 2)
      for (int c : {12, 30}) t.SECA(s, c) = CVMM2M4(t.SECA(s, c));
    // SECB lengths and areas.
    for (int c = 1; c <= 11; ++c) t.SECB(s, c) = CVMM2M(t.SECB(s, c));
    for (int c : {18, 19, 23, 24, 27, 28}) t.SECB(s, c) = CVMM2M(t.SECB(s, c));
    for (int c : {17, 22, 26}) t.SECB(s, c) = CVMM2M2(t.SECB(s, c));
    // Rebars and strands.
    for (int j = 1; j <= MXREB; ++j) {
      t.REBA(s, j) = CVMM2M2(t.REBA(s, j));
      t.REBD(s, j) = CVMM2M(t.REBD(s, j));
      t.REBC(s, 1, j) = CVMM2M(t.REBC(s, 1, j));
      t.REBC(s, 2, j) = CVMM2M(t.REBC(s, 2, j));
      t.STRA(s, j) = CVMM2M2(t.STRA(s, j));
      t.STRD(s, j) = CVMM2M(t.STRD(s, j));
      t.STRC(s, 1, j) = CVMM2M(t.STRC(s, 1, j));
      t.STRC(s, 2, j) = CVMM2M(t.STRC(s, 2, j));
    }
  }
}

void convert_soil_and_curves(length_check& ft2in) {
  input_tables& t = INPUT;
  for (int i = 1; i <= t.NLAYIN; ++i) {
    ft2in(t.LYTOP(i), "SOIL LAYERS", "LAYER ", i);
    ft2in(t.LYBOT(i), "SOIL LAYERS", "LAYER ", i);
  }
  for (int i = 1; i <= t.NLAYIN && !ft2in.probe; ++i)
    for (int k = 1; k <= MXLYREC; ++k) {  // both records, whatever NLYREC is
      t.LYPROP(i, k, 1) = CVPCF2PCI(t.LYPROP(i, k, 1));
      if (t.LYSOIL(i) != SOIL_ROCK_A && t.LYSOIL(i) != SOIL_ROCK_B)
        t.LYPROP(i, k, 2) = CVPSF2PSI(t.LYPROP(i, k, 2));
      t.LYPROP(i, k, 8) = CVPSF2PSI(t.LYPROP(i, k, 8));
      t.LYPROP(i, k, 9) = CVPSF2PSI(t.LYPROP(i, k, 9));
    }
  if (OPT.KPYOP == 1)
    for (int n = 1; n <= t.NPYPRT; ++n) ft2in(t.PYPRT(n, 0), "P-Y CURVES TO PRINT", "REQUEST ", n);
  if (OPT.KPYUSR == 1)
    for (int i = 1; i <= t.NPYSET; ++i)
      for (int j = 1; j <= t.NPYRAW(i, 0); ++j) ft2in(t.PYRAW1(i, j, 0), "USER P-Y CURVES", "SET ", i, j);
  if (OPT.KRFDEP == 1)
    for (int s = 1; s <= t.NRFSET; ++s)
      for (int p = 1; p <= t.NRFPT(s); ++p) ft2in(t.RFDEP(s, p), "REDUCTION FACTORS ALONG DEPTH", "SET ", s, p);
  if (OPT.ISMPROF == 1)
    for (int j = 1; j <= t.NSMPT; ++j) ft2in(t.SMPDEP(j), "SOIL-MOVEMENT PROFILE", "POINT ", j);
}

}  // namespace

// The first length of the input tables, in the order of the conversion,
// that is finite as read and too large once converted from feet to inches.
//   found (out) its field, section and item; found.field is nullptr when
//         there is none (always in SI, where metres stay metres).
// Reads OPT, INPUT and the input tables of WORK; writes nothing. Called by
// the reader after the last section, so that the refusal can show the value
// as the file writes it and name its line. Main thread only.
void first_length_overflow(length_overflow& found) {
  length_check probe;
  probe.probe = true;
  input_tables& t = INPUT;
  const int npile = OPT.NPILE;  // the conversion sets it; the probe leaves it
  probe(t.CAPLEN, "PILE CAP", "CAP RECORD, VALUE ", 1);
  probe(t.CAPWID, "PILE CAP", "CAP RECORD, VALUE ", 2);
  probe(t.CAPTHK, "PILE CAP", "CAP RECORD, VALUE ", 3);
  probe(t.CAPDEQ, "PILE CAP", "CAP RECORD, VALUE ", 4);
  convert_cases(probe);
  convert_sets_and_groups(probe);
  convert_soil_and_curves(probe);
  OPT.NPILE = npile;
  found.field = probe.field;
  found.section = probe.section != nullptr ? probe.section : "";
  found.item = probe.item;
}

// CONVIN: converts the input tables in place to internal units (inches and
// pounds, or metres and kilonewtons) and sets OPT.NPILE.
//   istat (in/out) run status: left unchanged, or 912 with the fatal block
//         when a length finite as read is too large once in inches (the
//         reader refuses such a length first, with its text and line; this
//         block is the guard of tables written otherwise).
// Reads OPT; writes INPUT and the input tables of WORK. Every loop runs over
// the entries the file gave (counts of 0 or less give none; the reader has
// checked every count against its table). Main thread only.
void CONVIN(int& istat) {
  input_tables& t = INPUT;
  length_check ft2in;
  // Step 1: the cap.
  ft2in(t.CAPLEN, "PILE CAP", "CAP RECORD, VALUE ", 1);
  ft2in(t.CAPWID, "PILE CAP", "CAP RECORD, VALUE ", 2);
  ft2in(t.CAPTHK, "PILE CAP", "CAP RECORD, VALUE ", 3);
  ft2in(t.CAPDEQ, "PILE CAP", "CAP RECORD, VALUE ", 4);
  // The plate cap record is taken as read, in internal units: the mesh
  // offsets in inches (or metres) although the cap's own size is given in
  // feet, and the plate's Young's modulus in pounds per square inch (or
  // kilonewtons per square metre) like every modulus of the input.
  convert_cases(ft2in);            // step 2
  convert_sets_and_groups(ft2in);  // steps 3 to 5
  convert_sections();              // step 6
  convert_soil_and_curves(ft2in);  // steps 7 to 11
  if (ft2in.section != nullptr)
    FATAL(istat, ST_INPUT_OVERFLOW,
          {std::string("IN THE INPUT DATA FILE, SECTION ") + ft2in.section,
           "WHILE CONVERTING " + ft2in.item + " FROM FEET TO INCHES",
           "A LENGTH TOO LARGE ONCE IN INCHES",
           "OFFENDING TEXT: " + value_text(ft2in.value)});
}

}  // namespace karvo
