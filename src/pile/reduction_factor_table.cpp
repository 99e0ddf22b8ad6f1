// Table of the reduction factors for closely spaced piles that the last
// cap iteration applied, written before the cap table of a case by both
// model dimensions.
#include <string>

#include "model/files.h"
#include "model/options.h"
#include "model/storage.h"
#include "pile/group_reports.h"
#include "runctl/channels.h"
#include "runctl/fieldwriters.h"
#include "runctl/format_items.h"

namespace karvo {

void reduction_factor_table(int ndim) {
  // Heading on the results and summary files: the spatial model combines the
  // two lateral directions, and says by what movement the factors were
  // oriented (the cap's own, or the predefined one).
  const std::string title = fmt_x(7) + "REDUCTION FACTORS FOR CLOSELY-SPACED PILE" + " " +
                            (ndim == 3 ? "GROUPS, COMBINED Y AND Z DIRECTIONS" : "GROUPS");
  const bool predefined = OPT.KREDF == 3 || OPT.KREDF == 4;
  for (int lu : {LURES, LUSUM}) {
    chan_line(lu, "");
    chan_line(lu, title);
    if (predefined) {
      chan_line(lu, fmt_x(7) + "USING A PREDEFINED MOVEMENT" + fmt_x(7) + fmt_x(33));
    } else {
      chan_line(lu, fmt_x(7) + "ESTIMATED USING MOVEMENT IN" + " " + "THE DIRECTION OF PILE CAP DISPLACEMENTS");
      chan_line(lu, fmt_x(7) + fmt_x(33));
    }
    chan_line(lu, fmt_x(7) + "     GROUP NO     P-FACTOR     Y-FACTOR        ");
    chan_line(lu, "");
  }
  chan_line(LUDATA, fmt_x(7) + "*REDUCTION FACTORS FOR CLOSELY-SPACED PILE*");

  // One row per pile group: the p- and y-multipliers the p-y curves use.
  for (int g = 1; g <= OPT.NPILE; ++g) {
    for (int lu : {LURES, LUSUM}) {
      WRBLNK(lu, 12);
      WRINT(lu, 5, g);
      WRBLNK(lu, 5);
      WRREAL(lu, 12, 4, WORK.PFACY(g));
      WRBLNK(lu, 1);
      WRREAL(lu, 12, 4, WORK.YFACY(g));
      WREOL(lu);
    }
    WRINT(LUDATA, 10, g);
    WRBLNK(LUDATA, 4);
    WRREAL(LUDATA, 18, 8, WORK.PFACY(g));
    WRBLNK(LUDATA, 4);
    WRREAL(LUDATA, 18, 8, WORK.YFACY(g));
    WREOL(LUDATA);
  }
}

}  // namespace karvo
