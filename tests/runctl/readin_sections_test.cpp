// Presence of the sections of the input data file and the record counts of
// each kind of record, seen through the "READING " lines of the runtime file
// and the values that land in the tables.
#include <gtest/gtest.h>

#include <initializer_list>
#include <sstream>
#include <string>
#include <utility>

#include "model/casestate.h"
#include "model/input.h"
#include "model/options.h"
#include "model/storage.h"
#include "runctl/reader_support.h"

namespace karvo {
namespace {

// Section numbers of the READING lines ("02 03 ..."), from the "Snn" headings.
std::string sections_read(const std::string& runtime) {
  // The prefix tested below is 14 characters long, five blanks and "READING S", so substr(14, 2)
  // takes the two digits right after it. "     READING S02 OPTIONS" gives "02". The numbers are
  // joined in the order they were logged, so a section read out of turn or twice also fails the
  // comparison.
  std::istringstream is(runtime);
  std::string l, out;
  while (std::getline(is, l))
    if (l.rfind("     READING S", 0) == 0) out += (out.empty() ? "" : " ") + l.substr(14, 2);
  return out;
}

// Each pair is an option number and its value. An option that is not named keeps the default of
// deck_spec, so with({}) is the plain deck. When a number comes twice, the later pair wins.
test::deck_spec with(std::initializer_list<std::pair<int, int>> opts) {
  test::deck_spec d;
  for (auto [k, v] : opts) d.opt[k] = v;
  return d;
}

// The deck is built from options and extra records, and the expected text must match the output of
// sections_read exactly, single blanks included.
struct presence_case {
  const char* name;
  test::deck_spec deck;
  const char* sections;
};

TEST(ReadinSections, ReadingLinesFollowThePresenceRules) {
  // Sections 12, 13, 16, 17 and 21 to 23 are absent here because they depend on options. The other
  // rows are variations of this list.
  const char* base3 = "02 03 04 05 06 07 08 09 10 11 14 15 18 19 20";
  test::deck_spec nsect0 = with({});
  nsect0.nsect = 0;
  // Option 8 at 4 needs one more record, but that record has no heading of its own. The expected
  // list therefore stays base3, and only the zero status speaks for the extra record.
  test::deck_spec pred = with({{8, 4}});
  pred.predefined = "0.5 -1.0\n";
  test::deck_spec emb2 = with({{3, 2}});
  emb2.cap_extra = "1 4\n";
  // The first record holds six values for the embedded cap (option 3 at 3), the second six for the
  // plate (option 4 at 1). Cap option 2 above takes a record of two values instead.
  test::deck_spec emb3 = with({{3, 3}, {4, 1}});
  emb3.cap_extra = "1 2 4 100. 200. 1.5\n0 0 4 4 3E6 0.2\n";
  const presence_case cases[] = {
      {"3-D, nothing optional", with({}), base3},
      {"2-D: no torque list", with({{2, 2}}), "02 03 04 05 06 07 08 09 10 11 14 18 19 20"},
      {"KPYOP 1", with({{12, 1}}), "02 03 04 05 06 07 08 09 10 11 12 14 15 18 19 20"},
      {"KPYOP 2 and -1 read nothing", with({{12, 2}}), base3},
      {"KPYOP -1", with({{12, -1}}), base3},
      {"user curves", with({{5, 1}, {6, 1}, {7, 1}}), "02 03 04 05 06 07 08 09 10 11 13 14 15 16 17 18 19 20"},
      {"NSECT 0: no sections 19, 20", nsect0, "02 03 04 05 06 07 08 09 10 11 14 15 18"},
      {"depth factors, profile, export", with({{21, 1}, {22, 1}, {23, 1}}),
       "02 03 04 05 06 07 08 09 10 11 14 15 18 19 20 21 22 23"},
      {"KREDF 4 reads the predefined movement", pred, base3},
      {"KREDF 2 does not", with({{8, 2}}), base3},
      {"embedded cap 2", emb2, base3},
      {"embedded cap 3 and plate", emb3, base3},
  };
  // The trace puts the row's name into each failure message, since all rows share the same two
  // checks.
  for (const presence_case& c : cases) {
    SCOPED_TRACE(c.name);
    const test::reader_run r = test::run_reader(test::make_deck(c.deck));
    EXPECT_EQ(r.istat, 0) << r.runtime;
    EXPECT_EQ(sections_read(r.runtime), c.sections);
  }
}

// The heading is a field of 80 characters: a longer line is cut and a shorter one is padded with
// blanks. One test covers both sides, with S03 too long and S02 too short.
TEST(ReadinSections, ReadingLineKeepsTheFullHeadingWidth) {
  test::deck_spec d = with({});
  std::string deck = test::make_deck(d);
  // 12 characters of heading, 60 blanks and 8 digits make exactly 80, so "12345678" is the last
  // part that may appear and the tail must be gone.
  const std::string longh = "S03 PILE CAP" + std::string(60, ' ') + "12345678" + "TAIL SKIPPED";
  // 12 is the length of the plain heading. If make_deck ever words it differently, find returns
  // npos and replace throws std::out_of_range instead of testing an unchanged deck.
  deck.replace(deck.find("S03 PILE CAP"), 12, longh);
  const test::reader_run r = test::run_reader(deck);
  ASSERT_EQ(r.istat, 0) << r.runtime;
  std::istringstream is(r.runtime);
  std::string l, cap, opt;
  while (std::getline(is, l)) {
    if (l.rfind("     READING S03", 0) == 0) cap = l;
    if (l.rfind("     READING S02", 0) == 0) opt = l;
  }
  EXPECT_EQ(cap, "     READING " + longh.substr(0, 80));
  // "S02 OPTIONS" has 11 characters, and 69 blanks fill it up to 80.
  EXPECT_EQ(opt, "     READING " + std::string("S02 OPTIONS") + std::string(69, ' '));
}

TEST(ReadinSections, CapOptionsAndPredefinedMovement) {
  test::deck_spec pred = with({{8, 4}, {3, 3}, {4, 1}});
  pred.predefined = "0.5 -1.0\n";
  pred.cap_extra = "1 2 6 100. 200. 1.5\n1. 2. 4 5 3E6 0.2\n";
  // The tables are globals filled by the reader, so a failed read must end the test here; the
  // values below would otherwise come from a partial read.
  ASSERT_EQ(test::run_reader(test::make_deck(pred)).istat, 0);
  EXPECT_EQ(OPT.SMPREY, 0.5);
  EXPECT_EQ(OPT.SMPREZ, -1.0);
  EXPECT_EQ(INPUT.IPASM, 1);
  EXPECT_EQ(INPUT.IPASMD, 2);
  EXPECT_EQ(INPUT.NPASIN, 6);
  EXPECT_EQ(INPUT.YMAX, 1.5);
  EXPECT_EQ(INPUT.PLNY, 5);
  EXPECT_EQ(INPUT.PLNU, 0.2);
  // KREDF 5 and an unembedded cap: defaults.
  ASSERT_EQ(test::run_reader(test::make_deck(with({{8, 5}, {3, 1}}))).istat, 0);
  // The run before left 0.5, 1 and 6 in these three places. The defaults must replace them, so
  // this also shows that nothing carries over from one read to the next.
  EXPECT_EQ(OPT.SMPREY, 1.0);
  EXPECT_EQ(INPUT.IPASM, 0);
  EXPECT_EQ(INPUT.NPASIN, 2);
}

// The estimation option of the current case starts at 1 once the unit
// labels are set; the case loop reads it from the current-case controls.
TEST(ReadinSections, EstimationOptionStartsAtOne) {
  ASSERT_EQ(test::run_reader(test::make_deck(with({}))).istat, 0);
  EXPECT_EQ(CASEST.KEST, 1);
}

TEST(ReadinSections, CurveExportFileOpenedInEveryRun) {
  for (int iexbin : {-1, 0, 1}) {
    const test::reader_run r = test::run_reader(test::make_deck(with({{24, iexbin}})));
    ASSERT_EQ(r.istat, 0);
    EXPECT_TRUE(r.curve_open) << iexbin;  // even with IEXPRT = 0
    // Any nonzero value of option 24 selects the unformatted file, -1 as well as 1; only 0 gives a
    // formatted one.
    EXPECT_EQ(r.curve_unformatted, iexbin != 0) << iexbin;
  }
}

TEST(ReadinSections, SkippedCapBlockConsumesItsRecords) {
  // Switch 1, N = 2 groups of M = 3 and M = 0 values: 6 records after the cap record.
  test::deck_spec d = with({});
  std::string deck = test::make_deck(d);
  // The 24 characters replaced are the whole cap record with its line end. In the new text the
  // last field is the switch 1, then come N = 2, M = 3 with three values, and M = 0 with none.
  deck.replace(deck.find("10.0 10.0 3.0 0.0 0.0 0\n"), 24, "10.0 10.0 3.0 0.0 0.0 1\n2\n3\n1.\n2.\n3.\n0\n");
  const test::reader_run r = test::run_reader(deck);
  EXPECT_EQ(r.istat, 0) << r.runtime;
  // The load cases are read after the cap, so the count is right only if the reader stood at the
  // correct record once the block was skipped.
  EXPECT_EQ(INPUT.NLCASE, 1);
}

TEST(ReadinSections, ElasticSectionsConstantAndTapered) {
  test::deck_spec d = with({});
  d.nsect = 3;
  // Most numbers equal the column of SECA they belong in, so a shifted value shows itself. The
  // last number of each section's third numeric record decides the shape: 0 and -1 are constant,
  // while 1 is tapered and brings two more records for the bottom.
  d.s10 =
      "3\n"
      "7 1 1 0\n'CONSTANT A'\n1 2 3 4 5 6 7 8\n9 10 11 12 13 14 15 16 17 18 38 1 40 42 0\n5 0 37 0 0 0\nW14X89\n"
      "8 2 0 0\nMINUS\n1 2 3 4 5 6 7 8\n9 10 11 12 13 14 15 16 17 18 38 0 40 42 -1\n0 0 0 0 0 0\nNONE\n"
      "9 3 1 0\nTAPERED\n1 2 3 4 5 6 7 8\n9 10 11 12 13 14 15 16 17 18 38 0 40 42 1\n"
      "19 20 21 22 23 24 25 26\n27 28 29 30 31 32 33 34 35 36 39 41 43\n0 0 0 0 0 0\nNONE\n";
  const test::reader_run r = test::run_reader(test::make_deck(d));
  ASSERT_EQ(r.istat, 0) << r.runtime;
  const input_tables& t = INPUT;
  EXPECT_EQ(t.SECI(1, 1), 1);  // the second numbering value replaces the first
  EXPECT_EQ(t.SECI(1, 10), 1);
  EXPECT_EQ(t.SECI(1, 5), 5);
  EXPECT_EQ(t.SECA(1, 37), 37.0);
  EXPECT_EQ(std::string(t.SECAIS(1).c, 6), "W14X89");
  // Top column k is copied to bottom column 18 + k, for example 5 to 23. Columns 38, 40 and 42 go
  // to their neighbours 39, 41 and 43.
  for (int s = 1; s <= 2; ++s) {  // constant: bottom = top
    for (int k = 1; k <= 18; ++k) EXPECT_EQ(t.SECA(s, 18 + k), double(k)) << s << " " << k;
    EXPECT_EQ(t.SECA(s, 39), 38.0);
    EXPECT_EQ(t.SECA(s, 41), 40.0);
    EXPECT_EQ(t.SECA(s, 43), 42.0);
  }
  // The four columns left out are not bottom values. The 21 that remain are the 8 + 10 + 3 numbers
  // of the two bottom records.
  for (int c = 19; c <= 43; ++c) {  // tapered: every bottom column as read
    if (c != 37 && c != 38 && c != 40 && c != 42) {
      EXPECT_EQ(t.SECA(3, c), double(c)) << c;
    }
  }
}

// The section without bars: its three counts are 0, so no list follows any of them. The name is
// quoted because it contains a blank, and the quotes are not stored.
const char* NONLINEAR_NONE =
    "1 1 0 1\nPILE\n1 10 11 12 14 15 16 17 38\n2 1 2 3 4 5 6 7 8 9 10\n11 12 13 14 15 16 2 3 4 5\n"
    "'HP 14x73'\n6 7 8 9 0 17 18 19 20 21 11\n12 13 14 15 16 17 22 23 24 25\n18 19 20 21 0 26 27 28 29 30\n"
    "0 24 25 31 32\n26 27 28 29 30 31 32 33 33 34 35 34 36 37 38 1\n";

TEST(ReadinSections, NonlinearSectionWithoutAndWithBars) {
  test::deck_spec d = with({});
  d.nsect = 2;
  // The second section has the same layout with its counts filled: 2 is followed by two bar
  // records, 1 by one strand record, and 3 by three single values. A count misread by one would
  // shift every record after it.
  d.s10 = std::string("2\n") + NONLINEAR_NONE +
          "2 2 0 1\nBARS\n1 10 11 12 14 15 16 17 38\n2 1 2 3 4 5 6 7 8 9 10\n11 12 13 14 15 16 2 3 4 5\n"
          "NONE\n6 7 8 9 2 17 18 19 20 21 11\n12 13 14 15 16 17 22 23 24 25\n"
          "1 0.79 -5.0 0.0 1.0\n2 0.79 5.0 0.0 1.0\n"
          "18 19 20 21 1 26 27 28 29 30\n7 0.15 0.0 4.0 0.5\n"
          "3 24 25 31 32\n1.\n2.\n3.\n"
          "26 27 28 29 30 31 32 33 33 34 35 34 36 37 38 0\n";
  const test::reader_run r = test::run_reader(test::make_deck(d));
  ASSERT_EQ(r.istat, 0) << r.runtime;
  const input_tables& t = INPUT;
  EXPECT_EQ(t.ISEC(1, 36), 1);
  EXPECT_EQ(t.SECB(1, 38), 38.0);
  EXPECT_EQ(std::string(t.SECEMB(1).c, 8), "HP 14x73");
  // Pairs of bottom and top columns, matched by position. They follow the pairing of the elastic
  // sections, 18 + k for column k and 39 for 38, so bottom column 28 must hold the 10 read for the
  // top.
  const int bot[] = {19, 28, 29, 30, 32, 33, 34, 35, 39};
  const int top[] = {1, 10, 11, 12, 14, 15, 16, 17, 38};
  for (int k = 0; k < 9; ++k) EXPECT_EQ(t.SECA(1, bot[k]), double(top[k]));
  EXPECT_EQ(t.REBC(2, 1, 2), 5.0);
  EXPECT_EQ(t.REBD(2, 2), 1.0);
  EXPECT_EQ(t.STRC(2, 2, 1), 4.0);
  EXPECT_EQ(t.SECLST(2, 3), 3.0);
  EXPECT_EQ(t.ISEC(2, 36), 0);
  EXPECT_EQ(t.SECB(2, 36), 36.0);
}

// Sections 19 and 20 for one set with one curve of two points.
std::string mphi19(bool insym, bool second_axis) {
  // The value 7.5 is present only with insym, and the closing "0 2" announces two points. The
  // second axis repeats the same text, so it adds records without new numbers.
  std::string axis = std::string("1 1\n5000.\n0.\n") + (insym ? "7.5\n" : "") + "0 2\n1. 0.1\n2. 0.2\n";
  return "1\n" + axis + (second_axis ? axis : "");
}
std::string mphi20(bool insym, bool second_axis) {
  // Two curves per axis with different branch points, 3 and 5 (4 and 6 for the extra integer), so
  // that a reader keeping one value for both curves is caught.
  std::string axis = std::string("1 2\n") + "100.\n0.\n" + (insym ? "7.5\n" : "") + "3\n" + (insym ? "4\n" : "") +
                     "0 1\n1. 0.1\n" + "200.\n0.\n" + (insym ? "8.5\n" : "") + "5\n" + (insym ? "6\n" : "") +
                     "0 1\n3. 0.3\n";
  return "1\n" + axis + (second_axis ? axis : "");
}

TEST(ReadinSections, MomentCurvatureWithAndWithoutExtraRecords) {
  // The order of the loops matters: the run with NDIM 3 and INSYMEI 0 follows one that stored 7.5
  // and 6, and it expects zeros there. Values left from the earlier run would fail.
  for (int ndim : {2, 3})
    for (int insym : {0, 1}) {
      SCOPED_TRACE("NDIM " + std::to_string(ndim) + " INSYMEI " + std::to_string(insym));
      test::deck_spec d = with({{2, ndim}, {10, insym}});
      d.s18 = "1\n4 1\n1000.\n3 2\n10. 0.001\n20. 0.002\n";
      d.s19 = mphi19(insym, ndim == 3);
      d.s20 = mphi20(insym, ndim == 3);
      const test::reader_run r = test::run_reader(test::make_deck(d));
      ASSERT_EQ(r.istat, 0) << r.runtime;
      const input_tables& t = INPUT;
      EXPECT_EQ(t.NMCCRV(1, 1), 2);  // the second integer replaces the first
      EXPECT_EQ(t.MCCUR(1, 1, 2), 0.002);
      EXPECT_EQ(t.MCNA(1, 1), 5000.0);
      EXPECT_EQ(t.MCNP2(1, 1, 2), 0.2);
      EXPECT_EQ(t.MCNP1(1, 1, 0), insym ? 7.5 : 0.0);
      EXPECT_EQ(t.IMCXA(1, 1), 3);
      EXPECT_EQ(t.IMCXA(1, 2), 5);  // each curve keeps its own branch point
      EXPECT_EQ(t.IMCXB(1, 2), insym ? 6 : 0);
      EXPECT_EQ(t.MCXP1(1, 2, 1), 3.0);
      // The second-axis tables are filled only in 3-D. In 2-D the deck has no such records and the
      // tables must stay zero.
      EXPECT_EQ(t.MCNID2(1), ndim == 3 ? 1 : 0);
      EXPECT_EQ(t.NMCNC2(1, 0), ndim == 3 ? 1 : 0);
      EXPECT_EQ(t.NMCXC2(1, 0), ndim == 3 ? 2 : 0);
      EXPECT_EQ(t.MCXQ2(1, 2, 1), ndim == 3 ? 0.3 : 0.0);
    }
}

TEST(ReadinSections, LayersPrintRequestsProfileAndExport) {
  test::deck_spec d = with({{12, 1}, {22, 1}, {23, 1}});
  std::string deck = test::make_deck(d);
  // Two layers: a uniform one (one record) and one with top and bottom records of 3 values.
  deck.replace(deck.find("S11 SOIL LAYERS\n"), std::string("S11 SOIL LAYERS\n1\n0 1\n0.0 100.0\n1 9\n50 500 0 0 0 0.02 0.5 0 0\n").size(),
               "S11 SOIL LAYERS\n2\n0 1\n0.0 10.0\n1 9\n50 500 0 0 0 0.02 0.5 7 8\n0 4\n10.0 100.0\n2 3\n60 0 30\n61 0 31\n");
  deck.replace(deck.find("S12 P-Y PRINT\n1\n1 5.0\n0\n"), 25, "S12 P-Y PRINT\n2\n1 5.0\n0\n1 9.0\n3\n0.1 0.2 0.3\n");
  deck.replace(deck.find("S22 MOVEMENT PROFILE\n0\n"), 23, "S22 MOVEMENT PROFILE\n2\n0. 1. 2.\n10. 0.5 0.\n");
  deck.replace(deck.find("S23 EXPORT\n10 0 0\n"), 19, "S23 EXPORT\n10 1 1\n3\n0.1\n0.2\n0.3\n2\n5.\n6.\n");
  const test::reader_run r = test::run_reader(deck);
  ASSERT_EQ(r.istat, 0) << r.runtime;
  const input_tables& t = INPUT;
  for (int v = 1; v <= 9; ++v) EXPECT_EQ(t.LYPROP(1, 2, v), t.LYPROP(1, 1, v)) << v;  // uniform layer
  EXPECT_EQ(t.LYPROP(1, 2, 9), 8.0);
  // Third value of the bottom record "61 0 31"; the top record has 30 in that place.
  EXPECT_EQ(t.LYPROP(2, 2, 3), 31.0);
  // This layer announces 3 values per record, so its fourth property is never read and stays zero.
  EXPECT_EQ(t.LYPROP(2, 1, 4), 0.0);
  EXPECT_EQ(t.NPYDEF(1), 0);
  // The second request has a count of 3 and its own list. The first has a count of 0 and no list
  // record after it.
  EXPECT_EQ(t.PYPRT(2, 3), 0.3);
  EXPECT_EQ(t.NSMPT, 2);
  EXPECT_EQ(t.SMPBY(1), 1.0);
  EXPECT_EQ(t.SMPCZ(1), 2.0);
  EXPECT_EQ(t.SMPCY(2), 0.5);
  EXPECT_EQ(t.NEXINC, 10);
  EXPECT_EQ(t.NEXDEF, 3);  // the second list does not change it
  EXPECT_EQ(t.EXPDEF(3), 0.3);
}

TEST(ReadinSections, CasesCombinationsSetsAndTwoDimensionalRows) {
  test::deck_spec d = with({{2, 2}});
  std::string deck = test::make_deck(d);
  // A second case with specified point, pushover and entries; one combination of 8 option fields.
  const std::string cases =
      "S04 LOAD CASES\n2 1 2 3 0\n25*1\n"
      "0 0 4 1 1 100 100\n1E-5 1E-5 1.0 0.05\nCASE ONE\n0 0 0 0 0 0 0 0\n2 5 1.0 0 0.0 0.0 0 0 0 0 9\n0\n25*1\n"
      "0\n0\n0\n0\n0\n"
      "0 0 0 0 3 100 100\n1E-5 1E-5 1.0 0.05\nCASE TWO\n1 0 0 0 0 0 1 1\n2 5 1.0 0 0.0 0.0 0 0 0 1 2\n0\n25*0\n"
      "1\n1 2 3 4 5 6 7 8 9\n1\n1 1 1 0 1 1 0.5 1 1.5\n2\n0.5\n1.0\n"
      "0 1 1 0 0 1\n1 2 3 4 5 6\n7 8 9 10 11 12\n13 14 15\n"
      "2\n0.5\n1.0\n0 0 0 0 0 0 1 1\n1\n1 1 1 0 1 1 2.0 0 0.0\n";
  // The combination ends with two members, case 1 with factor 1.2 and case 2 with factor 1.6.
  const std::string combs =
      "S05 LOAD COMBINATIONS\n1 0 0 0 0\n0 0 0 1 1 50 50\n1E-5 1E-5 1.0 0.05\nCOMBO\n0.9 0.8 7\n"
      "2 5 0 0.0 0.0 0 0 0\n0\n25*1\n2\n1 1.2\n2 1.6\n";
  const std::string sets = "S06 DISTRIBUTED-LOAD SETS\n1\n2\n0. 10.\n20. 0.\nS07 SOIL-MOVEMENT SETS\n1\n0\n";
  // Everything from the S04 heading up to the S08 heading is exchanged in one piece, so the new
  // text must supply sections 04 to 07 completely and in order.
  const std::size_t a = deck.find("S04"), b = deck.find("S08");
  deck.replace(a, b - a, cases + combs + sets);
  const test::reader_run r = test::run_reader(deck, true);
  ASSERT_EQ(r.istat, 0) << r.runtime;
  // Case 1 has zero for each of its entry counts, so the entries checked below belong to case 2.
  // Its loads and specified points are numbered 1, 2, 3 and so on, which makes each expected value
  // its own column number unless a conversion applies.
  const input_tables& t = INPUT;
  EXPECT_EQ(t.NLCASE, 2);
  EXPECT_EQ(t.PSWENC(25), 1);
  EXPECT_EQ(t.PSWENC(26), 0);
  EXPECT_EQ(t.LCNPP(1), 0);  // the second reading replaces the options value 9
  EXPECT_EQ(t.LCICTL(2, 5), 3);
  EXPECT_EQ(t.CLOAD(2, 1, 6), 6.0);
  EXPECT_EQ(t.CLOAD(2, 1, 7), 84.0);   // coordinates converted from feet
  EXPECT_EQ(t.CLOAD(2, 1, 9), 9.0);    // 2-D: the third coordinate stays
  EXPECT_EQ(t.RDLOAD(2, 1, 2), 1.5);
  EXPECT_EQ(t.IDLOAD(2, 1, 7), 1);
  EXPECT_EQ(t.FACT(2, 2), 1.0);
  // 13 feet times 12. The value 15 below is the third coordinate, which is left unconverted in
  // 2-D.
  EXPECT_EQ(t.SPECV(2, 13), 156.0);
  EXPECT_EQ(t.SPECV(2, 15), 15.0);
  EXPECT_EQ(t.LCNPP(2), 2);
  EXPECT_EQ(t.IPHOLD(2, 8), 1);
  EXPECT_EQ(t.RSMOVE(2, 1, 1), 2.0);
  EXPECT_EQ(t.NCBMEM(1), 2);
  EXPECT_EQ(t.CBCASE(1, 2), 2);
  EXPECT_EQ(t.CBFACT(1, 2), 1.6);
  EXPECT_EQ(t.CBIPRT(1, 2), 5);
  EXPECT_EQ(t.CBEIPR(1), 0);
  // The second point of the set is at 20 feet, and 20 times 12 gives 240 inches.
  EXPECT_EQ(WORK.DLSET(1, 2, 1), 240.0);
  EXPECT_EQ(WORK.TBDI2(1, 2), 3);
  EXPECT_EQ(WORK.TBDR2(1, 2), 72.0);   // spacing in inches
  EXPECT_EQ(OPT.NPILE, 1);
}

}  // namespace
}  // namespace karvo
