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
  EXPECT_TRUE(chan_open(LUPDAT, "p.pdt", open_kind::read_only));
  EXPECT_TRUE(chan_open(LUPLST, "p.pls", open_kind::emptied));
  EXPECT_TRUE(chan_open(LUPLOG, "p.ppg", open_kind::emptied));
  int st = read_plate_controls();
  if (st == ST_OK && !obtain_plate_arrays()) st = ST_PLATE_NOMEM;
  if (st == ST_OK) st = INPUTP();
  for (int lu : {LUPDAT, LUPLST, LUPLOG}) chan_close(lu);
  return st;
}

std::string grid_file(int nx, int ny, const std::vector<std::string>& extra_vfix) {
  std::ostringstream f;
  const int npoin = (nx + 1) * (ny + 1), nelem = nx * ny;
  f << "GRID " << nx << " BY " << ny << "\n";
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
