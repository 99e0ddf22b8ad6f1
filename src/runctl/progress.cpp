// Progress message and cancel protocols between a run and its host.
//
// The host watches the progress file and may ask for a stop by writing the
// integer 1 into the cancel file; a lost write stops the run at the same
// polls. Both files are opened and closed around each
// use, so the host can read or write them at any time during the run.
#include <charconv>

#include "model/files.h"
#include "runctl/runctl.h"

namespace karvo {

namespace {

// Longest cancel file that a check reads: a value is expected on its first
// line; a larger file is read no further.
constexpr int MAX_CANCEL_LINES = 64;

bool is_separator(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Parses an optional sign and decimal digits filling all of tok.
bool parse_int(std::string_view tok, int& v) {
  if (!tok.empty() && tok.front() == '+') tok.remove_prefix(1);
  if (tok.empty()) return false;
  auto r = std::from_chars(tok.data(), tok.data() + tok.size(), v);
  return r.ec == std::errc() && r.ptr == tok.data() + tok.size();
}

}  // namespace

void post_progress(std::initializer_list<std::string_view> lines) {
  // The file is rewritten from its start, so it holds only this message.
  if (!chan_open(LUPROG, FILES.FNPROG, open_kind::optional)) return;
  for (std::string_view s : lines) chan_line(LUPROG, s);
  chan_close(LUPROG);
}

int free_format_int(std::string_view text) {
  // List-directed rules: blanks and line ends separate values; a comma
  // before the first value is a null value and a slash ends the read, both
  // leaving the value as it was (0). r*c repeats c; r* repeats a null value.
  std::size_t i = 0;
  while (i < text.size() && is_separator(text[i])) ++i;
  if (i == text.size() || text[i] == ',' || text[i] == '/') return 0;
  std::size_t j = i;
  while (j < text.size() && !is_separator(text[j]) && text[j] != ',' && text[j] != '/') ++j;
  std::string_view tok = text.substr(i, j - i);
  const std::size_t star = tok.find('*');
  if (star != std::string_view::npos) {
    int repeat = 0;
    if (!parse_int(tok.substr(0, star), repeat) || repeat < 1 || tok[0] == '+') return 0;
    tok.remove_prefix(star + 1);
    if (tok.empty()) return 0;
  }
  int v = 0;
  return parse_int(tok, v) ? v : 0;
}

bool cancel_requested() {
  // A run that has lost a write goes no further: its reports are incomplete.
  if (!chan_first_lost().empty()) return true;
  // A missing cancel file is created empty; the run never writes it.
  if (!chan_open(LUCANC, FILES.FNSTOP, open_kind::optional)) return false;
  std::string text, line;
  for (int n = 0; n < MAX_CANCEL_LINES && chan_getline(LUCANC, line); ++n) {
    text += line;
    text += '\n';
    if (line.find_first_not_of(" \t") != std::string::npos) break;
  }
  chan_close(LUCANC);
  return free_format_int(text) == 1;
}

}  // namespace karvo
