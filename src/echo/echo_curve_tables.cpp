// p-y print requests and Tables G, H, I: user p-y curves, axial and
// torque-rotation curves, with the generation of the axial and torque curves
// of the pile groups that ask for them and their copies on the plot file.
#include <omp.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "echo/echo_stages.h"
#include "loadtransfer/loadtransfer.h"
#include "model/curvetab.h"
#include "model/files.h"
#include "model/input.h"
#include "model/options.h"
#include "model/prepared.h"
#include "model/status.h"
#include "model/storage.h"
#include "model/units.h"
#include "runctl/runctl.h"
#include "runctl/unitconv.h"

namespace karvo {

namespace {

constexpr int NBR = 9;  // points of one branch of a generated curve

// Step 1: the requested p-y reports.
void echo_py_requests() {
  const input_tables& t = INPUT;
  echo_blank(2);
  echo_line(fmt_x(5) + "* DATA TO PRINT GENERATED P-Y CURVES *");
  if (t.NPYPRT <= 0) return;
  echo_blank(1);
  echo_line(fmt_x(5) + " NUMBER OF CURVES TO PRINT : " + fmt_i(5, t.NPYPRT));
  echo_blank(1);
  echo_line(fmt_x(5) + "  CURVE NUMBER  " + "   PILE GROUP   " + "      DEPTH (" +
            label(UNITS.UNLNL2) + ")   ");
  for (int n = 1; n <= t.NPYPRT && n <= MXPYPR; ++n) {
    WRBLNK(LUECHO, 5);
    WRINT(LUECHO, 8, n);
    WRBLNK(LUECHO, 8);
    WRINT(LUECHO, 8, t.IPYPIL(n));
    WRBLNK(LUECHO, 10);
    WRREAL(LUECHO, 14, 5, CVIN2FT(t.PYPRT(n, 0)));
    WREOL(LUECHO);
  }
}

// Step 2: copy of the user p-y curves and Table G.
void user_py_curves() {
  const input_tables& t = INPUT;
  prepared_model& p = PREP;
  CURVT.NPYCT = t.NPYSET;
  for (int i = 1; i <= t.NPYSET; ++i) {
    p.NPYUCV(i) = t.NPYRAW(i, 0);
    for (int j = 1; j <= t.NPYRAW(i, 0); ++j) {
      p.PYUY(i, j, 0) = t.PYRAW1(i, j, 0);
      p.NPYUPT(i, j) = t.NPYRAW(i, j);
      for (int k = 1; k <= t.NPYRAW(i, j); ++k) {
        p.PYUY(i, j, k) = t.PYRAW2(i, j, k);
        p.PYUP(i, j, k) = t.PYRAW1(i, j, k);
      }
    }
  }
  echo_blank(3);
  echo_line(fmt_x(5) + "* TABLE G *   INPUT P-Y CURVES");
  echo_blank(1);
  echo_line(fmt_x(7) + "NUM OF SETS :" + fmt_i(3, CURVT.NPYCT));
  for (int i = 1; i <= CURVT.NPYCT; ++i) {
    echo_blank(2);
    echo_line(fmt_x(7) + "SET" + fmt_i(3, i) + fmt_x(10) + "NUM OF CURVES" + fmt_i(3, p.NPYUCV(i)));
    echo_blank(1);
    for (int j = 1; j <= p.NPYUCV(i); ++j) {
      echo_blank(1);
      chan_put(LUECHO, fmt_x(8) + "CURVE");
      WRINT(LUECHO, 8, j);
      WRBLNK(LUECHO, 6);
      chan_put(LUECHO, "DISTANCE FROM ORIGIN (X-COORD.)");
      WRBLNK(LUECHO, 3);
      WRREAL(LUECHO, 10, 5, CVIN2FT(p.PYUY(i, j, 0)));
      chan_put(LUECHO, label(UNITS.UNLENL));
      chan_endl(LUECHO);  // the label ends the line; WREOL then gives a line of one blank
      WREOL(LUECHO);
      echo_line(fmt_x(12) + "POINT" + fmt_x(13) + "P" + label(UNITS.UNFRC) + fmt_x(17) + "Y" +
                label(UNITS.UNLEN));
      for (int k = 1; k <= p.NPYUPT(i, j); ++k) {
        WRBLNK(LUECHO, 10);
        WRINT(LUECHO, 5, k);
        WRBLNK(LUECHO, 11);
        WRREAL(LUECHO, 12, 5, p.PYUP(i, j, k));
        WRBLNK(LUECHO, 9);
        WRREAL(LUECHO, 12, 5, p.PYUY(i, j, k));
        WREOL(LUECHO);
      }
    }
  }
}

// The points of one curve: abscissa and ordinate (ordinate in display force).
template <class X, class Y>
void echo_points(int n, X x, Y y) {
  for (int k = 1; k <= n; ++k) {
    WRBLNK(LUECHO, 10);
    WRREAL(LUECHO, 12, 5, x(k));
    WRBLNK(LUECHO, 9);
    WRREAL(LUECHO, 12, 5, CVLB2K(y(k)));
    WREOL(LUECHO);
  }
}

void curve_title(int u, int n) {
  echo_blank(1);
  echo_line(fmt_x(8) + "CURVE" + fmt_i(3, u) + fmt_x(10) + "NUM OF POINTS" + fmt_i(3, n));
  echo_blank(1);
}

// Axial curve u of n points: displacement and load.
template <class X, class Y>
void echo_axial_curve(int u, int n, X x, Y y) {
  curve_title(u, n);
  echo_line(fmt_x(7) + "DISPLACEMENT," + label(UNITS.UNLEN) + fmt_x(7) + "AXIAL LOAD," +
            label(UNITS.UNFRK3));
  echo_points(n, x, y);
}

// Torque curve u of n points: rotation and torque.
template <class X, class Y>
void echo_torque_curve(int u, int n, X x, Y y) {
  curve_title(u, n);
  echo_line(fmt_x(9) + "ROT. ANGLE," + "Rad." + fmt_x(5) + "TORS.MOMEN," + label(UNITS.UNFRK3) +
            label(UNITS.UNDASH) + label(UNITS.UNLEN2));
  echo_points(n, x, y);
}

// Copy of a generated curve on the plot file (internal units, the ordinate
// before the abscissa).
template <class Y, class X>
void plot_curve(int j, int n, Y y, X x) {
  chan_line(LUPLOT, fmt_x(5) + fmt_i(5, j) + fmt_i(5, j) + fmt_i(5, n));
  for (int k = 1; k <= n; ++k) {
    WRBLNK(LUPLOT, 10);
    WRINT(LUPLOT, 5, k);
    WRBLNK(LUPLOT, 11);
    WRREAL(LUPLOT, 15, 8, y(k));
    WRBLNK(LUPLOT, 9);
    WRREAL(LUPLOT, 15, 8, x(k));
    WREOL(LUPLOT);
  }
}

// One warning line for a property whose element iterations reached their bound.
void bound_warning(const char* what, int ip, std::array<bool, MXPRP + 1>& warned) {
  if (warned[ip]) return;
  warned[ip] = true;
  const std::string s = fmt_x(5) + "WARNING: " + what + " OF PILE PROPERTY" + fmt_i(4, ip) +
                        ": ELEMENT ITERATION STOPPED AFTER 100 REPETITIONS";
  chan_line(LURES, s);
  chan_line(LURUN, s);
}

// The load-transfer report, the axial load distribution file and the t-z
// curve list file take the many lines of a generated curve through a buffer
// (a write per line would cost more than the curve): each is flushed when a
// curve is done, so a reader follows them curve by curve.
void flush_curve_files() {
  for (int lu : {LUTRAN, LUAXLD, LUTZL}) chan_flush(lu);
}

bool wants_generated(const i1& curve) {
  if (INPUT.NLAYIN <= 0) return false;
  for (int g = 1; g <= OPT.NPILE; ++g)
    if (curve(g) == 0) return true;
  return false;
}

// Threads of the curve generation: the largest count that the thread-count
// rule gives for the load cases and combinations of the run (automatic when
// there is none), at most one per curve. The run's thread figures are not
// touched: they count the analyses.
int curve_threads(int ncurves) {
  const input_tables& t = INPUT;
  const int nprocs = omp_get_num_procs();
  int ncas = 0, nrun = 0, n = 0;
  for (int ic = 1; ic <= t.NLCASE; ++ic)
    n = std::max(n, thread_count_rule(t.LCICTL(ic, 3), nprocs, ncurves, 0, ncas, nrun));
  for (int ib = 1; ib <= t.NLCOMB; ++ib)
    n = std::max(n, thread_count_rule(t.CBICTL(ib, 3), nprocs, ncurves, 0, ncas, nrun));
  if (n == 0) n = thread_count_rule(0, nprocs, ncurves, 0, ncas, nrun);
  return n;
}

// One generated curve on a worker thread: its report lines kept in memory
// and the results of its two passes, until the curve order takes them. One
// per slot of the ring below, reused from curve to curve.
struct curve_item {
  chan_capture out;
  std::array<ls_steps, 2> ls;                      // axial passes
  std::array<std::array<double, NBR>, 2> tq, rot;  // torque passes
  int done = 0;    // passes completed
  int status = 0;  // status of the curve (0 when both passes completed)
  int ncap = 0;    // elements or segments whose iteration reached its bound
  void start() {
    done = status = ncap = 0;
    out.begin();
  }
};

// The curves 1..n are computed on worker threads, each with its lines in
// memory, into a ring of slots; in curve order keep(j, item) takes curve j's
// results and writes its lines (whichever thread finds the next curve ready
// writes it, under one lock), until the first curve that failed: the curves
// after it are dropped, as if the generation had stopped there. A thread
// waits only when the slot it needs still holds a curve not yet written.
// istat: the status of the failed curve; unchanged when none failed.
// Returns true when a curve failed.
template <class Compute, class Keep>
bool generate_in_order(int n, Compute compute, Keep keep, int& istat) {
  const int nth = curve_threads(n);
  const int nslot = 8 * nth;
  const auto slots = static_cast<std::size_t>(nslot);
  std::vector<curve_item> ring(slots);
  std::vector<std::atomic<int>> ready(slots);  // the curve a slot holds, 0 none
  for (auto& r : ready) r.store(0);
  std::atomic<int> written{0};   // curves 1..written are written (or dropped)
  std::atomic<int> stop{n + 1};  // the first curve that failed
  std::mutex order;
  std::condition_variable freed;  // a slot became free
  const auto drain = [&] {
    std::unique_lock<std::mutex> lock(order);
    const int before = written.load(std::memory_order_relaxed);
    for (;;) {
      const int j = written.load(std::memory_order_relaxed) + 1;
      const std::size_t k = std::size_t((j - 1) % nslot);
      if (j > n || ready[k].load(std::memory_order_acquire) != j) break;
      curve_item& it = ring[k];
      if (j < stop.load(std::memory_order_relaxed)) {
        keep(j, it);
        if (it.status != 0) {
          istat = it.status;
          stop.store(j, std::memory_order_relaxed);
        }
      } else {
        it.out.discard();
      }
      ready[k].store(0, std::memory_order_relaxed);
      written.store(j, std::memory_order_release);
    }
    const bool progress = written.load(std::memory_order_relaxed) != before;
    lock.unlock();
    if (progress) freed.notify_all();
  };
  // Every thread counts itself out after its last use of the ring, the lock
  // and the condition; the caller reads the count before they are destroyed,
  // so their release is ordered after that use by the atomic itself.
  std::atomic<int> out{0};
#pragma omp parallel num_threads(nth)
  {
#pragma omp for schedule(dynamic, 1) nowait
    for (int j = 1; j <= n; ++j) {
      const std::size_t k = std::size_t((j - 1) % nslot);
      // The slot is free once the curve nslot places before is written.
      if (written.load(std::memory_order_acquire) < j - nslot) {
        std::unique_lock<std::mutex> lock(order);
        freed.wait(lock, [&] { return written.load(std::memory_order_acquire) >= j - nslot; });
      }
      curve_item& it = ring[k];
      it.start();
      if (j < stop.load(std::memory_order_relaxed)) compute(j, it);
      it.out.end();
      ready[k].store(j, std::memory_order_release);
      drain();
    }
    out.fetch_add(1, std::memory_order_acq_rel);
  }
  (void)out.load(std::memory_order_acquire);
  return stop.load() <= n;
}

// Points of branch `pass` (1 pull-out, negated; 2 compression) of a 19-point
// curve from its nine values in increasing order.
template <class Put>
void branch_points(int pass, const std::array<double, NBR>& y, const std::array<double, NBR>& x,
                   Put put) {
  for (int k = 1; k <= NBR; ++k) {
    const int pt = pass == 1 ? k : NBR + 1 + k;
    const int m = pass == 1 ? NBR - k : k - 1;
    const double sg = pass == 1 ? -1.0 : 1.0;
    put(pt, sg * y[std::size_t(m)], sg * x[std::size_t(m)]);
  }
}

// Step 5: generated axial curves, their echo and plot copies.
void generated_axial(int& istat) {
  work_storage& w = WORK;
  curve_tables& c = CURVT;
  c.NLSGEN = INPUT.NGENAX;
  for (int j = 1; j <= c.NLSGEN; ++j) w.LSLISW(j) = w.LSLIST(j);
  for (int g = 1; g <= OPT.NPILE; ++g)
    if (w.ILSCRV(g) == 0) w.ILSCRV(g) = -w.ILSGEN(g);
  c.NPTLS = 2 * NBR + 1;
  if (!chan_open(LUTZL, FILES.FNTZQW, open_kind::keep, true)) {
    check_writes(istat);  // a file the run must write and cannot: a lost write
    return;
  }
  std::array<bool, MXPRP + 1> warned{};
  const auto compute = [&](int j, curve_item& it) {
    const int g = w.LSLISW(j), p = w.IPROP(g);
    chan_line(LUTZL, "");
    WRLIST(LUTZL, {list_int(j), list_int(g), list_int(p)});
    for (int pass = 1; pass <= 2; ++pass) {
      int nc = 0;
      if (!ls_pass(p, pass, j, g, it.status, it.ls[std::size_t(pass - 1)], nc)) return;
      it.ncap += nc;
      ++it.done;
    }
  };
  const auto keep = [&](int j, curve_item& it) {
    const int p = w.IPROP(w.LSLISW(j));
    w.LSTOPW(p, 10) = w.LSTOPL(p, 10) = w.LSTIPW(p, 10) = w.LSTIPL(p, 10) = 0.0;
    it.out.release();
    for (int pass = 1; pass <= it.done; ++pass) {
      const ls_steps& s = it.ls[std::size_t(pass - 1)];
      store_ls_tables(p, pass, s);
      w.NLSPT(j) = 2 * NBR + 1;
      branch_points(pass, s.ld, s.mv, [&](int pt, double ld, double mv) {
        w.LSLOAD(j, pt) = ld;
        w.LSDISP(j, pt) = mv;
      });
    }
    if (it.status != 0) return;
    w.LSLOAD(j, NBR + 1) = w.LSDISP(j, NBR + 1) = 0.0;
    if (it.ncap > 0) bound_warning("AXIAL CURVE", p, warned);
    flush_curve_files();
  };
  const bool failed = generate_in_order(c.NLSGEN, compute, keep, istat);
  chan_close(LUTZL);
  if (failed) return;
  echo_blank(1);
  echo_line(fmt_x(5) + "AXIAL LOAD-DISPLACEMENT CURVES" + " GENERATED INTERNALLY ");
  echo_blank(1);
  echo_line(fmt_x(7) + "NUM OF CURVES" + fmt_i(3, c.NLSGEN));
  chan_line(LUPLOT, fmt_x(5) + "* AXIAL LOAD-DISPLACEMENT CURVES *");
  chan_line(LUPLOT, fmt_x(5) + fmt_i(5, c.NLSGEN));
  chan_capture lines;  // one write per file instead of one per line
  lines.begin();
  for (int j = 1; j <= c.NLSGEN; ++j) {
    echo_axial_curve(j, w.NLSPT(j), [&](int k) { return w.LSDISP(j, k); },
                     [&](int k) { return w.LSLOAD(j, k); });
    plot_curve(j, w.NLSPT(j), [&](int k) { return w.LSLOAD(j, k); },
               [&](int k) { return w.LSDISP(j, k); });
  }
  lines.end();
  lines.release();
}

// Step 6.2: generated torque-rotation curves, their echo and plot copies.
void generated_torque(int& istat) {
  work_storage& w = WORK;
  curve_tables& c = CURVT;
  c.NTRGEN = INPUT.NGENTR;
  for (int j = 1; j <= c.NTRGEN; ++j) w.TRLISW(j) = w.TRLIST(j);
  for (int g = 1; g <= OPT.NPILE; ++g)
    if (w.ITRCRV(g) == 0) w.ITRCRV(g) = -w.ITRGEN(g);
  std::array<bool, MXPRP + 1> warned{};
  const auto compute = [&](int j, curve_item& it) {
    const int g = w.TRLISW(j), p = w.IPROP(g);
    for (int pass = 1; pass <= 2; ++pass) {
      int nb = 0, nc = 0;
      TRCURV(p, pass, j, g, it.status, nb, it.tq[std::size_t(pass - 1)],
             it.rot[std::size_t(pass - 1)], nc);
      if (it.status != 0) return;
      it.ncap += nc;
      ++it.done;
    }
  };
  const auto keep = [&](int j, curve_item& it) {
    const int p = w.IPROP(w.TRLISW(j));
    it.out.release();
    for (int pass = 1; pass <= it.done; ++pass) {
      w.NTRPT(j) = 2 * NBR + 1;
      branch_points(pass, it.tq[std::size_t(pass - 1)], it.rot[std::size_t(pass - 1)],
                    [&](int pt, double tq, double rot) {
                      w.TRTORQ(j, pt) = tq;
                      w.TRROT(j, pt) = rot;
                    });
    }
    if (it.status != 0) return;
    w.TRTORQ(j, NBR + 1) = w.TRROT(j, NBR + 1) = 0.0;
    if (it.ncap > 0) bound_warning("TORQUE-ROTATION CURVE", p, warned);
    flush_curve_files();
    chan_flush(LURUN);
  };
  if (generate_in_order(c.NTRGEN, compute, keep, istat)) return;
  echo_blank(1);
  echo_line(fmt_x(5) + "TORQUE-ROTATION CURVES" + " GENERATED INTERNALLY ");
  echo_blank(1);
  echo_line(fmt_x(7) + "NUM OF CURVES" + fmt_i(3, c.NTRGEN));
  chan_line(LUPLOT, fmt_x(5) + "* TORQUE-ROTATION CURVES *");
  chan_line(LUPLOT, fmt_x(5) + fmt_i(5, c.NTRGEN));
  chan_capture lines;  // one write per file instead of one per line
  lines.begin();
  for (int j = 1; j <= c.NTRGEN; ++j) {
    echo_torque_curve(j, w.NTRPT(j), [&](int k) { return w.TRROT(j, k); },
                      [&](int k) { return w.TRTORQ(j, k); });
    plot_curve(j, w.NTRPT(j), [&](int k) { return w.TRTORQ(j, k); },
               [&](int k) { return w.TRROT(j, k); });
  }
  lines.end();
  lines.release();
}

// Table H: user axial curves (copied), generated axial curves.
void table_h(int& istat) {
  const input_tables& t = INPUT;
  curve_tables& c = CURVT;
  echo_blank(3);
  echo_line(fmt_x(5) + "* TABLE H *   AXIAL LOAD VS DISPLACEMENT ");
  if (OPT.IOPTLS == 1) {
    c.NLSCT = t.NLSUSR;
    if (c.NLSCT > 0) {
      for (int u = 1; u <= c.NLSCT; ++u) {
        c.NLSTAB(u) = t.LSUNP(u);
        for (int k = 1; k <= t.LSUNP(u); ++k) {
          c.LSLTAB(u, k) = t.LSUL(u, k);
          c.LSDTAB(u, k) = t.LSUD(u, k);
        }
      }
      echo_blank(1);
      echo_line(fmt_x(5) + "USER DEFINED" + " AXIAL LOAD-DISPLACEMENT CURVES");
      echo_blank(1);
      echo_line(fmt_x(7) + "NUM OF CURVES" + fmt_i(3, c.NLSCT));
      for (int u = 1; u <= c.NLSCT; ++u)
        echo_axial_curve(u, c.NLSTAB(u), [&](int k) { return c.LSDTAB(u, k); },
                         [&](int k) { return c.LSLTAB(u, k); });
    }
  }
  if (wants_generated(WORK.ILSCRV)) generated_axial(istat);
}

// Table I (three-dimensional models): user and generated torque curves.
void table_i(int& istat) {
  const input_tables& t = INPUT;
  curve_tables& c = CURVT;
  echo_blank(3);
  echo_line(fmt_x(5) + "* TABLE I *   TORS. MOM. VS ANGLE ROT. ");
  if (OPT.IOPTTR == 1) {
    c.NTRCT = t.NTRUSR;
    if (c.NTRCT > 0) {
      for (int u = 1; u <= c.NTRCT; ++u) {
        c.NTRTAB(u) = t.TRUNP(u);
        for (int k = 1; k <= t.TRUNP(u); ++k) {
          c.TRTTAB(u, k) = t.TRUT(u, k);
          c.TRATAB(u, k) = t.TRUA(u, k);
        }
      }
      echo_blank(1);
      echo_line(fmt_x(5) + "USER DEFINED TORQUE-ROTATION CURVE");
      echo_line(fmt_x(7) + "NUM OF CURVES" + fmt_i(3, c.NTRCT));
      for (int u = 1; u <= c.NTRCT; ++u)
        echo_torque_curve(u, c.NTRTAB(u), [&](int k) { return c.TRATAB(u, k); },
                          [&](int k) { return c.TRTTAB(u, k); });
    }
  }
  if (wants_generated(WORK.ITRCRV)) generated_torque(istat);
}

}  // namespace

// The p-y print list, Table G, Table H and (3-D) Table I, generating the
// axial and torque curves of the groups that ask for them; the curve numbers
// of those groups become minus the number of their generated curve.
//   istat (in/out): a failing generation (soil lookups 22 to 27, tips 32 to
//   35) or the t-z curve list file that cannot be opened (904) ends the
//   stage; the tables after it stay unwritten.
// Reads the input curve tables, the lists and the per-group curve numbers;
// writes CURVT, the user p-y tables of PREP, the generated curves and
// 19-point tables of WORK, ILSCRV and ITRCRV. Main thread.
void echo_curve_tables(int& istat) {
  if (OPT.KPYOP == 1) echo_py_requests();
  if (OPT.KPYUSR == 1) user_py_curves();
  table_h(istat);
  if (istat != 0) return;
  if (OPT.NDIM == 3) table_i(istat);
}

}  // namespace karvo
