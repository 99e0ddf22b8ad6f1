// Run files: channel numbers and the names read from "Names.dat".
//
// Every file of a run is addressed through its fixed channel. The names are
// written by the file set-up from list lines 5 to 28 and read by the stages
// that open files later in the run.
#pragma once

#include <string>

#include "model/farray.h"

namespace karvo {

// Channels of the catalogue.
inline constexpr int LURUN = 10;   // runtime file (list line 10)
inline constexpr int LUFLEX = 11;  // flexibility scratch file (15)
inline constexpr int LUCAPR = 12;  // cap response scratch file (16)
inline constexpr int LUPRES = 13;  // pile result scratch file (17)
inline constexpr int LUDATA = 14;  // results data file (12), buffered
inline constexpr int LUINP = 15;   // input data file (5)
inline constexpr int LURES = 16;   // output results file (7), buffered
inline constexpr int LUPLOT = 17;  // plot output file (9)
inline constexpr int LUSUM = 18;   // output summary file (8)
inline constexpr int LUSTAT = 19;  // status file (11)
inline constexpr int LUTRAN = 20;  // load-transfer report file (14)
inline constexpr int LUPROG = 21;  // progress file (13), open per message
inline constexpr int LUCANC = 22;  // cancel file (18), open per check
inline constexpr int LUEQVS = 23;  // equivalent stiffness file (19)
inline constexpr int LUKMAT = 24;  // stiffness matrix file (20)
inline constexpr int LUMSG = 25;   // message buffer file (21)
inline constexpr int LUTRC = 26;   // iteration trace file (22)
inline constexpr int LUAXLD = 27;  // axial load distribution file (23)
inline constexpr int LUCURV = 28;  // curve export file (24)
inline constexpr int LUDIAG = 29;  // diagnostic file (25)
inline constexpr int LUSUMS = 30;  // summary scratch file (26)
inline constexpr int LUNAME = 31;  // "Names.dat"
inline constexpr int LUECHO = 32;  // output echo file (6)
inline constexpr int LUMPHI = 33;  // moment-curvature file (27)
inline constexpr int LUTZL = 34;   // t-z curve list file (28)
inline constexpr int LUSTDOUT = 6; // the process's standard output

inline constexpr int MAX_NAME = 256;  // longest file name of the list

struct file_names {
  ftext<12> VERTXT;  // version text, list line 1
  // Names of list lines 5 to 28 (trailing blanks removed), file set-up.
  std::string FNINP, FNECHO, FNRES, FNSUM, FNPLOT, FNRUN, FNSTAT, FNDATA, FNPROG, FNTRAN,
      FNFLEX, FNCAPR, FNPRES, FNSTOP, FNEQST, FNSTMX, FNMSG, FNTRC, FNAXLD, FNCURV, FNDIAG,
      FNSUMS, FNMPHI, FNTZQW;

  // The name of list line 5 + i (i = 0..23), in list order.
  std::string& by_line(int line);
  void reset() { *this = file_names(); }
};

extern file_names FILES;

}  // namespace karvo
