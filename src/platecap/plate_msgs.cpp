/*
 * Writes framed failure blocks to the runtime file or the plate listing and hands the caller's
 * status code back unchanged, so a routine can report and return in one statement.
 */
#include "platecap/plate_msgs.h"

#include <cstdio>
#include <string>

#include "model/files.h"
#include "model/platedata.h"
#include "model/status.h"
#include "runctl/freeformat.h"
#include "runctl/channels.h"

namespace karvo {

int plate_runtime_message(int code, std::initializer_list<std::string_view> lines) {
  // With the runtime file closed the text is dropped, and the returned code alone tells of the
  // failure.
  if (chan_is_open(LURUN)) {
    chan_line(LURUN, "");
    chan_line(LURUN, "     **** PLATE ANALYSIS NOT RUN ****");
    for (std::string_view s : lines) chan_line(LURUN, "     " + std::string(s));
    chan_flush(LURUN);
  }
  return code;
}

int plate_listing_message(int code, std::initializer_list<std::string_view> lines) {
  chan_line(LUPLST, "");
  chan_line(LUPLST, "     **** ERROR IN THE PLATE DATA FILE ****");
  for (std::string_view s : lines) chan_line(LUPLST, "     " + std::string(s));
  chan_flush(LUPLST);
  return code;
}

void plate_stderr_line(std::string_view line) {
  // Written by length, since a string_view need not end in a NUL.
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fputc('\n', stderr);
}

}  // namespace karvo

namespace karvo {

int plate_read_error(const input_error& e) {
  // The line number is the channel's count at this moment, so call this before reading further
  // from LUPDAT.
  return plate_listing_message(
      ST_PLATE_DATA, {"WHILE READING " + e.item, "LINE " + int_text(chan_lineno(LUPDAT)) +
                                                     " OF THE PLATE DATA FILE: " + e.detail,
                      "OFFENDING TEXT: " + e.text});
}

}  // namespace karvo
