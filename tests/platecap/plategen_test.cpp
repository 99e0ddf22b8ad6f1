// The plate-cap branch and the plate model generator: the headings and plot
// lines of the analysis road, the generated mesh, loads that reproduce the
// six cap loads, and a generated model analysed as it stands.
#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/casestate.h"
#include "model/files.h"
#include "model/input.h"
#include "model/options.h"
#include "model/platedata.h"
#include "model/status.h"
#include "model/storage.h"
#include "platecap/plate_support.h"
#include "platecap/platecap.h"
#include "runctl/channels.h"
#include "runctl/runctl.h"

namespace karvo {
namespace {

using test::read_lines;

struct linear_piles : plate_pile_service {
  double k[6] = {2.0E5, 3.0E4, 4.0E4, 1.0E8, 2.0E8, 3.0E8};
  void forces(int, const double (&u)[6], double (&F)[6], int&, bool&) override {
    for (int i = 0; i < 6; ++i) F[i] = -k[i] * u[i];
  }
  void tangent(int, const double (&)[6], double (&K)[6][6], int&, bool&) override {
    for (int i = 0; i < 6; ++i)
      for (int j = 0; j < 6; ++j) K[i][j] = i == j ? -k[i] : 0.0;
  }
};

class plate_gen : public test::plate_dir {
 protected:
  void SetUp() override {
    plate_dir::SetUp();
    OPT.reset();
    INPUT.reset();
    CASEST.reset();
    int st = 0;
    FREEPIL(st);  // a test of another fixture may have left the tables allocated
    ALLOCPIL(st);
    ASSERT_EQ(st, ST_OK);
    FILES.FNINP = "deck.inp";
    const std::pair<int, const char*> run_files[] = {
        {LURUN, "deck.run"}, {LURES, "deck.res"}, {LUSUM, "deck.sum"}, {LUPLOT, "deck.plt"}, {LUSTAT, "deck.sta"}};
    for (const auto& [lu, name] : run_files) ASSERT_TRUE(chan_open(lu, name, open_kind::emptied));
    // A cap 120 long (Y) and 96 wide (Z), 36 thick, its mesh shifted by 6
    // along Y and 4 along Z, on four piles.
    input_tables& in = INPUT;
    in.CAPLEN = 120.0;
    in.CAPWRD = 96.0;
    in.CAPWID = std::hypot(120.0, 96.0);  // the effective width of a 3-D model
    in.CAPTHK = 36.0;
    in.PLNX = 4;
    in.PLNY = 2;
    in.PLX0 = 6.0;
    in.PLY0 = -4.0;
    in.PLE = 3.0E6;
    in.PLNU = 0.2;
    OPT.NPLATE = 2;
    OPT.NPILE = 4;
    OPT.IUNITS = 1;
    CASEST.DTINI = 0.5;
    CASEST.DTMINC = 0.01;
    CASEST.MAXCAP = 10;
    CASEST.TOLCAP = 1.0E-5;
    const double yz[4][2] = {{-40.0, -30.0}, {40.0, -30.0}, {40.0, 30.0}, {-40.0, 30.0}};
    for (int g = 1; g <= 4; ++g) {
      WORK.YCOOR(g) = yz[g - 1][0];
      WORK.ZCOOR(g) = yz[g - 1][1];
      WORK.BETA(g) = std::acos(-1.0) / 2.0;
      WORK.ICONZ(g) = g == 1 ? 1 : 2;
    }
  }
  void TearDown() override {
    int st = 0;
    FREEPIL(st);
    OPT.reset();
    INPUT.reset();
    CASEST.reset();
    plate_dir::TearDown();
  }
  std::vector<std::string> file(const char* name) {
    chan_close_all();
    return read_lines(dir_ / name);
  }
  static std::vector<double> numbers(const std::string& s) {
    std::istringstream in(s);
    std::vector<double> v;
    double x = 0.0;
    while (in >> x) v.push_back(x);
    return v;
  }
  const double P[6] = {-1.0E4, 500.0, -800.0, 3.0E4, 2.0E5, -1.5E5};
};

// The generated point loads, read back in the axes of the pile group model
// (F_g = T' F_p, position (Y, Z) = (y, x) of the plate), have the resultant
// P about the cap origin, torsion included, and lie at most 0.45 of the
// smaller plan dimension from the cap's centre (6, 4).
TEST_F(plate_gen, GeneratedLoadsReproduceTheSixCapLoads) {
  CASEST.DTMINC = 2.0E-5;  // four decimals would make it 0, a time line the analysis refuses
  ASSERT_EQ(CAPPLATE(P), ST_OK);
  // No heading, no plot line, no analysis on this road.
  EXPECT_TRUE(file("deck.plt").empty());
  EXPECT_TRUE(file("deck.res").empty());
  EXPECT_TRUE(file("deck.sta").empty());
  // The plate file list: keyword, data, listing, step and progress file,
  // each record 75 characters.
  const std::vector<std::string> list = file("kslab.dat");
  ASSERT_EQ(list.size(), 5u);
  const char* ext[5] = {".pky", ".pdt", ".pls", ".pst", ".ppg"};
  for (int r = 0; r < 5; ++r) EXPECT_EQ(list[static_cast<std::size_t>(r)], "deck" + std::string(ext[r]) + std::string(67, ' '));
  const std::vector<std::string> d = file("deck.pdt");
  const std::vector<double> ctl = numbers(d[1]);
  ASSERT_EQ(ctl.size(), 16u);
  const int npoin = static_cast<int>(ctl[0]), nelem = static_cast<int>(ctl[1]), nclod = static_cast<int>(ctl[10]);
  EXPECT_EQ(npoin, 9 * 3 + 2 * 5);
  EXPECT_EQ(nelem, 8);
  EXPECT_EQ(nclod, 9);
  EXPECT_EQ(ctl[14], 4.0);
  EXPECT_EQ(numbers(d[2]), (std::vector<double>{0.5, 0.0, 1.0, 2.0E-5, 10.0, 1.0E-5}));
  const std::vector<std::string> key = file("deck.pky");
  EXPECT_EQ(key[key.size() - 3], "    0.5000    0.0000    1.0000    0.0000        10  0.10000E-04");
  ASSERT_EQ(d.size(), static_cast<std::size_t>(3 + nelem + npoin + 1 + nclod + 4));
  double f[3] = {}, m[3] = {};
  for (int k = 0; k < nclod; ++k) {
    const std::vector<double> v = numbers(d[static_cast<std::size_t>(3 + nelem + npoin + 1 + k)]);
    ASSERT_EQ(v.size(), 8u);
    const double y = v[1], z = v[0];
    const double fg[3] = {-v[4], v[3], v[2]}, mg[3] = {-v[7], -v[5], v[6]};
    EXPECT_LE(std::hypot(y - 6.0, z - 4.0), 0.45 * 96.0 + 1.0E-9) << k;
    for (int i = 0; i < 3; ++i) f[i] += fg[i];
    m[0] += mg[0] + y * fg[2] - z * fg[1];
    m[1] += mg[1] + z * fg[0];
    m[2] += mg[2] - y * fg[0];
  }
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(f[i], P[i], 1.0E-9 * std::fabs(P[0])) << i;
    EXPECT_NEAR(m[i], P[i + 3], 1.0E-9 * std::fabs(P[4])) << i;
  }
  // Pile points at plate (x, y) = (Z, Y).
  const std::vector<double> pile = numbers(d[static_cast<std::size_t>(3 + nelem + npoin + 1 + nclod)]);
  EXPECT_EQ(pile, (std::vector<double>{-30.0, -40.0}));
}

// The mesh of one and of two elements, and the keyword file's lines.
TEST_F(plate_gen, MeshNumberingAndKeywordFile) {
  struct mesh {
    int nx;
    std::string element;  // data file record of the last element
    std::string node4;    // data file record of node 4: plate (x, y) = (Y, X)
  };
  INPUT.CAPLEN = 4.0;
  INPUT.CAPWRD = 2.0;
  INPUT.PLX0 = INPUT.PLY0 = 0.0;
  INPUT.PLNY = 1;
  OPT.NPILE = 1;
  const double no_torsion[6] = {1.0, 2.0, 3.0, 1.0E-10, 5.0, 6.0};
  const mesh cases[] = {{1, "       1       1       1       1       3       8       6       2       5       7       4",
                         "       4       4  0.00000000000000000E+00 -0.20000000000000000E+01"},
                        {2, "       2       2       1       3       5      13      11       4       8      12       7",
                         "       4       4  0.10000000000000000E+01  0.10000000000000000E+01"}};
  for (const mesh& c : cases) {
    INPUT.PLNX = c.nx;
    ASSERT_EQ(PLATEGEN(no_torsion), ST_OK);
    const std::vector<std::string> d = file("deck.pdt");
    const int nelem = c.nx, npoin = c.nx == 1 ? 8 : 13;
    EXPECT_EQ(d[static_cast<std::size_t>(2 + nelem)], c.element);
    EXPECT_EQ(d[static_cast<std::size_t>(2 + nelem + 4)], c.node4);
    EXPECT_EQ(numbers(d[1])[10], 1.0);  // |P(4)| of 1.0E-10 is no torsion
    const std::vector<std::string> k = file("deck.pky");
    EXPECT_EQ(k[0], " KARVO5_FC");
    EXPECT_EQ(k.back(), " END_DATA");
    if (c.nx == 1) {
      EXPECT_EQ(k[5], "*       1       1       1       3       8       6       2       5       7       4");
      EXPECT_EQ(k[8], "*       1      0.0000     -2.0000      1.0000");
      EXPECT_EQ(k[15], "*       8      0.0000      2.0000     -1.0000");
      // The pinned head of group 1 gives the flags 0; a vertical pile the directions 1, 0, 0.
      const std::string pile = "*  0.00000E+00 -0.40000E+02 -0.30000E+02  0.10000E+01  0.00000E+00  0.00000E+00"
                               "  0.00000E+00  0.00000E+00  0.00000E+00";
      bool found = false;
      for (const std::string& s : k) found = found || s == pile;
      EXPECT_TRUE(found);
    }
    (void)npoin;
  }
}

// The generated mesh has (2 nx + 1)(ny + 1) + ny (nx + 1) nodes: the 5 by 4
// mesh 11 x 5 + 6 x 4 = 79. The generator takes no mesh that the analysis
// would refuse (more than 20000 elements, or 1000 along a side): a refused
// mesh writes no plate data file and says why in the runtime file.
TEST_F(plate_gen, MeshBeyondTheLimitsOfTheAnalysisIsNotGenerated) {
  EXPECT_EQ(generated_plate_nodes(5, 4), 79);
  EXPECT_EQ(generated_plate_nodes(1, 1), 8);
  EXPECT_EQ(generated_plate_nodes(1000, 1000), 2001LL * 1001 + 1000LL * 1001);
  const struct {
    int nx, ny;
    bool fits;
  } cases[] = {{141, 141, true}, {142, 141, false}, {200, 100, true}, {200, 101, false}, {1000, 20, true},
               {1000, 21, false}, {1000, 1000, false}, {1001, 1, false}, {0, 4, false}, {4, -1, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.nx) + " x " + std::to_string(c.ny));
    EXPECT_EQ(generated_plate_fits(c.nx, c.ny), c.fits);
    EXPECT_EQ(generated_plate_fits(c.nx, c.ny),
              c.nx >= 1 && c.ny >= 1 && c.nx <= 1000 && c.ny <= 1000 && c.nx * c.ny <= 20000);
    if (c.fits) continue;
    INPUT.PLNX = c.nx;
    INPUT.PLNY = c.ny;
    ASSERT_TRUE(chan_open(LURUN, "deck.run", open_kind::emptied));
    EXPECT_EQ(PLATEGEN(P), ST_PLATE_DATA);
    EXPECT_FALSE(std::filesystem::exists(dir_ / "deck.pdt"));
    const std::vector<std::string> run = file("deck.run");
    ASSERT_EQ(run.size(), 4u);
    EXPECT_EQ(run[2], "     THE PLATE MODEL OF THE CAP CANNOT BE GENERATED:");
    EXPECT_EQ(run[3],
              "     THE ELEMENTS ALONG THE LENGTH AND THE WIDTH MUST BE 1 TO 1000, AT MOST 20000 ELEMENTS AND "
              "100000 NODES");
  }
}

// Generated meshes of five-digit node and element counts (8-node elements:
// 20 x 200 has 12441 nodes, 100 x 100 has 30401 nodes and 10000 elements)
// read back with their counts whole in the listing's control echo, each
// field as wide as its digits; the counts of four digits or fewer keep
// their four columns.
TEST_F(plate_gen, ListingShowsLargeCountsWhole) {
  const struct {
    int nx, ny;
    const char* echo;  // the opening of the first control line
  } cases[] = {{20, 200, " NPOIN =12441     NELEM =4000     NVFIX =   0     NCASE =   1"},
               {100, 100, " NPOIN =30401     NELEM =10000     NVFIX =   0     NCASE =   1"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.nx) + " x " + std::to_string(c.ny));
    INPUT.PLNX = c.nx;
    INPUT.PLNY = c.ny;
    ASSERT_EQ(generated_plate_nodes(c.nx, c.ny), std::stoi(std::string(c.echo).substr(8, 5)));
    ASSERT_EQ(PLATEGEN(P), ST_OK);
    chan_close_all();
    ASSERT_EQ(read_plate(test::read_file(dir_ / "deck.pdt")), ST_OK);
    const std::vector<std::string> lst = listing_lines();
    ASSERT_GE(lst.size(), 4u);
    EXPECT_EQ(lst[3].substr(0, std::string(c.echo).size()), c.echo);
    for (std::size_t i = 0; i < 12 && i < lst.size(); ++i) EXPECT_EQ(lst[i].find('*'), std::string::npos) << lst[i];
  }
}

// The generated model analysed as it stands on four linear piles: the
// analysis completes, and the pile-head forces of the listing balance the
// cap loads, forces and moments about the cap origin. The analysis road
// writes the two plot-file lines and the heading to both reports first.
TEST_F(plate_gen, GenerateThenAnalyseOnPiles) {
  ASSERT_EQ(CAPPLATE(P), ST_OK);
  OPT.NPLATE = 1;
  CASEST.KEST = 3;
  linear_piles piles;
  PLATE.PILES = &piles;
  ASSERT_EQ(CAPPLATE(P), ST_OK);
  EXPECT_EQ(file("deck.sta"), std::vector<std::string>{"    1 ANALYSIS COMPLETED"});
  const std::vector<std::string> plt = file("deck.plt");
  ASSERT_EQ(plt.size(), 2u);
  EXPECT_EQ(numbers(plt[0]), std::vector<double>{3.0});
  EXPECT_EQ(numbers(plt[1]), (std::vector<double>{4.0, 1.0, 1.0}));
  const std::vector<std::string> heading = {"",
                                            "",
                                            "",
                                            "                 *****     COMPUTATION RESULTS     *****",
                                            "",
                                            "",
                                            "",
                                            "",
                                            "     * TABLE I *   COMPUTATION ON INDIVIDUAL PILE"};
  EXPECT_EQ(file("deck.res"), heading);
  EXPECT_EQ(file("deck.sum"), heading);
  EXPECT_EQ(file("deck.pst").back(), "END_STEP_DATA");
  // The last pile-head force table.
  const std::vector<std::string> lst = file("deck.pls");
  std::size_t at = 0;
  for (std::size_t i = 0; i < lst.size(); ++i)
    if (lst[i].find("PILE-HEAD FORCES ON THE CAP") != std::string::npos) at = i;
  ASSERT_GT(at, 0u);
  double f[3] = {}, m[3] = {};
  for (int g = 1; g <= 4; ++g) {
    const std::vector<double> v = numbers(lst[at + 2 + static_cast<std::size_t>(g)]);
    ASSERT_EQ(v.size(), 8u);
    EXPECT_EQ(v[0], g);
    const double y = WORK.YCOOR(g), z = WORK.ZCOOR(g);
    for (int i = 0; i < 3; ++i) f[i] += v[2 + i];
    m[0] += v[5] + y * v[4] - z * v[3];
    m[1] += v[6] + z * v[2];
    m[2] += v[7] - y * v[2];
  }
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(f[i] + P[i], 0.0, 1.0E-5 * std::fabs(P[0])) << i;
    EXPECT_NEAR(m[i] + P[i + 3], 0.0, 1.0E-5 * std::fabs(P[4])) << i;
  }
  // The generated time line: steps 0.5 and 1.0.
  EXPECT_EQ(lst[0].substr(0, 18), " TEST OF KARVO5_FC");
}

}  // namespace
}  // namespace karvo
