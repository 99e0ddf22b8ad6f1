// Report text in memory: the field writers' items appended to a text of
// whole lines, so that a worker thread can format a block of report lines
// and the caller's thread writes the blocks in order (chan_text). The text
// holds exactly what the field writers would have written to the channel.
//
// A value that is not a number or is infinite prints as the field's
// asterisks (the format items' rule) and is remembered with the tag of the
// quantity being written (set by the caller with `what`), so that the writer
// can warn about it by name.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace karvo {

class report_text {
 public:
  // WRREAL (lower_exp 3: BFREAL), WRINT, WRBLNK, WRA6, WRA10, plain text,
  // WREOL (blank, line end).
  void real(int w, int nd, double x, int lower_exp = 1);
  void integer(int w, long long i);
  void blanks(int n);
  void a6(std::string_view s);
  void a10(std::string_view s);
  void text(std::string_view s);
  void eol();
  // A whole line written as given, and n empty lines.
  void line(std::string_view s);
  void empty(int n = 1);
  // A field already formatted by a format item; x is its value, checked for
  // a number.
  void field(const std::string& f, double x);

  // Tag of the quantity whose values follow (for the warnings).
  void what(int tag) { what_ = tag; }
  // Tags of the quantities that had a value that is not a finite number, in
  // order of appearance, each once.
  const std::vector<int>& bad() const { return bad_; }

  const std::string& str() const { return s_; }
  bool empty_text() const { return s_.empty(); }
  void clear();

 private:
  void check(double x);
  std::string s_;
  int what_ = 0;
  std::vector<int> bad_;
};

}  // namespace karvo
