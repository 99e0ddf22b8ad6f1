// Report headers written before the input data file is read: the banner, the
// file-name block, the runtime version lines and the date header (DATTIM).
#include <ctime>
#include <filesystem>
#include <string>

#include "model/files.h"
#include "runctl/headers.h"
#include "runctl/runctl.h"

namespace karvo {

namespace {

const char* const MONTHS[12] = {"January", "February", "March",     "April",   "May",      "June",
                                "July",    "August",   "September", "October", "November", "December"};

const std::string RULE_EQ = std::string(5, ' ') + std::string(73, '=');
const std::string RULE_DASH = std::string(5, ' ') + std::string(73, '-');

std::string version() { return std::string(FILES.VERTXT.c, FILES.VERTXT.length()); }

// Two digits with a leading zero (I2.2).
std::string two_digits(int v) {
  std::string s = fmt_i(2, v);
  for (char& c : s)
    if (c == ' ') c = '0';
  return s;
}

std::string cut(const std::string& s, std::size_t n) { return s.size() > n ? s.substr(0, n) : s; }

}  // namespace

file_name_parts split_file_name(const std::string& name) {
  namespace fs = std::filesystem;
  constexpr std::size_t DRIVE_LEN = 3, DIR_LEN = 256, BASE_LEN = 256, EXT_LEN = 6;
  std::error_code ec;
  fs::path p = fs::absolute(fs::path(name), ec);
  if (ec) p = fs::path(name);
  const std::string full = p.lexically_normal().string();
  file_name_parts r;
  const std::size_t slash = full.rfind('/');
  const std::string dir = slash == std::string::npos ? "" : full.substr(0, slash + 1);
  const std::string file = slash == std::string::npos ? full : full.substr(slash + 1);
  const std::size_t dot = file.rfind('.');
  r.drive = cut("", DRIVE_LEN);  // no drive letters on this system
  r.dir = cut(dir, DIR_LEN);
  r.base = cut(dot == std::string::npos ? file : file.substr(0, dot), BASE_LEN);
  r.ext = cut(dot == std::string::npos ? "" : file.substr(dot), EXT_LEN);
  return r;
}

void write_banner(int lu) {
  const std::string blank20(20, ' ');
  chan_line(lu, RULE_EQ);
  chan_line(lu, "");
  chan_line(lu, blank20 + "  KARVO for Windows, Version " + version());
  chan_line(lu, "");
  chan_line(lu, blank20 + "   Analysis of A Group of Piles ");
  chan_line(lu, blank20 + "Subjected to Axial and Lateral Loading ");
  chan_line(lu, "");
  chan_line(lu, RULE_EQ);
  chan_line(lu, "");
  chan_line(lu, "");
}

void write_file_names(int lu) {
  const std::string b5(5, ' ');
  auto name = [](const std::string& f) {
    file_name_parts p = split_file_name(f);
    return p.base + p.ext;
  };
  const file_name_parts inp = split_file_name(FILES.FNINP);
  chan_line(lu, b5 + "Path to file locations      : " + inp.drive + inp.dir);
  chan_line(lu, b5 + "Name of input data file     : " + inp.base + inp.ext);
  chan_line(lu, b5 + "Name of output echo file    : " + name(FILES.FNECHO));
  chan_line(lu, b5 + "Name of output results file : " + name(FILES.FNRES));
  chan_line(lu, b5 + "Name of output summary file : " + name(FILES.FNSUM));
  chan_line(lu, b5 + "Name of plot output file    : " + name(FILES.FNPLOT));
  chan_line(lu, b5 + "Name of runtime file        : " + name(FILES.FNRUN));
  chan_line(lu, "");
  chan_line(lu, "");
}

void write_runtime_version(int lu) {
  chan_line(lu, "");
  chan_line(lu, std::string(10, ' ') + "  KARVO for Windows, Version " + version());
  chan_line(lu, "");
}

void write_date_header(int lu, int year, int month, int day, int hour, int minute, int second) {
  chan_line(lu, RULE_DASH);
  chan_line(lu, std::string(26, ' ') + "Time and Date of Analysis");
  chan_line(lu, RULE_DASH);
  chan_line(lu, "");
  if (month < 1 || month > 12) return;
  chan_line(lu, std::string(15, ' ') + "Date:  " + MONTHS[month - 1] + " " + two_digits(day) + ", " +
                    fmt_i(4, year) + std::string(5, ' ') + "Time:  " + two_digits(hour) + ":" +
                    two_digits(minute) + ":" + two_digits(second));
}

// DATTIM: the date header, from one reading of the local clock, to the
// runtime, results data, output results, summary and echo files in turn.
// Main thread.
void DATTIM() {
  const std::time_t now = std::time(nullptr);
  std::tm t{};
  int month = 0;
  if (now != std::time_t(-1) && localtime_r(&now, &t) != nullptr) month = t.tm_mon + 1;
  for (int lu : {LURUN, LUDATA, LURES, LUSUM, LUECHO})
    write_date_header(lu, t.tm_year + 1900, month, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
}

void write_report_headers() {
  // 1. Banner of the summary file.
  write_banner(LUSUM);
  // 2. Version lines of the runtime file, shown to the host at once.
  write_runtime_version(LURUN);
  chan_flush(LURUN);
  // 3. Banner and file names of the results, results data and echo files.
  for (int lu : {LURES, LUDATA, LUECHO}) {
    write_banner(lu);
    write_file_names(lu);
  }
  // 4. Date header; 5. one empty line in the results data file.
  DATTIM();
  chan_line(LUDATA, "");
}

}  // namespace karvo
