// Point plans of a load case on piles of known linear head stiffness: each
// pile is a set of springs at its head (global axes, vertical piles), so the
// cap stiffness at the origin is known by hand, K = sum of T' k T with T the
// rigid-cap transfer of the pile head. Against it: the measured flexibility
// (symmetric, Maxwell-Betti) and the stiffness it inverts to; a stiffness
// level iterated to its target deflection; a level factor of zero; a
// pushover point reached in part.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "control/control_parts.h"
#include "control/line_numbers.h"
#include "group3d/group3d.h"
#include "model/casestate.h"
#include "model/files.h"
#include "model/input.h"
#include "model/options.h"
#include "model/pointplan.h"
#include "model/prepared.h"
#include "model/runstate.h"
#include "model/storage.h"
#include "pile/dense.h"
#include "prep_fixture.h"

namespace karvo {
namespace {

// Head springs of every pile along X, Y, Z and about X, Y, Z; beyond the
// axial head displacement `limit` the axial force stays at its value there.
struct springs {
  double k[6] = {1.0e3, 1.0e2, 2.0e2, 30.0, 50.0, 80.0};
  double limit = 1.0e30;
  double after = 0.0;  // axial stiffness beyond the limit, a fraction of k
};
springs SPR;

void spring_pilesol(int, double* F, const double* uh, int&, axial_work&) {
  for (int i = 0; i < 6; ++i) F[i] = -SPR.k[i] * uh[i];
  if (uh[0] > SPR.limit) F[0] = -SPR.k[0] * (SPR.limit + SPR.after * (uh[0] - SPR.limit));
}
void spring_phstif(int, double* K, const double* uh, const double*, int, int, int&, axial_work&) {
  for (int i = 0; i < 36; ++i) K[i] = 0.0;
  for (int i = 0; i < 6; ++i) K[i * 7] = -SPR.k[i];
  if (SPR.after > 0.0 && uh[0] > SPR.limit) K[0] = -SPR.k[0] * SPR.after;  // a flat branch keeps k
}

// Pile heads (y, z) relative to the cap origin, all at X = 0.
const double HEADS[3][2] = {{2.0, 1.0}, {-1.0, 3.0}, {1.0, -2.0}};

class point_plan : public test::prep_test {
 protected:
  void SetUp() override {
    setup(1, 3);
    CASEST.reset();
    PLAN.reset();
    FLXMEM.reset();
    SPR = springs();
    RUN.NTHMAX = 4;
    OPT.NPILE = 3;
    PREP.NINC(1) = 4;
    // Piles 100 long: the pushover points move the cap a few units, inside
    // the run-away bound of one pile length.
    PREP.PLEN(1) = 100.0;
    for (int g = 1; g <= 3; ++g) {
      WORK.XCOOR(g) = 0.0;
      WORK.YCOOR(g) = HEADS[g - 1][0];
      WORK.ZCOOR(g) = HEADS[g - 1][1];
      WORK.BETA(g) = 2.0 * std::atan(1.0);
      WORK.NOPILE(g) = 1.0;
      WORK.IPROP(g) = 1;
    }
    const std::pair<int, const char*> files[] = {{LUSUM, "sum"}, {LUDATA, "dat"}, {LUSTAT, "sta"},
                                                 {LUSUMS, "sms"}, {LUTRC, "trc"}, {LUDIAG, "dia"}};
    for (auto [lu, ext] : files) chan_open(lu, path(ext), open_kind::emptied);
    FILES.FNPROG = path("prg");
    FILES.FNSTOP = path("stp");
    FILES.FNMSG = path("msg");
    FILES.FNPRES = path("pre");
    FILES.FNFLEX = path("flx");
    FILES.FNCAPR = path("cap");
    FILES.FNEQST = path("eqs");
    PILE_RESPONSE = {spring_pilesol, spring_phstif};
    GROUP_STAGES = library_group_stages();
    // One load case with all six load components at the origin.
    INPUT.NLCASE = 1;
    INPUT.LCICTL(1, 4) = 1;
    INPUT.LCICTL(1, 6) = 50;
    INPUT.LCICTL(1, 7) = 100;
    INPUT.LCRCTL(1, 1) = 1.0e-8;
    INPUT.LCRCTL(1, 3) = 1.0;
    INPUT.LCRCTL(1, 4) = 0.1;
    INPUT.LCSCALE(1) = 1.0;
    INPUT.NCLOAD(1) = 1;
    const double load[6] = {100.0, 50.0, 30.0, 40.0, 20.0, 10.0};  // PX PY MZ PZ MY MX
    for (int c = 1; c <= 6; ++c) INPUT.CLOAD(1, 1, c) = load[c - 1];
  }
  void TearDown() override {
    PILE_RESPONSE = library_pile_response();
    for (int lu : {LUSUM, LUDATA, LUSTAT, LUSUMS, LUTRC, LUDIAG, LUFLEX, LUCAPR, LUEQVS}) chan_close(lu);
    test::prep_test::TearDown();
  }
  std::string path(const char* ext) { return (dir_ / ext).string(); }
  std::vector<std::string> file(const char* ext) {
    chan_flush_all();
    std::ifstream in(dir_ / ext);
    std::vector<std::string> v;
    for (std::string s; std::getline(in, s);) v.push_back(s);
    return v;
  }
  int run_case() {
    stage_vectors sv;
    sv.NDOF = 6;
    int st = 0;
    analyse_load_case(1, sv, st);
    return st;
  }
};

// Cap stiffness at the origin by hand (by columns).
void cap_stiffness(double* K) {
  for (int i = 0; i < 36; ++i) K[i] = 0.0;
  for (const auto& h : HEADS) {
    // Head motion = T u: translation u + theta x r, rotation theta.
    double T[6][6] = {};
    for (int i = 0; i < 6; ++i) T[i][i] = 1.0;
    const double r[3] = {0.0, h[0], h[1]};
    T[0][4] = r[2];  T[0][5] = -r[1];
    T[1][3] = -r[2]; T[1][5] = r[0];
    T[2][3] = r[1];  T[2][4] = -r[0];
    for (int i = 0; i < 6; ++i)
      for (int j = 0; j < 6; ++j)
        for (int m = 0; m < 6; ++m) K[cm_at(i + 1, j + 1, 6)] += T[m][i] * SPR.k[m] * T[m][j];
  }
}

using test::numbers;

TEST_F(point_plan, FlexibilityIsSymmetricAndInvertsToTheLinearStiffness) {
  INPUT.LCTYPE(1, 2) = 1;  // flexibility estimation
  INPUT.LCTYPE(1, 3) = 1;  // stiffness printed
  INPUT.NFACT(1) = 2;
  INPUT.FACT(1, 1) = 1.0;
  INPUT.FACT(1, 2) = 2.0;
  ASSERT_EQ(run_case(), 0);
  EXPECT_EQ(CASEST.NPOINT, 7);

  // Flexibility columns of level 2 from the scratch file: 6 x 2 records.
  const auto flx = file("flx");
  ASSERT_EQ(flx.size(), 12u);
  double F[36];
  for (int j = 1; j <= 6; ++j) {
    const auto v = numbers(flx[std::size_t(2 * j - 1)]);
    ASSERT_EQ(v.size(), 7u);
    EXPECT_EQ(v[0], 2.0);
    for (int i = 1; i <= 6; ++i) F[cm_at(i, j, 6)] = v[std::size_t(i)];
  }
  double K[36];
  cap_stiffness(K);
  double Kinv[36];
  for (int i = 0; i < 36; ++i) Kinv[i] = K[i];
  int ierr = 0;
  GAUSSJ(Kinv, 6, 6, ierr);
  ASSERT_EQ(ierr, 0);
  for (int i = 1; i <= 6; ++i)
    for (int j = 1; j <= 6; ++j) {
      const double scale = std::sqrt(std::fabs(F[cm_at(i, i, 6)] * F[cm_at(j, j, 6)]));
      EXPECT_NEAR(F[cm_at(i, j, 6)], F[cm_at(j, i, 6)], 1e-7 * scale) << i << " " << j;
      EXPECT_NEAR(F[cm_at(i, j, 6)], Kinv[cm_at(i, j, 6)], 1e-7 * scale) << i << " " << j;
    }

  // The stiffness of each level on the results data file: the diagonal
  // line, then the six rows, against K.
  const auto dat = file("dat");
  for (int level : {1, 2}) {
    std::size_t at = 0;
    const std::string head = "       N:    " + std::to_string(level) + "  FACTOR :";
    while (at < dat.size() && dat[at].rfind(head, 0) != 0) ++at;
    ASSERT_LT(at + 7, dat.size()) << level;
    for (int j = 1; j <= 6; ++j) {
      const auto row = numbers(dat[at + 1 + std::size_t(j)], 1);
      ASSERT_EQ(row.size(), 6u);
      for (int i = 1; i <= 6; ++i) {
        const double scale = std::sqrt(K[cm_at(i, i, 6)] * K[cm_at(j, j, 6)]);
        EXPECT_NEAR(row[std::size_t(i - 1)], K[cm_at(j, i, 6)], 1e-6 * scale) << level << j << i;
      }
    }
  }
  const auto sta = file("sta");
  int completed = 0;
  for (const auto& s : sta) completed += s == "    1 ANALYSIS COMPLETED";
  EXPECT_EQ(completed, 6 * 2 + 1);
}

TEST_F(point_plan, ALevelFactorOfZeroGivesTheSingularWarningAndZeros) {
  INPUT.LCTYPE(1, 2) = 1;
  INPUT.LCTYPE(1, 3) = 1;
  INPUT.LCTYPE(1, 4) = 1;  // diagonal only
  INPUT.NFACT(1) = 2;
  INPUT.FACT(1, 1) = 1.0;
  INPUT.FACT(1, 2) = 0.0;
  ASSERT_EQ(run_case(), 0);
  const auto res = lines(LURES);
  int singular = 0;
  for (const auto& s : res) singular += s == "     ** WARNING **  FLEXIBILITY MATRIX IS SINGULAR, STIFFNESS NOT ESTIMATED";
  EXPECT_EQ(singular, 1);
  // Level 1 has the diagonal stiffnesses 1 / f(i,i) (uncoupled), level 2 zeros.
  const auto dat = file("dat");
  double K[36];
  cap_stiffness(K);
  for (int level : {1, 2}) {
    std::size_t at = 0;
    const std::string head = "       N:    " + std::to_string(level) + "  FACTOR :";
    while (at < dat.size() && dat[at].rfind(head, 0) != 0) ++at;
    ASSERT_LT(at + 1, dat.size());
    const auto diag = numbers(dat[at + 1]);
    ASSERT_EQ(diag.size(), 6u);
    double Kinv[36];
    for (int i = 0; i < 36; ++i) Kinv[i] = K[i];
    int ierr = 0;
    GAUSSJ(Kinv, 6, 6, ierr);
    for (int i = 1; i <= 6; ++i) {
      const double expect = level == 1 ? 1.0 / Kinv[cm_at(i, i, 6)] : 0.0;
      EXPECT_NEAR(diag[std::size_t(i - 1)], expect, 1e-6 * std::fabs(expect)) << level << " " << i;
    }
  }
}

// Factor list of a stiffness estimation: the levels, then the control
// values P1..P12.
void stiffness_case(std::vector<double> levels, std::vector<double> p) {
  INPUT.LCTYPE(1, 2) = 11;
  int n = 0;
  for (double f : levels) INPUT.FACT(1, ++n) = f;
  for (double v : p) INPUT.FACT(1, ++n) = v;
  INPUT.NFACT(1) = n;
}

// Target mode, target along Y: the first analysis runs at factor 0, the
// second at 1, the third at the factor interpolated on the two, which for a
// linear foundation moves the cap exactly by the target.
TEST_F(point_plan, AStiffnessLevelReachesItsTargetDeflection) {
  const double target = 0.05;
  //              P1  P2   P3   P4      P5   P6   P7   P8   P9   P10  P11  P12
  stiffness_case({2.0}, {1.0, 2.0, 0.0, target, 0.0, 0.0, 0.0, 0.0, 1.0, 6.0, 0.0, 0.0});
  ASSERT_EQ(run_case(), 0);
  EXPECT_EQ(CASEST.NPOINT, 2);
  double K[36];
  cap_stiffness(K);
  int ierr = 0;
  GAUSSJ(K, 6, 6, ierr);
  // Cap Y displacement per unit factor under the case's loads at the origin.
  const double P[6] = {100.0, 50.0, 40.0, 10.0, 20.0, 30.0};
  double uy = 0.0;
  for (int j = 1; j <= 6; ++j) uy += K[cm_at(2, j, 6)] * P[j - 1];
  // The level's loads are the case's times its factor 2.
  EXPECT_NEAR(PLAN.THFACT(2) * 2.0 * uy, PLAN.THDISP(2), 1e-12);
  EXPECT_EQ(PLAN.NTHIST, 2);
  EXPECT_NEAR(CASEST.DTARG, 2.0 * target, 1e-15);
  // The level's last analysis ran at the factor that meets the target.
  const std::vector<std::string> sta = file("sta");
  std::vector<std::string> tail;
  for (const auto& s : sta)
    if (s.find("ANALYSIS COMPLETED") != std::string::npos || s.find("ITER :") != std::string::npos) tail.push_back(s);
  ASSERT_EQ(tail.size(), 7u);
  EXPECT_EQ(tail[0], "      STIFFNESS ESTIMATION, ITER :     0 FACTOR :      0.00000");
  EXPECT_EQ(tail[1], "    10 ANALYSIS COMPLETED");
  EXPECT_EQ(tail[2], "      STIFFNESS ESTIMATION, ITER :     1 FACTOR :      1.00000");
  EXPECT_EQ(tail[3], "    10 ANALYSIS COMPLETED");
  EXPECT_EQ(tail[4], "      STIFFNESS ESTIMATION, ITER :     2 FACTOR : " + fmt_f(12, 5, 2.0 * target / (2.0 * uy)));
  EXPECT_EQ(tail[5], "    1 ANALYSIS COMPLETED");
  EXPECT_EQ(tail[6], "    1 ANALYSIS COMPLETED");  // the final point under the case's loads
  EXPECT_NEAR(CASEST.DCOMP, uy, 1e-12);                // the final point: factor 1
  EXPECT_EQ(PLAN.ITARG, 0);
  // The level was reloaded: its diagnostic line, no failed line.
  // (the equivalent stiffness at the origin writes its group blocks after it).
  const auto dia = file("dia");
  ASSERT_GE(dia.size(), 2u);
  EXPECT_EQ(dia[0], "     LOAD CASE=    1     NPOINTS=    1");
  EXPECT_EQ(dia[1], "     POINT=    1");
}

// A stiffness case whose factor list has no control values, run after a case
// with a target along Y: it runs on the total applied load, and its level
// reports carry no target line, although the slots after its level still
// hold the earlier case's controls.
TEST_F(point_plan, ACaseWithoutControlsPrintsNoTargetOfTheCaseBefore) {
  const auto target_lines = [this](int from_res, int from_sum) {
    int n = 0;
    const std::vector<std::string> res = lines(LURES), sum = file("sum");
    for (std::size_t i = std::size_t(from_res); i < res.size(); ++i) n += res[i].find("COMPUTED =") != std::string::npos;
    for (std::size_t i = std::size_t(from_sum); i < sum.size(); ++i) n += sum[i].find("COMPUTED =") != std::string::npos;
    return n;
  };
  stiffness_case({2.0}, {1.0, 2.0, 0.0, 0.05, 0.0, 0.0, 0.0, 0.0, 1.0, 6.0, 0.0, 0.0});
  ASSERT_EQ(run_case(), 0);
  ASSERT_EQ(target_lines(0, 0), 2);  // the level's line on the results and the summary
  const int res0 = int(lines(LURES).size()), sum0 = int(file("sum").size());
  stiffness_case({2.0}, {});
  ASSERT_EQ(INPUT.FACT(1, 2), 1.0);  // the earlier P1 stays behind the level
  ASSERT_EQ(run_case(), 0);
  EXPECT_EQ(target_lines(res0, sum0), 0);
  // The level was reported, on the total applied load with all components
  // scaled: its heading and no target.
  const std::vector<std::string> sum = file("sum");
  EXPECT_NE(std::find(sum.begin() + sum0, sum.end(), "       N:    1  FACTOR :    2.0000"), sum.end());
  EXPECT_EQ(PLAN.ITDOF, 0);
  EXPECT_EQ(PLAN.ITSCAL, 0);
  EXPECT_EQ(CASEST.DTARG, 0.0);
}

// A target-mode level of one analysis runs that analysis and, having no
// equivalent-stiffness pass, is marked failed with a warning.
TEST_F(point_plan, ATargetLevelOfOneAnalysisIsMarkedFailed) {
  stiffness_case({1.0}, {1.0, 2.0, 0.0, 0.05, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0});
  ASSERT_EQ(run_case(), 0);
  const auto dat = file("dat");
  int failed = 0;
  for (const auto& s : dat) failed += s == "       -1   N:    1  FACTOR :    1.0000";
  EXPECT_EQ(failed, 1);
  int warned = 0;
  for (const auto& s : lines(LURES))
    warned += s == "     ** WARNING **  STIFFNESS LEVEL     1 LEFT NO EQUIVALENT STIFFNESSES, STIFFNESS NOT ESTIMATED";
  EXPECT_EQ(warned, 1);
}

// A cap matrix that is singular in every analysis (no axial stiffness):
// no level leaves a result, yet each leaves its records, so that the
// readers find their counts; every component is marked not estimated.
TEST_F(point_plan, ASingularCapMatrixKeepsTheRecordCountsOfAFlexibilityCase) {
  SPR.k[0] = 0.0;
  INPUT.LCTYPE(1, 2) = 1;
  INPUT.LCTYPE(1, 3) = 1;
  INPUT.NFACT(1) = 2;
  INPUT.FACT(1, 1) = 1.0;
  INPUT.FACT(1, 2) = 2.0;
  ASSERT_EQ(run_case(), 0);
  // One flexibility record per degree of freedom and level: level k with
  // the unit vector of its degree of freedom.
  const auto flx = file("flx");
  ASSERT_EQ(flx.size(), 12u);
  for (int d = 1; d <= 6; ++d)
    for (int k = 1; k <= 2; ++k) {
      const auto v = numbers(flx[std::size_t(2 * (d - 1) + k - 1)]);
      ASSERT_EQ(v.size(), 7u);
      EXPECT_EQ(v[0], double(k));
      for (int i = 1; i <= 6; ++i) EXPECT_EQ(v[std::size_t(i)], i == d ? 1.0 : 0.0) << d << k << i;
    }
  int singular = 0;
  for (const auto& s : file("sta")) singular += s == "    7 SINGULAR STIFFNESS MATRIX ";
  EXPECT_EQ(singular, 6 * 2 + 1);
  // Both tables of every point say so for each level (results file).
  int none = 0, warned = 0;
  for (const auto& s : lines(LURES)) {
    none += s.find("NO CONVERGENCE ON PILE CAP") != std::string::npos && s.rfind("     ", 0) == 0 &&
            s.find("OR APPLIED") == std::string::npos;
    warned += s == "     WARNING : STIFFNESS VALUES FOR COMPONENT(S): K11, K22, K33, K44, K55, K66";
  }
  EXPECT_EQ(none, 6 * 2 * 2);
  EXPECT_EQ(warned, 2);
  // Each level's stiffness: 1.0 on the diagonal for the marked components.
  const auto dat = file("dat");
  for (int level : {1, 2}) {
    std::size_t at = 0;
    const std::string head = "       N:    " + std::to_string(level) + "  FACTOR :";
    while (at < dat.size() && dat[at].rfind(head, 0) != 0) ++at;
    ASSERT_LT(at + 1, dat.size());
    EXPECT_EQ(numbers(dat[at + 1]), std::vector<double>(6, 1.0)) << level;
  }
}

// The same cap matrix in a stiffness estimation: each level fails, is
// marked on the results data file and gets no equivalent stiffness; the
// case goes on with the next level and the case's loads.
TEST_F(point_plan, AStiffnessLevelStoppedByASingularCapMatrixIsMarkedFailed) {
  SPR.k[0] = 0.0;
  stiffness_case({1.0, 2.0}, {0.0, 2.0, 0.0, 0.05, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0});
  ASSERT_EQ(run_case(), 0);
  EXPECT_EQ(CASEST.NPOINT, 3);
  std::vector<std::string> failed;
  for (const auto& s : file("dat"))
    if (s.rfind("       -1   N:", 0) == 0) failed.push_back(s);
  EXPECT_EQ(failed, (std::vector<std::string>{"       -1   N:    1  FACTOR :    1.0000",
                                              "       -1   N:    2  FACTOR :    2.0000"}));
  const auto dia = file("dia");
  for (const auto& s : dia) EXPECT_EQ(s.rfind("     POINT=", 0), std::string::npos) << s;
  EXPECT_EQ(text(LURES).find("EQUIVALENT STIFFNESS MATRIX AT ORIGIN"), std::string::npos);
  int singular = 0;
  for (const auto& s : file("sta")) singular += s == "    7 SINGULAR STIFFNESS MATRIX ";
  EXPECT_EQ(singular, 3);
  EXPECT_EQ(PLAN.ITARG, 0);
}

// A pushover point that the piles carry only in part: the status line says
// which part, and its cap line pairs the load of that part with the
// displacement it causes.
TEST_F(point_plan, APushoverPointReachedInPart) {
  for (int c = 1; c <= 6; ++c) INPUT.CLOAD(1, 1, c) = 0.0;
  INPUT.CLOAD(1, 1, 1) = 300.0;  // vertical only, on three piles around the origin
  const double c = 0.5 * std::sqrt(3.0);
  const double yz[3][2] = {{1.0, 0.0}, {-0.5, c}, {-0.5, -c}};
  for (int g = 1; g <= 3; ++g) {
    WORK.YCOOR(g) = yz[g - 1][0];
    WORK.ZCOOR(g) = yz[g - 1][1];
  }
  SPR.limit = 1500.0 / (3.0 * SPR.k[0]);  // the three piles carry at most 1500
  INPUT.LCPUSH(1) = 1;
  INPUT.LCNPP(1) = 2;
  INPUT.PFACT(1, 1) = 2.0;
  INPUT.PFACT(1, 2) = 10.0;
  INPUT.LCICTL(1, 6) = 5;
  ASSERT_EQ(run_case(), 0);
  EXPECT_EQ(CASEST.NPOINT, 3);
  const auto sta = file("sta");
  std::vector<std::string> st;
  for (const auto& s : sta)
    if (s.rfind("    ", 0) == 0 && s.size() > 5 && s[4] != ' ') st.push_back(s);
  ASSERT_EQ(st.size(), 3u);
  EXPECT_EQ(st[0], "    1 ANALYSIS COMPLETED");
  EXPECT_EQ(st[1].rfind("    2 SOLUTION AT ", 0), 0u) << st[1];
  EXPECT_EQ(st[2], "    1 ANALYSIS COMPLETED");
  // The cap lines of the two points on the data file.
  const auto dat = file("dat");
  std::vector<double> loads, disps;
  for (std::size_t i = 0; i + 1 < dat.size(); ++i) {
    if (dat[i] == "      * EQUIVALENT CONCENTRATED LOAD AT ORIGIN *") loads.push_back(numbers(dat[i + 1])[0]);
    if (dat[i] == "      * DISPLACEMENT OF PILE CAP AT ORIGIN *") disps.push_back(numbers(dat[i + 1])[0]);
  }
  ASSERT_EQ(loads.size(), 2u);
  ASSERT_EQ(disps.size(), 2u);
  EXPECT_NEAR(loads[0], 600.0, 1e-6);
  EXPECT_LE(loads[1], 1500.0);
  EXPECT_GT(loads[1], 600.0);
  for (int p = 0; p < 2; ++p) EXPECT_NEAR(loads[std::size_t(p)], 3.0 * SPR.k[0] * disps[std::size_t(p)], 1e-6);
  const double percent = 100.0 * loads[1] / 3000.0;
  EXPECT_EQ(st[1], "    2 SOLUTION AT " + fmt_f(8, 2, percent) + " % OF THE TOTAL LOAD");
}

// The pushover curve of three piles whose axial springs soften beyond a
// limit: the cap settles further at every point, the points below the limit
// lie on the linear stiffness 3k, and the points beyond it on the softened
// branch, 3k (limit + after (u - limit)), below the linear line.
TEST_F(point_plan, APushoverCurveIsMonotoneAndStartsOnTheLinearStiffness) {
  for (int c = 1; c <= 6; ++c) INPUT.CLOAD(1, 1, c) = 0.0;
  INPUT.CLOAD(1, 1, 1) = 300.0;
  const double c = 0.5 * std::sqrt(3.0);
  const double yz[3][2] = {{1.0, 0.0}, {-0.5, c}, {-0.5, -c}};
  for (int g = 1; g <= 3; ++g) {
    WORK.YCOOR(g) = yz[g - 1][0];
    WORK.ZCOOR(g) = yz[g - 1][1];
  }
  SPR.limit = 1500.0 / (3.0 * SPR.k[0]);  // the linear branch ends at 1500
  SPR.after = 0.2;
  const double f[4] = {1.0, 3.0, 8.0, 12.0};
  INPUT.LCPUSH(1) = 1;
  INPUT.LCNPP(1) = 4;
  for (int p = 0; p < 4; ++p) INPUT.PFACT(1, p + 1) = f[p];
  ASSERT_EQ(run_case(), 0);
  const auto dat = file("dat");
  std::vector<double> loads, disps;
  for (std::size_t i = 0; i + 1 < dat.size(); ++i) {
    if (dat[i] == "      * EQUIVALENT CONCENTRATED LOAD AT ORIGIN *") loads.push_back(numbers(dat[i + 1])[0]);
    if (dat[i] == "      * DISPLACEMENT OF PILE CAP AT ORIGIN *") disps.push_back(numbers(dat[i + 1])[0]);
  }
  ASSERT_EQ(loads.size(), 4u);
  ASSERT_EQ(disps.size(), 4u);
  const double K = 3.0 * SPR.k[0];
  for (std::size_t p = 0; p < 4; ++p) {
    EXPECT_NEAR(loads[p], 300.0 * f[p], 1e-6) << p;
    const double u = disps[p];
    const double expect = u <= SPR.limit ? K * u : K * (SPR.limit + SPR.after * (u - SPR.limit));
    EXPECT_NEAR(loads[p], expect, 1e-6 * loads[p]) << p;
    if (p == 0) continue;
    EXPECT_GT(disps[p], disps[p - 1]) << p;
    EXPECT_LE(loads[p] / disps[p], loads[p - 1] / disps[p - 1] * (1.0 + 1e-12)) << p;
  }
  EXPECT_NEAR(loads[0] / disps[0], K, 1e-6 * K);  // the first point on the linear stiffness
  EXPECT_LT(loads[3] / disps[3], 0.5 * K);
}

// More target iterations than the history holds: the level runs as many as
// it can record, with a warning, and its last is the maximum-iteration one.
TEST_F(point_plan, TheTargetHistoryHoldsTwentyPairs) {
  // A negative tolerance is never met; 30 iterations are asked for.
  stiffness_case({1.0}, {1.0, 2.0, 0.0, 0.05, 0.0, 0.0, 0.0, 0.0, -1.0, 30.0, 0.0, 0.0});
  ASSERT_EQ(run_case(), 0);
  EXPECT_EQ(PLAN.NTHIST, MXTHIST);
  int iters = 0, maxed = 0, warned = 0;
  for (const auto& s : file("sta")) iters += s.find("ITER :") != std::string::npos;
  for (const auto& s : lines(LURUN)) {
    maxed += s.find(" MAX. ITER. REACHED, ") != std::string::npos;
    warned += s == "     ** WARNING **  STIFFNESS ESTIMATION: THE TARGET HISTORY HOLDS 20 PAIRS, LEVEL    1 RUNS AT MOST 20 ANALYSES";
  }
  EXPECT_EQ(iters, MXTHIST);
  EXPECT_EQ(maxed, 1);
  EXPECT_EQ(warned, 1);
  const auto dia = file("dia");
  EXPECT_NE(std::find(dia.begin(), dia.end(), "     POINT=    1"), dia.end());
}

// Scratch files that take their records but cannot give them back (the
// null device): the records kept in memory serve, each reader says so, and
// the stiffness is the same. (A scratch file that cannot even be opened is a
// lost write: the run stops at its next poll.)
TEST_F(point_plan, ScratchFilesThatCannotBeUsedGiveWayToTheRecordsInMemory) {
  FILES.FNFLEX = "/dev/null";
  FILES.FNCAPR = "/dev/null";
  INPUT.LCTYPE(1, 2) = 1;
  INPUT.LCTYPE(1, 3) = 1;
  INPUT.NFACT(1) = 1;
  INPUT.FACT(1, 1) = 1.0;
  ASSERT_EQ(run_case(), 0);
  int flex = 0, capr = 0;
  for (const auto& s : lines(LURES)) {
    flex += s == "     ** WARNING **  THE FLEXIBILITY SCRATCH FILE CANNOT BE READ BACK, VALUES KEPT IN MEMORY ARE USED";
    capr += s == "     ** WARNING **  THE CAP RESPONSE SCRATCH FILE CANNOT BE READ BACK, VALUES KEPT IN MEMORY ARE USED";
  }
  EXPECT_EQ(flex, 1);
  EXPECT_EQ(capr, 6);
  double K[36];
  cap_stiffness(K);
  const auto dat = file("dat");
  std::size_t at = 0;
  while (at < dat.size() && dat[at].rfind("       N:    1  FACTOR :", 0) != 0) ++at;
  ASSERT_LT(at + 7, dat.size());
  for (int j = 1; j <= 6; ++j) {
    const auto row = numbers(dat[at + 1 + std::size_t(j)], 1);
    ASSERT_EQ(row.size(), 6u);
    for (int i = 1; i <= 6; ++i)
      EXPECT_NEAR(row[std::size_t(i - 1)], K[cm_at(j, i, 6)], 1e-6 * std::sqrt(K[cm_at(i, i, 6)] * K[cm_at(j, j, 6)]));
  }
}

}  // namespace
}  // namespace karvo
