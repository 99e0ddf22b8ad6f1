// Plate model generator: the rectangular cap meshed with eight-node
// quadrilaterals, the cap loads as point loads, every pile group a pile
// point; written as a plate data file that the plate analysis reads as it
// stands, and as the plate keyword file for the host.
//
// The mesh: PLNX elements along the cap length (the model's Y) and PLNY
// along its width (the model's Z), nodes numbered row by row from the row at
// the larger width coordinate downward. The plate data file is written in
// the plate's own axes: plate x along the model's Z, plate y along Y, so
// that the corners of every element run counter-clockwise; loads are written
// in the plate's freedoms (F_p = T F_g, pilesprings.cpp).
//
// The loads reproduce the six cap loads at the cap origin exactly: the
// forces and the bending moments at the centre of the cap (with the moments
// moved there from the origin), and the torsion about the vertical by eight
// tangential forces on a circle about that centre whose radius is 0.45 of
// the smaller plan dimension, so that every load point lies inside the cap.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "model/casestate.h"
#include "model/input.h"
#include "model/options.h"
#include "model/platedata.h"
#include "model/status.h"
#include "model/storage.h"
#include "platecap/plate_msgs.h"
#include "platecap/platecap.h"
#include "runctl/channels.h"
#include "runctl/format_items.h"
#include "runctl/freeformat.h"

namespace karvo {

namespace {

constexpr double NO_TORSION = 1.0E-10;   // a torsional moment at or below it is none
constexpr double TORSION_RADIUS = 0.45;  // of the smaller plan dimension
constexpr double NO_DIRECTION = 1.0E-10; // smaller direction cosines are written as 0
constexpr int DIGITS = 17;               // significant digits of the data file's reals
constexpr int WIDTH = 25;

std::string real(double x) { return fmt_e(WIDTH, DIGITS, x); }

// One load point in the axes of the three-dimensional model: position in the
// cap plane (Y, Z) and six load values (forces, moments; X vertical).
struct load_point {
  double y, z;
  double v[6];
};

// The load points of the cap loads P at the cap origin, for a cap centred
// at (yc, zc) with the plan dimensions len (along Y) and wid (along Z).
std::vector<load_point> cap_load_points(const double (&P)[6], double yc, double zc, double len, double wid) {
  // Moments about the centre: M_c = M_o - r x F, r = (0, yc, zc).
  const double m1 = P[3] - (yc * P[2] - zc * P[1]);
  const double m2 = P[4] - zc * P[0];
  const double m3 = P[5] + yc * P[0];
  std::vector<load_point> pts;
  pts.push_back({yc, zc, {P[0], P[1], P[2], 0.0, m2, m3}});
  if (std::fabs(m1) > NO_TORSION) {
    const double rho = TORSION_RADIUS * std::min(len, wid);
    const double f = m1 / (8.0 * rho);  // each force's moment about the centre is m1 / 8
    for (int k = 0; k < 8; ++k) {
      const double phi = k * (std::acos(-1.0) / 4.0);
      const double c = std::cos(phi), s = std::sin(phi);
      pts.push_back({yc + rho * c, zc + rho * s, {0.0, -f * s, f * c, 0.0, 0.0, 0.0}});
    }
  }
  return pts;
}

// Plate-axis values of a load in model axes (F_p = T F_g).
void plate_values(const double (&g)[6], double (&pl)[6]) {
  pl[0] = g[2];
  pl[1] = g[1];
  pl[2] = -g[0];
  pl[3] = -g[4];
  pl[4] = g[5];
  pl[5] = -g[3];
}

void key(const std::string& s) { chan_line(LUGKEY, " " + s); }

std::string exp9(const double (&v)[9]) {
  std::string s = "*";
  for (double x : v) s += fmt_e(13, 5, x);
  return s;
}

int refused(const std::string& why) {
  return plate_runtime_message(ST_PLATE_DATA, {"THE PLATE MODEL OF THE CAP CANNOT BE GENERATED:", why});
}

}  // namespace

// PLATEGEN: the generated plate model of the rectangular cap.
//   P (in) cap loads at the cap origin: forces along X (vertical), Y, Z, then
//     the moments about X, Y, Z, internal units
// Reads the cap and plate cap data of INPUT (the cap width as read, CAPWRD,
// not the effective width that the preparation puts in CAPWID), NPILE and
// the pile-group table of WORK, the case controls DTINI, DTMINC, MAXCAP,
// TOLCAP; writes the plate file list, the plate data
// file and the plate keyword file. Returns 0, the status of SLABNAM,
// ST_PLATE_DATA (a cap or mesh that cannot be meshed) or ST_PLATE_FILE.
int PLATEGEN(const double (&P)[6]) {
  const input_tables& in = INPUT;
  const int nx = in.PLNX, ny = in.PLNY, npile = OPT.NPILE;
  const double wid = in.CAPWRD;
  if (!generated_plate_fits(nx, ny))
    return refused("THE ELEMENTS ALONG THE LENGTH AND THE WIDTH MUST BE 1 TO " + int_text(MAX_PLATE_DIVISIONS) +
                   ", AT MOST " + int_text(MAX_PLATE_ELEMENTS) + " ELEMENTS AND " + int_text(MAX_PLATE_COUNT) +
                   " NODES");
  if (!(in.CAPLEN > 0.0) || !(wid > 0.0) || !std::isfinite(in.CAPLEN) || !std::isfinite(wid))
    return refused("THE CAP LENGTH AND WIDTH MUST BE POSITIVE");
  const int npoin = static_cast<int>(generated_plate_nodes(nx, ny)), nelem = nx * ny;
  // Mesh: nodes by repeated addition, X along the length, Y along the width.
  const double hx = (in.CAPLEN / nx) * 0.5, hy = (wid / (-ny)) * 0.5;
  const double x0 = in.PLX0 - 0.5 * in.CAPLEN, y0 = 0.5 * wid - in.PLY0;
  std::vector<double> X, Y;
  double y = y0;
  for (int j = 1; j <= ny + 1; ++j) {
    double x = x0;
    for (int i = 1; i <= 2 * nx + 1; ++i, x += hx) {
      X.push_back(x);
      Y.push_back(y);
    }
    y += hy;
    if (j > ny) break;
    x = x0;
    for (int i = 1; i <= nx + 1; ++i, x += hx + hx) {
      X.push_back(x);
      Y.push_back(y);
    }
    y += hy;
  }
  // Loads about the centre of the cap.
  const double yc = in.PLX0, zc = -in.PLY0;
  const std::vector<load_point> loads = cap_load_points(P, yc, zc, in.CAPLEN, wid);
  const int nclod = static_cast<int>(loads.size());

  // Step 6: the names and the two files.
  plate_data& p = PLATE;
  if (const int st = SLABNAM(p.FNPDAT, p.FNPKEY); st != ST_OK) return st;
  if (!chan_open(LUGDAT, p.FNPDAT, open_kind::emptied))
    return plate_runtime_message(ST_PLATE_FILE, {"THE PLATE DATA FILE CANNOT BE WRITTEN:", p.FNPDAT});
  if (!chan_open(LUGKEY, p.FNPKEY, open_kind::emptied)) {
    chan_close(LUGDAT);
    return plate_runtime_message(ST_PLATE_FILE, {"THE PLATE KEYWORD FILE CANNOT BE WRITTEN:", p.FNPKEY});
  }
  // Steps 7 to 10: title, control line, time line.
  chan_line(LUGDAT, " TEST OF KARVO5_FC");
  for (const char* s : {"KARVO5_FC", "TITLE", "TEST OF KARVO5_FC"}) key(s);
  std::string s;
  for (int v : {npoin, nelem, 1, 8, 2, 0, 0, 0, 0, 0, nclod, 0, 0, 0, npile, 1}) s += fmt_i(8, v);
  chan_line(LUGDAT, s);
  const case_state& c = CASEST;
  // The keyword file shows the increments with four decimals; the data file
  // keeps every digit, so that an increment below 0.00005 does not become a
  // zero that the plate analysis would refuse.
  const std::string time = fmt_f(10, 4, c.DTINI) + fmt_f(10, 4, 0.0) + fmt_f(10, 4, 1.0) + fmt_f(10, 4, c.DTMINC) +
                           fmt_i(10, c.MAXCAP) + fmt_e(13, 5, c.TOLCAP);
  chan_line(LUGDAT, real(c.DTINI) + real(0.0) + real(1.0) + real(c.DTMINC) + fmt_i(10, c.MAXCAP) + real(c.TOLCAP));
  // Steps 11 and 12: elements.
  key("ELEMENT_DATA");
  key("QUAD8  REDUCED_INTEGRATION");
  for (int iy = 1, e = 0; iy <= ny; ++iy)
    for (int ix = 1; ix <= nx; ++ix) {
      ++e;
      const int r = (iy - 1) * (3 * nx + 2);
      const int ka = 1 + r + 2 * (ix - 1), kb = 1 + r + (2 * nx + 1) + (ix - 1);
      const int kc = 1 + r + (3 * nx + 2) + 2 * (ix - 1);
      const int nodes[8] = {ka, ka + 2, kc + 2, kc, ka + 1, kb + 1, kc + 1, kb};
      std::string d = fmt_i(8, e) + fmt_i(8, e) + fmt_i(8, 1), k = "*" + fmt_i(8, e) + fmt_i(8, 1);
      for (int n : nodes) {
        d += fmt_i(8, n);
        k += fmt_i(8, n);
      }
      chan_line(LUGDAT, d);
      chan_line(LUGKEY, k);
    }
  // Steps 13 and 14: nodes, in the data file at plate (x, y) = (Y, X).
  key("END_ELEMENT_DATA");
  key("NODE_DATA");
  for (int n = 1; n <= npoin; ++n) {
    const double xn = X[static_cast<std::size_t>(n - 1)], yn = Y[static_cast<std::size_t>(n - 1)];
    chan_line(LUGDAT, fmt_i(8, n) + fmt_i(8, n) + real(yn) + real(xn));
    chan_line(LUGKEY, "*" + fmt_i(8, n) + fmt_f(12, 4, 0.0) + fmt_f(12, 4, xn) + fmt_f(12, 4, yn));
  }
  // Steps 15 to 17: the material.
  key("END_NODE_DATA");
  key("MATERIAL_DATA");
  chan_line(LUGDAT, fmt_i(8, 1) + real(in.PLE) + real(in.PLNU) + real(in.CAPTHK));
  chan_line(LUGKEY, "*");
  chan_line(LUGKEY, "    ALL" + fmt_e(13, 5, in.PLE) + fmt_e(13, 5, in.PLNU) + fmt_e(13, 5, in.CAPTHK));
  // Steps 18 to 20: the load points, plate (x, y) = (Z, Y).
  key("END_MATERIAL_DATA");
  key("CONCENTRATED_LOAD_DATA");
  for (const load_point& l : loads) {
    double pv[6];
    plate_values(l.v, pv);
    std::string d = real(l.z) + real(l.y);
    for (double v : pv) d += real(v);
    chan_line(LUGDAT, d);
  }
  for (const load_point& l : loads)
    chan_line(LUGKEY, exp9({0.0, l.y, l.z, l.v[0], l.v[1], l.v[2], l.v[3], l.v[4], l.v[5]}));
  // Steps 21 to 23: the pile points.
  key("END_CONCENTRATED_LOAD_DATA");
  key("TOTAL_CONCENTRATED_STIFFNESS_DATA");
  const work_storage& w = WORK;
  for (int g = 1; g <= npile; ++g) {
    auto dir = [](double v) { return v < NO_DIRECTION ? 0.0 : v; };
    const double d1 = dir(std::fabs(std::cos(w.ALPHA(g))));
    const double d2 = dir(std::fabs(std::cos(w.BETA(g)) * std::cos(w.ANG4(g))));
    const double d3 = dir(std::fabs(std::cos(w.BETA(g)) * std::sin(w.ANG4(g))));
    const double k = w.ICONZ(g) == 1 ? 0.0 : 1.0;
    chan_line(LUGDAT, real(w.ZCOOR(g)) + real(w.YCOOR(g)));
    chan_line(LUGKEY, exp9({w.XCOOR(g), w.YCOOR(g), w.ZCOOR(g), d1, d2, d3, k, k, k}));
  }
  key("END_TOTAL_CONCENTRATED_STIFFNESS_DATA");
  chan_close(LUGDAT);
  // Step 24: the time line and the end.
  key("TIME_STEPPING_DATA");
  chan_line(LUGKEY, time);
  key("END_TIME_STEPPING_DATA");
  key("END_DATA");
  chan_close(LUGKEY);
  return ST_OK;
}

}  // namespace karvo
