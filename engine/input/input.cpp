/*
 * Forwards static input calls to the InputSystem of the current Engine. It keeps no state of its
 * own: queries read that system, and the pointer lock and cursor setters write to it.
 */
#include "input/input.h"

#include "core/engine.h"

namespace engine {

// Looked up again on each call, so the result follows whichever engine is current.
InputSystem& Input::system() {
  return InputSystem::of(Engine::current());
}

float Input::getAxis(std::string_view name) {
  return system().axis(name);
}
vec2 Input::pointerPosition(int pointer) {
  return system().pointerPosition(pointer);
}
bool Input::pointerHeld(int pointer) {
  return system().pointerHeld(pointer);
}
bool Input::pointerPressedThisFrame(int pointer) {
  return system().pointerPressedThisFrame(pointer);
}
bool Input::pointerReleasedThisFrame(int pointer) {
  return system().pointerReleasedThisFrame(pointer);
}
vec2 Input::wheelDelta() {
  return system().wheelDelta();
}
bool Input::getKey(Key key) {
  return system().key(key);
}
bool Input::getKeyDown(Key key) {
  return system().keyDown(key);
}
bool Input::getKeyUp(Key key) {
  return system().keyUp(key);
}
// A name that maps to Key::Unknown reads false without asking the system, since Unknown is also
// the key value that non-key events carry.
bool Input::getKeyDown(std::string_view name) {
  const Key key = keyFromName(name);
  return key != Key::Unknown && system().keyDown(key);
}
bool Input::pointerLocked() {
  return system().pointerLocked();
}
void Input::setPointerLocked(bool locked) {
  system().setPointerLocked(locked);
}
bool Input::cursorVisible() {
  return system().cursorVisible();
}
void Input::setCursorVisible(bool visible) {
  system().setCursorVisible(visible);
}

}  // namespace engine
