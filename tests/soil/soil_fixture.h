// Shared set-up of the soil tests: the run constants, the working tables the
// soil services read, and the report files captured in a scratch directory.
#pragma once

#include "model/storage.h"

#include <string>

namespace karvo::test {

// Resets the model areas, allocates the working tables of the soil services,
// sets the run constants (YMIN, TOLDEP, PI, English units) and opens the
// runtime, results, echo and plot files in a fresh scratch directory.
void soil_setup();
// Allocates every table of the working storage that is not allocated yet
// (tests keep the storage between cases and zero what they use).
inline void ensure_work_allocated() {
  for (int s = 0; s < 3; ++s) {
    int n = 0;
    const auto* t = WORK.stage(s, n);
    for (int i = 0; i < n; ++i)
      if (!t[i].allocated(t[i].table)) t[i].allocate(t[i].table);
  }
}
// Closes the files opened by soil_setup.
void soil_teardown();
// Whole content of the file behind channel lu (closes and reopens nothing:
// flushes the channel and reads the file).
std::string file_text(int lu);

// A soil profile of layers given by top, bottom, code and top / bottom values
// of (cohesion, unit weight, phi (radians), e50, k, J).
struct layer_spec {
  double top, bot;
  int code;
  double c1, c2, g1, g2, phi1, phi2, e501, e502, k1, k2, j1, j2;
};
void set_profile(const layer_spec* layers, int n);

// One pile group g (property p) with head at xhead, ground distance ground,
// nnod nodes spaced h vertically, one section of diameter d and length
// (nnod-1) h; node-layer ranges from the layer table.
void set_pile(int g, int p, double xhead, double ground, int nnod, double h, double d);

// Node arrays of one pile for PYSOIL, 1-based views on fixed storage.
struct pile_arrays {
  double y[207] = {}, es[207] = {}, ys1[207] = {}, ys2[207] = {}, pm[207] = {}, pn[207] = {};
  int n = 0;
  explicit pile_arrays(int nodes) : n(nodes) {}
  // Runs PYSOIL for group g (property p) and returns the status.
  int run(int p, int g, int gm = 0);
  double& Y(int i) { return y[i - 1]; }
  double& ES(int i) { return es[i - 1]; }
  double& PN(int i) { return pn[i - 1]; }
  double& PM(int i) { return pm[i - 1]; }
  double& YS1(int i) { return ys1[i - 1]; }
  double& YS2(int i) { return ys2[i - 1]; }
};

// English unit labels as the unit system fills them (FT, IN, LBS, ...).
void set_english_labels();

}  // namespace karvo::test
