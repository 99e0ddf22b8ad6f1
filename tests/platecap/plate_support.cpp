/*
 * Puts plates into the global PLATE for tests by two roads. Text in the plate data file's format
 * goes through read_plate, which writes it to disk and runs the program's own reader; set_mesh and
 * rect_plate::build fill the arrays directly. Either way the counts come first, since the arrays
 * are obtained from them. PLATE, FILES and OPT outlive a single test, so the fixture clears them
 * before and after each one.
 */
#include "platecap/plate_support.h"

#include <sstream>

#include "model/files.h"
#include "model/options.h"
#include "model/status.h"
#include "platecap/platecap.h"
#include "runctl/channels.h"

namespace karvo::test {

void plate_dir::SetUp() {
  run_dir::SetUp();
  PLATE.reset();
  FILES.reset();
  OPT.NPILE = 0;
}

// Channels are closed while the run directory is still set up; the base class's TearDown comes
// last.
void plate_dir::TearDown() {
  close_plate_files();
  chan_close_all();
  PLATE.reset();
  FILES.reset();
  OPT.NPILE = 0;
  run_dir::TearDown();
}

int plate_dir::read_plate(const std::string& text) {
  write_file(dir_ / "p.pdt", text);
  // EXPECT rather than ASSERT, since ASSERT returns without a value and cannot stand in a function
  // returning int.
  EXPECT_TRUE(chan_open(LUPDAT, "p.pdt", open_kind::read_only));
  EXPECT_TRUE(chan_open(LUPLST, "p.pls", open_kind::emptied));
  EXPECT_TRUE(chan_open(LUPLOG, "p.ppg", open_kind::emptied));
  int st = read_plate_controls();
  if (st == ST_OK && !obtain_plate_arrays()) st = ST_PLATE_NOMEM;
  if (st == ST_OK) st = INPUTP();
  // Reached on failure too, so a test can read the listing of a refused plate.
  for (int lu : {LUPDAT, LUPLST, LUPLOG}) chan_close(lu);
  return st;
}

std::string unit_mesh_2x2() {
  std::ostringstream f;
  for (int iy = 0, e = 0; iy < 2; ++iy)
    for (int ix = 0; ix < 2; ++ix) {
      // Lower left node of the element: ix = 0, iy = 1 gives n1 = 4 and the nodes 4 5 8 7,
      // counter-clockwise.
      const int n1 = 3 * iy + ix + 1;
      ++e;
      f << e << " " << e << " 1 " << n1 << " " << n1 + 1 << " " << n1 + 4 << " " << n1 + 3 << "\n";
    }
  for (int n = 1; n <= 9; ++n) f << n << " " << n << " " << (n - 1) % 3 << " " << (n - 1) / 3 << "\n";
  return f.str();
}

// Each record is a node, six flags and six values. All corners hold w; u and v at node 1 with v at
// node 3 stop the in-plane rigid motions and no more.
std::string corner_supports_2x2() {
  return "1 1 1 1 0 0 0 0 0 0 0 0 0\n"
         "3 0 1 1 0 0 0 0 0 0 0 0 0\n"
         "7 0 0 1 0 0 0 0 0 0 0 0 0\n"
         "9 0 0 1 0 0 0 0 0 0 0 0 0\n";
}

std::string grid_file(int nx, int ny, const std::vector<std::string>& extra_vfix) {
  std::ostringstream f;
  const int npoin = (nx + 1) * (ny + 1), nelem = nx * ny;
  f << "GRID " << nx << " BY " << ny << "\n";
  // The restraint count includes the record written for node 1, which fixes all six freedoms.
  f << npoin << " " << nelem << " 1 4 2 " << 1 + extra_vfix.size() << " 0 0 0 0 0 0 0 0 0 0\n";
  f << "1.0 0.0 1.0 0.5 10 1.0E-3\n";
  for (int iy = 1; iy <= ny; ++iy)
    for (int ix = 1; ix <= nx; ++ix) {
      const int e = (iy - 1) * nx + ix;
      const int n1 = (iy - 1) * (nx + 1) + ix;
      f << e << " " << e << " 1 " << n1 << " " << n1 + 1 << " " << n1 + nx + 2 << " " << n1 + nx + 1
        << "\n";
    }
  for (int n = 1; n <= npoin; ++n)
    f << n << " " << n << " " << (n - 1) % (nx + 1) << ".0 " << (n - 1) / (nx + 1) << ".0\n";
  f << "1 1 1 1 1 1 1 0 0 0 0 0 0\n";
  for (const std::string& s : extra_vfix) f << s << "\n";
  f << "1 3.0E6 0.2 12.0\n";
  return f.str();
}

// The length of conn must be a multiple of nnode. A failed ASSERT leaves only this function, so
// the caller has to check for it.
void set_mesh(int nnode, const std::vector<double>& xy, const std::vector<int>& conn) {
  plate_data& p = PLATE;
  p.clear_controls();
  p.NNODE = nnode;
  p.NPOIN = static_cast<int>(xy.size() / 2);
  p.NELEM = static_cast<int>(conn.size()) / nnode;
  p.NMATS = 1;
  p.NGAUS = 2;
  fix_plate_sizes();
  ASSERT_TRUE(obtain_plate_arrays());
  for (std::size_t i = 0; i < xy.size(); ++i) p.XPOIN(static_cast<int>(i) + 1) = xy[i];
  for (std::size_t i = 0; i < conn.size(); ++i) p.IELNOD(static_cast<int>(i) + 1) = conn[i];
  for (int e = 1; e <= p.NELEM; ++e) p.IELMAT(e) = 1;
}

}  // namespace karvo::test

namespace karvo::test {

int rect_plate::node(int i, int j) const {
  if (i < 0 || j < 0 || i > gx() || j > gy()) return 0;
  return ids[static_cast<std::size_t>(j * (gx() + 1) + i)];
}

void rect_plate::build() {
  plate_data& p = PLATE;
  ids.assign(static_cast<std::size_t>((gx() + 1) * (gy() + 1)), 0);
  std::vector<double> xy;
  int n = 0;
  for (int j = 0; j <= gy(); ++j)
    for (int i = 0; i <= gx(); ++i) {
      // The centre of an eight-node element carries no node and its id stays 0. With 5 by 4
      // elements, 11 x 9 grid points less 20 centres leave 79 nodes.
      if (nnode == 8 && i % 2 == 1 && j % 2 == 1) continue;
      ids[static_cast<std::size_t>(j * (gx() + 1) + i)] = ++n;
      xy.push_back(a * i / gx());
      xy.push_back(b * j / gy());
    }
  p.clear_controls();
  p.NNODE = nnode;
  p.NPOIN = n;
  p.NELEM = nx * ny;
  p.NMATS = 1;
  p.NGAUS = ngaus;
  p.NVFIX = nvfix;
  p.NNLOD = nnlod;
  p.NNSTI = nnsti;
  p.NDLOD = ndlod;
  p.NDSTI = ndsti;
  p.NCLOD = nclod;
  p.NCSTI = ncsti;
  p.NELOD = nelod;
  p.NESTI = nesti;
  p.TINI = 0.0;
  p.TEND = 1.0;
  fix_plate_sizes();
  ASSERT_TRUE(obtain_plate_arrays());
  for (std::size_t k = 0; k < xy.size(); ++k) p.XPOIN(static_cast<int>(k) + 1) = xy[k];
  int e = 0;
  for (int ey = 0; ey < ny; ++ey)
    for (int ex = 0; ex < nx; ++ex) {
      ++e;
      std::vector<int> c;
      if (nnode == 4) {
        c = {node(ex, ey), node(ex + 1, ey), node(ex + 1, ey + 1), node(ex, ey + 1)};
      } else {
        const int i = 2 * ex, j = 2 * ey;
        // Corners counter-clockwise, then midside nodes, starting with the side between the first
        // two corners.
        c = {node(i, j),         node(i + 2, j),     node(i + 2, j + 2), node(i, j + 2),
             node(i + 1, j),     node(i + 2, j + 1), node(i + 1, j + 2), node(i, j + 1)};
      }
      for (int k = 0; k < nnode; ++k) p.IELNOD((e - 1) * nnode + k + 1) = c[static_cast<std::size_t>(k)];
      p.IELMAT(e) = 1;
    }
  p.VMATS(1) = E;
  p.VMATS(2) = nu;
  p.VMATS(3) = t;
  GAUSPW();
  // The mesh check fixes the front size (the restraints are filled later).
  p.NVFIX = 0;
  ASSERT_EQ(CHECK2(), 0);
  // Restores the count the arrays were obtained for; the caller still has to fill in the
  // restraints.
  p.NVFIX = nvfix;
}

}  // namespace karvo::test
