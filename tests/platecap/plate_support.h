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

// Sets a mesh straight into PLATE (controls, fixed sizes, arrays): nnode
// nodes per element, node coordinates xy (x, y pairs), element nodes conn
// (nnode per element).
void set_mesh(int nnode, const std::vector<double>& xy, const std::vector<int>& conn);

}  // namespace karvo::test
