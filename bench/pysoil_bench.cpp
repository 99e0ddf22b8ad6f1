// Speed of the lateral soil springs: PYSOIL in analysis mode over the pile
// groups of a model, serially and as the parallel loop over pile groups of the
// force and stiffness sums (one pile per thread, static schedule).
//
// The model is plain data, as the preparation leaves it: N groups of one pile
// property (24 in diameter, 100 ft long, 200 increments, head 2 ft above the
// ground) in a three-layer profile in English internal units (inches, pounds):
//   0 to 15 ft   soft clay (Matlock 1970), c 3 to 4.5 psi, e50 0.02
//   15 to 40 ft  sand (Reese, Cox and Koop 1974), phi 34 deg, k 60 pci
//   40 to 200 ft stiff clay below free water (Reese, Cox and Koop 1975),
//                c 14 to 20 psi, e50 0.005, k 500 pci
// with the layered-soil equivalent depth (Georgiadis 1983) below the first
// layer, static loading. Each group gets its own deflection profile (an
// exponentially damped cosine along the pile, amplitude and length varying by
// group), so that a group evaluated with another group's data shows in the
// comparison.
//
// Usage: bench_pysoil_bench [groups [repetitions [threads]]]
//   groups       pile groups, 1 to 2500 (default 2500)
//   repetitions  passes over all groups in each timing (default 20)
//   threads      threads of the parallel loop (default: OpenMP's maximum)
// Prints the evaluations per second of both loops and the speed-up. Exit
// status 0 when the parallel springs and reactions equal the serial ones bit
// for bit and no evaluation failed; 1 otherwise; 2 on bad arguments or when
// the working storage cannot be allocated.
#include <omp.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "model/input.h"
#include "model/options.h"
#include "model/prepared.h"
#include "model/pystate.h"
#include "model/runstate.h"
#include "model/storage.h"
#include "runctl/runctl.h"
#include "soil/soil.h"

namespace {

using namespace karvo;

// --- Model ---
constexpr int DEFAULT_GROUPS = 2500;
constexpr int DEFAULT_REPS = 20;
constexpr int PROP = 1;                  // the one pile property set
constexpr int NINC = 200;                // increments of the pile
constexpr int NNOD = NINC + 1;           // nodes, head = node 1
constexpr double PILE_LEN = 1200.0;      // in (100 ft)
constexpr double PILE_D = 24.0;          // in
constexpr double HEAD_X = -24.0;         // vertical coordinate of the heads, in (ground at 0)
constexpr double DEG = 3.141592653589793 / 180.0;

// Soil layers (vertical coordinates in in, values at top and bottom).
struct layer_data {
  double top, bot;
  int code;
  double c1, c2;      // cohesion, psi
  double g1, g2;      // effective unit weight, pci
  double phi;         // friction angle, radians
  double e50;         // strain at 50 % of the strength
  double k;           // p-y modulus, pci
};
const layer_data LAYERS[] = {
    {0.0, 180.0, 1, 3.0, 4.5, 0.020, 0.020, 0.0, 0.02, 0.0},           // soft clay
    {180.0, 480.0, 4, 0.0, 0.0, 0.035, 0.035, 34.0 * DEG, 0.0, 60.0},  // sand
    {480.0, 2400.0, 2, 14.0, 20.0, 0.036, 0.036, 0.0, 0.005, 500.0},   // stiff clay, free water
};
constexpr int NLAY = sizeof(LAYERS) / sizeof(LAYERS[0]);

// Run constants and options of an analysis in English units, layered soil.
void set_run_constants() {
  RUN.YMIN = 1.0e-14;
  RUN.TOLDEP = 1.0e-6;
  RUN.TOLPRF = 1.0e-5;
  RUN.PI = double(3.14159f);
  OPT.IUNITS = 1;
  OPT.NDIM = 3;
  OPT.KPYOP = 0;
  OPT.KEQDEP = 1;
  PYST.KPYOUT = 0;
  PYST.KPYKEEP = 0;
  PYST.KLOAD = 1;
}

// Prepared layer table and the soil-property tables (two points a layer).
void set_profile() {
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
}

// The pile property: one uniform section (pipe 24 in, 0.5 in wall, steel).
void set_pile_property() {
  PREP.NINC(PROP) = NINC;
  PREP.PLEN(PROP) = PILE_LEN;
  PREP.NSECP(PROP) = 1;
  PREP.SECTOP(PROP, 1) = 0.0;
  PREP.SECBOT(PROP, 1) = PILE_LEN;
  PREP.DIATOP(PROP, 1) = PREP.DIABOT(PROP, 1) = PILE_D;
  PREP.ARTOP(PROP, 1) = PREP.ARBOT(PROP, 1) = 36.91;
  PREP.PIZTOP(PROP, 1) = PREP.PIZBOT(PROP, 1) = 2549.0;
  PREP.PIYTOP(PROP, 1) = PREP.PIYBOT(PROP, 1) = 2549.0;
  PREP.ESTOP(PROP, 1) = PREP.ESBOT(PROP, 1) = 2.9e7;
  PREP.EIZTOP(PROP, 1) = PREP.EIZBOT(PROP, 1) = 2.9e7 * 2549.0;
  PREP.EIYTOP(PROP, 1) = PREP.EIYBOT(PROP, 1) = 2.9e7 * 2549.0;
  PREP.set_section_sentinels();
  PREP.set_increment_lengths();
}

// Group g: a vertical pile at the common head level, its node coordinates and
// layer ranges (a node belongs to the layer whose top lies at or above it and
// whose bottom lies below it; the deepest layer keeps a node on its bottom).
void set_group(int g) {
  WORK.IPROP(g) = PROP;
  WORK.XHEAD(g) = WORK.XCOOR(g) = HEAD_X;
  WORK.GROUND(g) = -HEAD_X;
  WORK.BETA(g) = 0.5 * 3.141592653589793;
  const double h = PILE_LEN / NINC;
  for (int i = 1; i <= NNOD; ++i) WORK.XNODV(g, i) = WORK.XNODP(g, i) = HEAD_X + (i - 1) * h;
  for (int L = 1; L <= NLAY; ++L) {
    int first = 0, last = 0;
    for (int i = 1; i <= NNOD; ++i) {
      const double x = WORK.XNODV(g, i);
      const bool in = PREP.XLTOP(L) <= x && (x < PREP.XLBOT(L) || (L == NLAY && x == PREP.XLBOT(L)));
      if (!in) continue;
      if (first == 0) first = i;
      last = i;
    }
    WORK.NDLAY1(g, L) = first;
    WORK.NDLAY2(g, L) = last;
  }
}

// Deflection profile of group g at node i, in: y0 e^(-s) cos(s), s = depth / r.
double deflection(int g, int i) {
  const double y0 = 0.1 + 0.05 * (g % 13);
  const double r = 60.0 + 6.0 * (g % 11);
  const double s = (i - 1) * (PILE_LEN / NINC) / r;
  return y0 * std::exp(-s) * std::cos(s);
}

// Node arrays of one pile solution (the six arrays of PYSOIL).
struct pile_nodes {
  double* y;
  double* es;
  double* ys1;
  double* ys2;
  double* pm;
  double* pn;
};

// One pile solution's share of the loop: the group's deflections into its
// node arrays, ESNODE cleared, PYSOIL, springs and reactions kept by group.
// Writes only the group's own rows of es_out / p_out. Returns the status.
int evaluate(int g, const pile_nodes& a, const std::vector<double>& yprof, std::vector<double>& es_out,
             std::vector<double>& p_out) {
  const std::size_t row = std::size_t(g - 1) * NNOD;
  for (int i = 0; i < NNOD; ++i) {
    a.y[i] = yprof[row + i];
    a.es[i] = 0.0;
  }
  auto v = [](double* p) { return node_view{p, NNOD}; };
  int st = 0;
  PYSOIL(PROP, st, g, g, v(a.y), v(a.es), v(a.ys1), v(a.ys2), v(a.pm), v(a.pn));
  for (int i = 0; i < NNOD; ++i) {
    es_out[row + i] = a.es[i];
    p_out[row + i] = a.pn[i];
  }
  return st;
}

// Clears the per-group words PYSOIL builds (equivalent depths, resistance
// integrals), so that both timings start from the same state.
void clear_group_words(int ngroups) {
  for (int g = 1; g <= ngroups; ++g)
    for (int L = 1; L <= NLAY; ++L) WORK.XEQ(g, L) = WORK.PUINT(g, L) = 0.0;
}

bool same_bits(const std::vector<double>& a, const std::vector<double>& b, std::size_t& where) {
  for (std::size_t k = 0; k < a.size(); ++k)
    if (std::bit_cast<std::uint64_t>(a[k]) != std::bit_cast<std::uint64_t>(b[k])) {
      where = k;
      return false;
    }
  return true;
}

// Positive integer argument in [lo, hi], or 0 when it is not one.
int int_arg(const char* s, int lo, int hi) {
  char* end = nullptr;
  const long v = std::strtol(s, &end, 10);
  if (end == s || *end != '\0' || v < lo || v > hi) return 0;
  return int(v);
}

}  // namespace

int main(int argc, char** argv) {
  int ngroups = DEFAULT_GROUPS, reps = DEFAULT_REPS, nthreads = omp_get_max_threads();
  if (argc > 4 || (argc > 1 && (ngroups = int_arg(argv[1], 1, MXGI)) == 0) ||
      (argc > 2 && (reps = int_arg(argv[2], 1, 1000000)) == 0) ||
      (argc > 3 && (nthreads = int_arg(argv[3], 1, 1024)) == 0)) {
    std::cerr << "usage: " << argv[0] << " [groups 1.." << MXGI << " [repetitions [threads]]]\n";
    return 2;
  }

  // --- Model set-up (main thread) ---
  INPUT.reset();
  PREP.reset();
  PYST.reset();
  OPT.reset();
  RUN.reset();
  int istat = 0;
  ALLOCALL(istat);
  if (istat != 0) {
    std::cerr << "working storage not allocated, status " << istat << "\n";
    return 2;
  }
  for (auto* a : {&WORK.PFACY, &WORK.YFACY, &WORK.PFACZ, &WORK.YFACZ}) a->fill(1.0);
  set_run_constants();
  set_profile();
  set_pile_property();
  OPT.NPILE = ngroups;
  for (int g = 1; g <= ngroups; ++g) set_group(g);

  const std::size_t nval = std::size_t(ngroups) * NNOD;
  std::vector<double> yprof(nval);
  for (int g = 1; g <= ngroups; ++g)
    for (int i = 1; i <= NNOD; ++i) yprof[std::size_t(g - 1) * NNOD + i - 1] = deflection(g, i);
  std::vector<double> es_ser(nval), p_ser(nval), es_par(nval), p_par(nval);

  // Node arrays: one set per thread, taken before the loops.
  const int nsets = nthreads > 1 ? nthreads : 1;
  std::vector<double> scratch(std::size_t(nsets) * 6 * MXNOD, 0.0);
  auto nodes_of = [&](int t) {
    double* b = scratch.data() + std::size_t(t) * 6 * MXNOD;
    return pile_nodes{b, b + MXNOD, b + 2 * MXNOD, b + 3 * MXNOD, b + 4 * MXNOD, b + 5 * MXNOD};
  };

  // --- Serial loop ---
  clear_group_words(ngroups);
  worker_begin(ngroups);
  const pile_nodes main_nodes = nodes_of(0);
  const double t0 = omp_get_wtime();
  for (int r = 0; r < reps; ++r)
    for (int g = 1; g <= ngroups; ++g) {
      worker_scope scope(g);
      worker_status(g) = evaluate(g, main_nodes, yprof, es_ser, p_ser);
    }
  const double t_ser = omp_get_wtime() - t0;
  const int st_ser = worker_merge_status();
  worker_flush();

  // --- Parallel loop over pile groups, static schedule ---
  clear_group_words(ngroups);
  worker_begin(ngroups);
  const double t1 = omp_get_wtime();
#pragma omp parallel num_threads(nthreads)
  {
    const pile_nodes mine = nodes_of(omp_get_thread_num());
    for (int r = 0; r < reps; ++r) {
#pragma omp for schedule(static)
      for (int g = 1; g <= ngroups; ++g) {
        worker_scope scope(g);
        worker_status(g) = evaluate(g, mine, yprof, es_par, p_par);
      }
    }
  }
  const double t_par = omp_get_wtime() - t1;
  const int st_par = worker_merge_status();
  worker_flush();

  // --- Report ---
  const double evals = double(ngroups) * reps;
  const double rate_ser = t_ser > 0.0 ? evals / t_ser : 0.0;
  const double rate_par = t_par > 0.0 ? evals / t_par : 0.0;
  std::cout << "PYSOIL analysis mode: " << ngroups << " pile groups, " << NINC << " increments, " << NLAY
            << " layers (soft clay, sand, stiff clay with free water), " << reps << " repetitions\n";
  std::cout << "serial:   " << t_ser << " s, " << rate_ser << " pile evaluations/s, " << rate_ser * NNOD
            << " node evaluations/s\n";
  std::cout << "parallel: " << t_par << " s, " << rate_par << " pile evaluations/s, " << rate_par * NNOD
            << " node evaluations/s, " << nthreads << " threads, static schedule\n";
  std::cout << "speed-up: " << (t_par > 0.0 ? t_ser / t_par : 0.0) << "\n";

  // Every node below the ground must carry a finite positive spring, every
  // node above it none (else the comparison could pass on empty results).
  int rc = 0, bad = 0;
  for (int g = 1; g <= ngroups; ++g)
    for (int i = 1; i <= NNOD; ++i) {
      const double es = es_ser[std::size_t(g - 1) * NNOD + i - 1];
      const bool below = WORK.XNODV(g, i) > 0.0;
      if (below ? !(std::isfinite(es) && es > 0.0) : es != 0.0) {
        if (bad++ == 0)
          std::cout << "FAILED: spring " << es << " at group " << g << " node " << i << " (x = " << WORK.XNODV(g, i)
                    << " in)\n";
      }
    }
  if (bad > 0) rc = 1;
  if (st_ser != 0 || st_par != 0) {
    std::cout << "FAILED: evaluation status serial " << st_ser << ", parallel " << st_par << "\n";
    rc = 1;
  }
  std::size_t k = 0;
  if (!same_bits(es_ser, es_par, k)) {
    std::cout << "FAILED: ESNODE differs at group " << k / NNOD + 1 << " node " << k % NNOD + 1 << ": serial "
              << es_ser[k] << ", parallel " << es_par[k] << "\n";
    rc = 1;
  }
  if (!same_bits(p_ser, p_par, k)) {
    std::cout << "FAILED: PNODE differs at group " << k / NNOD + 1 << " node " << k % NNOD + 1 << ": serial "
              << p_ser[k] << ", parallel " << p_par[k] << "\n";
    rc = 1;
  }
  if (rc == 0) std::cout << "parallel ESNODE and PNODE equal the serial ones bit for bit\n";
  FREEALL(istat);
  return rc;
}
