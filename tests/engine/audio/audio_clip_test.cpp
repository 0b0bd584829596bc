/*
 * Checks clips as plain data, with no engine or backend running. Hand-made sample vectors go
 * through the two factories to test length and 16-bit conversion, then the synth helpers build a
 * tone, noise and silence whose samples are compared with values worked out from the rate.
 */
#include "audio/audio_clip.h"

#include <cmath>

#include <gtest/gtest.h>

#include "audio/clip_synth.h"

namespace engine {
namespace {

TEST(AudioClip, LengthIsSamplesOverTheRate) {
  EXPECT_DOUBLE_EQ(AudioClip::fromFloat("f", 100, std::vector<float>(250))->length(), 2.5);
  EXPECT_DOUBLE_EQ(AudioClip::fromInt16("i", 8000, std::vector<std::int16_t>(4000))->length(), 0.5);
  EXPECT_DOUBLE_EQ(AudioClip::fromFloat("empty", 44100, {})->length(), 0.0);
  // A rate of 0 has to read back as a positive one, because the length is the sample count divided
  // by it.
  EXPECT_GT(AudioClip::fromFloat("bad rate", 0, std::vector<float>(10))->sampleRate(), 0)
      << "a rate of 0 would divide by zero";
}

// Full scale is 32767 both ways, so -1 gives -32767 and not -32768. 0.5 * 32767 = 16383.5 rounds
// to 16384, values beyond 1 or -1 clamp, and NaN becomes 0.
TEST(AudioClip, FloatSamplesConvertToInt16Clamped) {
  struct Case {
    float in;
    std::int16_t out;
  } cases[] = {{0.0f, 0},     {1.0f, 32767},   {-1.0f, -32767}, {0.5f, 16384},
               {2.0f, 32767}, {-3.0f, -32767}, {NAN, 0}};
  std::vector<float> samples;
  for (const Case& c : cases) samples.push_back(c.in);
  const auto converted = AudioClip::fromFloat("c", 10, samples)->toInt16();
  ASSERT_EQ(converted.size(), std::size(cases));
  for (std::size_t i = 0; i < converted.size(); ++i) {
    EXPECT_EQ(converted[i], cases[i].out) << "sample " << cases[i].in;
  }
}

TEST(AudioClip, EveryClipHasItsOwnUid) {
  const auto a = makeSilence("a", 0.1);
  const auto b = makeSilence("a", 0.1);
  EXPECT_NE(a->uid(), b->uid());
}

TEST(ClipSynth, SineHasItsFrequencyAndAmplitude) {
  // 10 Hz at 1000 samples per second is 100 samples a period, so index 25 is the crest, 75 the
  // trough and 100 the next zero.
  const auto tone = makeSine("tone", 1.0, 10.0f, 0.25f, 1000);
  ASSERT_EQ(tone->sampleCount(), 1000u);
  const auto& s = tone->floatSamples();
  EXPECT_NEAR(s[25], 0.25f, 1e-4) << "a quarter period in";
  EXPECT_NEAR(s[75], -0.25f, 1e-4);
  EXPECT_NEAR(s[100], 0.0f, 1e-4) << "one whole period";
}

TEST(ClipSynth, NoiseIsBoundedAndRepeatsForTheSameSeed) {
  const auto a = makeNoise("n", 0.5, 7, 0.3f, 8000);
  const auto b = makeNoise("n", 0.5, 7, 0.3f, 8000);
  const auto c = makeNoise("n", 0.5, 8, 0.3f, 8000);
  EXPECT_EQ(a->floatSamples(), b->floatSamples());
  EXPECT_NE(a->floatSamples(), c->floatSamples());
  for (float sample : a->floatSamples()) ASSERT_LE(std::abs(sample), 0.3f);
}

TEST(ClipSynth, SilenceIsSilent) {
  const auto quiet = makeSilence("q", 0.25, 4000);
  EXPECT_EQ(quiet->sampleCount(), 1000u);
  for (float sample : quiet->floatSamples()) ASSERT_EQ(sample, 0.0f);
  // A negative length gives an empty clip instead of wrapping to a huge count.
  EXPECT_EQ(makeSilence("none", -1.0)->sampleCount(), 0u);
}

}  // namespace
}  // namespace engine
