/*
 * Pins how a level index splits into mode and layout, when mode 2 opens and how analytics numbers
 * levels, with values at the edges of the ranges.
 */
#include "state/LevelIndex.h"

#include <optional>
#include <vector>

#include <gtest/gtest.h>

namespace game {
namespace {

TEST(LevelIndexTest, ModesAndLayoutsOfTheLevelIndices) {
  struct Case {
    int index;
    int mode;
    std::optional<int> layout;
  };
  // Both modes share the layouts: 27 - 20 gives layout 7, the same as index 7 in mode 1.
  const std::vector<Case> cases = {
      {0, 1, 0},
      {7, 1, 7},
      {19, 1, 19},
      {20, 2, 0},
      {27, 2, 7},
      {39, 2, 19},
      {40, 0, std::nullopt},
      {41, 0, std::nullopt},
      {-1, 0, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LevelIndex::mode(c.index), c.mode) << c.index;
    EXPECT_EQ(LevelIndex::layout(c.index), c.layout) << c.index;
    // Mode 0 marks an index outside 0 to 39, so validity needs no column.
    EXPECT_EQ(LevelIndex::isValid(c.index), c.mode != 0) << c.index;
  }
}

TEST(LevelIndexTest, ModeTwoOpensOnceUnlockedReachesTwenty) {
  EXPECT_FALSE(LevelIndex::isModeTwoOpen(0));
  EXPECT_FALSE(LevelIndex::isModeTwoOpen(19));
  EXPECT_TRUE(LevelIndex::isModeTwoOpen(20));
  EXPECT_TRUE(LevelIndex::isModeTwoOpen(39));
}

TEST(LevelIndexTest, AnalyticsCountLevelsFromOne) {
  EXPECT_EQ(LevelIndex::analyticsNumber(0), 1);
  EXPECT_EQ(LevelIndex::analyticsNumber(2), 3);
  EXPECT_EQ(LevelIndex::analyticsNumber(39), 40);
}

}  // namespace
}  // namespace game
