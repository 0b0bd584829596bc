/*
 * Checks how the rifle's frame update treats the global time scale: when it restores normal speed,
 * and how its sound pitch follows slow motion. Each row uses a fresh RifleRig, sets the scale and
 * runs one frame before reading the result.
 */
#include <vector>

#include "rifle_fixture.h"

namespace game::testing {
namespace {

struct RestoreCase {
  const char* name;
  bool played;
  float scale;
  bool bulletInFlight;
  float scaleAfter;
};

TEST(RifleTime, RestoresNormalSpeedOnlyWhileTheLevelIsPlayedAndNoBulletFlies) {
  const std::vector<RestoreCase> cases = {
      {"slowed during play", true, 0.2f, false, 1.0f},
      {"briefing", false, 0.5f, false, 0.5f},
      {"pause or success panel", false, 0.001f, false, 0.001f},
      {"failure panel", false, 0.0001f, false, 0.0001f},
      {"a bullet in flight", true, 0.2f, true, 0.2f},
  };
  for (const RestoreCase& row : cases) {
    SCOPED_TRACE(row.name);
    RifleRig rig;
    rig.engine.runFrames(2);
    if (row.bulletInFlight) {
      ASSERT_TRUE(rig.fire());
    }
    Global_Scripts::GameStarted = row.played;
    engine::Time::setTimeScale(row.scale);
    // The fixed step is scaled along with time, 0.2 × 0.02 = 0.004, so the check below shows that
    // both values are restored.
    engine::Time::setFixedDeltaTime(row.scale * 0.02f);
    rig.engine.runFrame();
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), row.scaleAfter);
    if (row.scaleAfter == 1.0f) {
      EXPECT_FLOAT_EQ(engine::Time::fixedDeltaTime(), 0.02f);
    }
  }
}

TEST(RifleTime, SoundsFollowTheTimeScaleButNotBelowHalfPitch) {
  const std::vector<std::pair<float, float>> cases = {{0.3f, 0.5f}, {0.8f, 0.8f}, {0.01f, 0.5f}};
  for (const auto& [scale, pitch] : cases) {
    RifleRig rig;
    rig.engine.runFrames(2);
    // The bullet in flight keeps the next frame from putting the scale back to 1 before the pitch
    // is set. A scale of 0.3 is then raised to pitch 0.5, while 0.8 passes through.
    ASSERT_TRUE(rig.fire());
    engine::Time::setTimeScale(scale);
    rig.engine.runFrame();
    EXPECT_FLOAT_EQ(rig.sounds->pitch(), pitch) << scale;
  }
}

}  // namespace
}  // namespace game::testing
