/*
 * Records voices in two places: played_ keeps each one as it was at its start, while live_ follows
 * later updates and pauses. Clips do not run out here; a voice stays live until stop is called.
 */
#include "audio/headless_audio_backend.h"

#include <algorithm>

namespace engine {

VoiceId HeadlessAudioBackend::start(const VoiceParams& params, double now) {
  const VoiceId id = nextId_++;
  PlayedSound record;
  record.voice = id;
  record.clip = params.clip ? params.clip->name() : std::string();
  record.volume = params.volume;
  record.pitch = params.pitch;
  record.loop = params.loop;
  record.oneShot = params.oneShot;
  record.spatial = params.spatial;
  record.position = params.position;
  record.time = now;
  played_.push_back(std::move(record));
  live_[id] = Live{params, false};
  return id;
}

void HeadlessAudioBackend::update(VoiceId voice, const VoiceParams& params) {
  auto it = live_.find(voice);
  // Unknown ids are ignored, so a late update cannot bring a stopped voice back.
  if (it != live_.end()) it->second.params = params;
}

void HeadlessAudioBackend::setPaused(VoiceId voice, bool paused) {
  auto it = live_.find(voice);
  if (it != live_.end()) it->second.paused = paused;
}

void HeadlessAudioBackend::stop(VoiceId voice) {
  // Counts only ids that were live, so stopping a voice twice adds one.
  if (live_.erase(voice) > 0) ++stops_;
}

void HeadlessAudioBackend::setListener(vec3 position, quat rotation) {
  listenerPosition_ = position;
  listenerRotation_ = rotation;
}

int HeadlessAudioBackend::playCount(const std::string& clip) const {
  return int(std::count_if(played_.begin(), played_.end(),
                           [&](const PlayedSound& sound) { return sound.clip == clip; }));
}

// The pointer stays valid while other voices come and go, but not after this one stops.
const HeadlessAudioBackend::Live* HeadlessAudioBackend::find(VoiceId voice) const {
  auto it = live_.find(voice);
  return it == live_.end() ? nullptr : &it->second;
}

// nextId_ is not reset, so new ids cannot collide with voices still live.
void HeadlessAudioBackend::clearRecords() {
  played_.clear();
  stops_ = 0;
}

}  // namespace engine
