// Whole runs of decks made from the examples, through the runner, in a
// folder of their own: the fixture, the example texts and the editing and
// reading helpers the cap analysis tests share.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "runctl/rundir.h"
#include "runner_env.h"

namespace karvo::test {

using lines_t = std::vector<std::string>;

class deck_run : public run_dir {
 protected:
  // Runs the deck text as ex.inp (whatever the runner's exit code: a run
  // with unsolved cases may say so there).
  void run(const std::string& deck) {
    write_file(dir_ / "ex.inp", deck);
    (void)std::system((runner_env() + KARVO_RUNNER + " ex.inp > runner.out 2>&1").c_str());
    ASSERT_TRUE(std::filesystem::exists(dir_ / "ex.sta")) << read_file(dir_ / "runner.out");
  }
  // The lines of the run's file of extension ext.
  lines_t out(const char* ext) { return read_lines(dir_ / (std::string("ex") + ext)); }
};

// The text of an example input file.
inline std::string example(const char* name) {
  return read_file(std::string(KARVO_SOURCE_DIR) + "/examples/" + name);
}

// The text with its first occurrence of from replaced by to.
inline std::string replaced(std::string s, const std::string& from, const std::string& to) {
  const std::size_t at = s.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) s.replace(at, from.size(), to);
  return s;
}

// The numbers of a line, or none when any word is not a number.
inline std::vector<double> numbers(const std::string& line) {
  std::istringstream in(line);
  std::vector<double> v;
  for (std::string w; in >> w;) {
    char* end = nullptr;
    const double x = std::strtod(w.c_str(), &end);
    if (end == w.c_str() || *end != '\0') return {};
    v.push_back(x);
  }
  return v;
}

// The plane example's abutment on one soft-clay layer 0-40 m, c 15 to
// 60 kPa, cyclic (20 cycles), under the load (vertical, horizontal, moment).
inline std::string soft_clay_abutment(const char* load) {
  std::string d = example("group2d_si.inp");
  const std::size_t a = d.find("SOIL LAYERS"), b = d.find("GROUPS WITH GENERATED AXIAL CURVES");
  EXPECT_TRUE(a != std::string::npos && b != std::string::npos && a < b);
  if (a == std::string::npos || b == std::string::npos || b < a) return d;
  d = d.substr(0, a) +
      "SOIL LAYERS\n1\n1 1\n0.0 40.0\n2 9\n6.0 15.0 0.0 0.0 0.0 0.02 0.5 0.0 0.0\n"
      "6.0 60.0 0.0 0.0 0.0 0.01 0.5 0.0 0.0\n" +
      d.substr(b);
  d = replaced(d, "0 0 0 1 1 100 100", "0 0 0 0 20 100 100");
  return replaced(d, "3000.0 450.0 -300.0", load);
}

}  // namespace karvo::test
