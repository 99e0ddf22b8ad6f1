// The two plate examples through the host runner, as the README walks a user
// through them: generate the plate model of the four-pile cap, copy the plate
// data file to the analysis deck's name, analyse it without edits. The
// generated loads reproduce the case's cap loads, the analysis completes and
// its pile-head forces balance those loads.
#include <omp.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "model/status.h"
#include "runctl/rundir.h"
#include "runner_env.h"

namespace karvo {
namespace {

using test::read_file;
using test::read_lines;

std::vector<double> numbers(const std::string& s) {
  std::istringstream in(s);
  std::vector<double> v;
  double x = 0.0;
  while (in >> x) v.push_back(x);
  return v;
}

// The cap loads of the examples' load case in the axes of the pile group
// model: forces along X (vertical), Y, Z, moments about X, Y, Z. The deck's
// load record gives vertical 3000, Y 200, moment about Z 400, Z 120, moment
// about Y -250, moment about X 90 (kN, kN m) at the cap origin.
constexpr double CAP_LOADS[6] = {3000.0, 200.0, 120.0, 90.0, -250.0, 400.0};
// Pile heads of groups 1 to 4 at (Y, Z), X = 0.
constexpr double HEAD[4][2] = {{-1.8, -1.2}, {1.8, -1.2}, {-1.8, 1.2}, {1.8, 1.2}};

// Accumulates forces F and moments M (model axes) acting at (y, z), X = 0,
// into the resultant about the origin.
void add_about_origin(double y, double z, const double (&F)[3], const double (&M)[3], double (&R)[6]) {
  for (int i = 0; i < 3; ++i) R[i] += F[i];
  R[3] += M[0] + y * F[2] - z * F[1];
  R[4] += M[1] + z * F[0];
  R[5] += M[2] - y * F[0];
}

// The pile-head forces of the last step in the plate listing pls: per pile
// group 1 to 4 the point, the group and the six forces.
std::vector<std::vector<double>> last_pile_forces(const std::vector<std::string>& pls) {
  std::size_t at = 0;
  for (std::size_t i = 0; i < pls.size(); ++i)
    if (pls[i].find("PILE-HEAD FORCES ON THE CAP") != std::string::npos) at = i;
  std::vector<std::vector<double>> rows;
  if (at == 0 || pls.size() < at + 7) {
    ADD_FAILURE() << "no pile-head force table";
    return rows;
  }
  for (int g = 1; g <= 4; ++g) {
    rows.push_back(numbers(pls[at + 2 + std::size_t(g)]));
    EXPECT_EQ(rows.back().size(), 8u) << g;
    rows.back().resize(8, 0.0);
    EXPECT_EQ(rows.back()[1], g);
  }
  return rows;
}

// The pile-head forces of the last step in the plate listing pls balance
// the cap loads times factor, all six components; every pile pushes the cap
// up.
void expect_pile_forces_balance(const std::vector<std::string>& pls, double factor = 1.0) {
  const std::vector<std::vector<double>> rows = last_pile_forces(pls);
  ASSERT_EQ(rows.size(), 4u);
  double S[6] = {};
  for (int g = 1; g <= 4; ++g) {
    const std::vector<double>& v = rows[std::size_t(g - 1)];
    EXPECT_LT(v[2], 0.0) << g;
    add_about_origin(HEAD[g - 1][0], HEAD[g - 1][1], {v[2], v[3], v[4]}, {v[5], v[6], v[7]}, S);
  }
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(S[i] + factor * CAP_LOADS[i], 0.0, 1e-4 * factor * CAP_LOADS[0]) << i;
}

class plate_examples : public test::run_dir {
 protected:
  int run(const char* deck) {
    test::write_file(dir_ / deck, read_file(std::string(KARVO_SOURCE_DIR) + "/examples/" + deck));
    const std::string cmd =
        test::runner_env() + KARVO_RUNNER + " " + deck + " --out plate > runner.out 2> runner.err";
    return std::system(cmd.c_str());
  }
  std::vector<std::string> lines(const std::string& name) { return read_lines(dir_ / "plate" / name); }
  // Writes the example deck under its own name with its first "from"
  // replaced by "to" for every pair given.
  void edit(const char* deck, const std::vector<std::pair<std::string, std::string>>& edits) {
    std::string text = read_file(std::string(KARVO_SOURCE_DIR) + "/examples/" + deck);
    for (const auto& [from, to] : edits) {
      const std::size_t at = text.find(from);
      ASSERT_NE(at, std::string::npos) << from;
      text.replace(at, from.size(), to);
    }
    test::write_file(dir_ / deck, text);
  }
  // Runs the generation deck: pdt gets the generated plate data file, ctl
  // its control line.
  void generate(std::vector<std::string>& pdt, std::vector<double>& ctl) {
    ASSERT_EQ(run("plate_cap_generate.inp"), 0) << read_file(dir_ / "runner.out");
    pdt = lines("plate_cap_generate.pdt");
    ASSERT_GE(pdt.size(), 3u);
    ctl = numbers(pdt[1]);
    ASSERT_EQ(ctl.size(), 16u);
  }
  // Writes the lines of a plate data file as the analysis deck's.
  void write_pdt(const std::vector<std::string>& pdt) {
    std::string text;
    for (const std::string& l : pdt) text += l + "\n";
    test::write_file(dir_ / "plate" / "plate_cap_analyse.pdt", text);
  }
  // The attempts of the last plate analysis: its step lines in the progress
  // file.
  long attempts() {
    const std::vector<std::string> prog = lines("plate_cap_analyse.ppg");
    return std::count_if(prog.begin(), prog.end(), [](const std::string& s) { return s.rfind("STEP ", 0) == 0; });
  }
  // Runs the deck as it stands in the run directory.
  int run_as_is(const char* deck) {
    const std::string cmd =
        test::runner_env() + KARVO_RUNNER + " " + deck + " --out plate > runner.out 2> runner.err";
    return std::system(cmd.c_str());
  }
};

TEST_F(plate_examples, GenerateThenAnalyseTheFourPileCap) {
  // Run 1: generation only.
  ASSERT_EQ(run("plate_cap_generate.inp"), 0) << read_file(dir_ / "runner.out");
  EXPECT_FALSE(std::filesystem::exists(dir_ / "plate" / "plate_cap_generate.pls"));
  // The plate file list: keyword, data, listing, step and progress file, 75
  // characters each.
  const std::vector<std::string> list = lines("kslab.dat");
  ASSERT_EQ(list.size(), 5u);
  const char* ext[5] = {".pky", ".pdt", ".pls", ".pst", ".ppg"};
  for (int r = 0; r < 5; ++r) {
    const std::string name = std::string("plate_cap_generate") + ext[r];
    EXPECT_EQ(list[std::size_t(r)], name + std::string(75 - name.size(), ' '));
  }
  const std::vector<std::string> gen_res = lines("plate_cap_generate.res");
  const std::vector<std::string> gen_plt = lines("plate_cap_generate.plt");
  for (const std::string& s : gen_res) EXPECT_EQ(s.find("* TABLE I *"), std::string::npos) << s;

  // The plate data file as the plate analysis reads it: 5 x 4 eight-node
  // elements over the 5.0 m (Y) by 3.6 m (Z) cap, plate x along Z, y along Y.
  const std::vector<std::string> pdt = lines("plate_cap_generate.pdt");
  ASSERT_GE(pdt.size(), 3u);
  const std::vector<double> ctl = numbers(pdt[1]);
  ASSERT_EQ(ctl.size(), 16u);
  const int npoin = int(ctl[0]), nelem = int(ctl[1]), nclod = int(ctl[10]), npile = int(ctl[14]);
  EXPECT_EQ(npoin, 11 * 5 + 6 * 4);
  EXPECT_EQ(nelem, 20);
  EXPECT_EQ(nclod, 9);  // the loads at the centre and eight for the torsion
  EXPECT_EQ(npile, 4);
  ASSERT_EQ(pdt.size(), std::size_t(3 + nelem + npoin + 1 + nclod + npile));
  double lo[2] = {1e30, 1e30}, hi[2] = {-1e30, -1e30};
  for (int n = 0; n < npoin; ++n) {
    const std::vector<double> v = numbers(pdt[std::size_t(3 + nelem + n)]);
    ASSERT_EQ(v.size(), 4u);
    for (int i = 0; i < 2; ++i) {
      lo[i] = std::min(lo[i], v[std::size_t(2 + i)]);
      hi[i] = std::max(hi[i], v[std::size_t(2 + i)]);
    }
  }
  // The cap width as read, not the effective width of the 3-D model.
  EXPECT_NEAR(lo[0], -1.8, 1e-12);
  EXPECT_NEAR(hi[0], 1.8, 1e-12);
  EXPECT_NEAR(lo[1], -2.5, 1e-12);
  EXPECT_NEAR(hi[1], 2.5, 1e-12);
  // The point loads, in the plate's freedoms (u, v, w, theta1, theta2,
  // thetaz) at plate (x, y): in model axes F = (-w, v, u), M = (-thetaz,
  // -theta1, theta2) at (Y, Z) = (y, x). Their resultant about the origin is
  // the cap load, all six components.
  double R[6] = {};
  for (int k = 0; k < nclod; ++k) {
    const std::vector<double> v = numbers(pdt[std::size_t(3 + nelem + npoin + 1 + k)]);
    ASSERT_EQ(v.size(), 8u);
    EXPECT_LE(std::hypot(v[0], v[1]), 0.45 * 3.6 + 1e-12) << k;
    add_about_origin(v[1], v[0], {-v[4], v[3], v[2]}, {-v[7], -v[5], v[6]}, R);
  }
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(R[i], CAP_LOADS[i], 1e-9 * CAP_LOADS[0]) << i;
  for (int g = 0; g < 4; ++g)
    EXPECT_EQ(numbers(pdt[std::size_t(3 + nelem + npoin + 1 + nclod + g)]),
              (std::vector<double>{HEAD[g][1], HEAD[g][0]}));

  // Run 2: the generated model under the analysis deck's name, as it stands.
  std::filesystem::copy_file(dir_ / "plate" / "plate_cap_generate.pdt", dir_ / "plate" / "plate_cap_analyse.pdt");
  ASSERT_EQ(run("plate_cap_analyse.inp"), 0) << read_file(dir_ / "runner.out");
  EXPECT_EQ(lines("plate_cap_analyse.sta").back(), "    1 ANALYSIS COMPLETED");
  // The step data file: two steps of 0.5, all nodes, and its closing line.
  const std::vector<std::string> pst = lines("plate_cap_analyse.pst");
  ASSERT_FALSE(pst.empty());
  EXPECT_EQ(pst.front(), "STEP_DATA");
  EXPECT_EQ(pst.back(), "END_STEP_DATA");
  EXPECT_EQ(pst.size(), std::size_t(3 + 2 * (1 + npoin) + 1));
  EXPECT_EQ(std::count(pst.begin(), pst.end(), "STEP       2"), 1);
  // The pile-head forces of the last step balance the cap loads.
  expect_pile_forces_balance(lines("plate_cap_analyse.pls"));
  // The reports get the heading of the plate road once, the plot file the
  // two lines: the case's estimation option and NPILE, 1, the unit system.
  for (const char* rep : {"plate_cap_analyse.res", "plate_cap_analyse.sum"}) {
    const std::vector<std::string> v = lines(rep);
    const auto t = std::find(v.begin(), v.end(), "     * TABLE I *   COMPUTATION ON INDIVIDUAL PILE");
    ASSERT_NE(t, v.end()) << rep;
    EXPECT_EQ(*(t - 5), "                 *****     COMPUTATION RESULTS     *****") << rep;
    EXPECT_EQ(std::count(v.begin(), v.end(), *t), 1) << rep;
  }
  const std::vector<std::string> plt = lines("plate_cap_analyse.plt");
  ASSERT_EQ(plt.size(), gen_plt.size() + 2);
  EXPECT_EQ(numbers(plt[plt.size() - 2]), std::vector<double>{0.0});
  EXPECT_EQ(numbers(plt.back()), (std::vector<double>{4.0, 1.0, 2.0}));
}

// The same cap made thin (0.4 m and 0.2 m), its piles still inside
// elements (the heads lie between the nodes of the generated mesh): the
// analysis reaches the end of its time line in its two steps, with no
// halving, and the pile-head forces balance the cap loads.
TEST_F(plate_examples, ThinCapsWithPilesInsideElementsConverge) {
  std::vector<std::string> pdt;
  std::vector<double> ctl;
  generate(pdt, ctl);
  if (HasFatalFailure()) return;
  const std::size_t material = 3 + std::size_t(ctl[1]) + std::size_t(ctl[0]);  // no restrained nodes
  ASSERT_EQ(numbers(pdt[material]).size(), 4u);
  for (const char* t : {"0.4", "0.2"}) {
    SCOPED_TRACE(t);
    std::vector<std::string> thin = pdt;
    const std::vector<double> m = numbers(pdt[material]);
    std::ostringstream rec;
    rec.precision(17);
    rec << m[0] << " " << m[1] << " " << m[2] << " " << t;
    thin[material] = rec.str();
    write_pdt(thin);
    ASSERT_EQ(run("plate_cap_analyse.inp"), 0) << read_file(dir_ / "runner.out");
    EXPECT_EQ(lines("plate_cap_analyse.sta").back(), "    1 ANALYSIS COMPLETED");
    EXPECT_EQ(attempts(), 2);
    const std::vector<std::string> pst = lines("plate_cap_analyse.pst");
    EXPECT_EQ(std::count(pst.begin(), pst.end(), "STEP       2"), 1);
    EXPECT_EQ(pst.back(), "END_STEP_DATA");
    expect_pile_forces_balance(lines("plate_cap_analyse.pls"));
  }
}

// README, the plate model: the head moments of the example's 5 by 4 mesh,
// whose pile heads lie inside elements, against those of a 50 by 24 mesh
// with the heads on nodes, for a cap 0.3 m thick, as the README quotes them.
TEST_F(plate_examples, HeadMomentsOfTwoMeshesAreThoseTheReadmeQuotes) {
  std::vector<std::vector<double>> moments[2];  // per mesh: per pile (about Y, about Z)
  const char* meshes[2] = {"0.0 0.0 5 4 3.0E7 0.2\n", "0.0 0.0 50 24 3.0E7 0.2\n"};
  for (int m = 0; m < 2; ++m) {
    SCOPED_TRACE(meshes[m]);
    for (const char* deck : {"plate_cap_generate.inp", "plate_cap_analyse.inp"})
      edit(deck, {{"\n5.0 3.6 1.2 0.0 0.0 0\n", "\n5.0 3.6 0.3 0.0 0.0 0\n"},
                  {"\n0.0 0.0 5 4 3.0E7 0.2\n", std::string("\n") + meshes[m]}});
    ASSERT_EQ(run_as_is("plate_cap_generate.inp"), 0) << read_file(dir_ / "runner.out");
    std::filesystem::copy_file(dir_ / "plate" / "plate_cap_generate.pdt", dir_ / "plate" / "plate_cap_analyse.pdt",
                               std::filesystem::copy_options::overwrite_existing);
    ASSERT_EQ(run_as_is("plate_cap_analyse.inp"), 0) << read_file(dir_ / "runner.out");
    const std::vector<std::string> pls = lines("plate_cap_analyse.pls");
    expect_pile_forces_balance(pls);
    for (const std::vector<double>& v : last_pile_forces(pls)) moments[m].push_back({v[6], v[7]});
  }
  ASSERT_EQ(moments[0].size(), 4u);
  ASSERT_EQ(moments[1].size(), 4u);
  const auto above = [](double coarse, double fine) { return 100.0 * (std::fabs(coarse) / std::fabs(fine) - 1.0); };
  const auto pct = [](double x) { return std::to_string(static_cast<long>(std::lround(x))); };
  double zlo = 1e9, zhi = -1e9, ylo = 1e9, yhi = -1e9;
  std::string by_pile;
  for (std::size_t g = 0; g < 4; ++g) {
    const std::vector<double>& c = moments[0][g];
    const std::vector<double>& f = moments[1][g];
    const double y = above(c[0], f[0]), z = above(c[1], f[1]);
    const double r = 100.0 * (std::hypot(c[0], c[1]) / std::hypot(f[0], f[1]) - 1.0);
    EXPECT_GE(r, 33.0) << g + 1;  // the resultants lie in the README's range
    EXPECT_LE(r, 69.5) << g + 1;
    zlo = std::min(zlo, z), zhi = std::max(zhi, z), ylo = std::min(ylo, y), yhi = std::max(yhi, y);
    by_pile += (g > 0 ? ", pile " : "pile ") + std::to_string(g + 1) + " +" + pct(y) + " %";
  }
  std::string readme;
  for (char ch : read_file(std::string(KARVO_SOURCE_DIR) + "/README.md")) readme += ch == '\n' ? ' ' : ch;
  const std::string said = "at 0.3 m the moments about Z are " + pct(zlo) + " to " + pct(zhi) +
                           " % above those of the fine mesh, those about Y " + pct(ylo) + " to " + pct(yhi) +
                           " % (" + by_pile + ")";
  EXPECT_NE(readme.find(said), std::string::npos) << "write in the README: " << said;
}

// The same plate stepped by 1.0, 0.5 and 0.01. Each step is solved at the
// full load of its time from the last accepted state, so the answer at the
// end of the time line cannot depend on the steps taken: the steps of 0.01
// pass, near a tenth of the load, a state where a lateral pile solution
// changes its pass count and the Newton corrections cycle at the floor of
// the pile evaluation; that floor is accepted, and every step of every time
// line converges without a halving. The last step of each converges by the
// plain test (correction within 1.0E-4 of the movement), so the pile-head
// forces agree within 1.0E-4 of each pile's resultant force and moment, and
// each set balances the cap loads.
TEST_F(plate_examples, PileForcesDoNotDependOnTheStepSize) {
  std::vector<std::string> pdt;
  std::vector<double> ctl;
  generate(pdt, ctl);
  if (HasFatalFailure()) return;
  ASSERT_EQ(numbers(pdt[2]).size(), 6u);  // DT TINI TEND DTMIN MAXITER TOL
  const struct {
    const char* line;
    long steps;
  } cases[] = {{"1.0 0.0 1.0 1.0E-4 100 1.0E-5", 1}, {"0.5 0.0 1.0 1.0E-4 100 1.0E-5", 2},
               {"0.01 0.0 1.0 1.0E-4 100 1.0E-5", 100}};
  std::vector<std::vector<double>> first;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    std::vector<std::string> timed = pdt;
    timed[2] = c.line;
    write_pdt(timed);
    ASSERT_EQ(run("plate_cap_analyse.inp"), 0) << read_file(dir_ / "runner.out");
    EXPECT_EQ(lines("plate_cap_analyse.sta").back(), "    1 ANALYSIS COMPLETED");
    EXPECT_EQ(attempts(), c.steps);  // one attempt per step: no halving
    const std::vector<std::string> pls = lines("plate_cap_analyse.pls");
    expect_pile_forces_balance(pls);
    const std::vector<std::vector<double>> rows = last_pile_forces(pls);
    ASSERT_EQ(rows.size(), 4u);
    if (first.empty()) {
      first = rows;
      continue;
    }
    for (std::size_t g = 0; g < 4; ++g) {
      const std::vector<double>& a = first[g];
      const double f = std::hypot(a[2], a[3], a[4]), m = std::hypot(a[5], a[6], a[7]);
      for (std::size_t i = 2; i < 8; ++i) EXPECT_NEAR(rows[g][i], a[i], 1e-4 * (i < 5 ? f : m)) << g << " " << i;
    }
  }
}

// The example at a tenth of its load (the case's scale factor 0.1) stepped by
// 0.1 and 0.5. At a tenth of the load the lateral head deflections are a few
// hundred times the pile closure, the pile forces jump by percents where a
// lateral solution closes a pass sooner or later, and the plate's Newton
// corrections cycle between two states that each leave percents of the
// lateral loads unbalanced. The stepping closes the pile solutions tighter
// on that stall, and every time line completes. Hand equilibrium of the
// reported state: the pile-head forces of the listing, carried to the cap
// origin, balance each component of the cap load within 1.0E-3 of that
// component itself (not of the vertical load, which is fifteen to thirty
// times the others).
TEST_F(plate_examples, PlateAtATenthOfItsLoadBalancesEveryComponent) {
  const std::vector<std::pair<std::string, std::string>> tenth = {{"\n2 5 1.0 0 ", "\n2 5 0.1 0 "}};
  edit("plate_cap_generate.inp", tenth);
  ASSERT_EQ(run_as_is("plate_cap_generate.inp"), 0) << read_file(dir_ / "runner.out");
  std::vector<std::string> pdt = lines("plate_cap_generate.pdt");
  ASSERT_GE(pdt.size(), 3u);
  edit("plate_cap_analyse.inp", tenth);
  for (const char* time_line : {"0.1 0.0 1.0 1.0E-4 100 1.0E-5", "0.5 0.0 1.0 1.0E-4 100 1.0E-5"}) {
    SCOPED_TRACE(time_line);
    pdt[2] = time_line;
    write_pdt(pdt);
    ASSERT_EQ(run_as_is("plate_cap_analyse.inp"), 0) << read_file(dir_ / "runner.out");
    EXPECT_EQ(lines("plate_cap_analyse.sta").back(), "    1 ANALYSIS COMPLETED");
    EXPECT_EQ(lines("plate_cap_analyse.pst").back(), "END_STEP_DATA");
    const std::vector<std::vector<double>> rows = last_pile_forces(lines("plate_cap_analyse.pls"));
    ASSERT_EQ(rows.size(), 4u);
    double S[6] = {};
    for (int g = 1; g <= 4; ++g) {
      const std::vector<double>& v = rows[std::size_t(g - 1)];
      add_about_origin(HEAD[g - 1][0], HEAD[g - 1][1], {v[2], v[3], v[4]}, {v[5], v[6], v[7]}, S);
    }
    for (int i = 0; i < 6; ++i)
      EXPECT_NEAR(S[i] + 0.1 * CAP_LOADS[i], 0.0, 1e-3 * 0.1 * std::fabs(CAP_LOADS[i])) << i;
  }
}

// Ten times the example's load in steps of 0.05 (the minimum step): the
// piles pass their capacity after some steps, carry nothing more, and the
// plate left without support gives a zero pivot. That fails the iteration
// like any other failure; the increment cannot be halved below its minimum,
// and the analysis ends with the partial solution of its last accepted step
// (never with the accepted steps lost): the fraction of the load reached is
// 0.05 times the steps accepted, and the pile-head forces of the last step
// balance that fraction of the cap loads.
TEST_F(plate_examples, PilesPastTheirCapacityKeepTheAcceptedSteps) {
  const std::vector<std::pair<std::string, std::string>> tenfold = {
      {"\n1.0E-5 1.0E-5 0.5 0.05\n", "\n1.0E-5 1.0E-5 0.05 0.05\n"},
      {"\n3000.0 200.0 400.0 120.0 -250.0 90.0 ", "\n30000.0 2000.0 4000.0 1200.0 -2500.0 900.0 "}};
  edit("plate_cap_generate.inp", tenfold);
  ASSERT_EQ(run_as_is("plate_cap_generate.inp"), 0) << read_file(dir_ / "runner.out");
  edit("plate_cap_analyse.inp", tenfold);
  std::filesystem::copy_file(dir_ / "plate" / "plate_cap_generate.pdt", dir_ / "plate" / "plate_cap_analyse.pdt");
  const int st = run_as_is("plate_cap_analyse.inp");
  EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 3) << st << "\n" << read_file(dir_ / "runner.out");
  const std::vector<std::string> pst = lines("plate_cap_analyse.pst");
  ASSERT_FALSE(pst.empty());
  EXPECT_EQ(pst.back(), "END_STEP_DATA");
  const auto accepted = std::count_if(pst.begin(), pst.end(), [](const std::string& l) { return l.rfind("STEP ", 0) == 0; });
  ASSERT_GE(accepted, 1);
  ASSERT_LT(accepted, 20);
  const double fraction = 0.05 * static_cast<double>(accepted);
  char want[80];
  std::snprintf(want, sizeof want, "    2 SOLUTION AT %8.2f %% OF THE TOTAL LOAD", 100.0 * fraction);
  EXPECT_EQ(lines("plate_cap_analyse.sta").back(), want);
  const std::vector<std::string> prog = lines("plate_cap_analyse.ppg");
  EXPECT_NE(std::find(prog.begin(), prog.end(), " ZERO PIVOT IN THE PLATE EQUATIONS, ITERATION FAILED"), prog.end());
  EXPECT_EQ(prog.back(), "error, REQUIRED INCREMENT LESS THAN MINIMUM SPECIFIED");
  expect_pile_forces_balance(lines("plate_cap_analyse.pls"), 10.0 * fraction);
}

// Hostile plate set-ups, each refused when it is read, with its reason,
// instead of a run without end or a load lost in silence: time lines that
// imply endless steps (a step of 1.0E-300; times of -1.0E308 to 1.0E308), a
// concentrated load at x = 1.0E308, and a generated mesh of 1000 x 1000
// elements, more than the analysis takes.
TEST_F(plate_examples, HostilePlateSetUpsAreRefusedWhenRead) {
  std::vector<std::string> pdt;
  std::vector<double> ctl;
  generate(pdt, ctl);
  if (HasFatalFailure()) return;
  const std::size_t first_load = 3 + std::size_t(ctl[1]) + std::size_t(ctl[0]) + 1;
  ASSERT_EQ(numbers(pdt[first_load]).size(), 8u);
  std::string load = pdt[first_load];  // x, y, six values, 25 columns each
  load.replace(0, 25, std::string(18, ' ') + "1.0E308");
  ASSERT_EQ(numbers(load).size(), 8u);
  ASSERT_EQ(numbers(load)[0], 1.0E308);
  const struct {
    const char* what;
    std::size_t line;  // of the plate data file
    std::string text;
    int status;
    const char* listing;  // a text of the plate listing
  } cases[] = {
      {"step of 1.0E-300", 2, "1.0E-300 0.0 1.0 1.0E-300 100 1.0E-5", ST_PLATE_TIME,
       "(TEND - TINI) / DT AND (TEND - TINI) / DTMIN MUST NOT EXCEED 100000 STEPS"},
      {"times of -1.0E308 to 1.0E308", 2, "0.5 -1.0E308 1.0E308 0.05 100 1.0E-5", ST_PLATE_TIME,
       "ITS TIMES AND INCREMENTS MUST BE FINITE AND AT MOST 1.0E+06 IN SIZE"},
      {"load at x = 1.0E308", first_load, load, ST_PLATE_DATA, "LIES IN NO ELEMENT OF THE PLATE"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> bad = pdt;
    bad[c.line] = c.text;
    write_pdt(bad);
    const int st = run("plate_cap_analyse.inp");
    EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 3) << st << "\n" << read_file(dir_ / "runner.out");
    EXPECT_EQ(lines("plate_cap_analyse.sta").back(), "  " + std::to_string(c.status) + " PLATE ANALYSIS FAILED");
    const std::vector<std::string> pls = lines("plate_cap_analyse.pls");
    EXPECT_TRUE(std::any_of(pls.begin(), pls.end(),
                            [&](const std::string& l) { return l.find(c.listing) != std::string::npos; }));
    for (const std::string& l : lines("plate_cap_analyse.pst")) EXPECT_NE(l, "END_STEP_DATA");  // no step ran
  }
  // The mesh: the input data file is refused as it is read, with the fatal
  // block naming the record; nothing is generated.
  std::filesystem::remove(dir_ / "plate" / "plate_cap_generate.pdt");
  edit("plate_cap_generate.inp", {{"\n0.0 0.0 5 4 3.0E7 0.2\n", "\n0.0 0.0 1000 1000 3.0E7 0.2\n"}});
  const int st = run_as_is("plate_cap_generate.inp");
  EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 1) << st << "\n" << read_file(dir_ / "runner.out");
  const std::string log = read_file(dir_ / "plate" / "plate_cap_generate.run");
  EXPECT_NE(log.find("     **** FATAL ERROR ****"), std::string::npos) << log;
  EXPECT_NE(log.find("THE PLATE MESH MAY HAVE AT MOST 20000 ELEMENTS AND 100000 NODES"), std::string::npos) << log;
  EXPECT_NE(log.find("     OFFENDING TEXT: 1000 X 1000"), std::string::npos) << log;
  EXPECT_FALSE(std::filesystem::exists(dir_ / "plate" / "plate_cap_generate.pdt"));
}

// The analysis deck run without a plate data file: the plate analysis fails
// with its line in the status file and the warning in the results, and the
// run itself goes on and completes; the runner names the case (exit code 3).
TEST_F(plate_examples, FailedPlateAnalysisLeavesTheRunGoingOn) {
  const int st = run("plate_cap_analyse.inp");
  EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 3) << st << "\n" << read_file(dir_ / "runner.out");
  const std::string code = std::to_string(ST_PLATE_FILE);
  EXPECT_NE(read_file(dir_ / "runner.err").find("karvo: load case 1: " + code + " PLATE ANALYSIS FAILED\n"),
            std::string::npos)
      << read_file(dir_ / "runner.err");
  EXPECT_EQ(lines("plate_cap_analyse.sta").back(), "  " + code + " PLATE ANALYSIS FAILED");
  const std::vector<std::string> res = lines("plate_cap_analyse.res");
  const std::string warning = "     ** WARNING **  THE PLATE ANALYSIS OF THE CAP FAILED WITH STATUS  " + code;
  EXPECT_EQ(std::count(res.begin(), res.end(), warning), 1);
  const std::vector<std::string> log = lines("plate_cap_analyse.run");
  EXPECT_NE(std::find(log.begin(), log.end(), "     THE PLATE DATA FILE DOES NOT EXIST:"), log.end());
  EXPECT_EQ(std::count(log.begin(), log.end(), "     ANALYSIS COMPLETED"), 1);
}

// The case's thread request holds on the plate road as on the rigid cap's:
// the pile points of the plate are solved by the requested number of
// threads, capped by the processors and by the 4 pile points, and the
// runtime log reports that count for the case and for the run. The plate
// listing and the step data file are the same, digit for digit, for every
// thread count.
TEST_F(plate_examples, CaseThreadRequestHoldsForThePlateCap) {
  ASSERT_EQ(run("plate_cap_generate.inp"), 0) << read_file(dir_ / "runner.out");
  // The generated plate under the name of the deck below.
  std::filesystem::copy_file(dir_ / "plate" / "plate_cap_generate.pdt", dir_ / "plate" / "threads.pdt");
  // The requested thread count is the third integer of the case's controls.
  const std::string deck = read_file(std::string(KARVO_SOURCE_DIR) + "/examples/plate_cap_analyse.inp");
  const std::string ctl = "\n0 0 0 1 1 100 100\n";
  const std::size_t at = deck.find(ctl);
  ASSERT_NE(at, std::string::npos);
  const int procs = omp_get_num_procs();
  std::string pls1, pst1;
  for (int request : {1, 2, 3}) {
    SCOPED_TRACE(request);
    std::string d = deck;
    d.replace(at, ctl.size(), "\n0 0 " + std::to_string(request) + " 1 1 100 100\n");
    test::write_file(dir_ / "threads.inp", d);
    const std::string cmd = test::runner_env() + KARVO_RUNNER + " threads.inp --out plate > runner.out 2> runner.err";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << read_file(dir_ / "runner.out");
    EXPECT_EQ(lines("threads.sta").back(), "    1 ANALYSIS COMPLETED");
    const std::string used = std::to_string(std::min({procs, request, 4}));
    int reported = 0;
    for (const std::string& s : lines("threads.run"))
      if (s.rfind("     Number Processors :", 0) == 0) {
        ++reported;
        EXPECT_EQ(s.substr(0, 28), "     Number Processors :  " + used + "/") << s;
      }
    EXPECT_EQ(reported, 2);  // the case and the run
    const std::string pls = read_file(dir_ / "plate" / "threads.pls"), pst = read_file(dir_ / "plate" / "threads.pst");
    EXPECT_NE(pls.find("PILE-HEAD FORCES ON THE CAP"), std::string::npos);
    if (request == 1) {
      pls1 = pls;
      pst1 = pst;
    } else {
      EXPECT_EQ(pls, pls1);
      EXPECT_EQ(pst, pst1);
    }
  }
}

}  // namespace
}  // namespace karvo
