/*
 * Checks that input events queued on the engine's input system show up in the static Input queries
 * after the next engine frame. The tests push events or schedule them through the script, call
 * runFrame and then ask Input; a press or release is reported for one frame, while a held state
 * stays until its release arrives. Two tests work on a ScriptedInput alone, without running a
 * frame, and look at the order and timing of what it hands out.
 */
#include <vector>

#include <gtest/gtest.h>

#include "core/engine.h"
#include "core/statics.h"
#include "input/input.h"

namespace engine {
namespace {

class InputSystemTest : public ::testing::Test {
 protected:
  // Members are built in declaration order, so engine exists before input is looked up in it;
  // swapping the two fields would ask an engine that is not constructed yet. The reset of the
  // statics follows in the body, so a test does not start with what an earlier one left behind.
  InputSystemTest() : input(InputSystem::of(engine)) { StaticReset::resetAll(); }
  Engine engine;
  InputSystem& input;
};

TEST_F(InputSystemTest, PointerFlagsHoldForTheFrameOfTheirEvent) {
  input.push(InputEvent::pointerDown({10, 20}));
  engine.runFrame();
  EXPECT_TRUE(Input::pointerPressedThisFrame());
  EXPECT_TRUE(Input::pointerHeld());
  EXPECT_FALSE(Input::pointerReleasedThisFrame());
  EXPECT_EQ(Input::pointerPosition(), vec2(10, 20));

  engine.runFrame();
  EXPECT_FALSE(Input::pointerPressedThisFrame());
  EXPECT_TRUE(Input::pointerHeld());

  input.push(InputEvent::pointerUp({30, 40}));
  engine.runFrame();
  EXPECT_TRUE(Input::pointerReleasedThisFrame());
  EXPECT_FALSE(Input::pointerHeld());
  EXPECT_EQ(Input::pointerPosition(), vec2(30, 40));
  engine.runFrame();
  EXPECT_FALSE(Input::pointerReleasedThisFrame());
}

TEST_F(InputSystemTest, TouchesAreTrackedApartAndUnknownOnesIgnored) {
  input.push(InputEvent::pointerDown({1, 1}, 1));
  // Valid pointer numbers run from 0 to kMaxPointers - 1. These two presses lie just outside on
  // either side and must be dropped, and a query for such a number answers false.
  input.push(InputEvent::pointerDown({5, 5}, -1));
  input.push(InputEvent::pointerDown({5, 5}, InputSystem::kMaxPointers));
  engine.runFrame();
  EXPECT_FALSE(Input::pointerHeld(0));
  EXPECT_TRUE(Input::pointerHeld(1));
  EXPECT_FALSE(Input::pointerHeld(-1));
  EXPECT_FALSE(Input::pointerHeld(InputSystem::kMaxPointers));
}

TEST_F(InputSystemTest, KeysGoDownOnceAndUpOnce) {
  input.push(InputEvent::keyDown(Key::Escape));
  input.push(InputEvent::keyDown(Key::Escape));  // the window's key repeat
  engine.runFrame();
  EXPECT_TRUE(Input::getKeyDown(Key::Escape));
  EXPECT_TRUE(Input::getKeyDown("escape"));
  EXPECT_FALSE(Input::getKeyDown("nonsense"));
  EXPECT_TRUE(Input::getKey(Key::Escape));

  input.push(InputEvent::keyDown(Key::Escape));
  engine.runFrame();
  EXPECT_FALSE(Input::getKeyDown(Key::Escape)) << "a repeat of a held key is not a new press";
  EXPECT_TRUE(Input::getKey(Key::Escape));

  input.push(InputEvent::keyUp(Key::Escape));
  input.push(InputEvent::keyUp(Key::Space));
  engine.runFrame();
  EXPECT_TRUE(Input::getKeyUp(Key::Escape));
  EXPECT_FALSE(Input::getKeyUp(Key::Space)) << "nothing was held";
  EXPECT_FALSE(Input::getKey(Key::Escape));
}

TEST_F(InputSystemTest, KeyNamesRoundTrip) {
  const struct {
    const char* name;
    Key key;
  } cases[] = {{"space", Key::Space}, {"SPACE", Key::Space}, {"p", Key::P},
               {"1", Key::Num1},      {"f12", Key::F12},     {"left ctrl", Key::LeftControl},
               {"", Key::Unknown},    {"f13", Key::Unknown}};
  for (const auto& c : cases) EXPECT_EQ(keyFromName(c.name), c.key) << c.name;
  // Going through the whole enum also shows that no two keys share a name: one of such a pair
  // would read back as the other.
  for (int i = 0; i < int(Key::Count); ++i) {
    EXPECT_EQ(keyFromName(keyName(Key(i))), Key(i)) << keyName(Key(i));
  }
}

TEST_F(InputSystemTest, WheelAddsUpWithinAFrame) {
  input.push(InputEvent::wheelTurn({0, 1}));
  input.push(InputEvent::wheelTurn({0, 2}));
  engine.runFrame();
  EXPECT_EQ(Input::wheelDelta(), vec2(0, 3));
  engine.runFrame();
  EXPECT_EQ(Input::wheelDelta(), vec2(0));
}

TEST_F(InputSystemTest, PointerLockAndCursorAreKeptForTheWindow) {
  EXPECT_FALSE(Input::pointerLocked());
  EXPECT_TRUE(Input::cursorVisible());
  Input::setPointerLocked(true);
  Input::setCursorVisible(false);
  // No frame has run in between: a request made through the static calls can be read from the
  // system at once.
  EXPECT_TRUE(input.pointerLocked());
  EXPECT_FALSE(input.cursorVisible());
}

TEST_F(InputSystemTest, ScriptedEventsArriveOnRealTimeInOrder) {
  Time::setTimeScale(0.001f);  // the play scene after a win: taps must still arrive
  input.script().tap(engine.time().realTime, {50, 60}, 0.5);
  input.pushAfter(0.0, InputEvent::keyDown(Key::P));
  engine.runFrame();
  EXPECT_TRUE(Input::getKeyDown(Key::P));
  int pressedAt = 0;
  int releasedAt = 0;
  // Frame 1 has run above. At 60 frames a second 0.5 s is 30 frames, and going on to 40 would show
  // a late event; a second press or release would overwrite the recorded frame.
  for (int frame = 2; frame <= 40; ++frame) {
    engine.runFrame();
    if (Input::pointerPressedThisFrame()) pressedAt = frame;
    if (Input::pointerReleasedThisFrame()) releasedAt = frame;
  }
  EXPECT_EQ(pressedAt, 30) << "made before the first frame: 0.5 s of real time is frame 30";
  EXPECT_EQ(releasedAt, 31) << "one frame later";
  EXPECT_TRUE(input.script().empty());
}

TEST_F(InputSystemTest, ScriptedDragSpreadsItsMovesAndEndsWithARelease) {
  ScriptedInput script;
  // A press, four moves over 0.1 s and a release make six events. Only the press is due at 0.0.
  // The first move lies a quarter of the way along, (100 / 4, 50 / 4) = (25, 12.5), and the fourth
  // lands exactly on the end point.
  script.drag(0.0, {0, 0}, {100, 50}, 0.1, 4);
  std::vector<InputEvent> first = script.takeDue(0.0);
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0].type, InputEvent::Type::PointerDown);
  std::vector<InputEvent> rest = script.takeDue(1.0);
  ASSERT_EQ(rest.size(), 5u);
  EXPECT_EQ(rest[0].position, vec2(25, 12.5f));
  EXPECT_EQ(rest[3].position, vec2(100, 50));
  EXPECT_EQ(rest[4].type, InputEvent::Type::PointerUp);
}

TEST_F(InputSystemTest, EventsAtTheSameMomentKeepTheirOrder) {
  ScriptedInput script;
  script.add(0.0, 0.2, InputEvent::keyDown(Key::A));
  script.add(0.0, 0.1, InputEvent::keyDown(Key::B));
  script.add(0.0, 0.2, InputEvent::keyDown(Key::C));
  // A and C share the moment 0.2, so sorting B to the front must not swap them. An event due
  // exactly at the time asked for is included.
  std::vector<InputEvent> due = script.takeDue(0.2);
  ASSERT_EQ(due.size(), 3u);
  EXPECT_EQ(due[0].key, Key::B);
  EXPECT_EQ(due[1].key, Key::A);
  EXPECT_EQ(due[2].key, Key::C);
}

TEST_F(InputSystemTest, ARelayedScriptReachesTheGameOnlyThroughTheDeviceInTheSameFrame) {
  // The device a relay stands for: it sees each due event and pushes what it makes of it (here
  // a finger on pointer 3, as a page's touch list might number it) back at once.
  std::vector<InputEvent> seen;
  // The push happens inside the frame that hands out the event, so the input system must accept
  // events while it works through its script. The lambda refers to this body's locals, and it is
  // taken out again below before they go away.
  input.setScriptRelay([&](const InputEvent& event) {
    seen.push_back(event);
    InputEvent received = event;
    received.pointer = 3;
    input.push(received);
  });
  input.script().add(engine.time().realTime, 0.0, InputEvent::pointerDown({40, 50}));
  engine.runFrame();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].type, InputEvent::Type::PointerDown);
  // Only the device's version arrived, in the frame the tap was due.
  EXPECT_FALSE(Input::pointerHeld(0));
  EXPECT_TRUE(Input::pointerPressedThisFrame(3));
  EXPECT_EQ(Input::pointerPosition(3), vec2(40, 50));
  // Without a relay the script feeds the game directly again.
  input.setScriptRelay({});
  input.script().add(engine.time().realTime, 0.0, InputEvent::pointerDown({7, 8}));
  engine.runFrame();
  EXPECT_TRUE(Input::pointerPressedThisFrame(0));
  EXPECT_EQ(seen.size(), 1u);
}

}  // namespace
}  // namespace engine
