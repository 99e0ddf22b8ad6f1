// Services of run control that the other subsystems call.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "runctl/channels.h"
#include "runctl/fieldwriters.h"
#include "runctl/format_items.h"

namespace karvo {

// Working storage (storage.cpp). Each stage leaves 0 or the first failing
// code: 41 not enough memory, 151 already allocated, 153 not allocated.
void ALLOCALL(int& istat);
void ALLOCRES(int& istat);
void ALLOCPIL(int& istat);
void ALLOCCRV(int& istat);
void FREEALL(int& istat);
void FREECRV(int& istat);
void FREEPIL(int& istat);
void FREERES(int& istat);
// Releases every table of the catalogue that is allocated, reporting nothing
// (the entry's last resort after an internal fault).
void release_all_storage();

// File set-up (openfl.cpp): reads "Names.dat", opens the run files, posts the
// start message and checks the cancel file. Leaves 0, 4 (stop requested) or a
// run-file code of the 900 band.
void OPENFL(int& istat);

// Progress message protocol: replaces the whole content of the progress file
// with the given lines, written exactly as given (a free-format line carries
// its leading blank in the text). A progress file that cannot be opened skips
// the message. Main thread only.
void post_progress(std::initializer_list<std::string_view> lines);
// Cancel protocol: true when the cancel file holds the integer 1 (read in free
// format: "1", "01", " 1", "+1"). Anything else, an empty or unreadable file,
// or a file that cannot be opened means go on. A missing cancel file is
// created empty; the file is never written. Also true, without a look at the
// cancel file, once a write to a run file has been lost (a full disk): the
// run then stops at this poll, and its closing stage turns the stop into
// ST_WRITE_LOST naming the file (check_writes, FINMSG). Main thread only.
bool cancel_requested();
// The integer that a free-format read of text finds first, or 0 when the read
// fails or finds no data (the value of a cancel check).
int free_format_int(std::string_view text);

// Input data file reader and conversion to internal units.
void READIN(int& istat);
void CONVIN(int& istat);

// Closing stage (finmsg.cpp): stop message in the reports, summary copy,
// closing message for istat and run timing; closes every channel. A status
// of 0 or 4 becomes 910 when a write to a run file was lost.
void FINMSG(int& istat);
// Lost writes: when a write to a run file failed and istat is 0 or 4, sets
// istat to 910 and writes the fatal block naming the file.
void check_writes(int& istat);
// Timing lines on the runtime file: kall = 1 the whole run (TRUN, NTHRUN),
// kall = 0 the case just analysed (TCASE, NTHCAS; sets TSERI and writes the
// serial, parallel and printing lines).
void WRTIME(int kall);
void WRTIME1();
// n = position of the last non-blank character of line (1-based), 1 when the
// line is all blank.
void LENLINE(std::string_view line, int& n);

// Unit-label block and along-pile column headings (unitlabels.cpp).
void UNITLB(const int& isys, const int& ikips);
void UNITHD(const int& ndim);

// Date header of the five report files (headers.cpp).
void DATTIM();

// Thread count of the parallel regions of the group analyses: the requested
// count capped by the processors, or (a request of 0: automatic) the
// processors less 2 above 3, less 1 at 2 or 3; then at most nitems, at most 2
// with cap flag 1, at least 1. Raises the peak words ncas and nrun to it. A
// negative request gives one thread and leaves the peak words as they are.
int thread_count_rule(int nthreq, int nprocs, int nitems, int capflag, int& ncas, int& nrun);

// Records of the flexibility and cap response scratch files
// (scratch_records.cpp): the line of integer k and the n values v, and the
// free-format reading of such a line (false when it holds fewer items or one
// that is not a number). Any thread.
std::string scratch_record(int k, const double* v, int n);
bool read_scratch_record(const std::string& line, int& k, double* v, int n);

}  // namespace karvo
