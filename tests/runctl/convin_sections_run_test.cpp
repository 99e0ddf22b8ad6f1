// Section lengths in internal units through a whole run: an AISC pipe given
// by its outside and inside diameters and its wall thickness, in SI (mm) and
// in English units (in). The prepared area and inertia are checked against
// the closed forms of a hollow circle worked in internal units, and the
// echoed wall thickness against half the difference of the two diameters.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "karvo.h"
#include "model/input.h"
#include "model/prepared.h"
#include "runctl/reader_support.h"
#include "runctl/rundir.h"
#include "echo/table_support.h"

namespace karvo {
namespace {

constexpr double PI = 3.14159265358979323846;

std::string g10(double x) {
  char b[40];
  std::snprintf(b, sizeof b, "%.10g", x);
  return b;
}

class pipe_run : public test::run_dir {
 protected:
  int run_deck(const std::string& deck) {
    test::release_reader_tables();
    write_run(deck);
    return IKARVO(KARVO_GUARD1, KARVO_GUARD2);
  }
};

struct pipe_case {
  const char* example;  // the deck whose only cross section is replaced
  const char* section;  // its section block: count, numbering ... AISC name
  double d, di, t;      // outside and inside diameter, wall thickness, as written
  double to_internal;   // factor from the written unit to the internal one
  const char* unit;     // unit label of the echo
};

// The section block of an AISC pipe (shape 5, family 12) with the area and
// the second moments of the hollow circle in the units of the file.
std::string aisc_pipe(double d, double di, double t, double e, double g) {
  const double a = PI / 4.0 * (d * d - di * di);
  const double i = PI / 64.0 * (std::pow(d, 4) - std::pow(di, 4));
  return "PILE CROSS SECTIONS\n1\n1 1 5 0\n'PIPE'\n" + g10(d) + " " + g10(di) + " 0 0 0 0 0 0\n" + g10(g) +
         " " + g10(a) + " " + g10(i) + " " + g10(i) + " 0 " + g10(2.0 * g * i) + " 0 0 " + g10(e) + " 0 " +
         g10(PI * d) + " 0 0 0 0\n12 0 " + g10(t) + " 1 0 0\nPIPE\n";
}

TEST_F(pipe_run, AiscPipeWallThicknessAndPropertiesInInternalUnits) {
  const pipe_case cases[] = {
      {"examples/group2d_si.inp", "PILE CROSS SECTIONS\n1\n1 1 1 0\n", 610.0, 584.6, 12.7, 1.0E-3, "MM"},
      {"examples/group3d_soft_clay_sand.inp", "PILE CROSS SECTIONS\n1\n1 1 1 0\n", 24.0, 23.0, 0.5, 1.0, "IN"},
  };
  for (const pipe_case& c : cases) {
    SCOPED_TRACE(c.example);
    std::string deck = test::read_file(test::fs::path(KARVO_SOURCE_DIR) / c.example);
    const std::size_t a = deck.find(c.section);
    const std::size_t b = deck.find("SOIL LAYERS\n");
    ASSERT_NE(a, std::string::npos);
    ASSERT_NE(b, std::string::npos);
    const bool si = c.to_internal != 1.0;
    deck.replace(a, b - a, aisc_pipe(c.d, c.di, c.t, si ? 2.0E8 : 29.0E6, si ? 7.7E7 : 11.2E6));
    ASSERT_EQ(run_deck(deck), 0);
    ASSERT_EQ(test::read_file(dir_ / "t.run").find("FATAL"), std::string::npos);

    // Internal units: metres in SI, inches in English units.
    const double d = c.d * c.to_internal, di = c.di * c.to_internal;
    EXPECT_NEAR(INPUT.SECA(1, 37), 0.5 * (d - di), 1.0E-12 * d);
    EXPECT_NEAR(PREP.ARTOP(1, 1), PI / 4.0 * (d * d - di * di), 1.0E-9 * d * d);
    EXPECT_NEAR(PREP.PIZTOP(1, 1), PI / 64.0 * (std::pow(d, 4) - std::pow(di, 4)), 1.0E-9 * std::pow(d, 4));
    EXPECT_NEAR(PREP.DIATOP(1, 1), d, 1.0E-12 * d);

    // The echo shows the three lengths in the section unit of the file, the
    // thickness half the difference of the diameters.
    const std::vector<std::string> echo = test::read_lines(dir_ / "t.ech");
    std::size_t k = 0;
    while (k < echo.size() && echo[k].find(" INTERNAL DIAMETER   : ") == std::string::npos) ++k;
    ASSERT_LT(k + 1, echo.size());
    const std::string& thick = echo[k + 1];
    ASSERT_NE(thick.find(" THICKNESS           : "), std::string::npos) << thick;
    EXPECT_EQ(thick.substr(thick.size() - 3), std::string(" ") + c.unit) << thick;
    const std::vector<double> ext = test::numbers(echo[k - 1]), in = test::numbers(echo[k]),
                              t = test::numbers(thick);
    ASSERT_EQ(ext.size(), 1u);
    ASSERT_EQ(in.size(), 1u);
    ASSERT_EQ(t.size(), 1u);
    EXPECT_NEAR(t[0], c.t, 1.0E-6 * c.t) << thick;
    EXPECT_NEAR(t[0], 0.5 * (ext[0] - in[0]), 1.0E-6 * c.t);
  }
}

}  // namespace
}  // namespace karvo
