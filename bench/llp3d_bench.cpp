// Speed of the lateral pile solution: one pile of the three-dimensional model
// (node layout, then the beam-column on p-y springs in two directions, passes
// to closure) for a head displacement, serially on one thread and as the
// parallel loop over pile groups of the force sum (one pile per thread,
// static schedule).
//
// The model is plain data, as the preparation leaves it, in English internal
// units (inches, pounds): N groups of one pile property (steel pipe 24 in,
// 0.5 in wall, 100 ft long, 200 increments, head 2 ft above the ground,
// fixed head) in
//   0 to 15 ft    soft clay (Matlock 1970), c 3 to 4.5 psi, e50 0.02
//   15 to 200 ft  sand (Reese, Cox and Koop 1974), phi 34 deg, k 60 pci
// static loading, layered-soil equivalent depth below the clay. Each group
// gets its own head displacement (lateral y and z, head rotation, an axial
// compression) so that a pile solved with another group's data shows in the
// comparison.
//
// The second part times the head stiffness: one PHSTIF (twelve single-pile
// solutions: head response on straight-then-bending user axial and torque
// curves, layout, lateral solution) per pile group, serially and on all
// threads, with one run-time axial work area per thread; it reports the pile
// solutions per second, the parallel efficiency and the load average.
//
// Usage: bench_llp3d_bench [groups [repetitions [threads]]]
//   groups       pile groups, 1 to 2500 (default 500)
//   repetitions  passes over all groups in each timing (default 4)
//   threads      largest thread count of the scaling (default: OpenMP's maximum)
// Prints the pile solutions per second on one thread and, for 2, 4, ... up to
// the given count, the parallel rate and speed-up. Exit status 0 when every
// parallel head result equals the serial one bit for bit and every pile
// closed; 1 otherwise; 2 on bad arguments or when the working storage cannot
// be allocated.
#include <omp.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "model/casestate.h"
#include "model/curvetab.h"
#include "model/input.h"
#include "model/options.h"
#include "model/pilestate.h"
#include "model/prepared.h"
#include "model/pystate.h"
#include "model/runstate.h"
#include "model/storage.h"
#include "pile/pile.h"
#include "pile/pilesol.h"
#include "runctl/runctl.h"
#include "soil/soil.h"

namespace {

using namespace karvo;

constexpr int DEFAULT_GROUPS = 500;
constexpr int DEFAULT_REPS = 4;
constexpr int PROP = 1;
constexpr int NINC = 200;
constexpr double PILE_LEN = 1200.0;  // in
constexpr double PILE_D = 24.0;      // in
constexpr double HEAD_X = -24.0;     // in (ground at 0)
constexpr double DEG = 3.141592653589793 / 180.0;
const double NO_AXIAL[NSLOT + 1] = {};  // no axial distribution along the pile

struct layer_data {
  double top, bot;
  int code;
  double c1, c2, g1, g2, phi, e50, k;
};
const layer_data LAYERS[] = {
    {0.0, 180.0, 1, 3.0, 4.5, 0.020, 0.020, 0.0, 0.02, 0.0},           // soft clay
    {180.0, 2400.0, 4, 0.0, 0.0, 0.035, 0.035, 34.0 * DEG, 0.0, 60.0}, // sand
};
constexpr int NLAY = sizeof(LAYERS) / sizeof(LAYERS[0]);

void set_model(int ngroups) {
  RUN.YMIN = 1.0e-14;
  RUN.TOLDEP = 1.0e-6;
  RUN.TOLPRF = 1.0e-5;
  RUN.PI = double(3.14159f);
  RUN.IPHASE = 0;
  OPT.IUNITS = 1;
  OPT.NDIM = 3;
  OPT.KEQDEP = 1;
  PYST.KLOAD = 1;
  CASEST.MAXLLP = 100;
  CASEST.TOLLLP = 1.0e-5;
  PREP.NLAYER = NLAY;
  INPUT.NLAYIN = NLAY;
  PREP.NSOILP = PREP.NGAMP = 2 * NLAY;
  for (int L = 1; L <= NLAY; ++L) {
    const layer_data& s = LAYERS[L - 1];
    PREP.XLTOP(L) = s.top;
    PREP.XLBOT(L) = s.bot;
    PREP.ISOIL(L) = s.code;
    const int a = 2 * L - 1, b = 2 * L;
    PREP.XSOIL(a) = PREP.XGAM(a) = s.top;
    PREP.XSOIL(b) = PREP.XGAM(b) = s.bot;
    PREP.SCOH(a) = s.c1;
    PREP.SCOH(b) = s.c2;
    PREP.GAMEFF(a) = s.g1;
    PREP.GAMEFF(b) = s.g2;
    for (int j : {a, b}) {
      PREP.SPHIA(j) = s.phi;
      PREP.SE50A(j) = s.e50;
      PREP.SKMOD(j) = s.k;
    }
  }
  PREP.NINC(PROP) = NINC;
  PREP.PLEN(PROP) = PILE_LEN;
  PREP.NSECP(PROP) = 1;
  PREP.SECTOP(PROP, 1) = 0.0;
  PREP.SECBOT(PROP, 1) = PILE_LEN;
  PREP.DIATOP(PROP, 1) = PREP.DIABOT(PROP, 1) = PILE_D;
  PREP.ARTOP(PROP, 1) = PREP.ARBOT(PROP, 1) = 36.91;
  PREP.PIZTOP(PROP, 1) = PREP.PIZBOT(PROP, 1) = 2549.0;
  PREP.PIYTOP(PROP, 1) = PREP.PIYBOT(PROP, 1) = 2549.0;
  PREP.EIZTOP(PROP, 1) = PREP.EIZBOT(PROP, 1) = 2.9e7 * 2549.0;
  PREP.EIYTOP(PROP, 1) = PREP.EIYBOT(PROP, 1) = 2.9e7 * 2549.0;
  PREP.set_section_sentinels();
  PREP.set_increment_lengths();
  OPT.NPILE = ngroups;
  for (auto* a : {&WORK.PFACY, &WORK.YFACY, &WORK.PFACZ, &WORK.YFACZ}) a->fill(1.0);
  for (int g = 1; g <= ngroups; ++g) {
    WORK.IPROP(g) = PROP;
    WORK.XHEAD(g) = WORK.XCOOR(g) = HEAD_X;
    WORK.GROUND(g) = -HEAD_X;
    WORK.BETA(g) = 0.5 * 3.141592653589793;
    WORK.ICONZ(g) = WORK.ICONY(g) = 2;
    WORK.NOPILE(g) = 1.0;
    WORK.FAXLD(g) = 1.0;
    WORK.ILSCRV(g) = WORK.ITRCRV(g) = 1;
  }
  // User axial curve 1 (in, lb) and torque curve 1 (rad, lb in).
  const double ad[] = {-1.0, 0.0, 0.1, 1.0}, al[] = {-5.0e5, 0.0, 4.0e5, 6.0e5};
  const double td[] = {-0.1, 0.0, 0.01, 0.1}, tt[] = {-1.0e6, 0.0, 8.0e5, 1.0e6};
  CURVT.NLSTAB(1) = CURVT.NTRTAB(1) = 4;
  for (int k = 1; k <= 4; ++k) {
    CURVT.LSDTAB(1, k) = ad[k - 1];
    CURVT.LSLTAB(1, k) = al[k - 1];
    CURVT.TRATAB(1, k) = td[k - 1];
    CURVT.TRTTAB(1, k) = tt[k - 1];
  }
}

// Head displacement of group g (pile axes): axial, y, z, rotations.
void head_of(int g, double* u, double& P) {
  u[0] = 0.05;
  u[1] = 0.2 + 0.1 * (g % 7);
  u[2] = 0.1 - 0.05 * (g % 5);
  u[3] = 0.0;
  u[4] = 1.0e-4 * (g % 3);
  u[5] = -2.0e-4 * (g % 4);
  P = 2.0e5 + 1.0e4 * (g % 9);
}

// One pile solution of group g: layout and lateral solution; the four head
// results into r[4(g-1) ..], the status returned.
int solve(int g, std::vector<double>& r) {
  double u[6], P;
  head_of(g, u, P);
  double M3[36] = {};
  for (int i = 0; i < 6; ++i) M3[i + 6 * i] = 1.0;
  int st = 0;
  PILDISC(g, st);
  double* o = r.data() + 4 * std::size_t(g - 1);
  o[0] = o[1] = o[2] = o[3] = 0.0;
  if (st == 0) LLP3D(g, u[1], -u[5], u[2], u[4], P, 0.0, o[0], o[1], o[2], o[3], st, u, M3, NO_AXIAL, NO_AXIAL);
  return st;
}

// Solutions per second of reps passes over all groups on nth threads.
double run(int ngroups, int reps, int nth, std::vector<double>& r, int& st) {
  worker_begin(ngroups);
  PYST.IERRG = 0;
  const double t0 = omp_get_wtime();
#pragma omp parallel num_threads(nth)
  for (int k = 0; k < reps; ++k) {
#pragma omp for schedule(static)
    for (int g = 1; g <= ngroups; ++g) {
      worker_scope scope(g);
      worker_status(g) = solve(g, r);
    }
  }
  const double t = omp_get_wtime() - t0;
  st = worker_merge_status();
  worker_flush();
  return t > 0.0 ? double(ngroups) * reps / t : 0.0;
}

// Pile solutions per second of reps head stiffnesses of every group on nth
// threads (twelve solutions each); the matrices into K[36 (g-1) ..].
double run_stiffness(int ngroups, int reps, int nth, std::vector<double>& K, int& st) {
  worker_begin(ngroups);
  PYST.IERRG = 0;
  const double d[6] = {};
  const double t0 = omp_get_wtime();
#pragma omp parallel num_threads(nth)
  {
    auto work = std::make_unique<axial_work>();  // one per thread, outside the loop
    for (int k = 0; k < reps; ++k) {
#pragma omp for schedule(static)
      for (int g = 1; g <= ngroups; ++g) {
        worker_scope scope(g);
        double u[6], P;
        head_of(g, u, P);
        PHSTIF(g, K.data() + 36 * std::size_t(g - 1), u, d, 1, 0, worker_status(g), *work);
      }
    }
  }
  const double t = omp_get_wtime() - t0;
  st = worker_merge_status();
  worker_flush();
  return t > 0.0 ? 12.0 * ngroups * reps / t : 0.0;
}

std::string load_average() {
  std::ifstream in("/proc/loadavg");
  std::string a, b, c;
  in >> a >> b >> c;
  return in ? a + " " + b + " " + c : std::string("unknown");
}

int int_arg(const char* s, int lo, int hi) {
  char* end = nullptr;
  const long v = std::strtol(s, &end, 10);
  if (end == s || *end != '\0' || v < lo || v > hi) return 0;
  return int(v);
}

}  // namespace

int main(int argc, char** argv) {
  int ngroups = DEFAULT_GROUPS, reps = DEFAULT_REPS, nmax = omp_get_max_threads();
  if (argc > 4 || (argc > 1 && (ngroups = int_arg(argv[1], 1, MXGI)) == 0) ||
      (argc > 2 && (reps = int_arg(argv[2], 1, 1000000)) == 0) ||
      (argc > 3 && (nmax = int_arg(argv[3], 1, 1024)) == 0)) {
    std::cerr << "usage: " << argv[0] << " [groups 1.." << MXGI << " [repetitions [threads]]]\n";
    return 2;
  }
  INPUT.reset();
  PREP.reset();
  PYST.reset();
  OPT.reset();
  RUN.reset();
  CASEST.reset();
  PILEST.reset();
  int istat = 0;
  ALLOCALL(istat);
  if (istat != 0) {
    std::cerr << "working storage not allocated, status " << istat << "\n";
    return 2;
  }
  set_model(ngroups);

  std::vector<double> ser(4 * std::size_t(ngroups)), par(ser.size());
  int st = 0;
  const double rate1 = run(ngroups, reps, 1, ser, st);
  int rc = st != 0 || ierrg_has(IERRG_NO_CLOSURE) ? 1 : 0;
  std::cout << "LLP3D: " << ngroups << " piles, " << NINC << " increments, soft clay over sand, "
            << "lateral, rotational and axial head load, " << reps << " repetitions\n";
  std::cout << "1 thread:  " << rate1 << " pile solutions/s\n";
  for (int nth = 2; nth <= nmax; nth *= 2) {
    const double rate = run(ngroups, reps, nth, par, st);
    std::size_t bad = ser.size();
    for (std::size_t k = 0; k < ser.size() && bad == ser.size(); ++k)
      if (std::bit_cast<std::uint64_t>(ser[k]) != std::bit_cast<std::uint64_t>(par[k])) bad = k;
    std::cout << nth << " threads: " << rate << " pile solutions/s, speed-up " << rate / rate1
              << (bad == ser.size() ? ", bitwise equal to serial\n" : ", DIFFERS from serial\n");
    if (bad != ser.size() || st != 0 || ierrg_has(IERRG_NO_CLOSURE)) rc = 1;
  }
  bool nonzero = false;
  for (double v : ser) nonzero = nonzero || (std::isfinite(v) && v != 0.0);
  if (!nonzero) rc = 1;

  // Head stiffness: serial, then on all threads.
  std::vector<double> K1(36 * std::size_t(ngroups)), Kn(K1.size());
  std::cout << "PHSTIF: one per pile, " << ngroups << " piles, " << reps
            << " repetitions, load average " << load_average() << "\n";
  const double s1 = run_stiffness(ngroups, reps, 1, K1, st);
  if (st != 0 || ierrg_has(IERRG_NO_CLOSURE)) rc = 1;
  const double sn = run_stiffness(ngroups, reps, nmax, Kn, st);
  bool same = true;
  for (std::size_t k = 0; k < K1.size(); ++k)
    same = same && std::bit_cast<std::uint64_t>(K1[k]) == std::bit_cast<std::uint64_t>(Kn[k]);
  if (!same || st != 0 || ierrg_has(IERRG_NO_CLOSURE)) rc = 1;
  std::cout << "1 thread:  " << s1 << " pile solutions/s\n"
            << nmax << " threads: " << sn << " pile solutions/s, speed-up " << sn / s1
            << ", parallel efficiency " << 100.0 * sn / (s1 * nmax) << " %"
            << (same ? ", bitwise equal to serial\n" : ", DIFFERS from serial\n");
  std::cout << "load average after: " << load_average() << "\n";
  std::cout << (rc == 0 ? "OK" : "FAILED") << "\n";
  return rc;
}
