/*
 * Checks ScoreManager's totals and the labels it draws. Coins are paid into AttemptRecord by zone,
 * AddScore then reports a kill with its distance, and running a frame draws the overlay that the
 * tests search by text prefix. AttemptRecord and the overlay are reached through static calls, so
 * statics are reset around each test.
 */
#include "wildlife/ScoreManager.h"

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/engine.h"
#include "core/screen.h"
#include "core/statics.h"
#include "core/time.h"
#include "level/AttemptRecord.h"
#include "ui/overlay.h"

namespace game {
namespace {

class ScoreManagerTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::StaticReset::resetAll(); }
  void TearDown() override { engine::StaticReset::resetAll(); }
  // `engine` must stay declared before `score`, whose initialiser creates its object in it.
  engine::Engine engine;
  ScoreManager* score = engine.createObject("score")->addComponent<ScoreManager>();
};

// The overlay label of this frame whose text starts with `prefix`, or nullptr.
const engine::OverlayLabel* labelStartingWith(std::string_view prefix) {
  // The first match wins, and the pointer refers to a label in the overlay's own list, so look
  // labels up again after running more frames.
  for (const engine::OverlayLabel& label : engine::Overlay::labels()) {
    if (label.text.starts_with(prefix)) return &label;
  }
  return nullptr;
}

// The display shows the one score of a hunt, the attempt's coins, and with each kill the
// coins the killing shot paid.
TEST_F(ScoreManagerTest, ScoreIsTheAttemptsCoinsAndEachKillShowsItsShotsCoins) {
  AttemptRecord::payZone(Zone::Brain);
  AttemptRecord::payZone(Zone::Body);
  // The argument is the distance of the shot, not points: 620 goes to BestDistance, while the 250
  // comes from the two zones just paid.
  score->AddScore(620.0f);
  EXPECT_EQ(score->scorePlus, 250);
  EXPECT_EQ(score->Score, 250);
  // Reopening the zones starts a new shot. The next kill therefore shows 150 for itself, while the
  // score goes on from 250 to 400.
  AttemptRecord::reopenZones();
  AttemptRecord::payZone(Zone::Lungs);
  score->AddScore(30.0f);
  EXPECT_EQ(score->Score, 400);
  EXPECT_EQ(score->scorePlus, 150);
  EXPECT_FLOAT_EQ(score->BestDistance, 620.0f) << "the best distance only grows";
  EXPECT_FLOAT_EQ(score->lastestDistance, 30.0f);
  EXPECT_TRUE(score->showdistance);
  // A callout paid after the kill counts in the score as soon as it is drawn.
  AttemptRecord::payZone(Zone::Heart);
  engine.runFrame();
  const engine::OverlayLabel* total = labelStartingWith("SCORE ");
  ASSERT_NE(total, nullptr);
  EXPECT_EQ(total->text, "SCORE 500");
}

TEST_F(ScoreManagerTest, LatestKillShowsForThreeSecondsOfGameTime) {
  engine::Time::setTimeScale(0.5f);
  // Moves the game clock off zero, so the check of `timeTemp` cannot pass on a value that was
  // never set.
  engine.runFrames(10);
  score->AddScore(620.0f);
  EXPECT_FLOAT_EQ(score->timeTemp, float(engine::Time::time()));
  // At half speed a frame adds 1/120 s of game time: 350 frames give 2.92 s and 370 give 3.08 s,
  // on either side of the three-second limit.
  engine.runFrames(350);  // 5.83 s of real time, 2.92 s of game time
  EXPECT_TRUE(score->showdistance);
  engine.runFrames(20);  // 3.08 s of game time
  EXPECT_FALSE(score->showdistance);
}

TEST_F(ScoreManagerTest, OverlayShowsScoreBestAndTheLatestKillInTheMiddle) {
  engine::Screen::setSize(1280, 720);
  AttemptRecord::payZone(Zone::Lungs);
  score->AddScore(620.5f);
  engine.runFrame();

  const engine::OverlayLabel* total = labelStartingWith("SCORE ");
  ASSERT_NE(total, nullptr);
  EXPECT_EQ(total->text, "SCORE 150");
  EXPECT_EQ(total->style.fontSize, 35);
  EXPECT_EQ(total->style.color, engine::vec4(0, 0, 0, 1));
  EXPECT_LT(total->rect.y, 100.0f) << "top left";
  EXPECT_LT(total->rect.x, 100.0f);

  const engine::OverlayLabel* best = labelStartingWith("BEST ");
  ASSERT_NE(best, nullptr);
  EXPECT_EQ(best->text, "BEST 620.5 M.");
  EXPECT_EQ(best->style.fontSize, 20);
  EXPECT_GT(best->rect.y, total->rect.y) << "below the score";

  const engine::OverlayLabel* latest = labelStartingWith("620.5 M.");
  ASSERT_NE(latest, nullptr);
  EXPECT_EQ(latest->text, "620.5 M.\n+150");
  EXPECT_EQ(latest->style.fontSize, 35);
  // The box is centred on the screen: (1280 - 300) / 2 = 490 and (720 - 100) / 2 = 310.
  EXPECT_EQ(latest->rect, (engine::Rect{490.0f, 310.0f, 300.0f, 100.0f}));

  // At normal speed 200 frames are 3.33 s, so the kill label has expired while the score stays.
  engine.runFrames(200);
  EXPECT_EQ(labelStartingWith("620.5 M."), nullptr);
  EXPECT_NE(labelStartingWith("SCORE "), nullptr);
}

TEST_F(ScoreManagerTest, SkinGivesTheBaseStyleUnderTheScoresOwnSizeAndColour) {
  engine::LabelStyle skin;
  // Size and colour differ from the score's own 35 and black, so the checks show these two being
  // overridden while wrap and alignment come through from the skin.
  skin.fontSize = 12;
  skin.color = {1, 1, 1, 1};
  skin.wrap = false;
  skin.alignment = engine::TextAlignment::UpperRight;
  score->skin = skin;
  engine.runFrame();
  const engine::OverlayLabel* total = labelStartingWith("SCORE ");
  ASSERT_NE(total, nullptr);
  EXPECT_EQ(total->text, "SCORE 0");
  EXPECT_FALSE(total->style.wrap);
  EXPECT_EQ(total->style.alignment, engine::TextAlignment::UpperRight);
  EXPECT_EQ(total->style.fontSize, 35);
  EXPECT_EQ(total->style.color, engine::vec4(0, 0, 0, 1));
}

}  // namespace
}  // namespace game
