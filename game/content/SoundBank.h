#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "audio/audio_clip.h"

namespace game {

// Class representing every sound the game plays, synthesised once at start-up (no sound
// files ship with the game): the rifle's shot, bolt and reload, bullet impacts on bodies,
// ground and wood, one call per kind of animal, the attackers' bark loop, the forest, rain
// and snow-wind ambience loops, the interface click and the three star chimes. Clips are
// mono, 22,050 samples per second, peaks below full scale; loops join without a click.
class SoundBank {
 public:
  // The process's bank, made on first use; each clip is synthesised when first asked for.
  static const SoundBank& get();

  // The clip of this name, or nullptr (with a log line once per name) when there is none.
  engine::AudioClipPtr clip(std::string_view name) const;
  // The call of an animal by its roster name ("Lion", "King Cobra", "Raptor"); a generic
  // growl for a name the bank does not know.
  engine::AudioClipPtr animalCall(std::string_view animalName) const;
  // True when the animal of this roster name has a call of its own kind.
  bool knowsAnimal(std::string_view animalName) const;
  // Every clip name, sorted.
  std::vector<std::string> names() const;

  // Sample rate of every clip.
  static constexpr int kSampleRate = 22050;

  SoundBank();

 private:
  struct Entry {
    std::function<std::vector<float>()> make;
    engine::AudioClipPtr clip;
  };
  // Filled as clips are first asked for, under the lock.
  mutable std::map<std::string, Entry, std::less<>> clips_;
  mutable std::mutex makeMutex_;
};

}  // namespace game
