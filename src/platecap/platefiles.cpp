// Plate files: the names of the plate file set, the plate file list
// "kslab.dat", and the opening and closing of the plate files.
//
// The plate never reuses a file of the run: its five files have names of
// their own, from lines 29 to 33 of "Names.dat" or derived from the input
// data file's name. A name is never cut to the 75 characters of a record of
// "kslab.dat" (a cut name would name some other file): a longer one is
// refused, and so is one that holds a NUL. Every file the branch is about to
// write is checked before the first of them is written: a symbolic link or
// a file that is not a regular one refuses the plate analysis of the case.
// Caller's thread only.
#include <sys/stat.h>

#include <string>
#include <string_view>
#include <vector>

#include "model/files.h"
#include "model/options.h"
#include "model/platedata.h"
#include "model/status.h"
#include "platecap/plate_msgs.h"
#include "platecap/platecap.h"
#include "runctl/channels.h"
#include "runctl/format_items.h"

namespace karvo {

namespace {

constexpr const char* LIST_FILE = "Names.dat";
constexpr const char* PLATE_LIST = "kslab.dat";
constexpr int RUN_LINES = 28;       // lines of the run's own layout of "Names.dat"
constexpr int PLATE_RECORD = 128;   // a record of "kslab.dat" as the driver reads it
constexpr const char* SCRATCH[3] = {"fort2", "fort3", "fort4"};
const char* const SCRATCH_ROLE[3] = {"FRONT EQUATION FILE", "ELEMENT STRESS FILE", "RESOLUTION LOAD FILE"};

// Roles of the plate files, in the order of the plate file set.
const char* const ROLE[PLATE_FILES] = {"PLATE KEYWORD FILE", "PLATE DATA FILE", "PLATE LISTING FILE",
                                       "STEP DATA FILE", "PLATE PROGRESS FILE"};
// Lines 29 to 33 of "Names.dat" name, in this order, these files.
constexpr plate_file LINE_ORDER[PLATE_FILES] = {PF_DATA, PF_LISTING, PF_STEP, PF_PROGRESS,
                                                PF_KEYWORD};
// Extensions of the names derived from the input data file's name.
const char* const EXT[PLATE_FILES] = {".pky", ".pdt", ".pls", ".pst", ".ppg"};

std::string trimmed(std::string s) {
  std::size_t n = s.size();
  while (n > 0 && (s[n - 1] == ' ' || s[n - 1] == '\r')) --n;
  s.resize(n);
  return s;
}

// Lines 29 to 33 of "Names.dat" as far as the file has them (blank when not).
void read_list_lines(std::string (&line)[PLATE_FILES]) {
  if (!chan_open(LUKSLB, LIST_FILE, open_kind::read_only)) return;
  std::string s;
  for (int k = 1; k <= RUN_LINES + PLATE_FILES && chan_getline(LUKSLB, s); ++k)
    if (k > RUN_LINES) line[k - RUN_LINES - 1] = trimmed(s);
  chan_close(LUKSLB);
}

// The plate trace file: the progress file's name with the extension .ptr.
std::string plate_trace_name(const std::string& progress) { return with_extension(progress, ".ptr"); }

// True when name is a file of the run named in "Names.dat" (lines 5 to 28).
bool is_listed_run_file(const std::string& name) {
  for (int k = 5; k <= RUN_LINES; ++k)
    if (same_file(name, FILES.by_line(k))) return true;
  return false;
}

// True when name is a file of the run, the list files or a solver scratch file.
bool is_run_file(const std::string& name) {
  if (is_listed_run_file(name)) return true;
  for (const char* f : {LIST_FILE, PLATE_LIST, SCRATCH[0], SCRATCH[1], SCRATCH[2]})
    if (same_file(name, f)) return true;
  return false;
}

// The files that the plate branch writes under names of its own: the plate
// file list, the solver's scratch files and the trace file (named after the
// progress file). None may be a file of the run (the input among them) or
// a plate file. Returns 0 or ST_PLATE_NAMES after a message.
int check_own_files(const plate_file_set& set) {
  const std::string trace = plate_trace_name(set.name[PF_PROGRESS]);
  const std::string own[5] = {PLATE_LIST, SCRATCH[0], SCRATCH[1], SCRATCH[2], trace};
  for (const std::string& n : own) {
    if (is_listed_run_file(n) || same_file(n, LIST_FILE))
      return plate_runtime_message(ST_PLATE_NAMES, {"THE PLATE BRANCH WOULD OVERWRITE A FILE OF THE RUN:", n});
    for (int f = 0; f < PLATE_FILES; ++f)
      if (same_file(n, set.name[f]))
        return plate_runtime_message(ST_PLATE_NAMES,
                                     {"THE " + std::string(ROLE[f]) + " WOULD BE OVERWRITTEN BY THE PLATE BRANCH:", n});
  }
  if (is_run_file(trace))
    return plate_runtime_message(ST_PLATE_NAMES, {"THE PLATE TRACE FILE WOULD BE A FILE OF THE RUN:", trace});
  return ST_OK;
}

// The files that the branch writes on its road, each with its role: the
// generation writes the plate file list, the plate data file and the keyword
// file; the analysis the list, the listing, step data and progress files,
// the solver's scratch files and the trace file (it only reads the data
// file). None may be a symbolic link (the write would go wherever it
// points) or exist as anything but a regular file or the null device (a
// pipe could hold the run for ever): refused before the first of them is
// written, with ST_PLATE_NAMES and a message. Returns 0 or ST_PLATE_NAMES.
int check_written_kinds(const plate_file_set& set, bool generation) {
  struct written {
    std::string name;
    std::string role;
  };
  std::vector<written> files = {{PLATE_LIST, "PLATE FILE LIST"}};
  if (generation) {
    for (plate_file f : {PF_DATA, PF_KEYWORD}) files.push_back({set.name[f], ROLE[f]});
  } else {
    for (plate_file f : {PF_LISTING, PF_STEP, PF_PROGRESS}) files.push_back({set.name[f], ROLE[f]});
    for (int s = 0; s < 3; ++s) files.push_back({SCRATCH[s], SCRATCH_ROLE[s]});
    files.push_back({plate_trace_name(set.name[PF_PROGRESS]), "PLATE TRACE FILE"});
  }
  for (const written& w : files) {
    struct stat st;
    if (::lstat(w.name.c_str(), &st) == 0 && S_ISLNK(st.st_mode))
      return plate_runtime_message(ST_PLATE_NAMES, {"THE " + w.role + " IS A SYMBOLIC LINK:", w.name});
    const file_kind k = kind_of_file(w.name);
    if (k != file_kind::absent && k != file_kind::regular && k != file_kind::null_device)
      return plate_runtime_message(ST_PLATE_NAMES, {"THE " + w.role + " IS NOT A REGULAR FILE:", w.name});
  }
  return ST_OK;
}

}  // namespace

std::string with_extension(const std::string& name, const char* ext) {
  if (name.empty()) return name;
  const std::size_t slash = name.find_last_of('/');
  const std::size_t dot = name.find_last_of('.');
  const bool has_ext = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  return (has_ext ? name.substr(0, dot) : name) + ext;
}

// plate_file_names: the five names of the plate file set.
//   set (out) the names in the order of the set
// Reads "Names.dat" (lines 29 to 33), FILES (the run's names) and NPLATE
// (the road: 2 generation, else analysis). Returns 0, ST_NAME_NUL (a name
// holds a NUL) or ST_PLATE_NAMES after a message on the runtime file.
int plate_file_names(plate_file_set& set) {
  // Step 1: the names of the list, or those derived from the input's name.
  std::string line[PLATE_FILES];
  read_list_lines(line);
  for (int i = 0; i < PLATE_FILES; ++i) {
    const plate_file f = LINE_ORDER[i];
    // A file name ends at a NUL: the plate would write under a shorter name,
    // that of another file.
    if (const std::size_t nul = line[i].find('\0'); nul != std::string::npos)
      return plate_runtime_message(ST_NAME_NUL, {"LINE " + fmt_i(2, RUN_LINES + 1 + i) + " OF Names.dat (" +
                                                     ROLE[f] + ") HOLDS A NUL CHARACTER IN ITS NAME:",
                                                 line[i].substr(0, nul) + "..."});
    set.name[f] = line[i].empty() ? with_extension(FILES.FNINP, EXT[f]) : line[i];
  }
  // Step 2: every name usable, none a file of the run, all distinct.
  for (int f = 0; f < PLATE_FILES; ++f) {
    const std::string& n = set.name[f];
    const std::string role = ROLE[f];
    if (n.empty())
      return plate_runtime_message(ST_PLATE_NAMES, {"THE " + role + " HAS NO NAME"});
    if (n.size() > static_cast<std::size_t>(PLATE_NAME_LEN))
      return plate_runtime_message(
          ST_PLATE_NAMES, {"THE NAME OF THE " + role + " IS LONGER THAN " +
                               std::to_string(PLATE_NAME_LEN) + " CHARACTERS:",
                           n});
    if (is_run_file(n))
      return plate_runtime_message(ST_PLATE_NAMES,
                                   {"THE " + role + " WOULD BE A FILE OF THE RUN:", n});
    for (int g = 0; g < f; ++g)
      if (same_file(n, set.name[g]))
        return plate_runtime_message(
            ST_PLATE_NAMES, {"THE " + role + " AND THE " + ROLE[g] + " HAVE ONE NAME:", n});
  }
  if (const int st = check_own_files(set); st != ST_OK) return st;
  // Step 3: no file of the road a link or other than a regular file.
  return check_written_kinds(set, OPT.NPLATE == 2);
}

// write_plate_list: the plate file list, five records of 75 characters.
int write_plate_list(const plate_file_set& set) {
  if (!chan_open(LUKSLB, PLATE_LIST, open_kind::emptied))
    return plate_runtime_message(ST_PLATE_FILE, {"THE PLATE FILE LIST kslab.dat CANNOT BE WRITTEN"});
  for (int f = 0; f < PLATE_FILES; ++f) chan_line(LUKSLB, fmt_a(set.name[f], PLATE_NAME_LEN));
  chan_close(LUKSLB);
  return ST_OK;
}

// read_plate_list: the plate file list read back; record 5 goes into the
// buffer of record 1, so the keyword file's name is read and not used.
int read_plate_list(plate_file_set& set) {
  set = plate_file_set();
  if (!chan_open(LUKSLR, PLATE_LIST, open_kind::read_only))
    return plate_runtime_message(ST_PLATE_FILE, {"THE PLATE FILE LIST kslab.dat CANNOT BE READ"});
  const plate_file into[PLATE_FILES] = {PF_KEYWORD, PF_DATA, PF_LISTING, PF_STEP, PF_KEYWORD};
  std::string s;
  for (int r = 0; r < PLATE_FILES; ++r) {
    if (!chan_getline(LUKSLR, s)) {
      chan_close(LUKSLR);
      return plate_runtime_message(ST_PLATE_FILE,
                                   {"THE PLATE FILE LIST kslab.dat HAS FEWER THAN 5 RECORDS"});
    }
    set.name[into[r]] = trimmed(s.substr(0, PLATE_RECORD));
  }
  chan_close(LUKSLR);
  set.name[PF_PROGRESS] = set.name[PF_KEYWORD];
  set.name[PF_KEYWORD].clear();
  return ST_OK;
}

// open_plate_files: the files of one plate analysis.
int open_plate_files(const plate_file_set& set) {
  struct opening {
    int lu;
    std::string name;
    open_kind kind;
    const char* role;
  };
  const opening files[] = {
      {LUPDAT, set.name[PF_DATA], open_kind::read_only, ROLE[PF_DATA]},
      {LUPLST, set.name[PF_LISTING], open_kind::emptied, ROLE[PF_LISTING]},
      {LUSTEP, set.name[PF_STEP], open_kind::emptied, ROLE[PF_STEP]},
      {LUPLOG, set.name[PF_PROGRESS], open_kind::emptied, ROLE[PF_PROGRESS]},
      {LUSTRS, SCRATCH[1], open_kind::unformatted, SCRATCH_ROLE[1]},
      {LURESL, SCRATCH[2], open_kind::unformatted, SCRATCH_ROLE[2]},
      {LUFRNT, SCRATCH[0], open_kind::unformatted, SCRATCH_ROLE[0]},
      {LUPTRC, plate_trace_name(set.name[PF_PROGRESS]), open_kind::emptied,
       "PLATE TRACE FILE"},
  };
  for (const opening& o : files) {
    if (o.lu == LUPDAT && !file_exists(o.name)) {
      close_plate_files();
      return plate_runtime_message(ST_PLATE_FILE, {"THE PLATE DATA FILE DOES NOT EXIST:", o.name});
    }
    if (!chan_open(o.lu, o.name, o.kind)) {
      close_plate_files();
      return plate_runtime_message(ST_PLATE_FILE,
                                   {std::string("THE ") + o.role + " CANNOT BE OPENED:", o.name});
    }
  }
  return ST_OK;
}

void close_plate_files() {
  for (int lu : {LUPDAT, LUPLST, LUSTEP, LUPLOG, LUFRNT, LUSTRS, LURESL, LUPTRC}) chan_close(lu);
}

}  // namespace karvo
