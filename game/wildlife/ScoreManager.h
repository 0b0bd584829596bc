#pragma once

#include <cstdint>
#include <optional>

#include "core/component.h"
#include "ui/overlay_label.h"

namespace game {

// Class representing the optional score display of a level. Its job is to draw the
// attempt's score (its coins, kept by AttemptRecord, the same number the interface shows and
// the win pays) with the best kill distance over the screen, and the latest kill's distance
// and the coins of its shot in the middle for 3 s of game time.
class ScoreManager final : public engine::Behaviour {
  ENGINE_COMPONENT(ScoreManager)

  // Seconds of game time the latest kill stays in the middle of the screen.
  static constexpr double kShowSeconds = 3.0;

  // Optional base style of the labels (font size and black colour are set over it).
  std::optional<engine::LabelStyle> skin;
  // The attempt's coins as last drawn.
  std::int32_t Score = 0;
  float BestDistance = 0.0f;
  float lastestDistance = 0.0f;
  // Game time of the latest kill.
  float timeTemp = 0.0f;
  // The latest kill is shown in the middle of the screen.
  bool showdistance = false;
  // Coins the latest kill's shot paid.
  std::int32_t scorePlus = 0;

  // Shows a kill shot from `distance` metres with the coins its shot paid.
  void AddScore(float distance);

 protected:
  void update() override;
  void onOverlay() override;
};

}  // namespace game
