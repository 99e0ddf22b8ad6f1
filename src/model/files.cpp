/*
 * Maps a line of the name list to the string that holds its file name, by position.
 */
#include "model/files.h"

namespace karvo {

file_names FILES;

std::string& file_names::by_line(int line) {
  std::string* order[] = {&FNINP, &FNECHO, &FNRES, &FNSUM, &FNPLOT, &FNRUN, &FNSTAT, &FNDATA,
                          &FNPROG, &FNTRAN, &FNFLEX, &FNCAPR, &FNPRES, &FNSTOP, &FNEQST, &FNSTMX,
                          &FNMSG, &FNTRC, &FNAXLD, &FNCURV, &FNDIAG, &FNSUMS, &FNMPHI, &FNTZQW};
  return *order[line - 5];
}

}  // namespace karvo
