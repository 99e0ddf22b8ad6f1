// The reference of the input data file (docs/input.md) against the reader:
// its table of sections must list the sections in the order the reader reads
// them, under the names the reader gives them in its fatal block, and its
// option table must call "0 or 1" exactly the options the reader refuses
// at any other value.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "runctl/reader_support.h"

namespace karvo {
namespace {

const char* const REFERENCE = KARVO_SOURCE_DIR "/docs/input.md";

std::string trim(const std::string& s) {
  const std::size_t a = s.find_first_not_of(" `");
  const std::size_t b = s.find_last_not_of(" `");
  return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

// The numbered rows of the first table after the heading line `heading`:
// the cells of every row whose first cell is a number (the header row and
// the rule under it are passed over).
std::vector<std::vector<std::string>> table_after(const std::string& doc, const std::string& heading) {
  std::vector<std::vector<std::string>> rows;
  const std::size_t at = doc.find("\n" + heading + "\n");
  if (at == std::string::npos) return rows;
  std::istringstream is(doc.substr(at + 1));
  std::string l;
  std::getline(is, l);  // the heading
  bool in_table = false;
  while (std::getline(is, l)) {
    if (l.rfind("|", 0) != 0) {
      if (in_table) break;  // the first table ends at its first other line
      continue;
    }
    in_table = true;
    std::vector<std::string> cells;
    std::size_t p = 1;
    for (std::size_t q; (q = l.find('|', p)) != std::string::npos; p = q + 1) cells.push_back(trim(l.substr(p, q - p)));
    if (cells.size() < 2 || cells[0].empty() || cells[0].find_first_not_of("0123456789") != std::string::npos)
      continue;
    rows.push_back(cells);
  }
  return rows;
}

// The section table: number and name in messages of every row.
std::vector<std::string> documented_sections(const std::string& doc, std::vector<int>& numbers) {
  std::vector<std::string> names;
  for (const auto& row : table_after(doc, "## The sections in their order")) {
    numbers.push_back(std::stoi(row[0]));
    names.push_back(row[1]);
  }
  return names;
}

// The section that the fatal block of a reading names ("" when none).
std::string failing_section(const std::string& runtime) {
  const std::string key = "IN THE INPUT DATA FILE, SECTION ";
  const std::size_t a = runtime.find(key);
  if (a == std::string::npos) return "";
  const std::size_t b = runtime.find('\n', a);
  return runtime.substr(a + key.size(), b - a - key.size());
}

// Every section present: 3-D, user p-y, axial and torque curves, p-y curves
// to print, cross sections, factors along depth, the movement profile and
// the curve export settings.
std::string deck_with_every_section() {
  test::deck_spec d;
  for (int k : {5, 6, 7, 12, 21, 22, 23}) d.opt[k] = 1;
  return test::make_deck(d);
}

TEST(InputReference, SectionTableFollowsTheReader) {
  const std::string doc = test::slurp(REFERENCE);
  ASSERT_FALSE(doc.empty()) << REFERENCE;
  std::vector<int> numbers;
  const std::vector<std::string> documented = documented_sections(doc, numbers);
  ASSERT_EQ(documented.size(), 23u) << "the section table of " << REFERENCE;
  for (int k = 0; k < 23; ++k) EXPECT_EQ(numbers[k], k + 1) << "row " << k + 1;

  // The complete deck reads; the same deck cut after each of its lines ends
  // in the section being read, so the cuts walk the sections in order.
  const std::string deck = deck_with_every_section();
  ASSERT_EQ(test::run_reader(deck).istat, 0);
  std::vector<std::string> read;
  std::size_t cut = 0;
  for (;;) {
    const test::reader_run r = test::run_reader(deck.substr(0, cut));
    std::filesystem::remove_all(r.dir);
    EXPECT_EQ(r.istat, 921) << "cut at " << cut;
    const std::string s = failing_section(r.runtime);
    ASSERT_FALSE(s.empty()) << r.runtime;
    if (read.empty() || read.back() != s) read.push_back(s);
    const std::size_t nl = deck.find('\n', cut);
    if (nl == std::string::npos || nl + 1 >= deck.size()) break;
    cut = nl + 1;
  }
  EXPECT_EQ(read, documented);
}

// The option table: one row per item, 1 to 24, and the items it documents
// as switches ("0 or 1") are exactly those the reader refuses at 2. Items 2,
// 3 and 4 are left out: at 2 they are a valid model dimension and options
// that ask for further records.
TEST(InputReference, OptionTableNamesTheSwitchesTheReaderRefuses) {
  const std::string doc = test::slurp(REFERENCE);
  const auto rows = table_after(doc, "## The option line");
  ASSERT_EQ(rows.size(), 24u) << "the option table of " << REFERENCE;
  for (int k = 1; k <= 24; ++k) {
    SCOPED_TRACE("option " + std::to_string(k));
    const auto& row = rows[std::size_t(k - 1)];
    ASSERT_EQ(row.size(), 4u);
    EXPECT_EQ(std::stoi(row[0]), k);
    if (k >= 2 && k <= 4) continue;
    const bool switch_documented = row[3].rfind("0 or 1", 0) == 0;
    test::deck_spec d;
    d.opt[k] = 2;
    const test::reader_run r = test::run_reader(test::make_deck(d));
    std::filesystem::remove_all(r.dir);
    EXPECT_EQ(r.istat, switch_documented ? 923 : 0) << row[1] << ": " << r.runtime;
  }
}

}  // namespace
}  // namespace karvo
