// Head connection of the condensed pile-head stiffness, and the diagnostic
// block and warnings of one pile-head computation (see head_condensation.h
// and stiffness_estimation.h).
#include <string>

#include "control/stiffness_estimation.h"
#include "model/files.h"
#include "model/prepared.h"
#include "model/storage.h"
#include "runctl/channels.h"
#include "runctl/fieldwriters.h"
#include "runctl/format_items.h"

namespace karvo {

namespace {

// Connection codes of a pile head about a lateral axis.
constexpr int CON_PINNED = 1;
constexpr int CON_ELASTIC = 3;

// Row and column r of the nd x nd matrix K set to zero.
void clear_row_column(double* K, int nd, int r) {
  for (int m = 1; m <= nd; ++m) K[cm_at(r, m, nd)] = K[cm_at(m, r, nd)] = 0.0;
}

}  // namespace

void head_connection(double* Kr, int nd, int lat, int rot, int code, double sp,
                     head_trouble& trouble) {
  auto k = [Kr, nd](int i, int j) -> double& { return Kr[cm_at(i, j, nd)]; };
  const bool pinned = code == CON_PINNED || (code == CON_ELASTIC && sp == 0.0);
  if (pinned) {
    // Release of the rotation: the head moment is zero.
    const double d = k(rot, rot);
    if (d == 0.0) {
      ++trouble.zero_release;
    } else {
      for (int j = 1; j <= nd; ++j)
        for (int i = 1; i <= nd; ++i)
          if (i != rot && j != rot) k(i, j) -= k(i, rot) * k(rot, j) / d;
    }
    clear_row_column(Kr, nd, rot);
  } else if (code == CON_ELASTIC) {
    // Rotational spring sp in series with the head.
    const double f = 1.0 + k(rot, rot) / sp;
    if (f == 0.0) {
      ++trouble.zero_release;
      clear_row_column(Kr, nd, rot);
      return;
    }
    k(lat, lat) -= k(lat, rot) * k(rot, lat) / (f * sp);
    k(lat, rot) /= f;
    k(rot, lat) /= f;
    k(rot, rot) /= f;
  }
}

void head_diag_block(int g, bool space) {
  const int p = WORK.IPROP(g);
  const int nn = PREP.NINC(p) + 1;
  chan_line(LUDIAG, "     PILE=" + fmt_i(5, g) + "     NNODES=" + fmt_i(5, nn));
  if (space) WRLIST(LUDIAG, {list_real(WORK.STKAX(g)), list_real(WORK.STKTOR(g))});
  else WRLIST(LUDIAG, {list_real(WORK.STKAX(g))});
  for (int n = 1; n <= nn && n <= MXNOD; ++n) WRLIST(LUDIAG, {list_real(WORK.STKNOD(g, n))});
}

void head_trouble_warnings(int g, const head_trouble& trouble) {
  const std::string who = "     ** WARNING **  PILE GROUP" + fmt_i(5, g) + ": ";
  auto warn = [](const std::string& text) {
    const std::string lines[] = {"", text};
    chan_block(LURES, lines, 2);
    chan_block(LURUN, lines, 2);
  };
  if (trouble.zero_pivots > 0)
    warn(who + std::to_string(trouble.zero_pivots) +
         " ZERO PIVOTS IN THE PILE-HEAD STIFFNESS; THOSE DEGREES OF FREEDOM CARRY NO STIFFNESS");
  if (trouble.zero_release > 0)
    warn(who + "NO ROTATIONAL STIFFNESS AT THE HEAD RELEASE; THE HEAD ROTATION CARRIES NO "
               "STIFFNESS");
}

}  // namespace karvo
