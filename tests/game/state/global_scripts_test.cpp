#include "state/Global_Scripts.h"

#include <gtest/gtest.h>

#include "core/statics.h"

namespace game {
namespace {

TEST(Global_ScriptsTest, ResetRestoresTheProcessStartValues) {
  Global_Scripts::CurrLevelIndex = 17;
  Global_Scripts::LastPlayed = 30;
  Global_Scripts::GameStarted = true;
  Global_Scripts::timeOver = true;
  engine::StaticReset::resetAll();
  // Level 2, not 0, is what the play scene plays when started without the menu.
  EXPECT_EQ(Global_Scripts::CurrLevelIndex, 2);
  EXPECT_EQ(Global_Scripts::LastPlayed, -1);
  EXPECT_FALSE(Global_Scripts::GameStarted);
  EXPECT_FALSE(Global_Scripts::timeOver);
}

}  // namespace
}  // namespace game
