#include <string_view>

#include <gtest/gtest.h>

#include "input/key.h"
#include "window/dom_keys.h"
#include "window/pointer_slots.h"

namespace engine {
namespace {

TEST(DomKeys, MapsTheKeysTheGameUsesByTheirPlaceOnTheKeyboard) {
  const struct {
    std::string_view code;
    Key expected;
  } cases[] = {
      {"KeyA", Key::A},
      {"KeyZ", Key::Z},
      {"Digit0", Key::Num0},
      {"Digit9", Key::Num9},
      {"F1", Key::F1},
      {"F9", Key::F9},
      {"F10", Key::F10},
      {"F11", Key::F11},
      {"F12", Key::F12},
      {"Escape", Key::Escape},
      {"Space", Key::Space},
      {"Enter", Key::Enter},
      {"NumpadEnter", Key::Enter},
      {"ArrowLeft", Key::Left},
      {"ArrowDown", Key::Down},
      {"ShiftLeft", Key::LeftShift},
      {"ControlLeft", Key::LeftControl},
      // Anything else is dropped, including near misses of the patterns.
      {"", Key::Unknown},
      {"Key", Key::Unknown},
      {"Keya", Key::Unknown},
      {"KeyAB", Key::Unknown},
      {"F0", Key::Unknown},
      {"F13", Key::Unknown},
      {"Digit", Key::Unknown},
      {"Numpad5", Key::Unknown},
      {"MetaLeft", Key::Unknown},
  };
  for (const auto& c : cases) EXPECT_EQ(keyForDomCode(c.code), c.expected) << c.code;
}

TEST(PointerSlots, EachFingerKeepsItsPointerWhileOthersComeAndGo) {
  PointerSlots slots;
  // The first finger is pointer 0, as the mouse; a second takes 1 and does not move the first.
  EXPECT_EQ(slots.pointerFor(70, true), 0);
  EXPECT_EQ(slots.pointerFor(71, true), 1);
  EXPECT_EQ(slots.pointerFor(70, false), 0);
  EXPECT_EQ(slots.pointerFor(71, false), 1);
  // The first lifts: the second keeps 1, and the next finger down takes the free 0.
  slots.release(0);
  EXPECT_EQ(slots.pointerFor(70, false), -1);
  EXPECT_EQ(slots.pointerFor(71, false), 1);
  EXPECT_EQ(slots.pointerFor(72, true), 0);
  // A finger that never went down has no pointer and claims none by moving.
  EXPECT_EQ(slots.pointerFor(99, false), -1);
}

TEST(PointerSlots, ElevenFingersLeaveTheLastWithoutAPointer) {
  PointerSlots slots;
  for (int finger = 0; finger < InputSystem::kMaxPointers; ++finger) {
    EXPECT_EQ(slots.pointerFor(100 + finger, true), finger);
  }
  EXPECT_EQ(slots.pointerFor(200, true), -1);
  slots.release(InputSystem::kMaxPointers);  // out of range: ignored
  slots.release(-1);
  EXPECT_EQ(slots.pointerFor(100, false), 0);
}

}  // namespace
}  // namespace engine
