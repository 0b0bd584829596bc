#include "audio/open_audio_backend.h"

#include <cstdlib>
#include <string>

#include "audio/detail/openal_backend.h"
#include "audio/headless_audio_backend.h"
#include "core/log.h"

namespace engine {

std::unique_ptr<AudioBackend> openAudioBackend(AudioOutput output) {
  if (output == AudioOutput::Headless) return std::make_unique<HeadlessAudioBackend>();
  // OpenAL Soft reads its driver list once, at its first call; without a sound card the
  // default driver fails and a later open does not recover, so choose before that call.
  if (output == AudioOutput::NullDevice) setenv("ALSOFT_DRIVERS", "null", 1);
  std::string error;
  if (auto backend = OpenAlBackend::open(&error)) {
    Log::info("Audio: {}", backend->name());
    return backend;
  }
  Log::warning("Audio: {}; the game runs without sound", error);
  return std::make_unique<HeadlessAudioBackend>();
}

}  // namespace engine
