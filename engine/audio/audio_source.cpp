/*
 * Turns play, pause and setting calls into backend voices, and decides by its own count of playing
 * time when a clip has ended. A voice goes through begin, which asks the backend for an id, then
 * advance, which moves its cursor each frame, then end, which stops the id. An id of 0 marks a
 * voice that waits out the global pause, so backend calls skip it. system_ is set only between
 * onEnable and onDisable; setters still store their values without it, because updateVoices then
 * returns early.
 */
#include "audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "audio/audio.h"
#include "audio/audio_system.h"
#include "core/engine.h"
#include "core/log.h"

namespace engine {

namespace {
// Frame times add up with rounding; a clip counts as finished this close to its end.
constexpr double kEndTolerance = 1e-9;
}  // namespace

// Voices, pause state and system_ keep their defaults. A voice id belongs to the source that
// started it, and copying one would let two sources stop the same voice.
AudioSource::AudioSource(const AudioSource& other)
    : Component(other),
      clip_(other.clip_),
      loop_(other.loop_),
      pitch_(other.pitch_),
      volume_(other.volume_),
      spatial_(other.spatial_),
      playOnAwake_(other.playOnAwake_) {}

// The audio system (and its backend) is gone by the time an engine tears down its
// objects, so voices are ended in onDisable only.
AudioSource::~AudioSource() = default;

AudioSource* AudioSource::playClipAtPoint(AudioClipPtr clip, vec3 position, float volume) {
  Engine& engine = Engine::current();
  GameObject* object = engine.createObject("One shot audio");
  object->transform()->setPosition(position);
  auto* source = object->addComponent<AudioSource>();
  source->setPlayOnAwake(false);
  source->setClip(std::move(clip));
  source->setSpatial(true);
  source->setVolume(volume);
  if (source->isActiveAndEnabled()) {
    source->play();
  } else {
    // Inside a scene build the source is enabled later; it plays then.
    source->setPlayOnAwake(true);
  }
  engine.destroy(object, kClipAtPointLifetime);
  return source;
}

void AudioSource::setClip(AudioClipPtr clip) {
  if (clip == clip_) return;
  // The main voice holds the old clip, so it ends before the swap. One-shots carry their own clip
  // and play on.
  if (hasMain_) {
    end(main_);
    hasMain_ = false;
  }
  clip_ = std::move(clip);
}

void AudioSource::setLoop(bool loop) {
  loop_ = loop;
  updateVoices();
}

void AudioSource::setPitch(float pitch) {
  // Written as a comparison so that NaN also becomes 0; setVolume does the same.
  pitch_ = pitch > 0.0f ? pitch : 0.0f;
  updateVoices();
}

void AudioSource::setVolume(float volume) {
  volume_ = volume > 0.0f ? std::min(volume, 1.0f) : 0.0f;
  updateVoices();
}

void AudioSource::setSpatial(bool spatial) {
  spatial_ = spatial;
  updateVoices();
}

// system_ doubles as the enabled flag, so callers that pass this check may use it without testing
// it again.
bool AudioSource::requireEnabled(const char* what) const {
  if (system_) return true;
  Log::warning("AudioSource on '{}': {} ignored, the source is disabled",
               gameObject() ? name() : "", what);
  return false;
}

void AudioSource::play() {
  if (!requireEnabled("play")) return;
  if (!clip_) return;
  // main_ is overwritten below; without this the old backend voice would play on with its id lost.
  if (hasMain_) end(main_);
  // Playing again also lifts the source's own pause.
  if (paused_) unPause();
  // The pause had to be lifted before this point, since begin holds a new voice while paused_ is
  // set. unPause covers the whole source, so held one-shots resume as well.
  main_ = Voice{clip_, 1.0f, false, 0.0, 0, 0};
  hasMain_ = true;
  begin(main_);
}

void AudioSource::playOneShot(AudioClipPtr clip, float volumeScale) {
  if (!requireEnabled("playOneShot")) return;
  if (!clip) {
    Log::warning("AudioSource on '{}': playOneShot was given no clip", name());
    return;
  }
  // The scale has no upper limit: volume 0.5 with scale 3 gives a gain of 1.5. begin must run on
  // the stored element, because it writes the id and start frame into it.
  oneShots_.push_back(Voice{std::move(clip), std::max(volumeScale, 0.0f), true, 0.0, 0, 0});
  begin(oneShots_.back());
}

void AudioSource::stop() {
  stopAll();
  paused_ = false;
}

void AudioSource::stopAll() {
  if (hasMain_) end(main_);
  hasMain_ = false;
  for (Voice& voice : oneShots_) end(voice);
  oneShots_.clear();
}

void AudioSource::pause() {
  // Set even without voices or a system, because begin reads it to hold voices that start later.
  paused_ = true;
  if (!system_) return;
  if (hasMain_ && main_.id) system_->backend().setPaused(main_.id, true);
  for (Voice& voice : oneShots_) {
    if (voice.id) system_->backend().setPaused(voice.id, true);
  }
}

void AudioSource::unPause() {
  paused_ = false;
  if (!system_) return;
  // Lifting the source's own pause must not break the global one, so voices stay held while that
  // lasts.
  const bool held = Audio::paused();
  if (hasMain_ && main_.id) system_->backend().setPaused(main_.id, held);
  for (Voice& voice : oneShots_) {
    if (voice.id) system_->backend().setPaused(voice.id, held);
  }
}

bool AudioSource::isPlaying() const {
  return hasMain_;
}

double AudioSource::time() const {
  return hasMain_ ? main_.cursor : 0.0;
}

VoiceId AudioSource::voice() const {
  return hasMain_ ? main_.id : 0;
}

VoiceParams AudioSource::paramsOf(const Voice& voice) const {
  VoiceParams params;
  params.clip = voice.clip;
  // Both gains multiply: volume 0.5 and scale 0.5 give 0.25.
  params.volume = volume_ * voice.volumeScale;
  params.pitch = pitch_;
  params.loop = !voice.oneShot && loop_;
  params.oneShot = voice.oneShot;
  params.spatial = spatial_;
  params.position = transform() ? transform()->position() : vec3(0.0f);
  params.offset = voice.cursor;
  return params;
}

void AudioSource::begin(Voice& voice) {
  // Stamped before the pause check, and stamped again when startWaiting calls begin for a voice
  // that waited.
  voice.startFrame = system_->frame();
  // During the global pause the voice waits; the audio system starts it on resume.
  if (Audio::paused()) {
    voice.id = 0;
    return;
  }
  voice.id = system_->backend().start(paramsOf(voice), system_->now());
  // start has no paused argument, so a voice begun on a paused source is started and then held.
  if (paused_) system_->backend().setPaused(voice.id, true);
}

// Clearing the id makes a second end harmless. The caller must also clear hasMain_ or erase the
// voice, or startWaiting would take the 0 for a waiting voice and start it again.
void AudioSource::end(Voice& voice) {
  if (voice.id && system_) system_->backend().stop(voice.id);
  voice.id = 0;
}

void AudioSource::updateVoices() {
  if (!system_) return;
  if (hasMain_ && main_.id) system_->backend().update(main_.id, paramsOf(main_));
  for (const Voice& voice : oneShots_) {
    if (voice.id) system_->backend().update(voice.id, paramsOf(voice));
  }
}

void AudioSource::advance(double seconds, std::uint64_t frame) {
  if (paused_) return;
  // Returns true when the voice has run out.
  auto step = [&](Voice& voice, bool loops) {
    // A voice started this frame begins counting next frame.
    if (!voice.id || voice.startFrame == frame) return false;
    // Pitch scales the time: at pitch 2, frames of 0.1 s move the cursor to 0.2, 0.4 and 0.6, so a
    // 0.5 s clip ends on the third. A looping one wraps from 0.6 to 0.1 instead.
    voice.cursor += seconds * pitch_;
    const double length = voice.clip->length();
    if (!loops) return voice.cursor >= length - kEndTolerance;
    // fmod by a zero length would give NaN, so an empty looping clip keeps its cursor unwrapped.
    if (length > 0.0) voice.cursor = std::fmod(voice.cursor, length);
    return false;
  };
  if (hasMain_ && step(main_, loop_)) {
    end(main_);
    hasMain_ = false;
  }
  // The test moves the cursor as a side effect, which works because erase_if tests each element
  // exactly once.
  std::erase_if(oneShots_, [&](Voice& voice) {
    if (!step(voice, false)) return false;
    end(voice);
    return true;
  });
}

void AudioSource::startWaiting() {
  if (hasMain_ && !main_.id) begin(main_);
  for (Voice& voice : oneShots_) {
    if (!voice.id) begin(voice);
  }
}

void AudioSource::setGloballyPaused(bool paused) {
  if (!system_) return;
  // The two pauses combine, so the end of the global pause leaves a source paused by its own
  // pause() held.
  if (hasMain_ && main_.id) system_->backend().setPaused(main_.id, paused || paused_);
  for (Voice& voice : oneShots_) {
    if (voice.id) system_->backend().setPaused(voice.id, paused || paused_);
  }
}

void AudioSource::pushPosition() {
  if (!spatial_ || !transform()) return;
  const std::uint64_t version = transform()->version();
  // An unchanged transform costs no backend calls. The version is not recorded while the source is
  // not spatial, so a move made meanwhile is still noticed later.
  if (version == positionVersion_) return;
  positionVersion_ = version;
  updateVoices();
}

void AudioSource::onEnable() {
  // Must be set before play, which refuses to run without it.
  system_ = &AudioSystem::of(gameObject()->engine());
  system_->add(*this);
  if (playOnAwake_ && clip_) play();
}

void AudioSource::onDisable() {
  // Comes before system_ is cleared, because end can reach the backend only through it.
  stopAll();
  paused_ = false;
  if (system_) system_->remove(*this);
  system_ = nullptr;
}

}  // namespace engine
