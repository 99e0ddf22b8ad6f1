// Print headings of the stiff-clay, sand, API sand and silt curves in the
// p-y report, in English units: one node at 5 ft (60 in) of a 24 in pile,
// unit weight 0.04 pci (69.12 pcf), cohesion 10 psi (1440 psf).
#include <gtest/gtest.h>

#include <string>

#include "model/files.h"
#include "model/options.h"
#include "model/prepared.h"
#include "model/pystate.h"
#include "model/storage.h"
#include "soil/soil.h"
#include "soil/soil_fixture.h"

namespace karvo {
namespace {

std::string x(int n) { return std::string(std::size_t(n), ' '); }

class Headings : public ::testing::Test {
 protected:
  void SetUp() override { test::soil_setup(); }
  void TearDown() override { test::soil_teardown(); }

  // Echo text of the printed curve of node 2 of a one-layer profile of code.
  std::string print(int code) {
    const double phi = 35.0 * 3.141592653589793 / 180.0;
    const test::layer_spec L[] = {
        {0, 600, code, 10, 10, 0.04, 0.04, phi, phi, 0.005, 0.005, 100, 100, 0, 0}};
    test::set_profile(L, 1);
    test::set_pile(1, 1, 0.0, 0.0, 11, 60.0, 24.0);
    test::set_english_labels();
    PYST.KLOAD = 1;
    PYST.KPYOUT = 1;
    PYST.KPYKEEP = 0;
    OPT.KPYOP = 1;
    WORK.NDLAY1(1, 1) = WORK.NDLAY2(1, 1) = 2;
    test::pile_arrays a(11);
    EXPECT_EQ(a.run(1, 1), 0);
    return "\n" + test::file_text(LUECHO);
  }
};

void expect_lines(const std::string& text, std::initializer_list<std::string> lines) {
  for (const std::string& l : lines)
    EXPECT_NE(text.find("\n" + l + "\n"), std::string::npos) << "missing line [" << l << "]\n"
                                                            << text;
}

TEST_F(Headings, StiffClayWithFreeWater) {
  const std::string t = print(2);
  expect_lines(t, {
      x(9) + "DEPTH BELOW GS" + x(6) + "DIAM" + x(8) + "C" + x(9) + "CAVG" + x(6) + "GAMMA" +
          x(8) + "E50",
      x(15) + "FT" + x(13) + "IN" + x(5) + "LBS/FT**2" + x(2) + "LBS/FT**2" + x(2) + "LBS/FT**3",
      x(9) + "      5.00" + x(5) + "    24.000" + " " + "  0.14E+04" + " " + "  0.14E+04" + " " +
          "  0.69E+02" + "  0.5000E-02",
      x(9) + "AS = 0.57," + x(4) + "AC = 0.30," + x(4) + "EQ. DEPTH =" + "    5.00" + " FT",
      x(37) + "Y,IN" + x(13) + "P,LBS/IN",
  });
}

TEST_F(Headings, StiffClayWithoutFreeWater) {
  for (int code : {3, 10}) {
    const std::string t = print(code);
    expect_lines(t, {
        x(10) + "DEPTH BELOW GS" + x(5) + "DIAM" + x(8) + "C" + x(7) + "CAVG" + x(6) + "GAMMA" +
            x(7) + "E50",
        x(16) + "FT" + x(12) + "IN" + x(5) + "LBS/FT**2" + " " + "LBS/FT**2" + " " + "LBS/FT**3" +
            " ",
        x(10) + "      5.00" + x(5) + "    24.000" + "  0.14E+04" + "  0.14E+04" + "  0.69E+02" +
            "  0.5000E-02",
        x(13) + "EQ. DEPTH =" + "    5.00" + " FT",
        x(38) + "Y" + x(19) + "P",
        x(38) + "IN" + x(15) + "LBS/IN",
    });
    test::soil_teardown();
    test::soil_setup();
  }
}

TEST_F(Headings, Sand) {
  const std::string t = print(4);
  expect_lines(t, {
      x(11) + "DEPTH BELOW GS" + x(6) + "DIAM" + x(6) + "PHI" + x(5) + "GAMMA" + x(10) + "A" +
          x(9) + "B" + x(15) + "PCT" + x(7) + "PCD",
      x(17) + "FT" + x(13) + "IN" + x(13) + "LBS/FT**3",
      x(13) + "EQ. DEPTH =" + "    5.00" + " FT",
      x(38) + "Y" + x(19) + "P",
      x(38) + "IN" + x(15) + "LBS/IN",
  });
  // value line: depth, diameter, phi, gamma, A and B at x/b = 2.5
  EXPECT_NE(t.find("\n" + x(10) + "      5.00" + x(5) + "     24.00" + "     35.00" + "  0.69E+02" +
                   "      1.23" + "      0.86" + x(10)),
            std::string::npos)
      << t;
}

TEST_F(Headings, ApiSandAndSilt) {
  const std::string api = print(8);
  expect_lines(api, {
      x(5) + "DEPTH" + x(6) + "DIAM" + x(6) + "PHI" + x(2) + "GAMMA AVG" + x(8) + "A" + x(9) + "B" +
          x(5) + "PCT" + x(7) + "PCD",
      x(7) + "FT" + x(8) + "IN" + x(12) + "LBS/FT**3",
      x(13) + "EQ. DEPTH =" + "    5.00" + " FT",
      x(37) + "Y" + x(19) + "P",
      x(37) + "IN" + x(16) + "LBS/IN",
  });
  // A = 3 - 0.8 * 2.5 = 1.00, B shown as 0
  EXPECT_NE(api.find("\n      5.00     24.00      35.0 0.691E+02      1.00      0.00"),
            std::string::npos)
      << api;
  test::soil_teardown();
  test::soil_setup();
  const std::string silt = print(7);
  expect_lines(silt, {
      x(5) + "DEPTH" + x(6) + "DIAM" + x(6) + "PHI" + x(2) + "GAMMA AVG" + x(8) + "A" + x(9) +
          "B" + x(5) + "Puc" + x(7) + "Puf",
      x(7) + "FT" + x(8) + "IN" + x(12) + "LBS/FT**3" + x(22) + "LBS/IN" + x(4) + "LBS/IN",
      x(13) + "EQ. DEPTH =" + "    5.00" + " FT",
  });
  EXPECT_NE(silt.find("\n      5.00     24.00      35.0 0.691E+02      1.23      0.86"),
            std::string::npos)
      << silt;
}

// The plot records of the points: one blank before each value for sand (the
// frame's layout), two for API sand and silt. Point 2 lies below 0.1, so its
// deflection takes the 14-character E form in a 15-column field.
TEST_F(Headings, PlotRecordsOfThePoints) {
  for (int code : {4, 8, 7}) {
    print(code);
    const std::string plot = test::file_text(LUPLOT);
    // line 1 holds x, line 2 point 1, line 3 point 2
    std::size_t at = 0;
    for (int i = 0; i < 2; ++i) at = plot.find('\n', at) + 1;
    const std::string lead = code == 4 ? "  " : "   ";
    EXPECT_EQ(plot.compare(at, lead.size(), lead), 0) << code << "\n" << plot;
    EXPECT_NE(plot[at + lead.size()], ' ') << code << "\n" << plot;
    test::soil_teardown();
    test::soil_setup();
  }
}

}  // namespace
}  // namespace karvo
