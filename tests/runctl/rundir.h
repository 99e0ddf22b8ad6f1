// Test support: a temporary run directory that the test enters and leaves.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace karvo::test {

namespace fs = std::filesystem;

// Extensions of list lines 6 to 28 used by the tests' run-file lists.
inline const char* const RUN_EXT[23] = {".ech", ".res", ".sum", ".plt", ".run", ".sta", ".dat", ".prg",
                                        ".ltr", ".flx", ".cap", ".pre", ".stp", ".eqs", ".kmx", ".msg",
                                        ".trc", ".axl", ".crv", ".dia", ".sms", ".mph", ".tzl"};

inline std::string read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The lines of a text.
inline std::vector<std::string> lines_of(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> v;
  std::string s;
  while (std::getline(in, s)) v.push_back(s);
  return v;
}

inline std::vector<std::string> read_lines(const fs::path& p) { return lines_of(read_file(p)); }

inline void write_file(const fs::path& p, const std::string& text) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << text;
}

// Names of the directory's entries, sorted.
inline std::vector<std::string> listing(const fs::path& dir) {
  std::vector<std::string> v;
  for (const auto& e : fs::directory_iterator(dir)) v.push_back(e.path().filename().string());
  std::sort(v.begin(), v.end());
  return v;
}

// A fresh temporary directory, made the current directory for the test.
class run_dir : public ::testing::Test {
 protected:
  void SetUp() override {
    old_ = fs::current_path();
    std::string tmpl = (fs::temp_directory_path() / "karvo_test_XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    fs::current_path(dir_);
  }
  void TearDown() override {
    fs::current_path(old_);
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  // The 28 lines of a run-file list for the input "t.inp": version text,
  // three passed-over lines, then t.inp and t.<ext> in list order.
  std::vector<std::string> list_lines() const {
    std::vector<std::string> v = {"KARVO TEST VERSION LINE", "line 2", "line 3", "line 4", "t.inp"};
    for (const char* e : RUN_EXT) v.push_back(std::string("t") + e);
    return v;
  }
  void write_list(const std::vector<std::string>& lines, const char* eol = "\n") {
    std::string s;
    for (const std::string& l : lines) s += l + eol;
    write_file(dir_ / "Names.dat", s);
  }
  // A complete set-up: list file and a small input data file.
  void write_run(const std::string& input = "TITLE\n") {
    write_list(list_lines());
    write_file(dir_ / "t.inp", input);
  }

  fs::path dir_, old_;
};

}  // namespace karvo::test
