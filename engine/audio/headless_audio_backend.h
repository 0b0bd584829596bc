#pragma once

#include <map>
#include <string>
#include <vector>

#include "audio/audio_backend.h"

namespace engine {

// One voice that a headless backend was asked to sound.
struct PlayedSound {
  VoiceId voice = 0;
  std::string clip;
  float volume = 1.0f;
  float pitch = 1.0f;
  bool loop = false;
  bool oneShot = false;
  bool spatial = false;
  vec3 position{0.0f};
  double time = 0.0;  // real time in seconds when it started
};

// Class representing the stand-in for a sound device: nothing is heard, every voice is
// recorded. Tests and the autoplay player read what played (clip, volume, pitch, place,
// loop, one-shot, time) and what sounds now.
class HeadlessAudioBackend final : public AudioBackend {
 public:
  // A live voice as it is now.
  struct Live {
    VoiceParams params;
    bool paused = false;
  };

  std::string name() const override { return "headless"; }
  VoiceId start(const VoiceParams& params, double now) override;
  void update(VoiceId voice, const VoiceParams& params) override;
  void setPaused(VoiceId voice, bool paused) override;
  void stop(VoiceId voice) override;
  void setListener(vec3 position, quat rotation) override;

  // Every voice started, oldest first.
  const std::vector<PlayedSound>& played() const { return played_; }
  // How many voices of this clip name were started.
  int playCount(const std::string& clip) const;
  // The voices sounding (or held) now.
  const std::map<VoiceId, Live>& live() const { return live_; }
  // The live voice, or nullptr once it has stopped.
  const Live* find(VoiceId voice) const;
  // How many voices have been stopped.
  int stopCount() const { return stops_; }
  vec3 listenerPosition() const { return listenerPosition_; }
  quat listenerRotation() const { return listenerRotation_; }
  // Forgets the records (live voices stay).
  void clearRecords();

 private:
  VoiceId nextId_ = 1;
  std::vector<PlayedSound> played_;
  std::map<VoiceId, Live> live_;
  int stops_ = 0;
  vec3 listenerPosition_{0.0f};
  quat listenerRotation_{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace engine
