#pragma once

#include <memory>

#include "audio/audio_backend.h"

namespace engine {

// Where the game's sound goes.
enum class AudioOutput {
  Headless,    // nowhere: the recording stand-in
  Device,      // the system's sound device through OpenAL
  NullDevice,  // through OpenAL into its null device (the real path, heard by nobody)
};

// Opens the backend for `output` at start-up, before anything else touches OpenAL. When
// OpenAL cannot open, says so in one log line and returns the headless stand-in.
std::unique_ptr<AudioBackend> openAudioBackend(AudioOutput output);

}  // namespace engine
