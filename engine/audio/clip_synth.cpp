/*
 * Computes samples for silence, a sine tone and seeded noise, and passes them to
 * AudioClip::fromFloat.
 */
#include "audio/clip_synth.h"

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

namespace engine {

namespace {
// Rounds to the nearest sample: 0.0001 s at 22050 is 2.205, so 2. A length of zero or less gives
// an empty clip, and a rate below 1 counts as 1.
std::size_t sampleCountOf(double seconds, int sampleRate) {
  return seconds > 0.0 ? std::size_t(std::llround(seconds * std::max(sampleRate, 1))) : 0;
}
}  // namespace

AudioClipPtr makeSilence(std::string name, double seconds, int sampleRate) {
  return AudioClip::fromFloat(std::move(name), sampleRate,
                              std::vector<float>(sampleCountOf(seconds, sampleRate), 0.0f));
}

AudioClipPtr makeSine(std::string name, double seconds, float hertz, float amplitude,
                      int sampleRate) {
  std::vector<float> samples(sampleCountOf(seconds, sampleRate));
  // Phase advance per sample in radians; 441 Hz at 22050 takes 50 samples per cycle.
  const double step = 2.0 * std::numbers::pi * hertz / std::max(sampleRate, 1);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    samples[i] = amplitude * float(std::sin(step * double(i)));
  }
  return AudioClip::fromFloat(std::move(name), sampleRate, std::move(samples));
}

AudioClipPtr makeNoise(std::string name, double seconds, std::uint32_t seed, float amplitude,
                       int sampleRate) {
  std::vector<float> samples(sampleCountOf(seconds, sampleRate));
  // A fixed generator keeps the same seed giving the same clip on every platform.
  std::mt19937 generator(seed);
  for (float& sample : samples) {
    // Scaled by hand because the results of the standard distributions differ between libraries. A
    // unit of 0.75 maps to 0.5, and amplitude 0.5 makes that 0.25.
    const float unit = float(generator()) / float(std::mt19937::max());
    sample = amplitude * (unit * 2.0f - 1.0f);
  }
  return AudioClip::fromFloat(std::move(name), sampleRate, std::move(samples));
}

}  // namespace engine
