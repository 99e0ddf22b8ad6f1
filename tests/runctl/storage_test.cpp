// Working storage: allocation and release stages, codes and fault injection.
#include <gtest/gtest.h>

#include "model/status.h"
#include "model/storage.h"
#include "runctl/runctl.h"

namespace karvo {
namespace {

int stage_size(int which) {
  int n = 0;
  WORK.stage(which, n);
  return n;
}

// Number of allocated tables of a stage.
int allocated_in(int which) {
  int n = 0, k = 0;
  const work_storage::any_table* t = WORK.stage(which, n);
  for (int i = 0; i < n; ++i) k += t[i].allocated(t[i].table) ? 1 : 0;
  return k;
}

class storage : public ::testing::Test {
 protected:
  void TearDown() override {
    alloc_fault::countdown = 0;
    release_all_storage();
  }
};

TEST_F(storage, AllocateAndReleaseTwice) {
  for (int run = 0; run < 2; ++run) {
    int st = -1;
    ALLOCALL(st);
    ASSERT_EQ(st, ST_OK);
    for (int s = 0; s < 3; ++s) EXPECT_EQ(allocated_in(s), stage_size(s));
    // Zero-filled at the extents of the catalogue, 1-based.
    EXPECT_EQ(WORK.PRES(2501, 207, 29), 0.0);
    EXPECT_EQ(WORK.TBDI3(2501, 10), 0);
    EXPECT_EQ(WORK.DLSET(2500, 201, 2), 0.0);
    WORK.PRES(1, 4, 9) = 12.5;  // the next run must see zeros again
    st = 13;                    // a failed analysis: the release still leaves 0
    FREEALL(st);
    EXPECT_EQ(st, ST_OK);
    for (int s = 0; s < 3; ++s) EXPECT_EQ(allocated_in(s), 0);
  }
}

TEST_F(storage, OneGroupIsContiguous) {
  int st = 0;
  ALLOCALL(st);
  ASSERT_EQ(st, ST_OK);
  EXPECT_EQ(&WORK.PRES(2, 1, 1) - &WORK.PRES(1, 1, 1), 207 * 29);
  EXPECT_EQ(&WORK.PRES(1, 1, 2) - &WORK.PRES(1, 1, 1), 1);
  EXPECT_EQ(&WORK.XNODV(1, 2) - &WORK.XNODV(1, 1), 1);
}

TEST_F(storage, FailureReleasesWhatTheCallTook) {
  const int nres = stage_size(0), npil = stage_size(1), ncrv = stage_size(2);
  // Failing at the first table, at a table of ALLOCPIL, at the last table.
  for (long at : {1L, long(nres + 3), long(nres + npil + ncrv)}) {
    alloc_fault::countdown = at;
    int st = 0;
    ALLOCALL(st);
    EXPECT_EQ(st, ST_NOMEM) << at;
    for (int s = 0; s < 3; ++s) EXPECT_EQ(allocated_in(s), 0) << at;
    // The failure does not poison the next run.
    alloc_fault::countdown = 0;
    ALLOCALL(st);
    EXPECT_EQ(st, ST_OK) << at;
    FREEALL(st);
    EXPECT_EQ(st, ST_OK);
  }
}

TEST_F(storage, StageFailureStopsAtTheFailingTable) {
  alloc_fault::countdown = 3;
  int st = 0;
  ALLOCPIL(st);
  EXPECT_EQ(st, ST_NOMEM);
  EXPECT_EQ(allocated_in(1), 0);
  EXPECT_FALSE(WORK.PFACY.allocated());
}

TEST_F(storage, AlreadyAllocatedGives151AndKeepsTheFirst) {
  int st = 0;
  ALLOCRES(st);
  ASSERT_EQ(st, ST_OK);
  ALLOCRES(st);
  EXPECT_EQ(st, ST_ALREADY_ALLOCATED);
  EXPECT_EQ(allocated_in(0), stage_size(0));  // the tables of the first call stay
}

TEST_F(storage, ReleaseGoesOnPastUnallocatedTables) {
  int st = 0;
  FREEALL(st);
  EXPECT_EQ(st, ST_NOT_ALLOCATED);
  // Only ALLOCRES allocated: FREECRV meets unallocated tables first; the
  // release goes on and returns the ALLOCRES tables anyway.
  ALLOCRES(st);
  ASSERT_EQ(st, ST_OK);
  WORK.STKAX.release();  // one table in the middle already returned
  FREEALL(st);
  EXPECT_EQ(st, ST_NOT_ALLOCATED);
  EXPECT_EQ(allocated_in(0), 0);
  FREERES(st);
  EXPECT_EQ(st, ST_NOT_ALLOCATED);
}

}  // namespace
}  // namespace karvo
