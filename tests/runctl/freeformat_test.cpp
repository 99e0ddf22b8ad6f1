// Free-format reading rules of the input data file, checked on small files.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

#include "model/files.h"
#include "model/status.h"
#include "runctl/channels.h"
#include "runctl/freeformat.h"
#include "scratch_dir.h"

namespace karvo {
namespace {

// Opens LUINP on a file with the given text.
struct deck_file {
  std::string path;
  explicit deck_file(const std::string& text) {
    path = (test::scratch_dir("karvo_ff") / "deck.inp").string();
    std::ofstream(path, std::ios::binary) << text;
    chan_open(LUINP, path, open_kind::read_only);
  }
  ~deck_file() {
    chan_close(LUINP);
    std::remove(path.c_str());
  }
};

std::string text(const ftext<80>& t) { return std::string(t.c, t.trimmed_length()); }

TEST(FreeFormat, SeparatorsContinuationAndRestOfLine) {
  deck_file f("1, 2 ,3\t4\n\n  5,\n\n6 99 99\n7\n");
  free_reader in(LUINP);
  int a = 0, b = 0, c = 0, d = 0, e = 0, g = 0, h = 0;
  in.record("R1", a, b, c, d, e, g);  // goes on over three lines with blank lines between
  in.record("R2", h);                 // starts on the next line: the 99s are skipped
  EXPECT_EQ(a, 1); EXPECT_EQ(b, 2); EXPECT_EQ(c, 3); EXPECT_EQ(d, 4); EXPECT_EQ(e, 5); EXPECT_EQ(g, 6);
  EXPECT_EQ(h, 7);
}

TEST(FreeFormat, RepeatNullAndSlashKeepOldValues) {
  deck_file f("3*7 2* 8\n1,,3\n,5\n4 / 9 9\n2*\n");
  free_reader in(LUINP);
  int v[6] = {0, 0, 0, -1, -1, 0};
  in.begin("R1");
  for (int& x : v) in.get(x);
  EXPECT_EQ(v[0], 7); EXPECT_EQ(v[1], 7); EXPECT_EQ(v[2], 7);
  EXPECT_EQ(v[3], -1); EXPECT_EQ(v[4], -1);  // r* gives empty values
  EXPECT_EQ(v[5], 8);
  int a = 0, b = 42, c = 0;
  in.record("R2", a, b, c);
  EXPECT_EQ(a, 1); EXPECT_EQ(b, 42); EXPECT_EQ(c, 3);
  int p = 11, q = 0;
  in.record("R3", p, q);  // a leading comma is an empty first value
  EXPECT_EQ(p, 11); EXPECT_EQ(q, 5);
  int s = 0, t = 13, u = 14;
  in.record("R4", s, t, u);  // the slash ends the record
  EXPECT_EQ(s, 4); EXPECT_EQ(t, 13); EXPECT_EQ(u, 14);
  double r1 = 1.5, r2 = 2.5;
  in.record("R5", r1, r2);
  EXPECT_EQ(r1, 1.5); EXPECT_EQ(r2, 2.5);
}

TEST(FreeFormat, RealForms) {
  deck_file f("2 2. .5 1E3 1D3 -1.5d-2 +3.25e+1 -.5\n");
  free_reader in(LUINP);
  double x[8] = {};
  in.begin("R");
  for (double& v : x) in.get(v);
  EXPECT_EQ(x[0], 2.0); EXPECT_EQ(x[1], 2.0); EXPECT_EQ(x[2], 0.5); EXPECT_EQ(x[3], 1000.0);
  EXPECT_EQ(x[4], 1000.0); EXPECT_EQ(x[5], -0.015); EXPECT_EQ(x[6], 32.5); EXPECT_EQ(x[7], -0.5);
}

TEST(FreeFormat, TextValues) {
  deck_file f("'SECTION A', 5\nSECTION A\n\"it's\" 'a''b'\n" + std::string(90, 'Q') + "\n");
  free_reader in(LUINP);
  ftext<80> t1, t2, t3, t4, t5;
  int n = 0;
  in.record("QUOTED", t1, n);
  EXPECT_EQ(text(t1), "SECTION A");
  EXPECT_EQ(n, 5);
  in.record("UNQUOTED", t2);  // ends at its first blank, the rest of the line is skipped
  EXPECT_EQ(text(t2), "SECTION");
  in.record("QUOTES", t3, t4);
  EXPECT_EQ(text(t3), "it's");
  EXPECT_EQ(text(t4), "a'b");
  in.record("LONG", t5);  // cut after 80 characters
  EXPECT_EQ(text(t5), std::string(80, 'Q'));
}

// An asterisk makes a repeat count only after an unsigned integer; a repeated
// text value may be quoted and then hold blanks.
TEST(FreeFormat, AsterisksInTextValues) {
  deck_file f("HP14*73 5\n2*'A B', 7\n2*'' 8\n");
  free_reader in(LUINP);
  ftext<80> t1, t2, t3;
  int n = 0, m = 0;
  in.record("NAME WITH ASTERISK", t1, n);
  EXPECT_EQ(text(t1), "HP14*73");
  EXPECT_EQ(n, 5);
  in.record("REPEATED QUOTED TEXT", t2, t3, m);
  EXPECT_EQ(text(t2), "A B");
  EXPECT_EQ(text(t3), "A B");
  EXPECT_EQ(m, 7);
  ftext<80> t4, t5;
  t4.set("OLD");
  in.record("REPEATED EMPTY TEXT", t4, t5, m);  // two blank texts, not empty values
  EXPECT_EQ(text(t4), "");
  EXPECT_EQ(m, 8);
}

TEST(FreeFormat, HeadingKeepsEightyCharactersAndBlankLinesCount) {
  deck_file f(std::string(85, 'H') + "\n\nnext\n");
  free_reader in(LUINP);
  ftext<80> h1, h2, h3;
  in.line80(h1, "H1");
  in.line80(h2, "H2");  // a blank line is a whole line
  in.line80(h3, "H3");
  EXPECT_EQ(std::string(h1.c, 80), std::string(80, 'H'));
  EXPECT_EQ(h2.trimmed_length(), 0u);
  EXPECT_EQ(text(h3), "next");
}

TEST(FreeFormat, ZeroFieldRecordTakesOneLine) {
  deck_file f("ignored 1 2\n3\n");
  free_reader in(LUINP);
  in.begin("EMPTY");
  int a = 0;
  in.record("NEXT", a);
  EXPECT_EQ(a, 3);
}

struct bad_case {
  const char* text;
  int field;  // 0 integer, 1 real
  int code;
  long line;
  const char* shown;
};

TEST(FreeFormat, FaultsCarryStatusLineAndText) {
  const bad_case cases[] = {
      {"1 3.\n", 0, ST_INPUT_FORMAT, 1, "3."},          // a decimal point in an integer field
      {"1 2E1\n", 0, ST_INPUT_FORMAT, 1, "2E1"},
      {"1\n\n x12\n", 0, ST_INPUT_FORMAT, 3, "x12"},
      {"1 2147483648\n", 0, ST_INPUT_FORMAT, 1, "2147483648"},  // beyond 32 bits
      {"1 1.0.0\n", 1, ST_INPUT_FORMAT, 1, "1.0.0"},
      {"1 inf\n", 1, ST_INPUT_FORMAT, 1, "inf"},
      {"1 1E999\n", 1, ST_INPUT_FORMAT, 1, "1E999"},
      {"1 0*5\n", 0, ST_INPUT_FORMAT, 1, "0*5"},        // a repeat count must be positive
      {"1\n\n", 0, ST_INPUT_EOF, 2, "(END OF FILE)"},   // end of file inside the record
  };
  for (const bad_case& c : cases) {
    SCOPED_TRACE(c.text);
    deck_file f(c.text);
    free_reader in(LUINP);
    in.section("TEST SECTION");
    int first = 0, i = 0;
    double r = 0.0;
    try {
      in.begin("TEST RECORD");
      in.get(first);
      if (c.field == 0) in.get(i); else in.get(r);
      ADD_FAILURE() << "no error";
    } catch (const input_error& e) {
      EXPECT_EQ(e.code, c.code);
      EXPECT_EQ(e.line, c.line);
      EXPECT_EQ(e.text, c.shown);
      EXPECT_EQ(e.section, "TEST SECTION");
      EXPECT_EQ(e.item, "TEST RECORD");
    }
  }
}

TEST(FreeFormat, CountsAboveTheirTableFailAndNegativeMeansNone) {
  deck_file f("\n");
  free_reader in(LUINP);
  EXPECT_EQ(in.count(-3, 10, "X"), 0);
  EXPECT_EQ(in.count(10, 10, "X"), 10);
  try {
    in.count(11, 10, "X");
    ADD_FAILURE();
  } catch (const input_error& e) {
    EXPECT_EQ(e.code, ST_INPUT_COUNT);
  }
}

// The text of a field as the file writes it: each value read keeps its own
// text (a repeated value the value's text); a field that kept its value
// through an empty one, or that no record gave, shows its value as a
// free-format item; a field read twice shows its latest text.
TEST(FreeFormat, FieldsShowTheirTextAsWritten) {
  {
    deck_file f("1.000001, 2.5D0 ,, 2*+7\n0.10\n-0030\n");
    free_reader in(LUINP);
    double a = 0.0, b = 0.0, c = 0.25, d = 0.0, e = 0.0, never = 0.5;
    in.record("R1", a, b, c, d, e);
    EXPECT_EQ(in.written(a), "1.000001");
    EXPECT_EQ(in.written(b), "2.5D0");
    EXPECT_EQ(in.written(c), "0.25");  // empty value: kept, shown as held
    EXPECT_EQ(in.written(d), "+7");
    EXPECT_EQ(in.written(e), "+7");
    EXPECT_EQ(in.written(never), "0.5");
    in.record("R2", a);
    EXPECT_EQ(in.written(a), "0.10");
    int i = 0;
    in.record("R3", i);
    EXPECT_EQ(i, -30);
    EXPECT_EQ(in.written(i), "-0030");
  }
  // WRITTEN_KEPT fields after it, a field is shown as held.
  deck_file f("1.50 " + std::to_string(WRITTEN_KEPT - 1) + "*2.0\n3.0\n");
  free_reader in(LUINP);
  double x = 0.0, y = 0.0, many[WRITTEN_KEPT - 1] = {};
  in.begin("R1");
  in.get(x);
  for (double& m : many) in.get(m);
  EXPECT_EQ(in.written(x), "1.50");  // the last of the kept fields
  in.record("R2", y);
  EXPECT_EQ(in.written(y), "3.0");
  EXPECT_EQ(in.written(x), "1.5");
}

// A line longer than MAX_LINE is refused with the line's number before more
// of it is read; a line of MAX_LINE characters is read whole. The bound
// counts the line without its line end, so LF and CR LF ends read alike, the
// last line with or without its line end.
TEST(FreeFormat, LinesLongerThanTheBoundAreRefused) {
  for (const std::string eol : {"\n", "\r\n"}) {
    for (const std::string& last : {eol, std::string("\r"), std::string()}) {
      const std::string what = (eol == "\n" ? "LF" : "CR LF") + std::string(", last line end ") +
                               (last.empty() ? "none" : last == "\r" ? "CR" : "as the others");
      // Two full lines, the second a record of two values at its two ends.
      deck_file f("7" + std::string(MAX_LINE - 1, ' ') + eol + "5" + std::string(MAX_LINE - 2, ' ') + "6" + eol +
                  "8" + std::string(MAX_LINE, ' ') + last);
      free_reader in(LUINP);
      int a = 0, b = 0, c = 0, d = 0;
      in.record("R1", a);
      EXPECT_EQ(a, 7) << what;
      in.record("R2", b, c);
      EXPECT_EQ(b, 5) << what;
      EXPECT_EQ(c, 6) << what;
      try {
        in.record("R3", d);
        ADD_FAILURE() << what << ": the long line was read";
      } catch (const input_error& e) {
        EXPECT_EQ(e.code, ST_INPUT_LINE_LENGTH) << what;
        EXPECT_EQ(e.line, 3) << what;
        EXPECT_EQ(e.detail, "A LINE LONGER THAN 65536 CHARACTERS") << what;
        EXPECT_EQ(e.text.substr(0, 2), "8 ") << what;
      }
      EXPECT_EQ(d, 0) << what;
    }
  }
}

// A carriage return that is a character of the line (not its line end) counts
// like any other: MAX_LINE characters of which the last is a CR, then CR LF,
// is read whole with that CR kept; one more CR before the line end makes the
// line too long.
TEST(FreeFormat, CarriageReturnInsideTheLineCounts) {
  const std::string full = "4" + std::string(MAX_LINE - 2, ' ') + "\r";
  deck_file f(full + "\r\n" + full + "\r\r\n");
  std::string line;
  bool longer = true;
  ASSERT_TRUE(chan_getline(LUINP, line, MAX_LINE, longer));
  EXPECT_FALSE(longer);
  EXPECT_EQ(line, full);
  ASSERT_TRUE(chan_getline(LUINP, line, MAX_LINE, longer));
  EXPECT_TRUE(longer);
  EXPECT_EQ(line, full);
}

}  // namespace
}  // namespace karvo
