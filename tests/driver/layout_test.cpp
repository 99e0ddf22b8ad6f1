// The layout follows the call graph: a source folder includes only its own
// headers and those of folders below it, so the dependencies between the
// folders (and their libraries) run one way, services at the bottom and the
// driver on top.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>

namespace {

namespace fs = std::filesystem;

// Level of every source folder: a folder may include a folder of a lower level.
const std::map<std::string, int> LEVEL = {
    {"model", 0},   {"runctl", 1},  {"soil", 2},    {"loadtransfer", 3}, {"loads", 3},  {"pile", 4},
    {"platecap", 5}, {"echo", 5},   {"group2d", 6}, {"group3d", 6},      {"control", 7}, {"driver", 8},
};

TEST(Layout, IncludesRunDownwardsOnly) {
  const fs::path src = fs::path(KARVO_SOURCE_DIR) / "src";
  const std::regex include_line(R"re(^\s*#\s*include\s*"([a-z0-9_]+)/)re");
  int files = 0;
  for (const auto& e : fs::recursive_directory_iterator(src)) {
    if (!e.is_regular_file()) continue;
    const std::string folder = fs::relative(e.path(), src).begin()->string();
    const auto own = LEVEL.find(folder);
    ASSERT_NE(own, LEVEL.end()) << "folder " << folder << " has no level in the layout";
    ++files;
    std::ifstream in(e.path());
    std::string line;
    while (std::getline(in, line)) {
      std::smatch m;
      if (!std::regex_search(line, m, include_line) || m[1] == folder) continue;
      const auto used = LEVEL.find(m[1]);
      ASSERT_NE(used, LEVEL.end()) << e.path() << ": " << line;
      EXPECT_LT(used->second, own->second) << e.path() << " includes upwards: " << line;
    }
  }
  EXPECT_GT(files, 100);
}

}  // namespace
