#include <gtest/gtest.h>

#include "render/auto_render_scale.h"
#include "render/quality_settings.h"

namespace engine {
namespace {

float runFrames(AutoRenderScale& scale, double seconds, int frames) {
  for (int i = 0; i < frames; ++i) scale.addFrame(seconds);
  return scale.scale();
}

TEST(AutoRenderScale, LowersWhileFramesRunLongAndRaisesWhileTheyRunShort) {
  AutoRenderScale scale;
  // Frames on budget change nothing.
  EXPECT_FLOAT_EQ(runFrames(scale, 1.0 / 60.0, 300), 1.0f);
  // Slow frames take it down a step at a time, never below the lowest.
  EXPECT_LT(runFrames(scale, 1.0 / 30.0, 60), 1.0f);
  EXPECT_FLOAT_EQ(runFrames(scale, 1.0 / 30.0, 1000), AutoRenderScale::kLowest);
  // Fast frames bring it back to the full picture and no further.
  EXPECT_FLOAT_EQ(runFrames(scale, 1.0 / 200.0, 2000), 1.0f);
}

TEST(AutoRenderScale, OneSlowFrameOrAChangeJustMadeDoesNotMoveIt) {
  AutoRenderScale scale;
  runFrames(scale, 1.0 / 60.0, 100);
  // A level loading: one frame of half a second among frames on budget.
  scale.addFrame(0.5);
  EXPECT_FLOAT_EQ(runFrames(scale, 1.0 / 60.0, 5), 1.0f);
  // After a step down the next waits for the frames to settle.
  AutoRenderScale slow;
  const float first = runFrames(slow, 1.0 / 20.0, AutoRenderScale::kSettleFrames);
  EXPECT_LT(first, 1.0f);
  EXPECT_FLOAT_EQ(runFrames(slow, 1.0 / 20.0, AutoRenderScale::kSettleFrames - 1), first);
}

TEST(AutoRenderScale, MultipliesTheQualityLevelsOwnScale) {
  QualitySettings::reset();
  QualitySettings::setQualityLevel(1);  // "Medium" draws at 0.8
  QualitySettings::setAutoScale(0.5f);
  EXPECT_FLOAT_EQ(QualitySettings::renderScale(), 0.4f);
  QualitySettings::setAutoScale(0.01f);  // clamped
  EXPECT_FLOAT_EQ(QualitySettings::autoScale(), 0.25f);
  QualitySettings::reset();
  EXPECT_FLOAT_EQ(QualitySettings::renderScale(), 1.0f);
}

}  // namespace
}  // namespace engine
