// Data checks of the plate model: the control values before the mesh is read,
// and the mesh, materials and restraints after the whole file is read, with
// the front width of the frontal solver.
#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "model/options.h"
#include "model/platedata.h"
#include "model/status.h"
#include "platecap/plate_msgs.h"
#include "platecap/platecap.h"
#include "runctl/channels.h"
#include "runctl/format_items.h"
#include "runctl/freeformat.h"

namespace karvo {

namespace {

constexpr int MINFRT = 60;                // smallest front size of the solver
constexpr int ERR_PILE_POINTS = 25;       // more pile points than pile groups
constexpr int ERR_NO_MATERIAL = 26;       // material numbers that got no record
constexpr double TOLORIGIN = 1.0E-30;     // |x| + |y| of a node at the origin

// The data lines that remain unread in the plate data file, after a check
// has rejected the data.
void list_remaining_data() {
  chan_line(LUPLST, "");
  chan_line(LUPLST, "");
  chan_line(LUPLST, " NOW FOLLOWING A LISTING OF POST-DISASTER DATA CARDS");
  chan_line(LUPLST, "");
  std::string line;
  while (chan_getline(LUPDAT, line)) chan_line(LUPLST, fmt_x(5) + fmt_a(line, 80));
}

}  // namespace

// CHECK1: the control values, tested all before any message.
// Reads the control values of PLATE and OPT.NPILE; sets NERROR(1 to 26) to
// 0 and to 1 for every failed test. Each failed test writes two empty lines
// and " *** DIAGNOSIS BY CHECK1, ERROR" with its number to the plate progress
// file, the plate listing file and the standard error stream. Tests 4, 5, 7,
// 9, 11 and 12 concern the fixed sizes and always pass. Test 6 admits only
// the node counts that have shape functions: 4, 8 and 9 (any other count
// would stop the first element as an element without area). Test 25 refuses more
// pile points than pile groups while the pile springs are on (pile point k
// is the head of pile group k). Returns 0, or ST_PLATE_CHECK after the
// listing of the unread data lines.
int CHECK1() {
  plate_data& p = PLATE;
  p.NERROR.zero();
  auto test = [&](int err, bool failed) { p.NERROR(err) = failed ? 1 : 0; };
  test(1, p.NPOIN < 1);
  test(2, static_cast<long long>(p.NELEM) * p.NNODE < p.NPOIN);
  test(3, p.NVFIX < 0 || p.NVFIX > p.NPOIN);
  test(4, p.NCASE < 1);
  test(5, p.NTYPE < 0 || p.NTYPE > 2);
  test(6, p.NNODE != 4 && p.NNODE != 8 && p.NNODE != 9);
  test(7, p.NDOFN < 2 || p.NDOFN > 6);
  test(8, p.NMATS < 1 || p.NMATS > p.NELEM);
  test(9, p.NPROP < 3 || p.NPROP > 5);
  test(10, p.NGAUS < 1 || p.NGAUS > 3);
  test(11, p.NDIME < 1 || p.NDIME > 3);
  test(12, p.NSTRE < 2 || p.NSTRE > 8);
  test(ERR_PILE_POINTS, p.KPILE > 0 && p.NCTSTI > OPT.NPILE);
  bool any = false;
  for (int err = 1; err <= NCHECK; ++err) {
    if (p.NERROR(err) == 0) continue;
    any = true;
    const std::string diag = " *** DIAGNOSIS BY CHECK1, ERROR" + fmt_i(3, err);
    std::string why;
    if (err == ERR_PILE_POINTS)
      why = "     MORE PILE POINTS (" + int_text(p.NCTSTI) + ") THAN PILE GROUPS (" +
            int_text(OPT.NPILE) + ")";
    for (int lu : {LUPLOG, LUPLST}) {
      chan_line(lu, "");
      chan_line(lu, "");
      chan_line(lu, diag);
      if (!why.empty()) chan_line(lu, why);
    }
    plate_stderr_line("");
    plate_stderr_line("");
    plate_stderr_line(diag);
    if (!why.empty()) plate_stderr_line(why);
  }
  if (!any) return ST_OK;
  list_remaining_data();
  return ST_PLATE_CHECK;
}

// CHECK2: the mesh, the element materials and the restraints.
// Reads NPOIN, NELEM, NNODE, NMATS, NVFIX, NDOFN, NDIME, NPROP, XPOIN, IVFIX,
// KVFIX, IELNOD, IELMAT, VMATS; writes NERROR(13 to 24 and 26) (occurrence
// counts) and MAXFRT (60, or the largest front plus 1 when that exceeds 60).
// Error 26 counts the material numbers 1 to NMATS that got no record: the
// input clears VMATS and refuses a modulus that is not positive, so a
// modulus of 0 marks a material without values, which a material number
// given twice leaves behind. The front is measured in the order in which
// the frontal solver will add the elements, which is chosen here
// (choose_front_order, into front_order). Messages in the plate listing
// file: the nodes that no element uses, the largest front, the numbered
// diagnostics (error 26 with the first such material). Returns 0 with
// IELNOD unchanged, or ST_PLATE_CHECK after the listing of the unread data
// lines.
int CHECK2() {
  plate_data& p = PLATE;
  const int npoin = std::max(p.NPOIN, 0), nelem = std::max(p.NELEM, 0), nnode = p.NNODE;
  auto node_at = [&](int e, int a) { return p.IELNOD((e - 1) * nnode + a); };
  // Step 1.
  p.MAXFRT = MINFRT;
  for (int err = 13; err <= 24; ++err) p.NERROR(err) = 0;
  p.NERROR(ERR_NO_MATERIAL) = 0;
  // Step 2, error 13: pairs of nodes at exactly the same place (sorted, so
  // that a group of m coincident nodes counts m (m - 1) / 2 pairs).
  {
    std::vector<int> order(static_cast<std::size_t>(npoin));
    for (int i = 0; i < npoin; ++i) order[static_cast<std::size_t>(i)] = i + 1;
    auto xy = [&](int n, int d) { return p.NDIME >= d ? p.XPOIN(p.NDIME * (n - 1) + d) : 0.0; };
    std::sort(order.begin(), order.end(), [&xy](int a, int b) {
      return xy(a, 1) < xy(b, 1) || (xy(a, 1) == xy(b, 1) && xy(a, 2) < xy(b, 2));
    });
    for (std::size_t i = 0; i < order.size();) {
      std::size_t j = i + 1;
      while (j < order.size() && xy(order[j], 1) == xy(order[i], 1) && xy(order[j], 2) == xy(order[i], 2)) ++j;
      const long long m = static_cast<long long>(j - i);
      p.NERROR(13) += static_cast<int>(std::min<long long>(m * (m - 1) / 2, 1000000000LL));
      i = j;
    }
  }
  // Step 3: errors 14, 15, 16.
  for (int e = 1; e <= nelem; ++e) {
    if (p.IELMAT(e) < 1 || p.IELMAT(e) > p.NMATS) ++p.NERROR(14);
    for (int a = 1; a <= nnode; ++a) {
      const int n = node_at(e, a);
      if (n == 0) ++p.NERROR(15);
      else if (n < 0 || n > npoin) ++p.NERROR(16);
    }
  }
  // Step 4: repeats within an element (error 17) and unused nodes (errors
  // 18 to 20).
  std::map<int, int> restrained;  // times each node is named among the restrained nodes
  for (int k = 1; k <= p.NVFIX; ++k) ++restrained[p.IVFIX(k)];
  std::vector<int> first(static_cast<std::size_t>(npoin) + 1, 0);
  for (int e = 1; e <= nelem; ++e)
    for (int a = 1; a <= nnode; ++a) {
      const int n = node_at(e, a);
      if (n < 1 || n > npoin) continue;
      bool repeated = false;
      for (int b = 1; b < a && !repeated; ++b) repeated = node_at(e, b) == n;
      if (repeated) ++p.NERROR(17);
      if (first[static_cast<std::size_t>(n)] == 0) first[static_cast<std::size_t>(n)] = e;
    }
  for (int i = 1; i <= npoin; ++i) {
    if (first[static_cast<std::size_t>(i)] != 0) continue;
    chan_line(LUPLST, "");
    chan_line(LUPLST, " CHECK WHY NODE" + fmt_i(4, i) + " NEVER APPEARS");
    ++p.NERROR(18);
    if (std::fabs(p.XPOIN(2 * i - 1)) + std::fabs(p.XPOIN(2 * i)) > TOLORIGIN) ++p.NERROR(19);
    if (const auto r = restrained.find(i); r != restrained.end()) p.NERROR(20) += r->second;
  }
  // Step 5: the largest front, in the solver's order.
  const int largest = choose_front_order();
  chan_line(LUPLST, "");
  chan_line(LUPLST, "");
  chan_line(LUPLST, " MAXIMUM FRONTWIDTH ENCOUNTERED =" + fmt_i(5, largest));
  if (largest > MINFRT) p.MAXFRT = largest + 1;
  // Step 6: the restraints, errors 22 to 24.
  for (int k = 1; k <= p.NVFIX; ++k) {
    if (p.IVFIX(k) < 1 || p.IVFIX(k) > npoin) ++p.NERROR(22);
    bool any_code = false;
    for (int d = 1; d <= p.NDOFN; ++d) any_code = any_code || p.KVFIX((k - 1) * p.NDOFN + d) > 0;
    if (!any_code) ++p.NERROR(23);
  }
  for (const auto& [node, times] : restrained)
    p.NERROR(24) += static_cast<int>(std::min(static_cast<long long>(times) * (times - 1) / 2, 1000000000LL));
  // Error 26: materials without a record.
  int no_values = 0;  // the first of them
  for (int m = 1; m <= p.NMATS; ++m)
    if (p.VMATS(p.NPROP * (m - 1) + 1) == 0.0) {
      ++p.NERROR(ERR_NO_MATERIAL);
      if (no_values == 0) no_values = m;
    }
  // Step 7: the diagnostics (error 21 is never raised: the front size
  // always makes room for the largest front).
  bool any = false;
  for (int err = 13; err <= NCHECK; ++err) {
    if (err == ERR_PILE_POINTS || p.NERROR(err) == 0) continue;
    any = true;
    chan_line(LUPLST, "");
    chan_line(LUPLST, "");
    chan_line(LUPLST, " *** DIAGNOSIS BY CHECK2, ERROR" + fmt_i(3, err) + fmt_x(6) + " ASSOCIATED NUMBER" +
                          fmt_i(5, p.NERROR(err)));
    if (err == ERR_NO_MATERIAL)
      chan_line(LUPLST, "     MATERIAL " + int_text(no_values) + " HAS NO RECORD: GIVE EACH MATERIAL NUMBER 1 TO " +
                            int_text(p.NMATS) + " ONCE");
  }
  // Step 8.
  if (!any) return ST_OK;
  list_remaining_data();
  return ST_PLATE_CHECK;
}

}  // namespace karvo
