// WREQSTF2D: the equivalent stiffnesses of every pile group of the plane
// model after the final pass of a stiffness-estimation level, appended to the
// equivalent stiffness file (open, written by the analysis control around the
// level). Per group, in group order: the axial force and the axial secant
// stiffness at the head, then the increment length and, node by node from
// the head (slot 4) to the tip, the depth below the head and the secant
// lateral soil modulus. Values in internal units. Caller's thread.
#include "group2d/group2d.h"
#include "model/files.h"
#include "model/options.h"
#include "model/prepared.h"
#include "model/storage.h"
#include "runctl/channels.h"
#include "runctl/fieldwriters.h"
#include "runctl/format_items.h"

namespace karvo {

namespace {
constexpr int DIGITS = 8;  // significant digits of every value
}  // namespace

void WREQSTF2D() {
  for (int g = 1; g <= OPT.NPILE; ++g) {
    const int n = PREP.NINC(WORK.IPROP(g)) + 4;
    chan_line(LUEQVS, "* PILE GROUP *" + fmt_i(6, g));
    chan_line(LUEQVS, fmt_x(7) + "* PILE TOP EQUIVALENT STIFFNESSES");
    WRREAL(LUEQVS, 17, DIGITS, WORK.EQSTFT(g, 1));
    WRREAL(LUEQVS, 17, DIGITS, WORK.EQSTFT(g, 2));
    WREOL(LUEQVS);
    chan_line(LUEQVS, fmt_x(7) + "* EQUIVALENT STIFFNESSES ALONG PILE");
    WRBLNK(LUEQVS, 6);
    WRREAL(LUEQVS, 16, DIGITS, WORK.EQSTFT(g, 3));
    WREOL(LUEQVS);
    for (int k = 4; k <= n && k <= MXNOD; ++k) {
      WRBLNK(LUEQVS, 6);
      WRREAL(LUEQVS, 16, DIGITS, WORK.EQSTFN(g, k, 1));
      WRREAL(LUEQVS, 17, DIGITS, WORK.EQSTFN(g, k, 2));
      WREOL(LUEQVS);
    }
  }
}

}  // namespace karvo
