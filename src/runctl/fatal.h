// Fatal errors that we detect ourselves (run files, input data, model checks):
// one routine sets the status and writes the message block.
#pragma once

#include <initializer_list>
#include <string_view>

namespace karvo {

// Sets istat to code (a code of our band 900-999, with its closing-message
// row) and writes the block
//
//     (empty line)
//          **** FATAL ERROR ****
//          <line 1>
//          ...
//
// to the runtime file and the output results file, where they are open, and
// flushes the runtime file. The lines say what was wrong and where (section,
// item, input line number, offending text). Main thread only.
void FATAL(int& istat, int code, std::initializer_list<std::string_view> lines);

}  // namespace karvo
