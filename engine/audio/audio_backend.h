#pragma once

#include <cstdint>

#include "audio/audio_clip.h"
#include "core/transform.h"

namespace engine {

// Names a sounding voice of a backend; 0 is never used.
using VoiceId = std::uint32_t;

// Everything a backend needs to sound a voice.
struct VoiceParams {
  AudioClipPtr clip;
  float volume = 1.0f;  // gain 0 to 1
  float pitch = 1.0f;   // playback rate factor
  bool loop = false;
  bool oneShot = false;  // played by playOneShot (informational)
  bool spatial = false;  // placed at `position` in the world, else heard at the listener
  vec3 position{0.0f};   // world position
  double offset = 0.0;   // seconds into the clip where playback begins
};

// Class representing the device side of sound: it turns voices into sound, or into
// records. The audio system decides when voices start and end (from clip length, pitch
// and the pause states); a backend only follows. One is chosen at start-up.
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  // A short description for the log ("headless", the device name).
  virtual std::string name() const = 0;
  // Starts a voice; `now` is the engine's real time in seconds. Returns its id.
  virtual VoiceId start(const VoiceParams& params, double now) = 0;
  // New volume, pitch, loop flag and position of a live voice.
  virtual void update(VoiceId voice, const VoiceParams& params) = 0;
  // Holds or resumes a live voice where it is.
  virtual void setPaused(VoiceId voice, bool paused) = 0;
  // Ends a voice; its id is not used again.
  virtual void stop(VoiceId voice) = 0;
  // Where the listener is, in world space.
  virtual void setListener(vec3 position, quat rotation) = 0;
};

}  // namespace engine
