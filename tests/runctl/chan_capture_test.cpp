// Lines kept in memory on a thread (chan_capture): released in a fixed order
// they leave every file exactly as the same writes made directly would, on
// any number of threads.
#include <gtest/gtest.h>

#include <omp.h>

#include <string>
#include <vector>

#include "model/files.h"
#include "runctl/channels.h"
#include "runctl/fieldwriters.h"
#include "runctl/rundir.h"

namespace karvo {
namespace {

class chan_capture_run : public test::run_dir {
 protected:
  void open_all(const std::string& tag) {
    ASSERT_TRUE(chan_open(LURES, tag + ".res", open_kind::keep, true));
    ASSERT_TRUE(chan_open(LURUN, tag + ".run", open_kind::keep));
  }
  std::string files(const std::string& tag) {
    chan_close(LURES);
    chan_close(LURUN);
    return test::read_file(tag + ".res") + "|" + test::read_file(tag + ".run");
  }
};

// Item i's writes: whole lines, a block, a text of lines, field-writer lines,
// and (odd items) a field line left open for the next item to continue.
void item_writes(int i) {
  chan_line(LURES, "item " + std::to_string(i));
  const std::string block[2] = {"  block a", "  block b"};
  chan_block(LURUN, block, 2);
  WRINT(LURES, 5, i);
  WRREAL(LURES, 12, 4, 0.5 * i);
  WREOL(LURES);
  chan_text(LURUN, "text " + std::to_string(i) + "\nsecond\n");
  chan_flush(LURUN);
  if (i % 2 == 1) WRINT(LURES, 4, -i);  // open: the next write continues it
}

TEST_F(chan_capture_run, ReleasedInOrderTheFilesEqualDirectWrites) {
  constexpr int N = 9;
  // A line left open by the caller's thread before the items, and one left by
  // the last item, closed afterwards.
  open_all("direct");
  WRBLNK(LURES, 3);
  for (int i = 1; i <= N; ++i) item_writes(i);
  chan_line(LURES, "end");
  const std::string direct = files("direct");

  for (int nth : {1, 4}) {
    const std::string tag = "kept" + std::to_string(nth);
    open_all(tag);
    WRBLNK(LURES, 3);
    std::vector<chan_capture> kept(N + 1);
#pragma omp parallel for num_threads(nth) schedule(dynamic, 1)
    for (int i = N; i >= 1; --i) {  // computed in reverse: the order comes from the release
      kept[std::size_t(i)].begin();
      item_writes(i);
      kept[std::size_t(i)].end();
    }
    for (int i = 1; i <= N; ++i) {
      EXPECT_FALSE(kept[std::size_t(i)].empty());
      kept[std::size_t(i)].release();
      EXPECT_TRUE(kept[std::size_t(i)].empty());
    }
    chan_line(LURES, "end");
    EXPECT_EQ(files(tag), direct) << nth << " threads";
  }
}

// A dropped item writes nothing; a capture reused after its release keeps
// only the new item; writes after end go to the file again.
TEST_F(chan_capture_run, DiscardedLinesNeverReachTheFile) {
  open_all("d");
  chan_capture k;
  k.begin();
  EXPECT_EQ(chan_capture::active(), &k);
  chan_line(LURES, "dropped");
  k.end();
  EXPECT_EQ(chan_capture::active(), nullptr);
  k.discard();
  EXPECT_TRUE(k.empty());
  k.begin();
  chan_line(LURUN, "kept");
  k.end();
  chan_line(LURES, "direct");
  k.release();
  EXPECT_EQ(files("d"), "direct\n|kept\n");
}

}  // namespace
}  // namespace karvo
