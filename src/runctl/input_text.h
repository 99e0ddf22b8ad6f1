// What the reader takes of a line of the input data file, and how a message
// shows a text from it. Header-only and free of the model, so that the host
// runner shows input text exactly as the engine's fatal block does.
#pragma once

#include <cstddef>

namespace karvo {

// Longest line of the input data file, in characters: far beyond any record
// or heading, and short enough that a line is never a memory burden. A
// longer line is refused when it is read, before it is stored.
inline constexpr std::size_t MAX_LINE = 65536;

// A byte of an input text as a message line shows it: a printable ASCII
// character as it stands, any other byte (a control byte below 0x20, DEL, and
// every byte from 0x80 up, among them the 8-bit controls 0x80-0x9F) as '?',
// so that a quoted text can neither break a line nor steer a terminal.
inline char shown_byte(char c) {
  const unsigned char u = static_cast<unsigned char>(c);
  return (u >= 0x20 && u < 0x7f) ? c : '?';
}

}  // namespace karvo
