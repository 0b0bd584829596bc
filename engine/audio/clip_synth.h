#pragma once

#include <cstdint>
#include <string>

#include "audio/audio_clip.h"

namespace engine {

// Small generated clips for tests and placeholders. Lengths in seconds, rates in samples
// per second, amplitudes 0 to 1.

// A clip of silence.
AudioClipPtr makeSilence(std::string name, double seconds, int sampleRate = 22050);
// A sine tone of `hertz`.
AudioClipPtr makeSine(std::string name, double seconds, float hertz, float amplitude = 0.5f,
                      int sampleRate = 22050);
// White noise from a seed, the same for the same seed.
AudioClipPtr makeNoise(std::string name, double seconds, std::uint32_t seed = 1,
                       float amplitude = 0.5f, int sampleRate = 22050);

}  // namespace engine
