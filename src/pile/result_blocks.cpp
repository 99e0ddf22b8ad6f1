// Per-group blocks shared by the pile result writers.
#include "pile/result_blocks.h"

#include <algorithm>
#include <string>
#include <vector>

#include "model/files.h"
#include "pile/pile_records.h"
#include "runctl/channels.h"
#include "runctl/format_items.h"

namespace karvo {

// Filled by position in the order group, global, local, effects. All four fields are plain
// strings, so reordering the struct would swap titles without a compile error.
const data_block_titles CASE_DATA_TITLES = {"* PILE GROUP *", "       * PILE TOP DISP. AND REACT. GLOBAL",
                                            "       * PILE TOP DISP. AND REACT. LOCAL",
                                            "        * EFFECTS FOR LATERALLY LOADED PILE *   "};
const data_block_titles PUSHOVER_DATA_TITLES = {"      * PILE GROUP *", "      * PILE TOP DISP. AND REACT. GLOBAL",
                                                "      * PILE TOP DISP. AND REACT. LOCAL",
                                                "      * EFFECTS FOR LATERALLY LOADED PILE *"};

void pile_data_block(report_text& t, const data_block_titles& titles, int g, const double* G,
                     const double* L, int nvals, int nn, int curve, int kaxdist, int icomb, int ndim,
                     double h, const along_table& R) {
  t.text(titles.group);
  t.integer(6, g);
  t.line("");
  // 5 blanks, the displacements, 5 blanks, the forces, each field followed
  // by 2 blanks, then the stress of the global set.
  auto set = [&](const char* title, const double* v, int tag0) {
    t.line(title);
    t.blanks(5);
    // Slots 1 and 7 start the two parts: nvals = 3 prints slots 1 to 3 and 7 to 9, nvals = 6
    // prints 1 to 12. A larger nvals would run the first part into the forces.
    for (int first : {1, 7}) {
      if (first == 7) t.blanks(5);
      for (int j = first; j < first + nvals; ++j) {
        // The tag goes in before its number, so that a value that cannot be printed is known by
        // its slot when warn_unprintable reads bad().
        t.what(tag0 + j);
        t.real(15, 8, v[j]);
        t.blanks(2);
      }
    }
    // Taken from G under the global tag even on the local line, so a bad stress met on both lines
    // gives one warning.
    t.what(TAG_TOP_G + 13);
    t.real(15, 8, G[13]);
    t.eol();
  };
  set(titles.global, G, TAG_TOP_G);
  set(titles.local, L, TAG_TOP_L);
  t.line(titles.effects);
  WRDIRS(t, nn, curve, kaxdist, icomb, ndim, h, R);
}

void warn_unprintable(int g, const report_text* const* texts, int n) {
  std::vector<int> tags;
  // A linear search keeps the order of first appearance, which a sorted set would lose: tags 3, 8
  // and then 8, 5 give 3, 8, 5.
  for (int i = 0; i < n; ++i)
    for (int tag : texts[i]->bad())
      if (std::find(tags.begin(), tags.end(), tag) == tags.end()) tags.push_back(tag);
  for (int tag : tags) {
    const std::string line = "     ** WARNING **  VALUE NOT A NUMBER, PRINTED AS ASTERISKS: PILE GROUP" +
                             fmt_i(6, g) + ", " + value_tag_name(tag);
    chan_line(LURES, line);
    chan_line(LURUN, line);
  }
}

}  // namespace karvo
