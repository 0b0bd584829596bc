/*
 * Stores a sound's samples in one of two formats and derives its length and 16-bit form. Each
 * factory fills one vector and leaves the other empty, and format_ tells sampleCount() and
 * toInt16() which to read. Every construction draws a new uid, so clips with equal samples still
 * differ.
 */
#include "audio/audio_clip.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace engine {

namespace {
// Deliberately not reset: clip identities stay unique for the whole process.
std::uint64_t nextUid() {
  // Atomic, so clips built on several threads at once get distinct ids.
  static std::atomic<std::uint64_t> counter{1};
  return counter++;
}
}  // namespace

// A rate below 1 is raised to 1, which keeps length() from dividing by zero.
AudioClip::AudioClip(std::string name, int sampleRate, std::vector<float> floats,
                     std::vector<std::int16_t> ints, Format format)
    : name_(std::move(name)),
      sampleRate_(std::max(sampleRate, 1)),
      format_(format),
      floats_(std::move(floats)),
      ints_(std::move(ints)),
      uid_(nextUid()) {}

std::shared_ptr<const AudioClip> AudioClip::fromFloat(std::string name, int sampleRate,
                                                      std::vector<float> samples) {
  return std::make_shared<const AudioClip>(std::move(name), sampleRate, std::move(samples),
                                           std::vector<std::int16_t>{}, Format::Float32);
}

std::shared_ptr<const AudioClip> AudioClip::fromInt16(std::string name, int sampleRate,
                                                      std::vector<std::int16_t> samples) {
  return std::make_shared<const AudioClip>(std::move(name), sampleRate, std::vector<float>{},
                                           std::move(samples), Format::Int16);
}

std::size_t AudioClip::sampleCount() const {
  return format_ == Format::Float32 ? floats_.size() : ints_.size();
}

double AudioClip::length() const {
  return double(sampleCount()) / double(sampleRate_);
}

std::vector<std::int16_t> AudioClip::toInt16() const {
  if (format_ == Format::Int16) return ints_;
  std::vector<std::int16_t> out(floats_.size());
  std::transform(floats_.begin(), floats_.end(), out.begin(), [](float sample) {
    // NaN becomes silence rather than undefined behaviour in the conversion.
    const float clamped = std::isnan(sample) ? 0.0f : std::clamp(sample, -1.0f, 1.0f);
    // Scaling by 32767 keeps both ends in range: 1 gives 32767 and -1 gives -32767, while 0.5
    // gives 16383.5, rounded away from zero to 16384.
    return std::int16_t(std::lround(clamped * 32767.0f));
  });
  return out;
}

}  // namespace engine
