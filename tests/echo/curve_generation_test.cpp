// The generated axial and torque curves of many pile groups, computed on
// worker threads: every file (echo, plot, load-transfer report, axial load
// distribution, t-z curve list, results and runtime files), the status and
// the tables the analysis reads are the same on 1 and 4 threads, with the
// curves in their list order; a curve that fails ends the generation there,
// and the bound warnings come once per property in curve order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "echo/echo_stages.h"
#include "model/curvetab.h"
#include "model/status.h"
#include "prep_fixture.h"

namespace karvo {
namespace {

constexpr int NG = 7;  // pile groups, each with a generated axial and torque curve

enum class soil_kind { clay_over_clay_without_cohesion, soft_pile_in_sand };

struct outcome {
  int status = 0;
  std::vector<std::string> files;  // per channel
  std::vector<double> tables;      // 19-point tables of the properties and the curves
};

class CurveGeneration : public test::prep_test {
 protected:
  // Property p of one section: length, increments, diameter, area, E, perimeter, GJ.
  void property(int p, double len, int ninc, double dia, double area, double e, double per,
                double gj) {
    prepared_model& m = PREP;
    m.PLEN(p) = len;
    m.NINC(p) = ninc;
    m.NSECP(p) = 1;
    m.IPTYPE(p) = 1;
    m.SECBOT(p, 1) = len;
    m.DIATOP(p, 1) = m.DIABOT(p, 1) = dia;
    m.ARTOP(p, 1) = m.ARBOT(p, 1) = area;
    m.ESTOP(p, 1) = m.ESBOT(p, 1) = e;
    m.PERTOP(p, 1) = m.PERBOT(p, 1) = per;
    m.GJTOP(p, 1) = m.GJBOT(p, 1) = gj;
  }

  // The groups 1..NG with the properties props (cycled), heads 12 in apart
  // above the ground, every group with a generated axial and torque curve;
  // the load case asks for nth threads.
  void model(soil_kind soil, const std::vector<int>& props, int nth) {
    TearDown();  // a fresh model and files for each run
    setup(1, 3);
    if (soil == soil_kind::clay_over_clay_without_cohesion) {
      // Clay with cu = 2 psi above 300 in, without cohesion below.
      layer(1, 1, 0.0, 300.0, {0.05, 2.0, 0, 0, 0, 0.01, 0, 5.0, 0},
            {0.05, 2.0, 0, 0, 0, 0.01, 0, 5.0, 0});
      layer(2, 1, 300.0, 1000.0, {0.05, 0, 0, 0, 0, 0.01, 0, 5.0, 0},
            {0.05, 0, 0, 0, 0, 0.01, 0, 5.0, 0});
      property(1, 200.0, 20, 12.0, 100.0, 3.0e7, 37.7, 1.0e9);
      property(2, 150.0, 15, 16.0, 150.0, 3.0e7, 50.3, 2.0e9);
      property(3, 600.0, 30, 12.0, 100.0, 3.0e7, 37.7, 1.0e9);  // its tip below 300 in
    } else {
      // Sand with a huge given side friction; property 1 so soft that its
      // element and segment iterations reach their bound (see the generated
      // curve tests), property 2 stiff.
      layer(1, 4, 0.0, 1000.0, {0.05, 0, 0, 0, 0, 0, 0, 1.0e6, 0},
            {0.05, 0, 0, 0, 0, 0, 0, 1.0e6, 0});
      const int ninc = 10;
      const double len = 600.0, per = 37.7, h = len / ninc, ki = 6000.0 / 144.0, r = 6.0;
      const double ea = per * h * h * ki / (8.0 * 0.995);
      property(1, len, ninc, 12.0, 100.0, ea / 100.0, per, per * r * r * h * h * ki / (8.0 * 0.995));
      property(2, len, ninc, 12.0, 100.0, 3.0e7, per, 1.0e9);
    }
    build_soil_profile();
    OPT.NPILE = NG;
    INPUT.NGENAX = INPUT.NGENTR = NG;
    for (int g = 1; g <= NG; ++g) {
      WORK.IPROP(g) = props[std::size_t(g - 1) % props.size()];
      WORK.XHEAD(g) = 0.0;
      WORK.GROUND(g) = 12.0 * ((g - 1) % 4);
      WORK.LSLIST(g) = WORK.TRLIST(g) = g;
      WORK.ILSGEN(g) = WORK.ITRGEN(g) = g;
      WORK.ILSCRV(g) = WORK.ITRCRV(g) = 0;
    }
    INPUT.NLCASE = 1;
    INPUT.LCICTL(1, 3) = nth;
  }

  outcome run() {
    outcome o;
    echo_curve_tables(o.status);
    for (int lu : {LUECHO, LURUN, LURES, LUTRAN, LUAXLD, LUPLOT, LUTZL}) o.files.push_back(text(lu));
    for (int p = 1; p <= 3; ++p)
      for (int k = 1; k <= 19; ++k)
        for (double v : {WORK.LSTOPW(p, k), WORK.LSTOPL(p, k), WORK.LSTIPW(p, k), WORK.LSTIPL(p, k)})
          o.tables.push_back(v);
    for (int j = 1; j <= NG; ++j) {
      o.tables.push_back(WORK.NLSPT(j));
      o.tables.push_back(WORK.NTRPT(j));
      for (int k = 1; k <= 19; ++k)
        for (double v : {WORK.LSLOAD(j, k), WORK.LSDISP(j, k), WORK.TRTORQ(j, k), WORK.TRROT(j, k)})
          o.tables.push_back(v);
    }
    return o;
  }

  // The same model on 1 and on 4 threads: the outcome of the 1-thread run.
  outcome same_on_1_and_4(soil_kind soil, const std::vector<int>& props) {
    model(soil, props, 1);
    const outcome one = run();
    model(soil, props, 4);
    const outcome four = run();
    EXPECT_EQ(one.status, four.status);
    for (std::size_t f = 0; f < one.files.size(); ++f) EXPECT_EQ(one.files[f], four.files[f]) << "file " << f;
    EXPECT_EQ(one.tables, four.tables);
    return one;
  }

  // Curve numbers of the "T-Z CURVES, PILE PROPERTY:" titles of a text, in order.
  static std::vector<int> titles(const std::string& s, const std::string& title) {
    std::vector<int> v;
    for (std::size_t at = s.find(title); at != std::string::npos; at = s.find(title, at + 1))
      v.push_back(std::stoi(s.substr(at + title.size(), 5)));
    return v;
  }
};

TEST_F(CurveGeneration, FilesAndTablesDoNotDependOnTheThreads) {
  const outcome o = same_on_1_and_4(soil_kind::clay_over_clay_without_cohesion, {1, 2});
  ASSERT_EQ(o.status, 0) << o.files[1];
  // Curves in list order on each file: the t-z lists of the load-transfer
  // report (axial, then torque), the axial load distribution, the t-z list.
  const std::vector<int> order = {1, 2, 3, 4, 5, 6, 7};
  std::vector<int> both = order;
  both.insert(both.end(), order.begin(), order.end());
  EXPECT_EQ(titles(o.files[3], "T-Z CURVES, PILE PROPERTY:"), order);
  EXPECT_EQ(titles(o.files[3], "T-q CURVES, PILE PROPERTY:"), order);
  EXPECT_EQ(titles(o.files[4], "T-Z CURVES, PILE PROPERTY:"), order);
  EXPECT_EQ(titles(o.files[6], "T-Z CURVES, PILE PROPERTY:"), order);
  // Both generated tables are echoed with all their curves.
  EXPECT_NE(o.files[0].find("       NUM OF CURVES  7"), std::string::npos);
  // The 19-point table of a property is that of its last curve (group 6 for
  // property 2): its compression branch equals the curve's points 11..19.
  for (int k = 11; k <= 19; ++k) {
    EXPECT_EQ(WORK.LSTOPL(2, k), WORK.LSLOAD(6, k)) << k;
    EXPECT_EQ(WORK.LSTOPW(2, k), WORK.LSDISP(6, k)) << k;
  }
}

// Group 4's pile reaches the clay without cohesion: its axial curve ends with
// status 33 and the tip warning; the curves after it are neither computed
// into the files nor echoed, and no torque curve is generated.
TEST_F(CurveGeneration, AFailingCurveEndsTheGenerationInOrder) {
  const outcome o = same_on_1_and_4(soil_kind::clay_over_clay_without_cohesion, {1, 2, 1, 3, 2, 1, 2});
  EXPECT_EQ(o.status, ST_LS_NO_COHESION);
  EXPECT_EQ(titles(o.files[3], "T-Z CURVES, PILE PROPERTY:"), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(titles(o.files[6], "T-Z CURVES, PILE PROPERTY:"), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_TRUE(titles(o.files[3], "T-q CURVES, PILE PROPERTY:").empty());
  const std::string w = "     THE VALUE OF COHESION AT TIP OF PILE IS EQUAL TO ZERO, LS CURVE\n";
  for (int f : {1, 2}) {
    const std::string& s = o.files[std::size_t(f)];
    ASSERT_NE(s.find(w), std::string::npos) << f;
    EXPECT_EQ(s.find(w, s.find(w) + 1), std::string::npos) << f;
  }
  EXPECT_EQ(o.files[0].find("GENERATED INTERNALLY"), std::string::npos);
}

// The soft property's iterations reach their bound in every curve: one
// warning per property and kind, after the first curve of the property,
// on 1 and 4 threads alike.
TEST_F(CurveGeneration, BoundWarningsComeOncePerPropertyInCurveOrder) {
  const outcome o = same_on_1_and_4(soil_kind::soft_pile_in_sand, {2, 1});
  ASSERT_EQ(o.status, 0) << o.files[1];
  const std::string ax = "     WARNING: AXIAL CURVE OF PILE PROPERTY   1: ELEMENT ITERATION STOPPED AFTER "
                         "100 REPETITIONS\n";
  const std::string tq = "     WARNING: TORQUE-ROTATION CURVE OF PILE PROPERTY   1: ELEMENT ITERATION "
                         "STOPPED AFTER 100 REPETITIONS\n";
  for (int f : {1, 2}) {
    const std::string& s = o.files[std::size_t(f)];
    const std::size_t a = s.find(ax), t = s.find(tq);
    ASSERT_NE(a, std::string::npos) << f;
    ASSERT_NE(t, std::string::npos) << f;
    EXPECT_LT(a, t);
    EXPECT_EQ(s.find(ax, a + 1), std::string::npos);
    EXPECT_EQ(s.find(tq, t + 1), std::string::npos);
    EXPECT_EQ(s.find("PILE PROPERTY   2"), std::string::npos);
  }
}

}  // namespace
}  // namespace karvo
