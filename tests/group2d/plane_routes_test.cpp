// Result routing of the plane cap equilibrium on two vertical fixed-head
// piles at Y = -1 and +1 with a linear axial curve of stiffness KAX: under a
// vertical load the cap settles P / (2 KAX) without sway or rotation, so the
// flexibility is 1 / (2 KAX) and the vertical stiffness 2 KAX. Each route is
// checked for its status line and what it hands on; a stepping that fails
// part way reports the loads of the last converged fraction, balanced by the
// pile-head forces of the result pass.
#include <cmath>
#include <fstream>
#include <sstream>

#include "group2d/group2d.h"
#include "model/capresults.h"
#include "model/capstate2d.h"
#include "model/casestate.h"
#include "model/curvetab.h"
#include "model/files.h"
#include "model/input.h"
#include "model/pointplan.h"
#include "model/reportstate.h"
#include "model/status.h"
#include "model/storage.h"
#include "pile/pile_fixture.h"
#include "runctl/channels.h"

namespace karvo::test {
namespace {

constexpr double KAX = 2.0e5;   // axial head stiffness of one pile, kN/m
constexpr double DEND = 0.01;   // last point of the axial curve, m

// What the pushover line writer received.
struct pushover_line {
  int calls = 0, kp = 0, ndim = 0, ip = 0;
  double pf = 0.0, FC[3] = {}, UC[3] = {};
} PUSH;
void record_pushover(int& kp, int& ndim, int& ip, double& pf, cap_loads& FC, cap_loads& UC) {
  ++PUSH.calls;
  PUSH.kp = kp;
  PUSH.ndim = ndim;
  PUSH.ip = ip;
  PUSH.pf = pf;
  for (int i = 0; i < 3; ++i) {
    PUSH.FC[i] = FC(i + 1);
    PUSH.UC[i] = UC(i + 1);
  }
}

class plane_routes : public pile_test {
 protected:
  static constexpr int EXTRA[] = {LUSTAT, LUSUM, LUDATA, LUSUMS, LUCAPR, LUFLEX, LUEQVS};

  void SetUp() override {
    pile_test::SetUp();
    OPT.NDIM = 2;
    profile({{-1.0, 60.0, 12, 0, 0, 9, 9, 0, 0, 4.0e4, 4.0e4}});
    CURVT.NLSTAB(1) = 3;
    for (int k = 1; k <= 3; ++k) {
      CURVT.LSDTAB(1, k) = DEND * (k - 2);
      CURVT.LSLTAB(1, k) = KAX * DEND * (k - 2);
    }
    for (int g = 1; g <= 2; ++g) {
      pile(g, 1, 0.0, 20.0, 40, 1.0, 1.0e5, 2, -1.0);
      WORK.YHEAD(g) = g == 1 ? -1.0 : 1.0;
      WORK.NOPILE(g) = WORK.FAXLD(g) = 1.0;
      WORK.ILSCRV(g) = 1;
    }
    for (int lu : EXTRA) open_empty(lu);
    FILES.FNMSG = (dir_ / "msg").string();
    FILES.FNPRES = (dir_ / "pre").string();
    CASEST.DTINI = 1.0;
    CASEST.DTMINC = 0.1;
    CASEST.MAXCAP = 30;
    CASEST.TOLCAP = 1.0e-10;
    CASEST.NPOINT = CASEST.IPOINT = 1;
    CASEST.ITLEV = 1;
    CASEST.NENVS = 1;
    CASEST.ILC = 1;
    INPUT.NLCASE = 1;
    PUSH = pushover_line();
    saved_wrpush_ = PLANE_WRPUSH;
    PLANE_WRPUSH = record_pushover;
  }
  void TearDown() override {
    PLANE_WRPUSH = saved_wrpush_;
    for (int lu : EXTRA) chan_close(lu);
    pile_test::TearDown();
  }

  pushover_line_fn saved_wrpush_ = nullptr;

  int run(double p1, double p2, double p3, cap_loads& FC, cap_loads& UC) {
    int kind = 0, kpy = 0, st = 0;
    cap_loads P, PL, PD, XP;
    cap_flags IDOF;
    P(1) = p1;
    P(2) = p2;
    P(3) = p3;
    for (int i = 1; i <= 3; ++i) IDOF(i) = 1;
    CAPEQ2D(kind, kpy, st, FC, UC, P, PL, PD, XP, IDOF);
    return st;
  }
  int run(double p1) {
    cap_loads FC, UC;
    return run(p1, 0.0, 0.0, FC, UC);
  }

  // The reals of a level record after its level.
  static std::vector<double> reals(const std::string& line, int& level) {
    std::istringstream in(line);
    in >> level;
    std::vector<double> v;
    for (double x; in >> x;) v.push_back(x);
    return v;
  }

  // Force of both piles on the cap from the pile-head rows of the result pass.
  void pile_sum(double* s) {
    s[0] = s[1] = s[2] = 0.0;
    for (int g = 1; g <= 2; ++g) {
      s[0] += WORK.PTOPG(g, 4);
      s[1] += WORK.PTOPG(g, 5);
      s[2] += WORK.XHEAD(g) * WORK.PTOPG(g, 5) - WORK.YHEAD(g) * WORK.PTOPG(g, 4) + WORK.PTOPG(g, 6);
    }
  }
};

TEST_F(plane_routes, FlexibilityRunRecordsTheFlexibilityOrTheDisplacement) {
  CASEST.KESTMD = 2;
  CASEST.IPOINT = 1;
  CASEST.ITLEV = 3;
  ASSERT_EQ(run(1000.0), 0);
  EXPECT_EQ(lines(LUSTAT), std::vector<std::string>{"    1 ANALYSIS COMPLETED"});
  const auto capr = lines(LUCAPR), flex = lines(LUFLEX);
  ASSERT_EQ(capr.size(), 2u);
  ASSERT_EQ(flex.size(), 1u);
  EXPECT_EQ(flex[0], capr[1]);
  int lev = 0;
  const auto first = reals(capr[0], lev);
  EXPECT_EQ(lev, 3);
  ASSERT_EQ(first.size(), 4u);
  EXPECT_NEAR(first[0], 1000.0, 1e-6);
  EXPECT_NEAR(first[1], 1000.0 / (2 * KAX), 1e-9);
  const auto f = reals(flex[0], lev);
  ASSERT_EQ(f.size(), 3u);
  EXPECT_NEAR(f[0], 1.0 / (2 * KAX), 1e-6 / (2 * KAX));  // the flexibility of two piles
  EXPECT_NEAR(f[1], 0.0, 1e-15);
  EXPECT_NEAR(f[2], 0.0, 1e-15);
  // Nothing of a plain analysis.
  EXPECT_EQ(find(lines(LURES), "     * TABLE L *"), -1);

  // No load in the degree of the run: the displacements, not a division by 0.
  CASEST.IPOINT = 2;
  ASSERT_EQ(run(1000.0), 0);
  const auto g = reals(lines(LUFLEX)[1], lev);
  ASSERT_EQ(g.size(), 3u);
  EXPECT_NEAR(g[0], 1000.0 / (2 * KAX), 1e-9);
}

TEST_F(plane_routes, PushoverPointReportsTheConvergedLoadsInBalance) {
  // Beyond the end of the axial curve a pile carries nothing: the load
  // steps 0.25 and 0.5 converge, 0.75 fails, 0.625 converges, 0.75 fails
  // again and the increment falls below the smallest: 62.5 % of the load.
  CASEST.IPUSH = 1;
  CASEST.NPPTSC = 4;
  CASEST.NPOINT = 5;
  CASEST.IPOINT = 2;
  CAP2D.PFACT = 0.4;
  CASEST.DTINI = 0.25;
  const double p = 2.0 * KAX * DEND / 0.7;  // 0.7 of it is the capacity of the piles
  cap_loads FC, UC;
  ASSERT_EQ(run(p, 0.0, 0.0, FC, UC), 0);
  const auto sta = lines(LUSTAT);
  ASSERT_EQ(sta.size(), 1u);
  // A point reached in part does not report itself completed.
  EXPECT_EQ(sta[0], "    2 SOLUTION AT    62.50 % OF THE TOTAL LOAD");
  ASSERT_EQ(PUSH.calls, 1);
  EXPECT_EQ(PUSH.kp, 4);
  EXPECT_EQ(PUSH.ndim, 2);
  EXPECT_EQ(PUSH.ip, 2);
  EXPECT_EQ(PUSH.pf, 0.4);
  EXPECT_NEAR(PUSH.FC[0], 0.625 * p, 1e-9 * p);
  EXPECT_EQ(PUSH.FC[0], FC(1));
  EXPECT_NEAR(PUSH.UC[0], 0.625 * p / (2 * KAX), 1e-12);
  // The result pass at that state balances the reported loads.
  double s[3];
  pile_sum(s);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(s[i], PUSH.FC[i], 1e-7 * p) << i;
}

// A pushover point after an ordinary analysis: its pile results are stored
// and printed (data-file blocks of both groups, the extremes tables), but
// the pile-top and along-pile envelopes keep the ordinary analysis alone.
TEST_F(plane_routes, PushoverPointStaysOutOfThePileEnvelopes) {
  const double p = 1000.0;
  ASSERT_EQ(run(p), 0);  // ordinary analysis: enters the series
  ASSERT_EQ(CASEST.NENVS, 2);
  double top[3][8], along[3][3];
  for (int g = 1; g <= 2; ++g)
    for (int j = 1; j <= 7; ++j) top[g][j] = WORK.PTOPGX(g, j);
  for (int g = 1; g <= 2; ++g) {
    along[g][1] = WORK.PRESMX(g, 4, 18);
    along[g][2] = WORK.PRESMN(g, 4, 18);
  }
  for (int lu : {LUSTAT, LUDATA, LUSUM})
    chan_open(lu, (dir_ / ("ch" + std::to_string(lu))).string(), open_kind::emptied);
  CASEST.IPUSH = 1;
  CASEST.NPPTSC = 1;
  CASEST.NPOINT = 2;
  CAP2D.PFACT = 3.0;
  ASSERT_EQ(run(3.0 * p), 0);
  EXPECT_EQ(lines(LUSTAT), std::vector<std::string>{"    1 ANALYSIS COMPLETED"});
  for (int g = 1; g <= 2; ++g) {
    EXPECT_NEAR(WORK.PTOPG(g, 4), 1.5 * p, 1e-6 * p) << g;  // each pile carries half
    for (int j = 1; j <= 7; ++j) EXPECT_EQ(WORK.PTOPGX(g, j), top[g][j]) << g << " " << j;
    EXPECT_EQ(WORK.PRESMX(g, 4, 18), along[g][1]);
    EXPECT_EQ(WORK.PRESMN(g, 4, 18), along[g][2]);
  }
  const auto dat = lines(LUDATA);
  EXPECT_EQ(find(dat, "      * COMPUTATION ON INDIVIDUAL PILE *"), 0);
  EXPECT_GE(find(dat, "      * PILE GROUP *     2"), 0);
  EXPECT_GE(find(lines(LUSUM), "       * PILE TOP REACTIONS, LOCAL *"), 0);
}

TEST_F(plane_routes, StiffnessLevelChecksTheTargetAndWritesTheStiffnesses) {
  CAP2D.ITARG = 1;
  PLAN.ITDOF = 1;
  PLAN.TTOL = 1.0;
  const double p = 1000.0, u = p / (2 * KAX);
  struct row {
    int itstat;
    double target;
    const char* status;  // status line
    int itstat_after;
    bool matrix;   // the equivalent stiffnesses are written
    bool tables;   // the plain analysis runs instead
  } rows[] = {
      {2, u * 1.03, "    10 ANALYSIS COMPLETED", 2, false, false},  // 3 % off a 1 % tolerance
      {2, u * 1.005, "    1 ANALYSIS COMPLETED", 0, true, false},
      // The last iteration: its matrix kept as it is; off the target by more
      // than the tolerance (|u - 1.5 u| / 1.5 u), the level missed it.
      {1, u * 1.5, "  935 TARGET NOT REACHED, ERROR(%):     33.3333", 1, true, false},
      {1, u * 1.005, "    1 ANALYSIS COMPLETED", 1, true, false},
      {3, 0.0, "    1 ANALYSIS COMPLETED", 0, true, false},
      {2, 0.0, "    1 ANALYSIS COMPLETED", 0, true, false},       // a target of 0 counts as reached
      {0, u, "    1 ANALYSIS COMPLETED", 0, false, true},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.itstat);
    for (int lu : {LUSTAT, LUEQVS, LURES, LURUN})
      open_empty(lu);
    CAP2D.ITSTAT = r.itstat;
    PLAN.KEQVS = 0;
    CASEST.DTARG = r.target;
    CASEST.DCOMP = -1.0;
    ASSERT_EQ(run(p), 0);
    EXPECT_EQ(lines(LUSTAT), std::vector<std::string>{r.status});
    EXPECT_EQ(CAP2D.ITSTAT, r.itstat_after);
    EXPECT_NEAR(CASEST.DCOMP, u, 1e-12);
    const auto eq = lines(LUEQVS);
    const auto log = text(LURUN);
    EXPECT_EQ(log.find("nan"), std::string::npos);
    EXPECT_EQ(log.find("inf"), std::string::npos);
    EXPECT_EQ(find(lines(LURES), "     * TABLE L *") >= 0, r.tables);
    if (!r.matrix) {
      EXPECT_TRUE(eq.empty());
      EXPECT_EQ(PLAN.KEQVS, 0);
      continue;
    }
    ASSERT_GE(eq.size(), 4u);
    EXPECT_EQ(eq[0], "     * EQV. STIFFNESS MATRIX AT ORIGIN *");
    // The vertical stiffness of the two piles, and no coupling of the
    // vertical movement with sway or rotation.
    std::istringstream r1(eq[1]);
    double s11, s12, s13;
    r1 >> s11 >> s12 >> s13;
    EXPECT_NEAR(s11, 2 * KAX, 1e-4 * KAX);
    EXPECT_NEAR(s12, 0.0, 1e-4 * KAX);
    EXPECT_NEAR(s13, 0.0, 1e-4 * KAX);
    EXPECT_EQ(eq[4], "* PILE GROUP *     1");
    EXPECT_EQ(PLAN.KEQVS, 1);
    EXPECT_NEAR(WORK.EQSTFT(1, 2), KAX, 1e-9 * KAX);
  }
}

TEST_F(plane_routes, PlainAnalysisReportsThePartialLoadAndItsTables) {
  CASEST.DTINI = 0.25;
  PLAN.ITDOF = 0;
  CASEST.DCOMP = 7.0;
  OPT.KREDF = 4;
  CASEST.KPRINT = 1;
  const double p = 2.0 * KAX * DEND / 0.7;
  cap_loads FC, UC;
  ASSERT_EQ(run(p, 0.0, 0.0, FC, UC), 0);
  EXPECT_EQ(lines(LUSTAT), std::vector<std::string>{"    2 SOLUTION AT    62.50 % OF THE TOTAL LOAD"});
  EXPECT_EQ(CASEST.DCOMP, 7.0);  // no target degree: left alone
  EXPECT_EQ(CASEST.NENVS, 2);
  const auto res = lines(LURES);
  const int t = find(res, "     * TABLE L *   COMPUTATION ON PILE CAP");
  ASSERT_GE(t, 0);
  const int load = find(res, "     * EQUIVALENT CONCENTRATED LOAD AT ORIGIN *", t);
  ASSERT_GE(load, 0);
  std::istringstream row(res[std::size_t(load) + 3]);
  double v[3];
  row >> v[0] >> v[1] >> v[2];
  EXPECT_NEAR(v[0], 0.625 * p, 1e-4 * p);  // five significant digits
  EXPECT_EQ(v[1], 0.0);
  EXPECT_GE(find(res, "     ** WARNING **    KARVO COULD NOT GET SOLUTION FOR 100% OF THE LOAD"), 0);
  EXPECT_GE(find(res, "       USING A PREDEFINED MOVEMENT"), 0);
  EXPECT_GE(find(res, "     * TABLE M *   COMPUTATION ON INDIVIDUAL PILE"), 0);
  // The cap envelopes start from this result, and the caller gets the force
  // that the piles carry, in balance with the reported load.
  EXPECT_NEAR(CAPRES.CLDMAX(1), 0.625 * p, 1e-9 * p);
  EXPECT_EQ(CAPRES.CLDMIN(1), CAPRES.CLDMAX(1));
  double s[3];
  pile_sum(s);
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(s[i], i == 0 ? 0.625 * p : 0.0, 1e-7 * p) << i;
    EXPECT_NEAR(FC(i + 1), s[i], 1e-9 * p) << i;
  }
  // Factors estimated from the cap movement: the other heading; the full
  // load: no warning.
  open_empty(LURES);
  OPT.KREDF = 1;
  ASSERT_EQ(run(1000.0, 0.0, 0.0, FC, UC), 0);
  const auto full = lines(LURES);
  EXPECT_GE(find(full, "       ESTIMATED USING MOVEMENT IN THE DIRECTION OF PILE CAP DISPLACEMENTS"), 0);
  EXPECT_EQ(find(full, "     ** WARNING **"), -1);
}

TEST_F(plane_routes, NoConvergedStepGivesTheFailureRecordsOfAFlexibilityRun) {
  CASEST.KESTMD = 2;
  CASEST.IPOINT = 2;
  CASEST.ITLEV = 4;
  CASEST.DTINI = 1.0;
  CASEST.DTMINC = 0.9;
  const double p = 2.0 * KAX * DEND * 1.5;  // beyond the capacity at once
  ASSERT_EQ(run(p), 0);
  EXPECT_EQ(lines(LUSTAT), std::vector<std::string>{"    3 NO CONVERGENCE ON PILE CAP"});
  const auto capr = lines(LUCAPR), flex = lines(LUFLEX);
  ASSERT_EQ(capr.size(), 2u);
  int lev = 0;
  EXPECT_EQ(reals(capr[0], lev), std::vector<double>(4, 0.0));
  EXPECT_EQ(lev, -4);
  EXPECT_EQ(reals(capr[1], lev), std::vector<double>(3, 0.0));
  ASSERT_EQ(flex.size(), 1u);
  EXPECT_EQ(reals(flex[0], lev), (std::vector<double>{0.0, 1.0, 0.0}));
  EXPECT_EQ(lev, 4);
}

TEST_F(plane_routes, EnvelopeResetAndEquivalentStiffnessBlocks) {
  // The reset clears what the plane model uses and nothing else.
  for (int g = 1; g <= 3; ++g)
    for (int j = 1; j <= 13; ++j) WORK.PTOPLX(g, j) = WORK.PTOPGN(g, j) = 5.0;
  WORK.PRESMX(2, 207, 29) = WORK.PRESMN(1, 1, 1) = 5.0;
  CAPRES.CLDMAX(3) = CAPRES.CDSMIN(4) = 5.0;
  ENVINI2D();
  for (int g = 1; g <= 2; ++g) {
    EXPECT_EQ(WORK.PTOPLX(g, 7), 0.0);
    EXPECT_EQ(WORK.PTOPGN(g, 1), 0.0);
    EXPECT_EQ(WORK.PTOPLX(g, 8), 5.0);
  }
  EXPECT_EQ(WORK.PTOPLX(3, 1), 5.0);  // beyond the pile groups
  EXPECT_EQ(WORK.PRESMX(2, 207, 29), 0.0);
  EXPECT_EQ(WORK.PRESMN(1, 1, 1), 0.0);
  EXPECT_EQ(CAPRES.CLDMAX(3), 0.0);
  EXPECT_EQ(CAPRES.CDSMIN(4), 5.0);

  // Blocks of the equivalent stiffness file: a pile of 4 increments has 5
  // node lines, the first at depth 0.
  OPT.NPILE = 1;
  PREP.NINC(1) = 4;
  WORK.EQSTFT(1, 1) = 1500.0;
  WORK.EQSTFT(1, 2) = 2.5e5;
  WORK.EQSTFT(1, 3) = 0.5;
  for (int k = 4; k <= 8; ++k) {
    WORK.EQSTFN(1, k, 1) = 0.5 * (k - 4);
    WORK.EQSTFN(1, k, 2) = 100.0 * (k - 3);
  }
  WREQSTF2D();
  const auto eq = lines(LUEQVS);
  ASSERT_EQ(eq.size(), 10u);
  EXPECT_EQ(eq[0], "* PILE GROUP *     1");
  EXPECT_EQ(eq[1], "       * PILE TOP EQUIVALENT STIFFNESSES");
  EXPECT_EQ(eq[3], "       * EQUIVALENT STIFFNESSES ALONG PILE");
  std::istringstream top(eq[2]);
  double a, b;
  top >> a >> b;
  EXPECT_EQ(a, 1500.0);
  EXPECT_EQ(b, 2.5e5);
  std::istringstream last(eq[9]);
  last >> a >> b;
  EXPECT_EQ(a, 2.0);
  EXPECT_EQ(b, 500.0);
  EXPECT_EQ(eq[9].substr(0, 6), "      ");
  EXPECT_EQ(eq[9].size(), 6u + 16u + 17u + 1u);  // the blank that ends every row
}

TEST_F(plane_routes, NoStepMadeAndAMessageBufferThatCannotBeOpened) {
  // A first increment above 1 makes no step: the plain route reports 0 % of
  // the load at the undisplaced cap.
  CASEST.DTINI = 1.5;
  cap_loads FC, UC;
  ASSERT_EQ(run(1000.0, 50.0, 0.0, FC, UC), 0);
  EXPECT_EQ(lines(LUSTAT), std::vector<std::string>{"    2 SOLUTION AT     0.00 % OF THE TOTAL LOAD"});
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(UC(i), 0.0);
  // The warnings of an evaluation must be kept: without the buffer file the
  // analysis ends with its own status and no status line.
  open_empty(LUSTAT);
  CASEST.DTINI = 1.0;
  FILES.FNMSG = (dir_ / "no" / "such" / "msg").string();
  EXPECT_EQ(run(1000.0, 0.0, 0.0, FC, UC), ST_MSG_BUFFER_FILE);
  EXPECT_TRUE(lines(LUSTAT).empty());
}

TEST_F(plane_routes, PointOfDefinitionAndCapEnvelopes) {
  // A point 2 above the origin: its horizontal displacement U2 + 2 U3 and
  // its moment P3 - 2 P2; a given load replaces the origin's.
  const double U[3] = {0.01, 0.02, 0.003}, XP[2] = {2.0, 0.0}, PL[3] = {7.0, 8.0, 9.0};
  const int idof[3] = {1, 0, 0};
  double P[3] = {100.0, 10.0, 5.0}, Upt[3] = {-1, -1, -1}, Ppt[3] = {-1, -1, -1};
  int flag = -1;
  PTTRANS2D(U, P, XP, Upt, Ppt, PL, idof, flag);
  EXPECT_EQ(flag, 1);
  EXPECT_DOUBLE_EQ(Upt[0], 0.01);
  EXPECT_DOUBLE_EQ(Upt[1], 0.02 + 2.0 * 0.003);
  EXPECT_DOUBLE_EQ(Ppt[2], 5.0 - 2.0 * 10.0);
  EXPECT_EQ(Ppt[0], 7.0);
  EXPECT_EQ(P[0], 7.0);  // the given vertical load
  EXPECT_EQ(Ppt[1], 10.0);
  EXPECT_EQ(P[2], 5.0);
  char mL[3], mD[3];
  DOFMARK2D(idof, mL, mD);
  EXPECT_EQ(std::string(mL, 3), "*  ");
  EXPECT_EQ(std::string(mD, 3), " **");
  // The origin: nothing at the point.
  const double O[2] = {0.0, 0.0};
  PTTRANS2D(U, P, O, Upt, Ppt, PL, idof, flag);
  EXPECT_EQ(flag, 0);
  EXPECT_EQ(Ppt[0], 7.0);

  // The first result of a series is both envelopes; later ones widen them.
  CASEST.NENVS = 1;
  const double a[3] = {1.0, -2.0, 3.0}, b[3] = {-1.0, 4.0, 3.0};
  CAPENV2D(a, b);
  EXPECT_EQ(CAPRES.CLDMIN(2), -2.0);
  EXPECT_EQ(CAPRES.CLDMAX(2), -2.0);
  CASEST.NENVS = 2;
  CAPENV2D(b, a);
  EXPECT_EQ(CAPRES.CLDMAX(2), 4.0);
  EXPECT_EQ(CAPRES.CLDMIN(2), -2.0);
  EXPECT_EQ(CAPRES.CDSMIN(2), -2.0);
  EXPECT_EQ(CAPRES.CDSMAX(2), 4.0);
}

// The result writer of a plain analysis: what the print option asks for on
// the results report, everything else always; values that are not numbers
// print as asterisks with a warning, never as NaN or infinity.
TEST_F(plane_routes, ResultWriterFollowsThePrintOptionAndPrintsNoNaN) {
  for (int q = 1; q <= 25; ++q) INPUT.LCPRSW(1, q) = 1;
  CASEST.KPRINT = 0;
  ASSERT_EQ(run(1000.0), 0);
  EXPECT_EQ(lines(LUSTAT), std::vector<std::string>{"    1 ANALYSIS COMPLETED"});
  EXPECT_EQ(find(lines(LURES), "       * PILE GROUP *"), -1);
  EXPECT_EQ(find(lines(LURES), "        * EFFECTS FOR LATERALLY LOADED PILE *"), -1);
  const auto dat = lines(LUDATA);
  EXPECT_GE(find(dat, "* PILE GROUP *     2"), 0);
  EXPECT_EQ(dat[std::size_t(find(dat, "* TABLE M *"))], "* TABLE M *   COMPUTATION ON INDIVIDUAL PILE");
  std::ifstream pre(FILES.FNPRES);
  int records = 0;
  for (std::string l; std::getline(pre, l);) ++records;
  EXPECT_EQ(records, 16);  // eight per pile group
  const auto sum = lines(LUSUM);
  EXPECT_GE(find(sum, "       * PILE TOP REACTIONS *"), 0);
  EXPECT_GE(find(sum, "       * MAXIMUM VALUES AND LOCATIONS *"), 0);

  for (int lu : {LURES, LURUN, LUDATA, LUSUM, LUSUMS})
    chan_open(lu, (dir_ / ("ch" + std::to_string(lu))).string(), open_kind::emptied);
  WORK.PTOPG(2, 5) = std::nan("");
  WORK.PRES(1, 6, 9) = HUGE_VAL;
  REPST.KPRCUR = 2;
  REPST.NPRCUR = 1;
  ENVEWR2D(0, 0);
  const std::string warn = "     ** WARNING **  VALUE NOT A NUMBER, PRINTED AS ASTERISKS: PILE GROUP";
  for (int lu : {LURES, LURUN}) {
    const auto l = lines(lu);
    EXPECT_GE(find(l, warn + "     1, "), 0) << lu;  // the moment along pile 1
    EXPECT_GE(find(l, warn + "     2, PILE TOP FOR. Y"), 0) << lu;
  }
  for (int lu : {LURES, LUDATA, LUSUM, LUSUMS})
    for (const std::string& l : lines(lu)) {
      EXPECT_EQ(l.find("nan"), std::string::npos) << lu << ": " << l;
      EXPECT_EQ(l.find("inf"), std::string::npos) << lu << ": " << l;
    }
  // The head row of pile group 2's global table: the lateral force is
  // asterisks, the other values print.
  const auto res = lines(LURES);
  const int g2 = find(res, "       * PILE GROUP *     2");
  ASSERT_GE(g2, 0);
  const std::string& row = res[std::size_t(g2) + 11];
  EXPECT_EQ(row.substr(6 + 4 * 12, 12), std::string(12, '*')) << row;
  EXPECT_NE(row.substr(6 + 3 * 12, 12).find_first_not_of(' '), std::string::npos);
}

// An envelope call: headings, the cap table of the extremes and the status
// lines; a combination envelope with print option 1 prints the pile-top
// tables and not the along-pile tables, a load-case envelope both.
TEST_F(plane_routes, EnvelopeHeadingsCapTableAndPrintOptions) {
  for (int q = 1; q <= 25; ++q) INPUT.PSWENB(q) = INPUT.PSWENC(q) = 1;
  ASSERT_EQ(run(1000.0), 0);  // the first result of the series: both envelopes
  for (int lu : {LURES, LUDATA, LUSUM, LUSUMS, LUSTAT})
    chan_open(lu, (dir_ / ("ch" + std::to_string(lu))).string(), open_kind::emptied);
  INPUT.KPRENB = 1;
  INPUT.NPRENB = 10;
  CASEST.ICOMB = 1;
  ENVEWR2D(2, 2);
  EXPECT_EQ(lines(LUSTAT),
            (std::vector<std::string>{"LOAD COMB. ENV : 2", "      MAXIMUM ENVELOPE", "    1 CALCULATED AND PRINTED"}));
  const auto res = lines(LURES);
  ASSERT_GE(res.size(), 30u);
  const std::string fk = "  KN";
  const std::vector<std::string> head = {
      "", "", "", "     LOAD COMB. ENV : 2", "     COMB. NAME     : MAXIMUM ENVELOPE", "", "", "",
      "     * TABLE L *   COMPUTATION ON PILE CAP", "", "", "     * EQUIVALENT CONCENTRATED LOAD AT ORIGIN *", "",
      "             VERT. LOAD," + fk + "    HORI. LOAD," + fk + "    MOMENT, KN- M",
      // 8 blanks, then 18-column reals of 5 digits: 1000 -> 1000.00.
      std::string(8, ' ') + "           1000.00" + "           0.00000" + "           0.00000" + " "};
  for (std::size_t i = 0; i < head.size(); ++i) EXPECT_EQ(res[i], head[i]) << i;
  EXPECT_GE(find(res, "     * TABLE M *   COMPUTATION ON INDIVIDUAL PILE"), 0);
  EXPECT_GE(find(res, "       * PILE GROUP *     2"), 0);
  EXPECT_EQ(find(res, "        * EFFECTS FOR LATERALLY LOADED PILE *"), -1);
  EXPECT_EQ(lines(LUSUMS)[1], "     * TABLE M *   COMPUTATION ON INDIVIDUAL PILE");
  const auto dat = lines(LUDATA);
  ASSERT_GE(dat.size(), 8u);
  EXPECT_EQ(dat[0], "LOAD COMB. ENV : 2");
  EXPECT_EQ(dat[1], "     * TABLE L *   COMPUTATION ON PILE CAP");
  EXPECT_EQ(dat[6], "* TABLE M *   COMPUTATION ON INDIVIDUAL PILE");
  EXPECT_EQ(dat[7], "* PILE GROUP *     1");

  chan_open(LURES, (dir_ / ("ch" + std::to_string(LURES))).string(), open_kind::emptied);
  chan_open(LUSTAT, (dir_ / ("ch" + std::to_string(LUSTAT))).string(), open_kind::emptied);
  INPUT.KPRENC = 1;
  CASEST.ICOMB = 0;
  ENVEWR2D(1, 1);
  EXPECT_EQ(lines(LUSTAT),
            (std::vector<std::string>{"LOAD CASE ENV : 1", "      MINIMUM ENVELOPE", "    1 CALCULATED AND PRINTED"}));
  EXPECT_GE(find(lines(LURES), "        * EFFECTS FOR LATERALLY LOADED PILE *"), 0);
  EXPECT_GE(find(lines(LURES), "     CASE NAME     : MINIMUM ENVELOPE"), 0);
}

// Pushover points stay out of the pile-top and along-pile envelopes.
TEST_F(plane_routes, PushoverPointsStayOutOfThePileEnvelopes) {
  ASSERT_EQ(run(1000.0), 0);
  EXPECT_EQ(CASEST.NENVS, 2);
  const double top = WORK.PTOPGX(1, 4), along = WORK.PRESMX(1, 4, 12);
  EXPECT_EQ(WORK.PTOPGN(1, 4), top);
  CASEST.IPUSH = 1;
  CASEST.NPPTSC = 1;
  CAP2D.PFACT = 1.0;
  ASSERT_EQ(run(1500.0), 0);
  EXPECT_NEAR(WORK.PTOPG(1, 4), 1.5 * top, 1e-6 * top);  // the point's own result
  EXPECT_EQ(WORK.PTOPGX(1, 4), top);
  EXPECT_EQ(WORK.PTOPGN(1, 4), top);
  EXPECT_EQ(WORK.PRESMX(1, 4, 12), along);
}

// A pile result scratch file that cannot be written: the summary tables
// come from the records kept in memory, and the runtime log says so.
TEST_F(plane_routes, ScratchFileThatCannotBeOpenedLeavesTheSummaryTables) {
  FILES.FNPRES = (dir_ / "no" / "such" / "pre").string();
  CASEST.KPRINT = 1;
  ASSERT_EQ(run(1000.0), 0);
  const auto sum = lines(LUSUM);
  const int t = find(sum, "       * PILE TOP REACTIONS *");
  ASSERT_GE(t, 0);
  EXPECT_EQ(sum[std::size_t(t) + 4].substr(0, 13), "            1");
  EXPECT_EQ(sum[std::size_t(t) + 5].substr(0, 13), "            2");
  EXPECT_GE(find(lines(LURUN), "     ** WARNING **  THE PILE RESULT SCRATCH FILE CANNOT BE READ BACK"), 0);
}

}  // namespace
}  // namespace karvo::test
