#pragma once

#include <cstdint>
#include <vector>

#include "audio/audio_backend.h"
#include "audio/audio_clip.h"
#include "core/component.h"

namespace engine {

class AudioSystem;

// Class representing a sound emitter on a scene object: one clip of its own, played,
// looped, paused and stopped, plus any number of one-shots layered over it. Playback runs
// on real time (the time scale does not slow sound; set the pitch for that) at `pitch`
// times the normal rate, so a clip that does not loop ends after length / pitch seconds.
// A spatial source is heard from its object's position. Disabling the source stops it;
// enabling it plays its clip when "play on awake" is set.
class AudioSource final : public Component {
  ENGINE_COMPONENT(AudioSource)
  // How long the temporary object of playClipAtPoint lives, in seconds of scaled time.
  static constexpr double kClipAtPointLifetime = 3.0;

  AudioSource() = default;
  // Copies the settings; the copy plays nothing until asked.
  AudioSource(const AudioSource& other);
  ~AudioSource() override;

  // Plays `clip` from a new object at `position` (spatial, at `volume`), which is
  // destroyed after kClipAtPointLifetime seconds of scaled time. Returns its source.
  static AudioSource* playClipAtPoint(AudioClipPtr clip, vec3 position, float volume = 1.0f);

  // The source's own clip. Changing it stops what the old clip was playing.
  const AudioClipPtr& clip() const { return clip_; }
  void setClip(AudioClipPtr clip);
  bool loop() const { return loop_; }
  void setLoop(bool loop);
  // Playback rate factor (1 = normal; 0.5 an octave down and twice as long). Values below
  // 0 are taken as 0, which holds the sound where it is.
  float pitch() const { return pitch_; }
  void setPitch(float pitch);
  // Gain 0 to 1 (clamped).
  float volume() const { return volume_; }
  void setVolume(float volume);
  // Whether the sound is placed at the object's position.
  bool spatial() const { return spatial_; }
  void setSpatial(bool spatial);
  // Whether enabling the source plays its clip.
  bool playOnAwake() const { return playOnAwake_; }
  void setPlayOnAwake(bool play) { playOnAwake_ = play; }

  // Plays the clip from its start (restarting it if it plays). Does nothing without a
  // clip; logs a line on a disabled source.
  void play();
  // Plays `clip` once over whatever plays, at volume × `volumeScale`, with this source's
  // pitch and place. It ends on its own; stop() ends it too.
  void playOneShot(AudioClipPtr clip, float volumeScale = 1.0f);
  // Stops the clip and every one-shot; rewinds.
  void stop();
  // Holds the clip and the one-shots where they are until unPause().
  void pause();
  void unPause();
  // True while the source's own clip plays, paused or not (one-shots do not count). A
  // clip waiting for the global pause to end counts as playing.
  bool isPlaying() const;
  bool isPaused() const { return paused_; }
  // Position in seconds within the source's own clip.
  double time() const;
  // One-shots still playing (or waiting).
  std::size_t oneShotCount() const { return oneShots_.size(); }
  // The backend voice of the source's own clip, 0 when none sounds.
  VoiceId voice() const;

  // Advances playback by `seconds` of real time and ends what has run out; called by the
  // audio system at the end of each frame, never during the global pause.
  void advance(double seconds, std::uint64_t frame);
  // Starts the voices that waited for the global pause to end.
  void startWaiting();
  // Holds or resumes every live voice for the global pause.
  void setGloballyPaused(bool paused);
  // Sends the object's current position to the backend for spatial voices.
  void pushPosition();

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  struct Voice {
    AudioClipPtr clip;
    float volumeScale = 1.0f;
    bool oneShot = false;
    double cursor = 0.0;  // seconds into the clip
    VoiceId id = 0;       // 0 while waiting for the global pause to end
    std::uint64_t startFrame = 0;
  };
  VoiceParams paramsOf(const Voice& voice) const;
  void begin(Voice& voice);
  void end(Voice& voice);
  void updateVoices();
  void stopAll();
  bool requireEnabled(const char* what) const;

  AudioClipPtr clip_;
  bool loop_ = false;
  float pitch_ = 1.0f;
  float volume_ = 1.0f;
  bool spatial_ = false;
  bool playOnAwake_ = true;

  bool hasMain_ = false;
  Voice main_;
  std::vector<Voice> oneShots_;
  bool paused_ = false;
  std::uint64_t positionVersion_ = 0;
  AudioSystem* system_ = nullptr;
};

}  // namespace engine
