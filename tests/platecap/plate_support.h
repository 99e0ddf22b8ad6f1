// Test support of the plate model: a run directory, plate data files built
// from text, and meshes set straight into the plate data area.
#pragma once

#include <string>
#include <vector>

#include "model/platedata.h"
#include "runctl/rundir.h"

namespace karvo::test {

// A temporary directory with the plate data area reset before and after.
class plate_dir : public run_dir {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes text as the plate data file "p.pdt", opens it with the listing
  // "p.pls" and the progress file "p.ppg", reads the control records,
  // obtains the arrays and runs INPUTP; closes the files. Returns the status
  // of the first stage that failed, or 0.
  int read_plate(const std::string& text);
  std::vector<std::string> listing_lines() const { return read_lines(dir_ / "p.pls"); }
  std::vector<std::string> progress_lines() const { return read_lines(dir_ / "p.ppg"); }
};

// A plate data file of a rectangular grid of nx by ny 4-node elements of
// unit size, elements and nodes numbered row by row (x fastest), one
// material, node 1 restrained, no loads. extra_vfix adds restrained-node
// records as given (NVFIX counts them).
std::string grid_file(int nx, int ny, const std::vector<std::string>& extra_vfix = {});

// The element and node records of a 2 x 2 mesh of unit 4-node elements
// over [0, 2] x [0, 2] (material 1), nodes and elements row by row.
std::string unit_mesh_2x2();
// The restrained-node records of that mesh on w-supports at its four
// corners, node 1 also held along x and y, node 3 along y.
std::string corner_supports_2x2();

// Sets a mesh straight into PLATE (controls, fixed sizes, arrays): nnode
// nodes per element, node coordinates xy (x, y pairs), element nodes conn
// (nnode per element).
void set_mesh(int nnode, const std::vector<double>& xy, const std::vector<int>& conn);

}  // namespace karvo::test

namespace karvo::test {

// A rectangular plate of nx by ny elements over [0, a] x [0, b] with 4 or
// 8 nodes per element, one material (E, nu, t) and the given counts of data
// items, set straight into PLATE with its arrays obtained and the front size
// fixed. Nodes lie on a grid (every half element for 8 nodes, the element
// centres left out), numbered row by row.
struct rect_plate {
  int nx = 1, ny = 1, nnode = 4, ngaus = 2;
  double a = 1.0, b = 1.0, E = 1.0E6, nu = 0.3, t = 0.1;
  int nvfix = 0, nnlod = 0, nnsti = 0, ndlod = 0, ndsti = 0, nclod = 0, ncsti = 0, nelod = 0, nesti = 0;
  // Builds the model; node(i, j) is the node at grid point (i, j) (step
  // a / nx, or half of it for 8 nodes), 0 when there is none.
  void build();
  int node(int i, int j) const;
  int gx() const { return nnode == 4 ? nx : 2 * nx; }  // grid intervals along x
  int gy() const { return nnode == 4 ? ny : 2 * ny; }
  std::vector<int> ids;  // node of grid point (i, j) at j * (gx + 1) + i
};

}  // namespace karvo::test
