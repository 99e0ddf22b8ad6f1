// Generated load-settlement and torque-rotation curves against the closed
// forms of an elastic bar on linear springs, the signs of the 19-point
// tables, the same pile in English and SI units, and the bound of the
// element iteration.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "echo/echo_stages.h"
#include "loadtransfer/loadtransfer.h"
#include "model/curvetab.h"
#include "export_reader.h"
#include "model/runstate.h"
#include "prep_fixture.h"
#include "runctl/channels.h"

namespace karvo {
namespace {

using branch = std::array<double, 9>;

class Generated : public test::prep_test {
 protected:
  // Pile property 1 of one section at pile group 1, head at the coordinate
  // 0 and at the ground.
  void pile(double len, int ninc, double dia, double area, double e, double per, double gj) {
    prepared_model& p = PREP;
    p.PLEN(1) = len;
    p.NINC(1) = ninc;
    p.NSECP(1) = 1;
    p.IPTYPE(1) = 1;
    p.SECBOT(1, 1) = len;
    p.DIATOP(1, 1) = p.DIABOT(1, 1) = dia;
    p.ARTOP(1, 1) = p.ARBOT(1, 1) = area;
    p.ESTOP(1, 1) = p.ESBOT(1, 1) = e;
    p.PERTOP(1, 1) = p.PERBOT(1, 1) = per;
    p.GJTOP(1, 1) = p.GJBOT(1, 1) = gj;
    OPT.NPILE = 1;
    WORK.IPROP(1) = 1;
  }
  // One uniform clay layer 0..bot with unit side friction fs, cohesion cu
  // and eps50 e50 (internal units).
  void clay(double bot, double fs, double cu, double e50) {
    layer(1, 1, 0.0, bot, {0.05, cu, 0, 0, 0, e50, 0, fs, 0}, {0.05, cu, 0, 0, 0, e50, 0, fs, 0});
    build_soil_profile();
  }
  void ls_pass(int pass, branch& ld, branch& mv, int& ncap) {
    int nb = 0;
    LSCURV(1, pass, 1, 1, st, nb, ld, mv, ncap);
    EXPECT_EQ(nb, 9);
  }
  int st = 0;
};

// Elastic bar (EA) on linear side springs t = k w over the perimeter p, tip
// movement wt and tip load q: u(x) = wt cosh(lx) + q sinh(lx) / (EA l),
// P(x) = EA l wt sinh(lx) + q cosh(lx), l = sqrt(k p / EA), x up from the tip.
struct bar {
  double ea, kp, len;
  double lam() const { return std::sqrt(kp / ea); }
  double load(double wt, double q) const {
    return ea * lam() * wt * std::sinh(lam() * len) + q * std::cosh(lam() * len);
  }
  double move(double wt, double q) const {
    return wt * std::cosh(lam() * len) + q * std::sinh(lam() * len) / (ea * lam());
  }
};

// Driven pile in clay with a given unit side friction: the first segment of
// its t-z curve is linear (t = 0.18 tmax w / 0.01 in) for w up to 0.01 in.
// The two smallest tip movements keep the whole pile in that range, so the
// march follows the bar; its error is of first order in the element length.
TEST_F(Generated, AxialMarchFollowsTheElasticBarOnLinearSprings) {
  const double len = 600.0, per = 37.7, fs = 5.0;
  const double k = 0.18 * fs / 0.01;
  const double ea = k * per / (2.5e-3 * 2.5e-3);  // lambda L = 1.5
  const bar b{ea, k * per, len};
  double err_prev[2] = {0, 0};
  for (int ninc : {10, 40, 160}) {
    pile(len, ninc, 12.0, 100.0, ea / 100.0, per, 1.0);
    clay(1000.0, fs, 1.0, 0.01);
    branch ld{}, mv{};
    int ncap = -1;
    ls_pass(1, ld, mv, ncap);
    ASSERT_EQ(st, 0);
    EXPECT_EQ(ncap, 0);
    for (int m = 0; m < 2; ++m) {
      const double wt = m == 0 ? 1.0e-4 : 1.0e-3;
      const double q = -WORK.LSTIPL(1, 9 - m);  // tip load of the pull-out pass
      EXPECT_GT(q, 0.0);
      EXPECT_LT(q, 1.0e-3 * b.load(wt, 0.0));  // tip area 1.0E-4: practically no tip load
      const double el = std::fabs(ld[m] / b.load(wt, q) - 1.0);
      const double em = std::fabs(mv[m] / b.move(wt, q) - 1.0);
      // First order: the error is below lambda H / 2 and falls with H
      // (theory: by 4 for 4 times the increments).
      const double lh = b.lam() * len / ninc;
      EXPECT_LT(el, 0.5 * lh) << ninc;
      EXPECT_LT(em, 0.5 * lh) << ninc;
      if (err_prev[m] > 0.0) {
        EXPECT_LT(el, err_prev[m] / 2.4) << ninc;
      }
      err_prev[m] = el;
    }
  }
}

// Bar in torsion (GJ) on linear springs: the torque per unit length is
// t(R theta) p R = k p R^2 theta, so the same closed form holds with
// EA -> GJ and k p -> k p R^2. TRCURV gives the first node a capacity of
// 1.0E-6, a perturbation of one half increment, also of first order.
TEST_F(Generated, TorsionalMarchFollowsTheBarInTorsionOnLinearSprings) {
  const double len = 600.0, dia = 12.0, r = dia / 2.0, per = 37.7, fs = 5.0;
  const double k = 0.18 * fs / 0.01;
  const double gj = k * per * r * r / (2.5e-3 * 2.5e-3);
  const bar b{gj, k * per * r * r, len};
  double err_prev = 0.0;
  for (int ninc : {10, 40, 160}) {
    pile(len, ninc, dia, 100.0, 1.0e6, per, gj);
    clay(1000.0, fs, 1.0, 0.01);
    branch tq1{}, rot1{}, tq2{}, rot2{};
    int nb = 0, ncap = -1;
    TRCURV(1, 1, 1, 1, st, nb, tq1, rot1, ncap);
    TRCURV(1, 2, 1, 1, st, nb, tq2, rot2, ncap);
    ASSERT_EQ(st, 0);
    EXPECT_EQ(ncap, 0);
    for (int m = 0; m < 9; ++m) {  // both passes return the same curve
      EXPECT_EQ(tq1[m], tq2[m]);
      EXPECT_EQ(rot1[m], rot2[m]);
    }
    for (int m = 0; m < 2; ++m) {
      const double tht = (m == 0 ? 1.0e-4 : 1.0e-3) / r;
      const double et = std::fabs(tq2[m] / b.load(tht, 0.0) - 1.0);
      const double er = std::fabs(rot2[m] / b.move(tht, 0.0) - 1.0);
      // The march's error (below lambda H / 2) plus the missing half of the
      // top increment's resistance, about lambda H coth(lambda L) / 2.
      const double lh = b.lam() * len / ninc;
      EXPECT_LT(et, lh) << ninc;
      EXPECT_LT(er, 0.5 * lh) << ninc;
      if (m == 0 && err_prev > 0.0) {
        EXPECT_LT(et, err_prev / 2.4) << ninc;
      }
      if (m == 0) err_prev = et;
    }
  }
  // The listing: the table of each pass, the first with turned signs.
  const std::vector<std::string> v = lines(LUTRAN);
  const int t = find(v, "        TOP  MOM.     TOP MOVEMENT     TIP MOVEMENT     TIP  MOM.");
  ASSERT_GE(t, 0);
  EXPECT_EQ(v[t + 1], "         LBS- IN           RAD              RAD          IN-LBS");
  EXPECT_EQ(v[t + 2].substr(0, 7), "      -");
  EXPECT_EQ(v[t + 2].substr(v[t + 2].size() - 16), "      0.0000E+00");
}

// The generated curve of a group through the curve tables: 19 points with
// the origin at point 10, the pull-out branch the negated first pass in
// reverse order, the property's tables signed alike, the group's curve
// number turned to minus the generated number, and the three reports.
TEST_F(Generated, NineteenPointCurveAndItsReports) {
  pile(600.0, 20, 12.0, 100.0, 3.0e7, 37.7, 1.0);
  clay(1000.0, 5.0, 2.0, 0.01);
  OPT.NDIM = 2;
  INPUT.NGENAX = 1;
  WORK.LSLIST(1) = 1;
  WORK.ILSCRV(1) = 0;
  WORK.ILSGEN(1) = 1;
  WORK.XHEAD(1) = 0.0;
  echo_curve_tables(st);
  ASSERT_EQ(st, 0);
  const std::vector<std::string> e = lines(LUECHO), pl = lines(LUPLOT), t = lines(LUTRAN),
                                 a = lines(LUAXLD);
  chan_close(LUTZL);
  const std::vector<std::string> z = lines(LUTZL);
  // The two passes again, for their values (they write the same tables).
  int nc = 0;
  branch ld1{}, mv1{}, ld2{}, mv2{};
  ls_pass(1, ld1, mv1, nc);
  ls_pass(2, ld2, mv2, nc);
  ASSERT_EQ(st, 0);
  const work_storage& w = WORK;
  EXPECT_EQ(w.ILSCRV(1), -1);
  EXPECT_EQ(w.NLSPT(1), 19);
  EXPECT_EQ(CURVT.NPTLS, 19);
  EXPECT_EQ(w.LSLOAD(1, 10), 0.0);
  EXPECT_EQ(w.LSDISP(1, 10), 0.0);
  for (int m = 1; m <= 9; ++m) {
    EXPECT_EQ(w.LSLOAD(1, 10 - m), -ld1[m - 1]);
    EXPECT_EQ(w.LSDISP(1, 10 - m), -mv1[m - 1]);
    EXPECT_EQ(w.LSLOAD(1, 10 + m), ld2[m - 1]);
    EXPECT_EQ(w.LSDISP(1, 10 + m), mv2[m - 1]);
    EXPECT_EQ(w.LSTOPW(1, 10 - m), -mv1[m - 1]);
    EXPECT_EQ(w.LSTOPL(1, 10 + m), ld2[m - 1]);
    EXPECT_LT(w.LSTIPW(1, 10 - m), 0.0);
    EXPECT_EQ(w.LSTIPW(1, 10 - m), -w.LSTIPW(1, 10 + m));
    // The pull-out tip (area 1.0E-4) carries far less than the compression tip.
    EXPECT_LT(-w.LSTIPL(1, 10 - m), 1.0e-3 * w.LSTIPL(1, 10 + m));
    EXPECT_LT(ld1[m - 1], ld2[m - 1]);
  }
  // Movements increase along the curve; loads may soften past the peak friction.
  for (int k = 2; k <= 19; ++k) EXPECT_GT(w.LSDISP(1, k), w.LSDISP(1, k - 1)) << k;
  EXPECT_EQ(w.LSTIPW(1, 10), 0.0);

  // Echo: the generated curve with 19 points; plot: load before displacement.
  const int h = find(e, "     AXIAL LOAD-DISPLACEMENT CURVES GENERATED INTERNALLY ");
  ASSERT_GE(h, 0);
  EXPECT_EQ(e[h + 2], "       NUM OF CURVES  1");
  EXPECT_EQ(e[h + 4], "        CURVE  1          NUM OF POINTS 19");
  EXPECT_EQ(e[h + 16], std::string(10, ' ') + "     0.00000" + std::string(9, ' ') + "     0.00000 ");
  ASSERT_GE(pl.size(), 22u);
  EXPECT_EQ(pl[0], "     * AXIAL LOAD-DISPLACEMENT CURVES *");
  EXPECT_EQ(pl[2], "         1    1   19");
  // Load-transfer report: 3 NLAYER + 2 layer curves, the q-w curve, two summaries.
  EXPECT_EQ(t[2], "     T-Z CURVES, PILE PROPERTY:  1");
  EXPECT_GE(find(t, "            5         10"), 0);
  EXPECT_LT(find(t, "            6         10"), 0);
  EXPECT_GE(find(t, "     Q-W CURVE, PILE PROPERTY:  1"), 0);
  const int s1 = find(t, "        TOP  LOAD     TOP MOVEMENT     TIP MOVEMENT     TIP  LOAD");
  ASSERT_GE(s1, 0);
  EXPECT_EQ(t[s1 + 1], "           LBS              IN               IN            LBS");
  EXPECT_EQ(t[s1 + 2].substr(0, 7), "      -");  // pull-out pass: signs turned
  // Axial load distribution: header, then 18 tables of 21 rows.
  EXPECT_EQ(a[1], "     T-Z CURVES, PILE PROPERTY:    1");
  EXPECT_EQ(a[3].substr(0, 49), "            9           1           9          20");
  int tables = 0;
  for (const std::string& s : a) tables += s == "       N    DEPTH      AXIAL LOAD           MOVEMENT";
  EXPECT_EQ(tables, 18);
  EXPECT_EQ(a.back().substr(0, 18), "      21     0.000");
  // t-z curve list: the preparation's records, then the node curves.
  EXPECT_EQ(z[0], "");
  EXPECT_EQ(z[1], "            1           1           1");
  EXPECT_GE(find(z, "           21         10"), 0);
}

// One pile in English and in SI units gives the same curve after conversion.
TEST_F(Generated, EnglishAndSiGiveTheSameCurve) {
  constexpr double M = 0.0254, KN = 4.4482216e-3, KPA = 6.8947573;  // per in, lb, psi
  branch ld[2][2], mv[2][2];
  for (int iu : {1, 2}) {
    setup(iu, 3);
    const double l = iu == 1 ? 1.0 : M, f = iu == 1 ? 1.0 : KN, s = iu == 1 ? 1.0 : KPA;
    pile(600.0 * l, 30, 12.0 * l, 100.0 * l * l, 3.0e7 * s, 37.7 * l, 1.0);
    clay(1000.0 * l, 5.0 * s, 2.0 * s, 0.01);
    int nc = 0;
    ls_pass(1, ld[iu - 1][0], mv[iu - 1][0], nc);
    ls_pass(2, ld[iu - 1][1], mv[iu - 1][1], nc);
    ASSERT_EQ(st, 0);
    for (int p = 0; p < 2; ++p)
      for (int m = 0; m < 9; ++m) {
        ld[iu - 1][p][m] /= f;
        mv[iu - 1][p][m] /= l;
      }
  }
  for (int p = 0; p < 2; ++p)
    for (int m = 0; m < 9; ++m) {
      // The element iteration stops on a change of 1.0E-4 length units,
      // inches or metres: the two agree within that tolerance's effect.
      EXPECT_NEAR(ld[1][p][m] / ld[0][p][m], 1.0, 2.0e-3) << p << " " << m;
      EXPECT_NEAR(mv[1][p][m] / mv[0][p][m], 1.0, 2.0e-3) << p << " " << m;
    }
}

// A very soft pile in sand with a huge given side friction: the t-z curve is
// practically linear, t = (Ki / 144) w, and the middle-movement iteration of
// an element contracts by p H^2 Ki / (144 x 8 EA) = 0.995 per repetition,
// so from a tip movement of 0.001 in on it needs several hundred repetitions.
// The bound stops each element after 100, keeps the last values, and the run
// gets one warning line for the property.
TEST_F(Generated, ElementIterationStopsAtItsBound) {
  const int ninc = 10;
  const double len = 600.0, per = 37.7, h = len / ninc;
  const double ki = 6000.0 / 144.0;  // psi per inch at phi below 28 degrees
  const double ea = per * h * h * ki / (8.0 * 0.995);
  pile(len, ninc, 12.0, 100.0, ea / 100.0, per, 1.0);
  layer(1, 4, 0.0, 1000.0, {0.05, 0, 0, 0, 0, 0, 0, 1.0e6, 0}, {0.05, 0, 0, 0, 0, 0, 0, 1.0e6, 0});
  build_soil_profile();
  branch ld{}, mv{};
  int ncap = 0;
  ls_pass(2, ld, mv, ncap);
  ASSERT_EQ(st, 0);
  EXPECT_GT(ncap, 0);
  for (int m = 0; m < 9; ++m) {
    EXPECT_TRUE(std::isfinite(ld[m]) && std::isfinite(mv[m])) << m;
    if (m > 0) {
      EXPECT_GT(mv[m], mv[m - 1]) << m;
    }
  }
  // The torsional march on the same springs: the torque per unit length is
  // t p R, the twist (dL / 2) / GJ, so GJ = p R^2 dL^2 Ki / (144 x 8 x 0.995)
  // gives the same contraction per repetition.
  const double r = 6.0;
  PREP.GJTOP(1, 1) = PREP.GJBOT(1, 1) = per * r * r * h * h * ki / (8.0 * 0.995);
  branch tq{}, rot{};
  int nb = 0, tcap = 0;
  TRCURV(1, 2, 1, 1, st, nb, tq, rot, tcap);
  ASSERT_EQ(st, 0);
  EXPECT_GT(tcap, 0);
  for (int m = 0; m < 9; ++m) EXPECT_TRUE(std::isfinite(tq[m]) && std::isfinite(rot[m])) << m;
  // Through the curve tables: one line for the property, in the runtime
  // file and the output results file, whatever the number of elements.
  OPT.NDIM = 2;
  INPUT.NGENAX = 2;
  WORK.LSLIST(1) = WORK.LSLIST(2) = 1;
  WORK.ILSCRV(1) = 0;
  WORK.ILSGEN(1) = 1;
  echo_curve_tables(st);
  ASSERT_EQ(st, 0);
  for (int lu : {LURUN, LURES}) {
    const std::vector<std::string> v = lines(lu);
    int n = 0;
    for (const std::string& s : v)
      n += s == "     WARNING: AXIAL CURVE OF PILE PROPERTY   1: ELEMENT ITERATION STOPPED AFTER "
                "100 REPETITIONS";
    EXPECT_EQ(n, 1) << lu;
  }
}

// A driven pile whose tip lies in clay without cohesion (no tip capacity):
// the pass ends with status 33 and the warning in the results and runtime
// files, and no summary is written.
TEST_F(Generated, DrivenClayTipWithoutCohesionEndsThePass) {
  pile(600.0, 10, 12.0, 100.0, 3.0e7, 37.7, 1.0);
  layer(1, 1, 0.0, 300.0, {0.05, 2.0, 0, 0, 0, 0.01, 0, 5.0, 0}, {0.05, 2.0, 0, 0, 0, 0.01, 0, 5.0, 0});
  layer(2, 1, 300.0, 1000.0, {0.05, 0, 0, 0, 0, 0.01, 0, 5.0, 0}, {0.05, 0, 0, 0, 0, 0.01, 0, 5.0, 0});
  build_soil_profile();
  branch ld{}, mv{};
  int nc = 0;
  ls_pass(2, ld, mv, nc);
  EXPECT_EQ(st, 33);
  const std::string w = "\n                             **** WARNING ****\n"
                        "     THE VALUE OF COHESION AT TIP OF PILE IS EQUAL TO ZERO, LS CURVE\n";
  EXPECT_NE(text(LURES).find(w), std::string::npos) << text(LURES);
  EXPECT_NE(text(LURUN).find(w), std::string::npos);
  EXPECT_EQ(text(LUTRAN).find("TOP  LOAD"), std::string::npos);
}

// A section whose GJ is not above 1.0E-6 gets the GJ message in each pass;
// the march goes on without dividing by it.
TEST_F(Generated, SectionWithoutTorsionalStiffnessIsReportedInEachPass) {
  pile(600.0, 10, 12.0, 100.0, 3.0e7, 37.7, 1.0e-7);
  clay(1000.0, 5.0, 2.0, 0.01);
  branch tq{}, rot{};
  int nb = 0, nc = 0;
  for (int pass : {1, 2}) TRCURV(1, pass, 1, 1, st, nb, tq, rot, nc);
  EXPECT_EQ(st, 0);
  int n = 0;
  for (const std::string& l : lines(LURES)) n += l == "       ERROR!!!     GJ(TORSIONAL RIGIDITY) IS ZERO";
  EXPECT_EQ(n, 2);
  for (int m = 0; m < 9; ++m) EXPECT_TRUE(std::isfinite(tq[m]) && std::isfinite(rot[m]));
}

// --- Curve export blocks ------------------------------------------------------

// Drilled shaft of 12 in, 600 in long, in clay with a given unit side friction
// of 5 psi and a given unit tip resistance of 40 psi, exported in 4 segments
// of h = 150 in. The t-z shape is the drilled-shaft clay curve: z_k = grid_k D,
// t_k = factor_k t_max; the own curve of a segment holds F_k = t_k pi D h / 2.
constexpr double DS_Z[10] = {0, .001, .002, .003, .005, .006, .008, .012, .016, .1};
constexpr double DS_T[10] = {0, .51, .72, .9, .925, .945, .955, .925, .9, .835};

class ExportBlocks : public Generated {
 protected:
  void SetUp() override {
    Generated::SetUp();
    pile(600.0, 20, 12.0, 113.0, 3.0e6, 37.7, 5.0e9);
    PREP.IPTYPE(1) = 2;
    layer(1, 1, 0.0, 1000.0, {0.05, 2.0, 0, 0, 0, 0.01, 0, 5.0, 40.0},
          {0.05, 2.0, 0, 0, 0, 0.01, 0, 5.0, 40.0});
    build_soil_profile();
    INPUT.NEXINC = 4;
    RUN.NEXPTZ = 19;
  }
  // Writes the block of the kind (2 or 3) and reads its records back.
  std::vector<test::record> block(int kind, bool unformatted, int& st) {
    const std::string f = (dir_ / "crv").string();
    chan_open(LUCURV, f, unformatted ? open_kind::unformatted : open_kind::emptied);
    if (kind == 2) {
      WRTZPLT(1, st);
    } else {
      WRTQPLT(1, st);
    }
    chan_close(LUCURV);
    std::ifstream in(f, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    std::vector<std::string> raw;
    if (unformatted) {
      raw = test::read_records(ss.str());
    } else {
      std::string l;
      while (std::getline(ss, l)) raw.push_back(l);
    }
    std::vector<test::record> r;
    std::size_t i = 0;
    bool station = false;
    auto take = [&](int ni) {
      if (i >= raw.size()) return false;
      // Unformatted: 12-byte headers, 8-byte counts, 12-byte stations, 20-byte points.
      if (unformatted) {
        EXPECT_EQ(raw[i].size(), ni == 2 ? 8u : ni == 3 || station ? 12u : 20u);
      }
      r.push_back(unformatted ? test::decode(raw[i], ni) : test::parse(raw[i], ni));
      ++i;
      return true;
    };
    take(3);
    while (i < raw.size()) {
      station = true;
      take(1);
      station = false;
      if (!take(2)) break;  // count record
      const long npt = r.back().ints[1];
      for (long k = 0; k < npt && i < raw.size(); ++k) take(1);
    }
    return r;
  }
  // Force of half a segment at point k of the own curve.
  static double half_force(int k) { return DS_T[k - 1] * 5.0 * 12.0 * double(3.1415927f) * 150.0 / 2.0; }
};

// Stations, counts and the 19 rows: the head station carries the upper half
// of segment 1, the inner stations both halves (twice the own curve), the tip
// station the lower half of segment 4 plus the tip load on its compression
// side. Text and unformatted forms carry the same values.
TEST_F(ExportBlocks, AxialBlockReadBackWithItsStationsAndTip) {
  const double qt = 40.0 * 113.0;  // given unit tip resistance times the tip area
  for (bool unf : {false, true}) {
    SCOPED_TRACE(unf);
    int st = 0;
    const std::vector<test::record> r = block(2, unf, st);
    EXPECT_EQ(st, 0);
    ASSERT_EQ(r.size(), 1u + 5u * 21u);
    EXPECT_EQ(r[0].ints, (std::vector<long>{1, 5, 2}));
    for (int s = 1; s <= 5; ++s) {
      const std::size_t at = 1 + (s - 1) * 21;
      EXPECT_EQ(r[at].ints[0], s);
      EXPECT_DOUBLE_EQ(r[at].reals[0], 150.0 * (s - 1));
      EXPECT_EQ(r[at + 1].ints, (std::vector<long>{1, 19}));
      const double mult = s == 1 || s == 5 ? 1.0 : 2.0;
      for (int row = 1; row <= 19; ++row) {
        const test::record& p = r[at + 1 + row];
        ASSERT_EQ(p.ints[0], row);
        const int k = row <= 9 ? 11 - row : row - 9;
        const double sg = row <= 9 ? -1.0 : 1.0;
        EXPECT_NEAR(p.reals[0], sg * DS_Z[k - 1] * 12.0, 1e-7 * 12.0) << s << " " << row;
        double f = sg * mult * half_force(k);
        // Tip load at z = 0.005 D and 0.1 D: points 2 and 10 of the
        // drilled-shaft clay tip curve (0.395 and 0.99 of Q_t).
        if (s == 5 && row == 14) f += 0.395 * qt;
        if (s == 5 && row == 19) f += 0.99 * qt;
        if (s < 5 || row <= 9 || row == 10 || row == 14 || row == 19) {
          EXPECT_NEAR(p.reals[1], f, 1e-6 * std::fabs(f) + 1e-9) << s << " " << row;
        } else {
          EXPECT_GT(p.reals[1], f) << row;  // the tip adds load
        }
      }
    }
  }
  EXPECT_DOUBLE_EQ(double(RUN.PI), double(3.1415927f));
}

// The torsion block: rotation z / (D / 2) and torque t pi D (h / 2) (D / 2);
// a head standing 200 in above the ground leaves the head station without a
// curve (0, 0 and no points) and the next station with its own half alone.
TEST_F(ExportBlocks, TorsionBlockWithAHeadAboveTheGround) {
  WORK.GROUND(1) = 200.0;
  int st = 0;
  const std::vector<test::record> r = block(3, false, st);
  EXPECT_EQ(st, 0);
  ASSERT_EQ(r.size(), 1u + 2u + 4u * 21u);
  EXPECT_EQ(r[0].ints, (std::vector<long>{1, 5, 3}));
  EXPECT_EQ(r[2].ints, (std::vector<long>{0, 0}));
  for (int s = 2; s <= 5; ++s) {
    const std::size_t at = 3 + (s - 2) * 21;
    EXPECT_EQ(r[at].ints[0], s);
    EXPECT_EQ(r[at + 1].ints, (std::vector<long>{1, 19}));
    const double mult = s == 3 || s == 4 ? 2.0 : 1.0;
    for (int k : {2, 5, 10}) {
      const test::record& p = r[at + 1 + 9 + k];
      EXPECT_NEAR(p.reals[0], DS_Z[k - 1] * 12.0 / 6.0, 1e-9);
      EXPECT_NEAR(p.reals[1], mult * half_force(k) * 6.0, 1e-6 * half_force(k) * 6.0) << s;
      const test::record& n = r[at + 1 + 11 - k];  // the mirrored row
      EXPECT_EQ(n.reals[0], -p.reals[0]);
      EXPECT_EQ(n.reals[1], -p.reals[1]);
    }
  }
}

// A status that is not 0 ends the block at the first station with a curve,
// after its count record.
TEST_F(ExportBlocks, NonZeroStatusEndsTheBlockAfterTheCountRecord) {
  int st = 23;
  const std::vector<test::record> r = block(2, true, st);
  EXPECT_EQ(st, 23);
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(r[2].ints, (std::vector<long>{1, 19}));
}

}  // namespace
}  // namespace karvo
