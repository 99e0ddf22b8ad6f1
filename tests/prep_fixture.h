// Shared set-up of the preparation and load-transfer tests: a clean model,
// freshly allocated working storage, run constants and unit labels of the
// chosen system, and the echo, runtime, results, plot, load-transfer, axial
// load distribution and t-z curve list files in a scratch
// directory. Header-only so that each test folder can use it.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/files.h"
#include "model/input.h"
#include "model/options.h"
#include "model/prepared.h"
#include "model/reset_model.h"
#include "model/runstate.h"
#include "model/storage.h"
#include "runctl/channels.h"
#include "runctl/runctl.h"
#include "scratch_dir.h"

namespace karvo::test {

class prep_test : public ::testing::Test {
 protected:
  void SetUp() override { setup(1, 3); }
  void TearDown() override {
    for (int lu : {LUECHO, LURUN, LURES, LUTRAN, LUAXLD, LUPLOT, LUTZL}) chan_close(lu);
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  // Clean model in unit system iu (1 English, 2 SI, 3 generic), dimension ndim.
  void setup(int iu, int ndim) {
    reset_model();
    PREP.reset();
    for (int s = 0; s < 3; ++s) {
      int n = 0;
      const auto* t = WORK.stage(s, n);
      for (int i = 0; i < n; ++i) {
        t[i].release(t[i].table);
        t[i].allocate(t[i].table);
      }
    }
    RUN.YMIN = 1.0e-14;
    RUN.TOLDEP = 1.0e-6;
    RUN.TOLPRF = 1.0e-5;
    RUN.PI = double(3.14159f);
    OPT.IUNITS = iu;
    OPT.NDIM = ndim;
    UNITLB(iu == 1 ? 1 : (iu == 2 ? -1 : 0), 0);
    // A fresh folder for each set-up, removed when the test ends.
    dir_ = scratch_dir("karvo_prep");
    ASSERT_FALSE(dir_.empty());
    for (int lu : {LUECHO, LURUN, LURES, LUTRAN, LUAXLD, LUPLOT})
      open_empty(lu);
    // The t-z curve list file is opened by name by the curve tables.
    FILES.FNTZQW = (dir_ / ("ch" + std::to_string(LUTZL))).string();
  }

  // Opens channel lu on its file in the test's directory (the file that
  // lines(lu) reads), emptied.
  bool open_empty(int lu) {
    return chan_open(lu, (dir_ / ("ch" + std::to_string(lu))).string(), open_kind::emptied);
  }

  // Lines of the file behind channel lu so far.
  std::vector<std::string> lines(int lu) {
    chan_flush(lu);
    std::ifstream in(dir_ / ("ch" + std::to_string(lu)));
    std::vector<std::string> v;
    std::string s;
    while (std::getline(in, s)) v.push_back(s);
    return v;
  }
  std::string text(int lu) {
    std::string s;
    for (const std::string& l : lines(lu)) s += l + "\n";
    return s;
  }
  // Index of the first line that starts with prefix after line from, or -1.
  int find(const std::vector<std::string>& v, const std::string& prefix, int from = 0) {
    for (int i = from; i < static_cast<int>(v.size()); ++i)
      if (v[i].compare(0, prefix.size(), prefix) == 0) return i;
    return -1;
  }

  // One soil layer i with code, top and bottom (internal units) and the
  // values v(1..9) at the top and at the bottom (input units already internal).
  void layer(int i, int code, double top, double bot, const std::vector<double>& vt,
             const std::vector<double>& vb) {
    input_tables& t = INPUT;
    if (t.NLAYIN < i) t.NLAYIN = i;
    t.LYSOIL(i) = code;
    t.LYTOP(i) = top;
    t.LYBOT(i) = bot;
    for (int k = 1; k <= 9; ++k) {
      t.LYPROP(i, 1, k) = k <= static_cast<int>(vt.size()) ? vt[k - 1] : 0.0;
      t.LYPROP(i, 2, k) = k <= static_cast<int>(vb.size()) ? vb[k - 1] : 0.0;
    }
  }

  std::filesystem::path dir_;
};

}  // namespace karvo::test
