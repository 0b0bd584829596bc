#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "audio/audio.h"
#include "audio/audio_source.h"
#include "audio/audio_system.h"
#include "audio/clip_synth.h"
#include "audio/headless_audio_backend.h"
#include "core/engine.h"
#include "core/statics.h"
#include "support/log_capture.h"

namespace engine::testing {

// Collects the warning lines the engine log writes while it lives.
// An engine at 60 frames per second with the recording backend, a fresh global pause and
// a 1 s "shot" clip.
class AudioTest : public ::testing::Test {
 protected:
  AudioTest() {
    StaticReset::resetAll();
    system = &AudioSystem::of(engine);
    recorder = system->headless();
  }
  ~AudioTest() override { StaticReset::resetAll(); }

  // A source on a new object, not playing on awake.
  AudioSource* makeSource(const std::string& name = "rifle") {
    auto* source = engine.createObject(name)->addComponent<AudioSource>();
    source->setPlayOnAwake(false);
    return source;
  }

  Engine engine;
  AudioSystem* system = nullptr;
  HeadlessAudioBackend* recorder = nullptr;
  AudioClipPtr shot = makeSine("shot", 1.0, 440.0f);
};

}  // namespace engine::testing
