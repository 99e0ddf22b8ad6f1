// Channels: the run files behind their fixed channel numbers.
//
// A channel is opened on a file by name and then written line by line (or
// field by field, through the report field writers) or read line by line.
// Output files keep the semantics the host relies on: a missing file is
// created empty at open; an existing file keeps its content until the run
// first writes to it, and is then rewritten from its start, so that a file
// the run never writes keeps what it held. Files other than the two buffered
// ones receive each line when it is ended, so the host can read them during
// the run. Writes of whole lines are serialized per channel, so a line from a
// worker thread reaches its file in one piece.
//
// No write is lost in silence: the stream state is checked after every line
// or record and at each flush and close; the first output file whose write,
// flush or close failed (a full disk, a file that cannot be written) is kept
// until the next reset. A pipe, socket or directory is never opened.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace karvo {

enum class open_kind {
  keep,         // read/write text; created when missing; rewritten on first write
  emptied,      // as keep, but the file is emptied at open
  read_only,    // an input file: must exist, never created or written
  unformatted,  // as keep, for sequential unformatted records
};

// Opens channel lu on the named file. Returns true on success. An already
// open channel is closed first. buffered: output is written in large blocks
// (content identical).
bool chan_open(int lu, const std::string& name, open_kind kind, bool buffered = false);
bool chan_is_open(int lu);
bool chan_is_unformatted(int lu);
// Closes the channel (a channel that is not open: nothing happens). An open
// line is ended first.
void chan_close(int lu);
// Closes every open channel.
void chan_close_all();

// Appends text to the current line of the channel.
void chan_put(int lu, std::string_view s);
// Ends the current line of the channel.
void chan_endl(int lu);
// Writes one whole line (any open line is ended first); thread-safe per channel.
void chan_line(int lu, std::string_view s);
// Writes several lines as one block that no other thread's line interrupts.
void chan_block(int lu, const std::string* lines, std::size_t n);
// Writes text made of whole lines (each ended by a line end) in one write,
// after any open line; thread-safe per channel. Text formatted in memory
// reaches the file exactly as line-by-line writes would leave it.
void chan_text(int lu, std::string_view text);
void chan_flush(int lu);
// Flushes every open output channel.
void chan_flush_all();
// Writes one unformatted record: 4-byte little-endian length, payload, length.
void chan_record(int lu, const void* data, std::size_t n);

// Reads the next line (without its line end; a trailing carriage return is
// dropped). Returns false at the end of the file or on a read error.
bool chan_getline(int lu, std::string& line);
// Line number of the line last read from the channel (1-based).
long chan_lineno(int lu);

// True when a write to the channel's file failed since it was last opened
// (kept after the close).
bool chan_lost(int lu);
// The name of the first output file that lost a write since the last reset,
// or an empty text when none did.
std::string chan_first_lost();
void chan_reset_lost();

// True when a file of that name exists.
bool file_exists(const std::string& name);
// True when the two names are one file: the same name once made absolute and
// normal, or the same existing file. An empty name is no file.
bool same_file(const std::string& a, const std::string& b);

// What a name stands for: nothing, a regular file, the null device, another
// device, or something else (a pipe, a socket, a directory).
enum class file_kind { absent, regular, null_device, device, other };
file_kind kind_of_file(const std::string& name);

}  // namespace karvo
