// CONVIN: conversion of the input to internal units.
#include "model/input.h"
#include "model/options.h"
#include "model/storage.h"
#include "runctl/runctl.h"
#include "runctl/unitconv.h"

namespace karvo {

namespace {

constexpr int SOIL_ROCK_A = 6;  // soil models whose value 2 is a rock strength,
constexpr int SOIL_ROCK_B = 9;  // taken in internal units

void convert_cases() {
  input_tables& t = INPUT;
  const int ncoord = OPT.NDIM == 2 ? 2 : 3;
  for (int i = 1; i <= t.NLCASE; ++i) {
    for (int n = 1; n <= t.NCLOAD(i); ++n)
      for (int c = 7; c < 7 + ncoord; ++c) t.CLOAD(i, n, c) = CVFT2IN(t.CLOAD(i, n, c));
    if (t.LCSPEC(i) > 0)
      for (int c = 13; c < 13 + ncoord; ++c) t.SPECV(i, c) = CVFT2IN(t.SPECV(i, c));
  }
}

void convert_sets_and_groups() {
  input_tables& t = INPUT;
  work_storage& w = WORK;
  for (int s = 1; s <= t.NDLSET; ++s)
    for (int k = 1; k <= w.NPDLSET(s); ++k) w.DLSET(s, k, 1) = CVFT2IN(w.DLSET(s, k, 1));
  for (int s = 1; s <= t.NSMSET; ++s)
    for (int k = 1; k <= w.NPSMSET(s); ++k) w.SMSET(s, k, 1) = CVFT2IN(w.SMSET(s, k, 1));
  OPT.NPILE = OPT.NDIM == 2 ? t.NTBD2 : t.NTBD3;
  for (int g = 1; g <= OPT.NPILE; ++g) {
    if (OPT.NDIM == 2) {
      for (int c : {2, 6, 7, 9}) w.TBDR2(g, c) = CVFT2IN(w.TBDR2(g, c));
    } else {
      for (int c : {8, 9, 10, 14}) w.TBDR3(g, c) = CVFT2IN(w.TBDR3(g, c));
    }
  }
  for (int p = 1; p <= t.NPPROP; ++p) t.PPLEN(p) = CVFT2IN(t.PPLEN(p));
  for (int p = 1; p <= t.NPPROP; ++p)
    for (int j = 1; j <= t.NPSEG(p); ++j) {
      t.PSFROM(p, j) = CVFT2IN(t.PSFROM(p, j));
      t.PSTO(p, j) = CVFT2IN(t.PSTO(p, j));
    }
}

void convert_sections() {
  input_tables& t = INPUT;
  for (int s = 1; s <= t.NSECT; ++s) {
    // SECA lengths, then areas and second moments of the model's dimension.
    for (int c = 1; c <= 8; ++c) t.SECA(s, c) = CVMM2M(t.SECA(s, c));
    for (int c = 19; c <= 26; ++c) t.SECA(s, c) = CVMM2M(t.SECA(s, c));
    for (int c : {38, 39}) t.SECA(s, c) = CVMM2M(t.SECA(s, c));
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

void convert_soil_and_curves() {
  input_tables& t = INPUT;
  for (int i = 1; i <= t.NLAYIN; ++i) {
    t.LYTOP(i) = CVFT2IN(t.LYTOP(i));
    t.LYBOT(i) = CVFT2IN(t.LYBOT(i));
  }
  for (int i = 1; i <= t.NLAYIN; ++i)
    for (int k = 1; k <= MXLYREC; ++k) {  // both records, whatever NLYREC is
      t.LYPROP(i, k, 1) = CVPCF2PCI(t.LYPROP(i, k, 1));
      if (t.LYSOIL(i) != SOIL_ROCK_A && t.LYSOIL(i) != SOIL_ROCK_B)
        t.LYPROP(i, k, 2) = CVPSF2PSI(t.LYPROP(i, k, 2));
      t.LYPROP(i, k, 8) = CVPSF2PSI(t.LYPROP(i, k, 8));
      t.LYPROP(i, k, 9) = CVPSF2PSI(t.LYPROP(i, k, 9));
    }
  if (OPT.KPYOP == 1)
    for (int n = 1; n <= t.NPYPRT; ++n) t.PYPRT(n, 0) = CVFT2IN(t.PYPRT(n, 0));
  if (OPT.KPYUSR == 1)
    for (int i = 1; i <= t.NPYSET; ++i)
      for (int j = 1; j <= t.NPYRAW(i, 0); ++j) t.PYRAW1(i, j, 0) = CVFT2IN(t.PYRAW1(i, j, 0));
  if (OPT.KRFDEP == 1)
    for (int s = 1; s <= t.NRFSET; ++s)
      for (int p = 1; p <= t.NRFPT(s); ++p) t.RFDEP(s, p) = CVFT2IN(t.RFDEP(s, p));
  if (OPT.ISMPROF == 1)
    for (int j = 1; j <= t.NSMPT; ++j) t.SMPDEP(j) = CVFT2IN(t.SMPDEP(j));
}

}  // namespace

// CONVIN: converts the input tables in place to internal units (inches and
// pounds, or metres and kilonewtons) and sets OPT.NPILE.
//   istat (in/out) run status, passed and left unchanged.
// Reads OPT; writes INPUT and the input tables of WORK. Every loop runs over
// the entries the file gave (counts of 0 or less give none; the reader has
// checked every count against its table). Main thread only.
void CONVIN(int& istat) {
  (void)istat;
  input_tables& t = INPUT;
  // Step 1: the cap.
  t.CAPLEN = CVFT2IN(t.CAPLEN);
  t.CAPWID = CVFT2IN(t.CAPWID);
  t.CAPTHK = CVFT2IN(t.CAPTHK);
  t.CAPDEQ = CVFT2IN(t.CAPDEQ);
  // The plate mesh offsets are positions on the cap like its length and
  // width; the plate's Young's modulus, like every modulus of the input, is
  // already in internal units (pounds per square inch, or kilonewtons per
  // square metre) and stays as read.
  t.PLX0 = CVFT2IN(t.PLX0);
  t.PLY0 = CVFT2IN(t.PLY0);
  convert_cases();            // step 2
  convert_sets_and_groups();  // steps 3 to 5
  convert_sections();         // step 6
  convert_soil_and_curves();  // steps 7 to 11
}

}  // namespace karvo
