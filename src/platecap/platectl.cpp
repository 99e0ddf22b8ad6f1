// Control records of the plate data file: title, control line, time line.
#include <string>

#include "model/platedata.h"
#include "model/status.h"
#include "platecap/plate_msgs.h"
#include "platecap/platecap.h"
#include "runctl/channels.h"
#include "runctl/freeformat.h"

namespace karvo {

namespace {
constexpr int MAX_PLATE_ITERATIONS = 10000;  // the iteration limit of the input data file
}  // namespace

// read_plate_controls: the first three records of the plate data file.
// Precondition: the plate data file is open at its start on LUPDAT and the
// plate listing file on LUPLST. Writes PTITLE, the sixteen control values,
// the time line and the fixed element sizes of PLATE; the title goes to the
// plate listing file as its first line (72 characters). A record that cannot
// be read, or a count above MAX_PLATE_COUNT or more than MAX_PLATE_ELEMENTS
// elements (the arrays would not fit any plate cap), ends with ST_PLATE_DATA
// and its message in the listing; a time line that could never end, with
// ST_PLATE_TIME (check_plate_time).
int read_plate_controls() {
  plate_data& p = PLATE;
  p.clear_controls();
  free_reader in(LUPDAT);
  in.section("PLATE DATA FILE");
  try {
    // Step 1: title, twelve fields of 6 characters.
    ftext<80> title;
    in.line80(title, "TITLE");
    p.PTITLE.set(title.c, 72);
    chan_line(LUPLST, std::string(p.PTITLE.c, 72));
    // Step 2: the control line.
    in.record("CONTROL LINE", p.NPOIN, p.NELEM, p.NMATS, p.NNODE, p.NGAUS, p.NVFIX, p.NNLOD,
              p.NNSTI, p.NDLOD, p.NDSTI, p.NCLOD, p.NCSTI, p.NELOD, p.NESTI, p.NCTSTI, p.KPILE);
    const int* counts[] = {&p.NPOIN, &p.NELEM, &p.NMATS, &p.NVFIX, &p.NNLOD, &p.NNSTI, &p.NDLOD,
                           &p.NDSTI, &p.NCLOD, &p.NCSTI, &p.NELOD, &p.NESTI, &p.NCTSTI};
    for (const int* c : counts)
      if (*c > MAX_PLATE_COUNT)
        return plate_listing_message(
            ST_PLATE_DATA, {"CONTROL LINE: A COUNT OF " + int_text(*c) + " EXCEEDS THE LIMIT OF " +
                                int_text(MAX_PLATE_COUNT)});
    if (p.NELEM > MAX_PLATE_ELEMENTS)
      return plate_listing_message(
          ST_PLATE_DATA, {"CONTROL LINE: " + int_text(p.NELEM) + " ELEMENTS EXCEED THE LIMIT OF " +
                              int_text(MAX_PLATE_ELEMENTS)});
    // Step 3: the time line.
    in.record("TIME LINE", p.DT, p.TINI, p.TEND, p.DTMIN, p.MAXITER, p.TOL);
    // Every step makes at most MAXITER + 1 iterations with no cancel poll
    // between them: the limit lies in 1 to MAX_PLATE_ITERATIONS.
    if (p.MAXITER < 1 || p.MAXITER > MAX_PLATE_ITERATIONS)
      in.fail(ST_PLATE_DATA, "THE ITERATION LIMIT MUST LIE IN 1 TO " + int_text(MAX_PLATE_ITERATIONS),
              int_text(p.MAXITER));
  } catch (const input_error& e) {
    return plate_read_error(e);
  }
  // A time line that could never end is refused before anything is built.
  if (const int st = check_plate_time(); st != ST_OK) return st;
  // Step 4: the sizes that are never read.
  fix_plate_sizes();
  return ST_OK;
}

}  // namespace karvo
