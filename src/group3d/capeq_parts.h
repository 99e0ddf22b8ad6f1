// Parts of the cap equilibrium shared between its files (not for other
// subsystems). Main thread only.
#pragma once

#include <string>
#include <vector>

#include "group3d/group3d.h"
#include "model/pystate.h"
#include "pile/cap_balance.h"
#include "pile/cap_newton.h"
#include "pile/cap_path.h"

namespace karvo {

// The outcome word of a singular tangent is IERRG_SINGULAR (model/pystate.h),
// the others the pile solutions' problem codes of IERRG.

// State of one cap equilibrium call.
struct capeq_state {
  int kind = 0;           // 0 load case, 1 combination
  cap_loads* P = nullptr; // the caller's loads: the load of the step
  cap_loads P0, PD0;      // full loads and point displacements at entry
  cap_loads U, U0;        // cap displacement; at the start of the step
  cap_loads DU, DUS;      // increment of the iteration; sum within the step
  double K[36] = {};      // tangent of the last iteration, as assembled
  double TCUR = 0.0, DTCUR = 0.0, TCONV = 0.0;
  int ISTEP = 0, ITER = 0, KLAST = 0;
  int TORS = 0, KSTEP = 0;
  int IERRG = 0;          // outcome word of the last iteration

  // Conditions given at a point (a load case given at a point only).
  bool at_point = false;
  cap_loads* PD = nullptr;   // the caller's given displacements: those of the step
  cap_loads PL, XP, PLS;     // given loads at full load; the point; given loads of the step
  cap_flags IDOF;            // 0 displacement given, else load given
  double Q[12] = {};         // companion of the latest right-hand side (pile forces first)
  double X12[12] = {};       // latest solution: increment, then the point's reactions
  cap_loads QCONV;           // pile force sum of the last converged step
  double trace_step[12] = {}, trace_start[12] = {};  // step and analysis vectors of the trace

  double FPAS[6] = {};    // passive force of an embedded cap, last iteration (at the origin)
  double PASPOS = 0.0;    // level X of its resultant (reported)
  double FPAS0[6] = {};   // the same of the last converged step (0 before any)
  double PASPOS0 = 0.0;

  cap_frame frame;        // frame of the iteration at the piles (pile/cap_balance.h)
  cap_newton newton;      // the Newton iteration of the step (pile/cap_newton.h)
  double closure_part = 1.0;  // the pile closure part (CASEST.TOLLLT) of the last accepted step
  bool runaway = false;   // the last step failed on the run-away bound
  cap_path path;          // the load path of the case (pile/cap_path.h)
  int ends_now = 0;       // piles past the end of their curves at the state of the step just accepted
  cap_definiteness definiteness;  // the count of non-positive pivots along the path
  std::vector<double> redf_kept;   // reduction factors of the last accepted state (redf_keep; KREDF >= 1)
};

enum class progress_moment { iteration, end_of_step, after_loop };
void capeq_progress(const capeq_state& s, progress_moment when);

// Convergence test of one kind of movement (translations or rotations):
// relative change, tiny increment or movement, small ones from the 41st
// iteration, or (KALTOL = 1) the absolute tolerance tolabs.
bool capeq_passes(double err, double inc, double tot, double mx, double tolabs, int iter);

// The closing pass after the load steps: buffered pile warnings, outcome,
// status line and result pass. istat: as the caller left it (not tested).
void capeq_close(capeq_state& s, cap_loads& FC, cap_loads& UC, int& istat);
// The result pass: the pile solutions at the converged displacements store
// their results and write their records to the pile result scratch file.
void result_pass(const capeq_state& s, int& istat);
// The result pass of a state reached in part, with the soil movement of its
// own load fraction and its pile warnings buffered: their summaries and
// records then go to the results file (not for a pushover point or a
// stiffness level) and the runtime log. The caller sets IPHASE.
void state_result_pass(const capeq_state& s, int& istat);

// Steps of the cap equilibrium with conditions given at a point
// (point_conditions.cpp).
// Takes the point conditions of the call; sets s.at_point for a load case
// given at a point.
void point_setup(capeq_state& s, cap_loads& PL, cap_loads& PD, cap_loads& XP, cap_flags& IDOF);
// Start and end of a load step: the trace vectors, and the pile force sum
// kept from a converged step.
void point_step_start(capeq_state& s);
void point_step_end(capeq_state& s, bool converged);
// The given loads and displacements at the load fraction TCUR.
void point_apply_fraction(capeq_state& s);
// One Newton increment s.DU of the bordered system for the (symmetrized)
// tangent Ks, the residual R and the pile force sum F; traces the system and
// the vectors. false when the system is singular (s.DU untouched).
bool point_increment(capeq_state& s, double* Ks, const double* R, const double* F);
// Result pass: the loads reported at the origin (the pile force sum of the
// converged state), the state at the point and its markers into CAPRES.
void point_result_pass(capeq_state& s);

// The status line of the analysis that ended (closing.cpp): the line on the
// status file, its code in CAPEQ_LAST and the line in REPST.last_status.
void capeq_status_line(int code, const std::string& text);

// Point-plan passes of the closing pass (closing_plan.cpp). capeq_flex_failed:
// the records of a flexibility level without a result (nothing outside a
// flexibility run). capeq_plan_pass: the records of a flexibility run, the
// pass of a pushover point or the equivalent-stiffness pass of a stiffness
// level; returns false when the normal result pass is to follow (any other
// analysis, or a stiffness level that is a single pass or has failed, with
// FC and UC set). partial: the state was reached in part, stopped the
// failure that stopped the next step (nullptr: the cap iteration).
void capeq_flex_failed();
bool capeq_plan_pass(capeq_state& s, cap_loads& FC, cap_loads& UC, int& istat, bool partial,
                     const char* stopped);

// Passive resistance of an embedded cap in the iteration at s.U (KCAPEMB > 0,
// IPASM 0 the earth-pressure block, 1 the cap member; nothing otherwise):
// capeq_passive_force adds its force to F and keeps FPAS and PASPOS;
// capeq_passive_tangent adds its tangent to s.K. istat (in/out) receives a
// failure of the force sums or of the member.
void capeq_passive_force(capeq_state& s, double* F, int& istat);
void capeq_passive_tangent(capeq_state& s, int& istat);
// The passive-resistance table of the result pass (results, summary and
// results data files) from s.FPAS and s.PASPOS; it also enters the state in
// the envelope of the series.
void write_passive_table(const capeq_state& s);
// The passive block of the results data file at a pushover point, from the
// state kept (s.FPAS, s.PASPOS), so that the point's pile forces and the
// passive force together balance its load.
void write_passive_point(const capeq_state& s);

}  // namespace karvo
