// The status table of docs/statuses.md against the engine's closing-message
// table: the document must list every status that has a closing message,
// and no other, each with the message as the runtime log prints it (its
// lines stripped of their leading blanks and joined by one blank). A status
// added to the engine without its row here fails, and so does a message
// changed on one side only.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

#include "model/status.h"
#include "runctl/reader_support.h"

namespace karvo {
namespace {

const char* const STATUSES = KARVO_SOURCE_DIR "/docs/statuses.md";

std::string trim(const std::string& s) {
  const std::size_t a = s.find_first_not_of(' ');
  const std::size_t b = s.find_last_not_of(' ');
  return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

// The rows of the first table after "## The statuses": status -> message.
// Only rows whose first cell is a number count (the header and its rule
// are passed over); a status listed twice is kept as an empty message so
// that the comparison fails.
std::map<int, std::string> documented(const std::string& doc) {
  std::map<int, std::string> rows;
  const std::size_t at = doc.find("\n## The statuses\n");
  if (at == std::string::npos) return rows;
  std::istringstream is(doc.substr(at + 1));
  std::string l;
  std::getline(is, l);
  bool in_table = false;
  while (std::getline(is, l)) {
    if (l.rfind("|", 0) != 0) {
      if (in_table) break;
      continue;
    }
    in_table = true;
    const std::size_t c1 = l.find('|', 1);
    const std::size_t c2 = c1 == std::string::npos ? c1 : l.find('|', c1 + 1);
    if (c2 == std::string::npos) continue;
    const std::string code = trim(l.substr(1, c1 - 1));
    if (code.empty() || code.find_first_not_of("0123456789") != std::string::npos) continue;
    const int n = std::stoi(code);
    const std::string text = trim(l.substr(c1 + 1, c2 - c1 - 1));
    rows[n] = rows.count(n) ? std::string() : text;
  }
  return rows;
}

// The engine's closing messages, codes 0 to 999.
std::map<int, std::string> engine_messages() {
  std::map<int, std::string> rows;
  for (int code = 0; code <= 999; ++code) {
    const status_row* r = find_status_row(code);
    if (r == nullptr) continue;
    std::string text;
    for (const char* s : r->lines) {
      if (s == nullptr) continue;
      const std::string t = trim(s);
      if (t.empty()) continue;
      text += text.empty() ? t : " " + t;
    }
    rows[code] = text;
  }
  return rows;
}

TEST(StatusReference, TableListsEveryClosingMessageOfTheEngine) {
  const std::string doc = test::slurp(STATUSES);
  ASSERT_FALSE(doc.empty()) << STATUSES;
  const std::map<int, std::string> doc_rows = documented(doc);
  const std::map<int, std::string> engine = engine_messages();
  ASSERT_GT(engine.size(), 50u);
  for (const auto& [code, text] : engine) {
    SCOPED_TRACE("status " + std::to_string(code));
    const auto it = doc_rows.find(code);
    ASSERT_NE(it, doc_rows.end()) << "no row in " << STATUSES << " for: " << text;
    EXPECT_EQ(it->second, text);
  }
  for (const auto& [code, text] : doc_rows)
    EXPECT_TRUE(engine.count(code)) << "status " << code << " (" << text
                                    << ") is documented but has no closing message in the engine";
}

// The table's reader itself: a changed message, a missing row and a row
// given twice are each seen.
TEST(StatusReference, TableReaderSeesChangedMissingAndRepeatedRows) {
  const std::string doc =
      "# t\n\n## The statuses\n\ntext\n\n| status | closing message | cause |\n|---|---|---|\n"
      "| 0 | ANALYSIS COMPLETED | done |\n| 923 | INPUT DATA FILE: X | a |\n| 923 | INPUT DATA FILE: X | b |\n"
      "\n| 5 | after the table | not read |\n";
  const std::map<int, std::string> rows = documented(doc);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows.at(0), "ANALYSIS COMPLETED");
  EXPECT_EQ(rows.at(923), "");  // given twice
  EXPECT_EQ(rows.count(5), 0u);
}

}  // namespace
}  // namespace karvo
