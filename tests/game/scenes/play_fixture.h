#pragma once

#include "core/clock.h"
#include "play_scene_fixture.h"

namespace game {

// The real play scene of the scene tests, with a hand on the frame clock and a wait for a
// condition of the scene.
class PlayFixture : public testing::PlaySceneTest {
 protected:
  PlayFixture() : clock_(dynamic_cast<engine::FixedClock*>(&engine_->clock())) {}

  // Runs frames until `done` holds or `seconds` of game time have passed; true if it held.
  template <class Done>
  bool runUntil(Done done, double seconds) {
    const double until = gameTime() + seconds;
    while (!done()) {
      if (gameTime() > until) return false;
      engine_->runFrame();
    }
    return true;
  }

  double gameTime() const { return engine_->time().gameTime; }

  engine::FixedClock* clock_ = nullptr;
};

}  // namespace game
