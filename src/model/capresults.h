// Cap results of the three-dimensional analysis that the report writers
// print: the envelope of the cap loads and displacements at the origin over a
// series of load cases or combinations, and the state at the point of
// definition of the load case just reported.
//
// One instance, CAPRES. Written by the cap equilibrium in its result pass
// (main thread, between parallel loops); the envelope is cleared before each
// series by the envelope reset; read by the results writer.
#pragma once

#include <vector>

#include "model/capvec.h"
#include "model/farray.h"

namespace karvo {

struct cap_results {
  // --- Envelope of the series (entries 1..6 in the cap order) ---
  cap_loads CLDMAX, CLDMIN;  // largest and smallest cap loads at the origin (force, moment)
  cap_loads CDSMAX, CDSMIN;  // largest and smallest cap displacements at the origin (length, rad)
  // Passive resistance of an embedded cap over the series, as its table
  // prints it: 0 the magnitude along Y, 1 along Z (force), 2 the level X of
  // the resultant (length); PASSET false until a state of the series has one.
  double PASMAX[3] = {}, PASMIN[3] = {};
  bool PASSET = false;
  // Members of the series reported short of their whole load, in the order
  // reported: the load case or combination number and the fraction reached.
  struct partial_member {
    int number = 0;
    double tconv = 0.0;
  };
  std::vector<partial_member> PARTIAL;

  // --- Point of definition of the case just reported ---
  int IPT = 0;         // 1 when the case is given at a point other than the origin, else 0
  cap_loads XP;        // the point: X (vertical), Y, Z from the cap origin in 1..3 (length)
  cap_loads UP;        // cap displacement at the point (length, rad)
  cap_loads FP;        // cap loads at the point, moments about the point (force, force-length)
  ftext<6> MKL, MKD;   // per degree of freedom a star beside a given load / displacement

  // Clears the envelope before a series.
  void clear_envelope();
  // Clears the passive part of the envelope and its list of members reached
  // in part (the plane model's start of a series clears the rest itself).
  void clear_passive() {
    for (int i = 0; i < 3; ++i) PASMAX[i] = PASMIN[i] = 0.0;
    PASSET = false;
    PARTIAL.clear();
  }
  // Enters the passive resistance of a state in the envelope.
  void passive_envelope(double fy, double fz, double pos);
  // Restores the load-time state.
  void reset() { *this = cap_results(); }
};

extern cap_results CAPRES;

}  // namespace karvo
