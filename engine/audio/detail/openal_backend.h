#pragma once

#include <memory>
#include <optional>
#include <string>

#include "audio/audio_backend.h"

namespace engine {

// Class representing sound through OpenAL Soft: one source per voice, with gain, pitch,
// looping and a 3D position (mono clips, so every clip can be placed). The library's
// types stay inside the implementation.
class OpenAlBackend final : public AudioBackend {
 public:
  // Opens the default device, or returns nullptr and says why in `error`.
  static std::unique_ptr<OpenAlBackend> open(std::string* error = nullptr);
  ~OpenAlBackend() override;

  std::string name() const override;
  VoiceId start(const VoiceParams& params, double now) override;
  void update(VoiceId voice, const VoiceParams& params) override;
  void setPaused(VoiceId voice, bool paused) override;
  void stop(VoiceId voice) override;
  void setListener(vec3 position, quat rotation) override;

  // Whether the library still sounds a voice (false once stopped or run out).
  bool sounding(VoiceId voice) const;
  // Gain, pitch, loop flag and place of a voice as the library holds them (in our axes),
  // and whether it is held; nullopt when the voice has no library source.
  struct ReadBack {
    VoiceParams params;
    bool paused = false;
  };
  std::optional<ReadBack> readBack(VoiceId voice) const;
  // How many voices hold a library source now.
  std::size_t voiceCount() const;
  // How many clip uploads are cached now; uploads of clips no longer used are freed on
  // the next start.
  std::size_t bufferCount() const;

  struct Impl;

 private:
  explicit OpenAlBackend(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
