// Envelope start of a case: the along-pile and pile-top envelopes of the
// groups 1..NPILE are zeroed, on any number of threads, and nothing beyond
// the last group is touched.
#include <gtest/gtest.h>

#include "group3d/group3d.h"
#include "model/capresults.h"
#include "model/casestate.h"
#include "prep_fixture.h"

namespace karvo {
namespace {

class Envini : public test::prep_test {};

TEST_F(Envini, ZeroesTheEnvelopesOfTheGroupsOnly) {
  constexpr int n = 5;
  for (int nth : {1, 4}) {
    OPT.NPILE = n;
    CASEST.NTHREQ = nth;
    for (int g = 1; g <= n + 1; ++g) {
      for (int j = 1; j <= 13; ++j)
        WORK.PTOPLN(g, j) = WORK.PTOPGN(g, j) = WORK.PTOPLX(g, j) = WORK.PTOPGX(g, j) = 7.0;
      for (int s = 1; s <= MXNOD; ++s)
        for (int q = 1; q <= NRESQ; ++q) WORK.PRESMN(g, s, q) = WORK.PRESMX(g, s, q) = 7.0;
    }
    ENVINI();
    int left = 0;
    for (int g = 1; g <= n; ++g) {
      for (int j = 1; j <= 13; ++j)
        left += (WORK.PTOPLN(g, j) != 0.0) + (WORK.PTOPGN(g, j) != 0.0) + (WORK.PTOPLX(g, j) != 0.0) +
                (WORK.PTOPGX(g, j) != 0.0);
      for (int s = 1; s <= MXNOD; ++s)
        for (int q = 1; q <= NRESQ; ++q) left += (WORK.PRESMN(g, s, q) != 0.0) + (WORK.PRESMX(g, s, q) != 0.0);
    }
    EXPECT_EQ(left, 0) << nth << " threads";
    EXPECT_EQ(WORK.PRESMN(n + 1, 1, 1), 7.0);
    EXPECT_EQ(WORK.PRESMX(n + 1, 1, 1), 7.0);
    EXPECT_EQ(WORK.PTOPGX(n + 1, 1), 7.0);
  }
}

}  // namespace
}  // namespace karvo
