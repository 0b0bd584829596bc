#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// Class representing a sound as mono samples in memory: 32-bit float (-1 to 1) or signed
// 16-bit PCM, at a sample rate, under a name. Clips are immutable and shared between the
// sources that play them, so make one and hand it out as a shared pointer.
class AudioClip {
 public:
  enum class Format { Float32, Int16 };

  // A clip of float samples (-1 to 1) at `sampleRate` samples per second.
  static std::shared_ptr<const AudioClip> fromFloat(std::string name, int sampleRate,
                                                    std::vector<float> samples);
  // A clip of 16-bit samples at `sampleRate` samples per second.
  static std::shared_ptr<const AudioClip> fromInt16(std::string name, int sampleRate,
                                                    std::vector<std::int16_t> samples);

  const std::string& name() const { return name_; }
  Format format() const { return format_; }
  // Samples per second.
  int sampleRate() const { return sampleRate_; }
  std::size_t sampleCount() const;
  // Length in seconds at pitch 1.
  double length() const;
  // The samples of the clip's own format (the other is empty).
  const std::vector<float>& floatSamples() const { return floats_; }
  const std::vector<std::int16_t>& int16Samples() const { return ints_; }
  // Every sample as 16-bit PCM, converting float samples (clamped to -1..1).
  std::vector<std::int16_t> toInt16() const;
  // A number unique to this clip for the life of the process (for caches of uploads).
  std::uint64_t uid() const { return uid_; }

  AudioClip(std::string name, int sampleRate, std::vector<float> floats,
            std::vector<std::int16_t> ints, Format format);

 private:
  std::string name_;
  int sampleRate_;
  Format format_;
  std::vector<float> floats_;
  std::vector<std::int16_t> ints_;
  std::uint64_t uid_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace engine
