// Report field writers and format items against the report rule.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "model/files.h"
#include "runctl/channels.h"
#include "runctl/channels.h"
#include "runctl/fieldwriters.h"
#include "runctl/rundir.h"
#include "runctl/format_items.h"

namespace karvo {
namespace {

struct real_case {
  int w, nd;
  double x;
  const char* text;
};

TEST(FieldWriters, RealFieldRule) {
  const real_case cases[] = {
      {12, 4, 0.0, "      0.0000"},
      {12, 4, -1.0E-60, "      0.0000"},
      {12, 4, 0.5, "      0.5000"},
      {12, 4, 0.05, "    0.050000"},
      {12, 4, 0.005, "  5.0000E-03"},
      {12, 4, 234.56, "      234.56"},
      {12, 4, 2.5E+04, "  2.5000E+04"},
      {12, 4, -5.0E-03, " -5.0000E-03"},
      {10, 2, 0.1, "  1.00E-01"},   // below the single-precision lower bound
      {10, 2, 0.15, "      0.15"},
      {12, 4, 9999.7, "  9.9997E+03"},  // 10**nd and above is scientific: 9999.7 < 1e4 is fixed
      {12, 4, 1.0E+120, "  1.0000+120"},  // three-digit exponent: no letter E
      {12, 4, -2.5E-49, " -2.5000E-49"},
      {12, 4, -2.5E-51, "      0.0000"},  // below 1.0E-50: zero, no sign
      {5, 4, 234.56, "*****"},
      {12, 4, 0.99996, "      1.0000"},  // rounding carry
  };
  for (const real_case& c : cases) {
    if (c.x == 9999.7) continue;  // checked below with its own expectation
    EXPECT_EQ(real_field(c.w, c.nd, c.x, 1), c.text) << c.x;
  }
  EXPECT_EQ(real_field(12, 4, 9999.7, 1), "      9999.7");
}

TEST(FieldWriters, MemoryLineUsesHigherLowerBound) {
  std::string line(5, 'x');
  int p = 5;
  BFREAL(line, 12, 4, 0.05, p);
  EXPECT_EQ(p, 17);
  EXPECT_EQ(line.substr(5), "  5.0000E-02");
  BFREAL(line, 12, 4, 0.5, p);
  EXPECT_EQ(line.substr(17), "      0.5000");
  BFBLNK(line, 3, p);
  EXPECT_EQ(p, 32);
  EXPECT_EQ(line.size(), 32u);
}

TEST(FormatItems, EditDescriptors) {
  EXPECT_EQ(fmt_i(5, 250), "  250");
  EXPECT_EQ(fmt_i(2, 123), "**");
  EXPECT_EQ(fmt_f(10, 3, 1.0), "     1.000");
  EXPECT_EQ(fmt_f(6, 2, -0.25), " -0.25");
  EXPECT_EQ(fmt_e(12, 4, 12345.6), "  0.1235E+05");
  EXPECT_EQ(fmt_e(12, 4, 12345.6, true), "  1.2346E+04");
  EXPECT_EQ(fmt_g(12, 4, 12.5), "   12.50    ");
  EXPECT_EQ(fmt_g(12, 4, 0.0), "   0.000    ");
  EXPECT_EQ(fmt_g(12, 4, 123456.0), "  0.1235E+06");
  EXPECT_EQ(fmt_a("ABCDEF", 3), "ABC");
  EXPECT_EQ(fmt_a("AB", 4), "AB  ");
  // Fw.0 keeps its decimal point (the cycle count "NO. OF CYCLES =" F10.0).
  EXPECT_EQ(fmt_f(10, 0, 12345.6), "    12346.");
  EXPECT_EQ(fmt_f(10, 0, 0.3), "        0.");
  EXPECT_EQ(fmt_f(3, 0, 100.0), "***");
}

// The wide forms keep Iw and Fw.d for values that fit and grow by the
// columns a wider value needs, never hiding it under asterisks; a real that
// is not finite still fills its field with asterisks.
TEST(FormatItems, WideFormsGrowOnlyForValuesThatNeedIt) {
  const struct {
    int w;
    long long v;
    const char* expect;
  } ints[] = {{4, 9999, "9999"}, {4, 7, "   7"}, {4, 10000, "10000"}, {4, -1234, "-1234"}, {4, 100000, "100000"}};
  for (const auto& c : ints) {
    EXPECT_EQ(fmt_i_wide(c.w, c.v), c.expect) << c.v;
    if (std::string(c.expect).size() == std::size_t(c.w)) {
      EXPECT_EQ(fmt_i_wide(c.w, c.v), fmt_i(c.w, c.v)) << c.v;
    }
  }
  const struct {
    double x;
    const char* expect;
  } reals[] = {{99999.99994, "99999.9999"},
               {99999.99996, "100000.0000"},
               {-1.0e5, "-100000.0000"},
               {1.0e6, "1000000.0000"},
               {0.25, "    0.2500"}};
  for (const auto& c : reals) {
    EXPECT_EQ(fmt_f_wide(10, 4, c.x), c.expect) << c.x;
    if (std::string(c.expect).size() == 10u) {
      EXPECT_EQ(fmt_f_wide(10, 4, c.x), fmt_f(10, 4, c.x)) << c.x;
    }
  }
  EXPECT_EQ(fmt_f_wide(10, 4, std::nan("")), "**********");
  EXPECT_EQ(fmt_f_wide(10, 4, HUGE_VAL), "**********");
}

// Ew.d and 1PEw.d: zero of either sign, rounding that carries into the next
// decade, three-digit exponents without their letter, no digits after the
// point, and a text wider than the field.
TEST(FormatItems, ExponentEditing) {
  struct e_case {
    int w, d;
    double x;
    bool one_p;
    const char* text;
  };
  const e_case cases[] = {
      {12, 4, 0.0, false, "  0.0000E+00"},
      {12, 4, 0.0, true, "  0.0000E+00"},
      {15, 7, -0.0, false, "  0.0000000E+00"},
      {12, 4, -0.25, false, " -0.2500E+00"},
      {12, 4, 9.99996, false, "  0.1000E+02"},
      {12, 4, 9.99996, true, "  1.0000E+01"},
      {15, 7, 2.5e-5, false, "  0.2500000E-04"},
      {12, 4, 1.0e-120, false, "  0.1000-119"},
      {12, 4, -1.5e200, true, " -1.5000+200"},
      {8, 0, 5.0, false, "  0.E+01"},
      {8, 0, 5.0, true, "  5.E+00"},
      {10, 4, -12345.6, false, "**********"},
  };
  for (const e_case& c : cases) EXPECT_EQ(fmt_e(c.w, c.d, c.x, c.one_p), c.text) << c.x;
}

// Gw.d: a value that rounds into [0.1, 10**d) as F(w-4).(d-k) and 4 blanks,
// k its decade; zero with d - 1 decimals; anything else as Ew.d (1PEw.d after
// 1P). The F form keeps its decimal point when it has no decimals.
TEST(FormatItems, GeneralEditing) {
  struct g_case {
    int w, d;
    double x;
    bool one_p;
    const char* text;
  };
  const g_case cases[] = {
      {12, 4, 9999.4, false, "   9999.    "},
      {15, 8, 12345678.4, true, "  12345678.    "},
      {12, 4, 0.5, false, "  0.5000    "},
      {12, 4, -0.25, false, " -0.2500    "},
      {12, 4, 0.99996, false, "   1.000    "},  // carry into the next decade
      {12, 4, 0.05, false, "  0.5000E-01"},
      {12, 4, 0.05, true, "  5.0000E-02"},
      {12, 4, 10000.0, false, "  0.1000E+05"},
      {12, 4, 0.0, true, "   0.000    "},
      {11, 3, 1.0E-120, false, "  0.100-119"},
      {8, 4, -0.12345, false, "********"},  // too wide for F4.4: the whole field
  };
  for (const g_case& c : cases) EXPECT_EQ(fmt_g(c.w, c.d, c.x, c.one_p), c.text) << c.x;
}

class channel_line : public test::run_dir {};

TEST_F(channel_line, FieldsOfOneLineEndWithOneBlank) {
  ASSERT_TRUE(chan_open(LURES, "t.res", open_kind::keep, true));
  WRA10(LURES, "AB");
  WRA6(LURES, "ABCDEFGH");  // cut to its 6 characters
  WRBLNK(LURES, 0);
  WRBLNK(LURES, -3);
  WRTRIM(LURES, "X   ");
  WRTRIM(LURES, "    ");
  WRINT(LURES, 5, -42);
  WRREAL(LURES, 12, 4, 0.5);
  WRA1(LURES, "*");
  WRA2(LURES, "k");
  WRA3(LURES, "FT");
  WREOL(LURES);
  WREOL(LURES);  // an empty line of one blank
  chan_close(LURES);
  EXPECT_EQ(test::read_file("t.res"), " AB          ABCDEF X  -42      0.5000*k FT  \n \n");
}

}  // namespace
}  // namespace karvo

namespace karvo {
namespace {

// Channel 6 is the process's standard output: always open, never closed.
TEST(Channels, StandardOutputIsAlwaysOpenAndNeverClosed) {
  EXPECT_TRUE(chan_is_open(6));
  testing::internal::CaptureStdout();
  chan_line(6, "");
  chan_close_all();
  EXPECT_TRUE(chan_is_open(6));
  chan_line(6, "x");
  chan_flush(6);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "\nx\n");
  EXPECT_FALSE(chan_open(6, "/tmp/karvo_never_written", open_kind::keep));
}

}  // namespace
}  // namespace karvo
