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
// or record and at each flush and close; the first output file whose open,
// write, flush or close failed (a full disk, a file that cannot be written) is kept
// until the next reset. A pipe, socket or directory is never opened.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace karvo {

enum class open_kind {
  keep,         // read/write text; created when missing; rewritten on first write
  emptied,      // as keep, but the file is emptied at open
  read_only,    // an input file: must exist, never created or written
  unformatted,  // as keep, for sequential unformatted records
  optional,     // as keep, but a file that cannot be opened is skipped: the
                // progress and cancel files of the host's protocols
};

// Opens channel lu on the named file. Returns true on success. An already
// open channel is closed first. buffered: output is written in large blocks
// (content identical). An output file is never opened through a symbolic
// link at its name, and one that cannot be opened (other than an optional
// one) counts as a lost write (chan_lost, chan_first_lost).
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
// The same, keeping at most max characters, counted without the line end (a
// line of max characters reads alike with LF and CR LF ends): a longer line
// sets longer, holds its first max characters and leaves the rest of the
// line unread (the caller refuses it rather than store a line of any length).
bool chan_getline(int lu, std::string& line, std::size_t max, bool& longer);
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

namespace karvo {

// Lines kept in memory on one thread, so that worker threads can write report
// lines of their own items and the caller's thread puts them in the files in
// a fixed item order: the files then never depend on timing or the thread
// count.
//
// While a capture is active on a thread (begin .. end), that thread's writes
// to open channels (chan_put, chan_endl, chan_line, chan_block, chan_text,
// and so the field writers) are appended to the capture, channel by channel,
// instead of reaching the files, and its flushes are skipped. release then
// writes each channel's kept text in one write, exactly as the writes would
// have left the file, and empties the capture (its storage is kept for the
// next item: no allocation once warm). A capture is used by one thread at a
// time; one begun while another is active on the thread holds the lines
// until its end, then the other again. Unformatted records are not kept.
class chan_capture {
 public:
  chan_capture() = default;
  chan_capture(const chan_capture&) = default;
  chan_capture& operator=(const chan_capture&) = default;
  // A capture left active (a stage abandoned by an exception) hands the
  // thread back, so later lines reach their files.
  ~chan_capture() { end(); }
  void begin();
  void end();
  // Writes the kept text (channels in the order they were first written) and
  // empties the capture. Any thread; channel writes lock as usual.
  void release();
  // Empties the capture without writing (an item whose lines are dropped).
  void discard();
  // True when nothing is kept.
  bool empty() const;

  // The channel layer's entries (the capture active on the calling thread).
  static chan_capture* active();
  void put(int lu, std::string_view s);
  void endl(int lu);
  void line(int lu, std::string_view s);
  void text(int lu, std::string_view s);

 private:
  struct kept {
    int lu = 0;
    std::string text;       // whole lines, each ended
    std::string open_line;  // the field writers' line not yet ended
    bool used = false;
  };
  kept& of(int lu);
  std::vector<kept> kept_;
  chan_capture* outer_ = nullptr;  // the capture active on the thread at begin
};

}  // namespace karvo
