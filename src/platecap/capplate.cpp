// Plate-cap branch: the one door of the group analysis into the plate model
// of the cap, and the plate file list.
#include <optional>
#include <string>

#include "model/casestate.h"
#include "model/files.h"
#include "model/options.h"
#include "model/platedata.h"
#include "model/status.h"
#include "platecap/pileservice.h"
#include "platecap/platecap.h"
#include "runctl/channels.h"
#include "runctl/fieldwriters.h"
#include "runctl/format_items.h"

namespace karvo {

// SLABNAM: the plate file names and the plate file list.
//   fnpdat (out) name of the plate data file
//   fnpkey (out) name of the plate keyword file
// Writes PLATE.PFILES and "kslab.dat". Returns 0, ST_NAME_NUL,
// ST_PLATE_NAMES or ST_PLATE_FILE (message on the runtime file).
int SLABNAM(std::string& fnpdat, std::string& fnpkey) {
  plate_data& p = PLATE;
  if (const int st = plate_file_names(p.PFILES); st != ST_OK) return st;
  fnpdat = p.PFILES.name[PF_DATA];
  fnpkey = p.PFILES.name[PF_KEYWORD];
  return write_plate_list(p.PFILES);
}

// CAPPLATE: the plate-cap branch for the current case or combination.
//   P (in) cap loads at the cap origin (forces along X vertical, Y, Z, then
//     the moments), internal units
// NPLATE 2 generates the plate model (no heading, no plot line, no
// analysis); any other NPLATE greater than 0 writes the two plot-file
// lines and the report heading, the plate file list, and runs the plate
// analysis. Returns 0 or the status of the routine that failed; the run's
// own status word is not touched.
int CAPPLATE(const double (&P)[6]) {
  if (OPT.NPLATE == 2) return PLATEGEN(P);
  // Step 2: the plot file.
  WRLIST(LUPLOT, {list_int(CASEST.KEST)});
  WRLIST(LUPLOT, {list_int(OPT.NPILE), list_int(1), list_int(OPT.IUNITS)});
  // Step 3: the heading of the results and the summary.
  for (int lu : {LURES, LUSUM}) {
    for (int i = 0; i < 3; ++i) chan_line(lu, "");
    chan_line(lu, std::string(17, ' ') + "*****" + std::string(5, ' ') + "COMPUTATION RESULTS" + std::string(5, ' ') +
                      "*****");
    for (int i = 0; i < 4; ++i) chan_line(lu, "");
    chan_line(lu, "     * TABLE I *   COMPUTATION ON INDIVIDUAL PILE");
  }
  // Steps 4 and 5.
  plate_data& p = PLATE;
  if (const int st = SLABNAM(p.FNPDAT, p.FNPKEY); st != ST_OK) {
    plate_report_status(st, false);
    return st;
  }
  // The pile springs call the model's pile solutions, unless another pile
  // solution has been put in their place.
  std::optional<pile_solution_service> piles;
  plate_pile_service* const given = p.PILES;
  if (!given && OPT.NPILE > 0) p.PILES = &piles.emplace();
  const int st = PLATEFE();
  p.PILES = given;
  return st;
}

}  // namespace karvo
