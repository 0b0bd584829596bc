#pragma once

#include <cstdint>
#include <optional>

#include "core/component.h"
#include "ui/overlay_label.h"

namespace game {

// Class representing the optional score display of a level. Its job is to add up the score
// of each kill, weighted by the shot's distance, to keep the best distance, and to draw both
// over the screen, with the latest kill's distance and points in the middle for 3 s of game
// time.
class ScoreManager final : public engine::Behaviour {
  ENGINE_COMPONENT(ScoreManager)

  // Seconds of game time the latest kill stays in the middle of the screen.
  static constexpr double kShowSeconds = 3.0;

  // Optional base style of the labels (font size and black colour are set over it).
  std::optional<engine::LabelStyle> skin;
  std::int32_t Score = 0;
  float BestDistance = 0.0f;
  float lastestDistance = 0.0f;
  // Game time of the latest kill.
  float timeTemp = 0.0f;
  // The latest kill is shown in the middle of the screen.
  bool showdistance = false;
  // Points of the latest kill.
  std::int32_t scorePlus = 0;

  // Adds a kill's `score` shot from `distance` metres: farther shots pay more.
  void AddScore(std::int32_t score, float distance);

 protected:
  void update() override;
  void onOverlay() override;
};

}  // namespace game
