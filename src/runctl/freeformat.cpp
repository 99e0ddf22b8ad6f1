#include "runctl/freeformat.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>

#include "model/status.h"
#include "runctl/channels.h"
#include "runctl/format_items.h"

namespace karvo {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Characters of an offending text shown in a message line.
constexpr std::size_t MAXSHOWN = 60;

// Shortened copy of an offending text for a message line.
std::string shown(std::string_view s) {
  std::string out;
  for (char c : s.substr(0, MAXSHOWN)) out.push_back(shown_byte(c));
  if (s.size() > MAXSHOWN) out += "...";
  return out;
}

// Integer: optional sign and digits only, within 32 bits.
bool parse_int(std::string_view t, int& v) {
  std::size_t i = 0;
  bool neg = false;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) neg = t[i++] == '-';
  if (i == t.size()) return false;
  long long acc = 0;
  for (; i < t.size(); ++i) {
    if (!is_digit(t[i])) return false;
    acc = acc * 10 + (t[i] - '0');
    if (acc > 2147483648LL) return false;
  }
  if (neg) acc = -acc;
  if (acc > INT_MAX || acc < INT_MIN) return false;
  v = static_cast<int>(acc);
  return true;
}

// Real: [sign] (digits [. [digits]] | . digits) [(E|D) [sign] digits].
bool parse_real(std::string_view t, double& v) {
  std::string b;
  std::size_t i = 0;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
    if (t[i] == '-') b.push_back('-');
    ++i;
  }
  std::size_t mant = 0;
  while (i < t.size() && is_digit(t[i])) b.push_back(t[i++]), ++mant;
  if (i < t.size() && t[i] == '.') {
    b.push_back(t[i++]);
    while (i < t.size() && is_digit(t[i])) b.push_back(t[i++]), ++mant;
  }
  if (mant == 0) return false;
  if (i < t.size() && (t[i] == 'E' || t[i] == 'e' || t[i] == 'D' || t[i] == 'd')) {
    b.push_back('e');
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) b.push_back(t[i++]);
    std::size_t ex = 0;
    while (i < t.size() && is_digit(t[i])) b.push_back(t[i++]), ++ex;
    if (ex == 0) return false;
  }
  if (i != t.size()) return false;
  // "2." is completed to "2.0" so that every library's parser takes it.
  if (b.find('.') != std::string::npos) {
    std::size_t d = b.find('.');
    if (d + 1 == b.size() || !is_digit(b[d + 1])) b.insert(d + 1, "0");
    if (d == 0 || !is_digit(b[d - 1])) b.insert(d, "0");
  }
  double x = 0.0;
  auto r = std::from_chars(b.data(), b.data() + b.size(), x, std::chars_format::general);
  if (r.ec != std::errc() || r.ptr != b.data() + b.size() || !std::isfinite(x)) return false;
  v = x;
  return true;
}

}  // namespace

std::string int_text(long long v) {
  const std::string s = list_int(v);
  const std::size_t b = s.find_first_not_of(' ');
  return b == std::string::npos ? s : s.substr(b);
}

namespace {

// The end of the file where `what` was still to be read: after the last line
// read, which is the line the message names.
std::string end_of_file_text(const char* what) {
  return std::string("END OF FILE AFTER THIS LINE, WHERE ") + what + " WAS STILL TO BE READ";
}

}  // namespace

std::string free_reader::where() const {
  std::string w;
  if (ctx1_) w += std::string(ctx1_) + " " + int_text(ctx1_i_) + ", ";
  if (ctx2_) w += std::string(ctx2_) + " " + int_text(ctx2_i_) + ", ";
  return w + item_;
}

void free_reader::fail(int code, std::string detail, std::string text) {
  input_error e;
  e.code = code;
  e.section = section_;
  e.item = where();
  // A refused value is placed on its own line, which may lie above the
  // record's last one.
  e.line = value_line_ > 0 ? value_line_ : line_;
  value_line_ = 0;
  e.text = std::move(text);
  e.detail = std::move(detail);
  throw e;
}

void free_reader::fail_value(const double& x, int code, std::string section, std::string item,
                             std::string detail) {
  std::string text = written(x);
  section_ = std::move(section);
  ctx1_ = ctx2_ = nullptr;
  item_ = "";
  input_error e;
  e.code = code;
  e.section = section_;
  e.item = std::move(item);
  e.line = value_line_ > 0 ? value_line_ : line_;
  value_line_ = 0;
  e.text = std::move(text);
  e.detail = std::move(detail);
  throw e;
}

bool free_reader::next_line() {
  pos_ = 0;
  value_line_ = 0;
  bool longer = false;
  if (!chan_getline(lu_, buf_, MAX_LINE, longer)) {
    buf_.clear();
    return false;
  }
  ++line_;
  if (longer) {
    // No record needs such a line: it is refused before it is stored.
    const std::string text = shown(buf_);
    buf_.clear();
    fail(ST_INPUT_LINE_LENGTH, "A LINE LONGER THAN " + int_text(MAX_LINE) + " CHARACTERS", text);
  }
  return true;
}

std::string_view free_reader::whole_line(const char* item) {
  item_ = item;
  if (!next_line())
    fail(ST_INPUT_EOF, line_ == 0 ? std::string(EMPTY_FILE_TEXT) : end_of_file_text("A LINE"), "(END OF FILE)");
  pos_ = buf_.size();  // the line is used up
  return buf_;
}

void free_reader::begin(const char* item) {
  item_ = item;
  ended_ = false;
  need_sep_ = false;
  repeat_left_ = 0;
  if (!next_line()) fail(ST_INPUT_EOF, end_of_file_text("A RECORD"), "(END OF FILE)");
}

void free_reader::skip_blanks() {
  for (;;) {
    while (pos_ < buf_.size() && is_blank(buf_[pos_])) ++pos_;
    if (pos_ < buf_.size()) return;
    if (!next_line()) fail(ST_INPUT_EOF, "END OF FILE INSIDE THIS RECORD", "(END OF FILE)");
  }
}

std::string free_reader::scan_token(bool text) {
  std::string tok;
  if (text) {
    // A repeat count before a quoted text ("2*'A B'") keeps its quotes in
    // the token, so that the quoted part may hold blanks and commas.
    std::size_t d = pos_;
    while (d < buf_.size() && is_digit(buf_[d])) ++d;
    if (d > pos_ && d + 1 < buf_.size() && buf_[d] == '*' && (buf_[d + 1] == '\'' || buf_[d + 1] == '"')) {
      tok = buf_.substr(pos_, d + 1 - pos_);
      const char q = buf_[d + 1];
      pos_ = d + 1;
      return tok + q + scan_token(true) + q;
    }
  }
  const char q = buf_[pos_];
  if (text && (q == '\'' || q == '"')) {
    // Quoted text: up to the closing quote (a doubled quote is one quote), or the end of the line.
    ++pos_;
    while (pos_ < buf_.size()) {
      if (buf_[pos_] == q) {
        if (pos_ + 1 < buf_.size() && buf_[pos_ + 1] == q) {
          tok.push_back(q);
          pos_ += 2;
          continue;
        }
        ++pos_;
        break;
      }
      tok.push_back(buf_[pos_++]);
    }
    return tok;
  }
  while (pos_ < buf_.size()) {
    const char c = buf_[pos_];
    if (is_blank(c) || c == ',' || (!text && c == '/')) break;
    tok.push_back(c);
    ++pos_;
  }
  return tok;
}

// The next field's text; false for an empty value (the field keeps its value).
bool free_reader::next_item(std::string& tok, bool text) {
  if (ended_) return false;
  if (repeat_left_ > 0) {
    --repeat_left_;
    if (repeat_null_) return false;
    tok = repeat_tok_;
    return true;
  }
  if (need_sep_) {
    // The separator after the previous value: blanks, and at most one comma.
    skip_blanks();
    if (buf_[pos_] == ',') ++pos_;
    need_sep_ = false;
  }
  skip_blanks();
  const char c = buf_[pos_];
  if (c == ',') {  // empty value; its comma is its separator
    ++pos_;
    return false;
  }
  if (c == '/') {
    ended_ = true;
    return false;
  }
  tok = scan_token(text);
  need_sep_ = true;
  // Repeat count r*v or r*. In a text value an asterisk that does not
  // follow an unsigned integer is part of the text.
  const std::size_t star = tok.find('*');
  const bool counted = !text || (star != std::string::npos && star > 0 &&
                                 tok.find_first_not_of("0123456789") == star);
  if (star != std::string::npos && star > 0 && counted && !(text && (c == '\'' || c == '"'))) {
    int r = 0;
    if (!parse_int(std::string_view(tok).substr(0, star), r) || r < 1 || tok[0] == '+' || tok[0] == '-')
      fail(ST_INPUT_FORMAT, "REPEAT COUNT IS NOT A POSITIVE INTEGER", shown(tok));
    std::string v = tok.substr(star + 1);
    repeat_null_ = v.empty();  // "r*": empty values; "r*''": r blank texts
    if (text && v.size() >= 2 && (v.front() == '\'' || v.front() == '"') && v.back() == v.front())
      v = v.substr(1, v.size() - 2);
    repeat_tok_ = v;
    repeat_left_ = r - 1;
    if (repeat_null_) return false;
    tok = v;
  }
  return true;
}

void free_reader::get(int& x) {
  std::string tok;
  if (!next_item(tok, false)) return;
  int v = 0;
  if (!parse_int(tok, v)) fail(ST_INPUT_FORMAT, "INTEGER VALUE EXPECTED", shown(tok));
  x = v;
  keep_written(&x, tok);
}

void free_reader::get(double& x) {
  std::string tok;
  if (!next_item(tok, false)) return;
  double v = 0.0;
  if (!parse_real(tok, v)) fail(ST_INPUT_FORMAT, "REAL VALUE EXPECTED", shown(tok));
  x = v;
  keep_written(&x, tok);
  if (std::fabs(v) > LARGE_KEPT) large_.push_back(written_[(next_written_ + WRITTEN_KEPT - 1) % WRITTEN_KEPT]);
}

void free_reader::keep_written(const void* field, const std::string& tok) {
  written_entry& e = written_[next_written_];
  e.field = field;
  e.line = line_;
  e.text.assign(tok, 0, std::min(tok.size(), MAXSHOWN + 1));
  next_written_ = (next_written_ + 1) % written_.size();
}

const std::string* free_reader::find_written(const void* field) const {
  // From the newest entry back: a field read twice shows its last text.
  value_line_ = 0;
  for (std::size_t n = 1; n <= written_.size(); ++n) {
    const written_entry& e = written_[(next_written_ + written_.size() - n) % written_.size()];
    if (e.field == field) {
      value_line_ = e.line;
      return &e.text;
    }
  }
  for (std::size_t n = large_.size(); n > 0; --n)
    if (large_[n - 1].field == field) {
      value_line_ = large_[n - 1].line;
      return &large_[n - 1].text;
    }
  return nullptr;
}

std::string free_reader::written(const double& x) const {
  const std::string* t = find_written(&x);
  if (t) return shown(*t);
  const std::string s = list_real(x);
  const std::size_t a = s.find_first_not_of(' ');
  return a == std::string::npos ? s : s.substr(a);
}

std::string free_reader::written(const int& x) const {
  const std::string* t = find_written(&x);
  return t ? shown(*t) : int_text(x);
}

void free_reader::get(ftext<80>& x) {
  std::string tok;
  if (!next_item(tok, true)) return;
  x.set(tok.data(), tok.size());
}

void free_reader::get(skip_int_t) {
  int v = 0;
  get(v);
}

void free_reader::get(skip_real_t) {
  double v = 0.0;
  get(v);
}

int free_reader::count(const int& n, int max, const char* item) {
  if (n > max)
    fail(ST_INPUT_COUNT, "COUNT ABOVE ITS LIMIT OF " + int_text(max), written(n) + " (" + item + ")");
  return n > 0 ? n : 0;
}

void free_reader::in_range(const int& v, int lo, int hi, int code, const char* item) {
  if (v < lo || v > hi)
    fail(code, "VALUE OUTSIDE " + int_text(lo) + " TO " + int_text(hi),
         written(v) + " (" + item + ")");
}

}  // namespace karvo
