// Parts of the plane cap equilibrium shared between its files (not for other
// subsystems): what the load stepping hands to the result routing. Caller's
// thread only.
#pragma once

#include "model/capvec.h"

namespace karvo {

// State of the stepping at its end. Every value is that of the last
// converged step (zeros when none converged), so that every route reports
// the loads of the converged fraction.
struct capeq2d_end {
  int kind = 0;            // 0 load case, 1 combination
  bool at_point = false;   // a load case given at a point (bordered system)
  double U[3] = {};        // cap displacement at the origin
  double tconv = 0.0;      // last converged load fraction (0 when none)
  double Pc[3] = {};       // loads at the origin of that fraction, P x tconv
  double w[3] = {};        // pile force sum (less the passive vector) of the converged iteration
  double Q[3] = {};        // passive vector of the embedded cap at the converged iteration
  double S[9] = {};        // tangent of the converged iteration as first formed (by columns)
  double Fpas = 0.0;       // passive force of the embedded cap at the converged iteration
  double Xpas = 0.0;       // and its position
  int k = 0;               // iterations of the last step made
  const char* stopped = nullptr;  // the failure that stopped the next step (pile closure,
                                  // singular tangent), nullptr for any other end
  bool tells_state = false;  // a state reached in part that the route reports: its result
                             // pass buffers its own pile warnings
  const double* P = nullptr;   // loads of the case at the origin (3)
  const double* PL = nullptr;  // loads given at the point (3)
  const double* XP = nullptr;  // the point (vertical, horizontal)
  const int* IDOF = nullptr;   // per degree: 0 displacement given, 1 load given
};

// The result routing after a stepping with at least one converged step (or
// none made): flexibility records, pushover point, stiffness-estimation
// level, or the tables, envelopes and result pass of a plain analysis.
// istat: the run status (a failed result pass leaves its code).
void capeq2d_route(capeq2d_end& e, int& istat, cap_loads& FC, cap_loads& UC);

// Records of a flexibility run in which no load step converged.
void capeq2d_flex_failure();

// One line of the status file for the host.
void capeq2d_status(const char* line);

// The load and displacement blocks of the cap table at the origin (results
// or summary file): titles, labels, and rows of lead blanks and three
// 18-column reals of 5 digits, loads in display units. The case tables lead
// by 10 blanks, the envelope tables by 8.
void cap_origin_table(int lu, const double* P, const double* U, int lead);
// The cap table at the origin of the results data file, internal units.
void cap_origin_data(const double* P, const double* U);
// The passive block of the results data file: the passive force of an
// embedded cap (force) and the level of its resultant (length), internal
// units; whether the model reports one.
void passive_data(double force, double level);
bool passive_reported_2d();

}  // namespace karvo
