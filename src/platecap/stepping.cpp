// Pseudo-time stepping of the plate model with full Newton iteration.
//
// The loads grow with the pseudo-time from TINI to TEND. Each step is solved
// at its end time by Newton iterations (element pass, loads, frontal solve);
// a step that does not converge within its iteration limit, or whose pile
// springs met a lateral pile solution that did not close, is made again
// from the last accepted state with half the increment, and the increment is
// never enlarged again. The last step is shortened to land on TEND; a
// halving always goes forward from the last accepted time.
#include <algorithm>
#include <cmath>
#include <string>

#include "model/platedata.h"
#include "model/status.h"
#include "platecap/plate_msgs.h"
#include "platecap/platecap.h"
#include "runctl/channels.h"
#include "runctl/format_items.h"
#include "runctl/freeformat.h"

namespace karvo {

namespace {

constexpr double SMALL = 1.0E-10;  // a norm at or below it passes the convergence test

// A line to the standard error stream, the plate progress file and the
// plate trace file.
void three_ways(const std::string& s) {
  plate_stderr_line(s);
  chan_line(LUPLOG, s);
  chan_line(LUPTRC, s);
}

// Trace of a nodal vector: int(5) node, six values sci(13,5).
void trace_vector(const char* title, const farray<double, 1>& v, const farray<double, 1>* plus) {
  const plate_data& p = PLATE;
  chan_line(LUPTRC, std::string(" ") + title);
  for (int n = 1; n <= p.NPOIN; ++n) {
    std::string s = fmt_i(5, n);
    for (int i = 1; i <= 6; ++i) {
      const int k = 6 * (n - 1) + i;
      s += fmt_e(13, 5, v(k) + (plus ? (*plus)(k) : 0.0));
    }
    chan_line(LUPTRC, s);
  }
}

// The norms of one iteration.
struct norms {
  double rhs = 0, rrhs = 0, d = 0, r = 0, u = 0, ru = 0, err1 = 0, err2 = 0;
  bool converged() const {
    const bool trans = err1 <= PLATE.TOL || d <= SMALL || u <= SMALL || rhs <= SMALL;
    const bool rot = err2 <= PLATE.TOL || r <= SMALL || ru <= SMALL || rrhs <= SMALL;
    return trans && rot;
  }
};

void iteration_lines(const norms& m) {
  const plate_data& p = PLATE;
  plate_stderr_line("ITER =" + fmt_i(5, p.ITER) + " ERR1 =" + fmt_e(11, 4, m.err1) + " ERR2 = " +
                    fmt_e(11, 4, m.err2));
  const std::string l1 = "ITER =" + fmt_i(5, p.ITER) + " ERR1 =" + fmt_e(11, 4, m.err1) + " D = " +
                         fmt_e(11, 4, m.d) + " U =" + fmt_e(11, 4, m.u) + " RHS = " + fmt_e(11, 4, m.rhs);
  const std::string l2 = std::string(11, ' ') + " ERR2 =" + fmt_e(11, 4, m.err2) + " R = " + fmt_e(11, 4, m.r) +
                         " RU=" + fmt_e(11, 4, m.ru) + " RRHS= " + fmt_e(11, 4, m.rrhs);
  for (int lu : {LUPLOG, LUPTRC}) {
    chan_line(lu, l1);
    chan_line(lu, l2);
  }
}

enum class outcome { accepted, failed, fatal };

// One Newton iteration of the current attempt: status in st, the norms in m.
// Returns false when the iteration failed (a lateral pile solution did not
// close) and the attempt must be halved.
bool iterate(int& st, norms& m) {
  plate_data& p = PLATE;
  const int nvar = p.NDOFN * p.NPOIN;
  // Steps 1 and 2: element matrices and vectors at ASDIS + TSDIS.
  VFILL(p.ELFOR, static_cast<int>(p.ELFOR.size()), 0.0);
  VFILL(p.DSDIS, nvar, 0.0);
  if ((st = SHELSTF()) != ST_OK) return true;
  if (p.PNOCLS) {
    three_ways(" PILE SOLUTION DID NOT CLOSE, ITERATION FAILED");
    return false;
  }
  // Step 3.
  chan_line(LUPTRC, " ITER = " + int_text(p.ITER) + " " + int_text(p.ISTEP));
  // Steps 4 and 5: loads at TCUR, the residual and its norms.
  if ((st = PLOADV(p.TCUR)) != ST_OK) return true;
  VFILL(p.RNODE, nvar, 0.0);
  ASSEMV(p.ELFOR, p.RNODE);
  NORMNOD(p.RNODE, m.rhs, m.rrhs, nvar);
  // Step 6: the correction and the reactions.
  VFILL(p.RNODE, nvar, 0.0);
  if ((st = FRSOLV(plate_load_factor(p.TCUR))) != ST_OK) return true;
  // Steps 7 and 8.
  trace_vector("DSDIS", p.DSDIS, nullptr);
  VADD(p.TSDIS, p.DSDIS, nvar);
  trace_vector("TSDIS", p.TSDIS, nullptr);
  trace_vector("ASDIS + TSDIS", p.ASDIS, &p.TSDIS);
  // Step 9: the measures.
  NORMNOD(p.DSDIS, m.d, m.r, nvar);
  NORMNOD(p.TSDIS, m.u, m.ru, nvar);
  ++p.ITER;
  m.err1 = m.u == 0.0 ? m.d : m.d / m.u;
  m.err2 = m.ru == 0.0 ? m.r : m.r / m.ru;
  // Step 10.
  iteration_lines(m);
  return true;
}

// One attempt of the current step: iterations until convergence, failure or
// a fatal status.
outcome attempt(int& st) {
  plate_data& p = PLATE;
  const int nvar = p.NDOFN * p.NPOIN;
  p.ITER = 0;
  three_ways("");
  three_ways("STEP " + fmt_i(5, p.ISTEP) + "   TCUR   =" + fmt_f(10, 4, p.TCUR) + "  DT = " + fmt_f(10, 4, p.DTCUR));
  VFILL(p.TSDIS, nvar, 0.0);
  for (;;) {
    norms m;
    if (!iterate(st, m)) return outcome::failed;
    if (st != ST_OK) return outcome::fatal;
    if (p.ITER == 1) continue;  // the first iteration is never accepted
    if (m.converged()) return outcome::accepted;
    if (p.ITER <= p.MAXITER) continue;
    return outcome::failed;
  }
}

}  // namespace

int check_plate_time() {
  const plate_data& p = PLATE;
  // A step that is not positive never carries the time past its end, and a
  // halving would never fall below a minimum that is not positive.
  const bool ok = p.DT > 0.0 && p.DTMIN > 0.0 && p.TEND > p.TINI && std::isfinite(p.DT) &&
                  std::isfinite(p.TINI) && std::isfinite(p.TEND) && std::isfinite(p.DTMIN);
  if (ok) return ST_OK;
  const std::string msg = "THE TIME LINE COULD NEVER END: DT =" + fmt_e(12, 4, p.DT) + " TINI =" +
                          fmt_e(12, 4, p.TINI) + " TEND =" + fmt_e(12, 4, p.TEND) + " DTMIN =" +
                          fmt_e(12, 4, p.DTMIN);
  plate_stderr_line(msg);
  chan_line(LUPLOG, msg);
  return plate_listing_message(
      ST_PLATE_TIME, {msg, "THE INCREMENT AND THE MINIMUM INCREMENT MUST BE POSITIVE AND TEND AFTER TINI"});
}

// plate_stepping: the whole pseudo-time stepping.
// Precondition: the plate data are read and checked, the work arrays
// obtained, TOL set, the plate listing, step data, progress and trace files
// and the scratch files open. Writes the stepping state, ASDIS, TSDIS,
// DSDIS, ELFOR, ELSTF, RNODE and the step output of every accepted step.
// Returns 0 when the stepping ended at TEND or at the minimum increment (the
// message is then on the standard error stream and in the progress file),
// ST_PLATE_TIME for a time line that could never end (before any step), or
// the fatal status of the element pass, the load vector, the solver, the
// pile springs or the step output.
int plate_stepping() {
  plate_data& p = PLATE;
  if (const int st = check_plate_time(); st != ST_OK) return st;
  const int nvar = p.NDOFN * p.NPOIN;
  p.TCUR = p.TINI + p.DT;
  p.DTCUR = p.DT;
  p.ISTEP = 1;
  VFILL(p.ASDIS, nvar, 0.0);
  VFILL(p.TSDIS, nvar, 0.0);
  VFILL(p.DSDIS, nvar, 0.0);
  double tacc = p.TINI;  // time of the last accepted step
  while (p.TCUR <= p.TEND) {
    int st = ST_OK;
    const outcome o = attempt(st);
    if (o == outcome::fatal) return st;
    if (o == outcome::accepted) {
      // Accept, report, advance (landing exactly on TEND).
      VADD(p.ASDIS, p.TSDIS, nvar);
      DISOUT(p.ASDIS, p.RNODE);
      if ((st = pile_force_table()) != ST_OK) return st;
      if ((st = STROUT()) != ST_OK) return st;
      tacc = p.TCUR;
      // The landing asks whether the accepted step itself lay before TEND:
      // recomputed as t - DTCUR it may round below TEND after a landed step
      // and land there again and again.
      const double t = p.TCUR + p.DTCUR;
      p.TCUR = (t > p.TEND && p.TCUR < p.TEND) ? p.TEND : t;
      ++p.ISTEP;
      continue;
    }
    // Halve and make the step again from the last accepted state.
    const double tried = p.TCUR - tacc;
    p.DTCUR *= 0.5;
    if (p.DTCUR < p.DTMIN) {
      const std::string msg = "error, REQUIRED INCREMENT LESS THAN MINIMUM SPECIFIED";
      plate_stderr_line(msg);
      chan_line(LUPLOG, msg);
      break;
    }
    // The new attempt goes forward from the last accepted time by the halved
    // increment, or by half the step that failed when that was a last step
    // shortened to land on TEND (never a step back in time).
    p.TCUR = tacc + std::min(p.DTCUR, 0.5 * tried);
  }
  return ST_OK;
}

}  // namespace karvo
