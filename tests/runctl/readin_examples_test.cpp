// The example inputs: read whole, values in place, converted to internal
// units by hand-computed factors.
#include <gtest/gtest.h>

#include <string>

#include "loads/loads.h"
#include "model/casestate.h"
#include "model/input.h"
#include "model/options.h"
#include "model/runstate.h"
#include "model/storage.h"
#include "model/units.h"
#include "runctl/reader_support.h"

namespace karvo {
namespace {

std::string example(const char* name) { return test::slurp(std::string(KARVO_SOURCE_DIR) + "/examples/" + name); }

TEST(ReadinExamples, ThreeDimensionalGroupReadsAndConverts) {
  const test::reader_run r = test::run_reader(example("group3d_soft_clay_sand.inp"), true);
  ASSERT_EQ(r.istat, 0) << r.runtime;
  const input_tables& t = INPUT;
  EXPECT_EQ(OPT.NDIM, 3);
  EXPECT_EQ(OPT.NPILE, 4);
  EXPECT_EQ(t.NLCASE, 1);
  EXPECT_EQ(t.CLOAD(1, 1, 1), 400000.0);
  EXPECT_EQ(t.CAPLEN, 144.0);                     // 12 ft
  EXPECT_EQ(WORK.TBDR3(2, 9), 36.0);              // Y = 3 ft
  EXPECT_EQ(WORK.TBDR3(2, 12), 90.0);             // angles are not converted
  EXPECT_EQ(t.PPLEN(1), 720.0);                   // 60 ft
  EXPECT_EQ(t.PSTO(1, 1), 720.0);
  EXPECT_EQ(t.SECA(1, 1), 24.0);                  // section lengths stay in inches
  EXPECT_EQ(t.SECA(1, 19), 24.0);                 // constant section: bottom = top
  EXPECT_EQ(t.SECA(1, 29), 2549.3);
  EXPECT_EQ(t.LYBOT(1), 240.0);
  EXPECT_EQ(t.LYPROP(1, 2, 2), 600.0 / 12.0 / 12.0);   // psf to psi
  EXPECT_EQ(t.LYPROP(2, 1, 1), 57.6 / 12.0 / 12.0 / 12.0);  // pcf to pci
  EXPECT_EQ(t.LYPROP(2, 1, 4), 60.0);             // k is in internal units
  EXPECT_EQ(t.NPYPRT, 3);
  EXPECT_EQ(t.PYPRT(2, 0), 180.0);
  EXPECT_EQ(t.PYPRT(2, 4), 2.0);
  EXPECT_EQ(WORK.LSLIST(4), 4);
  EXPECT_EQ(WORK.TRLIST(3), 3);
  EXPECT_EQ(std::string(t.SECNAM(1).c, 13), "PIPE 24 x 0.5");
  EXPECT_EQ(std::string(t.LCNAME(1).c, 8), "Service:");
  // Run constants and start values.
  EXPECT_EQ(double(RUN.PI), 3.141590118408203);
  EXPECT_EQ(RUN.NEXPTZ, 19);
  EXPECT_EQ(std::string(RUN.ENDWRD.c, 4), "END ");
  EXPECT_EQ(WORK.PFACY(2501), 1.0);
  EXPECT_EQ(t.NPASIN, 2);
  EXPECT_EQ(CASEST.KEST, 1);
  EXPECT_EQ(std::string(UNITS.UNLENL.c, 3), " FT");
  // The runtime file (after the 3 version and 5 date lines): title line, then the READING lines of the 16 sections present.
  EXPECT_EQ(test::line_of(r.runtime, 10), std::string(12, ' ') + std::string(INPUT.TITLE.c, 80));
  EXPECT_EQ(test::line_of(r.runtime, 13), "     READING * TITLE AND VERSION");
  int n = 0;
  for (char c : test::reading_lines(r.runtime)) n += c == '\n';
  EXPECT_EQ(n, 1 + 16);
}

TEST(ReadinExamples, TwoDimensionalSiModelReadsAndConverts) {
  const test::reader_run r = test::run_reader(example("group2d_si.inp"), true);
  ASSERT_EQ(r.istat, 0) << r.runtime;
  const input_tables& t = INPUT;
  EXPECT_EQ(OPT.NPILE, 2);
  EXPECT_EQ(t.NTBD3, 0);
  EXPECT_EQ(WORK.TBDI2(1, 2), 4);
  EXPECT_EQ(WORK.TBDR2(1, 7), -1.25);             // metres stay
  EXPECT_EQ(WORK.TBDR2(1, 8), 14.0);              // batter angle as read
  EXPECT_EQ(t.SECA(1, 1), 610.0 / 1000.0);        // mm to m
  EXPECT_EQ(t.SECA(1, 10), 2.383E4 / 1000.0 / 1000.0);
  EXPECT_EQ(t.SECA(1, 11), 1.060E9 / 1000.0 / 1000.0 / 1000.0 / 1000.0);
  EXPECT_EQ(t.SECA(1, 12), 1.060E9);              // 2-D: second axis not converted
  EXPECT_EQ(t.LYPROP(1, 1, 2), 20.0);             // kPa stays
  EXPECT_EQ(std::string(UNITS.UNLENS.c, 3), " MM");
}

// The concentrated load of each example, read in the column order vertical
// load, horizontal load Y, moment about Z, ..., gives the resultant at the
// origin that the case name states.
TEST(ReadinExamples, ExampleLoadsInTheirColumnOrder) {
  struct tcase {
    const char* file;
    double want[6];
  } cases[] = {{"group3d_soft_clay_sand.inp", {400000.0, 40000.0, 0, 0, 0, 0}},
               {"group2d_si.inp", {3000.0, 450.0, 0, 0, 0, -300.0}}};
  for (const tcase& c : cases) {
    SCOPED_TRACE(c.file);
    ASSERT_EQ(test::run_reader(example(c.file), true).istat, 0);
    cap_loads r;
    EQLOAD(1, r);
    for (int k = 1; k <= 6; ++k) EXPECT_EQ(r(k), c.want[k - 1]) << k;
  }
}

}  // namespace
}  // namespace karvo
