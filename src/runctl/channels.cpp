// Channel table and file semantics of the run files.
#include "runctl/channels.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <sys/stat.h>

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
  std::string pending;       // the open line of the field writers
  long lineno = 0;
  std::mutex mu;
};

// The I/O layer's own state: one slot per channel number. Only the caller's
// thread opens and closes channels; whole-line writes lock the slot.
channel chans[MAXLU];

constexpr int STDOUT_LU = 6;  // the process's standard output, always open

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
  c.fp = std::fopen(c.name.c_str(), c.kind == open_kind::unformatted ? "wb" : "w");
  c.writing = true;
  c.reading = false;
  if (c.fp && c.buffered) std::setvbuf(c.fp, nullptr, _IOFBF, 1 << 16);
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
  if (!c.buffered) std::fflush(c.fp);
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

bool chan_open(int lu, const std::string& name, open_kind kind, bool buffered) {
  channel* c = slot(lu);
  if (!c || name.empty() || lu == STDOUT_LU) return false;
  chan_close(lu);
  c->name = name;
  c->kind = kind;
  c->buffered = buffered;
  c->lineno = 0;
  c->pending.clear();
  c->writing = c->reading = false;
  if (kind == open_kind::read_only) {
    c->fp = std::fopen(name.c_str(), "rb");
    if (!c->fp) return false;
    c->reading = true;
  } else if (kind == open_kind::emptied) {
    c->fp = std::fopen(name.c_str(), "w");
    if (!c->fp) return false;
    c->writing = true;
    if (buffered) std::setvbuf(c->fp, nullptr, _IOFBF, 1 << 16);
  } else {
    // Create a missing file empty; leave an existing one as it is.
    std::FILE* f = std::fopen(name.c_str(), "ab");
    if (!f) return false;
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
  if (c->fp) std::fclose(c->fp);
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
  c->pending.append(s);
}

void chan_endl(int lu) {
  channel* c = slot(lu);
  if (!c || !c->open) return;
  std::lock_guard<std::mutex> g(c->mu);
  std::string line;
  line.swap(c->pending);
  raw_line(*c, line);
}

void chan_line(int lu, std::string_view s) {
  channel* c = slot(lu);
  if (!c || !c->open) return;
  std::lock_guard<std::mutex> g(c->mu);
  raw_line(*c, s);
}

void chan_block(int lu, const std::string* lines, std::size_t n) {
  channel* c = slot(lu);
  if (!c || !c->open) return;
  std::lock_guard<std::mutex> g(c->mu);
  for (std::size_t i = 0; i < n; ++i) raw_line(*c, lines[i]);
}

void chan_flush(int lu) {
  channel* c = slot(lu);
  if (c && c->open && c->fp && c->writing) std::fflush(c->fp);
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
}

bool chan_getline(int lu, std::string& line) {
  channel* c = slot(lu);
  line.clear();
  if (!c || !c->open) return false;
  if (!c->reading) {
    if (c->writing) return false;
    c->fp = std::fopen(c->name.c_str(), "rb");
    c->reading = true;
  }
  if (!c->fp) return false;
  int ch;
  bool any = false;
  while ((ch = std::fgetc(c->fp)) != EOF) {
    any = true;
    if (ch == '\n') break;
    line.push_back(static_cast<char>(ch));
  }
  if (!any) return false;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  ++c->lineno;
  return true;
}

long chan_lineno(int lu) {
  channel* c = slot(lu);
  return c ? c->lineno : 0;
}

}  // namespace karvo
