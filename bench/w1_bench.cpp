// Workload W1 of the three-dimensional group analysis: an n x n grid of
// vertical 24-in steel pipe piles at 6 ft (default 50 x 50 = 2,500 pile
// groups), 200 increments each, soft clay over sand, one load case with a
// vertical load of 100 kips and a lateral load of 10 kips per pile.
//
// The program writes the input deck (w1.inp and the run-file list) into the
// current directory, then runs the whole engine in this process twice: on one
// thread and on all threads that the rule allows (the requested count of the
// case). It prints the wall time of each run and of its parallel sums (the
// case's "Paral. processing" line of the runtime log), the parallel
// efficiency of both, the pile solutions per second (force evaluations and
// the twelve solutions of each head stiffness), the peak memory, and checks
// that the cap displacement and the status line are the same in both runs.
// It also prints the time spent writing the pile results (the "Print.
// processing" line) and its share of the run, and checks that both runs
// wrote the same results data file, results report and summary report, and
// the same echo, plot and generated-curve files. And it prints the serial
// part of each run (the "Serial processing" line: the input, the
// preparation with the generated axial and torque curves, the serial parts
// of the analysis).
// Beside the times it prints the lateral pile passes per pile solution, of
// all solutions and of those inside the head stiffnesses (the twelve
// differenced neighbours of each, and their base), the cost that the
// closure of the lateral solutions sets.
// The machine's other load distorts the times: compare the two runs of one
// bench call, and the CPU time of the one-thread run.
//
// Usage: bench_w1_bench [n [threads]]   (n: piles per grid side, default 50;
//   threads: the all-threads count, default the processors)
// Exit status 0 when both runs complete with the same cap displacement.
#include <omp.h>
#include <sys/resource.h>

#include <vector>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "group3d/group3d.h"
#include "karvo.h"
#include "model/pilestate.h"

using namespace karvo;

namespace {

void write_deck(int n, int nthreads) {
  const int np = n * n;
  std::ostringstream d;
  d << "W1: " << np << " vertical 24-in steel pipe piles at 6 ft, soft clay over sand\n";
  d << "Benchmark workload, English units\n";
  d << "OPTIONS: UNITS, DIMENSION, CAP, PLATE, CURVE AND PRINT OPTIONS\n";
  d << "1 3 0 0 0 0 0 0 0 0 0 1 0 0 0 0 0 1 0 0 0 0 0 0\n";
  d << "PILE CAP\n12.0 12.0 4.0 0.0 0.0 0\n";
  d << "LOAD CASES\n1 0 0 0 0\n";
  d << "0 0 " << nthreads << " 1 1 100 100\n";
  d << "1.0E-5 1.0E-5 1.0 0.05\n";
  d << "Vertical and lateral load\n0 0 0 0 0 0 0 0\n2 5 1.0 0 0.0 0.0 0 0 0 0 0\n0\n25*1\n1\n";
  d << 100000.0 * np << " " << 10000.0 * np << " 0.0 0.0 0.0 0.0 0.0 0.0 0.0\n";
  d << "0\n0\n0\n0\n";
  d << "LOAD COMBINATIONS\n0 0 0 0 0\nDISTRIBUTED-LOAD SETS\n0\nSOIL-MOVEMENT SETS\n0\n";
  d << "PILE GROUPS\n" << np << "\n";
  int g = 0;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      ++g;
      const double y = 6.0 * (i - 0.5 * (n - 1)), z = 6.0 * (j - 0.5 * (n - 1));
      d << "2 2 1 0 0 0 0 0 " << g << " " << g << "\n0.0 0.0 1.0 1.0 1.0 1.0 1.0\n";
      d << "0.0 " << y << " " << z << " 0.0 90.0 0.0 0.0\n";
    }
  d << "PILE PROPERTIES\n1\n1 1\n200 60.0 1\n0.0 60.0 1\n";
  d << "PILE CROSS SECTIONS\n1\n1 1 1 0\n'PIPE 24 x 0.5'\n24.0 23.0 0.0 0.0 0.0 0.0 0.0 0.0\n";
  d << "11.2E6 36.91 2549.3 2549.3 0.0 5.710E10 0.0 0.0 29.0E6 0.0 75.40 0 0.0 0.0 0\n";
  d << "0 0 0.5 0 0 0\nNONE\n";
  d << "SOIL LAYERS\n2\n1 1\n0.0 20.0\n2 9\n47.6 400.0 0.0 0.0 0.0 0.02 0.5 0.0 0.0\n";
  d << "47.6 600.0 0.0 0.0 0.0 0.01 0.5 0.0 0.0\n2 4\n20.0 80.0\n2 9\n";
  d << "57.6 0.0 34.0 60.0 0.0 0.0 0.0 0.0 0.0\n57.6 0.0 34.0 60.0 0.0 0.0 0.0 0.0 0.0\n";
  d << "P-Y CURVES TO PRINT\n0\n";
  for (const char* h : {"GROUPS WITH GENERATED AXIAL CURVES", "GROUPS WITH GENERATED TORQUE-ROTATION CURVES"}) {
    d << h << "\n" << np << "\n";
    for (int k = 1; k <= np; ++k) d << k << "\n";
  }
  d << "MOMENT-CURVATURE SETS\n0\nMOMENT-CURVATURE CURVES OF THE CROSS SECTIONS\n0\n";
  d << "MOMENT-CURVATURE CURVES WITH BRANCH POINTS\n0\n";
  std::ofstream("w1.inp") << d.str();
  static const char* const ext[23] = {".ech", ".res", ".sum", ".plt", ".run", ".sta", ".dat", ".prg",
                                      ".ltr", ".flx", ".cap", ".pre", ".stp", ".eqs", ".kmx", ".msg",
                                      ".trc", ".axl", ".crv", ".dia", ".sms", ".mph", ".tzl"};
  std::ofstream list("Names.dat");
  list << "W1 BENCH\nline 2\nline 3\nline 4\nw1.inp\n";
  for (const char* e : ext) list << "w1" << e << "\n";
}

std::string last_status_line() {
  std::ifstream in("w1.sta");
  std::string s, last;
  while (std::getline(in, s)) last = s;
  return last;
}

// Seconds of the first "Paral. processing" line of the runtime log (the case).
double parallel_seconds() {
  std::ifstream in("w1.run");
  const std::string key = "     Paral. processing :";
  for (std::string s; std::getline(in, s);)
    if (s.rfind(key, 0) == 0) return std::atof(s.c_str() + key.size());
  return 0.0;
}

// Pile solutions per pile group (group g's count is written only by the
// thread that solves g), through the library's response.
std::vector<long> SOLUTIONS;
pile_response LIBRARY;

void counted_pilesol(int g, double* F, const double* uh, int& st, axial_work& w) {
  LIBRARY.pilesol(g, F, uh, st, w);
  SOLUTIONS[std::size_t(g)] += 1;
}
// The differenced neighbours of a kept state that the count of the
// foundation solves, started from the state's closed shapes as the
// library's own response starts them.
void counted_neighbour(int g, double* F, const double* uh, int& st, axial_work& w) {
  LIBRARY.neighbour(g, F, uh, st, w);
  SOLUTIONS[std::size_t(g)] += 1;
}
void counted_phstif(int g, double* K, const double* uh, const double* DU, int it, int ks, int& st,
                    axial_work& w) {
  LIBRARY.phstif(g, K, uh, DU, it, ks, st, w);
  SOLUTIONS[std::size_t(g)] += 12;
}

// The seconds of the runtime log's "Print. processing" line of the case.
double printing_seconds() {
  std::ifstream in("w1.run");
  std::string s;
  double t = 0.0;
  while (std::getline(in, s))
    if (s.find("Print. processing :") != std::string::npos) t = std::atof(s.substr(s.find(':') + 1).c_str());
  return t;
}

// The seconds of the runtime log's "Serial processing" line of the case: the
// run's time outside the parallel sums and the printing, the input, the
// preparation (the generated curves) and the serial parts of the analysis.
double serial_seconds() {
  std::ifstream in("w1.run");
  const std::string key = "     Serial processing :";
  for (std::string s; std::getline(in, s);)
    if (s.rfind(key, 0) == 0) return std::atof(s.c_str() + key.size());
  return 0.0;
}

// The result files of the run without the lines that carry its clock time.
std::string results_text() {
  std::string all, s;
  for (const char* f : {"w1.dat", "w1.res", "w1.sum"}) {
    std::ifstream in(f);
    while (std::getline(in, s))
      if (s.find("Date:") == std::string::npos) all += s + "\n";
  }
  return all;
}

// FNV-1a hash of the echo, plot and generated-curve files (load-transfer
// report, axial load distribution, t-z curve list) without the lines that
// carry the clock time, read line by line (the curve files of W1 are large).
std::uint64_t curve_files_hash() {
  std::uint64_t h = 1469598103934665603ull;
  std::string s;
  for (const char* f : {"w1.ech", "w1.plt", "w1.ltr", "w1.axl", "w1.tzl"}) {
    std::ifstream in(f);
    while (std::getline(in, s)) {
      if (s.find("Date:") != std::string::npos) continue;
      for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
      h = (h ^ '\n') * 1099511628211ull;
    }
  }
  return h;
}

struct run_result {
  double seconds, cpu, parallel;
  long solutions;
  int rc;
  cap_loads U;
  std::string status;
  double printing = 0.0;
  double serial = 0.0;
  std::uint64_t curves_hash = 0;
  std::size_t text_hash = 0;
  std::size_t text_size = 0;
  long long lat_solutions = 0, lat_passes = 0;  // lateral solutions closed, their passes
  long long stf_solutions = 0, stf_passes = 0;  // of them, inside the head stiffnesses
};

// Passes per solution, 0 without solutions.
double per_solution(long long passes, long long solutions) {
  return solutions > 0 ? double(passes) / double(solutions) : 0.0;
}

double cpu_seconds() {
  struct rusage ru {};
  getrusage(RUSAGE_SELF, &ru);
  return double(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) + 1e-6 * double(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec);
}

run_result run(int n, int nthreads) {
  write_deck(n, nthreads);
  SOLUTIONS.assign(std::size_t(n) * std::size_t(n) + 2, 0);
  LIBRARY = library_pile_response();
  PILE_RESPONSE = {counted_pilesol, counted_phstif, counted_neighbour};
  const double c0 = cpu_seconds(), t0 = omp_get_wtime();
  const int rc = IKARVO(KARVO_GUARD1, KARVO_GUARD2);
  const double t = omp_get_wtime() - t0, c = cpu_seconds() - c0;
  PILE_RESPONSE = LIBRARY;
  long total = 0;
  for (long k : SOLUTIONS) total += k;
  run_result r{t, c, parallel_seconds(), total, rc, CAPEQ_LAST.U, last_status_line()};
  r.lat_solutions = PILEST.NLLSOL;
  r.lat_passes = PILEST.NLLPAS;
  r.stf_solutions = PILEST.NSTSOL;
  r.stf_passes = PILEST.NSTPAS;
  r.printing = printing_seconds();
  r.serial = serial_seconds();
  r.curves_hash = curve_files_hash();
  const std::string text = results_text();
  r.text_hash = std::hash<std::string>{}(text);
  r.text_size = text.size();
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  const int n = argc > 1 ? std::atoi(argv[1]) : 50;
  const int all = argc > 2 ? std::atoi(argv[2]) : omp_get_num_procs();
  if (n < 1 || n > 50 || all < 1) {
    std::fprintf(stderr, "usage: bench_w1_bench [n (1..50) [threads]]\n");
    return 2;
  }
  const run_result one = run(n, 1);
  const run_result par = run(n, all);
  struct rusage ru {};
  getrusage(RUSAGE_SELF, &ru);
  bool same = one.rc == 0 && par.rc == 0 && one.status == par.status;
  for (int i = 1; i <= 6; ++i) same = same && one.U(i) == par.U(i);
  same = same && one.solutions == par.solutions && one.lat_passes == par.lat_passes;
  std::printf("W1 %d x %d piles, 200 increments: status '%s'\n", n, n, par.status.c_str());
  std::printf("  1 thread : %9.3f s (CPU %.3f s), parallel sums %9.3f s\n", one.seconds, one.cpu,
              one.parallel);
  std::printf("  %d threads: %9.3f s (CPU %.3f s)   speed-up %.2f   efficiency %.0f %%\n", all,
              par.seconds, par.cpu, one.seconds / par.seconds, 100.0 * one.seconds / par.seconds / all);
  std::printf("  parallel sums: %9.3f s   speed-up %.2f   efficiency %.0f %%\n", par.parallel,
              one.parallel / par.parallel, 100.0 * one.parallel / par.parallel / all);
  std::printf("  pile solutions %ld: %.0f per second on 1 thread, %.0f on %d (in the sums)\n",
              par.solutions, double(one.solutions) / one.parallel,
              double(par.solutions) / par.parallel, all);
  for (const run_result* r : {&one, &par}) {
    const long long fs = r->lat_solutions - r->stf_solutions, fp = r->lat_passes - r->stf_passes;
    std::printf("  lateral passes per pile solution, %s: %.2f of %lld (force evaluations %.2f of %lld, "
                "head stiffnesses %.2f of %lld)\n",
                r == &one ? "1 thread " : "all     ", per_solution(r->lat_passes, r->lat_solutions),
                r->lat_solutions, per_solution(fp, fs), fs, per_solution(r->stf_passes, r->stf_solutions),
                r->stf_solutions);
  }
  std::printf("  cap displacement X %.6e  Y %.6e  (1 and %d threads %s)\n", par.U(1), par.U(2), all,
              same ? "equal to the bit" : "DIFFER");
  std::printf("  peak memory %.1f MB\n", ru.ru_maxrss / 1024.0);
  const bool same_text = one.text_hash == par.text_hash && one.text_size == par.text_size;
  std::printf("  writing the pile results: %.3f s of %.3f s (%.1f %%) on %d threads, %.3f s (%.1f %%) on 1\n",
              par.printing, par.seconds, 100.0 * par.printing / par.seconds, all, one.printing,
              100.0 * one.printing / one.seconds);
  std::printf("  serial part (input, preparation with the generated curves, serial analysis): %.3f s on %d "
              "threads, %.3f s on 1\n",
              par.serial, all, one.serial);
  std::printf("  results data, report and summary: %.1f MB, 1 and %d threads %s\n", par.text_size / 1.0e6, all,
              same_text ? "the same bytes" : "DIFFER");
  const bool same_curves = one.curves_hash == par.curves_hash;
  std::printf("  echo, plot and generated-curve files: 1 and %d threads %s\n", all,
              same_curves ? "the same bytes" : "DIFFER");
  return same && same_text && same_curves ? 0 : 1;
}
