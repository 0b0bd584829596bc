#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "audio/audio_clip.h"
#include "audio/audio_system.h"
#include "audio/headless_audio_backend.h"
#include "core/clock.h"
#include "core/engine.h"
#include "core/statics.h"
#include "core/time.h"
#include "input/input_system.h"
#include "ui/canvas.h"
#include "ui/rect_transform.h"
#include "ui/ui_system.h"

namespace game::testing {

// An engine on the fixed 60 Hz clock with a 1280x720 screen, one canvas at one pixel per
// unit and a fresh process state, with helpers to place interface boxes, run real time and
// tap the screen.
//
// Hand-built on purpose: each panel component is tested alone against frame lengths and
// time scales the play scene never runs at (7 Hz, a third of a second), and against pieces
// it leaves out (no sound, no animator). The panels as the play scene builds them are
// tapped through by scenes/play_scene_test and the HUD tests.
class PanelsFixture : public ::testing::Test {
 protected:
  PanelsFixture() {
    engine::StaticReset::resetAll();
    engine::UiSystem::of(engine);
    input = &engine::InputSystem::of(engine);
    canvasObject = engine.createObject("Canvas");
    canvasObject->addComponent<engine::Canvas>();
  }

  // A child of `parent` (the canvas when null) covering `rect` in pixels from the parent's
  // bottom-left corner.
  engine::GameObject* box(const std::string& name, engine::Rect rect,
                          engine::GameObject* parent = nullptr) {
    engine::GameObject* object =
        engine.createObject(name, (parent ? parent : canvasObject)->transform());
    object->addComponent<engine::RectTransform>()->place(engine::vec2(0.0f), rect.min(),
                                                         rect.size());
    return object;
  }

  // Runs frames until `seconds` of real time have passed since `from` (real time too).
  void runUntilReal(double from, double seconds) {
    while (engine::Time::realtimeSinceStartup() < from + seconds - 1e-9) engine.runFrame();
  }

  // Press and release at one point within one frame.
  void tap(engine::vec2 at) {
    input->push(engine::InputEvent::pointerDown(at));
    input->push(engine::InputEvent::pointerUp(at));
    engine.runFrame();
  }

  engine::HeadlessAudioBackend& sounds() { return *engine::AudioSystem::of(engine).headless(); }

  // `seconds` of silence under a name that the audio records show.
  static engine::AudioClipPtr clip(const std::string& name, double seconds = 0.1) {
    return engine::AudioClip::fromFloat(name, 8000,
                                        std::vector<float>(std::size_t(seconds * 8000), 0.0f));
  }

  engine::Engine engine;
  engine::InputSystem* input = nullptr;
  engine::GameObject* canvasObject = nullptr;
};

}  // namespace game::testing
