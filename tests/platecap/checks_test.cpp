// Data checks of the plate model: their messages, the listing of the unread
// data, and the front width.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/options.h"
#include "model/status.h"
#include "platecap/plate_support.h"
#include "platecap/platecap.h"

namespace karvo {
namespace {

using test::grid_file;
using test::read_file;

std::string example() { return read_file(std::string(KARVO_SOURCE_DIR) + "/examples/plate_two_elements.pdt"); }

std::string replaced(std::string f, const std::string& from, const std::string& to) {
  const std::size_t at = f.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) f.replace(at, from.size(), to);
  return f;
}

// The lines of the listing from the first one equal to first.
std::vector<std::string> from_line(const std::vector<std::string>& v, const std::string& first) {
  for (std::size_t i = 0; i < v.size(); ++i)
    if (v[i] == first) return std::vector<std::string>(v.begin() + static_cast<long>(i), v.end());
  return {};
}

class checks : public test::plate_dir {};

// Every failed control test gets its diagnostic, in error order, in the
// progress file and the listing; then the listing shows every data line not
// yet read, padded to 80 columns.
TEST_F(checks, ControlValuesRejectedWithTheUnreadData) {
  std::string f = replaced(example(), "  13   2   1   8   2", "   0   2   3   8   4");
  EXPECT_EQ(read_plate(f), ST_PLATE_CHECK);
  std::vector<std::string> diag;
  for (int err : {1, 3, 8, 10}) {
    diag.push_back("");
    diag.push_back("");
    diag.push_back(" *** DIAGNOSIS BY CHECK1, ERROR" + std::string(err < 10 ? "  " : " ") + std::to_string(err));
  }
  EXPECT_EQ(progress_lines(), diag);
  std::vector<std::string> want = diag;
  for (const char* s : {"", "", " NOW FOLLOWING A LISTING OF POST-DISASTER DATA CARDS", ""}) want.push_back(s);
  // The data lines after the time line, each 5 blanks and 80 columns.
  const std::vector<std::string> all = test::read_lines(dir_ / "p.pdt");
  for (std::size_t i = 3; i < all.size(); ++i) {
    std::string s = "     " + all[i];
    s.resize(85, ' ');
    want.push_back(s);
  }
  const std::vector<std::string> got = listing_lines();
  ASSERT_GE(got.size(), want.size());
  EXPECT_EQ(std::vector<std::string>(got.end() - static_cast<long>(want.size()), got.end()), want);
}

// Pile point k is the head of pile group k: more pile points than pile
// groups are refused while the pile springs are on.
TEST_F(checks, MorePilePointsThanPileGroups) {
  const std::string f = replaced(example(), "   0   2   0\n", "   0   2   1\n");
  OPT.NPILE = 1;
  EXPECT_EQ(read_plate(f), ST_PLATE_CHECK);
  const std::vector<std::string> want = {"", "", " *** DIAGNOSIS BY CHECK1, ERROR 25",
                                         "     MORE PILE POINTS (2) THAN PILE GROUPS (1)"};
  EXPECT_EQ(progress_lines(), want);
  PLATE.reset();
  OPT.NPILE = 2;
  EXPECT_EQ(read_plate(f), ST_OK);
}

// Mesh faults: a node number 0 in an element (error 15) leaves node 8
// unused (18, and 19 since it is not at the origin), node 12 placed on node
// 11 (13), node 1 restrained twice (24). The unused node is named before
// the front width, the numbered diagnostics follow in order.
TEST_F(checks, MeshFaultsAndTheirCounts) {
  std::string f = example();
  f = replaced(f, "   3   5  13  11   4   8  12   7", "   3   5  13  11   4   0  12   7");
  f = replaced(f, "  12  12   3.0  2.0", "  12  12   2.0  2.0");
  f = replaced(f, "   9   1 1 1 1 1 1", "   1   1 1 1 1 1 1");
  EXPECT_EQ(read_plate(f), ST_PLATE_CHECK);
  const std::vector<std::string> want = {
      "", " CHECK WHY NODE   8 NEVER APPEARS",
      "", "", " MAXIMUM FRONTWIDTH ENCOUNTERED =   48",
      "", "", " *** DIAGNOSIS BY CHECK2, ERROR 13       ASSOCIATED NUMBER    1",
      "", "", " *** DIAGNOSIS BY CHECK2, ERROR 15       ASSOCIATED NUMBER    1",
      "", "", " *** DIAGNOSIS BY CHECK2, ERROR 18       ASSOCIATED NUMBER    1",
      "", "", " *** DIAGNOSIS BY CHECK2, ERROR 19       ASSOCIATED NUMBER    1",
      "", "", " *** DIAGNOSIS BY CHECK2, ERROR 24       ASSOCIATED NUMBER    1",
      "", "", " NOW FOLLOWING A LISTING OF POST-DISASTER DATA CARDS", ""};
  EXPECT_EQ(from_line(listing_lines(), " CHECK WHY NODE   8 NEVER APPEARS").size() + 1, want.size());
  const std::vector<std::string> got = listing_lines();
  ASSERT_GE(got.size(), want.size());
  EXPECT_EQ(std::vector<std::string>(got.end() - static_cast<long>(want.size()), got.end()), want);
}

// Restraints: node 1 named three times counts 1 + 2 = 3 repeats (24); a
// node outside the mesh (22, echoed as given); a node without a restraint
// code (23).
TEST_F(checks, RestraintFaults) {
  EXPECT_EQ(read_plate(grid_file(2, 1, {"1 1 0 0 0 0 0 0 0 0 0 0 0", "1 0 1 0 0 0 0 0 0 0 0 0 0",
                                        "99 1 1 1 0 0 0 0 0 0 0 0 0", "4 0 0 0 0 0 0 0 0 0 0 0 0"})),
            ST_PLATE_CHECK);
  const std::vector<std::string> got = listing_lines();
  const std::vector<std::string> want = {
      " *** DIAGNOSIS BY CHECK2, ERROR 22       ASSOCIATED NUMBER    1", "", "",
      " *** DIAGNOSIS BY CHECK2, ERROR 23       ASSOCIATED NUMBER    1", "", "",
      " *** DIAGNOSIS BY CHECK2, ERROR 24       ASSOCIATED NUMBER    3"};
  const std::vector<std::string> tail = from_line(got, want[0]);
  ASSERT_GE(tail.size(), want.size());
  EXPECT_EQ(std::vector<std::string>(tail.begin(), tail.begin() + static_cast<long>(want.size())), want);
  bool echoed = false;
  for (const std::string& s : got) echoed = echoed || s.rfind("      99  111000", 0) == 0;
  EXPECT_TRUE(echoed);
}

// Elements have 4, 8 or 9 nodes: only those counts have shape functions. Any
// other node count is refused by the control check as error 6 alone, before
// an element is read (a 3 x 3 grid keeps NELEM x NNODE >= NPOIN for every
// count tried); 4, 8 and 9 pass.
TEST_F(checks, NodeCountsWithoutAnElementAreRefused) {
  const std::string grid = grid_file(3, 3);
  // One 9-node element over [0, 2] x [0, 2], nodes row by row: corners 1,
  // 3, 9, 7, mid-sides 2, 6, 8, 4, centre 5.
  std::string nine = "NINE-NODE ELEMENT\n9 1 1 9 2 1 0 0 0 0 0 0 0 0 0 0\n1.0 0.0 1.0 0.5 10 0.0\n"
                     "1 1 1 1 3 9 7 2 6 8 4 5\n";
  for (int n = 1; n <= 9; ++n) nine += std::to_string(n) + " " + std::to_string(n) + " " +
                                       std::to_string((n - 1) % 3) + ".0 " + std::to_string((n - 1) / 3) + ".0\n";
  nine += "1 1 1 1 1 1 1 0 0 0 0 0 0\n1 3.0E6 0.2 12.0\n";
  const std::vector<std::string> error6 = {"", "", " *** DIAGNOSIS BY CHECK1, ERROR  6"};
  const struct {
    int nnode;
    std::string text;
    int status;
  } cases[] = {{2, replaced(grid, "16 9 1 4 2", "16 9 1 2 2"), ST_PLATE_CHECK},
               {3, replaced(grid, "16 9 1 4 2", "16 9 1 3 2"), ST_PLATE_CHECK},
               {5, replaced(grid, "16 9 1 4 2", "16 9 1 5 2"), ST_PLATE_CHECK},
               {6, replaced(grid, "16 9 1 4 2", "16 9 1 6 2"), ST_PLATE_CHECK},
               {7, replaced(grid, "16 9 1 4 2", "16 9 1 7 2"), ST_PLATE_CHECK},
               {10, replaced(grid, "16 9 1 4 2", "16 9 1 10 2"), ST_PLATE_CHECK},
               {4, grid, ST_OK},
               {8, example(), ST_OK},
               {9, nine, ST_OK}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.nnode);
    PLATE.reset();
    ASSERT_EQ(read_plate(c.text), c.status);
    EXPECT_EQ(PLATE.NNODE, c.nnode);
    EXPECT_EQ(progress_lines(), c.status == ST_OK ? std::vector<std::string>{} : error6);
    const std::vector<std::string> lst = listing_lines();
    const bool refused = std::find(lst.begin(), lst.end(), error6[2]) != lst.end();
    EXPECT_EQ(refused, c.status != ST_OK);
  }
}

// Every material number 1 to NMATS needs its record. A number given twice
// leaves another material without values, whether an element uses it (a
// plate without stiffness there) or not (the repeated record may have been
// meant for it): the mesh check refuses it as error 26, counting the
// materials without a record and naming the first. Distinct numbers pass.
TEST_F(checks, MaterialNumberGivenTwiceLeavesAMaterialWithoutRecord) {
  const std::string two = replaced(replaced(example(), "  13   2   1   8   2", "  13   2   2   8   2"),
                                   "   2   2   1    3   5", "   2   2   2    3   5");
  const std::string first = "   1   3.0E6  0.2  12.0\n";
  const struct {
    const char* why;
    std::string text;
    int status;
    int missing;  // the first material without a record
  } cases[] = {
      {"material 2 used, material 1 given twice", replaced(two, first, first + first), ST_PLATE_CHECK, 2},
      {"material 1 used, material 2 given twice",
       replaced(two, first, "   2   3.0E6  0.2  12.0\n   2   3.0E6  0.2  12.0\n"), ST_PLATE_CHECK, 1},
      {"materials 1 and 2 once each", replaced(two, first, first + "   2   2.0E6  0.25  10.0\n"), ST_OK, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    PLATE.reset();
    ASSERT_EQ(read_plate(c.text), c.status);
    const std::vector<std::string> tail =
        from_line(listing_lines(), " *** DIAGNOSIS BY CHECK2, ERROR 26       ASSOCIATED NUMBER    1");
    if (c.status == ST_OK) {
      EXPECT_TRUE(tail.empty());
      EXPECT_EQ(PLATE.VMATS(4), 2.0E6);  // material 2 in its own slot
      continue;
    }
    const std::vector<std::string> want = {
        " *** DIAGNOSIS BY CHECK2, ERROR 26       ASSOCIATED NUMBER    1",
        "     MATERIAL " + std::to_string(c.missing) + " HAS NO RECORD: GIVE EACH MATERIAL NUMBER 1 TO 2 ONCE",
        "", "", " NOW FOLLOWING A LISTING OF POST-DISASTER DATA CARDS"};
    ASSERT_GE(tail.size(), want.size());
    EXPECT_EQ(std::vector<std::string>(tail.begin(), tail.begin() + static_cast<long>(want.size())), want);
    // The only refusal: the mesh itself is sound.
    for (int err = 13; err <= 24; ++err) EXPECT_EQ(PLATE.NERROR(err), 0) << err;
    EXPECT_EQ(PLATE.NERROR(26), 1);
  }
}

// A grid of nx by ny unit 4-node elements numbered row by row has, added in
// number order, a largest front of nx + 3 nodes (the nodes of the row
// boundary still waiting for their last element, plus the new row's nodes
// up to the current element): 6 (nx + 3) variables; swept column by column
// 6 (ny + 3). The solver takes the narrower, and the listing and the front
// size follow it: 60 keeps the front size at 60, 66 raises it to 67. A
// grid numbered along its long side is solved across it.
TEST_F(checks, FrontWidth) {
  const struct {
    int nx, ny, front;
  } cases[] = {{7, 8, 60}, {8, 9, 66}, {8, 2, 30}, {30, 2, 30}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.nx) + " x " + std::to_string(c.ny));
    PLATE.reset();
    ASSERT_EQ(read_plate(grid_file(c.nx, c.ny)), ST_OK);
    EXPECT_EQ(c.front, 6 * (std::min(c.nx, c.ny) + 3));
    EXPECT_EQ(listing_lines().back(), " MAXIMUM FRONTWIDTH ENCOUNTERED =" + std::string(c.front < 100 ? "   " : "  ") +
                                          std::to_string(c.front));
    EXPECT_EQ(PLATE.MAXFRT, c.front > 60 ? c.front + 1 : 60);
  }
}

}  // namespace
}  // namespace karvo
