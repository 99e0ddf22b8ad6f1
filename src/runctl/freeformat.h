// Checked reader of the input data file.
//
// The file holds whole lines (headings, titles and case names, of which the
// first 80 characters count) and free-format records. A record starts on a
// new line and takes its values in order, separated by blanks, tabs or a
// comma (with blanks around it); it goes on over as many lines as it needs
// (blank lines are skipped) and whatever follows its last value on its last
// line is skipped. "r*v" stands for r copies of v and "r*" for r empty
// values; two commas with nothing between them give an empty value; a slash
// ends the record. A field given an empty value, or none because of a slash,
// keeps what it held. Integers are an optional sign and digits; reals may be
// written 2, 2., .5, 1E3 or 1D3; text values are quoted (apostrophes or
// quotation marks, a doubled quote standing for one) or the run of
// characters up to the next blank, comma or end of line. Numbers are parsed
// without regard to the process locale.
//
// Every fault (a value of the wrong form, the end of the file inside a
// section, a count outside its table, a line longer than MAX_LINE) raises an
// input_error that carries the status, the section, the item being read, the
// input line number and the offending text, as the file writes it. The reader's caller catches it at its top and writes the
// fatal block; nothing is stored past a table because every count is checked
// before the loop it governs. Main thread only.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "model/farray.h"
#include "runctl/input_text.h"  // MAX_LINE, shown_byte

namespace karvo {

// What the fault of a file without a single line says (its line is 0).
inline constexpr const char* EMPTY_FILE_TEXT = "THE INPUT DATA FILE IS EMPTY: IT HAS NO LINE TO READ";

struct input_error {
  int code = 0;          // status of the reader's band (920-959)
  std::string section;   // section of the file being read
  std::string item;      // record or value being read
  long line = 0;         // line number in the input data file: the refused value's own line, else the last
                         // line read (0: the file is empty)
  std::string text;      // offending text
  std::string detail;    // what is wrong
};

// An integer as message text (the free-format item without its leading blanks).
std::string int_text(long long v);

// Place holders of fields that are read and not stored.
struct skip_int_t {};
struct skip_real_t {};
inline constexpr skip_int_t skip_int{};
inline constexpr skip_real_t skip_real{};

// Fields whose text as written a message can show (a record's fields and the
// few records before it).
inline constexpr std::size_t WRITTEN_KEPT = 64;
// Reals beyond this magnitude keep their text as written for the whole
// reading: a conversion of units may overflow them (feet to inches is the
// largest factor, 12).
inline constexpr double LARGE_KEPT = 1.0E306;

class free_reader {
 public:
  explicit free_reader(int lu) : lu_(lu) {}

  // Names the section that the following reads belong to (for messages).
  void section(std::string_view name) {
    section_ = name;
    at(nullptr, 0);
    for (written_entry& e : written_) e.field = nullptr;
  }
  // Names the entry (case, set, curve...) that the following records belong
  // to, and within it a sub-entry, for messages.
  void at(const char* what, int index) {
    ctx1_ = what;
    ctx1_i_ = index;
    ctx2_ = nullptr;
  }
  void at2(const char* what, int index) {
    ctx2_ = what;
    ctx2_i_ = index;
  }
  // The item being read with its entry, e.g. "CASE 3, LOAD COUNT".
  std::string where() const;
  const std::string& section() const { return section_; }

  // Reads the next whole line and keeps its first 80 characters.
  void line80(ftext<80>& out, const char* item) {
    std::string_view s = whole_line(item);
    out.set(s.data(), s.size() < 80 ? s.size() : 80);
  }

  // Starts a free-format record (on the next line).
  void begin(const char* item);
  // Takes the next field of the current record.
  void get(int& x);
  void get(double& x);
  void get(ftext<80>& x);
  void get(skip_int_t);
  void get(skip_real_t);
  // A whole record of the given fields.
  template <class... A>
  void record(const char* item, A&&... fields) {
    begin(item);
    (get(fields), ...);
  }

  // A count read from the file: more than max is an error; 0 or less means none.
  int count(const int& n, int max, const char* item);
  // A value that must lie in lo..hi.
  void in_range(const int& v, int lo, int hi, int code, const char* item);

  // A field as the file wrote it, for a message: the text of its value
  // when the field is among the last WRITTEN_KEPT fields read (2.50 stays
  // 2.50, 1.000001 is not shown as 1.0000009999999999), else the value as
  // a free-format item (a field that kept its value, or one read long ago).
  // A fault raised with this text names the line the value was written on.
  std::string written(const double& x) const;
  std::string written(const int& x) const;

  [[noreturn]] void fail(int code, std::string detail, std::string text);
  // A fault of a value found after its section was read (a check of the
  // whole file): names the section and item given, the value's line and its
  // text as the file writes it (a value beyond LARGE_KEPT is always found).
  [[noreturn]] void fail_value(const double& x, int code, std::string section, std::string item,
                               std::string detail);
  long line() const { return line_; }
  const char* item() const { return item_; }

 private:
  std::string_view whole_line(const char* item);
  bool next_line();
  void skip_blanks();  // blanks and line ends; the end of the file is an error
  bool next_item(std::string& tok, bool text);
  std::string scan_token(bool text);
  void keep_written(const void* field, const std::string& tok);
  const std::string* find_written(const void* field) const;

  int lu_;
  std::string buf_;
  std::size_t pos_ = 0;
  long line_ = 0;
  std::string section_;
  const char* item_ = "";
  const char* ctx1_ = nullptr;
  const char* ctx2_ = nullptr;
  int ctx1_i_ = 0, ctx2_i_ = 0;
  bool ended_ = false;     // slash seen: the record's remaining fields keep their values
  bool need_sep_ = false;  // a value was taken and its separator not yet consumed
  int repeat_left_ = 0;    // copies left of a repeated value
  bool repeat_null_ = false;
  std::string repeat_tok_;
  // The texts of the last fields read, by the field's address, in a ring.
  struct written_entry {
    const void* field = nullptr;
    std::string text;
    long line = 0;  // the input line the value was written on
  };
  std::array<written_entry, WRITTEN_KEPT> written_{};
  std::size_t next_written_ = 0;
  // The texts of every real read beyond LARGE_KEPT in magnitude, in file
  // order (values that a conversion may overflow; a sound file has none).
  std::vector<written_entry> large_;
  // Line of the value that the latest written() found (0: none, or a new
  // line was read since): a fault raised with that text names its line.
  mutable long value_line_ = 0;
};

}  // namespace karvo
