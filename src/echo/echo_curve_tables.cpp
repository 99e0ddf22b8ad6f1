// p-y print requests and Tables G, H, I: user p-y curves, axial and
// torque-rotation curves, with the generation of the axial and torque curves
// of the pile groups that ask for them and their copies on the plot file.
#include <array>
#include <string>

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
#include "runctl/fatal.h"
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
    FATAL(istat, ST_FILE_OPEN, {"THE T-Z CURVE LIST FILE CANNOT BE OPENED: " + FILES.FNTZQW});
    return;
  }
  std::array<bool, MXPRP + 1> warned{};
  for (int j = 1; j <= c.NLSGEN; ++j) {
    const int g = w.LSLISW(j), p = w.IPROP(g);
    w.LSTOPW(p, 10) = w.LSTOPL(p, 10) = w.LSTIPW(p, 10) = w.LSTIPL(p, 10) = 0.0;
    chan_line(LUTZL, "");
    WRLIST(LUTZL, {list_int(j), list_int(g), list_int(p)});
    int ncap = 0;
    for (int pass = 1; pass <= 2; ++pass) {
      int nb = 0, nc = 0;
      std::array<double, NBR> ld{}, mv{};
      LSCURV(p, pass, j, g, istat, nb, ld, mv, nc);
      if (istat != 0) {
        chan_close(LUTZL);
        return;
      }
      ncap += nc;
      w.NLSPT(j) = 2 * nb + 1;
      for (int k = 1; k <= nb; ++k) {
        const int pt = pass == 1 ? k : nb + 1 + k;
        const int m = pass == 1 ? nb - k : k - 1;
        const double sg = pass == 1 ? -1.0 : 1.0;
        w.LSLOAD(j, pt) = sg * ld[m];
        w.LSDISP(j, pt) = sg * mv[m];
      }
    }
    w.LSLOAD(j, NBR + 1) = w.LSDISP(j, NBR + 1) = 0.0;
    if (ncap > 0) bound_warning("AXIAL CURVE", p, warned);
    flush_curve_files();
  }
  chan_close(LUTZL);
  echo_blank(1);
  echo_line(fmt_x(5) + "AXIAL LOAD-DISPLACEMENT CURVES" + " GENERATED INTERNALLY ");
  echo_blank(1);
  echo_line(fmt_x(7) + "NUM OF CURVES" + fmt_i(3, c.NLSGEN));
  chan_line(LUPLOT, fmt_x(5) + "* AXIAL LOAD-DISPLACEMENT CURVES *");
  chan_line(LUPLOT, fmt_x(5) + fmt_i(5, c.NLSGEN));
  for (int j = 1; j <= c.NLSGEN; ++j) {
    echo_axial_curve(j, w.NLSPT(j), [&](int k) { return w.LSDISP(j, k); },
                     [&](int k) { return w.LSLOAD(j, k); });
    plot_curve(j, w.NLSPT(j), [&](int k) { return w.LSLOAD(j, k); },
               [&](int k) { return w.LSDISP(j, k); });
  }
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
  for (int j = 1; j <= c.NTRGEN; ++j) {
    const int g = w.TRLISW(j), p = w.IPROP(g);
    int ncap = 0;
    for (int pass = 1; pass <= 2; ++pass) {
      int nb = 0, nc = 0;
      std::array<double, NBR> tq{}, rot{};
      chan_flush(LURUN);
      TRCURV(p, pass, j, g, istat, nb, tq, rot, nc);
      if (istat != 0) return;
      ncap += nc;
      w.NTRPT(j) = 2 * nb + 1;
      for (int k = 1; k <= nb; ++k) {
        const int pt = pass == 1 ? k : nb + 1 + k;
        const int m = pass == 1 ? nb - k : k - 1;
        const double sg = pass == 1 ? -1.0 : 1.0;
        w.TRTORQ(j, pt) = sg * tq[m];
        w.TRROT(j, pt) = sg * rot[m];
      }
    }
    w.TRTORQ(j, NBR + 1) = w.TRROT(j, NBR + 1) = 0.0;
    if (ncap > 0) bound_warning("TORQUE-ROTATION CURVE", p, warned);
    flush_curve_files();
  }
  echo_blank(1);
  echo_line(fmt_x(5) + "TORQUE-ROTATION CURVES" + " GENERATED INTERNALLY ");
  echo_blank(1);
  echo_line(fmt_x(7) + "NUM OF CURVES" + fmt_i(3, c.NTRGEN));
  chan_line(LUPLOT, fmt_x(5) + "* TORQUE-ROTATION CURVES *");
  chan_line(LUPLOT, fmt_x(5) + fmt_i(5, c.NTRGEN));
  for (int j = 1; j <= c.NTRGEN; ++j) {
    echo_torque_curve(j, w.NTRPT(j), [&](int k) { return w.TRROT(j, k); },
                      [&](int k) { return w.TRTORQ(j, k); });
    plot_curve(j, w.NTRPT(j), [&](int k) { return w.TRTORQ(j, k); },
               [&](int k) { return w.TRROT(j, k); });
  }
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
