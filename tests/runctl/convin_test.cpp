// Conversion of the input to internal units: every kind of value, the values
// that stay as read, and the conditions of each conversion, against factors
// worked out by hand (feet to inches x 12; per square foot / 12 / 12; per
// cubic foot / 12 / 12 / 12; millimetres / 1000 per power).
#include <gtest/gtest.h>

#include "model/input.h"
#include "model/options.h"
#include "model/storage.h"
#include "runctl/reader_support.h"
#include "runctl/runctl.h"

namespace karvo {
namespace {

// Reads a small deck (for the working tables), then fills one entry of every
// converted table with the value 1, 2, 3... of its own, and converts.
void fill_and_convert(int iunits, int ndim, int kpyop) {
  test::deck_spec d;
  d.opt[1] = iunits;
  d.opt[2] = ndim;
  ASSERT_EQ(test::run_reader(test::make_deck(d)).istat, 0);
  input_tables& t = INPUT;
  work_storage& w = WORK;
  OPT.KPYOP = kpyop;
  OPT.KPYUSR = OPT.KRFDEP = OPT.ISMPROF = 1;
  t.CAPLEN = 10.0; t.CAPWID = 8.0; t.CAPTHK = 3.0; t.CAPDEQ = 2.0;
  t.PLX0 = 1.5; t.PLY0 = -0.5; t.PLE = 3.0E6; t.PLNU = 0.2;
  t.NLCASE = 2;
  t.NCLOAD(1) = 1;
  for (int c = 1; c <= 9; ++c) t.CLOAD(1, 1, c) = c;
  t.NCLOAD(2) = 0;
  t.CLOAD(2, 1, 7) = 5.0;  // no load given: not converted
  t.LCSPEC(1) = 2;          // greater than 0: the point is converted
  for (int c = 1; c <= 15; ++c) t.SPECV(1, c) = c;
  t.LCSPEC(2) = 0;
  t.SPECV(2, 13) = 5.0;
  t.NDLSET = 1; w.NPDLSET(1) = 2; w.DLSET(1, 2, 1) = 10.0; w.DLSET(1, 2, 2) = 7.0;
  t.NSMSET = 1; w.NPSMSET(1) = 1; w.SMSET(1, 1, 1) = 4.0; w.SMSET(1, 1, 2) = 0.5;
  t.NTBD2 = t.NTBD3 = 1;
  for (int c = 1; c <= 9; ++c) w.TBDR2(1, c) = c;
  for (int c = 1; c <= 14; ++c) w.TBDR3(1, c) = c;
  t.NPPROP = 1; t.NPSEG(1) = 1; t.PPLEN(1) = 50.0; t.PSFROM(1, 1) = 0.5; t.PSTO(1, 1) = 50.0;
  t.NSECT = 1;
  for (int c = 1; c <= 43; ++c) t.SECA(1, c) = 1.0E3 * c;
  for (int c = 1; c <= 38; ++c) t.SECB(1, c) = 1.0E3 * c;
  t.REBA(1, 100) = 2.0E6; t.REBD(1, 100) = 30.0; t.REBC(1, 2, 100) = 50.0;
  t.STRA(1, 1) = 1.0E6; t.STRD(1, 1) = 15.0; t.STRC(1, 1, 1) = 70.0;
  t.NLAYIN = 3;
  const int codes[] = {1, 6, 9};
  for (int i = 1; i <= 3; ++i) {
    t.LYSOIL(i) = codes[i - 1];
    t.NLYREC(i) = 1;  // both records are converted all the same
    t.LYTOP(i) = i - 1.0; t.LYBOT(i) = i;
    for (int k = 1; k <= 2; ++k)
      for (int v = 1; v <= 9; ++v) t.LYPROP(i, k, v) = 1440.0;
  }
  t.NPYPRT = 1; t.PYPRT(1, 0) = 2.0; t.PYPRT(1, 1) = 0.5;
  t.NPYSET = 1; t.NPYRAW(1, 0) = 1; t.PYRAW1(1, 1, 0) = 3.0; t.PYRAW1(1, 1, 1) = 100.0;
  t.PYRAW1(1, 2, 0) = 3.0;  // beyond the curves of the set
  t.NRFSET = 1; t.NRFPT(1) = 1; t.RFDEP(1, 1) = 4.0; t.RFP(1, 1) = 0.5;
  t.NSMPT = 1; t.SMPDEP(1) = 5.0; t.SMPY(1) = 0.1;
  int istat = 0;
  CONVIN(istat);
  EXPECT_EQ(istat, 0);
}

TEST(Convin, EnglishThreeDimensional) {
  fill_and_convert(1, 3, 1);
  const input_tables& t = INPUT;
  const work_storage& w = WORK;
  EXPECT_EQ(OPT.NPILE, 1);
  EXPECT_EQ(t.CAPLEN, 120.0); EXPECT_EQ(t.CAPWID, 96.0); EXPECT_EQ(t.CAPTHK, 36.0); EXPECT_EQ(t.CAPDEQ, 24.0);
  // The plate cap record is in internal units as written: the mesh offsets
  // in inches although the cap size is in feet, the modulus in psi.
  EXPECT_EQ(t.PLX0, 1.5); EXPECT_EQ(t.PLY0, -0.5); EXPECT_EQ(t.PLE, 3.0E6); EXPECT_EQ(t.PLNU, 0.2);
  for (int c = 1; c <= 6; ++c) EXPECT_EQ(t.CLOAD(1, 1, c), c);  // forces and moments as read
  for (int c = 7; c <= 9; ++c) EXPECT_EQ(t.CLOAD(1, 1, c), 12.0 * c);
  EXPECT_EQ(t.CLOAD(2, 1, 7), 5.0);
  for (int c = 1; c <= 12; ++c) EXPECT_EQ(t.SPECV(1, c), c);
  for (int c = 13; c <= 15; ++c) EXPECT_EQ(t.SPECV(1, c), 12.0 * c);
  EXPECT_EQ(t.SPECV(2, 13), 5.0);
  EXPECT_EQ(w.DLSET(1, 2, 1), 120.0); EXPECT_EQ(w.DLSET(1, 2, 2), 7.0);
  EXPECT_EQ(w.SMSET(1, 1, 1), 48.0); EXPECT_EQ(w.SMSET(1, 1, 2), 0.5);
  for (int c = 1; c <= 14; ++c)
    EXPECT_EQ(w.TBDR3(1, c), (c >= 8 && c <= 10) || c == 14 ? 12.0 * c : c) << c;
  for (int c = 1; c <= 9; ++c) EXPECT_EQ(w.TBDR2(1, c), c) << c;  // the other dimension's rows stay
  EXPECT_EQ(t.PPLEN(1), 600.0); EXPECT_EQ(t.PSFROM(1, 1), 6.0); EXPECT_EQ(t.PSTO(1, 1), 600.0);
  EXPECT_EQ(t.SECA(1, 1), 1.0E3);  // section values stay in inches
  EXPECT_EQ(t.SECA(1, 37), 37.0E3);  // the AISC wall thickness too
  EXPECT_EQ(t.REBD(1, 100), 30.0);
  EXPECT_EQ(t.LYTOP(2), 12.0); EXPECT_EQ(t.LYBOT(3), 36.0);
  for (int i = 1; i <= 3; ++i)
    for (int k = 1; k <= 2; ++k) {
      SCOPED_TRACE(i * 10 + k);
      EXPECT_EQ(t.LYPROP(i, k, 1), 1440.0 / 12.0 / 12.0 / 12.0);
      EXPECT_EQ(t.LYPROP(i, k, 2), i == 1 ? 10.0 : 1440.0);  // rock strength of codes 6, 9 as read
      for (int v = 3; v <= 7; ++v) EXPECT_EQ(t.LYPROP(i, k, v), 1440.0);
      EXPECT_EQ(t.LYPROP(i, k, 8), 10.0);
      EXPECT_EQ(t.LYPROP(i, k, 9), 10.0);
    }
  EXPECT_EQ(t.PYPRT(1, 0), 24.0); EXPECT_EQ(t.PYPRT(1, 1), 0.5);
  EXPECT_EQ(t.PYRAW1(1, 1, 0), 36.0); EXPECT_EQ(t.PYRAW1(1, 1, 1), 100.0);
  EXPECT_EQ(t.PYRAW1(1, 2, 0), 3.0);
  EXPECT_EQ(t.RFDEP(1, 1), 48.0); EXPECT_EQ(t.RFP(1, 1), 0.5);
  EXPECT_EQ(t.SMPDEP(1), 60.0); EXPECT_EQ(t.SMPY(1), 0.1);
}

TEST(Convin, GenericTwoDimensionalWithoutPrintedCurves) {
  fill_and_convert(3, 2, 0);
  const input_tables& t = INPUT;
  const work_storage& w = WORK;
  EXPECT_EQ(OPT.NPILE, 1);
  EXPECT_EQ(t.CLOAD(1, 1, 7), 84.0); EXPECT_EQ(t.CLOAD(1, 1, 8), 96.0);
  EXPECT_EQ(t.CLOAD(1, 1, 9), 9.0);  // 2-D: the Z coordinate stays
  EXPECT_EQ(t.SPECV(1, 14), 168.0);
  EXPECT_EQ(t.SPECV(1, 15), 15.0);
  for (int c = 1; c <= 9; ++c)
    EXPECT_EQ(w.TBDR2(1, c), c == 2 || c == 6 || c == 7 || c == 9 ? 12.0 * c : c) << c;
  for (int c = 1; c <= 14; ++c) EXPECT_EQ(w.TBDR3(1, c), c) << c;
  EXPECT_EQ(t.PYPRT(1, 0), 2.0);  // KPYOP other than 1: not converted
  EXPECT_EQ(t.LYPROP(1, 2, 2), 10.0);
}

TEST(Convin, SiSections) {
  for (int ndim : {3, 2}) {
    SCOPED_TRACE(ndim);
    fill_and_convert(2, ndim, 1);
    const input_tables& t = INPUT;
    EXPECT_EQ(t.CAPLEN, 10.0);
    EXPECT_EQ(t.PLX0, 1.5); EXPECT_EQ(t.PLE, 3.0E6);
    EXPECT_EQ(t.CLOAD(1, 1, 7), 7.0);
    EXPECT_EQ(t.PPLEN(1), 50.0);
    EXPECT_EQ(t.LYPROP(1, 1, 1), 1440.0);
    EXPECT_EQ(t.LYPROP(1, 1, 2), 1440.0);
    EXPECT_EQ(t.PYPRT(1, 0), 2.0);
    for (int c = 1; c <= 43; ++c) {
      const double x = 1.0E3 * c;
      double want = x;
      if (c <= 8 || (c >= 19 && c <= 26) || (c >= 37 && c <= 39)) want = x / 1000.0;
      if (c == 10 || c == 28) want = x / 1000.0 / 1000.0;
      if (c == 11 || c == 29 || (ndim == 3 && (c == 12 || c == 30)))
        want = x / 1000.0 / 1000.0 / 1000.0 / 1000.0;
      EXPECT_EQ(t.SECA(1, c), want) << "SECA " << c;
    }
    for (int c = 1; c <= 38; ++c) {
      const double x = 1.0E3 * c;
      double want = x;
      if (c <= 11 || c == 18 || c == 19 || c == 23 || c == 24 || c == 27 || c == 28) want = x / 1000.0;
      if (c == 17 || c == 22 || c == 26) want = x / 1000.0 / 1000.0;
      EXPECT_EQ(t.SECB(1, c), want) << "SECB " << c;
    }
    EXPECT_EQ(t.REBA(1, 100), 2.0); EXPECT_EQ(t.REBD(1, 100), 0.03); EXPECT_EQ(t.REBC(1, 2, 100), 0.05);
    EXPECT_EQ(t.STRA(1, 1), 1.0); EXPECT_EQ(t.STRD(1, 1), 0.015); EXPECT_EQ(t.STRC(1, 1, 1), 0.07);
  }
}

}  // namespace
}  // namespace karvo
