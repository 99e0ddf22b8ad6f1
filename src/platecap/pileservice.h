// The model's single-pile solutions as the pile springs of the plate.
#pragma once

#include <vector>

#include "loadtransfer/loadtransfer.h"
#include "model/platedata.h"

namespace karvo {

// Pile point g is the head of pile group g. Forces from PILESOL, the tangent
// from PHSTIF at the base steps of the units; both in the axes of the pile
// group model, forces on the cap. Any thread, one pile point per call at a
// time: each thread has its own run-time axial work area. no_closure is set
// when a lateral solution did not close during the pass (the word is reset
// by begin_pass, on the main thread).
class pile_solution_service : public plate_pile_service {
 public:
  pile_solution_service();
  void begin_pass() override;
  void forces(int g, const double (&u)[6], double (&F)[6], int& status, bool& no_closure) override;
  void tangent(int g, const double (&u)[6], double (&K)[6][6], int& status, bool& no_closure) override;

 private:
  axial_work& work();
  std::vector<axial_work> work_;
};

}  // namespace karvo
