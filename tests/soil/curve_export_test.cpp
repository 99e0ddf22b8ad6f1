// Curve export: the section block and the p-y block of a pile group read
// back from the text and the unformatted file, with their counts, kinds and
// station curves checked against the soft-clay criterion computed by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "export_reader.h"
#include "soil/curve_fixture.h"
#include "soil/pycurves.h"

namespace karvo {
namespace {

using test::clay_pu;
using test::decode;
using test::parse;
using test::read_records;
using test::record;

class curve_export : public test::curve_fixture {
 protected:
  // Soft clay from the head down to 720 in; a 60 ft pile in four segments.
  void setup_pile(double ground = 0.0) {
    set_layer(1, 0.0, 720.0, 1);
    set_pile(1, 1, 0.0, ground);
    INPUT.NEXINC = 4;
    OPT.KPYOP = 1;
    PYST.KPYKEEP = 1;
  }
  // Writes both blocks of group 1 and reads them back as records with the
  // integer count that each record's place gives it.
  std::vector<record> write_and_read(bool unformatted) {
    open_export(unformatted);
    int st = 0;
    WRPSECT(1, st);
    WRPYCUR(1, st);
    EXPECT_EQ(st, 0);
    std::vector<std::string> raw;
    if (unformatted) {
      raw = read_records(bytes(LUCURV));
    } else {
      raw = lines(LUCURV);
    }
    // Layout: kind 0: header(3) plen(0) xyz(0) 3 rows(0) then 4 x [station(1) values(0)];
    // kind 1: header(3) then per station: station(1) curve header(3) and its points(1).
    std::vector<record> recs;
    std::size_t i = 0;
    auto take = [&](int ni) {
      EXPECT_LT(i, raw.size());
      if (i >= raw.size()) return record{};
      record r = unformatted ? decode(raw[i], ni) : parse(raw[i], ni);
      ++i;
      recs.push_back(r);
      return r;
    };
    take(3);
    for (int k = 0; k < 5; ++k) take(0);
    for (int k = 0; k < 4; ++k) {
      take(1);
      take(0);
    }
    const record h = take(3);
    for (int j = 0; j < h.ints[1]; ++j) {
      take(1);
      const record c = take(3);
      for (int k = 0; k < c.ints[1]; ++k) take(1);
    }
    EXPECT_EQ(i, raw.size()) << "records left over";
    return recs;
  }
};

// Checks the records of group 1 for both forms; F17 of a station is the
// reaction of its last point (deflection 1.2 x 8 y50 = 5.76 in, beyond 8
// y50: the sum of pu h/2 of the half segments next to the station).
void check_blocks(const std::vector<record>& r) {
  ASSERT_GE(r.size(), 14u);
  EXPECT_EQ(r[0].ints, (std::vector<long>{1, 4, 0}));
  EXPECT_EQ(r[1].reals, std::vector<double>{720.0});
  EXPECT_EQ(r[2].reals.size(), 3u);
  // BETA = pi/2, ALPHA = 0: the unit rows.
  const double rows[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (int k = 0; k < 3; ++k) {
    ASSERT_EQ(r[3 + k].reals.size(), 3u);
    for (int m = 0; m < 3; ++m) EXPECT_NEAR(r[3 + k].reals[m], rows[k][m], 1e-8);
  }
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(r[6 + 2 * i].ints, std::vector<long>{i + 1});
    EXPECT_DOUBLE_EQ(r[6 + 2 * i].reals.at(0), 90.0 + 180.0 * i);
    const std::vector<double>& v = r[7 + 2 * i].reals;
    ASSERT_EQ(v.size(), 6u);
    EXPECT_NEAR(v[0], 24.0, 1e-7);
    EXPECT_NEAR(v[1], 452.389, 1e-4);
    EXPECT_NEAR(v[2], 16286.0, 1e-3);
    EXPECT_NEAR(v[3], 16287.0, 1e-3);
    EXPECT_NEAR(v[4], 4.0e6, 1.0);
    EXPECT_NEAR(v[5], 3.5e10, 1e3);
  }
  EXPECT_EQ(r[14].ints, (std::vector<long>{1, 5, 1}));
  // Stations at 0, 180, ..., 720; midpoints 90, 270, 450, 630 below ground.
  const double f17[5] = {90.0 * clay_pu(90.0), 90.0 * (clay_pu(90.0) + clay_pu(270.0)),
                         90.0 * (clay_pu(270.0) + clay_pu(450.0)), 90.0 * (clay_pu(450.0) + clay_pu(630.0)),
                         90.0 * clay_pu(630.0)};
  std::size_t at = 15;
  for (int j = 1; j <= 5; ++j) {
    SCOPED_TRACE("station " + std::to_string(j));
    ASSERT_LT(at + 1, r.size());
    EXPECT_EQ(r[at].ints, std::vector<long>{j});
    EXPECT_NEAR(r[at].reals.at(0), 180.0 * (j - 1), 1e-9);
    EXPECT_EQ(r[at + 1].ints, (std::vector<long>{1, 33, 1}));
    ASSERT_LT(at + 34, r.size());
    const record& first = r[at + 2];
    const record& mid = r[at + 2 + 16];
    const record& last = r[at + 2 + 32];
    EXPECT_EQ(first.ints, std::vector<long>{1});
    EXPECT_EQ(last.ints, std::vector<long>{33});
    EXPECT_NEAR(last.reals.at(0), 5.76, 1e-6);
    EXPECT_NEAR(last.reals.at(1), f17[j - 1], 1e-7 * f17[j - 1]);
    EXPECT_NEAR(first.reals.at(0), -5.76, 1e-6);
    EXPECT_NEAR(first.reals.at(1), -f17[j - 1], 1e-7 * f17[j - 1]);
    EXPECT_EQ(mid.reals.at(0), 0.0);
    EXPECT_EQ(mid.reals.at(1), 0.0);
    at += 2 + 33;
  }
}

TEST_F(curve_export, TextBlocksReadBack) {
  setup_pile();
  const auto recs = write_and_read(false);
  check_blocks(recs);
  // The value record layout: 10 blanks, then one blank and 1PG15.8 per value.
  const auto text = lines(LUCURV);
  EXPECT_EQ(text.at(1), std::string(10, ' ') + "   720.00000    ");
  EXPECT_EQ(text.at(6), "         1   90.0000");
}

TEST_F(curve_export, UnformattedBlocksReadBack) {
  setup_pile();
  check_blocks(write_and_read(true));
}

TEST_F(curve_export, StationAboveTheGroundHasNoPoints) {
  // Ground 200 in below the head: the midpoint of segment 1 (90 in) lies
  // above it, station 2 carries only the upper half of segment 2 (z = 70).
  setup_pile(200.0);
  const auto r = write_and_read(false);
  ASSERT_GE(r.size(), 20u);
  EXPECT_EQ(r[15].ints, std::vector<long>{1});
  EXPECT_EQ(r[16].ints, (std::vector<long>{0, 0, 1}));
  EXPECT_EQ(r[17].ints, std::vector<long>{2});
  EXPECT_EQ(r[18].ints, (std::vector<long>{1, 33, 1}));
  const record& last = r[18 + 33];
  EXPECT_NEAR(last.reals.at(1), 90.0 * clay_pu(70.0), 1e-7 * 90.0 * clay_pu(70.0));
}

TEST_F(curve_export, UserDeflectionsAndTwoDimensionalRows) {
  setup_pile();
  OPT.NDIM = 2;
  INPUT.KEXDEF = 1;
  INPUT.NEXDEF = 2;
  INPUT.EXPDEF(1) = 0.3;
  INPUT.EXPDEF(2) = 6.0;
  open_export(false);
  int st = 0;
  WRPSECT(1, st);
  WRPYCUR(1, st);
  const auto t = lines(LUCURV);
  // Kind 0 of a vertical pile in 2-D: (cos, sin) of pi/2 - 0 and its normal.
  const record r1 = parse(t.at(3), 0), r2 = parse(t.at(4), 0);
  ASSERT_EQ(r1.reals.size(), 2u);
  EXPECT_NEAR(r1.reals[0], 0.0, 1e-5);
  EXPECT_NEAR(r1.reals[1], 1.0, 1e-9);
  EXPECT_NEAR(r2.reals[0], -1.0, 1e-9);
  EXPECT_NEAR(r2.reals[1], 0.0, 1e-5);
  EXPECT_EQ(parse(t.at(5), 1).reals.size(), 1u);        // station record
  EXPECT_EQ(parse(t.at(6), 0).reals.size(), 4u);        // d, A, I, E
  // Kind 1: 2 n - 1 = 3 points per station; station 2 at y = 0.3 in.
  EXPECT_EQ(parse(t.at(13), 3).ints, (std::vector<long>{1, 5, 1}));
  EXPECT_EQ(parse(t.at(15), 3).ints, (std::vector<long>{1, 3, 1}));
  EXPECT_EQ(parse(t.at(20), 3).ints, (std::vector<long>{1, 3, 1}));
  const record p = parse(t.at(22), 1);  // station 2, point 2: (0.3, F)
  EXPECT_EQ(p.ints, std::vector<long>{2});
  const double f = 90.0 * 0.5 * (clay_pu(90.0) + clay_pu(270.0)) * std::cbrt(0.3 / 0.6);
  EXPECT_NEAR(p.reals.at(0), 0.3, 1e-12);
  EXPECT_NEAR(p.reals.at(1), f, 1e-7 * f);
}

// No segments (NEXINC = 0 or negative): nothing divides by zero and each
// block holds exactly the stations its header announces, NEXINC segments in
// kind 0 (none) and NEXINC + 1 stations in kind 1 (one station at the head
// for NEXINC = 0, none for a negative count), in both forms.
TEST_F(curve_export, NoSegmentsGiveTheAnnouncedStationsOnly) {
  for (bool unformatted : {false, true}) {
    for (int nexinc : {0, -1, -3}) {
      SCOPED_TRACE("NEXINC " + std::to_string(nexinc) + (unformatted ? " unformatted" : " text"));
      TearDown();
      SetUp();
      setup_pile();
      INPUT.NEXINC = nexinc;
      open_export(unformatted);
      int st = 0;
      WRPSECT(1, st);
      WRPYCUR(1, st);
      EXPECT_EQ(st, 0);
      std::vector<std::string> raw;
      if (unformatted) raw = read_records(bytes(LUCURV));
      else raw = lines(LUCURV);
      // Kind 0: header, length, head, three rows; kind 1: header, then one
      // station record and a curve header of a station at the head (flag 0).
      const std::size_t stations = nexinc >= 0 ? nexinc + 1 : 0;
      ASSERT_EQ(raw.size(), 6u + 1u + 2u * stations);
      auto ints = [&](std::size_t i, int ni) { return (unformatted ? decode(raw[i], ni) : parse(raw[i], ni)).ints; };
      EXPECT_EQ(ints(0, 3), (std::vector<long>{1, nexinc, 0}));
      EXPECT_EQ(ints(6, 3), (std::vector<long>{1, nexinc + 1, 1}));
      if (stations == 1) {
        EXPECT_EQ(ints(7, 1), std::vector<long>{1});
        EXPECT_EQ(ints(8, 3).at(0), 0);
        EXPECT_EQ(ints(8, 3).at(1), 0);
      }
    }
  }
}

// Station between two segments whose curves end at different deflections:
// soft clay with e50 = 0.01 above 360 in (8 y50 = 4.8 in) and 0.02 below
// (8 y50 = 9.6 in). Station 3 (x = 360) takes the abscissae of the lower half
// of segment 2 (it ends at 5.76 in, before 11.52 in) and adds the upper half
// of segment 3 interpolated linearly between its own points there.
TEST_F(curve_export, StationCurveOnTheShorterAbscissae) {
  set_layer(1, 0.0, 360.0, 1);
  set_layer(2, 360.0, 720.0, 1, test::CLAY_C, test::CLAY_GAMMA, 0.02);
  set_pile(1, 1, 0.0, 0.0);
  INPUT.NEXINC = 4;
  PYST.KPYKEEP = 1;
  const auto r = write_and_read(false);
  // Station 3: kind 0 (14 records), kind 1 header, stations 1 and 2 (35 each).
  const std::size_t at = 14 + 1 + 2 * 35;
  ASSERT_GT(r.size(), at + 34);
  EXPECT_EQ(r[at].ints, std::vector<long>{3});
  EXPECT_EQ(r[at + 1].ints, (std::vector<long>{1, 33, 1}));
  auto upper = [](double v) {  // segment 2 at z = 270, y50 = 0.6
    return 90.0 * test::clay_static(v, 270.0);
  };
  auto lower_pt = [](int k, double& y, double& p) {  // segment 3 at z = 450, y50 = 1.2
    y = test::CLAY_FRACTIONS[k - 1] * 9.6;
    const double pu = clay_pu(450.0);
    p = y <= 0.0 ? 0.0 : 90.0 * (y > 9.6 ? pu : 0.5 * pu * std::cbrt(y / 1.2));
  };
  for (int k = 1; k <= 17; ++k) {
    SCOPED_TRACE("point " + std::to_string(k));
    const double y = test::CLAY_FRACTIONS[k - 1] * 4.8;
    int j = 2;
    double yj = 0.0, pj = 0.0, ya = 0.0, pa = 0.0;
    for (;; ++j) {
      lower_pt(j, yj, pj);
      if (yj >= y) break;
    }
    lower_pt(j - 1, ya, pa);
    const double want = upper(y) + pa + (pj - pa) * (y - ya) / (yj - ya);
    const record& pt = r[at + 2 + 16 + (k - 1)];
    EXPECT_EQ(pt.ints, std::vector<long>{16 + k});
    EXPECT_NEAR(pt.reals.at(0), y, 1e-7 * (1.0 + y));
    EXPECT_NEAR(pt.reals.at(1), want, 1e-7 * (1.0 + want));
  }
}

// A negative count of export deflections (the reader takes none) gives the
// default set of 17 points: 33 points per station below the ground.
TEST_F(curve_export, NegativeDeflectionCountExportsTheDefaultSet) {
  setup_pile();
  INPUT.KEXDEF = 1;
  INPUT.NEXDEF = -2;
  check_blocks(write_and_read(false));
}

}  // namespace
}  // namespace karvo
