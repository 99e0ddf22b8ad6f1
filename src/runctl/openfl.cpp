// File set-up of a run: the run-file list "Names.dat" and the files that stay
// open from start-up to the closing stage.
//
// "Names.dat" (current directory) has 28 lines: the version text, three lines
// passed over, then the 24 file names in their fixed order of roles. The
// input files (input data file, moment-curvature file) are opened read-only
// and never created; every output file is created when missing and otherwise
// keeps its content until the run first writes to it; the summary scratch
// file is emptied.
//
// A list that is missing or short, a blank name, a name longer than 256
// characters or holding a NUL, a run file that exists and is not a regular
// file (a pipe, a device other than the null device, a directory: checked
// before any open, which could wait forever), an output name that is a
// symbolic link, a missing input data file, an output name that points at an
// input file, two run files that are one file or a run file that is the list,
// or a file that cannot be opened ends the run with a status of the 900 band. The message goes to the runtime file when its name could be
// read and it can be opened; otherwise only the status tells the host.
//
// Caller's thread, once per run, after the working storage is allocated.
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "model/files.h"
#include "model/runstate.h"
#include "model/status.h"
#include "runctl/fatal.h"
#include "runctl/runctl.h"

namespace karvo {

namespace {

constexpr const char* LIST_FILE = "Names.dat";
constexpr int LIST_LINES = 28;   // lines of the list file
constexpr int FIRST_NAME = 5;    // list line of the first file name
constexpr int RUNTIME_LINE = 10; // list line of the runtime file

// Roles of list lines 5 to 28, as the messages name them.
const char* const ROLE[24] = {
    "INPUT DATA FILE", "OUTPUT ECHO FILE", "OUTPUT RESULTS FILE", "OUTPUT SUMMARY FILE",
    "PLOT OUTPUT FILE", "RUNTIME FILE", "STATUS FILE", "RESULTS DATA FILE", "PROGRESS FILE",
    "LOAD-TRANSFER REPORT FILE", "FLEXIBILITY SCRATCH FILE", "CAP RESPONSE SCRATCH FILE",
    "PILE RESULT SCRATCH FILE", "CANCEL FILE", "EQUIVALENT STIFFNESS FILE",
    "STIFFNESS MATRIX FILE", "MESSAGE BUFFER FILE", "ITERATION TRACE FILE",
    "AXIAL LOAD DISTRIBUTION FILE", "CURVE EXPORT FILE", "DIAGNOSTIC FILE",
    "SUMMARY SCRATCH FILE", "MOMENT-CURVATURE FILE", "T-Z CURVE LIST FILE"};

constexpr int LINE_MPHI = 27;  // the moment-curvature file, an input

// The first fault of the set-up: its code and its message lines.
struct setup_fault {
  int code = ST_OK;
  std::string line1, line2;
};

void set_fault(setup_fault& f, int code, std::string line1, std::string line2 = std::string()) {
  if (f.code != ST_OK) return;
  f.code = code;
  f.line1 = std::move(line1);
  f.line2 = std::move(line2);
}

// Step 2: reads the list file into VERTXT and the file names.
void read_list(setup_fault& f) {
  if (!chan_open(LUNAME, LIST_FILE, open_kind::read_only)) {
    set_fault(f, ST_NAMES_MISSING, "THE RUN FILE LIST Names.dat CANNOT BE READ");
    return;
  }
  std::string line;
  for (int k = 1; k <= LIST_LINES; ++k) {
    if (!chan_getline(LUNAME, line)) {
      set_fault(f, ST_NAMES_SHORT,
                "THE RUN FILE LIST Names.dat ENDS AFTER LINE " + fmt_i(2, k - 1) + " OF 28");
      break;
    }
    if (k == 1) FILES.VERTXT.set(line.data(), line.size());
    if (k < FIRST_NAME) continue;
    std::size_t n = line.size();
    while (n > 0 && line[n - 1] == ' ') --n;
    const std::string where = "LINE " + fmt_i(2, k) + " OF Names.dat (" + ROLE[k - FIRST_NAME] + ")";
    if (n == 0) {
      set_fault(f, ST_NAME_EMPTY, where + " HOLDS NO FILE NAME");
    } else if (n > static_cast<std::size_t>(MAX_NAME)) {
      set_fault(f, ST_NAME_TOO_LONG, where + " HOLDS A NAME LONGER THAN 256 CHARACTERS:",
                line.substr(0, 60) + "...");
    } else if (line.find('\0') < n) {
      // The system's file names end at a NUL: the run would use a shorter
      // name, that of another file.
      set_fault(f, ST_NAME_NUL, where + " HOLDS A NUL CHARACTER IN ITS NAME:",
                line.substr(0, line.find('\0')) + "...");
    } else {
      FILES.by_line(k) = line.substr(0, n);
    }
  }
  chan_close(LUNAME);
}

// True when the named file may serve as a run file: absent, a regular file or
// the null device.
bool usable_kind(const std::string& name) {
  const file_kind k = kind_of_file(name);
  return k == file_kind::absent || k == file_kind::regular || k == file_kind::null_device;
}

bool is_input_line(int k) { return k == FIRST_NAME || k == LINE_MPHI; }

// Every run file of the list, input or output, is a regular file or absent,
// and no output name is a symbolic link: the run would write wherever it
// points.
void check_kinds(setup_fault& f) {
  for (int k = FIRST_NAME; k <= LIST_LINES; ++k) {
    const std::string& name = FILES.by_line(k);
    struct stat st;
    if (!name.empty() && !is_input_line(k) && ::lstat(name.c_str(), &st) == 0 && S_ISLNK(st.st_mode))
      set_fault(f, ST_NOT_REGULAR, std::string("THE ") + ROLE[k - FIRST_NAME] + " IS A SYMBOLIC LINK:", name);
    if (!name.empty() && !usable_kind(name))
      set_fault(f, ST_NOT_REGULAR, std::string("THE ") + ROLE[k - FIRST_NAME] + " IS NOT A REGULAR FILE:", name);
  }
}

// No output file of the list may be an input file: the run would destroy it.
void check_inputs_distinct(setup_fault& f) {
  for (int k = FIRST_NAME + 1; k <= LIST_LINES; ++k) {
    if (k == LINE_MPHI) continue;
    for (int in : {FIRST_NAME, LINE_MPHI}) {
      if (same_file(FILES.by_line(k), FILES.by_line(in)))
        set_fault(f, ST_NAME_CLASH,
                  std::string("THE ") + ROLE[k - FIRST_NAME] + " IS THE " + ROLE[in - FIRST_NAME] + ":",
                  FILES.by_line(k));
    }
  }
}

// Every run file is a file of its own, and none is the list file: two roles
// on one file would interleave their lines, and an output named like the
// list would overwrite it. The null device may take any number of outputs.
void check_distinct(setup_fault& f) {
  for (int k = FIRST_NAME; k <= LIST_LINES; ++k) {
    const std::string& name = FILES.by_line(k);
    if (same_file(name, LIST_FILE))
      set_fault(f, ST_NAME_SAME, std::string("THE ") + ROLE[k - FIRST_NAME] + " IS THE RUN FILE LIST:", name);
    if (kind_of_file(name) == file_kind::null_device) continue;
    for (int j = FIRST_NAME; j < k; ++j)
      if (same_file(name, FILES.by_line(j)))
        set_fault(f, ST_NAME_SAME,
                  std::string("THE ") + ROLE[k - FIRST_NAME] + " AND THE " + ROLE[j - FIRST_NAME] + " ARE ONE FILE:",
                  name);
  }
}

// Opens an output file of list line k on channel lu.
void open_output(setup_fault& f, int lu, int k, open_kind kind, bool buffered = false) {
  if (f.code != ST_OK) return;
  const std::string& name = FILES.by_line(k);
  if (!chan_open(lu, name, kind, buffered))
    set_fault(f, ST_FILE_OPEN, std::string("THE ") + ROLE[k - FIRST_NAME] + " CANNOT BE OPENED:", name);
}

// Opens an input file of list line k read-only. A missing moment-curvature
// file means the host wrote no such data: the channel stays closed.
void open_input(setup_fault& f, int lu, int k) {
  if (f.code != ST_OK) return;
  const std::string& name = FILES.by_line(k);
  if (!file_exists(name)) {
    if (k == FIRST_NAME) set_fault(f, ST_INPUT_MISSING, "THE INPUT DATA FILE DOES NOT EXIST:", name);
    return;
  }
  if (!chan_open(lu, name, open_kind::read_only))
    set_fault(f, ST_FILE_OPEN, std::string("THE ") + ROLE[k - FIRST_NAME] + " CANNOT BE OPENED:", name);
}

// Ends the set-up with its fault: the runtime file is opened for the message
// when its name is known, then the message block goes to the open logs.
// A runtime name that is an input file, the list file or not a regular file
// is never opened for the message.
void report_fault(const setup_fault& f, int& istat) {
  const std::string& runtime = FILES.by_line(RUNTIME_LINE);
  const bool runtime_is_input = same_file(runtime, FILES.by_line(FIRST_NAME)) ||
                                same_file(runtime, FILES.by_line(LINE_MPHI)) || same_file(runtime, LIST_FILE);
  if (!chan_is_open(LURUN) && !runtime.empty() && !runtime_is_input && usable_kind(runtime))
    chan_open(LURUN, runtime, open_kind::keep);
  if (f.line2.empty()) FATAL(istat, f.code, {f.line1});
  else FATAL(istat, f.code, {f.line1, f.line2});
}

}  // namespace

// OPENFL (istat): file set-up of a run.
//   istat  in/out  run status, 0 on entry; left 0, 4 (the cancel file asks
//                  for a stop) or a run-file code 901-907, 911, 913, 914.
// Writes METHOD, ITRANS, VERTXT and the file names of FILES; opens the
// channels of the start-up files. Main thread only.
void OPENFL(int& istat) {
  // Step 1: run constants of the group analyses.
  RUN.METHOD = 2;
  RUN.ITRANS = 1;

  // Step 2: the list file.
  chan_reset_lost();
  setup_fault f;
  read_list(f);
  check_kinds(f);
  check_inputs_distinct(f);
  check_distinct(f);

  // Step 3: the files that stay open for the whole run. Buffered besides the
  // results and data files: the load-transfer report and (step 5) the axial
  // load distribution file, whose generated curves come in many lines; the
  // curve generation flushes them after each curve.
  open_input(f, LUINP, 5);
  open_output(f, LUECHO, 6, open_kind::keep);
  open_output(f, LURES, 7, open_kind::keep, true);
  open_output(f, LUSUM, 8, open_kind::keep);
  open_output(f, LUPLOT, 9, open_kind::keep);
  open_output(f, LURUN, 10, open_kind::keep);
  open_output(f, LUSTAT, 11, open_kind::keep);
  open_output(f, LUDATA, 12, open_kind::keep, true);
  open_output(f, LUTRAN, 14, open_kind::keep, true);
  open_input(f, LUMPHI, LINE_MPHI);
  if (f.code != ST_OK) {
    report_fault(f, istat);
    return;
  }

  // Step 4: the start message, one free-format line and an empty line.
  post_progress({" - ANALYSIS STARTED", ""});

  // Step 5: trace, axial distribution, diagnostic and summary scratch files.
  open_output(f, LUTRC, 22, open_kind::keep);
  open_output(f, LUAXLD, 23, open_kind::keep, true);
  open_output(f, LUDIAG, 25, open_kind::keep);
  open_output(f, LUSUMS, 26, open_kind::emptied);
  if (f.code != ST_OK) {
    report_fault(f, istat);
    return;
  }

  // Step 6: one look at the cancel file; every file stays open for the
  // closing stage.
  if (cancel_requested()) istat = ST_STOPPED;
}

}  // namespace karvo
