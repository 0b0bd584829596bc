/*
 * Turns key presses and wheel movement into clicks on the on-screen buttons and steps of the zoom
 * slider, each looked up by name when needed. update reads the input, and press does the lookup
 * and the click, so an action runs through its button's own handlers.
 */
#include "hud/DesktopShortcuts.h"

#include <cmath>

#include "core/engine.h"
#include "input/input.h"
#include "ui/button.h"
#include "ui/slider.h"

namespace game {

namespace {

using engine::Input;
using engine::Key;

}  // namespace

bool DesktopShortcuts::press(std::string_view buttonName) {
  // Only active objects are found, so a hidden button can't be pressed from the keyboard.
  engine::GameObject* object = engine::Engine::current().find(buttonName);
  auto* button = object ? object->getComponent<engine::Button>() : nullptr;
  if (!button || !button->isInteractive()) return false;
  button->onClick.invoke();
  return true;
}

void DesktopShortcuts::update() {
  if (Input::getKeyDown(Key::Space)) press("FireButton");
  if (Input::getKeyDown(Key::R)) press("ReloadButton");
  if (Input::getKeyDown(Key::Z)) press("ZoomButton");
  if (Input::getKeyDown(Key::T)) press("ThermalButton");
  if (Input::getKeyDown(Key::P) || Input::getKeyDown(Key::Escape)) {
    // press reports whether the click happened, so the same key resumes when there is no usable
    // pause button.
    if (!press("PauseButton")) press("RESUMEButton");
  }
  const float wheel = Input::wheelDelta().y;
  if (wheel == 0.0f) return;
  engine::GameObject* slider = engine::Engine::current().find("ZoomSlider");
  auto* zoom = slider ? slider->getComponent<engine::Slider>() : nullptr;
  if (zoom && zoom->isInteractive()) {
    // Only the wheel's direction counts: a delta of 3 moves the slider by 1, just as 0.5 does.
    zoom->setValue(zoom->value() + (wheel > 0.0f ? 1.0f : -1.0f));
  } else if (wheel > 0.0f) {
    press("ZoomButton");  // turning the wheel forward raises the scope first
  }
}

}  // namespace game
