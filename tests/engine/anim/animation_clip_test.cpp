/*
 * Tests the arithmetic of animation clips without an engine or a model: how wrapTime maps a
 * playing time into the clip for each wrap mode, and how sample reads a value between keys. Clips
 * and key lists are built by hand, so each expected value can be worked out from the numbers
 * beside it.
 */
#include "anim/animation_clip.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

struct WrapCase {
  WrapMode mode;
  double time;
  float expected;
};

class ClipWrapping : public ::testing::TestWithParam<WrapCase> {};

// Loop adds or removes whole lengths, so -0.5 becomes 1.5. PingPong repeats every 4 s, there and
// back: 2.5 is on the way back at 4 - 2.5 = 1.5, and 4.5 is 0.5 into the next round.
TEST_P(ClipWrapping, MapsPlayingTimeIntoTheClip) {
  const WrapCase c = GetParam();
  const AnimationClip clip("c", 2.0f, c.mode);
  EXPECT_NEAR(clip.wrapTime(c.time), c.expected, 1e-5);
}

// A clip 2 s long.
INSTANTIATE_TEST_SUITE_P(
    EveryWrapMode, ClipWrapping,
    ::testing::Values(WrapCase{WrapMode::Once, 0.5, 0.5f}, WrapCase{WrapMode::Once, 3.0, 2.0f},
                      WrapCase{WrapMode::Once, -1.0, 0.0f}, WrapCase{WrapMode::Loop, 2.5, 0.5f},
                      WrapCase{WrapMode::Loop, 4.0, 0.0f}, WrapCase{WrapMode::Loop, -0.5, 1.5f},
                      WrapCase{WrapMode::PingPong, 1.5, 1.5f},
                      WrapCase{WrapMode::PingPong, 2.5, 1.5f},
                      WrapCase{WrapMode::PingPong, 4.5, 0.5f},
                      WrapCase{WrapMode::ClampForever, 7.0, 2.0f},
                      WrapCase{WrapMode::ClampForever, 1.25, 1.25f}));

TEST(AnimationClip, ZeroLengthClipAlwaysSamplesItsStart) {
  const AnimationClip clip("c", 0.0f, WrapMode::Loop);
  // There is no length to wrap by, so every time has to map to 0.
  EXPECT_EQ(clip.wrapTime(3.0), 0.0f);
  EXPECT_EQ(AnimationClip("n", -1.0f).length(), 0.0f) << "a negative length is taken as 0";
}

TEST(AnimationClip, VectorKeysInterpolateLinearlyAndHoldOutsideTheirRange) {
  const std::vector<VectorKey> keys = {
      {0.5f, vec3(0, 0, 0)}, {1.0f, vec3(2, 0, 0)}, {2.0f, vec3(2, 4, 0)}};
  struct Case {
    float time;
    vec3 expected;
  } cases[] = {{0.0f, {0, 0, 0}},
               {0.75f, {1, 0, 0}},
               {1.0f, {2, 0, 0}},
               {1.5f, {2, 2, 0}},
               {3.0f, {2, 4, 0}}};
  // At 1.5 the time is halfway between the keys at 1 and 2, so y is 2 while x stays 2. At 0 and 3
  // the nearest end key holds.
  for (const Case& c : cases) {
    const vec3 got = AnimationClip::sample(keys, c.time);
    EXPECT_NEAR(got.x, c.expected.x, 1e-5) << "t=" << c.time;
    EXPECT_NEAR(got.y, c.expected.y, 1e-5) << "t=" << c.time;
  }
}

TEST(AnimationClip, RotationKeysTurnAtAnEvenRateNearOrFarApart) {
  struct Case {
    float span;  // degrees between the two keys
    float t;
  } cases[] = {{90.0f, 0.5f},  {90.0f, 0.25f}, {170.0f, 0.3f},
               {30.0f, 0.25f}, {30.0f, 0.8f},  {5.0f, 0.5f}};
  for (const Case& c : cases) {
    const std::vector<RotationKey> keys = {{0.0f, eulerToQuat(vec3(0, 0, 0))},
                                           {1.0f, eulerToQuat(vec3(0, c.span, 0))}};
    // A quarter of 90 degrees must give 22.5. Blending the quaternions linearly and normalising
    // would give about 21.6, well outside the tolerance.
    EXPECT_NEAR(quatToEuler(AnimationClip::sample(keys, c.t)).y, c.span * c.t, 0.05f)
        << c.span << " degrees at " << c.t;
  }
}

TEST(AnimationClip, KeysAddedOutOfOrderAreSorted) {
  AnimationClip clip("c", 1.0f);
  PartCurve curve;
  curve.part = "arm";
  // The later key comes first on purpose; halfway between scales 1 and 3 is 2 once they are in
  // time order.
  curve.scale = {{1.0f, vec3(3)}, {0.0f, vec3(1)}};
  clip.addCurve(curve);
  EXPECT_NEAR(AnimationClip::sample(clip.curves()[0].scale, 0.5f).x, 2.0f, 1e-5);
}

}  // namespace
}  // namespace engine
