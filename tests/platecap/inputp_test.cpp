// Plate data file input: the example read back with its echo, malformed
// files, and the point items located.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/options.h"
#include "model/status.h"
#include "platecap/plate_support.h"
#include "platecap/platecap.h"

namespace karvo {
namespace {

using test::read_file;

std::string example() { return read_file(std::string(KARVO_SOURCE_DIR) + "/examples/plate_two_elements.pdt"); }

// The example with its first "from" replaced by "to", and cut there when cut
// is set; empty when "from" is not in it.
std::string example_with(const std::string& from, const std::string& to, bool cut = false) {
  std::string f = example();
  const std::size_t at = f.find(from);
  if (at == std::string::npos) return "";
  f.replace(at, from.size(), to);
  if (cut) f.erase(at);
  return f;
}

std::string pr(const char* f, double a, double b) {
  char buf[80];
  std::snprintf(buf, sizeof buf, f, a, b);
  return buf;
}
std::string zeros(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += "  0.00000E+00";
  return s;
}

class plate_input : public test::plate_dir {};

TEST_F(plate_input, ExampleReadBackWithItsEcho) {
  ASSERT_EQ(read_plate(example()), 0);
  std::string title = "TWO-ELEMENT PLATE, EXAMPLE OF THE PLATE DATA FILE";
  title.resize(72, ' ');
  std::vector<std::string> want = {
      title, "", "",
      " NPOIN =  13     NELEM =   2     NVFIX =   3     NCASE =   1     NTYPE =   0     NNODE =   8     NDOFN =   6",
      "",
      " NMATS =   1     NPROP =   3     NGAUS =   2     NDIME =   2     NSTRE =   8     NEVAB =  48",
      "",
      " NNLOD =   1     NNSTI =   0     NDLOD =   1     NDSTI =   0     NCLOD =   1     NCSTI =   0 NCTSTI =   2",
      "",
      "    DT =    0.2500      TINI =    0.0000     TEND  =    1.0000     DTMIN =    0.0100     MAXITER =   20",
      "", "",
      " ELEMENT   PROPERTY      NODE NUMBERS",
      "       1       1       1       3      11       9       2       7      10       6",
      "       2       1       3       5      13      11       4       8      12       7",
      "", "",
      "   NODAL POINT COORDINATES",
      "     NODE          X            Y"};
  const double xy[13][2] = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {0, 1}, {2, 1},
                            {4, 1}, {0, 2}, {1, 2}, {2, 2}, {3, 2}, {4, 2}};
  for (int n = 1; n <= 13; ++n) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%9d", n);
    want.push_back(buf + pr("%13.4f%13.4f", xy[n - 1][0], xy[n - 1][1]));
  }
  const std::vector<std::string> rest = {
      "", "",
      " RESTRAINED NODES",
      "    NODF  CODF       FIXED VALUES",
      "       1  111111" + zeros(6),
      "       6  111111" + zeros(6),
      "       9  111111" + zeros(6),
      "", "",
      "  MATERIAL PROPERTIES",
      "  NUMBER       YOUNG MODULUS POISSON RATIO   THICKNESS   ",
      "     1         0.300000E+07  0.200000E+00  0.120000E+02",
      "", "",
      " NODAL LOADS",
      "    NODE,           VALUES",
      "      13  " + zeros(2) + " -0.10000E+04" + zeros(3),
      "", "",
      " DISTRIBUTED LOADS",
      "  ELEMENT           VALUES",
      "       1  " + zeros(2) + " -0.50000E+01" + zeros(3),
      "", "",
      " CONCENTRATED LOADS",
      "     X        Y            VALUES",
      "     3.0000    1.0000  " + zeros(2) + " -0.20000E+04" + zeros(3),
      "", "",
      " CONCENTRATED TOTAL STIFFNESSES",
      "       X          Y ",
      "     1.0000    1.0000",
      "     4.0000    2.0000",
      "", "",
      " MAXIMUM FRONTWIDTH ENCOUNTERED =   48"};
  want.insert(want.end(), rest.begin(), rest.end());
  const std::vector<std::string> got = listing_lines();
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) EXPECT_EQ(got[i], want[i]) << "listing line " << i + 1;

  // The tables as read, and the point items located: the load at the centre
  // of element 2, the pile points at the centre of element 1 and at the
  // corner (1, 1) of element 2.
  const plate_data& p = PLATE;
  EXPECT_EQ(p.IELNOD(8 + 3), 13);
  EXPECT_EQ(p.ELMLAB(2), 2);
  EXPECT_EQ(p.XPOIN(2 * 8 - 1), 4.0);
  EXPECT_EQ(p.KVFIX(6), 1);
  EXPECT_EQ(p.VMATS(1), 3.0E6);
  EXPECT_EQ(p.VNLOD(3), -1000.0);
  EXPECT_EQ(p.ICLOD(1), 2);
  EXPECT_NEAR(p.XCLOD(1), 0.0, 1e-15);
  EXPECT_NEAR(p.XCLOD(2), 0.0, 1e-15);
  EXPECT_EQ(p.ICTSTI(1), 1);
  EXPECT_EQ(p.ICTSTI(2), 2);
  EXPECT_DOUBLE_EQ(p.XCTSTI(3), 1.0);
  EXPECT_DOUBLE_EQ(p.XCTSTI(4), 1.0);
  EXPECT_EQ(p.MAXFRT, 60);
  EXPECT_EQ(p.GAUSWT(1), 1.0);
}

// A point on the edge of the mesh is on the plate (the bounds of an
// element are its own): the concentrated load at x = 4 goes to element 2. A
// concentrated stiffness off the plate only gets a warning and element 0
// (a concentrated load or a pile point there is refused: MalformedFiles).
TEST_F(plate_input, PointsOnTheEdgeAndOffThePlate) {
  const std::string load = "   3.0  1.0   0.0 0.0 -2000.0";
  std::string f = example_with(load, "   4.0  1.0   0.0 0.0 -2000.0");
  ASSERT_FALSE(f.empty());
  ASSERT_EQ(read_plate(f), ST_OK);
  EXPECT_EQ(PLATE.ICLOD(1), 2);
  EXPECT_NEAR(PLATE.XCLOD(1), 1.0, 1.0E-12);  // s = 1 on the side x = 4
  // A concentrated stiffness at (9, 9), after the concentrated load.
  f = example_with("  13   2   1   8   2   3   1   0   1   0   1   0   0   0   2   0\n",
                   "  13   2   1   8   2   3   1   0   1   0   1   1   0   0   2   0\n");
  ASSERT_FALSE(f.empty());
  f.insert(f.find('\n', f.find(load)) + 1, "   9.0  9.0   0.0 0.0 1.0E3 0.0 0.0 0.0\n");
  PLATE.reset();
  ASSERT_EQ(read_plate(f), ST_OK);
  EXPECT_EQ(PLATE.ICLOD(1), 2);
  EXPECT_EQ(PLATE.ICSTI(1), 0);
  const std::vector<std::string> lst = listing_lines();
  EXPECT_NE(std::find(lst.begin(), lst.end(),
                      " *** WARNING: CONCENTRATED STIFFNESS    1 AT X =    9.0000  Y =    9.0000 LIES IN NO "
                      "ELEMENT AND IS SKIPPED"),
            lst.end());
}

// Malformed files: each ends the input with its status and its message in
// the listing; none crashes, none passes.
TEST_F(plate_input, MalformedFiles) {
  struct bad {
    const char* what;
    std::string from, to;  // the example with its first "from" replaced by "to"
    bool cut;              // the file ends where "from" was
    int status;
    const char* message;   // a line of the listing that must be there
  };
  const bad cases[] = {
      {"file ends inside the elements", "   2   2   1    3", "", true, ST_PLATE_DATA, "END OF FILE"},
      {"letter for a node number", "   3   5  13  11", "   3   X  13  11", false, ST_PLATE_DATA, "INTEGER VALUE EXPECTED"},
      {"element number beyond NELEM", "   2   2   1    3", "   3   2   1    3", false, ST_PLATE_DATA, "ELEMENT NUMBER OUTSIDE 1 TO 2"},
      {"node number beyond NPOIN", "  12  12   3.0", "  14  12   3.0", false, ST_PLATE_DATA, "NODE NUMBER OUTSIDE 1 TO 13"},
      {"no record of node NPOIN", "  13  13   4.0  2.0\n", "", true, ST_PLATE_DATA, "END OF FILE"},
      {"material number beyond NMATS", "   1   3.0E6", "   2   3.0E6", false, ST_PLATE_DATA, "MATERIAL NUMBER OUTSIDE 1 TO 1"},
      {"nodal load on node 0", "  13   0.0 0.0 -1000.0", "   0   0.0 0.0 -1000.0", false, ST_PLATE_DATA, "NODE NUMBER OUTSIDE 1 TO 13"},
      {"distributed load on element 5", "   1   0.0 0.0 -5.0", "   5   0.0 0.0 -5.0", false, ST_PLATE_DATA, "ELEMENT NUMBER OUTSIDE 1 TO 2"},
      {"bad real in the time line", "0.25  0.0", "0.25  0..0", false, ST_PLATE_DATA, "REAL VALUE EXPECTED"},
      {"control line cut short", "  13   2   1   8   2   3   1   0   1   0   1   0   0   0   2   0\n", "13 2 1\n", false, ST_PLATE_DATA, "INTEGER VALUE EXPECTED"},
      {"count beyond the limit", "  13   2   1   8", "  2000000   2   1   8", false, ST_PLATE_DATA, "EXCEEDS THE LIMIT"},
      {"elements beyond the limit", "  13   2   1   8", "  13   25000   1   8", false, ST_PLATE_DATA, "ELEMENTS EXCEED THE LIMIT"},
      {"ten nodes per element", "  13   2   1   8", "  13   2   1  10", false, ST_PLATE_CHECK, " *** DIAGNOSIS BY CHECK1, ERROR  6"},
      {"file ends in the pile points", "   1.0  1.0\n   4.0  2.0\n", "   1.0  1.0\n", false, ST_PLATE_DATA, "END OF FILE"},
      // Values with no meaning: a plate of negative or zero modulus or
      // thickness, an iteration limit below 1 or at the largest integer.
      {"negative Young's modulus", "   1   3.0E6  0.2  12.0", "   1   -3.0E6  0.2  12.0", false, ST_PLATE_DATA, "THE YOUNG'S MODULUS MUST BE POSITIVE"},
      {"zero Young's modulus", "   1   3.0E6  0.2  12.0", "   1   0.0  0.2  12.0", false, ST_PLATE_DATA, "THE YOUNG'S MODULUS MUST BE POSITIVE"},
      {"negative thickness", "   1   3.0E6  0.2  12.0", "   1   3.0E6  0.2  -12.0", false, ST_PLATE_DATA, "THE THICKNESS MUST BE POSITIVE"},
      {"zero thickness", "   1   3.0E6  0.2  12.0", "   1   3.0E6  0.2  0.0", false, ST_PLATE_DATA, "THE THICKNESS MUST BE POSITIVE"},
      // The rigidities E t^3 / (12 (1 - nu^2)) and E t / (2.4 (1 + nu)) break at nu = 1 and -1.
      {"Poisson's ratio 1", "   1   3.0E6  0.2  12.0", "   1   3.0E6  1.0  12.0", false, ST_PLATE_DATA, "THE POISSON'S RATIO MUST LIE ABOVE -1 AND BELOW 1"},
      {"Poisson's ratio -1", "   1   3.0E6  0.2  12.0", "   1   3.0E6  -1.0  12.0", false, ST_PLATE_DATA, "OFFENDING TEXT: -1.0"},
      {"iteration limit 0", "0.01  20  1.0E-3", "0.01  0  1.0E-3", false, ST_PLATE_DATA, "THE ITERATION LIMIT MUST LIE IN 1 TO 10000"},
      {"iteration limit -1", "0.01  20  1.0E-3", "0.01  -1  1.0E-3", false, ST_PLATE_DATA, "THE ITERATION LIMIT MUST LIE IN 1 TO 10000"},
      {"iteration limit 10001", "0.01  20  1.0E-3", "0.01  10001  1.0E-3", false, ST_PLATE_DATA, "THE ITERATION LIMIT MUST LIE IN 1 TO 10000"},
      {"iteration limit at the largest integer", "0.01  20  1.0E-3", "0.01  2147483647  1.0E-3", false, ST_PLATE_DATA, "OFFENDING TEXT: 2147483647"},
      // Time lines that could not end in practice.
      {"step of 1.0E-300", "0.25  0.0  1.0  0.01", "1.0E-300  0.0  1.0  0.01", false, ST_PLATE_TIME, "MUST NOT EXCEED 100000 STEPS"},
      {"times of -1.0E308 to 1.0E308", "0.25  0.0  1.0  0.01", "0.25  -1.0E308  1.0E308  0.01", false, ST_PLATE_TIME, "AT MOST 1.0E+06 IN SIZE"},
      // A point off the plate would lose the load it carries: a pile point
      // at (9, 9), a concentrated load at x = 1.0E308 or just past the edge.
      {"pile point at (9, 9)", "   1.0  1.0\n   4.0  2.0", "   1.0  1.0\n   9.0  9.0", false, ST_PLATE_DATA,
       "PILE POINT    2 AT X =  0.90000E+01  Y =  0.90000E+01 LIES IN NO ELEMENT OF THE PLATE"},
      {"concentrated load at x = 1.0E308", "   3.0  1.0   0.0 0.0 -2000.0", "   1.0E308  1.0   0.0 0.0 -2000.0", false,
       ST_PLATE_DATA, "ITS LOAD WOULD BE LOST: A CONCENTRATED LOAD MUST LIE ON THE PLATE"},
      {"concentrated load just past the edge", "   3.0  1.0   0.0 0.0 -2000.0", "   4.0001  1.0   0.0 0.0 -2000.0", false,
       ST_PLATE_DATA, "CONCENTRATED LOAD    1 AT X =  0.40001E+01  Y =  0.10000E+01 LIES IN NO ELEMENT OF THE PLATE"},
  };
  for (const bad& b : cases) {
    SCOPED_TRACE(b.what);
    const std::string f = example_with(b.from, b.to, b.cut);
    ASSERT_FALSE(f.empty());
    PLATE.reset();
    EXPECT_EQ(read_plate(f), b.status);
    bool found = false;
    for (const std::string& s : listing_lines()) found = found || s.find(b.message) != std::string::npos;
    EXPECT_TRUE(found) << b.message;
  }
}

}  // namespace
}  // namespace karvo
