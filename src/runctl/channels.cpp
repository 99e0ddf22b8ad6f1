// Channel table and file semantics of the run files.
#include "runctl/channels.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>

namespace karvo {

namespace {

constexpr int MAXLU = 100;

struct channel {
  std::FILE* fp = nullptr;   // open stream (nullptr until first use for keep files)
  std::string name;
  open_kind kind = open_kind::keep;
  bool open = false;
  bool writing = false;      // stream opened for output
  bool reading = false;      // stream opened for input
  bool buffered = false;
  bool lost = false;         // a write to the file failed since it was opened
  std::string pending;       // the open line of the field writers
  long lineno = 0;
  std::mutex mu;
};

// The I/O layer's own state: one slot per channel number. Only the caller's
// thread opens and closes channels; whole-line writes lock the slot.
channel chans[MAXLU];

constexpr int STDOUT_LU = 6;  // the process's standard output, always open

// The first run file that lost a write (empty when none did), kept from one
// reset to the next; written by whichever thread's write failed first.
std::mutex lost_mu;
std::string first_lost;

// The capture active on each thread (nullptr when none): the thread's own.
thread_local chan_capture* capture_on = nullptr;

// Records a failed write, open, flush or close of an output file. Standard
// output is the host's console, not a run file: it is not watched.
void mark_lost(channel& c) {
  if (c.lost || &c == &chans[STDOUT_LU]) return;
  c.lost = true;
  std::lock_guard<std::mutex> g(lost_mu);
  if (first_lost.empty()) first_lost = c.name;
}

// Checks the stream state after a block of writes.
void check_stream(channel& c) {
  if (c.fp != nullptr && std::ferror(c.fp)) mark_lost(c);
}

// Opens a file for output as fopen's "w" (rewrite from the start) or "a"
// (keep the content, create when missing) would, but never through a
// symbolic link at the name: a link planted where the run writes could
// point anywhere. The null device is no link and stays usable.
std::FILE* open_for_output(const std::string& name, bool rewrite) {
  const int flags = O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | (rewrite ? O_TRUNC : O_APPEND);
  const int fd = ::open(name.c_str(), flags, 0666);
  if (fd < 0) return nullptr;
  std::FILE* f = ::fdopen(fd, rewrite ? "wb" : "ab");
  if (f == nullptr) ::close(fd);
  return f;
}

channel* slot(int lu) {
  if (lu < 0 || lu >= MAXLU) return nullptr;
  channel* c = &chans[lu];
  if (lu == STDOUT_LU && !c->open) {
    c->fp = stdout;
    c->name = "(standard output)";
    c->open = c->writing = true;
  }
  return c;
}

bool ensure_write(channel& c) {
  if (c.writing) return c.fp != nullptr;
  if (c.kind == open_kind::read_only) return false;
  if (c.fp) std::fclose(c.fp);
  c.fp = open_for_output(c.name, true);
  c.writing = true;
  c.reading = false;
  if (c.fp && c.buffered) std::setvbuf(c.fp, nullptr, _IOFBF, 1 << 16);
  if (c.fp == nullptr) mark_lost(c);
  return c.fp != nullptr;
}

void raw_line(channel& c, std::string_view s) {
  if (!ensure_write(c)) return;
  if (!c.pending.empty()) {
    std::fwrite(c.pending.data(), 1, c.pending.size(), c.fp);
    c.pending.clear();
  }
  std::fwrite(s.data(), 1, s.size(), c.fp);
  std::fputc('\n', c.fp);
  if (!c.buffered && std::fflush(c.fp) != 0) mark_lost(c);
  check_stream(c);
}

}  // namespace

bool file_exists(const std::string& name) {
  struct stat st;
  return ::stat(name.c_str(), &st) == 0;
}

// True when the two names are one file (same name once made absolute and
// normal, or the same existing file).
bool same_file(const std::string& a, const std::string& b) {
  if (a.empty() || b.empty()) return false;
  if (a == b) return true;
  std::error_code ea, eb;
  const std::filesystem::path pa = std::filesystem::absolute(a, ea), pb = std::filesystem::absolute(b, eb);
  if (!ea && !eb && pa.lexically_normal() == pb.lexically_normal()) return true;
  struct stat sa, sb;
  return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

file_kind kind_of_file(const std::string& name) {
  struct stat st, null_dev;
  if (::stat(name.c_str(), &st) != 0) return file_kind::absent;
  if (S_ISREG(st.st_mode)) return file_kind::regular;
  if (S_ISCHR(st.st_mode) && ::stat("/dev/null", &null_dev) == 0 && S_ISCHR(null_dev.st_mode) &&
      st.st_rdev == null_dev.st_rdev)
    return file_kind::null_device;
  if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return file_kind::device;
  return file_kind::other;
}

bool chan_open(int lu, const std::string& name, open_kind kind, bool buffered) {
  channel* c = slot(lu);
  if (!c || name.empty() || lu == STDOUT_LU) return false;
  chan_close(lu);
  c->name = name;
  c->kind = kind;
  c->buffered = buffered;
  c->lineno = 0;
  c->lost = false;
  c->pending.clear();
  c->writing = c->reading = false;
  // A file the run was asked to write and cannot open is a lost write, like
  // one whose write fails; an input, or the progress and cancel files of the
  // host's protocols, is not.
  const bool output = kind != open_kind::read_only && kind != open_kind::optional;
  const auto failed = [&] {
    if (output) mark_lost(*c);
    return false;
  };
  // A pipe, socket or directory is never opened: the open could wait for a
  // writer forever, and none holds a run file.
  if (kind_of_file(name) == file_kind::other) return failed();
  if (kind == open_kind::read_only) {
    c->fp = std::fopen(name.c_str(), "rb");
    if (!c->fp) return false;
    c->reading = true;
  } else if (kind == open_kind::emptied) {
    c->fp = open_for_output(name, true);
    if (!c->fp) return failed();
    c->writing = true;
    if (buffered) std::setvbuf(c->fp, nullptr, _IOFBF, 1 << 16);
  } else {
    // Create a missing file empty; leave an existing one as it is.
    std::FILE* f = open_for_output(name, false);
    if (!f) return failed();
    std::fclose(f);
    c->fp = nullptr;
  }
  c->open = true;
  return true;
}

bool chan_is_open(int lu) {
  channel* c = slot(lu);
  return c && c->open;
}

bool chan_is_unformatted(int lu) {
  channel* c = slot(lu);
  return c && c->open && c->kind == open_kind::unformatted;
}

void chan_close(int lu) {
  channel* c = slot(lu);
  if (!c || !c->open) return;
  if (lu == STDOUT_LU) {  // standard output is never closed, only flushed
    if (!c->pending.empty()) raw_line(*c, "");
    std::fflush(c->fp);
    return;
  }
  if (!c->pending.empty()) raw_line(*c, "");
  if (c->fp) {
    bool bad = c->writing && (std::fflush(c->fp) != 0 || std::ferror(c->fp));
    if (std::fclose(c->fp) != 0 && c->writing) bad = true;
    if (bad) mark_lost(*c);
  }
  c->fp = nullptr;
  c->open = c->writing = c->reading = false;
  c->pending.clear();
}

void chan_close_all() {
  for (int lu = 0; lu < MAXLU; ++lu) chan_close(lu);
}

void chan_put(int lu, std::string_view s) {
  channel* c = slot(lu);
  if (!c || !c->open) return;
  if (capture_on) return capture_on->put(lu, s);
  c->pending.append(s);
}

void chan_endl(int lu) {
  channel* c = slot(lu);
  if (!c || !c->open) return;
  if (capture_on) return capture_on->endl(lu);
  std::lock_guard<std::mutex> g(c->mu);
  std::string line;
  line.swap(c->pending);
  raw_line(*c, line);
}

void chan_line(int lu, std::string_view s) {
  channel* c = slot(lu);
  if (!c || !c->open) return;
  if (capture_on) return capture_on->line(lu, s);
  std::lock_guard<std::mutex> g(c->mu);
  raw_line(*c, s);
}

void chan_block(int lu, const std::string* lines, std::size_t n) {
  channel* c = slot(lu);
  if (!c || !c->open) return;
  if (capture_on) {
    for (std::size_t i = 0; i < n; ++i) capture_on->line(lu, lines[i]);
    return;
  }
  std::lock_guard<std::mutex> g(c->mu);
  for (std::size_t i = 0; i < n; ++i) raw_line(*c, lines[i]);
}

void chan_text(int lu, std::string_view text) {
  channel* c = slot(lu);
  if (!c || !c->open || text.empty()) return;
  if (capture_on) return capture_on->text(lu, text);
  std::lock_guard<std::mutex> g(c->mu);
  if (!ensure_write(*c)) return;
  if (!c->pending.empty()) {
    std::fwrite(c->pending.data(), 1, c->pending.size(), c->fp);
    std::fputc('\n', c->fp);
    c->pending.clear();
  }
  std::fwrite(text.data(), 1, text.size(), c->fp);
  if (!c->buffered && std::fflush(c->fp) != 0) mark_lost(*c);
  check_stream(*c);
}

void chan_flush(int lu) {
  if (capture_on) return;  // the capture's lines reach the file at its release
  channel* c = slot(lu);
  if (c && c->open && c->fp && c->writing && std::fflush(c->fp) != 0) mark_lost(*c);
}

void chan_flush_all() {
  for (int lu = 0; lu < MAXLU; ++lu) chan_flush(lu);
}

bool chan_lost(int lu) {
  channel* c = slot(lu);
  return c && c->lost;
}

std::string chan_first_lost() {
  std::lock_guard<std::mutex> g(lost_mu);
  return first_lost;
}

void chan_reset_lost() {
  std::lock_guard<std::mutex> g(lost_mu);
  first_lost.clear();
}

void chan_record(int lu, const void* data, std::size_t n) {
  channel* c = slot(lu);
  if (!c || !c->open) return;
  std::lock_guard<std::mutex> g(c->mu);
  if (!ensure_write(*c)) return;
  const unsigned len = static_cast<unsigned>(n);
  const unsigned char hdr[4] = {static_cast<unsigned char>(len), static_cast<unsigned char>(len >> 8),
                                static_cast<unsigned char>(len >> 16), static_cast<unsigned char>(len >> 24)};
  std::fwrite(hdr, 1, 4, c->fp);
  if (n) std::fwrite(data, 1, n, c->fp);
  std::fwrite(hdr, 1, 4, c->fp);
  check_stream(*c);
}

// --- Lines kept in memory ---------------------------------------------------

// A capture begun inside another's span on the same thread hands the thread
// back to the other at its end.
void chan_capture::begin() {
  outer_ = capture_on;
  capture_on = this;
}

void chan_capture::end() {
  if (capture_on == this) capture_on = outer_;
  outer_ = nullptr;
}

chan_capture* chan_capture::active() { return capture_on; }

chan_capture::kept& chan_capture::of(int lu) {
  for (kept& k : kept_)
    if (k.lu == lu) {
      k.used = true;
      return k;
    }
  for (kept& k : kept_)  // a slot of an earlier item, emptied
    if (!k.used) {
      k.lu = lu;
      k.used = true;
      return k;
    }
  kept_.emplace_back();
  kept_.back().lu = lu;
  kept_.back().used = true;
  return kept_.back();
}

void chan_capture::put(int lu, std::string_view s) { of(lu).open_line.append(s); }

// As raw_line: the open line, if any, starts the line.
void chan_capture::endl(int lu) {
  kept& k = of(lu);
  k.text += k.open_line;
  k.text.push_back('\n');
  k.open_line.clear();
}

void chan_capture::line(int lu, std::string_view s) {
  kept& k = of(lu);
  k.text += k.open_line;
  k.text.append(s);
  k.text.push_back('\n');
  k.open_line.clear();
}

// As chan_text: an open line is ended first.
void chan_capture::text(int lu, std::string_view s) {
  kept& k = of(lu);
  if (!k.open_line.empty()) {
    k.text += k.open_line;
    k.text.push_back('\n');
    k.open_line.clear();
  }
  k.text.append(s);
}

bool chan_capture::empty() const {
  for (const kept& k : kept_)
    if (k.used && (!k.text.empty() || !k.open_line.empty())) return false;
  return true;
}

void chan_capture::discard() {
  for (kept& k : kept_) {
    k.text.clear();
    k.open_line.clear();
    k.used = false;
  }
}

// The kept lines continue the channel's own open line, as the first of them
// would have when written directly; a line the capture left open stays open
// on the channel.
void chan_capture::release() {
  chan_capture* const was = capture_on;
  capture_on = nullptr;
  for (kept& k : kept_) {
    if (!k.used) continue;
    channel* c = slot(k.lu);
    if (c && c->open && !k.text.empty()) {
      std::lock_guard<std::mutex> g(c->mu);
      if (ensure_write(*c)) {
        if (!c->pending.empty()) {
          std::fwrite(c->pending.data(), 1, c->pending.size(), c->fp);
          c->pending.clear();
        }
        std::fwrite(k.text.data(), 1, k.text.size(), c->fp);
        if (!c->buffered && std::fflush(c->fp) != 0) mark_lost(*c);
        check_stream(*c);
      }
    }
    if (c && c->open && !k.open_line.empty()) chan_put(k.lu, k.open_line);
    k.text.clear();
    k.open_line.clear();
    k.used = false;
  }
  capture_on = was;
}

bool chan_getline(int lu, std::string& line) {
  bool longer = false;
  return chan_getline(lu, line, std::string::npos, longer);
}

bool chan_getline(int lu, std::string& line, std::size_t max, bool& longer) {
  channel* c = slot(lu);
  line.clear();
  longer = false;
  if (!c || !c->open) return false;
  if (!c->reading) {
    if (c->writing) return false;
    c->fp = std::fopen(c->name.c_str(), "rb");
    c->reading = true;
  }
  if (!c->fp) return false;
  int ch;
  bool any = false;
  bool cr_end = false;  // the line end's carriage return is already read
  while ((ch = std::fgetc(c->fp)) != EOF) {
    any = true;
    if (ch == '\n') break;
    if (line.size() >= max) {
      // The bound counts the line without its line end: a carriage return
      // that ends the line (before its newline or the end of the file) is
      // no character of it. Anything else makes the line too long, and the
      // rest of it stays unread.
      if (ch == '\r') {
        const int next = std::fgetc(c->fp);
        if (next == '\n' || next == EOF) {
          cr_end = true;
          break;
        }
        std::ungetc(next, c->fp);
      }
      longer = true;
      break;
    }
    line.push_back(static_cast<char>(ch));
  }
  if (!any) return false;
  if (!cr_end && !longer && !line.empty() && line.back() == '\r') line.pop_back();
  ++c->lineno;
  return true;
}

long chan_lineno(int lu) {
  channel* c = slot(lu);
  return c ? c->lineno : 0;
}

}  // namespace karvo
