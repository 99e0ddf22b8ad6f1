// Line helpers of the echo report.
#include "echo/echo_stages.h"
#include "model/files.h"
#include "runctl/channels.h"
#include "runctl/format_items.h"

namespace karvo {

void echo_blank(int n) {
  for (int i = 0; i < n; ++i) chan_line(LUECHO, "");
}

void echo_line(std::string_view s) { chan_line(LUECHO, s); }

// Pads short text on the left to w columns, so "FT" at width 3 becomes " FT"; longer text keeps
// its first w characters.
std::string a_right(std::string_view s, int w) {
  if (static_cast<int>(s.size()) >= w) return std::string(s.substr(0, static_cast<std::size_t>(w)));
  return fmt_x(w - static_cast<int>(s.size())) + std::string(s);
}

// A code outside 1 to 3 comes back as its number, formatted with width 3 to match the three-letter
// words.
std::string connection_word(int code) {
  switch (code) {
    case 1: return "PIN";
    case 2: return "FIX";
    case 3: return "RES";
    default: return fmt_i(3, code);
  }
}

}  // namespace karvo
