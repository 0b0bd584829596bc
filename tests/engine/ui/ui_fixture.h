#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/engine.h"
#include "core/statics.h"
#include "core/time.h"
#include "input/input_system.h"
#include "ui/button.h"
#include "ui/canvas.h"
#include "ui/image.h"
#include "ui/rect_transform.h"
#include "ui/ui_system.h"

namespace engine::testing {

// Receives widget callbacks and writes each into a journal with the frame number; its update
// writes too, so a test can see that callbacks ran before the frame's per-frame steps.
class Probe : public Behaviour {
  ENGINE_COMPONENT(Probe)
  std::vector<std::string> calls;

  void hit() { note("hit"); }
  void withInt(int value) { note("int " + std::to_string(value)); }
  void withBool(bool value) { note(value ? "bool true" : "bool false"); }
  void withFloat(float value) { note("float " + std::to_string(value)); }
  bool journalUpdates = false;

 protected:
  void update() override {
    if (journalUpdates) note("update");
  }

 private:
  void note(const std::string& what) {
    calls.push_back(what + "@" + std::to_string(Time::frameCount()));
  }
};

// An engine with a 1280x720 screen and one canvas at one pixel per unit, and helpers that
// place widgets by pixel rectangles and press the pointer through the input queue.
class UiFixture : public ::testing::Test {
 protected:
  UiFixture() {
    StaticReset::resetAll();
    ui = &UiSystem::of(engine);
    input = &InputSystem::of(engine);
    canvasObject = engine.createObject("Canvas");
    canvas = canvasObject->addComponent<Canvas>();
    probe = engine.createObject("Probe")->addComponent<Probe>();
  }

  // A child of `parent` (the canvas when null) covering `rect` in pixels, measured from the
  // parent's bottom-left corner.
  GameObject* box(const std::string& name, Rect rect, GameObject* parent = nullptr) {
    GameObject* object = engine.createObject(name, (parent ? parent : canvasObject)->transform());
    auto* layout = object->addComponent<RectTransform>();
    layout->place(vec2(0.0f), rect.min(), rect.size());
    return object;
  }
  // A button with an image, its onClick bound to the probe's hit().
  Button* button(const std::string& name, Rect rect, GameObject* parent = nullptr) {
    GameObject* object = box(name, rect, parent);
    object->addComponent<Image>();
    auto* widget = object->addComponent<Button>();
    widget->onClick.addListener(*probe, &Probe::hit);
    return widget;
  }

  // Press and release at one point within one frame.
  void tap(vec2 at) {
    input->push(InputEvent::pointerDown(at));
    input->push(InputEvent::pointerUp(at));
    engine.runFrame();
  }
  void down(vec2 at) {
    input->push(InputEvent::pointerDown(at));
    engine.runFrame();
  }
  void move(vec2 at) {
    input->push(InputEvent::pointerMove(at));
    engine.runFrame();
  }
  void up(vec2 at) {
    input->push(InputEvent::pointerUp(at));
    engine.runFrame();
  }

  Engine engine;
  UiSystem* ui = nullptr;
  InputSystem* input = nullptr;
  GameObject* canvasObject = nullptr;
  Canvas* canvas = nullptr;
  Probe* probe = nullptr;
};

}  // namespace engine::testing
