// Soil movement at the nodes from the projected profile.
#include <gtest/gtest.h>

#include "model/input.h"
#include "model/prepared.h"
#include "model/storage.h"
#include "soil/soil.h"
#include "soil/soil_fixture.h"

namespace karvo {
namespace {

class SoilMovement : public ::testing::Test {
 protected:
  void SetUp() override {
    test::soil_setup();
    const test::layer_spec L[] = {{0, 600, 1, 5, 5, 0.03, 0.03, 0, 0, 0.01, 0.01, 0, 0, 0.5, 0.5}};
    test::set_profile(L, 1);
    test::set_pile(1, 1, 0.0, 60.0, 11, 60.0, 24.0);  // ground at node 2 (x = 60)
  }
  void TearDown() override { test::soil_teardown(); }
  void profile(std::initializer_list<double> dep, std::initializer_list<double> my) {
    INPUT.NSMPT = int(dep.size());
    int k = 1;
    for (double d : dep) WORK.SMGDEP(1, k++) = d;
    k = 1;
    for (double m : my) {
      WORK.SMGMVY(1, k) = m;
      WORK.SMGMVZ(1, k++) = 2 * m;
    }
  }
};

TEST_F(SoilMovement, InterpolatedBetweenProfilePoints) {
  profile({60, 60, 180, 300}, {4, 2, 6, 0});
  double v[11], w[11];
  for (double& x : v) x = -1;
  SMPRFY(1, node_view{v, 11});
  SMPRFZ(1, node_view{w, 11});
  const double expect[11] = {0, 3, 4, 6, 3, 0, 0, 0, 0, 0, 0};
  // node 1 above the ground: 0; node 2 at the doubled first depth: mean of 4
  // and 2; node 6 at the last depth: its value; below the last point: 0.
  for (int i = 0; i < 11; ++i) {
    EXPECT_DOUBLE_EQ(v[i], expect[i]) << i + 1;
    EXPECT_DOUBLE_EQ(w[i], 2 * expect[i]) << i + 1;
  }
}

TEST_F(SoilMovement, OnePointProfile) {
  profile({180}, {5});
  double v[11];
  SMPRFY(1, node_view{v, 11});
  for (int i = 0; i < 11; ++i) EXPECT_DOUBLE_EQ(v[i], i == 3 ? 5.0 : 0.0) << i + 1;
}

// A node array shorter than the pile's nodes is filled to its end and never
// past it.
TEST_F(SoilMovement, ShortNodeArrayIsNeverWrittenPastItsEnd) {
  profile({60, 300}, {4, 0});
  double v[11];
  for (double& x : v) x = -1;
  SMPRFY(1, node_view{v, 6});
  const double expect[6] = {0, 4, 3, 2, 1, 0};
  for (int i = 0; i < 6; ++i) EXPECT_DOUBLE_EQ(v[i], expect[i]) << i + 1;
  for (int i = 6; i < 11; ++i) EXPECT_EQ(v[i], -1.0) << i + 1;
}

}  // namespace
}  // namespace karvo
