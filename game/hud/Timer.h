#pragma once

#include <cstdint>

#include <string>

#include "core/component.h"
#include "core/game_object.h"
#include "core/ref.h"
#include "ui/text.h"

namespace game {

// Class representing the countdown of the play scene. Its job is to run the level's time
// down on game time while the level is being played, show it as minutes and two-digit seconds, turn
// the read-out red in the last ten seconds and fail the level once when the time is up.
// The scene builder sets the level's time limit in `timeLimit`; the countdown starts from it
// when the timer is created.
class Timer final : public engine::Behaviour {
  ENGINE_COMPONENT(Timer)

  // The live timer; set when it is created.
  static inline engine::Ref<Timer> timemanager;

  // The level's time limit in seconds, set by the scene builder; 300 for a level without one.
  float timeLimit = 300.0f;
  // Remaining time in seconds of game time; `timeLimit` once the timer is created.
  float time = 300.0f;
  // The read-out.
  engine::Ref<engine::Text> timerText;
  // The time-up notice, shown when the time runs out.
  engine::Ref<engine::GameObject> Timeup;
  // The two parts of the last read-out.
  std::string minutes;
  std::string seconds;

 protected:
  void onCreate() override;
  void update() override;

 private:
  // Writes `left` seconds to the read-out as minutes and two-digit seconds.
  void showTime(float left);
  // The whole seconds last written.
  std::int64_t shownWhole_ = -1;
};

}  // namespace game
