/*
 * Samples the noise function for range and smoothness, then checks the sources that walk across it
 * to produce a signed value per frame. A read first advances the source's point by speed times
 * frame time, then evaluates the noise there. Starting points drawn from the shared random
 * generator depend on its seed and on how many draws came before.
 */
#include "services/camera_noise.h"

#include <cmath>

#include <gtest/gtest.h>

#include "core/random.h"

namespace engine {
namespace {

TEST(CameraNoise, PerlinNoiseIsSmoothAndStaysInZeroToOne) {
  EXPECT_FLOAT_EQ(perlinNoise(3.0f, 7.0f), 0.5f) << "classic noise is 0.5 on lattice points";
  // The extremes start at the opposite ends of the range so that the first sample replaces both.
  float low = 1.0f;
  float high = 0.0f;
  for (int i = 0; i < 2000; ++i) {
    const float x = float(i) * 0.013f;
    const float y = float(i) * 0.007f + 0.3f;
    const float value = perlinNoise(x, y);
    ASSERT_GE(value, 0.0f);
    ASSERT_LE(value, 1.0f);
    low = std::min(low, value);
    high = std::max(high, value);
    // A step of a hundredth of a cell moves the value by a few hundredths at most.
    EXPECT_LT(std::abs(perlinNoise(x + 0.01f, y) - value), 0.05f);
  }
  EXPECT_LT(low, 0.35f) << "the noise varies";
  EXPECT_GT(high, 0.65f);
}

TEST(CameraNoise, ASourceWalksBySpeedTimesFrameTimeAndReadsTwiceNoiseLessOne) {
  NoiseSource source({0.25f, 0.5f}, 2.0f);
  const float value = source.read(0.1f);
  // Both coordinates advance by 2.0 * 0.1 = 0.2, from (0.25, 0.5) to (0.45, 0.7), and the value is
  // taken at the new point, not the old one. Doubling and subtracting one turns the 0 to 1 noise
  // into -1 to 1.
  EXPECT_FLOAT_EQ(source.point().x, 0.45f);
  EXPECT_FLOAT_EQ(source.point().y, 0.7f);
  EXPECT_FLOAT_EQ(value, 2.0f * perlinNoise(0.45f, 0.7f) - 1.0f);
  // A frozen clock holds the walk where it is.
  EXPECT_FLOAT_EQ(source.read(0.0f), value);
  EXPECT_FLOAT_EQ(source.point().x, 0.45f);
}

TEST(CameraNoise, SeededSourcesStartInTheUnitSquareAndRepeatWithTheSeed) {
  Random::seed(7);
  const NoiseSource first(1.0f);
  const NoiseSource second(1.0f);
  for (const NoiseSource* source : {&first, &second}) {
    EXPECT_GE(source->point().x, 0.0f);
    EXPECT_LE(source->point().x, 1.0f);
    EXPECT_GE(source->point().y, 0.0f);
    EXPECT_LE(source->point().y, 1.0f);
  }
  EXPECT_NE(first.point(), second.point()) << "independent walks";
  // Reseeding rewinds the generator, so the next source draws what `first` drew. Without it this
  // would be a third, different starting point.
  Random::seed(7);
  EXPECT_EQ(NoiseSource(1.0f).point(), first.point());
}

}  // namespace
}  // namespace engine
