// Report headers of the run files (headers.cpp).
#pragma once

#include <string>

namespace karvo {

// A file name made absolute against the current directory and split into
// drive (always empty here), directory with its separators, base name and
// extension with its dot, each cut to its field (3, 256, 256, 6 characters).
struct file_name_parts {
  std::string drive, dir, base, ext;
};
file_name_parts split_file_name(const std::string& name);

void write_banner(int lu);           // the 10-line banner
void write_file_names(int lu);       // the 9-line file-name block
void write_runtime_version(int lu);  // the 3 version lines of the runtime file
// The date header; a month outside 1..12 writes its first four lines only.
void write_date_header(int lu, int year, int month, int day, int hour, int minute, int second);
// Every header of the run files in their order, ending with the date header.
void write_report_headers();

}  // namespace karvo
