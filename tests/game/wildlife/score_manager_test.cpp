#include "wildlife/ScoreManager.h"

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/engine.h"
#include "core/statics.h"
#include "core/time.h"
#include "services/screen.h"
#include "ui/overlay.h"

namespace game {
namespace {

class ScoreManagerTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::StaticReset::resetAll(); }
  void TearDown() override { engine::StaticReset::resetAll(); }
  engine::Engine engine;
  ScoreManager* score = engine.createObject("score")->addComponent<ScoreManager>();
};

// The overlay label of this frame whose text starts with `prefix`, or nullptr.
const engine::OverlayLabel* labelStartingWith(std::string_view prefix) {
  for (const engine::OverlayLabel& label : engine::Overlay::labels()) {
    if (label.text.starts_with(prefix)) return &label;
  }
  return nullptr;
}

TEST_F(ScoreManagerTest, DistanceMultipliesAndEveryTenMetresAddsTheScoreAgain) {
  struct Case {
    std::int32_t score;
    float distance;
    std::int32_t plus;
  };
  const std::vector<Case> cases = {
      {10, 620.0f, 1260},    // m = 2: 10 x 2 x 63
      {10, 1500.0f, 7550},   // 1500 is not above 1500: m = 5, x 151
      {10, 1500.5f, 15100},  // m = 10
      {10, 1000.0f, 2020},   // m = 2
      {10, 1000.5f, 5050},   // m = 5
      {10, 500.0f, 510},     // m = 1
      {10, 500.5f, 1020},    // m = 2
      {50, 0.0f, 50},        // vital hit close by
      {10, 9.99f, 10},       // under ten metres: no extra
      {10, 10.0f, 20},
  };
  for (const Case& c : cases) {
    ScoreManager fresh;
    fresh.AddScore(c.score, c.distance);
    EXPECT_EQ(fresh.scorePlus, c.plus) << c.distance;
    EXPECT_EQ(fresh.Score, c.plus) << c.distance;
    EXPECT_FLOAT_EQ(fresh.lastestDistance, c.distance);
    EXPECT_TRUE(fresh.showdistance);
  }
}

TEST_F(ScoreManagerTest, ScoresAddUpAndTheBestDistanceOnlyGrows) {
  score->AddScore(10, 620.0f);
  score->AddScore(10, 30.0f);
  EXPECT_EQ(score->Score, 1260 + 40);
  EXPECT_EQ(score->scorePlus, 40);
  EXPECT_FLOAT_EQ(score->BestDistance, 620.0f);
  EXPECT_FLOAT_EQ(score->lastestDistance, 30.0f);
}

TEST_F(ScoreManagerTest, LatestKillShowsForThreeSecondsOfGameTime) {
  engine::Time::setTimeScale(0.5f);
  engine.runFrames(10);
  score->AddScore(10, 620.0f);
  EXPECT_FLOAT_EQ(score->timeTemp, float(engine::Time::time()));
  engine.runFrames(350);  // 5.83 s of real time, 2.92 s of game time
  EXPECT_TRUE(score->showdistance);
  engine.runFrames(20);  // 3.08 s of game time
  EXPECT_FALSE(score->showdistance);
}

TEST_F(ScoreManagerTest, OverlayShowsScoreBestAndTheLatestKillInTheMiddle) {
  engine::Screen::setSize(1280, 720);
  score->AddScore(10, 620.5f);
  engine.runFrame();

  const engine::OverlayLabel* total = labelStartingWith("SCORE ");
  ASSERT_NE(total, nullptr);
  EXPECT_EQ(total->text, "SCORE 1260");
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
  EXPECT_EQ(latest->text, "620.5 M.\n+1260");
  EXPECT_EQ(latest->style.fontSize, 35);
  EXPECT_EQ(latest->rect, (engine::Rect{490.0f, 310.0f, 300.0f, 100.0f}));

  engine.runFrames(200);
  EXPECT_EQ(labelStartingWith("620.5 M."), nullptr);
  EXPECT_NE(labelStartingWith("SCORE "), nullptr);
}

TEST_F(ScoreManagerTest, SkinGivesTheBaseStyleUnderTheScoresOwnSizeAndColour) {
  engine::LabelStyle skin;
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
