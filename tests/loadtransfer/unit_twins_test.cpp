// One physical foundation written in SI and in English units gives one
// answer. Each twin deck of tests/decks/twins is an SI deck whose values are
// tagged with their kind ({L 4.0} a large length in metres, {F 3000.0} a force
// in kN, ...); the test writes it once in SI and once converted to English,
// runs both, converts the English cap and pile-top results back to SI and
// compares them, per kind, relative to the largest value of that kind:
// translations, rotations and pile forces to 1e-4, pile moments to 1e-3.
// Decks with driven piles in sand carry the one rounded constant of the sand
// t-z curve that the design gives per unit system (20.88 psf per kPa in SI
// against 144 psf per psi in English, 2.6e-4 of the curve's flexibility);
// their bounds say how far that rule may move the answer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "control/line_numbers.h"
#include "runctl/rundir.h"
#include "runner_env.h"

namespace karvo {
namespace {

using test::numbers;
using test::read_file;
using test::read_lines;

constexpr double M_PER_FT = 0.3048, M_PER_IN = 0.0254;
constexpr double KN_PER_LB = 4.4482216152605e-3;
constexpr double KPA_PER_PSI = KN_PER_LB / (M_PER_IN * M_PER_IN);

// SI value of one unit of the English value of each tag.
double si_per_english(char tag) {
  switch (tag) {
    case 'L': return M_PER_FT;                          // large length, ft
    case 'S': return 25.4;                              // section length, in (deck in mm)
    case 'A': return 25.4 * 25.4;                       // section area, in2 (mm2)
    case 'I': return 25.4 * 25.4 * 25.4 * 25.4;         // second moment, in4 (mm4)
    case 'E': return KPA_PER_PSI;                       // modulus, strength, psi
    case 'F': return KN_PER_LB;                         // force, lb
    case 'M': return KN_PER_LB * M_PER_IN;              // moment, lb-in
    case 'D': return M_PER_IN;                          // displacement, tolerance, in
    case 'G': return KN_PER_LB / (M_PER_FT * M_PER_FT * M_PER_FT);  // unit weight, pcf
    case 'C': return KN_PER_LB / (M_PER_FT * M_PER_FT);  // soil stress, psf
    case 'K': return KN_PER_LB / (M_PER_IN * M_PER_IN * M_PER_IN);  // subgrade modulus, pci
    case 'B': return KN_PER_LB * M_PER_IN * M_PER_IN;   // EI, lb-in2
    default: return 0.0;
  }
}

// The power of the size that each tag's value goes with in a model s times
// the size of the template's (similitude with the soil's strength kept):
// lengths and displacements s, areas and forces s^2, moments s^3, second
// moments and EI s^4, unit weights and subgrade moduli 1/s. The soil's curves
// then draw p / s against y / s alike, and every load of the foundation,
// its buckling loads too, goes with s^2.
int size_power(char tag) {
  switch (tag) {
    case 'L': case 'S': case 'D': return 1;
    case 'A': case 'F': return 2;
    case 'M': return 3;
    case 'I': case 'B': return 4;
    case 'G': case 'K': return -1;
    default: return 0;  // moduli, strengths, soil stresses
  }
}

// The twin template written in SI (english false) or converted to English,
// for the foundation at size times the template's.
std::string write_deck(const std::string& tpl, bool english, double size = 1.0) {
  static const std::regex tag(R"(\{U\}|\{([A-Z]) ([-+0-9.eE]+)\})");
  std::string out;
  auto pos = tpl.cbegin();
  for (std::sregex_iterator it(tpl.begin(), tpl.end(), tag), end; it != end; ++it) {
    const std::smatch& m = *it;
    out.append(pos, m[0].first);
    if (m[0] == "{U}") {
      out += english ? "1" : "2";
    } else if (!english && size == 1.0) {
      out += m[2].str();
    } else {
      const char t = m[1].str()[0];
      char buf[40];
      std::snprintf(buf, sizeof buf, "%.10E",
                    std::stod(m[2].str()) * std::pow(size, size_power(t)) / (english ? si_per_english(t) : 1.0));
      out += buf;
    }
    pos = m[0].second;
  }
  out.append(pos, tpl.cend());
  return out;
}

// Cap displacement and pile-top displacements and forces of a results data
// file, in SI: each English translation, force and moment converted back.
struct answer {
  std::vector<double> T, R, F, M;  // translations, rotations, pile forces, pile moments
};

answer read_answer(const std::vector<std::string>& dat, int ndim, bool english) {
  const int nt = ndim == 2 ? 2 : 3, n6 = ndim == 2 ? 3 : 6;
  const double len = english ? M_PER_IN : 1.0, frc = english ? KN_PER_LB : 1.0;
  answer a;
  auto displacements = [&](const std::vector<double>& v) {
    for (int k = 0; k < n6; ++k) (k < nt ? a.T : a.R).push_back(k < nt ? v[k] * len : v[k]);
  };
  for (std::size_t i = 0; i + 1 < dat.size(); ++i) {
    if (dat[i].find("* DISPLACEMENT OF PILE CAP AT ORIGIN") != std::string::npos) {
      const std::vector<double> v = numbers(dat[i + 1]);
      if (static_cast<int>(v.size()) >= n6) displacements(v);
    } else if (dat[i].find("PILE TOP DISP. AND REACT. GLOBAL") != std::string::npos) {
      const std::vector<double> v = numbers(dat[i + 1]);
      if (static_cast<int>(v.size()) < 2 * n6) continue;
      displacements(v);
      for (int k = 0; k < n6; ++k)
        (k < nt ? a.F : a.M).push_back(k < nt ? v[n6 + k] * frc : v[n6 + k] * frc * len);
    }
  }
  return a;
}

// Largest difference of two lists relative to the largest magnitude of both.
double relative_difference(const std::vector<double>& a, const std::vector<double>& b) {
  double scale = 0.0, diff = 0.0;
  for (std::size_t k = 0; k < a.size() && k < b.size(); ++k) {
    scale = std::max({scale, std::fabs(a[k]), std::fabs(b[k])});
    diff = std::max(diff, std::fabs(a[k] - b[k]));
  }
  return scale > 0.0 ? diff / scale : diff;
}

struct twin_case {
  const char* name;  // template tests/decks/twins/<name>.twin
  int ndim;
  double bound;         // translations, rotations and pile forces
  double bound_moment;  // pile moments
};

// Plane abutment (the two-dimensional example, driven piles in soft clay
// over sand) under its service load and pushed over by factors of it, a
// rigid cap of four piles on soft clay over sand, on soft clay alone and on
// sand alone. The sand t-z rule moves the plane example by up to 4.8e-4 (cap
// rotation) and the four piles on sand by 1e-4 (settlement). The plane
// abutment on soft clay over stiff clay with the boundary at 4 m, on a node
// of its 0.25-m increments (13.123359580 ft in English, where the node's
// sum of increments falls on the other side of it by round-off): the node
// lies on the boundary in both systems, and the twins agree to round-off.
const twin_case CASES[] = {
    {"layer_boundary_on_node", 2, 1.0e-6, 1.0e-6},
    {"plane_abutment", 2, 1.0e-3, 1.0e-3},
    {"plane_pushover", 2, 1.0e-3, 1.0e-3},
    {"cap4_clay_sand", 3, 1.0e-4, 1.0e-3},
    {"cap4_soft_clay", 3, 1.0e-4, 1.0e-3},
    {"cap4_sand", 3, 2.0e-4, 1.0e-3},
};

class unit_twins : public test::run_dir, public ::testing::WithParamInterface<twin_case> {
 protected:
  answer run(const std::string& name, const std::string& deck, int ndim, bool english) {
    test::write_file(dir_ / (name + ".inp"), deck);
    const std::string cmd =
        test::runner_env() + KARVO_RUNNER + " " + name + ".inp > " + name + ".out 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << read_file(dir_ / (name + ".run"));
    const std::string sta = read_file(dir_ / (name + ".sta"));
    EXPECT_NE(sta.find("1 ANALYSIS COMPLETED"), std::string::npos) << name << "\n" << sta;
    return read_answer(read_lines(dir_ / (name + ".dat")), ndim, english);
  }
};

TEST_P(unit_twins, OneFoundationGivesOneAnswerInSIAndEnglish) {
  const twin_case& c = GetParam();
  const std::string tpl =
      read_file(std::string(KARVO_SOURCE_DIR) + "/tests/decks/twins/" + c.name + ".twin");
  ASSERT_FALSE(tpl.empty()) << c.name;
  const answer si = run("si", write_deck(tpl, false), c.ndim, false);
  const answer en = run("en", write_deck(tpl, true), c.ndim, true);
  ASSERT_FALSE(si.T.empty());
  ASSERT_EQ(si.T.size(), en.T.size());
  ASSERT_EQ(si.F.size(), en.F.size());
  ASSERT_EQ(si.M.size(), en.M.size());
  // The loads are carried: a pile force of the size of the deck's loads.
  EXPECT_GT(*std::max_element(si.F.begin(), si.F.end()), 10.0);
  EXPECT_LE(relative_difference(si.T, en.T), c.bound) << c.name << ": translations";
  EXPECT_LE(relative_difference(si.R, en.R), c.bound) << c.name << ": rotations";
  EXPECT_LE(relative_difference(si.F, en.F), c.bound) << c.name << ": pile forces";
  EXPECT_LE(relative_difference(si.M, en.M), c.bound_moment) << c.name << ": pile moments";
}

INSTANTIATE_TEST_SUITE_P(Twins, unit_twins, ::testing::ValuesIn(CASES),
                         [](const ::testing::TestParamInfo<twin_case>& i) {
                           return std::string(i.param.name);
                         });

// Slender pipes standing 8 m free above soft clay under a vertical load
// alone: the pinned pair of the plane model, the fixed square group and a
// lone column fixed to the spatial cap (the decks of tests/decks/paths),
// written in SI and in English, at a hundredth of their size, full size and
// a hundred times it. Columns 8 m long held at the ground, swaying, put the
// bifurcation of the pair and the group near 49-51 % of the load; the lone
// column, a cantilever, would buckle at pi^2 EI / 4L^2, 77 % of its load, on
// a rigid base, and sooner on the clay. Each ends at one fraction, within one
// smallest increment, in both systems and at every size, by one step and by
// tenths. The rules that read the cap at rest (its count over every freedom,
// soil without a finite slope at rest) take no absolute length, so none falls
// on another side of a threshold once the lengths are inches or the model is
// small: a section's 1 mm4 at a hundredth was once taken for a missing one.
class unit_twin_paths : public test::run_dir {
 protected:
  // The status line of the run's first case and its limit warnings.
  std::string run(const std::string& name, const std::string& deck, int& limits) {
    test::write_file(dir_ / (name + ".inp"), deck);
    const std::string cmd =
        test::runner_env() + KARVO_RUNNER + " " + name + ".inp > " + name + ".out 2>&1";
    (void)std::system(cmd.c_str());
    limits = 0;
    for (const std::string& l : read_lines(dir_ / (name + ".run")))
      limits += l.find("THE LOAD PATH REACHES A LIMIT: BETWEEN LOAD FRACTIONS") != std::string::npos;
    for (const std::string& l : read_lines(dir_ / (name + ".sta")))
      if (l.find("SOLUTION AT") != std::string::npos || l.find("ANALYSIS COMPLETED") != std::string::npos) return l;
    return "";
  }
};

TEST_F(unit_twin_paths, SwayBucklingEndsAtOneFractionInSIAndEnglishAtEverySize) {
  const struct {
    const char* name;
    double low, high;  // the band of the buckling, percent of the load
    bool same_step;    // the full-size twins end on the same step
  } columns[] = {{"sway_soft_clay_pinned_pair", 47.0, 51.0, true},
                 {"sway_soft_clay_square_group", 47.0, 51.0, true},
                 {"lone_column_soft_clay", 70.0, 77.0, false}};
  for (const auto& c : columns) {
    const std::string tpl = read_file(std::string(KARVO_SOURCE_DIR) + "/tests/decks/twins/" + c.name + ".twin");
    ASSERT_FALSE(tpl.empty()) << c.name;
    for (const char* first : {"1.0", "0.1"}) {
      double full = 0.0;  // where the full-size SI model ends
      for (const double size : {1.0, 0.01, 100.0}) {
        for (const bool english : {false, true}) {
          SCOPED_TRACE(std::string(c.name) + ", first increment " + first + ", size " + std::to_string(size) +
                       (english ? ", English" : ", SI"));
          std::string deck = write_deck(tpl, english, size);
          const std::string steps = " 1.0 0.001\n";
          const std::size_t at = deck.find(steps);
          ASSERT_NE(at, std::string::npos);
          deck.replace(at, steps.size(), std::string(" ") + first + " 0.001\n");
          int limits = 0;
          const std::string status = run(english ? "en" : "si", deck, limits);
          EXPECT_EQ(limits, 1);
          // "    2 SOLUTION AT    47.50 % OF THE TOTAL LOAD"
          double percent = 0.0;
          ASSERT_EQ(std::sscanf(status.c_str(), " 2 SOLUTION AT %lf", &percent), 1) << status;
          EXPECT_GT(percent, c.low);
          EXPECT_LT(percent, c.high);
          if (size == 1.0 && !english) full = percent;
          // Within the smallest increment, 0.001, of the full-size SI end (the
          // pair and the group at full size on the same step in both systems;
          // the lone column by tenths at 71.64 and 71.56 %).
          if (size == 1.0 && c.same_step) {
            EXPECT_EQ(percent, full);
          }
          EXPECT_NEAR(percent, full, 0.1);
        }
      }
    }
  }
}

// The English twin of the plane example is the deck a reviewer wrote by hand
// from the SI example: the conversion of the template reproduces its lines;
// the SI twins are the examples themselves.
TEST(UnitTwinDecks, TwinsAreTheExamplesAndTheHandConvertedEnglishDeck) {
  const std::string tpl =
      read_file(std::string(KARVO_SOURCE_DIR) + "/tests/decks/twins/plane_abutment.twin");
  const std::vector<std::string> en = test::lines_of(write_deck(tpl, true));
  ASSERT_GE(en.size(), 60u);
  EXPECT_EQ(en[3], "1 2 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 1 0 0 0 0 0 0");
  EXPECT_EQ(en[16], "6.7442682930E+05 1.0116402439E+05 -2.6552237374E+06 0.0 0.0 0.0 0.0 0.0 0.0");
  EXPECT_EQ(en[53], "3.8195282126E+01 4.1770868466E+02 0.0 0.0 0.0 0.02 0.5 0.0 0.0");
  EXPECT_EQ(en[58], "6.3658803543E+01 0.0 36.0 6.0048524175E+01 0.0 0.0 0.0 0.0 0.0");
  // The SI decks are the examples', value for value (below the plane
  // twin's title).
  const struct {
    const char *twin, *example;
    std::size_t from;
  } same[] = {{"plane_abutment", "group2d_si", 2}, {"plane_pushover", "group2d_pushover", 0}};
  for (const auto& c : same) {
    const std::vector<std::string> si = test::lines_of(write_deck(
        read_file(std::string(KARVO_SOURCE_DIR) + "/tests/decks/twins/" + c.twin + ".twin"), false));
    const std::vector<std::string> ex =
        read_lines(std::string(KARVO_SOURCE_DIR) + "/examples/" + c.example + ".inp");
    ASSERT_EQ(si.size(), ex.size()) << c.twin;
    for (std::size_t k = c.from; k < si.size(); ++k)
      EXPECT_EQ(si[k], ex[k]) << c.twin << " line " << k + 1;
  }
}

}  // namespace
}  // namespace karvo
