// Texts of the cap iteration and of its load path: the runtime log's line of
// every attempt and the warnings of a path that ends (pile/cap_path.h).
#include <algorithm>
#include <cmath>

#include "model/casestate.h"
#include "model/pystate.h"
#include "model/reportstate.h"
#include "pile/cap_balance.h"
#include "pile/cap_path.h"
#include "pile/step_reports.h"
#include "runctl/format_items.h"

namespace karvo {

namespace {

// A length as the reports write it, with the model's unit.
std::string length_of_unit(double v) {
  const std::string unit = cap_length_unit();
  return fmt_e(12, 5, v) + (unit.empty() ? "" : " " + unit);
}

// The head of the runtime log's line of an attempt not kept.
std::string not_accepted(int step) { return fmt_x(5) + "STEP " + fmt_i(5, step) + " NOT ACCEPTED: "; }

// The curves whose ends piles pass: the plane model has no torque curves.
std::string end_curves(const cap_newton& w) { return w.n == 3 ? "AXIAL CURVES" : "AXIAL OR TORQUE CURVES"; }

// Between which load fractions the path ended.
std::string between(const cap_path& p) { return cap_fractions_between(p.t0, p.t1); }


const char* const REPORTED = "THE STATE REPORTED IS THE LAST ONE ON THE PATH BEFORE IT";

// The pile of an event and the extremum of its curve.
std::string event_pile(const cap_event& e) {
  return "THE PILE OF GROUP" + fmt_i(5, e.group) + (e.torque ? " PASSES THE TORQUE CURVE'S " : " PASSES THE AXIAL CURVE'S ") +
         (e.snap ? "PEAK" : "PEAK OR VALLEY");
}
std::string event_point(const cap_event& e) {
  return " AT" + (e.torque ? fmt_e(12, 5, e.x) + " RAD" : length_of_unit(e.x)) + " (" +
         (e.torque ? "TORQUE" : "FORCE") + fmt_e(12, 5, e.y) + ")";
}

// A path whose stiffness parameter (the work per unit of load of its first
// step over that of its last) has fallen to this part or less has reached
// the group's capacity when its step fails at the iteration limit: the load
// there moves the cap ten times as far per unit as it did from rest, and
// the piles carry little more. Paths stopped by the limit on a stiff path
// (parameter 1, or a third) are steps that more iterations may pass.
constexpr double CAP_CAPACITY_STIFFNESS = 0.1;
// ... and where the piles' axial curves cannot carry this many times what
// the failed step asked of them (cap_axial_room): a lone pile on a curve
// that creeps from 1000 to 1040 kN over 300 mm and then rises to 1500 kN,
// under 1450 kN, was told at its capacity at 71.7 % where small steps
// complete.
constexpr double CAP_CAPACITY_SPARE = 2.0;
// Where the piles' axial curves, every pile to the highest force ahead on
// its curve, cannot carry what the failed step asked of them at all, the
// capacity lies within that step, however stiff the path was before it:
// the rigid cap on six piles at the peaks of their generated curves was
// told "SINGULAR STIFFNESS MATRIX" with a smallest increment of 0.01 (the
// curves short by 0.61 of the step's load, the path's stiffness 0.13) and
// named at its capacity only with 0.001.
constexpr double CAP_CAPACITY_SHORT = 1.0;
// ... and the same of one pile's curve against its own share of the step:
// a row of a plane pier past the end of its axial curves under four times
// D + L + W, while the other rows had room, was told "PILE CAP EQUILIBRIUM
// NOT FOUND" with the advice of a smaller increment, which ended it at the
// same place.
// A limit of the path counted by the cap's tangent where the piles carry
// this part or more of the highest forces ahead on their axial curves is
// the group's axial capacity, not a buckling: four piles at 99.4 % of the
// peaks of their curves were told "A BUCKLING" with the advice of stiffer
// or more piles.
constexpr double CAP_CAPACITY_UTILISED = 0.99;

// A limit of the path where the piles carry this part or more of the peaks
// next ahead on their axial curves (curves that dip past a peak and rise
// again beyond it) is the path's limit at those peaks: four piles whose
// curves dip past their 3000 kN peaks, under 12800 kN, reach the peaks
// together at 93.75 % and were told there as a buckling, the iteration
// limit or a snap by the dip's depth and the step size.
constexpr double CAP_AT_PEAKS = 0.99;
const char* const PEAKS_ADVICE =
    "SMALLER STEPS WILL NOT CARRY THE LOAD PAST IT: CHECK THE PILES' CURVES BEYOND THEIR PEAKS, OR ADD PILES TO SHARE "
    "THE LOAD";

// The lines that name the peaks of the piles' axial curves as the path's
// limit (what measured it: how), with their advice; false, and nothing
// appended, where the piles do not stand at those peaks.
bool peak_lines(const cap_path& p, const std::string& how, std::vector<std::string>& t) {
  if (!(p.t1 > p.t0) || !(p.at_peaks >= CAP_AT_PEAKS)) return false;
  t.push_back("THE LOAD PATH REACHES A LIMIT: " + between(p) + ", " + how);
  t.push_back("WHERE THE PILES CARRY" + fmt_e(12, 5, p.at_peaks) +
              " OF THE PEAKS NEXT AHEAD ON THEIR AXIAL CURVES: THE GROUP'S PEAK, A LIMIT POINT");
  t.push_back("OF THE PATH (A SNAP WHERE THE CURVES RISE AGAIN BEYOND IT); " + std::string(REPORTED));
  t.push_back(PEAKS_ADVICE);
  return true;
}

// The advice of an end at the group's axial capacity.
const char* const AXIAL_CAPACITY_ADVICE[2] = {
    "MORE ITERATIONS OR SMALLER STEPS WILL NOT CARRY THE LOAD: CHECK IT AGAINST THE AXIAL CAPACITY OF THE PILES",
    "(THE PEAKS OF THEIR AXIAL CURVES), OR ADD PILES, OR MAKE THEM LONGER OR LARGER"};

// A path whose step found no state at the smallest increment, where its
// last step moved the pile heads this many times as far per unit of load as
// its first ...
constexpr double CAP_SWAY_GROWTH = 10.0;
// ... across the load (the load's work in that movement at most this part of
// the forces' magnitude times it), has reached a limit of the path: the
// cap sways under a load that hardly works in the sway. Two pipes pinned to
// a plane cap, 8 m free above soft clay, under 3000 kN down and 3 kN across
// sway without bound at 23.44 % (the one-step curve has states to 0.234 and
// none from 0.236), and the path's stiffness in work stood at 0.6: the
// vertical load does little work in a sway. It was told as the iteration
// limit.
constexpr double CAP_SWAY_ACROSS = 0.1;

// Whether the path's last step swayed across the load (CAP_SWAY_GROWTH,
// CAP_SWAY_ACROSS).
bool sways(const cap_path& p) {
  return p.m_first > 0.0 && p.m_last >= CAP_SWAY_GROWTH * p.m_first && p.along_last <= CAP_SWAY_ACROSS;
}

// The path's stiffness parameter, or 0 where fewer than two steps of
// different work per unit of load were measured (one step kept gives 1 by
// construction, which tells nothing).
double path_stiffness(const cap_path& p) {
  if (!(p.w_first > 0.0) || !(p.w_last > 0.0) || p.w_first == p.w_last) return 0.0;
  return p.w_first / p.w_last;
}

// The path's stiffness parameter where it tells something (two steps of
// different work per unit of load measured), and what it means; empty
// otherwise.
std::string stiffness_parameter(const cap_path& p) {
  const double k = path_stiffness(p);
  if (!(k > 0.0)) return std::string();
  return "THE PATH'S STIFFNESS (WORK OF THE FIRST STEP OVER THAT OF THE LAST, PER UNIT OF LOAD) STOOD AT" +
         fmt_e(12, 5, k) + " (1 AT REST; NEAR 0 AT A LIMIT POINT, NEAR 1 AT A BIFURCATION)";
}

// The lines that name the group's capacity where the step failed at the
// smallest increment (appended to t): where the piles' axial curves cannot
// carry the failed step's load (CAP_CAPACITY_SHORT), or where the path's
// stiffness has fallen to CAP_CAPACITY_STIFFNESS or less and the curves
// carry little more (CAP_CAPACITY_SPARE) or the iterates had stopped
// closing (closing false: no state near them carries the load, what the
// axial curves may carry aside: the piles' lateral capacity). False, and
// nothing appended, otherwise.
bool capacity_lines(const cap_path& p, std::vector<std::string>& t, bool closing = true) {
  if (!(p.t1 > p.t0)) return false;
  const double k = path_stiffness(p);
  const bool all_short = p.spare >= 0.0 && p.spare < CAP_CAPACITY_SHORT;
  // One pile group short of its own share only where it stands at the peak
  // of its curve: a large step asks more of a pile than its curve carries
  // while the others take it over (the piles on soft clay pushed across by
  // steps of a sixteenth, told at their capacity where smaller first steps
  // carried a third more load).
  const bool pile_short = !all_short && p.spare_least >= 0.0 && p.spare_least < CAP_CAPACITY_SHORT &&
                          p.least_group > 0 && p.least_utilised >= CAP_CAPACITY_UTILISED;
  const bool short_of_step = all_short || pile_short;
  // A soft path whose piles' axial curves still carry more than the failed
  // step asked of them, its iterates still closing, is a soft stretch, not
  // the capacity.
  const bool soft = k > 0.0 && k <= CAP_CAPACITY_STIFFNESS && (p.spare < CAP_CAPACITY_SPARE || !closing);
  if (!short_of_step && !soft) return false;
  // Where the axial curves have room, what the piles no longer carry is
  // the load across them.
  const bool across = soft && !short_of_step && !(p.spare < CAP_CAPACITY_SPARE);
  // A path gone soft while the cap swayed across a load that hardly works
  // in the sway is a sway of the path (sway_lines), not the piles' lateral
  // capacity: the row of two pipes in soft clay with 1e-3 of its load
  // across was told at its lateral capacity at three first increments and
  // as a sway at the fourth, by where the path's stiffness in work fell.
  if (across && sways(p)) return false;
  t.push_back("THE GROUP'S CAPACITY: " + between(p) + ", THE STEP FAILED DOWN TO THE SMALLEST INCREMENT");
  if (soft) {
    t.push_back("WHERE THE PATH'S STIFFNESS HAD FALLEN TO" + fmt_e(12, 5, k) +
                " (THE WORK PER UNIT OF LOAD OF ITS FIRST STEP OVER THAT");
    t.push_back(across ? "OF ITS LAST: 1 AT REST, 0 AT THE CAPACITY) AND ITS ITERATES HAD STOPPED CLOSING ON A STATE,"
                       : "OF ITS LAST: 1 AT REST, 0 AT THE CAPACITY): THE PILES CARRY LITTLE MORE; " +
                             std::string(REPORTED));
    if (across)
      t.push_back("WHILE THE PILES' AXIAL CURVES HAVE ROOM: THE PILES CARRY LITTLE MORE ACROSS THEM; " +
                  std::string(REPORTED));
  } else if (pile_short) {
    t.push_back("WHERE THE AXIAL CURVE OF PILE GROUP" + fmt_i(5, p.least_group) +
                ", TO THE HIGHEST FORCE AHEAD ON IT, CARRIES" + fmt_e(12, 5, p.spare_least) + " TIMES ITS SHARE");
    t.push_back("OF THE LOAD THE STEP ADDED: THOSE PILES CANNOT CARRY IT, WHILE THE OTHERS HAVE ROOM; " +
                std::string(REPORTED));
  } else {
    t.push_back("WHERE THE PILES' AXIAL CURVES, TO THE HIGHEST FORCES AHEAD ON THEM, CARRY" + fmt_e(12, 5, p.spare) +
                " TIMES THE LOAD");
    t.push_back("THE STEP ADDED TO THEM: THE PILES CANNOT CARRY IT; " + std::string(REPORTED));
  }
  if (across) {
    t.push_back("MORE ITERATIONS OR SMALLER STEPS WILL NOT CARRY THE LOAD: CHECK IT AGAINST THE LATERAL CAPACITY OF THE");
    t.push_back("PILES (THE SOIL'S RESISTANCE ALONG THEM), OR ADD PILES, OR MAKE THEM LARGER, OR BATTER THEM");
    return true;
  }
  t.push_back(AXIAL_CAPACITY_ADVICE[0]);
  t.push_back(AXIAL_CAPACITY_ADVICE[1]);
  return true;
}

// The lines that name a sway of the cap across the load where the step
// failed at the smallest increment (appended to t), with their advice;
// false, and nothing appended, where the path's last step did not sway.
bool sway_lines(const cap_path& p, std::vector<std::string>& t) {
  if (!(p.t1 > p.t0) || !sways(p)) return false;
  t.push_back("THE LOAD PATH REACHES A LIMIT: " + between(p) + ", THE PILE CAP SWAYS ACROSS THE LOAD: ITS LAST");
  t.push_back("STEP MOVED THE PILE HEADS" + fmt_e(12, 5, p.m_last / p.m_first) +
              " TIMES AS FAR PER UNIT OF LOAD AS ITS FIRST, WHERE THE LOAD DID");
  t.push_back(fmt_e(12, 5, p.along_last) +
              " OF THE WORK IT WOULD DO ALONG THE MOVEMENT, AND THE NEXT STEP FOUND NO STATE DOWN TO THE");
  t.push_back("SMALLEST INCREMENT: A LIMIT POINT OF THE PATH (A SWAY); " + std::string(REPORTED));
  t.push_back(
      "SMALLER STEPS OR MORE ITERATIONS WILL NOT CARRY THE LOAD PAST IT: STIFFER, SHORTER, BATTERED OR MORE PILES "
      "RAISE THE LIMIT");
  return true;
}

// The warning of a path whose step failed at the iteration limit (or whose
// iteration ended without a state and a reason of its own): the limit, then,
// once the failed step's load fractions are known, whether the group's
// capacity was reached or more iterations or smaller steps may go on. More
// iterations are advised only where the iterates were still closing.
std::vector<std::string> limit_warning(const cap_newton& w, const cap_path& p) {
  std::vector<std::string> t = {"PILE CAP DISPL DOES NOT CONVERGE AFTER," + fmt_i(5, CASEST.MAXCAP) + "  ITERATIONS"};
  const bool closing = cap_newton_closing(w);
  if (!(p.t1 > p.t0) || capacity_lines(p, t, closing)) return t;
  // Iterates that had stopped closing where the piles stand at the peaks
  // of their curves or the path swayed across the load: a limit of the
  // path, which more iterations do not pass.
  if (!closing && peak_lines(p, "THE STEP FAILED DOWN TO THE SMALLEST INCREMENT", t)) return t;
  if (!closing && sway_lines(p, t)) return t;
  t.push_back("THE ITERATION LIMIT STOPPED THE STEP " + between(p) + " DOWN TO THE SMALLEST INCREMENT;");
  if (!closing) {
    t.push_back("ITS ITERATES HAD STOPPED CLOSING ON A STATE: MORE CAP ITERATIONS WILL NOT CARRY THE PATH FARTHER;");
    t.push_back("A SMALLER SMALLEST INCREMENT (VALUE 4 OF ITS REAL CONTROLS) FINDS ITS END MORE CLOSELY");
    return t;
  }
  t.push_back("MORE CAP ITERATIONS (VALUE 6 OF THE CASE'S INTEGER CONTROLS) OR A SMALLER SMALLEST INCREMENT");
  t.push_back("(VALUE 4 OF ITS REAL CONTROLS) MAY CARRY THE PATH FARTHER");
  return t;
}

}  // namespace

std::string cap_accept_line(int step, const cap_newton& w, cap_accept how, double ratio) {
  std::string s = fmt_x(5) + "STEP " + fmt_i(5, step) + " ACCEPTED AT ITERATION " + fmt_i(4, w.iter) +
                  (how == cap_accept::floor ? ", AT THE FLOOR OF THE PILE FORCES" : ", CONVERGED") +
                  ", OUT OF BALANCE " + fmt_e(12, 5, ratio) + " TIMES THE GATE" + fmt_e(12, 5, cap_balance_gate());
  if (CASEST.TOLLLT < 1.0) s += ", PILE CLOSURE PART" + fmt_e(12, 5, CASEST.TOLLLT);
  return s;
}

std::string cap_verdict_line(int step, const cap_newton& w, const cap_path& p, cap_accept how, double ratio) {
  switch (w.end) {
    case cap_end::against:
      return not_accepted(step) + "ITS BALANCED STATE MOVES THE PILE CAP AGAINST THE LOAD ADDED";
    case cap_end::crossed:
      return fmt_x(5) + "STEP " + fmt_i(5, step) + " NOT ACCEPTED:" + fmt_i(5, p.crossed) +
             " PILE(S) PASS THE END OF THEIR " + end_curves(w) + " IN IT, ACROSS A JUMP OF THE LOAD PATH";
    case cap_end::flipped:
      return not_accepted(step) +
             "THE PILE CAP'S TANGENT STIFFNESS HAS A NEGATIVE PIVOT AT ITS STATE, PAST A LIMIT OR A BIFURCATION";
    case cap_end::buckled:
      return not_accepted(step) + "THE PILES OF GROUP" + fmt_i(5, p.buckled) +
             " BUCKLE WITH THEIR HEADS HELD AT ITS STATE, PAST A LIMIT OR A BIFURCATION";
    case cap_end::event:
      return not_accepted(step) + event_pile(p.event) + event_point(p.event) + " IN IT: THE STEP IS CUT";
    case cap_end::snap:
      return not_accepted(step) + event_pile(p.event) + event_point(p.event) +
             " AND LANDS ABOVE IT ON A FAR BRANCH";
    case cap_end::jump:
      return not_accepted(step) + "ITS STATE MOVES THE PILE CAP" + length_of_unit(p.moved_len) +
             ", BEYOND THE STEP'S REACH OF" + length_of_unit(p.judged_reach) +
             (p.probe_from >= 0.0 && p.probe_len > 0.0 ? "; THE STEP TWICE AS LARGE MOVED IT" +
                                                             length_of_unit(p.probe_len)
                                                       : "");
    default:
      return cap_accept_line(step, w, how, ratio);
  }
}

std::string cap_attempt_line(int step, const cap_newton& w, int word) {
  switch (w.end) {
    case cap_end::against:
    case cap_end::crossed:
    case cap_end::flipped:
    case cap_end::buckled:
    case cap_end::event:
    case cap_end::snap:
    case cap_end::jump:
      return std::string();  // told by the verdict line
    case cap_end::limit:
      // The iterations the log shows: the limit's, and the one more that
      // verifies an increment taken at the limit. An iteration stopped at
      // its start by the limit wrote no line and is not counted.
      return not_accepted(step) + "NO CONVERGENCE OF THE PILE CAP IN" + fmt_i(5, std::min(w.iter, CASEST.MAXCAP + 1)) +
             " ITERATIONS";
    case cap_end::runaway:
      return not_accepted(step) + "THE PILE CAP RUNS AWAY";
    case cap_end::singular:
      return not_accepted(step) + "THE TANGENT STIFFNESS IS SINGULAR";
    case cap_end::no_descent:
      return not_accepted(step) + "CUTTING THE INCREMENT BACK DID NOT REDUCE THE OUT-OF-BALANCE";
    case cap_end::unresolved:
      return not_accepted(step) + "ITS EQUILIBRIUM IS NOT RESOLVED AT REST";
    case cap_end::none:
      break;
  }
  if (word == IERRG_NO_CLOSURE) return not_accepted(step) + "A LATERAL PILE SOLUTION DID NOT CLOSE";
  if (word == IERRG_SHORT_CURVES) return not_accepted(step) + "P-Y CURVES DO NOT EXTEND LENGTH OF PILE(S)";
  return not_accepted(step) + "ITS ITERATION ENDED WITHOUT A STATE";
}

std::string cap_whole_rest_line(int step) {
  return fmt_x(5) + "STEP " + fmt_i(5, step) +
         " NOT RESOLVED AT REST: MADE AGAIN WITH THE REST OF THE LOAD, WHICH MOVES THE CAP FARTHER";
}

std::vector<std::string> cap_unresolved_warning(double len, double part, double from, bool soft_clay,
                                                double moved, double rest) {
  const std::string unit = cap_length_unit();
  std::vector<std::string> w = {
      "PILE CAP EQUILIBRIUM NOT RESOLVED: STATES WITHIN" + fmt_e(12, 5, len) + " " + unit +
          " OF EACH OTHER ARE OUT OF BALANCE",
      "BY" + fmt_e(12, 5, part) + " OF THE FORCES ON THE CAP," + fmt_e(12, 5, from) + " " + unit +
          " FROM REST, WITHIN THE LENGTH",
      "OVER WHICH THE TANGENT IS DIFFERENCED:"};
  // Where the cap itself has moved beyond that length (a vertical load with
  // a lateral load a millionth of it), only the freedoms of the swing stand
  // within it: the load is not too small to move the cap.
  if (moved > CAP_RESOLVED * rest) {
    if (soft_clay)
      w[2] += " THE SOIL ALONG THE PILES (SOFT CLAY, STIFF CLAY WITHOUT FREE WATER) HAS NO FINITE STIFFNESS AT REST";
    w.push_back(std::string(soft_clay ? "AND " : "") +
                "THE LOAD ACROSS THE SWING IS TOO SMALL TO MOVE THE CAP BEYOND IT THERE, WHILE THE CAP HAS MOVED");
    w.push_back(fmt_e(12, 5, moved).substr(1) + " " + unit + " FROM REST; SMALLER STEPS CANNOT MEND IT");
  } else if (soft_clay) {
    w[2] += " THE SOIL ALONG THE PILES (SOFT CLAY, STIFF CLAY WITHOUT FREE WATER) HAS NO FINITE STIFFNESS AT REST";
    w.push_back("AND THE LOAD IS TOO SMALL TO MOVE THE CAP BEYOND IT; SMALLER STEPS CANNOT MEND IT");
  } else {
    w[2] += " THE LOAD IS TOO SMALL TO MOVE THE CAP BEYOND IT; SMALLER STEPS CANNOT MEND IT";
  }
  return w;
}

std::vector<std::string> cap_against_warning() {
  return {"THE NEXT LOAD STEP BALANCES ONLY ON A STATE THAT MOVES THE PILE CAP AGAINST THE LOAD ADDED:",
          "ANOTHER BRANCH OF EQUILIBRIUM, PAST A LIMIT POINT OF THE LOAD PATH; IT IS NOT TAKEN"};
}

std::vector<std::string> cap_failure_warning(const cap_newton& w, const cap_path& p, double Lpile) {
  switch (w.end) {
    case cap_end::unresolved:
      return cap_unresolved_warning(w.swing_len, w.unresolved_part, w.from_rest, cap_piles_in_steep_soil(w.rest_len),
                                    w.state_len, w.rest_len);
    case cap_end::runaway:
      return cap_runaway_warning(w.run_t, w.run_r, Lpile, p.head_len);
    case cap_end::against:
      return cap_against_warning();
    case cap_end::singular:
      return {};
    case cap_end::crossed:
      return {"THE LOAD PATH REACHES A LIMIT: " + between(p) + "," + fmt_i(5, p.crossed) +
                  " PILE(S) PASS THE END OF THEIR",
              end_curves(w) + ", WHERE THEIR FORCE FALLS TO ZERO; " + std::string(REPORTED)};
    case cap_end::flipped:
      // The cap's stiffness lost where the piles stand at the peaks of
      // their axial curves: the limit is what the curves carry.
      if (p.utilised >= CAP_CAPACITY_UTILISED)
        return {"THE GROUP'S CAPACITY: " + between(p) + ", THE PILE CAP'S TANGENT STIFFNESS",
                "TURNS A PIVOT NEGATIVE WHERE THE PILES CARRY" + fmt_e(12, 5, p.utilised) +
                    " OF THE HIGHEST FORCES AHEAD ON THEIR AXIAL",
                "CURVES: THE PILES CARRY LITTLE MORE; " + std::string(REPORTED), AXIAL_CAPACITY_ADVICE[0],
                AXIAL_CAPACITY_ADVICE[1]};
      {
        std::vector<std::string> t;
        if (peak_lines(p, "THE PILE CAP'S TANGENT STIFFNESS TURNS A PIVOT NEGATIVE", t)) return t;
      }
      [[fallthrough]];
    case cap_end::buckled: {
      std::vector<std::string> t =
          w.end == cap_end::flipped
              ? std::vector<std::string>{"THE LOAD PATH REACHES A LIMIT: " + between(p) +
                                             ", THE PILE CAP'S TANGENT STIFFNESS",
                                         "TURNS A PIVOT NEGATIVE: A LIMIT OR A BIFURCATION POINT (A BUCKLING) OF THE PATH;"}
              : std::vector<std::string>{"THE LOAD PATH REACHES A LIMIT: " + between(p) + ", THE PILES OF GROUP" +
                                             fmt_i(5, p.buckled),
                                         "BUCKLE WITH THEIR HEADS HELD: A BIFURCATION POINT (A BUCKLING) OF THE PATH;"};
      const std::string k = stiffness_parameter(p);
      if (!k.empty()) t.push_back(k + ";");
      t.push_back(REPORTED);
      return t;
    }
    case cap_end::event:
    case cap_end::snap:
      return {"THE LOAD PATH REACHES A LIMIT: " + between(p) + ", " + event_pile(p.event) + ",",
              std::string("AT") + event_point(p.event).substr(3) +
                  (p.event.snap     ? ", AND LANDS ABOVE IT ON A FAR BRANCH: A SNAP, WHICH NO LOADING REACHES IN ORDER;"
                   : p.event.cycled ? ", WHERE THE FOUNDATION CANNOT HOLD IT ON THE FALL: THE ITERATES OF THE STEP CROSS "
                                      "IT AND FIND NO STATE, A SNAP;"
                                    : ";"),
              REPORTED};
    case cap_end::jump:
      // The step twice as large is quoted only where it was taken from the
      // same state and compared; otherwise the reach the movement passed.
      if (p.twice_len > 0.0)
        return {"THE LOAD PATH REACHES A LIMIT: " + between(p) + ", THE PILE CAP MOVES" + length_of_unit(p.moved_len) +
                    ",",
                "AND THE STEP TWICE AS LARGE MOVED IT" + length_of_unit(p.twice_len) +
                    ": THE MOVEMENT DOES NOT SHRINK WITH THE STEP,",
                "A JUMP OF THE PATH; " + std::string(REPORTED)};
      return {"THE LOAD PATH REACHES A LIMIT: " + between(p) + ", THE PILE CAP MOVES" + length_of_unit(p.moved_len) +
                  ",",
              "BEYOND THE STEP'S REACH OF" + length_of_unit(p.moved_reach) + ": A JUMP OF THE PATH;",
              REPORTED};
    case cap_end::no_descent: {
      std::vector<std::string> t = {"PILE CAP EQUILIBRIUM NOT FOUND: AT ITERATION" + fmt_i(5, w.iter) +
                                        " CUTTING THE INCREMENT BACK ALONG ITS LINE",
                                    "DID NOT REDUCE THE OUT-OF-BALANCE"};
      if (!capacity_lines(p, t)) sway_lines(p, t);
      return t;
    }
    default:
      return limit_warning(w, p);
  }
}

std::string cap_fractions_between(double t0, double t1) {
  int d = 4;
  while (d < 8 && fmt_f(d + 4, d, t0) == fmt_f(d + 4, d, t1)) ++d;
  return "BETWEEN LOAD FRACTIONS" + fmt_f(d + 4, d, t0) + " AND" + fmt_f(d + 4, d, t1);
}

bool cap_path_ends_on_probe(const cap_newton& w, const cap_path& p) {
  return p.ended != w.end && p.ended != cap_end::none;
}

namespace {

// What to try after a path that ended on end (or, end none, on the model's
// word): one line, for the ends whose warning carries no advice of its own.
std::string end_advice(cap_end end, int word) {
  switch (end) {
    case cap_end::runaway:
      return "THE PILES CANNOT HOLD THE CAP UNDER THE STEP'S LOAD: CHECK THE LOAD AGAINST THEIR CAPACITY; A SMALLER "
             "SMALLEST INCREMENT FINDS THE LIMIT MORE CLOSELY";
    case cap_end::flipped:
    case cap_end::buckled:
    case cap_end::against:
      return "SMALLER STEPS WILL NOT CARRY THE LOAD PAST IT: STIFFER, SHORTER, BATTERED OR MORE PILES RAISE THE LIMIT";
    case cap_end::event:
    case cap_end::snap:
      return "SMALLER STEPS WILL NOT CARRY THE LOAD PAST IT: CHECK THE PILE'S CURVE BEYOND ITS PEAK, OR ADD PILES TO "
             "SHARE THE LOAD";
    case cap_end::crossed:
      return "EXTEND THE CURVES BEYOND THE MOVEMENT, OR LET A PILE KEEP THE LOAD OF ITS CURVE'S END (OPTION 19, "
             "KLSEND = 1)";
    case cap_end::jump:
      return "A SMALLER SMALLEST INCREMENT (VALUE 4 OF THE CASE'S REAL CONTROLS) TELLS A SOFT STRETCH OF THE PATH FROM "
             "A JUMP";
    case cap_end::no_descent:
      // The iteration stopped before its limit, and more iterations would
      // stop it at the same iterate.
      return "THE ITERATION STOPPED BEFORE ITS LIMIT: MORE CAP ITERATIONS WILL NOT CARRY THE PATH FARTHER; A SMALLER "
             "SMALLEST INCREMENT (VALUE 4 OF ITS REAL CONTROLS) FINDS ITS END MORE CLOSELY";
    case cap_end::singular:
      return "A PILE ON A FLAT STRETCH OF ITS CURVE, A FREEDOM NO PILE RESISTS OR PILES PAST THEIR CURVES' ENDS: A "
             "SMALLER SMALLEST INCREMENT MAY PASS A FLAT STRETCH; FIX THE HEADS, OR ADD PILES OFF THE LINE";
    default:
      break;
  }
  if (word == IERRG_NO_CLOSURE)
    return "MORE ITERATIONS OF A PILE SOLUTION (VALUE 7 OF THE CASE'S INTEGER CONTROLS) MAY CLOSE IT; OTHERWISE CHECK "
           "THE PILES' BENDING STIFFNESS AND ITS UNITS";
  if (word == IERRG_SHORT_CURVES) return "GIVE P-Y CURVES DOWN TO THE TIPS OF THE PILES";
  if (word == IERRG_SINGULAR) return end_advice(cap_end::singular, 0);
  return std::string();
}

// Whether the warning lines t already say what to try.
bool has_advice(const std::vector<std::string>& t) {
  for (const std::string& l : t)
    if (l.find("MAY CARRY THE PATH FARTHER") != std::string::npos ||
        l.find("WILL NOT CARRY THE LOAD") != std::string::npos || l.find("CANNOT MEND IT") != std::string::npos ||
        l.find("WILL NOT CARRY THE PATH FARTHER") != std::string::npos)
      return true;
  return false;
}

// The reason of the end for the summary report: the sentence of t that
// names the limit, the capacity or the iteration limit, else its first
// (fallback where t is empty), whole: its line and the lines that carry it
// on, up to its first semicolon (the state reported follows it), never into
// the advice (advice).
std::string end_reason(const std::vector<std::string>& t, const std::string& advice, const std::string& fallback) {
  if (t.empty()) return fallback;
  std::size_t at = t.size();
  for (const char* key : {"THE GROUP'S CAPACITY", "THE LOAD PATH REACHES A LIMIT", "THE ITERATION LIMIT STOPPED"}) {
    for (std::size_t i = 0; i < t.size() && at == t.size(); ++i)
      if (t[i].find(key) != std::string::npos) at = i;
    if (at < t.size()) break;
  }
  if (at == t.size()) at = 0;
  std::string s;
  for (std::size_t i = at; i < t.size(); ++i) {
    if (i > at && (t[i] == advice || has_advice({t[i]}) || t[i].rfind("MORE CAP ITERATIONS", 0) == 0)) break;
    std::string l = t[i];
    while (!l.empty() && l.back() == ' ') l.pop_back();
    s += (s.empty() ? "" : " ") + l;
    const std::size_t semi = s.find(';');
    if (semi != std::string::npos) {
      s.erase(semi);
      break;
    }
  }
  while (!s.empty() && (s.back() == ' ' || s.back() == ',' || s.back() == ':')) s.pop_back();
  return s;
}

// The advice line of t, or the end's own.
std::string end_advice_of(const std::vector<std::string>& t, const std::string& own) {
  for (std::size_t i = 0; i < t.size(); ++i)
    if (t[i].find("MAY CARRY THE PATH FARTHER") != std::string::npos && i > 0)
      return t[i - 1].find("MORE CAP ITERATIONS") == 0 ? t[i - 1] + " " + t[i] : t[i];
  for (std::size_t i = 0; i < t.size(); ++i)
    if (t[i].find("WILL NOT CARRY THE PATH FARTHER") != std::string::npos)
      return i + 1 < t.size() ? t[i] + " " + t[i + 1] : t[i];
  // (the advice whole, where it goes on over the next line)
  for (std::size_t i = 0; i < t.size(); ++i)
    if (t[i].find("WILL NOT CARRY THE LOAD") != std::string::npos || t[i].find("CANNOT MEND IT") != std::string::npos)
      return i + 1 < t.size() && t[i + 1] != own && (t[i + 1].rfind("(", 0) == 0 || t[i + 1].rfind("PILES (", 0) == 0)
                 ? t[i] + " " + t[i + 1]
                 : t[i];
  return own;
}

}  // namespace

void cap_path_end_warning(const cap_newton& failed, const cap_path& p, int word, double Lpile, bool reached) {
  // The path ends on what the last step measured, or on the refusal that a
  // probe below the smallest increment, failed in its iteration, was made
  // for.
  cap_newton w = failed;
  if (cap_path_ends_on_probe(failed, p)) {
    w.end = p.ended;
    word = 0;
  }
  // Iterates that crossed peaks where the path had reached the group's
  // capacity: the capacity is what they measured.
  if (w.end == cap_end::snap && p.event.cycled) {
    std::vector<std::string> capacity;
    if (capacity_lines(p, capacity, cap_newton_closing(w))) w.end = cap_end::limit;
  }
  // The iteration's own reasons first; a step the model ended (a pile
  // solution that did not close, short curves) or a singular tangent (its
  // warning written when it happened) is told by the model's word.
  FAILED_STEP.diverged = w.end == cap_end::runaway;
  const bool own = w.end != cap_end::none && w.end != cap_end::limit && w.end != cap_end::singular;
  std::vector<std::string> t;
  bool told = true;  // the lines are written here (a singular tangent was told where it was met)
  if (own) t = cap_failure_warning(w, p, Lpile);
  else if (word == IERRG_NO_CLOSURE) {
    t = {"NO CLOSURE ON LATERAL PILE ANALYSIS    "};
    // A pile solution that did not close at an iterate of a step that found
    // no state past a sway: the iterates wandered beyond the path's limit
    // (four fixed-head pipes in soft clay with 1e-3 of their load across
    // ended at 20.87 % so with 100 passes and with 1000).
    sway_lines(p, t);
  }
  else if (word == IERRG_SHORT_CURVES) t = {"P-Y CURVES DO NOT EXTEND LENGTH OF PILE(S)"};
  else if (word == IERRG_SINGULAR || w.end == cap_end::singular) {
    // A singular tangent, told where it was met; where the path had gone
    // soft, it is the group's capacity: the stiffness vanishes at the limit.
    told = reached && capacity_lines(p, t);
  } else t = cap_failure_warning(w, p, Lpile);
  // What to try, where the warning does not say it; the summary report
  // takes the reason and the advice.
  const std::string advice = end_advice(own ? w.end : cap_end::none, w.end == cap_end::singular ? IERRG_SINGULAR : word);
  if (told && !t.empty() && !has_advice(t) && !advice.empty()) t.push_back(advice);
  FAILED_STEP.summary = {end_reason(t, advice, "DETERMINANT OF STIFFNESS MATRIX IS ZERO"), end_advice_of(t, advice)};
  if (FAILED_STEP.summary.back().empty()) FAILED_STEP.summary.pop_back();
  if (told) failed_step_warning(std::move(t), reached);
}

}  // namespace karvo
