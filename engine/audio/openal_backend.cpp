/*
 * Plays voices through OpenAL: a started voice gets a number and, when it can sound, an OpenAL
 * source that reads a buffer uploaded once per clip and shared between voices. start fills the two
 * maps in Impl; the calls that take a voice number look it up there and do nothing, or report
 * nothing, when it has no source. A source that plays to its end keeps its entry until stop or
 * destruction. The al calls act on the current context, which open sets up first.
 */
#include "audio/detail/openal_backend.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <unordered_map>

#include "core/log.h"

namespace engine {

struct OpenAlBackend::Impl {
  struct Buffer {
    // Weak, so that the cache does not keep a clip loaded; once it expires the upload can go.
    std::weak_ptr<const AudioClip> clip;
    ALuint id = 0;
  };
  struct Source {
    ALuint id = 0;
    AudioClipPtr clip;  // keeps the clip, and so its buffer, alive while the source plays
  };

  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  std::string deviceName;
  bool floatSamples = false;
  std::unordered_map<std::uint64_t, Buffer> buffers;
  std::unordered_map<VoiceId, Source> sources;
  VoiceId nextId = 1;
  bool warnedSources = false;

  // Sources go before buffers, because OpenAL refuses to delete a buffer still attached to a
  // source. The context must stop being current before it is destroyed, and the device closes
  // last. Also cleans up after an open that failed halfway, hence the null checks.
  ~Impl() {
    for (auto& [voice, source] : sources) alDeleteSources(1, &source.id);
    for (auto& [uid, buffer] : buffers) alDeleteBuffers(1, &buffer.id);
    alcMakeContextCurrent(nullptr);
    if (context) alcDestroyContext(context);
    if (device) alcCloseDevice(device);
  }

  // Frees uploads whose clip no source and no owner holds any more.
  void dropUnusedBuffers() {
    // No source can still use an expired clip's buffer: stop deletes the source before it lets go
    // of the clip.
    std::erase_if(buffers, [](auto& entry) {
      if (!entry.second.clip.expired()) return false;
      alDeleteBuffers(1, &entry.second.id);
      return true;
    });
  }

  ALuint bufferFor(const AudioClipPtr& clip) {
    auto found = buffers.find(clip->uid());
    if (found != buffers.end()) return found->second.id;
    // Clears any older error, so that the check below speaks for alGenBuffers alone.
    alGetError();
    ALuint id = 0;
    alGenBuffers(1, &id);
    if (alGetError() != AL_NO_ERROR) return 0;
    const ALsizei rate = clip->sampleRate();
    if (clip->format() == AudioClip::Format::Float32 && floatSamples) {
      const auto& samples = clip->floatSamples();
      alBufferData(id, alGetEnumValue("AL_FORMAT_MONO_FLOAT32"), samples.data(),
                   ALsizei(samples.size() * sizeof(float)), rate);
    } else {
      // Float clips also come this way when the device lacks the float extension.
      const std::vector<std::int16_t> samples = clip->toInt16();
      alBufferData(id, AL_FORMAT_MONO16, samples.data(),
                   ALsizei(samples.size() * sizeof(std::int16_t)), rate);
    }
    // A failed upload is not cached, so the next start of this clip tries, and may warn, again.
    if (alGetError() != AL_NO_ERROR) {
      Log::warning("Audio: clip '{}' could not be uploaded; it stays silent", clip->name());
      alDeleteBuffers(1, &id);
      return 0;
    }
    buffers[clip->uid()] = Buffer{clip, id};
    return id;
  }

  // Our world is left-handed (+z forward), OpenAL's right-handed: mirror z.
  static void place(ALuint source, const VoiceParams& params) {
    if (params.spatial) {
      alSourcei(source, AL_SOURCE_RELATIVE, AL_FALSE);
      alSource3f(source, AL_POSITION, params.position.x, params.position.y, -params.position.z);
    } else {
      // Relative to the listener at distance zero: the sound follows the listener wherever it
      // goes.
      alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
      alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    }
  }

  static void configure(ALuint source, const VoiceParams& params) {
    // OpenAL rejects a negative gain and would keep the old one, so a volume of -0.5 becomes 0.
    alSourcef(source, AL_GAIN, std::max(params.volume, 0.0f));
    alSourcef(source, AL_PITCH, std::max(params.pitch, 0.0f));
    alSourcei(source, AL_LOOPING, params.loop ? AL_TRUE : AL_FALSE);
    place(source, params);
  }
};

OpenAlBackend::OpenAlBackend(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

OpenAlBackend::~OpenAlBackend() = default;

std::unique_ptr<OpenAlBackend> OpenAlBackend::open(std::string* error) {
  auto impl = std::make_unique<Impl>();
  impl->device = alcOpenDevice(nullptr);
  if (!impl->device) {
    if (error) *error = "OpenAL could not open a sound device";
    return nullptr;
  }
  impl->context = alcCreateContext(impl->device, nullptr);
  if (!impl->context || !alcMakeContextCurrent(impl->context)) {
    if (error) *error = "OpenAL could not create a context on its device";
    return nullptr;
  }
  if (const ALCchar* name = alcGetString(impl->device, ALC_DEVICE_SPECIFIER)) {
    impl->deviceName = name;
  }
  // Extensions can be queried only once a context is current.
  impl->floatSamples = alIsExtensionPresent("AL_EXT_FLOAT32") == AL_TRUE;
  return std::unique_ptr<OpenAlBackend>(new OpenAlBackend(std::move(impl)));
}

std::string OpenAlBackend::name() const {
  return "OpenAL on " + impl_->deviceName;
}

VoiceId OpenAlBackend::start(const VoiceParams& params, double /*now*/) {
  // The number is used up even if the voice stays silent, so callers get a fresh one on every
  // path.
  const VoiceId voice = impl_->nextId++;
  if (!params.clip || params.clip->sampleCount() == 0) return voice;
  impl_->dropUnusedBuffers();
  const ALuint buffer = impl_->bufferFor(params.clip);
  if (!buffer) return voice;
  alGetError();
  ALuint source = 0;
  alGenSources(1, &source);
  if (alGetError() != AL_NO_ERROR) {
    if (!impl_->warnedSources) {
      Log::warning("Audio: OpenAL has no free source; some sounds stay silent");
      impl_->warnedSources = true;
    }
    return voice;
  }
  alSourcei(source, AL_BUFFER, ALint(buffer));
  Impl::configure(source, params);
  // Set before playing, so an offset of 1.5 skips the first 1.5 seconds.
  if (params.offset > 0.0) alSourcef(source, AL_SEC_OFFSET, float(params.offset));
  alSourcePlay(source);
  impl_->sources[voice] = Impl::Source{source, params.clip};
  return voice;
}

// Applies volume, pitch, loop and place; a changed clip or offset has no effect on a running
// voice.
void OpenAlBackend::update(VoiceId voice, const VoiceParams& params) {
  auto found = impl_->sources.find(voice);
  if (found != impl_->sources.end()) Impl::configure(found->second.id, params);
}

// The state is checked because alSourcePlay on a source already playing starts it again from the
// beginning.
void OpenAlBackend::setPaused(VoiceId voice, bool paused) {
  auto found = impl_->sources.find(voice);
  if (found == impl_->sources.end()) return;
  const ALuint source = found->second.id;
  ALint state = AL_STOPPED;
  alGetSourcei(source, AL_SOURCE_STATE, &state);
  if (paused && state == AL_PLAYING) alSourcePause(source);
  // A voice that ran out while held stays ended.
  if (!paused && state == AL_PAUSED) alSourcePlay(source);
}

void OpenAlBackend::stop(VoiceId voice) {
  auto found = impl_->sources.find(voice);
  if (found == impl_->sources.end()) return;
  alSourceStop(found->second.id);
  alDeleteSources(1, &found->second.id);
  // Releases the clip; if nobody else holds it, a later start frees its buffer.
  impl_->sources.erase(found);
}

void OpenAlBackend::setListener(vec3 position, quat rotation) {
  const vec3 at = rotation * vec3(0.0f, 0.0f, 1.0f);
  const vec3 up = rotation * vec3(0.0f, 1.0f, 0.0f);
  // OpenAL takes forward, then up. Without rotation, forward (0, 0, 1) becomes (0, 0, -1).
  const ALfloat orientation[6] = {at.x, at.y, -at.z, up.x, up.y, -up.z};
  alListener3f(AL_POSITION, position.x, position.y, -position.z);
  alListenerfv(AL_ORIENTATION, orientation);
}

// A paused voice counts as sounding; one that has run out does not, though its entry remains.
bool OpenAlBackend::sounding(VoiceId voice) const {
  auto found = impl_->sources.find(voice);
  if (found == impl_->sources.end()) return false;
  ALint state = AL_STOPPED;
  alGetSourcei(found->second.id, AL_SOURCE_STATE, &state);
  return state == AL_PLAYING || state == AL_PAUSED;
}

std::optional<OpenAlBackend::ReadBack> OpenAlBackend::readBack(VoiceId voice) const {
  auto found = impl_->sources.find(voice);
  if (found == impl_->sources.end()) return std::nullopt;
  const ALuint source = found->second.id;
  ReadBack back;
  back.params.clip = found->second.clip;
  alGetSourcef(source, AL_GAIN, &back.params.volume);
  alGetSourcef(source, AL_PITCH, &back.params.pitch);
  ALint flag = AL_FALSE;
  alGetSourcei(source, AL_LOOPING, &flag);
  back.params.loop = flag == AL_TRUE;
  alGetSourcei(source, AL_SOURCE_RELATIVE, &flag);
  back.params.spatial = flag == AL_FALSE;
  ALfloat x = 0.0f, y = 0.0f, z = 0.0f;
  alGetSource3f(source, AL_POSITION, &x, &y, &z);
  // Undoes the mirroring in place; a voice that is not spatial reads as the origin, whatever
  // position it was given.
  back.params.position = vec3(x, y, -z);
  ALint state = AL_STOPPED;
  alGetSourcei(source, AL_SOURCE_STATE, &state);
  back.paused = state == AL_PAUSED;
  return back;
}

// Includes voices that have ended but were not stopped.
std::size_t OpenAlBackend::voiceCount() const {
  return impl_->sources.size();
}

std::size_t OpenAlBackend::bufferCount() const {
  return impl_->buffers.size();
}

}  // namespace engine
