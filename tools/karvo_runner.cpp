// karvo: host runner of the KARVO analysis engine.
//
// Stands in for the interactive host program: writes the run-file list
// "Names.dat" into the run directory, loads the engine library, calls its
// entry from that directory and reports how the run ended, as read from the
// runtime file, with the status number, the fatal-error block of a failed run
// (after the sections read up to a fault of the reader) and the number of
// warnings in the results report. While the run goes on it shows every load
// step completed and the latest progress message, and Ctrl-C asks the run to
// stop through the cancel file, as a host's stop button does. After a
// completed run it reads the status file and names every load case and
// combination that did not reach its full solution.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "karvo.h"
#include "log_steps.h"
#include "progress_view.h"
#include "run_report.h"
#include "status_file.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* VERSION_TEXT = "KARVO 0.1";
constexpr std::size_t MAX_NAME = 256;  // longest name the engine accepts

struct run_file {
  const char* ext;
  const char* role;
};

// List lines 6 to 28, in their fixed order.
const run_file RUN_FILES[23] = {
    {".ech", "output echo report (the input in lettered tables)"},
    {".res", "output results report"},
    {".sum", "output summary report"},
    {".plt", "plot output file"},
    {".run", "runtime log (progress, closing message, execution time)"},
    {".sta", "status file for the host"},
    {".dat", "results data file"},
    {".prg", "progress file (latest progress message)"},
    {".ltr", "load-transfer report (axial and torsional curves)"},
    {".flx", "flexibility scratch file"},
    {".cap", "cap response scratch file"},
    {".pre", "pile result scratch file"},
    {".stp", "cancel file (write 1 into it to stop the run)"},
    {".eqs", "equivalent stiffness file"},
    {".kmx", "stiffness matrix file"},
    {".msg", "message buffer file"},
    {".trc", "iteration trace file"},
    {".axl", "axial load distribution file"},
    {".crv", "curve export file"},
    {".dia", "diagnostic file"},
    {".sms", "summary scratch file"},
    {".mph", "moment-curvature file (input, read only when present)"},
    {".tzl", "t-z curve list file"},
};
constexpr int RESULTS = 1;  // index of the output results report in RUN_FILES
constexpr int RUNTIME = 4;  // index of the runtime log
constexpr int STATUS = 5;   // index of the status file
constexpr int PROGRESS = 7;  // index of the progress file
constexpr int CANCEL = 12;  // index of the cancel file
constexpr int MPHI = 21;    // index of the moment-curvature file, an input
constexpr int PLATE_DATA = 0;  // index of the plate data file, an input, in PLATE_EXT
// List lines 29 to 33: the plate data, plate listing, step data, plate
// progress and plate keyword files of a plate cap, bare names in the run
// directory (the plate file list holds names of at most 75 characters).
const char* const PLATE_EXT[5] = {".pdt", ".pls", ".pst", ".ppg", ".pky"};
const char* const PLATE_ROLES[5] = {"plate data file", "plate listing file", "plate step data file",
                                    "plate progress file", "plate keyword file"};
// Further files that a plate analysis writes: the plate trace file (named
// after the plate progress file) in the run directory, and, under names of
// the engine's own, the plate file list and the plate solver's scratch files.
constexpr const char* PLATE_TRACE_EXT = ".ptr";
const char* const ENGINE_OWN_FILES[4] = {"kslab.dat", "fort2", "fort3", "fort4"};

void usage(std::ostream& os) {
  os << "usage: karvo INPUT [--out DIR]\n"
        "       karvo --help\n"
        "\n"
        "Runs a KARVO pile-group analysis of the input data file INPUT.\n"
        "The run directory is DIR (created when missing), by default the directory\n"
        "of INPUT. There karvo writes Names.dat and the run files, each named after\n"
        "the base name of INPUT with its own extension:\n\n";
  for (const run_file& f : RUN_FILES) os << "  NAME" << f.ext << "  " << f.role << "\n";
  os << "\n"
        "With a plate cap (plate-cap option above 0) the run also uses NAME.pdt, the\n"
        "plate data file (written by a generation, option 2; read by an analysis),\n"
        "and an analysis writes NAME.pls (plate listing), NAME.pst (step data),\n"
        "NAME.ppg (plate progress) and NAME.ptr (plate trace); a generation writes\n"
        "NAME.pky (plate keyword file). Both write kslab.dat, an analysis fort2 to\n"
        "fort4, in DIR.\n"
        "\n"
        "While the run goes on, karvo shows its progress on standard error: one line\n"
        "for every load step that the analyses complete, in order, naming the load\n"
        "case or combination (and the point of a point plan), the step and the load\n"
        "fraction TCUR it reached, for example\n"
        "  LOAD CASE 1, STEP 4 COMPLETED, TCUR 1.0000\n"
        "On a terminal one more line, below them, is updated in place: the latest\n"
        "progress of the run, with the step being tried, its load fraction and\n"
        "iteration, and \"(again, halved)\" while a step is made again with half its\n"
        "increment.\n"
        "\n"
        "After the run karvo prints the closing message of the runtime log and where\n"
        "the reports are, with the number of warnings in the results report NAME.res\n"
        "when it holds any. When the run fails, standard error also shows its status\n"
        "number with the closing text (for example \"karvo: status 923: INPUT DATA FILE:\n"
        "OPTION OUTSIDE ITS VALUES\") and the fatal error as the runtime log gives it:\n"
        "what was wrong, the section, the record and input line, and the offending text.\n"
        "For a fault found while the input is read, the fatal error comes after the last\n"
        "few section headings read up to it, each with its line number and the line\n"
        "after it: the reader takes each heading by its place in the file, so a missing\n"
        "heading shows there as a data line taken for one.\n"
        "\n"
        "To stop a run in progress, press Ctrl-C, or write 1 into the cancel file\n"
        "NAME.stp of the run directory (for example: echo 1 > DIR/NAME.stp); the run\n"
        "stops at its next check, closes its reports and ends with\n"
        "\"*** ANALYSIS STOPPED BY USER ***\". A second Ctrl-C ends karvo at once.\n"
        "karvo empties the cancel file before each run. The input file is never\n"
        "written.\n"
        "\n"
        "One run at a time uses a run directory: while a run holds it (karvo keeps\n"
        "DIR/Names.dat locked until it ends), a second karvo refuses it (exit code 2).\n"
        "\n"
        "A run can complete while some of its load cases or combinations did not reach\n"
        "their full solution (the status file NAME.sta has a code line per analysis;\n"
        "1 is a full solution). After a completed run karvo names each such case or\n"
        "combination on standard error with the status line of its first unsolved\n"
        "analysis, for example\n"
        "  karvo: load case 1: 7 SINGULAR STIFFNESS MATRIX\n"
        "  karvo: load comb. 2: 2 SOLUTION AT 40.00 % OF THE TOTAL LOAD\n"
        "A case or combination that the input asks to skip is not counted.\n"
        "\n"
        "Exit code:\n"
        "  0  the analysis completed and every load case and combination was solved\n"
        "  1  the analysis failed or was stopped\n"
        "  2  a usage or set-up error (also: another run holds the run directory)\n"
        "  3  the analysis completed with load cases or combinations not solved\n";
}

// The closing message of the runtime log: the lines after its last line of
// five blanks (none without such a line). Only those lines are kept, each of
// at most MAX_LINE characters.
std::vector<std::string> closing_message(const fs::path& runtime) {
  std::ifstream in(runtime, std::ios::binary);
  std::vector<std::string> tail;
  bool found = false;
  std::string s;
  while (karvo_runner::bounded_getline(in, s, karvo::MAX_LINE)) {
    if (s == "     ") {
      found = true;
      tail.clear();
    } else if (found) {
      tail.push_back(s);
    }
  }
  return tail;
}

// ---------------------------------------------------------------------------
// The run directory is held for the run by an exclusive lock on its list file
// "Names.dat", taken before the runner writes anything there. The system
// releases it when the runner ends, however it ends. A whole-file lock
// (flock), not a record lock (fcntl): the engine opens and closes the list in
// this same process, and that close would drop a record lock.

enum class hold { taken, busy, failed };

// Opens the list file (created when missing, never through a symbolic link)
// and locks it; fd receives the open file on success.
hold hold_run_directory(const fs::path& list, int& fd) {
  fd = ::open(list.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return hold::failed;
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return hold::taken;
  const int why = errno;
  ::close(fd);
  fd = -1;
  errno = why;
  return why == EWOULDBLOCK ? hold::busy : hold::failed;
}

// Writes the text as the whole content of the open file.
bool write_whole(int fd, const std::string& text) {
  if (::ftruncate(fd, 0) != 0) return false;
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::pwrite(fd, text.data() + done, text.size() - done, static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Empties the file (created when missing), never through a symbolic link.
bool empty_file(const fs::path& p) {
  const int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  return ::close(fd) == 0;
}

// True when the text holds a control character: a list line would break.
bool has_control(const std::string& s) {
  for (unsigned char c : s)
    if (c < 0x20 || c == 0x7f) return true;
  return false;
}

// What a name that exists and is not a regular file stands for.
std::string kind_of(const fs::file_status& st) {
  switch (st.type()) {
    case fs::file_type::directory:
      return "a directory";
    case fs::file_type::fifo:
      return "a named pipe (FIFO)";
    case fs::file_type::character:
    case fs::file_type::block:
      return "a device";
    case fs::file_type::socket:
      return "a socket";
    default:
      return "not a regular file";
  }
}

// Why the input cannot be read as an input data file, or an empty text.
std::string input_refusal(const std::string& arg, const fs::path& input) {
  std::error_code ec;
  const fs::file_status st = fs::status(input, ec);
  if (!fs::exists(st)) return "input file not found: " + arg;
  if (!fs::is_regular_file(st)) return "the input " + arg + " is not a regular file: it is " + kind_of(st);
  return std::string();
}

// Why Names.dat cannot carry a file name exactly, or an empty text: a list
// line ends at its line end, and the engine drops the blanks that end a
// line, so a name with a control character (a line end among them) or with a
// blank at either end would reach the engine as another name.
std::string list_refusal(const std::vector<std::string>& names) {
  for (const std::string& n : names) {
    if (has_control(n)) return "the file name \"" + n + "\" holds a control character";
    if (!n.empty() && (n.front() == ' ' || n.back() == ' '))
      return "the file name \"" + n + "\" begins or ends with a blank, which Names.dat cannot carry";
  }
  return std::string();
}

// The reason a run may not use the files, or an empty text. The run files,
// the list and the input must be distinct files; a name the runner writes
// must not be a symbolic link (it could point anywhere); every one of them
// must be a regular file or absent (a pipe would hang the run). roles names
// the list and each of files for a message ("results data file").
std::string refusal(const fs::path& input, const fs::path& list, const std::vector<fs::path>& files,
                    const std::vector<std::string>& roles, const std::vector<fs::path>& inputs) {
  std::vector<fs::path> all = {input, list};
  all.insert(all.end(), files.begin(), files.end());
  std::error_code ec;
  for (std::size_t i = 0; i < all.size(); ++i) {
    const bool written = i > 0 && std::find(inputs.begin(), inputs.end(), all[i]) == inputs.end();
    const fs::file_status link = fs::symlink_status(all[i], ec);
    if (written && fs::is_symlink(link))
      return "the output name " + all[i].string() + " is a symbolic link";
    const fs::file_status st = fs::status(all[i], ec);
    if (fs::exists(st) && !fs::is_regular_file(st))
      return "the run file " + all[i].string() + " is not a regular file";
    for (std::size_t j = 0; j < i; ++j)
      if (all[i] == all[j] || fs::equivalent(all[i], all[j], ec)) {
        if (j == 0 && written)
          return "the " + roles[i - 1] + " " + all[i].string() + " would overwrite the input " + input.string();
        return "the run files " + all[j].string() + " and " + all[i].string() + " would be the same file";
      }
  }
  return std::string();
}

// The engine library: the installed one in the library directory beside the
// program's, when there is one, else the one of the build tree.
std::string engine_library() {
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    const fs::path installed = (self.parent_path() / KARVO_INSTALLED_LIBRARY).lexically_normal();
    if (fs::is_regular_file(installed, ec)) return installed.string();
  }
  return KARVO_LIBRARY_PATH;
}

// ---------------------------------------------------------------------------
// Ctrl-C. The first interrupt writes 1 into the cancel file, so the run stops
// cleanly at its next check with every report closed; a second one ends the
// runner at once. Only async-signal-safe calls in the handler. The signal may
// be taken on any of the runner's threads (the progress display's too), so the
// count is a lock-free atomic, taken and set in one step.

std::atomic<int> interrupts{0};
static_assert(std::atomic<int>::is_always_lock_free, "the interrupt count must be safe in a signal handler");
char cancel_file[4096];  // the cancel file's name, set before the handler is installed

void say(const char* text) {
  const ssize_t n = ::write(STDERR_FILENO, text, std::strlen(text));
  (void)n;
}

extern "C" void on_interrupt(int) {
  if (interrupts.exchange(1) != 0) {
    say("\nkarvo: interrupted again, the run is abandoned\n");
    ::_exit(130);
  }
  const int fd = ::open(cancel_file, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW, 0644);
  if (fd >= 0) {
    const ssize_t n = ::write(fd, "1\n", 2);
    (void)n;
    ::close(fd);
  }
  say("\nkarvo: stop requested, the run stops at its next check (Ctrl-C again ends it at once)\n");
}

// Installs the handler for SIGINT with the cancel file's name.
bool stop_on_interrupt(const fs::path& cancel) {
  const std::string name = cancel.string();
  if (name.size() >= sizeof cancel_file) return false;
  std::memcpy(cancel_file, name.c_str(), name.size() + 1);
  struct sigaction sa {};
  sa.sa_handler = on_interrupt;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  return ::sigaction(SIGINT, &sa, nullptr) == 0;
}

// ---------------------------------------------------------------------------
// Progress. A watcher thread looks a few times a second at the runtime log
// and the progress file. Every load step that the analyses complete is
// written as a line of its own, from the runtime log, which keeps every step
// (the progress file holds only the latest message, and a sampler misses
// most ends of steps): all of them, in order, each once, however the reads
// fall. On a terminal the latest progress message is shown besides, as one
// line rewritten in place below them: the case or combination, then the
// step, its load fraction and iteration, and whether the step is being made
// again after a halving of its increment, so that a case that halves its
// steps for a long time is visibly working. Everything goes to standard
// error, so standard output keeps only the outcome.

class progress_display {
 public:
  progress_display(fs::path progress, fs::path runtime)
      : progress_(std::move(progress)),
        runtime_(std::move(runtime)),
        tty_(::isatty(STDERR_FILENO) == 1),
        width_(terminal_width()) {}
  ~progress_display() { finish(); }

  void start() {
    thread_ = std::thread([this] {
      while (!done_.load()) {
        show_latest();
        std::this_thread::sleep_for(std::chrono::milliseconds(POLL_MS));
      }
    });
  }
  // Stops the watcher and takes the rest of the run's log and its last
  // message.
  void finish() {
    if (!thread_.joinable()) return;
    done_.store(true);
    thread_.join();
    show_latest();
    if (tty_ && shown_) std::fputs("\n", stderr);
    std::fflush(stderr);
  }
  // After a run that did not complete: where it ended, the last progress
  // message (a terminal shows it).
  void show_where_it_ended() {
    if (tty_ || last_.empty()) return;
    std::fprintf(stderr, "%s\n", karvo_runner::printable(last_).c_str());
    std::fflush(stderr);
  }

 private:
  static constexpr int POLL_MS = 100;
  static constexpr std::size_t WIDTH = 79;  // line width when the terminal does not say
  static constexpr std::size_t MAX_MESSAGE = 4096;  // longest progress file read (bytes)
  static constexpr std::size_t LOG_READ = 65536;    // bytes of the log read at a time

  std::size_t terminal_width() const {
    struct winsize ws {};
    if (tty_ && ::ioctl(STDERR_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 20) return ws.ws_col - 1u;
    return WIDTH;
  }

  // The lines of the steps completed in what the runtime log gained since
  // the last look (the engine only appends to it).
  std::vector<std::string> new_steps() {
    std::vector<std::string> steps;
    std::ifstream in(runtime_, std::ios::binary);
    if (!in || !in.seekg(static_cast<std::streamoff>(read_))) return steps;
    std::string piece(LOG_READ, '\0');
    while (in.read(piece.data(), static_cast<std::streamsize>(piece.size())) || in.gcount() > 0) {
      const std::size_t n = static_cast<std::size_t>(in.gcount());
      read_ += n;
      for (std::string& l : log_.feed(piece.substr(0, n))) steps.push_back(std::move(l));
    }
    return steps;
  }

  // Takes the latest progress message; true when it is a new one.
  bool new_message() {
    // A message is a few short lines; a longer text is no message of ours.
    std::ifstream in(progress_, std::ios::binary);
    std::string text(MAX_MESSAGE + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (text.size() > MAX_MESSAGE) return false;
    std::string line1, line2;
    // The engine rewrites the file for every message: a text that is not a
    // whole message is one being written.
    if (!karvo_runner::read_message(text, line1, line2)) return false;
    if (line1 + "\n" + line2 == message_) return false;
    message_ = line1 + "\n" + line2;
    view_.take(line1, line2);
    std::string note;
    if (const int h = view_.halvings(); h > 0)
      note = h == 1 ? " (again, halved)" : " (again, halved " + std::to_string(h) + "x)";
    last_ = view_.text() + note;
    shown_line_ = last_.size() <= width_ ? last_ : view_.short_text() + note;
    return true;
  }

  void show_latest() {
    const std::vector<std::string> steps = new_steps();
    const bool changed = new_message();
    for (const std::string& s : steps) {
      if (tty_) std::fprintf(stderr, "\r%s\033[K\n", karvo_runner::printable(s).c_str());
      else std::fprintf(stderr, "%s\n", karvo_runner::printable(s).c_str());
    }
    // A line too wide for the terminal drops the processors in use first.
    if (tty_ && !shown_line_.empty() && (changed || !steps.empty())) {
      std::fprintf(stderr, "\r%s\033[K", karvo_runner::printable(shown_line_).substr(0, width_).c_str());
      shown_ = true;
    }
    std::fflush(stderr);
  }

  fs::path progress_, runtime_;
  bool tty_;
  std::size_t width_;
  bool shown_ = false;          // a line is on the terminal, in place
  std::string message_;         // the last message taken, its two lines
  std::string last_;            // its display line
  std::string shown_line_;      // as the terminal shows it
  karvo_runner::progress_view view_;
  karvo_runner::log_steps log_;
  std::uintmax_t read_ = 0;     // bytes of the runtime log read
  std::atomic<bool> done_{false};
  std::thread thread_;
};

// ---------------------------------------------------------------------------
// The end of a run: what the reports hold that the user must look at.

// Writes on standard output the number of warnings in the results report,
// with its name, when there are any.
void tell_warnings(const fs::path& results) {
  std::ifstream in(results, std::ios::binary);
  const int n = karvo_runner::results_warnings(in);
  if (n > 0)
    std::cout << "Warnings:      " << n << " in " << results.string()
              << "\n";
}

// The first max_lines lines of the input data file (less a carriage return
// at the end of each), each of at most MAX_LINE characters, the reader's own
// bound. A longer line ends the list, cut at the bound and the rest of it
// left unread: the reader refuses such a line, so it read nothing after it.
std::vector<std::string> input_lines(const fs::path& p, std::size_t max_lines) {
  std::ifstream in(p, std::ios::binary);
  std::vector<std::string> lines;
  std::string s;
  bool cut = false;
  while (!cut && lines.size() < max_lines && karvo_runner::bounded_getline(in, s, karvo::MAX_LINE, &cut, false)) {
    if (!s.empty() && s.back() == '\r') s.pop_back();
    lines.push_back(s);
  }
  return lines;
}

// The lines of the runtime log that the report of a failure reads: the
// "READING" lines of the sections and the lines that name the table of a
// soil lookup (which tell twin statuses apart), in file order, each of at
// most MAX_LINE characters.
std::vector<std::string> log_lines_read(const fs::path& runtime) {
  std::ifstream in(runtime, std::ios::binary);
  std::vector<std::string> kept;
  std::string s;
  while (karvo_runner::bounded_getline(in, s, karvo::MAX_LINE)) {
    if (!s.empty() && s.back() == '\r') s.pop_back();
    bool keep = s.rfind(karvo_runner::READING, 0) == 0;
    for (const karvo_runner::lookup_warning& w : karvo_runner::TWIN_WARNINGS)
      keep = keep || karvo_runner::squeezed(s) == w.table;
    if (keep) kept.push_back(s);
  }
  return kept;
}

// A line of the input as the terminal shows it: printable, and cut after
// MAX_SHOWN characters.
std::string shown(const std::string& s) {
  constexpr std::size_t MAX_SHOWN = 100;
  return karvo_runner::printable(s.size() <= MAX_SHOWN ? s : s.substr(0, MAX_SHOWN) + " ...");
}

// Whether a heading line holds the name of the section, in any case.
bool names_section(const std::string& heading, const std::string& section) {
  std::string h = karvo_runner::squeezed(heading);
  for (char& c : h) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return h.find(section) != std::string::npos;
}

// The last few sections that the reader went through up to the input line of
// its fault, each heading with its first line; the last one, when it does not
// hold the name of the section that the fault block names, marked as taken
// for that section's heading. Headings are taken by position: a heading
// missing above shows here as a data line taken for one. When the fault is
// the end of the file, no heading is marked (the file may end right after a
// complete section, before the next heading): a last line says that the file
// ends there, with which section still to be read, and, when a heading read
// names that section (other than its own heading, when the file ends inside
// its records: `at_heading` false), that a section is missing before that
// heading.
std::string sections_before(const std::vector<std::string>& log, const fs::path& input,
                            const std::string& section, long fault_line, bool end_of_file, bool at_heading,
                            long missing_at, const std::string& missing) {
  constexpr std::size_t MAX_SECTIONS = 4;
  const std::vector<std::string> deck = input_lines(input, static_cast<std::size_t>(fault_line) + 1);
  std::vector<karvo_runner::section_read> read = karvo_runner::sections_read(log, deck);
  while (!read.empty() && read.back().line > fault_line) read.pop_back();
  if (read.empty()) return std::string();
  const std::size_t from = read.size() > MAX_SECTIONS ? read.size() - MAX_SECTIONS : 0;
  std::string out = "karvo: the last sections read up to input line " + std::to_string(fault_line) +
                    " (a heading is taken by its place in the file), each heading with its first line:\n";
  const auto number = [](long n) {
    std::string t = std::to_string(n);
    return std::string(t.size() < 5 ? 5 - t.size() : 0, ' ') + t;
  };
  for (std::size_t i = from; i < read.size(); ++i) {
    const karvo_runner::section_read& r = read[i];
    out += "  line " + number(r.line) + "  heading  " + shown(r.heading);
    if (i + 1 == read.size() && !end_of_file && !names_section(r.heading, section))
      out += "   <- taken as the heading of " + karvo_runner::printable(section);
    out += "\n";
    if (r.first_line > 0) out += "  line " + number(r.first_line) + "           " + shown(r.first) + "\n";
  }
  if (end_of_file) {
    out += "  the file ends after line " + std::to_string(fault_line) + ", with " + karvo_runner::printable(section) +
           " still to be read";
    // A heading read that names that section was taken for an earlier one:
    // a section above it is missing, not the end of the file.
    // Inside the section's records its own heading is the last one read.
    const std::size_t taken = at_heading || read.empty() ? read.size() : read.size() - 1;
    for (std::size_t i = 0; i < taken; ++i)
      if (const karvo_runner::section_read& r = read[i]; names_section(r.heading, section)) {
        out += ";\n  the heading of line " + std::to_string(r.line) + " names it: a section is missing above it";
        // The reader names the first heading taken for another section: the
        // section it was taken for is the one missing, above that line.
        if (missing_at > 0)
          out += ":\n  " + karvo_runner::printable(missing) + " is the section missing, above line " +
                 std::to_string(missing_at) + ", which was taken for its heading and names a later section";
        break;
      }
    out += "\n";
  }
  return out;
}

// Writes on standard error how a run that did not complete ended: its status
// and closing text ("karvo: status 923: ..."); for a fault of the reader, the
// sections read before it; and the fatal-error blocks of the runtime log as
// they stand there (what was wrong, the section, the record and input line,
// the offending text), the first few of them and the count of the others.
void tell_failure(const fs::path& runtime, const fs::path& input, const std::vector<std::string>& closing,
                  int result) {
  constexpr std::size_t MAX_BLOCKS = 3;
  const std::vector<std::string> log = log_lines_read(runtime);
  std::string out;
  const std::string status = karvo_runner::status_line(closing, log, result);
  if (!status.empty()) out += "karvo: " + status + "\n";
  std::vector<std::vector<std::string>> blocks;
  {
    std::ifstream in(runtime, std::ios::binary);
    blocks = karvo_runner::fatal_blocks(in);
  }
  std::string section, missing;
  long fault_line = 0;
  if (!blocks.empty() && karvo_runner::reader_fault(blocks[0], section, fault_line)) {
    const long missing_at = karvo_runner::missing_section_place(blocks[0], missing);
    out += sections_before(log, input, section, fault_line, karvo_runner::end_of_file_fault(blocks[0]),
                           std::find_if(blocks[0].begin(), blocks[0].end(), [](const std::string& l) {
                             return karvo_runner::squeezed(l) == "WHILE READING HEADING LINE";
                           }) != blocks[0].end(),
                           missing_at, missing);
  }
  if (!blocks.empty()) {
    out += "karvo: the run failed; the runtime log " + runtime.string() + " says:\n";
    for (std::size_t b = 0; b < blocks.size() && b < MAX_BLOCKS; ++b)
      for (const std::string& line : blocks[b]) out += karvo_runner::printable(line) + "\n";
    if (blocks.size() > MAX_BLOCKS)
      out += "karvo: and " + std::to_string(blocks.size() - MAX_BLOCKS) + " more fatal errors there\n";
  }
  std::fputs(out.c_str(), stderr);
  std::fflush(stderr);
}

}  // namespace

int main(int argc, char** argv) {
  // A file-size limit makes a write fail instead of killing the runner, so the
  // run ends with the engine's own message on the lost write, as on a full
  // disk.
  std::signal(SIGXFSZ, SIG_IGN);
  std::string input_arg, out_arg;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--help" || a == "-h") {
      usage(std::cout);
      return 0;
    } else if (a == "--out" && i + 1 < argc) {
      out_arg = argv[++i];
    } else if (!a.empty() && a[0] != '-' && input_arg.empty()) {
      input_arg = a;
    } else {
      usage(std::cerr);
      return 2;
    }
  }
  if (input_arg.empty()) {
    usage(std::cerr);
    return 2;
  }

  // The input and the run directory, as absolute paths.
  std::error_code ec;
  const fs::path input = fs::absolute(input_arg, ec).lexically_normal();
  const std::string bad_input = ec ? "input file not found: " + input_arg : input_refusal(input_arg, input);
  if (!bad_input.empty()) {
    std::cerr << "karvo: " << bad_input << "\n";
    return 2;
  }
  const fs::path dir =
      out_arg.empty() ? input.parent_path() : fs::absolute(out_arg, ec).lexically_normal();
  if (has_control(input.string()) || has_control(dir.string())) {
    std::cerr << "karvo: a file or directory name holds a control character\n";
    usage(std::cerr);
    return 2;
  }
  fs::create_directories(dir, ec);
  if (!fs::is_directory(dir, ec)) {
    std::cerr << "karvo: cannot create the run directory " << dir.string() << "\n";
    return 2;
  }

  // The run files; none may be the input file, the list or another run file,
  // nor longer than a list name.
  const std::string stem = input.stem().string();
  std::vector<fs::path> files;
  for (const run_file& f : RUN_FILES) files.push_back(dir / (stem + f.ext));
  const fs::path list = dir / "Names.dat";
  for (const fs::path& p : files) {
    if (p.string().size() > MAX_NAME || input.string().size() > MAX_NAME) {
      std::cerr << "karvo: run file names longer than " << MAX_NAME << " characters: "
                << p.string() << "\n";
      return 2;
    }
  }
  // Every name that the run writes (the plate files, the trace and the
  // engine's own files too) and every name that Names.dat carries.
  std::vector<fs::path> all_files = files;
  for (const char* ext : PLATE_EXT) all_files.push_back(dir / (stem + ext));
  all_files.push_back(dir / (stem + PLATE_TRACE_EXT));
  for (const char* own : ENGINE_OWN_FILES) all_files.push_back(dir / own);
  std::vector<std::string> listed = {input.string()};
  for (const fs::path& p : files) listed.push_back(p.string());
  for (const char* ext : PLATE_EXT) listed.push_back(stem + ext);
  std::string why = list_refusal(listed);
  // What each of them is, for a refusal: the list, the run files by their
  // list lines, then the plate's own.
  std::vector<std::string> roles = {"list file"};
  for (const run_file& f : RUN_FILES) {
    const std::string r = f.role;
    roles.push_back(r.substr(0, r.find(" (")));
  }
  for (const char* r : PLATE_ROLES) roles.push_back(r);
  roles.push_back("plate trace file");
  roles.push_back("plate file list");
  for (int k = 1; k < 4; ++k) roles.push_back("scratch file of the plate solver");
  if (why.empty())
    why = refusal(input, list, all_files, roles, {files[MPHI], dir / (stem + PLATE_EXT[PLATE_DATA])});
  if (!why.empty()) {
    std::cerr << "karvo: refusing to run: " << why << "; use --out DIR or rename the input\n";
    return 2;
  }

  // The run directory is this run's until the runner ends (the lock is kept
  // open on purpose): two runs in one directory would share Names.dat, the
  // plate files and the solver's scratch files.
  int list_fd = -1;
  switch (hold_run_directory(list, list_fd)) {
    case hold::taken:
      break;
    case hold::busy:
      std::cerr << "karvo: another run holds the run directory " << dir.string() << " (" << list.string()
                << " is locked); wait for it to end or use --out DIR\n";
      return 2;
    case hold::failed:
      std::cerr << "karvo: cannot open " << list.string() << ": " << std::strerror(errno) << "\n";
      return 2;
  }

  // Names.dat: version text, three lines passed over, the 24 file names,
  // the five plate file names.
  {
    std::string names = std::string(VERSION_TEXT) + "\n" + "karvo host runner\n" + "run directory " +
                        dir.string() + "\n" + "input " + input.filename().string() + "\n" + input.string() + "\n";
    for (const fs::path& p : files) names += p.string() + "\n";
    for (const char* ext : PLATE_EXT) names += stem + ext + "\n";
    if (!write_whole(list_fd, names)) {
      std::cerr << "karvo: cannot write " << list.string() << "\n";
      return 2;
    }
  }
  // A stop left in the cancel file by an earlier run must not stop this one,
  // and the closing message or progress of an earlier run must not pass for
  // this one's.
  if (!empty_file(files[CANCEL])) {
    std::cerr << "karvo: cannot empty the cancel file " << files[CANCEL].string() << "\n";
    return 2;
  }
  fs::remove(files[RUNTIME], ec);
  fs::remove(files[PROGRESS], ec);

  // The engine's threads wait for work without spinning, unless the caller
  // chose a policy: several runs side by side, or a run beside other work,
  // then share the processors instead of burning them between the parallel
  // sums. The OpenMP runtime comes with the engine and reads its settings
  // when it is loaded, so they are set before it.
  if (std::getenv("OMP_WAIT_POLICY") == nullptr && std::getenv("GOMP_SPINCOUNT") == nullptr)
    ::setenv("OMP_WAIT_POLICY", "passive", 0);
  const std::string engine = engine_library();
  void* lib = dlopen(engine.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (lib == nullptr) {
    std::cerr << "karvo: cannot load the engine: " << dlerror() << "\n";
    return 2;
  }
  auto entry = reinterpret_cast<karvo_entry_fn>(dlsym(lib, "IKARVO"));
  if (entry == nullptr) {
    std::cerr << "karvo: the engine library has no entry IKARVO\n";
    return 2;
  }
  if (::chdir(dir.c_str()) != 0) {
    std::cerr << "karvo: cannot enter the run directory " << dir.string() << "\n";
    return 2;
  }
  if (!stop_on_interrupt(files[CANCEL]))
    std::cerr << "karvo: Ctrl-C cannot stop this run; write 1 into " << files[CANCEL].string() << "\n";
  progress_display progress(files[PROGRESS], files[RUNTIME]);
  progress.start();
  const int32_t result = entry(KARVO_GUARD1, KARVO_GUARD2);
  progress.finish();

  // The outcome, read where a host reads it: the runtime log.
  const std::vector<std::string> closing = closing_message(files[RUNTIME]);
  bool completed = false;
  if (closing.empty()) {
    std::cout << "karvo: the runtime log holds no closing message (engine result " << result
              << ")\n";
  } else {
    completed = closing.front() == "     ANALYSIS COMPLETED";
    for (const std::string& s : closing) std::cout << s << "\n";
  }
  if (result != 0) std::cout << "karvo: engine result " << result << "\n";
  std::cout << "\nRun directory: " << dir.string() << "\n"
            << "Runtime log:   " << files[RUNTIME].string() << "\n"
            << "Reports:       " << (dir / (stem + ".ech")).string() << " (echo), "
            << (dir / (stem + ".res")).string() << " (results), "
            << (dir / (stem + ".sum")).string() << " (summary)\n";
  tell_warnings(files[RESULTS]);
  std::cout.flush();
  if (!completed || result != 0) {
    progress.show_where_it_ended();
    tell_failure(files[RUNTIME], input, closing, result);
    return 1;
  }

  // A completed run may hold cases and combinations that did not reach their
  // solution: the status file tells.
  std::vector<std::string> unsolved;
  std::ifstream status(files[STATUS]);
  if (!karvo_runner::unsolved_cases(status, unsolved)) {
    std::cerr << "karvo: cannot read the status file " << files[STATUS].string() << "\n";
    return 1;
  }
  for (const std::string& s : unsolved) std::cerr << "karvo: " << s << "\n";
  return unsolved.empty() ? 0 : 3;
}
