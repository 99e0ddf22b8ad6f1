// Axial and torsional head response: interpolation on user and generated
// curves, the curve-end rules with their warning records and counts, the
// run-time axial model taking over a generated curve, and identical results
// and records on 1 and 8 threads.
#include <gtest/gtest.h>
#include <omp.h>

#include <cmath>
#include <string>

#include "axial_fixture.h"
#include "pile/head_response.h"

namespace karvo {
namespace {

class HeadResponse : public test::axial_test {
 protected:
  void SetUp() override {
    test::axial_test::SetUp();
    // User axial curve 1: (-0.5, -100), (0, 0), (0.2, 300), (1.0, 500).
    const double d[] = {-0.5, 0.0, 0.2, 1.0}, l[] = {-100.0, 0.0, 300.0, 500.0};
    CURVT.NLSTAB(1) = 4;
    for (int k = 1; k <= 4; ++k) {
      CURVT.LSDTAB(1, k) = d[k - 1];
      CURVT.LSLTAB(1, k) = l[k - 1];
    }
    // User torque curve 1: (-0.02, -40), (0, 0), (0.01, 30), (0.02, 40).
    const double r[] = {-0.02, 0.0, 0.01, 0.02}, t[] = {-40.0, 0.0, 30.0, 40.0};
    CURVT.NTRTAB(1) = 4;
    for (int k = 1; k <= 4; ++k) {
      CURVT.TRATAB(1, k) = r[k - 1];
      CURVT.TRTTAB(1, k) = t[k - 1];
    }
    for (int g = 1; g <= OPT.NPILE; ++g) {
      WORK.ILSCRV(g) = 1;
      WORK.ITRCRV(g) = 1;
    }
  }
  // User axial curve 1 made odd, a peak at 3000 followed by a dip to 2900
  // and a rise again to 4000.
  void odd_dip_curve() {
    const double d[] = {-1.0, -0.03, -0.012, -0.01, 0.0, 0.01, 0.012, 0.03, 1.0};
    const double l[] = {-4000.0, -3200.0, -2900.0, -3000.0, 0.0, 3000.0, 2900.0, 3200.0, 4000.0};
    CURVT.NLSTAB(1) = 9;
    for (int k = 1; k <= 9; ++k) {
      CURVT.LSDTAB(1, k) = d[k - 1];
      CURVT.LSLTAB(1, k) = l[k - 1];
    }
  }
  double axial(int ig, double d) {
    const double ul[6] = {d, 0, 0, 0, 0, 0};
    double f = -99.0;
    AXPILE(ig, f, ul, dax, pax, st, *work_);
    return f;
  }
  double torque(int ig, double th) {
    const double ul[6] = {0, 0, 0, th, 0, 0};
    double t = -99.0;
    TORSPIL(ig, t, ul);
    return t;
  }
  double dax[MXNOD + 1], pax[MXNOD + 1];
};

TEST_F(HeadResponse, AxialCurveAndItsEnds) {
  PILEST.KWBUF = 1;
  struct Case { int klsend; double d, f; int bear, pull; };
  const Case cases[] = {
      {0, 0.0, 0.0, 0, 0},      // no displacement: no search
      {0, 0.2, 300.0, 0, 0},    // on a point: the segment ending there
      {0, -0.5, -100.0, 0, 0},  // on the first point: by interpolation
      {0, 0.6, 400.0, 0, 0},    // halfway between 0.2 and 1.0
      {0, 1.5, 0.0, 1, 0},      // beyond the bearing end: failure
      {1, 1.5, 500.0, 1, 0},    // held at the end load
      {0, -0.8, 0.0, 0, 1},     // beyond the pull-out end: failure
      {1, -0.8, -100.0, 0, 1},  // held at the pull-out end load
  };
  for (const Case& c : cases) {
    OPT.KLSEND = c.klsend;
    PILEST.NWBEAR = PILEST.NWPULL = 0;
    EXPECT_DOUBLE_EQ(axial(3, c.d), c.f) << c.d << " " << c.klsend;
    EXPECT_EQ(int(PILEST.NWBEAR), c.bear) << c.d;
    EXPECT_EQ(int(PILEST.NWPULL), c.pull) << c.d;
  }
  EXPECT_EQ(st, 0);
  const std::string want =
      "\n"
      "     ** WARNING **  APPARENT FAILURE IN BEARING    ,  PILE GROUP    3\n"
      "                    AX. DISP.=  0.1500E+01 >   0.1000E+01     AX. FORCE=  0.0000E+00\n"
      "\n"
      "     ** WARNING **  REACHED MAXIMUM LOAD IN BEARING    PILE GROUP    3\n"
      "                    AX. DISP.=  0.1500E+01 >   0.1000E+01     AX. FORCE=  0.5000E+03\n"
      "\n"
      "     ** WARNING **  APPARENT FAILURE IN PULL OUT      PILE GROUP    3\n"
      "                    AX. DISP.= -0.8000E+00 <  -0.5000E+00     AX. FORCE=  0.0000E+00\n"
      "\n"
      "     ** WARNING **  REACHED MAXIMUM LOAD IN PULLOUT    PILE GROUP    3\n"
      "                    AX. DISP.= -0.8000E+00 <  -0.5000E+00     AX. FORCE= -0.1000E+03\n";
  EXPECT_EQ(msg_text(), want);
  // Not collecting: the same forces, no records, no counts.
  PILEST.KWBUF = 0;
  PILEST.NWBEAR = 0;
  EXPECT_DOUBLE_EQ(axial(3, 1.5), 500.0);
  EXPECT_EQ(int(PILEST.NWBEAR), 0);
  EXPECT_EQ(msg_text(), want);
}

// A curve that starts at the origin: a head at round-off from it (or from
// the last point) stands on the end, carries the end's load and is not
// counted among the piles past the curve; a displacement beyond round-off
// of the span is.
TEST_F(HeadResponse, RoundOffAtACurveEndIsOnTheEnd) {
  // User axial curve 2: (0, 0), (0.2, 300), (1.0, 500), bearing only.
  const double d[] = {0.0, 0.2, 1.0}, l[] = {0.0, 300.0, 500.0};
  CURVT.NLSTAB(2) = 3;
  for (int k = 1; k <= 3; ++k) {
    CURVT.LSDTAB(2, k) = d[k - 1];
    CURVT.LSLTAB(2, k) = l[k - 1];
  }
  WORK.ILSCRV(1) = 2;
  PILEST.KWBUF = 1;
  OPT.KLSEND = 0;
  const struct {
    double d, f;
    int bear, pull;
  } rows[] = {
      {-0.78e-18, 0.0, 0, 0},           // the pile: round-off of zero
      {-1.0e-13, 0.0, 0, 0},            // within 1e-12 of the span 1.0
      {1.0 + 1.0e-13, 500.0, 0, 0},     // on the bearing end
      {-1.0e-6, 0.0, 0, 1},             // pulled out, past the first point
      {1.0 + 1.0e-6, 0.0, 1, 0},        // pushed past the last point
  };
  for (const auto& r : rows) {
    PILEST.NWBEAR = PILEST.NWPULL = 0;
    EXPECT_NEAR(axial(1, r.d), r.f, 1e-9) << r.d;
    EXPECT_EQ(int(PILEST.NWBEAR), r.bear) << r.d;
    EXPECT_EQ(int(PILEST.NWPULL), r.pull) << r.d;
  }
  // The record of the pull-out states the true inequality.
  EXPECT_NE(msg_text().find("AX. DISP.= -0.1000E-05 <   0.0000E+00"), std::string::npos) << msg_text();
}

TEST_F(HeadResponse, TorqueCurveAndItsEnds) {
  PILEST.KWBUF = 1;
  struct Case { int klsend; double th, t; int warn; };
  const Case cases[] = {
      {0, 0.0, 0.0, 0},      // the origin by interpolation
      {0, 0.01, 30.0, 0},    // on a point
      {0, 0.015, 35.0, 0},   // between points
      {0, 0.03, 0.0, 1},     // beyond the last point: failure
      {1, -0.03, -40.0, 1},  // before the first, held
  };
  for (const Case& c : cases) {
    OPT.KLSEND = c.klsend;
    PILEST.NWTORS = 0;
    EXPECT_DOUBLE_EQ(torque(2, c.th), c.t) << c.th;
    EXPECT_EQ(int(PILEST.NWTORS), c.warn) << c.th;
  }
  const std::string want =
      "\n"
      "     ** WARNING **  APPARENT FAILURE IN TORSION       PILE GROUP    2\n"
      "                    ROTATION =  0.3000E-01 >   0.2000E-01     T. MOMENT=  0.0000E+00\n"
      "\n"
      "     ** WARNING **  MAXIMUM MOMENT REACHED IN TORSION   PILE GROUP    2\n"
      "                    ROTATION = -0.3000E-01 <  -0.2000E-01     T. MOMENT= -0.4000E+02\n";
  EXPECT_EQ(msg_text(), want);
  // Two equal rotations at the start of a curve: no division by their zero
  // difference, the value of the second point.
  CURVT.NTRTAB(2) = 3;
  const double r[] = {0.0, 0.0, 1.0}, t[] = {0.0, 5.0, 10.0};
  for (int k = 1; k <= 3; ++k) {
    CURVT.TRATAB(2, k) = r[k - 1];
    CURVT.TRTTAB(2, k) = t[k - 1];
  }
  WORK.ITRCRV(2) = 2;
  EXPECT_EQ(torque(2, 0.0), 5.0);
}

// A generated curve with the load-transfer model: the model's head force
// replaces the curve value (also past the bearing end, whose record shows the
// curve's end load); PAX carries FAXLD, Fax does not. A user curve never runs
// the model.
TEST_F(HeadResponse, RunTimeModelTakesOverAGeneratedCurve) {
  // Generated curve 1: a straight line through the origin, too stiff.
  WORK.NLSPT(1) = 3;
  const double gd[] = {-0.005, 0.0, 0.005}, gl[] = {-1.0e5, 0.0, 1.0e5};
  for (int k = 1; k <= 3; ++k) {
    WORK.LSDISP(1, k) = gd[k - 1];
    WORK.LSLOAD(1, k) = gl[k - 1];
  }
  WORK.ILSCRV(4) = -1;
  WORK.FAXLD(4) = 0.5;
  CASEST.KAXDIST = 1;
  const double f = axial(4, 0.004);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(f, 2.0 * pax[4]);
  EXPECT_NEAR(dax[4], 0.004, 1e-4 * 0.004);
  EXPECT_GT(f, 0.0);
  EXPECT_NE(f, 0.8e5);  // not the curve's value
  // Past the bearing end, held: the record shows L(n), the force is the model's.
  OPT.KLSEND = 1;
  PILEST.KWBUF = 1;
  const double f2 = axial(4, 0.01);
  EXPECT_NEAR(dax[4], 0.01, 1e-4 * 0.01);
  EXPECT_EQ(f2, 2.0 * pax[4]);
  EXPECT_NE(msg_text().find("AX. FORCE=  0.1000E+06"), std::string::npos);
  // A user curve: plain interpolation, no distribution.
  EXPECT_DOUBLE_EQ(axial(3, 0.1), 150.0);
  for (int s = 1; s <= MXNOD; ++s) ASSERT_EQ(pax[s], 0.0);
}

// The crossings of a curve that is odd, a peak at 3000 followed by a dip to
// 2900 and a rise again, read the same whichever way the head travels: a
// head pulled out meets its pull-out peak, not the compression peak, and
// snaps where it lands beyond that peak on the far branch (the mirror of a
// head pushed in). A head moving back across a valley toward rest has
// passed a least force: it snaps where it lands below it, on the near
// branch that no loading reaches in order.
TEST_F(HeadResponse, CrossingsOfAnOddCurveMirror) {
  odd_dip_curve();
  // regain: how far past the snapped extremum the curve is back at its
  // value, by hand: 3000 again at 0.012 + 0.018 x 100 / 300 = 0.018, and
  // (travelling back) 2900 again at 0.01 - 0.01 x 100 / 3000.
  struct Case { double a0, a1; bool crossed, snap; double x, y, regain = 0.0; };
  const Case cases[] = {
      {0.0, 0.005, false, false, 0.0, 0.0},       // before the peak
      {0.0, 0.011, true, false, 0.01, 3000.0},    // on the fall: the group may carry on
      {0.0, 0.015, true, false, 0.01, 3000.0},    // past the dip, below the peak (2950)
      {0.0, 0.025, true, true, 0.01, 3000.0, 0.008},  // above the peak on the far branch: 3116.7
      {0.005, 0.0125, true, false, 0.01, 3000.0}, // both extrema crossed, 2908.3 below the peak
      {0.025, 0.011, true, false, 0.012, 2900.0}, // back across the dip, above it still (2950)
      {0.025, 0.005, true, true, 0.012, 2900.0, 0.002 + 0.01 * 100.0 / 3000.0},  // back to 1500 on the near branch: a snap
  };
  for (const Case& c : cases) {
    for (const double m : {1.0, -1.0}) {
      SCOPED_TRACE(std::to_string(m * c.a0) + " to " + std::to_string(m * c.a1));
      const curve_crossing r = head_curve_crossing(2, false, m * c.a0, m * c.a1);
      EXPECT_EQ(r.crossed, c.crossed);
      EXPECT_EQ(r.snap, c.snap);
      if (!c.crossed) continue;
      EXPECT_DOUBLE_EQ(r.x, m * c.x);
      EXPECT_DOUBLE_EQ(r.y, m * c.y);
      if (c.snap) {
        EXPECT_NEAR(r.regain, c.regain, 1e-12);
      }
    }
  }
}

// What the odd curve of the test above carries ahead of a head: the most
// (4000 at its end) and the top of the rise the head stands on, by hand:
// 3000 before the peak and on it, the value itself on the fall, 4000 on
// the rise past the dip; pulled out, the same magnitudes.
TEST_F(HeadResponse, TheCurveAheadOfAHeadItsMostAndItsNextPeak) {
  odd_dip_curve();
  const struct {
    double a, value, most, peak;
  } rows[] = {
      {0.005, 1500.0, 4000.0, 3000.0},
      {0.01, 3000.0, 4000.0, 3000.0},
      {0.011, 2950.0, 4000.0, 2950.0},
      {0.021, 3050.0, 4000.0, 4000.0},
  };
  for (const auto& r : rows) {
    for (const double m : {1.0, -1.0}) {
      SCOPED_TRACE(m * r.a);
      double value = 0.0, most = 0.0, peak = 0.0;
      ASSERT_TRUE(axial_curve_ahead(2, m * r.a, value, most, &peak));
      EXPECT_NEAR(value, r.value, 1e-9);
      EXPECT_NEAR(most, r.most, 1e-9);
      EXPECT_NEAR(peak, r.peak, 1e-9);
    }
  }
}

// Eight groups, some past the curve ends, on 1 and on 8 threads: the same
// forces, counts and records in group order.
TEST_F(HeadResponse, SameResultsAndRecordsOnOneAndEightThreads) {
  const int ng = OPT.NPILE;
  WORK.NLSPT(1) = 3;
  const double gd[] = {-0.02, 0.0, 0.02}, gl[] = {-2.0e4, 0.0, 2.0e4};
  for (int k = 1; k <= 3; ++k) {
    WORK.LSDISP(1, k) = gd[k - 1];
    WORK.LSLOAD(1, k) = gl[k - 1];
  }
  for (int g = 2; g <= ng; g += 2) WORK.ILSCRV(g) = -1;  // the run-time model
  CASEST.KAXDIST = 1;
  PILEST.KWBUF = 1;
  auto run = [&](int nthreads, std::vector<double>& fa, std::vector<double>& ft) {
    PILEST.NWBEAR = PILEST.NWPULL = PILEST.NWTORS = 0;
    chan_open(LUMSG, msg_, open_kind::emptied);
    worker_begin(ng);
#pragma omp parallel num_threads(nthreads)
    {
      auto w = std::make_unique<axial_work>();
      double da[MXNOD + 1], pa[MXNOD + 1];
#pragma omp for schedule(dynamic, 1)
      for (int g = ng; g >= 1; --g) {
        worker_scope scope(g);
        // Groups 1 and 5 past the user curve's bearing end, group 8 past the
        // torque curve's end, the even groups on the run-time model.
        const double d = -0.012 + 1.2 * (g % 4 == 1) + 0.003 * g;
        const double ul[6] = {d, 0, 0, 0.006 * g - 0.025, 0, 0};
        AXPILE(g, fa[g], ul, da, pa, worker_status(g), *w);
        TORSPIL(g, ft[g], ul);
      }
    }
    EXPECT_EQ(worker_merge_status(), 0);
    worker_flush();
    return msg_text();
  };
  std::vector<double> fa1(ng + 1), ft1(ng + 1), fa8(ng + 1), ft8(ng + 1);
  const std::string m1 = run(1, fa1, ft1);
  const int nb = PILEST.NWBEAR, nt = PILEST.NWTORS;
  const std::string m8 = run(8, fa8, ft8);
  EXPECT_EQ(m8, m1);
  EXPECT_EQ(int(PILEST.NWBEAR), nb);
  EXPECT_EQ(int(PILEST.NWTORS), nt);
  EXPECT_GT(nb, 0);
  EXPECT_GT(nt, 0);
  for (int g = 1; g <= ng; ++g) {
    EXPECT_EQ(fa8[g], fa1[g]) << g;
    EXPECT_EQ(ft8[g], ft1[g]) << g;
  }
  // Records in group order: group 1's before group 5's.
  EXPECT_LT(m1.find("PILE GROUP    1"), m1.find("PILE GROUP    5"));
}

}  // namespace
}  // namespace karvo
