// Temporary folders of the tests. A folder made with scratch_dir() is removed
// when the test that made it ends, whether it passed or failed (after its
// fixture's TearDown and destructor), so a run of the suite leaves nothing
// in the system's temporary folder. Header-only so that each test program
// can use it; the remover joins the program's listeners once.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include <gtest/gtest.h>

namespace karvo::test {

// The folders made during the running test, removed at its end.
inline std::vector<std::filesystem::path> scratch_made;

// Removes the folders made during a test when it ends.
struct remove_scratch_after_test : ::testing::EmptyTestEventListener {
  void OnTestEnd(const ::testing::TestInfo&) override {
    std::error_code ec;
    for (const std::filesystem::path& p : scratch_made) std::filesystem::remove_all(p, ec);
    scratch_made.clear();
  }
};

inline const bool scratch_remover_added = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new remove_scratch_after_test);
  return true;
}();

// A fresh folder "<temporary folder>/<prefix>_XXXXXX", removed at the end of
// the running test; empty when none could be made.
inline std::filesystem::path scratch_dir(const std::string& prefix) {
  std::string tmpl = (std::filesystem::temp_directory_path() / (prefix + "_XXXXXX")).string();
  if (::mkdtemp(tmpl.data()) == nullptr) return {};
  scratch_made.push_back(tmpl);
  return tmpl;
}

}  // namespace karvo::test
