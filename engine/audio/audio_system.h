#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "audio/audio_backend.h"
#include "core/system.h"

namespace engine {

class Engine;
class AudioSource;
class AudioListener;
class HeadlessAudioBackend;

// Class representing the sound step of the frame. It owns the backend, keeps the list of
// enabled sources and listeners, and at the end of every frame advances playback by the
// real frame time, ends finished voices, follows the global pause and moves placed voices
// and the listener.
class AudioSystem final : public EngineSystem {
 public:
  explicit AudioSystem(Engine& engine, std::unique_ptr<AudioBackend> backend = nullptr);
  ~AudioSystem() override;

  // The engine's audio system, added with the headless backend on first use.
  static AudioSystem& of(Engine& engine);
  // Sets the engine's backend at start-up (before any sound plays: live voices are
  // dropped). Returns the system.
  static AudioSystem& install(Engine& engine, std::unique_ptr<AudioBackend> backend);

  AudioBackend& backend() { return *backend_; }
  // The backend as the headless stand-in, or nullptr when it is another.
  HeadlessAudioBackend* headless();
  // The engine's real time in seconds and frame number, as voices are stamped with.
  double now() const;
  std::uint64_t frame() const;
  // The global pause as this system last applied it.
  bool paused() const { return appliedPause_; }

  void add(AudioSource& source);
  void remove(AudioSource& source);
  void add(AudioListener& listener);
  void remove(AudioListener& listener);
  std::size_t sourceCount() const { return sources_.size(); }

  // Frame step 8: pause changes, playback, ended voices, positions.
  void endFrame() override;

 private:
  Engine& engine_;
  std::unique_ptr<AudioBackend> backend_;
  std::vector<AudioSource*> sources_;
  std::vector<AudioListener*> listeners_;
  bool appliedPause_ = false;
};

}  // namespace engine
