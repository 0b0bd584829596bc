/*
 * Turns queued input events into state that can be polled for one frame. push() only appends to
 * the queue; processInput() clears the per-frame values, adds the due scripted events, takes the
 * whole queue as this frame's batch and applies it in order. The query methods read the resulting
 * arrays, so their answers change only when the next batch is applied, except for axes, which
 * addToAxis() can still raise during the frame.
 */
#include "input/input_system.h"

#include "core/engine.h"

namespace engine {

InputSystem& InputSystem::of(Engine& engine) {
  if (InputSystem* existing = engine.system<InputSystem>()) return *existing;
  return engine.addSystem<InputSystem>(engine);
}

void InputSystem::push(const InputEvent& event) {
  queue_.push_back(event);
}

void InputSystem::pushAfter(double delay, const InputEvent& event) {
  script_.add(engine_.time().realTime, delay, event);
}

void InputSystem::processInput() {
  beginFrame();
  // Scripted events that are due go behind whatever the devices queued before this frame,
  // so both sources share one ordered path.
  for (const InputEvent& event : script_.takeDue(engine_.time().realTime)) {
    // A relay has to call push() before it returns for its event to join this frame's batch, since
    // the queue is taken right after this loop.
    if (relay_) {
      relay_(event);
    } else {
      queue_.push_back(event);
    }
  }
  frameEvents_ = std::move(queue_);
  // A moved-from vector has an unspecified value, so it is cleared before new events are pushed.
  queue_.clear();
  for (const InputEvent& event : frameEvents_) apply(event);
}

// Held flags and pointer positions are left alone because they carry over between frames.
void InputSystem::beginFrame() {
  for (PointerState& pointer : pointers_) {
    pointer.pressed = false;
    pointer.released = false;
  }
  keysDown_.fill(false);
  keysUp_.fill(false);
  wheel_ = vec2(0.0f);
  axes_.clear();
}

void InputSystem::apply(const InputEvent& event) {
  if (event.isPointer()) {
    // An ignored pointer id changes no state, yet its event stays in frameEvents_.
    if (event.pointer < 0 || event.pointer >= kMaxPointers) return;
    PointerState& pointer = pointers_[static_cast<std::size_t>(event.pointer)];
    pointer.position = event.position;
    // Down and up in one batch leave pressed and released both true and held false, so a quick tap
    // is still seen.
    if (event.type == InputEvent::Type::PointerDown) {
      pointer.held = true;
      pointer.pressed = true;
    } else if (event.type == InputEvent::Type::PointerUp) {
      pointer.held = false;
      pointer.released = true;
    }
    return;
  }
  if (event.type == InputEvent::Type::Wheel) {
    wheel_ += event.wheel;
    return;
  }
  const auto index = static_cast<std::size_t>(event.key);
  if (event.key == Key::Unknown || index >= kKeyCount) return;
  if (event.type == InputEvent::Type::KeyDown) {
    // Key repeat from the window arrives as further downs; only the first counts.
    if (!keysHeld_[index]) keysDown_[index] = true;
    keysHeld_[index] = true;
  } else {
    // An up without an earlier down does not count as a release.
    if (keysHeld_[index]) keysUp_[index] = true;
    keysHeld_[index] = false;
  }
}

const InputSystem::PointerState* InputSystem::pointerState(int pointer) const {
  if (pointer < 0 || pointer >= kMaxPointers) return nullptr;
  return &pointers_[static_cast<std::size_t>(pointer)];
}

vec2 InputSystem::pointerPosition(int pointer) const {
  const PointerState* state = pointerState(pointer);
  return state ? state->position : vec2(0.0f);
}

bool InputSystem::pointerHeld(int pointer) const {
  const PointerState* state = pointerState(pointer);
  return state && state->held;
}

bool InputSystem::pointerPressedThisFrame(int pointer) const {
  const PointerState* state = pointerState(pointer);
  return state && state->pressed;
}

bool InputSystem::pointerReleasedThisFrame(int pointer) const {
  const PointerState* state = pointerState(pointer);
  return state && state->released;
}

bool InputSystem::key(Key key) const {
  const auto index = static_cast<std::size_t>(key);
  return index < kKeyCount && keysHeld_[index];
}

bool InputSystem::keyDown(Key key) const {
  const auto index = static_cast<std::size_t>(key);
  return index < kKeyCount && keysDown_[index];
}

bool InputSystem::keyUp(Key key) const {
  const auto index = static_cast<std::size_t>(key);
  return index < kKeyCount && keysUp_[index];
}

float InputSystem::axis(std::string_view name) const {
  auto it = axes_.find(std::string(name));
  // Looking up with find() keeps reads from inserting names.
  return it == axes_.end() ? 0.0f : it->second;
}

void InputSystem::addToAxis(std::string_view name, float amount) {
  // A new name starts at 0, so adding 0.5 and then 0.25 gives 0.75.
  axes_[std::string(name)] += amount;
}

}  // namespace engine
