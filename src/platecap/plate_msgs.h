// Messages of the plate model that do not belong to one routine's own layout.
#pragma once

#include <initializer_list>
#include <string_view>

namespace karvo {

// A failure before the plate listing file is open (plate file names, plate
// file list, plate files): writes the block
//
//     (empty line)
//          **** PLATE ANALYSIS NOT RUN ****
//          <line 1>
//          ...
//
// to the runtime file when it is open, flushes it, and returns code.
int plate_runtime_message(int code, std::initializer_list<std::string_view> lines);

// A failure while the plate data file is read: writes an empty line, the line
// "     **** ERROR IN THE PLATE DATA FILE ****" and the given lines, each after
// 5 blanks, to the plate listing file, and returns code.
int plate_listing_message(int code, std::initializer_list<std::string_view> lines);

// One line on the standard error stream (copies of the plate model's
// diagnostics and stepping lines).
void plate_stderr_line(std::string_view line);

}  // namespace karvo

namespace karvo {
struct input_error;
// A record of the plate data file that cannot be read: the message of the
// reader's fault in the plate listing file (with the line of the plate data
// file); returns ST_PLATE_DATA.
int plate_read_error(const input_error& e);
}  // namespace karvo
